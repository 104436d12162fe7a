#pragma once

// Small rules the layout generator's steps share: rounding, the 0.1 mm tolerance of equal
// coordinates, degree functions and the arrangement of modules and clamps.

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

} // namespace LayoutHilfen
