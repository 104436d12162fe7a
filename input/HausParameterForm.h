#pragma once

// The house and roof page: roof type, covering, dimensions, pitches and the fastening of the
// substructure, with a side and a front preview. Its decisions live in THausParameterPresenter;
// this class only shows them.

#include "HausAnsicht.h"
#include "HausParameterPresenter.h"
#include "MainPage.h"

#include <map>
#include <memory>

class QLabel;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QToolButton;
class TNumericEdit;
class TPanelWithBevel;

class THausParameterForm : public TMainPage
{
public:
    explicit THausParameterForm(QWidget* Owner = nullptr);
    ~THausParameterForm() override;

    void Init(QWidget* TabSheet, const TPageContext& Context) override;
    void NotifyChange() override;
    void LoadResourceStrings() override;
    void ZoomAll() override;
    void RefreshEdit(int Edit, double Value) override;

    THausParameterPresenter* Presenter() const { return FPresenter.get(); }
    THausAnsicht* HausAnsichtSeite() const { return FSeite; }
    THausAnsicht* HausAnsichtFront() const { return FFront; }

    // Set by the main window before Init: shows the fastening-kind radio buttons.
    bool SchraubenRandAbstandBeruecksichtigen = false;

    // Controls, named as the page's design names them.
    std::map<TDachtyp, QToolButton*> DachtypButtons;
    std::map<TDachdeckung, QToolButton*> DeckungButtons;
    TNumericEdit* editLaenge = nullptr;
    TNumericEdit* editBreite = nullptr;
    TNumericEdit* editHoehe = nullptr;
    TNumericEdit* editUEOrt = nullptr;
    TNumericEdit* editUETraufe = nullptr;
    TNumericEdit* editUEFirst = nullptr;
    TNumericEdit* editDachneigung = nullptr;
    TNumericEdit* editGiebelneigung = nullptr;
    TNumericEdit* editSparrenabstand = nullptr;
    TNumericEdit* editSparrenanzahl = nullptr;
    TNumericEdit* editSparrenBreite = nullptr;
    TNumericEdit* editSparrenHoehe = nullptr;
    TNumericEdit* edtSickenAbstand = nullptr;
    QWidget* pnlSickenAbstand = nullptr;
    // Says which measure the page derived anew from an entry, old and new.
    QLabel* lblAbgeleitet = nullptr;
    QWidget* pnlBefestigungsArt = nullptr;
    QWidget* pnlDachbefestigung = nullptr;
    QRadioButton* rbSparren = nullptr;
    QRadioButton* rbPfetten = nullptr;
    QRadioButton* rbSicken = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    struct TEditRow
    {
        QLabel* Label;
        TNumericEdit* Edit;
        THausParameterPresenter::TEdit Kind;
    };
    void BuildControls();
    TNumericEdit* AddEdit(QWidget* Parent, class QGridLayout* Grid, const char* Name, double Min, double Max,
                          int Decimals, const QString& Suffix, THausParameterPresenter::TEdit Kind);
    void ConnectControls();
    void ShowState();
    void FitInputs();
    QString Text(std::int32_t Id) const;

    TPageContext FContext;
    std::unique_ptr<THausParameterPresenter> FPresenter;
    THausAnsicht* FSeite = nullptr;
    THausAnsicht* FFront = nullptr;
    bool FFitQueued = false;
    QWidget* FPreviewPanel = nullptr;
    QSplitter* FSplitter = nullptr;
    QScrollArea* FScroll = nullptr;
    bool FInputsFitted = false;
    std::vector<TEditRow> FRows;
    TPanelWithBevel* labDachtyp = nullptr;
    TPanelWithBevel* labHaus = nullptr;
    TPanelWithBevel* labDachbefestigung = nullptr;
    bool FShowing = false;
};
