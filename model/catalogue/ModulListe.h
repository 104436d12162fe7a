#pragma once

// The module database "Module.db": an object-list file of module types that the user maintains. It
// lies in the per-user folder unless the current user's value ModulDBPath names another file.

#include "Com.h"
#include "DBModulList.h"

class TModulListe : public TUniversalList
{
public:
    TModulListe() = default;

    // "<application data>/Talbrix Solar/Module.db", or the value ModulDBPath of the current user's
    // key "Software\Talbrix Solar" when it holds one (the key is not created).
    static QString ModuleFileName();

    // Loads the database; a missing file is created with the list's current items, or with the
    // sample modules installed in the shared data folder when the list is empty. A file that
    // holds no module type shows those samples as well (not written until saved). A file that
    // fails to load is reported by the library, leaves the list empty and is kept: saveToFile
    // refuses to write over it until a load succeeds or NewDatabase is called.
    bool loadFromFile();
    bool saveToFile();
    // Writes the list to another file, as saveToFile does.
    bool exportToFile(const QString& FileName);
    // Empties the list and allows saving to the database path again (a deliberate new database).
    void NewDatabase();

    // A new module type: a fresh identifier, empty names, zero dimensions, power and weight.
    TModultyp addItem();
    // The item at Index; a bad index is reported by the library and gives none.
    TModultyp getModul(int Index) const { return TModultyp(GetItem(Index)); }
    // The last module type with exactly this maker and designation; none when there is none.
    TModultyp searchItem(const QString& Hersteller, const QString& Bezeichnung) const;
    // Deletes the first module type with this identifier; false when there is none. Meeting a
    // module type whose stored identifier is not a GUID before it raises EOleSysError and deletes
    // nothing.
    bool deleteItem(const TGUID& GUID);

    // The sample module database installed with the program (shared data folder).
    static QString SampleFileName();

private:
    bool Write(const QString& FileName);
    // Copies the installed sample modules into an empty list.
    void AddSamples();

    // The database file whose load failed, kept from being overwritten.
    QString FDamagedFile;
};
