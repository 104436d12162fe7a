/*
 * Builds the house page with its input column and two preview drawings, and passes its entries on
 * to a presenter. The constructor creates the controls; Init adds the previews, creates the
 * presenter, wires its callbacks and connects the controls, in that order. From then on entries
 * and clicks go to the presenter, and its OnStateChanged leads to ShowState, which copies the
 * state back into the controls, while OnRedraw rebuilds the previews. FRows ties each numeric edit
 * to its label and kind, and the captions, the column widths, the visibility and the Enter and
 * focus handling work from it.
 */
#include "HausParameterForm.h"
#include "Eingabegrenzen.h"
#include "GebaeudeTexturen.h"
#include "InputMessages.h"
#include "InputWidgets.h"
#include "MainDimensions.h"
#include "NumericEdit.h"
#include "PanelWithBevel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A neutral 32 x 32 picture: a roof outline for the roof types, a piece of roof laid with the
// covering for the coverings.
QIcon Bild(int Index, bool Dachtyp)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    if (Dachtyp) {
        p.setBrush(QColor(200, 80, 60));
        const QPolygonF roofs[] = {
            {QPointF(4, 26), QPointF(4, 14), QPointF(28, 6), QPointF(28, 26)},
            {QPointF(4, 8), QPointF(16, 18), QPointF(28, 8), QPointF(28, 26), QPointF(4, 26)},
            {QPointF(4, 18), QPointF(16, 6), QPointF(28, 18), QPointF(28, 26), QPointF(4, 26)},
            {QPointF(2, 18), QPointF(10, 8), QPointF(22, 8), QPointF(30, 18), QPointF(30, 26),
             QPointF(2, 26)},
            {QPointF(4, 18), QPointF(16, 8), QPointF(28, 18), QPointF(28, 26), QPointF(4, 26)},
        };
        // Index counts from 1, so 1 draws the first outline and 5 the last; the modulo wraps 6
        // back to the first. Index 0 would give -1, which lies outside the array.
        p.drawPolygon(roofs[(Index - 1) % 5]);
    } else {
        p.drawImage(0, 0, GebaeudeTexturen::Piktogramm(static_cast<TDachdeckung>(Index), 32));
    }
    return QIcon(pixmap);
}

QToolButton* BildButton(QWidget* Parent, const char* Name, int Index, bool Dachtyp)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setIcon(Bild(Index, Dachtyp));
    b->setIconSize(QSize(32, 32));
    b->setFixedSize(48, 48);
    return b;
}

// The indent of the rows below a section heading. The sections sit close together, so that the
// whole column fits a window 800 pixels high.
constexpr int Einzug = 9;

// One button of a picture bar. Wert holds the enum value as a plain int, so that one struct serves
// roof types and coverings; the code that uses it casts back to TDachtyp or TDachdeckung.
struct TButtonDef
{
    const char* Name;
    int Wert;
    std::int32_t Hint;
};
// The order here is the order of the buttons from left to right.
constexpr TButtonDef DachtypDefs[] = {{"btnPult", dtPultdach, 100015},
                                      {"btnSattel", dtSatteldach, 100017},
                                      {"btnWalmLaengs", dtWalmdach_Laengsseite, 100018},
                                      {"btnWalmGiebel", dtWalmdach_Giebelseite, 100019},
                                      {"btnTrog", dtTrogdach, 100016}};
// Ids 100059, 100551, 100552 and 0 get their hints from EigenerHinweis instead of the text tables.
constexpr TButtonDef DeckungDefs[] = {{"btnPfanne", ddPfanne, 100011},
                                      {"btnBiber", ddBiber, 100012},
                                      {"btnSchiefer", ddSchiefer, 100013},
                                      {"btnBeton", ddBeton, 100552},
                                      {"btnWellfaserzement", ddWelleternit, 100014},
                                      {"btnTrapez", ddTrapez, 100060},
                                      {"btnBlechfalz", ddKalzipBlechfalz, 100551},
                                      {"btnBitumen", ddBitumenschindel, 100059},
                                      {"btnSandwich", ddSandwich, 0}};

// The hints that no text table holds.
QString EigenerHinweis(std::int32_t Id)
{
    // An empty result tells Text to look the id up in the text tables.
    switch (Id) {
    case 100059: return QStringLiteral("Bitumen");
    case 100551: return QStringLiteral("Blechfalz");
    case 100552: return QStringLiteral("Beton");
    case 0: return QStringLiteral("Sandwich");
    default: return QString();
    }
}
} // namespace

