/*
 * Runs the planner's main window, which owns the project, the text list and the pages and leaves
 * decisions on tabs, language and country to FPresenter. Actions and tab clicks go to the
 * presenter; its OnStateChanged leads back to SyncFromPresenter, which brings tabs, buttons and
 * title in line. The expected order is construction, SetStartParameter, Init, ShowModal. Pages
 * hold a plain pointer to the project, so they are freed before it is replaced. A calculation runs
 * on a worker thread with copied input while the project's inputs are locked, and its result is
 * taken over on the window's thread.
 */
#include "TalbrixSolarMainForm.h"

#include "AboutForm.h"
#include "CalcClient.h"
#include "CalcInputs.h"
#include "EffectBtn.h"
#include "FelderAufFlaeche.h"
#include "FileDialogColumns.h"
#include "KonfigurationenForm.h"
#include "ListImage.h"
#include "MainFormPictures.h"
#include "MainIntEdit.h"
#include "MainPage.h"
#include "OmnuDialog.h"
#include "PageCatalogue.h"
#include "PlannerLocale.h"
#include "ProjectData.h"
#include "ProjectDefaults.h"
#include "Registry.h"
#include "RemoteFailure.h"
#include "SolarCalculation.h"
#include "WebConnection.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QOpenGLWidget>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWheelEvent>

// Set by the constructor; the destructor clears it only while it still names that window, so a
// window created later keeps its entry.
TTalbrixSolarMainForm* TalbrixSolarMainForm = nullptr;

namespace {
// Used below two roots: the user's language under HKEY_CURRENT_USER and the installation folder
// under HKEY_LOCAL_MACHINE.
const QString RegistryKey = QStringLiteral("Software\\Talbrix Solar");
// The toolbar's language, country and filler panels: white text on a light steel blue.
const QString PanelStyle = QStringLiteral("background-color: rgb(176, 178, 205); color: white;");

// clang-format off
struct TSheet { const char* Name; const char* Caption; std::int32_t Text; };
// Indexed by page index, so the rows must keep the order of TMainPageIndex. Caption serves while
// no texts are loaded; a Text of 0 means the page has no entry in the text list and keeps its
// caption in every language.
const TSheet Sheets[MainPageCount] = {
    {"tsProjektdaten", "Projektdaten", 100123},   {"tsHausdaten", "Hausparameter", 100061},
    {"tsStockschrauben", "Solarbefestiger", 100348}, {"tsLastdaten", "Lastdaten", 100153},
    {"tsExponiert", "exponierte Lage", 100083},   {"tsPVPlanung", "PV-Planung", 100154},
    {"tsErgebnis", "Ergebnis", 100155},           {"tsMaterialliste", "Materialliste", 100156},
    {"tsKonstruktion", "Konstruktion", 0},        {"tsDruckvorschau", "Druckvorschau", 100157},
};
// The pages in the order they are inserted and freed.
constexpr TMainPageIndex InsertOrder[] = {piProjektdaten, piExponiert, piPVPlanung, piKonstruktion, piHausdaten,
                                          piStockschrauben, piLastdaten, piErgebnis, piMaterialliste};
// Names the print preview as well, which InsertOrder leaves out because SyncPrintPreview makes it
// on demand. Freeing a page that was never made does nothing harmful, so the whole list can be run
// at any time.
constexpr TMainPageIndex FreeOrder[] = {piProjektdaten, piExponiert, piPVPlanung, piKonstruktion, piStockschrauben,
                                        piHausdaten, piLastdaten, piErgebnis, piMaterialliste, piDruckvorschau};
// The pages whose texts a language change reloads, in this order.
constexpr TMainPageIndex TextOrder[] = {piProjektdaten, piHausdaten, piLastdaten, piExponiert, piPVPlanung,
                                        piErgebnis, piStockschrauben, piMaterialliste};
// clang-format on

QAction* NewAction(QObject* Owner, const char* Name, int Image)
{
    auto* action = new QAction(Owner); // owned by the window
    action->setObjectName(QString::fromLatin1(Name));
    // An Image of -1 gives an action without an icon, as for the two tab steps.
    if (Image >= 0)
        action->setIcon(MainFormPictures::ToolIcon(Image));
    // An action without a handler stays disabled, as the class library's actions did.
    action->setEnabled(false);
    return action;
}

// Runs an action's handler; a failure is shown, never thrown through the event loop.
template <class Handler> void Bind(QAction* Action, QObject* Context, Handler&& Run)
{
    // Binding is what enables an action. Context is the receiver, so the connection ends with the
    // window and the handler cannot run on a destroyed one.
    Action->setEnabled(true);
    QObject::connect(Action, &QAction::triggered, Context, [Run = std::forward<Handler>(Run)] {
        try {
            Run();
        } catch (const std::exception& e) {
            const auto* error = dynamic_cast<const Exception*>(&e);
            UniObject::ShowLibraryMessage(error ? error->Message() : QString::fromLocal8Bit(e.what()),
                                          mtError, {mbOK}, 0);
        }
    });
}
} // namespace

