// Coefficients of every roof form: table lookups, pitch and loaded-area interpolation, envelopes,
// overhang strips and the failures of the checks.
#include "DachformFixture.h"

#include <cmath>
#include <vector>

namespace {
using Objekt = TAussendruckbeiwerteAllgemein;

// One row of the value table. Beiwerte.Wert builds a roof from form and the two pitches, hands it
// to the callable and compares the returned coefficient with erwartet. Because the call is part of
// the row, table lookups, zone envelopes, overhang sums and area-weighted values go through the
// same test body.
struct Beispiel
{
    // Becomes the suffix of the test name through the name generator at the end of the table.
    // GoogleTest aborts at registration on duplicate names or on characters other than letters,
    // digits and underscores, so 12.5 is spelled 12_5 and -45 is spelled Minus45.
    const char* name;
    Dachform form;
    double neigung;
    // Varied by the hip roof rows alone; the gable, trough and mono-pitch rows pass 45 throughout.
    double giebelneigung;
    // Takes the object by non-const reference, so a row may call methods that change its state.
    // The lambdas capture nothing; Wurzel10 can still be used inside them because it has static
    // storage duration.
    std::function<double(Objekt&)> wert;
    // Written as an expression where the value is derived, so the table values stay visible: 0.7 +
    // 0.1 / 15 * 14 is 0.7 at 60 degrees, raised by 14/15 of the step of 0.1 up to 75 degrees,
    // about 0.7933 at 74 degrees.
    double erwartet;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Beispiel. Without it a failing row would be printed as raw bytes.
void PrintTo(const Beispiel& b, std::ostream* os)
{
    *os << b.name;
}

// Needs no members of its own. The class ties TEST_P and INSTANTIATE_TEST_SUITE_P together by name
// and fixes the parameter type, which is why the failure rows further down need a second class.
class Beiwerte : public ::testing::TestWithParam<Beispiel>
{};

// Runs once per row of the table below.
TEST_P(Beiwerte, Wert)
{
    const Beispiel& b = GetParam();
    // A new object per row keeps the rows independent of their order: the overhang coefficients
    // are held in the object (see setMinMaxcR and getcR1), so a shared one could carry a pair from
    // one row into the next.
    auto o = Erzeuge(b.form, b.neigung, b.giebelneigung);
    // The tolerance absorbs the rounding of interpolated and weighted sums, yet stays far below
    // the two decimals in which the table coefficients are given.
    EXPECT_NEAR(b.wert(*o), b.erwartet, 1e-12);
}

// The area at which the logarithmic rule between 1 and 10 square metres lands exactly halfway,
// since log10 of it is 0.5. With cpe,1 = -1.5 and cpe,10 = -0.5 the result is -1.5 + 1.0 * 0.5 =
// -1.0, a value easy to check by hand.
const double Wurzel10 = std::sqrt(10.0);

INSTANTIATE_TEST_SUITE_P(
    Beispiele, Beiwerte,
    ::testing::Values(
        // Loaded-area rule, gable roof at 30 degrees, zone F (B6, wr0) suction: cpe,10 -0.5, cpe,1 -1.5.
        Beispiel{"FlaecheHalberQuadratmeter", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B6, wr0, 0.5); }, -1.5},
        Beispiel{"Flaeche1", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B6, wr0, 1.0); }, -1.5},
        Beispiel{"FlaecheWurzel10", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B6, wr0, Wurzel10); }, -1.0},
        Beispiel{"Flaeche10", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B6, wr0, 10.0); }, -0.5},
        Beispiel{"Flaeche20", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B6, wr0, 20.0); }, -0.5},
        Beispiel{"FlaecheWurzel10Druck", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMaxCpeValueForWind(B2, wr270, Wurzel10); }, -1.0},

        // Gable roof, wr0, zone F, pressure row: -1.3 at 10, +0.2 at 15; the suction value is never
        // interpolated towards the positive neighbour.
        Beispiel{"DruckF10", Dachform::Sattel, 10, 45, [](Objekt& o) { return o.getMaxCpe10Value(B6, wr0); },
                 -1.3},
        Beispiel{"DruckF12_5", Dachform::Sattel, 12.5, 45,
                 [](Objekt& o) { return o.getMaxCpe10Value(B6, wr0); }, 0.1},
        Beispiel{"DruckF15", Dachform::Sattel, 15, 45, [](Objekt& o) { return o.getMaxCpe10Value(B6, wr0); },
                 0.2},
        // Pressure from +0.2 (10) towards -0.4 (15) runs to 0 instead.
        Beispiel{"DruckI12_5", Dachform::Sattel, 12.5, 45,
                 [](Objekt& o) { return o.getMaxCpe10Value(B1, wr180); }, 0.1},
        // Suction from -0.5 (30) towards +0.7 (45) runs to 0.
        Beispiel{"SogF37_5", Dachform::Sattel, 37.5, 45,
                 [](Objekt& o) { return o.getMinCpe10Value(B6, wr0); }, -0.25},
        Beispiel{"Sattel74", Dachform::Sattel, 74, 45, [](Objekt& o) { return o.getMaxCpe10Value(B6, wr0); },
                 0.7 + 0.1 / 15 * 14},
        Beispiel{"Sattel75", Dachform::Sattel, 75, 45, [](Objekt& o) { return o.getMinCpe1Value(B9, wr180); },
                 -0.5},
        Beispiel{"SattelMinus45", Dachform::Sattel, -45, 45,
                 [](Objekt& o) { return o.getMinCpe1Value(B9, wr180); }, -1.5},
        Beispiel{"SattelMinus10", Dachform::Sattel, -10, 45,
                 [](Objekt& o) { return o.getMinCpe10Value(B6, wr270); }, -1.85},

        // Zone envelopes of the gable roof.
        Beispiel{"SattelV4Min30", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMinCpeValue(V4, 20); }, -1.4},
        Beispiel{"SattelV1Max5", Dachform::Sattel, 5, 45, [](Objekt& o) { return o.getMaxCpeValue(V1, 10); },
                 0.2},
        Beispiel{"SattelV3Min10", Dachform::Sattel, 10, 45,
                 [](Objekt& o) { return o.getMinCpeValue(V3, 20); }, -1.4},
        Beispiel{"SattelV2Max30", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMaxCpeValue(V2, 20); }, 0.7},
        Beispiel{"SattelB8Min30", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMinCpeValue(B8, 20); }, -1.4},

        // The trough roof's two cells of zone J at 10 degrees (B10 with wr180).
        Beispiel{"TrogJSog10", Dachform::Trog, 10, 45,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B10, wr180, 20); }, -0.8},
        Beispiel{"TrogJSog1", Dachform::Trog, 10, 45,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B10, wr180, 1); }, 0.2},
        Beispiel{"TrogJDruck10", Dachform::Trog, 10, 45,
                 [](Objekt& o) { return o.getMaxCpeValueForWind(B10, wr180, 20); }, -0.8},
        Beispiel{"TrogJDruck1", Dachform::Trog, 10, 45,
                 [](Objekt& o) { return o.getMaxCpeValueForWind(B10, wr180, 1); }, 0.2},
        Beispiel{"SattelJSog1", Dachform::Sattel, 10, 45,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B10, wr180, 1); }, -0.8},
        Beispiel{"SattelJDruck10", Dachform::Sattel, 10, 45,
                 [](Objekt& o) { return o.getMaxCpeValueForWind(B10, wr180, 20); }, 0.2},
        Beispiel{"TrogJSog1_12_5", Dachform::Trog, 12.5, 45,
                 [](Objekt& o) { return o.getMinCpe1Value(B11, wr180); }, -0.75},
        Beispiel{"SattelJSog1_12_5", Dachform::Sattel, 12.5, 45,
                 [](Objekt& o) { return o.getMinCpe1Value(B11, wr180); }, -1.15},
        Beispiel{"TrogGleichSattelAusserJ", Dachform::Trog, 10, 45,
                 [](Objekt& o) { return o.getMinCpeValue(V3, 20); }, -1.4},

        // Mono-pitch roof.
        Beispiel{"PultV3Min15", Dachform::Pult, 15, 45, [](Objekt& o) { return o.getMinCpeValue(V3, 10); },
                 -1.6},
        Beispiel{"PultV5Min15", Dachform::Pult, 15, 45, [](Objekt& o) { return o.getMinCpeValue(V5, 10); },
                 -2.5},
        Beispiel{"PultV4Max5", Dachform::Pult, 5, 45, [](Objekt& o) { return o.getMaxCpeValue(V4, 10); },
                 0.2},
        Beispiel{"PultB6Min15", Dachform::Pult, 15, 45, [](Objekt& o) { return o.getMinCpeValue(B6, 10); },
                 -1.6},
        Beispiel{"Pult12_5", Dachform::Pult, 12.5, 45,
                 [](Objekt& o) { return o.getMinCpe10Value(B9, wr270); }, -2.3},
        Beispiel{"Pult75", Dachform::Pult, 75, 45, [](Objekt& o) { return o.getMinCpe1Value(B10, wr180); },
                 -1.0},
        Beispiel{"PultV5MinFup1", Dachform::Pult, 15, 45, [](Objekt& o) { return o.getMinCpeValue(V5, 1); },
                 -2.9},

        // Hip roof: long faces read Dachneigung, hip ends Giebelneigung.
        Beispiel{"WalmV3Min30_45", Dachform::Walm, 30, 45, [](Objekt& o) { return o.getMinCpeValue(V3, 20); },
                 -1.4},
        Beispiel{"WalmB3Min30_45", Dachform::Walm, 30, 45, [](Objekt& o) { return o.getMinCpeValue(B3, 20); },
                 -0.8},
        Beispiel{"WalmB4Min30_45", Dachform::Walm, 30, 45, [](Objekt& o) { return o.getMinCpeValue(B4, 20); },
                 -1.3},
        Beispiel{"WalmB5Max30_45", Dachform::Walm, 30, 45, [](Objekt& o) { return o.getMaxCpeValue(B5, 20); },
                 0.7},
        Beispiel{"Walm12Gewicht0_7", Dachform::Walm, 12, 45,
                 [](Objekt& o) { return o.getMinCpe10Value(B1, wr0); }, -0.6 + 0.7 * 0.3},
        Beispiel{"WalmGiebel12", Dachform::Walm, 30, 12,
                 [](Objekt& o) { return o.getMinCpe10Value(B8, wr90); }, -0.6 + 0.7 * 0.3},
        Beispiel{"WalmGiebelwindLiestGiebelneigung", Dachform::Walm, 30, 45,
                 [](Objekt& o) { return o.getMinCpe10Value(B5, wr90); }, -0.6},
        Beispiel{"WalmZoneLcpe1", Dachform::Walm, 30, 45,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B5, wr0, 1); }, -0.2},
        Beispiel{"WalmZoneLcpe1Druck", Dachform::Walm, 60, 45,
                 [](Objekt& o) { return o.getMaxCpeValueForWind(B8, wr0, 0.5); }, -0.2},
        Beispiel{"WalmZoneL5", Dachform::Walm, 5, 45,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B5, wr0, 10); }, -1.2},
        Beispiel{"WalmZoneL15", Dachform::Walm, 15, 45,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B5, wr0, 10); }, -1.4},
        Beispiel{"WalmZoneL45", Dachform::Walm, 45, 45,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B5, wr0, 10); }, -1.3},
        Beispiel{"WalmZoneLGiebel", Dachform::Walm, 30, 60,
                 [](Objekt& o) { return o.getMinCpeValueForWind(B4, wr270, 20); }, -1.2},
        Beispiel{"WalmRaender5_75Lang", Dachform::Walm, 5, 75,
                 [](Objekt& o) { return o.getMinCpe10Value(B5, wr0); }, -1.2},
        Beispiel{"WalmRaender5_75Giebel", Dachform::Walm, 5, 75,
                 [](Objekt& o) { return o.getMinCpe10Value(B5, wr270); }, 0.8},

        // Overhang strips: the cpe,1 value plus the larger (smaller) underside coefficient.
        Beispiel{"SattelRandB6MaxWr0", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMaxCpeValueRandForWind(B6, wr0); }, 0.7 + 0.5},
        Beispiel{"SattelRandB6MinWr0", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMinCpeValueRandForWind(B6, wr0); }, -1.5 - 0.8},
        Beispiel{"SattelRandV2Max", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMaxCpeValueRand(V2); }, 0.1},
        Beispiel{"SattelRandV2Min", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMinCpeValueRand(V2); }, -2.3},
        Beispiel{"SattelRandV1", Dachform::Sattel, 30, 45, [](Objekt& o) { return o.getMaxCpeValueRand(V1); },
                 0.0},
        Beispiel{"SattelRandV1Min", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMinCpeValueRand(V1); }, 0.0},
        Beispiel{"PultRandV1", Dachform::Pult, 30, 45, [](Objekt& o) { return o.getMaxCpeValueRand(V1); },
                 0.0},
        Beispiel{"PultRandB1OhnePaar", Dachform::Pult, 30, 45,
                 [](Objekt& o) { return o.getMaxCpeValueRandForWind(B1, wr0); }, 0.4},
        Beispiel{"WalmRandV1", Dachform::Walm, 30, 45, [](Objekt& o) { return o.getMaxCpeValueRand(V1); },
                 0.0},
        Beispiel{"WalmRandV5", Dachform::Walm, 30, 45, [](Objekt& o) { return o.getMaxCpeValueRand(V5); },
                 0.0},
        Beispiel{"WalmRandV6", Dachform::Walm, 30, 45, [](Objekt& o) { return o.getMinCpeValueRand(V6); },
                 0.0},

        // Area-weighted values: V2 of the gable roof at 30 degrees has A_I = 2310000, A_R = 1650000
        // and a plan area of 3960000 mm2.
        Beispiel{"SattelGewichtetV2Max", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMaxCpeValueInterpoliert(V2); },
                 (0.7 * 2310000 + 0.1 * 1650000) / 3960000},
        Beispiel{"SattelGewichtetV2Min", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMinCpeValueInterpoliert(V2); },
                 (-1.5 * 2310000 - 2.3 * 1650000) / 3960000},
        Beispiel{"SattelGewichtetV1", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMaxCpeValueInterpoliert(V1); }, 0.4},
        Beispiel{"SattelGewichtetFlaeche", Dachform::Sattel, 30, 45,
                 [](Objekt& o) { return o.getMaxCpeValueInterpoliert(B6); }, 0.7}),
    [](const ::testing::TestParamInfo<Beispiel>& info) { return std::string(info.param.name); });

