#pragma once

// The results page: fasteners, rails and lower-layer rails to choose from, the proof table of the
// chosen configuration, the options that recalculate, and the two documents of the chosen
// articles. Its decisions are TKonfigurationenPresenter's; the lists are its item models.

#include "KonfigurationenModels.h"
#include "MainPage.h"

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QSplitter;
class QToolButton;
class QTreeView;
class QWidget;

class TKonfigurationenForm : public TMainPage
{
public:
    explicit TKonfigurationenForm(QWidget* Owner);

    void Init(QWidget* TabSheet, const TPageContext& Context) override;
    void NotifyChange() override { NotifyChange(false); }
    // Rebuilds the lists; without configurations the results tab goes unless DoNotHide (a
    // calculation is about to fill them).
    void NotifyChange(bool DoNotHide);
    void LoadResourceStrings() override;

    TKonfigurationenPresenter& Presenter() { return FPresenter; }
    TProofTableModel& ProofModel() { return *FProofModel; }

    QToolButton* tbSteckbrief = nullptr;
    QToolButton* tbZulassung = nullptr;
    QToolButton* tbDXF = nullptr;
    QTreeView* VSTHaken = nullptr;
    QTreeView* VSTSchienen = nullptr;
    QTreeView* VSTXSchienen = nullptr;
    // The rails the calculation did not offer, and why.
    QLabel* lblNichtAngeboten = nullptr;
    QTreeView* VSTDach = nullptr;
    QCheckBox* cbKragArmeVerlaengern = nullptr;
    QWidget* panelLaengen = nullptr;
    std::array<QCheckBox*, 6> cbLaengen{}; // cb6000 ... cb600
    QCheckBox* cbTeleskop = nullptr;
    QWidget* Footer = nullptr;
    // Between the lists and the proof table.
    QSplitter* Splitter = nullptr;

private:
    // The lists' panel is this wide, or as wide as the lists' headings need, until the planner drags
    // the splitter.
    static constexpr int ListsPanelWidth = 297;

    void Sync();
    void FitListsPanel();
    void ShowTab(bool DoNotHide);
    void OpenDocument(const QString& FileName);

    TKonfigurationenPresenter FPresenter;
    const TLangList* FTexts = nullptr;
    std::function<void(QWidget* Owner)> FExportDrawing;
    QAction* FDxfAction = nullptr;
    TArticleListModel* FFastenerModel;
    TArticleListModel* FRailModel;
    TArticleListModel* FXRailModel;
    TProofTableModel* FProofModel;
    bool FSyncing = false;
};
