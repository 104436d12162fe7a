#include "RemoteFailure.h"

#include "Com.h"
#include "LangResOrGerman.h"
#include "WebConnection.h"

#include <QUrl>

namespace {
// What went wrong on the way: nothing, no answer, or an answer that broke off or made no sense.
enum TWay
{
    wNone,
    wUnreached,
    wBadAnswer,
    // The gateway refused the request as larger than it takes (413).
    wTooLarge,
};

TWay Way(const Exception& Error)
{
    // Opening reports every failure to reach the gateway so.
    if (dynamic_cast<const ESocketConnectionError*>(&Error))
        return wUnreached;
    if (const auto* refusal = dynamic_cast<const EGatewayFailure*>(&Error);
        refusal && refusal->Status() == 413)
        return wTooLarge;
    // A failure the gateway answered comes with its code and source; the transport's have none.
    const auto* failure = dynamic_cast<const EOleSysError*>(&Error);
    if (!failure || dynamic_cast<const EOleException*>(&Error))
        return wNone;
    if (failure->ErrorCode() == RPC_E_DISCONNECTED)
        return wUnreached;
    if (failure->ErrorCode() == RPC_E_INVALID_DATA)
        return wBadAnswer;
    return wNone;
}
} // namespace

bool RemoteFailure::OnTheWay(const Exception& Error)
{
    const TWay way = Way(Error);
    return way == wUnreached || way == wBadAnswer;
}

QString RemoteFailure::Server(const QString& Url)
{
    const QUrl url(Url);
    if (url.host().isEmpty())
        return Url;
    const QString host = url.host().contains(u':') ? u'[' + url.host() + u']' : url.host();
    return QStringLiteral("%1:%2").arg(host).arg(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

QString RemoteFailure::Message(const TLangList* Texts, const QString& Url, const Exception& Error)
{
    QString words;
    switch (Way(Error)) {
    case wNone: return Error.Message();
    case wUnreached:
        words = LangResOrGerman(
            Texts, 100620,
            "Der Server %1 ist nicht erreichbar, oder kein Gateway dahinter antwortet. Prüfen Sie, ob das "
            "Gateway (httpsrvr) dort läuft und ob die Adresse stimmt (Wert URL unter "
            "HKEY_CURRENT_USER\\Software\\Talbrix\\WebConnection), und versuchen Sie es dann erneut.");
        break;
    case wBadAnswer:
        words =
            LangResOrGerman(Texts, 100621,
                            "Die Antwort des Servers %1 brach ab oder war unlesbar. Versuchen Sie es erneut; "
                            "bleibt der Fehler, wenden Sie sich an den Betreuer des Servers.");
        break;
    case wTooLarge:
        words = LangResOrGerman(
            Texts, 100629,
            "Die Berechnung ist zu groß für den Server %1: er nimmt Anfragen dieser Größe nicht an. Teilen "
            "Sie die Belegung auf kleinere Dachflächen auf, oder bitten Sie den Betreuer des Servers, die "
            "Grenzen des Gateways (MaxRequestBytes, MaxCalculationMiB) zu erhöhen.");
        break;
    }
    return words.arg(Server(Url)) + QStringLiteral("\n\n")
           + LangResOrGerman(Texts, 100622, "Meldung: %1").arg(Error.Message());
}
