#pragma once

// The article tables in one database connection: a table read whole into a package of its article
// list, or replaced whole by the items of such a package.

#include "ArticleTables.h"
#include "DatabaseSettings.h"

#include <QByteArray>
#include <QString>

class QThread;

class TArticleDatabase
{
public:
    explicit TArticleDatabase(TDatabaseSettings Settings);
    TArticleDatabase(const TArticleDatabase&) = delete;
    TArticleDatabase& operator=(const TArticleDatabase&) = delete;
    ~TArticleDatabase();

    // Every row of the table as an object-list package of the table's list: one item per row in
    // result order, the mapped columns read by their kind (NULL reads as 0, empty text or false).
    QByteArray Get(TArticleTableId Id);
    // Replaces the table by the items of the package (an empty one gives an empty table). The old
    // rows stay until every new row is in: a failure leaves them and raises the database's message.
    void Set(TArticleTableId Id, const QByteArray& Package);

    // Failures raise Exception with the database's message (for a caller through the gateway only
    // the error number); the password never appears in it. An open connection that the server
    // closed ("gone away", "lost") is opened once more before the call fails; a server that cannot
    // be reached or stops answering fails the call after one timeout (TimeoutSeconds).

private:
    // Runs Run, and once more on a new connection when the open one broke.
    template <class Call> auto OnceMoreIfBroken(Call&& Run);
    void Open();
    // Forgets the connection; the next Open makes a new one.
    void Drop();
    QByteArray Read(TArticleTableId Id);
    void SetMariaDB(const TArticleTable& Table, TUniversalList& Items);
    void SetSQLite(const TArticleTable& Table, TUniversalList& Items);
    void Insert(const TArticleTable& Table, TUniversalList& Items, const QString& Into);

    TDatabaseSettings FSettings;
    QString FConnectionName;
    // The thread that opened the connection: a connection serves the thread that made it only.
    QThread* FThread = nullptr;
};
