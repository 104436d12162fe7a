#pragma once

// The decisions of the house and roof page: roof type and covering with their resets, the
// fastening kind of the substructure with its question, and the commit rule of every edit. Lengths
// are shown in metres and stored in millimetres. The page shows State() and forwards its controls'
// events here; nothing in this class needs a window.

#include "ExponierteLage.h"
#include "HausParameterList.h"
#include "LangList.h"
#include "ProjectData.h"

#include <functional>

class THausParameterPresenter
{
public:
    // The page's edits: their focus highlights a dimension chain in a preview, their Enter key
    // moves along the page's own focus chain.
    enum TEdit
    {
        edLaenge,
        edBreite,
        edHoehe,
        edUEOrt,
        edUETraufe,
        edUEFirst,
        edDachneigung,
        edGiebelneigung,
        edAbstand,
        edAnzahl,
        edQuerschnittBreite,
        edQuerschnittHoehe,
        edOther, // not in the chain: Enter moves to the next control in tab order
        edNone,  // Enter moves nowhere
    };
    // Where Enter moves the focus from an edit; edNone: the key is ignored.
    struct TEnterMove
    {
        TEdit Next = edNone;
        bool Swallow = true; // false: the key passes on to the page
    };
    struct TAnsicht
    {
        TDachtyp Dachtyp = dtNone;         // the pressed roof-type button
        TDachdeckung Dachdeckung = ddNone; // the pressed covering button
        double Laenge = 0, Breite = 0, Hoehe = 0;
        double UEOrt = 0, UETraufe = 0, UEFirst = 0; // m
        double Dachneigung = 0, Giebelneigung = 0;
        double DachneigungMax = 75;
        bool UEFirstVisible = false;
        bool GiebelneigungVisible = false;
        std::int32_t DachneigungLabel = 100022;
        bool WellTrapezVisible = true; // the corrugated and trapezoidal sheet buttons
        bool WalmGiebelEnabled = false;
        // Fastening.
        bool BefestigungsArtVisible = false; // the radio group
        bool DachbefestigungVisible = true;  // the whole fastening section (not for concrete)
        int Radio = -1;                      // the checked kind: 0 rafters, 1 purlins, 2 ribs; -1 none
        bool SparrenEnabled = true, PfettenEnabled = true, SickenEnabled = false;
        double Abstand = 0;
        QString AbstandSuffix;
        std::int32_t AbstandLabel = 100067;
        int Anzahl = 0;
        QString AnzahlSuffix;
        std::int32_t AnzahlLabel = 100068;
        std::int32_t QuerschnittBreite = 0, QuerschnittHoehe = 0;
        std::int32_t BreiteLabel = 100021, HoeheLabel = 100428;
        bool SickenPanelVisible = false;
        double SickenAbstand = 0;
        // The highlighted dimension chains; -1 none.
        int KetteSeite = -1;
        int KetteFront = -1;
        // A measure the page derived anew from an entry, said beside the entries: which one, the
        // old value and the new (the building width follows the pitch and the verge length). Empty
        // once the house changes again.
        QString Abgeleitet;
    };

    // References the project's records; none is owned.
    THausParameterPresenter(THausParameterList Haus, TStockSchraubenList Stockschrauben,
                            TKonfigurationen Konfigurationen, const TLangList* Texts,
                            bool SchraubenRandAbstandBeruecksichtigen);

    void Init();
    // The language texts arrived or changed: the units of the state follow them (a new project's
    // page is built before the planner has its texts).
    void LoadResourceStrings() { ShowValues(); }
    void FillAllValues();
    void NotifyChange();
    void BeginUpdate() { ++FUpdateLevel; }
    void Endupdate() { FUpdateLevel = FUpdateLevel > 0 ? FUpdateLevel - 1 : 0; }
    void InitStandardParameter();

    void ChooseDachtyp(TDachtyp Typ);
    void ChooseDeckung(TDachdeckung Deckung);
    // The radio buttons: the kind's action runs when its radio was not checked.
    void ChooseBefestigungsArt(TBefestigungsArt Art);

    // Entries: lengths in m, pitches in degrees, spacing as the edit shows it (cm for rafters and
    // purlins, mm for ribs), cross-section and rib spacing in mm.
    void SetLaenge(double Meter);
    void SetBreite(double Meter);
    void SetHoehe(double Meter);
    void SetUEOrt(double Meter);
    void SetUETraufe(double Meter);
    void SetUEFirst(double Meter);
    void SetDachneigung(double Grad);
    void SetGiebelneigung(double Grad);
    void SetAbstand(double Wert);
    void SetAnzahl(int Anzahl);
    void SetSparrenBreite(std::int32_t MM);
    void SetSparrenHoehe(std::int32_t MM);
    void SetSickenAbstand(double MM);

    // Focus of an edit: its dimension chain is highlighted; leaving clears it.
    void EditEntered(TEdit Edit);
    void EditLeft();
    TEnterMove EnterMove(TEdit From) const;

    const TAnsicht& State() const { return FState; }

    std::function<void()> OnParameterChanged;
    std::function<void()> OnIsBusy;
    std::function<void()> OnIsReady;
    // The previews redraw (UpdateGrafik(-1)) and show roof face and structure as the record says.
    std::function<void()> OnRedraw;
    std::function<void()> OnStateChanged;
    // Asked before an entry that changes the house is stored, since the module planning is lost by
    // it; false keeps the old value and the planning. Unset: every entry is stored.
    std::function<bool()> OnConfirmChange;

    // The hidden setting that offers the hip roof seen from the gable side.
    static bool IsSupervisor();
    // Metres of an edit as stored millimetres.
    static double ToMM(double Meter);

private:
    // The values an entry may change, to go back to when it is refused or not confirmed.
    struct TGemerkt
    {
        double Laenge, Breite, Hoehe, Dachneigung, Giebelneigung;
        double UEOrt, UETraufe, UEFirst;
        double SparrenAbstand, PfettenAbstand, SickenAbstand;
        std::int32_t Sparrenbreite, Sparrenhoehe;
        double DickeUK;
    };
    TGemerkt Merke() const;
    void ZurueckAuf(const TGemerkt& Vorher);
    bool Bestaetigt();
    // After an entry was stored: a building without length, width or height is refused, then the
    // change must be confirmed; otherwise the record goes back to Vorher, the page shows it again
    // and the answer is false.
    bool Behalte(const TGemerkt& Vorher);
    void SetVisibilityComponents();
    void ShowValues();
    void ShowBefestigung(TBefestigungsArt Art);
    void EnableRadiosByDeckung(TDachdeckung Deckung);
    void RunBefestigung(TBefestigungsArt Art);
    void ShowAnzahl();
    void ChooseDeckungBestaetigt(TDachdeckung Deckung);
    void RefuseDimension();
    // Says that the building width changed from VorherMM by the entry (the pitch or the verge).
    void SageBreite(double VorherMM, bool DurchNeigung);
    void WarnSickenNeigung();
    void Raise(const std::function<void()>& Event);

    THausParameterList FHaus;
    TStockSchraubenList FStockschrauben;
    TKonfigurationen FKonfigurationen;
    const TLangList* FTexts;
    bool FSchraubenRand;
    int FUpdateLevel = 0;
    double FGemerkterSparrenAbstand = 0;
    double FGemerkterPfettenAbstand = 0;
    // Set while a confirmed change runs its steps: they ask nothing more.
    bool FBestaetigt = false;
    TAnsicht FState;
};
