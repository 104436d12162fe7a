/*
 * Provides coefficient tables, zone areas and zone lengths for the gable roof, worked out on a
 * quarter of the plan, b1 / 2 by b2 / 2. DatenMitTraufTabelle() joins the tables with the zone
 * letters, area indexes and groups; Daten() keeps one such record, and a derived roof can supply
 * another eaves table and reuse everything else. The constructor calls init(), which sets the
 * member lists and has initFlaechen() store the areas that getFlaecheDin() reads later. Plan areas
 * and lengths are computed from the current dimensions on each call, and a member without a
 * formula fails an assertion there.
 */
#include "AussendruckbeiwerteSatteldach.h"

#include "CalcAssert.h"

using CalcAssert::Assert;

namespace {
// The tables have a namespace of the roof form: a unity build puts the forms into one unit.
namespace Satteldach {
// Wind on the eaves (wr0, wr180), pitches -45 .. 75; per row F, G, H, I, J each as cpe,10, cpe,1.
constexpr std::array kSattelTrauf{
    // clang-format off
    -0.6, -0.6, -0.6, -0.6, -0.8, -0.8, -0.7, -0.7, -1.0, -1.5, // -45 Sog
    -0.6, -0.6, -0.6, -0.6, -0.8, -0.8, -0.7, -0.7, -1.0, -1.5, // -45 Druck
    -1.1, -2.0, -0.8, -1.5, -0.8, -0.8, -0.6, -0.6, -0.8, -1.4, // -30 Sog
    -1.1, -2.0, -0.8, -1.5, -0.8, -0.8, -0.6, -0.6, -0.8, -1.4, // -30 Druck
    -2.5, -2.8, -1.3, -2.0, -0.9, -1.2, -0.5, -0.5, -0.7, -1.2, // -15 Sog
    -2.5, -2.8, -1.3, -2.0, -0.9, -1.2, -0.5, -0.5, -0.7, -1.2, // -15 Druck
    -2.3, -2.5, -1.2, -2.0, -0.8, -1.2, -0.6, -0.6, -0.6, -0.6, // -5 Sog
    -2.3, -2.5, -1.2, -2.0, -0.8, -1.2,  0.2,  0.2,  0.2,  0.2, // -5 Druck
    -1.7, -2.5, -1.2, -2.0, -0.6, -1.2, -0.6, -0.6, -0.6, -0.6, // 5 Sog
    -1.7, -2.5, -1.2, -2.0, -0.6, -1.2,  0.2,  0.2,  0.2,  0.2, // 5 Druck
    -1.3, -2.2, -1.0, -1.7, -0.4, -0.4, -0.5, -0.5, -0.8, -0.8, // 10 Sog
    -1.3, -2.2, -1.0, -1.7, -0.4, -0.4,  0.2,  0.2,  0.2,  0.2, // 10 Druck
    -0.9, -2.0, -0.8, -1.5, -0.3, -0.3, -0.4, -0.4, -1.0, -1.5, // 15 Sog
     0.2,  0.2,  0.2,  0.2,  0.2,  0.2, -0.4, -0.4, -1.0, -1.5, // 15 Druck
    -0.5, -1.5, -0.5, -1.5, -0.2, -0.2, -0.4, -0.4, -0.5, -0.5, // 30 Sog
     0.7,  0.7,  0.7,  0.7,  0.4,  0.4, -0.4, -0.4, -0.5, -0.5, // 30 Druck
     0.7,  0.7,  0.7,  0.7,  0.6,  0.6, -0.4, -0.4, -0.5, -0.5, // 45 Sog
     0.7,  0.7,  0.7,  0.7,  0.6,  0.6, -0.4, -0.4, -0.5, -0.5, // 45 Druck
     0.7,  0.7,  0.7,  0.7,  0.7,  0.7, -0.4, -0.4, -0.5, -0.5, // 60 Sog
     0.7,  0.7,  0.7,  0.7,  0.7,  0.7, -0.4, -0.4, -0.5, -0.5, // 60 Druck
     0.8,  0.8,  0.8,  0.8,  0.8,  0.8, -0.4, -0.4, -0.5, -0.5, // 75 Sog
     0.8,  0.8,  0.8,  0.8,  0.8,  0.8, -0.4, -0.4, -0.5, -0.5, // 75 Druck
    // clang-format on
};

// Wind on the verge (wr90, wr270); per row F, G, H, I each as cpe,10, cpe,1.
constexpr std::array kSattelOrt{
    // clang-format off
    -1.4, -2.0, -1.2, -2.0, -1.0, -1.3, -0.9, -1.2, // -45 Sog
    -1.4, -2.0, -1.2, -2.0, -1.0, -1.3, -0.9, -1.2, // -45 Druck
    -1.5, -2.1, -1.2, -2.0, -1.0, -1.3, -0.9, -1.2, // -30 Sog
    -1.5, -2.1, -1.2, -2.0, -1.0, -1.3, -0.9, -1.2, // -30 Druck
    -1.9, -2.5, -1.2, -2.0, -0.8, -1.2, -0.8, -1.2, // -15 Sog
    -1.9, -2.5, -1.2, -2.0, -0.8, -1.2, -0.8, -1.2, // -15 Druck
    -1.8, -2.5, -1.2, -2.0, -0.7, -1.2, -0.6, -1.2, // -5 Sog
    -1.8, -2.5, -1.2, -2.0, -0.7, -1.2, -0.6, -1.2, // -5 Druck
    -1.6, -2.2, -1.3, -2.0, -0.7, -1.2, -0.6, -0.6, // 5 Sog
    -1.6, -2.2, -1.3, -2.0, -0.7, -1.2,  0.2,  0.2, // 5 Druck
    -1.4, -2.1, -1.3, -2.0, -0.6, -1.2, -0.6, -0.6, // 10 Sog
    -1.4, -2.1, -1.3, -2.0, -0.6, -1.2,  0.2,  0.2, // 10 Druck
    -1.3, -2.0, -1.3, -2.0, -0.6, -1.2, -0.5, -0.5, // 15 Sog
    -1.3, -2.0, -1.3, -2.0, -0.6, -1.2, -0.5, -0.5, // 15 Druck
    -1.1, -1.5, -1.4, -2.0, -0.8, -1.2, -0.5, -0.5, // 30 Sog
    -1.1, -1.5, -1.4, -2.0, -0.8, -1.2, -0.5, -0.5, // 30 Druck
    -1.1, -1.5, -1.4, -2.0, -0.9, -1.2, -0.5, -0.5, // 45 Sog
    -1.1, -1.5, -1.4, -2.0, -0.9, -1.2, -0.5, -0.5, // 45 Druck
    -1.1, -1.5, -1.2, -2.0, -0.8, -1.0, -0.5, -0.5, // 60 Sog
    -1.1, -1.5, -1.2, -2.0, -0.8, -1.0, -0.5, -0.5, // 60 Druck
    -1.1, -1.5, -1.2, -2.0, -0.8, -1.0, -0.5, -0.5, // 75 Sog
    -1.1, -1.5, -1.2, -2.0, -0.8, -1.0, -0.5, -0.5, // 75 Druck
    // clang-format on
};

// Entry i owns rows 2 * i (Sog) and 2 * i + 1 (Druck) of both tables: 10 degrees is entry 5 and
// has rows 10 and 11. The trough roof uses these pitches too, so its table must keep the same
// rows.
constexpr std::array kNeigungen{-45.0, -30.0, -15.0, -5.0, 5.0, 10.0, 15.0, 30.0, 45.0, 60.0, 75.0};

// cpe,10 column per letter in the order F, G, H, I, J, K, L, M, N, Fup, Flow; cpe,1 follows one
// column later and -1 means the table has no such zone.
constexpr TSpaltenJeBuchstabe kSpaltenTrauf{0, 2, 4, 6, 8, -1, -1, -1, -1, -1, -1};
// There is no J here because kBuchstaben never gives J for wr90 or wr270.
constexpr TSpaltenJeBuchstabe kSpaltenOrt{0, 2, 4, 6, -1, -1, -1, -1, -1, -1, -1};

// With ten values per row, zone J at 10 degrees Sog is at 10 * 10 + 8 = 108, which holds -0.8.
constexpr TBeiwertTabelle kTrauf{kSattelTrauf, 10, kSpaltenTrauf};
constexpr TBeiwertTabelle kOrt{kSattelOrt, 8, kSpaltenOrt};

// Zone letter of B1 .. B11 for wr0, wr90, wr180, wr270.
constexpr std::array<std::array<TZonenBuchstabe, 4>, 11> kBuchstaben{{
    {zbH, zbI, zbI, zbI}, // B1
    {zbH, zbI, zbI, zbH}, // B2
    {zbG, zbI, zbI, zbI}, // B3
    {zbG, zbI, zbI, zbH}, // B4
    {zbG, zbI, zbI, zbH}, // B5
    {zbF, zbI, zbI, zbF}, // B6
    {zbH, zbI, zbI, zbF}, // B7
    {zbH, zbI, zbI, zbG}, // B8
    {zbH, zbI, zbJ, zbG}, // B9
    {zbH, zbI, zbJ, zbI}, // B10
    {zbH, zbI, zbJ, zbH}, // B11
}};

// Element of FarrFlaechen per direction and letter; wr90 always reads element 13.
constexpr std::array<TSpaltenJeBuchstabe, 4> kFlaechenIndex{{
    {0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1},    // wr0
    {-1, -1, -1, 13, -1, -1, -1, -1, -1, -1, -1}, // wr90
    {-1, -1, -1, 11, 12, -1, -1, -1, -1, -1, -1}, // wr180
    {3, 4, 5, 13, -1, -1, -1, -1, -1, -1, -1},    // wr270
}};

// Overhang underside pairs of B1 .. B11 for wr0, wr90, wr180, wr270.
constexpr std::array<std::array<TcRPaar, 4>, 11> kcR{{
    {kKein, kKein, kKein, kKein},                 // B1
    {kKein, kKein, kKein, kKein},                 // B2
    {kSogSog, kDruckSog, kDruckDruck, kDruckSog}, // B3
    {kSogSog, kDruckSog, kDruckDruck, kDruckSog}, // B4
    {kSogSog, kDruckSog, kDruckDruck, kDruckSog}, // B5
    {kDruckSog, kDruckSog, kDruckSog, kDruckSog}, // B6
    {kDruckSog, kDruckDruck, kDruckSog, kSogSog}, // B7
    {kDruckSog, kDruckDruck, kDruckSog, kSogSog}, // B8
    {kDruckSog, kDruckDruck, kDruckSog, kSogSog}, // B9
    {kKein, kKein, kKein, kKein},                 // B10
    {kKein, kKein, kKein, kKein},                 // B11
}};

// V1 joins the inner field (B1, B2) with the strip along the ridge (B10, B11). The strip has to
// stay separate because its letter for wr180 is J, not I. None of the four touches a roof edge,
// hence the empty overhang lists.
constexpr std::array<TZonenGruppe, 4> kGruppen{{
    {V1, {B1, B2, B10, B11}, {}, {B1, B2, B10, B11}, {}},
    {V2, {B3, B4}, {B3, B4}, {B3I, B4I}, {B3R, B4R}},
    {V3, {B5, B6, B7}, {B5, B6, B7}, {B5I, B6I, B7I}, {B5R, B6R, B7R}},
    {V4, {B8, B9}, {B8, B9}, {B8I, B9I}, {B8R, B9R}},
}};
} // namespace Satteldach
} // namespace

