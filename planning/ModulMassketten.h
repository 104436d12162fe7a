#pragma once

// The four margin chains of the roof view (left, right, top, bottom): where they run and what they
// read, for the modules' extents or for an obstacle's footprint being placed. Model millimetres.

#include "HausParameterList.h"
#include "LangList.h"
#include "RoofEditController.h"

#include <QString>

#include <vector>

struct TMasskette
{
    QString Name;
    std::int32_t SortOrder = 0;
    TPoint3D P1;
    TPoint3D P2;
    // The distance in mm; the chain shows it in metres.
    double WertMM = 0;
    // The direction the chain is offset in, and the one it measures along.
    TPoint3D Versatz;
    TPoint3D Richtung;
    int Attachment = 0;
};

namespace ModulMassketten {

constexpr double Abstand = 500;
constexpr double Ueberstand = 600;

// The view the module chains are drawn in. Both read the top and bottom margins as lengths along
// the slope, as the rail chains and the planning page do; on a trough roof the construction view's
// side chains stand on the high outer edge, the roof view's at the valley.
enum class TAnsicht : std::uint8_t
{
    Dach,
    Konstruktion,
};

// The chains of the modules in A; h is the module's depth along the slope (the bottom margin runs
// from the lowest module's upper edge less that depth). None for roof types without a face and
// for modules none of which is visible. Normale gets the face's normal.
std::vector<TMasskette> Modulketten(const THausParameterList& Haus, const TModulAusdehnung& A, double h,
                                    TPoint3D& Normale, TAnsicht Ansicht = TAnsicht::Dach);

// The chains of an obstacle's footprint being placed, from its upper left corner P1 to its lower
// right corner P2 (mm); both are first kept on the face as the placement keeps them. On a gable
// roof the chains carry sort orders 35 to 38 (not pickable there), else 25 to 28.
std::vector<TMasskette> Sperrketten(const THausParameterList& Haus, TPoint3D& P1, TPoint3D& P2,
                                    TPoint3D& Normale);

// The hover text of a construction of that sort order and name: module type, obstacle measures,
// the margin chains' names; empty for cross rails and X-stones.
QString Hinweis(std::int32_t SortOrder, const QString& Name, const TModultyp& Modul,
                const TToterBereich& Bereich, double CosDachneigung, const TLangList* Texts);

// The unit vector up the planned face's slope per roof type; (0, 0, 0) without a face.
TPoint3D Hangrichtung(const THausParameterList& Haus);

} // namespace ModulMassketten
