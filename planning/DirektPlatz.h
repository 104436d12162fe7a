#pragma once

// Where a block of modules laid directly goes on the roof face: the face as it is, in plan (a hip
// face's trapezoid or triangle, a main face's rectangle), the obstacles on it and the modules kept
// on it. Only the plan (x, y) decides; the height follows the face's pitch.

#include "PVFeld.h"

#include <optional>
#include <vector>

namespace DirektPlatz {

// The face the block is laid on, in plan, walked round once; empty for a roof without a face.
std::vector<TPoint3D> Flaeche(const THausParameterList& Haus);

// Whether the plan rectangle between the corners A and B lies on the convex outline Flaeche, at least
// Rand (mm) inside its edges.
bool AufFlaeche(const std::vector<TPoint3D>& Flaeche, const TPoint3D& A, const TPoint3D& B, double Rand = 0);

// The place of Feld (its corners as the direct laying centres it) on the face: Feld itself when it
// lies on the face 100 mm clear of the obstacles and, with MitModulen, of the laid modules;
// else beside the laid modules (right, left, below, above them) or, failing that, the free place
// nearest to Feld. Nothing when no place on the face is free.
std::optional<PVFeld::TRechteck> Platz(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
                                       const PVFeld::TRechteck& Feld, bool MitModulen);

} // namespace DirektPlatz
