// The two-layer and cross-rail families on the mono-pitch sample (two layers, cross rails laid).
#include "NachweisDEU.h"
#include "SucheFixture.h"
#include "ZonenNachweise.h"

#include <functional>
#include <limits>
#include <vector>

namespace {

class ZweiLagenTest : public SucheTest
{
protected:
    QString Sample() const override { return MonoPitchSample; }

    void SetUp() override
    {
        SucheTest::SetUp();
        Schiene(QStringLiteral("Modulschiene"), 4.98, 10.52, true);
        Schiene(QStringLiteral("Kreuzschiene"), 6.0, 14.0);
        Haken(QStringLiteral("H1")).SetForVertikaleSchiene(true);
        Bolt(QStringLiteral("B1"));
        stein = kataloge.XStones->addItem();
        stein.SetItemNo(QStringLiteral("XS"));
        stein.SetMontageSystem(msOmnu);
        stein.SetStrainPressureSuctionParallelKN(1.2);
        stein.SetStrainPressureVerticalKN(2.8);
        stein.SetStrainSuctionVerticalKN(-2.1);
    }

    // The message the search fails with, empty when it does not fail.
    QString Meldung(int Language = 0)
    {
        try {
            Konfigurationssuche::SucheKonfigurationen(Anfrage(), kataloge, TKonfigurationen(&ergebnis),
                                                      Language);
        } catch (const ECalcError& e) {
            return e.Message();
        }
        return QString();
    }

    void Familie(bool Zweilagig, TModulAusrichtung Modul, TSchienenAusrichtung Schiene)
    {
        const TPlanungsParameterList planung = Anfrage().Planung;
        planung.SetZweilagig(Zweilagig);
        planung.SetModulausrichtung(Modul);
        planung.SetSchienenausrichtung(Schiene);
    }

    TKonfBereich Zone(const TPlanungsParameterList& K, int Index = 0) const
    {
        return K.GetBereiche().getBereich(Index);
    }

    TXStone stein;

    // The values every two-layer configuration carries.
    void PruefeZweiLagen(const TPlanungsParameterList& K, bool MitLage2) const
    {
        EXPECT_EQ(K.GetKreuzSchienenTyp<TBaseRail>().GetRailName(), QStringLiteral("Kreuzschiene"));
        EXPECT_EQ(K.GetSchienenTyp<TBaseRail>().GetRailName(), QStringLiteral("Modulschiene"));
        EXPECT_GT(K.GetAbstandKreuzSchienen(), 0);
        EXPECT_GT(K.GetMaxXStoneAuslastung(), 0.0);
        EXPECT_GT(K.GetMaxKreuzSchienenAuslastung(), 0.0);
        EXPECT_GT(K.GetMaxKreuzSchienenAuslastungDurchbiegung(), 0.0);
        double xstone = 0.0;
        double kreuz = 0.0;
        for (int i = 0; i < K.GetBereiche().Count(); ++i) {
            const TKonfBereich z = Zone(K, i);
            xstone = std::max(xstone, z.GetXStoneAuslastung());
            kreuz = std::max(kreuz, z.GetKreuzSchienenAuslastung());
            EXPECT_GE(z.GetXStoneAbstand_ltXStone(), 1);
            if (MitLage2 && z.GetMaxTragsicherheitsWert_Druck_Lot() != 0.0) {
                const double phi =
                    z.GetMaxTragsicherheitsWert_Druck_Lot_Lage2() / z.GetMaxTragsicherheitsWert_Druck_Lot();
                EXPECT_GT(phi, 0.0);
                EXPECT_NEAR(z.GetMaxGebrauchstauglichkeitsWert_Sog_Lot_Lage2(),
                            z.GetMaxGebrauchstauglichkeitsWert_Sog_Lot() * phi, 1e-9);
            }
        }
        EXPECT_DOUBLE_EQ(K.GetMaxXStoneAuslastung(), xstone);
        EXPECT_DOUBLE_EQ(K.GetMaxKreuzSchienenAuslastung(), kreuz);
    }
};

TEST_F(ZweiLagenTest, TwoLayersA)
{
    Familie(true, marHorizontal, sarVertikal);
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 2);
    PruefeZweiLagen(liste.getItem(0), true);
    PruefeZweiLagen(liste.getItem(1), true);
    // T1 with a hook spaces the cross rails over the field length B.
    const ZonenNachweise::TGroessen g = ZonenNachweise::Groessen(Anfrage().Haus, liste.getItem(0));
    EXPECT_LE(liste.getItem(0).GetAbstandKreuzSchienen(), static_cast<std::int32_t>(g.B));
}

