// Variants of the sample projects that the samples themselves do not reach: the modules on a hip face
// steeper than the main roof, a pitch of the inverted face, hanger bolts on sheet under suction, and
// the two-layer sample laid as a one-layer cross-rail system.
#include "CADUtilities.h"
#include "CalcStockschraubenWerte.h"
#include "CalcTestSupport.h"
#include "DBFastening.h"
#include "ListImage.h"
#include "ZonenNachweise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct TVariantenRechnung
{
    TUniversalList Liste;
    TKonfigurationen Konfigurationen() { return TKonfigurationen(&Liste); }
};

void RechneVariante(const TProjectData& Projekt, TVariantenRechnung& Ergebnis)
{
    TNoProgress progress;
    ASSERT_EQ(
        Ergebnis.Liste.LoadFrom_OleVariant(
            SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(Projekt), 1, 0, progress),
            QString()),
        ListImage::lrRead);
}

// The configuration of the fastener with the item number, on the rail of the name.
TPlanungsParameterList KonfigurationMit(const TKonfigurationen& Liste, const QString& Befestiger,
                                        const QString& Schiene)
{
    for (int i = 0; i < Liste.Count(); ++i) {
        const TPlanungsParameterList k = Liste.getItem(i);
        const QString nummer = k.GetRoofHookTyp() ? k.GetRoofHookTyp<TRoofHook>().GetItemNo()
                                                  : k.GetHangerboltTyp<THangerBolt>().GetItemNo();
        if (nummer == Befestiger && k.GetSchienenTyp<TBaseRail>().GetRailName() == Schiene)
            return k;
    }
    return TPlanungsParameterList();
}

TKonfBereich ZoneNamens(const TPlanungsParameterList& K, const QString& Name)
{
    const TKonfDachlasten zonen = K.GetBereiche();
    for (int i = 0; i < zonen.Count(); ++i)
        if (zonen.getBereich(i).GetBezeichnung() == Name)
            return zonen.getBereich(i);
    return TKonfBereich();
}

// The two-layer sample moved onto the gable-side hip face of a 30° roof whose hip faces have 45°:
// a house of 16 x 20 m with its ridge at 8 m, the same field of two portrait rows across 3.2 m.
std::unique_ptr<TProjectData> ZweiLagenAufDerWalmflaeche()
{
    std::unique_ptr<TProjectData> projekt = LoadSample(MonoPitchSample);
    AufDieWalmflaeche(*projekt, 30, 45);
    return projekt;
}

// The distance of P from the segment A-B and where along it P lies (0 at A, 1 at B).
std::pair<double, double> AufStrecke(const TPoint3D& P, const TPoint3D& A, const TPoint3D& B)
{
    const TPoint3D d = B - A;
    const double laenge2 = d.x * d.x + d.y * d.y + d.z * d.z;
    const TPoint3D v = P - A;
    const double t = (v.x * d.x + v.y * d.y + v.z * d.z) / laenge2;
    return {CADUtilities::Distance(P, A + t * d), t};
}

} // namespace

