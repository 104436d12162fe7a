/*
 * Tests the way from the module wizard into the planning: Vorbereiten fills the wizard from
 * building and planning, and Uebernehmen stores the choices, asks before existing rows go, and
 * lays the modules. The questions are answered by ScriptedAnswers, which also collects every
 * message, while the test page records notifications and undo points. The first tests use a plain
 * default building; the later ones load a hip roof sample, where the trapezoid cuts rows short and
 * leaves little room beside them. At the end a property test repeats the rule for kept rows on
 * random hip roofs: a new block is laid whole or not at all.
 */
#include "ModulAuswahl.h"
#include "DirektPlatz.h"
#include "PlanungTestSupport.h"
#include "ProjectData.h"
#include "PropertyParameters.h"
#include "RoofEditController.h"
#include "WizardPresenter.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <numeric>
#include <set>

namespace {

class ModulAuswahlTest : public ::testing::Test
{
protected:
    ModulAuswahlTest() { seite.planung.SetModulausrichtung(marVertikal); }

    // A wizard as the page prepares it, with a module of 1000 x 1640 mm.
    std::unique_ptr<TWizardPresenter> Wizard()
    {
        // The wizard starts with an empty module type and is prepared first; maker and size are
        // then entered as a user would do it.
        auto wizard =
            std::make_unique<TWizardPresenter>(TModultyp(), seite.planung.GetIsSimpleCalculation(), nullptr);
        ModulAuswahl::Vorbereiten(*wizard, seite.haus, seite.planung);
        wizard->HerstellerChange(QStringLiteral("Sunwerk"));
        wizard->SetBreite(1000);
        wizard->SetLaenge(1640);
        return wizard;
    }