TADBWSatteldach::TADBWSatteldach(const TParameter& Params)
    : TAussendruckbeiwerteAllgemein(Params)
{
    // While this constructor runs, virtual calls stop at this class even if a trough roof is being
    // built. init() must therefore not depend on Daten(), which would give the gable roof's table
    // here.
    init();
}

// The record keeps the address of traufTabelle, so the caller must pass an object that outlives
// it, such as a namespace constant; a temporary would leave a dangling pointer.
TDachformDaten TADBWSatteldach::DatenMitTraufTabelle(const TBeiwertTabelle& traufTabelle)
{
    TDachformDaten d;
    d.Neigungen = Satteldach::kNeigungen;
    d.Tabellen = {&traufTabelle, &Satteldach::kOrt, &traufTabelle, &Satteldach::kOrt};
    d.Buchstaben = Satteldach::kBuchstaben;
    d.FlaechenIndex = Satteldach::kFlaechenIndex;
    d.FlaechenIndexWr90 = 13;
    d.cRPaare = Satteldach::kcR;
    d.Gruppen = Satteldach::kGruppen;
    d.GiebelneigungFuerGiebelwind = false;
    d.Pruefungen = true;
    return d;
}

const TDachformDaten& TADBWSatteldach::Daten() const
{
    static const TDachformDaten daten = DatenMitTraufTabelle(Satteldach::kTrauf);
    return daten;
}

