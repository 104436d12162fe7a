/*
 * Connects the controls of one input page to a presenter that makes the decisions. Init receives
 * the page context, control events go to the presenter, and its State() is drawn back into the
 * widgets and the drawing. The page owns the presenter, while the public widget pointers start as
 * null.
 */
#pragma once

// The hanger-bolt page: the substructure the rails are screwed into through a sheet roof, and a
// drawing of covering and substructure. Its decisions live in TStockSchraubenPresenter.

#include "InputWidgets.h"
#include "MainPage.h"
#include "StockSchraubenPresenter.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class TNumericEdit;

class TStockSchraubenForm : public TMainPage
{
public:
    explicit TStockSchraubenForm(QWidget* Owner = nullptr);
    ~TStockSchraubenForm() override;

    void Init(QWidget* TabSheet, const TPageContext& Context) override;
    void NotifyChange() override;
    // New house data counts as a change of this page, because the roof covering decides which
    // fields are open and which drawing appears.
    void HausParameterChanged() override { NotifyChange(); }
    void LoadResourceStrings() override;

    // Lends the presenter without giving up ownership, so callers must neither delete it nor keep
    // it longer than the page.
    TStockSchraubenPresenter* Presenter() const { return FPresenter.get(); }

    QWidget* pnlTypen = nullptr;
    QCheckBox* cbTypStockschraube = nullptr;
    QCheckBox* cbTypFassadenbauschraube = nullptr;
    QCheckBox* cbTypTrapezSchuh = nullptr;
    QCheckBox* cbTypDirektschiene = nullptr;
    QRadioButton* rbHolz = nullptr;
    QRadioButton* rbStahl = nullptr;
    QComboBox* cbHolzKlassen = nullptr;
    TNumericEdit* editDicke = nullptr;
    TNumericEdit* editEinschraubtiefe = nullptr;
    QRadioButton* rbProfilStahl = nullptr;
    QRadioButton* rbProfilAluminium = nullptr;
    TNumericEdit* editDickePT = nullptr;
    TNumericEdit* editL1 = nullptr;
    TNumericEdit* editL2 = nullptr;
    QWidget* pnlHinweise = nullptr;
    QLabel* lblHinweis = nullptr;
    TPictureLabel* imageZeichnung = nullptr;
    const QString& Zeichnung() const { return FZeichnungName; }

private:
    void ShowState();
    void ShowZeichnung(const QString& Name);
    QString Text(std::int32_t Id) const;

    TPageContext FContext;
    std::unique_ptr<TStockSchraubenPresenter> FPresenter;
    std::vector<std::pair<QLabel*, std::int32_t>> FLabels;
    QLabel* labKlasse = nullptr;
    QLabel* labEinschraubtiefe = nullptr;
    QLabel* labDicke = nullptr;
    QLabel* labDickePT = nullptr;
    // Name behind Zeichnung(); an empty name in the presenter's state means the drawing stays as
    // it is.
    QString FZeichnungName;
};
