// The drawing export: the drawing built from a configuration, the save dialog's formats, the paper
// sizes, and the DXF files read back by ezdxf as an independent reader.
#include "AcadExport.h"
#include "AcadZeichnung.h"
#include "CalcTestSupport.h"
#include "HausParameterList.h"
#include "ListImage.h"
#include "MediaListForm.h"
#include "MediaNames.h"
#include "PrintPreviewForm.h"
#include "PrintingTestTexts.h"
#include "ProjectData.h"
#include "PythonCheck.h"
#include "TestFiles.h"
#include "UniDateTime.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// Prints, as JSON, what the tests check of a DXF file: audit result, layers, header extents, the
// paper of the paper-space layout, and every model-space entity with its world points.
const QString DxfLeser = QStringLiteral(R"PY(
import json
import sys

import ezdxf


def punkt(v):
    return [v[0], v[1], v[2]]


def main(datei):
    doc = ezdxf.readfile(datei)
    auditor = doc.audit()
    msp = doc.modelspace()
    ergebnis = {
        "version": doc.dxfversion,
        "fehler": [str(e.message) for e in auditor.errors],
        "korrekturen": [str(f.message) for f in auditor.fixes],
        "layer": [[l.dxf.name, l.dxf.color] for l in doc.layers if l.dxf.name not in ("0", "Defpoints")],
        "extmin": punkt(doc.header["$EXTMIN"]),
        "extmax": punkt(doc.header["$EXTMAX"]),
        "papier": doc.layouts.get("Layout1").dxf.paper_size,
        "elemente": [],
    }
    for e in msp:
        eintrag = {"art": e.dxftype(), "layer": e.dxf.layer}
        if e.dxftype() == "SOLID":
            ocs = e.ocs()
            eintrag["ecken"] = [punkt(ocs.to_wcs(e.dxf.get("vtx%d" % i))) for i in range(4)]
        elif e.dxftype() == "LINE":
            eintrag["ecken"] = [punkt(e.dxf.start), punkt(e.dxf.end)]
        elif e.dxftype() == "CIRCLE":
            eintrag["ecken"] = [punkt(e.ocs().to_wcs(e.dxf.center))]
            eintrag["radius"] = e.dxf.radius
        elif e.dxftype() == "DIMENSION":
            block = doc.blocks.get(e.dxf.geometry)
            eintrag["ecken"] = [punkt(e.dxf.defpoint2), punkt(e.dxf.defpoint3)]
            eintrag["mass"] = e.dxf.actual_measurement
            eintrag["stil"] = e.dxf.dimstyle
            eintrag["texte"] = [t.dxf.text for t in block.query("TEXT")] if block else []
        ergebnis["elemente"].append(eintrag)
    stil = doc.dimstyles.get("Talbrix")
    ergebnis["stil"] = [stil.dxf.dimscale, stil.dxf.dimpost] if stil else []
    print(json.dumps(ergebnis))


main(sys.argv[1])
)PY");

// Compares axis by axis. The default tolerance suits points calculated in memory; callers pass
// 1e-6 for coordinates that went through the DXF file and JSON.
void ExpectPoint(const TPoint3D& Expected, const TPoint3D& Actual, double Tol = 1e-9)
{
    EXPECT_NEAR(Expected.x, Actual.x, Tol);
    EXPECT_NEAR(Expected.y, Actual.y, Tol);
    EXPECT_NEAR(Expected.z, Actual.z, Tol);
}

TPoint3D Punkt(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    return {a[0].toDouble(), a[1].toDouble(), a[2].toDouble()};
}

// The save dialog, the paper form and the messages as a test answers them.
class TTestDialoge final : public TAcadExportDialoge
{
public:
    // Records the offered filters and fills both outputs even when it answers with a cancel, so
    // the exporter has to go by the return value.
    bool DateiWaehlen(const QStringList& Filter, QString& FileName, int& Eintrag) override
    {
        filter = Filter;
        FileName = datei;
        Eintrag = eintrag;
        return !abbrechen;
    }
    // The answer is an index into the offered names, with -1 for no choice. The recorded names
    // also tell a test whether the paper question was asked at all.
    int PapierWaehlen(const QStringList& Namen) override
    {
        papierNamen = Namen;
        return papier;
    }
    void Meldung(const QString& Text) override { meldungen << Text; }

    bool abbrechen = false;
    QString datei;
    // Entry 2 is the 2000 DXF format, so a test that picks no entry gets a file that ezdxf can
    // read.
    int eintrag = 2;
    // No choice of paper, which ends as A4 upright in the file.
    int papier = -1;
    QStringList filter;
    QStringList papierNamen;
    QStringList meldungen;
};

// The script's answer with its entities counted. A layer without entities has no key in the
// counts, so tests ask count() for absence and at() for presence.
struct TGelesen
{
    QJsonObject Wurzel;
    std::map<QString, std::map<QString, int>> Anzahl; // layer -> kind -> count
    QJsonArray Elemente() const { return Wurzel.value(QStringLiteral("elemente")).toArray(); }
};