// The order of the steps counts: the actions must exist before CreateLayout puts them into toolbar
// and menus, and the widgets must exist before OnStateChanged is set, because SyncFromPresenter
// touches them. The pages come later, with SetStartParameter.
TTalbrixSolarMainForm::TTalbrixSolarMainForm(const TPageCatalogue& Catalogue, QWidget* Owner)
    : QMainWindow(Owner)
    , FCatalogue(Catalogue)
    , FProjectData(std::make_unique<TProjectData>())
    , FLangList(std::make_unique<TLangList>())
{
    setObjectName(QStringLiteral("TalbrixSolarMainForm"));
    TalbrixSolarMainForm = this;
    TFileDialogColumns::Install();
    // The dialogs' text list is shared by the process and only borrowed from this window, so the
    // destructor takes it back before the list goes.
    OmnuDialog::SetTextList(FLangList.get());
    FPresenter.SetProject(FProjectData.get());
    FPresenter.SetTexts(FLangList.get());
    // German, as the window's own texts, until a language is chosen.
    FollowTextLocale();

    CreateActions();
    CreateLayout();
    // The drawing views are GL widgets, and Qt makes a shown window's native window anew when the
    // first of them arrives, as with the first project opened: the window vanished and came back.
    // A hidden one from the start has the native window made for them before it is shown. The
    // offscreen platform hosts no GL widget, and the drawing views then make none either.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        (new QOpenGLWidget(this))->hide(); // owned by the window
    // The status bar's height is added on top, so it does not take space from the 732 pixels of
    // the rest.
    resize(1008, 732 + statusBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
        // Both sizes must be small: a 1024 x 768 screen starts maximized, a 1280 x 720 one does
        // not, as its width is above the limit.
        if (screen->size().width() <= 1024 && screen->size().height() <= 768)
            setWindowState(Qt::WindowMaximized);
    }

    // Qt stacks override cursors, so each OnBusy(true) needs its OnBusy(false); one left out would
    // keep the wait cursor for the whole application.
    FPresenter.OnBusy = [](bool Busy) {
        if (Busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    Ask = [](const QString& Instruction, const QString& Message, TMsgDlgType Type, TMsgDlgButtons Buttons) {
        if (Instruction.isEmpty())
            return OmnuDialog::ShowMessageDlg(Message, Type, Buttons);
        return OmnuDialog::ShowMessageDlgWithInstruction(Instruction, Message, Type, Buttons);
    };
    const QString filter = QStringLiteral("%1 (*.tbs)");
    // The filter text is looked up when the dialog opens, not here, so it follows a language
    // chosen in between.
    ChooseOpenFile = [this, filter] {
        return QFileDialog::getOpenFileName(this, QString(), FPresenter.ProjectFolder(),
                                            filter.arg(Text(100148)));
    };
    ChooseSaveFile = [this, filter] {
        // The dialog's own overwrite question is switched off because the name may still change:
        // "roof" becomes "roof.tbs" below, and actSaveExecute then asks about the name that is
        // really written.
        QString name = QFileDialog::getSaveFileName(this, QString(), FPresenter.ProjectFolder(),
                                                    filter.arg(Text(100148)), nullptr,
                                                    QFileDialog::DontConfirmOverwrite);
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".tbs");
        return name;
    };
    FPresenter.OnInputError = [this](const QString& Instruction, const QString& Message) {
        Ask(Instruction, Message, mtError, {mbOK});
    };
    FPresenter.OnReCalculate = [this] { actCalcExecute(); };
    FPresenter.OnStateChanged = [this] { SyncFromPresenter(); };
    // A damaged settings file may be found by any thread's change; the planner hears of it in its
    // own thread, after what it was doing.
    const QPointer<TTalbrixSolarMainForm> window(this);
    // The handler is process-wide, so the former one is kept and put back by the destructor. The
    // queued call may arrive after this window is gone, which the QPointer shows.
    FSavedDamageHandler = Registry::SetDamageHandler([window](const TRegistryDamage& Damage) {
        QMetaObject::invokeMethod(
            qApp,
            [window, Damage] {
                if (window)
                    window->FPresenter.RegistryDamaged(Damage);
            },
            Qt::QueuedConnection);
    });
    // Installed on the application because wheel and key events go to the child widget under the
    // pointer or with the focus, not to this window.
    qApp->installEventFilter(this);
    SyncFromPresenter();
}

// Takes the window apart in the reverse sense of its setup: first the worker thread and the
// callbacks that could reach into it, then the pages, then the process-wide settings it had
// borrowed.
TTalbrixSolarMainForm::~TTalbrixSolarMainForm()
{
    // closeEvent refuses while a calculation runs, but a window can be destroyed without being
    // closed. Qt does not allow a running QThread to be destroyed, so the wait blocks until the
    // worker returns.
    if (FCalcThread)
        FCalcThread->wait();
    qApp->removeEventFilter(this);
    // Freeing the pages below goes through FPresenter.SetPage; a state change reported from there
    // would otherwise update the tabs of a window being taken apart.
    FPresenter.OnStateChanged = nullptr;
    Registry::SetDamageHandler(std::move(FSavedDamageHandler));
    // Init reads this value at the next start, so the language survives even when no project was
    // saved.
    TRegistry registry(HKEY_CURRENT_USER);
    if (registry.OpenKey(RegistryKey, true))
        registry.WriteInteger(QStringLiteral("Language"), FPresenter.Language());
    DestroyFormModule();
    // Another window may have set its own list since; only the own one is withdrawn, as it dies
    // with this object.
    if (OmnuDialog::TextList() == FLangList.get())
        OmnuDialog::SetTextList(nullptr);
    if (TalbrixSolarMainForm == this)
        TalbrixSolarMainForm = nullptr;
    // FollowTextLocale changes the default locale of the whole process, which would outlast the
    // window.
    QLocale::setDefault(FProcessLocale);
}

void TTalbrixSolarMainForm::CreateActions()
{
    using namespace MainFormPictures;
    actExit = NewAction(this, "actExit", imgExit);
    actNew = NewAction(this, "actNew", imgNew);
    actOpen = NewAction(this, "actOpen", imgOpen);
    actSave = NewAction(this, "actSave", imgSave);
    actAbout = NewAction(this, "actAbout", imgAbout);
    actCalc = NewAction(this, "actCalc", imgCalc);
    actInternetUpdate = NewAction(this, "actInternetUpdate", imgUpdate);
    actLangDEU = NewAction(this, "actLangDEU", imgDE);
    actLangENG = NewAction(this, "actLangENG", imgGB);
    actLangFRA = NewAction(this, "actLangFRA", imgFR);
    actLangESP = NewAction(this, "actLangESP", imgES);
    actLangITA = NewAction(this, "actLangITA", imgIT);
    actLangGRE = NewAction(this, "actLangGRE", imgGR);
    actLandDE = NewAction(this, "actLandDE", imgDE);
    actLandES = NewAction(this, "actLandES", imgES);
    actLandFR = NewAction(this, "actLandFR", imgFR);
    actLandGR = NewAction(this, "actLandGR", imgGR);
    actLandIT = NewAction(this, "actLandIT", imgIT);
    actLandGB = NewAction(this, "actLandGB", imgGB);
    actNextTab = NewAction(this, "actNextTab", -1);
    actPrevTab = NewAction(this, "actPrevTab", -1);
    // These are only hidden. They are still added to the menus, and the three language actions
    // among them still get their handlers below.
    for (QAction* hidden : {actLangFRA, actLangGRE, actLangENG, actLandGR})
        hidden->setVisible(false);
    // The text is fixed here because LoadResourceStrings has no entry for this action; it stays
    // the same in every language.
    actLandGB->setText(QStringLiteral("Großbritannien"));

    Bind(actExit, this, [this] { close(); });
    Bind(actAbout, this, [this] { actAboutExecute(); });
    Bind(actNew, this, [this] { actNewExecute(); });
    Bind(actOpen, this, [this] { actOpenExecute(); });
    Bind(actSave, this, [this] { actSaveExecute(); });
    Bind(actCalc, this, [this] { actCalcExecute(); });
    Bind(actInternetUpdate, this, [this] { actInternetUpdateExecute(); });
    Bind(actNextTab, this, [this] { actNextTabExecute(); });
    Bind(actPrevTab, this, [this] { actPrevTabExecute(); });
    // The loop copies each language into its handler, so every action keeps its own value after
    // the loop has moved on.
    const std::pair<QAction*, TLanguageselect> languages[] = {{actLangDEU, lsdeu}, {actLangENG, lseng},
                                                              {actLangFRA, lsfra}, {actLangESP, lsesp},
                                                              {actLangITA, lsita}, {actLangGRE, lsgre}};
    for (const auto& [action, language] : languages)
        Bind(action, this, [this, language = language] { ExecuteLanguage(language); });
    // actLandGR has no row here, so it never gets a handler and stays disabled as NewAction left
    // it.
    const std::pair<QAction*, TLand> lands[] = {
        {actLandDE, D}, {actLandFR, F}, {actLandES, E}, {actLandIT, I}, {actLandGB, GB}};
    for (const auto& [action, land] : lands)
        Bind(action, this, [this, land = land] { ExecuteLand(land); });
}

// Builds a label and a menu button side by side and hands both out through the reference
// parameters, because later code changes their text, icon and tooltip. The panel has no parent
// until the caller adds it to the toolbar.
QWidget* TTalbrixSolarMainForm::CreateToolBarPanel(QLabel*& Label, QToolButton*& Button, QMenu* Menu)
{
    auto* panel = new QWidget; // owned by the toolbar once added
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(PanelStyle);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 0, 2, 0);
    Label = new QLabel(panel);
    Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Button = new QToolButton(panel);
    Button->setPopupMode(QToolButton::InstantPopup);
    Button->setMenu(Menu);
    Button->setIconSize(QSize(24, 24));
    Button->setFixedSize(44, 30);
    layout->addWidget(Label);
    layout->addWidget(Button);
    return panel;
}

