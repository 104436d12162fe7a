/*
 * Keeps the state of the main window apart from its widgets: which tabs exist and show, the active
 * page, the Next and Back buttons, the status line and the changed flag. SetPage connects a page's
 * events to handlers here; these update the project, then tell the dependent pages through their
 * hooks, and the window learns of the new state through OnStateChanged. Project data has to be
 * changed before the pages showing it are notified, and the status line is rebuilt near the end.
 * While FInserting is set, change events of the pages are ignored.
 */
#include "MainPresenter.h"

#include "LastenAbleitung.h"
#include "LibrarySettings.h"
#include "MainStatus.h"
#include "ModulMargins.h"
#include "Orografie.h"
#include "ProjectData.h"
#include "Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
constexpr std::int32_t TextProgrammTitel = 100151;
constexpr std::int32_t TextUnbenannt = 100147;

// Decides whether the print preview has anything to show; an empty list counts as no selection.
bool AnyKonfigurationSelected(const TProjectData& Project)
{
    const TKonfigurationen konfigurationen = Project.getKonfigurationen();
    for (int i = 0; i < konfigurationen.Count(); ++i)
        if (konfigurationen.getItem(i).GetSelected())
            return true;
    return false;
}
} // namespace

// The bolt and preview tabs depend on the project, so they stay hidden until PagesInserted has
// looked at it. True for the others does not show them yet, since TabVisible also asks HasTab.
TMainPresenter::TMainPresenter()
{
    FShown.fill(true);
    FShown[piStockschrauben] = false;
    FShown[piDruckvorschau] = false;
}

void TMainPresenter::SetChanged(bool Value)
{
    FChanged = Value;
    StateChanged();
}

// A null Page takes the page out again. The connected events hold this presenter's address, so it
// must outlive the pages that raise them.
void TMainPresenter::SetPage(int Index, TPageHooks* Page)
{
    if (Index < 0 || Index >= MainPageCount)
        return;
    FPages[Index] = Page;
    if (Page)
        WirePage(Index, *Page);
}

TPageHooks* TMainPresenter::Page(int Index) const
{
    return Index >= 0 && Index < MainPageCount ? FPages[Index] : nullptr;
}

// Lets a tab count as present while it has no page object. The active page and the buttons are not
// adjusted here; PagesChanged does that.
void TMainPresenter::SetTabAvailable(int Index, bool Available)
{
    if (Index >= 0 && Index < MainPageCount)
        FAvailable[Index] = Available;
}

bool TMainPresenter::HasTab(int Index) const
{
    return Index >= 0 && Index < MainPageCount && (FPages[Index] || FAvailable[Index]);
}

// HasTab checks the range first, so FShown is not read with an index such as -1.
bool TMainPresenter::TabVisible(int Index) const
{
    return HasTab(Index) && FShown[Index];
}

