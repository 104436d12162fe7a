#pragma once

// The decisions of the main window without any widget: which tabs are visible, where Next and Back
// lead, which pages hear of a change, whether the project counts as changed, the status line and
// the caption. The window mirrors this state after every change (OnStateChanged).

#include "GlobaleTypen.h"
#include "LangList.h"
#include "MainDimensions.h"
#include "MainPages.h"

#include <QString>

#include <array>
#include <functional>
#include <utility>

class TProjectData;
class TProjektInfos;
struct TRegistryDamage;

class TMainPresenter
{
public:
    enum TNextResult : std::uint8_t
    {
        nrMoved,
        nrStayed,
        // The planning page's Next runs the calculation instead of moving.
        nrCalculate,
    };

    TMainPresenter();

    void SetProject(TProjectData* Project) { FProject = Project; }
    TProjectData* Project() const { return FProject; }
    void SetTexts(const TLangList* Texts) { FTexts = Texts; }
    const TLangList* Texts() const { return FTexts; }
    bool IsLocal() const { return FIsLocal; }
    void SetIsLocal(bool Value) { FIsLocal = Value; }
    TLanguageselect Language() const { return FLanguage; }
    void SetLanguage(TLanguageselect Value) { FLanguage = Value; }
    // The project has changes not yet saved.
    bool Changed() const { return FChanged; }
    void SetChanged(bool Value);

    // Pages: a page registered at its index gets its events wired to the handlers below; nullptr
    // removes it. A tab can exist without a page (the print preview is built only while shown).
    void SetPage(int Index, TPageHooks* Page);
    TPageHooks* Page(int Index) const;
    void SetTabAvailable(int Index, bool Available);
    bool HasTab(int Index) const;
    bool TabVisible(int Index) const;
    // While pages are being inserted their events are not handled: a page that computes its
    // values while it sets itself up has not changed the project.
    class TInsertScope
    {
    public:
        explicit TInsertScope(TMainPresenter& Presenter)
            : FPresenter(Presenter)
            , FWas(std::exchange(Presenter.FInserting, true))
        {}
        ~TInsertScope() { FPresenter.FInserting = FWas; }
        TInsertScope(const TInsertScope&) = delete;
        TInsertScope& operator=(const TInsertScope&) = delete;

    private:
        TMainPresenter& FPresenter;
        bool FWas;
    };
    // The pages are about to be rebuilt for another project: none is active until PagesInserted, so
    // that no page is built for a project half in place (the print preview would ask for its
    // drawing scale over an empty drawing).
    void LeaveActivePage();
    // The pages were (re)inserted: tab visibility from the project, the project-data page active.
    void PagesInserted();

    int ActiveIndex() const { return FActive; }
    bool NextEnabled() const { return FNextEnabled; }
    bool BackEnabled() const { return FBackEnabled; }
    const QString& StatusText() const { return FStatusText; }

    TNextResult Next();
    void Back();
    // The planner picked a tab.
    void TabClicked(int Index);
    void RepaintActiveTabSheet();
    // A calculation ended (with results, none or an error): Next and Back work again.
    void CalculationEnded() { RepaintActiveTabSheet(); }

    void NotifyChange();
    void ShowModulInfos();
    // The step the planning page waits for the planner to finish (see TPageHooks::OffenerSchritt);
    // empty when none.
    QString OffenerSchritt() const;
    void HausParameterChanged();
    // Whether the planning page lets its module layout go (it asks when there is one).
    bool MayClearPlanung() const;
    void LastParameterChanged();
    void PlanungCleared();
    void KonfigurationChanged();
    void AuthorChanged(const QString& Ersteller);
    void ShowHintModuleWurdenEntfernt();

    // The in-place editor was left: commit the value (metres) through the dimension's handler.
    void CommitDimension(TMainDimension Dimension, double ValueM);

    // The language a stored "Language" value runs (its lowest byte 0 to 4); false for none.
    static bool StoredLanguage(std::int32_t Stored, TLanguageselect& Language);
    // The text table a language shows: German and English have their own, the others German's.
    static TLanguageselect TextTable(TLanguageselect Language);
    // Another country: the loads of the old one are reset, the country and its input mode set and
    // the configurations (computed for the old loads) dropped. False when the country is already
    // the project's: then nothing changes.
    bool ChangeLand(TLand Land);
    // Another country throws away work: the project has results or loads entered.
    bool LandChangeLosesWork() const;
    // Pages were added or removed: the active page stays unless its tab went away.
    void PagesChanged();

    // Caption: the program title, " - " and the project's file name (kept here, never parsed back
    // out of the caption).
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& FileName);
    // The name of a new project in the loaded language: "Unbenannt.tbs".
    QString UntitledFileName() const;
    QString Caption() const;
    // The project was read from or written to File: its folder is where file dialogs start.
    void SetProjectFile(const QString& File);
    // The folder file dialogs start in: that of the last project file read or written, else the
    // planner's documents folder, else the home folder; never the folder the planner was started in.
    QString ProjectFolder() const;

    // A settings file was damaged: its readable settings were kept and the file moved aside. The
    // planner is told once which settings were lost, through the library's message.
    void RegistryDamaged(const TRegistryDamage& Damage) const;

    // The update launcher in the installation folder (the program's own folder when none is set).
    static QString UpdateLauncherPath(const QString& InstallDir, const QString& ProgramDir);

    // The country whose load page the project gets; a stored value outside the five countries is
    // corrected to Germany.
    static TLand LoadPageLand(const TProjektInfos& Infos);
    // The hanger-bolt tab belongs to the coverings fastened with hanger bolts.
    static bool StockschraubenVisible(TDachdeckung Deckung);

    std::function<void()> OnStateChanged;
    std::function<void(bool Busy)> OnBusy;
    std::function<void()> OnReCalculate;
    // A value the editor cannot take over (the error dialog with instruction and message).
    std::function<void(const QString& Instruction, const QString& Message)> OnInputError;

private:
    void WirePage(int Index, TPageHooks& Page);
    void Notify(int Index) const;
    // Fits the page's drawings; the page fits them again once its views have their final size,
    // before they draw: a click on the tab draws each view once.
    void ZoomAll(int Index) const;
    // The exposed site's orography factor as its page computes it (with the building height).
    void RecalcTopographieBeiwert() const;
    void ClearKonfigurationen() const;
    void SetShown(int Index, bool Shown);
    // A page shows or hides its own tab (results and bill of materials, by their configurations).
    void ShowTab(int Index, bool Shown);
    void SetActive(int Index);
    void KeepActiveVisible();
    void CommitMargin(TMainDimension Dimension, double ValueM);
    int VisibleFrom(int Index, int Step) const;
    void UpdateButtons();
    void StateChanged() const;
    QString Text(std::int32_t Id) const;

    TProjectData* FProject = nullptr;
    const TLangList* FTexts = nullptr;
    bool FIsLocal = false;
    TLanguageselect FLanguage = lsdeu;
    bool FChanged = false;
    bool FInserting = false;
    std::array<TPageHooks*, MainPageCount> FPages{};
    std::array<bool, MainPageCount> FAvailable{};
    std::array<bool, MainPageCount> FShown{};
    int FActive = -1;
    bool FNextEnabled = false;
    bool FBackEnabled = false;
    QString FStatusText;
    QString FFileName;
    QString FProjectFolder;
};
