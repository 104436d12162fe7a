#pragma once

// The decisions of the project-data page: the fields of the project header it edits, storing a
// field only when it changed, the author with its default kept per user in the registry, and the
// exchange of a party with the address book.

#include "AddressBook.h"
#include "ProjektInfos.h"

#include <QString>

#include <array>

namespace ProjectData {
// The edits of the page, in tab order: building project, client, executing firm, planner (the
// telephone of each party is kept in its "...Termin" property), then the remarks.
enum TField : std::uint8_t
{
    // clang-format off
    pdBezeichnung, pdPosition, pdAuftragsnummer, pdStrasse, pdOrt, pdTermin,
    pdFirma2, pdAnsprechpartner2, pdStrasse2, pdOrt2, pdTelefon2,
    pdFirma1, pdAnsprechpartner1, pdStrasse1, pdOrt1, pdTelefon1,
    pdFirma3, pdAnsprechpartner3, pdStrasse3, pdOrt3, pdTelefon3,
    pdBemerkungen,
    // clang-format on
    FieldCount
};

QString Read(const TProjektInfos& Infos, TField Field);
void Write(const TProjektInfos& Infos, TField Field, const QString& Value);
// The first of the five fields of a party (company, contact, street, town, telephone).
TField FirstOfParty(TDatenart Datenart);
// The name of the edit control of a field ("Edit_bezeichnung", ...).
QString EditName(TField Field);

// The user's login name.
QString LoginName();
// The default author of the current user: the value named after the login name below
// "Software\Talbrix Solar"; created with the login name itself when missing.
QString GetLokalErsteller();
// Stores a default author below the registry path; false (writing nothing) for an empty value.
bool SetLokalErsteller(const QString& Value, const QString& RegistryPath);
} // namespace ProjectData

class TProjectDataPresenter
{
public:
    // Binds the header; FieldText then gives what each edit shows.
    void LoadProjectData(const TProjektInfos& Infos);
    const TProjektInfos& Ergebnis() const { return FErgebnis; }
    const QString& FieldText(ProjectData::TField Field) const { return FTexts[Field]; }
    const QString& Ersteller() const { return FErsteller; }
    // New: every field empty but the author.
    void New();

    // A field was left with Text: stores it when it differs; true when it did (the page notifies).
    bool StoreField(ProjectData::TField Field, const QString& Text);
    // The author field was left. True when the author may be taken over (not empty); an empty one
    // is refused with a message, shown once, without keeping the planner in the field.
    bool LeaveAuthor(const QString& Text);
    // Before the address book opens: the party fields as typed go into the header unchecked.
    void WriteParties(const std::array<QString, ProjectData::FieldCount>& Texts);
    // After it closed: the party fields as the header now holds them.
    void ReadParties();

private:
    TProjektInfos FErgebnis;
    std::array<QString, ProjectData::FieldCount> FTexts;
    QString FErsteller;
    bool FEmptyAuthorShown = false;
};