void TMainPresenter::WirePage(int Index, TPageHooks& Page)
{
    Page.OnIsBusy = [this] {
        if (OnBusy)
            OnBusy(true);
    };
    Page.OnIsReady = [this] {
        if (OnBusy)
            OnBusy(false);
    };
    // A page setting itself up changes nothing the planner did: its events are not handled then.
    const auto handler = [this](void (TMainPresenter::*Handle)()) {
        // FInserting is read when the event arrives, not when the page is connected, so one
        // connection serves both set-up and later work.
        return [this, Handle] {
            if (!FInserting)
                (this->*Handle)();
        };
    };
    switch (Index) {
    case piProjektdaten:
        Page.OnParameterChanged = handler(&TMainPresenter::NotifyChange);
        Page.OnAuthorChanged = [this](const QString& Ersteller) {
            if (!FInserting)
                AuthorChanged(Ersteller);
        };
        break;
    case piHausdaten:
        Page.OnParameterChanged = handler(&TMainPresenter::HausParameterChanged);
        // A house change throws the module layout away: the planner is asked before it is stored.
        Page.OnConfirmChange = [this] { return FInserting || MayClearPlanung(); };
        break;
    case piStockschrauben: Page.OnPlanungCleared = handler(&TMainPresenter::PlanungCleared); break;
    case piLastdaten: Page.OnParameterChanged = handler(&TMainPresenter::LastParameterChanged); break;
    case piPVPlanung:
        Page.OnPlanungCleared = handler(&TMainPresenter::PlanungCleared);
        Page.OnModuleWurdenEntfernt = handler(&TMainPresenter::ShowHintModuleWurdenEntfernt);
        Page.OnPlanungChanged = handler(&TMainPresenter::ShowModulInfos);
        break;
    case piErgebnis:
        Page.OnKonfigurationChanged = handler(&TMainPresenter::KonfigurationChanged);
        // Not held back by FInserting: the page may show or hide its tab while it is being set up.
        Page.OnTabVisible = [this](bool Visible) { ShowTab(piErgebnis, Visible); };
        Page.OnReCalculate = [this] {
            if (OnReCalculate && !FInserting)
                OnReCalculate();
        };
        break;
    case piMaterialliste:
        // The page decides its tab also while it sets itself up; a typed article changes the project.
        Page.OnTabVisible = [this](bool Visible) { ShowTab(piMaterialliste, Visible); };
        Page.OnParameterChanged = [this] {
            if (!FInserting)
                SetChanged(true);
        };
        break;
    default: break;
    }
}

// With no active page UpdateButtons turns both buttons off, so the index has to be reset first.
void TMainPresenter::LeaveActivePage()
{
    SetActive(-1);
    UpdateButtons();
    StateChanged();
}

void TMainPresenter::PagesInserted()
{
    if (FProject) {
        // The flags are set directly, not through SetShown, which would pick another active page
        // and update the buttons after each one. The first visible page is chosen once, when all
        // flags are final.
        FShown[piExponiert] = FProject->getLastparameter().GetIsExponiert();
        FShown[piStockschrauben] = StockschraubenVisible(FProject->getHausparameter().GetDachdeckung());
        FShown[piDruckvorschau] = AnyKonfigurationSelected(*FProject);
    }
    FActive = -1;
    SetActive(VisibleFrom(piProjektdaten, 1));
    UpdateButtons();
    ShowModulInfos();
}

TMainPresenter::TNextResult TMainPresenter::Next()
{
    // Leaving the planning page takes a calculation, which is left to the caller. The active page
    // stays, and both buttons are off until a later UpdateButtons.
    if (FActive == piPVPlanung) {
        FNextEnabled = false;
        FBackEnabled = false;
        StateChanged();
        return nrCalculate;
    }
    // Hidden tabs are skipped: with piExponiert hidden, Next goes from piLastdaten (3) straight to
    // piPVPlanung (5).
    const int next = VisibleFrom(FActive + 1, 1);
    if (next < 0) {
        // Past the last visible page the window stays where it is.
        RepaintActiveTabSheet();
        return nrStayed;
    }
    SetActive(next);
    RepaintActiveTabSheet();
    ShowModulInfos();
    return nrMoved;
}

void TMainPresenter::Back()
{
    // On the first visible page this gives -1; the page then stays and is only refreshed.
    const int previous = VisibleFrom(FActive - 1, -1);
    if (previous >= 0)
        SetActive(previous);
    RepaintActiveTabSheet();
    ShowModulInfos();
}

void TMainPresenter::TabClicked(int Index)
{
    if (!TabVisible(Index))
        return;
    SetActive(Index);
    RepaintActiveTabSheet();
    ShowModulInfos();
}

// The button flags are brought up to date before StateChanged, because the window is told there to
// take over the new state.
void TMainPresenter::RepaintActiveTabSheet()
{
    if (FActive == piPVPlanung || FActive == piHausdaten)
        ZoomAll(FActive);
    UpdateButtons();
    StateChanged();
}

