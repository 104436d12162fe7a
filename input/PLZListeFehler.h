#pragma once

// Why the postal-code list of the article database did not load, in the planner's words: which
// database the server used and what to set, never the database's statement. Made from the texts on
// the page's thread; the fetch then runs on the loader's worker thread with its own copy.

#include "Com.h"

#include <QByteArray>
#include <QString>

class TLangList;

class TPLZListeFehler
{
public:
    // The texts of the planner's language; German where the list lacks them.
    explicit TPLZListeFehler(const TLangList* Texts);

    // The words for a failure of the server's creation or of its getPLZListe, by the code and
    // message it raised.
    QString Text(HRESULT Code, const QString& Message) const;
    // The database the server reads, as its settings name it.
    QString Datenbank() const;
    // Fetches the list's package from the server as TPLZList::ServerPackage does; a failure is raised
    // in these words.
    QByteArray Abruf() const;

private:
    QString FKeineTabelle;
    QString FNichtZuOeffnen;
    QString FNichtGelesen;
    QString FNichtEingerichtet;
    QString FMeldung;
    QString FMariaDB;
    QString FSQLite;
};
