/*
 * Provides coefficient tables and zone geometry for the hip roof, where the hip line cuts the
 * zones of a quarter plan at an angle. Masse() derives the slope of that line and the zone limits
 * from dimensions and pitches; plan areas, real areas and edge lengths all start from it or from
 * each other, so a change there reaches every result. Many areas are remainders: a total minus
 * parts computed by recursive calls. Stored zone areas are separate from this, filled by
 * initFlaechen() when init() runs in the constructor and read by getFlaecheDin().
 */
#include "AussendruckbeiwerteWalmdach.h"

#include "CalcAssert.h"

#include <algorithm>
#include <cmath>

using CalcAssert::Assert;

namespace {
// The tables have a namespace of the roof form: a unity build puts the forms into one unit.
namespace Walmdach {
// All wind directions, pitches 5 .. 75; per row F, G, H, I, J, K, L, M, N each as cpe,10, cpe,1.
// Zone L has cpe,1 -0.2 at every pitch, milder than its cpe,10.
constexpr std::array kWalm{
    // clang-format off
    -1.7, -2.5, -1.2, -2.0, -0.6, -1.2, -0.3, -0.3, -0.6, -0.6, -0.6, -0.6, -1.2, -0.2, -0.6, -1.2, -0.4, -0.4, // 5 Sog
    -1.7, -2.5, -1.2, -2.0, -0.6, -1.2, -0.3, -0.3, -0.6, -0.6, -0.6, -0.6, -1.2, -0.2, -0.6, -1.2, -0.4, -0.4, // 5 Druck
    -0.9, -2.0, -0.8, -1.5, -0.3, -0.3, -0.5, -0.5, -1.0, -1.5, -1.2, -2.0, -1.4, -0.2, -0.6, -1.2, -0.3, -0.3, // 15 Sog
     0.2,  0.2,  0.2,  0.2,  0.2,  0.2, -0.5, -0.5, -1.0, -1.5, -1.2, -2.0, -1.4, -0.2, -0.6, -1.2, -0.3, -0.3, // 15 Druck
    -0.5, -1.5, -0.5, -1.5, -0.2, -0.2, -0.4, -0.4, -0.7, -1.2, -0.5, -0.5, -1.4, -0.2, -0.8, -1.2, -0.2, -0.2, // 30 Sog
     0.5,  0.5,  0.7,  0.7,  0.4,  0.4, -0.4, -0.4, -0.7, -1.2, -0.5, -0.5, -1.4, -0.2, -0.8, -1.2, -0.2, -0.2, // 30 Druck
     0.7,  0.7,  0.7,  0.7,  0.6,  0.6, -0.3, -0.3, -0.6, -0.6, -0.3, -0.3, -1.3, -0.2, -0.8, -1.2, -0.2, -0.2, // 45 Sog
     0.7,  0.7,  0.7,  0.7,  0.6,  0.6, -0.3, -0.3, -0.6, -0.6, -0.3, -0.3, -1.3, -0.2, -0.8, -1.2, -0.2, -0.2, // 45 Druck
     0.7,  0.7,  0.7,  0.7,  0.7,  0.7, -0.3, -0.3, -0.6, -0.6, -0.3, -0.3, -1.2, -0.2, -0.4, -0.4, -0.2, -0.2, // 60 Sog
     0.7,  0.7,  0.7,  0.7,  0.7,  0.7, -0.3, -0.3, -0.6, -0.6, -0.3, -0.3, -1.2, -0.2, -0.4, -0.4, -0.2, -0.2, // 60 Druck
     0.8,  0.8,  0.8,  0.8,  0.8,  0.8, -0.3, -0.3, -0.6, -0.6, -0.3, -0.3, -1.2, -0.2, -0.4, -0.4, -0.2, -0.2, // 75 Sog
     0.8,  0.8,  0.8,  0.8,  0.8,  0.8, -0.3, -0.3, -0.6, -0.6, -0.3, -0.3, -1.2, -0.2, -0.4, -0.4, -0.2, -0.2, // 75 Druck
    // clang-format on
};

// Entry i owns rows 2 * i (Sog) and 2 * i + 1 (Druck). There is no 10 degree entry here, unlike
// the gable and mono-pitch roofs, so row numbers do not carry over between the forms.
constexpr std::array kNeigungen{5.0, 15.0, 30.0, 45.0, 60.0, 75.0};

// Eighteen values per row, two per letter F .. N; Fup and Flow do not occur. Zone G at 30 degrees
// Druck is at 5 * 18 + 2 = 92, which holds 0.7.
constexpr TBeiwertTabelle kTabelle{kWalm, 18, {0, 2, 4, 6, 8, 10, 12, 14, 16, -1, -1}};

// Zone letter of B1 .. B9 for wr0, wr90, wr180, wr270.
constexpr std::array<std::array<TZonenBuchstabe, 4>, 9> kBuchstaben{{
    {zbH, zbN, zbI, zbN}, // B1
    {zbG, zbN, zbI, zbN}, // B2
    {zbG, zbN, zbI, zbM}, // B3
    {zbF, zbN, zbJ, zbL}, // B4
    {zbL, zbJ, zbM, zbF}, // B5
    {zbM, zbG, zbM, zbI}, // B6
    {zbH, zbM, zbI, zbN}, // B7
    {zbL, zbH, zbJ, zbM}, // B8
    {zbH, zbM, zbK, zbN}, // B9
}};

// Element of FarrFlaechen per letter, the same for every direction.
constexpr TSpaltenJeBuchstabe kIndexJeBuchstabe{0, 1, 2, 11, 12, 14, 15, 16, 17, -1, -1};
constexpr std::array<TSpaltenJeBuchstabe, 4> kFlaechenIndex{
    {kIndexJeBuchstabe, kIndexJeBuchstabe, kIndexJeBuchstabe, kIndexJeBuchstabe}};

// Overhang underside pairs of B1 .. B9 for wr0, wr90, wr180, wr270.
constexpr std::array<std::array<TcRPaar, 4>, 9> kcR{{
    {kKein, kKein, kKein, kKein},                 // B1
    {kSogSog, kDruckSog, kDruckDruck, kDruckSog}, // B2
    {kSogSog, kDruckSog, kDruckDruck, kDruckSog}, // B3
    {kDruckSog, kDruckSog, kDruckSog, kDruckSog}, // B4
    {kDruckSog, kDruckSog, kDruckSog, kDruckSog}, // B5
    {kDruckSog, kDruckDruck, kDruckSog, kSogSog}, // B6
    {kKein, kKein, kKein, kKein},                 // B7
    {kKein, kKein, kKein, kKein},                 // B8
    {kKein, kKein, kKein, kKein},                 // B9
}};

// The coefficient parts differ from the plan-area parts from V3 on; the zone builders draw the
// plan-area outlines and receive the coefficients of the coefficient parts.
constexpr std::array<TZonenGruppe, 6> kGruppen{{
    {V1, {B1}, {}, {B1}, {}},
    {V2, {B2}, {B2}, {B2I}, {B2R}},
    {V3, {B3, B4, B5}, {B3, B4, B5}, {B3I, B4I}, {B3R, B4R}},
    {V4, {B6}, {B6}, {B5I}, {B5R}},
    {V5, {B7, B8}, {}, {B6, B7}, {}},
    {V6, {B9}, {}, {B8, B9}, {}},
}};

TDachformDaten ErzeugeDaten()
{
    TDachformDaten d;
    d.Neigungen = kNeigungen;
    // One table serves all four directions; the direction shows only in the zone letters of
    // kBuchstaben.
    d.Tabellen = {&kTabelle, &kTabelle, &kTabelle, &kTabelle};
    d.Buchstaben = kBuchstaben;
    d.FlaechenIndex = kFlaechenIndex;
    // The letters for wr90 differ from part to part (N, J, G, M, H), so no fixed element can stand
    // for them all.
    d.FlaechenIndexWr90 = -1;
    d.cRPaare = kcR;
    d.Gruppen = kGruppen;
    // This form has two pitches: Dachneigung for the long faces and Giebelneigung for the hip
    // faces, which the verge winds strike.
    d.GiebelneigungFuerGiebelwind = true;
    d.Pruefungen = true;
    return d;
}
} // namespace Walmdach
} // namespace

