/*
 * Builds the mounting elements from flat faces and cylinders and hands them to the building view.
 * Shapes are written as millimetre offsets from an anchor point, and Rahmen tilts these to the
 * roof pitch, so the corner tables need no trigonometry. Hooks and X-stones go through Flaeche,
 * where the variant picks plain or thick faces; clamps go through Klemme, which adds the bolt.
 * These helpers and DrawPanel refill the one list FPunkte for each face, so the view must be done
 * with it when the call returns.
 */
#include "ElementFormen.h"

#include "CADCircle.h"
#include "CADLWPolyline.h"
#include "CADMatrices.h"
#include "CADUtilities.h"
#include "GebaeudeAnsicht.h"

#include <cmath>

namespace {
// The colours are shared: ColHaken also paints the X-stones, ColKlemme the rails and ColModul the
// marker ring.
constexpr std::int16_t ColHaken = 8;
constexpr std::int16_t ColKlemme = 155;
constexpr std::int16_t ColBolzen = 4;
constexpr std::int16_t ColModul = 253;
} // namespace

TElementFormen::TElementFormen(TGebaeudeAnsicht& Ansicht, TVariante Variante,
                               const TPlanungsParameterList& Planung)
    : FAnsicht(Ansicht)
    , FVariante(Variante)
    , FPlanung(Planung)
{}

// At a pitch of 30°, b = 100 moves the point by 86.6 in y and 50 in z, c = 100 by -50 in y and
// 86.6 in z.
TPoint3D TElementFormen::Rahmen(const TPoint3D& P, double a, double b, double c) const
{
    double cs = 1.0;
    double sn = 0.0;
    FAnsicht.GetNeigungCosSin(cs, sn);
    return {P.x + a, P.y + b * cs - c * sn, P.z + b * sn + c * cs};
}

double TElementFormen::ModulHoehe() const
{
    return FPlanung ? FPlanung.GetModultyp().GetHoeheMM() : 0.0;
}

void TElementFormen::Flaeche(const TPoint3D& P, std::initializer_list<std::array<double, 3>> Ecken)
{
    FPunkte.clear();
    for (const std::array<double, 3>& e : Ecken)
        FPunkte.push_back(Rahmen(P, e[0], e[1], e[2]));
    if (FVariante == vKonstruktionsansicht)
        AddThickFace(FPunkte);
    else
        FAnsicht.AddFace(FPunkte, ColHaken, false, 0, QString(), 0.0, 0.0);
}

void TElementFormen::AddThickFace(TPointList& Punkte)
{
    if (Punkte.size() < 3)
        return;
    // The normal comes from the first two edges, so the first three points must not lie on one
    // line; their winding decides which way it points.
    const TPoint3D n =
        CADUtilities::Normalize(CADUtilities::CrossProduct(Punkte[1] - Punkte[0], Punkte[2] - Punkte[1]));
    const Matrix toOcs = CADUtilities::InvertMatrix(CADUtilities::OcsToWcsMatrix(n));
    for (TPoint3D& p : Punkte)
        p = CADUtilities::TransformPoint(p, toOcs);
    FAnsicht.AddPolyline(n, ColHaken, Punkte, 5.0, 7, true);
}

void TElementFormen::DrawHaken(const TPoint3D& P)
{
    Flaeche(P, {{15, 0, 0}, {-15, 0, 0}, {-15, 0, -60}, {15, 0, -60}});
    Flaeche(P, {{-15, 0, -60}, {15, 0, -60}, {15, 90, -60}, {-15, 90, -60}});
}

void TElementFormen::DrawXStone(const TPoint3D& P)
{
    Flaeche(P, {{0, 0, 0}, {-15, 0, 0}, {-15, 35, 0}, {0, 35, 0}});
    Flaeche(P, {{0, 0, 0}, {-15, 0, 0}, {-15, 0, 32}, {0, 0, 32}});
    Flaeche(P, {{0, 0, 32}, {-15, 0, 32}, {-15, 35, 32}, {0, 35, 32}});
    Flaeche(P, {{-15, 35, 32}, {0, 35, 32}, {0, 35, 0}, {-15, 35, 0}});
    Flaeche(P, {{-15, 0, 0}, {-15, 35, 0}, {-15, 35, 32}, {-15, 0, 32}});
    Flaeche(P, {{0, 0, 0}, {0, 35, 0}, {0, 35, 32}, {0, 0, 32}});
}

// With an empty origin Rahmen returns the bare face normal. The cylinder takes its centre in the
// coordinate system of that normal, hence the conversion of Mitte.
void TElementFormen::Bolzen(const TPoint3D& Mitte, double Hoehe)
{
    const TPoint3D n = Rahmen({}, 0, 0, 1);
    FAnsicht.AddCylinder(ColBolzen, CADUtilities::WcsToOcs(n, Mitte), n, 4, Hoehe);
}

void TElementFormen::Klemme(const TPoint3D& P, std::initializer_list<std::array<double, 2>> Profil,
                            double Hoehe)
{
    Bolzen(P, Hoehe);
    const auto seite = [&](const std::array<double, 2>& A, const std::array<double, 2>& B) {
        FPunkte.assign({Rahmen(P, A[0], -27, A[1]), Rahmen(P, B[0], -27, B[1]), Rahmen(P, B[0], 27, B[1]),
                        Rahmen(P, A[0], 27, A[1])});
        FAnsicht.AddFace(FPunkte, ColKlemme, false, 0, QString(), 0.0, 0.0);
    };
    // The profile is a closed outline whose corners must be listed in order round it; n corners
    // give n sides and two end faces.
    const std::array<double, 2>* profil = Profil.begin();
    const std::size_t n = Profil.size();
    seite(profil[0], profil[1]);
    for (double u : {-27.0, 27.0}) {
        FPunkte.clear();
        for (const std::array<double, 2>& p : Profil)
            FPunkte.push_back(Rahmen(P, p[0], u, p[1]));
        FAnsicht.AddFace(FPunkte, ColKlemme, false, 0, QString(), 0.0, 0.0);
    }
    // The remaining sides round the profile the other way, from its first corner back to the second.
    for (std::size_t i = n; i > 1; --i)
        seite(profil[i % n], profil[i - 1]);
}

