/*
 * Builds the load-entry page for one country from a TDesign and keeps it in step with that
 * country's presenter. User actions go from the widgets to presenter setters; the presenter
 * updates the project record and raises OnStateChanged, and ShowState copies the resulting state
 * back into the widgets. Fields the design leaves out stay null, so code that touches them checks
 * first. The widgets exist from construction on, but texts, presenter and values arrive only with
 * Init. The four subclasses at the end supply the design, the presenter and the terrain picker.
 */
#include "LastParameterLandForm.h"
#include "InputMessages.h"
#include "InputPictures.h"
#include "InputWidgets.h"
#include "LastPickerForm.h"
#include "NumericEdit.h"
#include "PanelWithBevel.h"
#include "ProjectData.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Makes an edit that only displays a choice. Its text is set by ShowState, and eventFilter opens
// the picker on a click or Enter, so the caller must also install the filter on it.
QLineEdit* PickerEdit(QWidget* Parent)
{
    auto* edit = new QLineEdit(Parent);
    edit->setReadOnly(true);
    return edit;
}

// The order of the items matters for zone lists: the presenter gets the position in the list, not
// the text.
QStringList Texts(std::initializer_list<const char*> Items)
{
    QStringList list;
    for (const char* item : Items)
        list << QString::fromUtf8(item);
    return list;
}
} // namespace

// The presenter cannot be created here, because CreatePresenter is pure virtual and the subclass
// is not constructed yet; Init does it.
TLastParameterLandForm::TLastParameterLandForm(TDesign Design, QWidget* Owner)
    : TMainPage(Owner)
    , FDesign(std::move(Design))
{
    BuildControls();
    // The numeric edits are filtered for Enter, the two lists for opening by cursor key. Fields
    // missing from this country's design are null and skipped; the picker edits get their filter
    // where they are built.
    for (QObject* o : std::initializer_list<QObject*>{
             editDEU_Gelaendehoehe, editDEU_SchneelastCustom, editDEU_WindLastCustom, editAbstandZurKueste,
             edtWindgeschwindigkeit, cbDEU_SchneelastZone, cbDEU_WindLastZone})
        if (o)
            o->installEventFilter(this);
}

TLastParameterLandForm::~TLastParameterLandForm() = default;

// Needs the context that Init stores, so nothing built in the constructor may ask for a text by
// its id.
QString TLastParameterLandForm::Text(std::int32_t Id) const
{
    return InputMessages::Text(FContext.Texts, Id);
}

