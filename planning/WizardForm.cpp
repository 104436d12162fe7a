/*
 * Builds the two wizard pages in code and ties their controls to the presenter, which holds the
 * chosen module and the laying rule. Input goes from a control into a presenter setter or into its
 * Verlegung, and UpdateStates then reads back enabled states and hint texts. In the other
 * direction ShowHersteller, ShowModul and ShowVerlegung copy presenter state into the controls
 * with FQuiet set, so that the change handlers do not take it for typing. Both pages must be built
 * before any of these run, because UpdateStates touches controls of both.
 */
#include "WizardForm.h"

#include "ModulTableForm.h"
#include "NumericEdit.h"
#include "PlanungsTexte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizardPage>

namespace {
QString Res(const TWizardPresenter& P, std::int32_t Id, const char* German)
{
    return PlanungsTexte::Res(P.Texts(), Id, German);
}
} // namespace

// The presenter is held by reference and has to outlive the form. It has already loaded the
// database and chosen the module, so the form only displays the result.
TWizardForm::TWizardForm(QWidget* Owner, TWizardPresenter& Presenter)
    : QWizard(Owner)
    , FPresenter(Presenter)
{
    setWindowTitle(Res(FPresenter, 100120, "Verlege-Assistent"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage, false);
    resize(390, 439);
    setButtonText(QWizard::NextButton, Res(FPresenter, 100179, "Weiter"));
    setButtonText(QWizard::BackButton, Res(FPresenter, 100180, "Zurück"));
    setButtonText(QWizard::FinishButton, Res(FPresenter, 100381, "Fertig"));
    setButtonText(QWizard::CancelButton, QStringLiteral("Abbrechen"));
    BuildPage1();
    addPage(JvWizardInteriorPage1);
    // Built even for the simple calculation, because ShowVerlegung and UpdateStates write to these
    // controls whether or not the page was added.
    BuildPage2();
    // The simple calculation ends after the module page.
    if (!FPresenter.IsSimpleCalculation())
        addPage(JvWizardInteriorPage2);
    ExecEditor = [](TModulTableForm& Form) { return Form.exec(); };
    // The presenter's constructor showed its module before a callback could be set, hence the
    // explicit calls that follow. From here on a model choice reaches the controls through this
    // callback.
    FPresenter.OnModulShown = [this] { ShowModul(); };
    // ShowModul has to follow ShowHersteller: refilling the combo boxes replaces their edit text,
    // and ShowModul puts back the module's own names, including typed ones that no list entry has.
    ShowHersteller();
    ShowModul();
    ShowVerlegung();
    UpdateStates();
    cbHersteller->setFocus();
}

// Handlers whose signal also fires on changes made by code check FQuiet. The combo box handlers do
// not need to, since textEdited and activated come from user action alone.
void TWizardForm::BuildPage1()
{
    JvWizardInteriorPage1 = new QWizardPage(this);
    JvWizardInteriorPage1->setTitle(Res(FPresenter, 100438, "Modulmaße"));
    JvWizardInteriorPage1->setSubTitle(
        Res(FPresenter, 100121, "Geben Sie die Maße bzw. Eckdaten des zu verlegenden Modultyps an."));
    auto* grid = new QGridLayout(JvWizardInteriorPage1);
    grid->setColumnMinimumWidth(0, 100);
    grid->setColumnMinimumWidth(1, 140);
    const auto zeile = [&](int Row, const QString& Text, QWidget* Control) {
        grid->addWidget(new QLabel(Text, JvWizardInteriorPage1), Row, 0);
        grid->addWidget(Control, Row, 1);
        grid->setRowMinimumHeight(Row, 28);
    };
    cbHersteller = new QComboBox(JvWizardInteriorPage1);
    cbHersteller->setEditable(true);
    cbModel = new QComboBox(JvWizardInteriorPage1);
    cbModel->setEditable(true);
    editModullaenge = new TNumericEdit(200, 5000, 0, QStringLiteral(" mm"), JvWizardInteriorPage1);
    editModulbreite = new TNumericEdit(200, 5000, 0, QStringLiteral(" mm"), JvWizardInteriorPage1);
    editModulhoehe = new TNumericEdit(5, 100, 1, QStringLiteral(" mm"), JvWizardInteriorPage1);
    editModulgewicht = new TNumericEdit(0, 150, 1, QStringLiteral(" kg"), JvWizardInteriorPage1);
    editModulleistung = new TNumericEdit(0, 10000, 1, QStringLiteral(" W"), JvWizardInteriorPage1);
    cbModulKurzeSeite = new QCheckBox(JvWizardInteriorPage1);
    zeile(0, Res(FPresenter, 100301, "Hersteller"), cbHersteller);
    zeile(1, Res(FPresenter, 100302, "Modell"), cbModel);
    zeile(2, Res(FPresenter, 100025, "Länge"), editModullaenge);
    zeile(3, Res(FPresenter, 100026, "Breite"), editModulbreite);
    zeile(4, Res(FPresenter, 100027, "Höhe"), editModulhoehe);
    zeile(5, Res(FPresenter, 100112, "Gewicht"), editModulgewicht);
    zeile(6, Res(FPresenter, 100113, "Leistung"), editModulleistung);
    zeile(7, QStringLiteral("An der kurzen Modulseite belastbar"), cbModulKurzeSeite);
    btnEditor = new QPushButton(Res(FPresenter, 100300, "Editor"), JvWizardInteriorPage1);
    btnEditor->setToolTip(Res(FPresenter, 100379, "Öffnet den Editor der Moduldatenbank"));
    btnSaveToDB = new QPushButton(Res(FPresenter, 100160, "Speichern"), JvWizardInteriorPage1);
    btnSaveToDB->setToolTip(
        Res(FPresenter, 100380, "Speichert das aktuelle Modul als neuen Eintrag der Moduldatenbank"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnEditor);
    buttons->addWidget(btnSaveToDB);
    grid->addLayout(buttons, 8, 0, 1, 2);

    connect(cbHersteller->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& Text) {
        FPresenter.HerstellerChange(Text);
        UpdateStates();
    });
    connect(cbModel->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& Text) {
        FPresenter.ModelChange(Text);
        UpdateStates();
    });
    // Choosing a manufacturer changes the lists but not the module, which keeps its values until a
    // model is picked. So only the two combo boxes are refreshed.
    connect(cbHersteller, &QComboBox::activated, this, [this](int Index) {
        FPresenter.HerstellerSelect(Index);
        ShowHersteller();
    });
    // No refresh is needed here: ModelSelect raises OnModulShown, which runs ShowModul and with it
    // UpdateStates.
    connect(cbModel, &QComboBox::activated, this, [this](int Index) { FPresenter.ModelSelect(Index); });
    editModullaenge->OnValueChanged = [this](double V) { Geaendert([this, V] { FPresenter.SetLaenge(V); }); };
    editModulbreite->OnValueChanged = [this](double V) { Geaendert([this, V] { FPresenter.SetBreite(V); }); };
    editModulhoehe->OnValueChanged = [this](double V) { Geaendert([this, V] { FPresenter.SetHoehe(V); }); };
    editModulleistung->OnValueChanged = [this](double V) {
        Geaendert([this, V] { FPresenter.SetLeistung(V); });
    };
    // Unlike the other numbers, the weight can come back changed: for 45 the presenter shows a
    // message, stores 30 and returns 30, which is written back so that field and module agree.
    editModulgewicht->OnValueChanged = [this](double Value) {
        if (FQuiet)
            return;
        editModulgewicht->SetValueQuietly(FPresenter.SetGewicht(Value));
        UpdateStates();
    };
    connect(cbModulKurzeSeite, &QCheckBox::toggled, this, [this](bool Checked) {
        if (FQuiet)
            return;
        FPresenter.SetKurzeSeite(Checked);
        cbModulKurzeSeite->setText(FPresenter.KurzeSeiteCaption());
        UpdateStates();
    });
    connect(btnSaveToDB, &QPushButton::clicked, this, [this] {
        FPresenter.SaveToDB();
        UpdateStates();
    });
    connect(btnEditor, &QPushButton::clicked, this, [this] { EditorClick(); });
}

