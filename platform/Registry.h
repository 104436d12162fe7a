#pragma once

#include "Exception.h"
#include "PlatformExport.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The hives of the emulated registry. Each hive is one INI file in the registry folder.
enum HKEY : std::uint8_t
{
    HKEY_CLASSES_ROOT,
    HKEY_CURRENT_USER,
    HKEY_LOCAL_MACHINE,
};

// A hive file that cannot be read as a hive. The message names the file.
class TALBRIX_PLATFORM_EXPORT ERegistryError : public Exception
{
public:
    using Exception::Exception;
    ~ERegistryError() override;
};

// A damaged hive file that was moved aside: its readable lines were kept in a fresh file, the
// settings named in Lost were not ("<key>\<value>", or "line N: <text>" where the line did not
// read that far).
struct TRegistryDamage
{
    QString FileName;
    QString DamagedFile;
    QStringList Lost;
};

namespace Registry {
// Folder of the hive files: $TALBRIX_REGISTRY_DIR, else a folder below the user's config location.
// In secure-execution mode only a folder that only root can change is taken from the environment,
// else the system's registry folder. A folder the registry makes, and a hive it makes, are their
// owner's alone (0700, 0600), whatever the umask.
TALBRIX_PLATFORM_EXPORT QString RegistryDir();
// Closes the registry folder and the hive to everyone but their owner (0700, 0600), before the hive
// takes a secret; false when that failed.
TALBRIX_PLATFORM_EXPORT bool MakePrivate(HKEY root);
// Path of one hive's INI file.
TALBRIX_PLATFORM_EXPORT QString HiveFile(HKEY root);

// Receives each damaged hive once, when it is moved aside, in the thread whose change moved it and
// with no lock held; the move is logged in any case. Answers the handler it replaces.
using TDamageHandler = std::function<void(const TRegistryDamage&)>;
TALBRIX_PLATFORM_EXPORT TDamageHandler SetDamageHandler(TDamageHandler Handler);
// Moves a damaged hive aside now, as a change would, and keeps its readable lines; a sound hive is
// only read.
TALBRIX_PLATFORM_EXPORT void RepairHive(HKEY root);
} // namespace Registry

// Keys and values of the emulated registry, addressed as on the original platform: a root key, a
// key path with '\' between its parts (case-insensitive), and named values holding a string or an
// integer. Several processes (planner, servers, gateway) share the files: a change takes the hive's
// writer lock, and replaces the file atomically; reads take no lock and see the current file (a
// hive once parsed is reused while the file's bytes are unchanged, and not read again while its
// size, times and inode are those of a read made well after its last change).
// Lines of a hive file that do not parse are left out by readers; the first change moves the file
// aside to "<file>.damaged" (never overwritten unread) and writes the readable lines anew. A file
// that cannot be read at all raises ERegistryError. Names and texts holding a NUL or no valid
// Unicode are refused (the writing call answers false).
class TALBRIX_PLATFORM_EXPORT TRegistry
{
public:
    explicit TRegistry(HKEY root = HKEY_CURRENT_USER);

    HKEY RootKey() const { return FRoot; }
    void SetRootKey(HKEY root);
    // The open key, without leading or trailing separators; empty when none is open.
    const QString& CurrentPath() const { return FCurrentPath; }

    // Opens a key relative to the open key (absolute when it starts with '\'). With canCreate the
    // key is created when missing; otherwise a missing key answers false.
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();

    bool KeyExists(const QString& key) const;
    bool CreateKey(const QString& key);
    // Deletes the key with all its subkeys and values.
    bool DeleteKey(const QString& key);
    QStringList GetKeyNames() const;

    bool ValueExists(const QString& name) const;
    QStringList GetValueNames() const;
    bool DeleteValue(const QString& name);

    // Reading a missing value answers the empty string or 0; an integer read of a non-number
    // string answers 0.
    QString ReadString(const QString& name) const;
    std::int32_t ReadInteger(const QString& name) const;
    bool WriteString(const QString& name, const QString& value);
    bool WriteInteger(const QString& name, std::int32_t value);

private:
    QString Resolve(const QString& key) const;

    HKEY FRoot;
    QString FCurrentPath;
    bool FReadOnly = false;
};
