#pragma once

// The rails of a configuration's bill: stock pieces of one length with offcuts carried from rail
// to rail, several stock lengths filled greedily, or stock pieces with a telescopic end piece;
// with the cut lists of the rails, their labels, the rail connectors at the joints and the splices.

#include "DBFastening.h"
#include "DBRails.h"
#include "DBTelescopeRail.h"
#include "PlanungsParameter.h"

namespace Materialbestimmung {

// Offcuts shorter than this are dropped (mm).
inline constexpr double MindestVerschnitt = 500.0;

// A length in metres for the cut lists: fixed point with two decimals in German notation,
// after rounding to the given significant digits.
QString Meter(double MM, int Stellen);

// The cross-rail articles and splices are absent (nullptr) without a cross-rail profile.
void AddRailsOneLength(const TPlanungsParameterList& Konfiguration, const TRails& Rails,
                       const TRails* KreuzRails, const TRailSplices& Splices,
                       const TRailSplices* KreuzSplices, const TBrackets& Brackets, const TNuts& Nuts,
                       double Dachneigung, int Language);
void AddRailsMixedLengths(const TPlanungsParameterList& Konfiguration, const TRails& Rails,
                          const TRails* KreuzRails, const TRailSplices& Splices,
                          const TRailSplices* KreuzSplices, const TBrackets& Brackets, const TNuts& Nuts,
                          double Dachneigung, int Language);
void AddTelescopeRails(const TPlanungsParameterList& Konfiguration, const TRails& Rails,
                       const TRails* KreuzRails, const TRailSplices& Splices,
                       const TTelescopeRails& Telescopes, double Dachneigung, int Language);

// Packs the single splices of the list's first single splice article into its sets.
void SpliceSaetze(const TPlanungsParameterList& Konfiguration, const TRailSplices& Splices, int Language);

} // namespace Materialbestimmung
