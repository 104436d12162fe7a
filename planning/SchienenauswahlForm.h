#pragma once

// The rail table "Schienentabelle": the base rails, their type name, length and section values,
// new and deleted rails. Its decisions are TSchienenauswahlPresenter's.

#include "SchienenauswahlPresenter.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class TNumericEdit;

class TSchienenauswahlForm : public QDialog
{
public:
    TSchienenauswahlForm(QWidget* Owner, const TLangList* Texts);

    TSchienenauswahlPresenter& Presenter() { return FPresenter; }
    int SelectedIndex() const { return FPresenter.SelectedIndex(); }

    QPushButton* btnNew = nullptr;
    QPushButton* btnDelete = nullptr;
    QComboBox* cbSchienen = nullptr;
    QLineEdit* editTyp = nullptr;
    TNumericEdit* edtLaenge = nullptr;
    // The rows "Iy", "Ix", "Wy", "Wx".
    std::array<TNumericEdit*, 4> editStatik{};
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void accept() override;
    void reject() override;

private:
    void Show();

    TSchienenauswahlPresenter FPresenter;
};
