#pragma once

// The bill-of-materials page (tab "Materialliste"): a tool bar with the three spreadsheet actions
// and the list of the selected configuration's articles. Its decisions are TStueckListenPresenter's.

#include "MainPage.h"
#include "StueckListenModel.h"
#include "StueckListenPresenter.h"

class QAction;
class QLabel;
class QTreeView;
class QToolBar;

class TStueckListenForm : public TMainPage
{
public:
    explicit TStueckListenForm(QWidget* Owner);
    ~TStueckListenForm() override;

    void Init(QWidget* TabSheet, const TPageContext& Context) override;
    void NotifyChange() override;
    void LoadResourceStrings() override;

    TStueckListenPresenter& Presenter() { return FPresenter; }
    bool StueckListeIsValid() const { return FPresenter.StueckListeIsValid(); }

    QWidget* parentPanel = nullptr;
    QToolBar* tlbStuecklistenControl = nullptr;
    // A failing configuration's bill says so above the articles.
    QLabel* lblNichtNachgewiesen = nullptr;
    QTreeView* VSTStueckListe = nullptr;
    QAction* actExportStueckliste = nullptr;
    QAction* actExportAllArticle = nullptr;
    QAction* actImportAllArticle = nullptr;

private:
    void FitColumns();
    TStueckListenPresenter FPresenter;
    TStueckListenModel* FModel = nullptr;
    std::unique_ptr<QWidget> FProgress;
    std::function<TLanguageselect()> FCurrentLanguage;
};
