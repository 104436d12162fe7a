/*
 * Runs the address search in two dependent steps: geocoding gives the coordinates, and these go
 * into the elevation request. Each failure ends the search through Finish, which sets status,
 * colour and OK together and notifies the dialog. Results are kept as the service's text beside
 * the state for display, and converted to numbers when read.
 */
#include "MapQueryPresenter.h"

namespace {
const QString StatusOk = QStringLiteral("OK");
constexpr int MarkerZoom = 17;
} // namespace

TMapQueryPresenter::TMapQueryPresenter(MapQuery::TSettings Settings, IMapView* View)
    : FSettings(std::move(Settings))
    , FView(View)
{}

void TMapQueryPresenter::Show()
{
    ClearResults();
    FState.Status.clear();
    FState.Farbe = sfKeine;
    FState.AdressEingabe = FSettings.PresetAddress;
    if (FView)
        FView->LoadPage(MapQuery::MapPageHtml(FSettings.Service));
    RaiseStateChanged();
}

void TMapQueryPresenter::ClearResults()
{
    FAdresse.clear();
    FPostleitzahl.clear();
    FBreitengrad.clear();
    FLaengengrad.clear();
    FGelaendehoehe.clear();
    FState.Breitengrad.clear();
    FState.Laengengrad.clear();
    FState.Gelaendehoehe.clear();
    FState.OkEnabled = false;
}

void TMapQueryPresenter::Search(const QString& Address)
{
    // Clearing and notifying before the first request disables OK, so old results can't be
    // accepted for a new address.
    ClearResults();
    FState.AdressEingabe = Address;
    RaiseStateChanged();

    const MapQuery::TAntwort geocode = MapQuery::Get(FSettings, MapQuery::GeocodeTarget(Address));
    if (!geocode.Fehler.isEmpty())
        return Finish(geocode.Fehler);
    const MapQuery::TGeocodeAnswer place = MapQuery::ParseGeocodeAnswer(geocode.Body);
    if (!place.Fehler.isEmpty())
        return Finish(place.Fehler);
    if (place.Status != StatusOk)
        return Finish(place.Status);

    // From here on address and coordinates stay visible even if the elevation request fails. They
    // must be stored before the script and the second target, which read them through
    // Breitengrad() and Laengengrad().
    FAdresse = place.Adresse;
    FPostleitzahl = place.Postleitzahl;
    FBreitengrad = place.Breitengrad;
    FLaengengrad = place.Laengengrad;
    FState.AdressEingabe = FAdresse;
    FState.Breitengrad = FBreitengrad;
    FState.Laengengrad = FLaengengrad;
    if (FView)
        FView->RunScript(MapQuery::SetLocationScript(Breitengrad(), Laengengrad(), FAdresse, MarkerZoom));

    const MapQuery::TAntwort elevation =
        MapQuery::Get(FSettings, MapQuery::ElevationTarget(Breitengrad(), Laengengrad()));
    if (!elevation.Fehler.isEmpty())
        return Finish(elevation.Fehler);
    const MapQuery::TElevationAnswer height = MapQuery::ParseElevationAnswer(elevation.Body);
    if (!height.Fehler.isEmpty())
        return Finish(height.Fehler);
    if (height.Status == StatusOk) {
        FGelaendehoehe = height.Gelaendehoehe;
        FState.Gelaendehoehe = FGelaendehoehe + QStringLiteral(" m");
    }
    Finish(height.Status);
}

void TMapQueryPresenter::Finish(const QString& Status)
{
    FState.Status = Status;
    // Coordinates alone are not enough: OK also needs a terrain height.
    const bool ok = Status == StatusOk && !FGelaendehoehe.isEmpty();
    FState.Farbe = ok ? sfOk : sfFehler;
    FState.OkEnabled = ok;
    RaiseStateChanged();
}

void TMapQueryPresenter::RaiseStateChanged()
{
    if (OnStateChanged)
        OnStateChanged();
}
