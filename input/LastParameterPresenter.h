#pragma once

// The decisions of the German load page: input modes, zone lists, direct values, the postal-code
// and map results, and the questions before a change that loses calculated configurations. The
// page shows State() and forwards its controls' events here; nothing in this class needs a window.

#include "CalcDEU_LastParameter.h"
#include "LangList.h"
#include "ProjectData.h"

#include <functional>

class TLastParameterPresenter
{
public:
    // How one load section (wind or snow) shows.
    struct TAbschnitt
    {
        bool ZoneChecked = true; // else the direct-entry radio is checked
        bool RadiosEnabled = true;
        bool CustomEnabled = false;
        bool ListEnabled = true;
        int ListIndex = -1; // entry i is zone i + 1; -1 no selection
        double Wert = 0;    // the load shown in the direct-entry edit
        bool Valid = false;
    };
    struct TAnsicht
    {
        int ModeButton = -1; // 0 manual, 1 postal code, 2 map query; -1 none pressed
        bool PLZPanelVisible = true;
        bool MapPanelVisible = false;
        bool SearchEnabled = true;  // the postal-code list could be loaded
        QString PLZListeFehler;     // why it could not
        bool PLZListeLaedt = false; // the list is still on its way: search and map query wait
        bool MapQueryEnabled = true;
        QString PLZ;
        QString Adresse;
        TAbschnitt Wind;
        TAbschnitt Schnee;
        // The snow load per m² of slope the calculation takes (roof snow load times the cosine).
        double SchneeAufDachflaeche = 0;
        bool AltitudeEnabled = true;
        std::int32_t Gelaendehoehe = 0;
        // The site lies above 1100 m: its wind needs a study under the national annex.
        bool WindStudie = false;
        bool LowlandsEnabled = true;
        bool Lowlands = false;
        bool Exponiert = false;
    };

    // References the project's records; none is owned. Texts gives the message texts.
    TLastParameterPresenter(TLastParameter Parameter, THausParameterList Haus,
                            TKonfigurationen Konfigurationen, const TPLZList* PLZListe,
                            const TLangList* Texts);

    // Presses the button of the stored input mode, sets both sections to it (in manual mode each to
    // the radio it was left with) and shows the record.
    void Init();
    // The loads derived from the inputs into the record, and the record into State(), with
    // validity.
    void NotifyChange();
    // After a change of house or roof: the loads as the inputs give them on the new roof.
    void UpdateLasten();

    // Mode buttons and radios.
    void ModeManuell();
    void ModePLZ();
    void ModeMapQuery();
    void SchneeRadioCustom() { SetSchneelastEingabe(0); }
    void SchneeRadioZone() { SetSchneelastEingabe(1); }
    void WindRadioCustom() { SetWindlastEingabe(0); }
    void WindRadioZone() { SetWindlastEingabe(1); }

    // Inputs.
    void SelectSchneeZone(int ListIndex);
    void SelectWindZone(int ListIndex);
    void SetGelaendehoehe(std::int32_t Value);
    void SetSchneelastCustom(double Value);
    void SetWindlastCustom(double Value);
    void SetNorddeutschesTiefland(bool Value);
    void SetExponiert(bool Value);

    // Results of the postal-code search and of the map query (Accepted false: the dialog was
    // cancelled). The map's terrain height is rounded to whole metres, halves to the even one.
    void PLZGewaehlt(bool Accepted, const QString& PLZ);
    void MapQueryGewaehlt(bool Accepted, const QString& Adresse, double Gelaendehoehe, const QString& PLZ);
    // The postal-code list is being fetched: the search and the map query, whose zones come from the
    // list, wait for it and the page says so; the rest works.
    void PLZListeWirdGeladen();
    // The postal-code list ended loading; it failed when Fehler (why) is not empty: the search is
    // off and the page says so beside it, the rest works.
    void SetPLZListeFehler(const QString& Fehler);
    static inline const QString PLZListeLadeText = QStringLiteral("Postleitzahlenliste wird geladen …");

    const TAnsicht& State() const { return FState; }
    const TPLZList* PLZListe() const { return FPLZListe; }

    // Raised after every stored change; the main window shows or hides the exposed-site page and
    // clears the configurations.
    std::function<void()> OnParameterChanged;
    // Raised whenever State() changed; the page refreshes its controls.
    std::function<void()> OnStateChanged;

    static std::int32_t RundeGelaendehoehe(double Meter);

private:
    // Mode m of both sections: the snow section, then the wind section.
    void SetEingabe(int Mode);
    void SetSchneelastEingabe(int Mode);
    void SetWindlastEingabe(int Mode);
    void UpdateSchneelast();
    void UpdateWindlast();
    void ApplyPLZZonen(int Mode);
    void ComputeWind(TWLZ_D Zone);
    // The question before a change that loses the configurations; the modal result.
    int AskToDiscardConfigurations() const;
    bool HasConfigurations() const { return FKonfigurationen.Count() > 0; }
    void RaiseParameterChanged();
    void RaiseStateChanged();

    TLastParameter FParameter;
    THausParameterList FHaus;
    TKonfigurationen FKonfigurationen;
    const TPLZList* FPLZListe;
    const TLangList* FTexts;
    TAnsicht FState;
};
