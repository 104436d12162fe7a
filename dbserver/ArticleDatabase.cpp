#include "ArticleDatabase.h"

#include "ComDBConnTalbrix_TLB.h"
#include "Exception.h"
#include "ListImage.h"
#include "RemoteCaller.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {
// The connection broke ("server has gone away", "lost connection"): worth one new connection.
class EConnectionLost : public EOleSysError
{
public:
    using EOleSysError::EOleSysError;
};

bool Lost(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("2006") || code == QLatin1String("2013");
}

// In process the caller sees what the engine said. A caller through the gateway learns only that
// the database failed and its error number: statements and engine texts stay in the server's log.
// The code tells a client what failed (DB_E_NOTABLE, DBCONN_E_CANNOTOPEN), so that it can say so in
// its own words; any other failure is E_UNEXPECTED, as the safecall convention makes it.
[[noreturn]] void Fail(const QString& what, const QSqlError& error, HRESULT code = E_UNEXPECTED)
{
    QString message;
    if (RemoteCaller::Remote()) {
        std::fprintf(stderr, "DBConnTalbrix: %s: %s\n", qPrintable(what), qPrintable(error.text()));
        message =
            QStringLiteral("The article database could not carry out the request (error %1)")
                .arg(error.nativeErrorCode().isEmpty() ? QStringLiteral("unknown") : error.nativeErrorCode());
    } else {
        message = QStringLiteral("%1: %2").arg(what, error.text());
    }
    if (Lost(error))
        throw EConnectionLost(message, code);
    throw EOleSysError(message, code);
}

void Exec(QSqlQuery& query, const QString& statement)
{
    if (!query.exec(statement))
        Fail(statement, query.lastError());
}

// A MariaDB BIT arrives as a text of raw bytes ("\x01"), SQLite's as a number.
bool BitValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray || value.typeId() == QMetaType::QString) {
        const QByteArray bytes = value.toByteArray();
        return std::any_of(bytes.begin(), bytes.end(), [](char c) { return c != 0 && c != '0'; });
    }
    return value.toLongLong() != 0;
}

void Store(const TArticleItem& item, const TArticleColumn& column, const QVariant& value)
{
    const bool null = value.isNull();
    switch (column.Kind) {
    case ckInteger: item.SetLongInt(column.Property, null ? 0 : value.toInt()); break;
    case ckText: item.SetText(column.Property, null ? QString() : value.toString()); break;
    case ckFloat: item.SetDouble(column.Property, null ? 0.0 : value.toDouble()); break;
    case ckBit: item.SetBoolean(column.Property, !null && BitValue(value)); break;
    // Stored as the enumeration setters do: the ordinal's low seven bits.
    case ckArticleType: item.SetLongInt(column.Property, null ? 0 : value.toInt() & 0x7F); break;
    }
}

QVariant Value(const TArticleItem& item, const TArticleColumn& column)
{
    switch (column.Kind) {
    case ckInteger: return item.LongInt(column.Property);
    // An empty text is written as such, not as NULL (some text columns are NOT NULL).
    case ckText: return QVariant(item.Text(column.Property) + QLatin1String(""));
    case ckFloat: return item.Double(column.Property);
    case ckBit: return item.Boolean(column.Property);
    case ckArticleType: return item.LongInt(column.Property) & 0xFF;
    }
    return {};
}

std::atomic<int> ConnectionCount{0};
} // namespace

TArticleDatabase::TArticleDatabase(TDatabaseSettings Settings)
    : FSettings(std::move(Settings))
    , FConnectionName(QStringLiteral("DBConnTalbrix-%1").arg(++ConnectionCount))
{}

TArticleDatabase::~TArticleDatabase()
{
    Drop();
}

