#pragma once

// The decisions of the hanger-bolt page: the substructure material with its class, thickness and
// screw-in depth and their minimums, the profiled sheet, the distances and the fastener types
// (every refresh leaves facade screws only; the type boxes are reachable through the main window
// alone). Lengths in mm. The page shows State() and forwards its controls' events.

#include "ExponierteLage.h"
#include "HausParameterList.h"
#include "LangList.h"

#include <functional>

class TStockSchraubenPresenter
{
public:
    // The four fastener types; hanger bolt/facade screw and shoe/direct rail are pairs.
    enum TTyp
    {
        tyStockschraube,
        tyFassadenbauschraube,
        tyTrapezSchuh,
        tyDirektschiene
    };

    struct TAnsicht
    {
        TUnterkonstruktionsmaterial Material = uknone;
        int KlasseIndex = -1; // class - 1
        double Dicke = 0, DickeMin = 0;
        double Einschraubtiefe = 0, EinschraubtiefeMin = 0, EinschraubtiefeMax = 400;
        TProfiltafelmaterial Profil = ptnone;
        double DickePT = 0;
        double L1 = 0, L2 = 0;
        double MassL = 0, MassS = 0, MassH = 0, MassB = 0;
        bool KlasseEnabled = false, EinschraubtiefeEnabled = false, DickeEnabled = false;
        bool ProfilEnabled = false, DickePTEnabled = false;
        bool DickePTInputEnabled = true; // off for corrugated sheet, which is always 0.4 mm steel
        bool TypenVisible = true;        // the fastener-type panel
        bool HinweisVisible = false;     // the note on rib height and flange width (sandwich panels)
        bool AbstaendeEnabled = false;
        bool Typ[4] = {false, true, false, false}; // the type boxes' checks, by TTyp
        bool TypBoxesVisible = false;              // the type boxes are hidden and disabled
        bool StahlEnabled = true;                  // rbStahl
        QString Zeichnung;                         // the drawing's resource name; empty: unchanged
    };

    TStockSchraubenPresenter(TStockSchraubenList Stockschrauben, THausParameterList Haus,
                             const TLangList* Texts);

    void Init();
    void NotifyChange();

    void SelectKlasse(int Index);
    void SetDicke(double MM);
    void SetEinschraubtiefe(double MM);
    void SetDickePT(double MM);
    void SetL1(double MM);
    void SetL2(double MM);
    void SetMassL(double MM);
    void SetMassS(double MM);
    void SetMassH(double MM);
    void SetMassB(double MM);
    void ChooseHolz();
    void ChooseStahl();
    void ChooseProfil(TProfiltafelmaterial Material);
    // A type box clicked to Checked: stores its Use flag, keeping one of its pair checked.
    void ClickTyp(TTyp Typ, bool Checked);

    const TAnsicht& State() const { return FState; }

    // Fired at the end of every refresh: the main window clears the configurations.
    std::function<void()> OnModulePlanungClear;
    std::function<void()> OnStateChanged;

    // The twelve strength classes, "C14" ... "C50".
    static QStringList KlassenNamen();

private:
    void SetVisibilityComponents();
    void StoreIfChanged(double Value, double (TStockSchraubenList::*Get)() const,
                        void (TStockSchraubenList::*Set)(double) const);
    void WarnMindestwert();
    bool UseTyp(TTyp Typ) const;
    void StoreTyp(TTyp Typ, bool Use);

    TStockSchraubenList FRecord;
    THausParameterList FHaus;
    const TLangList* FTexts;
    TAnsicht FState;
};