// Carries the steps the drawing tests share: load a sample, make a configuration with Waehle or
// Berechne, export it with the recorded dialog answers and read the DXF back through the Python
// script. The project has to hold a selected configuration before the export, otherwise the export
// ends without a file.
class AcadExportTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void LadeSample(const QString& Name)
    {
        ASSERT_TRUE(project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + Name));
    }
    // The project's planning as the configuration chosen in the results view.
    TPlanungsParameterList Waehle(bool Selected = true)
    {
        const TPlanungsParameterList konfiguration = project.getKonfigurationen().addItem();
        // Copying the planning spares a calculation: modules, rails and fasteners are those the
        // planning already holds. Changes a test makes to the returned configuration leave the
        // planning as it was.
        konfiguration.Object()->Assign(*project.getPlanungsparameter().Object(), true, true, 0);
        // With false the project has a configuration but none selected, the case the exporter
        // answers with its own status.
        konfiguration.SetSelected(Selected);
        return konfiguration;
    }
    THausParameterList Haus() const { return project.getHausparameter(); }
    // The configurations the calculation returns for the project; the first becomes the selected one.
    TPlanungsParameterList Berechne()
    {
        TNoProgress leise;
        // The project travels as a request package and the results come back as a package that
        // fills its configuration list. EXPECT is used because ASSERT cannot return from a
        // function with a result.
        EXPECT_EQ(project.getKonfigurationen().LoadFromPackage(SolarCalculation::CalcAllPosibilities(
                      SolarCalculation::RequestPackage(project), 1, 0, leise)),
                  ListImage::lrRead);
        EXPECT_GT(project.getKonfigurationen().Count(), 0);
        const TPlanungsParameterList konfiguration = project.getKonfigurationen().getItem(0);
        konfiguration.SetSelected(true);
        return konfiguration;
    }

    QString Datei(const QString& Name = QStringLiteral("dach.dxf")) const { return dir.filePath(Name); }

    TAcadExportErgebnis Exportiere()
    {
        // A path set by the test is kept. Otherwise the default is filled in once and stays, so
        // repeated exports in one test write to the same file.
        if (dialoge.datei.isEmpty())
            dialoge.datei = Datei();
        return TAcadExportPresenter().Export(project, dialoge);
    }

    static TGelesen Lies(const QString& File)
    {
        TGelesen gelesen;
        // The script prints one JSON object on its standard output. If it fails, the exit code
        // reports it, and the parsed root and the counts stay empty.
        const TPythonRun run = RunPython(DxfLeser, {File});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        gelesen.Wurzel = QJsonDocument::fromJson(run.Out.toUtf8()).object();
        for (const QJsonValue& e : gelesen.Elemente()) {
            const QJsonObject o = e.toObject();
            // The map creates a missing count as 0, so the first entity of a kind on a layer makes
            // it 1.
            ++gelesen.Anzahl[o.value(QStringLiteral("layer")).toString()]
                            [o.value(QStringLiteral("art")).toString()];
        }
        return gelesen;
    }

    TGelesen ExportiereUndLies()
    {
        const TAcadExportErgebnis ergebnis = Exportiere();
        // Shows the recorded messages on failure, since they hold the exporter's reason.
        EXPECT_EQ(ergebnis.Status, aesGespeichert) << dialoge.meldungen.join(QLatin1Char('|')).toStdString();
        return Lies(ergebnis.FileName);
    }

    TCalcFolders folders;
    // Qt replaces the six X with characters that make the folder name unique, and removes the
    // folder with the fixture.
    QTemporaryDir dir{TestTempRoot() + QStringLiteral("/acad-XXXXXX")};
    TProjectData project;
    TTestDialoge dialoge;
};

} // namespace

TEST(AcadZeichnungTest, DirectionsFollowThePitch)
{
    struct TFall
    {
        double Alpha;
        TPoint3D N;
        TPoint3D D;
    };
    // The cosine of 30°; the sine is 0.5.
    const double c = std::sqrt(3.0) / 2;
    // On a flat roof the normal points straight up. At 30° it leans to (0, -sin, cos), and the
    // step of 125 down the slope splits into -108.25 in y and -62.5 in z.
    for (const TFall& f :
         {TFall{0, {0, 0, 1}, {0, -125, 0}}, TFall{30, {0, -0.5, c}, {0, -125 * c, -62.5}}}) {
        SCOPED_TRACE(f.Alpha);
        const AcadZeichnung::TRichtungen r = AcadZeichnung::Richtungen(f.Alpha);
        ExpectPoint(f.N, r.N);
        ExpectPoint(f.D, r.D);
        // The sideways step runs along x, so the pitch does not change it.
        ExpectPoint({125, 0, 0}, r.R);
    }
}

TEST(AcadZeichnungTest, ModuleExtentByOrientation)
{
    const double c = std::sqrt(3.0) / 2;
    // Upright, the width of 992 lies along x and the length of 1640 runs down the slope: -1640 *
    // cos 30° = -1420.3 in y and -1640 * 0.5 = -820 in z. Lying, the two sides swap.
    ExpectPoint({992, -1640 * c, -820}, AcadZeichnung::ModulAusdehnung(marVertikal, 1640, 992, 30));
    ExpectPoint({1640, -992 * c, -496}, AcadZeichnung::ModulAusdehnung(marHorizontal, 1640, 992, 30));
    // This orientation has no single extent, so the result is the zero point; the export test with
    // the same orientation finds no module solids.
    ExpectPoint({}, AcadZeichnung::ModulAusdehnung(marDoppeltQuer, 1640, 992, 30));
}

