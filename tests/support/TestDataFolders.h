#pragma once

// The folders a test process reads its data from. The build tree's common files folder holds the
// catalogue built there; the application-data folder is one of the test's own. Both are entered in
// the registry that TALBRIX_REGISTRY_DIR names now, so the planner finds its data as an installed
// one does and never falls back to the folders of the user who runs the tests.

#include "Registry.h"

#include <QString>

inline void EnterTestDataFolders(const QString& AppDataDir)
{
    TRegistry machine(HKEY_LOCAL_MACHINE);
    if (machine.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), true))
        machine.WriteString(QStringLiteral("CommonFilesDir"), QStringLiteral(TALBRIX_COMMON_FILES_DIR));
    TRegistry user(HKEY_CURRENT_USER);
    if (user.OpenKey(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                     true))
        user.WriteString(QStringLiteral("AppData"), AppDataDir);
}
