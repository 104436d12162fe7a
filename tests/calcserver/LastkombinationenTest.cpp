// Design values of a roof zone from dead load, snow, wind and accidental snow, the line load per
// metre of rail, the rounding of the builders and the hip-roof widths.
#include "AussendruckbeiwerteSatteldach.h"
#include "AussendruckbeiwerteWalmdach.h"
#include "BereichsCreate.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>

using namespace BereichsCreate;

namespace {

// The value is held as a function, so the calculation runs inside its own test and not while the
// table is being built.
struct Fall
{
    const char* name;
    std::function<double()> wert;
    double erwartet;
};

// gtest finds this by argument type and prints the name; without it the parameter would appear as
// raw bytes.
void PrintTo(const Fall& f, std::ostream* os)
{
    *os << f.name;
}

class Kombination : public ::testing::TestWithParam<Fall>
{};

TEST_P(Kombination, Wert)
{
    // The tolerance only absorbs the rounding of sums, sines and cosines.
    EXPECT_NEAR(GetParam().wert(), GetParam().erwartet, 1e-12);
}

const double c30 = std::cos(30.0 * 0.017453292519943295);
const double s30 = std::sin(30.0 * 0.017453292519943295);

// The arguments are dead load, snow, wind, slope, altitude and accidental snow. LastProMeter
// halves the load over the width in metres: 0.65 * 1.65 / 2 = 0.53625. At 1000 m the leading wind
// gives 1.0 + 0.5 * 0.2 = 1.1, more than 0.2 + 0.6 = 0.8 with leading snow, and 1.5 times that is
// 1.65. Under suction the dead load helps and keeps the factor 1.0: 0.1 - 1.5 = -1.4. The wind
// values of 9.0 and -5.0 show that wind does not enter the parallel components.
INSTANTIATE_TEST_SUITE_P(
    Beispiele, Kombination,
    ::testing::Values(
        Fall{"LastProMeter_1_2000", [] { return LastProMeter(1.0, 2000); }, 1.0},
        Fall{"LastProMeter_065_1650", [] { return LastProMeter(0.65, 1650); }, 0.53625},
        // Wind leading with snow accompanying dominates: W + psi*S against S + 0.6 W.
        Fall{"PsiS_1000m_GZG", [] { return GebrauchstauglichkeitDruckLot(0, 0.2, 1.0, 0, 1000, 0); }, 1.1},
        Fall{"PsiS_1001m_GZG", [] { return GebrauchstauglichkeitDruckLot(0, 0.2, 1.0, 0, 1001, 0); }, 1.14},
        Fall{"PsiS_1000m_Trag", [] { return TragsicherheitDruckLot(0, 0.2, 1.0, 0, 1000, 0); }, 1.65},
        Fall{"PsiS_1001m_Trag", [] { return TragsicherheitDruckLot(0, 0.2, 1.0, 0, 1001, 0); }, 1.71},
        Fall{"SogLot_Trag", [] { return TragsicherheitSogLot(0.1, -1.0, 0); }, -1.4},
        Fall{"SogLot_GZG", [] { return GebrauchstauglichkeitSogLot(0.1, -1.0, 0); }, -0.9},
        // alpha = 0: nothing acts parallel to the roof.
        Fall{"Par_Trag_flach", [] { return TragsicherheitDruckPar(0.2, 1.0, 0.5, 0, 500, 2.0); }, 0.0},
        Fall{"Par_GZG_flach", [] { return GebrauchstauglichkeitDruckPar(0.2, 1.0, 0.5, 0, 500, 2.0); }, 0.0},
        Fall{"SogPar_flach", [] { return TragsicherheitSogPar(0.2, -1.0, 0); }, 0.0},
        Fall{"DruckLot_nurWind", [] { return TragsicherheitDruckLot(0.2, 0, 0.5, 0, 0, 0); },
             1.35 * 0.2 + 0.75},
        // A zone whose largest coefficient is negative: the snow-alone line with S = 0 wins.
        Fall{"DruckLot_Sog", [] { return TragsicherheitDruckLot(0.2, 0, -0.5, 0, 0, 0); }, 1.35 * 0.2},
        Fall{"DruckLot_Schnee_30", [] { return TragsicherheitDruckLot(0.2, 1.0, 0.1, 30, 0, 0); },
             1.35 * 0.2 * c30 + 1.5 * (c30 + 0.06)},
        // Accidental snow: 1.0 G + 1.0 Ad + 0.5 W.
        Fall{"DruckLot_Aussergewoehnlich", [] { return TragsicherheitDruckLot(0.1, 0.1, 0.2, 0, 0, 3.0); },
             0.1 + 3.0 + 0.1},
        Fall{"DruckPar_Aussergewoehnlich_30",
             [] { return TragsicherheitDruckPar(0.1, 0.1, 9.0, 30, 0, 3.0); }, 0.1 * s30 + 3.0 * s30},
        Fall{"DruckPar_Trag_30", [] { return TragsicherheitDruckPar(0.2, 1.0, 9.0, 30, 0, 0); },
             1.35 * 0.2 * s30 + 1.5 * s30},
        Fall{"DruckPar_GZG_30", [] { return GebrauchstauglichkeitDruckPar(0.2, 1.0, 9.0, 30, 0, 0); },
             0.2 * s30 + s30},
        Fall{"DruckLot_GZG_30", [] { return GebrauchstauglichkeitDruckLot(0.2, 1.0, 0.1, 30, 0, 0); },
             0.2 * c30 + c30 + 0.06},
        Fall{"SogPar_Trag_30", [] { return TragsicherheitSogPar(0.2, -5.0, 30); }, 0.2 * s30},
        Fall{"SogPar_GZG_30", [] { return GebrauchstauglichkeitSogPar(0.2, -5.0, 30); }, 0.2 * s30},
        Fall{"SogLot_Trag_30", [] { return TragsicherheitSogLot(0.2, -0.5, 30); }, 0.2 * c30 - 0.75}),
    [](const ::testing::TestParamInfo<Fall>& info) { return std::string(info.param.name); });

TEST(PsiSchnee, GrenzeBei1000m)
{
    EXPECT_EQ(PsiSchnee(1000.0), 0.5);
    // The factor jumps directly above the limit; 1000 m itself still belongs to the lower value,
    // and nothing is interpolated.
    EXPECT_EQ(PsiSchnee(1000.0001), 0.7);
    EXPECT_EQ(PsiSchnee(1001.0), 0.7);
}

TEST(Runden, HalbeZurGeradenZahl)
{
    // Halves go to the even neighbour, so 10001.5 and 10000.5 move in different directions. 1e300
    // must come back unchanged, which rules out a detour through an integer type.
    const struct
    {
        double v, erwartet;
    } faelle[] = {{10001.5, 10002}, {10000.5, 10000}, {0.5, 0},     {1.5, 2},   {-0.5, 0},
                  {-1.5, -2},       {2.4999, 2},      {2.5001, 3},  {-2.6, -3}, {4500.0, 4500},
                  {2251.67, 2252},  {1e300, 1e300},   {-3.0, -3.0}, {6.5, 6},   {7.5, 8}};
    for (const auto& f : faelle)
        EXPECT_EQ(Runden(f.v), f.erwartet) << f.v;
    // Independent of the current rounding mode.
    const int modus = std::fegetround();
    // Rounding upward would turn 10000.2 into 10001 in a function that follows the current mode.
    std::fesetround(FE_UPWARD);
    EXPECT_EQ(Runden(10000.5), 10000);
    EXPECT_EQ(Runden(10000.2), 10000);
    // The mode belongs to the thread and would otherwise stay in force for the tests that follow.
    std::fesetround(modus);
    EXPECT_TRUE(std::isinf(Runden(INFINITY)));
}

TEST(DachMasse, GiebeldachRundetAufGanzeMillimeter)
{
    TParameter p;
    p.DachForm = 2;
    p.Gebaudehoehe = 6000;
    p.Gebaeudebreite = 8000.5;
    p.Gebaeudelaenge = 10001.5;
    p.Dachneigung = 30;
    const TADBWSatteldach o(p);
    // Without rounding, e1 is the smaller of b1 and twice the height: 10001.5 against 12000.
    const TDachMasse roh = DachMasse(o, false);
    EXPECT_EQ(roh.b1, 10001.5);
    EXPECT_EQ(roh.e1, 10001.5);
    const TDachMasse m = DachMasse(o, true);
    EXPECT_EQ(m.b1, 10002);
    EXPECT_EQ(m.b2, 8000);
    EXPECT_EQ(m.e1, 10002);
    EXPECT_EQ(m.e2, 8000);
    // Half a millimetre above an even number now goes down to 10000. The roof object is built anew
    // from the changed parameters.
    p.Gebaeudelaenge = 10000.5;
    EXPECT_EQ(DachMasse(TADBWSatteldach(p), true).b1, 10000);
}

TEST(DachMasse, EGrenztBeiZweifacherHoehe)
{
    TParameter p;
    p.Gebaudehoehe = 5000;
    p.Gebaeudebreite = 8000;
    // Twice the height is 10000, between the two plan dimensions, so one is limited and the other
    // is not.
    p.Gebaeudelaenge = 12000;
    p.Dachneigung = 30;
    const TDachMasse m = DachMasse(TADBWSatteldach(p), false);
    EXPECT_EQ(m.e1, 10000); // b1 > 2h
    EXPECT_EQ(m.e2, 8000);  // b2 <= 2h
}

TEST(WalmMasse, Beispielhaus)
{
    // 12000 x 9000, 6000 high, 30 / 45 degrees.
    const TWalmMasse w = WalmMasse({12000, 9000, 12000, 9000}, 30, 45);
    // The depth of the hip is 4500 * tan 30 / tan 45.
    EXPECT_NEAR(w.W, 2598.0762113533, 1e-9);
    EXPECT_EQ(w.t, 1200);
    // The largest of e1/4 = 3000, e2/2 = 4500 and W = 2598, and below the half length of 6000,
    // which leaves r = 1500.
    EXPECT_EQ(w.c, 4500);
    EXPECT_EQ(w.d, 2250);
    EXPECT_EQ(w.r, 1500);
    EXPECT_NEAR(std::atan(2 * w.W / 9000) / 0.017453292519943295, 30.0, 1e-12);
    // The unrounded value agrees with W * (1 - 1200 / 9000) = 2251.67.
    EXPECT_EQ(w.k, 2252);
}

TEST(WalmMasse, GleicheNeigungen)
{
    const TWalmMasse w = WalmMasse({12000, 10000, 10000, 10000}, 35, 35);
    // With equal slopes the hip is as deep as half the width.
    EXPECT_NEAR(w.W, 5000, 1e-9);
    EXPECT_EQ(w.t, 1000);
    EXPECT_EQ(w.k, 4500);
}

TEST(WalmMasse, HueftTiefeBestimmtFirstende)
{
    // W above e1/4 and e2/2 and below b1/2: c = Round(W).
    const TWalmMasse w = WalmMasse({20000, 9000, 8000, 6000}, 45, 40);
    // W is about 5363 here, against e1/4 = 2000 and e2/2 = 3000, so r comes to 4637.
    EXPECT_GT(w.W, 3000);
    EXPECT_LT(w.W, 10000);
    EXPECT_EQ(w.c, Runden(w.W));
    EXPECT_EQ(w.r, Runden(10000 - w.c));
}

TEST(WalmMasse, KurzesHausSteileHauptflaeche)
{
    // The hip depth reaches half the roof length: the ridge-side zones have zero width.
    const TWalmMasse w = WalmMasse({6000, 9000, 6000, 9000}, 60, 15);
    // W would be about 29000, but c is capped at half the length, 3000.
    EXPECT_EQ(w.c, 3000);
    EXPECT_EQ(w.r, 0);
}

} // namespace