// Sets the two flags without reporting them; callers follow with StateChanged, directly or through
// ShowModulInfos.
void TMainPresenter::UpdateButtons()
{
    if (FActive < 0) {
        FNextEnabled = false;
        FBackEnabled = false;
        return;
    }
    FBackEnabled = FActive != piProjektdaten && VisibleFrom(FActive - 1, -1) >= 0;
    // Next starts the calculation here, so it is on even when no later tab is visible. On the
    // results page of a simple calculation it depends on the print preview alone, even if a tab
    // between the two is visible.
    if (FActive == piPVPlanung)
        FNextEnabled = true;
    else if (FActive == piErgebnis && FProject && FProject->getPlanungsparameter().GetIsSimpleCalculation())
        FNextEnabled = TabVisible(piDruckvorschau);
    else
        FNextEnabled = VisibleFrom(FActive + 1, 1) >= 0;
}

void TMainPresenter::NotifyChange()
{
    FChanged = true;
    ShowModulInfos();
}

// Overwrites the status line on every call, so a hint that should stay readable has to be set
// afterwards. An open step counts only while the planning page is active; without a project the
// line is empty.
void TMainPresenter::ShowModulInfos()
{
    // What the planner is to do next says more than a module count the planning page does not show.
    const QString schritt = FActive == piPVPlanung ? OffenerSchritt() : QString();
    if (!schritt.isEmpty())
        FStatusText = schritt;
    else
        FStatusText = FProject ? MainStatus::ModulInfos(FActive, *FProject, FTexts) : QString();
    StateChanged();
}

QString TMainPresenter::OffenerSchritt() const
{
    const TPageHooks* planung = Page(piPVPlanung);
    return planung ? planung->OffenerSchritt() : QString();
}

// Carries a changed house through everything that depends on it. The loads are written into the
// project before the load page is told, so the page reads the new ones. ClearPlanung does not ask;
// the planner was asked earlier, through OnConfirmChange or the Confirm of CommitDimension.
void TMainPresenter::HausParameterChanged()
{
    ZoomAll(piHausdaten);
    if (FProject)
        SetShown(piStockschrauben, StockschraubenVisible(FProject->getHausparameter().GetDachdeckung()));
    if (TPageHooks* stockschrauben = Page(piStockschrauben))
        stockschrauben->HausParameterChanged();
    // The loads follow the changed roof whether or not the load page exists; the page shows them.
    if (FProject)
        LastenAbleitung::Schreiben(*FProject);
    if (TPageHooks* lasten = Page(piLastdaten))
        lasten->UpdateLasten();
    if (TPageHooks* planung = Page(piPVPlanung))
        planung->ClearPlanung();
    // The building height enters the orography factor of an exposed site.
    RecalcTopographieBeiwert();
    NotifyChange();
}

// Does nothing for a site that is not exposed, which leaves the 1.0 set by LastParameterChanged in
// place. It is const because it changes the project, not the presenter.
void TMainPresenter::RecalcTopographieBeiwert() const
{
    if (!FProject || !FProject->getLastparameter().GetIsExponiert())
        return;
    Orografie::RecalcTopographieBeiwert(FProject->getExponierteLage(),
                                        FProject->getHausparameter().GetGebaeudehoehe());
    Notify(piExponiert);
}

// Without a planning page there is nobody to ask, and the change may go ahead.
bool TMainPresenter::MayClearPlanung() const
{
    TPageHooks* planung = Page(piPVPlanung);
    return !planung || planung->MayClearPlanung();
}

void TMainPresenter::LastParameterChanged()
{
    if (FProject) {
        const bool exponiert = FProject->getLastparameter().GetIsExponiert();
        SetShown(piExponiert, exponiert);
        // Off: no orography; on again: the factor of the stored site, never the 1.0 of "off".
        if (!exponiert)
            FProject->getExponierteLage().SetTopographieBeiwert(1.0);
        RecalcTopographieBeiwert();
    }
    Notify(piPVPlanung);
    // The configurations go before the result pages are notified, so those pages read an empty
    // list instead of results for the old loads.
    ClearKonfigurationen();
    Notify(piErgebnis);
    Notify(piKonstruktion);
    Notify(piMaterialliste);
    SetShown(piDruckvorschau, false);
    NotifyChange();
}