// Creates the controls without their translated texts. Plain labels are noted in FTexts with their
// text id, and LoadResourceStrings fills them once the context is known.
void TLastParameterLandForm::BuildControls()
{
    QWidget* left = InputWidgets::LoadColumn(this);
    auto* column = new QVBoxLayout(left);

    // The mode bar: direct entry and zones only; the postal-code search has no counterpart here.
    auto* bar = new QHBoxLayout;
    tbtnManuell = new QToolButton(left);
    tbtnManuell->setCheckable(true);
    tbtnManuell->setChecked(true);
    tbtnManuell->setIcon(InputPictures::ModeIcon(InputPictures::imgManuell));
    tbtnManuell->setIconSize(QSize(32, 32));
    tbtnPLZ = new QToolButton(left);
    tbtnPLZ->setIcon(InputPictures::ModeIcon(InputPictures::imgPLZ));
    tbtnPLZ->setIconSize(QSize(32, 32));
    tbtnPLZ->setEnabled(false);
    auto* plz = new QLineEdit(left);
    plz->setReadOnly(true);
    plz->setEnabled(false);
    auto* plzButton = new QToolButton(left);
    plzButton->setText(QStringLiteral("..."));
    plzButton->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{tbtnManuell, tbtnPLZ, plz, plzButton})
        bar->addWidget(w);
    column->addLayout(bar);

    labDEU_Windlast = new TPanelWithBevel(left);
    column->addWidget(labDEU_Windlast);
    // Wind and snow share one grid, so that their fields line up; the fields take the width left.
    auto* wind = new QGridLayout;
    wind->setColumnStretch(2, 1);
    imgValidWindlast = new QLabel(left);
    rbDEU_WindLastCustom = new QRadioButton(left);
    editDEU_WindLastCustom = new TNumericEdit(0, 1e6, 2, QStringLiteral(" kN/m²"), left);
    editDEU_WindLastCustom->SetFieldName(QStringLiteral("Windlast"));
    rbDEU_WindLastZone = new QRadioButton(left);
    // The grid has three columns: validity icon, radio or label, input field. The icon spans both
    // wind rows and stays at the top, beside the direct entry.
    wind->addWidget(imgValidWindlast, 0, 0, 2, 1, Qt::AlignTop);
    wind->addWidget(rbDEU_WindLastCustom, 0, 1);
    wind->addWidget(editDEU_WindLastCustom, 0, 2);
    wind->addWidget(rbDEU_WindLastZone, 1, 1);
    // At most one input stands beside the zone radio: a list for Spain and France, the picker edit
    // for Italy, the velocity for the UK. A non-empty list wins over the flags, and the pointers
    // of the other two inputs stay null.
    if (!FDesign.WindZonen.isEmpty()) {
        cbDEU_WindLastZone = new QComboBox(left);
        cbDEU_WindLastZone->addItems(FDesign.WindZonen);
        wind->addWidget(cbDEU_WindLastZone, 1, 2);
    } else if (FDesign.WindZoneEdit) {
        editWindZone = PickerEdit(left);
        editWindZone->installEventFilter(this);
        wind->addWidget(editWindZone, 1, 2);
    } else if (FDesign.Velocity) {
        edtWindgeschwindigkeit = new TNumericEdit(0, 30, 1, QStringLiteral(" m/s"), left);
        edtWindgeschwindigkeit->SetFieldName(QStringLiteral("Windgeschwindigkeit"));
        wind->addWidget(edtWindgeschwindigkeit, 1, 2);
    }
    labelGelaende = new QLabel(left);
    FTexts.emplace_back(labelGelaende, 100269);
    editGelaende = PickerEdit(left);
    // Installed here because the constructor's list covers only the numeric edits and the zone
    // lists.
    editGelaende->installEventFilter(this);
    wind->addWidget(labelGelaende, 2, 1);
    wind->addWidget(editGelaende, 2, 2);
    if (FDesign.Abstand) {
        editAbstandZurKueste = new TNumericEdit(-1000, 10000, 1, QStringLiteral(" km"), left);
        auto* abstand = new QLabel(QStringLiteral("Abstand zur Küste"), left);
        abstand->setBuddy(editAbstandZurKueste);
        wind->addWidget(abstand, 3, 1);
        wind->addWidget(editAbstandZurKueste, 3, 2);
    }

    labDEU_Schneelast = new TPanelWithBevel(left);
    // Must be read before the heading is added. Without the coast distance the wind part fills
    // rows 0 to 2, so top is 3 and snow row 0 lands in grid row 4; with it, top is 4 and snow row
    // 0 lands in row 5.
    const int top = wind->rowCount();
    wind->addWidget(labDEU_Schneelast, top, 0, 1, 3);
    // The snow rows below it, counted from 0.
    const auto snow = [wind, top](QWidget* Widget, int Row, int Column, int Rows = 1) {
        wind->addWidget(Widget, top + 1 + Row, Column, Rows, 1, Rows > 1 ? Qt::AlignTop : Qt::Alignment());
    };
    imgValidSchneelast = new QLabel(left);
    rbDEU_SchneeLastCustom = new QRadioButton(left);
    editDEU_SchneelastCustom = new TNumericEdit(0, 1e6, 2, QStringLiteral(" kN/m²"), left);
    editDEU_SchneelastCustom->SetFieldName(QStringLiteral("Schneelast"));
    rbDEU_SchneelastZone = new QRadioButton(left);
    cbDEU_SchneelastZone = new QComboBox(left);
    // The position counts, not the caption: in Italy's list 1a, 1b, 2, 3 the entry "2" has index 2
    // and reaches the presenter's store call as zone 3.
    cbDEU_SchneelastZone->addItems(FDesign.SchneeZonen);
    laDEU_Gelaendehoehe = new QLabel(left);
    FTexts.emplace_back(laDEU_Gelaendehoehe, 100080);
    // The suffix is left empty because it contains a translated text; LoadResourceStrings sets it.
    editDEU_Gelaendehoehe = new TNumericEdit(0, 1500, 0, QString(), left);
    laDEU_Gelaendehoehe->setBuddy(editDEU_Gelaendehoehe);
    snow(imgValidSchneelast, 0, 0, 2);
    snow(rbDEU_SchneeLastCustom, 0, 1);
    snow(editDEU_SchneelastCustom, 0, 2);
    snow(rbDEU_SchneelastZone, 1, 1);
    snow(cbDEU_SchneelastZone, 1, 2);
    snow(laDEU_Gelaendehoehe, 2, 1);
    snow(editDEU_Gelaendehoehe, 2, 2);
    // Only Italy fills snow row 3. Elsewhere the row stays empty, and the roof load keeps row 4
    // either way.
    if (FDesign.Umgebung) {
        editUmgebung = PickerEdit(left);
        editUmgebung->installEventFilter(this);
        snow(new QLabel(QStringLiteral("Umgebung"), left), 3, 1);
        snow(editUmgebung, 3, 2);
    }
    laSchneeAufDachflaeche = new QLabel(left);
    FTexts.emplace_back(laSchneeAufDachflaeche, 100570);
    // An output only: ShowState writes the load here, and no callback leads back from it.
    editSchneeAufDachflaeche = new QLineEdit(left);
    editSchneeAufDachflaeche->setReadOnly(true);
    editSchneeAufDachflaeche->setAlignment(Qt::AlignRight);
    snow(laSchneeAufDachflaeche, 4, 1);
    snow(editSchneeAufDachflaeche, 4, 2);
    column->addLayout(wind);
    // The two pairs of radios share a parent: each pair is a group of its own.
    for (auto [a, b] : {std::pair{rbDEU_WindLastCustom, rbDEU_WindLastZone},
                        std::pair{rbDEU_SchneeLastCustom, rbDEU_SchneelastZone}}) {
        auto* group = new QButtonGroup(left);
        group->addButton(a);
        group->addButton(b);
    }

    pnlExponiert = new QWidget(left);
    auto* exponiert = new QGridLayout(pnlExponiert);
    labDEU_Exponiert = new TPanelWithBevel(pnlExponiert);
    // These two radios need no button group: they are the only ones whose parent is pnlExponiert,
    // so Qt already makes them exclusive with each other.
    rbYes = new QRadioButton(pnlExponiert);
    rbNo = new QRadioButton(pnlExponiert);
    rbNo->setChecked(true);
    imageInfoExponierteLage = new QLabel(QStringLiteral("(i)"), pnlExponiert);
    // In line with the sections above it; the choices side by side at its left.
    exponiert->setContentsMargins(0, 0, 0, 0);
    exponiert->setColumnStretch(3, 1);
    // A column span of -1 lets the heading reach the right edge of the grid.
    exponiert->addWidget(labDEU_Exponiert, 0, 0, 1, -1);
    exponiert->addWidget(rbYes, 1, 0);
    exponiert->addWidget(rbNo, 1, 1);
    exponiert->addWidget(imageInfoExponierteLage, 1, 2);
    // The section is built for each country and merely hidden where it does not apply, so
    // ConnectControls, ShowState and EnterZiel can use rbYes and rbNo without a null check.
    pnlExponiert->setVisible(FDesign.Exponiert);
    column->addWidget(pnlExponiert);
    column->addStretch();

    KartenImage_DEU = new TPictureLabel(this);
    KartenImage_DEU->setText(QStringLiteral("Für dieses Land sind keine Lastzonenkarten vorhanden."));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left);
    layout->addWidget(InputWidgets::Divider(this));
    // The stretch factor gives the map panel the width that the input column does not need.
    layout->addWidget(KartenImage_DEU, 1);
}

