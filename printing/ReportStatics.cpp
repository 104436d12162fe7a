/*
 * Turns the design loads and fastener spacings of one roof zone into the rows of the structural
 * proof tables, and holds the formula captions printed with them. StatikZone copies the figures
 * out of the configuration and CrossRailProof can scale that copy. The four table functions take
 * it with the substructure spacing in metres, let Span choose the proved length and calculate from
 * there. No results are kept between calls. What cannot be calculated travels as NaN or infinity
 * until StatikNumber turns it into empty text.
 */
#include "ReportStatics.h"

#include "LastenList.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Print_ReportModul {

namespace {

// NaN spreads through sums and roots, so one missing component also blanks the result built from
// it.
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
// Infinity loses against a finite length in std::min, so an unloaded direction drops out of the
// cantilever comparison.
constexpr double Unlimited = std::numeric_limits<double>::infinity();
// Divisor of the span. The caption in StatikFormulas repeats it as the text "l / 300", so both
// must change together; the same holds for the 150 below.
constexpr double DeflectionLimit = 300.0;
constexpr double CantileverDeflectionLimit = 150.0;

// Unlike LargerMagnitude this drops the sign, which deflections and cantilever lengths do not
// need.
double Magnitude(double first, double second)
{
    return std::fabs(LargerMagnitude(first, second));
}

// The cantilever length one moment capacity allows under a load; a direction without load does not
// limit it.
double CantileverLimit(double moment, double load)
{
    // Solves M = q * l² / 2 for l: 2 kNm under 1 kN/m allow sqrt(4) = 2 m. Callers pass
    // magnitudes, so the test only has to keep zero out of the division.
    return load > 0.0 ? std::sqrt(2.0 * moment / load) : Unlimited;
}

} // namespace

TStatikZone StatikZone(const TKonfBereich& zone, const QString& name)
{
    TStatikZone result;
    result.Name = name;
    // The values must stand in the field order of TStatikLoads (DruckLot, DruckPar, SogLot,
    // SogPar). All are doubles, so a swapped pair would still compile.
    result.qT = {zone.GetMaxTragsicherheitsWert_Druck_Lot(), zone.GetMaxTragsicherheitsWert_Druck_Par(),
                 zone.GetMaxTragsicherheitsWert_Sog_Lot(), zone.GetMaxTragsicherheitsWert_Sog_Par()};
    result.qG = {
        zone.GetMaxGebrauchstauglichkeitsWert_Druck_Lot(), zone.GetMaxGebrauchstauglichkeitsWert_Druck_Par(),
        zone.GetMaxGebrauchstauglichkeitsWert_Sog_Lot(), zone.GetMaxGebrauchstauglichkeitsWert_Sog_Par()};
    result.HakenAbstand_ltHaken = zone.GetHakenAbstand_ltHaken();
    result.HakenAbstand_ltSchiene = zone.GetHakenAbstand_ltSchiene();
    result.HakenAbstand_ltDurchbiegung = zone.GetHakenAbstand_ltDurchbiegung();
    return result;
}

TStatikZone CrossRailProof(const TStatikZone& zone, double factor, bool perpendicularOnly)
{
    TStatikZone result = zone;
    // Scales both load sets, so a factor of 1.25 turns 2.0 kN/m into 2.5 in each. Name and
    // fastener spacings stay those of the zone.
    for (TStatikLoads* q : {&result.qT, &result.qG})
        *q = {q->DruckLot * factor, q->DruckPar * factor, q->SogLot * factor, q->SogPar * factor};
    // Only a flag is set. The parallel loads stay in the copy because FastenerForces still needs
    // them; RailStress and RailDeflection are the ones that read the flag.
    result.PerpendicularOnly = perpendicularOnly;
    return result;
}