THausParameterForm::THausParameterForm(QWidget* Owner)
    : TMainPage(Owner)
{
    setObjectName(QStringLiteral("HausParameterForm"));
    // Only controls are made here. The handlers use FPresenter, which exists from Init on.
    BuildControls();
}

THausParameterForm::~THausParameterForm() = default;

QString THausParameterForm::Text(std::int32_t Id) const
{
    const QString own = EigenerHinweis(Id);
    return own.isEmpty() ? InputMessages::Text(FContext.Texts, Id) : own;
}

TNumericEdit* THausParameterForm::AddEdit(QWidget* Parent, QGridLayout* Grid, const char* Name, double Min,
                                          double Max, int Decimals, const QString& Suffix,
                                          THausParameterPresenter::TEdit Kind)
{
    // The caption is left empty: LoadResourceStrings sets the fixed ones, and ShowState those that
    // change with the state.
    auto* label = new QLabel(Parent);
    auto* edit = new TNumericEdit(Min, Max, Decimals, Suffix, Parent);
    label->setBuddy(edit);
    edit->setObjectName(QString::fromLatin1(Name));
    // Lets eventFilter see focus changes and the Enter key before the edit does.
    edit->installEventFilter(this);
    // The page's own chain decides where Enter goes.
    edit->SetEnterMovesFocus(Kind == THausParameterPresenter::edOther);
    // A new QGridLayout already counts one row, so the first input goes into row 1 and each later
    // one below it; row 0 stays empty.
    const int row = Grid->rowCount();
    Grid->addWidget(label, row, 0);
    Grid->addWidget(edit, row, 1);
    FRows.push_back({label, edit, Kind});
    return edit;
}

