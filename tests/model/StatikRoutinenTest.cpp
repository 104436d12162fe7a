/*
 * Checks the calculation routines on small inputs with results worked out by hand. One table
 * decides whether two rails adjoin, a fixture with rectangular zones checks which zone a point
 * belongs to, and a fixture with one loaded zone checks how long a rail may overhang its last
 * support. The overhang is first limited by the moment and then shortened until its deflection is
 * admissible, so the tests of the moment limit supply the start values of the search tests.
 */
#include "ModelTestSupport.h"

#include "Materialbestimmung.h"
#include "NachweisDEU.h"

#include <limits>

namespace {

using Materialbestimmung::IsAdjacent;

// A1 and A2 are the ends of one rail and B1 the first end of the other. Gedreht marks rails that
// run down the slope, along y and z, instead of along x; Winkel is the roof angle in degrees.
struct AdjacentFall
{
    const char* Name;
    TPoint3D A1, A2, B1;
    bool Gedreht;
    double Winkel;
    bool Erwartet;
};

TEST(IsAdjacentTest, Table)
{
    // A distance along a 30 degree slope splits into y and z: 20 becomes 17.32 in y and 10 in z.
    const double c30 = std::cos(30 * kGrad);
    const double s30 = std::sin(30 * kGrad);
    // The cases bracket the limits from both sides: 20.05 between the ends still adjoins and 20.2
    // does not. Across the rail, offsets of 0.08 and 0.05 pass and 0.2 fails.
    const AdjacentFall faelle[] = {
        {"touching", {0, 100, 50}, {3065, 100, 50}, {3065, 100, 50}, false, 0, true},
        {"20.05 apart", {0, 100, 50}, {3065, 100, 50}, {3085.05, 100, 50}, false, 0, true},
        {"20.2 apart", {0, 100, 50}, {3065, 100, 50}, {3085.2, 100, 50}, false, 0, false},
        {"20.05 overlapping", {0, 100, 50}, {3065, 100, 50}, {3044.95, 100, 50}, false, 0, true},
        {"other line", {0, 100, 50}, {3065, 100, 50}, {3070, 100.2, 50}, false, 0, false},
        {"other height", {0, 100, 50}, {3065, 100, 50}, {3070, 100, 50.2}, false, 0, false},
        {"line within 0.1", {0, 100, 50}, {3065, 100, 50}, {3070, 100.08, 49.95}, false, 0, true},
        {"rotated, 20 down the slope",
         {500, 4000, 0},
         {500, 2000, 0},
         {500, 2000 - 20 * c30, -20 * s30},
         true,
         30,
         true},
        {"rotated, 20.2 down the slope",
         {500, 4000, 0},
         {500, 2000, 0},
         {500, 2000 - 20.2 * c30 - 0.1, -20.2 * s30},
         true,
         30,
         false},
        {"rotated, other x", {500, 4000, 0}, {500, 2000, 0}, {500.2, 1990, -5}, true, 30, false},
        {"rotated, flat roof", {500, 4000, 0}, {500, 2000, 0}, {500, 1980.05, 0}, true, 0, true},
    };
    // The second end of the other rail is put at 1e9 in each case, so a match can come only from
    // A2 and B1.
    for (const AdjacentFall& f : faelle)
        EXPECT_EQ(IsAdjacent(f.A1, f.A2, f.B1, {1e9, 1e9, 1e9}, f.Gedreht, f.Winkel), f.Erwartet) << f.Name;
}

// A configuration with rectangular zones given as (left, bottom, right, top).
class ZonenTest : public ::testing::Test
{
protected:
    void SetUp() override { planung.Init(); }
    TKonfBereich Zone(double l, double b, double r, double t)
    {
        // The first call gives the planning its zone list, made from the empty list quelle; later
        // calls append to it. The order of the calls is therefore the order of the zones, which
        // decides the fallback to the last zone.
        if (!planung.GetBereiche())
            planung.SetBereiche(TUDachLasten(&quelle.list));
        const TUBereich zone = planung.GetBereiche().addBereich();
        const LastenList::TPunktList punkte = zone.getPunktListe();
        punkte.addPunkt(l, b, 0);
        punkte.addPunkt(r, b, 0);
        punkte.addPunkt(r, t, 0);
        punkte.addPunkt(l, t, 0);
        // The same object seen through the class that the search returns, so the tests can compare
        // the two directly.
        return TKonfBereich(zone.Object());
    }
    TKonfBereich Suche(int x, int y) const { return Materialbestimmung::GetBereichForPoint({x, y}, planung); }

