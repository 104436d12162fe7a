#pragma once

// The construction view page (tab 8): the view of the selected configuration with a vertical tool
// bar of group switches and marker menus, zoom and rotate buttons and a footer. Its tab stays
// hidden: the page's view is the source of the print preview's construction drawings. The
// decisions are TKonstruktionsAnsichtPresenter's.

#include "KonstruktionsAnsicht.h"
#include "KonstruktionsAnsichtPresenter.h"
#include "MainPage.h"

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

class TKonstruktionsansichtForm : public TMainPage
{
public:
    explicit TKonstruktionsansichtForm(QWidget* Owner);
    ~TKonstruktionsansichtForm() override;

    void Init(QWidget* TabSheet, const TPageContext& Context) override;
    void NotifyChange() override;
    // The groups the printed drawings start from: modules, rails, cross rails and hook markers only.
    void ShowForPrinting() override;
    void PrintingEnded() override;

    // The view the print preview draws from; none before Init.
    TKonstruktionsAnsicht* KonstruktionsAnsicht() const { return FView.get(); }
    TKonstruktionsAnsichtPresenter* Presenter() const { return FPresenter.get(); }

    QWidget* parentPanel = nullptr;
    QWidget* panelCadSteuerung = nullptr;
    QToolBar* toolbarCadSteuerung = nullptr;
    QWidget* panel_Cad_Konstruktion = nullptr;
    // Above the zoom bar: the CAD view's parent.
    QWidget* cadFlaeche = nullptr;
    QToolButton* btnShowPanels = nullptr;
    QToolButton* btnShowRails = nullptr;
    QToolButton* btnShowXRails = nullptr;
    QToolButton* btnShowBrackets = nullptr;
    QToolButton* btnShowXStones = nullptr;
    QToolButton* btnShowClamps = nullptr;
    QToolButton* btnShowBereiche = nullptr;
    QToolButton* btnShowVerbinder = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* btnZoomAll = nullptr;
    QToolButton* btnZoomIn = nullptr;
    QToolButton* btnZoomOut = nullptr;
    QToolButton* btnZoomHaken = nullptr;
    QToolButton* btnZoomHalter = nullptr;
    QToolButton* btnZoomXStone = nullptr;
    QToolButton* btnRotXUp = nullptr;
    QToolButton* btnRotXDown = nullptr;
    // The configuration's verdict, red when it failed its proofs.
    QLabel* labelUrteil = nullptr;
    // In place of a drawing while no configuration is shown: why, and where to choose one.
    QLabel* labelHinweis = nullptr;
    QLabel* labelFooter = nullptr;
    QLabel* labelKoords = nullptr;
    QTimer* timerBtn = nullptr;

    QAction* actShowModule = nullptr;
    QAction* actShowRails = nullptr;
    QAction* actShowBrackets = nullptr;
    QAction* actShowBereiche = nullptr;
    QAction* actShowClamps = nullptr;
    QAction* actShowXRails = nullptr;
    QAction* actShowXStones = nullptr;
    QAction* actShowVerbinder = nullptr;
    QAction* actMarkAllBefestiger = nullptr;
    QAction* actMarkAllHalter = nullptr;
    QAction* actMarkAllXStones = nullptr;
    QAction* actMarkAllRutschsicherung = nullptr;
    QAction* actMarkAllVerbinder = nullptr;
    QAction* actZoomBefestiger = nullptr;
    QAction* actZoomHalter = nullptr;
    QAction* actZoomXStone = nullptr;

protected:
    // The first showing makes the CAD view, or lays the camera of one made for a print picture at
    // the size shown.
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    QAction* Aktion(const char* Name, const char* Text, const QString& Glyph,
                    void (TKonstruktionsAnsichtPresenter::*Tue)());
    QToolButton* Knopf(QAction* Action, QMenu* Popup);
    // Pressed and visible states from the presenter.
    void Zeige();
    // A picked module chain's margin in the main window's editor (-1 hides it).
    void ZeigeRand(int Index);

    THausParameterList FHaus;
    const TLangList* FTexts = nullptr;
    std::unique_ptr<TKonstruktionsAnsicht> FView;
    bool FGezeigt = false;
    // Which of the printed groups the view showed before ShowForPrinting; empty outside printing.
    std::vector<bool> FVorDemDruck;
    std::unique_ptr<TKonstruktionsAnsichtPresenter> FPresenter;
};
