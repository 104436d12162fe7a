#pragma once

// The article database server of the build tree, registered in a temporary registry and pointed at
// a fresh database of one engine: a SQLite file in a temporary application-data folder, or a
// database of its own on the private MariaDB server the test script starts
// (TALBRIX_TEST_MARIADB_SOCKET; without it the MariaDB cases are skipped).

#include "ArticleTables.h"
#include "ComDBConnTalbrix_TLB.h"
#include "Registry.h"
#include "ServerTestEnvironment.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

inline const char* EngineName(TDatabaseEngine Engine)
{
    return Engine == deMariaDB ? "MariaDB" : "SQLite";
}

class DBServerFixture : public ::testing::TestWithParam<TDatabaseEngine>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appData.isValid());
        TRegistry folders(HKEY_CURRENT_USER);
        ASSERT_TRUE(folders.OpenKey(
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"), true));
        folders.WriteString(QStringLiteral("AppData"), appData.path());
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_DBSERVER_LIB), true), S_OK);

        if (GetParam() == deMariaDB) {
            socket = qEnvironmentVariable("TALBRIX_TEST_MARIADB_SOCKET");
            if (socket.isEmpty())
                GTEST_SKIP() << "no private MariaDB server (scripts/test starts one)";
            database = QStringLiteral("omnu_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
            ASSERT_TRUE(Admin().exec(QStringLiteral("CREATE DATABASE ") + database))
                << AdminError().toStdString();
        }
        WriteSettings(database.isEmpty() ? QStringLiteral("omnu") : database);
    }
    void TearDown() override
    {
        if (!database.isEmpty())
            Admin().exec(QStringLiteral("DROP DATABASE IF EXISTS ") + database);
        if (QSqlDatabase::contains(AdminConnection)) {
            QSqlDatabase::database(AdminConnection, false).close();
            QSqlDatabase::removeDatabase(AdminConnection);
        }
    }

    // The server's settings below HKEY_LOCAL_MACHINE.
    void WriteSettings(const QString& name, const QString& user = QStringLiteral("root"),
                       const QString& optionFile = {})
    {
        TRegistry reg(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Talbrix\\ArticleDatabase"), true));
        reg.WriteString(QStringLiteral("Engine"), QLatin1String(EngineName(GetParam())));
        reg.WriteString(QStringLiteral("Socket"), socket);
        reg.WriteString(QStringLiteral("Database"), name);
        reg.WriteString(QStringLiteral("User"), user);
        reg.WriteString(QStringLiteral("OptionFile"), optionFile);
        // Each test starts without remote write access; the tests of it set the credential.
        reg.DeleteValue(QStringLiteral("RemoteWriteCredentialSha256"));
    }

    // A query on the test's own connection to the same database, for what the server does not do.
    QSqlQuery Admin()
    {
        if (!QSqlDatabase::contains(AdminConnection)) {
            const bool maria = GetParam() == deMariaDB;
            QSqlDatabase db = QSqlDatabase::addDatabase(
                maria ? QStringLiteral("QMYSQL") : QStringLiteral("QSQLITE"), AdminConnection);
            if (maria) {
                db.setUserName(QStringLiteral("root"));
                db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
            } else {
                db.setDatabaseName(appData.path() + QStringLiteral("/Talbrix Solar/omnu.sqlite"));
            }
            db.open();
        }
        return QSqlQuery(QSqlDatabase::database(AdminConnection, false));
    }
    QString AdminError() { return QSqlDatabase::database(AdminConnection, false).lastError().text(); }
    // A statement on the test's database (MariaDB: the admin connection names it).
    bool AdminExec(const QString& statement)
    {
        QSqlQuery query = Admin();
        const QString prefix = database.isEmpty() ? QString() : QStringLiteral("USE ") + database;
        if (!prefix.isEmpty() && !query.exec(prefix))
            return false;
        const bool ok = query.exec(statement);
        if (!ok)
            ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
        return ok;
    }

    static inline const QString AdminConnection = QStringLiteral("dbserver-test-admin");
    QTemporaryDir appData{TestTempRoot() + QStringLiteral("/appdata-XXXXXX")};
    QString socket;
    QString database;
};

inline std::string EngineParamName(const ::testing::TestParamInfo<TDatabaseEngine>& info)
{
    return EngineName(info.param);
}
