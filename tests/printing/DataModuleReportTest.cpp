// The full report generated offscreen for small projects: title page and page frame, the print
// options, the project-data blocks, the loads section and the module's handlers.
#include "DataModuleReport.h"
#include "LastenAbleitung.h"
#include "PrintingTestTexts.h"
#include "ReportPainter.h"
#include "ReportText.h"

#include <QLocale>
#include <QPainter>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives each test a project with a firm's header, a building project and plain loads, and a report
// module attached to it. A test changes the project through header() and loads(), calls Generate()
// and looks up the printed items by name. PageOf gives the page number counted from 1, or 0 where
// nothing of that name was printed.
class DataModuleReportTest : public GermanLocaleTest
{
protected:
    // The base class is set up first. The date is fixed because it is printed in the page header,
    // and the long printout is switched on because the short one drops the sections most tests
    // look at. The building project's name keeps the project-data section from being empty, and
    // the snow load is not zero because a zero leaves out load headings.
    void SetUp() override
    {
        GermanLocaleTest::SetUp();
        module.CurProject = &project;
        module.CurDate = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
        header().SetPrintLangausdruck(true);
        header().SetBauBezeichnung(QStringLiteral("Halle 3"));
        loads().SetSchneeLast(0.85);
        loads().SetBoeengeschwindigkeitsdruck(0.5);
        loads().SetWLZ(wz2a);
    }
    // Both accessors return their object by value, yet its setters change the project itself, so a
    // temporary is enough to prepare the next Generate().
    TProjektInfos header() const { return project.getProjectInfos(); }
    TLastParameter loads() const { return project.getLastparameter(); }

    // Declared before the module, which is constructed from it, so it is also destroyed after it.
    // Texts that a test adds later still appear in the report.
    TLangList texts = GermanReportTexts();
    TProjectData project;
    TDataModule_Report module{texts};
};

} // namespace

TEST_F(DataModuleReportTest, TitlePageSwitchesTheFrameOfPageOne)
{
    header().SetPrintTitelBlatt(true);
    ReportDocument document = module.Generate();
    ASSERT_GE(document.Pages.size(), 2u);
    // Kept because the document is replaced by the second run, and the page text must name the
    // total of its own run.
    const size_t n = document.Pages.size();
    EXPECT_EQ(PageOf(document, "ppLabelProgrammname"), 1);
    // The title page carries neither page number nor firm name, but it is counted: the next page
    // is number 2 and the project data move to it.
    EXPECT_TRUE(document.Pages[0].Find(QStringLiteral("Seiten")).empty());
    EXPECT_TRUE(document.Pages[0].Find(QStringLiteral("labelFirmenname")).empty());
    EXPECT_EQ(document.Pages[1].Find(QStringLiteral("Seiten")).front()->Text,
              QStringLiteral("Seite 2 von %1").arg(n));
    EXPECT_EQ(PageOf(document, "labelProjektInfoHeadLine"), 2);

    header().SetPrintTitelBlatt(false);
    document = module.Generate();
    // Without the title page its program name is not printed anywhere, and the first page gets the
    // normal frame with number, firm and date.
    EXPECT_EQ(PageOf(document, "ppLabelProgrammname"), 0);
    EXPECT_EQ(document.Pages[0].Find(QStringLiteral("Seiten")).front()->Text,
              QStringLiteral("Seite 1 von %1").arg(document.Pages.size()));
    EXPECT_EQ(TextOf(document, "labelFirmenname"), QStringLiteral("Musterfirma GmbH"));
    EXPECT_EQ(TextOf(document, "editDatum"), QStringLiteral("Datum: 14.12.2026"));
}

TEST_F(DataModuleReportTest, ShortPrintOutLeavesOutProjectDataBuildingAndLoads)
{
    header().SetPrintLangausdruck(false);
    const ReportDocument document = module.Generate();
    for (const char* name :
         {"labelProjektInfoHeadLine", "labelHausParameterHeadLine", "labelLastParameterHeadLine"})
        EXPECT_EQ(PageOf(document, name), 0) << name;
    // With the three sections gone the planning section moves up to the first page.
    EXPECT_EQ(PageOf(document, "labelPlanungHeadLine"), 1);
    EXPECT_EQ(PageOf(document, "labelHinweise"), 2);
}