// Drops what was calculated from the module layout, not the layout itself, and does not notify the
// planning page; a caller that needs that page redrawn does so itself, as CommitMargin does.
void TMainPresenter::PlanungCleared()
{
    ClearKonfigurationen();
    Notify(piErgebnis);
    Notify(piMaterialliste);
    Notify(piKonstruktion);
    SetShown(piDruckvorschau, false);
    NotifyChange();
}

void TMainPresenter::KonfigurationChanged()
{
    Notify(piKonstruktion);
    Notify(piMaterialliste);
    // No project counts as no selection. If the preview was the active page, SetShown also moves
    // to another one.
    SetShown(piDruckvorschau, FProject && AnyKonfigurationSelected(*FProject));
    RepaintActiveTabSheet();
    // Results follow from what the planner entered: calculating and choosing one changes nothing
    // that closing the project would lose.
    ShowModulInfos();
}

void TMainPresenter::AuthorChanged(const QString& Ersteller)
{
    if (!FProject)
        return;
    // The same author again is not a change, so a page that merely repeats the stored name does
    // not mark the project as changed.
    const TProjektInfos infos = FProject->getProjectInfos();
    if (!infos || infos.GetErsteller() == Ersteller)
        return;
    infos.SetErsteller(Ersteller);
    // Unlike the first planner, an edited author counts as a change, so closing offers to save it.
    NotifyChange();
}

void TMainPresenter::ShowHintModuleWurdenEntfernt()
{
    FStatusText = QStringLiteral(
        "Es wurden Module erkannt, die nicht über mehr als einen Sparren verlegt werden konnten.");
    StateChanged();
}

// Entry point for the in-place editor: margins go to the planning, all other dimensions to the
// house. A null project ends here, so CommitMargin can use FProject without a check.
void TMainPresenter::CommitDimension(TMainDimension Dimension, double ValueM)
{
    if (!FProject || Dimension == mdNone)
        return;
    if (MainDimensions::IsMargin(Dimension)) {
        CommitMargin(Dimension, ValueM);
        return;
    }
    std::vector<MainDimensions::TRefresh> refresh;
    const MainDimensions::TResult result = MainDimensions::CommitHaus(
        Dimension, ValueM, FProject->getHausparameter(), refresh, [this] { return MayClearPlanung(); });
    // The refreshes are shown before the result is looked at, because a refused or declined verge
    // length also lists one: the old value the edit has to return to.
    TPageHooks* haus = Page(piHausdaten);
    if (haus)
        for (const MainDimensions::TRefresh& r : refresh)
            haus->RefreshEdit(r.Edit, r.Value);
    if (result == MainDimensions::crRefused && OnInputError)
        OnInputError(Text(100057), Text(100058));
    if (result != MainDimensions::crWritten)
        return;
    // The house page redraws and raises its change event, which reaches HausParameterChanged.
    if (haus)
        haus->NotifyChange();
    else
        HausParameterChanged();
}

void TMainPresenter::CommitMargin(TMainDimension Dimension, double ValueM)
{
    // Without a planning page the selection is the default one, with -1 for both string and field.
    TPageHooks* planung = Page(piPVPlanung);
    const ModulMargins::TResult result = ModulMargins::Commit(
        Dimension, ValueM, FProject->getHausparameter(), FProject->getPlanungsparameter(),
        planung ? planung->ModulSelection() : TModulSelection());
    if (result == ModulMargins::mrUnchanged)
        return;
    // The planning page is told here because PlanungCleared notifies only the pages that show
    // results.
    Notify(piPVPlanung);
    PlanungCleared();
    // After the status line was refreshed, so that the hint stays readable.
    if (result == ModulMargins::mrModuleEntfernt)
        ShowHintModuleWurdenEntfernt();
}

