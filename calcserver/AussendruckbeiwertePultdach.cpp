/*
 * Supplies the tables and the geometry for looking up wind pressure coefficients of a mono-pitch
 * roof. The constant tables are bundled into one record that Daten() hands out, while the formulas
 * for areas and lengths work on half the roof plan, b1 / 2 by b2. Construction runs init(), which
 * sets the member lists and lets initFlaechen() store whole-zone areas. getFlaecheDin() reads
 * those stored values, whereas plan areas and lengths are computed on each call, so changed
 * dimensions need initFlaechen() again before getFlaecheDin() is used.
 */
#include "AussendruckbeiwertePultdach.h"

#include <cmath>

namespace {
// The tables have a namespace of the roof form: a unity build puts the forms into one unit.
namespace Pultdach {
// Wind on the low eaves (wr0), pitches 5 .. 75; per row F, G, H each as cpe,10, cpe,1.
constexpr std::array kPultTraufe{
    // clang-format off
    -1.7, -2.5, -1.2, -2.0, -0.6, -1.2, // 5 Sog
    -1.7, -2.5, -1.2, -2.0,  0.2,  0.2, // 5 Druck
    -1.3, -2.2, -1.0, -1.7, -0.4, -0.7, // 10 Sog
    -1.3, -2.2, -1.0, -1.7,  0.2,  0.2, // 10 Druck
    -0.9, -2.0, -0.8, -1.5, -0.3, -0.3, // 15 Sog
     0.2,  0.2,  0.2,  0.2,  0.2,  0.2, // 15 Druck
    -0.5, -1.5, -0.5, -1.5, -0.2, -0.2, // 30 Sog
     0.7,  0.7,  0.7,  0.7,  0.4,  0.4, // 30 Druck
     0.7,  0.7,  0.7,  0.7,  0.6,  0.6, // 45 Sog
     0.7,  0.7,  0.7,  0.7,  0.6,  0.6, // 45 Druck
     0.7,  0.7,  0.7,  0.7,  0.7,  0.7, // 60 Sog
     0.7,  0.7,  0.7,  0.7,  0.7,  0.7, // 60 Druck
     0.8,  0.8,  0.8,  0.8,  0.8,  0.8, // 75 Sog
     0.8,  0.8,  0.8,  0.8,  0.8,  0.8, // 75 Druck
    // clang-format on
};

// Wind on the high edge (wr180); per row F, G, H each as cpe,10, cpe,1.
constexpr std::array kPultFirst{
    // clang-format off
    -2.3, -2.5, -1.3, -2.0, -0.8, -1.2, // 5 Sog
    -2.3, -2.5, -1.3, -2.0, -0.8, -1.2, // 5 Druck
    -2.4, -2.6, -1.3, -2.0, -0.8, -1.2, // 10 Sog
    -2.4, -2.6, -1.3, -2.0, -0.8, -1.2, // 10 Druck
    -2.5, -2.8, -1.3, -2.0, -0.8, -1.2, // 15 Sog
    -2.5, -2.8, -1.3, -2.0, -0.8, -1.2, // 15 Druck
    -1.1, -2.3, -0.8, -1.5, -0.8, -0.8, // 30 Sog
    -1.1, -2.3, -0.8, -1.5, -0.8, -0.8, // 30 Druck
    -0.6, -1.3, -0.5, -0.5, -0.7, -0.7, // 45 Sog
    -0.6, -1.3, -0.5, -0.5, -0.7, -0.7, // 45 Druck
    -0.5, -1.0, -0.5, -0.5, -0.5, -0.5, // 60 Sog
    -0.5, -1.0, -0.5, -0.5, -0.5, -0.5, // 60 Druck
    -0.5, -1.0, -0.5, -0.5, -0.5, -0.5, // 75 Sog
    -0.5, -1.0, -0.5, -0.5, -0.5, -0.5, // 75 Druck
    // clang-format on
};

// Wind on the verge (wr90, wr270); per row Fup, Flow, G, H, I each as cpe,10, cpe,1.
constexpr std::array kPultOrt{
    // clang-format off
    -2.1, -2.6, -2.1, -2.4, -1.8, -2.0, -0.6, -1.2, -0.6, -0.6, // 5 Sog
    -2.1, -2.6, -2.1, -2.4, -1.8, -2.0, -0.6, -1.2,  0.2,  0.2, // 5 Druck
    -2.2, -2.7, -1.8, -2.4, -1.8, -2.2, -0.7, -1.2, -0.6, -0.6, // 10 Sog
    -2.2, -2.7, -1.8, -2.4, -1.8, -2.2, -0.7, -1.2,  0.2,  0.2, // 10 Druck
    -2.4, -2.9, -1.6, -2.4, -1.9, -2.5, -0.8, -1.2, -0.7, -1.2, // 15 Sog
    -2.4, -2.9, -1.6, -2.4, -1.9, -2.5, -0.8, -1.2, -0.7, -1.2, // 15 Druck
    -2.1, -2.9, -1.3, -2.0, -1.5, -2.0, -1.0, -1.3, -0.8, -1.2, // 30 Sog
    -2.1, -2.9, -1.3, -2.0, -1.5, -2.0, -1.0, -1.3, -0.8, -1.2, // 30 Druck
    -1.5, -2.4, -1.3, -2.0, -1.4, -2.0, -1.0, -1.3, -0.9, -1.2, // 45 Sog
    -1.5, -2.4, -1.3, -2.0, -1.4, -2.0, -1.0, -1.3, -0.9, -1.2, // 45 Druck
    -1.2, -2.0, -1.2, -2.0, -1.2, -2.0, -1.0, -1.3, -0.7, -1.2, // 60 Sog
    -1.2, -2.0, -1.2, -2.0, -1.2, -2.0, -1.0, -1.3, -0.7, -1.2, // 60 Druck
    -1.2, -2.0, -1.2, -2.0, -1.2, -2.0, -1.0, -1.3, -0.5, -0.5, // 75 Sog
    -1.2, -2.0, -1.2, -2.0, -1.2, -2.0, -1.0, -1.3, -0.5, -0.5, // 75 Druck
    // clang-format on
};

// Ascending pitches in step with the table rows: entry i owns rows 2 * i (Sog) and 2 * i + 1
// (Druck), so 15 degrees, entry 2, has rows 4 and 5. A new pitch needs two new rows in each of the
// three tables.
constexpr std::array kNeigungen{5.0, 10.0, 15.0, 30.0, 45.0, 60.0, 75.0};

// Values, row width, then the cpe,10 column of each letter in the order F, G, H, I, J, K, L, M, N,
// Fup, Flow; -1 marks a letter the table lacks. Zone H at 15 degrees Druck is at 5 * 6 + 4 = 34,
// which holds 0.2.
constexpr TBeiwertTabelle kTraufe{kPultTraufe, 6, {0, 2, 4, -1, -1, -1, -1, -1, -1, -1, -1}};
constexpr TBeiwertTabelle kFirst{kPultFirst, 6, {0, 2, 4, -1, -1, -1, -1, -1, -1, -1, -1}};
// The verge table has no plain F: its corner splits into Fup (column 0) and Flow (column 2).
constexpr TBeiwertTabelle kOrt{kPultOrt, 10, {-1, 4, 6, 8, -1, -1, -1, -1, -1, 0, 2}};

// Zone letter of B1 .. B13 for wr0, wr90, wr180, wr270.
constexpr std::array<std::array<TZonenBuchstabe, 4>, 13> kBuchstaben{{
    {zbH, zbI, zbH, zbI},    // B1
    {zbH, zbI, zbH, zbH},    // B2
    {zbG, zbI, zbH, zbI},    // B3
    {zbG, zbI, zbH, zbH},    // B4
    {zbF, zbI, zbH, zbH},    // B5
    {zbF, zbI, zbH, zbFlow}, // B6
    {zbH, zbI, zbH, zbFlow}, // B7
    {zbH, zbI, zbH, zbG},    // B8
    {zbH, zbI, zbH, zbFup},  // B9
    {zbH, zbI, zbF, zbFup},  // B10
    {zbH, zbI, zbF, zbH},    // B11
    {zbH, zbI, zbG, zbH},    // B12
    {zbH, zbI, zbG, zbI},    // B13
}};

// Element of FarrFlaechen per direction and letter; wr90 always reads element 10.
constexpr std::array<TSpaltenJeBuchstabe, 4> kFlaechenIndex{{
    {0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1},    // wr0
    {-1, -1, -1, 10, -1, -1, -1, -1, -1, -1, -1}, // wr90
    {3, 4, 5, -1, -1, -1, -1, -1, -1, -1, -1},    // wr180
    {-1, 8, 9, 10, -1, -1, -1, -1, -1, 6, 7},     // wr270
}};

// Overhang underside pairs of B1 .. B13 for wr0, wr90, wr180, wr270.
constexpr std::array<std::array<TcRPaar, 4>, 13> kcR{{
    {kKein, kKein, kKein, kKein},                 // B1
    {kKein, kKein, kKein, kKein},                 // B2
    {kSogSog, kDruckSog, kDruckDruck, kDruckSog}, // B3
    {kSogSog, kDruckSog, kDruckDruck, kDruckSog}, // B4
    {kSogSog, kDruckSog, kDruckDruck, kDruckSog}, // B5
    {kDruckSog, kDruckSog, kDruckSog, kDruckSog}, // B6
    {kDruckSog, kDruckDruck, kSogSog, kSogSog},   // B7
    {kDruckSog, kDruckDruck, kSogSog, kSogSog},   // B8
    {kDruckSog, kDruckDruck, kSogSog, kSogSog},   // B9
    {kDruckSog, kDruckSog, kSogSog, kDruckSog},   // B10
    {kDruckDruck, kDruckSog, kSogSog, kDruckSog}, // B11
    {kDruckDruck, kDruckSog, kSogSog, kDruckSog}, // B12
    {kDruckDruck, kDruckSog, kSogSog, kDruckSog}, // B13
}};

// The first list of each zone feeds the sum in getFlaecheGrundriss(), so every part B1 .. B13
// stands in exactly one group; otherwise the zones no longer add up to the half plan. V1 touches
// no roof edge and therefore has no overhang lists.
constexpr std::array<TZonenGruppe, 6> kGruppen{{
    {V1, {B1, B2}, {}, {V1}, {}},
    {V2, {B3, B4}, {B3, B4}, {B3I, B4I}, {B3R, B4R}},
    {V3, {B5, B6, B7}, {B5, B6, B7}, {B5I, B6I, B7I}, {B5R, B6R, B7R}},
    {V4, {B8}, {B8}, {B8I}, {B8R}},
    {V5, {B9, B10, B11}, {B9, B10, B11}, {B9I, B10I, B11I}, {B9R, B10R, B11R}},
    {V6, {B12, B13}, {B12, B13}, {B12I, B13I}, {B12R, B13R}},
}};

TDachformDaten ErzeugeDaten()
{
    TDachformDaten d;
    d.Neigungen = kNeigungen;
    // One table per direction in the order wr0, wr90, wr180, wr270, the column order of
    // kBuchstaben. The addresses stay valid because the tables are namespace constants.
    d.Tabellen = {&kTraufe, &kOrt, &kFirst, &kOrt};
    d.Buchstaben = kBuchstaben;
    d.FlaechenIndex = kFlaechenIndex;
    d.FlaechenIndexWr90 = 10;
    d.cRPaare = kcR;
    d.Gruppen = kGruppen;
    d.GiebelneigungFuerGiebelwind = false;
    d.Pruefungen = false;
    return d;
}
} // namespace Pultdach
} // namespace

