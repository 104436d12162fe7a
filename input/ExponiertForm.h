#pragma once

// The exposed-site page: the kind of orography, its height, slope lengths and the building's
// distance from the crest, with a sketch of the kind. Its decisions live in TExponiertPresenter.

#include "ExponiertPresenter.h"
#include "MainPage.h"

#include "InputWidgets.h"

#include <memory>

class QLabel;
class QToolButton;
class TNumericEdit;

class TExponiertForm : public TMainPage
{
public:
    explicit TExponiertForm(QWidget* Owner = nullptr);
    ~TExponiertForm() override;

    void Init(QWidget* TabSheet, const TPageContext& Context) override;
    void NotifyChange() override;
    void HausParameterChanged() override;
    void LoadResourceStrings() override;

    TExponiertPresenter* Presenter() const { return FPresenter.get(); }
    const QString& Bild() const { return FBildName; }

    QToolButton* btnKuppenUndKaemme = nullptr;
    QToolButton* btnKlippenUndSpruenge = nullptr;
    TNumericEdit* editEffektiveHoehe = nullptr;
    TNumericEdit* edittatsaechlicheLaengeLuv = nullptr;
    TNumericEdit* edittatsaechlicheLaengeLee = nullptr;
    TNumericEdit* editHorizontalerAbstand = nullptr;
    QWidget* pnlLaengeLe = nullptr;
    TPictureLabel* imageExponiertTyp = nullptr;

private:
    void ShowState();
    QString Text(std::int32_t Id) const;

    TPageContext FContext;
    std::unique_ptr<TExponiertPresenter> FPresenter;
    std::vector<std::pair<QLabel*, std::int32_t>> FLabels;
    QString FBildName;
};
