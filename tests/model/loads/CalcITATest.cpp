// Italian formulas: ground snow load, shape coefficient, snow exposure, basic velocity, the
// exposure category rules and the recomputations.
#include "CalcITA_LastParameter.h"
#include "LoadsTestSupport.h"

#include <cmath>

// The tests live in the namespace they test: a unity build sees every test file's names at once.
namespace CalcITA_LastParameter {

TEST(CalcITA, GroundSnowLoadByZoneAndAltitude)
{
    // Up to 200 m the load is constant and compared with tolerance 0; the values above it are
    // rounded, hence 1e-4. The two ranges do not meet exactly: Isz1a has 1.50 at 200 m and 1.4960
    // at 201 m. Altitudes of -1 and 1501 m give -1, while 0 and 1500 m are still valid.
    const struct
    {
        TSLZ_I zone;
        std::int32_t altitude;
        double expected, tolerance;
    } rows[] = {
        {Isz1a, 0, 1.50, 0},         {Isz1a, 200, 1.50, 0}, {Isz1a, 201, 1.4960, 1e-4},
        {Isz1a, 578, 2.2662, 1e-4},  {Isz1a, 1501, -1, 0},  {Isz1a, -1, -1, 0},
        {Isz1b, 1500, 9.7315, 1e-4}, {Isz2, 200, 1.00, 0},  {Isz3, 0, 0.60, 0},
        {Isz3, 1000, 2.7143, 1e-4},  {IszNone, 100, -1, 0},
    };
    for (const auto& r : rows)
        ExpectValue(CalcSchneelastAufDemBoden(r.zone, r.altitude), r.expected, r.tolerance,
                    qPrintable(QStringLiteral("zone %1 at %2 m").arg(r.zone).arg(r.altitude)));
}

TEST(CalcITA, ShapeAndExposureCoefficients)
{
    // The coefficient is 0.8 up to 30 degrees, then linear down to 0 at 60: 45 gives 0.8 * (60 -
    // 45) / 30 = 0.4. Steeper roofs stay at 0 and a negative pitch gives -1.
    const struct
    {
        double pitch, expected;
    } rows[] = {{-0.5, -1}, {0, 0.8}, {30, 0.8}, {45, 0.4}, {60, 0}, {90, 0}};
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(CalcSchneeFormbeiwert(dtSatteldach, r.pitch, 0), r.expected) << r.pitch;
    EXPECT_EQ(GetUmgebungsbeiwert(Isu1), 0.9);
    EXPECT_EQ(GetUmgebungsbeiwert(Isu2), 1.0);
    EXPECT_EQ(GetUmgebungsbeiwert(Isu3), 1.1);
    // A missing exposure gives -1, not a neutral 1.0, so SnowNeedsTheExposure expects no roof load
    // until one is set.
    EXPECT_EQ(GetUmgebungsbeiwert(IsuNone), -1);
    EXPECT_EQ(CalcSchneeAbminderung(dtFlachdach, 0, 0), -1);
}

TEST(CalcITA, BasicVelocityRisesAboveTheZonesAltitude)
{
    // Iwz3 climbs from 27 at 500 m to 33 at 800 m, which is 0.02 per metre, while Iwz8 has 30 at
    // both 1400 and 1500 m. 1500 m is still valid; 1501 m, -1 m and a missing zone give -1.
    const struct
    {
        TWLZ_I zone;
        std::int32_t altitude;
        double expected;
    } rows[] = {
        {Iwz3, 500, 27},  {Iwz3, 800, 33},  {Iwz2, 1000, 28.75}, {Iwz8, 1400, 30}, {Iwz8, 1500, 30},
        {Iwz1, 1500, 30}, {Iwz1, 1501, -1}, {Iwz1, -1, -1},      {IwzNone, 0, -1},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(GetVb(r.zone, r.altitude), r.expected) << int(r.zone) << " at " << r.altitude;
}

TEST(CalcITA, ExposureCategoryRules)
{
    // The result is a category from 1 to 5, or 0 for none. A distance limit belongs to the nearer
    // band: Iwz1 with IgkA has 4 at 30000 and 5 at 30001. Negative distances can be valid: Iwz7
    // with IgkD has 1 at -501 and 2 at -500. Altitude can override the distance: Iwz1 with IgkC at
    // distance -1 gives 0 at altitude 0 but 4 at 501 m.
    const struct
    {
        TWLZ_I zone;
        TGelaendeITA klasse;
        std::int32_t distance, altitude;
        int expected;
    } rows[] = {
        {Iwz1, IgkD, 5000, 600, 3}, {Iwz1, IgkD, 5000, 800, 4}, {Iwz1, IgkD, -10, 0, 1},
        {Iwz2, IgkD, 5000, 800, 3}, {Iwz1, IgkA, 30000, 0, 4},  {Iwz1, IgkA, 30001, 0, 5},
        {Iwz1, IgkA, -1, 0, 5},     {Iwz4, IgkB, 0, 0, 3},      {Iwz4, IgkB, 40000, 0, 4},
        {Iwz1, IgkC, 10000, 0, 2},  {Iwz1, IgkC, 10001, 0, 3},  {Iwz1, IgkC, -1, 0, 0},
        {Iwz1, IgkC, -1, 501, 4},   {Iwz5, IgkC, 0, 0, 3},      {Iwz5, IgkC, 0, 501, 4},
        {Iwz6, IgkA, 10000, 0, 3},  {Iwz6, IgkA, 10001, 0, 4},  {Iwz6, IgkA, 30001, 0, 5},
        {Iwz6, IgkA, 0, 501, 5},    {Iwz6, IgkB, 20000, 0, 3},  {Iwz6, IgkB, 0, 600, 4},
        {Iwz6, IgkC, 10001, 0, 3},  {Iwz6, IgkC, 0, 501, 4},    {Iwz6, IgkD, 10001, 0, 2},
        {Iwz6, IgkD, 0, 501, 3},    {Iwz7, IgkD, -501, 0, 1},   {Iwz7, IgkD, -500, 0, 2},
        {Iwz7, IgkD, 0, 0, 2},      {Iwz7, IgkD, 1, 0, 3},      {Iwz8, IgkD, 1, 0, 2},
        {Iwz8, IgkA, 1, 0, 4},      {Iwz7, IgkC, 1, 0, 3},      {Iwz9, IgkB, 99999, 1400, 1},
        {Iwz3, IgkNone, 0, 0, 0},   {IwzNone, IgkA, 0, 0, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(GetExpositionskategorie(r.zone, r.klasse, r.distance, r.altitude), r.expected)
            << int(r.zone) << "/" << int(r.klasse) << " d " << r.distance << " A " << r.altitude;
}

TEST(CalcITA, PeakVelocityPressure)
{
    // Category I below its minimum height of 2 m is taken at 2 m.
    EXPECT_NEAR(CalcBoeengeschwindigkeitsdruck(Iwz9, IgkA, 0, 0, 1), 1.1311, 1e-4);
    EXPECT_DOUBLE_EQ(CalcBoeengeschwindigkeitsdruck(Iwz9, IgkA, 0, 0, 1),
                     CalcBoeengeschwindigkeitsdruck(Iwz9, IgkA, 0, 0, 2));
    // Mind the argument order: altitude comes before distance here, the reverse of
    // GetExpositionskategorie. This site is 800 m up at distance 40000.
    EXPECT_NEAR(CalcBoeengeschwindigkeitsdruck(Iwz3, IgkB, 800, 40000, 10), 1.2137, 1e-4);
    EXPECT_EQ(CalcBoeengeschwindigkeitsdruck(Iwz3, IgkB, 1501, 40000, 10), -1);
    // At distance -1, Iwz1 with IgkC has category 0, so there is no profile to evaluate and the
    // result is -1.
    EXPECT_EQ(CalcBoeengeschwindigkeitsdruck(Iwz1, IgkC, 0, -1, 10), -1);
    // These three take the category number that GetExpositionskategorie returns, not the terrain
    // class.
    EXPECT_EQ(GetKr(1), 0.17);
    EXPECT_EQ(GetZ0(5), 0.70);
    EXPECT_EQ(GetZmin(4), 8);
}

// gtest builds a new fixture object for each test, so a load stored by one test cannot reach
// another. Tests about leftovers therefore have to store them first.
class LoadsITA : public ::testing::Test
{
protected:
    LoadRecords records;
    TLastParameterITA loads = records.Loads<TLastParameterITA>();
    const THausParameterList& haus = records.haus;
};

// Without a snow exposure there is no roof load, whatever was stored.
TEST_F(LoadsITA, SnowNeedsTheExposure)
{
    // The altitude keeps its initial value, at which Isz3 has its constant load of 0.60.
    loads.SetSLZ(Isz3);
    loads.SetSchneeLast(0.3);
    LastenAbleitung::Schreiben(I, loads, haus);
    EXPECT_EQ(loads.GetSchneeLast(), 0);
    loads.SetUmgebung(Isu3);
    LastenAbleitung::Schreiben(I, loads, haus);
    // Shape coefficient of the 5° roof, ground load and exposure: 0.528.
    EXPECT_DOUBLE_EQ(loads.GetSchneeLast(), 0.8 * 0.6 * 1.1);
    // The zone is removed after a valid load was stored, so the 0.528 has to be cleared too.
    loads.SetSLZ(IszNone);
    LastenAbleitung::Schreiben(I, loads, haus);
    EXPECT_EQ(loads.GetSchneeLast(), 0);
    EXPECT_EQ(loads.GetaussergewoehnlicheLast(), 0);
}

TEST_F(LoadsITA, WindWithoutResultStoresZero)
{
    loads.SetWLZ(Iwz9);
    loads.SetGelaendekategorie(IgkA);
    // 2000 mm is 2 m, so the 1.1311 of the formula test applies. The distance is not set: Iwz9 has
    // category 1 at distance 0 and at 99999 in the tests above.
    haus.SetGebaeudehoehe(2000);
    LastenAbleitung::Schreiben(I, loads, haus);
    EXPECT_NEAR(loads.GetBoeengeschwindigkeitsdruck(), 1.1311, 1e-4);
    // Above 1500 m there is no basic velocity, so the formula's -1 has to end up as 0 in the
    // record.
    loads.SetGelaendehoeheInM(1600);
    LastenAbleitung::Schreiben(I, loads, haus);
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0);
}

} // namespace CalcITA_LastParameter
