/*
 * Declares the options dialog, whose state lives only in its controls between SetChoice and
 * Choice.
 */
#pragma once

// The print options dialog: report variant, title page, and keeping both as the default.

#include "PrintOptions.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TLangList;

class TPrintOptionsForm : public QDialog
{
public:
    TPrintOptionsForm(const TLangList& texts, QWidget* parent = nullptr);

    void SetChoice(const TPrintOptionsChoice& choice);
    TPrintOptionsChoice Choice() const;

    // The controls belong to the form through Qt's parent chain, so these pointers must not be
    // deleted and are valid only while the form lives.
    QLabel* pnlAusdruckVarianteHeader = nullptr;
    QRadioButton* rbAusdruckLang = nullptr;
    QRadioButton* rbAusdruckLangMitStatik = nullptr;
    QRadioButton* rbAusdruckKurz = nullptr;
    QLabel* pnlTitelblattHeader = nullptr;
    QCheckBox* chkTitelBlatt = nullptr;
    QLabel* pnlAlsStandardHeader = nullptr;
    QCheckBox* chkAlsStandard = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