// Ties the user's actions to the presenter. The signals clicked and activated are sent for user
// actions only, not for setChecked or setCurrentIndex, so ShowState does not trigger these
// handlers. The lambdas hold the raw presenter pointer, which therefore has to exist already and
// must not be replaced afterwards.
void TLastParameterLandForm::ConnectControls()
{
    TLastParameterLandPresenter* p = FPresenter.get();
    connect(rbDEU_WindLastCustom, &QRadioButton::clicked, this, [p] { p->WindRadioCustom(); });
    connect(rbDEU_WindLastZone, &QRadioButton::clicked, this, [p] { p->WindRadioZone(); });
    connect(rbDEU_SchneeLastCustom, &QRadioButton::clicked, this, [p] { p->SchneeRadioCustom(); });
    connect(rbDEU_SchneelastZone, &QRadioButton::clicked, this, [p] { p->SchneeRadioZone(); });
    connect(cbDEU_SchneelastZone, &QComboBox::activated, this, [p](int i) { p->SelectSchneeZone(i); });
    // Only Spain and France have this list, so one of the two casts matches. The index is passed
    // on as it is; turning it into a stored zone is the presenter's part.
    if (cbDEU_WindLastZone)
        connect(cbDEU_WindLastZone, &QComboBox::activated, this, [p](int i) {
            if (auto* esp = dynamic_cast<TLastParameterPresenterESP*>(p))
                esp->SelectWindZone(i);
            else if (auto* fra = dynamic_cast<TLastParameterPresenterFRA*>(p))
                fra->SelectWindZone(i);
        });
    editDEU_WindLastCustom->OnValueChanged = [p](double v) { p->SetWindlastCustom(v); };
    editDEU_SchneelastCustom->OnValueChanged = [p](double v) { p->SetSchneelastCustom(v); };
    editDEU_Gelaendehoehe->OnValueChanged = [p](double v) {
        // The record takes whole metres; the cast drops a fraction, so 812.7 would become 812.
        p->SetGelaendehoehe(static_cast<std::int32_t>(v));
    };
    // The coast distance exists for Italy and the UK, and each presenter receives it through its
    // own type.
    if (editAbstandZurKueste)
        editAbstandZurKueste->OnValueChanged = [p](double v) {
            if (auto* ita = dynamic_cast<TLastParameterPresenterITA*>(p))
                ita->SetAbstandKm(v);
            else if (auto* uk = dynamic_cast<TLastParameterPresenterUK*>(p))
                uk->SetAbstandKm(v);
        };
    if (edtWindgeschwindigkeit)
        edtWindgeschwindigkeit->OnValueChanged = [p](double v) {
            if (auto* uk = dynamic_cast<TLastParameterPresenterUK*>(p))
                uk->SetVbMap(v);
        };
    connect(rbYes, &QRadioButton::clicked, this, [p] { p->SetExponiert(true); });
    connect(rbNo, &QRadioButton::clicked, this, [p] { p->SetExponiert(false); });
}

