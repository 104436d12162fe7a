// One roof zone of the gable sample worked by hand: the hook's forces over one rafter spacing
// against its resistances, and what its largest permitted spacing does to the count.
#include "CalcTestSupport.h"
#include "DBFastening.h"
#include "LastParameter.h"
#include "ListImage.h"

#include <algorithm>
#include <cmath>

namespace {

// The configuration of the sample's pantile hook on the S40 rail.
TPlanungsParameterList HakenKonfiguration(const TKonfigurationen& Liste)
{
    for (int i = 0; i < Liste.Count(); ++i) {
        const TPlanungsParameterList k = Liste.getItem(i);
        const TRoofHook haken = k.GetRoofHookTyp<TRoofHook>();
        if (haken && haken.GetItemNo() == QLatin1String("MUSTER-DH-PF-01")
            && k.GetSchienenTyp<TBaseRail>().GetRailName() == QLatin1String("Profil S40"))
            return k;
    }
    return TPlanungsParameterList();
}

// The hook's utilisation over one spacing of 0.8 m from the zone's design values, by hand.
double VonHand(const TKonfBereich& Z)
{
    const double stuetze = 1.14 * 0.8;
    return std::max({stuetze * Z.GetMaxTragsicherheitsWert_Druck_Par() / (1.1 * 1.15),
                     stuetze * Z.GetMaxTragsicherheitsWert_Druck_Lot() / (1.1 * 2.4),
                     stuetze * -Z.GetMaxTragsicherheitsWert_Sog_Lot() / (1.1 * 1.85)});
}

struct TErgebnis
{
    TUniversalList Liste;
    TPlanungsParameterList Konfiguration;
};

void Berechne(TProjectData& Projekt, TErgebnis& Ergebnis)
{
    TNoProgress progress;
    ASSERT_EQ(
        Ergebnis.Liste.LoadFrom_OleVariant(
            SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(Projekt), 1, 0, progress),
            QString()),
        ListImage::lrRead);
    Ergebnis.Konfiguration = HakenKonfiguration(TKonfigurationen(&Ergebnis.Liste));
    ASSERT_TRUE(Ergebnis.Konfiguration);
}

} // namespace

// Zone 0 (the eaves' field zone) of the gable sample, rafters 800 mm apart, hook MUSTER-DH-PF-01
// (resistances 1.15 kN parallel, 2.4 kN pressure, -1.85 kN suction, largest spacing 1400 mm).
// Design line loads of the zone: pressure 1.0252, suction -0.7148 perpendicular, 0.4811 parallel.
// Over one spacing (s = 0.8 m) a continuous rail's support carries 1.14 · s · q:
//   parallel 1.14 · 0.8 · 0.4811 = 0.4388 kN   against 1.1 · 1.15 = 1.265 kN   → 34.69 %
//   pressure 1.14 · 0.8 · 1.0252 = 0.9350 kN   against 1.1 · 2.4  = 2.640 kN   → 35.42 %
//   suction  1.14 · 0.8 · 0.7148 = 0.6519 kN   against 1.1 · 1.85 = 2.035 kN   → 32.03 %
// Two spacings would still pass the forces (parallel 0.8776 kN); three fail (1.3164 > 1.265). The
// largest permitted spacing allows int(1400 / 800) = 1 spacing, which governs the count; the hook's
// utilisation is the pressure figure 35.42 %, not the spacing ratio 800 / 1400 = 57.14 %.
TEST(HakenHandrechnung, GableSampleEavesZone)
{
    TCalcFolders folders;
    const std::unique_ptr<TProjectData> projekt = LoadSample(GableSample);
    TErgebnis e;
    ASSERT_NO_FATAL_FAILURE(Berechne(*projekt, e));
    const TKonfBereich z = e.Konfiguration.GetBereiche().getBereich(0);
    EXPECT_NEAR(z.GetMaxTragsicherheitsWert_Druck_Lot(), 1.0252, 5e-5);
    EXPECT_NEAR(z.GetMaxTragsicherheitsWert_Sog_Lot(), -0.7148, 5e-5);
    EXPECT_NEAR(z.GetMaxTragsicherheitsWert_Druck_Par(), 0.4811, 5e-5);
    EXPECT_NEAR(z.GetHakenKraftParallel(), 1.14 * 0.8 * 0.4811, 5e-4);
    EXPECT_NEAR(z.GetHakenKraftSenkDruck(), 1.14 * 0.8 * 1.0252, 5e-4);
    EXPECT_NEAR(z.GetHakenKraftSenkSog(), -1.14 * 0.8 * 0.7148, 5e-4);
    EXPECT_EQ(z.GetHakenAbstand_ltHaken(), 1);
    EXPECT_NEAR(z.GetHakenAuslastung(), 0.3542, 5e-4);
    EXPECT_NEAR(VonHand(z), 0.3542, 5e-5);
    // The configuration's figure is the largest over all its zones: the eaves' edge zone (zone 1,
    // suction -1.2725) gives 1.14 · 0.8 · 1.2725 / 2.035 = 57.03 %.
    const TKonfBereich rand = e.Konfiguration.GetBereiche().getBereich(1);
    EXPECT_NEAR(rand.GetHakenAuslastung(), VonHand(rand), 1e-9);
    EXPECT_NEAR(e.Konfiguration.GetMaxHakenAuslastung(), 0.5703, 5e-5);
}