TEST(AcadExportFormatTest, EntriesMapToFormatCodes)
{
    struct TFall
    {
        int Eintrag;
        const char* Beschreibung;
        bool Dwg;
        int Code;
    };
    // Odd entries are DWG, even ones DXF. The 2010 pair shares the codes 36 and 37 with the 2007
    // pair, so a code does not lead back to one entry.
    const TFall faelle[] = {
        {1, "AutoCad 2000 DWG (*.dwg)", true, 12}, {2, "AutoCad 2000 DXF (*.dxf)", false, 13},
        {3, "AutoCad 2004 DWG (*.dwg)", true, 24}, {4, "AutoCad 2004 DXF (*.dxf)", false, 25},
        {5, "AutoCad 2007 DWG (*.dwg)", true, 36}, {6, "AutoCad 2007 DXF (*.dxf)", false, 37},
        {7, "AutoCad 2010 DWG (*.dwg)", true, 36}, {8, "AutoCad 2010 DXF (*.dxf)", false, 37},
    };
    // The loop indexes the list up to entry 8, so a shorter list has to stop the test first.
    ASSERT_EQ(AcadExport::FilterEintraege().size(), 8);
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.Eintrag);
        const AcadExport::TFormat format = AcadExport::FormatFuerEintrag(f.Eintrag);
        EXPECT_EQ(format.Beschreibung, QString::fromUtf8(f.Beschreibung));
        // Dialog entries count from one, the filter list from zero.
        EXPECT_EQ(AcadExport::FilterEintraege()[f.Eintrag - 1], format.Beschreibung);
        EXPECT_EQ(format.Dwg, f.Dwg);
        EXPECT_EQ(format.Code, f.Code);
    }
    // Entries just outside 1 to 8 give the code 0 instead of a neighbour's format.
    EXPECT_EQ(AcadExport::FormatFuerEintrag(0).Code, 0);
    EXPECT_EQ(AcadExport::FormatFuerEintrag(9).Code, 0);
}

TEST(AcadExportFormatTest, MissingExtensionFollowsTheEntry)
{
    // Entry 4 is a DXF format and entry 3 a DWG one, so the same name gets different endings.
    EXPECT_EQ(AcadExport::MitEndung(QStringLiteral("/a/dach"), 4), QStringLiteral("/a/dach.dxf"));
    EXPECT_EQ(AcadExport::MitEndung(QStringLiteral("/a/dach"), 3), QStringLiteral("/a/dach.dwg"));
    // An ending already there is recognised whatever its case, and its spelling is kept.
    EXPECT_EQ(AcadExport::MitEndung(QStringLiteral("/a/dach.DXF"), 4), QStringLiteral("/a/dach.DXF"));
}

TEST(MediaNamesTest, IsoSizesBothWays)
{
    const auto& formate = MediaNames::Papierformate();
    ASSERT_EQ(formate.size(), 10u);
    // Shown in whole millimetres, as the planner shows lengths, without a thousands separator under
    // either notation; the canonical name stored in the drawing keeps its decimal point.
    const QLocale saved;
    // The default locale holds for the whole process, so the loop changes it for both notations
    // and the saved one is set again afterwards.
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English)}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(MediaNames::Standardformat().Anzeige(), QStringLiteral("ISO A4 (210 x 297 mm)"));
        EXPECT_EQ(formate[1].Anzeige(), QStringLiteral("ISO A4 (297 x 210 mm)"));
        // 1189 is the telling size: with a thousands separator it would read 1.189 in German and
        // 1,189 in English.
        EXPECT_EQ(formate[9].Anzeige(), QStringLiteral("ISO A0 (1189 x 841 mm)"));
        EXPECT_EQ(MediaNames::Standardformat().Kanonisch, QStringLiteral("ISO_A4_(210.00_x_297.00_MM)"));
        EXPECT_EQ(formate[9].Kanonisch, QStringLiteral("ISO_A0_(1189.00_x_841.00_MM)"));
    }
    QLocale::setDefault(saved);
    // removeDuplicates returns how many names it took out, so 0 means that the list offers no name
    // twice.
    EXPECT_EQ(MediaNames::Anzeigenamen().removeDuplicates(), 0);
}

TEST(MediaListFormTest, ListsTheNamesAndAnswersTheSelection)
{
    TfrmMediaList form;
    form.SetNamen(MediaNames::Anzeigenamen());
    // Its caption from the text table, the German one before the texts are loaded.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Papierformat"));
    TLangList texts;
    texts.addRes(100530, QStringLiteral("Format der Zeichnung"));
    // The text loaded under this key replaces the caption the form was built with.
    form.LoadResourceStrings(&texts);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Format der Zeichnung"));
    EXPECT_EQ(form.lstMedia->count(), 10);
    EXPECT_EQ(form.btnOk->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.btnCancel->text(), QStringLiteral("Abbrechen"));
    // The default button answers the Enter key.
    EXPECT_TRUE(form.btnOk->isDefault());
    // Filling the list must not preselect a row: without a click the form answers -1, which the
    // export takes as no choice.
    EXPECT_EQ(form.Auswahl(), -1);
    form.lstMedia->setCurrentRow(3);
    EXPECT_EQ(form.Auswahl(), 3);
}