void TADBWSatteldach::init()
{
    FcR1 = 0.5;
    FcR2 = -0.8;
    FbereicheKomplex = {B1,  B2, B3,  B3I, B3R, B4,  B4I, B4R, B5,  B5I, B5R, B6, B6I,
                        B6R, B7, B7I, B7R, B8,  B8I, B8R, B9,  B9I, B9R, B10, B11};
    FbereicheEinfach = {V1, V2, V3, V4};
    initFlaechen();
}

void TADBWSatteldach::initFlaechen()
{
    const double b1 = getB1();
    const double b2 = getB2();
    const double e1 = getE1();
    const double e2 = getE2();
    std::array<double, 14>& f = FarrFlaechen;
    // Elements 6 .. 10 get no formula and stay 0; no entry of kFlaechenIndex points to them.
    f.fill(0.0);
    f[0] = e1 * (e1 / 4) / 10;
    f[1] = e1 * (b1 - e1 / 2) / 10;
    // F, G and H of wr0 cover one roof face, with F at both ends. For b1 = 20, b2 = 16 and e1 = 10
    // that is 2 * 2.5 + 15 + 140 = 160 = 20 * 8.
    f[2] = b1 * (b2 / 2 - e1 / 10);
    f[11] = b1 * (b2 / 2 - e1 / 10);
    f[12] = e1 * b1 / 10;
    f[3] = e2 * (e2 / 4) / 10;
    f[4] = e2 * (b2 / 2 - e2 / 4) / 10;
    f[5] = (b2 / 2) * (e2 / 2 - e2 / 10);
    // Closes the verge wind zones of one face: with e2 = 8, elements 3, 4, 5 and 13 are 1.6 + 4.8
    // + 25.6 + 128 = 160.
    f[13] = (b2 / 2) * (b1 - e2 / 2);
}