TStatikSpan Span(const TStatikZone& zone, int admissible)
{
    if (admissible > 0)
        return {admissible, true};
    // The layout keeps every fastener position where a check admits no span.
    const int laid = std::max(1, std::min({zone.HakenAbstand_ltHaken, zone.HakenAbstand_ltSchiene,
                                           zone.HakenAbstand_ltDurchbiegung}));
    // The table functions pass one of the zone's own three counts, so when that count is 0 the
    // minimum is at most 0 and std::max raises it to 1. Counts of 3, 0 and 2 with the second one
    // checked give one spacing, marked as not admissible.
    return {laid, false};
}

double LargerMagnitude(double first, double second)
{
    // Compares sizes but returns the signed value: 1.2 and -1.8 give -1.8.
    return std::fabs(second) > std::fabs(first) ? second : first;
}

TBefestigerStatikDataRecord FastenerForces(const TStatikZone& zone, double a)
{
    TBefestigerStatikDataRecord record;
    record.Bereich = zone.Name;
    const TStatikSpan span = Span(zone, zone.HakenAbstand_ltHaken);
    record.Zulaessig = span.Zulaessig;
    // Span in metres: 2 spacings of 0.9 m make 1.8 m.
    record.L = span.Spacings * a;
    record.B = SupportForceFactor;
    // A load in kN/m times this length gives the support force in kN.
    const double factor = SupportForceFactor * record.L;
    // Pressure and suction share one parallel column, so the larger force is shown with its sign.
    // The perpendicular forces below keep a column each.
    record.Fpar = LargerMagnitude(factor * zone.qT.DruckPar, factor * zone.qT.SogPar);
    record.FsenkDruck = factor * zone.qT.DruckLot;
    record.FsenkSog = factor * zone.qT.SogLot;
    return record;
}

TSchienenspannungStatikDataRecord RailStress(const TStatikZone& zone, double a, const TRailSection& rail)
{
    TSchienenspannungStatikDataRecord record;
    record.Bereich = zone.Name;
    const TStatikSpan span = Span(zone, zone.HakenAbstand_ltSchiene);
    record.Zulaessig = span.Zulaessig;
    const double l = span.Spacings * a;
    // The load of larger magnitude governs, whether pressure or suction.
    const double qS = LargerMagnitude(zone.qT.DruckLot, zone.qT.SogLot);
    // A zero here clears both parallel moments, which leaves the perpendicular share alone in the
    // stress.
    const double qP = zone.PerpendicularOnly ? 0.0 : LargerMagnitude(zone.qT.DruckPar, zone.qT.SogPar);
    // The four moments keep the sign of the governing load. Only the maxima below are magnitudes,
    // because the stress adds them up.
    record.M1senk = FieldMomentFactor * l * l * qS;
    record.M1par = FieldMomentFactor * l * l * qP;
    record.MBsenk = SupportMomentFactor * l * l * qS;
    record.MBpar = SupportMomentFactor * l * l * qP;
    record.MMaxsenk = std::max(std::fabs(record.M1senk), std::fabs(record.MBsenk));
    record.MMaxpar = std::max(std::fabs(record.M1par), std::fabs(record.MBpar));
    // Both section moduli must be positive, otherwise the stress is NaN, while the moments above
    // are still printed.
    record.sigvorh = rail.StaticWy > 0.0 && rail.StaticWz > 0.0
                         ? record.MMaxsenk / rail.StaticWy + record.MMaxpar / rail.StaticWz
                         : NoValue;
    return record;
}

