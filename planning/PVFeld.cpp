/*
 * Places the module rectangle on a roof face and cuts it into blocks. CalcPVFeldSize writes the
 * rectangle into the planning; ModulFelder sends a rectangle through up to two rounds of
 * SplitModulFelder, the second working on the blocks of the first, and AppendModulFelder stores
 * finished blocks. Lengths down the slope are split into y and z by the cosine and sine of the
 * pitch.
 */
#include "PVFeld.h"

#include "Modulflaeche.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace PVFeld {

namespace {
double Rad(double Grad)
{
    return Grad * std::numbers::pi / 180.0;
}

// What the dimensions of a field are cut with: cos and sin of the face's pitch.
struct TNeigung
{
    double Cos;
    double Sin;
};

// Walks a cursor c from the upper left corner, filling one row of blocks along x before stepping
// down the slope. A row or column counts only if a whole module fits. N.Cos must be above zero,
// which SplitModulFelder checks.
std::vector<TRechteck> SplitFeld(const TPlanungsParameterList& Planung, const TRechteck& Feld, TNeigung N,
                                 double SpaltenLimit, double ZeilenLimit, double Luecke)
{
    const double x = Planung.GetModulXLength();
    const double yz = Planung.GetModulYZLength();
    std::vector<TRechteck> bloecke;
    if (x <= 0 || yz <= 0)
        return bloecke;

    double r = 0;
    std::int32_t n = 0;
    double h = 0;
    // y is the horizontal share of the slope, so dividing by the cosine gives the slope length:
    // 5000 mm in y at a cosine of 0.5 is 10000 mm.
    const auto zeilen = [&](double CY) {
        r = std::min(ZeilenLimit, (CY - Feld.P2.y) / N.Cos);
        n = TruncSingle(r / yz);
        h = Planung.CalcBreiteModulfeld(n, r);
    };
    double w = 0;
    std::int32_t m = 0;
    double v = 0;
    const auto spalten = [&](double CX) {
        w = std::min(SpaltenLimit, Feld.P2.x - CX);
        m = TruncSingle(w / x);
        v = Planung.CalcLaengeModulfeld(m, w);
    };

    TPoint3D c = Feld.P1;
    zeilen(c.y);
    while (n >= 1) {
        spalten(c.x);
        while (m >= 1) {
            bloecke.push_back({c, {c.x + v, c.y - h * N.Cos, c.z - h * N.Sin}});
            c.x += v + Luecke;
            spalten(c.x);
        }
        c = {Feld.P1.x, c.y - (h + Luecke) * N.Cos, c.z - (h + Luecke) * N.Sin};
        zeilen(c.y);
    }
    // The space left at the right end and at the bottom is shared on both sides of the group.
    const TPoint3D mitte{(Luecke + w) / 2, -(Luecke + r) / 2 * N.Cos, -(Luecke + r) / 2 * N.Sin};
    // w and r hold the rest behind the last gap, hence the added Luecke. In a field 10000 wide
    // with two blocks of 4000 and a gap of 500, the cursor stops at 9000, w is 1000 and the shift
    // is (500 + 1000) / 2 = 750, which leaves 750 at both ends.
    for (TRechteck& block : bloecke) {
        block.P1 += mitte;
        block.P2 += mitte;
    }
    return bloecke;
}
} // namespace

THausMasse Masse(const THausParameterList& Haus)
{
    return {Haus.GetGebaeudelaenge(),   Haus.GetGebaeudebreite(),    Haus.GetGebaeudehoehe(),
            Haus.GetUeberhangOrt(),     Haus.GetUeberhangFirst(),    Haus.GetUeberhangTraufe(),
            Rad(Haus.GetDachneigung()), Rad(Haus.GetGiebelneigung())};
}

// The narrowing absorbs rounding errors just below a whole number: 2.99999999 becomes 3.0f and
// counts as 3 modules, where truncating the double gives 2. NaN gives 0.
std::int32_t TruncSingle(double Value)
{
    const float single = static_cast<float>(Value);
    if (std::isnan(single))
        return 0;
    constexpr float limit = 2147483520.0f; // the largest float below 2^31
    return static_cast<std::int32_t>(std::clamp(single, -limit, limit));
}

std::int32_t RoundSingle(double Value)
{
    return TruncSingle(std::nearbyint(static_cast<float>(Value)));
}