TEST_F(DataModuleReportTest, EmptyAddressBlocksRemoveTheSectionAndItsPageBreak)
{
    ReportDocument document = module.Generate();
    EXPECT_EQ(PageOf(document, "labelProjektInfoHeadLine"), 1);
    EXPECT_EQ(PageOf(document, "labelHausParameterHeadLine"), 2);

    // The name set in SetUp is the only entry of the section, so clearing it must remove heading
    // and page break together. A page break left behind would keep the building section on page 2.
    header().SetBauBezeichnung(QString());
    document = module.Generate();
    EXPECT_EQ(PageOf(document, "labelProjektInfoHeadLine"), 0);
    EXPECT_EQ(PageOf(document, "labelHausParameterHeadLine"), 1);

    // A date alone makes no block; the firm's block prints without the building project.
    header().SetBauTermin(QStringLiteral("KW 12"));
    header().SetFiFirma(QStringLiteral("Montagebau"));
    document = module.Generate();
    EXPECT_EQ(PageOf(document, "ppLabel_Bauvorhaben"), 0);
    EXPECT_EQ(PageOf(document, "ppLabel_Firma"), 1);
    EXPECT_EQ(TextOf(document, "ppMemo_FI1"), QStringLiteral("Firma"));
}

TEST_F(DataModuleReportTest, GermanWindZoneAndTerrain)
{
    const struct
    {
        TWLZ_D zone;
        const char* text;
        const char* terrain;
    } cases[] = {{wz2a, "2", "Küste und Inseln der Ostsee"}, {wz4, "4", "Binnenland"}};
    // Only the digit of the zone is printed, so wz2a gives 2. The terrain text follows from the
    // zone, though the test sets no terrain.
    for (const auto& c : cases) {
        loads().SetWLZ(c.zone);
        const ReportDocument document = module.Generate();
        EXPECT_EQ(TextOf(document, "editWindlastZone"), QString::fromUtf8(c.text));
        EXPECT_EQ(TextOf(document, "editGelaendekategorie"), QString::fromUtf8(c.terrain));
    }
}

// Every country prints the zones and the terrain chosen on its load page, read through its own view
// of the loads; none prints the rows empty.
TEST_F(DataModuleReportTest, EveryCountryPrintsItsZonesAndTerrain)
{
    const struct
    {
        TLand land;
        // Each country reads the same load object through a view type of its own, so the choices
        // are passed as a function on the underlying object.
        std::function<void(TUniversalObject*)> choose;
        const char* snow;
        const char* wind;
        const char* terrain;
    } cases[] = {
        {F,
         [](TUniversalObject* O) {
             TLastParameterFRA(O).SetSLZ(FszB1);
             TLastParameterFRA(O).SetWLZ(Fwz2);
             TLastParameterFRA(O).SetGelaendekategorie(FgkIIIa);
         },
         "B1", "2", "Feld mit Hecken; Weinbergen; Gehölz; Streusiedlung"},
        {E,
         [](TUniversalObject* O) {
             TLastParameterESP(O).SetSLZ(Esz3);
             TLastParameterESP(O).SetWLZ(EwzB);
             TLastParameterESP(O).SetGelaendekategorie(EgkII);
         },
         "3", "B", "Ländliches, ebenes kaum bewachsenes Gelände"},
        {I,
         [](TUniversalObject* O) {
             TLastParameterITA(O).SetSLZ(Isz2);
             TLastParameterITA(O).SetWLZ(Iwz2);
             TLastParameterITA(O).SetGelaendekategorie(IgkB);
             TLastParameterITA(O).SetUmgebung(Isu2);
         },
         "2", "2", "Urban (nicht Klasse A), Vorstädte, Industrie- oder Gewerbegebiete, Wälder"},
        {GB,
         [](TUniversalObject* O) {
             TLastParameterUK(O).SetSLZ(UKsz3);
             // Britain has no wind zone here; the row shows the basic wind speed from the map
             // instead, 22.5 as 22,5 m/s.
             TLastParameterUK(O).SetVbMap(22.5);
             TLastParameterUK(O).SetGelaendekategorie(UKgkCountry);
             TLastParameterUK(O).SetAbstandZurKueste(10000);
         },
         "3", "22,5 m/s", "ländliches Gebiet"},
    };
    // A house of 5 m under a roof the snow formulas of every country know.
    project.getHausparameter().SetDachtyp(dtSatteldach);
    // Lengths of the building are held in millimetres, so 5000 is the height of 5 m.
    project.getHausparameter().SetDachneigung(30);
    project.getHausparameter().SetGebaeudehoehe(5000);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.land));
        // The order matters: the country is switched first, then its zones are chosen, and
        // Schreiben works out the loads from them before the report reads the project. All rows
        // run on the same project, so each pass starts from what the one before left behind.
        LastenAbleitung::LandWechseln(project, c.land);
        c.choose(loads().Object());
        LastenAbleitung::Schreiben(project);
        const ReportDocument document = module.Generate();
        EXPECT_EQ(TextOf(document, "editSchneelastZone"), QString::fromUtf8(c.snow));
        EXPECT_EQ(TextOf(document, "editWindlastZone"), QString::fromUtf8(c.wind));
        EXPECT_EQ(TextOf(document, "editGelaendekategorie"), QString::fromUtf8(c.terrain));
    }
}

