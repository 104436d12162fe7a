/*
 * Works out the dimension chains of the roof view, from the outer edges of a module layout or of
 * one obstacle to the edges of the roof face. Modulketten and Sperrketten pick the roof corners by
 * roof type and return four chains in the order left, right, top, bottom, or none for a roof type
 * outside their range. Both also hand back the normal of the face. Hinweis turns a sort number
 * into the hint text shown for it.
 */
#include "ModulMassketten.h"

#include "Modulflaeche.h"
#include "PlanungsTexte.h"

#include <cmath>

namespace ModulMassketten {
namespace {

constexpr double KeinWert = 1.7e308;

TPoint3D Einheit(const TPoint3D& v)
{
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector of length 0 stays zero instead of being divided by 0; (0, 3000, 4000) becomes (0,
    // 0.6, 0.8).
    return l > 0 ? v * (1 / l) : TPoint3D{};
}

} // namespace

// Points from the lower edge of the face to the upper one, as a unit vector; a roof type without a
// case gets the zero vector.
TPoint3D Hangrichtung(const THausParameterList& Haus)
{
    const std::array<TPoint3D, 10> D = Haus.DachPunkte();
    switch (Haus.GetDachtyp()) {
    case dtPultdach:
    case dtSatteldach: return Einheit(D[2] - D[1]);
    case dtTrogdach: return Einheit(D[4] - D[3]);
    // On the hip faces the side edges run at an angle, so x is dropped before scaling; otherwise
    // the direction would lean sideways.
    case dtWalmdach_Laengsseite: return Einheit({0, D[2].y - D[1].y, D[2].z - D[1].z});
    case dtWalmdach_Giebelseite: return Einheit({0, D[3].y - D[0].y, D[3].z - D[0].z});
    default: return {};
    }
}

// Each chain runs from the module edge, P1, to the roof edge, P2, and its value is positive while
// the modules lie inside: with Left at -4500 and the roof edge at -5000 it is 500. Normale is set
// after both early exits, so an empty result leaves the caller's value as it was.
std::vector<TMasskette> Modulketten(const THausParameterList& Haus, const TModulAusdehnung& A, double h,
                                    TPoint3D& Normale, TAnsicht Ansicht)
{
    const TDachtyp typ = Haus.GetDachtyp();
    if (typ < dtPultdach || typ > dtWalmdach_Giebelseite)
        return {};
    // Without a visible module the extents keep their start values: nothing to measure.
    if (A.Left >= KeinWert || A.Right <= -KeinWert)
        return {};
    const bool aussenkante = Ansicht == TAnsicht::Konstruktion;
    const std::array<TPoint3D, 10> D = Haus.DachPunkte();
    const TPoint3D n = Hangrichtung(Haus);
    // This is n turned by 90 degrees about the x axis: (0, 0.6, 0.8) gives (0, -0.8, 0.6).
    Normale = {0, -n.z, n.y};

    // Along the slope the chains measure on the face, from the feet of the modules' edges on it: what
    // the margin editor beside them and the rail chains read.
    const Modulflaeche::TRaender raender = Modulflaeche::Raender(Haus, A, h);
    const double o = raender.Oben;
    const double u = raender.Unten;

    const TPoint3D x{1, 0, 0};
    const TPoint3D mx{-1, 0, 0};
    // Sort 25 and 26 run across the roof, 27 and 28 along the slope. The first direction passed is
    // at right angles to the chain, the second points from the roof edge towards the modules.
    const auto kette = [&](const char* Seite, int Sort, const TPoint3D& P1, const TPoint3D& P2, double Wert) {
        const bool horizontal = Sort <= 26;
        return TMasskette{QStringLiteral("MassketteModulabstand") + QLatin1String(Seite),
                          Sort,
                          P1,
                          P2,
                          Wert,
                          horizontal ? n : mx,
                          Sort == 25   ? x
                          : Sort == 26 ? mx
                          : Sort == 27 ? n * -1
                                       : n,
                          horizontal ? 8 : 6};
    };
    std::vector<TMasskette> k;
    switch (typ) {
    case dtPultdach:
        k = {kette("Links", 25, {A.Left, D[3].y, D[3].z}, D[3], A.Left - D[3].x),
             kette("Rechts", 26, {A.Right, D[2].y, D[2].z}, D[2], D[2].x - A.Right),
             kette("Oben", 27, D[3] - n * o, D[3], o), kette("Unten", 28, D[0] + n * u, D[0], u)};
        break;
    case dtTrogdach:
        // The construction view measures left and right at the outer edge, D[4] and D[5]; the
        // other views measure at y = 0.
        if (aussenkante)
            k = {kette("Links", 25, {A.Left, D[4].y, D[4].z}, D[4], A.Left - D[4].x),
                 kette("Rechts", 26, {A.Right, D[5].y, D[5].z}, D[5], D[5].x - A.Right)};
        else
            k = {kette("Links", 25, {A.Left, 0, D[3].z}, {D[3].x, 0, D[3].z}, A.Left - D[3].x),
                 kette("Rechts", 26, {A.Right, 0, D[2].z}, {D[2].x, 0, D[2].z}, D[2].x - A.Right)};
        k.push_back(kette("Oben", 27, D[4] - n * o, D[4], o));
        k.push_back(kette("Unten", 28, D[3] + n * u, D[3], u));
        break;
    case dtSatteldach:
        k = {kette("Links", 25, {A.Left, 0, D[3].z}, {D[3].x, 0, D[3].z}, A.Left - D[3].x),
             kette("Rechts", 26, {A.Right, 0, D[2].z}, {D[2].x, 0, D[2].z}, D[2].x - A.Right),
             kette("Oben", 27, D[3] - n * o, {D[3].x, 0, D[3].z}, o),
             kette("Unten", 28, D[0] + n * u, D[0], u)};
        break;
    case dtWalmdach_Laengsseite: {
        // The upper corners of this face are drawn in by the hips, so the chains take x from the
        // lower corners, and first is the point at the height of the upper edge above D[0].
        const TPoint3D first{D[0].x, D[3].y, D[3].z};
        k = {kette("Links", 25, {A.Left, 0, D[3].z}, {D[0].x, 0, D[3].z}, A.Left - D[0].x),
             kette("Rechts", 26, {A.Right, 0, D[2].z}, {D[1].x, 0, D[2].z}, D[1].x - A.Right),
             kette("Oben", 27, first - n * o, first, o), kette("Unten", 28, D[0] + n * u, D[0], u)};
        break;
    }
    // dtWalmdach_Giebelseite has no case of its own and is handled here, with D[4] and D[1] giving
    // the sides.
    default: {
        const TPoint3D first{D[4].x, D[3].y, D[3].z};
        k = {kette("Links", 25, {A.Left, D[3].y, D[3].z}, first, A.Left - D[4].x),
             kette("Rechts", 26, {A.Right, D[3].y, D[2].z}, {D[1].x, D[3].y, D[2].z}, D[1].x - A.Right),
             kette("Oben", 27, {D[4].x, D[3].y - o * n.y, D[3].z - o * n.z}, first, o),
             kette("Unten", 28, D[4] + n * u, D[4], u)};
        break;
    }
    }
    return k;
}

// P1 has to be the upper left corner and P2 the lower right one. Both are references that the
// clamping may move, so the caller's corners can differ after the call.
std::vector<TMasskette> Sperrketten(const THausParameterList& Haus, TPoint3D& P1, TPoint3D& P2,
                                    TPoint3D& Normale)
{
    const TDachtyp typ = Haus.GetDachtyp();
    if (typ < dtPultdach || typ > dtWalmdach_Giebelseite)
        return {};
    RoofEditController::KlemmeAufDachflaeche(Haus, P1, P2);
    const double c = Modulflaeche::Gefaelle(Haus).Cos;
    const std::array<TPoint3D, 10> D = Haus.DachPunkte();
    // Holds for dtPultdach and dtSatteldach; the others replace it, dtTrogdach by the right-hand
    // edge of its own face.
    TPoint3D n = Einheit(D[2] - D[1]);
    if (typ == dtTrogdach)
        n = Einheit(D[5] - D[2]);
    else if (typ != dtPultdach && typ != dtSatteldach)
        n = Hangrichtung(Haus);
    Normale = {0, -n.z, n.y};
    const double Ty = typ == dtTrogdach ? D[4].y : D[3].y;
    const double By = typ == dtTrogdach ? D[3].y : D[0].y;
    // y is horizontal, so the difference is divided by the cosine of the pitch: 866 at 30 degrees
    // gives 1000 along the slope.
    const double t = (Ty - P1.y) / c;
    const double b = (P2.y - By) / c;
    const double x1 = P1.x;
    const double x2 = P2.x;
    // On a dtSatteldach the chains get the sort numbers 35 to 38, elsewhere 25 to 28 as in
    // Modulketten.
    const int basis = typ == dtSatteldach ? 35 : 25;
    const TPoint3D x{1, 0, 0};
    const TPoint3D mx{-1, 0, 0};
    const auto kette = [&](const char* Seite, int i, const TPoint3D& A, const TPoint3D& B, double Wert) {
        return TMasskette{QStringLiteral("MassketteSperrabstand") + QLatin1String(Seite),
                          basis + i,
                          A,
                          B,
                          Wert,
                          i < 2 ? n : mx,
                          i == 0   ? x
                          : i == 1 ? mx
                          : i == 2 ? n * -1
                                   : n,
                          i < 2 ? 8 : 6};
    };
    switch (typ) {
    case dtPultdach:
        return {kette("Links", 0, {x1, D[3].y, D[3].z}, D[3], x1 - D[3].x),
                kette("Rechts", 1, {x2, D[2].y, D[2].z}, D[2], D[2].x - x2),
                kette("Oben", 2, D[3] - n * t, D[3], t), kette("Unten", 3, D[0] + n * b, D[0], b)};
    case dtTrogdach:
        return {kette("Links", 0, {x1, D[4].y, D[4].z}, D[4], x1 - D[4].x),
                kette("Rechts", 1, {x2, D[5].y, D[5].z}, D[5], D[5].x - x2),
                kette("Oben", 2, D[4] - n * t, D[4], t), kette("Unten", 3, D[3] + n * b, D[3], b)};
    case dtSatteldach:
        return {kette("Links", 0, {x1, 0, D[3].z}, {D[3].x, 0, D[3].z}, x1 - D[3].x),
                kette("Rechts", 1, {x2, 0, D[2].z}, {D[2].x, 0, D[2].z}, D[2].x - x2),
                kette("Oben", 2, D[3] - n * t, {D[3].x, 0, D[3].z}, t),
                kette("Unten", 3, D[0] + n * b, D[0], b)};
    // As in Modulketten, x comes from the lower corners: left and right are measured to the
    // rectangle around the trapezoid, not to the slanting hip.
    case dtWalmdach_Laengsseite:
        return {kette("Links", 0, {x1, 0, D[3].z}, {D[0].x, 0, D[3].z}, x1 - D[0].x),
                kette("Rechts", 1, {x2, 0, D[2].z}, {D[1].x, 0, D[2].z}, D[1].x - x2),
                kette("Oben", 2, {D[0].x, D[3].y - t * n.y, D[3].z - t * n.z}, {D[0].x, 0, D[3].z}, t),
                kette("Unten", 3, D[0] + n * b, D[0], b)};
    default:
        return {kette("Links", 0, {x1, D[3].y, D[3].z}, {D[4].x, D[3].y, D[3].z}, x1 - D[4].x),
                kette("Rechts", 1, {x2, D[3].y, D[2].z}, {D[1].x, D[3].y, D[2].z}, D[1].x - x2),
                kette("Oben", 2, {D[4].x, D[3].y - t * n.y, D[3].z - t * n.z}, {D[4].x, D[3].y, D[3].z}, t),
                kette("Unten", 3, D[4] + n * b, D[4], b)};
    }
}

QString Hinweis(std::int32_t SortOrder, const QString& Name, const TModultyp& Modul,
                const TToterBereich& Bereich, double CosDachneigung, const TLangList* Texts)
{
    using PlanungsTexte::Res;
    // A sort number without a case falls back to Name, while 19 and 20 give an empty hint.
    switch (SortOrder) {
    case 14: return Modul ? Modul.GetHersteller() + QStringLiteral(", ") + Modul.GetBezeichnung() : QString();
    case 18: {
        if (!Bereich)
            return Name;
        QString art;
        if (Bereich.GetTyp() == tbFenster)
            art = Res(Texts, 100107, "Dachfenster");
        else if (Bereich.GetTyp() == tbSchornstein)
            art = Res(Texts, 100105, "Schornstein");
        const double breite = Bereich.GetP2().x - Bereich.GetP1().x;
        // The distance in y is horizontal and is stretched to the length on the slope, so
        // CosDachneigung must not be 0; 866 with 0.866 shows as 1000 mm.
        const double laenge = (Bereich.GetP1().y - Bereich.GetP2().y) / CosDachneigung;
        return art + QStringLiteral(" (") + Res(Texts, 100026, "Breite") + QStringLiteral(": ")
               + QString::number(breite, 'f', 0) + QStringLiteral(" mm / ") + Res(Texts, 100027, "Höhe")
               + QStringLiteral(": ") + QString::number(laenge, 'f', 0) + QStringLiteral(" mm)");
    }
    case 25: return Res(Texts, 100441, "Modulabstand") + QLatin1Char(' ') + Res(Texts, 100442, "links");
    case 26: return Res(Texts, 100441, "Modulabstand") + QLatin1Char(' ') + Res(Texts, 100443, "rechts");
    case 27: return Res(Texts, 100441, "Modulabstand") + QLatin1Char(' ') + Res(Texts, 100444, "oben");
    case 28: return Res(Texts, 100441, "Modulabstand") + QLatin1Char(' ') + Res(Texts, 100445, "unten");
    case 19:
    case 20: return QString();
    default: return Name;
    }
}

} // namespace ModulMassketten
