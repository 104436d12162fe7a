/*
 * Keeps the state behind the address-book dialog: the parsed book, the category filter, the listed
 * section names, the selected row and the five fields being edited. Open reads the file and must
 * come before Show, which sets the party, resets the filter and fills the list from the book.
 * Clicks change the filter and rebuild the list, Select copies an entry from the book into the
 * fields, and Save and Delete change the book in memory, write it out and put the old copy back if
 * the write fails. Only Uebernehmen changes the project header.
 */
#include "AddressBookPresenter.h"

#include "LangList.h"
#include "LibrarySettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// Indexed by TField, so the order must follow that enumeration. These are the keys used in the
// file; renaming one leaves values already stored under it unread.
const char* const Keys[TAddressBookPresenter::FieldCount] = {"Firma", "Ansprechp", "Strasse", "Ort", "Tel"};
// Indexed by TCategory. Parties below is indexed by TDatenart and has its last two rows the other
// way round.
const char* const Markers[3] = {"%BH1", "%PL1", "%FA1"};

// The five party properties of the header for a kind of data, in field order.
using TGetter = QString (TProjektInfos::*)() const;
using TSetter = void (TProjektInfos::*)(const QString&) const;
struct TParty
{
    // Slot fTel is bound to the Termin property in all three parties.
    TGetter Get[TAddressBookPresenter::FieldCount];
    // Const members, so that Uebernehmen can be const and still write through FErgebnis.
    TSetter Set[TAddressBookPresenter::FieldCount];
};
// clang-format off
const TParty Parties[3] = {
    {{&TProjektInfos::GetHerrFirma, &TProjektInfos::GetHerrAnsprech, &TProjektInfos::GetHerrStr,
      &TProjektInfos::GetHerrOrt, &TProjektInfos::GetHerrTermin},
     {&TProjektInfos::SetHerrFirma, &TProjektInfos::SetHerrAnsprech, &TProjektInfos::SetHerrStr,
      &TProjektInfos::SetHerrOrt, &TProjektInfos::SetHerrTermin}},
    {{&TProjektInfos::GetFiFirma, &TProjektInfos::GetFiAnsprech, &TProjektInfos::GetFiStr,
      &TProjektInfos::GetFiOrt, &TProjektInfos::GetFiTermin},
     {&TProjektInfos::SetFiFirma, &TProjektInfos::SetFiAnsprech, &TProjektInfos::SetFiStr,
      &TProjektInfos::SetFiOrt, &TProjektInfos::SetFiTermin}},
    {{&TProjektInfos::GetPlFirma, &TProjektInfos::GetPlAnsprech, &TProjektInfos::GetPlStr,
      &TProjektInfos::GetPlOrt, &TProjektInfos::GetPlTermin},
     {&TProjektInfos::SetPlFirma, &TProjektInfos::SetPlAnsprech, &TProjektInfos::SetPlStr,
      &TProjektInfos::SetPlOrt, &TProjektInfos::SetPlTermin}},
};
// clang-format on
} // namespace

// Texts is not owned: it must outlive the presenter or be null, in which case Text returns empty
// strings.
TAddressBookPresenter::TAddressBookPresenter(QString FileName, const TLangList* Texts)
    : FFileName(std::move(FileName))
    , FTexts(Texts)
{}

QString TAddressBookPresenter::Text(std::int32_t Id) const
{
    return FTexts ? FTexts->getRes(Id) : QString();
}

int TAddressBookPresenter::Ask(const QString& Message, TMsgDlgType Type, TMsgDlgButtons Buttons) const
{
    return UniObject::ShowLibraryMessage(Message, Type, Buttons, 0);
}

void TAddressBookPresenter::Open()
{
    FBook.Clear();
    // mkpath also succeeds if the folder exists. If it fails, FFileOK stays false, the list stays
    // empty and Save refuses.
    FFileOK = QDir().mkpath(QFileInfo(FFileName).absolutePath());
    if (!FFileOK)
        return;
    QFile file(FFileName);
    if (!file.exists())
        return;
    // A file that cannot be opened counts as damaged too. FFileOK stays true, so a later Save can
    // still start a new book.
    if (!file.open(QIODevice::ReadOnly) || !FBook.Parse(file.readAll())) {
        FBook.Clear();
        FDamaged = true;
        Ask(QStringLiteral("Das Adressbuch \"%1\" ist beschädigt und kann nicht gelesen werden. Es bleibt "
                           "unverändert, bis Sie einen Eintrag speichern; dann wird ein neues Adressbuch "
                           "angelegt und das alte als \"%2\" aufbewahrt.")
                .arg(QDir::toNativeSeparators(FFileName),
                     QFileInfo(FFileName).fileName() + QStringLiteral(".alt")),
            mtError, {mbOK});
    }
}

void TAddressBookPresenter::Show(TDatenart Datenart, const TProjektInfos& Ergebnis)
{
    FDatenart = Datenart;
    FErgebnis = Ergebnis;
    SetOwnCategory();
    FAlle = false;
    FillList();
    if (FErgebnis)
        for (int f = 0; f < FieldCount; ++f)
            FFields[f] = (FErgebnis.*Parties[FDatenart].Get[f])();
}

QString TAddressBookPresenter::CurrentCaption() const
{
    const std::int32_t party[3] = {100226, 100220, 100227};
    return Text(100329) + QLatin1Char(' ') + Text(party[FDatenart]);
}

void TAddressBookPresenter::SetOwnCategory()
{
    // Translates the party into the filter by comparison, because TDatenart and TCategory number
    // their values differently.
    FCategories = {FDatenart == daBauherr, FDatenart == daPlaner, FDatenart == daFirma};
}

