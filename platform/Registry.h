#pragma once

#include "Exception.h"
#include "PlatformExport.h"

#include <QString>
#include <QStringList>

#include <cstdint>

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

namespace Registry {
// Folder of the hive files: $TALBRIX_REGISTRY_DIR, else a folder below the user's config location.
TALBRIX_PLATFORM_EXPORT QString RegistryDir();
// Path of one hive's INI file.
TALBRIX_PLATFORM_EXPORT QString HiveFile(HKEY root);
} // namespace Registry

// Keys and values of the emulated registry, addressed as on the original platform: a root key, a
// key path with '\' between its parts (case-insensitive), and named values holding a string or an
// integer. Several processes (planner, servers, gateway) share the files: a change takes the hive's
// writer lock, and replaces the file atomically; reads take no lock and see the current file (a
// hive once parsed is reused while the file's bytes are unchanged).
// A hive file that does not parse raises ERegistryError on reading; a change moves it aside to
// "<file>.damaged" first, so it is never overwritten unread. Names and texts holding a NUL or no
// valid Unicode are refused (the writing call answers false).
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
