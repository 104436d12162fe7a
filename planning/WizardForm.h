#pragma once

// The module field wizard: page 1 chooses the module type (from the module database or typed in),
// page 2 the laying rule. A simple calculation has page 1 only, with Finish. Its decisions are
// TWizardPresenter's; the controls only show and forward.

#include "WizardPresenter.h"

#include <QWizard>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWizardPage;
class TModulTableForm;
class TNumericEdit;

class TWizardForm : public QWizard
{
public:
    TWizardForm(QWidget* Owner, TWizardPresenter& Presenter);

    TWizardPresenter& Presenter() { return FPresenter; }

    // Opens the module table modally (tests replace the run).
    std::function<int(TModulTableForm&)> ExecEditor;

    QWizardPage* JvWizardInteriorPage1 = nullptr;
    QWizardPage* JvWizardInteriorPage2 = nullptr;
    QComboBox* cbHersteller = nullptr;
    QComboBox* cbModel = nullptr;
    TNumericEdit* editModullaenge = nullptr;
    TNumericEdit* editModulbreite = nullptr;
    TNumericEdit* editModulhoehe = nullptr;
    TNumericEdit* editModulgewicht = nullptr;
    TNumericEdit* editModulleistung = nullptr;
    QCheckBox* cbModulKurzeSeite = nullptr;
    QPushButton* btnEditor = nullptr;
    QPushButton* btnSaveToDB = nullptr;

    QRadioButton* rbFullSize = nullptr;
    QRadioButton* rbColsRows = nullptr;
    TNumericEdit* edtRandFirst = nullptr;
    TNumericEdit* edtRandTraufe = nullptr;
    TNumericEdit* edtRandLinks = nullptr;
    TNumericEdit* edtRandRechts = nullptr;
    QLabel* lblRandFirst = nullptr;
    QLabel* lblRandTraufe = nullptr;
    QLabel* lblRandLinks = nullptr;
    QLabel* lblRandRechts = nullptr;
    QLabel* lblRandHinweisZeilen = nullptr;
    QLabel* lblRandHinweisSpalten = nullptr;
    TNumericEdit* editPVZeilen = nullptr;
    TNumericEdit* editPVSpalten = nullptr;
    QLabel* labelPVZeilen = nullptr;
    QLabel* labelPVSpalten = nullptr;
    QCheckBox* cbWartungsgang = nullptr;
    TNumericEdit* edtWartungsgangAbstand = nullptr;
    TNumericEdit* edtWartungsgangBreite = nullptr;
    QLabel* lblWartungsgangAbstand = nullptr;
    QLabel* lblWartungsgangBreite = nullptr;
    QCheckBox* cbDehnungsfuge = nullptr;
    QCheckBox* cbKurzeSeite = nullptr;

protected:
    void initializePage(int Id) override;

private:
    void BuildPage1();
    void BuildPage2();
    void ShowModul();
    void ShowHersteller();
    void ShowVerlegung();
    void UpdateStates();
    void EditorClick();
    // A value typed by hand (not while the form shows values itself).
    void Geaendert(const std::function<void()>& Aenderung);

    TWizardPresenter& FPresenter;
    bool FQuiet = false;
};
