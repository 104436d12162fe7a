/*
 * Holds the state of the module table and carries out its commands on the module list FModule.
 * FRows lists pointers to the objects in FModule in display order, and FChecked holds the ticked
 * ones, so both must be rebuilt by FillTree whenever objects are added, removed or reloaded. Edits
 * pass through SetValue, which writes straight into the objects and calls NotifyChange; this sets
 * the flags that SaveModule clears and CloseQuery and ChangeSaveDir ask about. The form learns of
 * new or reordered rows through OnRowsChanged and of changed values or flags through OnChanged.
 */
#include "ModulTablePresenter.h"

#include "InputMessages.h"
#include "ModulKopie.h"
#include "PlanungsTexte.h"
#include "Registry.h"
#include "UniversalObject.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {
// One column of the table. Its position in Spalten is the column number that the switches below
// use, so moving an entry means changing them too.
struct TSpalte
{
    // Text id of the title; with 0 the German text is used as it stands.
    std::int32_t Caption;
    const char* German;
    // Appended to the title without a separator, hence the leading blank: "Länge" becomes "Länge
    // [mm]".
    const char* Einheit;
    int Width;
    // Kind, decimals, minimum and maximum: {eaFloat, 1, 0, 500} is a number from 0 to 500 with one
    // decimal.
    TModulTablePresenter::TEditor Editor;
};

using E = TModulTablePresenter;
// clang-format off
const TSpalte Spalten[TModulTablePresenter::ColumnCount] = {
    {0, "", "", 30, {E::eaNone, 0, 0, 0}},
    {100301, "Hersteller", "", 160, {E::eaText, 0, 0, 0}},
    {100302, "Modell", "", 125, {E::eaText, 0, 0, 0}},
    {100025, "Länge", " [mm]", 80, {E::eaFloat, 0, 0, 5000}},
    {100026, "Breite", " [mm]", 80, {E::eaFloat, 0, 0, 5000}},
    {100189, "Dicke", " [mm]", 80, {E::eaFloat, 1, 0, 500}},
    {100113, "Leistung", " [W]", 90, {E::eaFloat, 0, 0, 10000}},
    {100112, "Gewicht", " [kg]", 90, {E::eaFloat, 1, 0, 500}},
    {0, "", "", 0, {E::eaFloat, 2, 0, 50000}},
    {0, "Kurze Seite belastbar", "", 114, {E::eaJaNein, 0, 0, 0}},
};
// clang-format on

double Zahl(const TModultyp& Modul, int Column)
{
    switch (Column) {
    case 3: return Modul.GetLaengeMM();
    case 4: return Modul.GetBreiteMM();
    case 5: return Modul.GetHoeheMM();
    case 6: return Modul.GetLeistung();
    case 7: return Modul.GetGewichtG();
    case 8: return Modul.GetMaxFlaechenLast();
    default: return 0.0;
    }
}

// The module is const because it only refers to a database object; the setters change that object,
// so a value set through a temporary TModultyp lasts.
void SetzeZahl(const TModultyp& Modul, int Column, double Value)
{
    switch (Column) {
    case 3: Modul.SetLaengeMM(Value); break;
    case 4: Modul.SetBreiteMM(Value); break;
    case 5: Modul.SetHoeheMM(Value); break;
    case 6: Modul.SetLeistung(Value); break;
    case 7: Modul.SetGewichtG(Value); break;
    case 8: Modul.SetMaxFlaechenLast(Value); break;
    default: break;
    }
}

QString JaNein(bool Value)
{
    return Value ? QStringLiteral("Ja") : QStringLiteral("Nein");
}
} // namespace

TModulTablePresenter::TModulTablePresenter(const TLangList* Texts)
    : FTexts(Texts)
{
    Laden();
    FillTree();
}

QString TModulTablePresenter::Res(std::int32_t Id, const char* German) const
{
    return PlanungsTexte::Res(FTexts, Id, German);
}

