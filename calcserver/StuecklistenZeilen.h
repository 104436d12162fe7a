#pragma once

// The bill of materials of a configuration: rows of catalogue articles and placeholders, the
// lookup of articles named by number, the merge of rows of one article, the slip protections and
// the order quantities and prices. These routines and those of the fasteners, clamps, rails and
// zone bookkeeping form the material determination of the calculation.

#include "DBFastening.h"
#include "DBRails.h"
#include "PlanungsParameter.h"

namespace Materialbestimmung {

// Ordering classes of the rows.
enum TPrioritaet : std::int32_t
{
    prBefestiger = 1,
    prSchiene = 2,
    prVerbinder = 3,
    prKlemme = 4,
    prZubehoer = 5,
    prRutschsicherung = 6,
};

// The language of article texts by the language ordinal: 1 English, 2 French, 3 Spanish, 4 Italian,
// any other German.
TLanguageselect Sprache(int Language);

// A row for the article: its number, its description in the language (1 English, 2 French,
// 3 Spanish, 4 Italian, else German), package size, price and weight (property 10014).
TStueckListenItem ArtikelZeile(const TPlanungsParameterList& Konfiguration, const TCustomArtikel& Artikel,
                               std::int32_t Anzahl, std::int32_t Prioritaet, const QString& Verwendung,
                               int Language);
// A row for an article the catalogue does not supply: no number, no price, no weight.
TStueckListenItem Platzhalter(const TPlanungsParameterList& Konfiguration, const QString& Desc,
                              std::int32_t Anzahl, std::int32_t Prioritaet, std::int32_t VPE = 0);

// The first article of the list whose ItemNo is Nummer; none for an empty number or no match.
TUniversalObject* ArtikelMitNummer(const TUniversalList& Liste, const QString& Nummer);

// Folds every later row of one article number into the first; a usage note that differs is
// dropped. Rows without a number stay apart.
void MergeStueckListe(const TPlanungsParameterList& Konfiguration);

// Slip protections under portrait modules, with their nut; an article already on the bill takes
// their count into its row.
void AddSlippingProtections(const TPlanungsParameterList& Konfiguration, const TSlippingProtections& Liste,
                            const TNuts& Nuts, double Dachneigung, int Language);

// Order quantity (whole packages; a row without package size orders its quantity) and price of
// every row, and the configuration's total Preis.
void CompleteStueckListe(const TPlanungsParameterList& Konfiguration);

} // namespace Materialbestimmung