// B1 .. B11 tile the quarter plan, with strips of e1 / 10 along eaves and ridge and of e2 / 10
// along the verge. For b1 = 20, b2 = 16, e1 = 10 and e2 = 8 they add up to 80 = 20 * 16 / 4. The
// cuts have to keep their order, e2 / 10 <= e1 / 4 <= e2 / 2 <= b1 / 2 across the eaves, or parts
// become negative.
double TADBWSatteldach::getFlaecheGrundriss(TDachBereich bereich) const
{
    const double b1 = getB1();
    const double b2 = getB2();
    const double e1 = getE1();
    const double e2 = getE2();
    const double uT = getParameter().UeberhangTraufe;
    const double uO = getParameter().UeberhangOrt;
    // Marks the case of no formula. The exact comparison at the end works because an untouched
    // -1.0 is never rounded, and valid areas are not negative.
    double f = -1.0;
    switch (bereich) {
    case B1: f = (b1 / 2 - 0.4 * e2 - e2 / 10) * (b2 / 2 - e1 / 5); break;
    case B2: f = 0.4 * e2 * (b2 / 2 - e1 / 5); break;
    case B3: f = (b1 / 2 - 0.4 * e2 - e2 / 10) * e1 / 10; break;
    case B3I: f = (b1 / 2 - 0.4 * e2 - e2 / 10) * (e1 / 10 - uT); break;
    case B3R: f = (b1 / 2 - 0.4 * e2 - e2 / 10) * uT; break;
    case B4: f = e1 / 10 * (0.4 * e2 + e2 / 10 - e1 / 4); break;
    case B4I: f = (0.4 * e2 + e2 / 10 - e1 / 4) * (e1 / 10 - uT); break;
    case B4R: f = uT * (0.4 * e2 + e2 / 10 - e1 / 4); break;
    case B5: f = e1 * (e1 / 4 - e2 / 10) / 10; break;
    case B5I: f = (e1 / 10 - uT) * (e1 / 4 - e2 / 10); break;
    case B5R: f = uT * (e1 / 4 - e2 / 10); break;
    case B6: f = e2 / 10 * e1 / 10; break;
    case B6I: f = (e1 / 10 - uT) * (e2 / 10 - uO); break;
    // L-shaped corner overhang: the second term takes the verge strip over the full e1 / 10, so
    // the first starts beyond uO and the corner is not counted twice.
    case B6R: f = uT * (e2 / 10 - uO) + e1 * uO / 10; break;
    case B7: f = (e2 / 4 - e1 / 10) * e2 / 10; break;
    case B7I: f = (e2 / 10 - uO) * (e2 / 4 - e1 / 10); break;
    case B7R: f = uO * (e2 / 4 - e1 / 10); break;
    case B8: f = (b2 / 2 - e2 / 4 - e1 / 10) * e2 / 10; break;
    case B8I: f = (e2 / 10 - uO) * (b2 / 2 - e2 / 4 - e1 / 10); break;
    case B8R: f = uO * (b2 / 2 - e2 / 4 - e1 / 10); break;
    case B9: f = e2 / 10 * e1 / 10; break;
    // B9 ends at the ridge, not at the eaves, so only the verge overhang uO is taken off.
    case B9I: f = e1 * (e2 / 10 - uO) / 10; break;
    case B9R: f = e1 * uO / 10; break;
    case B10: f = (b1 / 2 - 0.4 * e2 - e2 / 10) * e1 / 10; break;
    case B11: f = 0.4 * e2 * e1 / 10; break;
    // Closed form of B1 + B2 + B10 + B11: 9.2 * 7 = 64.4 = 36 + 19.2 + 6 + 3.2 with the numbers
    // above. V2 and V4 likewise equal the sums of their parts, so a moved cut has to be changed in
    // both places.
    case V1: f = (b1 / 2 - e2 / 10) * (b2 / 2 - e1 / 10); break;
    case V2: f = e1 / 10 * (b1 / 2 - e1 / 4); break;
    case V3: f = getFlaecheGrundriss(B5) + getFlaecheGrundriss(B6) + getFlaecheGrundriss(B7); break;
    case V4: f = e2 * (b2 / 2 - e2 / 4) / 10; break;
    default: break;
    }
    // A member without a formula keeps the start value.
    Assert(f != -1.0);
    return f;
}

