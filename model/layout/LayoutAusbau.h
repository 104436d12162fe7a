#pragma once

// Small shared pieces of the later layout steps (cross rails, cantilevers, third rails, short rail
// pieces and the runs): the layout angle, the module arrangement, rounding, rail ends and the zone
// proofs.

#include "HausParameterList.h"
#include "ModelMath.h"
#include "PlanungsParameter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace LayoutAusbau {

// The pitch the layout works with: the hip face of a hipped roof's gable side has its own.
inline double DachWinkel(const THausParameterList& Haus)
{
    return Haus.GetModulflaechenNeigung();
}

inline bool KurzeSeite(const TPlanungsParameterList& Planung)
{
    const TModultyp modul = Planung.GetModultyp();
    return Planung.GetUseKlemmungKurzeSeite() && modul && modul.GetAnDerKurzenSeiteBelastbar();
}

// Module rails run along x for portrait modules clamped on the long side and for landscape modules
// clamped on the short side; down the slope for the two other arrangements; not at all otherwise.
inline bool ModulschienenHorizontal(const TPlanungsParameterList& Planung)
{
    const TModulAusrichtung a = Planung.GetModulausrichtung();
    const bool kurz = KurzeSeite(Planung);
    return (a == marVertikal && !kurz) || (a == marHorizontal && kurz);
}

inline bool ModulschienenVertikal(const TPlanungsParameterList& Planung)
{
    const TModulAusrichtung a = Planung.GetModulausrichtung();
    const bool kurz = KurzeSeite(Planung);
    return (a == marHorizontal && !kurz) || (a == marVertikal && kurz);
}

// The module's size along x.
inline double ModulXLength(const TPlanungsParameterList& Planung)
{
    const TModultyp modul = Planung.GetModultyp();
    switch (Planung.GetModulausrichtung()) {
    case marVertikal: return modul.GetBreiteMM();
    case marHorizontal: return modul.GetLaengeMM();
    default: return 0.0;
    }
}

// The module's size across the module rails.
inline double ModulQuerZurSchiene(const TPlanungsParameterList& Planung)
{
    const TModultyp modul = Planung.GetModultyp();
    return KurzeSeite(Planung) ? modul.GetBreiteMM() : modul.GetLaengeMM();
}

// Rounded to the nearest integer, halves to even (the floating-point unit's default mode), for
// sort values and step counts; saturates beyond the 32-bit range.
inline std::int32_t RundeInt(double Value)
{
    return ModelMath::TruncInt(std::nearbyint(Value));
}

// The unit vector from A towards B; the zero vector for coinciding points.
inline TPoint3D Einheit(const TPoint3D& A, const TPoint3D& B)
{
    const TPoint3D d = B - A;
    const double laenge = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(laenge > 0.0))
        return {};
    return d * (1.0 / laenge);
}

inline bool GleicherPunkt(const TPoint3D& A, const TPoint3D& B, double Toleranz)
{
    return std::fabs(A.x - B.x) <= Toleranz && std::fabs(A.y - B.y) <= Toleranz
           && std::fabs(A.z - B.z) <= Toleranz;
}

// The ends of a rail.
inline TPoint3D P1(const TSchiene& Schiene)
{
    return Schiene.GetSchienenKoords().GetP1();
}
inline TPoint3D P2(const TSchiene& Schiene)
{
    return Schiene.GetSchienenKoords().GetP2();
}

// The rails of a collection as a plain list; callers that delete rails look indices up again.
inline TUniversalList* Schienenliste(const TSchienen& Schienen)
{
    return Schienen ? Schienen->ChildList() : nullptr;
}

// Appends many rails to one collection under exactly the identities TSchienen::Insert would give
// them, without searching the whole collection for a free identity at every rail (which made laying
// thousands of cross-rail pieces grow with the square of their number). Valid while nothing else
// changes the collection.
class TSchienenFolge
{
public:
    explicit TSchienenFolge(const TSchienen& Ziel);
    TSchiene Insert(const TPoint3D& P1, const TPoint3D& P2, bool IstDritteModulschiene);
    // Passes over one rail: the identities go on as if Insert had laid it. False, changing
    // nothing, where Insert would have to search the collection anew.
    bool Ueberspringe();

private:
    TSchienen FZiel;
    std::int32_t FNaechsteID = -1;
    std::uint8_t FID2 = 0;
};

