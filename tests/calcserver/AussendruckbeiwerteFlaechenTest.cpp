// Plan areas, standard areas, zone dimensions and the lengths b and e of every roof form.
#include "DachformFixture.h"

#include <cmath>
#include <numbers>

namespace {
double Cos(double grad)
{
    // std::cos takes radians, so the pitch in degrees is scaled by pi / 180 first.
    return std::cos(grad * std::numbers::pi / 180.0);
}

// Adds plan areas without checking them: the listed members must not overlap, and a member the
// roof form lacks would add its -1 marker to the sum instead of raising an error.
double Summe(const TAussendruckbeiwerteAllgemein& o, std::initializer_list<TDachBereich> teile)
{
    double s = 0.0;
    for (TDachBereich b : teile)
        s += o.getFlaecheGrundriss(b);
    return s;
}

TEST(AussendruckbeiwerteFlaechen, LengthsBAndE)
{
    // One row per form and building height with the lengths expected back. In every row e is the
    // smaller of b and twice the height: at 6000, e1 = min(12600, 12000) = 12000 and e2 =
    // min(9000, 12000) = 9000. The row with 6300 covers the tie, where 2 * 6300 equals b1.
    struct Fall
    {
        Dachform form;
        double hoehe;
        double b1, b2, e1, e2;
    };
    const Fall faelle[] = {
        {Dachform::Sattel, 6000, 12600, 9000, 12000, 9000}, {Dachform::Trog, 6000, 12600, 9000, 12000, 9000},
        {Dachform::Walm, 6000, 12600, 9000, 12000, 9000},   {Dachform::Pult, 6000, 12600, 8900, 12000, 8900},
        {Dachform::Sattel, 3000, 12600, 9000, 6000, 6000},  {Dachform::Pult, 4000, 12600, 8900, 8000, 8000},
        {Dachform::Walm, 6300, 12600, 9000, 12600, 9000},
    };
    for (const Fall& f : faelle) {
        TParameter p = Beispielhaus(30);
        p.Gebaudehoehe = f.hoehe;
        auto o = Erzeuge(f.form, p);
        EXPECT_EQ(o->getB1(), f.b1) << int(f.form);
        EXPECT_EQ(o->getB2(), f.b2) << int(f.form);
        EXPECT_EQ(o->getE1(), f.e1) << int(f.form) << " " << f.hoehe;
        EXPECT_EQ(o->getE2(), f.e2) << int(f.form) << " " << f.hoehe;
    }
}

TEST(AussendruckbeiwerteFlaechen, GableZonesCoverTheQuarter)
{
    for (Dachform form : {Dachform::Sattel, Dachform::Trog}) {
        auto o = Erzeuge(form, 30);
        // V1 and V3 are unions of finer areas, so their plan areas must match the sum of the
        // parts, while V1 to V4 together fill a quarter of the plan, 6300 by 4500.
        EXPECT_NEAR(o->getFlaecheGrundriss(V1), Summe(*o, {B1, B2, B10, B11}), 1e-6);
        EXPECT_NEAR(o->getFlaecheGrundriss(V3), Summe(*o, {B5, B6, B7}), 1e-6);
        EXPECT_NEAR(Summe(*o, {V1, V2, V3, V4}), 12600.0 / 2 * 9000.0 / 2, 1e-6);
        // Inner part and overhang strip make up their area.
        for (TDachBereich b : {B3, B4, B5, B6, B7, B8, B9}) {
            // Relies on the enumerator order: each area is directly followed by its inner part and
            // then its overhang strip. Inserting or reordering members of TDachBereich breaks this
            // arithmetic.
            const auto innen = static_cast<TDachBereich>(b + 1);
            const auto rand = static_cast<TDachBereich>(b + 2);
            EXPECT_NEAR(o->getFlaecheGrundriss(innen) + o->getFlaecheGrundriss(rand),
                        o->getFlaecheGrundriss(b), 1e-6)
                << int(b);
        }
    }
}

TEST(AussendruckbeiwerteFlaechen, GablePlanAreasOfTheSampleHouse)
{
    auto o = Erzeuge(Dachform::Sattel, 30);
    // b1 = 12600, b2 = 9000, e1 = 12000, e2 = 9000, 500 mm eaves and 300 mm verge overhang.
    EXPECT_DOUBLE_EQ(o->getFlaecheGrundriss(B1), 1800.0 * 2100.0);
    // The zone is e1 / 10 = 1200 deep; taking off the 500 eaves overhang leaves 700 for the inner
    // part.
    EXPECT_DOUBLE_EQ(o->getFlaecheGrundriss(B3I), 1800.0 * 700.0);
    // The corner's overhang is L-shaped. The verge strip takes the full depth, 1200 * 300, so the
    // eaves strip only runs over 900 - 300 = 600 and the shared corner is not counted twice.
    EXPECT_DOUBLE_EQ(o->getFlaecheGrundriss(B6R), 500.0 * 600.0 + 1200.0 * 300.0);
    // Half of b1 - e1 / 2 is (12600 - 6000) / 2 = 3300, times the depth of 1200 gives 3960000.
    EXPECT_DOUBLE_EQ(o->getFlaecheGrundriss(V2), 3960000.0);
    EXPECT_DOUBLE_EQ(o->getFlaecheGrundriss(V4), 900.0 * 2250.0);
    EXPECT_DOUBLE_EQ(o->getFlaecheReal(V1), o->getFlaecheGrundriss(V1) / Cos(30));
}

// For V1 the Abmessung getters span the whole roof, with the edge zone taken off at both ends,
// whereas Breite and Laenge cover one quarter: 10800 against 5400 along the eaves, 6600 against
// 3300 across.
TEST(AussendruckbeiwerteFlaechen, GableDimensions)
{
    auto o = Erzeuge(Dachform::Sattel, 30);
    EXPECT_DOUBLE_EQ(o->getAbmessungTraufseite(V1), 12600 - 1800);
    EXPECT_DOUBLE_EQ(o->getAbmessungOrtseite(V1), 9000 - 2400);
    EXPECT_DOUBLE_EQ(o->getBreiteDachbereich(V1), 4500 - 1200);
    EXPECT_DOUBLE_EQ(o->getLaengeDachbereich(V1), 6300 - 900);
    EXPECT_DOUBLE_EQ(o->getAbmessungTraufseite(V2), 12600 - 6000);
    // The width of V3 is a mean value: its plan area divided by e1 / 4 = 3000.
    EXPECT_DOUBLE_EQ(o->getBreiteDachbereich(V3), o->getFlaecheGrundriss(V3) / 3000);
    EXPECT_DOUBLE_EQ(o->getAbmessungOrtseite(V4), 9000 - 4500);
    EXPECT_DOUBLE_EQ(o->getLaengeDachbereich(V4), 900);
}

TEST(AussendruckbeiwerteFlaechen, GableStandardAreas)
{
    auto o = Erzeuge(Dachform::Sattel, 30);
    // Standard areas come from e and b alone, without overhangs: a strip e1 / 10 = 1200 deep and
    // e1 / 4 = 3000 long gives 3600000.
    EXPECT_DOUBLE_EQ(o->getFlaecheDin(0), 12000.0 * 3000 / 10);
    EXPECT_DOUBLE_EQ(o->getFlaecheDin(1), 12000.0 * (12600 - 6000) / 10);
    EXPECT_DOUBLE_EQ(o->getFlaecheDin(12), 12000.0 * 12600 / 10);
    EXPECT_DOUBLE_EQ(o->getFlaecheDin(13), 4500.0 * (12600 - 4500));
    for (int i = 6; i <= 10; ++i)
        EXPECT_EQ(o->getFlaecheDin(i), 0.0) << i;
    // The index depends on the wind direction as well as the area, and selects the entry to read
    // with getFlaecheDin.
    EXPECT_EQ(o->getFlaechenIndex(B6, wr0), 0);
    EXPECT_EQ(o->getFlaechenIndex(B11, wr180), 12);
    EXPECT_EQ(o->getFlaechenIndex(B8, wr270), 4);
    EXPECT_EQ(o->getFlaechenIndex(B3, wr90), 13);
}

TEST(AussendruckbeiwerteFlaechen, GableOddGeometryIsAppliedAsWritten)
{
    // No height: e vanishes, the eaves strip V2 has no plan area and its weighted value is 0.
    TParameter p = Beispielhaus(30);
    p.Gebaudehoehe = 0;
    TADBWSatteldach o(p);
    EXPECT_EQ(o.getFlaecheGrundriss(V2), 0.0);
    // An exact comparison with 0 also rules out NaN, which a weighted mean over a zero area would
    // otherwise produce by 0 / 0.
    EXPECT_EQ(o.getMaxCpeValueInterpoliert(V2), 0.0);
    EXPECT_EQ(o.getMinCpeValueInterpoliert(V2), 0.0);
    EXPECT_LT(o.getFlaecheGrundriss(B6R), 0.0); // the overhang is wider than the corner zone
}

TEST(AussendruckbeiwerteFlaechen, MonoPitchZonesCoverTheHalf)
{
    auto o = Erzeuge(Dachform::Pult, 30);
    // This form is symmetric about one axis only, so the zones fill half the plan, 6300 by the
    // full 8900.
    EXPECT_NEAR(Summe(*o, {V1, V2, V3, V4, V5, V6}), 12600.0 / 2 * 8900.0, 1e-6);
    EXPECT_NEAR(o->getFlaecheGrundriss(V5), Summe(*o, {B9, B10, B11}), 1e-6);
    for (TDachBereich b : {B3, B4, B5, B6, B7, B8, B9, B10, B11, B12, B13}) {
        const auto innen = static_cast<TDachBereich>(b + 1);
        const auto rand = static_cast<TDachBereich>(b + 2);
        EXPECT_NEAR(o->getFlaecheGrundriss(innen) + o->getFlaecheGrundriss(rand), o->getFlaecheGrundriss(b),
                    1e-6)
            << int(b);
    }
    // Members without an area on this form return -1, so callers have to test for it before
    // summing or dividing.
    for (TDachBereich b : {B1I, B1R, B2I, B2R, V7, Vnone})
        EXPECT_EQ(o->getFlaecheGrundriss(b), -1.0) << int(b);
}

// Queries that don't apply answer with a marker instead of throwing, and the marker differs by
// getter: 0 for dimensions, -1 for indices. The same member can be valid for one wind direction
// only, as B3I is under wr90 but not under wr0.
TEST(AussendruckbeiwerteFlaechen, MonoPitchAcceptsAnyMember)
{
    auto o = Erzeuge(Dachform::Pult, 30);
    EXPECT_DOUBLE_EQ(o->getFlaecheReal(B8), o->getFlaecheGrundriss(B8) / Cos(30));
    EXPECT_DOUBLE_EQ(o->getFlaecheReal(V1), o->getFlaecheGrundriss(V1) / Cos(30));
    EXPECT_EQ(o->getAbmessungTraufseite(B1), 0.0);
    EXPECT_EQ(o->getLaengeDachbereich(Vnone), 0.0);
    EXPECT_EQ(o->getIndexCpe10ForBereich(wr0, V1), -1);
    EXPECT_EQ(o->getFlaechenIndex(B3I, wr0), -1);
    EXPECT_EQ(o->getFlaechenIndex(B3I, wr90), 10);
    EXPECT_NO_THROW(o->setMinMaxcR(B1, wr0));
    EXPECT_EQ(o->getcR1(), 0.0);
    EXPECT_EQ(o->getcR2(), 0.0);
}

TEST(AussendruckbeiwerteFlaechen, MonoPitchDimensionsAndStandardAreas)
{
    auto o = Erzeuge(Dachform::Pult, 30);
    // b1 = 12600, b2 = 8900, e1 = 12000, e2 = 8900.
    EXPECT_DOUBLE_EQ(o->getBreiteDachbereich(V1), 8900 - 2400);
    EXPECT_DOUBLE_EQ(o->getAbmessungOrtseite(V4), 8900 - 4450);
    EXPECT_DOUBLE_EQ(o->getBreiteDachbereich(V5), o->getFlaecheGrundriss(V5) / 3000);
    EXPECT_DOUBLE_EQ(o->getLaengeDachbereich(V6), 6300 - 3000);
    EXPECT_DOUBLE_EQ(o->getFlaecheDin(3), o->getFlaecheDin(0));
    // b2 less one strip of e1 / 10, over the full b1: 7700 * 12600.
    EXPECT_DOUBLE_EQ(o->getFlaecheDin(5), (8900.0 - 1200) * 12600);
    EXPECT_DOUBLE_EQ(o->getFlaecheDin(7), 2225.0 * 890);
    EXPECT_DOUBLE_EQ(o->getFlaecheDin(10), (12600.0 - 4450) * 8900);
    EXPECT_EQ(o->getFlaechenIndex(B9, wr270), 6);
    EXPECT_EQ(o->getFlaechenIndex(B7, wr270), 7);
    EXPECT_EQ(o->getFlaechenIndex(B12, wr180), 4);
}

TEST(AussendruckbeiwerteFlaechen, HipZonesCoverTheQuarter)
{
    // The second pair drives the hip line past mid-length: t = 4500 * tan 45 / tan 30 is about
    // 7794, more than half of b1, 6300. Only the first element names std::pair; the others convert
    // to it.
    for (auto [neigung, giebel] : {std::pair{30.0, 45.0}, {45.0, 30.0}, {15.0, 60.0}, {5.0, 75.0}}) {
        auto o = Erzeuge(Dachform::Walm, neigung, giebel);
        EXPECT_NEAR(Summe(*o, {V1, V2, V3, V4, V5, V6}), 12600.0 / 2 * 9000.0 / 2, 1e-5)
            << neigung << " " << giebel;
        EXPECT_NEAR(o->getFlaecheGrundriss(B4I) + o->getFlaecheGrundriss(B4R), o->getFlaecheGrundriss(B4),
                    1e-6);
    }
}

TEST(AussendruckbeiwerteFlaechen, HipPlanAreasOfTheSampleHouse)
{
    auto o = Erzeuge(Dachform::Walm, 45, 45);
    // H = 4500, t = 4500, s = 1, p3 = 1200, p4 = 4500, C = 2250, F0 = 900.
    const double flaecheB3 = 4500.0 * 1200 - 12000.0 * 12000 / 200; // C >= F0 and e1/10 > F0
    EXPECT_NEAR(o->getFlaecheGrundriss(B3), flaecheB3, 1e-6);
    EXPECT_NEAR(o->getFlaecheGrundriss(B3R), 4500.0 * 500 - 500.0 * 500 / 2, 1e-6);
    // B3 and B4 share one L-shaped corner of 3600 * 1200 + 900 * 2250 = 6345000, split by the hip
    // line, so B4 is what B3 leaves: 1665000.
    EXPECT_NEAR(o->getFlaecheGrundriss(B4), 3600.0 * 1200 + 9000.0 * 2250 / 10 - flaecheB3, 1e-6);
    EXPECT_NEAR(o->getFlaecheGrundriss(B5), 900.0 * 2250, 1e-6);
    EXPECT_NEAR(o->getFlaecheGrundriss(B9), 1200.0 * 1200 / 4, 1e-6);
    EXPECT_NEAR(o->getFlaecheGrundriss(V1), 1800.0 * (4500 - 600 - 1200), 1e-6);
    EXPECT_EQ(o->getFlaecheGrundriss(B6I), -1.0);
    EXPECT_EQ(o->getFlaecheGrundriss(B6R), -1.0);
    EXPECT_EQ(o->getFlaecheGrundriss(Vnone), -1.0);
}

TEST(AussendruckbeiwerteFlaechen, HipCornerLongerThanTheHipStrip)
{
    // A steep hip end makes the hip line steep in plan, so the corner ends before F0.
    auto o = Erzeuge(Dachform::Walm, 30, 75);
    const double t = 4500 * std::tan(30 * std::numbers::pi / 180) / std::tan(75 * std::numbers::pi / 180);
    const double s = 2 * t / 9000;
    const double C = 2250;
    // Guards the case under test: s is about 0.155, so the limit is about 5818 and C = 2250 stays
    // below it. If changed inputs broke this, the formula below would no longer apply.
    ASSERT_LT(C, 9000 / (10 * s));
    const double p4 = std::min(6300.0, std::max({3000.0, 4500.0, t}));
    // Here the hip line leaves the corner at its end C, so the triangle taken off is C long and s
    // * C wide, about 2250 * 348 / 2.
    EXPECT_NEAR(o->getFlaecheGrundriss(B3), (p4 - 900) * 1200 + 9000 * C / 10 - s * C * C / 2, 1e-6);
}

// A zone that crosses the hip line lies on two faces, so each part is divided by the cosine of its
// own pitch before adding; one cosine for the whole zone would be wrong whenever the pitches
// differ.
TEST(AussendruckbeiwerteFlaechen, HipRealAreaUsesThePitchOfEachFace)
{
    auto o = Erzeuge(Dachform::Walm, 30, 45);
    EXPECT_DOUBLE_EQ(o->getFlaecheReal(V1), o->getFlaecheGrundriss(B1) / Cos(30));
    EXPECT_DOUBLE_EQ(o->getFlaecheReal(V3),
                     o->getFlaecheGrundriss(B3) / Cos(30) + o->getFlaecheGrundriss(B4) / Cos(45));
    EXPECT_DOUBLE_EQ(o->getFlaecheReal(V4), o->getFlaecheGrundriss(B5) / Cos(45));
    EXPECT_DOUBLE_EQ(o->getFlaecheReal(V6),
                     o->getFlaecheGrundriss(B8) / Cos(30) + o->getFlaecheGrundriss(B9) / Cos(45));
}

TEST(AussendruckbeiwerteFlaechen, HipDimensions)
{
    auto o = Erzeuge(Dachform::Walm, 45, 45);
    // p4 = 4500, p3 = 1200, C = 2250.
    EXPECT_NEAR(o->getAbmessungTraufseite(V1), 3600, 1e-9);
    EXPECT_NEAR(o->getAbmessungOrtseite(V1), 4500 - 600 - 1200, 1e-9);
    EXPECT_NEAR(o->getAbmessungTraufseite(V3), 4500, 1e-9);
    EXPECT_NEAR(o->getAbmessungOrtseite(V3), 2250, 1e-9);
    EXPECT_NEAR(o->getAbmessungOrtseite(V4), 4500, 1e-9);
    EXPECT_NEAR(o->getAbmessungTraufseite(V5), 3600, 1e-9);
    EXPECT_NEAR(o->getAbmessungOrtseite(V5), 6600, 1e-9);
    EXPECT_NEAR(o->getAbmessungTraufseite(V6), 10200, 1e-9);
    EXPECT_NEAR(o->getAbmessungOrtseite(V6), 1200, 1e-9);
    // The hip roof reports no Breite or Laenge for its zones, so callers must use the Abmessung
    // getters here.
    for (TDachBereich zone : {V1, V2, V3, V4, V5, V6}) {
        EXPECT_EQ(o->getBreiteDachbereich(zone), 0.0);
        EXPECT_EQ(o->getLaengeDachbereich(zone), 0.0);
    }
}

TEST(AussendruckbeiwerteFlaechen, HipStandardAreas)
{
    auto o = Erzeuge(Dachform::Walm, 30, 45);
    EXPECT_DOUBLE_EQ(o->getFlaecheDin(2), 12600.0 * (4500 - 1200));
    EXPECT_DOUBLE_EQ(o->getFlaecheDin(5), 4500.0 * (4500 - 900));
    // A zero area does not mean the index is unused: 14, 15 and 17 read 0 here and are still
    // returned by getFlaechenIndex below.
    for (int i : {6, 7, 8, 9, 10, 14, 15, 16, 17})
        EXPECT_EQ(o->getFlaecheDin(i), 0.0) << i;
    EXPECT_EQ(o->getFlaechenIndex(B5, wr0), 15);   // L
    EXPECT_EQ(o->getFlaechenIndex(B9, wr180), 14); // K
    EXPECT_EQ(o->getFlaechenIndex(B1, wr90), 17);  // N
}
} // namespace