// One call that has to fail, together with the message it must fail with. Compared with Beispiel
// the expected number gives way to a text.
struct Fehler
{
    const char* name;
    Dachform form;
    // May lie outside the tables or be NaN. NaN compares false with every number, so a range check
    // that merely asks whether the pitch is too small or too large would let it through; the row
    // PultNaN holds the code to refusing it.
    double neigung;
    double giebelneigung;
    // Returns void, because the result of the getter is of no interest when the call has to throw.
    std::function<void(Objekt&)> aufruf;
    // UTF-8, since some messages contain umlauts; the test converts it with fromUtf8. The leading
    // blank in the row SattelMaxForWindZone belongs to the expected text and must not be trimmed.
    const char* text;
};

// A separate overload for the second row type, under the same lookup rule as the one for Beispiel.
void PrintTo(const Fehler& f, std::ostream* os)
{
    *os << f.name;
}

// Bound to Fehler, because a parameterised fixture accepts exactly one parameter type.
class Fehlschlaege : public ::testing::TestWithParam<Fehler>
{};

// Checks when a call is refused as well as how: the object is built first and the failure is
// expected from the call that follows.
TEST_P(Fehlschlaege, Meldung)
{
    const Fehler& f = GetParam();
    // Stands outside the guarded call on purpose. A roof with a pitch of 76 degrees or NaN must be
    // constructible, and an exception thrown here would fail the test instead of satisfying it.
    auto o = Erzeuge(f.form, f.neigung, f.giebelneigung);
    ErwarteAssertion([&] { f.aufruf(*o); }, QString::fromUtf8(f.text));
}