TEST_F(ZweiLagenTest, TwoLayersB)
{
    Familie(true, marVertikal, sarHorizontal);
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 2);
    PruefeZweiLagen(liste.getItem(0), true);
    // T2 with a bolt stores its overhangs uncapped, and as second-layer values the loads its lower
    // layer is proved with.
    PruefeZweiLagen(liste.getItem(1), true);
    const TKonfBereich z = Zone(liste.getItem(1));
    EXPECT_GT(z.GetMaxTragsicherheitsWert_Druck_Lot_Lage2(), 0.0);
    EXPECT_DOUBLE_EQ(z.GetMaxTragsicherheitsWert_Druck_Lot_Lage2(),
                     z.GetMaxTragsicherheitsWert_Druck_Lot() * z.GetNachweisLastfaktorXRail());
}

// On two layers the planning chooses both rails: the pair alone is searched, and a pair that forms
// nothing is refused naming the rail that does not fit.
TEST_F(ZweiLagenTest, TheChosenPairAloneIsSearchedOrRefused)
{
    Familie(true, marVertikal, sarHorizontal);
    const TBaseRail modul = kataloge.BaseRailsOben->getItem(0);
    const TBaseRail kreuz = kataloge.BaseRailsUnten->getItem(0);
    Schiene(QStringLiteral("Andere Modulschiene"), 4.98, 10.52, true);
    Schiene(QStringLiteral("Andere Kreuzschiene"), 6.0, 14.0);
    const TPlanungsParameterList planung = Anfrage().Planung;
    planung.SetSchienenTyp(modul);
    planung.SetKreuzSchienenTyp(kreuz);
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 2);
    for (int i = 0; i < liste.Count(); ++i)
        PruefeZweiLagen(liste.getItem(i), true);

    ergebnis.Clear();
    const TBaseRail pomilo = Schiene(QStringLiteral("Pomilo-Kreuzschiene"), 6.0, 14.0);
    pomilo.SetMontageSystem(msPomilo);
    planung.SetKreuzSchienenTyp(pomilo);
    const TKonfigurationen abgelehnt = Suche();
    ASSERT_EQ(abgelehnt.Count(), 1);
    EXPECT_EQ(abgelehnt.getItem(0).GetSchieneAbgelehnt(), saKeinePartnerschiene);
    EXPECT_EQ(abgelehnt.getItem(0).GetAbgelehnteSchiene(), QStringLiteral("Pomilo-Kreuzschiene"));
    EXPECT_FALSE(abgelehnt.getItem(0).GetRoofHookTyp());

    // A sheet rail is no module rail above a cross rail (but in two-layer B).
    ergebnis.Clear();
    Familie(true, marHorizontal, sarVertikal);
    modul.SetBallastRail(true);
    planung.SetSchienenTyp(modul);
    planung.SetKreuzSchienenTyp(kreuz);
    const TKonfigurationen ballast = Suche();
    ASSERT_EQ(ballast.Count(), 1);
    EXPECT_EQ(ballast.getItem(0).GetSchieneAbgelehnt(), saNichtObereLage);
    EXPECT_EQ(ballast.getItem(0).GetAbgelehnteSchiene(), QStringLiteral("Modulschiene"));
}

TEST_F(ZweiLagenTest, CrossRailsA)
{
    Familie(false, marHorizontal, sarHorizontal);
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 2);
    PruefeZweiLagen(liste.getItem(0), true);
    PruefeZweiLagen(liste.getItem(1), true);
}

TEST_F(ZweiLagenTest, CrossRailsB)
{
    Familie(false, marVertikal, sarVertikal);
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 2);
    PruefeZweiLagen(liste.getItem(0), true);
    PruefeZweiLagen(liste.getItem(1), true);
}

// A hook that carries nothing: T2 counts up to 198 and stays invalid.
TEST_F(ZweiLagenTest, TwoLayersBWithAHookThatNeverPassesStopsAt198)
{
    Familie(true, marVertikal, sarHorizontal);
    const TRoofHook haken = kataloge.RoofHooks->getItem(0);
    haken.SetStrainPressureVerticalKN(0);
    haken.SetStrainSuctionVerticalKN(0);
    haken.SetStrainPressureSuctionParallelKN(0);
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 2);
    const TPlanungsParameterList k = liste.getItem(0);
    const ZonenNachweise::TGroessen g = ZonenNachweise::Groessen(Anfrage().Haus, k);
    EXPECT_EQ(k.GetAbstandKreuzSchienen(), static_cast<std::int32_t>(g.B / 198));
    EXPECT_GT(k.GetMaxHakenAuslastung(), 1.0);
    EXPECT_EQ(k.GetValidState(), vsInvalid);
}