QWidget* TTalbrixSolarMainForm::CreateNavigation()
{
    using namespace MainFormPictures;
    auto* navigation = new QWidget; // owned by the central widget once added
    navigation->setObjectName(QStringLiteral("pnlNavigation"));
    navigation->setFixedHeight(35);
    auto* layout = new QHBoxLayout(navigation);
    layout->setContentsMargins(4, 0, 4, 0);
    // Makes one arrow button with its four pictures, one for each state. These buttons are not
    // tied to the tab actions, so SyncFromPresenter has to enable or disable both.
    const auto arrow = [navigation](bool Forward) {
        auto* button = new TEffectBtn(navigation);
        button->setObjectName(QString::fromLatin1(Forward ? "btnNext" : "btnBack"));
        button->setFixedSize(32, 34);
        button->SetRadius(0);
        button->SetRahmenbreite(0);
        button->SetUmrahmung(false);
        button->SetColor(navigation->palette().color(QPalette::Window));
        button->SetBildNormal(Arrow(Forward, asNormal));
        button->SetBildMouseOver(Arrow(Forward, asMouseOver));
        button->SetBildDown(Arrow(Forward, asDown));
        button->SetBildNotEnabled(Arrow(Forward, asNotEnabled));
        return button;
    };
    btnBack = arrow(false);
    btnNext = arrow(true);
    btnBack->OnClick = [this] { actPrevTabExecute(); };
    btnNext->OnClick = [this] { actNextTabExecute(); };
    lblBack = new QLabel(QStringLiteral("Zurück"), navigation);
    lblNext = new QLabel(QStringLiteral("Weiter"), navigation);
    reStatus = new QLabel(navigation);
    reStatus->setObjectName(QStringLiteral("reStatus"));
    reStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Must follow setTextInteractionFlags, which in Qt gives a label with selectable text a focus
    // policy of its own. Without it a click on the status text would take the focus from an edit.
    reStatus->setFocusPolicy(Qt::NoFocus);
    QFont bold = reStatus->font();
    bold.setBold(true);
    reStatus->setFont(bold);
    layout->addWidget(btnBack);
    layout->addWidget(lblBack);
    layout->addSpacing(12);
    layout->addWidget(reStatus, 1);
    layout->addWidget(lblNext);
    layout->addWidget(btnNext);
    return navigation;
}

// Builds the window from top to bottom: toolbar and logo, page tabs, navigation row, status line.
// The in-place editor belongs to the window itself and not to a layout, since it is moved to
// wherever a dimension was clicked.
void TTalbrixSolarMainForm::CreateLayout()
{
    auto* central = new QWidget(this); // owned by the window
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget(central);
    top->setObjectName(QStringLiteral("pnlTop"));
    top->setFixedHeight(57);
    top->setAutoFillBackground(true);
    QPalette topPalette = top->palette();
    topPalette.setColor(QPalette::Window, Qt::white);
    top->setPalette(topPalette);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);

    tbMain = new QToolBar(top);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setIconSize(QSize(24, 24));
    // The toolbar is where focus is parked: saving, Enter in the in-place editor and the print
    // preview all move it here, and an edit that loses it commits its value.
    tbMain->setFocusPolicy(Qt::StrongFocus);
    tbMain->addAction(actExit);
    tbMain->addSeparator();
    tbMain->addActions({actNew, actOpen, actSave});
    tbMain->addSeparator();
    tbMain->addActions({actAbout, actInternetUpdate});
    tbMain->addSeparator();
    tbMain->addAction(actCalc);

    PopupMenuLanguage = new QMenu(this);
    PopupMenuLanguage->addActions({actLangDEU, actLangENG, actLangFRA, actLangESP, actLangITA, actLangGRE});
    PopupMenuLand = new QMenu(this);
    PopupMenuLand->addActions({actLandDE, actLandFR, actLandES, actLandIT, actLandGR, actLandGB});
    tbMain->addWidget(CreateToolBarPanel(lblSprache, tbtnLanguage, PopupMenuLanguage));
    tbMain->addWidget(CreateToolBarPanel(lblLand, tbtnLand, PopupMenuLand));
    lblSprache->setText(QStringLiteral("Sprache: "));
    lblLand->setText(QStringLiteral("Bemessungsland: "));
    tbtnLanguage->setIcon(actLangDEU->icon());
    tbtnLand->setIcon(actLandDE->icon());
    pnlToolBarRight = new QWidget;
    pnlToolBarRight->setObjectName(QStringLiteral("pnlToolBarRight"));
    pnlToolBarRight->setAttribute(Qt::WA_StyledBackground);
    pnlToolBarRight->setStyleSheet(PanelStyle);
    pnlToolBarRight->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tbMain->addWidget(pnlToolBarRight);
    // Comes after all actions and panels are in, since it reaches only buttons that already exist,
    // those inside the two panels included.
    for (QToolButton* button : tbMain->findChildren<QToolButton*>())
        button->setMinimumHeight(30);
    topRow->addWidget(tbMain, 1);

    auto* logo = new QLabel(top);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setFixedWidth(136);
    logo->setPixmap(MainFormPictures::Logo(136, 57));
    topRow->addWidget(logo);
    column->addWidget(top);

    pcMain = new QTabWidget(central);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    // A hidden parent for the sheets whose pages have no tab. It keeps them owned and out of sight
    // while they are not in pcMain.
    FSheetStore = new QWidget(this);
    FSheetStore->hide();
    for (int i = 0; i < MainPageCount; ++i) {
        auto* sheet = new QWidget(FSheetStore); // moves into the page control while its page exists
        sheet->setObjectName(QString::fromLatin1(Sheets[i].Name));
        FTabSheets[static_cast<size_t>(i)] = sheet;
    }
    // A tab number is not a page index: with the page at index 3 lacking a tab, tab 3 shows page
    // 4. So the page is found by its sheet. Changes made by the window itself run under FSyncing
    // and are not taken for clicks; -1 comes when the last tab goes.
    QObject::connect(pcMain, &QTabWidget::currentChanged, this, [this](int Tab) {
        if (FSyncing || Tab < 0)
            return;
        QWidget* sheet = pcMain->widget(Tab);
        for (int i = 0; i < MainPageCount; ++i)
            if (FTabSheets[static_cast<size_t>(i)] == sheet)
                FPresenter.TabClicked(i);
    });
    column->addWidget(pcMain, 1);
    column->addWidget(CreateNavigation());
    setCentralWidget(central);

    StatusLinePanel = new QLabel(this);
    StatusLinePanel->setMinimumWidth(300);
    statusBar()->setObjectName(QStringLiteral("StatusLine"));
    statusBar()->addWidget(StatusLinePanel);

    Mainintedit = new TMainIntEdit(this);
    Mainintedit->setObjectName(QStringLiteral("Mainintedit"));
    // Enter does not commit directly: moving the focus away makes the editor exit, so Enter and a
    // click elsewhere share the one path through MainValEditExit.
    Mainintedit->OnEnter = [this] { tbMain->setFocus(); };
    Mainintedit->OnExit = [this] { MainValEditExit(); };
    Mainintedit->OnCancel = [this] {
        CancelMainValEdit();
        setFocus();
    };
}