TEST_F(AcadExportTest, TheDxfEntryOf2004WritesFormatCode25AsR2000)
{
    LadeSample(GableSample);
    Waehle();
    dialoge.eintrag = 4;
    const TAcadExportErgebnis ergebnis = Exportiere();
    EXPECT_EQ(ergebnis.Status, aesGespeichert);
    // The code follows the chosen entry, but the version in the file does not: AC1015 is the mark
    // of the 2000 format.
    EXPECT_EQ(ergebnis.FormatCode, 25);
    EXPECT_EQ(dialoge.filter, AcadExport::FilterEintraege());
    EXPECT_EQ(Lies(ergebnis.FileName).Wurzel.value(QStringLiteral("version")).toString(),
              QStringLiteral("AC1015"));
    EXPECT_TRUE(dialoge.meldungen.isEmpty());
}

TEST_F(AcadExportTest, DwgCancelAndNoSelectionWriteNothing)
{
    LadeSample(GableSample);
    struct TFall
    {
        const char* Name;
        int Eintrag;
        bool Abbrechen;
        bool Selected;
        TAcadExportStatus Status;
        bool Meldung;
    };
    const TFall faelle[] = {
        {"dwg 2000", 1, false, true, aesDwgAbgelehnt, true},
        {"dwg 2010", 7, false, true, aesDwgAbgelehnt, true},
        {"cancel", 2, true, true, aesAbgebrochen, false},
        {"no selection", 2, false, false, aesKeineKonfiguration, false},
    };
    // The four cases end before the paper question and for different reasons: refused format,
    // cancelled dialog, no selected configuration.
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.Name);
        // Waehle appends, so without clearing, a selected configuration from an earlier case would
        // still be there in the "no selection" case.
        project.getKonfigurationen().List()->Clear();
        Waehle(f.Selected);
        // A fresh object also drops the messages and paper names recorded in the case before.
        dialoge = TTestDialoge();
        dialoge.eintrag = f.Eintrag;
        dialoge.abbrechen = f.Abbrechen;
        // Given without an ending, so the name has to be looked for bare and with both endings the
        // exporter could add.
        dialoge.datei = Datei(QStringLiteral("nichts"));
        EXPECT_EQ(Exportiere().Status, f.Status);
        EXPECT_FALSE(QFile::exists(Datei(QStringLiteral("nichts"))));
        EXPECT_FALSE(QFile::exists(Datei(QStringLiteral("nichts.dwg"))));
        EXPECT_FALSE(QFile::exists(Datei(QStringLiteral("nichts.dxf"))));
        EXPECT_EQ(dialoge.meldungen, f.Meldung ? QStringList{AcadExport::DwgMeldung} : QStringList{});
        EXPECT_TRUE(dialoge.papierNamen.isEmpty());
    }
}

TEST_F(AcadExportTest, AFailedWriteIsShownAndLeavesNoFile)
{
    LadeSample(GableSample);
    Waehle();
    // The folder in this path does not exist, so the file cannot be opened for writing.
    dialoge.datei = Datei(QStringLiteral("fehlt/dach.dxf"));
    EXPECT_EQ(Exportiere().Status, aesFehler);
    ASSERT_EQ(dialoge.meldungen.size(), 1);
    // The message has to name the path, so that the user sees which file could not be written.
    EXPECT_TRUE(dialoge.meldungen[0].contains(QStringLiteral("fehlt/dach.dxf")));
    EXPECT_FALSE(QFile::exists(dialoge.datei));
}

TEST_F(AcadExportTest, TheChosenPaperReadsBackFromTheLayout)
{
    LadeSample(GableSample);
    Waehle();
    struct TFall
    {
        int Wahl;
        const char* Kanonisch;
    };
    // Index 3 is A3 lying, 8 is A0 upright, and -1 falls back to A4 upright. The same project is
    // exported each time, so a size kept from the pass before would show.
    for (const TFall& f : {TFall{3, "ISO_A3_(420.00_x_297.00_MM)"}, TFall{8, "ISO_A0_(841.00_x_1189.00_MM)"},
                           TFall{-1, "ISO_A4_(210.00_x_297.00_MM)"}}) {
        SCOPED_TRACE(f.Wahl);
        dialoge.papier = f.Wahl;
        const TGelesen gelesen = ExportiereUndLies();
        EXPECT_EQ(dialoge.papierNamen, MediaNames::Anzeigenamen());
        EXPECT_EQ(gelesen.Wurzel.value(QStringLiteral("papier")).toString(), QString::fromUtf8(f.Kanonisch));
    }
}

TEST_F(AcadExportTest, PurlinsLeaveTheRoofLayerWithTheRoofSolidOnly)
{
    LadeSample(GableSample);
    Haus().SetBefestigungsArt(baPfetten);
    Waehle();
    // The counts of the roof layer are compared as a whole map, so an entity of any other kind
    // there fails the test as well.
    const TGelesen gelesen = ExportiereUndLies();
    EXPECT_EQ(gelesen.Anzahl.at(AcadZeichnung::LayerDach),
              (std::map<QString, int>{{QStringLiteral("SOLID"), 1}}));
}

