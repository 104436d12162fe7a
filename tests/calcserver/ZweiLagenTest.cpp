// The two-layer and cross-rail families on the mono-pitch sample (two layers, cross rails laid).
#include "NachweisDEU.h"
#include "SucheFixture.h"
#include "ZonenNachweise.h"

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
    // T2 with a bolt stores no second-layer values, and its overhangs uncapped.
    PruefeZweiLagen(liste.getItem(1), false);
    EXPECT_EQ(Zone(liste.getItem(1)).GetMaxTragsicherheitsWert_Druck_Lot_Lage2(), 0.0);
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

} // namespace
