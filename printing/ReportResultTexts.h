#pragma once

// Texts and rows of the report's result sections that depend only on the configuration and the
// project: orientations, the planning warning, rail names and pictures, the screw edge distance,
// the design-basis heading, the application legends, and the bill of materials with its weights.

#include "GlobaleTypen.h"
#include "LangList.h"
#include "ReportRecords.h"

#include <QColor>
#include <QStringList>

class TLangList;
class TModultyp;
class TPlanungsParameterList;
class TStueckListe;

namespace Print_ReportModul {

QString ModulAusrichtungText(TModulAusrichtung modules, const TLangList& texts);
// Rails across the modules' long side are the two-layer system's.
QString SchienenAusrichtungText(TSchienenAusrichtung rails, TModulAusrichtung modules,
                                const TLangList& texts);
QString PlanningWarning(const TModultyp& modul, TModulAusrichtung modules, const TLangList& texts);

// The rail pictures that show the one-layer profile have a second picture for the two-layer system.
QString RailPicture(const QString& bildPfad, bool twoLayers);
// The one-layer profile used in a two-layer system is named with " KV".
QString RailName(const QString& railName, const QString& bildPfad, bool twoLayers);

// The screw edge-distance ratio as a percentage; above 1 its cell is red.
QString ScrewEdgeText(double ratio);
QColor ScrewEdgeBackground(double ratio);

// "System nicht nachgewiesen" with the figure that decides it (the largest utilisation over the
// zones the layout uses, when above 100 %); empty for a configuration that is proved.
QString FailureText(const TPlanungsParameterList& konfiguration, const TLangList& texts);
// The heading over the design-basis notes by the configuration's state; none chosen without one.
QString DesignBasisHeading(const TPlanungsParameterList* konfiguration, const TLangList& texts);

// The application line of the fastener: count, description and article number from the last bill
// row of the fastener's article.
QString ApplicationLine(const TPlanungsParameterList& konfiguration, TLanguageselect language);
// The lines of legend 2 (upper) or 3 (lower): one per label type with letter A, B, …, counting the
// label positions attached at the corner the modules' orientation puts on that layer; the labels in
// the language the report prints in.
QStringList LegendLines(const TPlanungsParameterList& konfiguration, bool upperLayer,
                        TLanguageselect language);

// The bill's rows in list order, and whether the article of the alternative-article note is among them.
TBOMRecordArray BillRecords(const TStueckListe& bill, TLanguageselect language, bool& hasAlternativeArticle);
// Sorted by priority; rows of equal priority keep their order.
void SortByPriority(TBOMRecordArray& rows);
// The sum of count × weight per piece in grams.
double GetStuecklisteGewicht(const TStueckListe& bill);

} // namespace Print_ReportModul