// With the ribs kept and a field narrower than two rib spacings, K2 with a bolt stops at n = 1:
// two cross rails, spaced by the largest rib multiple below the field width.
TEST_F(ZweiLagenTest, CrossRailsBWithNarrowRibbedFieldEndsAtOne)
{
    Familie(false, marVertikal, sarVertikal);
    const ZonenNachweise::TGroessen g = ZonenNachweise::Groessen(Anfrage().Haus, Anfrage().Planung);
    Anfrage().Haus.SetHochsickenBeachten(true);
    Anfrage().Haus.SetSickenAbstand(g.w / 1.5);
    kataloge.RoofHooks->Clear();
    const TKonfigurationen liste = Suche();
    ASSERT_EQ(liste.Count(), 1);
    EXPECT_EQ(liste.getItem(0).GetAbstandKreuzSchienen(), static_cast<std::int32_t>(std::trunc(g.w / 1.5)));
}

// The rule table of the members on the sample (rafters 800 mm apart, rib spacing 300 mm; field
// 4676 x 2632 mm with landscape modules, 4028 x 3280 mm with portrait ones): which extent the
// counted layer divides, the count W - 1 worked by hand and the cross-rail spacing
// int(E / (W - 1)), or with the ribs kept the largest rib multiple strictly below it. Where the
// module rails are counted (T2 with a bolt, K2), the count is that of the fixture's connector
// (1.2 kN parallel, 2.8 kN pressure, -2.1 kN suction) and of the rails' moments of larger magnitude.
struct TGliedRegel
{
    const char* Glied;
    bool Zweilagig;
    TModulAusrichtung Modul;
    TSchienenAusrichtung Schiene;
    // The search yields the hook's configuration first, the bolt's second.
    bool Haken;
    // The house keeps its ribs (HochsickenBeachten), and the spacing follows the rib grid.
    bool Rippen;
    bool Raster;
    // The extent E: the field length B along the slope, else the field width w.
    bool UeberB;
    std::int32_t Anzahl;
    std::int32_t Abstand;
};

constexpr TGliedRegel Regeln[] = {
    {"T1 hook", true, marHorizontal, sarVertikal, true, false, false, true, 5, 526},
    {"T1 hook, ribs kept", true, marHorizontal, sarVertikal, true, true, false, true, 5, 526},
    {"T1 bolt", true, marHorizontal, sarVertikal, false, false, false, false, 6, 779},
    {"T1 bolt, ribs kept", true, marHorizontal, sarVertikal, false, true, true, false, 6, 600},
    {"T2 hook", true, marVertikal, sarHorizontal, true, false, false, true, 3, 1093},
    {"T2 bolt", true, marVertikal, sarHorizontal, false, false, false, true, 4, 820},
    {"K1 hook", false, marHorizontal, sarHorizontal, true, false, false, true, 3, 877},
    // K1 with a hook lays the rails on the rib grid but stores the plain quotient.
    {"K1 hook, ribs kept", false, marHorizontal, sarHorizontal, true, true, false, true, 3, 877},
    {"K1 bolt", false, marHorizontal, sarHorizontal, false, false, false, true, 3, 877},
    {"K2 hook", false, marVertikal, sarVertikal, true, false, false, false, 5, 805},
    {"K2 bolt", false, marVertikal, sarVertikal, false, false, false, false, 5, 805},
    {"K2 bolt, ribs kept", false, marVertikal, sarVertikal, false, true, true, false, 4, 900},
};

