#pragma once

// The decisions of the module planning page: what its controls show (two-layer system, calculation
// type, orientation, module values, rail lists, shading), the undo list of planning copies, every
// action with its undo text, the refusals for thin-film modules, the regeneration after a layout
// change and the module overlap check. The roof view is reached through TDachAnsichtPort.

#include "DBRails.h"
#include "DachAnsichtPort.h"
#include "PlanungsSeite.h"
#include "ProjectData.h"
#include "Verschattung.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class TWizardPresenter;

// Whether the two-layer system may be chosen for the fastening, the module orientation and the
// clamping on the short side.
bool ZweilagigMoeglich(TBefestigungsArt Art, TModulAusrichtung Ausrichtung, bool KurzeSeite);

class TPlanningPresenter : public TPlanungsSeite
{
public:
    // Loads the base rail catalogue.
    TPlanningPresenter();
    ~TPlanningPresenter() override;

    // Binds the page to the project's records (the planning gets its missing child lists) and
    // brings the page in line.
    void Init(const THausParameterList& Haus, const TPlanungsParameterList& Planung, const TLangList* Texts,
              TDachAnsichtPort* DachAnsicht);

    // TPlanungsSeite
    THausParameterList Hausparameter() const override { return FHaus; }
    TPlanungsParameterList Planungsparameter() const override { return FPlanung; }
    const TLangList* Texts() const override { return FTexts; }
    void NotifyChange() override;
    void PlanungCleared() override;
    bool NeuePlanung() override;
    void PVFeldChanged() override;
    void UndoPunkt(const QString& Text, const TPlanungsParameterList& Stand) override;

    // What the page shows.
    bool UndoEnabled() const { return FUndoList.Count() > 0; }
    QString UndoHint() const;
    bool ShowPanelsPressed() const { return FPlanung && FPlanung.GetShowModule(); }
    bool MarkPanelsPressed() const { return FMarkPanelsPressed; }
    bool IsSimpleCalculation() const { return FPlanung && FPlanung.GetIsSimpleCalculation(); }
    bool VertikalPressed() const { return FPlanung && FPlanung.GetModulausrichtung() == marVertikal; }
    bool HorizontalPressed() const { return FPlanung && FPlanung.GetModulausrichtung() == marHorizontal; }
    bool ZweilagigEnabled() const { return FZweilagigEnabled; }
    bool ZweilagigChecked() const { return FPlanung && FPlanung.GetZweilagig(); }
    // The eight module values (manufacturer ... short side), empty without a module type.
    const std::array<QString, 8>& ModulValues() const { return FModulValues; }
    bool SaveAsNewModulVisible() const { return FSaveAsNewModulVisible; }
    const QStringList& Schienen() const { return FSchienenNamen; }
    int SchienenIndex() const { return FSchienenIndex; }
    int KreuzschienenIndex() const { return FKreuzschienenIndex; }
    bool KreuzschienenVisible() const { return FKreuzschienenVisible; }
    TBaseRails& SchienenListe() { return *FSchienenListe; }
    TUndoList& UndoList() { return FUndoList; }

    // Actions.
    void CalculationType(bool Simple);
    void VerticalModuleAusrichtung();
    void HorizontalModulausrichtung();
    void VerticalSchienenausrichtung();
    void HorizontalSchienenausrichtung();
    void Zweilagig(bool Checked);
    void ModulAuswahl();
    void DeleteModule();
    void MarkModule();
    void EndMarkPanels();
    void ShowModule();
    void ShowBereiche();
    void ShowBrackets();
    void ShowClamps();
    void ShowRails();
    void ShowXRails();
    void ShowXStones();
    void InsertSchornstein();
    void InsertDachfenster();
    void InsertGaube();
    void DeleteToterBereich();
    void EditToterBereich();
    void Undo();
    // Whether the planning may be thrown away: true without module strings, else the planner's
    // answer to "Planung löschen" (OK or Cancel).
    bool MayClear() const;
    // Throws the planning away without asking (the planner was asked before the house changed).
    void Clear();
    // The rail table closed with OK: the catalogue is reloaded; the rail list selects the table's
    // choice, the cross-rail list keeps its rail.
    void SchienenTabelleOk(int SelectedIndex);
    void SchienenSelect(int Index);
    void KreuzschienenSelect(int Index);
    void SaveAsNewModul();
    enum TStandort : std::uint8_t
    {
        soSuedabweichung,
        soLaengengrad,
        soBreitengrad,
    };
    void StandortChanged(TStandort Wert, double Value);
    double Standort(TStandort Wert) const;
    // The shading check box.
    void VerschattungClick(bool Checked);

    // The module overlap check: drawings of overlapping modules are marked and the planning made
    // invalid; without an overlap the planning is validated.
    bool CheckModuleOverlap();

    // Shows the module wizard; true for OK. The page supplies it.
    std::function<bool(TWizardPresenter&)> ZeigeWizard;
    // Runs the shading computation (the page behind a progress dialog on another thread); a result
    // of another shape than the module strings counts as cancelled. Synchronous by default.
    std::function<std::vector<std::vector<double>>(const Verschattung::TAufgabe&)> BerechneVerschattung;
    // The date the shading takes its year from.
    std::function<QDate()> Heute = [] { return QDate::currentDate(); };

    std::function<void()> OnPlanungChanged;
    std::function<void()> OnPlanungCleared;
    std::function<void()> OnModuleWurdenEntfernt;
    std::function<void()> OnIsBusy;
    std::function<void()> OnIsReady;
    // The page's controls are to show the presenter's state anew.
    std::function<void()> OnStateChanged;

private:
    void UndoPunkt(const QString& Text);
    void Regenerieren(bool Cleared);
    bool DuennschichtVerboten() const;
    void SetModulValues();
    void FillSchienen();
    void StateChanged() const;
    void Raise(const std::function<void()>& Event) const;
    bool FrageNeuePlanung() const;
    void LoeschePlanung();

    THausParameterList FHaus;
    TPlanungsParameterList FPlanung;
    const TLangList* FTexts = nullptr;
    TDachAnsichtPort* FDachAnsicht = nullptr;
    TUndoList FUndoList;
    std::unique_ptr<TBaseRails> FSchienenListe;
    bool FZweilagigEnabled = false;
    bool FMarkPanelsPressed = false;
    bool FSaveAsNewModulVisible = false;
    bool FKreuzschienenVisible = false;
    std::array<QString, 8> FModulValues;
    QStringList FSchienenNamen;
    int FSchienenIndex = -1;
    int FKreuzschienenIndex = -1;
};