// The general message, shared by the rows on pitches outside the tables, on indexes out of range
// and on plan areas without a formula. Members that a method rejects by name carry their own
// texts. A constant pointer to a literal is initialised before the table below is evaluated.
const char* const Fehlgeschlagen = "Assertion fehlgeschlagen";

// The pitch rows sit just outside the limits: the gable tables run from -45 to 75 degrees, so -46
// and 76 fail, and the mono-pitch tables start at 5, so 4.9 fails. The hip roof checks both
// pitches: 30 with a gable pitch of 4 is refused even for V1. The same kind of mistake can give
// different texts by roof form: B1I in a cpe table yields "unerlaubter Bereich" for the gable roof
// and the general message for the mono-pitch roof.
INSTANTIATE_TEST_SUITE_P(
    Beispiele, Fehlschlaege,
    ::testing::Values(
        // Pitches outside the tables, for every roof form.
        Fehler{"Sattel76", Dachform::Sattel, 76, 45, [](Objekt& o) { o.getMinCpeValue(V1, 20); },
               Fehlgeschlagen},
        Fehler{"SattelMinus46", Dachform::Sattel, -46, 45, [](Objekt& o) { o.getMaxCpeValue(V1, 20); },
               Fehlgeschlagen},
        Fehler{"SattelGrenze76", Dachform::Sattel, 76, 45, [](Objekt& o) { o.getLowerBorderDegree(76); },
               Fehlgeschlagen},
        Fehler{"Trog76", Dachform::Trog, 76, 45, [](Objekt& o) { o.getMinCpeValue(V2, 20); }, Fehlgeschlagen},
        Fehler{"Pult4_9", Dachform::Pult, 4.9, 45, [](Objekt& o) { o.getMinCpeValue(V1, 20); },
               Fehlgeschlagen},
        Fehler{"Pult0", Dachform::Pult, 0, 45, [](Objekt& o) { o.getMaxCpeValue(V4, 20); }, Fehlgeschlagen},
        Fehler{"Pult75_5", Dachform::Pult, 75.5, 45, [](Objekt& o) { o.getMaxCpeValue(V1, 20); },
               Fehlgeschlagen},
        Fehler{"PultNaN", Dachform::Pult, std::nan(""), 45, [](Objekt& o) { o.getMaxCpeValue(V1, 20); },
               Fehlgeschlagen},
        Fehler{"WalmGiebel4", Dachform::Walm, 30, 4, [](Objekt& o) { o.getMinCpeValue(V1, 20); },
               Fehlgeschlagen},
        Fehler{"WalmGiebel4Max", Dachform::Walm, 30, 4, [](Objekt& o) { o.getMaxCpeValue(V6, 1); },
               Fehlgeschlagen},
        Fehler{"WalmDach76", Dachform::Walm, 76, 45, [](Objekt& o) { o.getMaxCpeValue(V2, 20); },
               Fehlgeschlagen},

        // Members outside the sets.
        Fehler{"SattelV5", Dachform::Sattel, 30, 45, [](Objekt& o) { o.getMinCpeValue(V5, 20); },
               "unerlaubter Bereich"},
        Fehler{"SattelVnone", Dachform::Sattel, 30, 45, [](Objekt& o) { o.getMaxCpeValueRand(Vnone); },
               "unerlaubter Bereich"},
        Fehler{"SattelMaxForWindZone", Dachform::Sattel, 30, 45,
               [](Objekt& o) { o.getMaxCpeValueForWind(V1, wr0, 1); }, " unerlaubter Bereich"},
        Fehler{"SattelMinForWindZone", Dachform::Sattel, 30, 45,
               [](Objekt& o) { o.getMinCpeValueForWind(V1, wr0, 1); }, "unerlaubter Bereich"},
        Fehler{"SattelTabelleB1I", Dachform::Sattel, 30, 45, [](Objekt& o) { o.getMinCpe10Value(B1I, wr0); },
               "unerlaubter Bereich"},
        Fehler{"SattelGewichtetB12", Dachform::Sattel, 30, 45,
               [](Objekt& o) { o.getMaxCpeValueInterpoliert(B12); }, "unerlaubter Bereich"},
        Fehler{"SattelRealFlaeche", Dachform::Sattel, 30, 45, [](Objekt& o) { o.getFlaecheReal(B1); },
               "unerlaubter Bereich"},
        Fehler{"SattelAbmessungFlaeche", Dachform::Sattel, 30, 45,
               [](Objekt& o) { o.getAbmessungTraufseite(B1); }, "unerlaubter Bereich"},
        Fehler{"TrogLaengeV5", Dachform::Trog, 30, 45, [](Objekt& o) { o.getLaengeDachbereich(V5); },
               "unerlaubter Bereich"},
        Fehler{"WalmB7I", Dachform::Walm, 30, 45, [](Objekt& o) { o.getMinCpeValue(B7I, 20); },
               "unerlaubter Bereich"},
        Fehler{"WalmV7", Dachform::Walm, 30, 45, [](Objekt& o) { o.getMaxCpeValue(V7, 20); },
               "unerlaubter Bereich"},
        Fehler{"WalmBreiteFlaeche", Dachform::Walm, 30, 45, [](Objekt& o) { o.getBreiteDachbereich(B1); },
               "unerlaubter Bereich"},
        Fehler{"WalmRealFlaeche", Dachform::Walm, 30, 45, [](Objekt& o) { o.getFlaecheReal(B1); },
               "unerlaubter Bereich"},

        // Standard areas and overhang pairs.
        Fehler{"SattelIndexInnen", Dachform::Sattel, 30, 45, [](Objekt& o) { o.getFlaechenIndex(B3I, wr0); },
               "ungültiger Bereich"},
        Fehler{"SattelIndexZone", Dachform::Sattel, 30, 45, [](Objekt& o) { o.getFlaechenIndex(V1, wr270); },
               "ungültiger Bereich"},
        Fehler{"WalmIndexRand", Dachform::Walm, 30, 45, [](Objekt& o) { o.getFlaechenIndex(B2R, wr90); },
               "ungültiger Bereich"},
        Fehler{"SattelcRZone", Dachform::Sattel, 30, 45, [](Objekt& o) { o.setMinMaxcR(V1, wr0); },
               "ungültiger Bereich"},
        Fehler{"SattelcRB1", Dachform::Sattel, 30, 45, [](Objekt& o) { o.setMinMaxcR(B1, wr0); },
               "Bereich oder Windrichtung ungültig"},
        Fehler{"SattelcRInnen", Dachform::Sattel, 30, 45, [](Objekt& o) { o.setMinMaxcR(B3I, wr180); },
               "Bereich oder Windrichtung ungültig"},
        Fehler{"SattelRandB1", Dachform::Sattel, 30, 45, [](Objekt& o) { o.getMaxCpeValueRand(B1); },
               "Bereich oder Windrichtung ungültig"},
        Fehler{"WalmcRB7", Dachform::Walm, 30, 45, [](Objekt& o) { o.setMinMaxcR(B7, wr90); },
               "Bereich oder Windrichtung ungültig"},

        // Index checks instead of reads outside an array.
        Fehler{"SattelDin14", Dachform::Sattel, 30, 45, [](Objekt& o) { o.getFlaecheDin(14); },
               Fehlgeschlagen},
        Fehler{"SattelDinMinus1", Dachform::Sattel, 30, 45, [](Objekt& o) { o.getFlaecheDin(-1); },
               Fehlgeschlagen},
        Fehler{"PultDin11", Dachform::Pult, 30, 45, [](Objekt& o) { o.getFlaecheDin(11); }, Fehlgeschlagen},
        Fehler{"PultDinUnbekannt", Dachform::Pult, 30, 45,
               [](Objekt& o) { o.getFlaecheDin(o.getFlaechenIndex(B3I, wr0)); }, Fehlgeschlagen},
        Fehler{"WalmDin18", Dachform::Walm, 30, 45, [](Objekt& o) { o.getFlaecheDin(18); }, Fehlgeschlagen},
        Fehler{"PultTabelleOhneSpalte", Dachform::Pult, 30, 45,
               [](Objekt& o) { o.getMinCpeValueForWind(V1, wr0, 1); }, Fehlgeschlagen},
        Fehler{"PultTabelleB1I", Dachform::Pult, 30, 45, [](Objekt& o) { o.getMaxCpe1Value(B1I, wr90); },
               Fehlgeschlagen},

        // A plan area without a formula.
        Fehler{"SattelGrundrissB1I", Dachform::Sattel, 30, 45, [](Objekt& o) { o.getFlaecheGrundriss(B1I); },
               Fehlgeschlagen},
        Fehler{"SattelGrundrissV5", Dachform::Sattel, 30, 45, [](Objekt& o) { o.getFlaecheGrundriss(V5); },
               Fehlgeschlagen}),
    [](const ::testing::TestParamInfo<Fehler>& info) { return std::string(info.param.name); });

