#pragma once

// The presentation values of the structural proof pages, per used zone: fastener forces, rail
// stresses, rail deflection and the admissible cantilever length, from the design values the
// calculation stored in the configuration. A value that has no finite result (no load in any
// direction, a section value of zero) is NaN and prints as an empty cell.

#include "NachweisDEU.h"
#include "ReportRecords.h"

#include <QString>

#include <array>

class TKonfBereich;

namespace Print_ReportModul {

// The loads of a zone, in kN/m of rail: ultimate limit state and serviceability, each pressure and
// suction perpendicular ("Lot") and parallel to the roof.
struct TStatikLoads
{
    double DruckLot = 0.0;
    double DruckPar = 0.0;
    double SogLot = 0.0;
    double SogPar = 0.0;
};

struct TStatikZone
{
    QString Name;
    TStatikLoads qT; // ultimate limit state
    TStatikLoads qG; // serviceability
    // Fastener spacings as counts of substructure spacings, limited by the fastener, the rail
    // stress and the rail deflection.
    int HakenAbstand_ltHaken = 0;
    int HakenAbstand_ltSchiene = 0;
    int HakenAbstand_ltDurchbiegung = 0;
    // The rail was proved under the perpendicular loads alone (its stress and deflection).
    bool PerpendicularOnly = false;
};

// Section values of the rail profile: moments of inertia in cm⁴, section moduli in cm³.
struct TRailSection
{
    double StaticIy = 0.0;
    double StaticIz = 0.0;
    double StaticWy = 0.0;
    double StaticWz = 0.0;
};

// Constants of the continuous rail proof, those the calculation proved with.
constexpr double SupportForceFactor = NachweisDEU::AuflagerkraftBeiwert;
constexpr double FieldMomentFactor = NachweisDEU::FeldMomentBeiwert(3);
constexpr double SupportMomentFactor = NachweisDEU::StuetzMomentBeiwert(3);
constexpr double DeflectionFactor = NachweisDEU::DurchbiegungsBeiwert;
constexpr double ElasticModulus = NachweisDEU::EModul;      // kN/cm²
constexpr double DesignStress = NachweisDEU::Grenzspannung; // kN/cm²

TStatikZone StatikZone(const TKonfBereich& zone, const QString& name);
// The zone as the cross rail of a two-layer system was proved in it: the design values times the
// proof's load factor, and its stress and deflection under the perpendicular loads alone where the
// proof took only those (the fastener carries the parallel ones all the same).
TStatikZone CrossRailProof(const TStatikZone& zone, double factor, bool perpendicularOnly);

// The value of larger magnitude of two (the first wins a tie), sign kept.
double LargerMagnitude(double first, double second);

// The span a table proves, in substructure spacings: the admissible one of its check; where that is
// 0, the span the layout laid (every substructure spacing, as the results page shows it), marked as
// not admissible.
struct TStatikSpan
{
    int Spacings = 0;
    bool Zulaessig = true;
};
TStatikSpan Span(const TStatikZone& zone, int admissible);

// a is the substructure spacing in metres.
TBefestigerStatikDataRecord FastenerForces(const TStatikZone& zone, double a);
TSchienenspannungStatikDataRecord RailStress(const TStatikZone& zone, double a, const TRailSection& rail);
TSchienendurchbiegungStatikDataRecord RailDeflection(const TStatikZone& zone, double a,
                                                     const TRailSection& rail);
TKragarmStatikDataRecord Cantilever(const TStatikZone& zone, double a, const TRailSection& rail);

// The formula captions of the four tables: image name and markup.
struct TFormulaPicture
{
    const char* Image;
    const char* Markup;
};
const std::array<TFormulaPicture, 38>& StatikFormulas();
const std::array<TFormulaPicture, 19>& StatikColumnHeadings();

// "#,0.000;-#,0.000": grouped thousands, three decimals in the locale's notation.
QString StatikNumber(double value);

} // namespace Print_ReportModul
