#pragma once

// The orography factor c0 of a building near a hill, ridge, cliff or escarpment, after the numerical
// rules of EN 1991-1-4, Annex A.3. Lengths in metres; the arithmetic is done in extended precision.

#include "ExponierteLage.h"

namespace Orografie {

// Effective length Le of the upwind slope for its slope Phi = H / |Lu|.
long double EffektiveLaenge(long double H, long double Lu, long double Phi);
// Orographic location factors s downwind of a hill and of a cliff, and upwind of either; 0 where
// the kind does not match or the formula's range of validity ends.
long double OrografieLeeKuppe(TExponierteLageTyp Typ, long double X, long double Ld, long double z,
                              long double Le);
long double OrografieLeeKlippe(TExponierteLageTyp Typ, long double X, long double z, long double Le);
long double OrografieLuv(long double X, long double Lu, long double z, long double Le);
long double OrografieMaximum(long double LeeKuppe, long double LeeKlippe, long double Luv);

// c0 for the effective height H, the upwind length Lu (stored negative), the downwind length Ld,
// the building's distance X from the crest and its height z. 1 without an upwind slope (Lu = 0)
// and on gentle slopes (Phi < 0.05).
double CalcTopographieBeiwert(TExponierteLageTyp Typ, std::int32_t H, std::int32_t Lu, std::int32_t Ld,
                              std::int32_t X, double z);

// Computes c0 from the record and the building height Gebaeudehoehe (mm), stores it and marks the
// record valid when it exceeds 1.
void RecalcTopographieBeiwert(const TExponierteLage& Lage, double Gebaeudehoehe);

} // namespace Orografie