    TCatalogueFolders folders;
    TestSeite seite;
};

TEST_F(ModulAuswahlTest, DirectBlockWidthCountsJointsAndEndAllowances)
{
    seite.planung.SetModultyp(seite.records.NewModul(1000, 1640));
    // One column needs 1000 + 50 = 1050 mm, the 50 being the allowance for both ends together. Two
    // need 2 * 1000 + 20 + 50 = 2070 mm, with one joint of 20 mm between them.
    for (const auto& [spalten, breite] : {std::pair{1, 1050.0}, std::pair{2, 2070.0}}) {
        PVFeld::TRechteck feld;
        ASSERT_TRUE(ModulAuswahl::DirektesFeld(seite.haus, seite.planung, spalten, 1, feld));
        EXPECT_NEAR(feld.P2.x - feld.P1.x, breite, 1e-9);
        // The block is centred on x = 0, so its left and right edge are mirror images.
        EXPECT_NEAR(feld.P1.x, -feld.P2.x, 1e-9);
    }
}

TEST_F(ModulAuswahlTest, SimpleCalculationStoresTypeAndOptionsOnly)
{
    seite.planung.SetIsSimpleCalculation(true);
    const auto wizard = Wizard();
    wizard->Verlegung.Wartungsgang = true;
    wizard->Verlegung.WartungsgangAbstand = 10;
    wizard->Verlegung.WartungsgangBreite = 30;
    ModulAuswahl::Uebernehmen(seite, *wizard);
    EXPECT_EQ(seite.planung.GetModultyp().GetHersteller(), QStringLiteral("Sunwerk"));
    EXPECT_TRUE(seite.planung.GetUseWartungsgang());
    // The wizard's units differ from the planning's: the spacing of 10 is in metres and becomes
    // 10000 mm, the width of 30 is in centimetres and becomes 300 mm.
    EXPECT_EQ(seite.planung.GetWartungsgangAbstand(), 10000.0);
    EXPECT_EQ(seite.planung.GetWartungsgangBreite(), 300.0);
    EXPECT_EQ(seite.planung.GetDehnungsfugeAbstand(), 12000.0);
    // A simple calculation lays nothing: no module field, a field size still at zero, and no
    // PVFeldChanged in the log.
    EXPECT_EQ(seite.planung.GetModulFelder().Count(), 0);
    EXPECT_EQ(seite.planung.GetPVFeldSize().GetP2(), TPoint3D{});
    EXPECT_EQ(seite.log, (QStringList{"PlanungCleared", "NotifyChange"}));
}

TEST_F(ModulAuswahlTest, WholeRoofLaysModuleFieldsAndRegenerates)
{
    const auto wizard = Wizard();
    wizard->Verlegung.RandLinks = 0.5;
    ModulAuswahl::Uebernehmen(seite, *wizard);
    EXPECT_EQ(seite.planung.GetVerlegeArt(), vaGesamt);
    // The margin is entered in metres and stored in millimetres.
    EXPECT_EQ(seite.planung.GetVerlegeRandLinks(), 500.0);
    ASSERT_EQ(seite.planung.GetModulFelder().Count(), 1);
    EXPECT_GT(seite.planung.GetModulstraenge().TotalModulCount(), 0);
    // The order is fixed: the old planning is cleared and the change announced before the new
    // field is reported.
    EXPECT_EQ(seite.log, (QStringList{"PlanungCleared", "NotifyChange", "PVFeldChanged"}));
}

TEST_F(ModulAuswahlTest, DecliningToClearKeepsTheWholePlanning)
{
    ModulAuswahl::Uebernehmen(seite, *Wizard());
    const int module = seite.planung.GetModulstraenge().TotalModulCount();
    // The first laying has filled the log too; emptied here, it shows only what the declined
    // change does.
    seite.log.clear();
    ScriptedAnswers answers({mrCancel});
    const auto wizard = Wizard();
    // A different width makes the change visible: had it been stored despite the Cancel, the type
    // would read 1100 afterwards.
    wizard->SetBreite(1100);
    ModulAuswahl::Uebernehmen(seite, *wizard);
    EXPECT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(seite.log.isEmpty());
    EXPECT_EQ(seite.planung.GetModultyp().GetBreiteMM(), 1000.0);
    EXPECT_EQ(seite.planung.GetModulstraenge().TotalModulCount(), module);
    EXPECT_GE(seite.planung.GetSchienen().Count(), 2);
}

TEST_F(ModulAuswahlTest, DirectBlockTooWideIsReportedAndMakesNoField)
{
    ScriptedAnswers answers;
    const auto wizard = Wizard();
    wizard->Verlegung.FullSize = false;
    // 20 columns need 20 * 1000 + 19 * 20 + 50 = 20430 mm, far more than the 9000 mm of the face.
    wizard->Verlegung.Spalten = 20;
    wizard->Verlegung.Zeilen = 1;
    ModulAuswahl::Uebernehmen(seite, *wizard);
    // Only the refusal appears, since there are no rows yet to ask about. Module type and column
    // count are stored all the same; just the field is missing.
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(
        answers.messages[0],
        QStringLiteral("Fehlerhafte Abmessungen\nDas entstehende Modulfeld überschreitet die Dachgröße."));
    EXPECT_EQ(seite.planung.GetModulFelder().Count(), 0);
    EXPECT_EQ(seite.planung.GetModultyp().GetBreiteMM(), 1000.0);
    EXPECT_EQ(seite.planung.GetVerlegeSpalten(), 20);
}

// Over the whole face's rows a block kept beside them finds no room: it is refused and the rows
// stay; with the rows deleted it is laid alone.
TEST_F(ModulAuswahlTest, DirectBlockOverStringsAsksAndKeepsThemOnNo)
{
    ModulAuswahl::Uebernehmen(seite, *Wizard());
    const int felder = seite.planung.GetModulFelder().Count();
    const int module = seite.planung.GetModulstraenge().TotalModulCount();
    // The order of the answers matters: No must leave the rows in place, because the pass with Yes
    // needs them to be asked again.
    for (int antwort : {mrNo, mrYes}) {
        ScriptedAnswers answers({antwort});
        const auto wizard = Wizard();
        wizard->Verlegung.FullSize = false;
        wizard->Verlegung.Spalten = 2;
        wizard->Verlegung.Zeilen = 1;
        ModulAuswahl::Uebernehmen(seite, *wizard);
        // After No there are two messages, the question and then the refusal. After Yes there is
        // the question alone, and the block of 2 x 1 modules is all that remains.
        ASSERT_EQ(answers.messages.size(), antwort == mrNo ? 2 : 1);
        EXPECT_TRUE(answers.messages[0].endsWith(
            QStringLiteral("Sollen die vorhandenen Modulreihen gelöscht werden?")));
        EXPECT_EQ(seite.planung.GetModulFelder().Count(), antwort == mrNo ? felder : 1);
        EXPECT_EQ(seite.planung.GetModulstraenge().TotalModulCount(), antwort == mrNo ? module : 2);
        EXPECT_EQ(seite.planung.GetModultyp().GetBreiteMM(), 1000.0);
    }
}

// A second direct block with the first one's rows kept lies beside it on the face, where the
// planner sees it, not on it.
TEST_F(ModulAuswahlTest, ASecondDirectBlockKeptBesideTheFirstLiesBesideIt)
{
    // Lays a block of two columns and one row through a new wizard each time, so nothing carries
    // over but the planning itself.
    const auto direkt = [this](int Antwort) {
        ScriptedAnswers answers({Antwort});
        const auto wizard = Wizard();
        wizard->Verlegung.FullSize = false;
        wizard->Verlegung.Spalten = 2;
        wizard->Verlegung.Zeilen = 1;
        ModulAuswahl::Uebernehmen(seite, *wizard);
    };
    direkt(mrYes);
    ASSERT_EQ(seite.planung.GetModulFelder().Count(), 1);
    direkt(mrNo);
    const TModulFelder felder = seite.planung.GetModulFelder();
    ASSERT_EQ(felder.Count(), 2);
    const TKoord erstes = felder.getItem(0).GetPVFeldSize();
    const TKoord zweites = felder.getItem(1).GetPVFeldSize();
    // The two corners of a field may come in either order, so the edges are taken as minimum and
    // maximum.
    const auto links = [](const TKoord& k) { return std::min(k.GetP1().x, k.GetP2().x); };
    const auto rechts = [](const TKoord& k) { return std::max(k.GetP1().x, k.GetP2().x); };
    EXPECT_GE(links(zweites), rechts(erstes)) << "the second block lies right of the first";
    TPoint3D p1 = zweites.GetP1();
    TPoint3D p2 = zweites.GetP2();
    // Clamping moves points that lie off the face. If the x values come back unchanged, the second
    // block was within it already.
    RoofEditController::KlemmeAufDachflaeche(seite.haus, p1, p2);
    EXPECT_NEAR(p1.x, zweites.GetP1().x, 1e-6) << "the second block lies on the face";
    EXPECT_NEAR(p2.x, zweites.GetP2().x, 1e-6);
}

TEST_F(ModulAuswahlTest, DirectBlockOnTheHipFaceIsCentredAndTested)
{
    seite.haus.SetDachtyp(dtWalmdach_Giebelseite);
    // This face belongs to the hip on the gable side and narrows upwards, so a block has to fit at
    // its upper edge too.
    seite.haus.SetGiebelneigung(45);
    seite.planung.SetModultyp(seite.records.NewModul(1000, 1640));
    PVFeld::TRechteck feld;
    ASSERT_TRUE(ModulAuswahl::DirektesFeld(seite.haus, seite.planung, 2, 1, feld));
    EXPECT_NEAR(feld.P1.x, -feld.P2.x, 1e-9);
    EXPECT_NEAR(feld.P2.x - feld.P1.x, 2070, 1e-9);
    // Eight columns would be 8 * 1000 + 7 * 20 + 50 = 8190 mm wide, and three rows reach too far
    // up the narrowing face. Either one alone is enough for a refusal.
    EXPECT_FALSE(ModulAuswahl::DirektesFeld(seite.haus, seite.planung, 8, 1, feld));
    EXPECT_FALSE(ModulAuswahl::DirektesFeld(seite.haus, seite.planung, 1, 3, feld));
}

TEST_F(ModulAuswahlTest, ShortSideClampingNeedsAModuleLoadableThere)
{
    seite.planung.SetIsSimpleCalculation(true);
    const auto wizard = Wizard();
    wizard->Verlegung.KurzeSeite = true;
    ModulAuswahl::Uebernehmen(seite, *wizard);
    // The wish for clamping on the short side is dropped as long as the module type doesn't allow
    // it. The same wizard is taken over again once the type does, and then the wish is stored.
    EXPECT_FALSE(seite.planung.GetUseKlemmungKurzeSeite());
    wizard->SetKurzeSeite(true);
    ModulAuswahl::Uebernehmen(seite, *wizard);
    EXPECT_TRUE(seite.planung.GetUseKlemmungKurzeSeite());
}

TEST_F(ModulAuswahlTest, PrefillReadsThePlanningAndCancelChangesNothing)
{
    seite.planung.SetModultyp(seite.records.NewModul(1000, 1640));
    seite.planung.SetVerlegeRandFirst(300);
    seite.planung.SetVerlegeRandLinks(400);
    seite.planung.SetWartungsgangAbstand(9000);
    seite.planung.SetWartungsgangBreite(250);
    seite.planung.GetPVFeldSize().SetP1({1, 2, 3});
    // The checks sit inside the callback and would pass unseen if it were never called, so the
    // call itself is recorded.
    bool gezeigt = false;
    ModulAuswahl::Ausfuehren(seite, [&](TWizardPresenter& wizard) {
        gezeigt = true;
        const TWizardVerlegung& v = wizard.Verlegung;
        EXPECT_TRUE(v.FullSize);
        // Lengths arrive in metres, 300 mm as 0.3, but the width of the maintenance path in
        // centimetres, 250 mm as 25.
        EXPECT_DOUBLE_EQ(v.RandFirst, 0.3);
        EXPECT_DOUBLE_EQ(v.RandLinks, 0.4);
        EXPECT_DOUBLE_EQ(v.WartungsgangAbstand, 9);
        EXPECT_DOUBLE_EQ(v.WartungsgangBreite, 25);
        // The face is 9000 mm long, 8600 mm of it inside the margins: (8600 - 50) div 1020.
        EXPECT_EQ(v.Spalten, 8);
        EXPECT_GT(v.Zeilen, 0);
        // Half the shorter of building length and verge, in whole 50 mm.
        EXPECT_DOUBLE_EQ(v.RandMax, 50.0 * std::trunc(seite.haus.GetOrtganglaenge() / 2 / 50) / 1000);
        // False stands for a cancelled wizard: the marked point P1 must survive and nothing may be
        // logged.
        return false;
    });
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(seite.planung.GetPVFeldSize().GetP1(), (TPoint3D{1, 2, 3}));
    EXPECT_TRUE(seite.log.isEmpty());
}

TEST_F(ModulAuswahlTest, PrefillOfADirectLaying)
{
    seite.planung.SetVerlegeArt(vaDirekt);
    seite.planung.SetVerlegeSpalten(4);
    seite.planung.SetVerlegeZeilen(2);
    // Wizard enters its module after the preparation, so the stored columns and rows must also
    // outlast that change of size.
    const auto wizard = Wizard();
    EXPECT_FALSE(wizard->Verlegung.FullSize);
    EXPECT_EQ(wizard->Verlegung.Spalten, 4);
    EXPECT_EQ(wizard->Verlegung.Zeilen, 2);
    // The whole face is offered with real margins, not the zeros the direct block stored.
    EXPECT_EQ(seite.planung.GetVerlegeRandFirst(), 0.0);
    for (const double rand : {wizard->Verlegung.RandFirst, wizard->Verlegung.RandTraufe,
                              wizard->Verlegung.RandLinks, wizard->Verlegung.RandRechts})
        EXPECT_DOUBLE_EQ(rand, 0.5);
}

} // namespace

