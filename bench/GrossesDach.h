#pragma once

// A large roof for the benchmarks of the roof and construction views: a planning of 3200 modules
// with its rails, fasteners and clamps. Planung may be a configuration of a list (Konfiguration).

#include "PVFeld.h"
#include "PlanungsParameter.h"

#include <cmath>

// Two fields of 40 x 40 portrait modules 1000 x 1700 on a gable roof of 30°, 90 x 140 m; Versatz
// moves the second field along x (less than a field's width lays it over the first).
struct TGrossesDach
{
    explicit TGrossesDach(bool Ueberlappend, TUniversalObject* Konfiguration = nullptr)
    {
        const auto record = [&](std::int32_t TypID) {
            TUniversalObject* o = liste.NewItem(&liste, TypID, QString());
            o->PreparePropertyListShort();
            return o;
        };
        haus = THausParameterList(record(90000));
        haus.SetDachtyp(dtSatteldach);
        haus.SetDachneigung(30);
        haus.SetGebaeudelaenge(90000);
        haus.SetGebaeudebreite(140000);
        haus.SetGebaeudehoehe(30000);
        haus.SetSparrenAbstand(800);
        haus.SetSparrenbreite(80);
        haus.SetPfettenAbstand(1200);
        planung = TPlanungsParameterList(Konfiguration ? Konfiguration : record(100000));
        planung.Init();
        planung.SetIsSimpleCalculation(false);
        TModultyp modul(record(2000));
        modul.SetBreiteMM(1000);
        modul.SetLaengeMM(1700);
        modul.SetHoeheMM(40);
        planung.SetModultyp(modul);
        planung.SetModulausrichtung(marVertikal);
        const double c = std::cos(30 * 0.017453292519943295);
        const double breite = 40 * 1000.0 + 39 * 20.0 + 50 + 10;
        const double tiefe = (40 * 1700.0 + 10) * c;
        const double versatz = Ueberlappend ? breite / 2 : breite + 1000;
        PVFeld::AppendModulFelder(planung, {{{-breite, -500, 0}, {0, -500 - tiefe, 0}},
                                            {{-breite + versatz, -500, 0}, {versatz, -500 - tiefe, 0}}});
        planung.CreateAllMaterials(haus);
    }

    TUniversalList liste;
    THausParameterList haus;
    TPlanungsParameterList planung;
};