// The order matters. The context must be stored before texts are looked up, the presenter must
// exist before ConnectControls takes its pointer, and the callbacks must be set before the
// presenter's Init, whose first refresh fills the page. Call it once per form, since the
// connections keep pointing to the presenter created here.
void TLastParameterLandForm::Init(QWidget* TabSheet, const TPageContext& Context)
{
    EmbedInto(TabSheet);
    FContext = Context;
    FPresenter = CreatePresenter(*Context.Project, Context.Texts);
    FPresenter->OnStateChanged = [this] { ShowState(); };
    // The page's own OnParameterChanged is looked up at the time of the call, so a handler
    // assigned after Init is reached as well.
    FPresenter->OnParameterChanged = [this] {
        if (OnParameterChanged)
            OnParameterChanged();
    };
    ConnectControls();
    LoadResourceStrings();
    FPresenter->Init();
}

void TLastParameterLandForm::LoadResourceStrings()
{
    // The cast is unchecked, so only QLabel objects may be entered in FTexts.
    for (const auto& [widget, id] : FTexts)
        static_cast<QLabel*>(widget)->setText(Text(id));
    tbtnManuell->setToolTip(Text(100086));
    tbtnPLZ->setToolTip(Text(100087));
    labDEU_Windlast->SetText(Text(100082));
    labDEU_Schneelast->SetText(Text(100081));
    labDEU_Exponiert->SetText(Text(100083));
    rbDEU_WindLastCustom->setText(Text(100075));
    rbDEU_SchneeLastCustom->setText(Text(100075));
    // With the UK design the second wind choice is a velocity to type in, not a zone, so the radio
    // is named after it.
    rbDEU_WindLastZone->setText(FDesign.Velocity ? QStringLiteral("Windgeschwindigkeit") : Text(100077));
    rbDEU_SchneelastZone->setText(Text(100076));
    rbYes->setText(Text(100078));
    rbNo->setText(Text(100079));
    editDEU_Gelaendehoehe->setSuffix(QStringLiteral(" m ") + Text(100085));
    // The hint is escaped before its line breaks become br tags; the other way round the tags
    // would be escaped too and shown as text. The two-argument arg fills both places in one pass,
    // so a percent sign with a digit inside the title is not taken for a placeholder.
    imageInfoExponierteLage->setToolTip(
        QStringLiteral("<b>%1</b><br>%2")
            .arg(Text(100083),
                 LastPicker::MakeHintLines(Text(100297)).toHtmlEscaped().replace(QLatin1Char('\n'), "<br>")));
}

