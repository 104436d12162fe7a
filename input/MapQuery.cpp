/*
 * Turns an address into coordinates and a terrain height by building request targets, fetching
 * them and reading the XML answers, and produces the map page with its script calls. A caller
 * passes a target to Get and hands the body to the matching parser. Get and both parsers report
 * failure as text in Fehler, which has to be checked before the other fields are used. The
 * requests and the page derive the service's address through the same check, so both accept the
 * same settings. Nothing is kept between calls; only the settings are stored, in the registry.
 */
#include "MapQuery.h"

#include "HttpTransfer.h"
#include "Registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QXmlStreamReader>

#include <functional>

namespace MapQuery {

namespace {

const QString SettingsKey = QStringLiteral("Software\\Talbrix Solar\\MapQuery");

// The service as scheme, host and port; empty when it is not http:// or https:// with a host.
QByteArray ServiceOrigin(const QString& Service)
{
    // Strict mode makes a malformed address invalid instead of letting QUrl repair it.
    const QUrl url(Service.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return {};
    // The port is always written out, 443 for https and 80 for http when the setting names none.
    // Any path, query or user name in the setting is dropped, because the targets bring their own
    // path.
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return QStringLiteral("%1://%2:%3").arg(scheme, url.host(QUrl::FullyEncoded)).arg(port).toLatin1();
}

bool IsNumber(const QString& Text)
{
    bool ok = false;
    Text.toDouble(&ok);
    return ok;
}

// Walks the answer and hands every element's path below the root and its own text to Visit when the
// element ends, so an element's children come before it. The first "result" element is "result",
// later ones "result2", "result3" ... False when the XML is not well formed.
bool ReadElements(const QByteArray& Xml,
                  const std::function<void(const QString& Path, const QString& Text)>& Visit)
{
    QXmlStreamReader reader(Xml);
    QStringList path;
    QStringList texts;
    int results = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QString name = reader.name().toString();
            // Only direct children of the root are counted, since path then holds just the root.
            // The renaming keeps further matches apart: a second result's latitude arrives as
            // "result2/geometry/location/lat", so the parsers, which ask for "result/...", read
            // the first match alone.
            if (path.size() == 1 && name == QLatin1String("result") && ++results > 1)
                name += QString::number(results);
            path << name;
            texts << QString();
            break;
        }
        case QXmlStreamReader::EndElement:
            // The root itself is not reported. For the others the root's name is cut off, so the
            // parsers don't depend on what it is called.
            if (path.size() > 1)
                Visit(path.mid(1).join(QLatin1Char('/')), texts.last().trimmed());
            path.removeLast();
            texts.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // Text can arrive in several pieces, so it is appended to the innermost open element.
            if (!texts.isEmpty())
                texts.last() += reader.text();
            break;
        default: break;
        }
    }
    // The loop also ends at a syntax error, after Visit has already seen the elements before it.
    // Callers must therefore test the result before they use what they collected.
    return !reader.hasError();
}

const QString Unvollstaendig = QStringLiteral("Antwort des Kartendienstes unvollständig");

} // namespace

TSettings TSettings::Load()
{
    // A missing key leaves the defaults: empty texts and 10 seconds.
    TSettings s;
    TRegistry reg(HKEY_CURRENT_USER);
    if (reg.OpenKeyReadOnly(SettingsKey)) {
        s.Service = reg.ReadString(QStringLiteral("Service"));
        s.PresetAddress = reg.ReadString(QStringLiteral("PresetAddress"));
        // A stored 0 or negative limit is passed over, which keeps the 10.
        if (reg.ValueExists(QStringLiteral("TimeoutSeconds"))
            && reg.ReadInteger(QStringLiteral("TimeoutSeconds")) > 0)
            s.TimeoutSeconds = reg.ReadInteger(QStringLiteral("TimeoutSeconds"));
    }
    return s;
}