namespace {

// A plan point at whole millimetres (or any other x and y).
TPoint3D Punkt(double X, double Y)
{
    return {X, Y, 0.0};
}

// The hip sample's long side: its field fills most of the trapezoid, the hips narrow the face
// towards the ridge.
struct HipSample
{
    HipSample()
    {
        // A constructor can't use the fatal assertions, as these return from the function, hence
        // EXPECT.
        EXPECT_TRUE(project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Walmdach-Sparren.tbs")));
        seite = std::make_unique<TestSeite>(project.getHausparameter(), project.getPlanungsparameter());
        EXPECT_EQ(seite->haus.GetDachtyp(), dtWalmdach_Laengsseite);
    }

    // The wizard as the page prepares it on the planning, set to a direct block.
    std::unique_ptr<TWizardPresenter> Direkt(int Spalten, int Zeilen)
    {
        // The wizard starts from the module type the sample already uses, so the new block has the
        // same module size as the rows it may lie beside.
        auto wizard = std::make_unique<TWizardPresenter>(seite->planung.GetModultyp(), false, nullptr);
        ModulAuswahl::Vorbereiten(*wizard, seite->haus, seite->planung);
        wizard->Verlegung.FullSize = false;
        wizard->Verlegung.Spalten = Spalten;
        wizard->Verlegung.Zeilen = Zeilen;
        return wizard;
    }

    // Every laid module's upper left corner in plan, to the millimetre.
    std::set<std::pair<long long, long long>> Module() const
    {
        // Rounding to whole millimetres makes positions comparable exactly from one laying to the
        // next. The set is sorted, which std::includes relies on, and two modules at the same
        // corner would count once, so a stacked pair also shows up as a wrong size.
        std::set<std::pair<long long, long long>> module;
        const TModulStraenge straenge = seite->planung.GetModulstraenge();
        for (int s = 0; s < straenge.Count(); ++s)
            for (int m = 0; m < straenge.getModulStrang(s).Count(); ++m) {
                const TPoint3D p = straenge.getModulStrang(s).getModulKoord(m).GetP1();
                module.emplace(std::llround(p.x), std::llround(p.y));
            }
        return module;
    }

    // Every module lies wholly on the face and no two overlap.
    void ExpectOnTheFaceApart() const
    {
        const std::vector<TPoint3D> flaeche = DirektPlatz::Flaeche(seite->haus);
        const double breite = seite->planung.GetModulXLength();
        // The module's depth in plan is its length along the slope times the cosine of the pitch;
        // the sample's pitch of 30 degrees is written in directly.
        const double tiefe = seite->planung.GetModulYZLength() * std::cos(30 * std::numbers::pi / 180);
        const auto module = Module();
        for (const auto& [x, y] : module) {
            // The stored corner is the upper left one, so the opposite corner lies one width to
            // the right and one depth down, which is towards smaller y.
            EXPECT_TRUE(DirektPlatz::AufFlaeche(flaeche, Punkt(x, y), Punkt(x + breite, y - tiefe)))
                << x << ", " << y;
            for (const auto& [u, v] : module) {
                // Two rectangles of equal size overlap when they are closer than one width in x
                // and closer than one depth in y. The 1 mm allows for the rounded corners: modules
                // 1000 mm wide may stand 999 mm apart. A module is not compared with itself.
                const bool anderes = u != x || v != y;
                EXPECT_FALSE(anderes && std::abs(u - x) < breite - 1 && std::abs(v - y) < tiefe - 1)
                    << x << ", " << y;
            }
        }
    }

    // The project is declared first and so destroyed last, after the page that was built on its
    // parameter lists.
    TProjectData project;
    std::unique_ptr<TestSeite> seite;
};

class HipSampleDirektTest : public ::testing::Test
{
protected:
    TCatalogueFolders folders;
};

// Blocks kept beside the sample's field lie where the trapezoid leaves room; where it leaves none
// the planner is told and the planning stays as it was. Answered yes, the block is laid alone.
TEST_F(HipSampleDirektTest, ABlockLiesBesideTheKeptModulesOrIsRefusedKeepingThemAll)
{
    // An untouched copy serves as the reference; each row loads the sample afresh, so no laying
    // builds on another.
    const HipSample sample;
    const auto vorher = sample.Module();
    const int felder = sample.seite->planung.GetModulFelder().Count();
    ASSERT_FALSE(vorher.empty());
    const struct
    {
        int Spalten, Zeilen, Antwort;
        int Dazu; // modules laid beside the kept ones; -1: refused
    } rows[] = {
        {1, 1, mrNo, 1},
        {2, 1, mrNo, -1},
        {1, 2, mrNo, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Spalten << " x " << row.Zeilen);
        HipSample frisch;
        ScriptedAnswers answers({row.Antwort});
        ModulAuswahl::Uebernehmen(*frisch.seite, *frisch.Direkt(row.Spalten, row.Zeilen));
        const auto nachher = frisch.Module();
        // Checked in both outcomes: the old positions must be a subset of the new ones, so no kept
        // module may move or vanish.
        EXPECT_TRUE(std::includes(nachher.begin(), nachher.end(), vorher.begin(), vorher.end()))
            << "every kept module stays where it was";
        if (row.Dazu < 0) {
            // The first message is the question answered with No, the second the refusal.
            ASSERT_EQ(answers.messages.size(), 2);
            EXPECT_TRUE(answers.messages[1].startsWith(QStringLiteral("Kein Platz für das Modulfeld\n")))
                << answers.messages[1].toStdString();
            EXPECT_EQ(nachher, vorher);
            EXPECT_EQ(frisch.seite->planung.GetModulFelder().Count(), felder);
            EXPECT_GE(frisch.seite->planung.GetSchienen().Count(), 2) << "the layout stays laid";
            // A refused block leaves no undo point, while a laid one below leaves exactly one.
            EXPECT_TRUE(frisch.seite->undo.isEmpty());
        } else {
            EXPECT_EQ(answers.messages.size(), 1);
            EXPECT_EQ(nachher.size(), vorher.size() + row.Dazu);
            EXPECT_EQ(frisch.seite->planung.GetModulFelder().Count(), felder + 1);
            EXPECT_EQ(frisch.seite->undo, QStringList{"Module direkt verlegen"});
            frisch.ExpectOnTheFaceApart();
        }
    }
}

// The first block, the sample's rows deleted, lies on the trapezoid with all its modules; a second
// one kept beside it does too, or is refused keeping the first. Obstacles stay.
TEST_F(HipSampleDirektTest, AFirstAndASecondBlockLayEveryModuleOnTheTrapezoid)
{
    HipSample sample;
    TestSeite* seite = sample.seite.get();
    // The obstacle is added so that clearing the rows can be seen to spare it.
    seite->planung.GetToteBereiche().Insert({2600, -2400, 0}, {3200, -2900, 0}, tbSchornstein, 0);
    {
        // Each laying has its own block of answers, so messages are counted per laying.
        ScriptedAnswers answers({mrYes});
        ModulAuswahl::Uebernehmen(*seite, *sample.Direkt(2, 1));
        EXPECT_EQ(answers.messages.size(), 1);
    }
    const auto erster = sample.Module();
    EXPECT_EQ(erster.size(), 2u);
    EXPECT_EQ(seite->planung.GetToteBereiche().Count(), 1) << "the chimney stays";
    ASSERT_EQ(seite->undo, QStringList{"Module direkt verlegen"});
    // The saved state is opened as a planning of its own. It must hold more than the two modules
    // laid now, which proves that it was taken before the rows were deleted.
    EXPECT_GT(TPlanungsParameterList(seite->stand.get()).GetModulstraenge().TotalModulCount(), 2)
        << "the undo point holds the sample's modules";
    {
        ScriptedAnswers answers({mrNo});
        ModulAuswahl::Uebernehmen(*seite, *sample.Direkt(2, 1));
        EXPECT_EQ(answers.messages.size(), 1) << answers.messages.join('|').toStdString();
    }
    const auto zweiter = sample.Module();
    EXPECT_TRUE(std::includes(zweiter.begin(), zweiter.end(), erster.begin(), erster.end()));
    // Two modules of the first block and two of the second; the single message above shows that
    // the second was not refused.
    EXPECT_EQ(zweiter.size(), 4u);
    sample.ExpectOnTheFaceApart();
}

// A first block that finds no place on an empty face lays nothing and says so without claiming a
// planning kept; one refused beside laid modules says they stay.
TEST_F(HipSampleDirektTest, ARefusalSaysThePlanningStaysOnlyWhereThereWasOne)
{
    const QString bleibt = QStringLiteral("Die Planung bleibt, wie sie war.");
    {
        HipSample sample;
        ScriptedAnswers answers({mrNo});
        ModulAuswahl::Uebernehmen(*sample.seite, *sample.Direkt(2, 1));
        // The question comes first, the refusal second, and only the latter carries the sentence
        // about the planning.
        ASSERT_EQ(answers.messages.size(), 2);
        EXPECT_TRUE(answers.messages[1].endsWith(bleibt)) << answers.messages[1].toStdString();
    }
    HipSample sample;
    // With the modules gone there is nothing to ask about, so the refusal is the only message
    // expected.
    PlanungLoeschen::Module(sample.seite->planung);
    ScriptedAnswers answers;
    ModulAuswahl::Uebernehmen(*sample.seite, *sample.Direkt(12, 3));
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].startsWith(QStringLiteral("Kein Platz für das Modulfeld\n")))
        << answers.messages[0].toStdString();
    EXPECT_FALSE(answers.messages[0].contains(bleibt)) << answers.messages[0].toStdString();
    EXPECT_EQ(sample.seite->planung.GetModulstraenge().TotalModulCount(), 0);
}