TSchienendurchbiegungStatikDataRecord RailDeflection(const TStatikZone& zone, double a,
                                                     const TRailSection& rail)
{
    TSchienendurchbiegungStatikDataRecord record;
    record.Bereich = zone.Name;
    const TStatikSpan span = Span(zone, zone.HakenAbstand_ltDurchbiegung);
    record.Zulaessig = span.Zulaessig;
    const double l = span.Spacings * a;
    // The span goes into the fourth power in centimetres, to match the section values in cm⁴ and
    // the modulus in kN/cm²: 2 m become 200 cm and 1.6e9 cm⁴.
    const double lcm4 = std::pow(100.0 * l, 4);
    // Dividing the load by 100 turns kN/m into kN/cm, so the result comes out in centimetres.
    auto deflection = [&](double load, double inertia) {
        return inertia > 0.0 ? lcm4 * DeflectionFactor * load / 100.0 / ElasticModulus / inertia : NoValue;
    };
    record.Fsenk = deflection(Magnitude(zone.qG.DruckLot, zone.qG.SogLot), rail.StaticIy);
    // The flag is tested first, so a rail proved without parallel loads gets 0 here even if its
    // StaticIz is zero.
    record.Fpar =
        zone.PerpendicularOnly ? 0.0 : deflection(Magnitude(zone.qG.DruckPar, zone.qG.SogPar), rail.StaticIz);
    // Span in metres to a limit in centimetres: 1.8 m / 300 * 100 = 0.6 cm.
    record.Fzul = l / DeflectionLimit * 100.0;
    // The two directions stand at right angles, so 0.3 cm and 0.4 cm combine to 0.5 cm. NaN in
    // either makes the total NaN.
    record.Fvorh = std::sqrt(record.Fsenk * record.Fsenk + record.Fpar * record.Fpar);
    return record;
}

TKragarmStatikDataRecord Cantilever(const TStatikZone& zone, double a, const TRailSection& rail)
{
    // All five figures start as NaN, so the early return below yields a row with name and
    // admissibility but empty cells.
    TKragarmStatikDataRecord record{zone.Name, NoValue, NoValue, NoValue, NoValue, NoValue, true};
    const TStatikSpan span = Span(zone, zone.HakenAbstand_ltDurchbiegung);
    record.Zulaessig = span.Zulaessig;
    const double perpendicular = Magnitude(zone.qT.SogLot, zone.qT.DruckLot);
    const double parallel = Magnitude(zone.qT.SogPar, zone.qT.DruckPar);
    // Without load in both directions the two limits would be infinite, and converting that to an
    // integer below is undefined. StaticIz is not asked for because the deflection uses StaticIy
    // alone.
    if ((perpendicular <= 0.0 && parallel <= 0.0) || rail.StaticWy <= 0.0 || rail.StaticWz <= 0.0
        || rail.StaticIy <= 0.0)
        return record;
    const double l = span.Spacings * a;
    // cm³ times kN/cm² gives kNcm; dividing by 100 gives the kNm that CantileverLimit needs with
    // loads in kN/m.
    const double My = rail.StaticWy * DesignStress / 100.0;
    const double Mx = rail.StaticWz * DesignStress / 100.0;
    record.Lky = CantileverLimit(My, perpendicular);
    record.Lkx = CantileverLimit(Mx, parallel);
    // Strength was limited with the ultimate loads qT; the deflection is checked with the service
    // loads qG.
    const double serviceLoad = Magnitude(zone.qG.SogLot, zone.qG.DruckLot);
    // Whole tenths of a metre, so the search ends at zero at the latest.
    auto tenths = static_cast<long long>(std::floor(10.0 * std::min(record.Lky, record.Lkx)));
    // Starts at the length the strength allows and shortens it by 10 cm until the deflection fits,
    // so the first hit from above is taken. A limit of 1.47 m starts at 1.4 m, then tries 1.3 m.
    // At zero, deflection and limit are both 0.
    for (;; --tenths) {
        // Derived anew from the integer each time, so no rounding error builds up over the steps.
        const double lk = double(tenths) / 10.0;
        const double lkcm = 100.0 * lk;
        const double lcm = 100.0 * l;
        // With a span of 200 cm, an overhang of 100 cm gives 125000 + 333333 - 333333 = 125000
        // cm³, while 50 cm gives about -234375.
        const double c = lkcm * lkcm * lkcm / 8.0 + lkcm * lkcm * lcm / 6.0 - lcm * lcm * lcm / 24.0;
        // The record is overwritten on each pass, so after the break it holds the figures of the
        // accepted length.
        record.Lk = lk;
        // Next to a long span a short cantilever's tip rises (c < 0): its deflection is its size, as
        // the calculation's overhang proof takes it.
        record.Fvorh = std::fabs(c * (serviceLoad / 100.0 * lk * 100.0) / (ElasticModulus * rail.StaticIy));
        record.Fzul = lkcm / CantileverDeflectionLimit;
        if (record.Fvorh <= record.Fzul || tenths <= 0)
            break;
    }
    return record;
}