void THausParameterForm::BuildControls()
{
    using P = THausParameterPresenter;
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("splHaus"));
    FSplitter->setChildrenCollapsible(false);
    FScroll = new QScrollArea(FSplitter);
    FScroll->setWidgetResizable(true);
    auto* column = new QWidget(FScroll);
    auto* layout = new QVBoxLayout(column);

    labDachtyp = new TPanelWithBevel(column);
    layout->addWidget(labDachtyp);
    auto* typBar = new QHBoxLayout;
    // The group makes the buttons exclusive, so checking one roof type releases the previous one.
    auto* typGroup = new QButtonGroup(column);
    for (const TButtonDef& d : DachtypDefs) {
        QToolButton* b = BildButton(column, d.Name, d.Wert, true);
        typGroup->addButton(b);
        typBar->addWidget(b);
        DachtypButtons[static_cast<TDachtyp>(d.Wert)] = b;
        // d is copied into the handler, while FPresenter is read at the click, so the buttons can
        // be made before the presenter exists.
        connect(b, &QToolButton::clicked, this,
                [this, d] { FPresenter->ChooseDachtyp(static_cast<TDachtyp>(d.Wert)); });
    }
    typBar->addStretch();
    layout->addLayout(typBar);
    // The button stays in the map, so a stored trough roof can still be checked in ShowState
    // although the user is not offered it.
    DachtypButtons[dtTrogdach]->hide();
    // One row: most coverings are hidden, and hidden buttons take no room in a row.
    auto* deckungBar = new QHBoxLayout;
    auto* deckungGroup = new QButtonGroup(column);
    // ShowState later switches just ddWelleternit and ddTrapez, so a covering hidden below stays
    // hidden, and ddSandwich stays in the row.
    for (const TButtonDef& d : DeckungDefs) {
        QToolButton* b = BildButton(column, d.Name, d.Wert, false);
        deckungGroup->addButton(b);
        deckungBar->addWidget(b);
        DeckungButtons[static_cast<TDachdeckung>(d.Wert)] = b;
        connect(b, &QToolButton::clicked, this,
                [this, d] { FPresenter->ChooseDeckung(static_cast<TDachdeckung>(d.Wert)); });
    }
    deckungBar->addStretch();
    layout->addLayout(deckungBar);
    // The coverings offered: fibre-cement corrugated sheet, trapezoidal sheet and sandwich panel.
    for (TDachdeckung hidden : {ddPfanne, ddBiber, ddSchiefer, ddBeton, ddKalzipBlechfalz, ddBitumenschindel})
        DeckungButtons[hidden]->hide();

    labHaus = new TPanelWithBevel(column);
    layout->addWidget(labHaus);
    auto* haus = new QWidget(column);
    auto* grid = new QGridLayout(haus);
    grid->setContentsMargins(Einzug, 0, 0, 0);
    const QString m = QStringLiteral(" m");
    const QString grad = QStringLiteral(" °");
    // The layout refuses a roof read from a file beyond the same limits (mm).
    using Eingabegrenzen::Dachflaechenlaenge;
    using Eingabegrenzen::Ortganglaenge;
    // The limits are in millimetres and the edits in metres: a limit of 12000 becomes 12.
    editLaenge = AddEdit(haus, grid, "editLaenge", Dachflaechenlaenge.Min / 1000,
                         Dachflaechenlaenge.Max / 1000, 2, m, P::edLaenge);
    editBreite = AddEdit(haus, grid, "editBreite", Ortganglaenge.Min / 1000, Ortganglaenge.Max / 1000, 2, m,
                         P::edBreite);
    editHoehe = AddEdit(haus, grid, "editHoehe", 0, 25, 2, m, P::edHoehe);
    // 75 is the starting maximum; ShowState replaces it with the presenter's DachneigungMax.
    editDachneigung = AddEdit(haus, grid, "editDachneigung", 5, 75, 2, grad, P::edDachneigung);
    editUEOrt = AddEdit(haus, grid, "editUEOrt", 0, 1, 2, m, P::edUEOrt);
    editUETraufe = AddEdit(haus, grid, "editUETraufe", 0, 1, 2, m, P::edUETraufe);
    editUEFirst = AddEdit(haus, grid, "editUEFirst", 0, 1, 2, m, P::edUEFirst);
    editGiebelneigung = AddEdit(haus, grid, "editGiebelneigung", 5, 75, 2, grad, P::edGiebelneigung);
    layout->addWidget(haus);
    lblAbgeleitet = new QLabel(column);
    lblAbgeleitet->setObjectName(QStringLiteral("lblAbgeleitet"));
    lblAbgeleitet->setWordWrap(true);
    lblAbgeleitet->setContentsMargins(Einzug, 0, 0, 0);
    lblAbgeleitet->hide();
    layout->addWidget(lblAbgeleitet);

    pnlDachbefestigung = new QWidget(column);
    pnlDachbefestigung->setObjectName(QStringLiteral("pnlDachbefestigung"));
    auto* befestigung = new QVBoxLayout(pnlDachbefestigung);
    befestigung->setContentsMargins(0, 0, 0, 0);
    labDachbefestigung = new TPanelWithBevel(pnlDachbefestigung);
    befestigung->addWidget(labDachbefestigung);
    pnlBefestigungsArt = new QWidget(pnlDachbefestigung);
    // One below the other: side by side their captions do not fit the column.
    auto* radios = new QVBoxLayout(pnlBefestigungsArt);
    radios->setContentsMargins(Einzug, 0, 0, 0);
    rbSparren = new QRadioButton(pnlBefestigungsArt);
    rbPfetten = new QRadioButton(pnlBefestigungsArt);
    rbSicken = new QRadioButton(pnlBefestigungsArt);
    // Hidden, but still the third entry of the radio list in ShowState, where index 2 stands for
    // it.
    rbSicken->hide();
    for (QRadioButton* r : {rbSparren, rbPfetten, rbSicken})
        radios->addWidget(r);
    befestigung->addWidget(pnlBefestigungsArt);
    auto* werte = new QWidget(pnlDachbefestigung);
    auto* wgrid = new QGridLayout(werte);
    wgrid->setContentsMargins(Einzug, 0, 0, 0);
    // The unit is left open here because ShowState sets the suffixes of spacing and count from the
    // state.
    editSparrenabstand = AddEdit(werte, wgrid, "editSparrenabstand", 15, 1000, 0, QString(), P::edAbstand);
    editSparrenanzahl = AddEdit(werte, wgrid, "editSparrenanzahl", 2, 200, 0, QString(), P::edAnzahl);
    // A section without width or height holds no fastener: the calculation refuses it.
    using Eingabegrenzen::Querschnitt;
    editSparrenBreite = AddEdit(werte, wgrid, "editSparrenBreite", Querschnitt.Min, Querschnitt.Max, 0,
                                QStringLiteral(" mm"), P::edQuerschnittBreite);
    editSparrenHoehe = AddEdit(werte, wgrid, "editSparrenHoehe", Querschnitt.Min, Querschnitt.Max, 0,
                               QStringLiteral(" mm"), P::edQuerschnittHoehe);
    befestigung->addWidget(werte);
    pnlSickenAbstand = new QWidget(pnlDachbefestigung);
    auto* sgrid = new QGridLayout(pnlSickenAbstand);
    sgrid->setContentsMargins(Einzug, 0, 0, 0);
    // With edOther the field stays outside the page's Enter chain and moves the focus itself.
    edtSickenAbstand =
        AddEdit(pnlSickenAbstand, sgrid, "edtSickenAbstand", 0, 100000, 0, QStringLiteral(" mm"), P::edOther);
    pnlSickenAbstand->hide();
    befestigung->addWidget(pnlSickenAbstand);
    layout->addWidget(pnlDachbefestigung);
    layout->addStretch();
    FScroll->setWidget(column);

    FPreviewPanel = new QWidget(FSplitter);
    // The panel owns this layout; Init puts the two views into it.
    new QVBoxLayout(FPreviewPanel);
    FPreviewPanel->layout()->setContentsMargins(0, 0, 0, 0);

    // The splitter's handle is the page's 3-pixel divider.
    FSplitter->setHandleWidth(3);
    // Index 1 is the bar between the two widgets; a splitter's handle 0 is hidden. It exists only
    // once both widgets are in the splitter.
    InputWidgets::Colour(FSplitter->handle(1), InputWidgets::DividerColour);
    // Extra window width goes to the previews, and the input column keeps its own.
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(FSplitter);
}