TADBWPultdach::TADBWPultdach(const TParameter& Params)
    : TAussendruckbeiwerteAllgemein(Params)
{
    // Has to run in this constructor: a virtual call from the base constructor would not reach the
    // overrides here, and FarrFlaechen is zeroed only after the base part is built.
    init();
}

void TADBWPultdach::init()
{
    FcR1 = 0.0;
    FcR2 = 0.0;
    FbereicheKomplex = {B1,   B2,   B3,  B3I,  B3R,  B4,  B4I,  B4R,  B5,  B5I,  B5R, B6,
                        B6I,  B6R,  B7,  B7I,  B7R,  B8,  B8I,  B8R,  B9,  B9I,  B9R, B10,
                        B10I, B10R, B11, B11I, B11R, B12, B12I, B12R, B13, B13I, B13R};
    FbereicheEinfach = {V1, V2, V3, V4, V5, V6};
    initFlaechen();
}

const TDachformDaten& TADBWPultdach::Daten() const
{
    // Built on the first call and then shared by all objects; the language guarantees a single
    // construction even if several threads arrive at once.
    static const TDachformDaten daten = Pultdach::ErzeugeDaten();
    return daten;
}

void TADBWPultdach::initFlaechen()
{
    const double b1 = getB1();
    const double b2 = getB2();
    const double e1 = getE1();
    const double e2 = getE2();
    auto& f = FarrFlaechen;
    f[0] = (e1 / 4) * e1 / 10;
    f[1] = (e1 / 2) * e1 / 10;
    f[2] = (b2 - e1 / 10) * b1;
    // Wind on the high edge puts F, G and H on the other side with the same sizes. The copies need
    // elements 0 .. 2 filled first.
    f[3] = f[0];
    f[4] = f[1];
    f[5] = f[2];
    f[6] = (e2 / 4) * e2 / 10;
    f[7] = f[6];
    f[8] = (e2 / 2) * e2 / 10;
    f[9] = (e2 / 2 - e2 / 10) * b2;
    f[10] = (b1 - e2 / 2) * b2;
}

