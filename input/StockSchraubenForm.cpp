/*
 * Lays out a page of choices and millimetre fields beside a drawing and leaves the rules to a
 * presenter. The constructor builds the widgets without most of their texts; Init takes the
 * context, creates the presenter, ties the widgets to it and fills in the texts. From then on a
 * click or a committed number goes to the presenter, and its OnStateChanged makes ShowState write
 * the whole state back into the widgets. ShowState needs the presenter, so it must not run before
 * Init.
 */
#include "StockSchraubenForm.h"
#include "InputMessages.h"
#include "InputWidgets.h"
#include "NumericEdit.h"
#include "ProjectData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

TStockSchraubenForm::TStockSchraubenForm(QWidget* Owner)
    : TMainPage(Owner)
{
    setObjectName(QStringLiteral("StockSchraubenForm"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(360);
    auto* panelLeft = new QWidget(scroll);
    auto* grid = new QGridLayout(panelLeft);
    // The label starts empty and is remembered with its text number; LoadResourceStrings fills it
    // once Init has brought the texts.
    const auto label = [&](std::int32_t id) {
        auto* l = new QLabel(panelLeft);
        FLabels.emplace_back(l, id);
        return l;
    };
    const auto edit = [&](double max, int decimals) {
        return new TNumericEdit(0, max, decimals, QStringLiteral(" mm"), panelLeft);
    };

    pnlTypen = new QWidget(panelLeft);
    auto* typen = new QVBoxLayout(pnlTypen);
    cbTypStockschraube = new QCheckBox(pnlTypen);
    cbTypFassadenbauschraube = new QCheckBox(pnlTypen);
    cbTypTrapezSchuh = new QCheckBox(pnlTypen);
    cbTypDirektschiene = new QCheckBox(pnlTypen);
    for (QCheckBox* c :
         {cbTypStockschraube, cbTypFassadenbauschraube, cbTypTrapezSchuh, cbTypDirektschiene}) {
        typen->addWidget(c);
        c->hide(); // reachable through the main window only
    }
    // Only the last widget of a line raises row, so a label and its field share a line. In the end
    // row is the first free line, which takes the spare height below.
    int row = 0;
    grid->addWidget(pnlTypen, row++, 0, 1, 2);
    // A material left unchosen is named by its heading and focused on its first choice.
    QLabel* labMaterial = label(100183);
    grid->addWidget(labMaterial, row++, 0, 1, 2);
    rbHolz = new QRadioButton(panelLeft);
    rbHolz->setObjectName(QStringLiteral("rbHolz"));
    labMaterial->setBuddy(rbHolz);
    rbStahl = new QRadioButton(panelLeft);
    grid->addWidget(rbHolz, row, 0);
    grid->addWidget(rbStahl, row++, 1);
    grid->addWidget(label(100186), row++, 0, 1, 2);
    labKlasse = label(100187);
    cbHolzKlassen = new QComboBox(panelLeft);
    cbHolzKlassen->setObjectName(QStringLiteral("cbHolzKlassen"));
    cbHolzKlassen->addItems(TStockSchraubenPresenter::KlassenNamen());
    labKlasse->setBuddy(cbHolzKlassen);
    grid->addWidget(labKlasse, row, 0);
    grid->addWidget(cbHolzKlassen, row++, 1);
    labEinschraubtiefe = label(100188);
    editEinschraubtiefe = edit(400, 1);
    editEinschraubtiefe->setObjectName(QStringLiteral("editEinschraubtiefe"));
    // The buddy also names the field: a refused number is reported with the text of this label.
    labEinschraubtiefe->setBuddy(editEinschraubtiefe);
    grid->addWidget(labEinschraubtiefe, row, 0);
    grid->addWidget(editEinschraubtiefe, row++, 1);
    labDicke = label(100189);
    editDicke = edit(400, 1);
    editDicke->setObjectName(QStringLiteral("editDicke"));
    labDicke->setBuddy(editDicke);
    grid->addWidget(labDicke, row, 0);
    grid->addWidget(editDicke, row++, 1);
    QLabel* labProfiltafel = label(100190);
    grid->addWidget(labProfiltafel, row++, 0, 1, 2);
    rbProfilStahl = new QRadioButton(panelLeft);
    rbProfilStahl->setObjectName(QStringLiteral("rbProfilStahl"));
    labProfiltafel->setBuddy(rbProfilStahl);
    rbProfilAluminium = new QRadioButton(panelLeft);
    // Radio buttons under one parent exclude each other. Adding the pair to this widget's layout
    // moves it out of panelLeft; left there, choosing a profile would uncheck rbHolz or rbStahl.
    auto* profil = new QWidget(panelLeft);
    auto* profilRow = new QHBoxLayout(profil);
    profilRow->setContentsMargins(0, 0, 0, 0);
    profilRow->addWidget(rbProfilStahl);
    profilRow->addWidget(rbProfilAluminium);
    grid->addWidget(profil, row++, 0, 1, 2);
    labDickePT = label(100189);
    editDickePT = edit(20, 2);
    editDickePT->setObjectName(QStringLiteral("editDickePT"));
    labDickePT->setBuddy(editDickePT);
    grid->addWidget(labDickePT, row, 0);
    grid->addWidget(editDickePT, row++, 1);
    grid->addWidget(label(100192), row++, 0, 1, 2);
    editL1 = edit(200, 1);
    editL1->setObjectName(QStringLiteral("editL1"));
    editL2 = edit(200, 1);
    editL2->setObjectName(QStringLiteral("editL2"));
    for (TNumericEdit* e : {editL1, editL2}) {
        auto* l = new QLabel(e == editL1 ? QStringLiteral("L1") : QStringLiteral("L2"), panelLeft);
        l->setBuddy(e);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row++, 1);
    }
    pnlHinweise = new QWidget(panelLeft);
    auto* hinweis = new QVBoxLayout(pnlHinweise);
    hinweis->addWidget(label(100411));
    lblHinweis =
        new QLabel(QStringLiteral("Es gilt zu beachten, dass eine Verwendung nur unter den folgenden "
                                  "Kriterien möglich ist:\r\n\r\n• Rippenhöhe 35 mm  ≤ h ≤ 45 mm\r\n"
                                  "• Obergurtbreite 20 mm ≤ b ≤ 40 mm"),
                   pnlHinweise);
    lblHinweis->setWordWrap(true);
    hinweis->addWidget(lblHinweis);
    grid->addWidget(pnlHinweise, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    scroll->setWidget(panelLeft);

    QWidget* divider = InputWidgets::Divider(this);
    imageZeichnung = new TPictureLabel(this);
    imageZeichnung->setObjectName(QStringLiteral("imageZeichnung"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll);
    layout->addWidget(divider);
    // With the only stretch factor, the drawing takes the width that the 360 pixel panel and the
    // divider leave.
    layout->addWidget(imageZeichnung, 1);
}

TStockSchraubenForm::~TStockSchraubenForm() = default;

QString TStockSchraubenForm::Text(std::int32_t Id) const
{
    return InputMessages::Text(FContext.Texts, Id);
}

void TStockSchraubenForm::Init(QWidget* TabSheet, const TPageContext& Context)
{
    EmbedInto(TabSheet);
    FContext = Context;
    FPresenter = std::make_unique<TStockSchraubenPresenter>(
        Context.Project->getStockschraubenParameter(), Context.Project->getHausparameter(), Context.Texts);
    FPresenter->OnStateChanged = [this] { ShowState(); };
    // Looked up when the event comes, so OnPlanungCleared may be set after Init or not at all.
    FPresenter->OnModulePlanungClear = [this] {
        if (OnPlanungCleared)
            OnPlanungCleared();
    };
    // The handlers below keep this plain pointer, so the presenter must stay as long as they are
    // connected. Init may therefore run once only: a second call would connect everything again
    // beside handlers whose presenter is gone.
    TStockSchraubenPresenter* p = FPresenter.get();
    // clicked comes from the user's action, not from setChecked, so ShowState cannot trigger a
    // choice.
    connect(rbHolz, &QRadioButton::clicked, this, [p] { p->ChooseHolz(); });
    connect(rbStahl, &QRadioButton::clicked, this, [p] { p->ChooseStahl(); });
    connect(rbProfilStahl, &QRadioButton::clicked, this, [p] { p->ChooseProfil(ptStahl); });
    connect(rbProfilAluminium, &QRadioButton::clicked, this, [p] { p->ChooseProfil(ptAluminium); });
    const std::pair<QCheckBox*, TStockSchraubenPresenter::TTyp> typen[] = {
        {cbTypStockschraube, TStockSchraubenPresenter::tyStockschraube},
        {cbTypFassadenbauschraube, TStockSchraubenPresenter::tyFassadenbauschraube},
        {cbTypTrapezSchuh, TStockSchraubenPresenter::tyTrapezSchuh},
        {cbTypDirektschiene, TStockSchraubenPresenter::tyDirektschiene}};
    for (const auto& [box, typ] : typen)
        connect(box, &QCheckBox::clicked, this, [p, t = typ](bool on) { p->ClickTyp(t, on); });
    // activated, unlike currentIndexChanged, stays silent when ShowState sets the index.
    connect(cbHolzKlassen, &QComboBox::activated, this, [p](int i) { p->SelectKlasse(i); });
    // Called when an entry is finished, not per keystroke; values written with SetValueQuietly do
    // not come back here.
    editDicke->OnValueChanged = [p](double v) { p->SetDicke(v); };
    editEinschraubtiefe->OnValueChanged = [p](double v) { p->SetEinschraubtiefe(v); };
    editDickePT->OnValueChanged = [p](double v) { p->SetDickePT(v); };
    editL1->OnValueChanged = [p](double v) { p->SetL1(v); };
    editL2->OnValueChanged = [p](double v) { p->SetL2(v); };
    LoadResourceStrings();
    // Comes last: handlers and texts must be in place before the presenter can report a state.
    FPresenter->Init();
}

void TStockSchraubenForm::LoadResourceStrings()
{
    for (const auto& [label, id] : FLabels)
        label->setText(Text(id));
    rbHolz->setText(Text(100184));
    rbStahl->setText(Text(100185));
    // Steel as material and steel as profile share one text.
    rbProfilStahl->setText(Text(100185));
    rbProfilAluminium->setText(Text(100191));
    cbTypStockschraube->setText(Text(100182));
    cbTypFassadenbauschraube->setText(Text(100392));
    cbTypTrapezSchuh->setText(QStringLiteral("Trapezschuh"));
    cbTypDirektschiene->setText(QStringLiteral("Direktschiene"));
}

void TStockSchraubenForm::NotifyChange()
{
    if (FPresenter)
        FPresenter->NotifyChange();
}

void TStockSchraubenForm::ShowState()
{
    const TStockSchraubenPresenter::TAnsicht& s = FPresenter->State();
    // No signal leaves these widgets while they are half updated; the blockers end with the
    // function.
    const QSignalBlocker b1(rbHolz), b2(rbStahl), b3(rbProfilStahl), b4(rbProfilAluminium), b5(cbHolzKlassen);
    // Going from Holz to Stahl, the first call has no effect, since Qt does not uncheck the
    // checked button of an exclusive pair; the second checks rbStahl and thereby clears rbHolz.
    rbHolz->setChecked(s.Material == ukHolz);
    rbStahl->setChecked(s.Material == ukStahl);
    QCheckBox* const typen[] = {cbTypStockschraube, cbTypFassadenbauschraube, cbTypTrapezSchuh,
                                cbTypDirektschiene};
    // typen must keep the order of s.Typ. A box that is not visible is disabled as well.
    for (int t = 0; t < 4; ++t) {
        const QSignalBlocker block(typen[t]);
        typen[t]->setChecked(s.Typ[t]);
        typen[t]->setEnabled(s.TypBoxesVisible);
        typen[t]->setVisible(s.TypBoxesVisible);
    }
    rbStahl->setEnabled(s.StahlEnabled);
    rbProfilStahl->setChecked(s.Profil == ptStahl);
    rbProfilAluminium->setChecked(s.Profil == ptAluminium);
    cbHolzKlassen->setCurrentIndex(s.KlasseIndex);
    labKlasse->setEnabled(s.KlasseEnabled);
    cbHolzKlassen->setEnabled(s.KlasseEnabled);
    labEinschraubtiefe->setEnabled(s.EinschraubtiefeEnabled);
    editEinschraubtiefe->setEnabled(s.EinschraubtiefeEnabled);
    labDicke->setEnabled(s.DickeEnabled);
    editDicke->setEnabled(s.DickeEnabled);
    rbProfilStahl->setEnabled(s.ProfilEnabled);
    rbProfilAluminium->setEnabled(s.ProfilEnabled);
    labDickePT->setEnabled(s.DickePTEnabled && s.DickePTInputEnabled);
    editDickePT->setEnabled(s.DickePTEnabled && s.DickePTInputEnabled);
    pnlTypen->setVisible(s.TypenVisible);
    pnlHinweise->setVisible(s.HinweisVisible);
    // Limits go in before the values: a spin box clamps what it is given, so a new value could be
    // cut to the old range.
    editDicke->setMinimum(s.DickeMin);
    editEinschraubtiefe->setMinimum(s.EinschraubtiefeMin);
    // A maximum below the minimum would drag the minimum down with it. For a minimum of 60 and a
    // maximum of 40 the range becomes 60 to 60 rather than 40 to 40.
    editEinschraubtiefe->setMaximum(std::max(s.EinschraubtiefeMax, s.EinschraubtiefeMin));
    const std::pair<TNumericEdit*, double> values[] = {{editDicke, s.Dicke},
                                                       {editEinschraubtiefe, s.Einschraubtiefe},
                                                       {editDickePT, s.DickePT},
                                                       {editL1, s.L1},
                                                       {editL2, s.L2}};
    for (const auto& [e, v] : values)
        e->SetValueQuietly(v);
    // An empty name keeps the drawing shown before.
    if (!s.Zeichnung.isEmpty())
        ShowZeichnung(s.Zeichnung);
}

void TStockSchraubenForm::ShowZeichnung(const QString& Name)
{
    // ShowState runs for every reported state, so the picture is loaded only when its name differs
    // from the last.
    if (Name == FZeichnungName)
        return;
    FZeichnungName = Name;
    imageZeichnung->SetPicture(InputWidgets::LoadPicture(Name));
    // When no picture could be loaded, a text stands in its place; otherwise an old text is
    // cleared.
    imageZeichnung->setText(imageZeichnung->Picture().isNull() ? Text(100193) : QString());
}