TADBWWalmdach::TADBWWalmdach(const TParameter& Params)
    : TAussendruckbeiwerteAllgemein(Params)
{
    init();
}

void TADBWWalmdach::init()
{
    FcR1 = 0.5;
    FcR2 = -0.8;
    FbereicheKomplex = {B1, B2, B2I, B2R, B3, B3I, B3R, B4, B4I, B4R, B5, B5I, B5R, B6, B6I, B6R, B7, B8, B9};
    FbereicheEinfach = {V1, V2, V3, V4, V5, V6};
    initFlaechen();
}

const TDachformDaten& TADBWWalmdach::Daten() const
{
    static const TDachformDaten daten = Walmdach::ErzeugeDaten();
    return daten;
}

void TADBWWalmdach::initFlaechen()
{
    const double b1 = getB1();
    const double b2 = getB2();
    const double e1 = getE1();
    const double e2 = getE2();
    auto& f = FarrFlaechen;
    // Elements without a formula below read as 0.
    f.fill(0.0);
    f[0] = e1 * (e1 / 4) / 10;
    f[1] = e1 * (b1 - e1 / 2) / 10;
    // F twice, G and H fill a rectangle of b1 by b2 / 2: for b1 = 20, b2 = 10 and e1 = 10 that is
    // 2 * 2.5 + 15 + 80 = 100. The hip line plays no part in these stored areas.
    f[2] = b1 * (b2 / 2 - e1 / 10);
    f[11] = b1 * (b2 / 2 - e1 / 10);
    f[12] = b1 * e1 / 10;
    f[3] = e2 * (e2 / 4) / 10;
    f[4] = e2 * (b2 / 2 - e2 / 4) / 10;
    f[5] = (b2 / 2) * (e2 / 2 - e2 / 10);
    f[13] = (b2 / 2) * (b1 - e2 / 2);
}