// The direct block the wizard offers on the trapezoid is one the laying lays in full, also beside a
// chimney: not the rows and columns of the field's bounding rectangle, which the hips cut. It is
// offered for the module of the first page: a shorter one gets more rows.
TEST_F(HipSampleDirektTest, TheOfferedDirectBlockIsLaidInFull)
{
    // All four combinations of obstacle and module length run, each on a newly loaded sample.
    for (const bool schornstein : {false, true})
        for (const bool kuerzer : {false, true}) {
            SCOPED_TRACE(testing::Message() << (schornstein ? "with a chimney" : "without a chimney")
                                            << (kuerzer ? ", a shorter module" : ""));
            HipSample sample;
            TestSeite* seite = sample.seite.get();
            ASSERT_EQ(seite->planung.GetVerlegeArt(), vaGesamt);
            if (schornstein)
                seite->planung.GetToteBereiche().Insert({-300, -1500, 0}, {300, -2100, 0}, tbSchornstein, 0);
            auto wizard = std::make_unique<TWizardPresenter>(seite->planung.GetModultyp(), false, nullptr);
            ModulAuswahl::Vorbereiten(*wizard, seite->haus, seite->planung);
            // Noted before the module is changed, as the measure for what the second page offers.
            const std::int32_t zeilen = wizard->Verlegung.Zeilen;
            if (kuerzer)
                wizard->SetLaenge(wizard->SelectedModul().GetLaengeMM() / 2);
            // Entering the second page works out the offer again for the module chosen on the
            // first. With half the length more rows must fit; with the length unchanged the row
            // count must be the same as before.
            wizard->EnterPage2();
            const TWizardVerlegung angeboten = wizard->Verlegung;
            if (kuerzer)
                EXPECT_GT(angeboten.Zeilen, zeilen);
            else
                EXPECT_EQ(angeboten.Zeilen, zeilen);
            ASSERT_GT(angeboten.Spalten, 0);
            ASSERT_GT(angeboten.Zeilen, 0);
            // Only the kind of laying is switched. Columns and rows stay as offered, so the laying
            // is judged by the wizard's own numbers.
            wizard->Verlegung.FullSize = false;
            ScriptedAnswers answers({mrYes});
            ModulAuswahl::Uebernehmen(*seite, *wizard);
            EXPECT_EQ(answers.messages.size(), 1) << answers.messages.join('|').toStdString();
            // The offer is a full rectangle, so columns times rows must all be there; a module cut
            // off by a hip or the chimney would be missing from the product.
            EXPECT_EQ(sample.Module().size(), static_cast<std::size_t>(angeboten.Spalten * angeboten.Zeilen));
            EXPECT_EQ(seite->planung.GetToteBereiche().Count(), schornstein ? 1 : 0);
            sample.ExpectOnTheFaceApart();
        }
}