TEST_F(ZweiLagenTest, CrossRailSpacingPerMemberAndFastener)
{
    for (const TGliedRegel& r : Regeln) {
        SCOPED_TRACE(r.Glied);
        Familie(r.Zweilagig, r.Modul, r.Schiene);
        Anfrage().Haus.SetHochsickenBeachten(r.Rippen);
        ergebnis.Clear();
        const TKonfigurationen liste = Suche();
        ASSERT_EQ(liste.Count(), 2);
        const TPlanungsParameterList k = liste.getItem(r.Haken ? 0 : 1);
        ASSERT_EQ(bool(k.GetRoofHookTyp()), r.Haken);
        const ZonenNachweise::TGroessen g = ZonenNachweise::Groessen(Anfrage().Haus, k);
        EXPECT_EQ(g.u, 800);
        const double quotient = (r.UeberB ? g.B : g.w) / r.Anzahl;
        const double sicke = Anfrage().Haus.GetSickenAbstand();
        const double erwartet = r.Raster ? std::ceil(quotient / sicke - 1) * sicke : quotient;
        EXPECT_EQ(static_cast<std::int32_t>(erwartet), r.Abstand);
        EXPECT_EQ(k.GetAbstandKreuzSchienen(), r.Abstand);
    }
}

// Fastened to ribs 333 mm apart and keeping them, K2 with a bolt counts W - 1 = 4 over the field
// width (4028 / 4 = 1007) and spaces the cross rails by the largest rib multiple below: 999.
TEST_F(ZweiLagenTest, K2WithABoltOnRibsSpacesTheCrossRailsOnTheRibGrid)
{
    Familie(false, marVertikal, sarVertikal);
    Anfrage().Haus.SetBefestigungsArt(baSicken);
    Anfrage().Haus.SetSickenAbstand(333);
    Anfrage().Haus.SetHochsickenBeachten(true);
    const TPlanungsParameterList k = Suche().getItem(1);
    ASSERT_TRUE(k.GetHangerboltTyp());
    const ZonenNachweise::TGroessen g = ZonenNachweise::Groessen(Anfrage().Haus, k);
    EXPECT_EQ(g.u, 333);
    EXPECT_EQ(static_cast<std::int32_t>(g.w / 4), 1007);
    EXPECT_EQ(k.GetAbstandKreuzSchienen(), 999);
}

// T1 with a hook counts the cross rails of each zone: the first n at which the hook, the bending
// and the deflection of the lower rail (n spans, perpendicular loads only) over w / n hold, with
// the load factor 2 / Lm · B / int(B / u). The largest count over the zones, W - 1, is 5.
TEST_F(ZweiLagenTest, TheCountOfT1WithAHookIsTheFirstThatHoldsInEveryZone)
{
    Familie(true, marHorizontal, sarVertikal);
    const TPlanungsParameterList k = Suche().getItem(0);
    const ZonenNachweise::TGroessen g = ZonenNachweise::Groessen(Anfrage().Haus, k);
    const double phi = 2.0 / g.Lm * g.B / std::trunc(g.B / g.u);
    const TRoofHook haken = k.GetRoofHookTyp<TRoofHook>();
    const TBaseRail L = k.GetKreuzSchienenTyp<TBaseRail>();
    const auto haelt = [&](const TKonfBereich& Zone, std::int32_t n) {
        double a = 0.0;
        const double s = g.w / n;
        return NachweisDEU::NachweisDachhaken(haken, Zone, a, s, 0, phi) > 0
               && NachweisDEU::NachweisSchiene(Zone, true, a, s, 15.455, L.GetStaticWy(), L.GetStaticWz(), n,
                                               0, phi)
                      > 0
               && NachweisDEU::NachweisDurchbiegung(true, Zone, a, s, L.GetStaticIz(), L.GetStaticIy(), 300,
                                                    0, phi)
                      > 0;
    };
    std::int32_t groesste = 0;
    for (int i = 0; i < k.GetBereiche().Count(); ++i) {
        std::int32_t n = 1;
        while (!haelt(Zone(k, i), n))
            ++n;
        groesste = std::max(groesste, n);
    }
    EXPECT_EQ(groesste, 5);
    EXPECT_EQ(k.GetAbstandKreuzSchienen(), static_cast<std::int32_t>(g.B / groesste));
}

