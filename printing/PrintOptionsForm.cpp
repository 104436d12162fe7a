/*
 * Builds the options dialog in code and carries a TPrintOptionsChoice into its controls and back
 * out. The caller fills it with SetChoice, runs it and reads Choice after it was accepted. The
 * form itself stores nothing in the project or the registry; that is left to PrintOptions::Apply.
 */
#include "PrintOptionsForm.h"

#include "LangList.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TPrintOptionsForm::TPrintOptionsForm(const TLangList& texts, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(texts.getRes(100447));
    setFixedSize(377, 279);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* main = new QFrame(this);
    // A child widget does not paint its own background by default, so the white palette colour
    // would not show without this.
    main->setAutoFillBackground(true);
    QPalette white = main->palette();
    white.setColor(QPalette::Window, Qt::white);
    main->setPalette(white);
    auto* sections = new QVBoxLayout(main);
    // A section: its header line, then its controls indented below.
    auto header = [&](int id) {
        auto* label = new QLabel(texts.getRes(id), main);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setFrameShape(QFrame::NoFrame);
        sections->addWidget(label);
        auto* line = new QFrame(main);
        line->setFrameShape(QFrame::HLine);
        sections->addWidget(line);
        return label;
    };
    auto control = [&](QWidget* widget) {
        sections->addWidget(widget);
        widget->setContentsMargins(16, 0, 0, 0);
    };
    pnlAusdruckVarianteHeader = header(100448);
    // The radio buttons share the parent main, and Qt keeps buttons of one parent exclusive, so no
    // button group is needed.
    rbAusdruckLang = new QRadioButton(texts.getRes(100449), main);
    rbAusdruckLangMitStatik = new QRadioButton(texts.getRes(100450), main);
    rbAusdruckKurz = new QRadioButton(texts.getRes(100451), main);
    for (QRadioButton* button : {rbAusdruckLang, rbAusdruckLangMitStatik, rbAusdruckKurz})
        control(button);
    pnlTitelblattHeader = header(100452);
    chkTitelBlatt = new QCheckBox(texts.getRes(100453), main);
    control(chkTitelBlatt);
    pnlAlsStandardHeader = header(100454);
    chkAlsStandard = new QCheckBox(texts.getRes(100455), main);
    control(chkAlsStandard);
    sections->addStretch();

    btnOK = new QPushButton(texts.getRes(1100006), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(texts.getRes(1100007), this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* footer = new QHBoxLayout;
    footer->addStretch();
    footer->addWidget(btnOK);
    footer->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    // The stretch gives the white area all the height that the footer leaves.
    layout->addWidget(main, 1);
    layout->addLayout(footer);
}

void TPrintOptionsForm::SetChoice(const TPrintOptionsChoice& choice)
{
    // A checked exclusive button ignores setChecked(false) and is released when another one is
    // checked, so these three calls work in any order.
    rbAusdruckLang->setChecked(choice.Variante == avLang);
    rbAusdruckLangMitStatik->setChecked(choice.Variante == avLangMitStatik);
    rbAusdruckKurz->setChecked(choice.Variante == avKurz);
    chkTitelBlatt->setChecked(choice.TitelBlatt);
    chkAlsStandard->setChecked(choice.AlsStandard);
}

TPrintOptionsChoice TPrintOptionsForm::Choice() const
{
    TPrintOptionsChoice choice;
    // avLang is the fallback, so a form on which no variant was ever set reads as the long report.
    choice.Variante = rbAusdruckKurz->isChecked()            ? avKurz
                      : rbAusdruckLangMitStatik->isChecked() ? avLangMitStatik
                                                             : avLang;
    choice.TitelBlatt = chkTitelBlatt->isChecked();
    choice.AlsStandard = chkAlsStandard->isChecked();
    return choice;
}