// Only the lowest byte names the language: 0x0102 is read as 2. A number above lsita returns false
// and leaves Language as the caller set it.
bool TMainPresenter::StoredLanguage(std::int32_t Stored, TLanguageselect& Language)
{
    const int lowest = Stored & 0xFF;
    if (lowest > lsita)
        return false;
    Language = static_cast<TLanguageselect>(lowest);
    return true;
}

// Every language other than English falls back to the German texts.
TLanguageselect TMainPresenter::TextTable(TLanguageselect Language)
{
    return Language == lseng ? lseng : lsdeu;
}

void TMainPresenter::RegistryDamaged(const TRegistryDamage& Damage) const
{
    // A damaged file can name many lines; the first ones tell the planner what to look at again.
    constexpr qsizetype Shown = 20;
    const bool english = TextTable(FLanguage) == lseng;
    // With 23 lost settings, 20 are listed and the line "... and 3 more" follows; a shorter list
    // is taken whole.
    QString lost = QStringLiteral("\n- ") + Damage.Lost.mid(0, Shown).join(QStringLiteral("\n- "));
    if (Damage.Lost.size() > Shown)
        lost += (english ? QStringLiteral("\n... and %1 more") : QStringLiteral("\n... und %1 weitere"))
                    .arg(Damage.Lost.size() - Shown);
    const QString text =
        english ? QStringLiteral("The settings file %1 was damaged and has been kept as %2. Its readable "
                                 "settings remain; these settings were lost and have their defaults again:%3")
                : QStringLiteral("Die Einstellungsdatei %1 war beschädigt und wurde als %2 beiseitegelegt. "
                                 "Ihre lesbaren Einstellungen bleiben erhalten; diese Einstellungen gingen "
                                 "verloren und haben wieder ihre Vorgabe:%3");
    // The three values go in with a single arg call, so a "%1" inside a path or a setting's name
    // is not mistaken for a placeholder.
    UniObject::ShowLibraryMessage(text.arg(QDir::toNativeSeparators(Damage.FileName),
                                           QDir::toNativeSeparators(Damage.DamagedFile), lost),
                                  mtWarning, {mbOK}, 0);
}

// True when a change of country would cost something: a calculated configuration, or snow or wind
// loads marked valid. It only answers; ChangeLand itself does not ask.
bool TMainPresenter::LandChangeLosesWork() const
{
    if (!FProject)
        return false;
    const TLastParameterBase lasten = FProject->getLastparameter<TLastParameterBase>();
    return FProject->getKonfigurationen().Count() > 0 || lasten.GetIsSchneeLastValid()
           || lasten.GetIsWindLastValid();
}

bool TMainPresenter::ChangeLand(TLand Land)
{
    if (!FProject)
        return false;
    const TProjektInfos infos = FProject->getProjectInfos();
    const TLand alt = LoadPageLand(infos);
    if (alt == Land)
        return false;
    // The project is switched first; PlanungCleared then drops the configurations, tells the
    // result pages and marks the project as changed. Choosing the current country returns false
    // before any of this.
    LastenAbleitung::LandWechseln(*FProject, Land);
    PlanungCleared();
    return true;
}

void TMainPresenter::SetFileName(const QString& FileName)
{
    FFileName = FileName;
    StateChanged();
}

void TMainPresenter::SetProjectFile(const QString& File)
{
    const QFileInfo info(File);
    // Set before SetFileName, whose StateChanged then reports folder and name together.
    FProjectFolder = info.absolutePath();
    SetFileName(info.fileName());
}