// Works out the lengths shared by the area and size methods. Both branches come to t = b2 / 2 *
// tan0 / tan90, the plan distance from the hip eaves to the end of the ridge. Giebelneigung must
// not be 0, as its tangent is a divisor. Equal pitches give t = b2 / 2 and s = 1, a hip line at 45
// degrees in plan.
TADBWWalmdach::TMasse TADBWWalmdach::Masse(bool fuerAbmessungen) const
{
    TMasse m{};
    m.b1 = getB1();
    m.b2 = getB2();
    m.e1 = getE1();
    m.e2 = getE2();
    const double tan0 = std::tan(Bogenmass(FparamList.Dachneigung));
    const double tan90 = std::tan(Bogenmass(FparamList.Giebelneigung));
    if (fuerAbmessungen) {
        m.t = (m.b2 / 2) * tan0 / tan90;
    } else {
        const double H = tan0 * m.b2 / 2; // ridge height above the eaves
        m.t = H / tan90;
    }
    // Equals 2 * t / b2 up to rounding: how far the hip line moves along b1 for each unit away
    // from the long eaves.
    m.s = std::tan(std::atan(2 * m.t / m.b2));
    m.p3 = std::max(m.e1 / 10, m.e2 / 10);
    // The corner zone takes the largest of three lengths but at most half the roof, so V1 and V2
    // can shrink to 0 and not below.
    m.p4 = std::min(m.b1 / 2, std::max({m.e1 / 4, m.e2 / 2, m.t}));
    m.C = std::max(m.e2 / 4, m.p3);
    // Distance from the long eaves at which the hip line leaves the hip strip of width e2 / 10:
    // with e2 = 8 and s = 1 it is 0.8.
    m.F0 = m.e2 / (10 * m.s);
    return m;
}