// The modules of each laid row, the top row first.
std::vector<int> Zeilen(const TPlanungsParameterList& Planung)
{
    // Rows are grouped by the rounded y of their modules, not by string, so a row split into
    // several strings still counts as one. The descending order puts the highest y, the top row,
    // first.
    std::map<long long, int, std::greater<>> jeZeile;
    const TModulStraenge straenge = Planung.GetModulstraenge();
    for (int s = 0; s < straenge.Count(); ++s)
        for (int m = 0; m < straenge.getModulStrang(s).Count(); ++m)
            ++jeZeile[std::llround(straenge.getModulStrang(s).getModulKoord(m).GetP1().y)];
    std::vector<int> zeilen;
    for (const auto& [y, n] : jeZeile)
        zeilen.push_back(n);
    return zeilen;
}

// What the wizard announces for the whole face is what it lays there: on the trapezoid the rows as
// the hips leave them, a row they leave no room for is none, and one more row or column is offered
// only with a margin that lays it.
TEST_F(HipSampleDirektTest, TheWholeFaceIsAnnouncedAsItIsLaid)
{
    const QLocale saved;
    // The hints are written with the default locale's separator, and the pattern below expects a
    // comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct
    {
        double First, Traufe, Links, Rechts;
    } rows[] = {
        {0.5, 0.5, 0.5, 0.5}, {0.3, 0.1, 0, 0}, {1, 0.2, 0.8, 0.4}, {0, 0, 0, 0}, {0.05, 0.05, 1.5, 1.5}};
    for (const auto& row : rows) {
        // A new sample for each set of margins, because the laying replaces the rows.
        HipSample frisch;
        auto wizard = std::make_unique<TWizardPresenter>(frisch.seite->planung.GetModultyp(), false, nullptr);
        ModulAuswahl::Vorbereiten(*wizard, frisch.seite->haus, frisch.seite->planung);
        TWizardVerlegung& v = wizard->Verlegung;
        v.FullSize = true;
        v.RandFirst = row.First;
        v.RandTraufe = row.Traufe;
        v.RandLinks = row.Links;
        v.RandRechts = row.Rechts;
        // The margins were written straight into the fields, so the hints have to be refreshed
        // before they are read.
        wizard->UpdateRandHinweise();
        const QString zeilen = wizard->HinweisZeilen();
        const QString spalten = wizard->HinweisSpalten();
        SCOPED_TRACE((zeilen + QStringLiteral(" | ") + spalten).toStdString());
        {
            ScriptedAnswers answers({mrOk});
            ModulAuswahl::Uebernehmen(*frisch.seite, *wizard);
        }
        const std::vector<int> gelegt = Zeilen(frisch.seite->planung);
        ASSERT_FALSE(gelegt.empty());
        // The hips shorten the upper rows, so shortest and longest differ as a rule. The hint then
        // names both and the total, for rows of 4, 5 and 6 modules "4 bis 6 je Zeile, 15 Module";
        // with equal rows it gives one number.
        const auto [kuerzeste, laengste] = std::minmax_element(gelegt.begin(), gelegt.end());
        EXPECT_TRUE(zeilen.startsWith(QStringLiteral("Zeilen:   \t%1").arg(gelegt.size())));
        const int summe = std::accumulate(gelegt.begin(), gelegt.end(), 0);
        EXPECT_TRUE(spalten.startsWith(*kuerzeste == *laengste
                                           ? QStringLiteral("Spalten:\t%1").arg(*laengste)
                                           : QStringLiteral("Spalten:\t%1 bis %2 je Zeile, %3 Module")
                                                 .arg(*kuerzeste)
                                                 .arg(*laengste)
                                                 .arg(summe)));
        // The margins offered for one more row or column lay it.
        const QRegularExpression angebot(QStringLiteral(R"(bei (\d+),(\d+) m weniger Rand (\d+) )"));
        for (const bool istZeile : {true, false}) {
            const QRegularExpressionMatch m = angebot.match(istZeile ? zeilen : spalten);
            // No offer in the hint means there is nothing to try out.
            if (!m.hasMatch())
                continue;
            // The hint has two decimals, so the digits after the comma are hundredths: "0,05" is
            // read as 0 + 5 / 100 = 0.05 m. The third group is the number of rows or columns
            // promised.
            const double weniger = m.captured(1).toDouble() + m.captured(2).toDouble() / 100;
            HipSample weiter;
            auto w = std::make_unique<TWizardPresenter>(weiter.seite->planung.GetModultyp(), false, nullptr);
            ModulAuswahl::Vorbereiten(*w, weiter.seite->haus, weiter.seite->planung);
            TWizardVerlegung& n = w->Verlegung;
            n = v;
            // References into the new wizard's settings, so the reduced margins written at the end
            // take effect there. Rows depend on the margins at ridge and eaves, columns on those
            // left and right.
            double& a = istZeile ? n.RandFirst : n.RandLinks;
            double& b = istZeile ? n.RandTraufe : n.RandRechts;
            // Taken evenly from both margins, the rest from the one that has it.
            double a2 = a - weniger / 2;
            double b2 = b - weniger / 2;
            // What one margin can't give is taken from the other. With 0.3 and 0.1 and 0.3 less in
            // total, the halves give 0.15 and -0.05; the missing 0.05 moves over, leaving 0.10 and
            // 0.
            if (a2 < 0) {
                b2 += a2;
                a2 = 0;
            } else if (b2 < 0) {
                a2 += b2;
                b2 = 0;
            }
            a = std::max(a2, 0.0);
            b = std::max(b2, 0.0);
            ScriptedAnswers answers({mrOk});
            ModulAuswahl::Uebernehmen(*weiter.seite, *w);
            const std::vector<int> mehr = Zeilen(weiter.seite->planung);
            // A row offer is held against the number of rows laid, a column offer against the
            // longest row, since the hips keep the others shorter.
            if (istZeile)
                EXPECT_EQ(mehr.size(), static_cast<std::size_t>(m.captured(3).toInt()));
            else
                EXPECT_EQ(*std::max_element(mehr.begin(), mehr.end()), m.captured(3).toInt());
        }
    }
    QLocale::setDefault(saved);
}

