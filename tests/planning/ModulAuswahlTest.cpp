#include "ModulAuswahl.h"
#include "PlanungTestSupport.h"
#include "RoofEditController.h"
#include "WizardPresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class ModulAuswahlTest : public ::testing::Test
{
protected:
    ModulAuswahlTest() { seite.planung.SetModulausrichtung(marVertikal); }

    // A wizard as the page prepares it, with a module of 1000 x 1640 mm.
    std::unique_ptr<TWizardPresenter> Wizard()
    {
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
    for (const auto& [spalten, breite] : {std::pair{1, 1050.0}, std::pair{2, 2070.0}}) {
        PVFeld::TRechteck feld;
        ASSERT_TRUE(ModulAuswahl::DirektesFeld(seite.haus, seite.planung, spalten, 1, feld));
        EXPECT_NEAR(feld.P2.x - feld.P1.x, breite, 1e-9);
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
    EXPECT_EQ(seite.planung.GetWartungsgangAbstand(), 10000.0);
    EXPECT_EQ(seite.planung.GetWartungsgangBreite(), 300.0);
    EXPECT_EQ(seite.planung.GetDehnungsfugeAbstand(), 12000.0);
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
    EXPECT_EQ(seite.planung.GetVerlegeRandLinks(), 500.0);
    ASSERT_EQ(seite.planung.GetModulFelder().Count(), 1);
    EXPECT_GT(seite.planung.GetModulstraenge().TotalModulCount(), 0);
    EXPECT_EQ(seite.log, (QStringList{"PlanungCleared", "NotifyChange", "PVFeldChanged"}));
}

TEST_F(ModulAuswahlTest, DecliningToClearKeepsTheWholePlanning)
{
    ModulAuswahl::Uebernehmen(seite, *Wizard());
    const int module = seite.planung.GetModulstraenge().TotalModulCount();
    seite.log.clear();
    ScriptedAnswers answers({mrCancel});
    const auto wizard = Wizard();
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
    wizard->Verlegung.Spalten = 20;
    wizard->Verlegung.Zeilen = 1;
    ModulAuswahl::Uebernehmen(seite, *wizard);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(
        answers.messages[0],
        QStringLiteral("Fehlerhafte Abmessungen\nDas entstehende Modulfeld überschreitet die Dachgröße."));
    EXPECT_EQ(seite.planung.GetModulFelder().Count(), 0);
    EXPECT_EQ(seite.planung.GetModultyp().GetBreiteMM(), 1000.0);
    EXPECT_EQ(seite.planung.GetVerlegeSpalten(), 20);
}

TEST_F(ModulAuswahlTest, DirectBlockOverStringsAsksAndKeepsThemOnNo)
{
    ModulAuswahl::Uebernehmen(seite, *Wizard());
    const int felder = seite.planung.GetModulFelder().Count();
    for (int antwort : {mrNo, mrYes}) {
        ScriptedAnswers answers({antwort});
        const auto wizard = Wizard();
        wizard->Verlegung.FullSize = false;
        wizard->Verlegung.Spalten = 2;
        wizard->Verlegung.Zeilen = 1;
        ModulAuswahl::Uebernehmen(seite, *wizard);
        ASSERT_EQ(answers.messages.size(), 1);
        EXPECT_TRUE(answers.messages[0].endsWith(
            QStringLiteral("Sollen die vorhandenen Modulreihen gelöscht werden?")));
        EXPECT_EQ(seite.planung.GetModulFelder().Count(), antwort == mrNo ? felder + 1 : 1);
        EXPECT_EQ(seite.planung.GetModultyp().GetBreiteMM(), 1000.0);
    }
}

// A second direct block with the first one's rows kept lies beside it on the face, where the
// planner sees it, not on it.
TEST_F(ModulAuswahlTest, ASecondDirectBlockKeptBesideTheFirstLiesBesideIt)
{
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
    const auto links = [](const TKoord& k) { return std::min(k.GetP1().x, k.GetP2().x); };
    const auto rechts = [](const TKoord& k) { return std::max(k.GetP1().x, k.GetP2().x); };
    EXPECT_GE(links(zweites), rechts(erstes)) << "the second block lies right of the first";
    TPoint3D p1 = zweites.GetP1();
    TPoint3D p2 = zweites.GetP2();
    RoofEditController::KlemmeAufDachflaeche(seite.haus, p1, p2);
    EXPECT_NEAR(p1.x, zweites.GetP1().x, 1e-6) << "the second block lies on the face";
    EXPECT_NEAR(p2.x, zweites.GetP2().x, 1e-6);
}

TEST_F(ModulAuswahlTest, DirectBlockOnTheHipFaceIsCentredAndTested)
{
    seite.haus.SetDachtyp(dtWalmdach_Giebelseite);
    seite.haus.SetGiebelneigung(45);
    seite.planung.SetModultyp(seite.records.NewModul(1000, 1640));
    PVFeld::TRechteck feld;
    ASSERT_TRUE(ModulAuswahl::DirektesFeld(seite.haus, seite.planung, 2, 1, feld));
    EXPECT_NEAR(feld.P1.x, -feld.P2.x, 1e-9);
    EXPECT_NEAR(feld.P2.x - feld.P1.x, 2070, 1e-9);
    EXPECT_FALSE(ModulAuswahl::DirektesFeld(seite.haus, seite.planung, 8, 1, feld));
    EXPECT_FALSE(ModulAuswahl::DirektesFeld(seite.haus, seite.planung, 1, 3, feld));
}

TEST_F(ModulAuswahlTest, ShortSideClampingNeedsAModuleLoadableThere)
{
    seite.planung.SetIsSimpleCalculation(true);
    const auto wizard = Wizard();
    wizard->Verlegung.KurzeSeite = true;
    ModulAuswahl::Uebernehmen(seite, *wizard);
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
    bool gezeigt = false;
    ModulAuswahl::Ausfuehren(seite, [&](TWizardPresenter& wizard) {
        gezeigt = true;
        const TWizardVerlegung& v = wizard.Verlegung;
        EXPECT_TRUE(v.FullSize);
        EXPECT_DOUBLE_EQ(v.RandFirst, 0.3);
        EXPECT_DOUBLE_EQ(v.RandLinks, 0.4);
        EXPECT_DOUBLE_EQ(v.WartungsgangAbstand, 9);
        EXPECT_DOUBLE_EQ(v.WartungsgangBreite, 25);
        // The face is 9000 mm long, 8600 mm of it inside the margins: (8600 - 50) div 1020.
        EXPECT_EQ(v.Spalten, 8);
        EXPECT_GT(v.Zeilen, 0);
        // Half the shorter of building length and verge, in whole 50 mm.
        EXPECT_DOUBLE_EQ(v.RandMax, 50.0 * std::trunc(seite.haus.GetOrtganglaenge() / 2 / 50) / 1000);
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
    const auto wizard = Wizard();
    EXPECT_FALSE(wizard->Verlegung.FullSize);
    EXPECT_EQ(wizard->Verlegung.Spalten, 4);
    EXPECT_EQ(wizard->Verlegung.Zeilen, 2);
    EXPECT_EQ(wizard->Verlegung.RandFirst, 0.0);
}

} // namespace