// Does nothing until Init has created the presenter. Afterwards the loads are derived again and
// the page is refreshed, without reporting a parameter change.
void TLastParameterLandForm::NotifyChange()
{
    if (FPresenter)
        FPresenter->NotifyChange();
}

// Like NotifyChange, but OnParameterChanged is raised as well.
void TLastParameterLandForm::UpdateLasten()
{
    if (FPresenter)
        FPresenter->UpdateLasten();
}

// Copies the presenter's state into the widgets and reads nothing back from them, so a change made
// only in a widget is overwritten by the next refresh. It runs as the OnStateChanged callback and
// needs the presenter.
void TLastParameterLandForm::ShowState()
{
    const TLastParameterLandPresenter::TAnsicht& s = FPresenter->State();
    // The blockers hold back signals such as toggled and currentIndexChanged while the widgets are
    // being set, and release them at the end of the function.
    const QSignalBlocker b1(rbDEU_WindLastCustom), b2(rbDEU_WindLastZone), b3(rbDEU_SchneeLastCustom),
        b4(rbDEU_SchneelastZone), b5(cbDEU_SchneelastZone), b6(rbYes), b7(rbNo);
    (s.Wind.ZoneChecked ? rbDEU_WindLastZone : rbDEU_WindLastCustom)->setChecked(true);
    (s.Schnee.ZoneChecked ? rbDEU_SchneelastZone : rbDEU_SchneeLastCustom)->setChecked(true);
    editDEU_WindLastCustom->setEnabled(s.Wind.CustomEnabled);
    editDEU_SchneelastCustom->setEnabled(s.Schnee.CustomEnabled);
    editDEU_WindLastCustom->SetValueQuietly(s.Wind.Wert);
    editDEU_SchneelastCustom->SetValueQuietly(s.Schnee.Wert);
    editSchneeAufDachflaeche->setText(InputWidgets::LastText(s.SchneeAufDachflaeche));
    cbDEU_SchneelastZone->setEnabled(s.Schnee.ZoneInputEnabled);
    // The index is the stored zone minus one. A stored zone of 0 gives -1, which a QComboBox shows
    // as no selection.
    cbDEU_SchneelastZone->setCurrentIndex(s.Schnee.ListIndex);
    if (cbDEU_WindLastZone) {
        const QSignalBlocker block(cbDEU_WindLastZone);
        cbDEU_WindLastZone->setEnabled(s.Wind.ZoneInputEnabled);
        cbDEU_WindLastZone->setCurrentIndex(s.Wind.ListIndex);
    }
    // The wind-zone, velocity, distance and exposure fields depend on the design, hence the null
    // checks here and below.
    if (editWindZone) {
        editWindZone->setEnabled(s.Wind.ZoneInputEnabled);
        editWindZone->setText(s.WindZoneText);
    }
    if (edtWindgeschwindigkeit) {
        edtWindgeschwindigkeit->setEnabled(s.Wind.ZoneInputEnabled);
        edtWindgeschwindigkeit->SetValueQuietly(s.VbMap);
    }
    editGelaende->setEnabled(s.TerrainEnabled);
    editGelaende->setText(s.GelaendeText);
    if (editAbstandZurKueste) {
        editAbstandZurKueste->setEnabled(s.TerrainEnabled);
        editAbstandZurKueste->SetValueQuietly(s.AbstandKm);
    }
    editDEU_Gelaendehoehe->setEnabled(s.AltitudeEnabled);
    editDEU_Gelaendehoehe->SetValueQuietly(s.Gelaendehoehe);
    if (editUmgebung) {
        editUmgebung->setEnabled(s.ExposureEnabled);
        editUmgebung->setText(s.UmgebungText);
    }
    (s.Exponiert ? rbYes : rbNo)->setChecked(true);
    imgValidWindlast->setPixmap(InputPictures::ValidIcon(s.Wind.Valid));
    imgValidSchneelast->setPixmap(InputPictures::ValidIcon(s.Schnee.Valid));
}