// Lays the pieces (each as TSchienenFolge::Insert would) into an empty cross-rail collection and
// joins them as VerbindeKreuzSchienenVertikal does, with the same rails, identities and gaps as a
// result, but makes records only for the rails that survive the joining. False, having changed
// nothing, where the collection is not empty or the identities could not follow on; the caller
// then lays and joins the pieces itself.
bool LegeKreuzSchienenVertikal(const TPlanungsParameterList& Planung, const THausParameterList& Haus,
                               const std::vector<std::pair<TPoint3D, TPoint3D>>& Stuecke, bool Statik);

// The zone result of the configuration at the plan point (truncated to whole millimetres); none
// without zone results.
TKonfBereich BereichFuerPunkt(const TPlanungsParameterList& Planung, double x, double y);

// The cantilever and end-span proofs need a cross-rail spacing, zone results and a rail type.
bool ZonenNachweisMoeglich(const TPlanungsParameterList& Planung, double mindestXRailDist);
// Whether a rail span of SpannweiteM metres in the zone of the point (truncated to whole
// millimetres) exceeds the admissible deflection, with the load width Lastbreite in millimetres.
bool DurchbiegungUeberschritten(const TPlanungsParameterList& Planung, const TPoint3D& Punkt,
                                double SpannweiteM, double Lastbreite);

// The single-layer case with vertical cross rails under horizontal module rails; true when some pair
// of module rails got no cross rail.
bool KreuzSchienenVertikalEinlagig(const TPlanungsParameterList& Planung, const THausParameterList& Haus,
                                   double mindestXRailDist, bool SchienenVerbindenFuerStatik);

// CreateKreuzVerbinder again within one run, after nothing but the cantilever extension and the
// second layer changed: the connector records of the first lay take the new positions.
void KreuzVerbinderNeuLegen(const TPlanungsParameterList& Planung, const THausParameterList& Haus);

// Whether measuring or extending the cantilevers reads the cross rails (their ends or their
// fasteners); otherwise both read the module rails alone.
bool KragArmeLesenKreuzSchienen(const TPlanungsParameterList& Planung);

// The extent of a rail's fasteners.
struct TBefestigerBereich
{
    double minX = ModelMath::KeinWert;
    double maxX = -ModelMath::KeinWert;
    double minY = ModelMath::KeinWert;
    double maxY = -ModelMath::KeinWert;

    void Nimm(const TPoint3D& P)
    {
        minX = std::min(minX, P.x);
        maxX = std::max(maxX, P.x);
        minY = std::min(minY, P.y);
        maxY = std::max(maxY, P.y);
    }
};

// The cross connectors CreateKreuzVerbinder would lay on each module rail, by rail: how many and
// their extent. Where the cantilevers read the module rails alone, the two-layer run measures them
// on this and lays the connectors once, after the extension has settled the cross rails.
struct TVerbinderVorschau
{
    struct TEintrag
    {
        int Anzahl = 0;
        TBefestigerBereich Bereich;
    };
    std::unordered_map<const TUniversalObject*, TEintrag> Schienen;
};
TVerbinderVorschau KreuzVerbinderVorschau(const TPlanungsParameterList& Planung,
                                          const THausParameterList& Haus);

// CreateKragArmWerte and CreateKragArmVerlaengerung; the fasteners of the rails in Vorschau are
// taken from it instead of from their records.
void KragArmWerte(const TPlanungsParameterList& Planung, const THausParameterList& Haus,
                  const TVerbinderVorschau* Vorschau);
bool KragArmVerlaengerung(const TPlanungsParameterList& Planung, const THausParameterList& Haus, bool Statik,
                          const TVerbinderVorschau* Vorschau);

} // namespace LayoutAusbau
