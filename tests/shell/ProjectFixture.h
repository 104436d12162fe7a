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
