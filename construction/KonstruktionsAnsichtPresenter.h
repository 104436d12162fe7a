#pragma once

// The decisions of the construction view page: which configuration is shown, which element groups
// and markers are on, which tool buttons are pressed or shown, and the footer's texts. The view's
// switches of modules, rails and so on belong to each configuration; the five marker flags belong
// to the page and survive a change of the selected configuration.

#include "KonstruktionsAnsichtPort.h"
#include "PlanungsParameter.h"
#include "ProjectData.h"

#include <functional>

class TLangList;

class TKonstruktionsAnsichtPresenter
{
public:
    // Pressed and visible states of the page's tool buttons.
    struct TKnoepfe
    {
        bool Module = false;
        bool Rails = false;
        bool XRails = false;
        bool Brackets = false;
        bool XStones = false;
        bool Clamps = false;
        bool Bereiche = false;
        bool Verbinder = false;
        // Cross-rail and X-stone buttons and the action marking all X-stones.
        bool XRailsSichtbar = false;
        bool BereicheSichtbar = false;
    };

    explicit TKonstruktionsAnsichtPresenter(TKonstruktionsAnsichtPort& View);

    // Binds the page to the project's configurations and the list whose children tell whether
    // roof zones exist (the planning parameters); clears the five marker flags.
    void Init(const TKonfigurationen& Konfigurationen, const TUniversalObject* LastParameter);
    // Picks the first selected configuration and rebuilds the view with the page's switches.
    // The tab stays hidden: the view serves the print preview's construction drawings.
    void NotifyChange();

    const TPlanungsParameterList& Konfiguration() const { return FKonfiguration; }
    // The shown configuration's verdict in the words of the results page, the report's headline and
    // the bill ("System erfolgreich nachgewiesen" or "System nicht nachgewiesen"); empty without one.
    QString Urteil(const TLangList* Texts) const;
    bool NichtNachgewiesen() const { return FKonfiguration && FKonfiguration.GetValidState() == vsInvalid; }
    // What the page says in place of a drawing while it shows no configuration: that nothing is
    // calculated yet, or that none is chosen on the results page; empty while one is shown.
    QString Hinweis(const TLangList* Texts) const;
    const TKnoepfe& Knoepfe() const { return FKnoepfe; }

    // Visibility actions: each acts on the configuration's own switch.
    void ShowModule();
    void ShowRails();
    void ShowXRails();
    void ShowXStones();
    void ShowVerbinder();
    void ShowBrackets();
    void ShowClamps();
    void ShowBereiche();
    // Marker actions: modules go off, some other markers off, then the own marker toggles.
    void MarkAllBefestiger();
    void MarkAllHalter();
    void MarkAllRutschsicherung();
    void MarkAllXStones();
    void MarkAllVerbinder();
    // Zoom to the first marker of fasteners, clamps or X-stones (modules off).
    void ZoomBefestiger();
    void ZoomHalter();
    void ZoomXStone();
    // One tick of the rotate timer while the buttons are held.
    void RotateTick(bool Hoch, bool Runter);

    bool HakenMarkierung() const { return FHakenMarkierung; }
    bool XStoneMarkierung() const { return FXStoneMarkierung; }
    bool HalterMarkierung() const { return FHalterMarkierung; }
    bool RutschsicherungMarkierung() const { return FRutschsicherungMarkierung; }
    bool VerbinderMarkierung() const { return FVerbinderMarkierung; }

    // The pointer's roof point (mm) in metres from the building's left verge.
    static QString KoordsText(const THausParameterList& Haus, double CurrentX, double CurrentY);

    std::function<void()> OnIsBusy;
    std::function<void()> OnIsReady;
    std::function<void(bool Visible)> OnTabVisible;

private:
    void ModuleAus();
    void Markierung(bool& Flag, void (TKonstruktionsAnsichtPort::*Show)(bool));

    TKonstruktionsAnsichtPort& FView;
    TKonfigurationen FKonfigurationen;
    TPlanungsParameterList FKonfiguration;
    const TUniversalObject* FLastParameter = nullptr;
    TKnoepfe FKnoepfe;
    bool FHakenMarkierung = false;
    bool FXStoneMarkierung = false;
    bool FHalterMarkierung = false;
    bool FRutschsicherungMarkierung = false;
    bool FVerbinderMarkierung = false;
};
