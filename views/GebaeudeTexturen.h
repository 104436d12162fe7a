#pragma once

// The application's material library of the building views: small pictures drawn here for the
// walls, the members of the roof structure, the ribs of a trapezoidal sheet and every roof
// covering. The views' documents take copies of its materials.

#include "GlobaleTypen.h"

#include <QImage>
#include <QString>

class TGLMaterialLibrary;

namespace GebaeudeTexturen {
// The one library of the application, filled on first use (a GUI application must exist then).
const TGLMaterialLibrary& Bibliothek();
// Adds the building textures to a library.
void Fuelle(TGLMaterialLibrary& Bibliothek);
// The texture of a roof covering drawn on the roof faces; empty for none.
QString Deckung(TDachdeckung Dachdeckung);
// A pictogram of the covering, Seite pixels square: a piece of roof laid with it, on a transparent
// ground; a plain light face for no covering.
QImage Piktogramm(TDachdeckung Dachdeckung, int Seite);
} // namespace GebaeudeTexturen
