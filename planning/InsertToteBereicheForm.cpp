/*
 * Shows a small non-modal dialog for the measures of an area on the roof and leaves the decisions
 * to FPresenter. The constructor builds the rows and buttons, then Anzeigen fills them from the
 * presenter. OK first writes the fields back through Uebernehmen; Delete and Cancel skip that
 * step, so a refused entry cannot block them. Buttons and filtered keys both yield a TReaktion,
 * which Ausfuehren turns into a focus change, closing, or both.
 */
#include "InsertToteBereicheForm.h"

#include "NumericEdit.h"
#include "PanelWithBevel.h"
#include "PlanungsTexte.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One measure row: the label fills it, the edit of 85 sits on the right.
QWidget* Zeile(QWidget* Parent, const QString& Text, TNumericEdit*& Edit)
{
    // Edit is an output: the caller's pointer is set to the new field, which belongs to the row
    // and through it to Parent.
    auto* zeile = new QWidget(Parent);
    zeile->setAutoFillBackground(true);
    zeile->setStyleSheet(QStringLiteral("background: white"));
    auto* layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(new QLabel(Text, zeile), 1);
    // Lengths to the centimetre, as windows and chimneys are sized (0,78 x 1,18 m).
    Edit = new TNumericEdit(0, 1e9, 2, QStringLiteral(" m"), zeile);
    Edit->setFixedWidth(85);
    Edit->SetValueQuietly(1);
    // The dialog steers Enter itself.
    Edit->SetEnterMovesFocus(false);
    layout->addWidget(Edit);
    return zeile;
}

} // namespace

TInsertToteBereicheForm::TInsertToteBereicheForm(QWidget* Owner, const TLangList* Texts)
    : QDialog(Owner)
    , FPresenter(Texts)
{
    // Closing also destroys the dialog, so it must be created with new, and a pointer kept
    // elsewhere dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(304, 202);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* labelMasse = new TPanelWithBevel(this);
    labelMasse->SetText(PlanungsTexte::Res(Texts, 100440, "Maße"));
    layout->addWidget(labelMasse);
    layout->addWidget(Zeile(this, PlanungsTexte::Res(Texts, 100026, "Breite"), edtBreite));
    pnlBreiteUnten = Zeile(this, QStringLiteral("Breite Unten"), edtBreiteUnten);
    layout->addWidget(pnlBreiteUnten);
    layout->addWidget(Zeile(this, PlanungsTexte::Res(Texts, 100025, "Länge"), edtLaenge));
    layout->addWidget(Zeile(this, PlanungsTexte::Res(Texts, 100027, "Höhe"), edtHoehe));
    pnlAbstand = Zeile(this, QStringLiteral("Abstand"), edtAbstand);
    pnlAbstand->setEnabled(false);
    pnlAbstand->hide();
    layout->addWidget(pnlAbstand);

    // The kind travels in these buttons; they are never shown.
    panelTyp = new QWidget(this);
    auto* typ = new QVBoxLayout(panelTyp);
    rbDachfenster = new QRadioButton(panelTyp);
    rbSchornstein = new QRadioButton(panelTyp);
    rbGaube = new QRadioButton(panelTyp);
    rbWartungsgang = new QRadioButton(panelTyp);
    rbWartungsgang->setEnabled(false);
    rbCustom = new QRadioButton(panelTyp);
    for (QRadioButton* rb : {rbDachfenster, rbSchornstein, rbGaube, rbWartungsgang, rbCustom})
        typ->addWidget(rb);
    panelTyp->hide();
    // The stretch takes up the room of hidden rows, so the footer stays at the bottom of the
    // fixed-size window.
    layout->addStretch();

    auto* footer = new QWidget(this);
    footer->setFixedHeight(47);
    auto* knoepfe = new QHBoxLayout(footer);
    knoepfe->addStretch();
    btnOk = new QPushButton(PlanungsTexte::Res(Texts, 1100006, "OK"), footer);
    btnOk->setDefault(true);
    btnDelete = new QPushButton(PlanungsTexte::Res(Texts, 100327, "Löschen"), footer);
    btnCancel = new QPushButton(PlanungsTexte::Res(Texts, 1100007, "Abbrechen"), footer);
    knoepfe->addWidget(btnOk);
    knoepfe->addWidget(btnDelete);
    knoepfe->addWidget(btnCancel);
    layout->addWidget(footer);

    // Only these two fields send their keys through eventFilter, which relies on there being no
    // third.
    edtBreite->installEventFilter(this);
    edtLaenge->installEventFilter(this);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (Uebernehmen())
            Ausfuehren(FPresenter.Ok());
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] { Ausfuehren(FPresenter.Delete()); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Ausfuehren(FPresenter.Cancel()); });
    // Comes last because Anzeigen touches the fields, the radio buttons and the lower width row,
    // which must all exist by then.
    Anzeigen();
}

