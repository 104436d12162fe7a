// German formulas: ground snow load at every zone's lower limit, shape coefficient and cosine by
// roof type, the peak velocity pressure at the band edges, postal-code zones and the two
// recomputations of the load record.
#include "CalcDEU_LastParameter.h"
#include "LoadsTestSupport.h"

#include <cmath>

// The tests live in the namespace they test: a unity build sees every test file's names at once.
namespace CalcDEU_LastParameter {

TEST(CalcDEU, GroundSnowLoadByZoneAndAltitude)
{
    const struct
    {
        TSLZ_D zone;
        std::int32_t altitude;
        double expected, tolerance;
    } rows[] = {
        {sz1, 0, 0.65, 0},          {sz1, 400, 0.65, 0},
        {sz1, 401, 0.6511, 1e-4},   {sz1a, 0, 0.81, 0},
        {sz1a, 400, 0.8118, 1e-4},  {sz2, 0, 0.85, 0},
        {sz2, 500, 1.6045, 1e-4},   {sz2a, 0, 1.06, 0},
        {sz2a, 1000, 5.6844, 1e-4}, {sz3, 0, 1.10, 0},
        {sz3, 500, 2.374, 1e-3},    {sz3, 1000, 6.8575, 1e-4},
        {szNone, 500, -1, 0},       {static_cast<TSLZ_D>(6), 500, -1, 0},
    };
    for (const auto& r : rows)
        ExpectValue(CalcSchneelastAufDemBoden(r.zone, r.altitude), r.expected, r.tolerance,
                    qPrintable(QStringLiteral("zone %1 at %2 m").arg(r.zone).arg(r.altitude)));
}

TEST(CalcDEU, ShapeCoefficientAndCosineByRoofType)
{
    const struct
    {
        TDachtyp typ;
        double pitch, hipPitch, mu, cosinePitch;
    } rows[] = {
        {dtSatteldach, 30, 50, 0.8, 30},
        {dtSatteldach, 45, 10, 0.4, 45},
        {dtPultdach, 60, 0, 0, 60},
        {dtWalmdach_Laengsseite, 61, 0, 0, 61},
        {dtFlachdach, 0, 40, 0.8, 0},
        {dtTrogdach, 75, 0, 1.6, 75},
        {dtWalmdach_Giebelseite, 20, 45, 0.4, 45},
    };
    for (const auto& r : rows) {
        const QString row = QStringLiteral("type %1 pitch %2").arg(r.typ).arg(r.pitch);
        EXPECT_NEAR(CalcSchneeFormbeiwert(r.typ, r.pitch, r.hipPitch), r.mu, 1e-12) << qPrintable(row);
        EXPECT_NEAR(CalcSchneeAbminderung(r.typ, r.pitch, r.hipPitch), std::cos(r.cosinePitch * M_PI / 180),
                    1e-12)
            << qPrintable(row);
    }
    EXPECT_EQ(CalcSchneeFormbeiwert(dtNone, 20, 20), -1);
    EXPECT_EQ(CalcSchneeAbminderung(dtNone, 20, 20), -1);
    EXPECT_EQ(CalcSchneeFormbeiwert(static_cast<TDachtyp>(9), 20, 20), -1);
}

TEST(CalcDEU, PeakVelocityPressureTakesTheSmallerOfTableAndProfile)
{
    const struct
    {
        TWLZ_D zone;
        double height, expected, tolerance;
    } rows[] = {
        {wz2, 10, 0.65, 0},        {wz1, 5, 0.48, 0},
        {wz1, 0, 0.48, 0},         {wz1, -3, 0.48, 0},
        {wz1, 7.5, 0.4891, 1e-4},  {wz1, 18, 0.65, 0},
        {wz1, 25, 0.75, 0},        {wz1, 26, 0.7747, 1e-4},
        {wz1, 300, 1.5201, 1e-4},  {wz1, 300.5, -1, 0},
        {wz2a, 4, 0.702, 1e-12},   {wz3a, 50, 1.6694, 1e-4},
        {wz4, 18.5, 1.1953, 1e-4}, {wz4a, 51, 1.9843, 1e-4},
        {wz4b, 2, 1.064, 1e-12},   {wz4b, 10, 1.40, 0},
        {wz4b, 12, 1.5073, 1e-4},  {wz4b, 300, 2.6 * 0.56 * std::pow(30, 0.19), 1e-12},
        {wzNone, 10, -1, 0},       {static_cast<TWLZ_D>(9), 10, -1, 0},
    };
    for (const auto& r : rows)
        ExpectValue(CalcBoeengeschwindigkeitsdruck(r.zone, r.height), r.expected, r.tolerance,
                    qPrintable(QStringLiteral("zone %1 at %2 m").arg(r.zone).arg(r.height)));
}

TEST(CalcDEU, ZonesOfAPostalCodeComeFromItsFirstRow)
{
    TPLZList liste;
    const auto add = [&](const char* plz, const char* slz, const char* wlz, bool fussnote) {
        const TPLZBereich row = liste.addItem();
        row.SetPLZ(QString::fromLatin1(plz));
        row.SetSLZ(QString::fromLatin1(slz));
        row.SetWLZ(QString::fromLatin1(wlz));
        row.SetFussnote3(fussnote);
    };
    add("26506", "2", "4b", true);
    add("70173", "1a", "2a", false);
    add("70173", "3", "4", true);
    add("80331", "x", "5", true);

    bool lowlands = false;
    EXPECT_EQ(GetSLZByPLZ(QStringLiteral("26506"), liste, lowlands), sz2);
    EXPECT_TRUE(lowlands);
    EXPECT_EQ(GetWLZByPLZ(QStringLiteral("26506"), liste), wz4b);
    EXPECT_EQ(GetSLZByPLZ(QStringLiteral("70173"), liste, lowlands), sz1a);
    EXPECT_FALSE(lowlands);
    EXPECT_EQ(GetWLZByPLZ(QStringLiteral("70173"), liste), wz2a);
    // Unknown zone texts give no zone; the lowlands flag still comes from the row.
    EXPECT_EQ(GetSLZByPLZ(QStringLiteral("80331"), liste, lowlands), szNone);
    EXPECT_TRUE(lowlands);
    EXPECT_EQ(GetWLZByPLZ(QStringLiteral("80331"), liste), wzNone);
    // Exact match only: no trimming, no prefix.
    for (const char* code : {" 70173", "7017", "99999", ""}) {
        lowlands = true;
        EXPECT_EQ(GetSLZByPLZ(QString::fromLatin1(code), liste, lowlands), szNone) << code;
        EXPECT_FALSE(lowlands) << code;
        EXPECT_EQ(GetWLZByPLZ(QString::fromLatin1(code), liste), wzNone) << code;
    }
}

class LoadsDEU : public ::testing::Test
{
protected:
    LoadRecords records;
    TLastParameter loads = records.Loads<TLastParameter>();
    const THausParameterList& haus = records.haus;
};

TEST_F(LoadsDEU, SnowStoresAllValuesAndTheLowlandsLoad)
{
    loads.SetSLZ(sz2);
    loads.SetGelaendehoeheInM(500);
    loads.SetNorddeutschesTiefland(true);
    LastenAbleitung::Schreiben(D, loads, haus);
    const double sk = CalcSchneelastAufDemBoden(sz2, 500);
    EXPECT_EQ(loads.GetSchneelastAufDemBoden(), sk);
    EXPECT_EQ(loads.GetSchneeFormbeiwert(), 0.8);
    EXPECT_DOUBLE_EQ(loads.GetSchneeAbminderung(), std::cos(5 * M_PI / 180));
    EXPECT_DOUBLE_EQ(loads.GetaussergewoehnlicheLast(), 2.3 * sk * 0.8);
    EXPECT_DOUBLE_EQ(loads.GetSchneeLast(), 0.8 * sk);

    loads.SetNorddeutschesTiefland(false);
    LastenAbleitung::Schreiben(D, loads, haus);
    EXPECT_EQ(loads.GetaussergewoehnlicheLast(), 0);
}

TEST_F(LoadsDEU, HipRoofOnTheGableSideTakesTheHipPitch)
{
    haus.SetDachtyp(dtWalmdach_Giebelseite);
    haus.SetDachneigung(10);
    haus.SetGiebelneigung(45);
    loads.SetSLZ(sz1);
    LastenAbleitung::Schreiben(D, loads, haus);
    EXPECT_NEAR(loads.GetSchneeFormbeiwert(), 0.4, 1e-12);
    EXPECT_NEAR(loads.GetSchneeAbminderung(), std::cos(M_PI / 4), 1e-12);
    EXPECT_NEAR(loads.GetSchneeLast(), 0.4 * 0.65, 1e-12);
}

// A roof without a type has no roof snow load, whatever an earlier roof left.
TEST_F(LoadsDEU, RoofWithoutTypeHasNoRoofSnowLoad)
{
    haus.SetDachtyp(dtNone);
    loads.SetSLZ(sz1);
    loads.SetSchneeLast(1.25);
    loads.SetNorddeutschesTiefland(true);
    LastenAbleitung::Schreiben(D, loads, haus);
    EXPECT_EQ(loads.GetSchneelastAufDemBoden(), 0.65);
    EXPECT_EQ(loads.GetSchneeFormbeiwert(), -1);
    EXPECT_EQ(loads.GetSchneeLast(), 0);
    EXPECT_EQ(loads.GetaussergewoehnlicheLast(), 0);
}

TEST_F(LoadsDEU, NoZoneStoresNoNegativeLoad)
{
    loads.SetSLZ(szNone);
    loads.SetNorddeutschesTiefland(true);
    loads.SetSchneeLast(1.25);
    loads.SetaussergewoehnlicheLast(3);
    LastenAbleitung::Schreiben(D, loads, haus);
    // A ground snow load that could not be computed is stored as no load, not as -1; so are the
    // roof and the exceptional load (not -0.8), whatever was stored.
    EXPECT_EQ(loads.GetSchneelastAufDemBoden(), 0);
    EXPECT_EQ(loads.GetSchneeLast(), 0);
    EXPECT_EQ(loads.GetaussergewoehnlicheLast(), 0);
}

// The pressure of the zone at the building height and the altitude; none above 300 m or without a
// zone, whatever an earlier zone left.
TEST_F(LoadsDEU, WindFollowsZoneHeightAndAltitude)
{
    haus.SetGebaeudehoehe(10000);
    loads.SetWLZ(wz2);
    LastenAbleitung::Schreiben(D, loads, haus);
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0.65);
    loads.SetGelaendehoeheInM(1000);
    LastenAbleitung::Schreiben(D, loads, haus);
    EXPECT_NEAR(loads.GetBoeengeschwindigkeitsdruck(), 0.78, 1e-12);

    haus.SetGebaeudehoehe(300500);
    loads.SetWLZ(wz3);
    LastenAbleitung::Schreiben(D, loads, haus);
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0);
    haus.SetGebaeudehoehe(10000);
    loads.SetWLZ(wzNone);
    LastenAbleitung::Schreiben(D, loads, haus);
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0);
}

} // namespace CalcDEU_LastParameter