// Doubling the snow load raises the hook's utilisation with the pressure it carries.
TEST(HakenHandrechnung, TheUtilisationFollowsTheLoads)
{
    TCalcFolders folders;
    const std::unique_ptr<TProjectData> projekt = LoadSample(GableSample);
    TErgebnis vorher;
    ASSERT_NO_FATAL_FAILURE(Berechne(*projekt, vorher));
    const TLastParameter lasten = projekt->getLastparameter();
    lasten.SetSchneeLastGetippt(lasten.GetSchneeLastGetippt() * 2);
    TErgebnis nachher;
    ASSERT_NO_FATAL_FAILURE(Berechne(*projekt, nachher));
    const TKonfBereich a = vorher.Konfiguration.GetBereiche().getBereich(0);
    const TKonfBereich b = nachher.Konfiguration.GetBereiche().getBereich(0);
    ASSERT_GT(b.GetMaxTragsicherheitsWert_Druck_Lot(), a.GetMaxTragsicherheitsWert_Druck_Lot());
    EXPECT_NEAR(a.GetHakenAuslastung(), VonHand(a), 1e-9);
    EXPECT_NEAR(b.GetHakenAuslastung(), VonHand(b), 1e-9);
    EXPECT_GT(b.GetHakenAuslastung(), a.GetHakenAuslastung() * 1.5);
    EXPECT_GT(nachher.Konfiguration.GetMaxHakenAuslastung(), vorher.Konfiguration.GetMaxHakenAuslastung());
}

