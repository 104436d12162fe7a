#pragma once

// The planner's main window: the toolbar with its actions, the page control with one tab sheet per
// working step, the Next and Back arrows with the status line between them. It owns the project and
// the language-text list and embeds the pages the page catalogue can create. Its decisions are
// those of TMainPresenter; the window mirrors them.

#include "LibrarySettings.h"
#include "MainPresenter.h"
#include "Registry.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QEventLoop;
class QThread;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class TEffectBtn;
class TMainIntEdit;
class TMainPage;
class TPageCatalogue;
class TProjectData;

class TTalbrixSolarMainForm : public QMainWindow
{
public:
    explicit TTalbrixSolarMainForm(const TPageCatalogue& Catalogue, QWidget* Owner = nullptr);
    ~TTalbrixSolarMainForm() override;

    bool IsLocal() const { return FPresenter.IsLocal(); }
    void SetIsLocal(bool Value) { FPresenter.SetIsLocal(Value); }
    // The values of a new project, then the pages.
    void SetStartParameter();
    // The language stored for the user (German when none is stored).
    void Init();
    // Shows the window and returns when it is closed.
    void ShowModal();

    void InsertFormModule();
    void DestroyFormModule();
    void ExecuteLanguage(TLanguageselect Language);
    // The country of the load standard (the project's loads start anew for it).
    void ExecuteLand(TLand Land);
    // Lays the in-place editor over Pos (client coordinates) with a value in metres and the range
    // it takes; leaving it commits through the handler of Dimension.
    void ShowMainValEdit(const QPoint& Pos, double ValueM, double MinM, double MaxM,
                         TMainDimension Dimension);
    // The same for a page or view inside the main window, at the pointer: the editor is hidden, and
    // shown again when Visible. Nothing outside a main window.
    static void ShowValEditAtPointer(QWidget* From, bool Visible, double ValueM, double MinM, double MaxM,
                                     TMainDimension Dimension);
    void LoadResourceStrings();
    // Project files. New and Open ask to save unsaved changes first (Yes saves, and goes on only
    // when that worked); Save answers whether the project was written.
    void actNewExecute();
    void actOpenExecute();
    bool actSaveExecute();
    // Whether the window may close (asks to save unsaved changes).
    bool CloseQuery();
    bool OpenFile(const QString& FileName);
    bool SaveFile(const QString& FileName);
    // The calculation: checks the inputs, then runs the server off the user-interface thread; the
    // configurations are taken over when it returns.
    void actCalcExecute();
    bool CheckInputs();
    bool Calculating() const { return static_cast<bool>(FCalcThread); }
    void actInternetUpdateExecute();
    void actAboutExecute();
    void actNextTabExecute();
    void actPrevTabExecute();

    TMainPresenter& Presenter() { return FPresenter; }
    TProjectData& ProjectData() { return *FProjectData; }
    TLangList& LangList() { return *FLangList; }
    TMainPage* Page(int Index) const;
    // The tab sheet of a page index; its tab exists only while the page can be created.
    QWidget* TabSheet(int Index) const { return FTabSheets[static_cast<size_t>(Index)]; }
    int TabOfPage(int Index) const;
    // The caption of the page's tab: its language text, or its German name before the texts load.
    QString PageCaption(int Page) const;

    // The planner's questions and messages (the planner's own dialog unless replaced): an answer of
    // TModalResult. Without an instruction only the message is shown.
    std::function<int(const QString& Instruction, const QString& Message, TMsgDlgType Type,
                      TMsgDlgButtons Buttons)>
        Ask;
    // The file dialogs; an empty name is a cancelled dialog.
    std::function<QString()> ChooseOpenFile;
    std::function<QString()> ChooseSaveFile;

    // Components, reachable as a form's are.
    QToolBar* tbMain = nullptr;
    QTabWidget* pcMain = nullptr;
    TEffectBtn* btnNext = nullptr;
    TEffectBtn* btnBack = nullptr;
    QLabel* lblNext = nullptr;
    QLabel* lblBack = nullptr;
    QLabel* reStatus = nullptr;
    QLabel* lblSprache = nullptr;
    QLabel* lblLand = nullptr;
    QToolButton* tbtnLanguage = nullptr;
    QToolButton* tbtnLand = nullptr;
    QWidget* pnlToolBarRight = nullptr;
    QLabel* StatusLinePanel = nullptr;
    TMainIntEdit* Mainintedit = nullptr;
    QMenu* PopupMenuLanguage = nullptr;
    QMenu* PopupMenuLand = nullptr;
    QAction* actExit = nullptr;
    QAction* actNew = nullptr;
    QAction* actOpen = nullptr;
    QAction* actSave = nullptr;
    QAction* actAbout = nullptr;
    QAction* actCalc = nullptr;
    QAction* actInternetUpdate = nullptr;
    QAction* actLangDEU = nullptr;
    QAction* actLangENG = nullptr;
    QAction* actLangFRA = nullptr;
    QAction* actLangESP = nullptr;
    QAction* actLangITA = nullptr;
    QAction* actLangGRE = nullptr;
    QAction* actLandDE = nullptr;
    QAction* actLandES = nullptr;
    QAction* actLandFR = nullptr;
    QAction* actLandGR = nullptr;
    QAction* actLandIT = nullptr;
    QAction* actLandGB = nullptr;
    QAction* actNextTab = nullptr;
    QAction* actPrevTab = nullptr;

protected:
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateActions();
    void CreateLayout();
    QWidget* CreateToolBarPanel(QLabel*& Label, QToolButton*& Button, QMenu* Menu);
    QWidget* CreateNavigation();
    void InsertPage(TMainPageIndex Index, TLand Land = D);
    void InsertFormLasten();
    void FreePage(TMainPageIndex Index);
    void RebuildTabs();
    void SyncFromPresenter();
    void SyncPrintPreview();
    void LoadPageTexts();
    void MainValEditExit();
    // Closes the in-place editor without committing what it holds.
    void CancelMainValEdit();
    bool AskToSave();
    void ReplaceProject(std::unique_ptr<TProjectData> Project);
    void FinishCalculation(const QByteArray& Result, const QString& Error);
    void SetInputsEnabled(bool Enabled);
    QString Text(std::int32_t Id) const;
    TPageContext Context() const;
    QAction* LanguageAction(TLanguageselect Language) const;
    QAction* LandAction(TLand Land) const;
    // Numbers and dates in the notation of the shown texts on every page and in every dialog,
    // whatever locale the process runs in.
    void FollowTextLocale();

    // The process's default locale, back when the window goes.
    const QLocale FProcessLocale;
    const TPageCatalogue& FCatalogue;
    std::unique_ptr<TProjectData> FProjectData;
    std::unique_ptr<TLangList> FLangList;
    TMainPresenter FPresenter;
    Registry::TDamageHandler FSavedDamageHandler;
    std::array<QWidget*, MainPageCount> FTabSheets{};
    std::array<std::unique_ptr<TMainPage>, MainPageCount> FPages;
    QWidget* FSheetStore = nullptr;
    QEventLoop* FModalLoop = nullptr;
    bool FSyncing = false;
    TMainDimension FEditDimension = mdNone;
    std::unique_ptr<QThread> FCalcThread;
};

// The open main window, through which other windows of the planner reach it; none while closed.
extern TTalbrixSolarMainForm* TalbrixSolarMainForm;
