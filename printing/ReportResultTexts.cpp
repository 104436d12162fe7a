/*
 * Derives the texts, colours and rows of the result sections from a configuration and its bill of
 * materials. Some results build on others: the rail name follows from the rail picture, and the
 * design-basis heading from the failure text, where an empty string means there is no failure to
 * report. Bill rows are copied into records first and can then be sorted without touching the
 * bill.
 */
#include "ReportResultTexts.h"

#include "DBFastening.h"
#include "DBRails.h"
#include "LangList.h"
#include "PlanungsParameter.h"
#include "ReportFormat.h"

#include <algorithm>

namespace Print_ReportModul {

QString ModulAusrichtungText(TModulAusrichtung modules, const TLangList& texts)
{
    switch (modules) {
    case marVertikal: return texts.getRes(100110);
    case marHorizontal: return texts.getRes(100111);
    default: return {};
    }
}

// Rails running the same way as the modules get text 100377; otherwise the text names the rail
// direction with the id the module orientation uses. Horizontal rails give 100377 under horizontal
// modules and 100111 under vertical ones. Any value other than sarHorizontal is treated as
// vertical.
QString SchienenAusrichtungText(TSchienenAusrichtung rails, TModulAusrichtung modules, const TLangList& texts)
{
    if (rails == sarHorizontal)
        return texts.getRes(modules == marHorizontal ? 100377 : 100111);
    return texts.getRes(modules == marVertikal ? 100377 : 100110);
}

QString PlanningWarning(const TModultyp& modul, TModulAusrichtung modules, const TLangList& texts)
{
    // The module is tested first, so an empty one is never asked for its height. qFuzzyCompare
    // absorbs floating-point rounding only; 6.9 does not match.
    if (!modul || !qFuzzyCompare(modul.GetHoeheMM(), 6.8) || modules != marVertikal)
        return {};
    return texts.getRes(100414) + QStringLiteral(": ") + texts.getRes(100346);
}

QString RailPicture(const QString& bildPfad, bool twoLayers)
{
    // Names are compared exactly, and a picture without a counterpart is returned unchanged.
    // RailName relies on this: only a changed picture earns the " KV".
    if (!twoLayers)
        return bildPfad;
    if (bildPfad == QLatin1String("0731 254 980.bmp"))
        return QStringLiteral("0731 255 980.bmp");
    if (bildPfad == QLatin1String("0731 294 980.bmp"))
        return QStringLiteral("0731 295 980.bmp");
    return bildPfad;
}

QString RailName(const QString& railName, const QString& bildPfad, bool twoLayers)
{
    return RailPicture(bildPfad, twoLayers) != bildPfad ? railName + QStringLiteral(" KV") : railName;
}

QString ScrewEdgeText(double ratio)
{
    return FormatFixed(ratio * 100.0, 4, 1) + QStringLiteral(" %");
}

QColor ScrewEdgeBackground(double ratio)
{
    // A ratio of exactly 1.0 (100 %) stays white.
    return ratio > 1.0 ? QColor(Qt::red) : QColor(Qt::white);
}

QString FailureText(const TPlanungsParameterList& konfiguration, const TLangList& texts)
{
    if (konfiguration.GetValidState() != vsInvalid)
        return {};
    const double groesste = konfiguration.GroessteAuslastung();
    // Written as a negation so that NaN also ends here and no meaningless figure is printed. A
    // value of 1.1234 passes and adds 112.34 % in brackets.
    if (!(groesste > 1.0))
        return texts.getRes(100259);
    return texts.getRes(100259) + QStringLiteral(" (") + FormatFixed(groesste * 100.0, 6, 2)
           + QStringLiteral(" %)");
}

QString DesignBasisHeading(const TPlanungsParameterList* konfiguration, const TLangList& texts)
{
    // Covers both a null pointer and an empty configuration, so FailureText below gets a usable
    // one. There, every state but vsInvalid counts as proved.
    if (!konfiguration || !*konfiguration)
        return texts.getRes(100258);
    const QString failure = FailureText(*konfiguration, texts);
    return failure.isEmpty() ? texts.getRes(100260) : failure;
}

QString ApplicationLine(const TPlanungsParameterList& konfiguration, TLanguageselect language)
{
    QString itemNo;
    // A roof hook takes precedence; the hanger bolt is asked only when there is no hook.
    if (const auto hook = konfiguration.GetRoofHookTyp<TRoofHook>())
        itemNo = hook.GetItemNo();
    else if (const auto bolt = konfiguration.GetHangerboltTyp<THangerBolt>())
        itemNo = bolt.GetItemNo();
    int count = 0;
    QString description;
    const TStueckListe bill = konfiguration.GetStueckListe();
    for (int index = 0; index < bill.Count(); ++index) {
        const TStueckListenItem row = bill.getItem(index);
        // The loop runs on after a match, so the last matching row wins and counts are not added
        // up. Without a match the line starts with "0x" and has no description.
        if (row.GetItemNo() == itemNo) {
            count = row.GetAnzahl();
            description = row.DescIn(language);
        }
    }
    return QString::number(count) + QStringLiteral("x ") + description + QStringLiteral(" [Art.-Nr. ")
           + itemNo + QLatin1Char(']');
}

QStringList LegendLines(const TPlanungsParameterList& konfiguration, bool upperLayer,
                        TLanguageselect language)
{
    QStringList lines;
    const TModulAusrichtung modules = konfiguration.GetModulausrichtung();
    if (modules != marVertikal && modules != marHorizontal)
        return lines;
    // Upper layer: corner 8 under vertical modules, corner 6 under horizontal ones; lower layer swapped.
    const bool corner8 = (modules == marVertikal) == upperLayer;
    // Horizontal modules on the lower layer compare false with false, which is true, and so also
    // give corner 8.
    const int corner = corner8 ? 8 : 6;
    const TBeschriftungsListe labels = konfiguration.GetBeschriftungen();
    for (int index = 0; index < labels.Count(); ++index) {
        const TBeschriftungstyp label = labels.getItem(index);
        const TBeschriftungsKoords koords = label.GetKoords();
        int count = 0;
        for (int k = 0; k < koords.Count(); ++k)
            if (koords.getKoord(k).GetFlag71() == corner)
                ++count;
        // The letter comes from the position in the label list, not from the lines printed: if
        // only the first and third types have matches, the legend shows A and C.
        if (count > 0)
            lines << QChar(char16_t(65 + index)) + QStringLiteral(" = ") + QString::number(count)
                         + QStringLiteral("x ") + label.BeschriftungIn(language);
    }
    return lines;
}

TBOMRecordArray BillRecords(const TStueckListe& bill, TLanguageselect language, bool& hasAlternativeArticle)
{
    TBOMRecordArray rows;
    hasAlternativeArticle = false;
    for (int index = 0; index < bill.Count(); ++index) {
        const TStueckListenItem item = bill.getItem(index);
        // The values fill TBOMRecord by position, so their order must follow its members. Swapping
        // price and weight, both double, would still compile.
        rows.push_back({item.GetItemNo(), item.DescIn(language), item.GetEinzelPreis(), item.GetGewicht(),
                        item.GetAnzahl(), item.GetPreis(), item.GetVPE(), item.GetBestellMenge(),
                        item.GetPrioritaet(), item.GetVerwendung()});
        hasAlternativeArticle = hasAlternativeArticle || item.GetItemNo() == AlternativeArticleNo;
    }
    return rows;
}

void SortByPriority(TBOMRecordArray& rows)
{
    // Lower priority numbers come first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TBOMRecord& a, const TBOMRecord& b) { return a.Prioritaet < b.Prioritaet; });
}

double GetStuecklisteGewicht(const TStueckListe& bill)
{
    double grams = 0.0;
    for (int index = 0; index < bill.Count(); ++index) {
        const TStueckListenItem item = bill.getItem(index);
        // Stays in grams: 12 pieces of 250 g and 4 of 80 g give 3320. Divide by 1000 before
        // passing the sum to Kilograms. An empty bill gives 0.
        grams += item.GetAnzahl() * item.GetGewicht();
    }
    return grams;
}

} // namespace Print_ReportModul
