#pragma once

// The layout of a configuration as a three-dimensional CAD drawing: the roof face and its rafters,
// the modules, both rail layers, fasteners and cross connectors, the obstacles and the aligned
// dimensions of roof, module field and obstacles, each kind on a layer of its own. All points are
// model millimetres in the tilted roof plane; nothing is written into the configuration.

#include "CADTypes.h"
#include "GlobaleTypen.h"

#include <QString>

#include <array>
#include <vector>

class THausParameterList;
class TPlanungsParameterList;

namespace AcadZeichnung {

inline const QString LayerMassketten = QStringLiteral("Massketten");
inline const QString LayerDach = QStringLiteral("Dach");
inline const QString LayerModule = QStringLiteral("Module");
inline const QString LayerObereSchienen = QStringLiteral("obere Schienenlage");
inline const QString LayerUntereSchienen = QStringLiteral("untere Schienenlage");
inline const QString LayerBefestiger = QStringLiteral("Befestiger");
inline const QString LayerKreuzverbinder = QStringLiteral("Kreuzverbinder");
inline const QString LayerSperrbereiche = QStringLiteral("Sperrbereiche");

// Scale of the dimension texts and arrows.
inline constexpr double Bemassungsskalierung = 25.0;
// Line weight of the roof solid and the rafters, in hundredths of a millimetre.
inline constexpr int DachLinienstaerke = 5;

struct TLayer
{
    QString Name;
    // Colour index; 7 is the drawing's default colour.
    int Farbe = 7;
};

// A quadrilateral A-B-C-D running around its edge.
struct TFlaeche
{
    std::array<TPoint3D, 4> Ecken;
    QString Layer;
    // -1: the layer's line weight.
    int Linienstaerke = -1;
};

struct TLinie
{
    TPoint3D P1;
    TPoint3D P2;
    QString Layer;
    int Linienstaerke = -1;
};

struct TKreis
{
    TPoint3D Mitte;
    double Radius = 0.0;
    QString Layer;
};

// An aligned dimension of the distance P-Q; its dimension line passes through the text position T.
struct TBemassung
{
    TPoint3D P;
    TPoint3D Q;
    TPoint3D T;
};

// The vectors every element of a roof of pitch Alpha (degrees) is built with.
struct TRichtungen
{
    // Roof normal, the extrusion of every solid, circle and dimension.
    TPoint3D N;
    // Text offsets down the slope and along the eaves.
    TPoint3D D;
    TPoint3D R;
};
TRichtungen Richtungen(double Alpha);

// The extent of one module from its corner P1 to the far corner, by orientation; zero for
// marDoppeltQuer, which lays no modules.
TPoint3D ModulAusdehnung(TModulAusrichtung Ausrichtung, double Laenge, double Breite, double Alpha);

struct TZeichnung
{
    TRichtungen Richtung;
    // In the order the layers are created.
    std::vector<TLayer> Layer;
    std::vector<TFlaeche> Flaechen;
    std::vector<TLinie> Linien;
    std::vector<TKreis> Kreise;
    std::vector<TBemassung> Bemassungen;
};

// The drawing of the configuration on the house.
TZeichnung Erstelle(const THausParameterList& Haus, const TPlanungsParameterList& Konfiguration);

} // namespace AcadZeichnung