void TSettings::Save() const
{
    TRegistry reg(HKEY_CURRENT_USER);
    // When the key can't be opened nothing is written and the caller isn't told.
    if (!reg.OpenKey(SettingsKey, true))
        return;
    reg.WriteString(QStringLiteral("Service"), Service);
    reg.WriteString(QStringLiteral("PresetAddress"), PresetAddress);
    reg.WriteInteger(QStringLiteral("TimeoutSeconds"), TimeoutSeconds);
}

QByteArray EncodeAddress(const QString& Address)
{
    QString text = Address;
    text.replace(QChar(0x00DF), QLatin1String("ss"));
    text.replace(QLatin1Char(' '), QLatin1Char('+'));
    // "+" is exempt from the encoding, otherwise the blanks just replaced would go out as "%2B".
    // "Hauptstraße 5" becomes "Hauptstrasse+5".
    return QUrl::toPercentEncoding(text, "+");
}

QByteArray GeocodeTarget(const QString& Address)
{
    return "/maps/api/geocode/xml?sensor=false&address=" + EncodeAddress(Address);
}

QByteArray ElevationTarget(double Breitengrad, double Laengengrad)
{
    // QByteArray::number writes a decimal point in every locale, so the comma is free to separate
    // the two values. Twelve significant digits leave ten decimals for a latitude such as
    // 51.165691.
    return "/maps/api/elevation/xml?sensor=false&locations=" + QByteArray::number(Breitengrad, 'g', 12) + ","
           + QByteArray::number(Laengengrad, 'g', 12);
}

TGeocodeAnswer ParseGeocodeAnswer(const QByteArray& Xml)
{
    TGeocodeAnswer a;
    // The address component being read: its short name and whether it is the postal code.
    QString shortName;
    bool isPostalCode = false;
    const bool wellFormed = ReadElements(Xml, [&](const QString& path, const QString& text) {
        if (path == QLatin1String("status") && a.Status.isEmpty())
            a.Status = text;
        else if (path == QLatin1String("result/formatted_address") && a.Adresse.isEmpty())
            a.Adresse = text;
        else if (path == QLatin1String("result/geometry/location/lat"))
            a.Breitengrad = text;
        else if (path == QLatin1String("result/geometry/location/lng"))
            a.Laengengrad = text;
        else if (path == QLatin1String("result/address_component/short_name"))
            shortName = text;
        else if (path == QLatin1String("result/address_component/type")
                 && text == QLatin1String("postal_code"))
            isPostalCode = true;
        else if (path == QLatin1String("result/address_component")) {
            // Short name and types were reported before their component ends, so both are complete
            // here. A component with short name "10115" and a type "postal_code" gives the postal
            // code 10115, whatever other types it lists; the first such component wins.
            if (isPostalCode && a.Postleitzahl.isEmpty())
                a.Postleitzahl = shortName;
            // Both are reset for the next component, which would otherwise pass for a postal code
            // too.
            shortName.clear();
            isPostalCode = false;
        }
    });
    // Fields read before the XML broke off stay filled, so Fehler decides whether they count.
    if (!wellFormed || a.Status.isEmpty()) {
        a.Fehler = Unvollstaendig;
        return a;
    }
    // A status other than "OK" is not an error here: Fehler stays empty and the caller finds the
    // service's own word in Status.
    if (a.Status == QLatin1String("OK")
        && (a.Adresse.isEmpty() || !IsNumber(a.Breitengrad) || !IsNumber(a.Laengengrad)))
        a.Fehler = Unvollstaendig;
    return a;
}

TElevationAnswer ParseElevationAnswer(const QByteArray& Xml)
{
    TElevationAnswer a;
    const bool wellFormed = ReadElements(Xml, [&](const QString& path, const QString& text) {
        if (path == QLatin1String("status") && a.Status.isEmpty())
            a.Status = text;
        else if (path == QLatin1String("result/elevation") && a.Gelaendehoehe.isEmpty())
            a.Gelaendehoehe = text;
    });
    // As with geocoding, the height is required only with status "OK".
    if (!wellFormed || a.Status.isEmpty() || (a.Status == QLatin1String("OK") && !IsNumber(a.Gelaendehoehe)))
        a.Fehler = Unvollstaendig;
    return a;
}