// The result of exec is not consulted: Value() is returned however the dialog was closed. With
// ExecPicker set, no dialog is opened here and its return value is used instead.
int TLastParameterLandForm::RunPicker(TLastPickerForm& Picker)
{
    if (ExecPicker)
        return ExecPicker(Picker);
    Picker.exec();
    return Picker.Value();
}

// The picker starts with the present category. If the same value comes back, SetGelaendekategorie
// returns at once and nothing is derived again. Needs the presenter, which eventFilter checks
// before calling.
void TLastParameterLandForm::ChooseGelaende()
{
    std::unique_ptr<TLastPickerForm> picker = CreateGelaendePicker(FPresenter->Gelaendekategorie());
    FPresenter->SetGelaendekategorie(RunPicker(*picker));
}

// Works for Italy only; with another country's presenter the cast gives null and nothing happens.
void TLastParameterLandForm::ChooseWindZone()
{
    auto* ita = dynamic_cast<TLastParameterPresenterITA*>(FPresenter.get());
    if (!ita)
        return;
    // The picker lives on the stack although the page is its parent; it is destroyed on return and
    // thereby leaves the parent's list of children.
    TWindZoneFormITA picker(ita->StoredWindZone(), FContext.Texts, this);
    ita->SetWindZone(RunPicker(picker));
}

// Italy only, in the same way as ChooseWindZone.
void TLastParameterLandForm::ChooseUmgebung()
{
    auto* ita = dynamic_cast<TLastParameterPresenterITA*>(FPresenter.get());
    if (!ita)
        return;
    TUmgebungFormITA picker(ita->StoredUmgebung(), FContext.Texts, this);
    ita->SetUmgebung(RunPicker(picker));
}

