// Every configuration of the samples and of a new gable-roof house has one verdict: the results
// page (its configuration list and its proof table), the report's headline, the construction view
// and the bill page say the same, and a failing configuration shows the failing check in red.
#include "CalcTestSupport.h"
#include "KonfigurationenPresenter.h"
#include "KonstruktionsAnsichtPresenter.h"
#include "ListImage.h"
#include "PrintingTestTexts.h"
#include "ReportResultTexts.h"
#include "StueckListenPresenter.h"

#include <cmath>
#include <numbers>

namespace {

// A new gable-roof house as a user enters it: 10 x 8 m, 35°, Munich (80331, snow zone 2a, wind
// zone 1) at 519 m, 16 portrait modules in two rows on the rafters. Loads by the German formulas:
// ground snow 2a at 519 m 1.25 · (0.25 + 1.91 · ((519 + 140) / 760)²) = 2.108 kN/m², shape factor
// 0.8 · (60 - 35) / 30 = 0.667, roof snow 1.405 kN/m²; gust pressure of zone 1 up to 10 m 0.50.
std::unique_ptr<TProjectData> NeuesHaus()
{
    std::unique_ptr<TProjectData> projekt = LoadSample(GableSample);
    const THausParameterList haus = projekt->getHausparameter();
    haus.SetGebaeudelaenge(10000);
    haus.SetGebaeudebreite(8000);
    haus.SetDachneigung(35);
    const TLastParameter lasten = projekt->getLastparameter();
    lasten.SetPLZ(QStringLiteral("80331"));
    lasten.SetGelaendehoeheInM(519);
    lasten.SetSchneelastAufDemBoden(2.108);
    lasten.SetSchneeFormbeiwert(0.8 * (60 - 35) / 30.0);
    lasten.SetSchneeLast(2.108 * 0.8 * (60 - 35) / 30.0);
    lasten.SetBoeengeschwindigkeitsdruck(0.50);
    const TPlanungsParameterList planung = projekt->getPlanungsparameter();
    planung.GetModulFelder().List()->Clear();
    // The field's corners on the roof face below the ridge (y = 0), as the roof view draws them.
    const double tanp = std::tan(35 * std::numbers::pi / 180);
    TPoint3D p1{-4200, -300, 0};
    TPoint3D p2{4100, -3700, 0};
    for (TPoint3D* p : {&p1, &p2})
        p->z = haus.GetGebaeudehoehe() + p->y * tanp;
    const TModulFeld feld = planung.GetModulFelder().Add();
    feld.GetPVFeldSize().SetP1(p1);
    feld.GetPVFeldSize().SetP2(p2);
    planung.CreateAllMaterials(haus);
    return projekt;
}

// The construction view's presenter is asked for its verdict only: its view draws nothing.
class TOhneZeichnung : public TKonstruktionsAnsichtPort
{
public:
    void UpdateGrafik(int) override {}
    void ShowModule(bool) override {}
    void ShowRails(bool) override {}
    void ShowXRails(bool) override {}
    void ShowXStones(bool) override {}
    void ShowVerbinder(bool) override {}
    void ShowHaken(bool) override {}
    void ShowHalter(bool) override {}
    void ShowDachbereiche(bool) override {}
    void ShowHakenMarkierung(bool) override {}
    void ShowXStoneMarkierung(bool) override {}
    void ShowHalterMarkierung(bool) override {}
    void ShowRutschsicherungMarkierung(bool) override {}
    void ShowVerbinderMarkierung(bool) override {}
    void ShowBeschriftungen(bool) override {}
    void ShowBeschriftungenKreuzschienen(bool) override {}
    void ZoomFirstGroupElement(const QString&) override {}
    void RotateXUp() override {}
    void RotateXDown() override {}
};

class OneVerdictTest : public GermanLocaleTest
{
protected:
    void SetUp() override
    {
        GermanLocaleTest::SetUp();
        texts.addRes(100259, QStringLiteral("System nicht nachgewiesen"));
        texts.addRes(100260, QStringLiteral("System erfolgreich nachgewiesen"));
    }

    struct TUrteil
    {
        const char* Befestiger;
        const char* Schiene;
        bool Nachgewiesen;
        // The lower layer's rail of a two-layer configuration.
        const char* XSchiene = nullptr;
    };

