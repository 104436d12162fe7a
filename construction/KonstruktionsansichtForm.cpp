/*
 * Builds the page around the construction drawing and keeps its buttons, labels and hint in step
 * with a presenter. The constructor makes only widgets; Init adds the view and then the presenter
 * that works on it, so the handlers wired earlier test for them first. A click on an action runs a
 * presenter method, and Zeige then copies the presenter's state back to the widgets. Printing
 * borrows the same view: ShowForPrinting notes which groups are shown and switches them for the
 * drawings, and PrintingEnded puts them back.
 */
#include "KonstruktionsansichtForm.h"

#include "MainDimensions.h"
#include "MainIntEdit.h"
#include "ProjectData.h"
#include "TalbrixSolarMainForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The tool panel's colour (16578548).
const QColor ToolPanel(0xF4, 0xF8, 0xFC);

// Qt fills a plain child widget's background from its palette only with autoFillBackground on;
// without it the colour would have no effect.
void Farbe(QWidget* Widget, const QColor& Colour)
{
    Widget->setAutoFillBackground(true);
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, Colour);
    Widget->setPalette(palette);
}
} // namespace

// Creates the widgets in order of dependence: actions first, then the menus that list them, then
// the buttons that show both. View and presenter do not exist yet, so nothing here may use them
// outside a handler.
TKonstruktionsansichtForm::TKonstruktionsansichtForm(QWidget* Owner)
    : TMainPage(Owner)
{
    setObjectName(QStringLiteral("KonstruktionsansichtForm"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    parentPanel = new QWidget(this);
    parentPanel->setObjectName(QStringLiteral("parentPanel"));
    Farbe(parentPanel, Qt::white);
    outer->addWidget(parentPanel);
    auto* zeile = new QHBoxLayout(parentPanel);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);

    // The actions call the presenter, which exists once the page is bound to a project.
    actShowModule = Aktion("actShowModule", "Module anzeigen", QStringLiteral("▦"),
                           &TKonstruktionsAnsichtPresenter::ShowModule);
    actShowRails = Aktion("actShowRails", "Schienen anzeigen", QStringLiteral("═"),
                          &TKonstruktionsAnsichtPresenter::ShowRails);
    actShowBrackets = Aktion("actShowBrackets", "Befestiger anzeigen", QStringLiteral("⚓"),
                             &TKonstruktionsAnsichtPresenter::ShowBrackets);
    actShowBereiche = Aktion("actShowBereiche", "Dachbereiche anzeigen", QStringLiteral("▤"),
                             &TKonstruktionsAnsichtPresenter::ShowBereiche);
    actShowClamps = Aktion("actShowClamps", "Modulklemmen anzeigen", QStringLiteral("⊓"),
                           &TKonstruktionsAnsichtPresenter::ShowClamps);
    actShowXRails = Aktion("actShowXRails", "Kreuzschienen anzeigen", QStringLiteral("╬"),
                           &TKonstruktionsAnsichtPresenter::ShowXRails);
    actShowXStones = Aktion("actShowXStones", "Kreuzverbinder anzeigen", QStringLiteral("✕"),
                            &TKonstruktionsAnsichtPresenter::ShowXStones);
    actShowVerbinder = Aktion("actShowVerbinder", "Schienenverbinder anzeigen", QStringLiteral("⊶"),
                              &TKonstruktionsAnsichtPresenter::ShowVerbinder);
    actMarkAllBefestiger = Aktion("actMarkAllBefestiger", "Alle Befestiger markieren", QStringLiteral("◎"),
                                  &TKonstruktionsAnsichtPresenter::MarkAllBefestiger);
    actMarkAllHalter = Aktion("actMarkAllHalter", "Alle Modulklemmen markieren", QStringLiteral("◎"),
                              &TKonstruktionsAnsichtPresenter::MarkAllHalter);
    actMarkAllXStones = Aktion("actMarkAllXStones", "Alle Kreuzverbinder markieren", QStringLiteral("◎"),
                               &TKonstruktionsAnsichtPresenter::MarkAllXStones);
    actMarkAllRutschsicherung =
        Aktion("actMarkAllRutschsicherung", "Alle Rutschsicherungen markieren", QStringLiteral("◎"),
               &TKonstruktionsAnsichtPresenter::MarkAllRutschsicherung);
    actMarkAllVerbinder = Aktion("actMarkAllVerbinder", "Alle Schienenverbinder markieren",
                                 QStringLiteral("◎"), &TKonstruktionsAnsichtPresenter::MarkAllVerbinder);
    actZoomBefestiger = Aktion("actZoomBefestiger", "Zum ersten Befestiger", QStringLiteral("⌕"),
                               &TKonstruktionsAnsichtPresenter::ZoomBefestiger);
    actZoomHalter = Aktion("actZoomHalter", "Zur ersten Modulklemme", QStringLiteral("⌕"),
                           &TKonstruktionsAnsichtPresenter::ZoomHalter);
    actZoomXStone = Aktion("actZoomXStone", "Zum ersten Kreuzverbinder", QStringLiteral("⌕"),
                           &TKonstruktionsAnsichtPresenter::ZoomXStone);
    // Only the group switches hold a pressed state. The marking and zoom actions are plain
    // commands and stay uncheckable.
    for (QAction* a : {actShowModule, actShowRails, actShowXRails, actShowBrackets, actShowXStones,
                       actShowClamps, actShowBereiche, actShowVerbinder})
        a->setCheckable(true);

    panelCadSteuerung = new QWidget(parentPanel);
    panelCadSteuerung->setObjectName(QStringLiteral("panelCadSteuerung"));
    panelCadSteuerung->setFixedWidth(49);
    Farbe(panelCadSteuerung, ToolPanel);
    auto* steuerung = new QVBoxLayout(panelCadSteuerung);
    steuerung->setContentsMargins(0, 0, 0, 0);
    toolbarCadSteuerung = new QToolBar(panelCadSteuerung);
    toolbarCadSteuerung->setObjectName(QStringLiteral("toolbarCadSteuerung"));
    toolbarCadSteuerung->setOrientation(Qt::Vertical);
    toolbarCadSteuerung->setIconSize(QSize(32, 32));
    steuerung->addWidget(toolbarCadSteuerung);
    steuerung->addStretch(1);

    // The menus share action objects instead of copying them. actMarkAllXStones, for example, is
    // in popupXStone and popupMarkierung, so hiding the action once removes it from both.
    auto* popupBefestiger = new QMenu(this);
    popupBefestiger->addActions({actMarkAllBefestiger, actZoomBefestiger});
    auto* popupXStone = new QMenu(this);
    popupXStone->addActions({actMarkAllXStones, actZoomXStone});
    auto* popupHalter = new QMenu(this);
    popupHalter->addActions({actMarkAllHalter, actZoomHalter});
    auto* popupMarkierung = new QMenu(this);
    popupMarkierung->addActions({actMarkAllBefestiger, actMarkAllHalter, actMarkAllVerbinder,
                                 actMarkAllXStones, actMarkAllRutschsicherung});

    // The order of these calls is the order on the tool bar. Knopf names the widget after its
    // action, so the object name of btnShowPanels is btnShowModule, which matters to a style sheet
    // or a findChild call.
    btnShowPanels = Knopf(actShowModule, nullptr);
    btnShowRails = Knopf(actShowRails, nullptr);
    btnShowXRails = Knopf(actShowXRails, nullptr);
    btnShowBrackets = Knopf(actShowBrackets, popupBefestiger);
    btnShowXStones = Knopf(actShowXStones, popupXStone);
    btnShowClamps = Knopf(actShowClamps, popupHalter);
    btnShowBereiche = Knopf(actShowBereiche, nullptr);
    btnShowVerbinder = Knopf(actShowVerbinder, nullptr);
    // Made by hand because it has no action of its own: with InstantPopup a click anywhere on it
    // opens the marker menu.
    ToolButton1 = new QToolButton(toolbarCadSteuerung);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setText(QStringLiteral("◎"));
    ToolButton1->setMenu(popupMarkierung);
    ToolButton1->setPopupMode(QToolButton::InstantPopup);
    ToolButton1->setFixedSize(39, 38);
    toolbarCadSteuerung->addWidget(ToolButton1);
    zeile->addWidget(panelCadSteuerung);

    panel_Cad_Konstruktion = new QWidget(parentPanel);
    panel_Cad_Konstruktion->setObjectName(QStringLiteral("panel_Cad_Konstruktion"));
    Farbe(panel_Cad_Konstruktion, Qt::white);
    // The stretch factor gives the drawing side all the width that the fixed tool panel leaves.
    zeile->addWidget(panel_Cad_Konstruktion, 1);
    auto* cad = new QVBoxLayout(panel_Cad_Konstruktion);
    cad->setContentsMargins(0, 0, 0, 0);
    // Starts hidden and shares the column with the drawing area; Zeige shows it when the presenter
    // has a hint to give.
    labelHinweis = new QLabel(panel_Cad_Konstruktion);
    labelHinweis->setObjectName(QStringLiteral("labelHinweis"));
    labelHinweis->setAlignment(Qt::AlignCenter);
    labelHinweis->setWordWrap(true);
    labelHinweis->setContentsMargins(24, 24, 24, 24);
    labelHinweis->hide();
    cad->addWidget(labelHinweis);
    // An empty holder that is handed to the view as its parent, in Init for print pictures and in
    // showEvent for the screen. The stretch factor leaves the bar below at its fixed height.
    cadFlaeche = new QWidget(panel_Cad_Konstruktion);
    cadFlaeche->setObjectName(QStringLiteral("cadFlaeche"));
    cad->addWidget(cadFlaeche, 1);
    auto* leiste = new QWidget(panel_Cad_Konstruktion);
    leiste->setObjectName(QStringLiteral("panel_CadControls_Hausansicht"));
    leiste->setFixedHeight(36);
    cad->addWidget(leiste);
    auto* knoepfe = new QHBoxLayout(leiste);
    knoepfe->setContentsMargins(2, 2, 2, 2);
    // Adds a button at the end of the bar, so the order of the calls below is the order on screen.
    const auto bildKnopf = [leiste, knoepfe](const char* Name, const QString& Glyph) {
        auto* b = new QToolButton(leiste);
        b->setObjectName(QLatin1String(Name));
        b->setText(Glyph);
        b->setFixedSize(26, 26);
        knoepfe->addWidget(b);
        return b;
    };
    btnZoomAll = bildKnopf("btnZoomAll", QStringLiteral("▣"));
    btnZoomIn = bildKnopf("btnZoomIn", QStringLiteral("+"));
    btnZoomOut = bildKnopf("btnZoomOut", QStringLiteral("−"));
    const std::pair<QToolButton*, TKonstruktionsAnsicht::TZoom> zooms[] = {
        {btnZoomAll, TKonstruktionsAnsicht::zAlles},
        {btnZoomIn, TKonstruktionsAnsicht::zGroesser},
        {btnZoomOut, TKonstruktionsAnsicht::zKleiner},
    };
    // One handler serves all three buttons. The zoom kind is copied into each lambda, since the
    // table is gone when the constructor returns, and the view is looked up at the click because
    // Init makes it later.
    for (const auto& [knopf, art] : zooms)
        connect(knopf, &QToolButton::clicked, this, [this, art = art] {
            if (FView)
                FView->Zoom(art);
        });
    // Needs no glyph: setting the default action gives the button the action's icon text.
    btnZoomHaken = bildKnopf("btnZoomHaken", QString());
    btnZoomHaken->setDefaultAction(actZoomBefestiger);
    btnZoomHalter = bildKnopf("btnZoomHalter", QString());
    btnZoomHalter->setDefaultAction(actZoomHalter);
    btnZoomXStone = bildKnopf("btnZoomXStone", QString());
    btnZoomXStone->setDefaultAction(actZoomXStone);
    // Declared disabled and hidden; nothing shows them.
    for (QToolButton* b : {btnZoomHaken, btnZoomHalter, btnZoomXStone}) {
        // This has to follow setDefaultAction, which copies the action's enabled state onto the
        // button. Only the button is disabled; the action itself still works from the popup menus.
        b->setEnabled(false);
        b->setVisible(false);
    }
    btnRotXUp = bildKnopf("btnRotXUp", QStringLiteral("⤒"));
    btnRotXDown = bildKnopf("btnRotXDown", QStringLiteral("⤓"));
    labelUrteil = new QLabel(leiste);
    labelUrteil->setObjectName(QStringLiteral("labelUrteil"));
    knoepfe->addWidget(labelUrteil);
    labelFooter = new QLabel(leiste);
    labelFooter->setObjectName(QStringLiteral("labelFooter"));
    labelFooter->setAlignment(Qt::AlignCenter);
    knoepfe->addWidget(labelFooter, 1);
    labelKoords = new QLabel(QStringLiteral("X: 0 / Y: 0"), leiste);
    labelKoords->setObjectName(QStringLiteral("labelKoords"));
    labelKoords->setAlignment(Qt::AlignCenter);
    labelKoords->setFixedWidth(110);
    knoepfe->addWidget(labelKoords);

    // Rotation repeats while a rotate button is held.
    timerBtn = new QTimer(this);
    // Ten milliseconds gives at most about 100 ticks a second, so holding a button for half a
    // second turns the view by up to 50 steps.
    timerBtn->setInterval(10);
    // Each tick reads both buttons afresh and leaves it to the presenter what to do with their
    // states.
    connect(timerBtn, &QTimer::timeout, this, [this] {
        if (FPresenter)
            FPresenter->RotateTick(btnRotXUp->isDown(), btnRotXDown->isDown());
    });
    // Pressing starts the timer and releasing stops it, so nothing ticks while neither button is
    // used. QTimer::start is overloaded, and qOverload<> picks the form without arguments, which
    // keeps the interval set above.
    for (QToolButton* b : {btnRotXUp, btnRotXDown}) {
        connect(b, &QToolButton::pressed, timerBtn, qOverload<>(&QTimer::start));
        connect(b, &QToolButton::released, timerBtn, &QTimer::stop);
    }
}

// Members go in reverse order of declaration. FPresenter is declared after FView and so is
// destroyed before the view it refers to; keep that order in the class.
TKonstruktionsansichtForm::~TKonstruktionsansichtForm() = default;

// Wraps a presenter method in an action. The method is passed as a member pointer and called on
// whatever presenter exists at the click, so actions can be made before Init; until then a click
// does nothing.
QAction* TKonstruktionsansichtForm::Aktion(const char* Name, const char* Text, const QString& Glyph,
                                           void (TKonstruktionsAnsichtPresenter::*Tue)())
{
    // Menus and tool tips say what the action does; the buttons show its glyph.
    auto* action = new QAction(QString::fromUtf8(Text), this);
    action->setIconText(Glyph);
    action->setObjectName(QLatin1String(Name));
    // Connected to triggered, not toggled: setChecked does not emit triggered, so Zeige can set
    // the pressed states without running the methods again.
    connect(action, &QAction::triggered, this, [this, Tue] {
        if (!FPresenter)
            return;
        ((*FPresenter).*Tue)();
        // Qt has already flipped a checkable action by now. Zeige sets it to what the presenter
        // really holds, which may differ from the flip.
        Zeige();
    });
    return action;
}

// Makes a tool bar button for an action. The tool bar must exist already, as it is the parent and
// takes the button at its end.
QToolButton* TKonstruktionsansichtForm::Knopf(QAction* Action, QMenu* Popup)
{
    auto* b = new QToolButton(toolbarCadSteuerung);
    // Swaps the prefix of the action's name: "actShowRails" loses its first three characters and
    // becomes "btnShowRails". An action name therefore has to start with a prefix of exactly three
    // letters.
    b->setObjectName(QStringLiteral("btn") + Action->objectName().mid(3));
    b->setDefaultAction(Action);
    b->setFixedSize(39, 38);
    if (Popup) {
        b->setMenu(Popup);
        // Splits the button: its main part triggers the action, and the arrow beside it opens the
        // menu.
        b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    toolbarCadSteuerung->addWidget(b);
    return b;
}

void TKonstruktionsansichtForm::showEvent(QShowEvent* Event)
{
    TMainPage::showEvent(Event);
    // FGezeigt makes this happen once, however often the page is hidden and shown. It stays false
    // while there is no view, so a page shown before Init still gets its drawing at a later
    // showing.
    if (FView && !FGezeigt) {
        FGezeigt = true;
        FView->ZeigeIn(cadFlaeche);
    }
}

void TKonstruktionsansichtForm::resizeEvent(QResizeEvent* Event)
{
    TMainPage::resizeEvent(Event);
    // Qt can send a resize before Init has made the view.
    if (FView)
        FView->UpdateSize();
}

// Binds the page to a project. The view is made first because the presenter takes a reference to
// it, and the callbacks are in place before the presenter's own Init runs, so that whatever it
// reports there arrives. Zeige comes last, when there is a state to show.
void TKonstruktionsansichtForm::Init(QWidget* TabSheet, const TPageContext& Context)
{
    EmbedInto(TabSheet);
    // Without a project the page is embedded but has neither view nor presenter, and the other
    // methods then return early.
    if (!Context.Project)
        return;
    FHaus = Context.Project->getHausparameter();
    FTexts = Context.Texts;
    FView = std::make_unique<TKonstruktionsAnsicht>(FHaus, Context.Project->getKonfigurationen());
    // The CAD view comes with the first showing or the first print picture, whichever is first.
    FView->SetBildParent(cadFlaeche);
    // The callbacks carry no text or position; they only say that something changed, and the
    // current values are read from the view.
    FView->OnUpdateFooter = [this] { labelFooter->setText(FView->CurrentFooter()); };
    FView->OnUpdateKoords = [this] {
        labelKoords->setText(
            TKonstruktionsAnsichtPresenter::KoordsText(FHaus, FView->CurrentX(), FView->CurrentY()));
    };
    FView->OnShowValEdit = [this](int Index) { ZeigeRand(Index); };
    FPresenter = std::make_unique<TKonstruktionsAnsichtPresenter>(*FView);
    // The page's own callbacks are looked up at each call rather than copied, so its owner may set
    // or replace them after Init.
    FPresenter->OnIsBusy = [this] {
        if (OnIsBusy)
            OnIsBusy();
    };
    FPresenter->OnIsReady = [this] {
        if (OnIsReady)
            OnIsReady();
    };
    FPresenter->OnTabVisible = [this](bool Visible) {
        if (OnTabVisible)
            OnTabVisible(Visible);
    };
    const TPlanungsParameterList planung = Context.Project->getPlanungsparameter();
    FPresenter->Init(Context.Project->getKonfigurationen(), planung.Object());
    Zeige();
}

// Lets the presenter take in the changed project first and then refreshes the widgets from it.
// Before Init there is nothing to update.
void TKonstruktionsansichtForm::NotifyChange()
{
    if (!FPresenter)
        return;
    FPresenter->NotifyChange();
    Zeige();
}

namespace {
// The groups the printed drawings show or hide, each with its switch and how it prints, in the
// order they are switched (the modules switch their chains too, which follow them).
struct TDruckGruppe
{
    // Name and switch must mean the same group: the name asks the view whether the group exists
    // and is shown, while the member pointer changes it.
    const char* Gruppe;
    void (TKonstruktionsAnsicht::*Show)(bool);
    bool Gedruckt;
};
// Four of these print: hook markers, modules, rails and cross rails. FVorDemDruck holds one entry
// for each row by position, so both printing methods must walk this same table. Panels stands
// before ModulMassketten so that the chains' own value is set last; the other way round, switching
// the modules would overwrite it.
const TDruckGruppe DruckGruppen[] = {
    {"Beschriftungen", &TKonstruktionsAnsicht::ShowBeschriftungen, false},
    {"BeschriftungenKreuzschienen", &TKonstruktionsAnsicht::ShowBeschriftungenKreuzschienen, false},
    {"Dachbereiche", &TKonstruktionsAnsicht::ShowDachbereiche, false},
    {"DachkonstruktionHinten", &TKonstruktionsAnsicht::ShowDachkonstruktionHinten, false},
    {"Gebaeude", &TKonstruktionsAnsicht::ShowGebaeude, false},
    {"HakenMarkierungen", &TKonstruktionsAnsicht::ShowHakenMarkierung, true},
    {"MasskettenHaken", &TKonstruktionsAnsicht::ShowHakenMassketten, false},
    {"HalterList", &TKonstruktionsAnsicht::ShowHalter, false},
    {"Panels", &TKonstruktionsAnsicht::ShowModule, true},
    {"ModulMassketten", &TKonstruktionsAnsicht::ShowModulMassketten, false},
    {"Rails", &TKonstruktionsAnsicht::ShowRails, true},
    {"XRails", &TKonstruktionsAnsicht::ShowXRails, true},
    {"XStoneList", &TKonstruktionsAnsicht::ShowXStones, false},
};
} // namespace

// Has to be paired with PrintingEnded. A second call in between would note the printing state as
// the page's own view.
void TKonstruktionsansichtForm::ShowForPrinting()
{
    if (!FView)
        return;
    // Noted before anything is switched, so that the page gets its own view back afterwards.
    FVorDemDruck.clear();
    // Runs as a separate loop because some switches change other groups too. Reading and switching
    // in one pass would note the chains after the modules had already altered them.
    for (const TDruckGruppe& g : DruckGruppen)
        FVorDemDruck.push_back(FView->IsGroupShown(QLatin1String(g.Gruppe)));
    // A group the configuration has not (cross rails of a single layer) is left alone: switching it
    // would leave an empty node behind in the drawing.
    for (const TDruckGruppe& g : DruckGruppen)
        if (FView->HasGroup(QLatin1String(g.Gruppe)))
            ((*FView).*g.Show)(g.Gedruckt);
}

// Undoes ShowForPrinting in the same table order. An empty note means no printing is under way,
// and the call does nothing.
void TKonstruktionsansichtForm::PrintingEnded()
{
    if (!FView || FVorDemDruck.empty())
        return;
    auto vorher = FVorDemDruck.cbegin();
    for (const TDruckGruppe& g : DruckGruppen) {
        // Advances for every row, before the group test. Were it moved inside the test, one
        // missing group, such as XRails, would shift all the values after it by one row.
        const bool shown = *vorher++;
        if (FView->HasGroup(QLatin1String(g.Gruppe)))
            ((*FView).*g.Show)(shown);
    }
    // Empty again marks the end of printing, so a repeated call changes nothing.
    FVorDemDruck.clear();
    // The pictures turned the camera to look from above: the shown view lies on the roof again.
    if (FGezeigt)
        FView->ZeigeIn(cadFlaeche);
}

// Copies the presenter's state to the widgets and decides nothing itself. It uses FPresenter
// without a test, so callers make sure that it exists.
void TKonstruktionsansichtForm::Zeige()
{
    const TKonstruktionsAnsichtPresenter::TKnoepfe& k = FPresenter->Knoepfe();
    // One table pairs each checkable action with its flag; a new group switch needs a row here, or
    // its button would keep whatever state the last click left.
    const std::pair<QAction*, bool> gedrueckt[] = {
        {actShowModule, k.Module},     {actShowRails, k.Rails},         {actShowXRails, k.XRails},
        {actShowBrackets, k.Brackets}, {actShowXStones, k.XStones},     {actShowClamps, k.Clamps},
        {actShowBereiche, k.Bereiche}, {actShowVerbinder, k.Verbinder},
    };
    for (const auto& [action, an] : gedrueckt)
        action->setChecked(an);
    labelUrteil->setText(FPresenter->Urteil(FTexts));
    // The empty style sheet is needed as well: it removes the red when a proven configuration
    // follows a failed one.
    labelUrteil->setStyleSheet(
        FPresenter->NichtNachgewiesen() ? QStringLiteral("color: #c00000; font-weight: bold") : QString());
    const QString hinweis = FPresenter->Hinweis(FTexts);
    // An empty hint hides the label, which gives its room back to the drawing.
    labelHinweis->setText(hinweis);
    labelHinweis->setVisible(!hinweis.isEmpty());
    // With no configuration chosen, the buttons keep the visibility they had.
    if (!FPresenter->Konfiguration())
        return;
    // A button on a tool bar shows and hides through the bar's action that holds it.
    const auto sichtbar = [this](QToolButton* Button, bool Value) {
        for (QAction* a : toolbarCadSteuerung->actions())
            if (toolbarCadSteuerung->widgetForAction(a) == Button)
                a->setVisible(Value);
    };
    // The cross rail and XStone buttons share one flag, as the XStones exist only where a second
    // layer does. The marking action is hidden directly, because it sits in menus and not on the
    // bar.
    sichtbar(btnShowXRails, k.XRailsSichtbar);
    sichtbar(btnShowXStones, k.XRailsSichtbar);
    actMarkAllXStones->setVisible(k.XRailsSichtbar);
    sichtbar(btnShowBereiche, k.BereicheSichtbar);
}

// The view turns the picked index into a value, its maximum and whether the editor is to be seen
// at all, so hiding takes the same path as showing.
void TKonstruktionsansichtForm::ZeigeRand(int Index)
{
    // The main window's editor; shown from here it commits nothing.
    const TKonstruktionsAnsicht::TRandWert rand = FView->ShowMainValEdit(Index);
    TTalbrixSolarMainForm::ShowValEditAtPointer(this, rand.Sichtbar, rand.Wert, 0, rand.Maximum, mdNone);
}
