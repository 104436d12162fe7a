#pragma once

// Where the article database lives: the values of HKEY_LOCAL_MACHINE\Software\Talbrix\ArticleDatabase.
//   Engine      "MariaDB" or "SQLite"; empty: MariaDB when a Host or Socket is set, else SQLite
//   Host, Port  the MariaDB server (port 3306 when not set)
//   Socket      its unix socket, taken before Host
//   Database    "omnu"
//   User        "root"
//   OptionFile  a MariaDB option file, readable by its owner only (mode 0600), whose [client]
//               section holds the password; without one the login goes without a password (the
//               socket login of the account)
//   TimeoutSeconds  the longest wait for connecting to, reading from or writing to MariaDB
//               (default 10); a server that stopped answering fails the call after it
//   RemoteWriteCredentialSha256  the SHA-256 (hex) of the credential a client must present to
//               change tables through the gateway; not set: nobody may change them remotely
// The password is never kept in the registry, and never shown or logged.
// SQLite keeps the database in "<Database>.sqlite" of the per-user application-data folder.

#include "ArticleTables.h"

#include <QString>

struct TDatabaseSettings
{
    TDatabaseEngine Engine = deSQLite;
    QString Host;
    int Port = 3306;
    QString Socket;
    QString Database = QStringLiteral("omnu");
    QString User = QStringLiteral("root");
    QString OptionFile;
    int TimeoutSeconds = 10;

    static TDatabaseSettings FromRegistry();
    // The key that holds the settings, below HKEY_LOCAL_MACHINE.
    static QString RegistryKey();
    // Which database these settings name, for a log line; never the password.
    QString Describe() const;
    // Read on every call, so that a changed setting holds without a restart.
    static QString RemoteWriteCredentialSha256();
    // The SQLite file.
    QString SQLiteFile() const;
    // The password of the option file; empty without one. Raises Exception (naming the file, never
    // its content) when it cannot be read or others may read it.
    QString Password() const;
};