// Ties a pitch to its table row and to the two rows used for interpolation. The hip roof's 15
// degrees follows directly on 5 and has index 2, which fits two rows per pitch, one for suction
// and one for pressure.
TEST(Aussendruckbeiwerte, TablePitchesGiveRowsAndBorders)
{
    auto sattel = Erzeuge(Dachform::Sattel, 30);
    EXPECT_EQ(sattel->getMinIndexForDachneigung(-45), 0);
    EXPECT_EQ(sattel->getMinIndexForDachneigung(10), 10);
    EXPECT_EQ(sattel->getMinIndexForDachneigung(75), 20);
    // -1 stands for a pitch between two rows. It is not an array index, so a caller has to go to
    // the border pitches instead of reading the table with it.
    EXPECT_EQ(sattel->getMinIndexForDachneigung(12), -1);
    // 12.5 lies between 10 and 15, which gives the weight (12.5 - 10) / 5 = 0.5 behind the 12_5
    // rows of the value table.
    EXPECT_EQ(sattel->getLowerBorderDegree(12.5), 10);
    EXPECT_EQ(sattel->getHigherBorderDegree(12.5), 15);
    // On a tabulated pitch both borders are the pitch itself. A weight formed as (pitch - lower) /
    // (higher - lower) would then be 0 / 0, so the exact case has to be told apart before
    // interpolating.
    EXPECT_EQ(sattel->getLowerBorderDegree(-5), -5);
    EXPECT_EQ(sattel->getHigherBorderDegree(-5), -5);

    auto pult = Erzeuge(Dachform::Pult, 30);
    EXPECT_EQ(pult->getMinIndexForDachneigung(5), 0);
    EXPECT_EQ(pult->getMinIndexForDachneigung(75), 12);
    // The mono-pitch roof has a row at 10 degrees, so 5.5 is bracketed by 5 and 10 and not by 5
    // and 15 as on the hip roof.
    EXPECT_EQ(pult->getHigherBorderDegree(5.5), 10);

    auto walm = Erzeuge(Dachform::Walm, 30);
    EXPECT_EQ(walm->getMinIndexForDachneigung(15), 2);
    // The hip roof has no row at 10 degrees. An exact lookup gives -1 there, although the same
    // pitch is a table row for the gable roof.
    EXPECT_EQ(walm->getMinIndexForDachneigung(10), -1);
    EXPECT_EQ(walm->getLowerBorderDegree(12), 5);
    EXPECT_EQ(walm->getHigherBorderDegree(12), 15);
}