void THausParameterForm::FitInputs()
{
    // The edits of all sections stand in one column.
    int labels = 0;
    // Hidden rows count too, so the column does not jump when one of them appears.
    for (const TEditRow& row : FRows)
        labels = std::max(labels, row.Label->sizeHint().width());
    // Each section has its own grid; the same minimum width in column 0 lines their edits up.
    for (const TEditRow& row : FRows)
        if (auto* grid = qobject_cast<QGridLayout*>(row.Label->parentWidget()->layout()))
            grid->setColumnMinimumWidth(0, labels);

    // The inputs get the width their labels, values and units need, with room for the vertical
    // scroll bar of a low window; a wider column the user dragged stays.
    const int need = FScroll->widget()->sizeHint().width() + 2 * FScroll->frameWidth()
                     + FScroll->verticalScrollBar()->sizeHint().width();
    QList<int> sizes = FSplitter->sizes();
    // The first fit applies whatever the sizes are. After it, a column already wide enough is left
    // alone: with need 380 a column of 450 stays, and one of 300 beside 700 becomes 380 beside
    // 620.
    if (sizes.size() != 2 || (FInputsFitted && sizes[0] >= need))
        return;
    const int total = sizes[0] + sizes[1];
    // In a window narrower than need the preview's share is 0 instead of negative.
    sizes = {need, std::max(total - need, 0)};
    FSplitter->setSizes(sizes);
    // A total of 0 means the splitter has no real size yet, so the fit is repeated on the next
    // call.
    FInputsFitted = total > 0;
}

void THausParameterForm::showEvent(QShowEvent* Event)
{
    TMainPage::showEvent(Event);
    // The call from LoadResourceStrings may come before the splitter has a width; this one makes
    // up for it.
    FitInputs();
}

