/*
 * Turns the bill of the selected configuration into rows and answers, cell by cell, what to show,
 * what may be edited and which warning applies. Init stores the configurations and texts and calls
 * NotifyChange, which picks the configuration, refills FRows through FillList, sorts them and then
 * informs the page through optional callbacks. The queries read FRows by row number, so a row
 * number is only good until the next NotifyChange. An edit is written to the row's item and
 * reported through OnChanged without a refill.
 */
#include "StueckListenPresenter.h"

#include "LangList.h"
#include "LangResOrGerman.h"
#include "PlannerLocale.h"
#include "UniversalObject.h"

#include <QLocale>

#include <algorithm>

namespace {

// One column's fixed properties. A Caption of 0 means there is no text to look up, and the German
// text is shown as it stands.
struct TColumn
{
    int Width;
    bool Right;
    bool Visible;
    std::int32_t Caption;
    const char* German;
};

// clang-format off
// Columns 2 and 6 (prices) stay hidden, 8 (priority) is only the sort key.
const TColumn Columns[TStueckListenPresenter::ColumnCount] = {
    {100, false, true, 100135, "Artikelnummer"}, {323, false, true, 100136, "Beschreibung"},
    {100, true, false, 100137, "Artikelpreis"},  {75, true, true, 100138, "Anzahl"},
    {100, true, true, 100409, "Gesamtgewicht"},  {75, true, true, 100393, "VPE"},
    {100, true, false, 100139, "Preis"},         {75, true, true, 100394, "Menge"},
    {0, false, false, 0, "_Priorität"},
};
// clang-format on

QString Fixed(double Value, int Decimals)
{
    // Follows the default locale, including its digit grouping: 1234.5 with three decimals reads
    // "1.234,500" in German.
    return QLocale().toString(Value, 'f', Decimals);
}

QString WholeOrDashes(std::int32_t Value)
{
    return Value == 0 ? QStringLiteral("--") : QString::number(Value);
}

} // namespace

// The object behind the sum row is created once and reused at each refill. The planner's own
// article numbers are loaded here, so they are available before the first row is shown.
TStueckListenPresenter::TStueckListenPresenter()
    : FSummenObjekt(std::make_unique<TUniversalObject>(0, 0, 11001, 0, 0, QStringLiteral("Summe"), nullptr))
    , FArtikelNummerListe(std::make_unique<TArtikelNrListe>())
{
    FSummenObjekt->PreparePropertyListShort();
    FArtikelNummerListe->LoadFromFile();
}

// Defined in this file, where UniversalObject.h supplies the complete type needed to delete the
// sum object.
TStueckListenPresenter::~TStueckListenPresenter() = default;

TLanguageselect TStueckListenPresenter::ArtikelSprache() const
{
    // Without texts the articles are described in German, whatever language is set.
    return FTexts ? PlannerLocale::TextLanguage(*FTexts, FLanguage) : lsdeu;
}

void TStueckListenPresenter::Init(const TKonfigurationen& Konfigurationen, const TLangList* Texts)
{
    // Each Init goes back to the default placeholder number, so a number typed earlier no longer
    // marks an editable row. The texts must be stored before NotifyChange, because FillList looks
    // up the sum row's caption.
    FBetonDuebelItemNo = DefaultBetonDuebelItemNo();
    FKonfigurationen = Konfigurationen;
    FTexts = Texts;
    NotifyChange();
}

QString TStueckListenPresenter::Res(std::int32_t Id, const char* German) const
{
    return LangResOrGerman(FTexts, Id, German);
}

void TStueckListenPresenter::NotifyChange()
{
    // Cleared first, so that an earlier choice does not survive when no configuration is selected
    // any more. If several are selected, the first one counts.
    FKonfiguration = TPlanungsParameterList();
    for (int i = 0; i < FKonfigurationen.Count(); ++i) {
        const TPlanungsParameterList konfiguration = FKonfigurationen.getItem(i);
        if (konfiguration.GetSelected()) {
            FKonfiguration = konfiguration;
            break;
        }
    }
    FRows.clear();
    if (FKonfiguration.Object()) {
        const TStueckListe liste = FKonfiguration.GetStueckListe();
        if (liste.Object())
            FillList(liste);
    }
    // Priorities compare as texts (10 before 9); the sum row always ends the list.
    std::stable_sort(FRows.begin(), FRows.end(), [](const TStueckListenRow& a, const TStueckListenRow& b) {
        // An article comes before the sum, and the sum comes before nothing, not even itself, as a
        // strict ordering requires. Priorities 9, 10 and 100 end up as 10, 100, 9; articles of
        // equal priority keep the bill's order because the sort is stable.
        if (a.Kind == rkSumme || b.Kind == rkSumme)
            return b.Kind == rkSumme && a.Kind != rkSumme;
        return QString::number(a.Item.GetPrioritaet())
                   .localeAwareCompare(QString::number(b.Item.GetPrioritaet()))
               < 0;
    });
    // Called only after filling and sorting, since the page reads the rows back at once.
    if (OnRowsChanged)
        OnRowsChanged();
    if (OnTabVisible)
        OnTabVisible(TabVisible());
}