    // Calculates the project and checks every configuration's verdict against the expected ones.
    void Pruefe(TProjectData& Projekt, std::initializer_list<TUrteil> Erwartet)
    {
        TNoProgress progress;
        ASSERT_EQ(Projekt.getKonfigurationen().LoadFromPackage(SolarCalculation::CalcAllPosibilities(
                      SolarCalculation::RequestPackage(Projekt), 1, 0, progress)),
                  ListImage::lrRead);
        const TKonfigurationen liste = Projekt.getKonfigurationen();
        ASSERT_EQ(liste.Count(), static_cast<int>(Erwartet.size()));
        TKonfigurationenPresenter ergebnisse;
        ergebnisse.Init(liste, lsdeu, Projekt.getPlanungsparameter(), Projekt.getHausparameter(), &texts);
        TStueckListenPresenter stueckliste;
        for (const TUrteil& e : Erwartet) {
            SCOPED_TRACE(std::string(e.Befestiger) + " / " + e.Schiene);
            const auto befestiger =
                std::find_if(ergebnisse.Fasteners().begin(), ergebnisse.Fasteners().end(),
                             [&](const TArticleRow& R) { return R.Key == QLatin1String(e.Befestiger); });
            ASSERT_NE(befestiger, ergebnisse.Fasteners().end());
            ergebnisse.ChooseFastener(static_cast<int>(befestiger - ergebnisse.Fasteners().begin()));
            const auto schiene =
                std::find_if(ergebnisse.Rails().begin(), ergebnisse.Rails().end(),
                             [&](const TArticleRow& R) { return R.Key == QLatin1String(e.Schiene); });
            ASSERT_NE(schiene, ergebnisse.Rails().end());
            ergebnisse.ChooseRail(static_cast<int>(schiene - ergebnisse.Rails().begin()));
            const std::vector<TArticleRow>& zeilen = e.XSchiene ? ergebnisse.XRails() : ergebnisse.Rails();
            const QLatin1String name(e.XSchiene ? e.XSchiene : e.Schiene);
            const auto zeile = std::find_if(zeilen.begin(), zeilen.end(),
                                            [&](const TArticleRow& R) { return R.Key == name; });
            ASSERT_NE(zeile, zeilen.end());
            // The list shows the verdict before the configuration is chosen.
            EXPECT_EQ(zeile->Proved, e.Nachgewiesen);
            EXPECT_EQ(zeile->Verdict.contains(QStringLiteral("nicht nachgewiesen")), !e.Nachgewiesen)
                << zeile->Verdict.toStdString();
            if (e.XSchiene)
                ergebnisse.ChooseXRail(static_cast<int>(zeile - zeilen.begin()));
            const TPlanungsParameterList k = ergebnisse.ProofKonfiguration();
            ASSERT_TRUE(k);
            EXPECT_EQ(k.GetValidState() != vsInvalid, e.Nachgewiesen);
            EXPECT_EQ(zeile->Verdict, TKonfigurationenPresenter::VerdictText(k));
            EXPECT_EQ(k.GroessteAuslastung() > 1.0, !e.Nachgewiesen) << k.GroessteAuslastung();
            // The proof table paints a used zone's failing check red exactly when the verdict fails.
            EXPECT_EQ(RotesFeld(ergebnisse, ergebnisse.ProofRoot()), !e.Nachgewiesen);
            const QString urteil = e.Nachgewiesen ? QStringLiteral("System erfolgreich nachgewiesen")
                                                  : QStringLiteral("System nicht nachgewiesen");
            EXPECT_EQ(Print_ReportModul::DesignBasisHeading(&k, texts), urteil);
            stueckliste.Init(liste, &texts);
            EXPECT_EQ(stueckliste.FailureText().isEmpty(), e.Nachgewiesen);
            TOhneZeichnung zeichnung;
            TKonstruktionsAnsichtPresenter konstruktion(zeichnung);
            konstruktion.Init(liste, nullptr);
            EXPECT_EQ(konstruktion.Konfiguration().Object(), k.Object());
            EXPECT_EQ(konstruktion.Urteil(&texts), urteil);
        }
    }

    static bool RotesFeld(const TKonfigurationenPresenter& P, const TProofRow& Row)
    {
        for (const TProofRow& child : Row.Children) {
            for (int z = 0; z < P.ZoneCount(); ++z)
                if (P.ZoneUsed(z) && P.Fails(child.Type, z))
                    return true;
            if (RotesFeld(P, child))
                return true;
        }
        return false;
    }

    TCalcFolders folders;
    TLangList texts = GermanReportTexts();
};

} // namespace

// The field keeps clear of the verges' corner zones: the pantile hook and the hanger bolt pass on
// the S40 rail. The short sheet rail is not offered as module rail on rafters 800 mm apart.
TEST_F(OneVerdictTest, GableSample)
{
    const std::unique_ptr<TProjectData> projekt = LoadSample(GableSample);
    Pruefe(*projekt, {{"MUSTER-DH-PF-01", "Profil S40", true}, {"MUSTER-SS-M12x250", "Profil S40", true}});
}

// On the hip roof's rafters the pantile hook passes on the S40 rail (96 %).
TEST_F(OneVerdictTest, HipSample)
{
    const std::unique_ptr<TProjectData> projekt = LoadSample(HipSample);
    Pruefe(*projekt, {{"MUSTER-DH-PF-01", "Profil S40", true}, {"MUSTER-SS-M12x250", "Profil S40", true}});
}

// The hanger bolt's configuration with the short sheet rail below bends its cross rails too far (134 %).
TEST_F(OneVerdictTest, MonoPitchSample)
{
    const std::unique_ptr<TProjectData> projekt = LoadSample(MonoPitchSample);
    const char* oben = "Profil K30 Kreuzschiene";
    Pruefe(*projekt, {{"MUSTER-DH-PF-01", oben, true, "Profil S40"},
                      {"MUSTER-SS-M12x250", oben, true, "Profil S40"},
                      {"MUSTER-DH-PF-01", oben, true, "Kurzschiene B20 Trapezblech"},
                      {"MUSTER-SS-M12x250", oben, false, "Kurzschiene B20 Trapezblech"}});
}

TEST_F(OneVerdictTest, NewGableHouse)
{
    const std::unique_ptr<TProjectData> projekt = NeuesHaus();
    ASSERT_EQ(projekt->getPlanungsparameter().GetModulstraenge().TotalModulCount(), 16);
    Pruefe(*projekt, {{"MUSTER-DH-PF-01", "Profil S40", false}, {"MUSTER-SS-M12x250", "Profil S40", true}});
}