TAntwort Get(const TSettings& Settings, const QByteArray& Target)
{
    TAntwort a;
    // Tested ahead of the origin, so that a setting left blank gets its own message instead of
    // being called invalid.
    if (Settings.Service.trimmed().isEmpty()) {
        a.Fehler = QStringLiteral("Kein Kartendienst eingestellt");
        return a;
    }
    const QByteArray origin = ServiceOrigin(Settings.Service);
    if (origin.isEmpty()) {
        a.Fehler = QStringLiteral("Ungültige Adresse des Kartendienstes: %1").arg(Settings.Service);
        return a;
    }
    try {
        // Settings that were not filled by Load may carry a limit of 0 or less, so the fallback of
        // 10 seconds is applied here again.
        const int limit = Settings.TimeoutSeconds > 0 ? Settings.TimeoutSeconds : 10;
        THttpTransfer transfer{std::chrono::seconds(limit), std::chrono::seconds(limit)};
        // The target is encoded here already and goes out as it stands.
        const THttpAnswer answer = transfer.Get((origin + Target).toStdString());
        if (answer.Status != 200) {
            a.Fehler = QStringLiteral("Kartendienst antwortet mit HTTP %1").arg(answer.Status);
            return a;
        }
        a.Body = answer.Body;
    } catch (const EHttpTransferError& e) {
        a.Fehler = QStringLiteral("Kartendienst nicht erreichbar (%1)").arg(e.Message());
    }
    return a;
}

QString MapPageHtml(const QString& Service)
{
    const QString origin = QString::fromLatin1(ServiceOrigin(Service));
    // When the map interface did not load, initialize() returns early and map stays undefined,
    // which turns setLocation into a call without effect.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head>\n"
               "<meta name=\"viewport\" content=\"initial-scale=1.0, user-scalable=no\" />\n"
               "<script type=\"text/javascript\" src=\"%1/maps/api/js?sensor=false\"></script>\n"
               "<script type=\"text/javascript\">\n"
               "var map;\nvar marker;\n"
               "function initialize() {\n"
               "  if (typeof google === 'undefined') return;\n"
               "  var options = { zoom: 6, center: new google.maps.LatLng(51.165691, 10.451526),\n"
               "                  mapTypeId: google.maps.MapTypeId.HYBRID };\n"
               "  map = new google.maps.Map(document.getElementById('map_canvas'), options);\n"
               "  marker = new google.maps.Marker();\n"
               "}\n"
               "function setLocation(breitengrad, laengengrad, titel, zoom) {\n"
               "  if (!map) return;\n"
               "  var position = new google.maps.LatLng(breitengrad, laengengrad);\n"
               "  map.setCenter(position);\n  map.setZoom(zoom);\n"
               "  marker.setMap(map);\n  marker.setPosition(position);\n  marker.setTitle(titel);\n"
               "}\n"
               "</script>\n</head>\n"
               "<body style=\"margin:0; padding:0; overflow:hidden\" onload=\"initialize()\">\n"
               "<div id=\"map_canvas\" style=\"width:100%; height:100%; position:absolute\"></div>\n"
               "</body></html>\n")
        .arg(origin.toHtmlEscaped());
}

QString SetLocationScript(double Breitengrad, double Laengengrad, const QString& Titel, int Zoom)
{
    // JSON escaping supplies the string literal. QJsonDocument takes an array or object at the
    // top, so the title is wrapped in an array: A "B" gives ["A \"B\""], and without the brackets
    // "A \"B\"" remains, quotes included.
    QByteArray literal = QJsonDocument(QJsonArray{Titel}).toJson(QJsonDocument::Compact);
    literal = literal.mid(1, literal.size() - 2); // the array's only element
    return QStringLiteral("setLocation(%1, %2, %3, %4);")
        .arg(QString::number(Breitengrad, 'g', 12), QString::number(Laengengrad, 'g', 12),
             QString::fromUtf8(literal))
        .arg(Zoom);
}

} // namespace MapQuery