// On any hip roof's long side, after the whole face was laid with any margins, a direct block kept
// beside the rows lays all its modules on the face apart from the others and keeps every module,
// or is refused leaving every module where it was.
TEST(DirektPlatzProperty, ABlockKeptBesideTheRowsLaysWhollyOrNotAtAll)
{
    TCatalogueFolders folders;
    CheckProperty(
        "DirektPlatz",
        [] {
            TestSeite seite;
            seite.haus.SetDachtyp(dtWalmdach_Laengsseite);
            // The ranges leave out their upper end, so the pitch runs from 15 to 49 degrees and
            // the hip's from 25 to 64.
            seite.haus.SetDachneigung(*rc::gen::inRange(15, 50));
            seite.haus.SetGiebelneigung(*rc::gen::inRange(25, 65));
            seite.planung.SetModulausrichtung(*rc::gen::element(marVertikal, marHorizontal));
            auto wizard = std::make_unique<TWizardPresenter>(TModultyp(), false, nullptr);
            ModulAuswahl::Vorbereiten(*wizard, seite.haus, seite.planung);
            wizard->SetBreite(1000);
            wizard->SetLaenge(1640);
            TWizardVerlegung& v = wizard->Verlegung;
            v.FullSize = true;
            // Drawn as whole centimetres and divided, so the margins run from 0 to 1.49 m.
            v.RandFirst = *rc::gen::inRange(0, 150) / 100.0;
            v.RandTraufe = *rc::gen::inRange(0, 150) / 100.0;
            // The rows leave room on their right more often than not.
            v.RandLinks = *rc::gen::inRange(0, 200) / 100.0;
            v.RandRechts = *rc::gen::inRange(0, 650) / 100.0;
            {
                ScriptedAnswers answers;
                ModulAuswahl::Uebernehmen(seite, *wizard);
            }
            // Reads the planning anew at each call, so the same function gives the positions
            // before and after the second laying.
            const auto module = [&] {
                std::set<std::pair<long long, long long>> m;
                const TModulStraenge straenge = seite.planung.GetModulstraenge();
                for (int s = 0; s < straenge.Count(); ++s)
                    for (int k = 0; k < straenge.getModulStrang(s).Count(); ++k) {
                        const TPoint3D p = straenge.getModulStrang(s).getModulKoord(k).GetP1();
                        m.emplace(std::llround(p.x), std::llround(p.y));
                    }
                return m;
            };
            const auto vorher = module();
            v.FullSize = false;
            // With the upper end left out this gives one or two columns, and the rows are fixed at
            // one.
            v.Spalten = *rc::gen::inRange(1, 3);
            v.Zeilen = *rc::gen::inRange(1, 2);
            // No keeps the rows, which is the case under test. If the first laying found no room
            // at all, there is no question and this answer goes unused.
            ScriptedAnswers answers({mrNo});
            ModulAuswahl::Uebernehmen(seite, *wizard);
            const auto nachher = module();
            RC_ASSERT(std::includes(nachher.begin(), nachher.end(), vorher.begin(), vorher.end()));
            // A refusal shows only as a message. With rows present the question accounts for one,
            // so a second means refused; without rows the first one already does.
            const bool abgelehnt = answers.messages.size() > (vorher.empty() ? 0u : 1u);
            if (abgelehnt) {
                // Equality is stricter than the subset above: a refused block must not leave part
                // of itself behind.
                RC_ASSERT(nachher == vorher);
                return;
            }
            RC_ASSERT(nachher.size() == vorher.size() + static_cast<std::size_t>(v.Spalten * v.Zeilen));
            const std::vector<TPoint3D> flaeche = DirektPlatz::Flaeche(seite.haus);
            const double breite = seite.planung.GetModulXLength();
            // The pitch is random here, so the depth in plan is worked out from the building each
            // time.
            const double tiefe = seite.planung.GetModulYZLength()
                                 * std::cos(seite.haus.GetDachneigung() * std::numbers::pi / 180);
            for (const auto& [x, y] : nachher) {
                // Only the new modules are checked, but against all others, old and new. The old
                // rows' own layout is not the subject of this property.
                if (vorher.count({x, y}))
                    continue;
                RC_ASSERT(DirektPlatz::AufFlaeche(flaeche, Punkt(x, y), Punkt(x + breite, y - tiefe)));
                for (const auto& [u, w] : nachher)
                    RC_ASSERT(
                        !((u != x || w != y) && std::abs(u - x) < breite - 1 && std::abs(w - y) < tiefe - 1));
            }
        },
        PropertyParameters(100, 20));
}

} // namespace
