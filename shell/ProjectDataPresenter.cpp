/*
 * Moves the project's texts between the copy in FTexts and a TProjektInfos, and looks up a default
 * author in the registry under the login name. A table of getter and setter pointers, indexed by
 * TField, lets the loops treat all fields alike. LoadProjectData() sets FErgebnis, the target of
 * later writes; while that is empty, StoreField() only keeps the text and the party methods do
 * nothing.
 */
#include "ProjectDataPresenter.h"

#include "LibrarySettings.h"
#include "Registry.h"

#include <functional>

#include <pwd.h>
#include <unistd.h>

namespace {
using namespace ProjectData;
using TGetter = QString (TProjektInfos::*)() const;
using TSetter = void (TProjektInfos::*)(const QString&) const;

// A row is found by its position, so the rows must stay in the order of TField. The setters are
// const members, which lets Write() change a project through a const reference.
struct TBinding
{
    const char* Edit;
    TGetter Get;
    TSetter Set;
};

// clang-format off
const TBinding Bindings[FieldCount] = {
    {"Edit_bezeichnung", &TProjektInfos::GetBauBezeichnung, &TProjektInfos::SetBauBezeichnung},
    {"Edit_position", &TProjektInfos::GetBauPos, &TProjektInfos::SetBauPos},
    {"Edit_Auftragsnummer", &TProjektInfos::GetBauAuftrag, &TProjektInfos::SetBauAuftrag},
    {"Edit_strasse", &TProjektInfos::GetBauStr, &TProjektInfos::SetBauStr},
    {"Edit_ort", &TProjektInfos::GetBauOrt, &TProjektInfos::SetBauOrt},
    {"Edit_termin", &TProjektInfos::GetBauTermin, &TProjektInfos::SetBauTermin},
    {"Edit_firma2", &TProjektInfos::GetHerrFirma, &TProjektInfos::SetHerrFirma},
    {"Edit_ansprechpartner2", &TProjektInfos::GetHerrAnsprech, &TProjektInfos::SetHerrAnsprech},
    {"Edit_strasse2", &TProjektInfos::GetHerrStr, &TProjektInfos::SetHerrStr},
    {"Edit_ort2", &TProjektInfos::GetHerrOrt, &TProjektInfos::SetHerrOrt},
    {"Edit_telefon2", &TProjektInfos::GetHerrTermin, &TProjektInfos::SetHerrTermin},
    {"Edit_firma1", &TProjektInfos::GetFiFirma, &TProjektInfos::SetFiFirma},
    {"Edit_ansprechpartner1", &TProjektInfos::GetFiAnsprech, &TProjektInfos::SetFiAnsprech},
    {"Edit_strasse1", &TProjektInfos::GetFiStr, &TProjektInfos::SetFiStr},
    {"Edit_ort1", &TProjektInfos::GetFiOrt, &TProjektInfos::SetFiOrt},
    {"Edit_telefon1", &TProjektInfos::GetFiTermin, &TProjektInfos::SetFiTermin},
    {"Edit_firma3", &TProjektInfos::GetPlFirma, &TProjektInfos::SetPlFirma},
    {"Edit_ansprechpartner3", &TProjektInfos::GetPlAnsprech, &TProjektInfos::SetPlAnsprech},
    {"Edit_strasse3", &TProjektInfos::GetPlStr, &TProjektInfos::SetPlStr},
    {"Edit_ort3", &TProjektInfos::GetPlOrt, &TProjektInfos::SetPlOrt},
    {"edit_telefon3", &TProjektInfos::GetPlTermin, &TProjektInfos::SetPlTermin},
    {"memo_bemerkungen", &TProjektInfos::GetBemerkungen, &TProjektInfos::SetBemerkungen},
};
// clang-format on

const QString RegistryKey = QStringLiteral("Software\\Talbrix Solar");

// Relies on the fields of the three parties lying together in TField; a field inserted between
// these bounds would be treated as a party's.
bool IsParty(int Field)
{
    return Field >= pdFirma2 && Field <= pdTelefon3;
}
} // namespace

QString ProjectData::Read(const TProjektInfos& Infos, TField Field)
{
    return std::invoke(Bindings[Field].Get, Infos);
}