    ModelRecords records;
    ModelRecords quelle;
    // Made from records, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    TPlanungsParameterList planung = records.NewPlanung();
};

// Without zones there is no last zone to fall back on, so the answer is an empty view.
TEST_F(ZonenTest, NoZonesAnswersNone)
{
    EXPECT_FALSE(Suche(0, 0));
}

TEST_F(ZonenTest, EdgesOfSmallestCoordinateBelongToTheZone)
{
    const TKonfBereich a = Zone(0, 0, 1000, 1000);
    const TKonfBereich b = Zone(1000, 0, 2000, 1000);
    EXPECT_EQ(Suche(0, 500), a);
    EXPECT_EQ(Suche(500, 0), a);
    EXPECT_EQ(Suche(999, 999), a);
    // The shared border belongs to the zone on its larger side.
    EXPECT_EQ(Suche(1000, 500), b);
}

// A point outside the zones is tried again 100 away on either diagonal. (-50, 1050) becomes (50,
// 950) in a, and (6050, 4950) becomes (5950, 5050) in b, while its other shift (6150, 4850)
// misses.
TEST_F(ZonenTest, ShiftedTriesThenTheLastZone)
{
    const TKonfBereich a = Zone(0, 0, 1000, 1000);
    const TKonfBereich b = Zone(5000, 5000, 6000, 6000);
    const TKonfBereich c = Zone(8000, 8000, 9000, 9000);
    // (x + 100, y - 100) lies in a.
    EXPECT_EQ(Suche(-50, 1050), a);
    // Only (x - 100, y + 100) lies in b.
    EXPECT_EQ(Suche(6050, 4950), b);
    // Both shifted points miss as well, so the zone added last answers, however far away it is.
    EXPECT_EQ(Suche(20000, 20000), c);
}

// The corners lie up to 4e9 apart, more than a 32-bit integer holds, and a product of two such
// distances, 1.6e19, is too large even for a signed 64-bit one. A polygon without corners contains
// no point.
TEST(IsPointInPolygonTest, WideCoordinatesDoNotOverflow)
{
    const std::vector<QPoint> riesig = {
        {-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
    EXPECT_TRUE(Materialbestimmung::IsPointInPolygon({0, 0}, riesig));
    EXPECT_FALSE(Materialbestimmung::IsPointInPolygon({1999999999, 1999999999}, riesig));
    EXPECT_FALSE(Materialbestimmung::IsPointInPolygon({0, 0}, {}));
}

// One zone with a load of 2.0 in pressure and 1.0 in suction across the roof. The larger amount,
// 2.0, governs the expected lengths.
class KragarmTest : public ::testing::Test
{
protected:
    KragarmTest()
    {
        zone.SetMaxTragsicherheitsWert_Druck_Lot(2.0);
        zone.SetMaxTragsicherheitsWert_Sog_Lot(-1.0);
    }
    ModelRecords records;
    TKonfBereich zone{records.NewRecord(10000)};
};

TEST_F(KragarmTest, MomentLimitIsTruncatedToTenthsOfAMetre)
{
    // sqrt(2 * 15.455 * 5 / 100 / 2) = 0.879 m
    EXPECT_DOUBLE_EQ(NachweisDEU::KragarmlaengeTragfaehigkeit(zone, 15.455, 3, 5), 0.8);
    // The load along the roof goes with the fourth argument, the load across it with the fifth.
    // Across, 0.879 m is still possible, so the smaller 0.786 m counts and is cut to 0.7.
    zone.SetMaxTragsicherheitsWert_Druck_Par(0.5);
    // sqrt(2 * 15.455 * 1 / 100 / 0.5) = 0.786 m governs
    EXPECT_DOUBLE_EQ(NachweisDEU::KragarmlaengeTragfaehigkeit(zone, 15.455, 1, 5), 0.7);
    // A zone without loads sets no limit, and the answer is infinity, not zero or an error.
    const TKonfBereich leer(records.NewRecord(10000));
    EXPECT_TRUE(std::isinf(NachweisDEU::KragarmlaengeTragfaehigkeit(leer, 15.455, 1, 5)));
}

// A last argument above zero is an overhang to be checked; 0 asks for a search. The utilisation is
// the deflection over the admissible one, 0.1183929 / 0.3333 = 0.3552.
TEST_F(KragarmTest, AGivenOverhangIsCheckedAsGiven)
{
    zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(1.2);
    zone.SetMaxGebrauchstauglichkeitsWert_Sog_Lot(-0.4);
    double auslastung = 0.0;
    // 0.5 m next to a span of 800 mm: T = 27625, f = 0.1183929 cm, a = 0.3333 cm.
    const double L = NachweisDEU::CalcSpannweiteDurchbiegung(zone, auslastung, 800, 15.455, 3, 5, 20, 0.5);
    EXPECT_DOUBLE_EQ(L, 0.5);
    EXPECT_NEAR(auslastung, 0.355178571428571, 1e-12);
    // Never shortened, whatever the utilisation.
    NachweisDEU::CalcSpannweiteDurchbiegung(zone, auslastung, 800, 15.455, 3, 5, 0.01, 2.5);
    EXPECT_GT(auslastung, 1);
}

// The search starts at the 0.8 m of the moment limit and goes down in steps of 0.1 m. Without a
// neighbouring span the utilisation grows with the cube of the length: 0.91875 * (0.8 / 0.7)^3 =
// 1.371.
TEST_F(KragarmTest, TheSearchShortensFromTheMomentLimit)
{
    zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(1.0);
    double auslastung = 0.0;
    // 0.8 m deflects 1.371 times the admissible, 0.7 m 0.919 times.
    const double L = NachweisDEU::CalcSpannweiteDurchbiegung(zone, auslastung, 0, 15.455, 3, 5, 10, 0);
    EXPECT_NEAR(L, 0.7, 1e-12);
    EXPECT_NEAR(auslastung, 0.91875, 1e-12);

    // At a thousand times the load even 0.1 m would reach about 2.68, so no length holds. The
    // answer is then length 0 with the utilisation 9.99 as a mark.
    zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(1000.0);
    EXPECT_EQ(NachweisDEU::CalcSpannweiteDurchbiegung(zone, auslastung, 0, 15.455, 3, 5, 10, 0), 0.0);
    EXPECT_DOUBLE_EQ(auslastung, 9.99);
}

TEST_F(KragarmTest, ZonesWithoutLoadAndProfilesWithoutStiffnessEnd)
{
    double auslastung = 0.0;
    const TKonfBereich leer(records.NewRecord(10000));
    // Nothing limits the overhang: the search starts at its longest length and keeps it.
    EXPECT_DOUBLE_EQ(NachweisDEU::CalcSpannweiteDurchbiegung(leer, auslastung, 1000, 15.455, 3, 5, 10, 0),
                     100);
    EXPECT_EQ(auslastung, 0);
    // With a load but stiffness 0 the deflection has no finite value; the search has to end with
    // the same mark instead of dividing by zero or running on.
    zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(1.0);
    EXPECT_EQ(NachweisDEU::CalcSpannweiteDurchbiegung(zone, auslastung, 1000, 15.455, 3, 5, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(auslastung, 9.99);
    // A given overhang of a profile without stiffness cannot be proved either.
    NachweisDEU::CalcSpannweiteDurchbiegung(zone, auslastung, 1000, 15.455, 3, 5, 0, 0.4);
    EXPECT_DOUBLE_EQ(auslastung, 9.99);
}

// The force is 0.8 * 2.0 * 1.14 = 1.824. Both moments are the product of their arguments over 100,
// 15.455 * 5 / 100 = 0.77275, the value under the root in the moment limit above.
TEST(NachweisDEUTest, SupportForceAndMoments)
{
    EXPECT_DOUBLE_EQ(NachweisDEU::Auflagerkraft(0.8, 2.0), 1.824);
    EXPECT_DOUBLE_EQ(NachweisDEU::KragMomentLot(15.455, 5), 0.77275);
    EXPECT_DOUBLE_EQ(NachweisDEU::KragMomentPar(15.455, 5), 0.77275);
}

} // namespace
