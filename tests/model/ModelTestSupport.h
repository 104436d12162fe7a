#pragma once

// Records for the model tests: each test builds its records in a list of its own, as the project
// container would hold them.

#include "HausParameterList.h"
#include "MemoryStream.h"
#include "PlanungsParameter.h"
#include "PointMatchers.h"

#include <gtest/gtest.h>

#include <cmath>

inline constexpr double kGrad = 0.017453292519943295769;
// The "none" answer of position searches and extremes.
inline constexpr double kNone = 1.7e308;

class ModelRecords
{
public:
    TUniversalObject* NewRecord(std::int32_t TypID, const QString& Name = QString())
    {
        TUniversalObject* o = list.NewItem(&list, TypID, Name);
        o->PreparePropertyListShort();
        return o;
    }
    THausParameterList NewHaus()
    {
        return THausParameterList(NewRecord(90000, QStringLiteral("Hausparameter")));
    }
    TPlanungsParameterList NewPlanung()
    {
        return TPlanungsParameterList(NewRecord(100000, QStringLiteral("Planungsparameter")));
    }
    TModultyp NewModul(double Breite, double Laenge)
    {
        TModultyp modul(NewRecord(2000, QStringLiteral("Modul")));
        modul.SetBreiteMM(Breite);
        modul.SetLaengeMM(Laenge);
        return modul;
    }
    // Every record as the list stores it: equal images mean equal records, identities and order.
    QByteArray Image()
    {
        TMemoryStream stream;
        list.SaveTo_ExternMemoryStream(stream, false, QString(), 0);
        return stream.Bytes();
    }

    TUniversalList list;
};

// The values the application shell writes into a new project.
inline void SetStartwerte(const THausParameterList& haus)
{
    haus.SetDachtyp(dtSatteldach);
    haus.SetDachdeckung(ddPfanne);
    haus.SetDachdicke(100);
    haus.SetDachneigung(5);
    haus.SetGebaeudebreite(6000);
    haus.SetGebaeudehoehe(5000);
    haus.SetGebaeudelaenge(8000);
    haus.SetGiebelneigung(35);
    haus.SetPfettenAbstand(1200);
    haus.SetShowDachFlaeche(true);
    haus.SetShowDachKonstruktion(true);
    haus.SetSparrenAbstand(800);
    haus.SetUeberhangFirst(500);
    haus.SetUeberhangOrt(500);
    haus.SetUeberhangTraufe(500);
    haus.SetLattenAbstand(200);
    haus.SetSparrenbreite(80);
    haus.SetSparrenhoehe(200);
    haus.SetLattenBreite(40);
    haus.SetLattenHoehe(20);
    haus.SetSickenAbstand(300);
}
