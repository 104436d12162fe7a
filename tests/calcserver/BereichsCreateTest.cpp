// The zone builders of every roof form: whole roofs with their zones, coefficients, wind line
// loads and design values, the worked outlines, the heights of the vertices and the refusals.
#include "BereichsCreate.h"
#include "AussendruckbeiwertePultdach.h"
#include "AussendruckbeiwerteSatteldach.h"
#include "AussendruckbeiwerteTrogdach.h"
#include "AussendruckbeiwerteWalmdach.h"
#include "BereichsTypen.h"
#include "DachformFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace BereichsCreate;
using namespace BereichsTypen;

namespace {

// Degrees to radians, pi / 180, for the standard trigonometric functions. It is given to full
// double precision because many heights below are compared with EXPECT_DOUBLE_EQ, which tolerates
// four units in the last place.
constexpr double Grad = 0.017453292519943295;

using TBuilder = void (*)(const TParameter&, TBereichCollection&, double, double, double, double, double,
                          double, double, double);

// Loads of one calculation: altitude, qp, cT, module length, dead load, snow, accidental snow, A.
struct Lasten
{
    // Metres above sea level; handed on to the design values for pressure, which take it together
    // with the snow loads.
    double alt = 1200;
    double qp = 0.65;
    double cT = 1.1;
    // Millimetres. LastProMeter turns a surface load into a line load over half this length, so
    // 1700 gives a strip of 0.85 m and the dead load becomes 0.12 * 0.85 = 0.102 kN/m.
    double L = 1700;
    double gM = 0.12;
    double s = 0.9;
    double sA = 2.1;
    // Loaded area between 1 and 10 square metres, so the coefficients of the default case go
    // through the logarithmic interpolation.
    double A = 4;
};

// The one place where the loads are put into the builder's argument order. The eight values are
// all doubles, so a swapped pair would compile without a warning. The zones are appended to the
// collection passed in, and leaving out the last argument gives the default loads.
void Baue(TBuilder builder, const TParameter& p, TBereichCollection& zonen, const Lasten& l = {})
{
    builder(p, zonen, l.alt, l.qp, l.cT, l.L, l.gM, l.s, l.sA, l.A);
}

// Sets the plan size and pitches and leaves the overhangs at the defaults of TParameter;
// MitUeberstaenden adds them. The gable pitch may be left out for the forms without hip faces,
// while the hip builders need a valid one.
TParameter Haus(int dachForm, double laenge, double breite, double hoehe, double neigung,
                double giebelneigung = 0)
{
    TParameter p;
    // Filled in for completeness of the input. The tests choose the builder directly, and some
    // pass a house with one form number to the builder of another form.
    p.DachForm = dachForm;
    p.Gebaeudelaenge = laenge;
    p.Gebaeudebreite = breite;
    p.Gebaudehoehe = hoehe;
    p.Dachneigung = neigung;
    p.Giebelneigung = giebelneigung;
    return p;
}

// Copies the vertices in their stored order, so whole outlines can be compared with == and used in
// range loops. The order matters, because the sign of the area follows from it.
std::vector<TPoint3D> Umriss(const TBereich& b)
{
    std::vector<TPoint3D> u;
    for (int i = 0; i < b.PunktList.Count(); ++i) {
        const TPunktListItem& p = b.PunktList.GetItem(i);
        u.push_back({p.x, p.y, p.z});
    }
    return u;
}

// Plan outline (x, y) of a zone, compared exactly: the worked values are whole millimetres.
void ErwarteUmriss(const TBereich& b, const std::vector<TPoint2D>& erwartet)
{
    // Has to come first, as the loop indexes the expected points with the count of the actual
    // ones. A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_EQ(b.PunktList.Count(), static_cast<int>(erwartet.size())) << b.Bezeichnung.toStdString();
    for (int i = 0; i < b.PunktList.Count(); ++i) {
        EXPECT_NEAR(b.PunktList.GetItem(i).x, erwartet[static_cast<std::size_t>(i)].x, 1e-9)
            << b.Bezeichnung.toStdString() << " vertex " << i;
        EXPECT_NEAR(b.PunktList.GetItem(i).y, erwartet[static_cast<std::size_t>(i)].y, 1e-9)
            << b.Bezeichnung.toStdString() << " vertex " << i;
    }
}

// ---- Whole roofs: every form gives its zones with all eight design values ----

struct Dach
{
    const char* name;
    TBuilder builder;
    // Builds the coefficient object that serves as the reference. It is a factory and not a
    // finished object, so each test creates its own from the same house that the builder receives.
    std::function<std::unique_ptr<TAussendruckbeiwerteAllgemein>(const TParameter&)> beiwerte;
    TParameter haus;
    // Label and description in the order in which the builder appends the zones. Labels such as V3
    // occur twice, for left and right, and the description is what tells the two apart.
    std::vector<std::pair<const char*, TDachBereichDescription>> zonen;
};

void PrintTo(const Dach& d, std::ostream* os)
{
    *os << d.name;
}

// Binds the suite to Dach, so a new roof form needs another row in the table and no new test body.
class GanzesDach : public ::testing::TestWithParam<Dach>
{};

// Recomputes each zone from outside the builder: coefficients from a second object, line loads
// from LastProMeter, and design values from the same public functions. The test therefore checks
// that the right inputs reach these functions, not the formulas themselves.
TEST_P(GanzesDach, ZonenMitAchtBemessungswerten)
{
    const Dach& d = GetParam();
    const Lasten l;
    TBereichCollection zonen;
    Baue(d.builder, d.haus, zonen, l);
    // Stops the test on a different count, since the loop below reads d.zonen with the same index.
    ASSERT_EQ(zonen.Count(), static_cast<int>(d.zonen.size()));

    const auto adbw = d.beiwerte(d.haus);
    // The characteristic line loads per metre of rail: with the default loads G is 0.102, S is 0.9
    // * 0.85 = 0.765 and Ad is 2.1 * 0.85 = 1.785 kN/m.
    const double G = LastProMeter(l.gM, l.L);
    const double S = LastProMeter(l.s, l.L);
    const double Ad = LastProMeter(l.sA, l.L);
    // The pitch of the face the modules lie on: the hip face on the gable-side hip form.
    const double a = d.builder == CreateBereicheWalmdachGiebel ? d.haus.Giebelneigung : d.haus.Dachneigung;
    for (int i = 0; i < zonen.Count(); ++i) {
        const TBereich& b = zonen.GetItem(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(b.Bezeichnung, QString::fromLatin1(d.zonen[static_cast<std::size_t>(i)].first));
        EXPECT_EQ(b.BereichDescription, d.zonen[static_cast<std::size_t>(i)].second);
        EXPECT_GE(b.PunktList.Count(), 4);
        // Turns the label back into the enumerator: "V3" gives 3, and V1 + 3 - 1 is V3. This
        // relies on V1 to V6 having consecutive values in TDachBereich and on labels made of one
        // letter and a number.
        const auto bereich = static_cast<TDachBereich>(V1 + b.Bezeichnung.mid(1).toInt() - 1);
        EXPECT_EQ(b.minCpe, adbw->getMinCpeValue(bereich, l.A));
        EXPECT_EQ(b.maxCpe, adbw->getMaxCpeValue(bereich, l.A));
        const double p = LastProMeter(l.qp, l.L);
        EXPECT_DOUBLE_EQ(b.WinddruckProM, p * b.maxCpe * l.cT);
        EXPECT_DOUBLE_EQ(b.WindsogProM, p * b.minCpe * l.cT);
        // The sign of the coefficient has to survive in the line load, because suction is told
        // from pressure by being negative.
        if (b.minCpe < 0) {
            EXPECT_LT(b.WindsogProM, 0.0);
        }
        // Taken from the zone and not recomputed, so the design values below get bit-identical
        // input and can be compared with EXPECT_EQ.
        const double W = b.WinddruckProM, Ws = b.WindsogProM;
        EXPECT_EQ(b.MaxTragsicherheitsWert_Druck_Lot, TragsicherheitDruckLot(G, S, W, a, l.alt, Ad));
        EXPECT_EQ(b.MaxTragsicherheitsWert_Druck_Par, TragsicherheitDruckPar(G, S, W, a, l.alt, Ad));
        // The suction values take neither snow nor altitude: snow would hold the module down and
        // so make uplift look smaller than it can be.
        EXPECT_EQ(b.MaxTragsicherheitsWert_Sog_Lot, TragsicherheitSogLot(G, Ws, a));
        EXPECT_EQ(b.MaxTragsicherheitsWert_Sog_Par, TragsicherheitSogPar(G, Ws, a));
        EXPECT_EQ(b.MaxGebrauchstauglichkeitsWert_Druck_Lot,
                  GebrauchstauglichkeitDruckLot(G, S, W, a, l.alt, Ad));
        EXPECT_EQ(b.MaxGebrauchstauglichkeitsWert_Druck_Par,
                  GebrauchstauglichkeitDruckPar(G, S, W, a, l.alt, Ad));
        EXPECT_EQ(b.MaxGebrauchstauglichkeitsWert_Sog_Lot, GebrauchstauglichkeitSogLot(G, Ws, a));
        EXPECT_EQ(b.MaxGebrauchstauglichkeitsWert_Sog_Par, GebrauchstauglichkeitSogPar(G, Ws, a));
        // Every design value is set: the loads here make none of them 0.
        for (double w : {b.MaxTragsicherheitsWert_Druck_Lot, b.MaxTragsicherheitsWert_Druck_Par,
                         b.MaxTragsicherheitsWert_Sog_Lot, b.MaxTragsicherheitsWert_Sog_Par,
                         b.MaxGebrauchstauglichkeitsWert_Druck_Lot, b.MaxGebrauchstauglichkeitsWert_Druck_Par,
                         b.MaxGebrauchstauglichkeitsWert_Sog_Lot, b.MaxGebrauchstauglichkeitsWert_Sog_Par})
            EXPECT_NE(w, 0.0);
    }
}

// Gives every coefficient class the one signature that Dach stores. The unique_ptr is converted to
// the base class and deletes through it, so the base needs a virtual destructor.
template <typename T> std::unique_ptr<TAussendruckbeiwerteAllgemein> Beiwerte(const TParameter& p)
{
    return std::make_unique<T>(p);
}

// Takes the house by value and returns the changed copy, so it can be wrapped around Haus within a
// table row. Negative overhangs are accepted here; one refusal row uses them to shrink the roof
// area to nothing.
TParameter MitUeberstaenden(TParameter p, double traufe, double ort, double first)
{
    p.UeberhangTraufe = traufe;
    p.UeberhangOrt = ort;
    p.UeberhangFirst = first;
    return p;
}

// The zone order is part of the expectation and differs by form: the trough roof goes from V1 to
// V4, the mono-pitch roof from V1 to V2. The hip builder for the gable side starts with V6 and
// gives no V1 or V2. The gable row has a length of 10001.5, so the rounding to whole millimetres
// is exercised along with the loads.
INSTANTIATE_TEST_SUITE_P(
    Dachformen, GanzesDach,
    ::testing::Values(Dach{"Pultdach",
                           CreateBereichePultdach,
                           Beiwerte<TADBWPultdach>,
                           MitUeberstaenden(Haus(0, 12000, 8000, 5000, 15), 300, 200, 400),
                           {{"V1", ddFeldbereich},
                            {"V2", ddRandbereichTraufe},
                            {"V3", ddEckbereichTraufeRechts},
                            {"V4", ddRandbereichOrtRechts},
                            {"V5", ddEckbereichFirstRechts},
                            {"V6", ddRandbereichFirst},
                            {"V3", ddEckbereichTraufeLinks},
                            {"V4", ddRandbereichOrtLinks},
                            {"V5", ddEckbereichFirstLinks}}},
                      Dach{"Trogdach",
                           CreateBereicheTrogdach,
                           Beiwerte<TADBWTrogdach>,
                           MitUeberstaenden(Haus(1, 12000, 8000, 6000, 10), 300, 200, 0),
                           {{"V1", ddFeldbereich},
                            {"V4", ddRandbereichOrtRechts},
                            {"V3", ddEckbereichTraufeRechts},
                            {"V2", ddRandbereichTraufe},
                            {"V4", ddRandbereichOrtLinks},
                            {"V3", ddEckbereichTraufeLinks}}},
                      Dach{"Satteldach",
                           CreateBereicheSatteldach,
                           Beiwerte<TADBWSatteldach>,
                           MitUeberstaenden(Haus(2, 10001.5, 8000, 6000, 30), 500, 0, 0),
                           {{"V1", ddFeldbereich},
                            {"V4", ddRandbereichOrtLinks},
                            {"V4", ddRandbereichOrtRechts},
                            {"V3", ddEckbereichTraufeLinks},
                            {"V2", ddRandbereichTraufe},
                            {"V3", ddEckbereichTraufeRechts}}},
                      Dach{"WalmdachLaengsseite",
                           CreateBereicheWalmdach,
                           Beiwerte<TADBWWalmdach>,
                           Haus(3, 12000, 9000, 6000, 30, 45),
                           {{"V1", ddFeldbereich},
                            {"V2", ddRandbereichTraufe},
                            {"V3", ddEckbereichTraufeRechts},
                            {"V4", ddRandbereichWalmRechts},
                            {"V5", ddFeldbereichRechts},
                            {"V6", ddRandbereichFirst},
                            {"V5", ddFeldbereichLinks},
                            {"V3", ddEckbereichTraufeLinks},
                            {"V4", ddRandbereichWalmLinks}}},
                      Dach{"WalmdachGiebelseite",
                           CreateBereicheWalmdachGiebel,
                           Beiwerte<TADBWWalmdach>,
                           Haus(4, 12000, 9000, 6000, 30, 45),
                           {{"V6", ddRandbereichFirst},
                            {"V5", ddFeldbereichLinks},
                            {"V3", ddEckbereichTraufeLinks},
                            {"V3", ddEckbereichTraufeRechts},
                            {"V4", ddRandbereichWalmLinks}}}),
    [](const ::testing::TestParamInfo<Dach>& info) { return std::string(info.param.name); });

// ---- Worked outlines ----

TEST(Pultdach, BeispielUmrisseUndBeschriftung)
{
    const TParameter p = Haus(0, 12000, 8000, 5000, 15);
    TBereichCollection zonen;
    Baue(CreateBereichePultdach, p, zonen);
    ASSERT_EQ(zonen.Count(), 9);
    // The numbers follow from e1 = min(12000, 2 * 5000) = 10000 and e2 = min(8000, 10000) = 8000.
    // The side strips are e2/10 = 800 wide, so x ends at 6000 - 800 = 5200; the eaves strip is
    // e1/10 = 1000 deep, so y ends at 3000. The corner zones begin e1/4 = 2500 from the verge, at
    // x = 3500, and reach e2/4 = 2000 up the slope, to y = -2000.
    ErwarteUmriss(zonen.GetItem(0), {{-5200, -3000}, {-5200, 3000}, {5200, 3000}, {5200, -3000}});
    ErwarteUmriss(zonen.GetItem(1), {{-3500, -4000}, {-3500, -3000}, {3500, -3000}, {3500, -4000}});
    const TBereich& v3 = zonen.GetItem(2);
    ErwarteUmriss(v3,
                  {{3500, -4000}, {3500, -3000}, {5200, -3000}, {5200, -2000}, {6000, -2000}, {6000, -4000}});
    // Middle of the corner's rectangle along the eaves: (3500 + 6000) / 2 = 4750 and (-4000 -
    // 3000) / 2 = -3500. The centre of the whole L-shape would lie elsewhere and could come close
    // to the inner corner.
    EXPECT_EQ(v3.CenterPoint.x, 4750);
    EXPECT_EQ(v3.CenterPoint.y, -3500);
    // z of the label is the mean of the two vertices' heights.
    EXPECT_DOUBLE_EQ(v3.CenterPoint.z, (v3.PunktList.GetItem(1).z + v3.PunktList.GetItem(5).z) / 2);

    // The left corners mirror the right ones; the corners at the high edge label their e1/4 x e1/10
    // rectangle too.
    EXPECT_EQ(zonen.GetItem(6).CenterPoint.x, -4750);
    EXPECT_EQ(zonen.GetItem(6).CenterPoint.y, -3500);
    EXPECT_EQ(zonen.GetItem(4).CenterPoint.x, 4750);
    EXPECT_EQ(zonen.GetItem(4).CenterPoint.y, 3500);
    EXPECT_EQ(zonen.GetItem(8).CenterPoint.x, -4750);
    EXPECT_EQ(zonen.GetItem(8).CenterPoint.y, 3500);
    // V1, V2, both V4 and V6 keep their label point at the origin; on this roof just the four
    // corner zones get one of their own.
    for (int i : {0, 1, 3, 5, 7})
        EXPECT_EQ(zonen.GetItem(i).CenterPoint, (TPoint3D{0, 0, 0})) << i;

    // Clockwise V1: negative area.
    EXPECT_DOUBLE_EQ(zonen.GetItem(0).GetFlaeche(), -10400.0 * 6000.0);
}

// The building height belongs to the high edge including its overhang, and the roof falls from
// there to the eaves. At y = -4300 the height is 5000 - 8600 * tan 20 degrees, about 1870.
TEST(Pultdach, HoeheFaelltVonDerHohenKante)
{
    TParameter p = MitUeberstaenden(Haus(0, 12000, 8000, 5000, 20), 300, 0, 300);
    TBereichCollection zonen;
    Baue(CreateBereichePultdach, p, zonen);
    const double tanA = std::tan(20 * Grad);
    for (int i = 0; i < zonen.Count(); ++i)
        for (const TPoint3D& e : Umriss(zonen.GetItem(i)))
            EXPECT_DOUBLE_EQ(e.z, 5000 - std::abs(e.y - (4000 + 300)) * tanA);
    // b2 = 8600: the high edge y = 4300 has the full height.
    const TBereich& v6 = zonen.GetItem(5);
    // Proves that a vertex really lies on the high edge, so the height check on the next line
    // refers to the reference line itself.
    EXPECT_EQ(v6.PunktList.GetItem(1).y, 4300);
    EXPECT_DOUBLE_EQ(v6.PunktList.GetItem(1).z, 5000);
}

// The builder describes one slope: the valley is at y = 0 and the eaves, with their overhang, are
// at y = 4300, so no vertex may have a negative y.
TEST(Trogdach, TalUnterUndTraufeOben)
{
    const TParameter p = MitUeberstaenden(Haus(1, 12000, 8000, 6000, 10), 300, 200, 0);
    TBereichCollection zonen;
    Baue(CreateBereicheTrogdach, p, zonen);
    const double tanA = std::tan(10 * Grad);
    // b1 = 12400, b2 = 8600, e1 = 12000, e2 = 8600.
    ErwarteUmriss(zonen.GetItem(0), {{-5340, 0}, {-5340, 3100}, {5340, 3100}, {5340, 0}});
    // Corner zone from the values above: x starts at 6200 - e1/4 = 3200, the side strip at 6200 -
    // e2/10 = 5340, the eaves strip at 4300 - e1/10 = 3100, and the zone reaches down to 4300 -
    // e2/4 = 2150.
    ErwarteUmriss(zonen.GetItem(2),
                  {{5340, 2150}, {5340, 3100}, {3200, 3100}, {3200, 4300}, {6200, 4300}, {6200, 2150}});
    // The checks on y == 0 and y == 4300 say nothing if no vertex lies there. The extremes
    // collected here are compared after the loop and so show that both heights do occur.
    double tiefste = 1e9, hoechste = -1e9;
    for (int i = 0; i < zonen.Count(); ++i) {
        EXPECT_EQ(zonen.GetItem(i).CenterPoint, (TPoint3D{0, 0, 0}));
        for (const TPoint3D& e : Umriss(zonen.GetItem(i))) {
            EXPECT_GE(e.y, 0);
            EXPECT_LE(e.y, 4300);
            tiefste = std::min(tiefste, e.z);
            hoechste = std::max(hoechste, e.z);
            if (e.y == 0) {
                EXPECT_DOUBLE_EQ(e.z, 6000 - 4000 * tanA);
            }
            if (e.y == 4300) {
                EXPECT_DOUBLE_EQ(e.z, 6000 - 300 * tanA);
            }
        }
    }
    EXPECT_DOUBLE_EQ(tiefste, 6000 - 4000 * tanA);
    EXPECT_DOUBLE_EQ(hoechste, 6000 - 300 * tanA);
}

struct RundungsFall
{
    double laenge;
    // Half lengths such as 10001.5 and 10000.5 go to the even neighbour: 10002 gives -5001 and
    // 10000 gives -5000. Rounding halves upwards would turn the second into 10001 and the verge
    // into -5000.5.
    double linkerRand;
};

class SatteldachRundung : public ::testing::TestWithParam<RundungsFall>
{};

TEST_P(SatteldachRundung, B1AufGanzeMillimeter)
{
    // b1 = the building length, e1 = b1 (below 2 h): the left verge lies at -round(b1)/2.
    TBereichCollection zonen;
    // The height of 6000 keeps 2 h = 12000 above both lengths, so e1 follows the length and not
    // the height.
    Baue(CreateBereicheSatteldach, Haus(2, GetParam().laenge, 8000, 6000, 30), zonen);
    const TBereich& eckeLinks = zonen.GetItem(3);
    EXPECT_EQ(eckeLinks.PunktList.GetItem(0).x, GetParam().linkerRand);
    const TBereich& eckeRechts = zonen.GetItem(5);
    // The right verge mirrors the left one exactly, so both sides have to be derived from the same
    // rounded length.
    EXPECT_EQ(eckeRechts.PunktList.GetItem(1).x, -GetParam().linkerRand);
}

INSTANTIATE_TEST_SUITE_P(Beispiele, SatteldachRundung,
                         ::testing::Values(RundungsFall{10001.5, -5001}, RundungsFall{10000.5, -5000}));

// The ridge lies at y = 0, but the zones next to it run on to y = 50 on the other side. The height
// uses the absolute value of y, so it falls again beyond the ridge: 6000 - 50 * tan 35 degrees,
// about 5965.
TEST(Satteldach, FirstseiteEndetBei50)
{
    const TParameter p = MitUeberstaenden(Haus(2, 12000, 8000, 6000, 35), 600, 300, 0);
    TBereichCollection zonen;
    Baue(CreateBereicheSatteldach, p, zonen);
    const double tanA = std::tan(35 * Grad);
    int amFirst = 0;
    for (int i = 0; i < zonen.Count(); ++i)
        for (const TPoint3D& e : Umriss(zonen.GetItem(i))) {
            EXPECT_LE(e.y, 50);
            EXPECT_DOUBLE_EQ(e.z, 6000 - std::abs(e.y) * tanA);
            if (e.y == 50) {
                ++amFirst;
                EXPECT_DOUBLE_EQ(e.z, 6000 - 50 * tanA);
            }
        }
    EXPECT_EQ(amFirst, 6); // two vertices each of V1 and both V4
    // b2 = 9200, e1 = 12000, e2 = 9200: V3 left labels its e1/4 x e1/10 rectangle.
    const TBereich& v3 = zonen.GetItem(3);
    // The verge is at -(12000 + 2 * 300) / 2 = -6300 and the eaves are at -(8000 + 2 * 600) / 2 =
    // -4600. Half of e1/4 = 3000 and half of e1/10 = 1200 lead from that corner to the middle of
    // the rectangle.
    EXPECT_EQ(v3.CenterPoint.x, -6300 + 1500);
    EXPECT_EQ(v3.CenterPoint.y, -4600 + 600);
    // Counter-clockwise V1: positive area.
    EXPECT_GT(zonen.GetItem(0).GetFlaeche(), 0.0);
}

TEST(Satteldach, WinddruckAusLastProMeter)
{
    // Gable V1 at 5 degrees has the largest coefficient +0.2: cT 1, qp 0.5, L 2000 give 0.1.
    TBereichCollection zonen;
    Lasten l;
    l.cT = 1;
    l.qp = 0.5;
    l.L = 2000;
    Baue(CreateBereicheSatteldach, Haus(2, 12000, 8000, 6000, 5), zonen, l);
    // Asserted before the load, so a different table value is reported as such and not as a wrong
    // line load. The load is then 0.5 * 1.0 m * 0.2 = 0.1 kN/m.
    ASSERT_EQ(zonen.GetItem(0).maxCpe, 0.2);
    EXPECT_DOUBLE_EQ(zonen.GetItem(0).WinddruckProM, 0.1);
    EXPECT_LT(zonen.GetItem(0).minCpe, 0.0);
    EXPECT_LT(zonen.GetItem(0).WindsogProM, 0.0);
}

TEST(WalmdachLaengsseite, BeispielUmrisse)
{
    TBereichCollection zonen;
    Baue(CreateBereicheWalmdach, Haus(3, 12000, 9000, 6000, 30, 45), zonen);
    ASSERT_EQ(zonen.Count(), 9);
    // With e1 = 12000 the eaves strip ends at -4500 + 1200 = -3300. The ridge strip is 1200 wide
    // over both slopes, so this face holds 600 of it and V1 stops at y = -600.
    ErwarteUmriss(zonen.GetItem(0), {{-1500, -3300}, {-1500, -600}, {1500, -600}, {1500, -3300}});
    ErwarteUmriss(zonen.GetItem(5), {{-3748, -600}, {-4800, 0}, {4800, 0}, {3748, -600}});
    // V2 and the corners follow r = 1500 and d = 2250.
    ErwarteUmriss(zonen.GetItem(1), {{-1500, -4500}, {-1500, -3300}, {1500, -3300}, {1500, -4500}});
    ErwarteUmriss(zonen.GetItem(2),
                  {{1500, -4500}, {1500, -3300}, {5100, -3300}, {5100, -2250}, {6000, -2250}, {6000, -4500}});
    // Shares the vertices (3748, -600) and (4800, 0) with V6 and the line y = -3300 with the
    // corner zone. A change to one outline has to be made in its neighbours too, or the zones gap
    // or overlap.
    ErwarteUmriss(zonen.GetItem(4),
                  {{1500, -3300}, {1500, -600}, {3748, -600}, {4800, 0}, {5100, 0}, {5100, -3300}});
    const double tanA = std::tan(30 * Grad);
    for (int i = 0; i < zonen.Count(); ++i) {
        EXPECT_EQ(zonen.GetItem(i).CenterPoint, (TPoint3D{0, 0, 0}));
        // On the long face the heights follow the main pitch, also near the hip ends: the eaves at
        // y = -4500 lie at about 3402.
        for (const TPoint3D& e : Umriss(zonen.GetItem(i)))
            EXPECT_DOUBLE_EQ(e.z, 6000 - std::abs(e.y) * tanA);
    }
}

TEST(WalmdachLaengsseite, KurzesHausOhneFirstzonen)
{
    // c reaches b1/2: V1 and V2 have zero width and both corners start at x = 0.
    TBereichCollection zonen;
    // Without a limit the hip depth would be tan 60 degrees * 4500 / tan 15 degrees, about 29088,
    // far beyond the half length of 3000. The two zones collapse but stay in the collection, so
    // the count and the indexes are the same as for a long house.
    Baue(CreateBereicheWalmdach, Haus(3, 6000, 9000, 6000, 60, 15), zonen);
    ASSERT_EQ(zonen.Count(), 9);
    EXPECT_EQ(zonen.GetItem(0).GetFlaeche(), 0.0);
    EXPECT_EQ(zonen.GetItem(1).GetFlaeche(), 0.0);
    EXPECT_EQ(zonen.GetItem(2).PunktList.GetItem(0).x, 0.0);
    EXPECT_EQ(zonen.GetItem(7).PunktList.GetItem(5).x, 0.0);
}

TEST(WalmdachGiebelseite, HoehenFolgenDerGiebelneigung)
{
    const TParameter p = Haus(4, 12000, 9000, 6000, 30, 45);
    TBereichCollection zonen;
    Baue(CreateBereicheWalmdachGiebel, p, zonen);
    ASSERT_EQ(zonen.Count(), 5);
    // Rise of the main roof over half the width, about 2598. It fixes the eaves at 6000 - 2598.08
    // = 3401.92, from where the hip face climbs with the gable pitch.
    const double f = std::tan(30 * Grad) * 4500;
    const double tanG = std::tan(45 * Grad);
    // V6 in the turned frame: x across (t = 1200), y along from -6000; k = 2252.
    ErwarteUmriss(zonen.GetItem(0),
                  {{-600, -3748}, {0, -4800}, {600, -3748}, {600, 3748}, {0, 3748}, {-600, 3748}});
    // Rounded down to whole millimetres: 3401.92 + 1200 = 4601.92 becomes 4601. The rounding comes
    // after the whole sum; rounding the parts first could differ by a millimetre.
    EXPECT_EQ(zonen.GetItem(0).PunktList.GetItem(1).z, std::floor(6000 - f + 1200 * tanG));
    EXPECT_EQ(zonen.GetItem(1).PunktList.GetItem(5).z, std::floor(6000 - f + 1200 * tanG));
    for (int i = 0; i < zonen.Count(); ++i)
        for (const TPoint3D& e : Umriss(zonen.GetItem(i))) {
            EXPECT_EQ(e.z, std::floor(tanG * (e.y + 6000) + 6000 - f));
            EXPECT_EQ(e.z, std::floor(e.z));
            if (e.y == -6000) {
                EXPECT_EQ(e.z, std::floor(6000 - f));
            }
        }
}

// A roof of 30° whose hip face, where the modules lie, has 45°, under the samples' loads: modules of
// 1640 x 992 mm and 185 N, roof snow 0.68 kN/m², 120 m above sea level. Per metre of rail (half a
// module length, 0.82 m): dead load G = 0.185 / (0.992 · 1.640) · 0.82 = 0.093246 kN/m, snow
// S = 0.68 · 0.82 = 0.5576 kN/m. The parallel design value is (1.35 · G + 1.5 · S) · sin 45° =
// 0.962282 · 0.707107 = 0.680436 kN/m; resolved with the main pitch it would be 0.481141, 29 % low.
TEST(WalmdachGiebelseite, BemessungMitNeigungDerWalmflaeche)
{
    const TParameter p = Haus(4, 8000, 6000, 5000, 30, 45);
    TBereichCollection zonen;
    Lasten l;
    l.alt = 120;
    l.cT = 1.0;
    l.L = 1640;
    // Dead load per square metre in kN: the module weight of 185 N divided by its area.
    l.gM = 0.185 / (0.992 * 1.640);
    l.s = 0.68;
    l.sA = 0;
    Baue(CreateBereicheWalmdachGiebel, p, zonen, l);
    ASSERT_EQ(zonen.Count(), 5);
    const double G = 0.185 / (0.992 * 1.640) * 0.82;
    const double S = 0.68 * 0.82;
    for (int i = 0; i < zonen.Count(); ++i) {
        const TBereich& b = zonen.GetItem(i);
        SCOPED_TRACE(i);
        // Wind does not appear because it acts at right angles to the face and has no parallel
        // part. The value is therefore the same in all five zones although their coefficients
        // differ.
        EXPECT_NEAR(b.MaxTragsicherheitsWert_Druck_Par, (1.35 * G + 1.5 * S) * std::sin(45 * Grad), 1e-12);
        // The worked number as a literal, so the expectation does not rest on the expression in
        // the line before alone.
        EXPECT_NEAR(b.MaxTragsicherheitsWert_Druck_Par, 0.680436, 1e-6);
        // Under suction the dead load enters with a factor of 1 and without snow, which leaves
        // 0.093246 * 0.707107, about 0.0659 kN/m.
        EXPECT_NEAR(b.MaxTragsicherheitsWert_Sog_Par, G * std::sin(45 * Grad), 1e-12);
        // WindsogProM is negative, so the sum sets the uplift against the dead load's component at
        // right angles to the face.
        EXPECT_NEAR(b.MaxGebrauchstauglichkeitsWert_Sog_Lot, G * std::cos(45 * Grad) + b.WindsogProM, 1e-12);
    }
}

TEST(Builder, ZweiterAufrufHaengtAn)
{
    for (TBuilder builder : {CreateBereichePultdach, CreateBereicheWalmdachGiebel}) {
        // The pitches 30 and 45 lie within the tables of both builders, so one house serves the
        // mono-pitch and the hip form.
        const TParameter p = Haus(4, 12000, 9000, 6000, 30, 45);
        TBereichCollection einmal;
        Baue(builder, p, einmal);
        TBereichCollection zweimal;
        Baue(builder, p, zweimal);
        Baue(builder, p, zweimal);
        ASSERT_EQ(zweimal.Count(), 2 * einmal.Count());
        // Both sets equal the single one: the second call leaves the first set alone.
        for (int i = 0; i < zweimal.Count(); ++i) {
            const TBereich& a = einmal.GetItem(i % einmal.Count());
            const TBereich& b = zweimal.GetItem(i);
            EXPECT_EQ(b.Bezeichnung, a.Bezeichnung);
            // The ID is the position in the collection and runs on through the second set. It is
            // therefore compared with i and not with the ID in the single run.
            EXPECT_EQ(b.ID(), i);
            EXPECT_EQ(Umriss(b), Umriss(a)) << i;
            EXPECT_EQ(b.MaxTragsicherheitsWert_Druck_Lot, a.MaxTragsicherheitsWert_Druck_Lot);
        }
    }
}

TEST(Builder, UeberlappendeZonenWerdenGebaut)
{
    // A long, shallow roof plan under a tall building: e1/10 exceeds b2/2, so the field zone turns
    // inside out and the strips cross; the zones come all the same.
    TBereichCollection zonen;
    // e1 = min(20000, 2 * 10000) = 20000, so the strips are 2000 deep while half the width is 750.
    // V1 then starts at y = -750 + 2000 = 1250 and ends at -1250, and this swap turns the sign of
    // its area.
    Baue(CreateBereichePultdach, Haus(0, 20000, 1500, 10000, 15), zonen);
    ASSERT_EQ(zonen.Count(), 9);
    const TBereich& v1 = zonen.GetItem(0);
    EXPECT_GT(v1.PunktList.GetItem(0).y, v1.PunktList.GetItem(1).y);
    EXPECT_GT(v1.GetFlaeche(), 0.0); // clockwise turned inside out
}

// ---- Refusals ----

struct Ablehnung
{
    const char* name;
    TParameter haus;
    // Kept beside the house because the module length is an argument of the builder and not part
    // of TParameter.
    double L;
    const char* text;
};

void PrintTo(const Ablehnung& a, std::ostream* os)
{
    *os << a.name;
}

class Abgelehnt : public ::testing::TestWithParam<Ablehnung>
{};

// Runs each bad input through all five builders, so the checks and their texts have to be the same
// in each. The pitches of 30 and 45 are valid everywhere, which keeps the coefficient tables from
// failing first.
TEST_P(Abgelehnt, VorJederZone)
{
    const Ablehnung& a = GetParam();
    for (TBuilder builder : {CreateBereichePultdach, CreateBereicheTrogdach, CreateBereicheSatteldach,
                             CreateBereicheWalmdach, CreateBereicheWalmdachGiebel}) {
        TBereichCollection zonen;
        Lasten l;
        l.L = a.L;
        ErwarteAssertion([&] { Baue(builder, a.haus, zonen, l); }, QString::fromUtf8(a.text));
        // The input checks have to come before the first zone is appended, so a refused call
        // leaves the caller's collection as it was. Errors from the coefficient tables behave
        // differently, as the tests at the end show.
        EXPECT_EQ(zonen.Count(), 0);
    }
}

// NaN is refused by a condition that demands a value greater than 0; asking whether it is 0 or
// less would let it pass. In the last row the overhangs of -4000 at eaves and ridge use up the
// width: 8000 - 4000 - 4000 = 0.
INSTANTIATE_TEST_SUITE_P(
    Eingaben, Abgelehnt,
    ::testing::Values(
        Ablehnung{"HoeheNull", Haus(2, 12000, 8000, 0, 30, 45), 1700, "Gebäudehöhe muss größer als 0 sein"},
        Ablehnung{"HoeheNegativ", Haus(2, 12000, 8000, -1, 30, 45), 1700,
                  "Gebäudehöhe muss größer als 0 sein"},
        Ablehnung{"BreiteNull", Haus(2, 12000, 0, 6000, 30, 45), 1700,
                  "Gebäudebreite muss größer als 0 sein"},
        Ablehnung{"LaengeNegativ", Haus(2, -5, 8000, 6000, 30, 45), 1700,
                  "Gebäudelänge muss größer als 0 sein"},
        Ablehnung{"LaengeNaN", Haus(2, NAN, 8000, 6000, 30, 45), 1700, "Gebäudelänge muss größer als 0 sein"},
        Ablehnung{"ModullaengeNull", Haus(2, 12000, 8000, 6000, 30, 45), 0,
                  "Modullänge muss größer als 0 sein"},
        Ablehnung{"DachflaecheNull", MitUeberstaenden(Haus(2, 12000, 8000, 6000, 30, 45), -4000, 0, -4000),
                  1700, "Dachfläche muss größer als 0 sein"}),
    [](const ::testing::TestParamInfo<Ablehnung>& info) { return std::string(info.param.name); });

TEST(Builder, FehlerDerBeiwerteGehtDurch)
{
    // A pitch outside the mono-pitch tables fails at the first lookup; the zone appended by then
    // stays in the collection.
    TBereichCollection zonen;
    // 80 degrees lies above the last table row of 75. The input checks accept it, so the error
    // comes out of the coefficient object while the first zone is being filled.
    EXPECT_THROW(Baue(CreateBereichePultdach, Haus(0, 12000, 8000, 5000, 80), zonen), EAssertionFailed);
    ASSERT_EQ(zonen.Count(), 1);
    EXPECT_EQ(zonen.GetItem(0).Bezeichnung, QStringLiteral("V1"));
    // Label and outline are already set when the lookup throws, so the zone looks finished
    // although its loads are not. A caller that catches the error has to discard what was
    // appended.
    EXPECT_EQ(zonen.GetItem(0).PunktList.Count(), 4);
}

TEST(Builder, FlacheGiebelneigungDerWalmdaecherScheitertInDenBeiwerten)
{
    // A gable pitch of 0 makes the hip depth infinite; the widths stay finite or infinite doubles
    // and the coefficient object refuses the pitch at the first lookup.
    for (TBuilder builder : {CreateBereicheWalmdach, CreateBereicheWalmdachGiebel}) {
        TBereichCollection zonen;
        EXPECT_THROW(Baue(builder, Haus(3, 12000, 9000, 6000, 30, 0), zonen), EAssertionFailed);
        // The first zone stays behind here as well, so both hip builders append before they look
        // up coefficients, in the same order as the mono-pitch builder.
        EXPECT_EQ(zonen.Count(), 1);
    }
}

} // namespace