TEST_F(AcadExportTest, FourRaftersGiveFiveRafterLines)
{
    LadeSample(GableSample);
    Haus().SetSparrenAbstand(2000);
    // Pins the premise: at a spacing of 2000 this roof has 4 rafters, and the drawing adds one
    // line to that number.
    ASSERT_EQ(Haus().getSparrenAnzahl(), 4);
    Waehle();
    const TGelesen gelesen = ExportiereUndLies();
    EXPECT_EQ(gelesen.Anzahl.at(AcadZeichnung::LayerDach),
              (std::map<QString, int>{{QStringLiteral("SOLID"), 1}, {QStringLiteral("LINE"), 5}}));
    for (const QJsonValue& e : gelesen.Elemente()) {
        const QJsonObject o = e.toObject();
        // Rails are drawn as LINE too, so the kind alone does not pick out the rafters; the layer
        // has to match.
        if (o.value(QStringLiteral("art")).toString() != QStringLiteral("LINE")
            || o.value(QStringLiteral("layer")).toString() != AcadZeichnung::LayerDach)
            continue;
        const QJsonArray ecken = o.value(QStringLiteral("ecken")).toArray();
        // Both ends share their x, so a rafter line runs straight up the slope.
        EXPECT_DOUBLE_EQ(Punkt(ecken[0]).x, Punkt(ecken[1]).x);
    }
}

// The two-layer field on the 45° hip face of a 30° roof: the drawing's roof is that face, a triangle
// from its eaves to the ridge's end, every rafter line lies on it, and the field's two rows of
// 1640 mm are dimensioned 3280 mm along the face.
TEST_F(AcadExportTest, AHipFaceIsDrawnAsTheFaceTheModulesLieOn)
{
    LadeSample(MonoPitchSample);
    AufDieWalmflaeche(project, 30, 45);
    Waehle();
    const TGelesen gelesen = ExportiereUndLies();
    // On this face points 0 and 4 are the ends of the eaves and point 3 is the apex.
    const auto r = Haus().DachPunkte();
    // On the face: between the eaves and the apex, within the hips, in the plane of 45°.
    const auto aufDerFlaeche = [&](const TPoint3D& P) {
        // The height share is 0 at the eaves and 1 at the apex, and the half width shrinks with
        // it: for eaves of 8000, a point halfway up may lie at most 4000 * 0.5 = 2000 from the
        // apex's x. In a plane of 45° z rises as much as y.
        const double hoch = (P.y - r[0].y) / (r[3].y - r[0].y);
        const double halb = (r[0].x - r[4].x) / 2 * (1 - hoch);
        return hoch > -1e-9 && hoch < 1 + 1e-9 && std::abs(P.x - r[3].x) <= halb + 1e-6
               && std::abs(P.z - (r[0].z + (P.y - r[0].y))) < 1e-6;
    };
    int sparren = 0;
    bool feldlaenge = false;
    for (const QJsonValue& e : gelesen.Elemente()) {
        const QJsonObject o = e.toObject();
        const QString art = o.value(QStringLiteral("art")).toString();
        const QJsonArray ecken = o.value(QStringLiteral("ecken")).toArray();
        if (o.value(QStringLiteral("layer")).toString() == AcadZeichnung::LayerDach) {
            if (art == QStringLiteral("LINE"))
                ++sparren;
            for (const QJsonValue& p : ecken)
                EXPECT_TRUE(aufDerFlaeche(Punkt(p)))
                    << art.toStdString() << " " << Punkt(p).x << " " << Punkt(p).y << " " << Punkt(p).z;
            // A DXF solid has four corners even for a triangle. Three are compared with the face's
            // points; the third one is covered by the check above that it lies on the face.
            if (art == QStringLiteral("SOLID")) {
                ExpectPoint(r[4], Punkt(ecken[0]), 1e-6);
                ExpectPoint(r[0], Punkt(ecken[1]), 1e-6);
                ExpectPoint(r[3], Punkt(ecken[3]), 1e-6);
            }
        }
        // The text array must hold exactly this one text: two rows of 1640 mm measured along the
        // face, not in plan.
        if (art == QStringLiteral("DIMENSION")
            && o.value(QStringLiteral("texte")).toArray() == QJsonArray{QStringLiteral("3280mm")})
            feldlaenge = true;
    }
    EXPECT_EQ(sparren, Haus().getSparrenAnzahl() + 1);
    EXPECT_TRUE(feldlaenge);
}

TEST_F(AcadExportTest, WithoutCrossRailTypeTheRailsCarryTheFasteners)
{
    LadeSample(GableSample);
    const TPlanungsParameterList k = Waehle();
    // The premise of the test: with a cross rail type the points on these rails would count as
    // cross connectors.
    ASSERT_FALSE(k.GetKreuzSchienenTyp());
    int befestiger = 0;
    for (int i = 0; i < k.GetSchienen().Count(); ++i)
        befestiger += k.GetSchienen().getSchiene(i).GetBefestigerKoords().Count();
    // Keeps the comparison from passing on nothing, and at() below needs the layer to have
    // entities.
    ASSERT_GT(befestiger, 0);
    const TGelesen gelesen = ExportiereUndLies();
    EXPECT_EQ(gelesen.Anzahl.at(AcadZeichnung::LayerBefestiger).at(QStringLiteral("CIRCLE")), befestiger);
    EXPECT_EQ(gelesen.Anzahl.count(AcadZeichnung::LayerKreuzverbinder), 0u);
    EXPECT_EQ(gelesen.Anzahl.count(AcadZeichnung::LayerSperrbereiche), 0u);
    const QJsonArray layer = gelesen.Wurzel.value(QStringLiteral("layer")).toArray();
    // All eight layers are defined in the file even where nothing is drawn on them; the last two
    // are empty here.
    ASSERT_EQ(layer.size(), 8);
    EXPECT_EQ(layer[6].toArray()[0].toString(), AcadZeichnung::LayerKreuzverbinder);
    EXPECT_EQ(layer[7].toArray()[0].toString(), AcadZeichnung::LayerSperrbereiche);
}

