#pragma once

// The calculation's own check of its request and its answer. A request may come from any client of
// the gateway, so before anything is computed every number of the five records must be finite, the
// values the planner's pages limit must lie within those limits and every enumeration must name a
// known member; the answer must carry finite numbers only. A failed check raises ECalcError with a
// message naming the field and its range in the request's language.

#include "CalcKataloge.h"

#include <QString>

class TPlanungsParameterList;
class TUniversalList;
struct TCalcAnfrage;

namespace AnfragePruefung {
// Refuses a request the calculation cannot compute soundly.
void PruefeAnfrage(const TCalcAnfrage& Anfrage, int Language);
// Refuses an answer holding a number that is not finite.
void PruefeErgebnis(const TUniversalList& Konfigurationen, int Language);

// The texts a user sees when a call fails for a reason of the calculation itself, by the control's
// language ordinal (German outside 0-4).
QString Zeitgrenze(int Language, int Sekunden);
QString Abgebrochen(int Language);
QString InnerePruefung(int Language, const QString& Text);
// A two-layer module rail whose cross connector cannot be found: the catalogue has none for it.
QString KeinKreuzverbinder(int Language, const QString& Schiene);
// A planning whose module and rail directions no system of its kind lays (two layers, or cross
// rails on one layer): the combination and the ones there are.
QString KeinSystem(int Language, const TPlanungsParameterList& Planung);
// A search that found no configuration at all: no rail of the catalogue with a fastener to suit.
QString KeineKombination(int Language);
} // namespace AnfragePruefung