void THausParameterForm::ConnectControls()
{
    using P = THausParameterPresenter;
    // The setters in this table take a double as typed, so angles and spacings go with the metre
    // values.
    const std::pair<TNumericEdit*, void (P::*)(double)> meter[] = {{editLaenge, &P::SetLaenge},
                                                                   {editBreite, &P::SetBreite},
                                                                   {editHoehe, &P::SetHoehe},
                                                                   {editUEOrt, &P::SetUEOrt},
                                                                   {editUETraufe, &P::SetUETraufe},
                                                                   {editUEFirst, &P::SetUEFirst},
                                                                   {editDachneigung, &P::SetDachneigung},
                                                                   {editGiebelneigung, &P::SetGiebelneigung},
                                                                   {editSparrenabstand, &P::SetAbstand},
                                                                   {edtSickenAbstand, &P::SetSickenAbstand}};
    // setter is copied by an init capture, because a structured binding cannot be captured
    // directly before C++20.
    for (const auto& [edit, setter] : meter)
        edit->OnValueChanged = [this, setter = setter](double v) { ((*FPresenter).*setter)(v); };
    // Counts and section sizes are whole numbers: these edits have no decimals, and the value is
    // cast before it is handed on.
    editSparrenanzahl->OnValueChanged = [this](double v) { FPresenter->SetAnzahl(static_cast<int>(v)); };
    editSparrenBreite->OnValueChanged = [this](double v) {
        FPresenter->SetSparrenBreite(static_cast<int>(v));
    };
    editSparrenHoehe->OnValueChanged = [this](double v) { FPresenter->SetSparrenHoehe(static_cast<int>(v)); };
    // clicked comes from the user and not from setChecked, so ShowState can set the buttons
    // without calling back here.
    connect(rbSparren, &QRadioButton::clicked, this,
            [this] { FPresenter->ChooseBefestigungsArt(baSparren); });
    connect(rbPfetten, &QRadioButton::clicked, this,
            [this] { FPresenter->ChooseBefestigungsArt(baPfetten); });
    connect(rbSicken, &QRadioButton::clicked, this, [this] { FPresenter->ChooseBefestigungsArt(baSicken); });
}

void THausParameterForm::Init(QWidget* TabSheet, const TPageContext& Context)
{
    EmbedInto(TabSheet);
    FContext = Context;
    TProjectData& project = *Context.Project;
    // A flag already set on the page stays set; the planning parameters can switch it on but not
    // off. It must be settled before the presenter is created, which receives it as an argument.
    SchraubenRandAbstandBeruecksichtigen =
        SchraubenRandAbstandBeruecksichtigen
        || project.getPlanungsparameter().GetSchraubenRandAbstandBeruecksichtigen();
    const THausParameterList haus = project.getHausparameter();
    FSeite = new THausAnsichtSide(haus, &GebaeudeTexturen::Bibliothek(), FPreviewPanel);
    FSeite->setObjectName(QStringLiteral("panelCADHausansichtSeite"));
    FFront = new THausAnsichtFront(haus, &GebaeudeTexturen::Bibliothek(), FPreviewPanel);
    FFront->setObjectName(QStringLiteral("panelCADHausansichtFront"));
    FPreviewPanel->layout()->addWidget(FSeite);
    FPreviewPanel->layout()->addWidget(FFront);
    FPresenter = std::make_unique<THausParameterPresenter>(haus, project.getStockschraubenParameter(),
                                                           project.getKonfigurationen(), Context.Texts,
                                                           SchraubenRandAbstandBeruecksichtigen);
    // The callbacks are set before the presenter's Init at the end, so that what it reports
    // reaches the page.
    FPresenter->OnStateChanged = [this] { ShowState(); };
    FPresenter->OnRedraw = [this, haus] {
        for (THausAnsicht* view : {FSeite, FFront})
            view->UpdateGrafik(-1);
        // The two switches go to the side view; the front view keeps its defaults, with both on.
        FSeite->ShowDachflaeche(haus.GetShowDachFlaeche());
        FSeite->ShowDachkonstruktion(haus.GetShowDachKonstruktion());
    };
    // The result refers to the page's event itself and tests it at each call. A handler assigned
    // after Init therefore still takes effect, and an empty one is skipped; the event must outlive
    // the presenter.
    const auto forward = [](const std::function<void()>& event) {
        return [&event] {
            if (event)
                event();
        };
    };
    FPresenter->OnIsBusy = forward(OnIsBusy);
    FPresenter->OnIsReady = forward(OnIsReady);
    FPresenter->OnParameterChanged = forward(OnParameterChanged);
    // Without a handler a change counts as confirmed.
    FPresenter->OnConfirmChange = [this] { return !OnConfirmChange || OnConfirmChange(); };
    ConnectControls();
    // The presenter exists by now, so this also loads its texts and shows its state a first time
    // before Init.
    LoadResourceStrings();
    FPresenter->Init();
}