// setMinMaxcR stores a pair of underside coefficients for one area and wind direction, and getcR1
// and getcR2 read it back. The overhang values add the larger of the pair to the maximum and the
// smaller to the minimum.
TEST(Aussendruckbeiwerte, OverhangPairsFollowAreaAndDirection)
{
    struct Paar
    {
        Dachform form;
        TDachBereich bereich;
        TWindrichtung wind;
        // Both numbers are equal where one underside value applies. With 0.5 and -0.8 the two
        // envelopes part: B6 of the gable roof reaches 0.7 + 0.5 = 1.2 upwards and -1.5 - 0.8 =
        // -2.3 downwards.
        double cR1, cR2;
    };
    // The mono-pitch roof answers areas without an overhang, such as B1 or B3I, with 0 and 0. The
    // gable roof refuses the same areas with an assertion, as the failure table shows, so the two
    // must not be unified without changing both tables.
    const Paar paare[] = {
        {Dachform::Sattel, B3, wr0, -0.8, -0.8}, {Dachform::Sattel, B5, wr180, 0.5, 0.5},
        {Dachform::Sattel, B6, wr90, 0.5, -0.8}, {Dachform::Sattel, B9, wr270, -0.8, -0.8},
        {Dachform::Trog, B7, wr90, 0.5, 0.5},    {Dachform::Pult, B8, wr180, -0.8, -0.8},
        {Dachform::Pult, B10, wr270, 0.5, -0.8}, {Dachform::Pult, B13, wr0, 0.5, 0.5},
        {Dachform::Pult, B1, wr0, 0.0, 0.0},     {Dachform::Pult, B3I, wr0, 0.0, 0.0},
        {Dachform::Walm, B2, wr0, -0.8, -0.8},   {Dachform::Walm, B5, wr180, 0.5, -0.8},
        {Dachform::Walm, B6, wr270, -0.8, -0.8}, {Dachform::Walm, B6, wr90, 0.5, 0.5},
    };
    for (const Paar& p : paare) {
        // Built anew for each row, so a pair left by the previous row cannot make this one pass.
        auto o = Erzeuge(p.form, 30);
        o->setMinMaxcR(p.bereich, p.wind);
        // Compared exactly, since the pair is expected to hold these constants unchanged. The
        // casts print the enumerators as numbers, which identifies the row when a check fails.
        EXPECT_EQ(o->getcR1(), p.cR1) << int(p.form) << " " << int(p.bereich) << " " << int(p.wind);
        EXPECT_EQ(o->getcR2(), p.cR2) << int(p.form) << " " << int(p.bereich) << " " << int(p.wind);
    }
}