// A fastener that carries nothing never ends a count: the loops stop at their bounds, 198 for T2
// with a hook, 199 for K2 with a bolt, 200 for the others, and the configuration fails.
TEST_F(ZweiLagenTest, CountsStopAtTheirBounds)
{
    for (int i = 0; i < kataloge.RoofHooks->Count(); ++i) {
        const TRoofHook h = kataloge.RoofHooks->getItem(i);
        h.SetStrainPressureVerticalKN(0);
        h.SetStrainSuctionVerticalKN(0);
        h.SetStrainPressureSuctionParallelKN(0);
    }
    for (int i = 0; i < kataloge.HangerBolts->Count(); ++i) {
        const THangerBolt b = kataloge.HangerBolts->getItem(i);
        b.SetStrainPressureVerticalKN(0);
        b.SetStrainSuctionVerticalKN(0);
        b.SetStrainPressureSuctionParallelKN(0);
    }
    const struct
    {
        const char* Glied;
        bool Zweilagig;
        TModulAusrichtung Modul;
        TSchienenAusrichtung Schiene;
        bool Haken;
        bool UeberB;
        std::int32_t Grenze;
    } grenzen[] = {
        {"T1 hook", true, marHorizontal, sarVertikal, true, true, 200},
        {"T1 bolt", true, marHorizontal, sarVertikal, false, false, 200},
        {"T2 hook", true, marVertikal, sarHorizontal, true, true, 198},
        {"K1 hook", false, marHorizontal, sarHorizontal, true, true, 200},
        {"K1 bolt", false, marHorizontal, sarHorizontal, false, true, 200},
        {"K2 hook", false, marVertikal, sarVertikal, true, false, 200},
        {"K2 bolt", false, marVertikal, sarVertikal, false, false, 199},
    };
    for (const auto& r : grenzen) {
        SCOPED_TRACE(r.Glied);
        Familie(r.Zweilagig, r.Modul, r.Schiene);
        ergebnis.Clear();
        const TKonfigurationen liste = Suche();
        ASSERT_EQ(liste.Count(), 2);
        const TPlanungsParameterList k = liste.getItem(r.Haken ? 0 : 1);
        const ZonenNachweise::TGroessen g = ZonenNachweise::Groessen(Anfrage().Haus, k);
        EXPECT_EQ(k.GetAbstandKreuzSchienen(), static_cast<std::int32_t>((r.UeberB ? g.B : g.w) / r.Grenze));
        EXPECT_EQ(k.GetValidState(), vsInvalid);
    }
}

// Zones without load end at once with defined results.
TEST_F(ZweiLagenTest, ZonesWithoutLoadEnd)
{
    const TUDachLasten zonen(anfrageListe.GetItem(1)->ChildList());
    for (int i = 0; i < zonen.Count(); ++i) {
        const TUBereich z = zonen.getBereich(i);
        z.SetMaxTragsicherheitsWert_Druck_Lot(0);
        z.SetMaxTragsicherheitsWert_Druck_Par(0);
        z.SetMaxTragsicherheitsWert_Sog_Lot(0);
        z.SetMaxTragsicherheitsWert_Sog_Par(0);
        z.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(0);
        z.SetMaxGebrauchstauglichkeitsWert_Druck_Par(0);
        z.SetMaxGebrauchstauglichkeitsWert_Sog_Lot(0);
        z.SetMaxGebrauchstauglichkeitsWert_Sog_Par(0);
    }
    for (const auto& [zweilagig, modul, schiene] :
         {std::tuple{true, marHorizontal, sarVertikal}, std::tuple{true, marVertikal, sarHorizontal},
          std::tuple{false, marHorizontal, sarHorizontal}, std::tuple{false, marVertikal, sarVertikal}}) {
        Familie(zweilagig, modul, schiene);
        ergebnis.Clear();
        const TKonfigurationen liste = Suche();
        ASSERT_EQ(liste.Count(), 2);
        for (int i = 0; i < liste.Count(); ++i) {
            EXPECT_EQ(liste.getItem(i).GetMaxHakenAuslastung(), 0.0);
            EXPECT_EQ(liste.getItem(i).GetMaxSchienenAuslastung(), 0.0);
            EXPECT_TRUE(std::isfinite(liste.getItem(i).GetMaxSchienenAuslastungKragArm()));
        }
    }
}

// The connectors are proved against the article's own resistances: doubling them halves the
// utilisation of every zone's connectors.
TEST_F(ZweiLagenTest, TheConnectorIsProvedAgainstItsOwnResistances)
{
    Familie(true, marVertikal, sarHorizontal);
    const TPlanungsParameterList vorher = Suche().getItem(0);
    ASSERT_GT(vorher.GetMaxXStoneAuslastung(), 0.0);
    stein.SetStrainPressureSuctionParallelKN(2.4);
    stein.SetStrainPressureVerticalKN(5.6);
    stein.SetStrainSuctionVerticalKN(-4.2);
    const TKonfigurationen liste = Suche();
    const TPlanungsParameterList nachher = liste.getItem(liste.Count() - 2);
    ASSERT_EQ(nachher.GetRoofHookTyp<TRoofHook>().GetItemNo(), QStringLiteral("H1"));
    EXPECT_NEAR(nachher.GetMaxXStoneAuslastung(), vorher.GetMaxXStoneAuslastung() / 2, 1e-12);
    for (int i = 0; i < vorher.GetBereiche().Count(); ++i)
        EXPECT_NEAR(Zone(nachher, i).GetXStoneAuslastung(), Zone(vorher, i).GetXStoneAuslastung() / 2, 1e-12)
            << "zone " << i;
}