void THausParameterForm::LoadResourceStrings()
{
    labDachtyp->SetText(Text(100024));
    labHaus->SetText(Text(100061));
    labDachbefestigung->SetText(Text(100064));
    for (const TButtonDef& d : DachtypDefs)
        DachtypButtons[static_cast<TDachtyp>(d.Wert)]->setToolTip(Text(d.Hint));
    for (const TButtonDef& d : DeckungDefs)
        DeckungButtons[static_cast<TDachdeckung>(d.Wert)]->setToolTip(Text(d.Hint));
    rbSparren->setText(Text(100065));
    rbPfetten->setText(Text(100066));
    rbSicken->setText(Text(100435));
    // The three overhang captions are this word, a space and the side, put together from two
    // texts.
    const QString ueberhang = Text(100023) + QLatin1Char(' ');
    const std::pair<TNumericEdit*, QString> labels[] = {{editLaenge, Text(100427)},
                                                        {editBreite, Text(100365)},
                                                        {editHoehe, Text(100027)},
                                                        {editUEOrt, ueberhang + Text(100029)},
                                                        {editUETraufe, ueberhang + Text(100030)},
                                                        {editUEFirst, ueberhang + Text(100031)},
                                                        {editGiebelneigung, Text(100063)},
                                                        {edtSickenAbstand, Text(100431)}};
    for (const TEditRow& row : FRows)
        for (const auto& [edit, text] : labels)
            if (row.Edit == edit)
                row.Label->setText(text);
    if (FPresenter) {
        FPresenter->LoadResourceStrings();
        ShowState();
    }
    // New captions can be wider, so the label column and the input column are measured again.
    FitInputs();
}

void THausParameterForm::NotifyChange()
{
    if (FPresenter)
        FPresenter->NotifyChange();
}

void THausParameterForm::ZoomAll()
{
    // Queued, once however often asked: the pending layout gives the views their final size first,
    // and they draw one frame, fitted.
    if (FFitQueued)
        return;
    FFitQueued = true;
    // The page is the timer's context, so the call is dropped if the page is deleted first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the views are fitted, so a request made meanwhile is queued anew.
        FFitQueued = false;
        for (THausAnsicht* view : {FSeite, FFront})
            if (view)
                view->ZoomAll();
    });
}

void THausParameterForm::RefreshEdit(int Edit, double Value)
{
    const std::pair<int, TNumericEdit*> edits[] = {{heLaenge, editLaenge},
                                                   {heBreite, editBreite},
                                                   {heHoehe, editHoehe},
                                                   {heUEOrt, editUEOrt},
                                                   {heUEFirst, editUEFirst},
                                                   {heUETraufe, editUETraufe},
                                                   {heSparrenanzahl, editSparrenanzahl},
                                                   {heSparrenabstand, editSparrenabstand}};
    // A kind that is not in the table changes nothing.
    for (const auto& [kind, edit] : edits)
        if (kind == Edit)
            edit->SetValueQuietly(Value);
}

