/*
 * Builds the module planning page and carries events between its controls, the presenter and the
 * roof view. A click or an edit calls a step of FPresenter; when the presenter raises
 * OnStateChanged, Refresh copies its state back into the controls while FRefreshing holds off
 * guarded handlers. The constructor makes and connects the controls, Init then binds a project and
 * its roof view object, and the OpenGL view follows once the page is visible. Roof view events go
 * to the presenter or straight to the page's own callbacks. The shading computation runs on a
 * worker thread while a local event loop keeps the window responding.
 */
#include "ModulPlanungForm.h"

#include "CADView.h"
#include "DachAnsicht.h"
#include "GLSceneViewer.h"
#include "InputWidgets.h"
#include "MainDimensions.h"
#include "MainIntEdit.h"
#include "NumericEdit.h"
#include "PanelWithBevel.h"
#include "PlanungsTexte.h"
#include "SchienenauswahlForm.h"
#include "TalbrixSolarMainForm.h"
#include "WizardForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <atomic>

namespace {
// The page's light grey (14737632) and the divider's blue (6172672).
const QColor PanelGrey(0xE0, 0xE0, 0xE0);
// The decimal colour holds its bytes as blue, green, red: 6172672 is 0x5E3000, so red is 0x00,
// green 0x30 and blue 0x5E. QColor takes them the other way round, red first.
const QColor DividerBlue(0x00, 0x30, 0x5E);
} // namespace

