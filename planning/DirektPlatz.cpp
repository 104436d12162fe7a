#include "DirektPlatz.h"

#include "Modulflaeche.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace DirektPlatz {

namespace {
// Kept modules, obstacles and the new block stay this far apart: the planner sees two fields, and a
// module does not touch a chimney.
constexpr double Abstand = 100;
// The step of the search for a free place (mm).
constexpr double Raster = 50;
// How far inside the face's edges a block's corners lie at least: the layout lays a field's modules
// up to 25 mm and 50 mm of their clamps' allowances down the slope from its rectangle, and keeps only
// those wholly on the face.
constexpr double Innenrand = 60;

// A rectangle in plan.
struct TBox
{
    double Links, Rechts, Unten, Oben;
};

TBox Box(const TPoint3D& A, const TPoint3D& B)
{
    return {std::min(A.x, B.x), std::max(A.x, B.x), std::min(A.y, B.y), std::max(A.y, B.y)};
}

bool Ueberlappen(const TBox& A, const TBox& B)
{
    return A.Links < B.Rechts && B.Links < A.Rechts && A.Unten < B.Oben && B.Unten < A.Oben;
}

TBox Erweitert(const TBox& B, double Rand)
{
    return {B.Links - Rand, B.Rechts + Rand, B.Unten - Rand, B.Oben + Rand};
}

// What lies on the face already: the obstacles and, when asked, every laid module (also those the
// planner deleted: their places stay theirs).
std::vector<TBox> Belegt(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
                         bool MitModulen)
{
    std::vector<TBox> belegt;
    if (const TToteBereiche hindernisse = Planung.GetToteBereiche())
        for (int i = 0; i < hindernisse.Count(); ++i) {
            const TToterBereich bereich = hindernisse.getTotenBereich(i);
            belegt.push_back(Erweitert(Box(bereich.GetP1(), bereich.GetP2()), Abstand));
        }
    const TModulStraenge straenge = Planung.GetModulstraenge();
    if (!MitModulen || !straenge)
        return belegt;
    const double breite = Planung.GetModulXLength();
    const double tiefe = Planung.GetModulYZLength() * Modulflaeche::Gefaelle(Haus).Cos;
    for (int s = 0; s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        for (int m = 0; m < strang.Count(); ++m) {
            const TPoint3D p = strang.getModulKoord(m).GetP1();
            belegt.push_back(Erweitert({p.x, p.x + breite, p.y - tiefe, p.y}, Abstand));
        }
    }
    return belegt;
}

// Twice the signed area of the outline: positive when it runs counter-clockwise.
double Umlauf(const std::vector<TPoint3D>& F)
{
    double a = 0;
    for (std::size_t i = 0; i < F.size(); ++i) {
        const TPoint3D& p = F[i];
        const TPoint3D& q = F[(i + 1) % F.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

bool Innen(const std::vector<TPoint3D>& F, double Richtung, double X, double Y, double Rand)
{
    for (std::size_t i = 0; i < F.size(); ++i) {
        const TPoint3D& p = F[i];
        const TPoint3D& q = F[(i + 1) % F.size()];
        const double laenge = std::hypot(q.x - p.x, q.y - p.y);
        if (laenge == 0)
            continue;
        // Distance of (X, Y) to the edge's line, positive on the inner side.
        const double abstand = Richtung * ((q.x - p.x) * (Y - p.y) - (q.y - p.y) * (X - p.x)) / laenge;
        if (abstand < Rand)
            return false;
    }
    return true;
}

PVFeld::TRechteck Verschoben(const PVFeld::TRechteck& Feld, double Dx, double Dy, double TanNeigung)
{
    // Sideways in plan; up or down the slope the height follows the face.
    const TPoint3D d{Dx, Dy, Dy * TanNeigung};
    return {Feld.P1 + d, Feld.P2 + d};
}
} // namespace

std::vector<TPoint3D> Flaeche(const THausParameterList& Haus)
{
    const TDachtyp typ = Haus.GetDachtyp();
    if (typ < dtPultdach || typ > dtWalmdach_Giebelseite)
        return {};
    if (typ == dtTrogdach) {
        // The half of the trough the direct laying uses: from its outer edge down to the valley.
        const std::array<TPoint3D, 10> d = Haus.DachPunkte();
        return {d[3], d[2], d[5], d[4]};
    }
    return Modulflaeche::Umriss(Haus);
}

bool AufFlaeche(const std::vector<TPoint3D>& F, const TPoint3D& A, const TPoint3D& B, double Rand)
{
    if (F.size() < 3)
        return false;
    const double umlauf = Umlauf(F);
    if (umlauf == 0)
        return false;
    const double richtung = umlauf > 0 ? 1 : -1;
    const TBox b = Box(A, B);
    return Innen(F, richtung, b.Links, b.Unten, Rand) && Innen(F, richtung, b.Rechts, b.Unten, Rand)
           && Innen(F, richtung, b.Links, b.Oben, Rand) && Innen(F, richtung, b.Rechts, b.Oben, Rand);
}

std::optional<PVFeld::TRechteck> Platz(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
                                       const PVFeld::TRechteck& Feld, bool MitModulen)
{
    const std::vector<TPoint3D> flaeche = Flaeche(Haus);
    if (flaeche.empty())
        return std::nullopt;
    const std::vector<TBox> belegt = Belegt(Haus, Planung, MitModulen);
    const auto frei = [&](const PVFeld::TRechteck& R) {
        if (!AufFlaeche(flaeche, R.P1, R.P2, Innenrand))
            return false;
        const TBox b = Box(R.P1, R.P2);
        return std::none_of(belegt.begin(), belegt.end(), [&](const TBox& x) { return Ueberlappen(b, x); });
    };
    if (frei(Feld))
        return Feld;

    const Modulflaeche::TGefaelle gefaelle = Modulflaeche::Gefaelle(Haus);
    const double tan = gefaelle.Cos != 0 ? gefaelle.Sin / gefaelle.Cos : 0;
    const TBox neu = Box(Feld.P1, Feld.P2);

    // Beside the laid modules, where the planner looks for the new block.
    if (MitModulen && Planung.GetModulstraenge().TotalModulCount() > 0) {
        const TModulStraenge straenge = Planung.GetModulstraenge();
        const TBox alle =
            Erweitert({straenge.Left(), straenge.Right(),
                       straenge.Bottom() - Planung.GetModulYZLength() * gefaelle.Cos, straenge.Top()},
                      Abstand);
        const PVFeld::TRechteck daneben[] = {
            Verschoben(Feld, alle.Rechts - neu.Links, 0, tan),
            Verschoben(Feld, alle.Links - neu.Rechts, 0, tan),
            Verschoben(Feld, 0, alle.Unten - neu.Oben, tan),
            Verschoben(Feld, 0, alle.Oben - neu.Unten, tan),
        };
        for (const PVFeld::TRechteck& k : daneben)
            if (frei(k))
                return k;
    }

    // Else the free place nearest to the wished one, on a grid through it.
    TBox umriss{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (const TPoint3D& p : flaeche)
        umriss = {std::min(umriss.Links, p.x), std::max(umriss.Rechts, p.x), std::min(umriss.Unten, p.y),
                  std::max(umriss.Oben, p.y)};
    const int links = static_cast<int>(std::floor((umriss.Links - neu.Links) / Raster));
    const int rechts = static_cast<int>(std::ceil((umriss.Rechts - neu.Rechts) / Raster));
    const int unten = static_cast<int>(std::floor((umriss.Unten - neu.Unten) / Raster));
    const int oben = static_cast<int>(std::ceil((umriss.Oben - neu.Oben) / Raster));
    std::optional<PVFeld::TRechteck> bester;
    double besterAbstand = std::numeric_limits<double>::max();
    for (int i = links; i <= rechts; ++i)
        for (int j = unten; j <= oben; ++j) {
            const double dx = i * Raster;
            const double dy = j * Raster;
            const double abstand = dx * dx + dy * dy;
            if (abstand >= besterAbstand)
                continue;
            const PVFeld::TRechteck k = Verschoben(Feld, dx, dy, tan);
            if (frei(k)) {
                bester = k;
                besterAbstand = abstand;
            }
        }
    return bester;
}

} // namespace DirektPlatz