// On the hip face everything about the modules takes the face's 45°: the two rows of 1640 mm lie
// 3280 mm along the slope (the main pitch measured 2979 mm), the cross rails run that length and
// carry every fastener between their ends, and the bill gives each cross rail a bar that reaches.
TEST(Varianten, TwoLayersOnTheHipFaceTakeTheFacesPitch)
{
    TCalcFolders folders;
    const std::unique_ptr<TProjectData> projekt = ZweiLagenAufDerWalmflaeche();
    ASSERT_EQ(projekt->getPlanungsparameter().GetModulstraenge().TotalModulCount(), 6);
    TVariantenRechnung e;
    ASSERT_NO_FATAL_FAILURE(RechneVariante(*projekt, e));
    const TPlanungsParameterList k = KonfigurationMit(e.Konfigurationen(), QStringLiteral("MUSTER-DH-PF-01"),
                                                      QStringLiteral("Profil K30 Kreuzschiene"));
    ASSERT_TRUE(k);
    EXPECT_NEAR(ZonenNachweise::Groessen(projekt->getHausparameter(), k).B, 3280, 1e-6);
    // The hook member spaces the cross rails over the field length: int(3280 / 3).
    EXPECT_EQ(k.GetAbstandKreuzSchienen(), 1093);
    EXPECT_NEAR(k.GetBereiche().getBereich(0).GetMaxTragsicherheitsWert_Druck_Par(), 0.680436, 1e-6);
    const TSchienen kreuz = k.GetKreuzSchienen();
    ASSERT_EQ(kreuz.Count(), 4);
    int befestiger = 0;
    for (int i = 0; i < kreuz.Count(); ++i) {
        const TSchiene schiene = kreuz.getSchiene(i);
        EXPECT_NEAR(schiene.Laenge(), 3280, 1e-6);
        const TPoint3D A = schiene.GetSchienenKoords().GetP1();
        const TPoint3D B = schiene.GetSchienenKoords().GetP2();
        const THakenKoords haken = schiene.GetBefestigerKoords();
        for (int j = 0; j < haken.Count(); ++j, ++befestiger) {
            const auto [abstand, t] = AufStrecke(haken.getHakenKoord(j).GetP1(), A, B);
            EXPECT_LT(abstand, 1e-6) << i << "/" << j;
            EXPECT_GE(t, 0.0) << i << "/" << j;
            EXPECT_LE(t, 1.0) << i << "/" << j;
        }
    }
    EXPECT_EQ(befestiger, 16);
    // One 4.20 m bar per cross rail of 3.28 m (3.00 m bars without a splice would be 280 mm short).
    int s40 = 0;
    const TStueckListe bill = k.GetStueckListe();
    for (int i = 0; i < bill.Count(); ++i) {
        const QString nummer = bill.getItem(i).GetItemNo();
        if (nummer.startsWith(QLatin1String("MUSTER-S40-"))) {
            EXPECT_EQ(nummer, QStringLiteral("MUSTER-S40-4200"));
            s40 += bill.getItem(i).GetAnzahl();
        }
    }
    EXPECT_EQ(s40, 4);
}

// The gable sample at -30° (a pitch the gable roof's coefficient tables cover, from a file or the
// gateway): the loads run down the face at its inclination of 30°, so the parallel design value is
// the 30° one, 0.4811 kN/m, and the hook carries it.
TEST(Varianten, ANegativePitchKeepsTheParallelLoads)
{
    TCalcFolders folders;
    const std::unique_ptr<TProjectData> projekt = LoadSample(GableSample);
    projekt->getHausparameter().SetDachneigung(-30);
    TVariantenRechnung e;
    ASSERT_NO_FATAL_FAILURE(RechneVariante(*projekt, e));
    const TPlanungsParameterList k = KonfigurationMit(e.Konfigurationen(), QStringLiteral("MUSTER-DH-PF-01"),
                                                      QStringLiteral("Profil S40"));
    ASSERT_TRUE(k);
    const TKonfDachlasten zonen = k.GetBereiche();
    for (int i = 0; i < zonen.Count(); ++i) {
        const TKonfBereich z = zonen.getBereich(i);
        SCOPED_TRACE(i);
        EXPECT_NEAR(z.GetMaxTragsicherheitsWert_Druck_Par(), 0.4811, 5e-5);
        EXPECT_GT(z.GetMaxTragsicherheitsWert_Sog_Par(), 0.0);
        EXPECT_GT(z.GetMaxGebrauchstauglichkeitsWert_Druck_Par(), 0.0);
        const int N = std::max(1, z.GetHakenAbstand_ltHaken());
        EXPECT_NEAR(z.GetHakenKraftParallel(), 1.14 * 0.8 * N * 0.4811, 5e-4 * N);
    }
}

