#pragma once

// What the planner's input pages let a user enter, in the units the records store, and the roof
// forms and pitches the calculation covers. The calculation refuses a request outside them, and the
// layout counts what a roof can hold with the smallest module a page allows.

#include "GlobaleTypen.h"

#include <cstdint>

namespace Eingabegrenzen {
struct TBereich
{
    double Min;
    double Max;
    bool Enthaelt(double Wert) const { return Wert >= Min && Wert <= Max; }
};

// The roof forms with zone layouts and coefficient tables (mono-pitch to hip roof).
inline bool BekannteDachform(std::int32_t Dachtyp)
{
    return Dachtyp >= dtPultdach && Dachtyp <= dtWalmdach_Giebelseite;
}

// Pitches (degrees) the coefficient tables of a roof form cover; gable and trough roofs also take
// the negative pitches of their inverted faces.
inline TBereich Dachneigung(TDachtyp Dachtyp)
{
    return Dachtyp == dtSatteldach || Dachtyp == dtTrogdach ? TBereich{-45, 75} : TBereich{5, 75};
}
// The pitch of the hip faces.
inline constexpr TBereich Giebelneigung{5, 75};

// House page (mm): roof face and building extents, height, overhangs. The page takes the face's
// length along the eaves and its verge length; the building extents follow from them.
inline constexpr TBereich Dachflaechenlaenge{0, 500000};
inline constexpr TBereich Ortganglaenge{0, 100000};
inline constexpr TBereich Gebaeudemass{0, 500000};
inline constexpr TBereich Gebaeudehoehe{0, 25000};
inline constexpr TBereich Ueberhang{0, 1000};
// Rafter and purlin spacing (15 to 1000 cm) and sheet-rib spacing (15 to 1000 mm, entered in mm).
inline constexpr TBereich SparrenAbstand{150, 10000};
inline constexpr TBereich SickenAbstand{15, 100000};
// The rafter or purlin section (mm): the page sets no limits, but a section without width or height
// holds no fastener.
inline constexpr TBereich Querschnitt{1, 100000};
// Battens (mm): the smallest pitch of members a page allows up to the largest rafter spacing.
inline constexpr TBereich LattenAbstand{15, 10000};
// A fixed spacing of the cross rails (mm) stands in for the rafter spacing the fasteners follow
// otherwise; -1 fixes none.
inline constexpr TBereich KreuzSchienenAbstand = SparrenAbstand;
inline constexpr std::int32_t KeinKreuzSchienenAbstand = -1;

// Module wizard (mm, kg).
inline constexpr TBereich Modulmass{200, 5000};
inline constexpr TBereich Modulhoehe{5, 100};
inline constexpr TBereich Modulgewicht{0, 150};

// Load pages (kN/m², factors). The altitude is taken from maps in some countries, so it is bounded
// by the land on earth rather than by the German page's 1500 m.
inline constexpr TBereich Last{0, 1e6};
inline constexpr TBereich Abminderung{0, 1};
inline constexpr TBereich Gelaendehoehe{-500, 9000};
} // namespace Eingabegrenzen