// B1 .. B9 tile the quarter plan. For b1 = 20, b2 = 10, e1 = 10, e2 = 8 and equal pitches (t = 5,
// s = 1, p3 = 1, p4 = 5, C = 2) they add up to 50 = 20 * 10 / 4. Remainders call only parts that
// do not call back; a cycle would never end.
double TADBWWalmdach::getFlaecheGrundriss(TDachBereich bereich) const
{
    const TMasse m = Masse(false);
    const double b1 = m.b1, b2 = m.b2, e1 = m.e1, e2 = m.e2;
    const double t = m.t, s = m.s, p3 = m.p3, p4 = m.p4, C = m.C, F0 = m.F0;
    const double uT = FparamList.UeberhangTraufe;
    const double uO = FparamList.UeberhangOrt;

    switch (bereich) {
    case B1: return (b1 / 2 - p4) * (b2 / 2 - p3 / 2 - e1 / 10);
    case B2: return (b1 / 2 - p4) * e1 / 10;
    case B2I: return getFlaecheGrundriss(B2) - getFlaecheGrundriss(B2R);
    case B2R: return (b1 / 2 - p4) * uT;
    case B3: {
        // Eaves strip p4 by e1 / 10 less the triangle beyond the hip line: 5 - 0.5 = 4.5 in the
        // example.
        const double S1 = p4 * e1 / 10 - s * e1 * e1 / 200;
        if (C >= F0) {
            if (e1 / 10 > F0)
                return S1;
            // The hip line leaves the eaves strip before it reaches the edge of the hip strip, so
            // a small triangle above the eaves strip is added. It is 0 at F0 = e1 / 10, so the
            // cases join without a jump.
            return S1 + s * (F0 - e1 / 10) * (F0 - e1 / 10) / 2;
        }
        // Here the hip line meets the end of the hip strip at depth C first: the whole corner L
        // less the triangle on the hip side.
        return (p4 - e2 / 10) * e1 / 10 + e2 * C / 10 - s * C * C / 2;
    }
    case B3I: return getFlaecheGrundriss(B3) - getFlaecheGrundriss(B3R);
    case B3R: return p4 * uT - s * uT * uT / 2;
    // The corner L minus the share of the long face: 4.2 + 1.6 - 4.5 = 1.3. It stays correct for
    // every case of B3 because it uses the result of B3.
    case B4: return (p4 - e2 / 10) * e1 / 10 + e2 * C / 10 - getFlaecheGrundriss(B3);
    case B4I:
        return (p4 - e2 / 10) * e1 / 10 + e2 * C / 10 - (C * uO + (p4 - uO) * uT) - getFlaecheGrundriss(B3I);
    // The overhang follows the same pattern: an L with the uO by uT corner counted once, less the
    // part on the long face.
    case B4R: return C * uO + (p4 - uO) * uT - getFlaecheGrundriss(B3R);
    case B5: return e2 * (b2 / 2 - C) / 10;
    case B5I: return getFlaecheGrundriss(B5) - getFlaecheGrundriss(B5R);
    case B5R: return (b2 / 2 - C) * uO;
    case B6:
        // Long face up to p4 without the hip triangle, the corner part B3 and the half strip of
        // depth p3 / 2 at the ridge: 25 - 12.5 - 4.5 - 0 - 0.125 = 7.875.
        return p4 * b2 / 2 - (b2 / 4) * t - getFlaecheGrundriss(B3) - (p4 - t) * p3 / 2 - s * p3 * p3 / 8;
    case B7: return (b2 / 4) * t - getFlaecheGrundriss(B4) - getFlaecheGrundriss(B5) - s * p3 * p3 / 4;
    // B9 is taken off here and added back in V6, so V6 does not depend on how the strip is split
    // between the two faces.
    case B8: return s * p3 * p3 * 3 / 8 + (b1 / 2 - t) * p3 / 2 - getFlaecheGrundriss(B9);
    case B9: return s * p3 * p3 / 4;
    case V1: return getFlaecheGrundriss(B1);
    case V2: return getFlaecheGrundriss(B2);
    case V3: return getFlaecheGrundriss(B3) + getFlaecheGrundriss(B4);
    case V4: return getFlaecheGrundriss(B5);
    case V5: return getFlaecheGrundriss(B6) + getFlaecheGrundriss(B7);
    case V6: return getFlaecheGrundriss(B8) + getFlaecheGrundriss(B9);
    default: return -1.0; // B6I, B6R and members without a formula
    }
}