// Gives null both for an index out of range and for a page that does not exist at the moment, such
// as the preview while another page is shown. Callers have to test the result.
TMainPage* TTalbrixSolarMainForm::Page(int Index) const
{
    return Index >= 0 && Index < MainPageCount ? FPages[static_cast<size_t>(Index)].get() : nullptr;
}

// Gives -1 when the page has no tab now, because its sheet then lies in FSheetStore and indexOf
// does not find it.
int TTalbrixSolarMainForm::TabOfPage(int Index) const
{
    return Index >= 0 && Index < MainPageCount ? pcMain->indexOf(FTabSheets[static_cast<size_t>(Index)]) : -1;
}

// Collects what a page gets at its Init. Project is a plain pointer, valid until ReplaceProject.
// Language is the value at this moment, CurrentLanguage asks anew each time. Konstruktion is null
// for pages set up before that one: with InsertOrder the first three get null, the house page and
// those after it get the page if the catalogue made it.
TPageContext TTalbrixSolarMainForm::Context() const
{
    TPageContext context;
    context.Project = FProjectData.get();
    context.IsLocal = FPresenter.IsLocal();
    context.Language = FPresenter.Language();
    context.CurrentLanguage = [this] { return FPresenter.Language(); };
    context.Texts = FLangList.get();
    context.Konstruktion = Page(piKonstruktion);
    context.ProjectFolder = [this] { return FPresenter.ProjectFolder(); };
    // Set only if the catalogue offers an export, so a page can tell from the empty function that
    // there is none.
    if (FCatalogue.DrawingExport())
        context.ExportDrawing = [this](QWidget* Owner) {
            FCatalogue.DrawingExport()(Owner, *FProjectData, FLangList.get(), FPresenter.ProjectFolder());
        };
    return context;
}

// The defaults go in first because the pages read the project while they are set up. Used for the
// first project and again by actNewExecute.
void TTalbrixSolarMainForm::SetStartParameter()
{
    ProjectDefaults::Apply(*FProjectData);
    InsertFormModule();
}

void TTalbrixSolarMainForm::Init()
{
    // Settings files damaged since the last start keep their readable lines, and the planner learns
    // which settings went.
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT})
        Registry::RepairHive(root);
    // Without a stored value the number stays 0, and StoredLanguage decides whether it stands for
    // a language. If it refuses, ExecuteLanguage is not called and the window keeps its built-in
    // texts.
    TRegistry registry(HKEY_CURRENT_USER);
    std::int32_t stored = 0;
    if (registry.OpenKeyReadOnly(RegistryKey) && registry.ValueExists(QStringLiteral("Language")))
        stored = registry.ReadInteger(QStringLiteral("Language"));
    TLanguageselect language = lsdeu;
    if (TMainPresenter::StoredLanguage(stored, language))
        ExecuteLanguage(language);
}

// QMainWindow has no modal exec, so a local event loop holds the caller here until closeEvent
// accepts and quits it. The modality is set before show, because Qt does not apply it to a window
// already visible.
void TTalbrixSolarMainForm::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    FModalLoop = &loop;
    loop.exec();
    FModalLoop = nullptr;
    hide();
}

void TTalbrixSolarMainForm::closeEvent(QCloseEvent* Event)
{
    // During a calculation the window refuses at once, without asking about saving. Otherwise
    // CloseQuery may lead to a save, and a cancelled question or file dialog keeps the window
    // open.
    if (Calculating() || !CloseQuery()) {
        Event->ignore();
        return;
    }
    Event->accept();
    if (FModalLoop)
        FModalLoop->quit();
}

void TTalbrixSolarMainForm::resizeEvent(QResizeEvent* Event)
{
    QMainWindow::resizeEvent(Event);
    // The constructor already resizes the window when no page exists, so there may be nothing to
    // repaint.
    if (Page(FPresenter.ActiveIndex()))
        FPresenter.RepaintActiveTabSheet();
}

// Sees the events of the whole application and narrows them down: wheel or key press, aimed at a
// widget of this window, with a page present. The planning and the preview get the wheel, the
// preview alone the keys. What the page returns decides whether the event goes on to the widget;
// false lets it pass.
bool TTalbrixSolarMainForm::eventFilter(QObject* Watched, QEvent* Event)
{
    const bool wheel = Event->type() == QEvent::Wheel;
    const bool key = Event->type() == QEvent::KeyPress;
    if (!wheel && !key)
        return false;
    auto* widget = qobject_cast<QWidget*>(Watched);
    if (!widget || widget->window() != this)
        return false;
    const int active = FPresenter.ActiveIndex();
    TMainPage* page = Page(active);
    if (!page)
        return false;
    if (wheel && (active == piPVPlanung || active == piDruckvorschau))
        return page->PageWheel(static_cast<QWheelEvent*>(Event));
    if (key && active == piDruckvorschau)
        return page->PageKeyDown(static_cast<QKeyEvent*>(Event));
    return false;
}

// Makes a page, sets it up in its sheet and takes ownership. Returns quietly if the catalogue has
// no such page. The presenter knows the page before Init runs, but Page(Index) still gives null
// until Init has succeeded. On a throw the presenter forgets the page before the local pointer
// destroys it.
void TTalbrixSolarMainForm::InsertPage(TMainPageIndex Index, TLand Land)
{
    std::unique_ptr<TMainPage> page = FCatalogue.Create(Index, this, Land);
    if (!page)
        return;
    FPresenter.SetPage(Index, page.get());
    try {
        page->Init(TabSheet(Index), Context());
    } catch (...) {
        // A page whose initialisation fails is dropped; the pages inserted before it stay.
        FPresenter.SetPage(Index, nullptr);
        throw;
    }
    FPages[static_cast<size_t>(Index)] = std::move(page);
}

// The load page differs by country, so it is made for the one the project header gives. Split off
// from InsertFormModule because ExecuteLand replaces this page alone.
void TTalbrixSolarMainForm::InsertFormLasten()
{
    const TLand land = TMainPresenter::LoadPageLand(FProjectData->getProjectInfos());
    tbtnLand->setIcon(LandAction(land)->icon());
    InsertPage(piLastdaten, land);
}

// Makes the pages for the current project and then shows them. The tabs are built before
// PagesInserted, since SyncFromPresenter can select only a tab that exists. It expects the former
// pages to be gone, which ReplaceProject takes care of.
void TTalbrixSolarMainForm::InsertFormModule()
{
    {
        const TMainPresenter::TInsertScope inserting(FPresenter);
        for (TMainPageIndex index : InsertOrder) {
            if (index == piLastdaten)
                InsertFormLasten();
            else
                InsertPage(index);
        }
    }
    // The preview gets its tab although its page does not exist yet; the page is made when the tab
    // is first shown.
    FPresenter.SetTabAvailable(piDruckvorschau, FCatalogue.Has(piDruckvorschau));
    RebuildTabs();
    // Before a language is loaded the list is empty, and the pages keep the texts they were made
    // with.
    if (FLangList->Count() > 0)
        LoadPageTexts();
    FPresenter.PagesInserted();
    // What the first print preview's pictures need is made as the project opens, behind what the
    // new pages queued, not once the preview starts.
    if (FCatalogue.PicturePreparation())
        QTimer::singleShot(0, this, [this] {
            // Both are looked up again when the timer fires, as a project opened in the meantime
            // would have replaced the construction page.
            if (FCatalogue.PicturePreparation())
                FCatalogue.PicturePreparation()(Page(piKonstruktion));
        });
}