// Makes all controls and connections without a project, so FDachAnsicht is still null afterwards.
// Handlers that need the roof view test for that.
TModulPlanungForm::TModulPlanungForm(QWidget* Owner)
    : TMainPage(Owner)
{
    setObjectName(QStringLiteral("ModulPlanungForm"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    parentPanel = new QWidget(this);
    outer->addWidget(parentPanel);
    auto* zeile = new QHBoxLayout(parentPanel);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    // The controls scroll in a low window rather than make it taller than the screen; they take
    // 220 pixels at least, more where a caption or a module's data needs it.
    auto* steuerung = new TColumnScrollArea(parentPanel);
    steuerung->setObjectName(QStringLiteral("scrollCadSteuerung"));
    panelCadSteuerung = new QWidget(steuerung);
    panelCadSteuerung->setMinimumWidth(220);
    InputWidgets::Colour(panelCadSteuerung, PanelGrey);
    panelDivider = new QWidget(parentPanel);
    panelDivider->setFixedWidth(3);
    InputWidgets::Colour(panelDivider, DividerBlue);
    panel_Cad_Planung = new QWidget(parentPanel);
    InputWidgets::Colour(panel_Cad_Planung, Qt::white);
    zeile->addWidget(steuerung);
    zeile->addWidget(panelDivider);
    // The stretch of 1 gives the roof view panel the width that the column and the divider leave
    // over.
    zeile->addWidget(panel_Cad_Planung, 1);
    // Without the filter a resize of the panel would not reach eventFilter, and the drawing would
    // keep its old fit.
    panel_Cad_Planung->installEventFilter(this);
    auto* cadFlaeche = new QVBoxLayout(panel_Cad_Planung);
    cadFlaeche->setContentsMargins(0, 0, 0, 0);
    auto* spalte = new QVBoxLayout(panelCadSteuerung);
    spalte->setContentsMargins(0, 0, 0, 0);

    // Gruppe also fills the header pointer passed as its second argument, which
    // LoadResourceStrings uses later for the caption.
    pnlCalculationType = Gruppe(QStringLiteral("pnlCalculationType"), lblCalculationType);
    rbCalculationTypeSimple = new QRadioButton(pnlCalculationType);
    rbCalculationTypeDefault = new QRadioButton(pnlCalculationType);
    // The two buttons share a parent, which makes Qt treat them as exclusive: checking one
    // unchecks the other.
    pnlCalculationType->layout()->addWidget(rbCalculationTypeSimple);
    pnlCalculationType->layout()->addWidget(rbCalculationTypeDefault);

    panelAusrichtung = Gruppe(QStringLiteral("panelAusrichtung"), labelVerlegung);
    QToolBar* tbAusrichtung = Werkzeuge(panelAusrichtung);
    actHorizontalModulausrichtung = tbAusrichtung->addAction(QStringLiteral("▭"));
    actVerticalModuleAusrichtung = tbAusrichtung->addAction(QStringLiteral("▯"));
    actUndo = tbAusrichtung->addAction(QStringLiteral("↶"));
    actZweilagig = tbAusrichtung->addAction(QStringLiteral("2"));
    // A checkable action flips its own state on a click before the presenter has decided anything;
    // Refresh then sets it to what the presenter holds. Undo is a plain step and has no state to
    // show.
    for (QAction* a : {actHorizontalModulausrichtung, actVerticalModuleAusrichtung, actZweilagig})
        a->setCheckable(true);

    pnlModule = Gruppe(QStringLiteral("pnlModule"), labelModule);
    QToolBar* tbModule = Werkzeuge(pnlModule);
    actModulAuswahl = tbModule->addAction(QStringLiteral("+"));
    actShowModule = tbModule->addAction(QStringLiteral("◉"));
    actMarkModule = tbModule->addAction(QStringLiteral("⬚"));
    actDeleteModule = tbModule->addAction(QStringLiteral("✕"));
    actShowModule->setCheckable(true);
    actMarkModule->setCheckable(true);
    auto* gpModule = new QGridLayout;
    // Row i pairs a caption from LoadResourceStrings with entry i of the presenter's ModulValues,
    // so both lists must keep the same order and length.
    for (int i = 0; i < 8; ++i) {
        lblModulCaption[i] = new QLabel(pnlModule);
        lblModulValue[i] = new QLabel(pnlModule);
        gpModule->addWidget(lblModulCaption[i], i, 0);
        gpModule->addWidget(lblModulValue[i], i, 1);
    }
    // QLayout itself offers no addLayout. The cast holds because Gruppe gives its widget a
    // QVBoxLayout; another layout type there would break it.
    static_cast<QVBoxLayout*>(pnlModule->layout())->addLayout(gpModule);
    btnSaveAsNewModul = new QPushButton(pnlModule);
    pnlModule->layout()->addWidget(btnSaveAsNewModul);

    panelHindernisse = Gruppe(QStringLiteral("panelHindernisse"), labelSperrbereiche);
    QToolBar* tbHindernisse = Werkzeuge(panelHindernisse);
    actInsertSchornstein = tbHindernisse->addAction(QStringLiteral("▲"));
    actInsertDachfenster = tbHindernisse->addAction(QStringLiteral("▦"));
    actInsertGaube = tbHindernisse->addAction(QStringLiteral("⌂"));
    actDeleteTotenBereich = tbHindernisse->addAction(QStringLiteral("✕"));
    // The popup of a picked obstacle.
    PopupMenuToterBereich = new QMenu(this);
    // Both texts stay empty here and are set by LoadResourceStrings, so that a change of language
    // reaches them too.
    actEditToterBereich = PopupMenuToterBereich->addAction(QString());
    actDeleteToterBereich = PopupMenuToterBereich->addAction(QString());

    pnlVerschattung = Gruppe(QStringLiteral("pnlVerschattung"), pnlVerschattungHeader);
    auto* standort = new QGridLayout;
    edtSuedabweichung = new TNumericEdit(-180, 180, 2, QStringLiteral("°"), pnlVerschattung);
    edtLaengengrad = new TNumericEdit(-180, 180, 4, QStringLiteral("°"), pnlVerschattung);
    edtBreitengrad = new TNumericEdit(-90, 90, 4, QStringLiteral("°"), pnlVerschattung);
    // The position in this array is cast to TStandort below and also picks the caption in
    // LoadResourceStrings. A new order here has to be followed in the enumeration and in the three
    // lblStandort texts.
    const std::array<TNumericEdit*, 3> edits = {edtSuedabweichung, edtLaengengrad, edtBreitengrad};
    for (std::size_t i = 0; i < edits.size(); ++i) {
        lblStandort[i] = new QLabel(pnlVerschattung);
        lblStandort[i]->setBuddy(edits[i]);
        standort->addWidget(lblStandort[i], static_cast<int>(i), 0);
        standort->addWidget(edits[i], static_cast<int>(i), 1);
        const auto wert = static_cast<TPlanningPresenter::TStandort>(i);
        // wert is captured by value, as the loop variable is gone when the edit reports a change.
        edits[i]->OnValueChanged = [this, wert](double Value) {
            if (!FRefreshing)
                FPresenter.StandortChanged(wert, Value);
        };
    }
    static_cast<QVBoxLayout*>(pnlVerschattung->layout())->addLayout(standort);
    cbVerschattung = new QCheckBox(pnlVerschattung);
    pnlVerschattung->layout()->addWidget(cbVerschattung);

    panelSchienenTyp = Gruppe(QStringLiteral("panelSchienenTyp"), labelSchienen);
    lblSchienen = new QLabel(panelSchienenTyp);
    cbSchienen = new QComboBox(panelSchienenTyp);
    cbSchienen->setObjectName(QStringLiteral("cbSchienen"));
    lblSchienen->setBuddy(cbSchienen);
    lblKreuzschienen = new QLabel(panelSchienenTyp);
    cbKreuzschienen = new QComboBox(panelSchienenTyp);
    cbKreuzschienen->setObjectName(QStringLiteral("cbKreuzschienen"));
    lblKreuzschienen->setBuddy(cbKreuzschienen);
    btnEditSchienen = new QPushButton(QStringLiteral("Editor"), panelSchienenTyp);
    btnEditSchienen->setFixedWidth(85);
    // The list type is spelled out because labels and combo boxes have different pointer types,
    // from which no common one would be deduced.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblSchienen, cbSchienen, lblKreuzschienen, cbKreuzschienen})
        panelSchienenTyp->layout()->addWidget(w);
    panelSchienenTyp->layout()->addWidget(btnEditSchienen);
    // This order is the order of the groups from top to bottom, whatever order they were made in.
    for (QWidget* gruppe : {pnlCalculationType, panelAusrichtung, pnlModule, panelHindernisse,
                            pnlVerschattung, panelSchienenTyp})
        spalte->addWidget(gruppe);
    // Takes up the spare height at the bottom, so the groups stay together at the top of a tall
    // window.
    spalte->addStretch();
    steuerung->SetColumn(panelCadSteuerung);

    Verbinde(actVerticalModuleAusrichtung, [this] { FPresenter.VerticalModuleAusrichtung(); });
    Verbinde(actHorizontalModulausrichtung, [this] { FPresenter.HorizontalModulausrichtung(); });
    Verbinde(actUndo, [this] { FPresenter.Undo(); });
    Verbinde(actModulAuswahl, [this] { FPresenter.ModulAuswahl(); });
    Verbinde(actShowModule, [this] { FPresenter.ShowModule(); });
    Verbinde(actMarkModule, [this] { FPresenter.MarkModule(); });
    Verbinde(actDeleteModule, [this] { FPresenter.DeleteModule(); });
    Verbinde(actInsertSchornstein, [this] { FPresenter.InsertSchornstein(); });
    Verbinde(actInsertDachfenster, [this] { FPresenter.InsertDachfenster(); });
    Verbinde(actInsertGaube, [this] { FPresenter.InsertGaube(); });
    Verbinde(actDeleteTotenBereich, [this] { FPresenter.DeleteToterBereich(); });
    Verbinde(actDeleteToterBereich, [this] { FPresenter.DeleteToterBereich(); });
    Verbinde(actEditToterBereich, [this] { FPresenter.EditToterBereich(); });
    // Connected by hand because the step needs the new checked state, which the steps passed to
    // Verbinde do not receive. The guard is the same.
    connect(actZweilagig, &QAction::triggered, this, [this](bool Checked) {
        if (!FRefreshing)
            FPresenter.Zweilagig(Checked);
    });
    // clicked comes from the user's click and not from setChecked, so Refresh can set these
    // buttons and the check box without a guard here.
    connect(rbCalculationTypeSimple, &QRadioButton::clicked, this,
            [this] { FPresenter.CalculationType(true); });
    connect(rbCalculationTypeDefault, &QRadioButton::clicked, this,
            [this] { FPresenter.CalculationType(false); });
    connect(cbVerschattung, &QCheckBox::clicked, this,
            [this](bool Checked) { FPresenter.VerschattungClick(Checked); });
    // activated is sent for a user's choice and not for clear, addItems or setCurrentIndex, so
    // refilling the boxes in Refresh does not select a rail.
    connect(cbSchienen, &QComboBox::activated, this, [this](int Index) { FPresenter.SchienenSelect(Index); });
    connect(cbKreuzschienen, &QComboBox::activated, this,
            [this](int Index) { FPresenter.KreuzschienenSelect(Index); });
    connect(btnEditSchienen, &QPushButton::clicked, this, [this] { EditSchienen(); });
    connect(btnSaveAsNewModul, &QPushButton::clicked, this, [this] { FPresenter.SaveAsNewModul(); });

    // The dialog is modal and lives for this call; the presenter learns from the result whether
    // the wizard was accepted.
    FPresenter.ZeigeWizard = [this](TWizardPresenter& Wizard) {
        TWizardForm form(this, Wizard);
        return form.exec() == QDialog::Accepted;
    };
    FPresenter.BerechneVerschattung = [this](const Verschattung::TAufgabe& Aufgabe) {
        return Verschatte(Aufgabe);
    };
    FPresenter.OnStateChanged = [this] { Refresh(); };
    // The page's own callback is looked up at the time of the call, so its owner may set it after
    // construction or leave it empty. The forwarders below work the same way.
    FPresenter.OnPlanungCleared = [this] {
        if (OnPlanungCleared)
            OnPlanungCleared();
    };
    FPresenter.OnPlanungChanged = [this] {
        if (OnPlanungChanged)
            OnPlanungChanged();
    };
    FPresenter.OnModuleWurdenEntfernt = [this] {
        if (OnModuleWurdenEntfernt)
            OnModuleWurdenEntfernt();
    };
    FPresenter.OnIsBusy = [this] {
        if (OnIsBusy)
            OnIsBusy();
    };
    FPresenter.OnIsReady = [this] {
        if (OnIsReady)
            OnIsReady();
    };
    // Has to come last, since it writes to controls made in all parts of the constructor. Init
    // runs it again once the context's texts are there.
    LoadResourceStrings();
}

TModulPlanungForm::~TModulPlanungForm()
{
    // The members are destroyed after this body and the child widgets later still. A state change
    // raised in that time would otherwise run Refresh on a page already being taken down.
    FPresenter.OnStateChanged = nullptr;
}

// Schritt is moved into the connection and lives as long as that does; the page as context object
// ends the connection with the page.
void TModulPlanungForm::Verbinde(QAction* Action, std::function<void()> Schritt)
{
    connect(Action, &QAction::triggered, this, [this, Schritt = std::move(Schritt)] {
        if (!FRefreshing)
            Schritt();
    });
}

// Makes a group whose first row is its header, returned through Kopf. Callers append to the
// group's layout and rely on it being a QVBoxLayout. The group itself is not yet placed in the
// column; the constructor does that after all groups are filled.
QWidget* TModulPlanungForm::Gruppe(const QString& Name, TPanelWithBevel*& Kopf)
{
    auto* gruppe = new QWidget(panelCadSteuerung);
    gruppe->setObjectName(Name);
    auto* layout = new QVBoxLayout(gruppe);
    layout->setContentsMargins(11, 11, 11, 11);
    Kopf = new TPanelWithBevel(gruppe);
    layout->addWidget(Kopf);
    return gruppe;
}

// Parent must already have a layout. The bar is appended to it, so the moment of the call decides
// where the bar stands in the group.
QToolBar* TModulPlanungForm::Werkzeuge(QWidget* Parent)
{
    auto* leiste = new QToolBar(Parent);
    leiste->setIconSize(QSize(32, 32));
    // The actions have a character as their text and no icon, so the bar must show text.
    leiste->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Parent->layout()->addWidget(leiste);
    return leiste;
}

// Without a project the page gets its place and its texts, but no new roof view and no initialised
// presenter.
void TModulPlanungForm::Init(QWidget* TabSheet, const TPageContext& Context)
{
    // Stored before LoadResourceStrings, which reads the texts from FContext.
    FContext = Context;
    EmbedInto(TabSheet);
    panelSchienenTyp->setVisible(true);
    // The shading stays hidden as the page is laid out.
    pnlVerschattung->setVisible(false);
    LoadResourceStrings();
    if (!Context.Project)
        return;
    const THausParameterList haus = Context.Project->getHausparameter();
    const TPlanungsParameterList planung = Context.Project->getPlanungsparameter();
    // The roof view and the presenter start from the same house and planning parameters, read once
    // from the project.
    FDachAnsicht = std::make_unique<TDachAnsicht>(haus, planung);
    FDachAnsicht->Texte = Context.Texts;
    // The callbacks belong to the object just made, so they are bound for each new one, and before
    // the presenter starts to work with it.
    BindeDachAnsicht();
    FPresenter.Init(haus, planung, Context.Texts, FDachAnsicht.get());
    // A hidden page leaves this to showEvent, which makes the view at the first showing.
    if (isVisible())
        FDachAnsicht->ZeigeIn(panel_Cad_Planung);
}

// Resizing and moving the module field both end in PVFeldChanged, while a change during a
// placement skips the presenter and goes straight to the page's OnPlanungChanged.
void TModulPlanungForm::BindeDachAnsicht()
{
    FDachAnsicht->OnPVFeldSizeChanged = [this] { FPresenter.PVFeldChanged(); };
    FDachAnsicht->OnPlatzierungChanged = [this] {
        if (OnPlanungChanged)
            OnPlanungChanged();
    };
    FDachAnsicht->OnPanelsMoved = [this] { FPresenter.PVFeldChanged(); };
    // The obstacle's index is dropped: the menu's two actions call presenter steps that take no
    // argument. popup returns at once, so the roof view's event handling is not held up while the
    // menu is open.
    FDachAnsicht->OnPopupToterBereich = [this](int) { PopupMenuToterBereich->popup(QCursor::pos()); };
    FDachAnsicht->OnEndMarkPanels = [this] { FPresenter.EndMarkPanels(); };
    FDachAnsicht->OnSelectionChanged = [this] { DoSelectionChanged(); };
    FDachAnsicht->OnMainValEdit = [this](int Index, const TMargeEdit& Edit) {
        ZeigeMainValEdit(Index, Edit);
    };
}

// Index is the sort order of the picked chain; OfSortOrder turns it into the dimension that the
// editor is opened for.
void TModulPlanungForm::ZeigeMainValEdit(int Index, const TMargeEdit& Edit)
{
    TTalbrixSolarMainForm::ShowValEditAtPointer(this, Edit.Visible, Edit.Value, 0, Edit.Maximum,
                                                MainDimensions::OfSortOrder(Index));
}

void TModulPlanungForm::DoSelectionChanged()
{
    FPresenter.CheckModuleOverlap();
}

// Runs at each showing, but goes past the test below only while a roof view object exists without
// its view and the display can show OpenGL.
void TModulPlanungForm::showEvent(QShowEvent* Event)
{
    TMainPage::showEvent(Event);
    // The CAD view comes with the first showing: a page never shown needs no OpenGL.
    if (!FDachAnsicht || FDachAnsicht->View() || !TDachAnsicht::DisplayShowsOpenGL())
        return;
    // A page filled while hidden lays out in more than one pass as it shows (its column's scroll
    // bars, set while the page had no size, come and go), each pass a posted event. The view is made
    // at the size they settle to: made before, it would be resized and drawn once per pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    FDachAnsicht->ZeigeIn(panel_Cad_Planung);
    FinishFitOfNewView();
}

void TModulPlanungForm::FinishFitOfNewView()
{
    // The roof view fits its drawing once more queued, for a size the pending layout may still
    // give it. A view made in this click stands at its settled size already, and making it takes
    // long enough that the window's pending paint would come before the queued fit, which would
    // then draw a second frame.
    TCAD_View* view = FDachAnsicht ? FDachAnsicht->View() : nullptr;
    // Once a frame has been painted there is nothing to save and the queued fit may come in its
    // own time. Queued calls arrive as MetaCall events; naming the view as receiver leaves those
    // of other objects in the queue.
    if (view && view->ClientAreaGL()->FramesPainted() == 0)
        QCoreApplication::sendPostedEvents(view, QEvent::MetaCall);
}

// The resize is passed on to the base class after the fit, so the panel still handles it.
// FDachAnsicht is tested because the panel can be resized before Init.
bool TModulPlanungForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == panel_Cad_Planung && Event->type() == QEvent::Resize && FDachAnsicht)
        FDachAnsicht->ZoomAlles();
    return TMainPage::eventFilter(Watched, Event);
}

