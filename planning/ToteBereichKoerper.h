#pragma once

// The 3D body of an obstacle on the roof as a list of faces in model millimetres: the roof view,
// the construction view and the placement preview draw them alike but for a few differences (the
// variant). P1 is the corner on the upper edge, P2 the opposite one on the lower edge.

#include "ToteBereiche.h"

#include <QString>

#include <vector>

namespace ToteBereichKoerper {

enum TVariante : std::uint8_t
{
    // Dormers widened to their lower width, chimneys as high as their structure height.
    vDachansicht,
    // Dormers plain, chimneys 400 above their highest corner with brick rims, plain markers.
    vKonstruktionsansicht,
    // The body following the pointer while an obstacle is placed: chimneys 400 high, windows,
    // nothing for the other kinds.
    vVorschau,
};

struct TFlaeche
{
    TPointList Punkte;
    std::int16_t Colour = 0;
    QString Texture;
    bool Outline = false;
};

constexpr std::int16_t ColMarkierung = 20;
constexpr std::int16_t ColUmriss = 7;
constexpr std::int16_t ColRahmen = 27;
constexpr std::int16_t ColGlas = 151;
constexpr std::int16_t ColZiegel = 55;
constexpr std::int16_t ColPlatte = 251;

// c and s are the cosine and sine of the roof pitch the body stands on.
std::vector<TFlaeche> Flaechen(const TPoint3D& P1, const TPoint3D& P2, TToterBereichsTyp Typ,
                               double Aufbauhoehe, double BreiteUnten, double c, double s,
                               TVariante Variante);
// The body following the pointer while an obstacle is placed, on the roof pitch (c, s) like the
// placed body, but a window's top wall stands on the planned face (cFlaeche, sFlaeche): on a hip's
// gable side the face has the gable pitch.
std::vector<TFlaeche> Vorschau(const TPoint3D& P1, const TPoint3D& P2, TToterBereichsTyp Typ, double c,
                               double s, double cFlaeche, double sFlaeche);
// The same for a stored obstacle (its kind, structure height and lower width).
std::vector<TFlaeche> Flaechen(const TToterBereich& Bereich, double c, double s, TVariante Variante);

} // namespace ToteBereichKoerper
