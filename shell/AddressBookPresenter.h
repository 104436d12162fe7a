#pragma once

// The decisions of the address-book dialog: the category filter, the list of entries, the five
// fields of the current entry, and saving, deleting and taking an entry over into one party of the
// project header. Messages go through the object-list library's message hook.

#include "AddressBook.h"
#include "ProjektInfos.h"

#include <array>

class TLangList;

class TAddressBookPresenter
{
public:
    enum TField : std::uint8_t
    {
        fFirma,
        fAnsprechp,
        fStrasse,
        fOrt,
        fTel,
        FieldCount
    };
    enum TCategory : std::uint8_t
    {
        cBauherr,
        cPlaner,
        cFirma,
    };

    TAddressBookPresenter(QString FileName, const TLangList* Texts);

    // Reads the book; a missing file is an empty book. A damaged one is reported once and kept
    // untouched until the planner saves an entry, which starts a new book.
    void Open();
    // The dialog is shown for a party of the header: its categories, its fields, its entries.
    void Show(TDatenart Datenart, const TProjektInfos& Ergebnis);

    void ClickCategory(TCategory Category, bool Checked);
    void ClickAlle(bool Checked);
    bool Category(TCategory Category) const { return FCategories[Category]; }
    bool Alle() const { return FAlle; }

    // Captions of the listed entries (company names), in the order of their sections.
    QStringList Captions() const;
    void Select(int Index);
    int Selected() const { return FSelected; }

    QString Field(TField Field) const { return FFields[Field]; }
    void SetField(TField Field, const QString& Value) { FFields[Field] = Value; }

    void Save();
    void Delete();
    void New();
    // Writes the five fields into the party of the header.
    void Uebernehmen() const;

    const QString& FileName() const { return FFileName; }
    bool FileOK() const { return FFileOK; }
    const TAddressBookFile& Book() const { return FBook; }
    // "aktuelle Bearbeitung Bauherr" and so on.
    QString CurrentCaption() const;

private:
    void FillList();
    void SetOwnCategory();
    bool WriteFile();
    QString Text(std::int32_t Id) const;
    int Ask(const QString& Message, TMsgDlgType Type, TMsgDlgButtons Buttons) const;

    QString FFileName;
    const TLangList* FTexts;
    TAddressBookFile FBook;
    bool FFileOK = false;
    bool FDamaged = false;
    TDatenart FDatenart = daBauherr;
    TProjektInfos FErgebnis;
    std::array<bool, 3> FCategories{};
    bool FAlle = false;
    QStringList FDatenliste;
    int FSelected = -1;
    std::array<QString, FieldCount> FFields;
};
