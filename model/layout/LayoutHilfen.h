#pragma once

// Small rules the layout generator's steps share: rounding, the 0.1 mm tolerance of equal
// coordinates, degree functions and the arrangement of modules and clamps.

#include "Exception.h"
#include "ModelMath.h"
#include "PlanungsParameter.h"

#include <cmath>
#include <cstdint>

namespace LayoutHilfen {

// Nearest whole number, halves to even; saturates far beyond any roof, NaN gives 0.
inline std::int64_t Round(double Value)
{
    return ModelMath::TruncInt64(std::nearbyint(Value));
}

inline int RoundInt(double Value)
{
    return ModelMath::TruncInt(std::nearbyint(Value));
}

// Coordinates of the generator are equal within 0.1 mm.
inline bool Gleich(double A, double B)
{
    return std::fabs(A - B) <= 0.1;
}

inline double CosGrad(double Grad)
{
    return std::cos(Grad * ModelMath::GradZuRad);
}

inline double SinGrad(double Grad)
{
    return std::sin(Grad * ModelMath::GradZuRad);
}

inline double TanGrad(double Grad)
{
    return std::tan(Grad * ModelMath::GradZuRad);
}

// The modules are clamped on their short side when the planner asks for it and the type allows it.
inline bool KlemmungKurzeSeite(const TPlanungsParameterList& Planung)
{
    return Planung.GetUseKlemmungKurzeSeite() && Planung.GetModultyp().GetAnDerKurzenSeiteBelastbar();
}

// Rows: clamps between neighbours along x, module rails horizontal. Columns: clamps between
// neighbours along the slope, module rails down the slope.
enum TAnordnung : std::uint8_t
{
    anKeine,
    anReihen,
    anSpalten,
};

inline TAnordnung Anordnung(const TPlanungsParameterList& Planung)
{
    const bool kurz = KlemmungKurzeSeite(Planung);
    switch (Planung.GetModulausrichtung()) {
    case marVertikal: return kurz ? anSpalten : anReihen;
    case marHorizontal: return kurz ? anReihen : anSpalten;
    default: return anKeine;
    }
}

// Raised for a planning the generator cannot lay out: a number that is not finite, a module smaller
// than any page allows, a module or field off the roof, or a count beyond what the roof can hold.
// The generator stops at once; the message says what to change.
class ELayoutError : public Exception
{
public:
    using Exception::Exception;
};

// The roof's largest extent (mm) over its corner points; raises ELayoutError when they are not
// finite.
double Dachausdehnung(const THausParameterList& Haus);
// How far (mm) modules and fields may lie beyond the roof's corner points, for a roof of that
// extent: far more than the margins and overhangs the pages allow, and than a long row of modules
// grows beyond its field, yet a bound.
double Reichweite(double Dachausdehnung);
// The most members a roof of that extent can hold along one direction: no page allows a pitch
// below 15 mm (sheet ribs), and modules keep 20 mm gaps.
std::int64_t Hoechstzahl(double Dachausdehnung);
// The count a division gave, checked against Hoechstens: beyond it (or not finite) it raises
// ELayoutError instead of starting a loop that would not end.
std::int32_t GepruefteAnzahl(double Anzahl, std::int64_t Hoechstens);
// The child list of the planning's item of that type (module fields, module strings) where it
// exists; unlike the planning's accessors it creates nothing.
TUniversalList* VorhandeneListe(const TPlanungsParameterList& Planung, std::int32_t TypID);
// Refuses a planning whose modules, fields or module size cannot be laid out on the roof.
void PruefeLayoutEingaben(const TPlanungsParameterList& Planung, const THausParameterList& Haus);

} // namespace LayoutHilfen