// The two-layer sample laid as a one-layer cross-rail system (landscape modules on rails across the
// slope, five cross rails beneath): an interior cross rail carries the width of one spacing,
// E / (W - 1), and is proved with it, not with the average E / W. Zone V1: hook 0.3257 (0.2606 with
// the average), bending 0.1279 (0.1023).
TEST(Varianten, CrossRailsAreProvedWithTheWidthTheyCarry)
{
    TCalcFolders folders;
    const std::unique_ptr<TProjectData> projekt = LoadSample(MonoPitchSample);
    const TPlanungsParameterList planung = projekt->getPlanungsparameter();
    planung.SetZweilagig(false);
    planung.SetModulausrichtung(marHorizontal);
    planung.SetSchienenausrichtung(sarHorizontal);
    planung.CreateAllMaterials(projekt->getHausparameter());
    TVariantenRechnung e;
    ASSERT_NO_FATAL_FAILURE(RechneVariante(*projekt, e));
    const TPlanungsParameterList k = KonfigurationMit(e.Konfigurationen(), QStringLiteral("MUSTER-DH-PF-01"),
                                                      QStringLiteral("Profil K30 Kreuzschiene"));
    ASSERT_TRUE(k);
    ASSERT_EQ(k.GetKreuzSchienen().Count(), 5);
    const TKonfBereich v1 = ZoneNamens(k, QStringLiteral("V1"));
    ASSERT_TRUE(v1);
    EXPECT_NEAR(v1.GetHakenAuslastung(), 0.3257, 5e-5);
    EXPECT_NEAR(v1.GetKreuzSchienenAuslastung(), 0.1279, 5e-5);
    const double B = ZonenNachweise::Groessen(projekt->getHausparameter(), k).B;
    EXPECT_NEAR(v1.GetNachweisLastfaktorXRail(), 2.0 / 1640 * B / 4, 1e-12);
}

// Façade screws M8x120 through trapezoidal sheet on rafters: where the zone's suction is larger than
// its pressure, the bolt's interaction is that of the suction's force.
TEST(Varianten, TheBoltInteractionSeesTheSuction)
{
    TCalcFolders folders;
    const std::unique_ptr<TProjectData> projekt = LoadSample(GableSample);
    projekt->getHausparameter().SetDachdeckung(ddTrapez);
    const TStockSchraubenList parameter = projekt->getStockschraubenParameter();
    parameter.SetUseFassadenbauschrauben(true);
    parameter.SetL1(20);
    parameter.SetL2(60);
    projekt->getPlanungsparameter().CreateAllMaterials(projekt->getHausparameter());
    TVariantenRechnung e;
    ASSERT_NO_FATAL_FAILURE(RechneVariante(*projekt, e));
    const TPlanungsParameterList k = KonfigurationMit(e.Konfigurationen(), QStringLiteral("MUSTER-FS-M8x120"),
                                                      QStringLiteral("Profil S40"));
    ASSERT_TRUE(k);
    const THangerBolt bolt = k.GetHangerboltTyp<THangerBolt>();
    int unterSog = 0;
    const TKonfDachlasten zonen = k.GetBereiche();
    for (int i = 0; i < zonen.Count(); ++i) {
        const TKonfBereich z = zonen.getBereich(i);
        SCOPED_TRACE(i);
        const double par = z.GetHakenKraftParallel();
        const double druck = CalcStockschraubenWerte::StockschraubeInteraktion(parameter, bolt, par,
                                                                               z.GetHakenKraftSenkDruck());
        const double sog = CalcStockschraubenWerte::StockschraubeInteraktion(parameter, bolt, par,
                                                                             -z.GetHakenKraftSenkSog());
        EXPECT_GE(z.GetHakenAuslastung(), std::max(druck, sog) - 1e-12);
        if (sog > druck)
            ++unterSog;
    }
    EXPECT_GT(unterSog, 0);
}

