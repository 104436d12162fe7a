/*
 * Builds the rail dialog in code and keeps it in step with its presenter, which holds the
 * catalogue and the selection. User input goes from a widget's handler into FPresenter; the
 * handlers that can change the list or the selection then call Show, which rewrites the widgets
 * from the presenter's state. The number edits only pass their value on, without a refresh.
 * Closing runs through accept and reject, which let the presenter act before the dialog ends.
 */
#include "SchienenauswahlForm.h"

#include "NumericEdit.h"
#include "PanelWithBevel.h"
#include "PlanungsTexte.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSchienenauswahlForm::TSchienenauswahlForm(QWidget* Owner, const TLangList* Texts)
    : QDialog(Owner)
    , FPresenter(Texts)
{
    setWindowTitle(PlanungsTexte::Res(Texts, 100531, "Schienentabelle"));
    resize(537, 385);
    auto* layout = new QVBoxLayout(this);
    auto* werkzeuge = new QHBoxLayout;
    btnNew = new QPushButton(QStringLiteral("neue Schiene anlegen"), this);
    btnDelete = new QPushButton(QStringLiteral("aktuelle Schiene löschen"), this);
    werkzeuge->addWidget(btnNew);
    werkzeuge->addWidget(btnDelete);
    werkzeuge->addStretch();
    layout->addLayout(werkzeuge);
    cbSchienen = new QComboBox(this);
    layout->addWidget(cbSchienen);

    auto* modell = new TPanelWithBevel(this);
    modell->SetText(QStringLiteral("Modell"));
    layout->addWidget(modell);
    auto* form = new QFormLayout;
    editTyp = new QLineEdit(this);
    edtLaenge = new TNumericEdit(500, 15000, 2, QStringLiteral(" mm"), this);
    form->addRow(QStringLiteral("Typ"), editTyp);
    form->addRow(PlanungsTexte::Res(Texts, 100025, "Länge"), edtLaenge);
    layout->addLayout(form);
    auto* statik = new TPanelWithBevel(this);
    statik->SetText(QStringLiteral("Statik"));
    layout->addWidget(statik);
    auto* statikForm = new QFormLayout;
    for (std::size_t i = 0; i < editStatik.size(); ++i) {
        // The loop index doubles as the enum value, so editStatik must keep the order and length
        // of TStatikZeile (0 is szIy, 3 is szWx). The handler captures zeile by value because it
        // runs after the loop has ended.
        const auto zeile = static_cast<TSchienenauswahlPresenter::TStatikZeile>(i);
        editStatik[i] = new TNumericEdit(-1e12, 1e12, 3, QString(), this);
        statikForm->addRow(TSchienenauswahlPresenter::StatikLabel(zeile), editStatik[i]);
        editStatik[i]->OnValueChanged = [this, zeile](double Value) { FPresenter.SetStatik(zeile, Value); };
    }
    layout->addLayout(statikForm);
    layout->addStretch();
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    btnOk = new QPushButton(PlanungsTexte::Res(Texts, 1100006, "OK"), this);
    btnCancel = new QPushButton(PlanungsTexte::Res(Texts, 1100007, "Abbrechen"), this);
    knoepfe->addWidget(btnOk);
    knoepfe->addWidget(btnCancel);
    layout->addLayout(knoepfe);

    edtLaenge->OnValueChanged = [this](double Value) { FPresenter.SetLaenge(Value); };
    connect(editTyp, &QLineEdit::editingFinished, this, [this] {
        if (FPresenter.TypExit(editTyp->text()))
            Show();
    });
    // activated fires only on a user's choice, so the clear, addItems and setCurrentIndex calls in
    // Show do not come back here as a selection.
    connect(cbSchienen, &QComboBox::activated, this, [this](int Index) {
        FPresenter.Select(Index);
        Show();
    });
    connect(btnNew, &QPushButton::clicked, this, [this] {
        FPresenter.NewRail();
        Show();
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        FPresenter.DeleteRail();
        Show();
    });
    // accept is virtual, so this pointer to QDialog::accept still runs the override below,
    // including its save.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Show();
}

void TSchienenauswahlForm::Show()
{
    cbSchienen->clear();
    cbSchienen->addItems(FPresenter.Namen());
    // addItems on an emptied box selects entry 0 by itself, so the presenter's index is set
    // afterwards; -1 leaves the box without a selection.
    cbSchienen->setCurrentIndex(FPresenter.Index());
    const bool an = FPresenter.EditsEnabled();
    editTyp->setText(FPresenter.Typ());
    editTyp->setEnabled(an);
    edtLaenge->SetValueQuietly(FPresenter.Laenge());
    edtLaenge->setEnabled(an);
    for (std::size_t i = 0; i < editStatik.size(); ++i) {
        editStatik[i]->SetValueQuietly(
            FPresenter.Statik(static_cast<TSchienenauswahlPresenter::TStatikZeile>(i)));
        editStatik[i]->setEnabled(an);
    }
}

void TSchienenauswahlForm::accept()
{
    if (FPresenter.Close(true))
        QDialog::accept();
}

void TSchienenauswahlForm::reject()
{
    // Close(false) saves nothing and returns true, so its result needs no test.
    FPresenter.Close(false);
    QDialog::reject();
}