TEST_F(AcadExportTest, CrossModulesLayNoModuleSolidsAndNoFieldDimensions)
{
    LadeSample(GableSample);
    Waehle().SetModulausrichtung(marDoppeltQuer);
    const TGelesen gelesen = ExportiereUndLies();
    EXPECT_EQ(gelesen.Anzahl.count(AcadZeichnung::LayerModule), 0u);
    // The two dimensions of the module field fall away with the modules, and two others remain.
    EXPECT_EQ(gelesen.Anzahl.at(AcadZeichnung::LayerMassketten).at(QStringLiteral("DIMENSION")), 2);
}

namespace {

using TAnzahl = std::map<QString, std::map<QString, int>>;

// Per layer, the kinds and counts the configuration's elements give.
TAnzahl Erwartet(const THausParameterList& Haus, const TPlanungsParameterList& K)
{
    // Built from the model, not from the drawing. A key is set only where something is expected,
    // because the map is compared as a whole and an entry of 0 would differ from a missing one.
    TAnzahl a;
    a[AcadZeichnung::LayerDach][QStringLiteral("SOLID")] = 1;
    if (Haus.GetBefestigungsArt() == baSparren && Haus.getSparrenAnzahl() >= 0)
        a[AcadZeichnung::LayerDach][QStringLiteral("LINE")] = Haus.getSparrenAnzahl() + 1;
    const TModulStraenge straenge = K.GetModulstraenge();
    // Two dimensions are always expected, visible modules add two, and each obstacle adds two
    // more: a field with two obstacles gives 2 + 2 + 4 = 8.
    int dimensionen = 2;
    if (straenge.TotalModulCount() > 0)
        a[AcadZeichnung::LayerModule][QStringLiteral("SOLID")] = straenge.TotalModulCount();
    if (straenge.TotalVisibleModulCount() > 0)
        dimensionen += 2;
    const auto befestiger = [](const TSchienen& s) {
        int n = 0;
        for (int i = 0; i < s.Count(); ++i)
            n += s.getSchiene(i).GetBefestigerKoords().Count();
        return n;
    };
    // With two layers the points on the upper rails are cross connectors and the fasteners sit on
    // the lower rails. With one layer the upper rails carry the fasteners themselves.
    const bool zweilagig = static_cast<bool>(K.GetKreuzSchienenTyp());
    const std::pair<QString, int> anzahlen[] = {
        {AcadZeichnung::LayerObereSchienen, K.GetSchienen().Count()},
        {AcadZeichnung::LayerUntereSchienen, K.GetKreuzSchienen().Count()},
        {AcadZeichnung::LayerBefestiger, befestiger(zweilagig ? K.GetKreuzSchienen() : K.GetSchienen())},
        {AcadZeichnung::LayerKreuzverbinder, zweilagig ? befestiger(K.GetSchienen()) : 0},
    };
    // The layer's name decides the kind: the two rail layers contain "Schienen" and hold lines,
    // the other two hold circles.
    for (const auto& [layer, n] : anzahlen)
        if (n > 0)
            a[layer][layer.contains(QStringLiteral("Schienen")) ? QStringLiteral("LINE")
                                                                : QStringLiteral("CIRCLE")] = n;
    if (K.GetToteBereiche().Count() > 0)
        a[AcadZeichnung::LayerSperrbereiche][QStringLiteral("SOLID")] = K.GetToteBereiche().Count();
    dimensionen += 2 * K.GetToteBereiche().Count();
    a[AcadZeichnung::LayerMassketten][QStringLiteral("DIMENSION")] = dimensionen;
    return a;
}

// The rectangle with the corners P1 and P2 in the roof plane, in the vertex order of a DXF solid.
std::array<TPoint3D, 4> SolidEcken(const TPoint3D& P1, const TPoint3D& P2)
{
    // A solid's corners run in a zigzag, not around the edge: the third lies opposite the second.
    // y and z are taken from the same point together, which keeps each corner in the sloping
    // plane. For P1 (0, 0, 0) and P2 (992, -1420, -820) the middle two are (0, -1420, -820) and
    // (992, 0, 0).
    return {P1, {P1.x, P2.y, P2.z}, {P2.x, P1.y, P1.z}, P2};
}

// Every solid of the drawing, in the order written: roof, modules, obstacles.
std::vector<std::array<TPoint3D, 4>> ErwarteteSolids(const THausParameterList& Haus,
                                                     const TPlanungsParameterList& K)
{
    const auto r = Haus.DachPunkte();
    // The roof's last two points are swapped for the same zigzag order. The test compares solids
    // by position, so the order of this list matters.
    std::vector<std::array<TPoint3D, 4>> solids{{r[0], r[1], r[3], r[2]}};
    const double a = Haus.GetDachneigung() * M_PI / 180;
    const TModultyp modul = K.GetModultyp();
    // The side running down the slope: the module's length when upright, else its width.
    const double laenge = K.GetModulausrichtung() == marVertikal ? modul.GetLaengeMM() : modul.GetBreiteMM();
    const double breite = K.GetModulausrichtung() == marVertikal ? modul.GetBreiteMM() : modul.GetLaengeMM();
    // The diagonal from a module's first corner to the opposite one, falling in y and z. At 30° a
    // side of 1640 gives -1420.3 and -820.
    const TPoint3D E{breite, -laenge * std::cos(a), -laenge * std::sin(a)};
    const TModulStraenge straenge = K.GetModulstraenge();
    for (int s = 0; s < straenge.Count(); ++s)
        for (int m = 0; m < straenge.getModulStrang(s).Count(); ++m) {
            const TPoint3D P1 = straenge.getModulStrang(s).getModulKoord(m).GetP1();
            solids.push_back(SolidEcken(P1, P1 + E));
        }
    for (int i = 0; i < K.GetToteBereiche().Count(); ++i)
        solids.push_back(SolidEcken(K.GetToteBereiche().getTotenBereich(i).GetP1(),
                                    K.GetToteBereiche().getTotenBereich(i).GetP2()));
    return solids;
}

class AcadExportSampleTest : public AcadExportTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // The two-layer mono-pitch sample with two obstacles beside the module field.
    void ZweiLagenMitSperrbereichen()
    {
        LadeSample(MonoPitchSample);
        const TPlanungsParameterList planung = project.getPlanungsparameter();
        // The obstacles are placed from the first module's corner, so they keep their place beside
        // the field wherever the sample puts it.
        const TPoint3D ecke = planung.GetModulstraenge().getModulStrang(0).getModulKoord(0).GetP1();
        const double a = Haus().GetDachneigung() * M_PI / 180;
        // Turns a distance measured down the slope into a point on the roof: at 30°, 200 becomes
        // -173.2 in y and -100 in z.
        const auto aufDach = [&](double x, double hang) {
            return ecke + TPoint3D{x, -hang * std::cos(a), -hang * std::sin(a)};
        };
        // One obstacle lies on the side of smaller x, from -1800 to -1200, the other on the
        // opposite side, from 4500 to 5300. They go into the planning before the calculation, and
        // Lade checks that the result has both.
        planung.GetToteBereiche().Insert(aufDach(-1800, 200), aufDach(-1200, 900), tbSchornstein, 500);
        planung.GetToteBereiche().Insert(aufDach(4500, 0), aufDach(5300, 1200), tbFenster, 0);
    }