void TAddressBookPresenter::FillList()
{
    FDatenliste.clear();
    // Row numbers of the old list mean nothing in the new one, so the selection is dropped on each
    // rebuild.
    FSelected = -1;
    if (!FFileOK || (!FCategories[cBauherr] && !FCategories[cPlaner] && !FCategories[cFirma]))
        return;
    QStringList names = FBook.SectionNames();
    names.sort(Qt::CaseInsensitive);
    for (const QString& name : names) {
        bool keep = false;
        // One matching marker is enough: an entry marked %BH1 and %FA1 is listed under either
        // category. The section "Allgemeines" has no marker and never shows.
        for (int c = 0; c < 3; ++c)
            keep = keep || (FCategories[c] && name.contains(QLatin1String(Markers[c])));
        if (keep)
            FDatenliste << name;
    }
}

void TAddressBookPresenter::ClickCategory(TCategory Category, bool Checked)
{
    FCategories[Category] = Checked;
    FillList();
    // Unticking one box while "Alle" is on falls back to the party's own category, not to the
    // other two: for daBauherr, unticking cPlaner leaves only cBauherr ticked.
    if (FAlle && !Checked)
        ClickAlle(false);
}

void TAddressBookPresenter::ClickAlle(bool Checked)
{
    FAlle = Checked;
    if (Checked)
        FCategories = {true, true, true};
    else
        SetOwnCategory();
    FillList();
}

QStringList TAddressBookPresenter::Captions() const
{
    QStringList captions;
    for (const QString& name : FDatenliste)
        captions << AddressBook::CompanyOf(name);
    return captions;
}

void TAddressBookPresenter::Select(int Index)
{
    if (!FFileOK || Index < 0 || Index >= FDatenliste.size())
        return;
    FSelected = Index;
    for (int f = 0; f < FieldCount; ++f)
        FFields[f] = FBook.Value(FDatenliste[Index], QLatin1String(Keys[f]));
}

bool TAddressBookPresenter::WriteFile()
{
    if (FDamaged) {
        // The unreadable book is kept aside before the new one takes its place.
        const QString aside = FFileName + QStringLiteral(".alt");
        // QFile::copy does not overwrite, so an earlier copy has to go first.
        QFile::remove(aside);
        if (!QFile::copy(FFileName, aside))
            return false;
        FDamaged = false;
    }
    // QSaveFile writes to a temporary file and replaces the book on commit, so a failed write
    // leaves the old file in place.
    QSaveFile file(FFileName);
    const QByteArray bytes = FBook.Serialize();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void TAddressBookPresenter::Save()
{
    const QString firma = FFields[fFirma];
    if (firma.isEmpty()) {
        Ask(Text(100385), mtInformation, {mbOK});
        return;
    }
    if (!FCategories[cBauherr] && !FCategories[cPlaner] && !FCategories[cFirma]) {
        Ask(Text(100386), mtInformation, {mbOK});
        return;
    }
    if (!FFileOK) {
        Ask(Text(100382), mtError, {mbOK});
        return;
    }
    // Taken before the version entry is set, so that a refusal or a failed write undoes that as
    // well.
    const TAddressBookFile before = FBook;
    FBook.SetValue(QStringLiteral("Allgemeines"), QStringLiteral("Version"), QStringLiteral("1.0.0"));
    const QString section =
        AddressBook::SectionName(firma, FCategories[cBauherr], FCategories[cPlaner], FCategories[cFirma]);
    // The ini format reads section names without regard to case, so company names compare so too.
    int found = -1;
    // Read after the version entry is set, since that may add a section and found is used as a
    // section index in EraseSection.
    const QStringList names = FBook.SectionNames();
    for (int i = 0; i < names.size() && found < 0; ++i)
        if (AddressBook::CompanyOf(names[i]).compare(firma, Qt::CaseInsensitive) == 0
            && names[i].startsWith(QStringLiteral("%#")))
            found = i;
    bool write = true;
    if (found >= 0) {
        if (Ask(Text(100390) + firma, mtConfirmation, {mbYes, mbNo}) == mrNo)
            write = false;
        else
            FBook.EraseSection(found);
    }
    if (write) {
        for (int f = 0; f < FieldCount; ++f)
            FBook.SetValue(section, QLatin1String(Keys[f]), FFields[f]);
        if (!WriteFile()) {
            FBook = before;
            Ask(Text(100383), mtError, {mbOK});
        }
    } else {
        FBook = before;
    }
    FillList();
}

void TAddressBookPresenter::Delete()
{
    if (FSelected < 0 || FSelected >= FDatenliste.size()) {
        Ask(Text(100387), mtInformation, {mbOK});
        return;
    }
    const QString section = FDatenliste[FSelected];
    if (Ask(Text(100388) + AddressBook::CompanyOf(section), mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    if (FFileOK) {
        const TAddressBookFile before = FBook;
        // Looked up by name, because FSelected counts rows of the sorted and filtered list, not
        // sections of the book.
        FBook.EraseSection(FBook.IndexOf(section));
        // A deletion is written at once; otherwise the entry would come back with the next start.
        if (!WriteFile()) {
            FBook = before;
            Ask(Text(100384), mtError, {mbOK});
        }
    }
    FillList();
    if (FDatenliste.isEmpty())
        New();
    else
        Select(0);
}

void TAddressBookPresenter::New()
{
    // Only the fields are emptied; list, filter and FSelected stay as they are.
    for (QString& field : FFields)
        field.clear();
}

void TAddressBookPresenter::Uebernehmen() const
{
    if (!FErgebnis)
        return;
    for (int f = 0; f < FieldCount; ++f)
        (FErgebnis.*Parties[FDatenart].Set[f])(FFields[f]);
}
