#pragma once

// The decisions of the map query dialog: the search with its two requests, the results, the
// status shown in green or red and when OK may be pressed. The map itself is shown by a view
// behind IMapView (a web view in the planner, a recording one in tests).

#include "MapQuery.h"

#include <functional>

class IMapView
{
public:
    virtual ~IMapView() = default;
    virtual void LoadPage(const QString& Html) = 0;
    virtual void RunScript(const QString& Script) = 0;
};

class TMapQueryPresenter
{
public:
    enum TStatusFarbe
    {
        sfKeine,
        sfOk,     // lime
        sfFehler, // red
    };
    struct TAnsicht
    {
        QString AdressEingabe;
        QString Status;
        TStatusFarbe Farbe = sfKeine;
        bool OkEnabled = false;
        QString Breitengrad;
        QString Laengengrad;
        QString Gelaendehoehe; // with " m"
    };

    // View is not owned and may be null.
    TMapQueryPresenter(MapQuery::TSettings Settings, IMapView* View);

    // Clears results and status, presets the address and loads the map page.
    void Show();
    // Geocodes the address, places the marker and asks for the terrain height there.
    void Search(const QString& Address);

    const TAnsicht& State() const { return FState; }
    // The results, read after OK.
    const QString& Adresse() const { return FAdresse; }
    const QString& Postleitzahl() const { return FPostleitzahl; }
    double Breitengrad() const { return FBreitengrad.toDouble(); }
    double Laengengrad() const { return FLaengengrad.toDouble(); }
    double Gelaendehoehe() const { return FGelaendehoehe.toDouble(); }

    std::function<void()> OnStateChanged;

private:
    void ClearResults();
    void Finish(const QString& Status);
    void RaiseStateChanged();

    MapQuery::TSettings FSettings;
    IMapView* FView;
    TAnsicht FState;
    QString FAdresse;
    QString FPostleitzahl;
    QString FBreitengrad;
    QString FLaengengrad;
    QString FGelaendehoehe;
};
