/*
 * Builds the load page's controls and ties them to a TLastParameterPresenter, which holds the
 * page's state. A click, a list choice or a typed number goes to the presenter; its OnStateChanged
 * leads back to ShowState, which writes that state into the controls without setting off the
 * handlers again. The constructor makes and connects the controls, but the presenter exists only
 * from Init on, so Init has to run before the user can act. The postal-code list is a member that
 * the presenter and the search dialog both get by address. An event filter handles mouse entry,
 * the double click and the keys in the zone lists.
 */
#include "LastParameterForm.h"

#include "Eingabegrenzen.h"
#include "InputMessages.h"
#include "InputPictures.h"
#include "InputWidgets.h"
#include "NumericEdit.h"
#include "PLZAuswahl.h"
#include "PLZListeFehler.h"
#include "PLZListeLader.h"
#include "PanelWithBevel.h"
#include "ProjectData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {
// The position in this table is the index that SelectWindZone receives and ShowState selects, so
// "3 - Binnenland" is index 3. Moving or inserting an entry shifts the meaning of the indexes
// after it.
const char* const WindZonen[] = {
    "1 - Binnenland",
    "2 - Binnenland",
    "2 - Küste und Inseln der Ostsee",
    "3 - Binnenland",
    "3 - Küste und Inseln der Ostsee",
    "4 - Binnenland",
    "4 - Küste der Nord- und Ostsee und Ostseeinseln",
    "4 - Inseln der Nordsee",
};
// Read by position like WindZonen: "2a" is index 3, not zone 2.
const char* const SchneeZonen[] = {"1", "1a", "2", "2a", "3"};

// Only makes the button checkable; that one of the three is down at a time comes from the button
// group in BuildModeBar.
QToolButton* ModeButton(QWidget* Parent, const char* Name, InputPictures::TModeImage Image)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setCheckable(true);
    button->setIcon(InputPictures::ModeIcon(Image));
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    return button;
}

// Count has to be the length of Entries, because only a pointer arrives here and the loop can't
// check it. The entries are read as UTF-8 for their umlauts.
QComboBox* ZoneList(QWidget* Parent, const char* Name, const char* const* Entries, int Count)
{
    auto* list = new QComboBox(Parent);
    list->setObjectName(QString::fromLatin1(Name));
    for (int i = 0; i < Count; ++i)
        list->addItem(QString::fromUtf8(Entries[i]));
    // A combo box selects its first entry when it is filled. Index -1 takes that back, so the page
    // doesn't show a zone nobody chose.
    list->setCurrentIndex(-1);
    return list;
}

// Runs Load with the library's read failures raised; why the list did not load, else empty.
QString LoadPLZListe(const std::function<bool()>& Load)
{
    // A list that fails to load is said on the page, not in a window that would hold up the start.
    // The library raises its read failures meanwhile instead of showing them.
    QString fehler;
    // The switch is static and so shared with other code; its old value is kept and put back below
    // rather than set to a fixed one.
    const bool errorsAsMessage = std::exchange(UniObject::ErrorsAsMessage, false);
    try {
        // A Load that returns false gives the bare sentence, while an Exception adds its own text
        // after a colon.
        if (!Load())
            fehler = QStringLiteral("Postleitzahlenliste nicht geladen");
    } catch (const Exception& e) {
        fehler = QStringLiteral("Postleitzahlenliste nicht geladen: %1").arg(e.Message());
    }
    UniObject::ErrorsAsMessage = errorsAsMessage;
    return fehler;
}

// Returns the widget with its own type, so that creating, naming and assigning it to a member fit
// in one expression.
template <class T> T* Named(T* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}
} // namespace

// The controls have to exist before they can be connected, hence the order of the two calls.
// FPresenter is still null when the constructor ends.
TLastParameterForm::TLastParameterForm(QWidget* Owner)
    : TMainPage(Owner)
    , FPLZLader(std::make_unique<TPLZListeLader>())
{
    setObjectName(QStringLiteral("LastParameterForm"));
    BuildControls();
    ConnectControls();
}

// Defaulted here and not in the header, where TPLZListeLader is only declared: the unique_ptr
// needs the complete type to delete it.
TLastParameterForm::~TLastParameterForm() = default;

// Reads the texts from FContext, which Init fills, so callers have to run after that assignment.
QString TLastParameterForm::Text(std::int32_t Id) const
{
    return InputMessages::Text(FContext.Texts, Id);
}

