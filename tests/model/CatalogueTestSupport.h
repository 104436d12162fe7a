/*
 * Redirects the registry of the process through TALBRIX_REGISTRY_DIR and enters the folders from
 * which DBCustom derives its shared and user paths. The variable holds for the whole process and
 * its children, so a test creates the object before it asks for a folder or starts the tool, and
 * keeps it until the end.
 */
#pragma once

// A temporary registry whose common files and application-data folders lie in a temporary folder,
// so that catalogue, module database and project files of a test never touch the user's own.

#include "DBCustom.h"
#include "Registry.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TCatalogueFolders
{
public:
    TCatalogueFolders()
        : FDir(TestTempRoot() + QStringLiteral("/talbrix-catalog-XXXXXX"))
        , FSaved(qgetenv("TALBRIX_REGISTRY_DIR"))
    {
        // Must come before the first TRegistry below, or the two folder values would be written to
        // the registry in use until then.
        qputenv("TALBRIX_REGISTRY_DIR", (FDir.path() + QStringLiteral("/registry")).toUtf8());
        TRegistry machine(HKEY_LOCAL_MACHINE);
        machine.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), true);
        machine.WriteString(QStringLiteral("CommonFilesDir"), CommonDir());
        TRegistry user(HKEY_CURRENT_USER);
        user.OpenKey(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                     true);
        user.WriteString(QStringLiteral("AppData"), AppDataDir());
    }
    // Runs before the members are destroyed, so the variable no longer points into the folder when
    // QTemporaryDir removes it.
    ~TCatalogueFolders() { qputenv("TALBRIX_REGISTRY_DIR", FSaved); }
    TCatalogueFolders(const TCatalogueFolders&) = delete;
    TCatalogueFolders& operator=(const TCatalogueFolders&) = delete;

    QString Path() const { return FDir.path(); }
    QString CommonDir() const { return FDir.path() + QStringLiteral("/common"); }
    QString AppDataDir() const { return FDir.path() + QStringLiteral("/appdata"); }
    QString SharedFile(const QString& Name) const { return DBCustom::SharedDataDir() + Name; }
    QString UserFile(const QString& Name) const { return DBCustom::UserDir() + Name; }

    // Writes raw bytes (a damaged catalogue, for example).
    static void WriteBytes(const QString& FileName, const QByteArray& Bytes)
    {
        QDir().mkpath(QFileInfo(FileName).absolutePath());
        QFile file(FileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
    }
    static QByteArray ReadBytes(const QString& FileName)
    {
        QFile file(FileName);
        // A file that cannot be opened gives the same empty array as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir FDir;
    QByteArray FSaved;
};
