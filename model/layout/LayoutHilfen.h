#pragma once

// Small rules the layout generator's steps share: rounding, the 0.1 mm tolerance of equal
// coordinates, degree functions and the arrangement of modules and clamps.

#include "Exception.h"
#include "ModelMath.h"
#include "PlanungsParameter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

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
// Refuses a roof larger than the house page lets a user enter (a file may hold any size), with the
// page's own message.
void PruefeDachmasse(const THausParameterList& Haus);

// Points sorted by x, for searches near a point. A column of modules shares one x: the runs of
// equal x are searched by their x alone (a few hundred values, where a search over every point
// would wander through the whole array), and each run is indexed by y, so that a search looks at
// the few near its y instead of walking the column.
class TSpalten
{
public:
    explicit TSpalten(const std::vector<TPoint3D>& NachX)
    {
        FNachY.reserve(NachX.size());
        for (std::size_t i = 0; i < NachX.size(); ++i)
            FNachY.push_back({NachX[i].y, i});
        for (std::size_t lauf = 0; lauf < NachX.size();) {
            std::size_t ende = lauf + 1;
            while (ende < NachX.size() && NachX[ende].x == NachX[lauf].x)
                ++ende;
            FLaufX.push_back(NachX[lauf].x);
            FLaufAnfang.push_back(lauf);
            std::sort(FNachY.begin() + Stelle(lauf), FNachY.begin() + Stelle(ende),
                      [](const TPunkt& a, const TPunkt& b) {
                          return a.y < b.y || (a.y == b.y && a.Platz < b.Platz);
                      });
            lauf = ende;
        }
        FLaufAnfang.push_back(NachX.size());
    }

    // Calls Nimm with the place (in x order) of every point whose x lies within Toleranz of P and
    // whose y may (a wider margin spares reasoning about rounding), run of equal x by run in x
    // order; stops after the first run in which Nimm answered true.
    template <class F> void Nahe(const TPoint3D& P, double Toleranz, const F& Nimm) const
    {
        for (auto x = std::lower_bound(FLaufX.begin(), FLaufX.end(), P.x - Toleranz);
             x != FLaufX.end() && *x <= P.x + Toleranz; ++x) {
            const auto lauf = static_cast<std::size_t>(x - FLaufX.begin());
            const auto ende = FNachY.begin() + Stelle(FLaufAnfang[lauf + 1]);
            bool genommen = false;
            for (auto y =
                     std::lower_bound(FNachY.begin() + Stelle(FLaufAnfang[lauf]), ende, P.y - 2 * Toleranz,
                                      [](const TPunkt&a, double y) { return a.y < y; });
                 y != ende && y->y <= P.y + 2 * Toleranz; ++y)
                genommen = Nimm(y->Platz) || genommen;
            if (genommen)
                return;
        }
    }

private:
    static std::ptrdiff_t Stelle(std::size_t i) { return static_cast<std::ptrdiff_t>(i); }

    // A point's y beside its place in x order, so that a search within a run reads one array.
    struct TPunkt
    {
        double y;
        std::size_t Platz;
    };
    // The points of each run by y; the x of each run and where it starts (and where the last ends).
    std::vector<TPunkt> FNachY;
    std::vector<double> FLaufX;
    std::vector<std::size_t> FLaufAnfang;
};

} // namespace LayoutHilfen