// The presenter lets go first, so that it does not hold a pointer to a destroyed page even for a
// moment.
void TTalbrixSolarMainForm::FreePage(TMainPageIndex Index)
{
    FPresenter.SetPage(Index, nullptr);
    FPages[static_cast<size_t>(Index)].reset();
}

void TTalbrixSolarMainForm::DestroyFormModule()
{
    for (TMainPageIndex index : FreeOrder)
        FreePage(index);
}

// Takes all sheets out and puts back those with a tab, in page order. removeTab does not delete a
// sheet, so each returns to FSheetStore. Every step may change the current tab, hence FSyncing.
// The former selection is not restored here: the callers tell the presenter, whose state change
// selects the tab again.
void TTalbrixSolarMainForm::RebuildTabs()
{
    FSyncing = true;
    while (pcMain->count() > 0) {
        QWidget* sheet = pcMain->widget(0);
        pcMain->removeTab(0);
        sheet->setParent(FSheetStore);
    }
    for (int i = 0; i < MainPageCount; ++i)
        if (FPresenter.HasTab(i))
            pcMain->addTab(FTabSheets[static_cast<size_t>(i)], QString());
    FSyncing = false;
    LoadResourceStrings();
}

// Copies the presenter's state into the widgets, one way only. Showing tabs and selecting one emit
// currentChanged, which FSyncing keeps from coming back as a click. The guard is lifted before
// SyncPrintPreview, which may make or free a page.
void TTalbrixSolarMainForm::SyncFromPresenter()
{
    FSyncing = true;
    for (int i = 0; i < MainPageCount; ++i) {
        const int tab = TabOfPage(i);
        if (tab >= 0)
            pcMain->setTabVisible(tab, FPresenter.TabVisible(i));
    }
    const int activeTab = TabOfPage(FPresenter.ActiveIndex());
    if (activeTab >= 0)
        pcMain->setCurrentIndex(activeTab);
    btnNext->setEnabled(FPresenter.NextEnabled());
    actNextTab->setEnabled(FPresenter.NextEnabled());
    btnBack->setEnabled(FPresenter.BackEnabled());
    actPrevTab->setEnabled(FPresenter.BackEnabled());
    reStatus->setText(FPresenter.StatusText());
    setWindowTitle(FPresenter.Caption());
    FSyncing = false;
    SyncPrintPreview();
}

void TTalbrixSolarMainForm::SyncPrintPreview()
{
    // The preview is built while its page is shown and freed as soon as another page is.
    const bool shown = FPresenter.ActiveIndex() == piDruckvorschau;
    if (!shown && FPages[piDruckvorschau]) {
        FreePage(piDruckvorschau);
        // The counterpart of ShowForPrinting: the construction view leaves the state it was put
        // into for the preview.
        if (TMainPage* konstruktion = Page(piKonstruktion))
            konstruktion->PrintingEnded();
    } else if (shown && !FPages[piDruckvorschau]) {
        std::unique_ptr<TMainPage> preview;
        {
            // The wait cursor from the click on: making the page and switching the construction
            // view's groups for printing take time before the page's set-up shows its own (which
            // leaves the scale dialog under the arrow, so this one ends first).
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The guard restores the cursor on the early return and on an exception too, and at
            // the latest before the preview's Init starts.
            const auto arrow = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            preview = FCatalogue.Create(piDruckvorschau, this);
            if (!preview)
                return;
            if (TMainPage* konstruktion = Page(piKonstruktion))
                konstruktion->ShowForPrinting();
        }
        try {
            preview->Init(TabSheet(piDruckvorschau), Context());
        } catch (const Exception& e) {
            Ask(QString(), e.Message(), mtError, {mbOK});
            return;
        }
        // Stored and made known only after Init has succeeded, so a failed preview is dropped with
        // the local pointer and the next sync with its tab active tries again.
        FPages[piDruckvorschau] = std::move(preview);
        FPresenter.SetPage(piDruckvorschau, FPages[piDruckvorschau].get());
        tbMain->setFocus();
    }
}

QString TTalbrixSolarMainForm::Text(std::int32_t Id) const
{
    return FLangList->getRes(Id);
}

// True means the caller may discard the project. Answering yes counts only if the save went
// through: cancelling the file dialog or refusing to overwrite gives false and stops the new, open
// or close that asked.
bool TTalbrixSolarMainForm::AskToSave()
{
    if (!FPresenter.Changed())
        return true;
    switch (Ask(QString(), Text(100146), mtConfirmation, {mbYes, mbNo, mbCancel})) {
    case mrYes: return actSaveExecute();
    case mrNo: return true;
    default: return false;
    }
}

void TTalbrixSolarMainForm::ReplaceProject(std::unique_ptr<TProjectData> Project)
{
    // Leaving the shown page frees the print preview before the pages it draws from go.
    FPresenter.LeaveActivePage();
    // The pages hold a plain pointer to the old project, which the assignment below destroys, so
    // they must be gone by then. Afterwards the window has a project but no pages until the caller
    // inserts them.
    DestroyFormModule();
    FProjectData = std::move(Project);
    FPresenter.SetProject(FProjectData.get());
}

void TTalbrixSolarMainForm::CancelMainValEdit()
{
    // Without a dimension the editor's exit commits nothing.
    FEditDimension = mdNone;
    if (Mainintedit->isVisible())
        Mainintedit->hide();
}

void TTalbrixSolarMainForm::actNewExecute()
{
    if (Calculating())
        return;
    // A value half typed into the in-place editor belongs to neither the old nor the new project.
    CancelMainValEdit();
    if (!AskToSave())
        return;
    ReplaceProject(std::make_unique<TProjectData>());
    SetStartParameter();
    FPresenter.SetFileName(FPresenter.UntitledFileName());
    // Comes last, so that nothing changed while filling the defaults and setting up the pages
    // makes an untouched project count as changed.
    FPresenter.SetChanged(false);
}

void TTalbrixSolarMainForm::actOpenExecute()
{
    if (Calculating())
        return;
    CancelMainValEdit();
    // Asked before the file dialog, so declining here spares the user the choice of a file. A
    // cancelled dialog gives an empty name and leaves everything as it was.
    if (!AskToSave())
        return;
    const QString fileName = ChooseOpenFile ? ChooseOpenFile() : QString();
    if (!fileName.isEmpty())
        OpenFile(fileName);
}