void ProjectData::Write(const TProjektInfos& Infos, TField Field, const QString& Value)
{
    std::invoke(Bindings[Field].Set, Infos, Value);
}

ProjectData::TField ProjectData::FirstOfParty(TDatenart Datenart)
{
    switch (Datenart) {
    case daBauherr: return pdFirma2;
    case daFirma: return pdFirma1;
    default: return pdFirma3;
    }
}

QString ProjectData::EditName(TField Field)
{
    return QLatin1String(Bindings[Field].Edit);
}

QString ProjectData::LoginName()
{
    // getpwuid() gives null when the user ID has no entry. Its record may be overwritten by a
    // later call, so the name is copied at once.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

// Reading can also write: the first call for a login stores the login name as its own author,
// which later calls then find. If the key cannot be opened, the login name is returned and nothing
// is stored.
QString ProjectData::GetLokalErsteller()
{
    const QString user = LoginName();
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKey(RegistryKey, true))
        return user;
    if (registry.ValueExists(user))
        return registry.ReadString(user);
    registry.WriteString(user, user);
    return user;
}

// The value is filed under the login name, so GetLokalErsteller() finds it only if RegistryPath
// names the key it reads. An empty value is refused before the registry is touched.
bool ProjectData::SetLokalErsteller(const QString& Value, const QString& RegistryPath)
{
    if (Value.isEmpty())
        return false;
    TRegistry registry(HKEY_CURRENT_USER);
    return registry.OpenKey(RegistryPath, true) && registry.WriteString(LoginName(), Value);
}

void TProjectDataPresenter::LoadProjectData(const TProjektInfos& Infos)
{
    FErgebnis = Infos;
    // Only the default: a non-empty author in the project replaces it below.
    FErsteller = ProjectData::GetLokalErsteller();
    for (int f = 0; f < ProjectData::FieldCount; ++f)
        FTexts[f] = Infos ? ProjectData::Read(Infos, static_cast<ProjectData::TField>(f)) : QString();
    if (Infos && !Infos.GetErsteller().isEmpty())
        FErsteller = Infos.GetErsteller();
}

// FErgebnis and the author stay as they are, so a later StoreField() still writes to the project
// loaded last.
void TProjectDataPresenter::New()
{
    for (QString& text : FTexts)
        text.clear();
}

bool TProjectDataPresenter::StoreField(ProjectData::TField Field, const QString& Text)
{
    FTexts[Field] = Text;
    // The text is already kept at this point, even without a project. True is returned only when
    // the project was written to, so leaving a field unchanged does not count as an edit.
    if (!FErgebnis || ProjectData::Read(FErgebnis, Field) == Text)
        return false;
    ProjectData::Write(FErgebnis, Field, Text);
    return true;
}

// An empty author is refused and FErsteller keeps its last value. Leaving the field empty twice in
// a row shows one message; entering an author makes the next empty one show it again.
bool TProjectDataPresenter::LeaveAuthor(const QString& Text)
{
    if (!Text.isEmpty()) {
        FErsteller = Text;
        FEmptyAuthorShown = false;
        return true;
    }
    if (!FEmptyAuthorShown) {
        // Set before the message, so a call arriving while it is open does not show a second one.
        FEmptyAuthorShown = true;
        UniObject::ShowLibraryMessage(QStringLiteral("Bitte geben Sie einen Ersteller an."), mtInformation,
                                      {mbOK}, 0);
    }
    return false;
}

// Entries of Texts outside the parties are ignored. Unlike StoreField(), this writes a text even
// when it is unchanged.
void TProjectDataPresenter::WriteParties(const std::array<QString, ProjectData::FieldCount>& Texts)
{
    if (!FErgebnis)
        return;
    for (int f = 0; f < ProjectData::FieldCount; ++f)
        if (IsParty(f)) {
            FTexts[f] = Texts[f];
            ProjectData::Write(FErgebnis, static_cast<ProjectData::TField>(f), Texts[f]);
        }
}

// Refreshes the kept party texts from the project; the other texts stay, even where they differ
// from it.
void TProjectDataPresenter::ReadParties()
{
    if (!FErgebnis)
        return;
    for (int f = 0; f < ProjectData::FieldCount; ++f)
        if (IsParty(f))
            FTexts[f] = ProjectData::Read(FErgebnis, static_cast<ProjectData::TField>(f));
}