void TModulPlanungForm::NotifyChange()
{
    FPresenter.NotifyChange();
}

// The fit comes first, then the queued second one is brought forward if the view has not drawn
// yet. Without a project this does nothing.
void TModulPlanungForm::ZoomAll()
{
    if (!FDachAnsicht)
        return;
    FDachAnsicht->ZoomAlles();
    FinishFitOfNewView();
}

// Returns false for a wheel turn that is not the page's: no view yet, a purely horizontal turn, or
// a pointer outside the roof view panel. The event is accepted only when it has zoomed.
bool TModulPlanungForm::PageWheel(QWheelEvent* Event)
{
    TCAD_View* view = FDachAnsicht ? FDachAnsicht->View() : nullptr;
    if (!view || !panel_Cad_Planung || Event->angleDelta().y() == 0)
        return false;
    // Mapped from the global position, as the event may have been delivered to another widget. In
    // a panel 800 wide, x = 800 still counts as inside and 801 does not.
    const QPoint at = panel_Cad_Planung->mapFromGlobal(Event->globalPosition().toPoint());
    // The panel's right and bottom edges count as inside.
    if (at.x() < 0 || at.y() < 0 || at.x() > panel_Cad_Planung->width()
        || at.y() > panel_Cad_Planung->height())
        return false;
    FDachAnsicht->CADMainform()->setFocus();
    // Handles the focus change and whatever else is pending before the drawing is zoomed.
    QCoreApplication::processEvents();
    // Only the sign of the turn counts, so 120 and 240 both zoom by 1.1. Up and then down gives
    // 1.1 * 0.9 = 0.99, slightly smaller than at the start.
    view->Zoom(Event->angleDelta().y() < 0 ? 0.9 : 1.1);
    Event->accept();
    return true;
}