// Adds the articles and then a sum row. Weights are summed in grams: 4 pieces of 250 g and 2 of
// 100 g give 1200, which Text shows as 1.2 kg with three decimals. The price is taken from the
// configuration and not added up from the rows.
void TStueckListenPresenter::FillList(const TStueckListe& Liste)
{
    double summe = 0;
    for (int i = 0; i < Liste.Count(); ++i) {
        const TStueckListenItem item = Liste.getItem(i);
        FRows.push_back({item, rkArtikel});
        summe += item.GetAnzahl() * item.GetGewicht();
    }
    // Wraps the object owned by the presenter, so each refill overwrites the previous sum.
    const TStueckListenItem sum(FSummenObjekt.get());
    sum.SetItemNo(Res(100142, "Summe"));
    sum.SetGewicht(summe);
    sum.SetPreis(FKonfiguration.GetPreis());
    FRows.push_back({sum, rkSumme});
}

bool TStueckListenPresenter::TabVisible() const
{
    return FKonfiguration.Object() && !FKonfiguration.GetIsSimpleCalculation();
}

bool TStueckListenPresenter::StueckListeIsValid() const
{
    if (!FKonfiguration.Object())
        return false;
    const TStueckListe liste = FKonfiguration.GetStueckListe();
    if (!liste.Object())
        return false;
    // Validation runs at each call, before the state is read.
    liste.Validate();
    return liste.IsValid();
}

QString TStueckListenPresenter::FailureText() const
{
    // Only vsInvalid yields a text; the other states give an empty one, which hides the page's
    // label and leaves the line out of the export.
    if (!FKonfiguration.Object() || FKonfiguration.GetValidState() != vsInvalid)
        return {};
    return Res(100259, "System nicht nachgewiesen");
}

QString TStueckListenPresenter::ArticleNumberText(const TStueckListenRow& Row) const
{
    // The sum row holds a caption and not an article number, so it skips the lookup. While the
    // list of own numbers is empty, the catalogue number is shown.
    if (Row.Kind == rkSumme || FArtikelNummerListe->Count() == 0)
        return Row.Item.GetItemNo();
    QString kundenNummer;
    FArtikelNummerListe->searchItem(Row.Item.GetItemNo(), kundenNummer);
    return kundenNummer;
}

QString TStueckListenPresenter::Text(int Row, int Column) const
{
    if (Row < 0 || Row >= static_cast<int>(FRows.size()))
        return {};
    const TStueckListenRow& row = FRows[static_cast<std::size_t>(Row)];
    const TStueckListenItem& item = row.Item;
    if (row.Kind == rkSumme) {
        switch (Column) {
        case 0: return item.GetItemNo();
        // The sum's weight is already a total, so it is only converted to kilograms and not
        // multiplied by a count.
        case 4: return Fixed(item.GetGewicht() / 1000, 3) + QStringLiteral(" kg");
        case 6: return Fixed(item.GetPreis(), 2) + QStringLiteral(" €");
        default: return {};
        }
    }
    switch (Column) {
    case 0: return ArticleNumberText(row);
    case 1: return item.DescIn(ArtikelSprache());
    case 2: return Fixed(item.GetEinzelPreis(), 2) + QStringLiteral(" €");
    case 3: return QString::number(item.GetAnzahl());
    case 4:
        // A weight of 0 shows dashes instead of "0.000 kg". Otherwise the row's total is shown: 3
        // pieces of 5.1 g are 15.3 g, hence 0.015 kg.
        return item.GetGewicht() != 0
                   ? Fixed(item.GetAnzahl() * item.GetGewicht() / 1000, 3) + QStringLiteral(" kg")
                   : QStringLiteral("--");
    case 5: return WholeOrDashes(item.GetVPE());
    case 6: return Fixed(item.GetPreis(), 2) + QStringLiteral(" €");
    case 7: return WholeOrDashes(item.GetBestellMenge());
    case 8: return QString::number(item.GetPrioritaet());
    default: return {};
    }
}