bool CalcPVFeldSize(const THausParameterList& Haus, const TPlanungsParameterList& Planung, double RandFirst,
                    double RandTraufe, double RandLinks, double RandRechts)
{
    const TDachtyp typ = Haus.GetDachtyp();
    if (typ < dtPultdach || typ > dtWalmdach_Giebelseite)
        return false;
    const auto [L, B, H, UO, UF, UT, alpha, beta] = Masse(Haus);
    const double phi = Rad(Modulflaeche::Neigung(Haus));
    // Margins are measured along the slope and split into y and z shares: 0.3 m at 30 degrees
    // gives about 260 mm in y and 150 mm in z.
    const double RFc = RandFirst * 1000 * std::cos(phi);
    const double RFs = RandFirst * 1000 * std::sin(phi);
    const double RTc = RandTraufe * 1000 * std::cos(phi);
    const double RL = RandLinks * 1000;
    const double RR = RandRechts * 1000;
    const double halbeLaenge = (L + 2 * UO) / 2;

    TPoint3D p1;
    TPoint3D p2;
    switch (typ) {
    case dtPultdach:
        // The face rises on beyond the high wall by the ridge overhang.
        p1 = {-halbeLaenge + RL, B / 2 + UF - RFc, H + UF * std::tan(alpha) - RFs};
        // The lower corner's z stays 0; SplitFeld takes the slope length from y and derives each z
        // from P1.
        p2 = {halbeLaenge - RR, -B / 2 - UT + RTc, 0};
        break;
    case dtTrogdach:
        // On the rear half, from its outer eaves down to the valley; its low edge is the valley,
        // kept clear by the eaves margin as every face's low edge is.
        p1 = {-halbeLaenge + RL, B / 2 + UT - RFc, H + UT * std::tan(alpha) - RFs};
        p2 = {halbeLaenge - RR, RTc, 0};
        break;
    case dtSatteldach:
    case dtWalmdach_Laengsseite:
        p1 = {-halbeLaenge + RL, -RFc, H - RFs};
        p2 = {halbeLaenge - RR, -(B + 2 * UT) / 2 + RTc, 0};
        break;
    default: {
        // Down the hip face from its apex, the ridge's end d beyond the gable wall.
        const double d = (B / 2) * std::tan(alpha) / std::tan(beta);
        p1 = {-(B + 2 * UT) / 2 + RL, d - L / 2 - RFc, H - RFs};
        p2 = {(B + 2 * UT) / 2 - RR, -(L / 2 + UO) + RTc, 0};
        break;
    }
    }
    const TKoord feld = Planung.GetPVFeldSize();
    if (!feld)
        return false;
    feld.SetP1(p1);
    feld.SetP2(p2);
    return true;
}

std::vector<TRechteck> SplitModulFelder(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
                                        const std::vector<TRechteck>& Felder, double SpaltenLimit,
                                        double ZeilenLimit, double Luecke)
{
    const double neigung = Rad(Modulflaeche::Neigung(Haus));
    const TNeigung n{std::cos(neigung), std::sin(neigung)};
    std::vector<TRechteck> result;
    // An upright face has no room along the slope.
    if (n.Cos < 1e-9)
        return result;
    for (const TRechteck& feld : Felder) {
        const std::vector<TRechteck> bloecke = SplitFeld(Planung, feld, n, SpaltenLimit, ZeilenLimit, Luecke);
        result.insert(result.end(), bloecke.begin(), bloecke.end());
    }
    return result;
}

std::vector<TRechteck> ModulFelder(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
                                   const TRechteck& Rechteck)
{
    std::vector<TRechteck> felder{Rechteck};
    if (Planung.GetUseWartungsgang())
        felder = SplitModulFelder(Haus, Planung, felder, Planung.GetWartungsgangAbstand(),
                                  Planung.GetWartungsgangAbstand(), Planung.GetWartungsgangBreite());
    if (Planung.GetUseDehnungsfuge()) {
        const double abstand = Planung.GetDehnungsfugeAbstand();
        double spalten = abstand;
        double zeilen = abstand;
        const TModulAusrichtung module = Planung.GetModulausrichtung();
        const TSchienenAusrichtung schienen = Planung.GetSchienenausrichtung();
        // With a single rail layer crossing the modules, the joint distance limits just the
        // direction of the rails; the other limit becomes a length taken from the house.
        if (!Planung.GetZweilagig() && module == marVertikal && schienen == sarHorizontal)
            zeilen = Haus.GetOrtganglaenge();
        else if (!Planung.GetZweilagig() && module == marHorizontal && schienen == sarVertikal)
            spalten = Haus.GetDachflaechenlaenge();
        felder = SplitModulFelder(Haus, Planung, felder, spalten, zeilen, Planung.GetDehnungsfugeBreite());
    }
    return felder;
}

bool IsPointInQuader(const TPoint3D& P, const TPoint3D& Q1, const TPoint3D& Q2)
{
    constexpr double toleranz = 10;
    // Sorting the bounds lets the two corners come in either order on each axis.
    const auto innen = [](double V, double A, double B) {
        return V >= std::min(A, B) - toleranz && V <= std::max(A, B) + toleranz;
    };
    return innen(P.x, Q1.x, Q2.x) && innen(P.y, Q1.y, Q2.y) && innen(P.z, Q1.z, Q2.z);
}

void AppendModulFelder(const TPlanungsParameterList& Planung, const std::vector<TRechteck>& Felder)
{
    const TModulFelder modulFelder = Planung.GetModulFelder();
    for (const TRechteck& feld : Felder) {
        const TKoord size = modulFelder.Add().GetPVFeldSize();
        size.SetP1(feld.P1);
        size.SetP2(feld.P2);
    }
}

} // namespace PVFeld