bool TTalbrixSolarMainForm::OpenFile(const QString& FileName)
{
    // Reading the file and building the pages anew take a while (the first time most): the wait
    // cursor shows from here until the window has handled what the new pages queued (their layout
    // and first paint), so that it answers again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Scheduled at the start, so the early return for an unreadable file gets its cursor back as
    // well. The queued call runs once the event loop is reached, and the zero timer inside puts
    // the restore behind what was posted until then.
    QMetaObject::invokeMethod(
        qApp, [] { QTimer::singleShot(0, qApp, [] { QApplication::restoreOverrideCursor(); }); },
        Qt::QueuedConnection);
    CancelMainValEdit();
    // Read into a project of its own, with the open one untouched until the file is known to be
    // good.
    auto project = std::make_unique<TProjectData>();
    bool loaded = false;
    try {
        loaded = project->LoadFromFile(FileName);
    } catch (const Exception& e) {
        Ask(QString(), e.Message(), mtError, {mbOK});
    }
    // A file that cannot be read leaves the open project as it was.
    if (!loaded)
        return false;
    const TPlanungsParameterList planung = project->getPlanungsparameter();
    // A planning with the list of module fields but no field gets one of the field size.
    if (const TModulFelder felder = planung.GetModulFelder(); felder && felder.Count() == 0) {
        // The new field takes over both corner points of the planning's field size; if either
        // object is absent, the added field stays as Add made it.
        const TKoord groesse = planung.GetPVFeldSize();
        const TKoord feld = planung.GetModulFelder().Add().GetPVFeldSize();
        if (groesse && feld) {
            feld.SetP1(groesse.GetP1());
            feld.SetP2(groesse.GetP2());
        }
    }
    // The planning's state follows from what the file holds; a file may store none or a stale one.
    planung.Validate();
    // Both reports are taken from the project now, because the move into ReplaceProject leaves
    // this pointer empty. They are shown only at the end, when the new pages already stand behind
    // the messages.
    const std::vector<LastenAbleitung::TUnklareLast> unklar = project->UnklareLasten();
    const QString verschoben = FelderAufFlaeche::Hinweis(project->VerschobeneFelder());
    ReplaceProject(std::move(project));
    InsertFormModule();
    FPresenter.SetProjectFile(FileName);
    // Fields put on their face differ from the file: saving keeps them there.
    FPresenter.SetChanged(!verschoben.isEmpty());
    // A load the file could not show as typed or derived: the planner learns which was taken.
    for (const LastenAbleitung::TUnklareLast& last : unklar)
        Ask(QString(), LastenAbleitung::Hinweis(last, PageCaption(piLastdaten)), mtInformation, {mbOK});
    if (!verschoben.isEmpty())
        Ask(QString(), verschoben, mtInformation, {mbOK});
    return true;
}

// Returns true only when the file was written, which AskToSave relies on. It asks for a name each
// time, also for a project that already has a file.
bool TTalbrixSolarMainForm::actSaveExecute()
{
    // An edit being typed in commits its value when it loses the focus.
    tbMain->setFocus();
    const QString fileName = ChooseSaveFile ? ChooseSaveFile() : QString();
    if (fileName.isEmpty())
        return false;
    // The question comes only for an existing file. Anything but yes ends the save; the file
    // dialog does not open again.
    if (QFileInfo::exists(fileName)
        && Ask(Text(100149), Text(100150), mtConfirmation, {mbYes, mbNo}) != mrYes)
        return false;
    return SaveFile(fileName);
}

// A save can fail in two ways: an exception, shown here, or a plain false. In both cases the
// project's file name and its changed mark stay as they were.
bool TTalbrixSolarMainForm::SaveFile(const QString& FileName)
{
    bool saved = false;
    try {
        saved = FProjectData->SaveToFile(FileName);
    } catch (const Exception& e) {
        Ask(QString(), e.Message(), mtError, {mbOK});
        return false;
    }
    // A failed save leaves the project marked changed; the library has reported why.
    if (!saved)
        return false;
    FPresenter.SetProjectFile(FileName);
    FPresenter.SetChanged(false);
    return true;
}

bool TTalbrixSolarMainForm::CloseQuery()
{
    return AskToSave();
}

// True when the calculation may start. Otherwise it tells what is missing, goes to the page
// concerned and puts the focus into the control, if the check named one. Only the first finding is
// told, so several gaps show up one after another with each new attempt.
bool TTalbrixSolarMainForm::CheckInputs()
{
    // A new obstacle not yet placed: the roof the views show is not the one to calculate.
    if (const QString schritt = FPresenter.OffenerSchritt(); !schritt.isEmpty()) {
        Ask(Text(100144), schritt, mtWarning, {mbOK});
        FPresenter.TabClicked(piPVPlanung);
        FPresenter.RepaintActiveTabSheet();
        return false;
    }
    const CalcInputs::TResult result = CalcInputs::Check(*FProjectData);
    if (result.Cause == CalcInputs::ciNone)
        return true;
    if (result.Message.isEmpty()) {
        // Below the request, what is missing and where it is entered: a load names its missing
        // choice, a box of its own the caption the page shows for it.
        const TMainPage* page = Page(result.Page);
        // A text id wins over the control's own caption. With neither, or with the page not
        // present, the caption is empty and MissingInput gets only the cause and the page.
        const QString caption = result.FieldText                    ? Text(result.FieldText)
                                : page && !result.Control.isEmpty() ? page->ControlCaption(result.Control)
                                                                    : QString();
        const QString missing = CalcInputs::MissingInput(result.Cause, PageCaption(result.Page), caption);
        Ask(Text(100144), missing.isEmpty() ? Text(100145) : Text(100145) + QStringLiteral("\n\n") + missing,
            mtWarning, {mbOK});
    } else
        Ask(QString(), result.Message, mtWarning, {mbOK});
    // The page is switched first, as a control on a hidden sheet could not show the focus.
    if (FPresenter.TabVisible(result.Page))
        FPresenter.TabClicked(result.Page);
    if (TMainPage* page = Page(result.Page); page && !result.Control.isEmpty())
        page->FocusControl(result.Control);
    FPresenter.RepaintActiveTabSheet();
    return false;
}

// Locks what could change or replace the project during a calculation. The language actions are
// left out and stay usable; actLandGR is left out because it must not become enabled on the way
// back.
void TTalbrixSolarMainForm::SetInputsEnabled(bool Enabled)
{
    for (QAction* action :
         {actNew, actOpen, actSave, actExit, actCalc, actLandDE, actLandES, actLandFR, actLandIT, actLandGB})
        action->setEnabled(Enabled);
    for (const auto& page : FPages)
        if (page)
            page->setEnabled(Enabled);
}

// Checks the inputs, packs them, hands them to a worker thread and returns at once;
// FinishCalculation gets the outcome later. The first test is needed although the action is
// disabled meanwhile, since OnReCalculate calls this method directly.
void TTalbrixSolarMainForm::actCalcExecute()
{
    if (Calculating())
        return;
    // CheckInputs may open message boxes, which run an event loop; the action is off so that it
    // cannot be started again from there. Each early return has to switch it on again.
    actCalc->setEnabled(false);
    if (!CheckInputs()) {
        actCalc->setEnabled(true);
        return;
    }
    QByteArray request;
    try {
        // Packed here on the window's thread, which owns the project. The worker sees only the
        // bytes and never the project.
        request = SolarCalculation::RequestPackage(*FProjectData);
    } catch (const Exception& e) {
        Ask(QString(), e.Message(), mtError, {mbOK});
        actCalc->setEnabled(true);
        return;
    }
    SetInputsEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRun
    {
        QByteArray Request;
        bool IsLocal;
        int Language;
        QString URL;
        QByteArray Result;
        std::exception_ptr Failure;
    };
    // Shared by the worker and the finished handler, so it lives until both are done. Mode,
    // language and URL are copied now; a language change during the calculation does not reach it.
    // The handler reads Result and Failure only after the worker has ended, so they need no lock.
    auto run = std::make_shared<TRun>(
        TRun{request, FPresenter.IsLocal(), FPresenter.Language(), TWebConnection::DefaultURL(), {}, {}});
    // An exception leaving the thread's function would end the program, so whatever is thrown is
    // stored and carried over to the window's thread.
    FCalcThread.reset(QThread::create([run] {
        try {
            run->Result = CalcClient::Calculate(run->Request, run->IsLocal, run->Language, run->URL);
        } catch (...) {
            run->Failure = std::current_exception();
        }
    }));
    // With this window as receiver the handler runs in the window's thread, through its event
    // loop. The connection is made before start, so a very short calculation cannot finish
    // unnoticed.
    QObject::connect(FCalcThread.get(), &QThread::finished, this, [this, run] {
        // The finished signal is sent from the thread while it is still ending, so wait comes
        // before the object is destroyed.
        FCalcThread->wait();
        FCalcThread.reset();
        // Told here, on the window's thread, which owns the texts: a failure on the way to the server
        // in the planner's words.
        QString error;
        // Thrown again only to sort it by type: the planner's own exceptions first, as they carry
        // the details RemoteFailure tells apart, then the standard ones, then the rest.
        if (run->Failure) {
            try {
                std::rethrow_exception(run->Failure);
            } catch (const Exception& e) {
                error = RemoteFailure::Message(FLangList.get(), run->URL, e);
            } catch (const std::exception& e) {
                error = QString::fromLocal8Bit(e.what());
            } catch (...) {
                error = QStringLiteral("Unknown exception");
            }
        }
        FinishCalculation(run->Result, error);
    });
    FCalcThread->start();
}