// Every figure of zone 0 of the gable sample, worked by hand from the zone's design values with the
// sound rules: the rail proved with the moment of larger magnitude, the screws' combined check with
// the force on one of two screws against one screw's resistances. The configuration proves one
// rafter spacing l = 0.8 m (the hook's largest permitted spacing), spans 3, rails across the slope.
// Rail S40: W_y = 4.98, W_z = 3.07 cm³, I_y = 10.52, I_z = 6.14 cm⁴.
//   bending:  support moment 0.117 · 0.8² = 0.07488 m² per kN/m, both directions:
//             0.07488 · 1.0252 · 100 / 4.98 + 0.07488 · 0.4811 · 100 / 3.07 = 2.716 kN/cm²
//             against 15.455: 17.57 % (the field moment 0.101 would give 15.17 %)
//   screws:   the loads of one module area a = 0.992 · 1.640 m² on screws 6 x 80:
//             shear max(D_P, |S_P|) · a / 1.02, pull-out |S_L| · a / R_d with
//             R_d = 0.6 · 6.728 · 80 · 6 / 1.3 / 1000 kN, and both with two screws
//             ((F_par / 2) / 1.02)² + ((F_ax / 2) / 1.31)².
TEST(HakenHandrechnung, GableSampleEavesZoneEveryFigure)
{
    TCalcFolders folders;
    const std::unique_ptr<TProjectData> projekt = LoadSample(GableSample);
    TErgebnis e;
    ASSERT_NO_FATAL_FAILURE(Berechne(*projekt, e));
    const TPlanungsParameterList& k = e.Konfiguration;
    const TKonfBereich z = k.GetBereiche().getBereich(0);
    const TBaseRail r = k.GetSchienenTyp<TBaseRail>();
    ASSERT_EQ(k.GetSchienenausrichtung(), sarHorizontal);
    ASSERT_EQ(std::max(1, std::min({z.GetHakenAbstand_ltHaken(), z.GetHakenAbstand_ltSchiene(),
                                    z.GetHakenAbstand_ltDurchbiegung()})),
              1);
    const double l = 0.8;
    const double DL = z.GetMaxTragsicherheitsWert_Druck_Lot();
    const double SL = z.GetMaxTragsicherheitsWert_Sog_Lot();
    const double DP = z.GetMaxTragsicherheitsWert_Druck_Par();
    const double SP = z.GetMaxTragsicherheitsWert_Sog_Par();

    EXPECT_NEAR(z.GetHakenAuslastung(), VonHand(z), 1e-6);

    const double qLot = std::max(std::fabs(DL), std::fabs(SL));
    const double qPar = std::max(std::fabs(DP), std::fabs(SP));
    const double sigma =
        0.117 * l * l * qLot * 100 / r.GetStaticWy() + 0.117 * l * l * qPar * 100 / r.GetStaticWz();
    EXPECT_NEAR(z.GetSchienenAuslastung(), sigma / 15.455, 1e-6);
    EXPECT_NEAR(z.GetSchienenAuslastung(), 0.1757, 5e-5);

    const double gLot = std::max(std::fabs(z.GetMaxGebrauchstauglichkeitsWert_Druck_Lot()),
                                 std::fabs(z.GetMaxGebrauchstauglichkeitsWert_Sog_Lot()));
    const double gPar = std::max(std::fabs(z.GetMaxGebrauchstauglichkeitsWert_Druck_Par()),
                                 std::fabs(z.GetMaxGebrauchstauglichkeitsWert_Sog_Par()));
    const double l4 = std::pow(100 * l, 4);
    const double fLot = gLot * 0.0099 / 100 * l4 / 7000 / r.GetStaticIy();
    const double fPar = gPar * 0.0099 / 100 * l4 / 7000 / r.GetStaticIz();
    EXPECT_NEAR(z.GetSchienenAuslastungDurchbiegung(), std::hypot(fLot, fPar) / (l / 300 * 100), 1e-6);

    // The overhang the layout laid, next to the span the search took.
    const double L = z.GetCurrentKragArmlaenge();
    const double s = z.GetKragArmSpannweiteRail() / 1000;
    double kragarm = 0.0;
    if (L * 1000 > k.GetMindestlaengeKragarmStatik() + 1e-9) {
        const double T =
            std::pow(100 * L, 3) / 8 + 100 * s * std::pow(100 * L, 2) / 6 - std::pow(100 * s, 3) / 24;
        const double f = gLot / 100 * (100 * L) / (7000 * r.GetStaticIy()) * T;
        kragarm = std::fabs(f) / (L * 100 / 150);
    }
    EXPECT_NEAR(z.GetSchienenAuslastungKragArm(), kragarm, 1e-6);

    const TWoodScrew schraube = k.GetScrewTyp<TWoodScrew>();
    ASSERT_TRUE(schraube);
    const double a = k.GetModultyp().GetLaengeMM() / 1000 * k.GetModultyp().GetBreiteMM() / 1000;
    const double Fpar = std::max(DP, std::fabs(SP)) * a;
    const double Fax = std::fabs(SL) * a;
    const double Rd = 0.6 * 6.728 * schraube.GetLengthOfScrewMM() * schraube.GetSizeOfThreadMM() / 1.3 / 1000;
    EXPECT_NEAR(z.GetScrewAuslastungAbscheren(), Fpar / 1.02, 1e-6);
    EXPECT_NEAR(z.GetScrewAuslastungHerausziehen(), Fax / Rd, 1e-6);
    EXPECT_NEAR(z.GetScrewAuslastungAbscherenundHerausziehen(),
                std::pow(Fpar / 2 / 1.02, 2) + std::pow(Fax / 2 / 1.31, 2), 1e-6);

    // The configuration stores the largest of its zones.
    double schiene = 0.0;
    for (int i = 0; i < k.GetBereiche().Count(); ++i)
        schiene = std::max(schiene, k.GetBereiche().getBereich(i).GetSchienenAuslastung());
    EXPECT_DOUBLE_EQ(k.GetMaxSchienenAuslastung(), schiene);
}