// Converts plan area to sloped area by dividing by the cosine of the pitch: 4.5 in plan at 60
// degrees is 4.5 / 0.5 = 9. The pitches must stay below 90 degrees.
double TADBWWalmdach::getFlaecheReal(TDachBereich bereich) const
{
    // The default branch below stands for V6 and relies on this check to keep other members out.
    Assert(IstZone(bereich), "unerlaubter Bereich");
    const double cos0 = std::cos(Bogenmass(FparamList.Dachneigung));
    const double cos90 = std::cos(Bogenmass(FparamList.Giebelneigung));
    // Each part counts with the pitch of the face it lies on.
    const auto zweiFlaechen = [&](TDachBereich lang, TDachBereich walm) {
        return getFlaecheGrundriss(lang) / cos0 + getFlaecheGrundriss(walm) / cos90;
    };
    switch (bereich) {
    case V1:
    case V2: return getFlaecheGrundriss(bereich) / cos0;
    case V3: return zweiFlaechen(B3, B4);
    case V4: return getFlaecheGrundriss(bereich) / cos90;
    case V5: return zweiFlaechen(B6, B7);
    default: return zweiFlaechen(B8, B9); // V6
    }
}

double TADBWWalmdach::getFlaecheDin(std::int32_t index) const
{
    return FlaecheDinAus(FarrFlaechen, index);
}

// Lengths along the eaves. V1, V2 and V6 run across the middle of the roof, so the length on the
// quarter plan counts twice; V3 and V5 end at p4 and are not doubled.
double TADBWWalmdach::getAbmessungTraufseite(TDachBereich bereich) const
{
    Assert(IstZone(bereich), "unerlaubter Bereich");
    const TMasse m = Masse(true);
    switch (bereich) {
    case V1:
    case V2: return (m.b1 / 2 - m.p4) * 2;
    case V3: return m.p4;
    case V4: return m.e2 / 10;
    case V5: return m.p4 - m.e2 / 10;
    default: return (m.b1 / 2 - m.p3) * 2; // V6
    }
}

double TADBWWalmdach::getAbmessungOrtseite(TDachBereich bereich) const
{
    Assert(IstZone(bereich), "unerlaubter Bereich");
    const TMasse m = Masse(true);
    switch (bereich) {
    case V1: return m.b2 / 2 - m.p3 / 2 - m.e1 / 10;
    case V2: return m.e1 / 10;
    case V3: return m.C;
    // V4 and V5 continue past the ridge axis on the hip side and are doubled: for V4 (5 - 2) * 2 =
    // 6 in the example. V1 stays on one long face and is not.
    case V4: return (m.b2 / 2 - m.C) * 2;
    case V5: return (m.b2 / 2 - m.e1 / 10) * 2;
    // Two halves of p3 / 2, one on each side of the ridge.
    default: return m.p3; // V6
    }
}

double TADBWWalmdach::getBreiteDachbereich(TDachBereich bereich) const
{
    Assert(IstZone(bereich), "unerlaubter Bereich");
    return 0.0;
}

double TADBWWalmdach::getLaengeDachbereich(TDachBereich bereich) const
{
    Assert(IstZone(bereich), "unerlaubter Bereich");
    return 0.0;
}
