#pragma once

// The cantilever part of the German rail proof, shared by the layout generator and the structural
// calculation. Units: lengths in m unless named otherwise, line loads kN/m, section moduli cm³,
// moments of inertia cm⁴, stresses kN/cm².

#include "LastenList.h"

namespace NachweisDEU {

// Support force of a continuous rail over the length l (m) under the line load q.
double Auflagerkraft(double l, double q);
// The moment (kN·m) a section modulus W (cm³) carries at the stress f (kN/cm²).
double KragMomentLot(double f, double W);
double KragMomentPar(double f, double W);
// The longest overhang (m) the moment limit allows, truncated to a multiple of 0.1 m. A direction
// without load sets no limit; without load in either direction the answer is infinite.
double KragarmlaengeTragfaehigkeit(const TKonfBereich& Bereich, double f, double StaticWz, double StaticWy);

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