// Two handlers share the work of filling FPresenter.Verlegung: one writes the four margins,
// uebernehme writes the other settings of the page.
void TWizardForm::BuildPage2()
{
    JvWizardInteriorPage2 = new QWizardPage(this);
    JvWizardInteriorPage2->setTitle(Res(FPresenter, 100439, "Verlegevorschrift"));
    JvWizardInteriorPage2->setSubTitle(
        Res(FPresenter, 100122, "Geben Sie die Art der gewünschten Verlegung an."));
    auto* grid = new QGridLayout(JvWizardInteriorPage2);
    QWidget* page = JvWizardInteriorPage2;
    // Creates one margin row and hands its widgets back through the reference parameters. The
    // locals captured by reference are used only while building; the handler stored in the field
    // captures just this, since it outlives the function.
    const auto rand = [&](TNumericEdit*& Edit, QLabel*& Label, const char* Text, int Row) {
        Label = new QLabel(QString::fromUtf8(Text), page);
        Edit = new TNumericEdit(0, 1e6, 2, QStringLiteral(" m"), page);
        grid->addWidget(Label, Row, 0);
        grid->addWidget(Edit, Row, 1);
        Edit->OnValueChanged = [this](double) {
            if (FQuiet)
                return;
            // All four margins are copied whichever field changed, so the handler is the same for
            // each row.
            TWizardVerlegung& v = FPresenter.Verlegung;
            v.RandFirst = edtRandFirst->value();
            v.RandTraufe = edtRandTraufe->value();
            v.RandLinks = edtRandLinks->value();
            v.RandRechts = edtRandRechts->value();
            UpdateStates();
        };
    };
    rbFullSize = new QRadioButton(Res(FPresenter, 100116, "Gesamtes Dach mit Rand"), page);
    grid->addWidget(rbFullSize, 0, 0, 1, 2);
    rand(edtRandFirst, lblRandFirst, "Rand First", 1);
    rand(edtRandTraufe, lblRandTraufe, "Rand Traufe", 2);
    rand(edtRandLinks, lblRandLinks, "Rand Ortgang Links", 3);
    rand(edtRandRechts, lblRandRechts, "Rand Ortgang Rechts", 4);
    lblRandHinweisZeilen = new QLabel(page);
    lblRandHinweisSpalten = new QLabel(page);
    // The hint with the margin that would gain a row or column is longer than the page is wide.
    // Each keeps room for two lines, so that the page grows rather than cutting the second.
    for (QLabel* hinweis : {lblRandHinweisZeilen, lblRandHinweisSpalten}) {
        hinweis->setWordWrap(true);
        hinweis->setMinimumHeight(2 * hinweis->fontMetrics().lineSpacing());
    }
    grid->addWidget(lblRandHinweisZeilen, 5, 0, 1, 2);
    grid->addWidget(lblRandHinweisSpalten, 6, 0, 1, 2);
    rbColsRows = new QRadioButton(Res(FPresenter, 100117, "Direkt"), page);
    grid->addWidget(rbColsRows, 7, 0, 1, 2);
    labelPVSpalten = new QLabel(Res(FPresenter, 100118, "Spalten"), page);
    labelPVZeilen = new QLabel(Res(FPresenter, 100119, "Zeilen"), page);
    editPVSpalten = new TNumericEdit(1, 10000, 0, QString(), page);
    editPVZeilen = new TNumericEdit(1, 10000, 0, QString(), page);
    grid->addWidget(labelPVSpalten, 8, 0);
    grid->addWidget(editPVSpalten, 8, 1);
    grid->addWidget(labelPVZeilen, 9, 0);
    grid->addWidget(editPVZeilen, 9, 1);
    cbWartungsgang = new QCheckBox(QStringLiteral("Wartungsgänge beachten"), page);
    grid->addWidget(cbWartungsgang, 10, 0, 1, 2);
    lblWartungsgangAbstand = new QLabel(QStringLiteral("Abstand"), page);
    edtWartungsgangAbstand = new TNumericEdit(1, 1e6, 2, QStringLiteral(" m"), page);
    lblWartungsgangBreite = new QLabel(Res(FPresenter, 100026, "Breite"), page);
    edtWartungsgangBreite = new TNumericEdit(2, 1e6, 0, QStringLiteral(" cm"), page);
    grid->addWidget(lblWartungsgangAbstand, 11, 0);
    grid->addWidget(edtWartungsgangAbstand, 11, 1);
    grid->addWidget(lblWartungsgangBreite, 12, 0);
    grid->addWidget(edtWartungsgangBreite, 12, 1);
    cbDehnungsfuge = new QCheckBox(QStringLiteral("Dehnungsfugen beachten"), page);
    cbKurzeSeite = new QCheckBox(QStringLiteral("Klemmung auf der kurzen Modulseite"), page);
    grid->addWidget(cbDehnungsfuge, 13, 0, 1, 2);
    grid->addWidget(cbKurzeSeite, 14, 0, 1, 2);

    // Reads every setting of the page except the margins, so it need not know which control
    // changed and one function serves them all.
    const auto uebernehme = [this] {
        if (FQuiet)
            return;
        TWizardVerlegung& v = FPresenter.Verlegung;
        v.FullSize = rbFullSize->isChecked();
        // The fields have no decimals and a range of 1 to 10000, so the cast loses nothing.
        v.Spalten = static_cast<std::int32_t>(editPVSpalten->value());
        v.Zeilen = static_cast<std::int32_t>(editPVZeilen->value());
        v.Wartungsgang = cbWartungsgang->isChecked();
        v.WartungsgangAbstand = edtWartungsgangAbstand->value();
        v.WartungsgangBreite = edtWartungsgangBreite->value();
        v.Dehnungsfuge = cbDehnungsfuge->isChecked();
        v.KurzeSeite = cbKurzeSeite->isChecked();
        UpdateStates();
    };
    // Switching the variant toggles both buttons, so uebernehme runs twice. Each run takes
    // FullSize from rbFullSize alone, so the second does no harm.
    for (QRadioButton* r : {rbFullSize, rbColsRows})
        connect(r, &QRadioButton::toggled, this, uebernehme);
    for (QCheckBox* c : {cbWartungsgang, cbDehnungsfuge, cbKurzeSeite})
        connect(c, &QCheckBox::toggled, this, uebernehme);
    for (TNumericEdit* e : {editPVSpalten, editPVZeilen, edtWartungsgangAbstand, edtWartungsgangBreite})
        e->OnValueChanged = [uebernehme](double) { uebernehme(); };
}

