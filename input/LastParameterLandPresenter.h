#pragma once

// What the load pages of Spain, Italy, France and the United Kingdom decide alike: zone and direct
// entry of both loads, the terrain category, the altitude, the exposed-site flag and the refresh.
// Each country's presenter adds its own inputs. The loads themselves are derived from the inputs
// (a typed value where one was typed) whenever the page shows them. Each load opens as it was left.

#include "HausParameterList.h"
#include "LangList.h"
#include "LastParameter.h"
#include "ProjectData.h"

#include <functional>

class TLastParameterLandPresenter
{
public:
    struct TAbschnitt
    {
        bool ZoneChecked = true;
        bool CustomEnabled = false;
        bool ZoneInputEnabled = true; // the zone list, zone edit or velocity edit
        int ListIndex = -1;           // entry i is zone i + 1; -1 none
        double Wert = 0;
        bool Valid = false;
    };
    struct TAnsicht
    {
        TAbschnitt Wind;
        TAbschnitt Schnee;
        // The snow load per m² of slope the calculation takes (roof snow load times the cosine).
        double SchneeAufDachflaeche = 0;
        std::int32_t Gelaendehoehe = 0;
        bool AltitudeEnabled = true;
        bool TerrainEnabled = true;  // also the distance edit
        bool ExposureEnabled = true; // Italy's snow exposure
        QString GelaendeText;
        QString WindZoneText; // Italy
        QString UmgebungText; // Italy
        double AbstandKm = 0; // Italy, UK
        double VbMap = 0;     // UK
        bool Exponiert = false;
        bool ExponiertVisible = false; // France only
    };

    // The edits whose Enter key moves the focus to a control of the page's choosing.
    enum TEnterQuelle
    {
        eqGelaendehoehe,
        eqSchneelastCustom,
        eqWindlastCustom,
        eqAbstand,
        eqVelocity
    };
    enum TEnterZiel
    {
        ezSchneeListe,
        ezSchneelastCustom,
        ezSchneeRadioCustom,
        ezYes,
        ezNo,
        ezGelaende
    };

    TLastParameterLandPresenter(TUniversalObject* Record, THausParameterList Haus,
                                TKonfigurationen Konfigurationen, const TLangList* Texts);
    virtual ~TLastParameterLandPresenter() = default;

    void Init();
    void NotifyChange();
    // After any change of the inputs or the house: the loads as they give them, and the event.
    void UpdateLasten();

    void SchneeRadioCustom() { SetSchneelastEingabe(0); }
    void SchneeRadioZone() { SetSchneelastEingabe(1); }
    void WindRadioCustom() { SetWindlastEingabe(0); }
    void WindRadioZone() { SetWindlastEingabe(1); }

    virtual void SelectSchneeZone(int ListIndex);
    // The terrain picker closed with Value (1 ...); the stored value chosen again changes nothing.
    void SetGelaendekategorie(int Value);
    void SetGelaendehoehe(std::int32_t Value);
    void SetSchneelastCustom(double Value);
    void SetWindlastCustom(double Value);
    void SetExponiert(bool Value);

    const TAnsicht& State() const { return FState; }
    TEnterZiel EnterZiel(TEnterQuelle Quelle) const;
    int Gelaendekategorie() const { return StoredGelaende(); }

    std::function<void()> OnParameterChanged;
    std::function<void()> OnStateChanged;

protected:
    TLastParameterBase Record() const { return TLastParameterBase(FRecord); }
    virtual int StoredSchneeZone() const = 0;
    virtual void StoreSchneeZone(int Zone) = 0;
    virtual int StoredGelaende() const = 0;
    virtual void StoreGelaende(int Value) = 0;
    // The country whose formulas derive the loads.
    virtual TLand Land() const = 0;
    virtual QString GelaendeText(int Value) const = 0;
    // Shows what only the country has (wind zone, exposure, distance ...).
    virtual void ShowOwn() {}
    virtual int StoredWindListIndex() const { return -1; }

    void SetSchneelastEingabe(int Mode);
    void SetWindlastEingabe(int Mode);
    // After a snow input: the Spanish page asks before another zone.
    virtual void UpdateSchneelast();
    void Raise(const std::function<void()>& Event);

    TUniversalObject* FRecord;
    THausParameterList FHaus;
    TKonfigurationen FKonfigurationen;
    const TLangList* FTexts;
    TAnsicht FState;
};