void TArticleDatabase::Open()
{
    if (FThread == QThread::currentThread() && QSqlDatabase::database(FConnectionName, false).isOpen())
        return;
    Drop();
    const bool maria = FSettings.Engine == deMariaDB;
    QSqlDatabase db = QSqlDatabase::addDatabase(maria ? QStringLiteral("QMYSQL") : QStringLiteral("QSQLITE"),
                                                FConnectionName);
    FThread = QThread::currentThread();
    if (!db.isValid())
        throw Exception(QStringLiteral("The database driver %1 is not installed").arg(db.driverName()));
    if (maria) {
        if (FSettings.Socket.contains(u';'))
            throw Exception(QStringLiteral("The socket path %1 holds a ';'").arg(FSettings.Socket));
        db.setHostName(FSettings.Host.isEmpty() ? QStringLiteral("localhost") : FSettings.Host);
        db.setPort(FSettings.Port);
        db.setDatabaseName(FSettings.Database);
        db.setUserName(FSettings.User);
        db.setPassword(FSettings.Password());
        // A server that stops answering fails the call after the timeout instead of holding it.
        QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%1;"
                                         "MYSQL_OPT_WRITE_TIMEOUT=%1")
                              .arg(std::max(1, FSettings.TimeoutSeconds));
        if (!FSettings.Socket.isEmpty())
            options += QStringLiteral(";UNIX_SOCKET=") + FSettings.Socket;
        db.setConnectOptions(options);
    } else {
        const QString file = FSettings.SQLiteFile();
        QDir().mkpath(QFileInfo(file).absolutePath());
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    const bool opened = db.open();
    db.setPassword(QString());
    if (!opened)
        Fail(QStringLiteral("Cannot open the article database"), db.lastError(), DBCONN_E_CANNOTOPEN);
    if (maria) {
        // A value that does not fit its column is an error, never cut silently.
        QSqlQuery query(db);
        Exec(query, QStringLiteral("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@sql_mode, ''), "
                                   "'STRICT_ALL_TABLES')"));
    }
}

void TArticleDatabase::Drop()
{
    if (FThread) {
        QSqlDatabase::database(FConnectionName, false).close();
        QSqlDatabase::removeDatabase(FConnectionName);
        FThread = nullptr;
    }
}

template <class Call> auto TArticleDatabase::OnceMoreIfBroken(Call&& Run)
{
    const bool wasOpen =
        FThread == QThread::currentThread() && QSqlDatabase::database(FConnectionName, false).isOpen();
    QElapsedTimer clock;
    clock.start();
    try {
        return Run();
    } catch (const EConnectionLost&) {
        // A server that could not be reached, or that stopped answering for the whole timeout,
        // would only hold the caller for another timeout.
        if (!wasOpen || clock.elapsed() >= std::max(1, FSettings.TimeoutSeconds) * qint64(1000))
            throw;
        Drop();
    }
    return Run();
}

QByteArray TArticleDatabase::Get(TArticleTableId Id)
{
    return OnceMoreIfBroken([&] { return Read(Id); });
}

QByteArray TArticleDatabase::Read(TArticleTableId Id)
{
    const TArticleTable& table = ArticleTables::Table(Id);
    // Reading never makes a database: opening a missing SQLite file would leave an empty one behind
    // in the planner's data folder. A missing file holds no table.
    if (FSettings.Engine != deMariaDB && !QFileInfo::exists(FSettings.SQLiteFile()))
        Fail(QStringLiteral("Reading the table %1").arg(table.Name),
             QSqlError(QStringLiteral("The SQLite file %1 does not exist").arg(FSettings.SQLiteFile()),
                       QString(), QSqlError::ConnectionError, QStringLiteral("no file")),
             DB_E_NOTABLE);
    Open();
    const std::unique_ptr<TUniversalList> list = table.NewList();
    QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(ArticleTables::SelectStatement(table))) {
        // A table the database lacks is said as such; the statement is the server's own affair.
        const QSqlError error = query.lastError();
        const bool missing = !Lost(error) && !db.tables().contains(table.Name, Qt::CaseInsensitive);
        Fail(QStringLiteral("Reading the table %1").arg(table.Name), error,
             missing ? DB_E_NOTABLE : E_UNEXPECTED);
    }
    // Columns are found by name without regard to case.
    const QSqlRecord record = query.record();
    std::vector<std::pair<const TArticleColumn*, int>> fields;
    for (const TArticleColumn& column : table.Columns) {
        if (!column.Read)
            continue;
        int index = -1;
        for (int i = 0; i < record.count() && index < 0; ++i)
            if (record.fieldName(i).compare(column.Name, Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0)
            throw Exception(QStringLiteral("The table %1 has no column %2").arg(table.Name, column.Name));
        fields.emplace_back(&column, index);
    }
    while (query.next()) {
        const TArticleItem item(table.AddItem(*list));
        for (const auto& [column, index] : fields)
            Store(item, *column, query.value(index));
    }
    if (query.lastError().isValid())
        Fail(QStringLiteral("Reading the table %1").arg(table.Name), query.lastError());
    return list->SaveTo_OleVariant(true, QString(), 0);
}