void TModulTablePresenter::Laden()
{
    // A failed load ends here with a message, so both callers go on to FillTree with whatever the
    // list holds.
    try {
        FModule.loadFromFile();
    } catch (const Exception& e) {
        InputMessages::Show(QString(), e.Message(), mtError, {mbOK});
    }
}

void TModulTablePresenter::FillTree()
{
    // The old pointers may refer to objects that are gone, so ticks are dropped with the rows and
    // do not survive an insert, a delete or a change of folder.
    FRows.clear();
    FChecked.clear();
    for (int i = 0; i < FModule.Count(); ++i)
        FRows.push_back(FModule.GetItem(i));
    // No column matches -1, so the next Sort starts ascending whatever FSortDescending still says.
    FSortColumn = -1;
    if (OnRowsChanged)
        OnRowsChanged();
}

void TModulTablePresenter::NotifyChange()
{
    FChanged = true;
    FSaveEnabled = true;
    if (OnChanged)
        OnChanged();
}

TModultyp TModulTablePresenter::Modul(int Row) const
{
    // A row outside the table gives an empty module, which callers test for before using it.
    return Row >= 0 && Row < RowCount() ? TModultyp(FRows[Row]) : TModultyp();
}

QString TModulTablePresenter::Text(int Row, int Column) const
{
    const TModultyp modul = Modul(Row);
    if (!modul)
        return {};
    QLocale locale;
    // Without group separators 1000 reads "1000". The 'g' format adds no trailing zeros, while the
    // thickness always shows one decimal, so 35 becomes "35.0" or "35,0" depending on the locale.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (Column) {
    case 1: return modul.GetHersteller();
    case 2: return modul.GetBezeichnung();
    case 3:
    case 4:
    case 6:
    case 7: return locale.toString(Zahl(modul, Column), 'g', 15);
    case 5: return locale.toString(modul.GetHoeheMM(), 'f', 1);
    case 9: return JaNein(modul.GetAnDerKurzenSeiteBelastbar());
    default: return {};
    }
}

QString TModulTablePresenter::ColumnCaption(int Column) const
{
    if (Column < 0 || Column >= ColumnCount)
        return {};
    const TSpalte& s = Spalten[Column];
    const QString name = s.Caption ? Res(s.Caption, s.German) : QString::fromUtf8(s.German);
    return name + QString::fromUtf8(s.Einheit);
}

int TModulTablePresenter::ColumnWidth(int Column)
{
    return Column >= 0 && Column < ColumnCount ? Spalten[Column].Width : 0;
}

TModulTablePresenter::TEditor TModulTablePresenter::Editor(int Column)
{
    return Column >= 0 && Column < ColumnCount ? Spalten[Column].Editor : TEditor{eaNone, 0, 0, 0};
}

QVariant TModulTablePresenter::EditValue(int Row, int Column) const
{
    const TModultyp modul = Modul(Row);
    if (!modul)
        return {};
    switch (Editor(Column).Art) {
    case eaText: return Column == 1 ? modul.GetHersteller() : modul.GetBezeichnung();
    case eaFloat: return Zahl(modul, Column);
    case eaJaNein: return modul.GetAnDerKurzenSeiteBelastbar() ? 1 : 0;
    default: return {};
    }
}

bool TModulTablePresenter::SetValue(int Row, int Column, const QVariant& Value)
{
    const TModultyp modul = Modul(Row);
    const TEditor editor = Editor(Column);
    if (!modul || editor.Art == eaNone)
        return false;
    switch (editor.Art) {
    case eaText: {
        const QString text = Value.toString();
        // Leaving an editor without a change must not mark the table as changed.
        if (text == EditValue(Row, Column).toString())
            return false;
        if (Column == 1)
            modul.SetHersteller(text);
        else
            modul.SetBezeichnung(text);
        break;
    }
    case eaFloat: {
        bool ok = false;
        // For the length, limited to 0 to 5000, 1700 in place of 1650 is stored and 5001 is
        // refused, as is text that is no number.
        const double value = Value.toDouble(&ok);
        // The editor keeps its value within the column's limits.
        if (!ok || value < editor.Minimum || value > editor.Maximum || value == Zahl(modul, Column))
            return false;
        SetzeZahl(modul, Column, value);
        break;
    }
    // Only eaJaNein gets here, since eaNone has returned above.
    default: {
        const bool ja = Value.toInt() != 0;
        if (ja == modul.GetAnDerKurzenSeiteBelastbar())
            return false;
        modul.SetAnDerKurzenSeiteBelastbar(ja);
        break;
    }
    }
    NotifyChange();
    return true;
}