// Reads the pair before any call of setMinMaxcR: the gable and hip roofs begin with real
// coefficients, the mono-pitch roof with 0. The temporary object lives to the end of the full
// expression, so the call through it is valid.
TEST(Aussendruckbeiwerte, StartValuesOfTheUndersidePair)
{
    EXPECT_EQ(Erzeuge(Dachform::Sattel, 30)->getcR1(), 0.5);
    EXPECT_EQ(Erzeuge(Dachform::Walm, 30)->getcR2(), -0.8);
    EXPECT_EQ(Erzeuge(Dachform::Pult, 30)->getcR1(), 0.0);
}

// A refused area must not leave the object in a state that spoils later results, because callers
// may catch the assertion and go on with the same object.
TEST(Aussendruckbeiwerte, FailedPairCheckLeavesTheObjectUsable)
{
    auto o = Erzeuge(Dachform::Sattel, 30);
    EXPECT_THROW(o->setMinMaxcR(B1, wr0), EAssertionFailed);
    // The same 0.1 that the value table expects from a new object. It goes through the underside
    // pair, so it would show a pair damaged by the failed call; the next line does the same for a
    // plain envelope.
    EXPECT_NEAR(o->getMaxCpeValueRand(V2), 0.1, 1e-12);
    EXPECT_NEAR(o->getMinCpeValue(V4, 20), -1.4, 1e-12);
}