void TArticleDatabase::Set(TArticleTableId Id, const QByteArray& Package)
{
    const TArticleTable& table = ArticleTables::Table(Id);
    const std::unique_ptr<TUniversalList> items = table.NewList();
    if (!Package.isEmpty()) {
        const int read = items->LoadFrom_OleVariant(Package, QString());
        if (read != ListImage::lrRead)
            throw Exception(QStringLiteral("The package for the table %1 is no readable article list (%2)")
                                .arg(table.Name)
                                .arg(read));
    }
    // Replacing starts over from scratch, so a broken connection may try it once more.
    OnceMoreIfBroken([&] {
        Open();
        if (FSettings.Engine == deMariaDB)
            SetMariaDB(table, *items);
        else
            SetSQLite(table, *items);
    });
}

void TArticleDatabase::Insert(const TArticleTable& Table, TUniversalList& Items, const QString& Into)
{
    QSqlQuery insert(QSqlDatabase::database(FConnectionName, false));
    const QString statement = ArticleTables::InsertStatement(Table, Into);
    if (!insert.prepare(statement))
        Fail(statement, insert.lastError());
    for (TUniversalObject* object : Items) {
        const TArticleItem item(object);
        int position = 0;
        for (const TArticleColumn& column : Table.Columns)
            if (column.Written)
                insert.bindValue(position++, Value(item, column));
        if (!insert.exec())
            Fail(QStringLiteral("Writing the table %1").arg(Table.Name), insert.lastError());
    }
}

void TArticleDatabase::SetMariaDB(const TArticleTable& Table, TUniversalList& Items)
{
    // The new rows go into a table of their own, which replaces the old one in a single RENAME once
    // every row is in. DDL commits on MariaDB, so a transaction alone could not keep the old rows.
    QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
    QSqlQuery query(db);
    const QString fresh = Table.Name + QStringLiteral("_new");
    const QString old = Table.Name + QStringLiteral("_old");
    Exec(query, QStringLiteral("DROP TABLE IF EXISTS ") + fresh);
    Exec(query, QStringLiteral("DROP TABLE IF EXISTS ") + old);
    Exec(query, ArticleTables::CreateStatement(Table, deMariaDB, fresh));
    try {
        if (!db.transaction())
            Fail(QStringLiteral("Starting a transaction"), db.lastError());
        Insert(Table, Items, fresh);
        if (!db.commit())
            Fail(QStringLiteral("Committing the table %1").arg(Table.Name), db.lastError());
    } catch (...) {
        db.rollback();
        QSqlQuery cleanup(db);
        cleanup.exec(QStringLiteral("DROP TABLE IF EXISTS ") + fresh);
        throw;
    }
    QSqlQuery exists(db);
    exists.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"));
    exists.addBindValue(Table.Name);
    if (!exists.exec() || !exists.next())
        Fail(QStringLiteral("Looking for the table %1").arg(Table.Name), exists.lastError());
    if (exists.value(0).toInt() > 0) {
        Exec(query, QStringLiteral("RENAME TABLE %1 TO %2, %3 TO %1").arg(Table.Name, old, fresh));
        Exec(query, QStringLiteral("DROP TABLE ") + old);
    } else {
        Exec(query, QStringLiteral("RENAME TABLE %1 TO %2").arg(fresh, Table.Name));
    }
}

void TArticleDatabase::SetSQLite(const TArticleTable& Table, TUniversalList& Items)
{
    // SQLite keeps even DROP and CREATE inside the transaction.
    QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
    if (!db.transaction())
        Fail(QStringLiteral("Starting a transaction"), db.lastError());
    try {
        QSqlQuery query(db);
        Exec(query, QStringLiteral("DROP TABLE IF EXISTS ") + Table.Name);
        Exec(query, ArticleTables::CreateStatement(Table, deSQLite));
        Insert(Table, Items, Table.Name);
        if (!db.commit())
            Fail(QStringLiteral("Committing the table %1").arg(Table.Name), db.lastError());
    } catch (...) {
        db.rollback();
        throw;
    }
}