// For a 40 mm module frame the bolt ends at 31, the stem fills 31 to 40 between the modules, and
// the plate above it reaches 18 mm past the stem on both sides.
void TElementFormen::DrawModuleClamp(const TPoint3D& P)
{
    const double H = ModulHoehe();
    Klemme(P, {{-9, H - 9}, {9, H - 9}, {9, H}, {27, H}, {27, H + 9}, {-27, H + 9}, {-27, H}, {-9, H}},
           H - 9);
}

// The arm reaches towards +x only, and the bolt ends at the underside of the body.
void TElementFormen::DrawEndClampLeft(const TPoint3D& P)
{
    const double H = ModulHoehe();
    Klemme(P, {{-9, H - 4}, {9, H - 4}, {9, H + 5}, {27, H + 5}, {27, H + 14}, {-9, H + 14}}, H - 4);
}

// Here the arm reaches towards -x.
void TElementFormen::DrawEndClampRight(const TPoint3D& P)
{
    const double H = ModulHoehe();
    Klemme(P, {{-9, H - 9}, {9, H - 9}, {9, H + 9}, {-27, H + 9}, {-27, H}, {-9, H}}, H - 9);
}

void TElementFormen::DrawEndClampTop(const TPoint3D& P)
{
    Bolzen(Rahmen(P, -15, 0, 0), ModulHoehe() - 9);
}

void TElementFormen::DrawRail(const TPoint3D& P, const TPoint3D& Q)
{
    // The tolerance grows with the coordinates, as rounding errors do: at y = 5000 it is 5e-9, and
    // it never falls below 1e-12.
    const double grenze = std::max(1e-12 * std::min(std::abs(P.y), std::abs(Q.y)), 1e-12);
    const bool horizontal = std::abs(P.y - Q.y) <= grenze;
    // Shifts a point across the rail: up the slope for a rail along the eaves, else along x.
    const auto versetzt = [&](const TPoint3D& X, double d) {
        return horizontal ? Rahmen(X, 0, d, 0) : Rahmen(X, d, 0, 0);
    };
    // The roof view centres the 30 mm profile on the rail line, the construction view hangs it
    // below the line.
    const bool mittig = FVariante == vDachansicht;
    const TPoint3D A = mittig ? versetzt(P, 15) : P;
    const TPoint3D B = versetzt(P, mittig ? -15 : -30);
    // A horizontal rail takes y and z from B, so this edge stays exactly parallel to the eaves
    // even if P and Q differ within the tolerance.
    const TPoint3D C = horizontal ? TPoint3D{Q.x, B.y, B.z} : versetzt(Q, mittig ? -15 : -30);
    const TPoint3D D = mittig ? versetzt(Q, 15) : Q;
    TPointList oben{A, B, C, D};
    FAnsicht.AddFace(oben, ColKlemme, false, 0, QString(), 0.0, 0.0);
    // The web hangs 30 mm down the normal from the edge B-C; with the top face it is all that is
    // drawn of the profile.
    TPointList steg{B, Rahmen(B, 0, 0, -30), Rahmen(C, 0, 0, -30), C};
    FAnsicht.AddFace(steg, ColKlemme, false, 0, QString(), 0.0, 0.0);
}

void TElementFormen::DrawPanel(const std::array<TPoint3D, 8>& V, bool Selected, bool Transparent)
{
    if (FVariante == vKonstruktionsansicht) {
        Selected = true;
        Transparent = false;
    }
    // Transparency wins over selection.
    const QString textur = Transparent ? QStringLiteral("TexModulInvisible")
                           : Selected  ? QStringLiteral("TexModul")
                                       : QStringLiteral("TexModulUnSelected");
    // Corner i + 4 lies opposite corner i; rows 0 and 5 are the two large faces, the rest the
    // narrow sides.
    const int flaechen[6][4] = {{0, 1, 2, 3}, {0, 1, 5, 4}, {0, 3, 7, 4},
                                {1, 2, 6, 5}, {2, 3, 7, 6}, {4, 5, 6, 7}};
    for (int f = 0; f < 6; ++f) {
        FPunkte.clear();
        for (int i : flaechen[f])
            FPunkte.push_back(V[i]);
        // The narrow sides get a texture only on a transparent module.
        const bool deckflaeche = f == 0 || f == 5;
        FAnsicht.AddFace(FPunkte, ColModul, !Transparent, ColModul,
                         deckflaeche || Transparent ? textur : QString(), 0.0, 0.0);
    }
}

void TElementFormen::AddMarkierung(const TPoint3D& P, double R)
{
    const TPoint3D n = Rahmen({}, 0, 0, 1);
    TPoint3D mitte = CADUtilities::WcsToOcs(n, P);
    // After the conversion z runs along the face normal, so the ring is lifted off the face and
    // not straight up: at 30° by -25 in y and 43.3 in z.
    mitte.z += 50;
    FAnsicht.AddCylinder(ColModul, mitte, n, R, 0, 1, 3);
}
