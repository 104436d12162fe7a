// The planning chain as a new user walks it: the planner's window opens the gable sample, the wizard
// lays a module field over the whole roof with margins, the roof view draws modules and rails, the
// calculation runs, a configuration is chosen, the bill page shows its articles and the bill is
// exported to a workbook that openpyxl and our own reader read back as the page shows it.
#include "CADDocument.h"
#include "CalcTestSupport.h"
#include "ComServer.h"
#include "ConstructionPages.h"
#include "DachAnsicht.h"
#include "KonfigurationenForm.h"
#include "ModulListe.h"
#include "ModulPlanungForm.h"
#include "NumericEdit.h"
#include "PageCatalogue.h"
#include "PlannerSteps.h"
#include "PlanningPages.h"
#include "PrintingPages.h"
#include "PythonCheck.h"
#include "ReferencePicture.h"
#include "StueckListenForm.h"
#include "TalbrixSolarMainForm.h"
#include "UniCADObject.h"
#include "WizardForm.h"
#include "Workbook.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>

namespace {

// Two modules in the user's module database for the wizard to offer.
void SaveModules()
{
    TModulListe liste;
    for (const auto& [hersteller, breite] : {std::pair{"Sunwerk", 992.0}, std::pair{"Lumo", 1000.0}}) {
        const TModultyp modul = liste.addItem();
        modul.SetHersteller(QString::fromLatin1(hersteller));
        modul.SetBezeichnung(QStringLiteral("M 60"));
        modul.SetBreiteMM(breite);
        modul.SetLaengeMM(1680);
        modul.SetHoeheMM(35);
        modul.SetGewichtG(18.5);
    }
    ASSERT_TRUE(liste.saveToFile());
}

// Puts the library's message hook back however the test ends.
struct TMessageHookRestore
{
    TMessageHookRestore() = default;
    TMessageHookRestore(const TMessageHookRestore&) = delete;
    TMessageHookRestore& operator=(const TMessageHookRestore&) = delete;
    ~TMessageHookRestore() { UniObject::MessageHook = FSaved; }
    TMessageHook FSaved = UniObject::MessageHook;
};

int ChildCount(TCAD_Document& Doc, const QString& Name)
{
    const TUniversalCADObject* group = Doc.Floors->SearchObjectByName(Name, false, false);
    return group ? group->GetChildList()->Count() : -1;
}

} // namespace

