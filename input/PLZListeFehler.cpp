/*
 * Turns a failed fetch of the postal codes into a sentence the planner can act on. The constructor
 * takes every text out of the language list, so afterwards an object, or a copy of it on a worker
 * thread, no longer needs that list. Abruf fetches; on a COM error Text chooses the sentence by
 * the code, and Datenbank supplies the database for its %1.
 */
#include "PLZListeFehler.h"

#include "ComDBConnTalbrix_TLB.h"
#include "DatabaseSettings.h"
#include "LangResOrGerman.h"
#include "PLZListe.h"

TPLZListeFehler::TPLZListeFehler(const TLangList* Texts)
    : FKeineTabelle(LangResOrGerman(
        Texts, 100623,
        "Die Artikeldatenbank (%1) enthält keine Postleitzahlen. Tragen Sie unter "
        "HKEY_LOCAL_MACHINE\\Software\\Talbrix\\ArticleDatabase die Artikeldatenbank ein, die sie "
        "enthält (Engine, Host oder Socket, Database), oder füllen Sie diese."))
    , FNichtZuOeffnen(LangResOrGerman(
          Texts, 100624,
          "Die Artikeldatenbank (%1) lässt sich nicht öffnen. Prüfen Sie, ob der Datenbankserver läuft und "
          "die Datenbank besteht, und die Einstellungen unter "
          "HKEY_LOCAL_MACHINE\\Software\\Talbrix\\ArticleDatabase (Engine, Host oder Socket, Port, "
          "Database, User, OptionFile)."))
    , FNichtGelesen(
          LangResOrGerman(Texts, 100625, "Die Artikeldatenbank (%1) konnte die Postleitzahlen nicht lesen."))
    , FNichtEingerichtet(LangResOrGerman(
          Texts, 100628,
          "Der Artikeldatenbank-Server (ComDBTalbrix) ist auf diesem Rechner nicht eingerichtet. "
          "Registrieren Sie ihn mit talbrix-regsvr und tragen Sie unter "
          "HKEY_LOCAL_MACHINE\\Software\\Talbrix\\ArticleDatabase die Artikeldatenbank ein, die die "
          "Postleitzahlen enthält."))
    , FMeldung(LangResOrGerman(Texts, 100622, "Meldung: %1"))
    , FMariaDB(LangResOrGerman(Texts, 100626, "MariaDB-Datenbank %1 auf %2"))
    , FSQLite(LangResOrGerman(Texts, 100627, "SQLite-Datei %1"))
{}

QString TPLZListeFehler::Datenbank() const
{
    try {
        const TDatabaseSettings settings = TDatabaseSettings::FromRegistry();
        if (settings.Engine == deSQLite)
            return FSQLite.arg(settings.SQLiteFile());
        // A socket wins over host and port. With no socket, an empty host and port 3306 this gives
        // localhost:3306.
        const QString server =
            !settings.Socket.isEmpty()
                ? settings.Socket
                : QStringLiteral("%1:%2")
                      .arg(settings.Host.isEmpty() ? QStringLiteral("localhost") : settings.Host)
                      .arg(settings.Port);
        // Both arguments go in at once, so a %2 within the database name is not taken for a
        // placeholder.
        return FMariaDB.arg(settings.Database, server);
    } catch (const Exception& e) {
        // Settings the server cannot read either: their message says which.
        return e.Message();
    }
}

QString TPLZListeFehler::Text(HRESULT Code, const QString& Message) const
{
    switch (Code) {
    case DB_E_NOTABLE: return FKeineTabelle.arg(Datenbank());
    // Each template is filled before the two are joined; a %1 in the database name then cannot
    // swallow the message.
    case DBCONN_E_CANNOTOPEN: return FNichtZuOeffnen.arg(Datenbank()) + u' ' + FMeldung.arg(Message);
    // With these codes the server itself could not be created, so no database is named.
    case REGDB_E_CLASSNOTREG:
    case CO_E_DLLNOTFOUND:
    case CO_E_ERRORINDLL:
    case CLASS_E_CLASSNOTAVAILABLE: return FNichtEingerichtet + u' ' + FMeldung.arg(Message);
    default: return FNichtGelesen.arg(Datenbank()) + u' ' + FMeldung.arg(Message);
    }
}

QByteArray TPLZListeFehler::Abruf() const
{
    try {
        return TPLZList::ServerPackage();
    } catch (const EOleSysError& e) {
        // Other exceptions pass through unchanged; a TPLZListeLader running this turns either kind
        // into its error text.
        throw Exception(Text(e.ErrorCode(), e.Message()));
    }
}
