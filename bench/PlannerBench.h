#pragma once

// What the benchmarks of the planner's window share: a registry and data folders of their own with
// the sample catalogue and the servers, and a roof made longer.

#include "ComServer.h"
#include "ControlPages.h"
#include "DBCustom.h"
#include "KonfigurationenForm.h"
#include "PVFeld.h"
#include "ProjectData.h"
#include "Registry.h"
#include "TalbrixSolarMainForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <vector>

namespace PlannerBench {

// Points the registry at a folder below Dir whose shared data folder holds the sample catalogue, and
// registers the calculation and language servers. Answers false when a server cannot be registered.
inline bool SetUpFolders(const QTemporaryDir& Dir)
{
    qputenv("TALBRIX_REGISTRY_DIR", (Dir.path() + QStringLiteral("/registry")).toUtf8());
    TRegistry machine(HKEY_LOCAL_MACHINE);
    machine.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), true);
    machine.WriteString(QStringLiteral("CommonFilesDir"), Dir.path() + QStringLiteral("/common"));
    TRegistry user(HKEY_CURRENT_USER);
    user.OpenKey(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                 true);
    user.WriteString(QStringLiteral("AppData"), Dir.path() + QStringLiteral("/appdata"));
    QDir().mkpath(DBCustom::SharedDataDir());
    const QDir catalogue(QStringLiteral(TALBRIX_CATALOGUE_DIR));
    for (const QString& name : catalogue.entryList(QDir::Files))
        QFile::copy(catalogue.filePath(name), DBCustom::SharedDataDir() + name);
    return ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true) == S_OK
           && ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_LANGSERVER_LIB), true) == S_OK;
}

// The planner's window with the pages the planner is built with (which page a project opens on, and
// what the tabs hold, follow from them), shown at 1280 x 800 in German; each message it would show
// is counted in Messages and written to the log instead.
inline std::unique_ptr<TTalbrixSolarMainForm> ShowPlannerWindow(int& Messages)
{
    auto form = std::make_unique<TTalbrixSolarMainForm>(ControlPages::Catalogue());
    form->SetIsLocal(true);
    form->SetStartParameter();
    form->ExecuteLanguage(lsdeu);
    form->Ask = [&Messages](const QString&, const QString& message, TMsgDlgType, TMsgDlgButtons) {
        ++Messages;
        qWarning("%s", qPrintable(message));
        return int(mrOk);
    };
    form->resize(1280, 800);
    form->show();
    return form;
}

// "=" until the results page lists the configurations; the first fastener and rail are chosen.
// False when no configuration came out or none is proved.
inline bool Calculate(TTalbrixSolarMainForm& form)
{
    form.actCalcExecute();
    while (form.Calculating())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    auto* results = dynamic_cast<TKonfigurationenForm*>(form.Page(piErgebnis));
    if (!results || form.ProjectData().getKonfigurationen().Count() == 0)
        return false;
    results->VSTHaken->setCurrentIndex(results->VSTHaken->model()->index(0, 0));
    results->VSTSchienen->setCurrentIndex(results->VSTSchienen->model()->index(0, 0));
    if (results->VSTXSchienen->model()->rowCount() > 0)
        results->VSTXSchienen->setCurrentIndex(results->VSTXSchienen->model()->index(0, 0));
    return results->Presenter().ProofKonfiguration().Object() != nullptr;
}

// How a roof made longer gets its modules: its fields repeated along it, or each field stretched
// along it (one row of modules as long as the roof).
enum TLengthen : std::uint8_t
{
    lnRepeat,
    lnStretch,
};

// The roof made Factor times as long, its module fields repeated or stretched along it (the house is
// centred on the origin) and its modules laid anew.
inline void Lengthen(TProjectData& project, int Factor, TLengthen how)
{
    const THausParameterList haus = project.getHausparameter();
    const double L = haus.GetGebaeudelaenge();
    haus.SetGebaeudelaenge(L * Factor);
    const TPlanungsParameterList planung = project.getPlanungsparameter();
    const TModulFelder felder = planung.GetModulFelder();
    std::vector<PVFeld::TRechteck> rechtecke;
    for (int i = 0; how == lnStretch && i < felder.Count(); ++i) {
        const TKoord size = felder.getItem(i).GetPVFeldSize();
        const auto stretched = [Factor](TPoint3D p) {
            p.x *= Factor;
            return p;
        };
        rechtecke.push_back({stretched(size.GetP1()), stretched(size.GetP2())});
    }
    for (int copy = 0; how == lnRepeat && copy < Factor; ++copy) {
        const TPoint3D shift{(copy - (Factor - 1) / 2.0) * L, 0, 0};
        for (int i = 0; i < felder.Count(); ++i) {
            const TKoord size = felder.getItem(i).GetPVFeldSize();
            rechtecke.push_back({size.GetP1() + shift, size.GetP2() + shift});
        }
    }
    felder.List()->Clear();
    PVFeld::AppendModulFelder(planung, rechtecke);
    planung.CreateAllMaterials(haus);
}

} // namespace PlannerBench