// Ends a calculation in one of three ways: a failure is told and the old results stay, an
// unreadable or empty result clears them, a good one is shown on the results page. The wait cursor
// and the lock set by actCalcExecute are undone first, so the messages and page changes find a
// usable window.
void TTalbrixSolarMainForm::FinishCalculation(const QByteArray& Result, const QString& Error)
{
    QApplication::restoreOverrideCursor();
    SetInputsEnabled(true);
    const TKonfigurationen konfigurationen = FProjectData->getKonfigurationen();
    if (!Error.isEmpty()) {
        // The configurations stay as they were: one message, not two.
        Ask(QString(), Error, mtError, {mbOK});
    } else if (konfigurationen.LoadFromPackage(Result) != ListImage::lrRead || konfigurationen.Count() == 0) {
        // A package that broke off may have left some entries behind; clearing the list keeps them
        // from passing for a result.
        if (TUniversalList* list = konfigurationen.List())
            list->Clear();
        // The results page lets the cleared configurations go; its tab stays for the next try.
        if (auto* ergebnis = dynamic_cast<TKonfigurationenForm*>(Page(piErgebnis)))
            ergebnis->NotifyChange(true);
        Ask(Text(100143), Text(100140) + QLatin1Char(' ') + Text(100141), mtInformation, {mbOK});
    } else {
        // The page takes over the new configurations before its tab comes to the front, so it does
        // not appear with the old ones.
        if (TMainPage* ergebnis = Page(piErgebnis))
            ergebnis->NotifyChange();
        FPresenter.KonfigurationChanged();
        FPresenter.TabClicked(piErgebnis);
    }
    FPresenter.CalculationEnded();
}

// Without a registry entry the folder stays empty, and UpdateLauncherPath also gets the program's
// own folder to work with. The launcher is started detached, so it outlives the planner, and
// receives the current language number as its argument.
void TTalbrixSolarMainForm::actInternetUpdateExecute()
{
    TRegistry registry(HKEY_LOCAL_MACHINE);
    QString installDir;
    if (registry.OpenKeyReadOnly(RegistryKey) && registry.ValueExists(QStringLiteral("InstallDir")))
        installDir = registry.ReadString(QStringLiteral("InstallDir"));
    const QString launcher =
        TMainPresenter::UpdateLauncherPath(installDir, QCoreApplication::applicationDirPath());
    // The launcher is not waited for: it waits itself until the planner has closed.
    if (!QFileInfo(launcher).isExecutable()
        || !QProcess::startDetached(launcher, {QString::number(FPresenter.Language())})) {
        OmnuDialog::ShowMessageDlg(
            QStringLiteral("Das Aktualisierungsprogramm \"%1\" konnte nicht gestartet werden.").arg(launcher),
            mtError, {mbOK});
    }
    QCoreApplication::processEvents();
}

void TTalbrixSolarMainForm::actAboutExecute()
{
    TAboutFormOmnu about(FLangList.get(), this);
    about.exec();
}

// Next reports when the step forward needs a calculation first. It is started through the action,
// whose handler from Bind shows failures instead of letting them escape.
void TTalbrixSolarMainForm::actNextTabExecute()
{
    if (FPresenter.Next() == TMainPresenter::nrCalculate)
        actCalc->trigger();
}

void TTalbrixSolarMainForm::actPrevTabExecute()
{
    FPresenter.Back();
}

// The enumerator is the index, so the array must keep the order of TLanguageselect. A value beyond
// its end gets the German action, not an access outside the array.
QAction* TTalbrixSolarMainForm::LanguageAction(TLanguageselect Language) const
{
    const std::array<QAction*, 6> actions{actLangDEU, actLangENG, actLangFRA,
                                          actLangESP, actLangITA, actLangGRE};
    return Language < actions.size() ? actions[Language] : actLangDEU;
}

QAction* TTalbrixSolarMainForm::LandAction(TLand Land) const
{
    // Indexed like the languages, here by TLand: with five entries, a value of 5 or more gives the
    // German action.
    const std::array<QAction*, 5> actions{actLandDE, actLandFR, actLandES, actLandIT, actLandGB};
    return Land < actions.size() ? actions[Land] : actLandDE;
}

