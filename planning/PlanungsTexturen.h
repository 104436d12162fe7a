#pragma once

// The textures of the roof drawing: modules (chosen, not chosen, deleted, overlapping), markers,
// roof tiles and window glass. Neutral pictures of our own.

class TGLMaterialLibrary;

namespace PlanungsTexturen {
// Adds the seven texture materials to the library (replacing those of the same names).
void Fuelle(TGLMaterialLibrary& Bibliothek);
} // namespace PlanungsTexturen