// Compares two routes through the object: the zone call on one side, and on the other the single
// areas, run through the wind directions and reduced to their extremes by the test itself.
TEST(Aussendruckbeiwerte, ZoneEnvelopeIsTheExtremeOfItsAreas)
{
    // Every roof form, every zone, a range of pitches: the zone value is the extreme of its areas.
    struct Fall
    {
        Dachform form;
        // Each zone with the areas that make it up. If an area moves to another zone, this mapping
        // has to follow, or the comparison takes the extreme over the wrong set.
        std::vector<std::pair<TDachBereich, std::vector<TDachBereich>>> zonen;
    };
    const Fall faelle[] = {
        {Dachform::Sattel, {{V1, {B1, B2, B10, B11}}, {V2, {B3, B4}}, {V3, {B5, B6, B7}}, {V4, {B8, B9}}}},
        {Dachform::Pult,
         {{V1, {B1, B2}},
          {V2, {B3, B4}},
          {V3, {B5, B6, B7}},
          {V4, {B8}},
          {V5, {B9, B10, B11}},
          {V6, {B12, B13}}}},
        {Dachform::Walm,
         {{V1, {B1}}, {V2, {B2}}, {V3, {B3, B4, B5}}, {V4, {B6}}, {V5, {B7, B8}}, {V6, {B9}}}},
    };
    for (const Fall& f : faelle) {
        // 5 and 75 are the ends of the range shared by the three forms, 45 is a table row, and 12
        // and 22.5 force interpolation.
        for (double neigung : {5.0, 12.0, 22.5, 45.0, 75.0}) {
            // The gable pitch of 40 lies between the rows for 30 and 45, so the hip ends
            // interpolate as well, even when the main pitch hits a row.
            auto o = Erzeuge(f.form, neigung, 40.0);
            for (const auto& [zone, teile] : f.zonen) {
                // One area for each branch of the loaded-area rule: below 1 the cpe,1 value holds,
                // 3 is interpolated with log10(3), about 0.477, and above 10 the cpe,10 value
                // holds.
                for (double A : {0.5, 3.0, 20.0}) {
                    // Start values far outside the range of the coefficients, so the first
                    // comparison replaces them.
                    double kleinster = 1e9;
                    double groesster = -1e9;
                    for (TDachBereich teil : teile)
                        for (TWindrichtung w : AlleWindrichtungen) {
                            kleinster = std::min(kleinster, o->getMinCpeValueForWind(teil, w, A));
                            groesster = std::max(groesster, o->getMaxCpeValueForWind(teil, w, A));
                        }
                    // Exact equality is intended: the envelope has to be one of the values
                    // computed for a single area and direction. Interpolating first and taking the
                    // extreme afterwards is therefore the required order; interpolating between
                    // envelopes could give a different number.
                    EXPECT_EQ(o->getMinCpeValue(zone, A), kleinster) << int(f.form) << " " << neigung;
                    EXPECT_EQ(o->getMaxCpeValue(zone, A), groesster) << int(f.form) << " " << neigung;
                }
            }
        }
    }
}
} // namespace
