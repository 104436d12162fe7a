#pragma once

// The load pages of Spain, Italy, France and the United Kingdom: one design with the German page's
// control names, the country's zone lists and inputs, and the pickers. Their decisions live in the
// country presenters; no zone maps exist for these countries, and the map panel says so.

#include "LastParameterLaender.h"
#include "MainPage.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TLastPickerForm;
class TNumericEdit;
class TPanelWithBevel;

class TLastParameterLandForm : public TMainPage
{
public:
    // What differs between the countries' pages.
    struct TDesign
    {
        QStringList SchneeZonen;
        QStringList WindZonen;     // the wind list (Spain, France); empty: another input
        bool WindZoneEdit = false; // Italy: a read-only edit opening the wind-zone picker
        bool Velocity = false;     // UK: the basic wind velocity
        bool Abstand = false;      // Italy, UK: distance to the coast
        bool Umgebung = false;     // Italy: snow exposure
        bool Exponiert = false;    // France: the exposed-site section
    };

    TLastParameterLandForm(TDesign Design, QWidget* Owner);
    ~TLastParameterLandForm() override;

    void Init(QWidget* TabSheet, const TPageContext& Context) override;
    void NotifyChange() override;
    void LoadResourceStrings() override;
    void UpdateLasten() override;

    TLastParameterLandPresenter* Presenter() const { return FPresenter.get(); }

    // How a picker is run: modally, unless a test runs it itself. The result is the picker's value.
    std::function<int(TLastPickerForm&)> ExecPicker;
    // The pickers, as a click into their edits opens them.
    void ChooseGelaende();
    void ChooseWindZone();
    void ChooseUmgebung();

    QToolButton* tbtnManuell = nullptr;
    QToolButton* tbtnPLZ = nullptr;
    QRadioButton* rbDEU_WindLastCustom = nullptr;
    TNumericEdit* editDEU_WindLastCustom = nullptr;
    QRadioButton* rbDEU_WindLastZone = nullptr;
    QComboBox* cbDEU_WindLastZone = nullptr;
    QLineEdit* editWindZone = nullptr;
    TNumericEdit* edtWindgeschwindigkeit = nullptr;
    QLineEdit* editGelaende = nullptr;
    TNumericEdit* editAbstandZurKueste = nullptr;
    QRadioButton* rbDEU_SchneeLastCustom = nullptr;
    TNumericEdit* editDEU_SchneelastCustom = nullptr;
    QRadioButton* rbDEU_SchneelastZone = nullptr;
    QComboBox* cbDEU_SchneelastZone = nullptr;
    TNumericEdit* editDEU_Gelaendehoehe = nullptr;
    QLineEdit* editUmgebung = nullptr;
    // The snow load per m² of slope the calculation takes.
    QLabel* laSchneeAufDachflaeche = nullptr;
    QLineEdit* editSchneeAufDachflaeche = nullptr;
    QWidget* pnlExponiert = nullptr;
    QRadioButton* rbYes = nullptr;
    QRadioButton* rbNo = nullptr;
    QLabel* imageInfoExponierteLage = nullptr;
    QLabel* KartenImage_DEU = nullptr;
    QLabel* imgValidWindlast = nullptr;
    QLabel* imgValidSchneelast = nullptr;

protected:
    // The country's presenter on the project's records.
    virtual std::unique_ptr<TLastParameterLandPresenter> CreatePresenter(TProjectData& Project,
                                                                         const TLangList* Texts) = 0;
    // The country's picker for the terrain category.
    virtual std::unique_ptr<TLastPickerForm> CreateGelaendePicker(int Value) = 0;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    TPageContext FContext;

private:
    void BuildControls();
    void ConnectControls();
    void ShowState();
    int RunPicker(TLastPickerForm& Picker);
    // Where Enter in Edit moves the focus; null: to the next control.
    QWidget* EnterZiel(QObject* Edit) const;
    QString Text(std::int32_t Id) const;

    TDesign FDesign;
    std::unique_ptr<TLastParameterLandPresenter> FPresenter;
    std::vector<std::pair<QWidget*, std::int32_t>> FTexts;
    TPanelWithBevel* labDEU_Windlast = nullptr;
    TPanelWithBevel* labDEU_Schneelast = nullptr;
    TPanelWithBevel* labDEU_Exponiert = nullptr;
    QLabel* laDEU_Gelaendehoehe = nullptr;
    QLabel* labelGelaende = nullptr;
};

class TLastParameterFormESP : public TLastParameterLandForm
{
public:
    explicit TLastParameterFormESP(QWidget* Owner = nullptr);

protected:
    std::unique_ptr<TLastParameterLandPresenter> CreatePresenter(TProjectData& Project,
                                                                 const TLangList* Texts) override;
    std::unique_ptr<TLastPickerForm> CreateGelaendePicker(int Value) override;
};

class TLastParameterFormITA : public TLastParameterLandForm
{
public:
    explicit TLastParameterFormITA(QWidget* Owner = nullptr);

protected:
    std::unique_ptr<TLastParameterLandPresenter> CreatePresenter(TProjectData& Project,
                                                                 const TLangList* Texts) override;
    std::unique_ptr<TLastPickerForm> CreateGelaendePicker(int Value) override;
};

class TLastParameterFormFRA : public TLastParameterLandForm
{
public:
    explicit TLastParameterFormFRA(QWidget* Owner = nullptr);

protected:
    std::unique_ptr<TLastParameterLandPresenter> CreatePresenter(TProjectData& Project,
                                                                 const TLangList* Texts) override;
    std::unique_ptr<TLastPickerForm> CreateGelaendePicker(int Value) override;
};

class TLastParameterFormUK : public TLastParameterLandForm
{
public:
    explicit TLastParameterFormUK(QWidget* Owner = nullptr);

protected:
    std::unique_ptr<TLastParameterLandPresenter> CreatePresenter(TProjectData& Project,
                                                                 const TLangList* Texts) override;
    std::unique_ptr<TLastPickerForm> CreateGelaendePicker(int Value) override;
};
