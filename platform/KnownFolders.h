#pragma once

#include "PlatformExport.h"

#include <QString>

namespace KnownFolders {
// The shared program-files folder for all users: the value CommonFilesDir of
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion, else a folder below the
// user's data location. No trailing separator.
TALBRIX_PLATFORM_EXPORT QString CommonFilesDir();

// The per-user application-data folder: the value AppData of the current user's key
// Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders, else the user's data
// location. No trailing separator.
TALBRIX_PLATFORM_EXPORT QString AppDataDir();
} // namespace KnownFolders