bool TModulPlanungForm::MayClearPlanung()
{
    return FPresenter.MayClear();
}

void TModulPlanungForm::ClearPlanung()
{
    FPresenter.Clear();
}

// Empty without a roof view, the same as when its placement hint is empty.
QString TModulPlanungForm::OffenerSchritt() const
{
    return FDachAnsicht ? FDachAnsicht->Platzierungshinweis() : QString();
}

// A negative ModulStrang means that nothing is selected; the other fields then keep their initial
// values, so callers should test it first. Without a roof view the whole result is as initialised.
TModulSelection TModulPlanungForm::ModulSelection() const
{
    TModulSelection auswahl;
    if (!FDachAnsicht)
        return auswahl;
    auswahl.ModulStrang = FDachAnsicht->GetSelectedModulStrangNumber();
    if (auswahl.ModulStrang < 0)
        return auswahl;
    // The field has to be filled first, since the coordinates are looked up from it.
    FDachAnsicht->GetSelectedModulFeld(auswahl.ModulFeld);
    FDachAnsicht->GetKoordsFromModulFeld(auswahl.ModulFeld, auswahl.Left, auswahl.Right, auswahl.Top,
                                         auswahl.Bottom);
    return auswahl;
}

// Sets texts and nothing else, so it can run again for other texts. Captions looked up by number
// follow the text list; those given as plain literals read the same in any language.
void TModulPlanungForm::LoadResourceStrings()
{
    const TLangList* texts = FContext.Texts;
    const auto res = [texts](std::int32_t Id, const char* German) {
        return PlanungsTexte::Res(texts, Id, German);
    };
    lblCalculationType->SetText(QStringLiteral("Berechnungsart"));
    rbCalculationTypeDefault->setText(QStringLiteral("Berechnung mit Schiene"));
    rbCalculationTypeSimple->setText(QStringLiteral("Standard Berechnung"));
    labelModule->SetText(res(100100, "Module"));
    actModulAuswahl->setToolTip(res(100374, "Module ändern / neu Verlegen"));
    actShowModule->setToolTip(res(100102, "Module anzeigen"));
    actDeleteModule->setToolTip(res(100375, "alle / selektierte Module löschen"));
    actMarkModule->setToolTip(res(100298, "Module markieren"));
    // The order is that of the value labels: caption i stands beside ModulValues()[i].
    const std::array<QString, 8> captions = {
        res(100301, "Hersteller"), res(100302, "Modell"),
        res(100025, "Länge"),      res(100026, "Breite"),
        res(100027, "Höhe"),       res(100112, "Gewicht"),
        res(100113, "Leistung"),   QStringLiteral("Kurze Seite belastbar")};
    for (std::size_t i = 0; i < captions.size(); ++i)
        lblModulCaption[i]->setText(captions[i]);
    labelSperrbereiche->SetText(res(100104, "Sperrbereiche"));
    actInsertSchornstein->setToolTip(res(100106, "Schornstein einfügen"));
    actInsertDachfenster->setToolTip(res(100108, "Dachfenster einfügen"));
    actInsertGaube->setToolTip(QStringLiteral("Gaube einfügen"));
    actDeleteTotenBereich->setToolTip(res(100376, "alle / selektierte tote Bereiche löschen"));
    actEditToterBereich->setText(res(100320, "toten Bereich editieren"));
    actDeleteToterBereich->setText(res(100321, "toten Bereich löschen"));
    labelVerlegung->SetText(res(100109, "Ausrichtung"));
    actVerticalModuleAusrichtung->setToolTip(res(100110, "Vertikal"));
    actHorizontalModulausrichtung->setToolTip(res(100111, "Horizontal"));
    actZweilagig->setToolTip(res(100377, "2-lagig"));
    labelSchienen->SetText(res(100037, "Schienen"));
    // These two captions depend on the presenter's rail layers as well as on the language, so they
    // have their own method, which Refresh calls too.
    ShowSchienenLabels();
    btnSaveAsNewModul->setText(res(100378, "Modul der DB hinzufügen"));
    pnlVerschattungHeader->SetText(QStringLiteral("Verschattung"));
    cbVerschattung->setText(QStringLiteral("Verschattung berechnen"));
    lblStandort[0]->setText(QStringLiteral("Südabweichung"));
    lblStandort[1]->setText(QStringLiteral("Längengrad"));
    lblStandort[2]->setText(QStringLiteral("Breitengrad"));
}

