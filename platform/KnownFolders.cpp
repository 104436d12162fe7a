/*
 * Each call looks the folder up in the registry again; when the key cannot be opened or the value
 * is empty, a path below the user's generic data location is built instead.
 */
#include "KnownFolders.h"

#include "Registry.h"

#include <QStandardPaths>

namespace {
QString ReadFolder(HKEY root, const QString& key, const QString& name)
{
    TRegistry reg(root);
    if (!reg.OpenKeyReadOnly(key))
        return {};
    QString value = reg.ReadString(name);
    // Strips repeated separators too: "D:\Data\\" becomes "D:\Data". A value of nothing but
    // separators ends up empty, so the callers take their fallback.
    while (value.endsWith(QLatin1Char('/')) || value.endsWith(QLatin1Char('\\')))
        value.chop(1);
    return value;
}

QString UserDataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}
} // namespace

namespace KnownFolders {
QString CommonFilesDir()
{
    const QString value =
        ReadFolder(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"),
                   QStringLiteral("CommonFilesDir"));
    // Only the path is put together; the folder is not created here.
    return value.isEmpty() ? UserDataLocation() + QStringLiteral("/talbrix/Common Files") : value;
}

QString AppDataDir()
{
    const QString value =
        ReadFolder(HKEY_CURRENT_USER,
                   QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                   QStringLiteral("AppData"));
    return value.isEmpty() ? UserDataLocation() + QStringLiteral("/talbrix/AppData") : value;
}
} // namespace KnownFolders