// Runs one presenter setter and then UpdateStates, because the setter allows saving and a new
// measurement can alter the row and column counts. Does nothing while the form fills its own
// fields.
void TWizardForm::Geaendert(const std::function<void()>& Aenderung)
{
    if (FQuiet)
        return;
    Aenderung();
    UpdateStates();
}

// Refills both combo boxes from the presenter. An index of -1 leaves a box with no selection and
// an empty edit text, so a caller that wants the module's names displayed has to run ShowModul
// afterwards.
void TWizardForm::ShowHersteller()
{
    // A plain flag, not a counter: a Show method called inside another would clear it too early
    // for the outer one.
    FQuiet = true;
    cbHersteller->clear();
    cbHersteller->addItems(FPresenter.HerstellerItems());
    cbHersteller->setCurrentIndex(FPresenter.HerstellerIndex());
    cbModel->clear();
    cbModel->addItems(FPresenter.ModelItems());
    cbModel->setCurrentIndex(FPresenter.ModelIndex());
    FQuiet = false;
}

// Copies the wizard's module into page 1. It runs from the presenter's callback as well as
// directly, and it leaves the presenter's saving flag alone, so typed values can still be saved
// after a mere redisplay.
void TWizardForm::ShowModul()
{
    const TModultyp modul = FPresenter.SelectedModul();
    FQuiet = true;
    cbHersteller->setEditText(modul.GetHersteller());
    cbModel->setEditText(modul.GetBezeichnung());
    editModullaenge->SetValueQuietly(modul.GetLaengeMM());
    editModulbreite->SetValueQuietly(modul.GetBreiteMM());
    editModulhoehe->SetValueQuietly(modul.GetHoeheMM());
    editModulgewicht->SetValueQuietly(modul.GetGewichtG());
    editModulleistung->SetValueQuietly(modul.GetLeistung());
    cbModulKurzeSeite->setChecked(modul.GetAnDerKurzenSeiteBelastbar());
    // Set here as well, because the toggled handler returns early under FQuiet.
    cbModulKurzeSeite->setText(FPresenter.KurzeSeiteCaption());
    FQuiet = false;
    UpdateStates();
}

