#pragma once

// The load page of German projects: wind and snow loads entered directly or by zone, the zones
// from a postal code or from an address found on the map, the exposed-site switch and the zone
// maps. Its decisions live in TLastParameterPresenter; this class only shows them.

#include "LastParameterPresenter.h"
#include "MainPage.h"
#include "MapQueryForm.h"

#include "InputWidgets.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TNumericEdit;
class TPanelWithBevel;
class TPLZListeLader;
class TSearchPLZForm;

class TLastParameterForm : public TMainPage
{
public:
    explicit TLastParameterForm(QWidget* Owner = nullptr);
    ~TLastParameterForm() override;

    void Init(QWidget* TabSheet, const TPageContext& Context) override;
    void NotifyChange() override;
    void LoadResourceStrings() override;
    void UpdateLasten() override;

    TLastParameterPresenter* Presenter() const { return FPresenter.get(); }

    // How the two dialogs are run: modally, unless a test runs them itself. The result is true for
    // OK.
    std::function<bool(TSearchPLZForm&)> ExecSearchPLZ;
    std::function<bool(TMapQueryForm&)> ExecMapQuery;
    TMapQueryForm::TMapWidgetFactory MapWidgetFactory;

    void actDEU_SearchPLZ();
    void btnMapQueryClick();

    // Controls, named as the page's design names them.
    QToolButton* btnDEU_Manuell = nullptr;
    QToolButton* btnDEU_PLZ = nullptr;
    QToolButton* btnDEU_MapQuery = nullptr;
    QWidget* pnlPLZ = nullptr;
    QLineEdit* editDEU_PLZ = nullptr;
    QPushButton* btnPLZ = nullptr;
    QLabel* lblPLZFehler = nullptr; // says why the search is off
    QWidget* pnlMapQuery = nullptr;
    QPushButton* btnMapQuery = nullptr;
    QLineEdit* edtDEU_MapQuery = nullptr;
    TPanelWithBevel* labDEU_Windlast = nullptr;
    QWidget* pnlWind = nullptr;
    QLabel* imgValidWindlast = nullptr;
    QRadioButton* rbDEU_WindLastCustom = nullptr;
    TNumericEdit* editDEU_WindLastCustom = nullptr;
    QRadioButton* rbDEU_WindLastZone = nullptr;
    QComboBox* cbDEU_WindLastZone = nullptr;
    TPanelWithBevel* labDEU_Schneelast = nullptr;
    QWidget* pnlSchnee = nullptr;
    QLabel* imgValidSchneelast = nullptr;
    QRadioButton* rbDEU_SchneeLastCustom = nullptr;
    TNumericEdit* editDEU_SchneelastCustom = nullptr;
    QRadioButton* rbDEU_SchneelastZone = nullptr;
    QComboBox* cbDEU_SchneelastZone = nullptr;
    QLabel* laDEU_Gelaendehoehe = nullptr;
    TNumericEdit* editDEU_Gelaendehoehe = nullptr;
    QCheckBox* checkNorddeutschesTL = nullptr;
    // The snow load per m² of slope the calculation takes, and the note on sites above 1100 m.
    QLabel* laSchneeAufDachflaeche = nullptr;
    QLineEdit* editSchneeAufDachflaeche = nullptr;
    QLabel* laWindStudie = nullptr;
    TPanelWithBevel* labDEU_Exponiert = nullptr;
    QRadioButton* rbYes = nullptr;
    QRadioButton* rbNo = nullptr;
    TPictureLabel* KartenImage_DEU = nullptr;
    // What the map panel shows in place of a zone map.
    static inline const QString KeineKarte =
        QStringLiteral("Für dieses Land ist keine Lastzonenkarte vorhanden.");

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    enum TCurrentPicture
    {
        cpNone,
        cpWLZ,
        cpSLZ,
    };
    void BuildControls();
    QWidget* BuildModeBar(QWidget* Parent);
    QWidget* BuildWindPanel(QWidget* Parent);
    QWidget* BuildSchneePanel(QWidget* Parent);
    QWidget* BuildExponiertPanel(QWidget* Parent);
    void ConnectControls();
    void ShowState();
    void ShowPicture(TCurrentPicture Picture);

    QString Text(std::int32_t Id) const;

    TPageContext FContext;
    TPLZList FPLZListe;
    std::unique_ptr<TLastParameterPresenter> FPresenter;
    // Goes before the presenter its result reaches.
    std::unique_ptr<TPLZListeLader> FPLZLader;
    TCurrentPicture FCurrentPicture = cpNone;
    bool FShowing = false;
};