// Cuts the half plan so that B1 .. B13 fill it without gaps. With b1 = 20, b2 = 10, e1 = 10 and e2
// = 8, B1 is 6 * 8 = 48, B2 is 3.2 * 8 = 25.6, and all thirteen add up to 100 = 20 * 10 / 2.
// Nothing is clamped: the formulas presume e2 / 10 <= e1 / 4 <= e2 / 2 <= b1 / 2 and e1 / 10 <= e2
// / 4 <= b2 / 2.
double TADBWPultdach::getFlaecheGrundriss(TDachBereich bereich) const
{
    const double b1 = getB1();
    const double b2 = getB2();
    const double e1 = getE1();
    const double e2 = getE2();
    const double uT = FparamList.UeberhangTraufe;
    const double uO = FparamList.UeberhangOrt;
    const double uF = FparamList.UeberhangFirst;

    // Any member without a formula gives -1.
    double f = -1.0;
    switch (bereich) {
    case B1: f = (b1 / 2 - e2 / 10 - 0.4 * e2) * (b2 - 2 * e1 / 10); break;
    case B2: f = 0.4 * e2 * (b2 - 2 * e1 / 10); break;
    case B3: f = (b1 / 2 - e2 / 10 - 0.4 * e2) * e1 / 10; break;
    case B3I: f = (b1 / 2 - e2 / 10 - 0.4 * e2) * (e1 / 10 - uT); break;
    case B3R: f = (b1 / 2 - e2 / 10 - 0.4 * e2) * uT; break;
    case B4: f = e1 * (0.4 * e2 + e2 / 10 - e1 / 4) / 10; break;
    case B4I: f = (0.4 * e2 + e2 / 10 - e1 / 4) * (e1 / 10 - uT); break;
    case B4R: f = uT * (0.4 * e2 + e2 / 10 - e1 / 4); break;
    case B5: f = e1 * (e1 / 4 - e2 / 10) / 10; break;
    case B5I: f = (e1 / 4 - e2 / 10) * (e1 / 10 - uT); break;
    case B5R: f = uT * (e1 / 4 - e2 / 10); break;
    case B6: f = e2 / 10 * e1 / 10; break;
    case B6I: f = (e2 / 10 - uO) * (e1 / 10 - uT); break;
    // The corner overhang is an L: the verge strip over the full e1 / 10, then the eaves strip
    // only beyond uO, so the uO by uT corner counts once. With e1 / 10 = 1, e2 / 10 = 0.8, uO =
    // 0.3 and uT = 0.5 it is 0.3 + 0.25 = 0.55, which leaves 0.25 for B6I.
    case B6R: f = e1 * uO / 10 + uT * (e2 / 10 - uO); break;
    case B7: f = e2 / 10 * (e2 / 4 - e1 / 10); break;
    case B7I: f = (e2 / 10 - uO) * (e2 / 4 - e1 / 10); break;
    case B7R: f = uO * (e2 / 4 - e1 / 10); break;
    case B8: f = e2 / 10 * (b2 - 2 * e2 / 4); break;
    case B8I: f = (e2 / 10 - uO) * (b2 - 2 * e2 / 4); break;
    case B8R: f = uO * (b2 - 2 * e2 / 4); break;
    case B9: f = e2 / 10 * (e2 / 4 - e1 / 10); break;
    case B9I: f = (e2 / 10 - uO) * (e2 / 4 - e1 / 10); break;
    case B9R: f = uO * (e2 / 4 - e1 / 10); break;
    case B10: f = e2 / 10 * e1 / 10; break;
    case B10I: f = (e2 / 10 - uO) * (e1 / 10 - uF); break;
    case B10R: f = (e2 / 10 - uO) * uF + e1 * uO / 10; break;
    case B11: f = e1 * (e1 / 4 - e2 / 10) / 10; break;
    case B11I: f = (e1 / 4 - e2 / 10) * (e1 / 10 - uF); break;
    case B11R: f = (e1 / 4 - e2 / 10) * uF; break;
    case B12: f = e1 * (0.4 * e2 + e2 / 10 - e1 / 4) / 10; break;
    case B12I: f = (0.4 * e2 + e2 / 10 - e1 / 4) * (e1 / 10 - uF); break;
    case B12R: f = (0.4 * e2 + e2 / 10 - e1 / 4) * uF; break;
    case B13: f = e1 * (b1 / 2 - 0.4 * e2 - e2 / 10) / 10; break;
    case B13I: f = (b1 / 2 - 0.4 * e2 - e2 / 10) * (e1 / 10 - uF); break;
    case B13R: f = uF * (b1 / 2 - 0.4 * e2 - e2 / 10); break;
    case V1:
    case V2:
    case V3:
    case V4:
    case V5:
    case V6:
        f = 0.0;
        // The recursion ends after one step because these lists hold B parts only. Each listed
        // part needs its own case above, or its -1 would enter the sum. With the numbers above V3
        // is 1.7 + 0.8 + 0.8 = 3.3.
        for (TDachBereich teil : GruppeVon(bereich)->Beiwert)
            f += getFlaecheGrundriss(teil);
        break;
    default: break;
    }
    return f;
}