bool TModulTablePresenter::Checked(int Row) const
{
    return Row >= 0 && Row < RowCount() && FChecked.contains(FRows[Row]);
}

void TModulTablePresenter::SetChecked(int Row, bool Checked)
{
    if (Row < 0 || Row >= RowCount())
        return;
    // Ticks are kept by object, not by row number, so they stay with their module when the rows
    // are sorted.
    if (Checked)
        FChecked.insert(FRows[Row]);
    else
        FChecked.erase(FRows[Row]);
}

TModultyp TModulTablePresenter::getFirstSelectedModul() const
{
    // Goes through FRows because the set is ordered by address, not by table position.
    for (TUniversalObject* row : FRows)
        if (FChecked.contains(row))
            return TModultyp(row);
    return TModultyp();
}

void TModulTablePresenter::InsertModul()
{
    FModule.addItem();
    FillTree();
    // Comes after FillTree, whose OnRowsChanged still sees the old flags; this call is what gets
    // the save action enabled.
    NotifyChange();
}

void TModulTablePresenter::DeleteModule()
{
    // Deleted as the objects they are: an identifier that is no GUID must not stop the others.
    const int geloescht =
        FModule.DeleteIf([this](const TUniversalObject* Item) { return FChecked.contains(Item); });
    if (geloescht == 0)
        return;
    // Until this rebuild FRows and FChecked still hold the deleted objects, so it has to run
    // before any callback reads a row.
    FillTree();
    NotifyChange();
}

bool TModulTablePresenter::SaveModule()
{
    try {
        // On false or an exception both flags stay set, so the changes still count as unsaved.
        if (!FModule.saveToFile())
            return false;
    } catch (const Exception& e) {
        InputMessages::Show(QString(), e.Message(), mtError, {mbOK});
        return false;
    }
    FChanged = false;
    FSaveEnabled = false;
    if (OnChanged)
        OnChanged();
    return true;
}

bool TModulTablePresenter::ExportSelected(const std::function<QString()>& AskFile)
{
    if (FChecked.empty()) {
        InputMessages::Show(QString(), QStringLiteral("NoArticleSelected"), mtInformation, {mbOK});
        return false;
    }
    const QString datei = AskFile ? AskFile() : QString();
    if (datei.isEmpty())
        return false;
    if (QFileInfo::exists(datei)
        && InputMessages::Show(QString(), QStringLiteral("FileExists"), mtConfirmation, {mbYes, mbNo})
               != mrYes)
        return false;
    // The export works on copies in a list of its own, so FModule is left as it is. Walking FRows
    // gives the file the order currently sorted by.
    TModulListe auswahl;
    for (const TUniversalObject* zeile : FRows)
        if (FChecked.contains(zeile))
            auswahl.addItem().Object()->Assign(*zeile, true, false, 1);
    try {
        return auswahl.exportToFile(datei);
    } catch (const Exception& e) {
        InputMessages::Show(QString(), e.Message(), mtError, {mbOK});
        return false;
    }
}

QString TModulTablePresenter::DatabaseFolder() const
{
    return QFileInfo(TModulListe::ModuleFileName()).absolutePath();
}

