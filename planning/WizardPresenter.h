#pragma once

// The decisions of the module field wizard: the module type being chosen (from the module database
// or typed in), its manufacturer and model lists, saving it into the database, and the laying rule
// of the second page with its enabled states and the row and column preview.

#include "HausParameterList.h"
#include "ModulListe.h"
#include "PlanungsParameter.h"

#include <QStringList>

#include <functional>
#include <limits>
#include <memory>

class TLangList;

// The laying rule of the second page; margins and corridor spacing in metres, corridor width in cm.
struct TWizardVerlegung
{
    bool FullSize = true;
    double RandFirst = 0.5;
    double RandTraufe = 0.5;
    double RandLinks = 0.5;
    double RandRechts = 0.5;
    // The largest margin the opener allows.
    double RandMax = std::numeric_limits<double>::max();
    std::int32_t Zeilen = 1;
    std::int32_t Spalten = 1;
    bool Wartungsgang = false;
    double WartungsgangAbstand = 12;
    double WartungsgangBreite = 20;
    bool Dehnungsfuge = false;
    bool KurzeSeite = false;
};

class TWizardPresenter
{
public:
    // The wizard's own module: a copy of OldModul (its identifier included), or the defaults of a
    // module type with a new identifier. Loads the module database and shows the module.
    TWizardPresenter(const TModultyp& OldModul, bool IsSimpleCalculation, const TLangList* Texts);
    ~TWizardPresenter();

    THausParameterList Hausparameter;
    TPlanungsParameterList Planungsparameter;

    TModultyp SelectedModul() const { return TModultyp(FSelectedModul.get()); }
    bool IsSimpleCalculation() const { return FIsSimpleCalculation; }
    const TLangList* Texts() const { return FTexts; }
    TModulListe& Module() { return FModule; }

    // First page. Every manufacturer once, in order of first appearance; the models of the selected
    // manufacturer. Index -1: none selected.
    const QStringList& HerstellerItems() const { return FHerstellerItems; }
    int HerstellerIndex() const { return FHerstellerIndex; }
    const QStringList& ModelItems() const { return FModelItems; }
    int ModelIndex() const { return FModelIndex; }

    // Reloads the database (a failure is shown; the lists hold what was read) and selects the
    // manufacturer and model of the wizard's module when the database has it.
    void FillHerstellerList();
    // The planner chose a manufacturer: its models are listed.
    void HerstellerSelect(int Index);
    // The planner chose a model (or -1): the database entry becomes the wizard's module, shown
    // anew; loading is never a change.
    void ModelSelect(int Index);

    // Values typed by hand: each gives the module a new identifier and allows saving it.
    void HerstellerChange(const QString& Text);
    void ModelChange(const QString& Text);
    void SetLaenge(double Value);
    void SetBreite(double Value);
    void SetHoehe(double Value);
    void SetLeistung(double Value);
    // A weight above 30 kg is refused with a message and stored as 30; answers the weight stored.
    double SetGewicht(double Value);
    void SetKurzeSeite(bool Value);
    // "(Ja)" or "(Nein)" after the module's short-side flag.
    QString KurzeSeiteCaption() const;

    bool SaveToDBEnabled() const { return FSaveToDBEnabled; }
    // Appends the module to the database and saves it; the lists are not refilled.
    void SaveToDB();
    // The module table closed with ModalResult; with mrClose its first ticked module (when there is
    // one) becomes the wizard's module and the lists are refilled.
    void EditorClosed(int ModalResult, const TModultyp& ErstesModul);

    // Second page.
    TWizardVerlegung Verlegung;
    bool ZeilenSpaltenEnabled() const { return !Verlegung.FullSize; }
    bool RandEnabled() const { return Verlegung.FullSize; }
    bool HinweiseEnabled() const;
    bool WartungsgangEnabled() const { return Verlegung.Wartungsgang; }
    bool KurzeSeiteVisible() const { return FKurzeSeiteVisible; }
    // Entering the second page: short-side clamping is offered only for landscape modules that may
    // be clamped there (otherwise it is cleared); the preview is recomputed.
    void EnterPage2();
    void UpdateRandHinweise();
    const QString& HinweisZeilen() const { return FHinweisZeilen; }
    const QString& HinweisSpalten() const { return FHinweisSpalten; }

    // Raised after the module was loaded into the controls' values (show SelectedModul quietly).
    std::function<void()> OnModulShown;

private:
    QString Res(std::int32_t Id, const char* German) const;
    void ModulChanged();
    void ShowModul();

    const TLangList* FTexts;
    bool FIsSimpleCalculation;
    std::unique_ptr<TUniversalObject> FSelectedModul;
    TModulListe FModule;
    QStringList FHerstellerItems;
    int FHerstellerIndex = -1;
    QStringList FModelItems;
    int FModelIndex = -1;
    bool FSaveToDBEnabled = false;
    bool FKurzeSeiteVisible = false;
    QString FHinweisZeilen;
    QString FHinweisSpalten;
};