// Shows the presenter's whole state, whichever part has changed. Until the presenter has planning
// parameters the controls stay as they are.
void TModulPlanungForm::Refresh()
{
    if (!FPresenter.Planungsparameter())
        return;
    // From here to the reset at the end, steps connected through Verbinde, the two-layer action
    // and the location edits do not answer. A return added in between would leave them dead.
    FRefreshing = true;
    actUndo->setEnabled(FPresenter.UndoEnabled());
    actUndo->setToolTip(FPresenter.UndoHint());
    actShowModule->setChecked(FPresenter.ShowPanelsPressed());
    actMarkModule->setChecked(FPresenter.MarkPanelsPressed());
    const bool einfach = FPresenter.IsSimpleCalculation();
    // Both calls are needed: Qt ignores unchecking the checked button of an exclusive pair, and it
    // is checking the other one that clears it.
    rbCalculationTypeSimple->setChecked(einfach);
    rbCalculationTypeDefault->setChecked(!einfach);
    // The simple calculation takes away the groups for orientation, obstacles and rails. The
    // module group stays, so three of its actions are hidden one by one below and the module
    // choice remains.
    for (QWidget* w : {panelAusrichtung, panelHindernisse, panelSchienenTyp})
        w->setVisible(!einfach);
    for (QAction* a : {actDeleteModule, actMarkModule, actShowModule})
        a->setVisible(!einfach);
    const TPlanungsParameterList planung = FPresenter.Planungsparameter();
    cbVerschattung->setChecked(planung.GetVerschattungBerechnen());
    // Set quietly so that showing a stored value is not reported back as an edit.
    edtSuedabweichung->SetValueQuietly(planung.GetSuedabweichung());
    edtLaengengrad->SetValueQuietly(planung.GetLaengengrad());
    edtBreitengrad->SetValueQuietly(planung.GetBreitengrad());
    actVerticalModuleAusrichtung->setChecked(FPresenter.VertikalPressed());
    actHorizontalModulausrichtung->setChecked(FPresenter.HorizontalPressed());
    actZweilagig->setEnabled(FPresenter.ZweilagigEnabled());
    actZweilagig->setChecked(FPresenter.ZweilagigChecked());
    for (std::size_t i = 0; i < lblModulValue.size(); ++i)
        lblModulValue[i]->setText(FPresenter.ModulValues()[i]);
    btnSaveAsNewModul->setVisible(FPresenter.SaveAsNewModulVisible());
    // Both boxes offer the same rails and are refilled each time, as the list can change, for
    // example after the rail editor. clear drops the selection, so the indices are set after this
    // loop.
    for (QComboBox* combo : {cbSchienen, cbKreuzschienen}) {
        combo->clear();
        combo->addItems(FPresenter.Schienen());
    }
    cbSchienen->setCurrentIndex(FPresenter.SchienenIndex());
    cbKreuzschienen->setVisible(FPresenter.KreuzschienenVisible());
    lblKreuzschienen->setVisible(FPresenter.KreuzschienenVisible());
    cbKreuzschienen->setCurrentIndex(FPresenter.KreuzschienenIndex());
    ShowSchienenLabels();
    FRefreshing = false;
}

