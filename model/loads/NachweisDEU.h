#pragma once

// The cantilever part of the German rail proof, shared by the layout generator and the structural
// calculation. Units: lengths in m unless named otherwise, line loads kN/m, section moduli cm³,
// moments of inertia cm⁴, stresses kN/cm².

#include "DBFastening.h"
#include "ExponierteLage.h"
#include "LastenList.h"

#include <cstdint>

namespace NachweisDEU {

// The constants of the continuous rail proof, one for the layout, the calculation and the report:
// the design stress of a rail's bending and of its overhang's moment (kN/cm²), the span's
// deflection limit (span / 300), the modulus of elasticity (kN/cm²), the support force and the
// deflection factors of a continuous rail.
inline constexpr double Grenzspannung = 15.455;
inline constexpr double Durchbiegungsgrenze = 300.0;
inline constexpr double EModul = 7000.0;
inline constexpr double AuflagerkraftBeiwert = 1.14;
inline constexpr double DurchbiegungsBeiwert = 0.0099;

// Searches over a count of spacings or spans stop here, the length of the moment tables.
inline constexpr std::int32_t MaxAnzahl = 200;
// Utilisation of what cannot be proved (an overhang of 0, a resistance of 0 under load).
inline constexpr double NichtNachweisbar = 9.99;

// Moment coefficients of a continuous rail of i spans (1 ... 200; beyond, the values of 200).
constexpr double FeldMomentBeiwert(std::int32_t i)
{
    switch (i) {
    case 2: return 0.096;
    case 4:
    case 5: return 0.100;
    default: return 0.101;
    }
}
constexpr double StuetzMomentBeiwert(std::int32_t i)
{
    switch (i) {
    case 2: return -0.125;
    case 4: return -0.121;
    case 5: return -0.120;
    default: return -0.117;
    }
}
double FeldMoment(std::int32_t i, double l, double q);
double StuetzMoment(std::int32_t i, double l, double q);
// The largest magnitude of the field and support moments of the two loads.
double MaxMomentLot(std::int32_t i, double l, double q1, double q2);
double MaxMomentPar(std::int32_t i, double l, double q1, double q2);

// Fastener forces against the resistances R_par, R_D, R_S (kN, suction negative) over n spacings of
// Abstand mm; n = 0 searches the largest count (at most MaxAnzahl). Returns the count; Auslastung
// receives the largest force ratio. With n > 0 the three forces are stored on the zone.
std::int32_t NachweisBefestiger(const TKonfBereich& Bereich, double& Auslastung, std::int32_t n,
                                double Abstand, double R_par, double R_D, double R_S, double w);
std::int32_t NachweisDachhaken(const TRoofHook& Haken, const TKonfBereich& Bereich, double& Auslastung,
                               double Abstand, std::int32_t n, double w);
// The fastener proof with the bolt's strains, then, for a bolt with a yield moment, the count lowered
// until the interaction of both forces holds.
std::int32_t NachweisStockschraube(const THangerBolt& Bolt, const TStockSchraubenList& Parameter,
                                   const TKonfBereich& Bereich, double Abstand, double& Auslastung,
                                   std::int32_t n, double w);
// Bending of a rail of i spans over n spacings; utilisation = stress / Grenzspannung.
std::int32_t NachweisSchiene(const TKonfBereich& Bereich, bool NurLot, double& Auslastung, double Abstand,
                             double Grenzspannung, double StaticWy, double StaticWz, std::int32_t i,
                             std::int32_t n, double w);
// Deflection (cm) of a span of Laenge mm under the serviceability values.
double DurchbiegungLot(const TKonfBereich& Bereich, double Laenge, double I, double w);
double DurchbiegungPar(const TKonfBereich& Bereich, double Laenge, double I, double w);
// Deflection of n spans against span / X; utilisation = deflection / allowed.
std::int32_t NachweisDurchbiegung(bool NurLot, const TKonfBereich& Bereich, double& Auslastung,
                                  double Abstand, double StaticIz, double StaticIy, double X, std::int32_t n,
                                  double w);
// The wood screws of a roof hook: shear, pull-out and both together (the force on one of two screws
// against the resistances of one screw).
double SchraubeAbscheren(const TKonfBereich& Bereich, double w);
double SchraubeHerausziehen(const TKonfBereich& Bereich, const TWoodScrew& Schraube, double w);
double SchraubeAbscherenUndHerausziehen(const TKonfBereich& Bereich, double w);

// Support force of a continuous rail over the length l (m) under the line load q.
double Auflagerkraft(double l, double q);
// The moment (kN·m) a section modulus W (cm³) carries at the stress f (kN/cm²).
double KragMomentLot(double f, double W);
double KragMomentPar(double f, double W);
// The longest overhang (m) the moment limit allows, truncated to a multiple of 0.1 m. A direction
// without load sets no limit; without load in either direction the answer is infinite.
double KragarmlaengeTragfaehigkeit(const TKonfBereich& Bereich, double f, double StaticWz, double StaticWy);

// The largest n · b (n ≥ 1) strictly below a; 0 when b ≥ a. A b that is not a positive finite
// number gives a unchanged (no grid). Spacings on a roof whose ribs are kept lie on this grid.
double RoundDownToGrid(double a, double b);

// The deflection check of a rail overhang. Spannweite is the overhang in metres: other than 0 it is
// checked as given; 0 asks for the longest overhang up to the moment limit whose tip deflection
// stays within overhang / 150, searched downwards in steps of 0.1 m (from 100 m when the moment
// sets no limit). Lastbreite is the neighbouring span in millimetres (the layout generator passes
// the cross-rail spacing). Returns the overhang in metres; Auslastung receives tip deflection /
// admissible deflection, 9.99 for an overhang of 0.
double CalcSpannweiteDurchbiegung(const TKonfBereich& Bereich, double& Auslastung, double Lastbreite,
                                  double f, double StaticWz, double StaticWy, double StaticIy,
                                  double Spannweite);

} // namespace NachweisDEU