// Translates the edit into the presenter's source value, lets the presenter decide, and translates
// its answer back into a widget. For example, Enter in the altitude field leads to the snow zone
// list when the exposed-site section is not shown. Widgets outside the table, such as the picker
// edits, give null.
QWidget* TLastParameterLandForm::EnterZiel(QObject* Edit) const
{
    using P = TLastParameterLandPresenter;
    const std::pair<QObject*, P::TEnterQuelle> quellen[] = {{editDEU_Gelaendehoehe, P::eqGelaendehoehe},
                                                            {editDEU_SchneelastCustom, P::eqSchneelastCustom},
                                                            {editDEU_WindLastCustom, P::eqWindlastCustom},
                                                            {editAbstandZurKueste, P::eqAbstand},
                                                            {edtWindgeschwindigkeit, P::eqVelocity}};
    for (const auto& [edit, quelle] : quellen) {
        // Fields this country lacks are null entries in the table.
        if (!edit || edit != Edit)
            continue;
        switch (FPresenter->EnterZiel(quelle)) {
        case P::ezSchneeListe: return cbDEU_SchneelastZone;
        case P::ezSchneelastCustom: return editDEU_SchneelastCustom;
        case P::ezSchneeRadioCustom: return rbDEU_SchneeLastCustom;
        case P::ezYes: return rbYes;
        case P::ezNo: return rbNo;
        case P::ezGelaende: return editGelaende;
        }
    }
    return nullptr;
}

// Handles events in a fixed order: cursor-down on the zone lists, then Enter moving the focus,
// then a click or Enter opening a picker. Returning true keeps the event from the widget; what is
// not handled goes on to TMainPage.
bool TLastParameterLandForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == cbDEU_SchneelastZone || Watched == cbDEU_WindLastZone) {
        if (InputWidgets::OpenListOnCursorDown(static_cast<QComboBox*>(Watched), Event))
            return true;
    }
    // The filters are active from construction on, so events can arrive before Init has set the
    // presenter.
    if (Event->type() == QEvent::KeyPress && FPresenter) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        QWidget* ziel = key == Qt::Key_Return || key == Qt::Key_Enter ? EnterZiel(Watched) : nullptr;
        // A target that cannot take the focus leaves the edit's own move to the next control.
        if (ziel && ziel->isVisible() && ziel->isEnabled()) {
            // Giving Tab as the reason makes Qt treat the move as keyboard tabbing.
            ziel->setFocus(Qt::TabFocusReason);
            // Reaching the terrain edit opens its picker, as entering it does.
            if (ziel == editGelaende)
                ChooseGelaende();
            return true;
        }
    }
    // Enter on a picker edit gets this far because EnterZiel knows no target for it.
    const bool open = Event->type() == QEvent::MouseButtonPress
                      || (Event->type() == QEvent::KeyPress
                          && (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Return
                              || static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Enter));
    if (open && FPresenter) {
        if (Watched == editGelaende) {
            ChooseGelaende();
            return true;
        }
        if (Watched == editWindZone) {
            ChooseWindZone();
            return true;
        }
        if (Watched == editUmgebung) {
            ChooseUmgebung();
            return true;
        }
    }
    return TMainPage::eventFilter(Watched, Event);
}

// The four countries.

TLastParameterFormESP::TLastParameterFormESP(QWidget* Owner)
    : TLastParameterLandForm({Texts({"1", "2", "3", "4", "5", "6", "7"}), Texts({"A", "B", "C"})}, Owner)
{
    // Spain sets only the two lists. The flags keep their default of false, so none of the
    // optional inputs is built and the exposed-site section is hidden.
    setObjectName(QStringLiteral("LastParameterFormESP"));
}