// Each bevel label heads the panel added right after it. BuildWindPanel has to run before
// BuildSchneePanel, which also uses the wind zone list.
void TLastParameterForm::BuildControls()
{
    QWidget* left = InputWidgets::LoadColumn(this);
    left->setObjectName(QStringLiteral("pnlLinks"));
    auto* column = new QVBoxLayout(left);
    column->addWidget(BuildModeBar(left));
    labDEU_Windlast = Named(new TPanelWithBevel(left), "labDEU_Windlast");
    column->addWidget(labDEU_Windlast);
    column->addWidget(BuildWindPanel(left));
    labDEU_Schneelast = Named(new TPanelWithBevel(left), "labDEU_Schneelast");
    column->addWidget(labDEU_Schneelast);
    column->addWidget(BuildSchneePanel(left));
    labDEU_Exponiert = Named(new TPanelWithBevel(left), "labDEU_Exponiert");
    column->addWidget(labDEU_Exponiert);
    column->addWidget(BuildExponiertPanel(left));
    // The stretch takes the spare height, so the sections stay together at the top.
    column->addStretch();

    QWidget* divider = InputWidgets::Divider(this);
    auto* mapPanel = new QWidget(this);
    InputWidgets::Colour(mapPanel, Qt::white);
    auto* mapLayout = new QVBoxLayout(mapPanel);
    KartenImage_DEU = Named(new TPictureLabel(mapPanel), "KartenImage_DEU");
    KartenImage_DEU->setAlignment(Qt::AlignCenter);
    KartenImage_DEU->setWordWrap(true);
    mapLayout->addWidget(KartenImage_DEU);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left);
    layout->addWidget(divider);
    // Only the map panel has a stretch factor, so the width gained in a larger window goes to it.
    layout->addWidget(mapPanel, 1);
}

// Puts two panels beside the mode buttons, and ShowState shows the one the state asks for. Until
// the first ShowState the postal-code panel is open and the map panel hidden, in step with the
// button checked here.
QWidget* TLastParameterForm::BuildModeBar(QWidget* Parent)
{
    // The bar, and below it over the column's whole width why the postal-code list did not load:
    // the whole message, wrapped, not cut at the end of the bar.
    auto* box = new QWidget(Parent);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(box);
    rows->addWidget(bar);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    btnDEU_Manuell = ModeButton(bar, "btnDEU_Manuell", InputPictures::imgManuell);
    btnDEU_PLZ = ModeButton(bar, "btnDEU_PLZ", InputPictures::imgPLZ);
    btnDEU_MapQuery = ModeButton(bar, "btnDEU_MapQuery", InputPictures::imgMapQuery);
    // A QButtonGroup is exclusive by default, so checking one button releases the others.
    auto* group = new QButtonGroup(bar);
    for (QToolButton* b : {btnDEU_Manuell, btnDEU_PLZ, btnDEU_MapQuery}) {
        group->addButton(b);
        row->addWidget(b);
    }
    btnDEU_PLZ->setChecked(true);

    pnlPLZ = Named(new QWidget(bar), "pnlPLZ");
    auto* plzRow = new QHBoxLayout(pnlPLZ);
    plzRow->setContentsMargins(0, 0, 0, 0);
    editDEU_PLZ = Named(new QLineEdit(pnlPLZ), "editDEU_PLZ");
    // The field is for display: ShowState writes it, and a new code is chosen in the search dialog
    // behind btnPLZ.
    editDEU_PLZ->setReadOnly(true);
    editDEU_PLZ->setEnabled(false);
    editDEU_PLZ->setAlignment(Qt::AlignRight);
    btnPLZ = Named(new QPushButton(QStringLiteral("..."), pnlPLZ), "btnPLZ");
    btnPLZ->setFixedWidth(30);
    lblPLZFehler = Named(new QLabel(box), "lblPLZFehler");
    // A copy of the label's own palette is changed, so its other colours stay as they were.
    QPalette red = lblPLZFehler->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblPLZFehler->setPalette(red);
    lblPLZFehler->setWordWrap(true);
    lblPLZFehler->hide();
    plzRow->addWidget(editDEU_PLZ);
    plzRow->addWidget(btnPLZ);
    rows->addWidget(lblPLZFehler);

    pnlMapQuery = Named(new QWidget(bar), "pnlMapQuery");
    auto* mapRow = new QHBoxLayout(pnlMapQuery);
    mapRow->setContentsMargins(0, 0, 0, 0);
    btnMapQuery = Named(new QPushButton(QStringLiteral("Kartenabfrage"), pnlMapQuery), "btnMapQuery");
    edtDEU_MapQuery = Named(new QLineEdit(pnlMapQuery), "edtDEU_MapQuery");
    edtDEU_MapQuery->setReadOnly(true);
    // QLineEdit has no signal for a double click, so eventFilter catches it and opens the map
    // query.
    edtDEU_MapQuery->installEventFilter(this);
    mapRow->addWidget(btnMapQuery);
    mapRow->addWidget(edtDEU_MapQuery, 1);
    pnlMapQuery->hide();

    row->addWidget(pnlPLZ, 1);
    row->addWidget(pnlMapQuery, 1);
    return box;
}

