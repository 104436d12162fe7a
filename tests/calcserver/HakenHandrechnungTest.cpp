// One roof zone of the gable sample worked by hand: the hook's forces over one rafter spacing
// against its resistances, and what its largest permitted spacing does to the count.
#include "CalcTestSupport.h"
#include "DBFastening.h"
#include "LastParameter.h"
#include "ListImage.h"

#include <algorithm>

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
    lasten.SetSchneeLast(lasten.GetSchneeLast() * 2);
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