// Called from Init. The presenter works on the project's Spanish load record together with the
// house parameters and configurations.
std::unique_ptr<TLastParameterLandPresenter> TLastParameterFormESP::CreatePresenter(TProjectData& Project,
                                                                                    const TLangList* Texts)
{
    return std::make_unique<TLastParameterPresenterESP>(Project.getLastparameter<TLastParameterESP>(),
                                                        Project.getHausparameter(),
                                                        Project.getKonfigurationen(), Texts);
}

// Value is the category the picker opens with; the caller owns the returned dialog.
std::unique_ptr<TLastPickerForm> TLastParameterFormESP::CreateGelaendePicker(int Value)
{
    return std::make_unique<TGKatFormESP>(Value, FContext.Texts, this);
}

// The flags follow the member order of TDesign: the empty wind list makes way for the wind-zone
// picker, then come no velocity, coast distance, snow exposure, and no exposed-site section.
TLastParameterFormITA::TLastParameterFormITA(QWidget* Owner)
    : TLastParameterLandForm({Texts({"1a", "1b", "2", "3"}), {}, true, false, true, true, false}, Owner)
{
    setObjectName(QStringLiteral("LastParameterFormITA"));
}

std::unique_ptr<TLastParameterLandPresenter> TLastParameterFormITA::CreatePresenter(TProjectData& Project,
                                                                                    const TLangList* Texts)
{
    return std::make_unique<TLastParameterPresenterITA>(Project.getLastparameter<TLastParameterITA>(),
                                                        Project.getHausparameter(),
                                                        Project.getKonfigurationen(), Texts);
}

std::unique_ptr<TLastPickerForm> TLastParameterFormITA::CreateGelaendePicker(int Value)
{
    return std::make_unique<TGKatFormITA>(Value, FContext.Texts, this);
}

// France combines two lists with the exposed-site section, the last flag. The overseas territories
// are ordinary entries: Guyane is the sixth, so it is passed on as index 5.
TLastParameterFormFRA::TLastParameterFormFRA(QWidget* Owner)
    : TLastParameterLandForm({Texts({"A1", "A2", "B1", "B2", "C1", "C2", "D", "E"}),
                              Texts({"1", "2", "3", "4", "Guadeluope", "Guyane", "Martinique", "Reunion"}),
                              false, false, false, false, true},
                             Owner)
{
    setObjectName(QStringLiteral("LastParameterFormFRA"));
}

std::unique_ptr<TLastParameterLandPresenter> TLastParameterFormFRA::CreatePresenter(TProjectData& Project,
                                                                                    const TLangList* Texts)
{
    return std::make_unique<TLastParameterPresenterFRA>(Project.getLastparameter<TLastParameterFRA>(),
                                                        Project.getHausparameter(),
                                                        Project.getKonfigurationen(), Texts);
}

std::unique_ptr<TLastPickerForm> TLastParameterFormFRA::CreateGelaendePicker(int Value)
{
    return std::make_unique<TGKatFormFRA>(Value, FContext.Texts, this);
}

// With an empty wind list and the second flag set, the UK gets the velocity field; the third flag
// adds the coast distance.
TLastParameterFormUK::TLastParameterFormUK(QWidget* Owner)
    : TLastParameterLandForm({Texts({"1", "2", "3", "4", "5", "6"}), {}, false, true, true, false, false},
                             Owner)
{
    setObjectName(QStringLiteral("LastParameterFormUK"));
}

std::unique_ptr<TLastParameterLandPresenter> TLastParameterFormUK::CreatePresenter(TProjectData& Project,
                                                                                   const TLangList* Texts)
{
    return std::make_unique<TLastParameterPresenterUK>(Project.getLastparameter<TLastParameterUK>(),
                                                       Project.getHausparameter(),
                                                       Project.getKonfigurationen(), Texts);
}

std::unique_ptr<TLastPickerForm> TLastParameterFormUK::CreateGelaendePicker(int Value)
{
    return std::make_unique<TGKatFormUK>(Value, FContext.Texts, this);
}