double TADBWSatteldach::getFlaecheDin(std::int32_t index) const
{
    return FlaecheDinAus(FarrFlaechen, index);
}

// Each list is in the order of TAbmessung, whose value serves as the index. The first two sizes
// refer to the whole roof, the last two to the quarter plan.
double TADBWSatteldach::Abmessung(TDachBereich bereich, TAbmessung was) const
{
    const double b1 = getB1();
    const double b2 = getB2();
    const double e1 = getE1();
    const double e2 = getE2();
    std::array<double, 4> m{};
    switch (bereich) {
    // With the numbers used for the areas: 18.4 and 14 on the whole roof, 7 and 9.2 on the
    // quarter, whose product 64.4 is the plan area of V1.
    case V1: m = {b1 - 2 * e2 / 10, b2 - 2 * e1 / 10, b2 / 2 - e1 / 10, b1 / 2 - e2 / 10}; break;
    case V2: m = {b1 - 2 * e1 / 4, e1 / 10, e1 / 10, b1 / 2 - e1 / 4}; break;
    // V3 bends round the corner, so its Breite comes from area over length: (1.7 + 0.8 + 0.8) /
    // 2.5 = 1.32. This presumes e1 > 0.
    case V3: m = {e1 / 4, e2 / 4, getFlaecheGrundriss(V3) / (e1 / 4), e1 / 4}; break;
    case V4: m = {e2 / 10, b2 - 2 * e2 / 4, b2 / 2 - e2 / 4, e2 / 10}; break;
    default: Assert(false, "unerlaubter Bereich");
    }
    return m[was];
}

double TADBWSatteldach::getAbmessungTraufseite(TDachBereich bereich) const
{
    return Abmessung(bereich, amTraufseite);
}

double TADBWSatteldach::getAbmessungOrtseite(TDachBereich bereich) const
{
    return Abmessung(bereich, amOrtseite);
}

double TADBWSatteldach::getBreiteDachbereich(TDachBereich bereich) const
{
    return Abmessung(bereich, amBreite);
}

double TADBWSatteldach::getLaengeDachbereich(TDachBereich bereich) const
{
    return Abmessung(bereich, amLaenge);
}
