/*
 * Reads the settings of the article database from one registry key and derives from them what a
 * connection needs. FromRegistry lays the stored values over the defaults of the struct and
 * settles the engine; Describe, SQLiteFile and Password then work on the filled object. The
 * password is not part of that object but is fetched from the option file on each call.
 * RemoteWriteCredentialSha256 stands apart and reads its single value without the other settings.
 */
#include "DatabaseSettings.h"

#include "DBCustom.h"
#include "Exception.h"
#include "Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// WriteCredential stores and removes the credential hash under this same key, which it gets
// through RegistryKey, so both sides stay together when it changes.
const QString SettingsKey = QStringLiteral("Software\\Talbrix\\ArticleDatabase");

// A database name becomes a file name: letters, digits and underscores only.
bool PlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return plain.match(name).hasMatch();
}

// The value of an option line "name = value", with the quotes of the option-file syntax removed.
QString OptionValue(const QString& value)
{
    // Quotes go only as a matching pair: 'ab' becomes ab, while 'ab" or a single quote sign stays
    // as it is.
    const QString trimmed = value.trimmed();
    if (trimmed.size() >= 2 && (trimmed.front() == u'"' || trimmed.front() == u'\'')
        && trimmed.back() == trimmed.front())
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}
} // namespace

QString TDatabaseSettings::RegistryKey()
{
    return SettingsKey;
}

QString TDatabaseSettings::RemoteWriteCredentialSha256()
{
    TRegistry reg(HKEY_LOCAL_MACHINE);
    // A key that cannot be opened and a missing value both give an empty string.
    if (!reg.OpenKeyReadOnly(SettingsKey) || !reg.ValueExists(QStringLiteral("RemoteWriteCredentialSha256")))
        return {};
    return reg.ReadString(QStringLiteral("RemoteWriteCredentialSha256"));
}

TDatabaseSettings TDatabaseSettings::FromRegistry()
{
    TDatabaseSettings settings;
    TRegistry reg(HKEY_LOCAL_MACHINE);
    // Without the key the defaults hold, which means SQLite with the default database name.
    if (!reg.OpenKeyReadOnly(SettingsKey))
        return settings;
    // Replaces a default only when the value exists; one that exists but is empty does replace it.
    const auto text = [&](const char* name, QString& target) {
        if (reg.ValueExists(QLatin1String(name)))
            target = reg.ReadString(QLatin1String(name));
    };
    text("Host", settings.Host);
    text("Socket", settings.Socket);
    text("Database", settings.Database);
    text("User", settings.User);
    text("OptionFile", settings.OptionFile);
    if (reg.ValueExists(QStringLiteral("Port")))
        settings.Port = reg.ReadInteger(QStringLiteral("Port"));
    // Zero or a negative number leaves the default of 10 seconds in place.
    if (reg.ValueExists(QStringLiteral("TimeoutSeconds"))
        && reg.ReadInteger(QStringLiteral("TimeoutSeconds")) > 0)
        settings.TimeoutSeconds = reg.ReadInteger(QStringLiteral("TimeoutSeconds"));
    // Settled last, because an empty engine is inferred from Host and Socket: with Host "db1" it
    // becomes MariaDB, with both empty SQLite. An unknown name raises an exception instead of
    // quietly choosing another database.
    const QString engine = reg.ReadString(QStringLiteral("Engine"));
    if (engine.compare(QLatin1String("MariaDB"), Qt::CaseInsensitive) == 0)
        settings.Engine = deMariaDB;
    else if (engine.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        settings.Engine = deSQLite;
    else if (!engine.isEmpty())
        throw Exception(QStringLiteral("Unknown database engine \"%1\" (MariaDB or SQLite)").arg(engine));
    else
        settings.Engine = settings.Host.isEmpty() && settings.Socket.isEmpty() ? deSQLite : deMariaDB;
    return settings;
}

QString TDatabaseSettings::Describe() const
{
    // SQLiteFile raises for a name it does not accept, so describing the settings can fail as
    // well.
    if (Engine == deSQLite)
        return QStringLiteral("SQLite file %1").arg(SQLiteFile());
    const QString server =
        Socket.isEmpty()
            ? QStringLiteral("%1:%2").arg(Host.isEmpty() ? QStringLiteral("localhost") : Host).arg(Port)
            : QStringLiteral("socket %1").arg(Socket);
    return QStringLiteral("MariaDB database %1 on %2 as %3").arg(Database, server, User);
}

QString TDatabaseSettings::SQLiteFile() const
{
    // Checked before the name becomes part of a path; the message quotes at most 64 characters of
    // it.
    if (!PlainName(Database))
        throw Exception(
            QStringLiteral("The database name \"%1\" may hold letters, digits and underscores only")
                .arg(Database.left(64)));
    return DBCustom::FileInFolder(DBCustom::UserDir(), Database + QStringLiteral(".sqlite"));
}

QString TDatabaseSettings::Password() const
{
    if (OptionFile.isEmpty())
        return {};
    const QFileInfo info(OptionFile);
    if (info.permissions()
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
           | QFileDevice::WriteOther))
        throw Exception(QStringLiteral("The option file %1 must be readable by its owner only (mode 0600)")
                            .arg(OptionFile));
    QFile file(OptionFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(
            QStringLiteral("The option file %1 cannot be read: %2").arg(OptionFile, file.errorString()));
    // Each section header sets this anew, so a password line in another section is passed over.
    bool inClient = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'['))
            inClient = line.compare(QLatin1String("[client]"), Qt::CaseInsensitive) == 0;
        else if (inClient && !line.startsWith(u'#') && !line.startsWith(u';')) {
            // Splits at the first equals sign, so "password = a=b" gives "a=b". Lines without a
            // sign or without a name before it are skipped, and the first password found wins.
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0
                && line.left(eq).trimmed().compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
                return OptionValue(line.mid(eq + 1));
        }
    }
    return {};
}
