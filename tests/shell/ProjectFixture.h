#pragma once

// A project as the main window holds it, and pages that only record what the window asks of them.

#include "MainPages.h"
#include "ProjectData.h"

#include <QStringList>

class RecordingPage : public TPageHooks
{
public:
    RecordingPage(QStringList& Log, QString Name)
        : FLog(Log)
        , FName(std::move(Name))
    {}

    void NotifyChange() override { FLog << FName + QStringLiteral(".NotifyChange"); }
    void LoadResourceStrings() override { FLog << FName + QStringLiteral(".LoadResourceStrings"); }
    void ZoomAll() override { FLog << FName + QStringLiteral(".ZoomAll"); }
    void HausParameterChanged() override { FLog << FName + QStringLiteral(".HausParameterChanged"); }
    void UpdateLasten() override { FLog << FName + QStringLiteral(".UpdateLasten"); }
    void ClearPlanung() override { FLog << FName + QStringLiteral(".ClearPlanung"); }
    bool MayClearPlanung() override
    {
        ++ClearAsked;
        return AllowClear;
    }

    QString OffenerSchritt() const override { return Schritt; }

    // The planning page's answer to "may the planning go?" and how often it was asked.
    bool AllowClear = true;
    int ClearAsked = 0;
    // The step the page waits for the planner to finish.
    QString Schritt;

private:
    QStringList& FLog;
    QString FName;
};

// A module type of the given frame height and power, as the planning keeps it.
inline void SetModul(const TPlanungsParameterList& Planung, double HoeheMM, double Leistung)
{
    TUniversalList modules;
    TModultyp modul(modules.NewItem(&modules, 2000, QString()));
    modul.InitValues();
    modul.SetHoeheMM(HoeheMM);
    modul.SetLeistung(Leistung);
    Planung.SetModultyp(modul);
}

// One string of modules, the first Hidden of them removed by the planner.
inline void AddStrang(const TPlanungsParameterList& Planung, int Count, int Hidden = 0)
{
    const TModulKoords strang = Planung.GetModulstraenge().Add();
    for (int i = 0; i < Count; ++i)
        strang.Insert({i * 1000.0, 0.0, 0.0}).SetTransparent(i < Hidden);
}

// A gable roof of 45° on a house 6 m wide, 8 m long and 5 m high with 0.5 m overhangs.
inline void SetHaus(const THausParameterList& Haus)
{
    Haus.SetDachtyp(dtSatteldach);
    Haus.SetDachneigung(45);
    Haus.SetGiebelneigung(35);
    Haus.SetGebaeudebreite(6000);
    Haus.SetGebaeudehoehe(5000);
    Haus.SetGebaeudelaenge(8000);
    Haus.SetUeberhangOrt(500);
    Haus.SetUeberhangFirst(500);
    Haus.SetUeberhangTraufe(500);
    Haus.SetDachdicke(100);
    Haus.SetSparrenAbstand(800);
    Haus.SetPfettenAbstand(1200);
    Haus.SetSickenAbstand(300);
}