QString StatikNumber(double value)
{
    // This also catches infinity, so a cantilever limit in a direction without load prints as an
    // empty cell.
    if (!std::isfinite(value))
        return {};
    QLocale locale;
    // Clears just this one option, so the grouping appears even if the default locale suppresses
    // it.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 3);
}

// Image names must match components of the report, since TDataModule_Report::Formula passes over a
// name it cannot find. The array size is part of the type: dropping an entry without lowering the
// count leaves null pointers at the end. Before the bar in the markup stands the superscript,
// after it the subscript.
const std::array<TFormulaPicture, 38>& StatikFormulas()
{
    static const std::array<TFormulaPicture, 38> formulas{{
        {"pimgFDruckparallel", R"(F\\{|Druck,parallel} =)"},
        {"pimgFDruckparallelRechts", R"(B * l * q\\{|Druck,parallel})"},
        {"pimgFSogparallel", R"(F\\{|Sog,parallel} =)"},
        {"pimgFSogparallelRechts", R"(B * l * q\\{|Sog,parallel})"},
        {"pimgFvorhparallel", R"(F\\{|parallel} =)"},
        {"pimgFvorhparallelRechts", R"(Max{F\\{|Druck,parallel}, F\\{|Sog,parallel}})"},
        {"pimgFvorhsenkDruck", R"(F\\{|Druck,senkrecht} =)"},
        {"pimgFvorhsenkDruckRechts", R"(B * l * q\\{|Druck,senkrecht})"},
        {"pimgFvorhSenkSog", R"(F\\{|Sog,senkrecht} =)"},
        {"pimgFvorhSenkSogRechts", R"(B * l * q\\{|Sog,senkrecht})"},
        {"pimgMB", R"(M\\{|B} =)"},
        {"pimgMBRechts", R"(M\\{|Bm} * l\\{2|} * q)"},
        {"pimgM1", R"(M\\{|1} =)"},
        {"pimgM1Rechts", R"(M\\{|1m} * l\\{2|} * q)"},
        {"pimgMMaxSenk", R"(M\\{|Max,Senk} =)"},
        {"pimgMMaxSenkRechts",
         R"(Max{M\\{|1,Druck,Senk}, M\\{|B,Druck,Senk}, M\\{|1,Sog,Senk}, M\\{|B,Sog,Senk}})"},
        {"pimgMMaxPar", R"(M\\{|Max,Par} =)"},
        {"pimgMMaxParRechts",
         R"(Max{M\\{|1,Druck,Par}, M\\{|B,Druck,Par}, M\\{|1,Sog,Par}, M\\{|B,Sog,Par}})"},
        {"pimgSigVorh", R"(\#s\\{|vorh} =)"},
        {"pimgSigVorhRechts", R"(M\\{|Max,Senk}/W\\{|y} + M\\{|Max,Par}/W\\{|x})"},
        {"pimgSchienenStatikDurchbiegungFSenk", R"(f\\{|Senk} =)"},
        {"pimgSchienenStatikDurchbiegungFSenkRechts",
         R"(0,0099 * Max{q\\{|Druck,Senk}, q\\{|Sog,Senk}} * l\\{4|} / 7000 / I\\{|y})"},
        {"pimgSchienenStatikDurchbiegungFPar", R"(f\\{|Par} =)"},
        {"pimgSchienenStatikDurchbiegungFParRechts",
         R"(0,0099 * Max{q\\{|Druck,Par}, q\\{|Sog,Par}} * l\\{4|} / 7000 / I\\{|x})"},
        {"pimgSchienenStatikDurchbiegungFVorh", R"(f\\{|vorh} =)"},
        {"pimgSchienenStatikDurchbiegungFVorhRechts", R"(SQRT{f\\{2|Senk} + f\\{2|Par}})"},
        {"pimgSchienenStatikDurchbiegungFZul", R"(f\\{|zul} =)"},
        {"pimgSchienenStatikDurchbiegungFZulRechts", R"(l / 300)"},
        {"pimgStatikKragarmLky", R"(l\\{|ky} =)"},
        {"pimgStatikKragarmLkyRechts", R"(SQRT{2 * M\\{|y,max} / Max{q\\{|Druck,Senk}, q\\{|Sog,Senk}}})"},
        {"pimgStatikKragarmLkx", R"(l\\{|kx} =)"},
        {"pimgStatikKragarmLkxRechts", R"(SQRT{2 * M\\{|x,max} / Max{q\\{|Druck,Par}, q\\{|Sog,par}}})"},
        {"pimgStatikKragarmLk", R"(l\\{|k} =)"},
        {"pimgStatikKragarmLkRechts", R"(Min{l\\{|ky}, l\\{|kx}} : f\\{|vorh}<f\\{|zul})"},
        {"pimgStatikKragarmFzul", R"(f\\{|zul} =)"},
        {"pimgStatikKragarmFzulRechts", R"(l\\{|k} / 150)"},
        {"pimgStatikKragarmFvorh", R"(f\\{|vorh} =)"},
        {"pimgStatikKragarmFvorhRechts",
         R"((l\\{3|k} / 8 + l\\{2|k} * l / 6 - l\\{3|} / 24) * Max{q\\{|Druck,Senk}, q\\{|Sog,Senk}} * l\\{|k} / 7000 / I\\{|y})"},
    }};
    return formulas;
}