int TModulTablePresenter::FrageSpeichern()
{
    const int antwort =
        InputMessages::Show(QStringLiteral("Änderungen speichern"),
                            QStringLiteral("Sollen die Anderungen an der Moduldatenbank gespeichert werden?"),
                            mtConfirmation, {mbYes, mbNo, mbCancel});
    // A failed save is answered like Cancel, so the table stays open or keeps its folder and no
    // change is lost.
    if (antwort == mrYes)
        return SaveModule() ? mrYes : mrCancel;
    return antwort == mrNo ? mrNo : mrCancel;
}

bool TModulTablePresenter::ChangeSaveDir(const QString& Folder)
{
    if (Folder.isEmpty())
        return false;
    // After a No the method goes on, and the unsaved changes go with the old list.
    if (FChanged && FrageSpeichern() == mrCancel)
        return false;
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey(QStringLiteral("Software\\Talbrix Solar"), true))
        return false;
    // Laden takes no path, so the new one is stored before it runs. The folder "D:/Daten/" gives
    // "D:/Daten/Module.db".
    registry.WriteString(QStringLiteral("ModulDBPath"),
                         QDir::cleanPath(Folder) + QLatin1Char('/') + QStringLiteral("Module.db"));
    FModule.Clear();
    Laden();
    // Cleared before FillTree, because its OnRowsChanged is the only callback here and has to find
    // the save action's new state.
    FChanged = false;
    FSaveEnabled = false;
    FillTree();
    return true;
}

void TModulTablePresenter::Sort(int Column)
{
    // Worked out before FSortColumn is overwritten: clicking column 3 three times gives ascending,
    // descending, ascending.
    FSortDescending = Column == FSortColumn && !FSortDescending;
    FSortColumn = Column;
    const auto kleiner = [this, Column](TUniversalObject* A, TUniversalObject* B) {
        const TModultyp a(A);
        const TModultyp b(B);
        switch (Column) {
        case 1: return a.GetHersteller() < b.GetHersteller();
        case 2: return a.GetBezeichnung() < b.GetBezeichnung();
        // Numbers by value, so that 1000 comes after 950.
        case 3:
        case 4:
        case 5:
        case 6:
        case 7: return Zahl(a, Column) < Zahl(b, Column);
        // Compares the words, and "Ja" sorts before "Nein", so ascending puts the yes rows first.
        case 9: return JaNein(a.GetAnDerKurzenSeiteBelastbar()) < JaNein(b.GetAnDerKurzenSeiteBelastbar());
        // Every pair counts as equal for the other columns, so the stable sort leaves the order
        // alone.
        default: return false;
        }
    };
    // Descending swaps the operands instead of reversing the result, so rows with equal values
    // keep their order among themselves.
    if (FSortDescending)
        std::stable_sort(FRows.begin(), FRows.end(), [&](auto* A, auto* B) { return kleiner(B, A); });
    else
        std::stable_sort(FRows.begin(), FRows.end(), kleiner);
    // Only the order changed, so FillTree is not used and the ticks remain.
    if (OnRowsChanged)
        OnRowsChanged();
}

TModulTablePresenter::TZelle TModulTablePresenter::NextCell(int Row, int Column, TTaste Taste) const
{
    const int rows = RowCount();
    if (rows == 0)
        return {Row, Column};
    // With three rows, Up from row 0 gives row 2 and Down from row 2 gives row 0. Enter from
    // column 9 goes to column 1 of the same row, passing over the check box.
    switch (Taste) {
    case tUp: return {Row > 0 ? Row - 1 : rows - 1, Column};
    case tDown: return {Row < rows - 1 ? Row + 1 : 0, Column};
    default: return {Row, Column < ColumnCount - 1 ? Column + 1 : 1};
    }
}

int TModulTablePresenter::CloseQuery()
{
    if (!FChanged)
        return mrClose;
    switch (FrageSpeichern()) {
    // A Yes arrives here only once the save has succeeded.
    case mrYes: return mrClose;
    case mrNo: return mrCancel;
    default: return mrNone;
    }
}

int TModulTablePresenter::Cancel()
{
    // With the mark cleared, a later CloseQuery no longer asks about saving.
    FChanged = false;
    return mrCancel;
}
