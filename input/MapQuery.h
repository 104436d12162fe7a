#pragma once

// The map query of the German load page: an address goes to the geocoding interface of a web map
// service, whose XML answer gives the formatted address, the postal code and the coordinates; the
// elevation interface then gives the terrain height there. Requests, answers and the map page are
// plain functions; the service's address is a setting, with no default.

#include <QByteArray>
#include <QString>

namespace MapQuery {

// HKEY_CURRENT_USER\Software\Talbrix Solar\MapQuery: "Service" (http:// or https://, host and an
// optional port), "PresetAddress", "TimeoutSeconds" (10 when unset or not above 0).
struct TSettings
{
    QString Service;
    QString PresetAddress;
    int TimeoutSeconds = 10;

    static TSettings Load();
    void Save() const;
};

// The address as the request's value: "ß" becomes "ss" and a blank "+", every other character
// outside the unreserved set is percent-encoded, so "&" or "#" cannot change the request.
QByteArray EncodeAddress(const QString& Address);
// Path and query of the two requests.
QByteArray GeocodeTarget(const QString& Address);
QByteArray ElevationTarget(double Breitengrad, double Laengengrad);

// What the geocoding answer gives. Fehler is empty when the answer could be read; then Status is
// the service's status, and with status "OK" address and coordinates are there and numbers.
struct TGeocodeAnswer
{
    QString Fehler;
    QString Status;
    QString Adresse;
    QString Postleitzahl; // empty when the answer has no postal-code component
    QString Breitengrad;
    QString Laengengrad;
};
TGeocodeAnswer ParseGeocodeAnswer(const QByteArray& Xml);

struct TElevationAnswer
{
    QString Fehler;
    QString Status;
    QString Gelaendehoehe; // a number with status "OK"
};
TElevationAnswer ParseElevationAnswer(const QByteArray& Xml);

// One GET to the service; Fehler says why no answer came (no service set, no connection, time
// limit, HTTP status other than 200).
struct TAntwort
{
    QString Fehler;
    QByteArray Body;
};
TAntwort Get(const TSettings& Settings, const QByteArray& Target);

// The map page: initialize() shows the map, setLocation(breitengrad, laengengrad, titel, zoom)
// centres it on a place and puts the marker there. The map interface is loaded from the service.
QString MapPageHtml(const QString& Service);
// The call of setLocation; the title is a JavaScript string literal.
QString SetLocationScript(double Breitengrad, double Laengengrad, const QString& Titel, int Zoom);

} // namespace MapQuery