void THausParameterForm::ShowState()
{
    // A setter below that leads back here finds FShowing set and returns, so one pass over the
    // state finishes before another begins.
    if (!FPresenter || FShowing)
        return;
    FShowing = true;
    const THausParameterPresenter::TAnsicht& s = FPresenter->State();
    for (auto& [typ, button] : DachtypButtons) {
        // The buttons show the state here; blocking their signals keeps that from being reported
        // as a change.
        const QSignalBlocker block(button);
        button->setChecked(typ == s.Dachtyp);
    }
    DachtypButtons[dtWalmdach_Giebelseite]->setEnabled(s.WalmGiebelEnabled);
    for (auto& [deckung, button] : DeckungButtons) {
        const QSignalBlocker block(button);
        button->setChecked(deckung == s.Dachdeckung);
    }
    DeckungButtons[ddWelleternit]->setVisible(s.WellTrapezVisible);
    DeckungButtons[ddTrapez]->setVisible(s.WellTrapezVisible);
    const std::pair<TNumericEdit*, double> values[] = {
        {editLaenge, s.Laenge},
        {editBreite, s.Breite},
        {editHoehe, s.Hoehe},
        {editUEOrt, s.UEOrt},
        {editUETraufe, s.UETraufe},
        {editUEFirst, s.UEFirst},
        {editDachneigung, s.Dachneigung},
        {editGiebelneigung, s.Giebelneigung},
        {editSparrenabstand, s.Abstand},
        {editSparrenanzahl, static_cast<double>(s.Anzahl)},
        {editSparrenBreite, static_cast<double>(s.QuerschnittBreite)},
        {editSparrenHoehe, static_cast<double>(s.QuerschnittHoehe)},
        {edtSickenAbstand, s.SickenAbstand}};
    // The maximum comes before the values: with 30 still in force, a new pitch of 45 would meet
    // the old limit although the state now allows 75.
    editDachneigung->setMaximum(s.DachneigungMax);
    lblAbgeleitet->setText(s.Abgeleitet);
    lblAbgeleitet->setVisible(!s.Abgeleitet.isEmpty());
    editSparrenabstand->setSuffix(s.AbstandSuffix);
    editSparrenanzahl->setSuffix(s.AnzahlSuffix);
    for (const auto& [edit, value] : values)
        edit->SetValueQuietly(value);
    for (const TEditRow& row : FRows) {
        if (row.Edit == editUEFirst || row.Edit == editGiebelneigung) {
            const bool visible = row.Edit == editUEFirst ? s.UEFirstVisible : s.GiebelneigungVisible;
            row.Label->setVisible(visible);
            row.Edit->setVisible(visible);
        }
        // These five captions change with the state, which names a text id for each.
        if (row.Edit == editDachneigung)
            row.Label->setText(Text(s.DachneigungLabel));
        if (row.Edit == editSparrenabstand)
            row.Label->setText(Text(s.AbstandLabel));
        if (row.Edit == editSparrenanzahl)
            row.Label->setText(Text(s.AnzahlLabel));
        if (row.Edit == editSparrenBreite)
            row.Label->setText(Text(s.BreiteLabel));
        if (row.Edit == editSparrenHoehe)
            row.Label->setText(Text(s.HoeheLabel));
    }
    pnlBefestigungsArt->setVisible(s.BefestigungsArtVisible);
    pnlDachbefestigung->setVisible(s.DachbefestigungVisible);
    pnlSickenAbstand->setVisible(s.SickenPanelVisible);
    const std::pair<QRadioButton*, bool> radios[] = {
        {rbSparren, s.SparrenEnabled}, {rbPfetten, s.PfettenEnabled}, {rbSicken, s.SickenEnabled}};
    // s.Radio is the index in this list: 0 checks rbSparren, 1 rbPfetten and 2 rbSicken; another
    // value leaves all three unchecked.
    for (int i = 0; i < 3; ++i) {
        QRadioButton* radio = radios[i].first;
        const QSignalBlocker block(radio);
        radio->setEnabled(radios[i].second);
        // Qt refuses to uncheck the checked button of an exclusive set, so exclusiveness is off
        // while the state is written.
        radio->setAutoExclusive(false);
        radio->setChecked(s.Radio == i);
        radio->setAutoExclusive(true);
    }
    // SelectMasskette repaints the view, so it is called only for a real change. The views are
    // missing before Init.
    if (FSeite && FSeite->SelectedMasskette() != s.KetteSeite)
        FSeite->SelectMasskette(s.KetteSeite);
    if (FFront && FFront->SelectedMasskette() != s.KetteFront)
        FFront->SelectMasskette(s.KetteFront);
    FShowing = false;
}

bool THausParameterForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // A watched object that is no row's edit goes straight to the base class, as does everything
    // before Init.
    const auto row =
        std::find_if(FRows.begin(), FRows.end(), [Watched](const TEditRow& r) { return r.Edit == Watched; });
    if (row != FRows.end() && FPresenter) {
        if (Event->type() == QEvent::FocusIn)
            FPresenter->EditEntered(row->Kind);
        else if (Event->type() == QEvent::FocusOut) {
            // The filter sees the focus leave before the field does: what was typed is committed
            // before the page shows its state again.
            row->Edit->Commit();
            FPresenter->EditLeft();
        } else if (Event->type() == QEvent::KeyPress && row->Kind != THausParameterPresenter::edOther) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                const THausParameterPresenter::TEnterMove move = FPresenter->EnterMove(row->Kind);
                // No row of that kind means the focus stays put. Otherwise the focus change brings
                // this filter in again, for the field being left, which is committed, and for the
                // one entered.
                const auto target = std::find_if(FRows.begin(), FRows.end(),
                                                 [&move](const TEditRow& r) { return r.Kind == move.Next; });
                if (target != FRows.end())
                    target->Edit->setFocus(Qt::TabFocusReason);
                // A true result keeps the key from the edit; otherwise the edit handles Enter
                // itself as well.
                if (move.Swallow)
                    return true;
            }
        }
    }
    return TMainPage::eventFilter(Watched, Event);
}
