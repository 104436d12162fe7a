// Spanish formulas: the altitude table at every band edge, shape coefficient, cosine, the exposure
// table and the recomputations.
#include "CalcESP_LastParameter.h"
#include "LoadsTestSupport.h"

#include <cmath>

// The tests live in the namespace they test: a unity build sees every test file's names at once.
namespace CalcESP_LastParameter {

TEST(CalcESP, GroundSnowLoadFromTheAltitudeTable)
{
    // A band includes its upper edge: 200 m still reads 0.5 and 201 m reads 0.6, while 0 m is a
    // band of its own (0.3, then 0.5 from 1 m). Where the table ends depends on the zone: Esz1
    // stops at 1600 m, Esz3 at 1800 m and Esz2 at 2200 m. Past that end, below 0 m or without a
    // known zone the result is -1.
    const struct
    {
        TSLZ_E zone;
        std::int32_t altitude;
        double expected;
    } rows[] = {
        {Esz1, 0, 0.3},    {Esz1, 1, 0.5},     {Esz1, 200, 0.5},
        {Esz1, 201, 0.6},  {Esz1, 400, 0.6},   {Esz1, 401, 0.7},
        {Esz1, 1000, 1.7}, {Esz1, 1600, 4.3},  {Esz1, 1601, -1},
        {Esz1, 1700, -1},  {Esz2, 0, 0.4},     {Esz2, 1600, 3.5},
        {Esz2, 1601, 4.6}, {Esz2, 2000, 8.0},  {Esz2, 2200, 8.0},
        {Esz2, 2201, -1},  {Esz3, 1800, 4.0},  {Esz3, 1801, -1},
        {Esz4, 1200, 1.9}, {Esz5, 600, 0.5},   {Esz6, 1800, 9.3},
        {Esz6, 1801, -1},  {Esz7, 0, 0.2},     {Esz7, 3000, 0.2},
        {Esz1, -1, -1},    {EszNone, 100, -1}, {static_cast<TSLZ_E>(8), 100, -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CalcSchneelastAufDemBoden(r.zone, r.altitude), r.expected)
            << "zone " << int(r.zone) << " at " << r.altitude << " m";
}

// The governing pitch decides, as for the cosine: the hip face's on the gable side of a hip roof.
TEST(CalcESP, ShapeCoefficientReadsTheGoverningPitch)
{
    // The coefficient is 1.0 up to 30 degrees, then falls in a straight line to 0 at 60: 45 gives
    // (60 - 45) / 30 = 0.5 and 59 gives 1 / 30. A negative pitch gives -1.
    const struct
    {
        double pitch, expected;
    } rows[] = {{-1, -1}, {0, 1.0}, {30, 1.0}, {45, 0.5}, {59, 1.0 / 30}, {60, 0}, {75, 0}};
    for (const auto& r : rows) {
        EXPECT_DOUBLE_EQ(CalcSchneeFormbeiwert(dtNone, r.pitch, 0), r.expected) << r.pitch;
        // The 70 sits in the argument that must be ignored; if it were read, the flatter rows
        // would get 0. The next call swaps the two.
        EXPECT_DOUBLE_EQ(CalcSchneeFormbeiwert(dtSatteldach, r.pitch, 70), r.expected) << r.pitch;
        EXPECT_DOUBLE_EQ(CalcSchneeFormbeiwert(dtWalmdach_Giebelseite, 70, r.pitch), r.expected) << r.pitch;
    }
}

TEST(CalcESP, CosineOfTheGoverningPitchAndNoneForFlatRoofs)
{
    // cos 60° is 0.5, while the other pitch of 30 would give about 0.87, so mixing up the two
    // arguments fails here.
    for (TDachtyp typ : {dtPultdach, dtTrogdach, dtSatteldach, dtWalmdach_Laengsseite})
        EXPECT_DOUBLE_EQ(CalcSchneeAbminderung(typ, 60, 30), 0.5) << int(typ);
    EXPECT_DOUBLE_EQ(CalcSchneeAbminderung(dtWalmdach_Giebelseite, 30, 60), 0.5);
    // -1 means "no cosine", although cos 0 would be 1, so a caller has to check for it before
    // multiplying.
    EXPECT_EQ(CalcSchneeAbminderung(dtFlachdach, 0, 0), -1);
    EXPECT_EQ(CalcSchneeAbminderung(dtNone, 0, 0), -1);
}

TEST(CalcESP, WindPressureFromZoneCategoryAndHeight)
{
    // The pressure is a zone value times a factor for category and height. A height band includes
    // its upper edge: EgkII has 2.9 at 12 m and 3.0 at 12.01 m. A missing zone, a negative height
    // or one past the table gives -1, but a missing category gives 0; with both missing the zone
    // decides.
    const struct
    {
        TWLZ_E zone;
        TGelaendeESP category;
        double height, expected;
    } rows[] = {
        {EwzB, EgkIII, 3, 0.45 * 1.6}, {EwzB, EgkIII, 3.5, 0.45 * 2.0},  {EwzA, EgkI, 0, 0.42 * 2.2},
        {EwzC, EgkV, 30, 0.52 * 2.0},  {EwzC, EgkIV, 24, 0.52 * 2.4},    {EwzA, EgkII, 24.1, 0.42 * 3.5},
        {EwzA, EgkII, 12, 0.42 * 2.9}, {EwzA, EgkII, 12.01, 0.42 * 3.0}, {EwzB, EgkIII, 31, -1},
        {EwzB, EgkIII, -0.5, -1},      {EwzNone, EgkI, 10, -1},          {EwzB, EgkNone, 10, 0},
        {EwzNone, EgkNone, 10, -1},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(CalcBoeengeschwindigkeitsdruck(r.zone, r.category, r.height), r.expected)
            << int(r.zone) << "/" << int(r.category) << " at " << r.height << " m";
}

class LoadsESP : public ::testing::Test
{
protected:
    LoadRecords records;
    // The view is built from a pointer held by records, so records has to stay declared before it:
    // members are initialised in declaration order.
    TLastParameterESP loads = records.Loads<TLastParameterESP>();
    const THausParameterList& haus = records.haus;
};

TEST_F(LoadsESP, SnowLoadOnTheRoofIsPerSquareMetreOfPlan)
{
    loads.SetSLZ(Esz1);
    loads.SetGelaendehoeheInM(200);
    LastenAbleitung::Schreiben(E, loads, haus);
    // Ground load 0.5 times the coefficient 1.0 of the fixture's 5° roof. The cosine enters with
    // SchneeLastAufDachflaeche, which gives about 0.498.
    EXPECT_DOUBLE_EQ(loads.GetSchneeLast(), 0.5);
    EXPECT_DOUBLE_EQ(loads.SchneeLastAufDachflaeche(), std::cos(5 * M_PI / 180) * 0.5);
    // The lowlands flag, though not the Spanish standard's, scales the exceptional load.
    EXPECT_DOUBLE_EQ(loads.GetaussergewoehnlicheLast(), loads.GetSchneeLast());
    loads.SetNorddeutschesTiefland(true);
    LastenAbleitung::Schreiben(E, loads, haus);
    EXPECT_DOUBLE_EQ(loads.GetaussergewoehnlicheLast(), 2.3 * loads.GetSchneeLast());
}

TEST_F(LoadsESP, AltitudePastTheTableStoresNoNegativeLoad)
{
    loads.SetSLZ(Esz1);
    loads.SetGelaendehoeheInM(1700);
    // Stands for a load left by an earlier site. Schreiben has to overwrite it with 0 when the
    // formula returns -1, not leave it in place.
    loads.SetSchneeLast(2);
    LastenAbleitung::Schreiben(E, loads, haus);
    EXPECT_EQ(loads.GetSchneeLast(), 0);
    EXPECT_EQ(loads.GetaussergewoehnlicheLast(), 0);
}

// The Spanish formulas give no cosine for a flat roof, so no roof load either.
TEST_F(LoadsESP, FlatRoofHasNoSnowLoad)
{
    haus.SetDachtyp(dtFlachdach);
    loads.SetSLZ(Esz2);
    loads.SetSchneeLast(0.7);
    LastenAbleitung::Schreiben(E, loads, haus);
    // The -1 stays visible in the stored cosine, while the loads that depend on it are stored as
    // 0.
    EXPECT_EQ(loads.GetSchneeAbminderung(), -1);
    EXPECT_EQ(loads.GetSchneeLast(), 0);
    EXPECT_EQ(loads.GetaussergewoehnlicheLast(), 0);
}

TEST_F(LoadsESP, WindWithoutResultStoresZero)
{
    loads.SetWLZ(EwzB);
    loads.SetGelaendekategorie(EgkIII);
    // The house record holds millimetres and the formula takes metres: 3500 becomes 3.5 m, past
    // the 3 m edge, so the pressure is 0.45 * 2.0 = 0.9.
    haus.SetGebaeudehoehe(3500);
    LastenAbleitung::Schreiben(E, loads, haus);
    EXPECT_DOUBLE_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0.9);
    // 31 m lies beyond the table, so the 0.9 of the first run has to be replaced by 0.
    haus.SetGebaeudehoehe(31000);
    LastenAbleitung::Schreiben(E, loads, haus);
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0);
}

} // namespace CalcESP_LastParameter
