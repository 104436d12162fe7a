/*
 * Turns an obstacle's two corners into a list of coloured faces. Flaechen spans four base corners
 * from P1 and P2, picks the builder for the kind, and the builder appends its faces to a Koerper,
 * whose list is then handed back. The corners run round the base: 0 and 1 on P1's edge, 2 and 3 on
 * P2's, and the builders rely on that order. Vorschau reuses the same path and then replaces one
 * face of a window.
 */
#include "ToteBereichKoerper.h"

#include <algorithm>
#include <array>
#include <functional>

namespace ToteBereichKoerper {
namespace {

constexpr double MarkerHoehe = 150;
constexpr double RahmenHoehe = 150;
constexpr double RahmenBreite = 50;
constexpr double Wandstaerke = 100;
constexpr double FesteSchornsteinHoehe = 400;

class Koerper
{
public:
    // c and s must be the cosine and sine of one angle, or lifts along the normal get the wrong
    // length. At 30 degrees Hoch(X, 150) lowers y by 75 and raises z by about 130.
    Koerper(double c, double s)
        : FC(c)
        , FS(s)
    {}

    // X raised by h along the roof normal.
    TPoint3D Hoch(const TPoint3D& X, double h) const { return {X.x, X.y - h * FS, X.z + h * FC}; }
    static TPoint3D AufZ(const TPoint3D& X, double z) { return {X.x, X.y, z}; }

    void Add(TPointList Punkte, std::int16_t Colour, const QString& Texture, bool Outline)
    {
        FFlaechen.push_back({std::move(Punkte), Colour, Texture, Outline});
    }

    double FC;
    double FS;
    std::vector<TFlaeche> FFlaechen;
};

using Ecken = std::array<TPoint3D, 4>;

// Closes a box of six faces: base, four walls and top. Oben alone decides the shape of the top,
// level at one height or parallel to the roof, and must give the same result for the same corner
// so that the walls meet.
void Marker(Koerper& k, const Ecken& E, const std::function<TPoint3D(const TPoint3D&)>& Oben,
            const QString& Tex)
{
    k.Add({E[0], E[1], E[2], E[3]}, ColMarkierung, Tex, true);
    for (std::size_t i = 0; i < 4; ++i) {
        const TPoint3D& X = E[i];
        const TPoint3D& Y = E[(i + 1) % 4];
        k.Add({X, Y, Oben(Y), Oben(X)}, ColMarkierung, Tex, true);
    }
    k.Add({Oben(E[0]), Oben(E[1]), Oben(E[2]), Oben(E[3])}, ColMarkierung, Tex, true);
}

void Gaube(Koerper& k, const Ecken& E, double zmax)
{
    const QString tex = QStringLiteral("TexMarkierung");
    const auto z = [zmax](const TPoint3D& X) { return Koerper::AufZ(X, zmax); };
    const TPoint3D &A = E[0], &B = E[1], &C = E[2], &D = E[3];
    // The sides are triangles because A and B are taken to lie at zmax already, where the level
    // top meets the roof; only C and D need a vertical edge up to it.
    k.Add({B, C, z(C)}, ColMarkierung, tex, true);
    k.Add({C, D, z(D), z(C)}, ColMarkierung, tex, true);
    k.Add({D, A, z(D)}, ColMarkierung, tex, true);
    k.Add({z(A), z(B), z(C), z(D)}, ColMarkierung, tex, true);
}

void Fenster(Koerper& k, const Ecken& E)
{
    const double c = k.FC;
    const double s = k.FS;
    const double b = RahmenBreite;
    Ecken oben;
    for (std::size_t i = 0; i < 4; ++i)
        oben[i] = k.Hoch(E[i], RahmenHoehe);
    // The glass lies 50 in from every edge, along x and along the slope.
    const Ecken glas{oben[0] + TPoint3D{b, -b * c, -b * s}, oben[1] + TPoint3D{-b, -b * c, -b * s},
                     oben[2] + TPoint3D{-b, b * c, b * s}, oben[3] + TPoint3D{b, b * c, b * s}};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t j = (i + 1) % 4;
        // The first face added, with i = 0, is the wall on the upper edge. Vorschau replaces
        // exactly that one through front(), so this order must stay.
        k.Add({E[i], E[j], oben[j], oben[i]}, ColRahmen, QString(), false);
        k.Add({oben[i], oben[j], glas[j], glas[i]}, ColRahmen, QString(), false);
    }
    k.Add({glas[0], glas[1], glas[2], glas[3]}, ColGlas, QStringLiteral("TexFensterGlas"), false);
}

void Schornstein(Koerper& k, const Ecken& E, double t, bool ZiegelRand)
{
    const double w = Wandstaerke;
    // The inset is horizontal, 100 from each side: a footprint of 500 by 500 leaves an opening of
    // 300 by 300. The footprint must exceed 200 in x and y for an opening to remain.
    const Ecken innen{E[0] + TPoint3D{w, -w, 0}, E[1] + TPoint3D{-w, -w, 0}, E[2] + TPoint3D{-w, w, 0},
                      E[3] + TPoint3D{w, w, 0}};
    const auto platte = [](const TPoint3D& X) { return X + TPoint3D{0, 0, Wandstaerke}; };
    // This plate lies inside the shaft, 100 above the base corners and so as steep as they are,
    // while the rim at t is level.
    k.Add({platte(E[0]), platte(E[1]), platte(E[2]), platte(E[3])}, ColPlatte, QString(), false);
    const QString ziegel = QStringLiteral("TexZiegel");
    const auto T = [t](const TPoint3D& X) { return Koerper::AufZ(X, t); };
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t j = (i + 1) % 4;
        k.Add({E[i], E[j], T(E[j]), T(E[i])}, ColZiegel, ziegel, false);
        k.Add({innen[i], innen[j], T(innen[j]), T(innen[i])}, ColZiegel, ziegel, false);
        if (ZiegelRand)
            k.Add({T(E[i]), T(E[j]), T(innen[j]), T(innen[i])}, ColZiegel, ziegel, false);
        else
            k.Add({T(E[i]), T(E[j]), T(innen[j]), T(innen[i])}, ColPlatte, QString(), false);
    }
}

} // namespace