TEST(NewUserWalkThroughTest, FromTheSampleOverTheWizardToTheExportedBill)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TCalcFolders folders;
    SaveModules();
    ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
    ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_LANGSERVER_LIB), true), S_OK);
    TPageCatalogue catalogue;
    catalogue.Register(piErgebnis,
                       [](QWidget* owner) { return std::make_unique<TKonfigurationenForm>(owner); });
    PlanningPages::Register(catalogue);
    ConstructionPages::Register(catalogue);
    PrintingPages::Register(catalogue);
    TTalbrixSolarMainForm form(catalogue);
    form.SetIsLocal(true);
    form.SetStartParameter();
    form.ExecuteLanguage(lsdeu);
    QStringList asked;
    form.Ask = [&](const QString& instruction, const QString& message, TMsgDlgType, TMsgDlgButtons) {
        asked << instruction + message;
        return int(mrOk);
    };
    const TMessageHookRestore restoreHook; // the hook below refers to this test's list
    UniObject::MessageHook = [&](const QString& message, TMsgDlgType, TMsgDlgButtons, int) {
        asked << message;
        return int(mrOk);
    };
    form.show();
    ASSERT_TRUE(form.OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample));

    // The wizard: a module from the database, laid over the whole roof with margins.
    form.pcMain->setCurrentIndex(form.TabOfPage(piPVPlanung));
    auto* planning = dynamic_cast<TModulPlanungForm*>(form.Page(piPVPlanung));
    ASSERT_NE(planning, nullptr);
    planning->Presenter().ZeigeWizard = [&](TWizardPresenter& Wizard) {
        TWizardForm wizard(planning, Wizard);
        wizard.show();
        wizard.cbHersteller->setCurrentIndex(1);
        emit wizard.cbHersteller->activated(1);
        emit wizard.cbModel->activated(0);
        wizard.next();
        wizard.rbFullSize->setChecked(true);
        wizard.edtRandLinks->setValue(0.3);
        return true;
    };
    planning->actModulAuswahl->trigger();
    QApplication::processEvents();
    const TPlanungsParameterList planung = form.ProjectData().getPlanungsparameter();
    const int module = planung.GetModulstraenge().TotalModulCount();
    ASSERT_GT(module, 0) << asked.join(QLatin1Char('|')).toStdString();
    ASSERT_GE(planung.GetSchienen().Count(), 2);
    TCAD_Document& doc = *planning->DachAnsicht()->Document();
    EXPECT_EQ(ChildCount(doc, QStringLiteral("Panels")), module);
    EXPECT_GE(ChildCount(doc, QStringLiteral("Rails")), planung.GetSchienen().Count());

    // The sample leaves the rail to the planning page: the user picks the first one offered.
    ASSERT_GT(planning->cbSchienen->count(), 0);
    planning->cbSchienen->setCurrentIndex(0);
    emit planning->cbSchienen->activated(0);

    ASSERT_NO_FATAL_FAILURE(CalculateAndChooseFirst(form, asked));
    QApplication::processEvents();

    // The bill page's tab shows and lists the chosen configuration's articles above the sum row.
    const int tab = form.TabOfPage(piMaterialliste);
    ASSERT_TRUE(form.pcMain->isTabVisible(tab));
    form.pcMain->setCurrentIndex(tab);
    auto* bill = dynamic_cast<TStueckListenForm*>(form.Page(piMaterialliste));
    ASSERT_NE(bill, nullptr);
    QAbstractItemModel* rows = bill->VSTStueckListe->model();
    ASSERT_GT(rows->rowCount(), 1);
    EXPECT_EQ(rows->index(rows->rowCount() - 1, 0).data().toString(), QStringLiteral("Summe"));
    // The first hook's wood screws pull out in an eaves' corner (104 %): the page says so above the
    // list, as the results page and the report do.
    EXPECT_TRUE(bill->lblNichtNachgewiesen->isVisibleTo(bill));
    EXPECT_EQ(bill->lblNichtNachgewiesen->text(), QStringLiteral("System nicht nachgewiesen"));

    ExpectLooksLikeReference(QStringLiteral("WalkThroughBillPage.png"), [&] {
        form.resize(1100, 800);
        QApplication::processEvents();
        return form.pcMain->currentWidget()->grab().toImage();
    });

    const QString file = folders.Path() + QStringLiteral("/Stueckliste.xlsx");
    bill->Presenter().AskSaveFileName = [&] { return file; };
    bill->actExportStueckliste->trigger();

    const TWorkbookSheet sheet = WorkbookReader::ReadFirstSheet(file);
    const TPythonRun run =
        RunPython(QStringLiteral("import json, sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                 "print(json.dumps([['' if c.value is None else str(c.value) for c in row]"
                                 " for row in ws.iter_rows(max_col=2)]))\n"),
                  {file});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QJsonArray book = QJsonDocument::fromJson(run.Out.toUtf8()).array();
    // Header, the page's rows and the failed verdict below them.
    ASSERT_EQ(book.size(), rows->rowCount() + 2);
    EXPECT_EQ(book[rows->rowCount() + 1].toArray()[0].toString(),
              QStringLiteral("System nicht nachgewiesen"));
    EXPECT_EQ(book[0].toArray()[0].toString(), QStringLiteral("Artikelnummer"));
    for (int r = 0; r < rows->rowCount(); ++r)
        for (int c : {0, 1}) {
            const QString shown = rows->index(r, c).data().toString();
            EXPECT_EQ(sheet.Text(r + 1, c), shown) << r << "," << c;
            EXPECT_EQ(book[r + 1].toArray()[c].toString(), shown) << r << "," << c;
        }
    QLocale::setDefault(saved);
}