// The snow rows: a value that could not be computed prints as nothing, never -1; the roof snow
// load per m² of plan and the load per m² of slope the calculation takes stand under their names.
// A German site above 1100 m carries the note on the wind study.
TEST_F(DataModuleReportTest, SnowRowsAndTheWindStudy)
{
    texts.addRes(100570, QStringLiteral("Schneelast je m² Dachfläche"));
    texts.addRes(100571, QStringLiteral("Schneelast je m² Grundfläche"));
    const QString studie = QStringLiteral(
        "Standort über 1100 m: Die Windlast ist nach DIN EN 1991-1-4/NA durch ein Gutachten zu bestimmen.");
    texts.addRes(100572, studie);
    // -1 stands for a value that could not be computed.
    loads().SetSchneelastAufDemBoden(-1);
    loads().SetSchneeFormbeiwert(-1);
    // The load per m² of slope is the load on plan times this factor: 0.85 * cos 30° = 0.85 *
    // 0.866 = 0.736, the figure expected below.
    loads().SetSchneeAbminderung(std::cos(30 * M_PI / 180));
    loads().SetGelaendehoeheInM(1000);
    ReportDocument document = module.Generate();
    // Looking for the minus sign alone is enough, since neither figure can be negative when it is
    // valid.
    for (const char* name : {"editSchneelastAufdemBoden", "editSchneeFormbeiwert"})
        EXPECT_FALSE(TextOf(document, name).contains(QLatin1Char('-'))) << name;
    EXPECT_EQ(AllTextOf(document, "labelSchneeLastSi"), QStringLiteral("Schneelast je m² Grundfläche"));
    EXPECT_EQ(TextOf(document, "editSchneelast"), QStringLiteral("0,850 kN/m²"));
    EXPECT_EQ(AllTextOf(document, "labelSchneeLastDachflaeche"),
              QStringLiteral("Schneelast je m² Dachfläche"));
    EXPECT_EQ(TextOf(document, "editSchneeLastDachflaeche"), QStringLiteral("0,736 kN/m²"));
    EXPECT_FALSE(AllTextOf(document, "labelWindStudie").contains(QStringLiteral("Gutachten")));

    // Only the altitude changes, from below the limit of 1100 m to above it, so the note can come
    // from nothing else.
    loads().SetGelaendehoeheInM(1200);
    document = module.Generate();
    // The whole note, wrapped where it is longer than its line.
    EXPECT_EQ(AllTextOf(document, "labelWindStudie"), studie);
    // The same altitude in France must not print it, because the note refers to the German annex.
    header().SetLand(F);
    document = module.Generate();
    EXPECT_FALSE(AllTextOf(document, "labelWindStudie").contains(QStringLiteral("Gutachten")));
}

