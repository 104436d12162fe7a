#pragma once

// What the main window knows of its pages, without any widget: the fixed page indices of its tab
// sheets, the hooks the window calls on a page, and the events a page raises.

#include "LangList.h"

#include <QString>

#include <functional>

class TPageHooks;
class TProjectData;

// Tab sheets of the main window in page order; navigation counts hidden tabs too.
enum TMainPageIndex : int
{
    piProjektdaten,
    piHausdaten,
    piStockschrauben,
    piLastdaten,
    piExponiert,
    piPVPlanung,
    piErgebnis,
    piMaterialliste,
    piKonstruktion,
    piDruckvorschau,
    MainPageCount
};

// What a page is given when it is created: the project and the window's mode and language.
struct TPageContext
{
    TProjectData* Project = nullptr;
    bool IsLocal = false;
    TLanguageselect Language = lsdeu;
    // The shared language-text list of the window.
    const TLangList* Texts = nullptr;
    // The construction page, whose view the print preview draws; none while the window has none.
    TPageHooks* Konstruktion = nullptr;
    // The folder file dialogs start in: the project file's, else the planner's documents folder.
    std::function<QString()> ProjectFolder{};
    // Writes the selected configuration's drawing, asking over the given widget; empty where the
    // window has no drawing export.
    std::function<void(QWidget* Owner)> ExportDrawing{};
    // The language chosen now: it changes while a page lives, and the window then has the pages
    // load their texts again.
    std::function<TLanguageselect()> CurrentLanguage{};
};

// What the roof view of the planning page has selected: a module string and the module field it
// belongs to (-1 each when none), and the box of that field's modules in millimetres.
struct TModulSelection
{
    int ModulStrang = -1;
    int ModulFeld = -1;
    double Left = 0.0;
    double Right = 0.0;
    double Top = 0.0;
    double Bottom = 0.0;
};

// The calls the main window makes on its pages, and the events they raise. Every hook does nothing
// unless the page has something to do; an event left empty is not raised.
class TPageHooks
{
public:
    virtual ~TPageHooks() = default;

    // The project changed elsewhere: refresh what the page shows.
    virtual void NotifyChange() {}
    // Reload every text from the language-text list.
    virtual void LoadResourceStrings() {}
    // Fit the page's drawings into their views.
    virtual void ZoomAll() {}
    // The house changed (the hanger-bolt page adapts its fastener choices).
    virtual void HausParameterChanged() {}
    // The house changed: recompute the loads (load pages).
    virtual void UpdateLasten() {}
    // Whether the module layout may be thrown away: asks when there is one (planning page).
    virtual bool MayClearPlanung() { return true; }
    // Throw away the module layout without asking (planning page).
    virtual void ClearPlanung() {}
    // Show a value the in-place editor committed (house page; see THausEdit).
    virtual void RefreshEdit(int /*THausEdit*/ Edit, double Value)
    {
        static_cast<void>(Edit);
        static_cast<void>(Value);
    }
    // Moves the focus to the named control of the page (the calculation's input check).
    virtual void FocusControl(const QString& Name) { static_cast<void>(Name); }
    // The module selection of the roof view (planning page).
    virtual TModulSelection ModulSelection() const { return {}; }
    // A step the page waits for the planner to finish (a new obstacle to place on the roof), said
    // as what to do; empty when none. The status line shows it and the calculation waits for it.
    virtual QString OffenerSchritt() const { return {}; }
    // Shows and hides the groups of the page's drawing as the printed drawings want them
    // (construction page); the window calls it before it builds the print preview.
    virtual void ShowForPrinting() {}
    // The print preview is gone: the page's drawing shows as before ShowForPrinting.
    virtual void PrintingEnded() {}

    std::function<void()> OnParameterChanged;
    std::function<void()> OnPlanungCleared;
    std::function<void()> OnModuleWurdenEntfernt;
    // The planning changed on its page (its module count may have: the status line follows).
    std::function<void()> OnPlanungChanged;
    std::function<void()> OnKonfigurationChanged;
    std::function<void()> OnReCalculate;
    std::function<void()> OnIsBusy;
    std::function<void()> OnIsReady;
    // Asked before the page stores a change that throws the module layout away; false keeps it.
    std::function<bool()> OnConfirmChange;
    // The page's tab is to be shown or hidden (the results and the bill of materials without a
    // configuration).
    std::function<void(bool Visible)> OnTabVisible;
    // The author typed on the project-data page.
    std::function<void(const QString& Ersteller)> OnAuthorChanged;
};