QString TMainPresenter::ProjectFolder() const
{
    // Tested on each call, since the folder may have disappeared since the project was opened.
    // Next comes the documents folder, and the home folder if that does not exist either.
    if (!FProjectFolder.isEmpty() && QFileInfo(FProjectFolder).isDir())
        return FProjectFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString TMainPresenter::UntitledFileName() const
{
    return Text(TextUnbenannt) + QStringLiteral(".tbs");
}

QString TMainPresenter::Caption() const
{
    return Text(TextProgrammTitel) + QStringLiteral(" - ") + FFileName;
}

QString TMainPresenter::UpdateLauncherPath(const QString& InstallDir, const QString& ProgramDir)
{
    return QDir(InstallDir.isEmpty() ? ProgramDir : InstallDir).filePath(QStringLiteral("Upvance"));
}

// Reading can also write: a stored value above GB is replaced by D in the project, without marking
// it as changed. The test relies on the enum order. Null Infos gives D and writes nothing.
TLand TMainPresenter::LoadPageLand(const TProjektInfos& Infos)
{
    if (!Infos)
        return D;
    const TLand land = Infos.GetLand();
    if (land <= GB)
        return land;
    Infos.SetLand(D);
    return D;
}

bool TMainPresenter::StockschraubenVisible(TDachdeckung Deckung)
{
    return Deckung == ddWelleternit || Deckung == ddTrapez || Deckung == ddSandwich;
}

// A page that does not exist is skipped, so the handlers can name any page without checking first.
void TMainPresenter::Notify(int Index) const
{
    if (TPageHooks* page = Page(Index))
        page->NotifyChange();
}

void TMainPresenter::ZoomAll(int Index) const
{
    if (TPageHooks* page = Page(Index))
        page->ZoomAll();
}

// Does not tell any page; callers notify the result pages afterwards.
void TMainPresenter::ClearKonfigurationen() const
{
    if (!FProject)
        return;
    if (TUniversalList* list = FProject->getKonfigurationen().List())
        list->Clear();
}

// SetShown with a report to the window, for single events of a page. Handlers that go on to other
// steps use SetShown and report once at the end.
void TMainPresenter::ShowTab(int Index, bool Shown)
{
    SetShown(Index, Shown);
    StateChanged();
}

// Index is not checked, so it must be a valid page index. The active page is settled before the
// buttons, which depend on it.
void TMainPresenter::SetShown(int Index, bool Shown)
{
    FShown[Index] = Shown;
    KeepActiveVisible();
    UpdateButtons();
}

void TMainPresenter::KeepActiveVisible()
{
    if (FActive < 0 || TabVisible(FActive))
        return;
    // The active tab disappeared: the next visible page takes over, else the one before.
    int other = VisibleFrom(FActive + 1, 1);
    if (other < 0)
        other = VisibleFrom(FActive - 1, -1);
    // When piDruckvorschau, the last page, disappears while active, the search forward finds
    // nothing and the one backward gives, say, piKonstruktion. With no visible page left this sets
    // -1.
    SetActive(other);
}

// For tabs that come or go later: unlike PagesInserted it keeps the active page as long as that is
// still visible, and does not read the tab flags from the project again.
void TMainPresenter::PagesChanged()
{
    if (FActive < 0)
        SetActive(VisibleFrom(0, 1));
    KeepActiveVisible();
    UpdateButtons();
    ShowModulInfos();
}

void TMainPresenter::SetActive(int Index)
{
    FActive = Index;
}

// Index itself is tested too, so callers start one beyond the active page. A start outside the
// range, such as -1 or MainPageCount, gives -1 at once. Step must be 1 or -1; with 0 a hidden tab
// would be tested forever.
int TMainPresenter::VisibleFrom(int Index, int Step) const
{
    for (int i = Index; i >= 0 && i < MainPageCount; i += Step)
        if (TabVisible(i))
            return i;
    return -1;
}

void TMainPresenter::StateChanged() const
{
    if (OnStateChanged)
        OnStateChanged();
}

// Without a text list every text is empty, so a caption then consists only of the separator and
// the file name.
QString TMainPresenter::Text(std::int32_t Id) const
{
    return FTexts ? FTexts->getRes(Id) : QString();
}
