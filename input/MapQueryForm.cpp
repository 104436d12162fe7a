/*
 * Lays out the map query dialog and connects it to its presenter. The button or Enter starts
 * Suche, which hands the typed address to the presenter; the presenter calls back through
 * OnStateChanged, and ShowState copies its state into the widgets. The dialog decides nothing
 * about results itself: status colour and the OK button follow the presenter. Each time the dialog
 * is shown the presenter starts afresh.
 */
#include "MapQueryForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit* ResultEdit(QWidget* Parent, const char* Name)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}
} // namespace

TMapQueryForm::TMapQueryForm(MapQuery::TSettings Settings, QWidget* Parent, TMapWidgetFactory Factory)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("MapQueryForm"));
    // The page that opens the dialog gives it its caption from the language texts.
    setWindowTitle(QStringLiteral("Kartenabfrage"));
    resize(800, 600);
    // The map widget has to exist before the presenter, which keeps a plain pointer to it as its
    // view. The dialog is passed as the widget's parent.
    wbKarte = Factory ? Factory(this) : CreateWebMapWidget(this);
    FPresenter = std::make_unique<TMapQueryPresenter>(std::move(Settings), wbKarte);

    lblAdresse = new QLabel(this);
    edtAdresse = new QLineEdit(this);
    edtAdresse->setObjectName(QStringLiteral("edtAdresse"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // Without this the label would not paint the Window colour that ShowState uses for the status.
    lblStatus->setAutoFillBackground(true);
    lblStatus->setMinimumWidth(160);
    lblStatus->setMargin(3); // the text clear of the coloured edge
    btnSuche = new QPushButton(this);
    auto* top = new QHBoxLayout;
    top->addWidget(lblAdresse);
    top->addWidget(edtAdresse, 1);
    top->addWidget(lblStatus);
    top->addWidget(btnSuche);

    edtBreitengrad = ResultEdit(this, "edtBreitengrad");
    edtLaengengrad = ResultEdit(this, "edtLaengengrad");
    edtGelaendehoehe = ResultEdit(this, "edtGelaendehoehe");
    btnOkay = new QPushButton(this);
    btnOkay->setObjectName(QStringLiteral("btnOkay"));
    btnAbbrechen = new QPushButton(this);
    auto* bottom = new QHBoxLayout;
    const std::pair<const char*, QLineEdit*> results[] = {{"Breitengrad:", edtBreitengrad},
                                                          {"Längengrad:", edtLaengengrad},
                                                          {"Geländehöhe:", edtGelaendehoehe}};
    for (const auto& [caption, edit] : results) {
        bottom->addWidget(new QLabel(QString::fromUtf8(caption), this));
        bottom->addWidget(edit);
    }
    bottom->addStretch();
    bottom->addWidget(btnOkay);
    bottom->addWidget(btnAbbrechen);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(wbKarte, 1);
    layout->addLayout(bottom);

    connect(btnSuche, &QPushButton::clicked, this, [this] { Suche(); });
    connect(edtAdresse, &QLineEdit::returnPressed, this, [this] { Suche(); });
    connect(btnOkay, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Set once all widgets exist, because ShowState writes to them. The presenter belongs to the
    // dialog, so the captured pointer stays valid as long as the callback.
    FPresenter->OnStateChanged = [this] { ShowState(); };
    btnOkay->setEnabled(false);
}

TMapQueryForm::~TMapQueryForm() = default;

void TMapQueryForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    lblAdresse->setText(QStringLiteral("Adresse:"));
    btnSuche->setText(QStringLiteral("Suche"));
    btnOkay->setText(QStringLiteral("OK"));
    btnAbbrechen->setText(QStringLiteral("Abbrechen"));
    // Clears earlier results, loads the map page and, through ShowState, puts the preset address
    // into the edit.
    FPresenter->Show();
    edtAdresse->setFocus();
}

void TMapQueryForm::Suche()
{
    // The requests wait for the service; the window says so meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Search returns only when its requests are done, with ShowState already run, so the state of
    // btnOkay below tells whether the search succeeded.
    FPresenter->Search(edtAdresse->text());
    QApplication::restoreOverrideCursor();
    // After a hit the focus is on OK; otherwise it returns to the address for another try.
    if (btnOkay->isEnabled())
        btnOkay->setFocus();
    else
        edtAdresse->setFocus();
}

void TMapQueryForm::ShowState()
{
    const TMapQueryPresenter::TAnsicht& s = FPresenter->State();
    // After a successful geocoding this replaces the typed text with the service's formatted
    // address.
    edtAdresse->setText(s.AdressEingabe);
    lblStatus->setText(s.Status);
    QPalette palette = lblStatus->palette();
    switch (s.Farbe) {
    case TMapQueryPresenter::sfOk: palette.setColor(QPalette::Window, QColor(0, 255, 0)); break;
    case TMapQueryPresenter::sfFehler: palette.setColor(QPalette::Window, QColor(255, 0, 0)); break;
    case TMapQueryPresenter::sfKeine:
        // A default-constructed QPalette holds the application's colours, which takes back an
        // earlier green or red.
        palette.setColor(QPalette::Window, QPalette().color(QPalette::Window));
        break;
    }
    lblStatus->setPalette(palette);
    edtBreitengrad->setText(s.Breitengrad);
    edtLaengengrad->setText(s.Laengengrad);
    edtGelaendehoehe->setText(s.Gelaendehoehe);
    btnOkay->setEnabled(s.OkEnabled);
    // repaint() draws at once instead of waiting for the event loop, since ShowState also runs in
    // the middle of a search, ahead of its requests.
    lblStatus->repaint();
}
