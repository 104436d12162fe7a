#pragma once

// The 3D shapes of the mounting elements, drawn into the current construction of a building view:
// roof hook, X-stone, middle and end clamps, rail profile, module body and the marker ring. The
// roof view and the construction view draw them alike but for a few differences (the variant).
// Positions are model millimetres; the element frame at P is x along the eaves, u up the face and
// n its normal, by the pitch of the face the modules lie on.

#include "PlanungsParameter.h"

#include <array>
#include <initializer_list>
#include <vector>

class TGebaeudeAnsicht;

class TElementFormen
{
public:
    enum TVariante : std::uint8_t
    {
        // Hooks and X-stones as plain faces, the rail profile centred on the rail line, modules by
        // their selection and deletion.
        vDachansicht,
        // Hooks and X-stones as 5 mm thick faces, the rail line as the profile's edge, every
        // module plain with its outline.
        vKonstruktionsansicht,
    };

    // The module frame height comes from Planung's module type.
    TElementFormen(TGebaeudeAnsicht& Ansicht, TVariante Variante, const TPlanungsParameterList& Planung);

    void DrawHaken(const TPoint3D& P);
    void DrawXStone(const TPoint3D& P);
    void DrawModuleClamp(const TPoint3D& P);
    void DrawEndClampLeft(const TPoint3D& P);
    void DrawEndClampRight(const TPoint3D& P);
    // Top and bottom end clamps show their bolt only.
    void DrawEndClampTop(const TPoint3D& P);
    void DrawEndClampBottom(const TPoint3D& P) { DrawEndClampTop(P); }
    void DrawRail(const TPoint3D& P, const TPoint3D& Q);
    void DrawXRail(const TPoint3D& P, const TPoint3D& Q) { DrawRail(P, Q); }
    // V0..V3 the face on the rails, V4..V7 the face above them.
    void DrawPanel(const std::array<TPoint3D, 8>& V, bool Selected, bool Transparent);
    // A ring of radius R floating 50 mm above P.
    void AddMarkierung(const TPoint3D& P, double R);
    // One closed face of 5 mm thickness through the points (at least three), which are turned into
    // the face's plane in place.
    void AddThickFace(TPointList& Punkte);

    // P + a·x + b·u + c·n.
    TPoint3D Rahmen(const TPoint3D& P, double a, double b, double c) const;

private:
    double ModulHoehe() const;
    void Flaeche(const TPoint3D& P, std::initializer_list<std::array<double, 3>> Ecken);
    // A clamp body: the prism over the profile (x, n) from u = -27 to 27, and its bolt.
    void Klemme(const TPoint3D& P, std::initializer_list<std::array<double, 2>> Profil, double Bolzen);
    void Bolzen(const TPoint3D& Mitte, double Hoehe);

    TGebaeudeAnsicht& FAnsicht;
    TVariante FVariante;
    TPlanungsParameterList FPlanung;
    // The corners of the face being drawn: one list for the many thousand faces of a rebuild.
    TPointList FPunkte;
};
