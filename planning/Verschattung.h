#pragma once

// The share of the year in which the shadow of a chimney falls on each module: the sun is followed
// over one year in quarter-hour steps at the site, rays from points of every chimney are cast along
// the sun's direction onto the roof plane, and a module counts a quarter hour once when any of
// them hits it. The task is a copy of what the computation reads, so it runs on any thread.

#include "HausParameterList.h"
#include "PlanungsParameter.h"

#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace Verschattung {

struct TIntPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};
using TModulPolygon = std::array<TIntPoint, 4>;

struct TAufgabe
{
    // Sixteen points up the edges of every chimney.
    std::vector<TPoint3D> Punkte;
    // Footprints of the modules, string by string.
    std::vector<std::vector<TModulPolygon>> Module;
    // The roof plane through the first three roof points.
    TPoint3D Ebenenpunkt;
    TPoint3D Normale;
    bool HatEbene = false;
    double Breitengrad = 0;
    double Laengengrad = 0;
    double Suedabweichung = 0;
    int Jahr = 2000;
};

// Days of the year the computation walks; Fortschritt reports each finished day.
constexpr int Tage = 365;
constexpr int Viertelstunden = Tage * 24 * 4;

TAufgabe Aufgabe(const THausParameterList& Haus, const TPlanungsParameterList& Planung, int Jahr);

// Share of the year (0 to 1) per module, string by string. Empty when Abbruch was set.
std::vector<std::vector<double>> Berechne(const TAufgabe& Aufgabe, const std::atomic<bool>* Abbruch = nullptr,
                                          const std::function<void(int Tag)>& Fortschritt = {});

// Writes the values into the modules' shading; a result of another shape clears them all.
void Uebernehmen(const TPlanungsParameterList& Planung, const std::vector<std::vector<double>>& Werte);

// Azimuth (degrees from south, turned by the building's deviation) and elevation of the sun.
struct TSonne
{
    double Azimut;
    double Hoehe;
};
// Local time = 1 January of Jahr + Tag days, Stunde:Minute; universal time two hours earlier.
TSonne Sonnenstand(int Jahr, int Tag, int Stunde, int Minute, double Breitengrad, double Laengengrad,
                   double Suedabweichung);

TModulPolygon GetModulPolygon(const TPoint3D& P1, TModulAusrichtung Ausrichtung, double LaengeMM,
                              double BreiteMM, double Dachneigung);
bool PointInPolygon(TIntPoint P, const TModulPolygon& Polygon);
// The hit of the ray with the plane; false when the ray runs parallel to it or the plane lies
// behind the start.
bool IntersectRayWithPlane(const TPoint3D& Start, const TPoint3D& Richtung, const TPoint3D& Ebenenpunkt,
                           const TPoint3D& Normale, TPoint3D& Treffer);

} // namespace Verschattung