// Only the number and the description of the placeholder article can be edited. The comparison
// uses the item's stored number, not the planner's own number that the cell may show.
bool TStueckListenPresenter::CanEdit(int Row, int Column) const
{
    if (Row < 0 || Row >= static_cast<int>(FRows.size()) || (Column != 0 && Column != 1))
        return false;
    const TStueckListenRow& row = FRows[static_cast<std::size_t>(Row)];
    return row.Kind == rkArtikel && row.Item.GetItemNo() == FBetonDuebelItemNo;
}

bool TStueckListenPresenter::SetText(int Row, int Column, const QString& Value)
{
    if (!CanEdit(Row, Column))
        return false;
    const TStueckListenItem& item = FRows[static_cast<std::size_t>(Row)].Item;
    if (Column == 0) {
        // Leaving the editor without a change is accepted but does not call OnChanged, so the page
        // reports no change.
        if (Value == item.GetItemNo())
            return true;
        item.SetItemNo(Value);
        // The typed number names the placeholder from now on, so the row stays editable.
        FBetonDuebelItemNo = Value;
    } else {
        if (Value == item.DescIn(ArtikelSprache()))
            return true;
        // What the planner typed names the article in every language.
        item.SetDesc(Value);
        item.SetDescDEU(QString());
        item.SetDescENG(QString());
    }
    if (OnChanged)
        OnChanged();
    return true;
}

QString TStueckListenPresenter::HintTitle(int Row, int Column) const
{
    return Hint(Row, Column).isEmpty() ? QString() : Res(1100000, "Warnung");
}

QString TStueckListenPresenter::Hint(int Row, int Column) const
{
    if (Column != 0 || Row < 0 || Row >= static_cast<int>(FRows.size()))
        return {};
    const TStueckListenRow& row = FRows[static_cast<std::size_t>(Row)];
    // Only the article number of an item marked as not valid carries the warning.
    if (row.Kind == rkSumme || row.Item.GetIsValid())
        return {};
    return WrapHint(Res(100140, "Es wurde kein passendes Material gefunden. Bitte wenden Sie sich an")
                    + QLatin1Char(' ') + Res(100330, "Omnu"));
}

// Breaks the text after the first blank at or beyond position 49, so words stay whole and a line
// may exceed 50 characters. With blanks at 49 and 105 in a text of 120 characters, the lines are
// 50, 56 and 14 long. Without a further blank the rest stays on one line.
QString TStueckListenPresenter::WrapHint(const QString& Text)
{
    constexpr int LineLength = 50;
    QStringList lines;
    QString rest = Text;
    while (rest.size() > LineLength) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '), LineLength - 1);
        const qsizetype cut = blank < 0 ? rest.size() : blank + 1;
        lines.append(rest.left(cut));
        rest = rest.mid(cut);
    }
    lines.append(rest);
    // The empty entry adds a blank line at the end of the hint.
    lines.append(QString());
    QString result;
    for (const QString& line : lines)
        result += line + QLatin1Char('\n');
    return result;
}

QString TStueckListenPresenter::ColumnCaption(int Column) const
{
    if (Column < 0 || Column >= ColumnCount)
        return {};
    const TColumn& c = Columns[Column];
    // The table's texts are UTF-8 bytes, and "_Priorität" has a letter outside ASCII, hence
    // fromUtf8.
    return c.Caption ? Res(c.Caption, c.German) : QString::fromUtf8(c.German);
}

bool TStueckListenPresenter::ColumnVisible(int Column)
{
    // The range is tested before the table is read, so -1 or 9 gives false instead of an access
    // outside the array.
    return Column >= 0 && Column < ColumnCount && Columns[Column].Visible;
}

int TStueckListenPresenter::ColumnWidth(int Column)
{
    return Column >= 0 && Column < ColumnCount ? Columns[Column].Width : 0;
}

bool TStueckListenPresenter::ColumnRightAligned(int Column)
{
    return Column >= 0 && Column < ColumnCount && Columns[Column].Right;
}

// The numbers follow the order of the tool bar: export of the bill, export of the articles,
// import.
QString TStueckListenPresenter::ActionHint(int Action) const
{
    switch (Action) {
    case 0: return QStringLiteral("Exportiere Stückliste nach Excel");
    case 1: return QStringLiteral("Exportiere Artikelnummern nach Excel");
    case 2: return QStringLiteral("Importiere Artikelnummern aus Excel");
    default: return {};
    }
}

void TStueckListenPresenter::Message(const QString& Instruction, const QString& Text, TMsgDlgType Type) const
{
    // Without a handler the message is dropped, so export and import also run without a page.
    if (OnMessage)
        OnMessage(Instruction, Text, Type);
}