// The units in brackets must agree with what the table functions return: kN for forces, m for
// cantilever lengths and cm for deflections.
const std::array<TFormulaPicture, 19>& StatikColumnHeadings()
{
    static const std::array<TFormulaPicture, 19> headings{{
        {"pimgStatikBefestigerFpar", R"(F\\{|par} [kN])"},
        {"pimgStatikBefestigerFsenkDruck", R"(F\\{|senk,Druck} [kN])"},
        {"pimgStatikBefestigerFsenkSog", R"(F\\{|senk,Sog} [kN])"},
        {"pimgSpannungM1senk", R"(M\\{|1,senk} )"},
        {"pimgSpannungM1par", R"(M\\{|1,par} )"},
        {"pimgSpannungMBsenk", R"(M\\{|B,senk} )"},
        {"pimgSpannungMBpar", R"(M\\{|B,par} )"},
        {"pimgSpannungMmaxSenk", R"(M\\{|Max,senk} )"},
        {"pimgSpannungMMaxPar", R"(M\\{|Max,par} )"},
        {"pimgSpannungSigVorh", R"(\#s\\{|vorh} )"},
        {"pimgStatikDurchbiegungFsenk", R"(f\\{|senk} [cm])"},
        {"pimgStatikdurchbiegungFpar", R"(f\\{|par} [cm])"},
        {"pimgStatikDurchbiegungFvorh", R"(f\\{|vorh} [cm])"},
        {"pimgStatikDurchbiegungFzul", R"(f\\{|zul} [cm])"},
        {"pimgKragarmLky", R"(l\\{|ky} [m])"},
        {"pimgKragarmLkx", R"(l\\{|kx} [m])"},
        {"pimgKragarmLk", R"(l\\{|k} [m])"},
        {"pimgKragarmFvorh", R"(f\\{|vorh} [cm])"},
        {"pimgKragarmFzul", R"(f\\{|zul} [cm])"},
    }};
    return headings;
}

} // namespace Print_ReportModul