double TADBWPultdach::getFlaecheDin(std::int32_t index) const
{
    return FlaecheDinAus(FarrFlaechen, index);
}

// Builds all four sizes of a zone and picks one by enum value, so the order in each list must
// match TAbmessung. The first two sizes span the whole roof, the last one stops at the middle of
// b1.
double TADBWPultdach::Abmessung(TDachBereich bereich, TAbmessung was) const
{
    const double b1 = getB1();
    const double b2 = getB2();
    const double e1 = getE1();
    const double e2 = getE2();
    std::array<double, 4> m{};
    switch (bereich) {
    case V1: m = {b1 - 2 * e2 / 10, b2 - 2 * e1 / 10, b2 - 2 * e1 / 10, b1 / 2 - e2 / 10}; break;
    case V2: m = {b1 - 2 * e1 / 4, e1 / 10, e1 / 10, b1 / 2 - e1 / 4}; break;
    // V3 is an L round the corner. Its Breite is that of a rectangle with the same area and the
    // length e1 / 4, for example 3.3 / 2.5 = 1.32, so e1 must not be 0.
    case V3: m = {e1 / 4, e2 / 4, getFlaecheGrundriss(V3) / (e1 / 4), e1 / 4}; break;
    case V4: m = {e2 / 10, b2 - 2 * e2 / 4, b2 - 2 * e2 / 4, e2 / 10}; break;
    case V5: m = {e1 / 4, e2 / 4, getFlaecheGrundriss(V5) / (e1 / 4), e1 / 4}; break;
    case V6: m = {b1 - 2 * e1 / 4, e1 / 10, e1 / 10, b1 / 2 - e1 / 4}; break;
    default: break; // other members: 0
    }
    return m[was];
}

double TADBWPultdach::getAbmessungTraufseite(TDachBereich bereich) const
{
    return Abmessung(bereich, amTraufseite);
}

double TADBWPultdach::getAbmessungOrtseite(TDachBereich bereich) const
{
    return Abmessung(bereich, amOrtseite);
}

double TADBWPultdach::getBreiteDachbereich(TDachBereich bereich) const
{
    return Abmessung(bereich, amBreite);
}

double TADBWPultdach::getLaengeDachbereich(TDachBereich bereich) const
{
    return Abmessung(bereich, amLaenge);
}

double TADBWPultdach::getB2() const
{
    return FparamList.Gebaeudebreite + FparamList.UeberhangTraufe + FparamList.UeberhangFirst;
}