    // The sample (or our fixture) as calculated, with its first configuration selected.
    TPlanungsParameterList Lade()
    {
        const QString name = QString::fromUtf8(GetParam());
        if (name == QStringLiteral("two layers and obstacles"))
            ZweiLagenMitSperrbereichen();
        else
            LadeSample(name);
        const TPlanungsParameterList k = Berechne();
        // Makes sure that this case really has a second layer and obstacles; without them the
        // counts would agree without testing those layers.
        if (name == QStringLiteral("two layers and obstacles")) {
            EXPECT_TRUE(k.GetKreuzSchienenTyp());
            EXPECT_GT(k.GetKreuzSchienen().Count(), 0);
            EXPECT_EQ(k.GetToteBereiche().Count(), 2);
        }
        return k;
    }
};

} // namespace

TEST_P(AcadExportSampleTest, ReadsBackWithTheConfigurationsElements)
{
    const TPlanungsParameterList k = Lade();
    // The file stores when it was saved: both saves happen at one fixed time.
    UniObject::SetClock([] { return 46005.5; });
    // A destructor sets the clock back, so it also happens when an ASSERT leaves the test early.
    struct TUhrZurueck
    {
        ~TUhrZurueck() { UniObject::SetClock({}); }
    } uhrZurueck;
    const QString vorher = Datei(QStringLiteral("vorher.tbs"));
    const QString nachher = Datei(QStringLiteral("nachher.tbs"));
    // The project is saved after the calculation, right before the export, and again right after
    // it, so a difference between the files can come only from the export.
    ASSERT_TRUE(project.SaveToFile(vorher));
    dialoge.papier = 5;
    const TGelesen gelesen = ExportiereUndLies();
    ASSERT_TRUE(project.SaveToFile(nachher));
    QFile a(vorher);
    QFile b(nachher);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll()) << "the export wrote into the project";

    const QJsonObject& w = gelesen.Wurzel;
    EXPECT_EQ(w.value(QStringLiteral("version")).toString(), QStringLiteral("AC1015"));
    EXPECT_EQ(w.value(QStringLiteral("fehler")).toArray(), QJsonArray());
    EXPECT_EQ(w.value(QStringLiteral("korrekturen")).toArray(), QJsonArray());
    // Compares name, colour number and order of the layers, which the script lists without the
    // standard ones "0" and "Defpoints".
    EXPECT_EQ(w.value(QStringLiteral("layer")).toArray(),
              QJsonDocument::fromJson(R"([["Massketten",7],["Dach",9],["Module",5],["obere Schienenlage",1],
                  ["untere Schienenlage",2],["Befestiger",3],["Kreuzverbinder",4],["Sperrbereiche",6]])")
                  .array());
    EXPECT_EQ(w.value(QStringLiteral("papier")).toString(), MediaNames::Papierformate()[5].Kanonisch);
    // The script gives the style's scale and its text pattern; in a DXF dimension style "<>"
    // stands for the measured value.
    EXPECT_EQ(w.value(QStringLiteral("stil")).toArray(), (QJsonArray{25.0, QStringLiteral("<>mm")}));
    EXPECT_EQ(gelesen.Anzahl, Erwartet(Haus(), k));

    const std::vector<std::array<TPoint3D, 4>> solids = ErwarteteSolids(Haus(), k);
    // The header's extents have to enclose each point read back, with a little room for rounding
    // in the file. Circles count with their centres only.
    const TPoint3D extMin = Punkt(w.value(QStringLiteral("extmin")));
    const TPoint3D extMax = Punkt(w.value(QStringLiteral("extmax")));
    std::size_t solid = 0;
    for (const QJsonValue& e : gelesen.Elemente()) {
        const QJsonObject o = e.toObject();
        const QString art = o.value(QStringLiteral("art")).toString();
        const QJsonArray ecken = o.value(QStringLiteral("ecken")).toArray();
        for (const QJsonValue& p : ecken) {
            const TPoint3D q = Punkt(p);
            EXPECT_TRUE(q.x >= extMin.x - 1e-6 && q.y >= extMin.y - 1e-6 && q.z >= extMin.z - 1e-6);
            EXPECT_TRUE(q.x <= extMax.x + 1e-6 && q.y <= extMax.y + 1e-6 && q.z <= extMax.z + 1e-6);
        }
        if (art == QStringLiteral("SOLID")) {
            // One solid too many must stop here, before the index leaves the expected list. Too
            // few are caught by the count after the loop.
            ASSERT_LT(solid, solids.size());
            for (int i = 0; i < 4; ++i)
                ExpectPoint(solids[solid][static_cast<std::size_t>(i)], Punkt(ecken[i]), 1e-6);
            ++solid;
        } else if (art == QStringLiteral("CIRCLE")) {
            // The fastener and connector circles take the rafter's width as their radius.
            EXPECT_DOUBLE_EQ(o.value(QStringLiteral("radius")).toDouble(), Haus().GetSparrenbreite());
        } else if (art == QStringLiteral("DIMENSION")) {
            // The stored measurement must be the distance in space between the two measured
            // points, so a dimension down the slope shows its true length. The text rounds it to
            // whole millimetres: 3279.6 becomes "3280mm".
            const TPoint3D d = Punkt(ecken[1]) - Punkt(ecken[0]);
            const double laenge = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            EXPECT_NEAR(o.value(QStringLiteral("mass")).toDouble(), laenge, 1e-6);
            EXPECT_EQ(o.value(QStringLiteral("stil")).toString(), QStringLiteral("Talbrix"));
            EXPECT_EQ(o.value(QStringLiteral("texte")).toArray(),
                      QJsonArray{QString::number(std::round(laenge), 'f', 0) + QStringLiteral("mm")});
        }
    }
    EXPECT_EQ(solid, solids.size());
}