// Fills page 2 from the laying rule. Enabled states and hints are left to the caller, which runs
// UpdateStates next.
void TWizardForm::ShowVerlegung()
{
    const TWizardVerlegung& v = FPresenter.Verlegung;
    FQuiet = true;
    rbFullSize->setChecked(v.FullSize);
    // Both calls are needed: Qt ignores unchecking the checked button of an exclusive pair, so
    // when FullSize is false it is this line that moves the selection.
    rbColsRows->setChecked(!v.FullSize);
    // The opener's limit replaces the 1e6 the fields were built with.
    for (TNumericEdit* e : {edtRandFirst, edtRandTraufe, edtRandLinks, edtRandRechts})
        e->setMaximum(v.RandMax);
    edtRandFirst->SetValueQuietly(v.RandFirst);
    edtRandTraufe->SetValueQuietly(v.RandTraufe);
    edtRandLinks->SetValueQuietly(v.RandLinks);
    edtRandRechts->SetValueQuietly(v.RandRechts);
    editPVSpalten->SetValueQuietly(v.Spalten);
    editPVZeilen->SetValueQuietly(v.Zeilen);
    cbWartungsgang->setChecked(v.Wartungsgang);
    edtWartungsgangAbstand->SetValueQuietly(v.WartungsgangAbstand);
    edtWartungsgangBreite->SetValueQuietly(v.WartungsgangBreite);
    cbDehnungsfuge->setChecked(v.Dehnungsfuge);
    cbKurzeSeite->setChecked(v.KurzeSeite);
    FQuiet = false;
}