// Landscape modules laid in two layers on rafters, where the rails run across the slope: no
// two-layer system lays them, and the calculation says so instead of answering with nothing, on the
// sample as on the hip face, in the request's language.
TEST(Varianten, TwoLayersOfLandscapeModulesOnRaftersNameWhyNothingIsOffered)
{
    TCalcFolders folders;
    for (const bool walmflaeche : {false, true}) {
        SCOPED_TRACE(walmflaeche);
        const std::unique_ptr<TProjectData> projekt = LoadSample(MonoPitchSample);
        if (walmflaeche)
            AufDieWalmflaeche(*projekt, 30, 45);
        const TPlanungsParameterList planung = projekt->getPlanungsparameter();
        planung.SetModulausrichtung(marHorizontal);
        planung.CreateAllMaterials(projekt->getHausparameter());
        ASSERT_EQ(planung.GetSchienenausrichtung(), sarHorizontal);
        for (const auto& [sprache, erwartet] :
             {std::pair{0,
                        "Für Module im Querformat auf waagerechten Schienen gibt es kein zweilagiges System"},
              std::pair{1, "There is no two-layer system for modules in landscape on horizontal rails"}}) {
            TNoProgress progress;
            try {
                SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(*projekt), 1, sprache,
                                                      progress);
                ADD_FAILURE() << "an answer without a reason";
            } catch (const ECalcError& e) {
                EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(erwartet))) << e.Message().toStdString();
            }
        }
    }
}

// The gable sample's field on the 45° hip face of a 30° roof fastened on purlins 800 mm apart along
// that face: the purlins are counted and laid on the hip face, every fastener sits on one of them,
// and the configurations are proved on them (counted at the main pitch, no purlin was laid and the
// cross rails' proofs failed by hundreds of times).
TEST(Varianten, PurlinsOfAHipFaceCarryItsFasteners)
{
    TCalcFolders folders;
    const std::unique_ptr<TProjectData> projekt = LoadSample(GableSample);
    const THausParameterList haus = projekt->getHausparameter();
    haus.SetBefestigungsArt(baPfetten);
    haus.SetPfettenAbstand(800);
    AufDieWalmflaeche(*projekt, 30, 45);
    ASSERT_EQ(haus.getPfettenAnzahl(), 9);
    // On purlins the rails run down the face over cross rails: the planner chooses both.
    WaehleSchienen(*projekt, QStringLiteral("Profil K30 Kreuzschiene"), QStringLiteral("Profil S40"));
    TVariantenRechnung e;
    ASSERT_NO_FATAL_FAILURE(RechneVariante(*projekt, e));
    const double first = -10000 + 8000 * std::tan(30 * std::numbers::pi / 180);
    const double schritt = 800 * std::cos(std::numbers::pi / 4);
    int befestiger = 0;
    for (int i = 0; i < e.Konfigurationen().Count(); ++i) {
        const TPlanungsParameterList k = e.Konfigurationen().getItem(i);
        // Proved on the face's own spans: no figure of a fastener without a purlin beneath.
        EXPECT_LT(k.GroessteAuslastung(), 2.0) << i;
        const TSchienen schienen = k.BefestigteSchienen();
        for (int s = 0; s < schienen.Count(); ++s) {
            const THakenKoords haken = schienen.getSchiene(s).GetBefestigerKoords();
            for (int h = 0; h < haken.Count(); ++h) {
                const TPoint3D P = haken.getHakenKoord(h).GetP1();
                const double k = (first - P.y) / schritt;
                EXPECT_NEAR(k, std::round(k), 1e-6) << i << "/" << s << "/" << h;
                EXPECT_NEAR(P.z, 8000 - (first - P.y), 1e-6) << i << "/" << s << "/" << h;
                ++befestiger;
            }
        }
    }
    EXPECT_GT(befestiger, 0);
}