namespace {
// Qt's own dialogs (file open and save, their buttons) speak the planner's texts: German from
// Debian's translations of Qt, English as Qt is built; German too where the English table falls
// back to the German texts. The translator belongs to the application.
void FollowQtTexts(const TLangList& Texts, TLanguageselect TextTable)
{
    if (!qApp)
        return;
    const QString name = QStringLiteral("TalbrixQtTexts");
    // Found again by its name, so language changes and further windows share one translator
    // instead of stacking new ones on the application.
    auto* translator = qApp->findChild<QTranslator*>(name);
    if (!translator) {
        translator = new QTranslator(qApp);
        translator->setObjectName(name);
    }
    // Taken out before it loads anything else; for one not installed yet this does nothing. If the
    // table is not German or the file is not found, it stays out and Qt shows its English texts.
    QCoreApplication::removeTranslator(translator);
    if ((TextTable == lsdeu || Texts.FallsBackToGerman())
        && translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
} // namespace

void TTalbrixSolarMainForm::ExecuteLanguage(TLanguageselect Language)
{
    // Settled before the language changes, because the untitled name is compared in the old
    // language. Asked afterwards, a name like the old untitled one would no longer match and would
    // be taken for a real file name.
    const bool untitled =
        FPresenter.FileName().isEmpty() || FPresenter.FileName() == FPresenter.UntitledFileName();
    FPresenter.SetLanguage(Language);
    // A language without a text table of its own shows the German texts; the menu still shows it.
    try {
        FLangList->Init(FPresenter.IsLocal(), TMainPresenter::TextTable(Language));
    } catch (const Exception& e) {
        // The texts did not come: the failure is told in the words the list still holds, or German.
        if (!RemoteFailure::OnTheWay(e))
            throw;
        throw Exception(RemoteFailure::Message(FLangList.get(), FLangList->URL(), e));
    }
    FollowQtTexts(*FLangList, TMainPresenter::TextTable(Language));
    // After Init, since the locale depends on which texts the list now holds; the texts loaded
    // below then already meet the new locale.
    FollowTextLocale();
    tbtnLanguage->setIcon(LanguageAction(Language)->icon());
    LoadResourceStrings();
    LoadPageTexts();
    FPresenter.ShowModulInfos();
    if (untitled)
        FPresenter.SetFileName(FPresenter.UntitledFileName());
}

void TTalbrixSolarMainForm::FollowTextLocale()
{
    const QLocale locale = PlannerLocale::Of(*FLangList, FPresenter.Language());
    // The default reaches the presenters' texts and the dialogs still to come; the window's own
    // setting reaches the edits already shown, which show their values anew.
    QLocale::setDefault(locale);
    setLocale(locale);
}

// Changes the country the loads are calculated for and replaces only the load page. Choosing the
// current country does nothing, and the question comes up only if work would be lost.
void TTalbrixSolarMainForm::ExecuteLand(TLand Land)
{
    if (TMainPresenter::LoadPageLand(FProjectData->getProjectInfos()) == Land)
        return;
    if (FPresenter.LandChangeLosesWork()
        && Ask(QStringLiteral("Land wechseln"),
               QStringLiteral("Die eingegebenen Lasten und die Ergebnisse gehen dabei verloren. Trotzdem "
                              "fortfahren?"),
               mtConfirmation, {mbOK, mbCancel})
               != mrOk)
        return;
    // The order matters: the old page goes before the presenter changes the data behind it, and
    // the new one is made afterwards because InsertFormLasten reads the country from the changed
    // header.
    FreePage(piLastdaten);
    FPresenter.ChangeLand(Land);
    {
        const TMainPresenter::TInsertScope inserting(FPresenter);
        InsertFormLasten();
    }
    RebuildTabs();
    if (TMainPage* page = Page(piLastdaten); page && FLangList->Count() > 0)
        page->LoadResourceStrings();
    FPresenter.PagesChanged();
}

// Lets a drawing view ask for the in-place editor without knowing the window: it is found through
// the widget that asks. If that widget is null or sits in some other window, nothing happens. With
// Visible false the call only hides the editor.
void TTalbrixSolarMainForm::ShowValEditAtPointer(QWidget* From, bool Visible, double ValueM, double MinM,
                                                 double MaxM, TMainDimension Dimension)
{
    auto* main = From ? dynamic_cast<TTalbrixSolarMainForm*>(From->window()) : nullptr;
    if (!main)
        return;
    // Hiding an editor that still has the focus makes it exit, which commits its value while
    // FEditDimension still names the old dimension.
    main->Mainintedit->hide();
    if (Visible)
        main->ShowMainValEdit(main->mapFromGlobal(QCursor::pos()), ValueM, MinM, MaxM, Dimension);
}

void TTalbrixSolarMainForm::ShowMainValEdit(const QPoint& Pos, double ValueM, double MinM, double MaxM,
                                            TMainDimension Dimension)
{
    FEditDimension = Dimension;
    // The range goes in before the preset, so the new value meets the limits of its own dimension
    // and not those of the last one.
    Mainintedit->setRange(MinM, MaxM);
    Mainintedit->SetPreset(ValueM);
    // Centres the editor on the point: 80 wide and 20 high at (400, 300), its corner goes to (360,
    // 290).
    Mainintedit->move(Pos.x() - Mainintedit->width() / 2, Pos.y() - Mainintedit->height() / 2);
    Mainintedit->show();
    Mainintedit->raise();
    Mainintedit->setFocus();
    Mainintedit->selectAll();
}

void TTalbrixSolarMainForm::MainValEditExit()
{
    // Hiding the editor takes its focus away once more: the first exit commits, that one not.
    const TMainDimension dimension = std::exchange(FEditDimension, mdNone);
    // Read before the editor is hidden and passed on last, when the editor is out of the way and
    // whatever the commit sets off finds the window at rest.
    const double value = Mainintedit->CommitValue();
    Mainintedit->hide();
    setFocus();
    FPresenter.CommitDimension(dimension, value);
}

void TTalbrixSolarMainForm::LoadPageTexts()
{
    for (TMainPageIndex index : TextOrder)
        if (TMainPage* page = Page(index))
            page->LoadResourceStrings();
}

// Falls back to the built-in caption while no texts are loaded or the page has no text id. An
// index outside the pages gives an empty string.
QString TTalbrixSolarMainForm::PageCaption(int Page) const
{
    if (Page < 0 || Page >= MainPageCount)
        return {};
    const TSheet& sheet = Sheets[Page];
    return FLangList->Count() > 0 && sheet.Text != 0 ? FLangList->getRes(sheet.Text)
                                                     : QString::fromUtf8(sheet.Caption);
}

// Puts the current language on tabs, actions, tooltips and labels. Tabs get their captions even
// without loaded texts, because RebuildTabs adds them blank; the rest then keep the texts they
// were created with.
void TTalbrixSolarMainForm::LoadResourceStrings()
{
    const auto text = [this](std::int32_t Id) { return FLangList->getRes(Id); };
    const bool loaded = FLangList->Count() > 0;
    for (int i = 0; i < MainPageCount; ++i)
        if (const int tab = TabOfPage(i); tab >= 0)
            pcMain->setTabText(tab, PageCaption(i));
    if (!loaded)
        return;
    // clang-format off
    const std::pair<QAction*, std::int32_t> hints[] = {
        {actNew, 100158}, {actOpen, 100159}, {actSave, 100160}, {actAbout, 100161},
        {actInternetUpdate, 100211}, {actExit, 100162}, {actCalc, 100163}};
    const std::pair<QAction*, std::int32_t> captions[] = {
        {actLangDEU, 100164}, {actLangENG, 100165}, {actLangFRA, 100166}, {actLangESP, 100167},
        {actLangITA, 100168}, {actLangGRE, 100169}, {actLandDE, 100170}, {actLandES, 100171},
        {actLandFR, 100172}, {actLandGR, 100173}, {actLandIT, 100174}};
    // Each action has two text ids here: the bold heading of its tooltip and the line below it.
    const std::pair<QAction*, std::pair<std::int32_t, std::int32_t>> tips[] = {
        {actExit, {100331, 100332}}, {actNew, {100333, 100334}}, {actOpen, {100335, 100336}},
        {actSave, {100337, 100338}}, {actAbout, {100339, 100340}}, {actCalc, {100341, 100342}},
        {actInternetUpdate, {100343, 100344}}};
    // clang-format on
    for (const auto& [action, id] : hints)
        action->setText(text(id));
    for (const auto& [action, id] : captions)
        action->setText(text(id));
    for (const auto& [action, ids] : tips) {
        // The tooltip is rich text, so characters such as < or & in a translation are escaped.
        // Both parts go in with one arg call, so a "%2" inside the first text is not taken for the
        // second place.
        QString tip = QStringLiteral("<b>%1</b><br>%2")
                          .arg(text(ids.first).toHtmlEscaped(), text(ids.second).toHtmlEscaped());
        if (action == actInternetUpdate)
            tip += QStringLiteral("<hr><small>Administratorrechte nötig</small>");
        action->setToolTip(tip);
    }
    tbtnLanguage->setToolTip(text(100175));
    tbtnLand->setToolTip(text(100176));
    lblSprache->setText(text(100177) + QStringLiteral(": "));
    lblLand->setText(text(100178) + QStringLiteral(": "));
    lblNext->setText(text(100179));
    lblBack->setText(text(100180));
}
