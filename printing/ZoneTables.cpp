/*
 * Turns a calculated configuration into the rows of the report's load tables, with the numbers
 * already formatted as text. ZoneTables() first picks the zones in use and then walks that one
 * list for every table, so the zones keep the same order throughout. Whether a cross rail type is
 * set and whether the calculation is a simple one decide which tables are filled and with which
 * columns. The helpers only format or fill single rows; nothing is kept between calls.
 */
#include "ZoneTables.h"

#include "LangList.h"
#include "PlanungsParameter.h"
#include "ReportFormat.h"

namespace Print_ReportModul {

QString Percent(double utilisation)
{
    // The input is a ratio, not a percentage: 0.85 becomes 85 before formatting.
    return FormatFixed(utilisation * 100.0, 4, 1) + QStringLiteral(" %");
}

QString CantileverText(double actual, double permitted)
{
    // Has to come before the division below, which for a permitted length of zero would give
    // infinity or NaN instead of a printable figure.
    if (permitted == 0.0)
        return actual == 0.0 ? QStringLiteral("0 %") : QStringLiteral("999 %");
    // Both lengths must be in the same unit; 300 against a permitted 400 gives 75.
    return FormatFixed(actual * 100.0 / permitted, 4, 1) + QStringLiteral(" %");
}

namespace {

// A title row for the utilisation table: only the name column is set, the rest keeps the record's
// defaults. Titles share the array with the zone rows, so an index into that array is not a zone
// index.
TDachbereichDataRecord Heading(const QString& text)
{
    TDachbereichDataRecord row;
    row.Bezeichnung = text;
    return row;
}

// Ultimate pressure and suction perpendicular and parallel to the roof, then the same four for
// serviceability, each fixed(4,3).
TTragsicherheitsDataRecord DesignValues(const QString& name, const TKonfBereich& zone, bool lowerLayer)
{
    using Getter = double (TUBereich::*)() const;
    // The position in this list is the index in record.Value, so the order is part of the record's
    // meaning. The list for the lower layer must keep the same order, or a value would land in
    // another column for one layer only.
    static const Getter upper[8] = {&TUBereich::GetMaxTragsicherheitsWert_Druck_Lot,
                                    &TUBereich::GetMaxTragsicherheitsWert_Druck_Par,
                                    &TUBereich::GetMaxTragsicherheitsWert_Sog_Lot,
                                    &TUBereich::GetMaxTragsicherheitsWert_Sog_Par,
                                    &TUBereich::GetMaxGebrauchstauglichkeitsWert_Druck_Lot,
                                    &TUBereich::GetMaxGebrauchstauglichkeitsWert_Druck_Par,
                                    &TUBereich::GetMaxGebrauchstauglichkeitsWert_Sog_Lot,
                                    &TUBereich::GetMaxGebrauchstauglichkeitsWert_Sog_Par};
    static const Getter lower[8] = {&TUBereich::GetMaxTragsicherheitsWert_Druck_Lot_Lage2,
                                    &TUBereich::GetMaxTragsicherheitsWert_Druck_Par_Lage2,
                                    &TUBereich::GetMaxTragsicherheitsWert_Sog_Lot_Lage2,
                                    &TUBereich::GetMaxTragsicherheitsWert_Sog_Par_Lage2,
                                    &TUBereich::GetMaxGebrauchstauglichkeitsWert_Druck_Lot_Lage2,
                                    &TUBereich::GetMaxGebrauchstauglichkeitsWert_Druck_Par_Lage2,
                                    &TUBereich::GetMaxGebrauchstauglichkeitsWert_Sog_Lot_Lage2,
                                    &TUBereich::GetMaxGebrauchstauglichkeitsWert_Sog_Par_Lage2};
    TTragsicherheitsDataRecord record;
    record.Bereich = name;
    // The layer picks the list, the index picks the getter, and the getter is then called on the
    // zone through its member pointer.
    for (int index = 0; index < 8; ++index)
        record.Value[index] = FormatFixed((zone.*(lowerLayer ? lower : upper)[index])(), 4, 3);
    return record;
}

} // namespace

TZoneTables ZoneTables(const TPlanungsParameterList& konfiguration, const TZoneNameFunction& zoneName,
                       const TLangList& texts)
{
    TZoneTables tables;
    // Filtered once here, so that entry i of Wind, DesignValues and, where filled,
    // DesignValuesLage2 and Fastening belongs to the same zone.
    std::vector<TKonfBereich> used;
    const TKonfDachlasten zones = konfiguration.GetBereiche();
    for (int index = 0; index < zones.Count(); ++index)
        if (const TKonfBereich zone = zones.getBereich(index); zone.GetIsBereichUsed())
            used.push_back(zone);
    auto name = [&](const TKonfBereich& zone) {
        // An empty zoneName function is allowed; the zone's own name is then used.
        return zoneName ? zoneName(zone.GetDescription()) : zone.GetBezeichnung();
    };
    auto fixed3 = [](double value) { return FormatFixed(value, 4, 3); };

    for (const TKonfBereich& zone : used)
        tables.Wind.push_back({name(zone), fixed3(zone.GetminCpe()), fixed3(zone.GetmaxCpe()),
                               fixed3(zone.GetWinddruck()), fixed3(zone.GetWindsog())});

    const bool simple = konfiguration.GetIsSimpleCalculation();
    tables.TwoLayers = bool(konfiguration.GetKreuzSchienenTyp());
    // Fills the four rail columns from either the upper rails or the cross rails. The fastener
    // column is left to the caller, because not every rail row carries one.
    auto railRow = [&](const TKonfBereich& zone, bool crossRails) {
        TDachbereichDataRecord row;
        row.Bezeichnung = name(zone);
        if (!crossRails) {
            row.AuslastungSpannung = Percent(zone.GetSchienenAuslastung());
            row.AuslastungDurchbiegung = Percent(zone.GetSchienenAuslastungDurchbiegung());
            row.Kragarmlaenge = CantileverText(zone.GetCurrentKragArmlaenge(), zone.GetMaxKragArmRail());
            row.KragarmDurchbiegung = Percent(zone.GetSchienenAuslastungKragArm());
        } else {
            row.AuslastungSpannung = Percent(zone.GetKreuzSchienenAuslastung());
            row.AuslastungDurchbiegung = Percent(zone.GetKreuzSchienenAuslastungDurchbiegung());
            row.Kragarmlaenge = CantileverText(zone.GetCurrentKragArmXLaenge(), zone.GetMaxKragArmXRail());
            row.KragarmDurchbiegung = Percent(zone.GetKreuzSchienenAuslastungKragArm());
        }
        return row;
    };
    if (tables.TwoLayers) {
        // Two blocks in one array: title, upper rails, blank row, title, cross rails. With three
        // used zones that makes 1 + 3 + 1 + 1 + 3 = 9 rows.
        tables.Utilisation.push_back(Heading(texts.getRes(100316)));
        for (const TKonfBereich& zone : used)
            tables.Utilisation.push_back(railRow(zone, false));
        tables.Utilisation.emplace_back();
        tables.Utilisation.push_back(Heading(texts.getRes(100317)));
        for (const TKonfBereich& zone : used) {
            TDachbereichDataRecord row = railRow(zone, true);
            // In a two-layer system the fastener figure stands only in the cross rail block; the
            // rows of the upper rails leave it at its default.
            row.AuslastungBefestiger = Percent(zone.GetHakenAuslastung());
            tables.Utilisation.push_back(row);
        }
        for (const TKonfBereich& zone : used)
            tables.DesignValuesLage2.push_back(DesignValues(name(zone), zone, true));
    } else {
        // A simple calculation gets no title, since its rows hold only the zone name and the
        // fastener count.
        if (!simple)
            tables.Utilisation.push_back(Heading(texts.getRes(100247)));
        for (const TKonfBereich& zone : used) {
            if (simple) {
                // A simple calculation gives fasteners per square metre, not a utilisation.
                TDachbereichDataRecord row;
                row.Bezeichnung = name(zone);
                // Not passed through Percent(): the value is a count here and must not be
                // multiplied by 100.
                row.AuslastungBefestiger =
                    FormatFixed(zone.GetHakenAuslastung(), 4, 1) + QStringLiteral(" pro m²");
                tables.Utilisation.push_back(row);
                continue;
            }
            TDachbereichDataRecord row = railRow(zone, false);
            row.AuslastungBefestiger = Percent(zone.GetHakenAuslastung());
            tables.Utilisation.push_back(row);
        }
    }
    for (const TKonfBereich& zone : used)
        tables.DesignValues.push_back(DesignValues(name(zone), zone, false));

    // The checks the results page shows beside the rails and the fastener, so that the report prints
    // whatever governs.
    tables.WoodScrews = !simple && konfiguration.GetRoofHookTyp() && konfiguration.GetScrewTyp();
    tables.CrossConnectors = !simple && tables.TwoLayers;
    // With neither check active Fastening stays empty. Otherwise each used zone gets one row in
    // which only the columns of the active checks are set, so a reader of the table has to look at
    // the two flags as well.
    if (tables.WoodScrews || tables.CrossConnectors)
        for (const TKonfBereich& zone : used) {
            TDachbereichDataRecord row;
            row.Bezeichnung = name(zone);
            if (tables.WoodScrews) {
                row.AuslastungSchraubeAbscheren = Percent(zone.GetScrewAuslastungAbscheren());
                row.AuslastungSchraubeHerausziehen = Percent(zone.GetScrewAuslastungHerausziehen());
                row.AuslastungSchraubeAbscherenUndHerausziehen =
                    Percent(zone.GetScrewAuslastungAbscherenundHerausziehen());
            }
            if (tables.CrossConnectors)
                row.AuslastungKreuzverbinder = Percent(zone.GetXStoneAuslastung());
            tables.Fastening.push_back(row);
        }
    return tables;
}

} // namespace Print_ReportModul