QWidget* TLastParameterForm::BuildWindPanel(QWidget* Parent)
{
    pnlWind = Named(new QWidget(Parent), "pnlWind");
    auto* grid = new QGridLayout(pnlWind);
    imgValidWindlast = Named(new QLabel(pnlWind), "imgValidWindlast");
    // The two radio buttons exclude each other because they share pnlWind as their parent. With
    // different parents both could be checked at once.
    rbDEU_WindLastCustom = Named(new QRadioButton(pnlWind), "rbDEU_WindLastCustom");
    editDEU_WindLastCustom = Named(new TNumericEdit(Eingabegrenzen::Last.Min, Eingabegrenzen::Last.Max, 3,
                                                    QStringLiteral(" kN/m²"), pnlWind),
                                   "editDEU_WindLastCustom");
    editDEU_WindLastCustom->SetFieldName(QStringLiteral("Windlast"));
    rbDEU_WindLastZone = Named(new QRadioButton(pnlWind), "rbDEU_WindLastZone");
    // The 8 has to match the number of entries in WindZonen.
    cbDEU_WindLastZone = ZoneList(pnlWind, "cbDEU_WindLastZone", WindZonen, 8);
    // The icon spans the rows of both inputs, since it tells whether the section is valid, not one
    // of its fields.
    grid->addWidget(imgValidWindlast, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(rbDEU_WindLastCustom, 0, 1);
    grid->addWidget(editDEU_WindLastCustom, 0, 2);
    grid->addWidget(rbDEU_WindLastZone, 1, 1);
    grid->addWidget(cbDEU_WindLastZone, 1, 2);
    laWindStudie = InputWidgets::Hinweis(pnlWind, "laWindStudie");
    grid->addWidget(laWindStudie, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    // Lets eventFilter see the mouse enter the panel and switch the picture.
    pnlWind->installEventFilter(this);
    return pnlWind;
}

QWidget* TLastParameterForm::BuildSchneePanel(QWidget* Parent)
{
    pnlSchnee = Named(new QWidget(Parent), "pnlSchnee");
    auto* grid = new QGridLayout(pnlSchnee);
    imgValidSchneelast = Named(new QLabel(pnlSchnee), "imgValidSchneelast");
    rbDEU_SchneeLastCustom = Named(new QRadioButton(pnlSchnee), "rbDEU_SchneeLastCustom");
    editDEU_SchneelastCustom = Named(new TNumericEdit(Eingabegrenzen::Last.Min, Eingabegrenzen::Last.Max, 3,
                                                      QStringLiteral(" kN/m²"), pnlSchnee),
                                     "editDEU_SchneelastCustom");
    rbDEU_SchneelastZone = Named(new QRadioButton(pnlSchnee), "rbDEU_SchneelastZone");
    // As with the wind list, the count has to follow its table, here 5 entries.
    cbDEU_SchneelastZone = ZoneList(pnlSchnee, "cbDEU_SchneelastZone", SchneeZonen, 5);
    laDEU_Gelaendehoehe = Named(new QLabel(pnlSchnee), "laDEU_Gelaendehoehe");
    // Takes 0 to 1500. The suffix is empty at first because LoadResourceStrings sets it from the
    // texts.
    editDEU_Gelaendehoehe =
        Named(new TNumericEdit(0, 1500, 0, QString(), pnlSchnee), "editDEU_Gelaendehoehe");
    laDEU_Gelaendehoehe->setBuddy(editDEU_Gelaendehoehe);
    editDEU_SchneelastCustom->SetFieldName(QStringLiteral("Schneelast"));
    checkNorddeutschesTL = Named(new QCheckBox(pnlSchnee), "checkNorddeutschesTL");
    grid->addWidget(imgValidSchneelast, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(rbDEU_SchneeLastCustom, 0, 1);
    grid->addWidget(editDEU_SchneelastCustom, 0, 2);
    grid->addWidget(rbDEU_SchneelastZone, 1, 1);
    grid->addWidget(cbDEU_SchneelastZone, 1, 2);
    grid->addWidget(laDEU_Gelaendehoehe, 2, 1);
    grid->addWidget(editDEU_Gelaendehoehe, 2, 2);
    grid->addWidget(checkNorddeutschesTL, 3, 1, 1, 2);
    laSchneeAufDachflaeche = Named(new QLabel(pnlSchnee), "laSchneeAufDachflaeche");
    editSchneeAufDachflaeche = Named(new QLineEdit(pnlSchnee), "editSchneeAufDachflaeche");
    // Shows a value from the presenter's state, so it can be selected and copied but not changed.
    editSchneeAufDachflaeche->setReadOnly(true);
    editSchneeAufDachflaeche->setAlignment(Qt::AlignRight);
    grid->addWidget(laSchneeAufDachflaeche, 4, 1);
    grid->addWidget(editSchneeAufDachflaeche, 4, 2);
    grid->setColumnStretch(2, 1);
    pnlSchnee->installEventFilter(this);
    cbDEU_SchneelastZone->installEventFilter(this);
    // This list comes from BuildWindPanel; if the snow panel were built first, the pointer would
    // still be null here.
    cbDEU_WindLastZone->installEventFilter(this);
    return pnlSchnee;
}

// A panel of their own keeps these two radio buttons apart from the wind and snow pairs, as each
// pair is exclusive within its parent.
QWidget* TLastParameterForm::BuildExponiertPanel(QWidget* Parent)
{
    auto* panel = new QWidget(Parent);
    auto* row = new QHBoxLayout(panel);
    rbYes = Named(new QRadioButton(panel), "rbYes");
    rbNo = Named(new QRadioButton(panel), "rbNo");
    rbNo->setChecked(true);
    row->addWidget(rbYes);
    row->addWidget(rbNo);
    row->addStretch();
    return panel;
}

// Each lambda reads FPresenter when it runs, so connections made in the constructor serve the
// presenter that Init creates later.
void TLastParameterForm::ConnectControls()
{
    // Every handler acts on the user's input only: ShowState writes the controls with their
    // signals blocked.
    connect(btnDEU_Manuell, &QToolButton::clicked, this, [this] { FPresenter->ModeManuell(); });
    connect(btnDEU_PLZ, &QToolButton::clicked, this, [this] { FPresenter->ModePLZ(); });
    connect(btnDEU_MapQuery, &QToolButton::clicked, this, [this] { FPresenter->ModeMapQuery(); });
    connect(btnPLZ, &QPushButton::clicked, this, [this] { actDEU_SearchPLZ(); });
    connect(btnMapQuery, &QPushButton::clicked, this, [this] { btnMapQueryClick(); });
    // The signal is clicked and not toggled, which would also fire for the button released when
    // its partner is chosen.
    connect(rbDEU_WindLastCustom, &QRadioButton::clicked, this, [this] { FPresenter->WindRadioCustom(); });
    connect(rbDEU_WindLastZone, &QRadioButton::clicked, this, [this] { FPresenter->WindRadioZone(); });
    connect(rbDEU_SchneeLastCustom, &QRadioButton::clicked, this,
            [this] { FPresenter->SchneeRadioCustom(); });
    connect(rbDEU_SchneelastZone, &QRadioButton::clicked, this, [this] { FPresenter->SchneeRadioZone(); });
    // The signal activated comes from a choice by the user, even if the same entry is chosen
    // again, and not from setCurrentIndex.
    connect(cbDEU_WindLastZone, &QComboBox::activated, this,
            [this](int i) { FPresenter->SelectWindZone(i); });
    connect(cbDEU_SchneelastZone, &QComboBox::activated, this,
            [this](int i) { FPresenter->SelectSchneeZone(i); });
    // The numeric edits report through a callback and are not among the controls ShowState blocks;
    // it writes them with SetValueQuietly instead.
    editDEU_WindLastCustom->OnValueChanged = [this](double v) { FPresenter->SetWindlastCustom(v); };
    editDEU_SchneelastCustom->OnValueChanged = [this](double v) { FPresenter->SetSchneelastCustom(v); };
    // The cast drops a fraction, so the presenter receives whole numbers: 412.7 would arrive as
    // 412.
    editDEU_Gelaendehoehe->OnValueChanged = [this](double v) {
        FPresenter->SetGelaendehoehe(static_cast<std::int32_t>(v));
    };
    connect(checkNorddeutschesTL, &QCheckBox::clicked, this,
            [this](bool on) { FPresenter->SetNorddeutschesTiefland(on); });
    connect(rbYes, &QRadioButton::clicked, this, [this] { FPresenter->SetExponiert(true); });
    connect(rbNo, &QRadioButton::clicked, this, [this] { FPresenter->SetExponiert(false); });
}

// The order of the steps matters: the context before anything that reads texts, the callbacks
// before the list is loaded, and the presenter's own Init after both.
void TLastParameterForm::Init(QWidget* TabSheet, const TPageContext& Context)
{
    EmbedInto(TabSheet);
    FContext = Context;
    // Context.Project is dereferenced without a check, so the caller has to pass a project.
    TProjectData& project = *Context.Project;
    // The list is handed over by address. FPLZListe is declared before FPresenter and is therefore
    // destroyed after it.
    FPresenter = std::make_unique<TLastParameterPresenter>(
        project.getLastparameter<TLastParameter>(), project.getHausparameter(), project.getKonfigurationen(),
        &FPLZListe, Context.Texts);
    // Set before the list is loaded, so that a state change caused by the loading can already
    // reach the page.
    FPresenter->OnStateChanged = [this] { ShowState(); };
    // The page's own OnParameterChanged is looked up at each call, so it may be set after Init or
    // stay empty.
    FPresenter->OnParameterChanged = [this] {
        if (OnParameterChanged)
            OnParameterChanged();
    };
    // The catalogue file is read at once; the server's list comes on a worker thread, as a slow or
    // frozen server must not hold the window.
    if (Context.IsLocal) {
        // The list is filled before this call returns, and an empty string tells the presenter
        // that nothing failed.
        FPresenter->SetPLZListeFehler(LoadPLZListe([this] { return FPLZListe.Load(true); }));
    } else {
        // The loading state has to be set before Start; set afterwards, it could overwrite a
        // result that had already come.
        FPresenter->PLZListeWirdGeladen();
        // A failure is told in the planner's words, made here from its texts, never in the database's.
        FPLZLader->Start([fehler = TPLZListeFehler(Context.Texts)] { return fehler.Abruf(); },
                         [this](const QByteArray& Paket, const QString& Fehler) {
                             FPresenter->SetPLZListeFehler(LoadPLZListe([&] {
                                 // A failed fetch is thrown inside LoadPLZListe, so it reaches the
                                 // page the same way as a package that can't be read, with the
                                 // same opening words.
                                 if (!Fehler.isEmpty())
                                     throw Exception(Fehler);
                                 return FPLZListe.LoadFromPackage(Paket);
                             }));
                         });
    }
    FPresenter->Init();
    LoadResourceStrings();
    // FCurrentPicture starts as cpNone, so this first call gets past the check in ShowPicture and
    // the panel isn't left blank.
    ShowPicture(cpWLZ);
}

// Needs the controls and FContext but not the presenter. Calling it again simply replaces the
// texts.
void TLastParameterForm::LoadResourceStrings()
{
    btnDEU_Manuell->setToolTip(Text(100086));
    btnDEU_PLZ->setToolTip(Text(100087));
    btnDEU_MapQuery->setToolTip(QStringLiteral("Auswahl über Kartendienst"));
    labDEU_Windlast->SetText(Text(100082));
    labDEU_Schneelast->SetText(Text(100081));
    labDEU_Exponiert->SetText(Text(100083));
    // Wind and snow share text 100075 for the direct entry and differ only in the text for the
    // zone choice.
    rbDEU_WindLastCustom->setText(Text(100075));
    rbDEU_SchneeLastCustom->setText(Text(100075));
    rbDEU_WindLastZone->setText(Text(100077));
    rbDEU_SchneelastZone->setText(Text(100076));
    rbYes->setText(Text(100078));
    rbNo->setText(Text(100079));
    laDEU_Gelaendehoehe->setText(Text(100080));
    editDEU_Gelaendehoehe->setSuffix(QStringLiteral(" m ") + Text(100085));
    checkNorddeutschesTL->setText(Text(100084));
    laSchneeAufDachflaeche->setText(Text(100570));
    laWindStudie->setText(Text(100572));
    // One arg call with both texts fills %1 and %2 in a single pass. With two calls in a row, a
    // "%2" inside the first text would be replaced as well.
    checkNorddeutschesTL->setToolTip(QStringLiteral("<b>%1</b><br>%2").arg(Text(100084), Text(100296)));
    rbYes->setToolTip(QStringLiteral("<b>%1</b><br>%2").arg(Text(100083), Text(100297)));
    rbNo->setToolTip(rbYes->toolTip());
}

// Does nothing before Init, when there is no presenter yet.
void TLastParameterForm::NotifyChange()
{
    if (FPresenter)
        FPresenter->NotifyChange();
}

// Tolerates a call before Init in the same way as NotifyChange.
void TLastParameterForm::UpdateLasten()
{
    if (FPresenter)
        FPresenter->UpdateLasten();
}

// Writes the whole state each time and not just what changed, so the presenter needn't say which
// part is new.
void TLastParameterForm::ShowState()
{
    // FShowing stops a nested call: if a setter below led to another OnStateChanged, that call
    // would end here instead of starting a second pass.
    if (!FPresenter || FShowing)
        return;
    FShowing = true;
    const TLastParameterPresenter::TAnsicht& s = FPresenter->State();
    const QList<QWidget*> controls{btnDEU_Manuell,
                                   btnDEU_PLZ,
                                   btnDEU_MapQuery,
                                   rbDEU_WindLastCustom,
                                   rbDEU_WindLastZone,
                                   cbDEU_WindLastZone,
                                   rbDEU_SchneeLastCustom,
                                   rbDEU_SchneelastZone,
                                   cbDEU_SchneelastZone,
                                   checkNorddeutschesTL,
                                   rbYes,
                                   rbNo};
    // A QSignalBlocker can't be copied, so each one is held by pointer. The signals come back when
    // the vector is destroyed at the end of the method.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* w : controls)
        blockers.push_back(std::make_unique<QSignalBlocker>(w));

    // The checked button of an exclusive group can't be unchecked directly. Going from mode 0 to
    // 1, the first call has no effect, and checking btnDEU_PLZ in the second releases
    // btnDEU_Manuell.
    btnDEU_Manuell->setChecked(s.ModeButton == 0);
    btnDEU_PLZ->setChecked(s.ModeButton == 1);
    btnDEU_MapQuery->setChecked(s.ModeButton == 2);
    pnlPLZ->setVisible(s.PLZPanelVisible);
    pnlMapQuery->setVisible(s.MapPanelVisible);
    btnPLZ->setEnabled(s.SearchEnabled);
    // While the list is loading, the loading text takes the place of an error. If both are empty,
    // the label is hidden and takes no room.
    const QString hinweis = s.PLZListeLaedt ? TLastParameterPresenter::PLZListeLadeText : s.PLZListeFehler;
    lblPLZFehler->setText(hinweis);
    lblPLZFehler->setToolTip(hinweis);
    lblPLZFehler->setVisible(!hinweis.isEmpty());
    btnMapQuery->setEnabled(s.MapQueryEnabled);
    editDEU_PLZ->setText(s.PLZ);
    edtDEU_MapQuery->setText(s.Adresse);

    // Wind and snow have the same five controls, so one function serves both. Checking one radio
    // button is enough, as its partner is released by the shared parent.
    const auto showSection = [](const TLastParameterPresenter::TAbschnitt& a, QRadioButton* custom,
                                QRadioButton* zone, TNumericEdit* edit, QComboBox* list, QLabel* valid) {
        (a.ZoneChecked ? zone : custom)->setChecked(true);
        custom->setEnabled(a.RadiosEnabled);
        zone->setEnabled(a.RadiosEnabled);
        edit->setEnabled(a.CustomEnabled);
        list->setEnabled(a.ListEnabled);
        // An index of -1 leaves the list without a selection.
        list->setCurrentIndex(a.ListIndex);
        edit->SetValueQuietly(a.Wert);
        valid->setPixmap(InputPictures::ValidIcon(a.Valid));
    };
    showSection(s.Wind, rbDEU_WindLastCustom, rbDEU_WindLastZone, editDEU_WindLastCustom, cbDEU_WindLastZone,
                imgValidWindlast);
    showSection(s.Schnee, rbDEU_SchneeLastCustom, rbDEU_SchneelastZone, editDEU_SchneelastCustom,
                cbDEU_SchneelastZone, imgValidSchneelast);
    editSchneeAufDachflaeche->setText(InputWidgets::LastText(s.SchneeAufDachflaeche));
    laWindStudie->setVisible(s.WindStudie);
    laDEU_Gelaendehoehe->setEnabled(s.AltitudeEnabled);
    editDEU_Gelaendehoehe->setEnabled(s.AltitudeEnabled);
    editDEU_Gelaendehoehe->SetValueQuietly(s.Gelaendehoehe);
    checkNorddeutschesTL->setEnabled(s.LowlandsEnabled);
    checkNorddeutschesTL->setChecked(s.Lowlands);
    (s.Exponiert ? rbYes : rbNo)->setChecked(true);
    FShowing = false;
}

// Runs the search on the page's own list and reports the outcome to the presenter even after a
// cancel; ok tells the two apart.
void TLastParameterForm::actDEU_SearchPLZ()
{
    TSearchPLZForm dialog(FContext.Texts, this);
    dialog.setPLZList(&FPLZListe);
    // A function set in ExecSearchPLZ takes the place of the modal loop, and its result counts as
    // the dialog's.
    const bool ok = ExecSearchPLZ ? ExecSearchPLZ(dialog) : dialog.exec() == QDialog::Accepted;
    FPresenter->PLZGewaehlt(ok, dialog.PLZ);
    // An altitude of 0 after a search is most likely not entered yet.
    editDEU_Gelaendehoehe->SetLowerCriticalPoint(true);
}

void TLastParameterForm::btnMapQueryClick()
{
    // The settings are loaded at each opening, so a change to them takes effect without a new
    // page.
    TMapQueryForm dialog(MapQuery::TSettings::Load(), this, MapWidgetFactory);
    // Without a text for the caption the dialog keeps the title it came with.
    if (const QString caption = Text(100532); !caption.isEmpty())
        dialog.setWindowTitle(caption);
    const bool ok = ExecMapQuery ? ExecMapQuery(dialog) : dialog.exec() == QDialog::Accepted;
    // A reference into the dialog, which lives only as long as this method, so the values are
    // passed on before it ends.
    TMapQueryPresenter& result = dialog.Presenter();
    FPresenter->MapQueryGewaehlt(ok, result.Adresse(), result.Gelaendehoehe(), result.Postleitzahl());
}

// Returning true swallows the event; the other events go on to TMainPage and then to the control
// itself unless the base stops them.
bool TLastParameterForm::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::Enter:
        if (Watched == pnlWind)
            ShowPicture(cpWLZ);
        else if (Watched == pnlSchnee)
            ShowPicture(cpSLZ);
        break;
    case QEvent::MouseButtonDblClick:
        if (Watched == edtDEU_MapQuery) {
            btnMapQueryClick();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        // The comparisons have to come before the cast, because they establish that Watched is a
        // combo box.
        if ((Watched == cbDEU_SchneelastZone || Watched == cbDEU_WindLastZone)
            && InputWidgets::OpenListOnCursorDown(static_cast<QComboBox*>(Watched), Event))
            return true;
        // Return or Enter in the snow list moves the focus to the next control. In the wind list
        // these keys keep their usual handling.
        if (Watched == cbDEU_SchneelastZone && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
        break;
    }
    default: break;
    }
    return TMainPage::eventFilter(Watched, Event);
}

void TLastParameterForm::ShowPicture(TCurrentPicture Picture)
{
    // The mouse enters the panels again and again, so a picture already current is not set anew.
    if (Picture == FCurrentPicture)
        return;
    FCurrentPicture = Picture;
    // The program carries no zone maps of its own: the panel says so, for snow and wind alike,
    // rather than showing a placeholder that looks like a broken picture.
    KartenImage_DEU->SetPicture(QImage());
    KartenImage_DEU->setText(KeineKarte);
}