// Runs after typed changes on either page and recomputes the preview each time, which means
// several trial layouts per call.
void TWizardForm::UpdateStates()
{
    btnSaveToDB->setEnabled(FPresenter.SaveToDBEnabled());
    const bool direkt = FPresenter.ZeilenSpaltenEnabled();
    for (QWidget* w :
         std::initializer_list<QWidget*>{editPVSpalten, editPVZeilen, labelPVSpalten, labelPVZeilen})
        w->setEnabled(direkt);
    const bool rand = FPresenter.RandEnabled();
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtRandFirst, edtRandTraufe, edtRandLinks, edtRandRechts,
                                         lblRandFirst, lblRandTraufe, lblRandLinks, lblRandRechts})
        w->setEnabled(rand);
    const bool hinweise = FPresenter.HinweiseEnabled();
    lblRandHinweisZeilen->setEnabled(hinweise);
    lblRandHinweisSpalten->setEnabled(hinweise);
    const bool gang = FPresenter.WartungsgangEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{edtWartungsgangAbstand, edtWartungsgangBreite,
                                                      lblWartungsgangAbstand, lblWartungsgangBreite})
        w->setEnabled(gang);
    // Has to come before the texts are read, since HinweisZeilen and HinweisSpalten return what
    // the last computation stored.
    FPresenter.UpdateRandHinweise();
    lblRandHinweisZeilen->setText(FPresenter.HinweisZeilen());
    lblRandHinweisSpalten->setText(FPresenter.HinweisSpalten());
}

// QWizard calls this whenever a page is reached going forward, so going back, changing the module
// and pressing Next again brings page 2 up to date.
void TWizardForm::initializePage(int Id)
{
    QWizard::initializePage(Id);
    if (page(Id) != JvWizardInteriorPage2)
        return;
    // EnterPage2 may clear KurzeSeite and replace the columns and rows of the direct block, so the
    // controls are filled after it.
    FPresenter.EnterPage2();
    cbKurzeSeite->setVisible(FPresenter.KurzeSeiteVisible());
    ShowVerlegung();
    UpdateStates();
}

void TWizardForm::EditorClick()
{
    TModulTableForm editor(this, FPresenter.Texts());
    const int result = ExecEditor ? ExecEditor(editor) : QDialog::Rejected;
    // The editor still exists at this point, which the presenter needs in order to copy from its
    // first selected module.
    FPresenter.EditorClosed(result, editor.Presenter().getFirstSelectedModul());
    // Done for every result. Refilling the boxes disturbs their edit text even when nothing was
    // chosen, and ShowModul restores it.
    ShowHersteller();
    ShowModul();
}