void TInsertToteBereicheForm::Anzeigen()
{
    const TToterBereichMasse& m = FPresenter.Masse;
    // A maximum of 0 or less means no limit and restores the 1e9 set in Zeile. The limits go in
    // before the values, so that a value meets its own limit and not the one of an earlier call.
    edtBreite->setMaximum(FPresenter.MaxBreite > 0 ? FPresenter.MaxBreite : 1e9);
    edtLaenge->setMaximum(FPresenter.MaxLaenge > 0 ? FPresenter.MaxLaenge : 1e9);
    edtBreite->SetValueQuietly(m.Breite);
    edtBreiteUnten->SetValueQuietly(m.BreiteUnten);
    edtLaenge->SetValueQuietly(m.Laenge);
    edtHoehe->SetValueQuietly(m.Hoehe);
    // Radio buttons under one parent exclude each other, and Qt ignores unchecking the checked
    // one; it is cleared when another gets checked. A kind matching none of these four therefore
    // leaves the choice as it was.
    rbDachfenster->setChecked(FPresenter.Typ() == tbFenster);
    rbSchornstein->setChecked(FPresenter.Typ() == tbSchornstein);
    rbGaube->setChecked(FPresenter.Typ() == tbGaube);
    rbCustom->setChecked(FPresenter.Typ() == tbSenkDach);
    pnlBreiteUnten->setVisible(FPresenter.BreiteUntenSichtbar());
}

bool TInsertToteBereicheForm::Uebernehmen()
{
    // What is typed counts also when OK comes while a field still has it (Enter on the default
    // button, a click that takes no focus); a refused entry keeps the dialog open.
    for (TNumericEdit* e : {edtBreite, edtBreiteUnten, edtLaenge, edtHoehe})
        if (!e->Commit())
            return false;
    // Reached only when all four fields were accepted, so a refusal leaves the presenter's
    // measures untouched. The values go in by position and must follow the member order of
    // TToterBereichMasse. The lower width is passed on even while its row is hidden, with the
    // value Anzeigen gave it.
    FPresenter.Masse = {edtBreite->value(), edtBreiteUnten->value(), edtLaenge->value(), edtHoehe->value()};
    return true;
}

bool TInsertToteBereicheForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // The presenter is asked about other keys too; they reach it as -1.
        int code = -1;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = TInsertToteBereichePresenter::KeyEnter;
        else if (key->key() == Qt::Key_Left)
            code = TInsertToteBereichePresenter::KeyLeft;
        // Anything that is not edtBreite counts as the length field. A further field with this
        // filter needs its own case here.
        const auto feld = Watched == edtBreite ? TInsertToteBereichePresenter::fBreite
                                               : TInsertToteBereichePresenter::fLaenge;
        const TInsertToteBereichePresenter::TReaktion r = FPresenter.Taste(feld, code);
        // The key is swallowed only if the presenter reacts to it. Otherwise it goes on to the
        // field, so that Left, for example, can still move the cursor there.
        if (r.Fokus != TInsertToteBereichePresenter::fKeins || r.Schliessen) {
            Ausfuehren(r);
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TInsertToteBereicheForm::Ausfuehren(TInsertToteBereichePresenter::TReaktion Reaktion)
{
    switch (Reaktion.Fokus) {
    case TInsertToteBereichePresenter::fBreite: edtBreite->setFocus(); break;
    case TInsertToteBereichePresenter::fLaenge: edtLaenge->setFocus(); break;
    case TInsertToteBereichePresenter::fOk: btnOk->setFocus(); break;
    // Without a focus target the focus stays where it is.
    default: break;
    }
    // Closing comes after the focus change, as the dialog is on its way out from then on. Qt
    // defers the deletion to the event loop, so the click or key handler that led here can still
    // return normally.
    if (Reaktion.Schliessen)
        close();
}