// The caption of a box depends on whether there is a second layer: cbSchienen is headed as base
// rails when alone, but as cross rails when cbKreuzschienen is shown and holds the base rails.
void TModulPlanungForm::ShowSchienenLabels()
{
    // With a layer below, the first box holds the upper rails the modules lie on.
    const TLangList* texts = FContext.Texts;
    lblSchienen->setText(FPresenter.KreuzschienenVisible()
                             ? PlanungsTexte::Res(texts, 100316, "Kreuzschienen (obere Lage)")
                             : PlanungsTexte::Res(texts, 100247, "Grundschienen"));
    lblKreuzschienen->setText(PlanungsTexte::Res(texts, 100317, "Grundschienen (untere Lage)"));
}

// A cancelled dialog leaves the presenter untouched; an accepted one hands over the index of the
// chosen rail.
void TModulPlanungForm::EditSchienen()
{
    TSchienenauswahlForm dialog(this, FContext.Texts);
    if (dialog.exec() == QDialog::Accepted)
        FPresenter.SchienenTabelleOk(dialog.SelectedIndex());
}

// Computes the shading off the user-interface thread and returns when it is done or cancelled. To
// the presenter the call looks synchronous, though events are handled meanwhile. An empty result
// means cancelled.
std::vector<std::vector<double>> TModulPlanungForm::Verschatte(const Verschattung::TAufgabe& Aufgabe)
{
    // The range is counted in days, so the day reported by the computation serves directly as the
    // progress value.
    QProgressDialog fortschritt(QStringLiteral("Verschattung wird berechnet"), QStringLiteral("Abbrechen"), 0,
                                Verschattung::Tage, this);
    fortschritt.setWindowTitle(PlanungsTexte::Res(FContext.Texts, 100534, "Verschattung"));
    fortschritt.setWindowModality(Qt::WindowModal);
    // Shows the dialog at once instead of after Qt's default delay.
    fortschritt.setMinimumDuration(0);
    // Both are shared between the threads: the dialog sets abbruch and the computation gets its
    // address, while the computation sets tag and the timer reads it. As locals they must outlive
    // the thread, which the wait below ensures.
    std::atomic<bool> abbruch{false};
    std::atomic<int> tag{0};
    // Written by the worker without a lock, so it must not be read before wait has returned.
    std::vector<std::vector<double>> werte;
    // The computation reads only its own copy of the planning; the values are written back here, on
    // the user-interface thread.
    const std::unique_ptr<QThread> rechner(QThread::create(
        [&] { werte = Verschattung::Berechne(Aufgabe, &abbruch, [&](int Tag) { tag = Tag; }); }));
    QEventLoop warten;
    // Connected before the start, so the signal cannot be missed. It comes from the other thread
    // and is therefore queued: even if the computation ends before exec is reached, quit is
    // delivered inside the loop.
    connect(rechner.get(), &QThread::finished, &warten, &QEventLoop::quit);
    // Cancelling only raises the flag. The loop goes on until the thread has finished, as the
    // thread still uses the locals of this method.
    connect(&fortschritt, &QProgressDialog::canceled, &warten, [&] { abbruch = true; });
    QTimer anzeige;
    // The worker must not touch a widget, so the dialog fetches the day itself ten times a second.
    // Days passed between two ticks are skipped: 40 may be followed by 47.
    connect(&anzeige, &QTimer::timeout, &fortschritt, [&] { fortschritt.setValue(tag); });
    anzeige.start(100);
    rechner->start();
    warten.exec();
    // finished is sent shortly before the thread has really ended. Waiting makes werte complete
    // for this thread and keeps the QThread from being destroyed while it runs, which Qt treats as
    // fatal.
    rechner->wait();
    // A cancel that arrives after the last day still counts, and the finished values are dropped.
    if (abbruch)
        return {};
    return werte;
}