std::vector<TFlaeche> Flaechen(const TPoint3D& P1, const TPoint3D& P2, TToterBereichsTyp Typ,
                               double Aufbauhoehe, double BreiteUnten, double c, double s, TVariante Variante)
{
    Ecken E{P1, TPoint3D{P2.x, P1.y, P1.z}, P2, TPoint3D{P1.x, P2.y, P2.z}};
    if (Typ == tbGaube && Variante == vDachansicht) {
        // Half the missing width goes to each side of the lower edge. With x from 1000 to 3000 and
        // BreiteUnten 3000, delta is 500 and the edge runs from 500 to 3500; a smaller BreiteUnten
        // narrows it.
        const double delta = BreiteUnten / 2 - (P2.x - P1.x) / 2;
        E[2].x += delta;
        E[3].x -= delta;
    }
    const double zmax = std::max({E[0].z, E[1].z, E[2].z, E[3].z});
    Koerper k(c, s);
    const QString marker = Variante == vDachansicht ? QStringLiteral("TexMarkierung") : QString();
    switch (Typ) {
    case tbLotSenk:
        if (Variante != vVorschau)
            Marker(
                k, E, [zmax](const TPoint3D& X) { return Koerper::AufZ(X, zmax + MarkerHoehe); }, marker);
        break;
    case tbSenkDach:
        if (Variante != vVorschau)
            Marker(
                k, E, [&k](const TPoint3D& X) { return k.Hoch(X, MarkerHoehe); }, marker);
        break;
    case tbGaube:
        if (Variante != vVorschau)
            Gaube(k, E, zmax);
        break;
    case tbFenster: Fenster(k, E); break;
    case tbSchornstein: {
        const double aufbau = Variante == vDachansicht ? Aufbauhoehe : FesteSchornsteinHoehe;
        Schornstein(k, E, zmax + aufbau, Variante == vKonstruktionsansicht);
        break;
    }
    }
    // A member of a local object is not moved implicitly, so without std::move the whole list
    // would be copied.
    return std::move(k.FFlaechen);
}

std::vector<TFlaeche> Vorschau(const TPoint3D& P1, const TPoint3D& P2, TToterBereichsTyp Typ, double c,
                               double s, double cFlaeche, double sFlaeche)
{
    // The two zeros stand for structure height and lower width, which vVorschau does not read.
    std::vector<TFlaeche> flaechen = Flaechen(P1, P2, Typ, 0, 0, c, s, vVorschau);
    if (Typ == tbFenster && !flaechen.empty()) {
        const Koerper flaeche(cFlaeche, sFlaeche);
        const TPoint3D F2{P2.x, P1.y, P1.z};
        flaechen.front().Punkte = {P1, F2, flaeche.Hoch(F2, RahmenHoehe), flaeche.Hoch(P1, RahmenHoehe)};
    }
    return flaechen;
}

std::vector<TFlaeche> Flaechen(const TToterBereich& Bereich, double c, double s, TVariante Variante)
{
    return Flaechen(Bereich.GetP1(), Bereich.GetP2(), Bereich.GetTyp(), Bereich.GetAufbauhoehe(),
                    Bereich.GetBreiteUnten(), c, s, Variante);
}

} // namespace ToteBereichKoerper
