#pragma once

// The module planning page (tab "PV-Planung"): the calculation type, module and rail orientation,
// the module type with its values, obstacles, shading and rails in the left column, the roof view
// in the right-hand panel. Its decisions are TPlanningPresenter's; the controls only show and
// forward.

#include "MainPage.h"
#include "PlanningPresenter.h"

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolBar;
class TNumericEdit;
class TDachAnsicht;
class TPanelWithBevel;
struct TMargeEdit;

class TModulPlanungForm : public TMainPage
{
public:
    explicit TModulPlanungForm(QWidget* Owner);
    ~TModulPlanungForm() override;

    void Init(QWidget* TabSheet, const TPageContext& Context) override;
    void NotifyChange() override;
    void LoadResourceStrings() override;
    bool MayClearPlanung() override;
    void ClearPlanung() override;
    TModulSelection ModulSelection() const override;
    QString OffenerSchritt() const override;
    // The window shows the page: the roof view shows the whole drawing again.
    void ZoomAll() override;

    TPlanningPresenter& Presenter() { return FPresenter; }
    // The roof view's drawing of the bound project; none before Init.
    TDachAnsicht* DachAnsicht() const { return FDachAnsicht.get(); }

    QWidget* parentPanel = nullptr;
    QWidget* panelCadSteuerung = nullptr;
    QWidget* panelDivider = nullptr;
    QWidget* panel_Cad_Planung = nullptr;

    QWidget* pnlCalculationType = nullptr;
    QRadioButton* rbCalculationTypeSimple = nullptr;
    QRadioButton* rbCalculationTypeDefault = nullptr;
    QWidget* panelAusrichtung = nullptr;
    QAction* actHorizontalModulausrichtung = nullptr;
    QAction* actVerticalModuleAusrichtung = nullptr;
    QAction* actUndo = nullptr;
    QAction* actZweilagig = nullptr;
    QWidget* pnlModule = nullptr;
    QAction* actModulAuswahl = nullptr;
    QAction* actShowModule = nullptr;
    QAction* actMarkModule = nullptr;
    QAction* actDeleteModule = nullptr;
    std::array<QLabel*, 8> lblModulCaption{};
    std::array<QLabel*, 8> lblModulValue{};
    QPushButton* btnSaveAsNewModul = nullptr;
    QWidget* panelHindernisse = nullptr;
    QAction* actInsertSchornstein = nullptr;
    QAction* actInsertDachfenster = nullptr;
    QAction* actInsertGaube = nullptr;
    QAction* actDeleteTotenBereich = nullptr;
    QMenu* PopupMenuToterBereich = nullptr;
    QAction* actEditToterBereich = nullptr;
    QAction* actDeleteToterBereich = nullptr;
    QWidget* pnlVerschattung = nullptr;
    TNumericEdit* edtSuedabweichung = nullptr;
    TNumericEdit* edtLaengengrad = nullptr;
    TNumericEdit* edtBreitengrad = nullptr;
    QCheckBox* cbVerschattung = nullptr;
    QWidget* panelSchienenTyp = nullptr;
    // Each rail box under the name of its layer, as the results page names the layers.
    QLabel* lblSchienen = nullptr;
    QComboBox* cbSchienen = nullptr;
    QLabel* lblKreuzschienen = nullptr;
    QComboBox* cbKreuzschienen = nullptr;
    QPushButton* btnEditSchienen = nullptr;

    // The wheel over the roof view zooms it: 0.9 turned down, 1.1 turned up. Elsewhere it is not
    // the page's.
    bool PageWheel(QWheelEvent* Event) override;

protected:
    void showEvent(QShowEvent* Event) override;
    // A resized roof view panel fits the drawing anew.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The roof view's events reach the page's steps.
    void BindeDachAnsicht();
    // The queued second fit of a roof view that has not drawn yet, done at once.
    void FinishFitOfNewView();
    // The margin editor of a picked module chain is the main window's in-place editor; without
    // that window there is none.
    void ZeigeMainValEdit(int Index, const TMargeEdit& Edit);
    // The module selection in the roof view changed: the overlap check runs.
    void DoSelectionChanged();
    QWidget* Gruppe(const QString& Name, TPanelWithBevel*& Kopf);
    void ShowSchienenLabels();
    QToolBar* Werkzeuge(QWidget* Parent);
    // An action runs its step unless the page is showing the presenter's state.
    void Verbinde(QAction* Action, std::function<void()> Schritt);
    void Refresh();
    void EditSchienen();
    std::vector<std::vector<double>> Verschatte(const Verschattung::TAufgabe& Aufgabe);

    std::unique_ptr<TDachAnsicht> FDachAnsicht;
    TPlanningPresenter FPresenter;
    TPageContext FContext;
    TPanelWithBevel* lblCalculationType = nullptr;
    TPanelWithBevel* labelVerlegung = nullptr;
    TPanelWithBevel* labelModule = nullptr;
    TPanelWithBevel* labelSperrbereiche = nullptr;
    TPanelWithBevel* pnlVerschattungHeader = nullptr;
    TPanelWithBevel* labelSchienen = nullptr;
    std::array<QLabel*, 3> lblStandort{};
    bool FRefreshing = false;
};