// Each load prints as the load page shows it: 11.088 printed "11,090" (four significant digits
// padded to three decimals) where the page showed 11,088. The direct-entry edits of the other
// countries' pages show two decimals, their snow per m² of slope three as on the German page.
TEST_F(DataModuleReportTest, LoadsPrintAsTheLoadPageShowsThem)
{
    // The figures fit together: 13.86 * 0.8 = 11.088. With a reduction factor of 1 the load on the
    // slope equals the load on plan, so the same number shows both formats side by side.
    loads().SetSchneelastAufDemBoden(13.86);
    loads().SetSchneeLast(11.088);
    loads().SetSchneeAbminderung(1.0);
    loads().SetBoeengeschwindigkeitsdruck(11.088);
    loads().SetaussergewoehnlicheLast(123.456);
    loads().SetNorddeutschesTiefland(true); // the exceptional load prints only then
    const struct
    {
        TLand land;
        const char* entered;
    } rows[] = {{D, "11,088 kN/m²"}, {E, "11,09 kN/m²"}, {GB, "11,09 kN/m²"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(int(r.land));
        // Only the country is set, without deriving the loads anew, so every pass prints the same
        // stored numbers and differs in the format alone.
        header().SetLand(r.land);
        const ReportDocument document = module.Generate();
        EXPECT_EQ(TextOf(document, "editSchneelast"), QString::fromUtf8(r.entered));
        EXPECT_EQ(TextOf(document, "editQ"), QString::fromUtf8(r.entered));
        EXPECT_EQ(TextOf(document, "editSchneeLastDachflaeche"), QStringLiteral("11,088 kN/m²"));
        EXPECT_EQ(TextOf(document, "editSchneelastAufdemBoden"), QStringLiteral("13,860 kN/m²"));
        // The exceptional load keeps two decimals in each of the three countries: 123.456 becomes
        // 123,46.
        EXPECT_EQ(TextOf(document, "editAussergewLast"), QStringLiteral("123,46 kN/m²"));
    }
}

// A load the planner typed prints as typed: the zone, ground snow load and shape coefficient (the
// wind zone and terrain) that give another load are left out and the rows below close up. Typed
// 1,4 kN/m² once printed "Schneelastzone 2 / 1,690 kN/m² / 0,800 / 1,400 kN/m²" (0,8 · 1,69 = 1,352).
TEST_F(DataModuleReportTest, ATypedLoadPrintsWithoutTheZoneFiguresThatGiveAnother)
{
    const THausParameterList house = project.getHausparameter();
    house.SetDachtyp(dtSatteldach);
    house.SetDachneigung(30);
    loads().SetEingabeTyp(wtZone);
    loads().SetSLZ(sz2);
    loads().SetGelaendehoeheInM(400);
    loads().SetSchneeDirekt(false);
    loads().SetWindDirekt(false);
    // Derives ground load, shape coefficient and both loads from the zone, the altitude and the
    // roof set above. Without this call the report would print figures left over from before.
    LastenAbleitung::Schreiben(project);
    // Gives the top edge, in millimetres, of the first item of that name, or -1 if it was not
    // printed. The page is not returned, so two positions can be compared only while the rows stay
    // on the same page.
    const auto top = [](const ReportDocument& document, const char* name) {
        for (const ReportPage& page : document.Pages)
            for (const ReportPrimitive* item : page.Find(QString::fromLatin1(name)))
                return item->Rect.top();
        return -1.0;
    };
    // Takes the part before the first blank, so 1,352 kN/m² gives 1.352. QLocale() must be German
    // here for the comma to be read as the decimal separator.
    const auto number = [](const QString& text) {
        return QLocale().toDouble(text.section(QLatin1Char(' '), 0, 0));
    };

    // From the zone: the chain multiplies out to the load it prints.
    ReportDocument document = module.Generate();
    EXPECT_EQ(TextOf(document, "editSchneelastZone"), QStringLiteral("2"));
    const double ground = number(TextOf(document, "editSchneelastAufdemBoden"));
    const double shape = number(TextOf(document, "editSchneeFormbeiwert"));
    EXPECT_GT(ground, 0.0);
    // The three figures are read back from the print, where each is rounded to three decimals, so
    // the product can miss the load slightly.
    EXPECT_NEAR(ground * shape, number(TextOf(document, "editSchneelast")), 0.0015);
    EXPECT_EQ(TextOf(document, "editWindlastZone"), QStringLiteral("2"));
    // Row positions of the full layout, taken before the document is replaced, serve as the
    // reference for how far the rows close up.
    const double zoneRowTop = top(document, "editSchneelastZone");
    const double windZoneRowTop = top(document, "editWindlastZone");
    const double snowLoadRowTop = top(document, "editSchneelast");
    const double windHeadingTop = top(document, "labelWindlast");

    // The flag says that the load was entered directly; the value has its own call, for the snow
    // SchneeLastTippen and for the wind SetWindLastGetippt. Schreiben then has to keep both typed
    // values instead of overwriting them from the zone.
    loads().SetSchneeDirekt(true);
    loads().SchneeLastTippen(1.4);
    loads().SetWindDirekt(true);
    loads().SetWindLastGetippt(0.9);
    LastenAbleitung::Schreiben(project);
    document = module.Generate();
    EXPECT_EQ(TextOf(document, "editSchneelast"), QStringLiteral("1,400 kN/m²"));
    EXPECT_EQ(TextOf(document, "editQ"), QStringLiteral("0,900 kN/m²"));
    // The labels and the symbol images are listed along with the values, since a caption or
    // picture left standing alone would be just as wrong as the number.
    for (const char* name :
         {"labelSchneelastZone", "editSchneelastZone", "labelSchneelastAufdemBoden", "imageSk",
          "editSchneelastAufdemBoden", "labelSchneeFormbeiwert", "imageM1", "editSchneeFormbeiwert",
          "labelWindlastZone", "editWindlastZone", "labelGelaendekategorie", "editGelaendekategorie"})
        EXPECT_EQ(PageOf(document, name), 0) << name;
    // The typed rows take the place of the rows left out (whose gaps of a few tenths go with them).
    EXPECT_NEAR(top(document, "editSchneelast"), zoneRowTop, 0.5);
    // Three snow rows of 5.3 mm each (zone, ground load, shape coefficient) are gone above, which
    // is 15.9 mm. The wind load also takes the place of the wind zone row, hence that row's old
    // position as the base; the wind heading moves by the snow rows alone.
    EXPECT_NEAR(top(document, "editQ"), windZoneRowTop - 3 * 5.3, 0.5);
    EXPECT_NEAR(top(document, "labelWindlast"), windHeadingTop - 3 * 5.3, 0.5);

    // Back on the zone, the chain prints again.
    loads().SetSchneeDirekt(false);
    loads().SetWindDirekt(false);
    LastenAbleitung::Schreiben(project);
    document = module.Generate();
    EXPECT_EQ(TextOf(document, "editSchneelastZone"), QStringLiteral("2"));
    EXPECT_EQ(TextOf(document, "editWindlastZone"), QStringLiteral("2"));
    // With nothing left out the row must return exactly to its first position, so the tolerance is
    // much smaller than above.
    EXPECT_NEAR(top(document, "editSchneelast"), snowLoadRowTop, 1e-6);
}

// A hip roof has two pitches; the roof table prints both, the face's first.
TEST_F(DataModuleReportTest, TheRoofTableOfAHipRoofPrintsBothPitches)
{
    texts.addRes(100022, QStringLiteral("Dachneigung"));
    texts.addRes(100063, QStringLiteral("Giebelneigung"));
    const THausParameterList house = project.getHausparameter();
    house.SetDachneigung(30);
    house.SetGiebelneigung(45);
    // The pitch of the face being planned comes first: the roof pitch of 30° on the long side, the
    // gable pitch of 45° on the gable side.
    const struct
    {
        TDachtyp type;
        const char* first;
        const char* second;
    } cases[] = {{dtWalmdach_Laengsseite, "Dachneigung 30 °", "Giebelneigung 45 °"},
                 {dtWalmdach_Giebelseite, "Giebelneigung 45 °", "Dachneigung 30 °"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        house.SetDachtyp(c.type);
        // Fills the record arrays of the building tables without generating a whole report.
        module.PrepareBuildingData();
        QStringList pitches;
        // The table has other rows as well; the degree sign picks out the pitches and keeps their
        // order.
        for (const TProjektDataRecord2Col& row : module.FDachMasseRecordArray)
            if (row.Value.endsWith(QStringLiteral(" °")))
                pitches << row.Bezeichnung + QLatin1Char(' ') + row.Value;
        EXPECT_EQ(pitches, (QStringList{QString::fromUtf8(c.first), QString::fromUtf8(c.second)}));
    }
}

TEST_F(DataModuleReportTest, FactorRowsAndNoSnowLoad)
{
    ReportDocument document = module.Generate();
    // Joined into one string so that a failure shows all seven factors at once. None is set by the
    // test, so these are the values a new project starts with.
    QStringList factors;
    for (const char* name : {"editTeilsicherheitsbeiwertStaendig", "editTeilsicherheitsbeiwertVeraenderlich1",
                             "editTeilsicherheitsbeiwertVeraenderlichN",
                             "editTeilsicherheitsbeiwertAussergew", "editKombinationsbeiwert0Wind",
                             "editKombinationsbeiwert0Schnee", "editKombinationsbeiwert0Schnee1000"})
        factors << TextOf(document, name);
    EXPECT_EQ(factors.join(QLatin1Char(' ')), QStringLiteral("1,35 1,50 1,35 1,00 0,60 0,50 0,70"));
    EXPECT_NE(PageOf(document, "labelSchneelast"), 0);
    EXPECT_NE(PageOf(document, "imageGammaG"), 0);

    // The exposed site and the north German lowland are switched on so that their rows would have
    // a reason to print. A snow load of zero must still remove them, and the wind heading too,
    // although the wind pressure from SetUp is not zero.
    loads().SetIsExponiert(true);
    loads().SetNorddeutschesTiefland(true);
    loads().SetSchneeLast(0.0);
    document = module.Generate();
    for (const char* name :
         {"labelSchneelast", "labelWindlast", "labelExponierteLage", "labelAussergewoehnlicheLast"})
        EXPECT_EQ(PageOf(document, name), 0) << name;
    // No module is chosen in the project, so the dead load row carries a message in red and the
    // module area stays empty.
    EXPECT_EQ(TextOf(document, "labelEigenlast"), QStringLiteral("Es wurde kein Modul gewählt."));
    for (const ReportPage& page : document.Pages)
        for (const ReportPrimitive* item : page.Find(QStringLiteral("labelEigenlast")))
            EXPECT_EQ(item->Color, QColor(Qt::red));
    EXPECT_EQ(TextOf(document, "editModulFlaeche"), QString());
}

TEST_F(DataModuleReportTest, BeforePrintReportsProgressColoursHeadingsAndSetsTheLogo)
{
    std::vector<int> progress;
    module.OnProgress = [&](int percent) { progress.push_back(percent); };
    // The width of 40 and height of 12 give the ratio compared below: the logo may be scaled to
    // its place in the header but not distorted.
    module.AboutLogo = QImage(40, 12, QImage::Format_RGB32);
    module.AboutLogo.fill(Qt::darkBlue);
    const ReportDocument document = module.Generate();
    // The whole sequence is compared, so a skipped, repeated or reordered step fails, and the last
    // call must report 100.
    EXPECT_EQ(progress, (std::vector<int>{30, 40, 50, 70, 80, 85, 90, 100}));
    const auto shapes = document.Pages[0].Find(QStringLiteral("SubReport_ProjektInfos_Shape"));
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes.front()->Brush, QColor(0xB0, 0xB3, 0xCD));
    const auto logo = document.Pages[0].Find(QStringLiteral("ImageLogo"));
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_NEAR(logo.front()->Rect.width() / logo.front()->Rect.height(), 40.0 / 12.0, 1e-6);
}

// Every text of the page header stays inside its box and beside the logo: a long project name wraps
// left of the logo and pushes the date down.
TEST_F(DataModuleReportTest, TheHeaderTextsStayBesideTheLogo)
{
    texts.addRes(100252, QStringLiteral("Projektbezeichnung"));
    module.AboutLogo = QImage(545, 164, QImage::Format_RGB32);
    module.AboutLogo.fill(Qt::darkBlue);
    // The names grow from one that fits beside the logo to one that has to wrap.
    for (const char* name :
         {"Halle 3", "Satteldach auf Sparren", "Satteldach auf Sparren mit Gaube und Wintergarten"}) {
        header().SetBauBezeichnung(QString::fromUtf8(name));
        const ReportDocument document = module.Generate();
        ASSERT_GE(document.Pages.size(), 2u);
        for (const ReportPage& page : document.Pages) {
            const auto logo = page.Find(QStringLiteral("ImageLogo"));
            ASSERT_EQ(logo.size(), 1u);
            const QRectF logoRect = logo.front()->Rect;
            QStringList nameLines;
            double nameBottom = 0.0;
            // The project name must come first in this list: its lowest edge is collected in
            // nameBottom and is complete only when the date is reached.
            for (const char* text : {"editProjektbezeichnung", "editDatum", "Seiten", "editErsteller"})
                for (const ReportPrimitive* item : page.Find(QString::fromLatin1(text))) {
                    EXPECT_FALSE(item->Rect.intersects(logoRect)) << text << " " << item->Text.toStdString();
                    // The text is measured in its own font, since a box clear of the logo proves
                    // nothing if the text runs out of it.
                    EXPECT_LE(ReportText::WidthMM(item->Font, item->Text), item->Rect.width() + 1e-6)
                        << text << " " << item->Text.toStdString();
                    if (qstrcmp(text, "editProjektbezeichnung") == 0) {
                        nameLines << item->Text;
                        nameBottom = std::max(nameBottom, item->Rect.bottom());
                    } else if (qstrcmp(text, "editDatum") == 0) {
                        EXPECT_GE(item->Rect.top(), nameBottom - 1e-6) << "the date below the name";
                    }
                }
            // The wrapped lines joined by blanks must give back the caption and the full name, so
            // no word may be lost or cut at a line break.
            EXPECT_EQ(nameLines.join(QLatin1Char(' ')),
                      QStringLiteral("Projektbezeichnung ") + QString::fromUtf8(name));
        }
    }
}

TEST_F(DataModuleReportTest, FieldHandlers)
{
    // The arrays are filled by hand, so the handlers can be tested without a calculation.
    module.FWindRecordArray = {{QStringLiteral("F"), QStringLiteral("-1,8"), QStringLiteral("0,2"), {}, {}}};
    ReportPipeline& wind = module.Pipeline(QStringLiteral("ppJITPipeline_Wind"));
    EXPECT_EQ(wind.Count(), 1);
    // RecNo selects the array entry the field handlers read, counted from zero, and has to be set
    // before a field is asked for.
    wind.RecNo = 0;
    // Without a configuration the zone tables give nothing.
    EXPECT_EQ(module.ppJITPipeline_WindGetFieldValue(QStringLiteral("JITPipeline_WindppField1")).toString(),
              QString());
    // Any configuration unlocks the table; the field then delivers the second member of the record
    // entered above.
    module.CurKonfiguration = project.getPlanungsparameter();
    EXPECT_EQ(module.ppJITPipeline_WindGetFieldValue(QStringLiteral("JITPipeline_WindppField2")).toString(),
              QStringLiteral("-1,8"));
    module.FDachbereichRecordArray.resize(1);
    module.FDachbereichRecordArray[0].AuslastungSpannung = QStringLiteral("100,1 %");
    module.Pipeline(QStringLiteral("ppJITPipeline_Dachbereiche")).RecNo = 0;
    EXPECT_EQ(module.ppJITPipeline_DachbereicheGetFieldValue(QStringLiteral("AuslastungSpannung")).toString(),
              QStringLiteral("100,1 %"));
    // A member that was never set gives an empty text, not a zero.
    EXPECT_EQ(module.ppJITPipeline_DachbereicheGetFieldValue(QStringLiteral("maxTragSicherheit_Druck_Senk"))
                  .toString(),
              QString());

    module.FBOMRecordArray.resize(2);
    module.FBOMRecordArray[0].ItemNo = QStringLiteral("0472 8 350");
    module.FBOMRecordArray[0].Desc = QStringLiteral("Kreuzverbinder");
    // The weight is per piece and in grams, while the bill shows the whole line: 4 * 250 = 1000 g,
    // printed as 1,0 kg.
    module.FBOMRecordArray[0].Gewicht = 250.0;
    module.FBOMRecordArray[0].Anzahl = 4;
    module.FBOMRecordArray[1].ItemNo = QStringLiteral("0472 8 351");
    module.FBOMRecordArray[1].Desc = QStringLiteral("Endklemme");
    ReportPipeline& bill = module.Pipeline(QStringLiteral("ppJITPipeline_Stueckliste"));
    bill.RecNo = 0;
    EXPECT_EQ(bill.Field(QStringLiteral("Desc")).toString(), QStringLiteral("Kreuzverbinder *"));
    EXPECT_EQ(bill.Field(QStringLiteral("Weight")).toString(), QStringLiteral("1,0 kg"));
    // Moving RecNo is all it takes to read the next line; the pipeline object stays the same.
    bill.RecNo = 1;
    EXPECT_EQ(bill.Field(QStringLiteral("Desc")).toString(), QStringLiteral("Endklemme"));
    // Every pipeline counts its array.
    EXPECT_EQ(module.Pipeline(QStringLiteral("ppJITPipeline_Hausmasse")).Count(), 0);
    // Counts follow the arrays as they are now: the building table is empty until Generate() fills
    // its six rows.
    module.Generate();
    EXPECT_EQ(module.Pipeline(QStringLiteral("ppJITPipeline_Hausmasse")).Count(), 6);
    EXPECT_EQ(module.Pipeline(QStringLiteral("ppJITPipelineKonstruktionsansicht4")).Count(), 0);
}

// The printer and the PDF print the drawing as rendered, at twice the screen's resolution; the screen
// shows it halved, each pixel the mean of its 2 × 2 block.
TEST_F(DataModuleReportTest, DrawingPictureIsHalvedForTheScreenOnly)
{
    QImage drawing(200, 100, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    {
        // The block ends the painter before the image is read, as QPainter requires.
        QPainter painter(&drawing);
        painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
        // Source columns 100 and 101 make up the screen column 50. One is white and one black, so
        // the mean is (255 + 0) / 2 = 127.5, which comes out as 128. Plain subsampling would give
        // 0 or 255 instead.
        painter.fillRect(QRect(101, 0, 1, 100), Qt::black); // half of the screen's column 50
    }
    const QImage screen = TDataModule_Report::DrawingPicture(drawing, QSize(100, 50), rdScreen);
    EXPECT_EQ(screen.size(), QSize(100, 50));
    EXPECT_EQ(qGray(screen.pixel(20, 25)), 0);
    EXPECT_EQ(qGray(screen.pixel(50, 25)), 128);
    EXPECT_EQ(qGray(screen.pixel(80, 25)), 255);
    // For PDF and printer the size argument has no effect: the image must come back pixel for
    // pixel.
    for (const TReportDevice device : {rdPDF, rdPrinter})
        EXPECT_EQ(TDataModule_Report::DrawingPicture(drawing, QSize(100, 50), device), drawing)
            << int(device);
    // A drawing of another size reaches the screen's size all the same.
    EXPECT_EQ(TDataModule_Report::DrawingPicture(drawing, QSize(90, 40), rdScreen).size(), QSize(90, 40));
    // Without a drawing the result is a null image, not a blank one of the requested size.
    EXPECT_TRUE(TDataModule_Report::DrawingPicture(QImage(), QSize(100, 50), rdScreen).isNull());
}

TEST_F(DataModuleReportTest, WithoutProjectOrConfigurationTheReportStillGenerates)
{
    // Neither project nor configuration is attached. The load section has nothing to show and is
    // left out, while the notes, which need no project data, still print.
    TDataModule_Report bare(texts);
    const ReportDocument document = bare.Generate();
    ASSERT_FALSE(document.Pages.empty());
    EXPECT_EQ(PageOf(document, "labelLastParameterHeadLine"), 0);
    EXPECT_NE(PageOf(document, "labelHinweise"), 0);
}

TEST_F(DataModuleReportTest, ZoneTablesPrintWithAConfiguration)
{
    const TPlanungsParameterList konfiguration = project.getPlanungsparameter();
    konfiguration.Init();
    konfiguration.SetIsSimpleCalculation(false);
    // The zones start from an empty list, so the one added next is the only one and the pipeline
    // must count 1 at the end.
    TUniversalList empty;
    konfiguration.SetBereiche(TUDachLasten(&empty));
    const TKonfBereich zone(konfiguration.GetBereiche().addBereich().Object());
    zone.SetIsBereichUsed(true);
    // Printed with three decimals as 1,500. The safety figure that is not set appears as 0,000
    // rather than as an empty cell.
    zone.SetMaxTragsicherheitsWert_Druck_Lot(1.5);
    module.CurKonfiguration = konfiguration;
    // The results view's names by default.
    texts.addRes(100458, QStringLiteral("Feld"));
    zone.SetDescription(ddFeldbereich);
    EXPECT_EQ(TextOf(module.Generate(), "ppDBText9"), QStringLiteral("Feld"));
    // A callback, once set, takes precedence over the text resource, and both zone tables must use
    // it.
    module.ZoneName = [](TDachBereichDescription) { return QStringLiteral("Feldbereich"); };
    const ReportDocument document = module.Generate();
    EXPECT_EQ(TextOf(document, "ppDBText9"), QStringLiteral("Feldbereich"));
    EXPECT_EQ(TextOf(document, "ppDBText1"), QStringLiteral("Feldbereich"));
    EXPECT_EQ(TextOf(document, "ppDBText3"), QStringLiteral("1,500"));
    EXPECT_EQ(TextOf(document, "ppDBText19"), QStringLiteral("0,000"));
    EXPECT_EQ(PageOf(document, "pdbtxtVerwendung1"), 0);
    EXPECT_EQ(module.Pipeline(QStringLiteral("ppJITPipeline_Tragsicherheit")).Count(), 1);
}

TEST_F(DataModuleReportTest, BuildingAndRoofTables)
{
    texts.addRes(100020, QStringLiteral("Dachdeckung"));
    texts.addRes(100011, QStringLiteral("Pfanne"));
    texts.addRes(100067, QStringLiteral("Sparrenabstand"));
    texts.addRes(100021, QStringLiteral("Sparrenbreite"));
    const THausParameterList house = project.getHausparameter();
    house.SetDachdeckung(ddPfanne);
    house.SetBefestigungsArt(baSparren);
    // Rafter spacing and width are both held in millimetres, but they print in different units:
    // 800 as 0,80 m and 80 as 80 mm.
    house.SetSparrenAbstand(800);
    house.SetSparrenbreite(80);
    house.SetGebaeudelaenge(12500);
    house.SetDachtyp(dtNone);
    module.PrepareBuildingData();
    ASSERT_EQ(module.FHausMasseRecordArray.size(), 6u);
    EXPECT_EQ(module.FHausMasseRecordArray[1].Value, QStringLiteral("12,50 m"));
    // Without a roof type only the covering row.
    ASSERT_EQ(module.FDachMasseRecordArray.size(), 1u);
    EXPECT_EQ(module.FDachMasseRecordArray[0].Bezeichnung, QStringLiteral("Dachdeckung"));
    EXPECT_EQ(module.FDachMasseRecordArray[0].Value, QStringLiteral("Pfanne"));
    EXPECT_EQ(module.FDachMasseRecordArray[0].Bezeichnung2, QStringLiteral("Sparrenabstand"));
    EXPECT_EQ(module.FDachMasseRecordArray[0].Value2, QStringLiteral("0,80 m"));

    // With a roof type the table grows from one row to five, and the rafter width takes the
    // right-hand column of the second row.
    house.SetDachtyp(dtSatteldach);
    module.PrepareBuildingData();
    ASSERT_EQ(module.FDachMasseRecordArray.size(), 5u);
    EXPECT_EQ(module.FDachMasseRecordArray[1].Bezeichnung2, QStringLiteral("Sparrenbreite"));
    EXPECT_EQ(module.FDachMasseRecordArray[1].Value2, QStringLiteral("80 mm"));
    // The two columns need not be filled to the same length; cells without an entry hold empty
    // texts.
    EXPECT_EQ(module.FDachMasseRecordArray[4].Bezeichnung, QString());
    EXPECT_EQ(module.FDachMasseRecordArray[4].Value2, QString());
    const ReportDocument document = module.Generate();
    EXPECT_EQ(TextOf(document, "ppDBText8"), QStringLiteral("Pfanne"));
}

// The site's postal code prints when the site was given by one; an Italian site (chosen by its
// zones) prints no empty postal-code row.
TEST_F(DataModuleReportTest, ThePostalCodeRowPrintsOnlyWithAPostalCode)
{
    // The row depends on the way the site was entered as well as on the code itself, so both are
    // set.
    loads().SetEingabeTyp(wtPLZ);
    loads().SetPLZ(QStringLiteral("80331 München"));
    ReportDocument document = module.Generate();
    EXPECT_EQ(TextOf(document, "editPLZ"), QStringLiteral("80331 München"));
    EXPECT_GT(PageOf(document, "labelPLZ"), 0);

    LastenAbleitung::LandWechseln(project, I);
    document = module.Generate();
    // The label has to go with the value, otherwise a caption would stand beside an empty field.
    EXPECT_EQ(PageOf(document, "labelPLZ"), 0) << TextOf(document, "labelPLZ").toStdString();
    EXPECT_EQ(PageOf(document, "editPLZ"), 0);
}