// The first three are project files. The last is no file name but the key by which Lade builds the
// sample with obstacles.
INSTANTIATE_TEST_SUITE_P(Samples, AcadExportSampleTest,
                         ::testing::Values("Satteldach-Sparren.tbs", "Walmdach-Sparren.tbs",
                                           "Pultdach-Zweilagig.tbs", "two layers and obstacles"));

TEST_F(AcadExportTest, ThePreviewsDrawingButtonExportsTheSelectedConfiguration)
{
    LadeSample(GableSample);
    Berechne();
    const TLangList texts = GermanReportTexts();
    TPageContext context;
    // The context holds pointers. The project, the texts and the sheet are all created before the
    // page and so outlive it.
    context.Project = &project;
    context.Texts = &texts;
    QWidget sheet;
    TPrintPreviewForm page;
    page.Init(&sheet, context);
    // The recorded answers stand in for the real dialogs and have to be set before the click.
    page.AcadDialoge = &dialoge;
    dialoge.datei = Datei(QStringLiteral("vorschau"));
    page.btnExportToDWG->click();
    EXPECT_TRUE(dialoge.meldungen.isEmpty()) << dialoge.meldungen.join(QLatin1Char('|')).toStdString();
    // The path was given without an ending; entry 2, the default of the recorded answers, adds
    // ".dxf". click() returns after its slots have run, so the file is already written.
    const TGelesen gelesen = Lies(Datei(QStringLiteral("vorschau.dxf")));
    EXPECT_EQ(gelesen.Wurzel.value(QStringLiteral("version")).toString(), QStringLiteral("AC1015"));
    EXPECT_EQ(gelesen.Anzahl.at(AcadZeichnung::LayerModule).at(QStringLiteral("SOLID")),
              project.getKonfigurationen().getItem(0).GetModulstraenge().TotalModulCount());
}
