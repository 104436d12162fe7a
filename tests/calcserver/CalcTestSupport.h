#pragma once

// Folders and projects for the calculation tests: a temporary registry whose shared data folder
// holds the sample catalogue (or a part of it), and the sample projects of data/projects.

#include "CatalogueTestSupport.h"
#include "Modulflaeche.h"
#include "ProjectData.h"
#include "SolarCalculation.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

class TCalcFolders : public TCatalogueFolders
{
public:
    // Copies the sample catalogue into the shared data folder, leaving out the named file.
    explicit TCalcFolders(const QString& Ohne = QString())
    {
        QDir().mkpath(DBCustom::SharedDataDir());
        const QDir quelle(QStringLiteral(TALBRIX_CATALOGUE_DIR));
        for (const QString& name : quelle.entryList(QDir::Files))
            if (name != Ohne)
                QFile::copy(quelle.filePath(name), DBCustom::SharedDataDir() + name);
    }
};

inline std::unique_ptr<TProjectData> LoadSample(const QString& Name)
{
    auto project = std::make_unique<TProjectData>();
    EXPECT_TRUE(project->LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + Name)) << Name.toStdString();
    return project;
}

// Turns the project into a roof of Laenge x Breite mm with one field over most of a face, its corners
// on the face as the planner lays them.
inline void AufDach(const TProjectData& Projekt, double Laenge, double Breite)
{
    const THausParameterList haus = Projekt.getHausparameter();
    haus.SetGebaeudelaenge(Laenge);
    haus.SetGebaeudebreite(Breite);
    const TPlanungsParameterList planung = Projekt.getPlanungsparameter();
    const TModulFelder felder = planung.GetModulFelder();
    for (int i = 0; i < felder.Count(); ++i) {
        const TKoord feld = felder.getItem(i).GetPVFeldSize();
        const double oben = -500;
        const double unten = -Breite / 2 + 1000;
        feld.SetP1({-Laenge / 2 + 2000, oben, Modulflaeche::Hoehe(haus, oben)});
        feld.SetP2({Laenge / 2 - 2000, unten, Modulflaeche::Hoehe(haus, unten)});
    }
    planung.CreateAllMaterials(haus);
}

// A roof of 200 x 150 m, within what the house page allows: some 10 000 modules, whose calculation
// takes far longer than a budget of a few seconds on any build.
inline void AufRiesigesDach(const TProjectData& Projekt)
{
    AufDach(Projekt, 200000, 150000);
    EXPECT_GT(Projekt.getPlanungsparameter().GetModulstraenge().TotalModulCount(), 9000);
}

// Moves the project's first field onto the gable-side hip face of a hipped roof 16 m wide whose
// main faces have Dachneigung and whose hip faces have Walmneigung, the ridge at 8 m: the field
// spans 3.2 m across and, in plan, from 300 mm to 3000 mm above the hip face's eaves. The house is
// long enough for the hip faces not to meet.
inline void AufDieWalmflaeche(const TProjectData& Projekt, double Dachneigung, double Walmneigung)
{
    const auto tanGrad = [](double Grad) { return std::tan(Grad * std::numbers::pi / 180.0); };
    const THausParameterList haus = Projekt.getHausparameter();
    const double lauf = 8000 * tanGrad(Dachneigung) / tanGrad(Walmneigung);
    const double laenge = std::max(20000.0, 2 * lauf + 4000);
    haus.SetDachtyp(dtWalmdach_Giebelseite);
    haus.SetGebaeudebreite(16000);
    haus.SetGebaeudelaenge(laenge);
    haus.SetGebaeudehoehe(8000);
    haus.SetDachneigung(Dachneigung);
    haus.SetGiebelneigung(Walmneigung);
    // The hip face rises from its eaves at y = -laenge / 2 to the ridge's end.
    const double traufe = -laenge / 2;
    const double first = traufe + lauf;
    const auto aufFlaeche = [&](double x, double y) {
        return TPoint3D{x, y, 8000 - (first - y) * tanGrad(Walmneigung)};
    };
    const TKoord feld = Projekt.getPlanungsparameter().GetModulFelder().getItem(0).GetPVFeldSize();
    feld.SetP1(aufFlaeche(-1600, traufe + 3000));
    feld.SetP2(aufFlaeche(1600, traufe + 300));
    Projekt.getPlanungsparameter().CreateAllMaterials(haus);
}

// Chooses the catalogue's rails of these names for the project's planning, as its planning page does:
// the module rail and, where the planning has two layers or cross rails, the cross rail.
inline void WaehleSchienen(const TProjectData& Projekt, const QString& Modulschiene,
                           const QString& Kreuzschiene = QString())
{
    TBaseRails katalog;
    EXPECT_TRUE(katalog.LoadFromFile());
    const TPlanungsParameterList planung = Projekt.getPlanungsparameter();
    for (int i = 0; i < katalog.Count(); ++i) {
        if (katalog.getItem(i).GetRailName() == Modulschiene)
            planung.SetSchienenTyp(katalog.getItem(i));
        if (katalog.getItem(i).GetRailName() == Kreuzschiene)
            planung.SetKreuzSchienenTyp(katalog.getItem(i));
    }
}

inline const QString GableSample = QStringLiteral("Satteldach-Sparren.tbs");
inline const QString HipSample = QStringLiteral("Walmdach-Sparren.tbs");
inline const QString MonoPitchSample = QStringLiteral("Pultdach-Zweilagig.tbs");

// Records the progress a calculation reports.
class TRecordedProgress final : public TCalcProgress
{
public:
    void Start(const QString& Caption, int Maximum) override
    {
        caption = Caption;
        maximum = Maximum;
        started = true;
    }
    void SetLabel(const QString& Text) override { labels << Text; }
    void SetPosition(int Position) override { position = Position; }
    void Finish() override { finished = true; }

    bool started = false;
    bool finished = false;
    QString caption;
    int maximum = -1;
    int position = -1;
    QStringList labels;
};