// A connector without one of its three resistances cannot be proved, and is not proved against
// constants: the configurations that need it stay unproved and invalid, naming the article.
TEST_F(ZweiLagenTest, AConnectorWithoutItsResistancesRefusesItsConfigurations)
{
    Familie(true, marVertikal, sarHorizontal);
    const std::vector<std::function<void()>> faelle{
        [&] { stein.SetStrainPressureSuctionParallelKN(0); },
        [&] { stein.SetStrainPressureVerticalKN(0); },
        [&] { stein.SetStrainSuctionVerticalKN(0); },
        [&] { stein.SetStrainSuctionVerticalKN(2.1); },
        [&] { stein.SetStrainPressureVerticalKN(std::numeric_limits<double>::quiet_NaN()); },
    };
    for (std::size_t i = 0; i < faelle.size(); ++i) {
        SCOPED_TRACE(i);
        stein.SetStrainPressureSuctionParallelKN(1.2);
        stein.SetStrainPressureVerticalKN(2.8);
        stein.SetStrainSuctionVerticalKN(-2.1);
        faelle[i]();
        ergebnis.Clear();
        EXPECT_EQ(Meldung(), QString());
        const TKonfigurationen liste(&ergebnis);
        ASSERT_EQ(liste.Count(), 2);
        for (int k = 0; k < liste.Count(); ++k) {
            EXPECT_EQ(liste.getItem(k).GetKreuzverbinderOhneTragfaehigkeit(), QStringLiteral("XS"));
            EXPECT_EQ(liste.getItem(k).GetValidState(), vsInvalid);
            EXPECT_EQ(liste.getItem(k).GetMaxXStoneAuslastung(), 0.0);
        }
    }
    // A module rail whose connection no connector of the catalogue has still refuses the request.
    stein.SetStrainSuctionVerticalKN(-2.1);
    stein.SetAnbindungObereSchiene(aoSeitlichesMontageplaettchen);
    EXPECT_EQ(Meldung(),
              QStringLiteral("Der Katalog enthält keinen Kreuzverbinder für die Schiene »Modulschiene«; "
                             "ohne ihn lässt sich das zweilagige System nicht nachweisen."));
}

// Only the configurations that need the incomplete connector are refused: those of a second module
// rail whose own connector is complete are proved beside them.
TEST_F(ZweiLagenTest, AnIncompleteConnectorRefusesOnlyTheConfigurationsThatNeedIt)
{
    Familie(true, marVertikal, sarHorizontal);
    Schiene(QStringLiteral("Modulschiene 2"), 4.98, 10.52, true)
        .SetAnbindungObereSchiene(aoSeitlichesMontageplaettchen);
    const TXStone zweiter = kataloge.XStones->addItem();
    zweiter.SetItemNo(QStringLiteral("XS2"));
    zweiter.SetMontageSystem(msOmnu);
    zweiter.SetAnbindungObereSchiene(aoSeitlichesMontageplaettchen);
    zweiter.SetStrainPressureSuctionParallelKN(1.2);
    zweiter.SetStrainPressureVerticalKN(2.8);
    EXPECT_EQ(Meldung(), QString());
    const TKonfigurationen liste(&ergebnis);
    ASSERT_EQ(liste.Count(), 4);
    for (int k = 0; k < liste.Count(); ++k) {
        const TPlanungsParameterList K = liste.getItem(k);
        SCOPED_TRACE(k);
        if (K.GetSchienenTyp<TBaseRail>().GetRailName() == QStringLiteral("Modulschiene")) {
            EXPECT_EQ(K.GetKreuzverbinderOhneTragfaehigkeit(), QString());
            EXPECT_GT(K.GetMaxXStoneAuslastung(), 0.0);
        } else {
            EXPECT_EQ(K.GetKreuzverbinderOhneTragfaehigkeit(), QStringLiteral("XS2"));
            EXPECT_EQ(K.GetValidState(), vsInvalid);
        }
    }
}

} // namespace
