/*
 * Keeps the user's module types in a database file and protects a file that could not be read.
 * Loading and writing share FDamagedFile: while it holds a path, Write refuses that path and still
 * accepts others, so a list can be exported elsewhere. Loading also fills an empty list from the
 * installed samples, which makes the load path a writer too when the database does not exist yet.
 * Module types are told apart by a GUID stored as text, which is parsed again at each use.
 */
#include "ModulListe.h"

#include "DBCustom.h"
#include "Registry.h"

#include <QFileInfo>
#include <QUuid>

TGUID TModultyp::GetGUID() const
{
    QString text;
    if (Object())
        Object()->GetShortValue_Text(idGUID, text);
    TGUID guid;
    // A text that does not parse raises instead of returning a made-up identifier that deleteItem
    // might compare. The message carries maker, designation and the raw text so that the record
    // can be found.
    if (!TGUID::TryParse(text, guid))
        throw EOleSysError(QStringLiteral("Der Modultyp \"%1 %2\" hat keine gültige Kennung: >%3<")
                               .arg(GetHersteller(), GetBezeichnung(), text),
                           CO_E_CLASSSTRING);
    return guid;
}

void TModultyp::SetGUID(const TGUID& Value) const
{
    Object()->SetShortValue_Text(idGUID, Value.ToString());
}

namespace DBModulList {
TGUID NewGUID()
{
    return TGUID::FromString(QUuid::createUuid().toString(QUuid::WithBraces));
}
} // namespace DBModulList

namespace {
QString Normalized(const QString& FileName)
{
    // Gives relative and absolute spellings of one path the same text, so that paths can be
    // compared as strings. Links are not resolved.
    return QFileInfo(FileName).absoluteFilePath();
}
} // namespace

QString TModulListe::ModuleFileName()
{
    TRegistry registry(HKEY_CURRENT_USER);
    if (registry.OpenKey(QStringLiteral("Software\\Talbrix Solar"), false)) {
        const QString path = registry.ReadString(QStringLiteral("ModulDBPath"));
        if (!path.isEmpty())
            return path;
    }
    return DBCustom::FileInFolder(DBCustom::UserDir(), QStringLiteral("Module.db"));
}

QString TModulListe::SampleFileName()
{
    return DBCustom::FileInFolder(DBCustom::SharedDataDir(), QStringLiteral("Module.db"));
}

void TModulListe::AddSamples()
{
    const QString sample = SampleFileName();
    // A list with items is left alone, so samples never mix with the user's own modules. The path
    // comparison covers a ModulDBPath that names the sample file itself.
    if (Count() > 0 || !QFileInfo::exists(sample) || Normalized(sample) == Normalized(ModuleFileName()))
        return;
    TUniversalList shipped;
    if (!shipped.LoadFrom_File(sample, QString(), false))
        return;
    for (const TUniversalObject* modul : shipped)
        CopyItem(modul, true, true, 0);
}

bool TModulListe::loadFromFile()
{
    const QString fileName = ModuleFileName();
    if (!QFileInfo::exists(fileName)) {
        // Nothing left to protect: the database is created anew, with the installed sample modules
        // so that a new user's wizard offers makers.
        if (FDamagedFile == Normalized(fileName))
            FDamagedFile.clear();
        AddSamples();
        return saveToFile();
    }
    // Marked before reading, so that a failure raised in exception mode protects the file as well.
    FDamagedFile = Normalized(fileName);
    // On failure the mark stays set, so Write refuses this path until a later load succeeds or
    // finds the file gone, or NewDatabase is called.
    if (!LoadFrom_File(fileName, QString(), false))
        return false;
    FDamagedFile.clear();
    // A database without any module type (as earlier versions created it) offers the samples too;
    // they are written only when the user saves.
    AddSamples();
    return true;
}

bool TModulListe::saveToFile()
{
    return Write(ModuleFileName());
}

bool TModulListe::exportToFile(const QString& FileName)
{
    return Write(FileName);
}

void TModulListe::NewDatabase()
{
    Clear();
    FDamagedFile.clear();
}

bool TModulListe::Write(const QString& FileName)
{
    // Both sides are normalized, so exporting to the damaged database under another spelling of
    // its path is refused as well.
    if (!FDamagedFile.isEmpty() && Normalized(FileName) == FDamagedFile) {
        UniObject::ReportFailure<ETravikWriteError>(
            QStringLiteral("Die Moduldatenbank >%1< wurde nicht ordnungsgemäß geladen und wird "
                           "nicht überschrieben.")
                .arg(FileName));
        return false;
    }
    return SaveTo_File(FileName, true, QString(), false, 0);
}

TModultyp TModulListe::addItem()
{
    TUniversalObject* object = NewItem(this, ArtikelTyp::Modul, QStringLiteral("Modul"));
    object->PreparePropertyListShort();
    const TModultyp modul(object);
    // deleteItem reads the identifier of each type it passes and raises at an invalid one, so a
    // new type gets its GUID at once.
    modul.SetGUID(DBModulList::NewGUID());
    modul.SetHersteller(QString());
    object->SetName(QString());
    modul.SetLaengeMM(0);
    modul.SetBreiteMM(0);
    modul.SetHoeheMM(0);
    modul.SetLeistung(0);
    modul.SetGewichtG(0);
    return modul;
}

TModultyp TModulListe::searchItem(const QString& Hersteller, const QString& Bezeichnung) const
{
    TModultyp found;
    // The scan goes on after a match: with equal entries at 2 and 5, the one at 5 is returned.
    for (TUniversalObject* object : *this) {
        const TModultyp modul(object);
        if (modul.GetHersteller() == Hersteller && modul.GetBezeichnung() == Bezeichnung)
            found = modul;
    }
    return found;
}

bool TModulListe::deleteItem(const TGUID& GUID)
{
    // Returns right after Delete, because a removal shifts the indices of the items behind it.
    for (int i = 0; i < Count(); ++i) {
        if (TModultyp(GetItem(i)).GetGUID() == GUID)
            return Delete(i);
    }
    return false;
}
