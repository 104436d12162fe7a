/*
 * Turns the page's events into changes of the load record, and the record back into FState. An
 * input is usually stored in FParameter, or for a zone held in the section's ListIndex, and then
 * passes through UpdateSchneelast or UpdateWindlast, which decide whether the zone changes and
 * whether to ask first. NotifyChange derives the loads and copies the record into FState, and the
 * two events report the result. ListIndex is thus both what the list shows and the pending choice;
 * the section setters reload it from the record before they update.
 */
#include "LastParameterPresenter.h"
#include "InputMessages.h"
#include "LastenAbleitung.h"

#include <cmath>

using namespace CalcDEU_LastParameter;
using SchneeNeuberechnung::Unbestimmt;

namespace {
// Modes of the two section setters: direct entry, zone list, postal code, map query.
constexpr int EingabeDirekt = 0;
// The radio handlers in the class pass 0 and 1 as literals, so these two numbers cannot change
// alone.
constexpr int EingabeZone = 1;
constexpr int EingabePLZ = 2;
constexpr int EingabeMap = 3;

// Which radio is checked and which controls of a section are enabled.
void SetControls(TLastParameterPresenter::TAbschnitt& Abschnitt, bool ZoneChecked, bool RadiosEnabled,
                 bool CustomEnabled, bool ListEnabled)
{
    Abschnitt.ZoneChecked = ZoneChecked;
    Abschnitt.RadiosEnabled = RadiosEnabled;
    Abschnitt.CustomEnabled = CustomEnabled;
    Abschnitt.ListEnabled = ListEnabled;
}

// Zone 3 gives entry 2, and zone 0 gives -1. The update methods reverse this with ListIndex + 1,
// so no selection becomes zone 0 again.
int ListIndexOf(int Zone)
{
    return Zone > 0 ? Zone - 1 : -1;
}

// The mode a load section opens in: postal code and map query lock both; manual entry keeps each
// section's radio as it was left (files that did not keep it open as the input mode says).
int OeffnungsModus(TLastEingabeTyp Typ, TLastEingabe Gespeichert)
{
    // Typ is returned as a mode number, so the values of TLastEingabeTyp have to agree with the
    // Eingabe constants above.
    if (Typ == wtPLZ || Typ == wtMapQuery || Gespeichert == leUnbekannt)
        return Typ;
    return Gespeichert == leDirekt ? EingabeDirekt : EingabeZone;
}
} // namespace

TLastParameterPresenter::TLastParameterPresenter(TLastParameter Parameter, THausParameterList Haus,
                                                 TKonfigurationen Konfigurationen, const TPLZList* PLZListe,
                                                 const TLangList* Texts)
    : FParameter(Parameter)
    , FHaus(Haus)
    , FKonfigurationen(Konfigurationen)
    , FPLZListe(PLZListe)
    , FTexts(Texts)
{}

// 412.5 gives 412 and 413.5 gives 414. Meter has to be finite and fit into 32 bits once rounded,
// because the cast is undefined otherwise.
std::int32_t TLastParameterPresenter::RundeGelaendehoehe(double Meter)
{
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<std::int32_t>(std::nearbyint(Meter));
}

void TLastParameterPresenter::Init()
{
    const TLastEingabeTyp typ = FParameter.GetEingabeTyp();
    switch (typ) {
    case wtPLZ: FState.ModeButton = 1; break;
    case wtMapQuery: FState.ModeButton = 2; break;
    default: FState.ModeButton = 0; break;
    }
    // The side panel belongs to the pressed button, also for a project stored in map mode.
    FState.PLZPanelVisible = typ == wtPLZ;
    FState.MapPanelVisible = typ == wtMapQuery;
    // A record of an earlier file tells its typed loads before the sections open.
    LastenAbleitung::EingabenUebernehmen(D, FParameter, FHaus);
    // Each setter ends in its update method, so OnParameterChanged can go out while the page is
    // still opening.
    SetWindlastEingabe(OeffnungsModus(typ, FParameter.GetWindEingabe()));
    SetSchneelastEingabe(OeffnungsModus(typ, FParameter.GetSchneeEingabe()));
    NotifyChange();
}

void TLastParameterPresenter::NotifyChange()
{
    // Has to come first, since the loads read below are the ones it derives into the record. This
    // method raises only OnStateChanged; a caller that stored something raises OnParameterChanged
    // itself.
    LastenAbleitung::Schreiben(D, FParameter, FHaus);
    FState.PLZ = FParameter.GetPLZ();
    FState.Adresse = FParameter.GetAdresse();
    FState.Schnee.Wert = FParameter.GetSchneeLast();
    FState.SchneeAufDachflaeche = FParameter.SchneeLastAufDachflaeche();
    FState.Wind.Wert = FParameter.GetBoeengeschwindigkeitsdruck();
    FState.Gelaendehoehe = FParameter.GetGelaendehoeheInM();
    // Decides from the altitude copied just above, so the two lines have to keep their order.
    FState.WindStudie = WindStudieErforderlich(FState.Gelaendehoehe);
    FState.Lowlands = FParameter.GetNorddeutschesTiefland();
    FState.Exponiert = FParameter.GetIsExponiert();
    FState.Schnee.Valid = FParameter.GetIsSchneeLastValid();
    FState.Wind.Valid = FParameter.GetIsWindLastValid();
    RaiseStateChanged();
}

void TLastParameterPresenter::ModeManuell()
{
    FParameter.SetEingabeTyp(wtCustom);
    FState.ModeButton = 0;
    FState.PLZPanelVisible = false;
    FState.MapPanelVisible = false;
    // Both sections start in direct entry here, whatever they showed before; the radios then move
    // each one separately.
    SetEingabe(EingabeDirekt);
}

void TLastParameterPresenter::ModePLZ()
{
    FParameter.SetEingabeTyp(wtPLZ);
    FState.ModeButton = 1;
    FState.PLZPanelVisible = true;
    FState.MapPanelVisible = false;
    SetEingabe(EingabePLZ);
}

void TLastParameterPresenter::ModeMapQuery()
{
    FParameter.SetEingabeTyp(wtMapQuery);
    FState.ModeButton = 2;
    FState.PLZPanelVisible = false;
    FState.MapPanelVisible = true;
    SetEingabe(EingabeMap);
}

void TLastParameterPresenter::SetEingabe(int Mode)
{
    SetSchneelastEingabe(Mode);
    SetWindlastEingabe(Mode);
}

void TLastParameterPresenter::SetSchneelastEingabe(int Mode)
{
    TAbschnitt& s = FState.Schnee;
    // The record keeps only whether the load is entered directly; list, postal code and map query
    // all count as not direct. A mode outside the range leaves this flag and the controls alone.
    if (Mode >= EingabeDirekt && Mode <= EingabeMap)
        FParameter.SetSchneeDirekt(Mode == EingabeDirekt);
    switch (Mode) {
    case EingabeDirekt:
    case EingabeZone:
        // The altitude stays open in direct entry too: the wind zone and the exceptional load take it.
        SetControls(s, Mode == EingabeZone, true, Mode == EingabeDirekt, Mode == EingabeZone);
        FState.AltitudeEnabled = true;
        FState.LowlandsEnabled = true;
        break;
    case EingabePLZ:
    case EingabeMap:
        SetControls(s, true, false, false, false);
        // The map query delivers the altitude together with the address, so the edit is locked
        // there; a postal code brings none, so it stays open. The lowlands flag follows from the
        // postal code in both modes.
        FState.AltitudeEnabled = Mode == EingabePLZ;
        FState.LowlandsEnabled = false;
        break;
    default: break;
    }
    // With the index reloaded from the record, UpdateSchneelast finds the pending zone equal to
    // the stored one and asks nothing: stored zone 2 gives entry 1, which it turns back into 2.
    if (FParameter.GetSLZ() <= sz3)
        s.ListIndex = ListIndexOf(FParameter.GetSLZ());
    UpdateSchneelast();
}

void TLastParameterPresenter::SetWindlastEingabe(int Mode)
{
    TAbschnitt& w = FState.Wind;
    if (Mode >= EingabeDirekt && Mode <= EingabeMap)
        FParameter.SetWindDirekt(Mode == EingabeDirekt);
    switch (Mode) {
    case EingabeDirekt: SetControls(w, false, true, true, false); break;
    case EingabeZone: SetControls(w, true, true, false, true); break;
    case EingabePLZ:
    case EingabeMap: SetControls(w, true, false, false, false); break;
    default: break;
    }
    w.ListIndex = ListIndexOf(FParameter.GetWLZ());
    UpdateWindlast();
}

void TLastParameterPresenter::UpdateSchneelast()
{
    const auto zone = static_cast<TSLZ_D>(FState.Schnee.ListIndex + 1);
    // No new zone to store, but SetGelaendehoehe and SetSchneelastCustom also come through here
    // after storing their values, so the loads are derived again and both events go out.
    if (!FState.Schnee.ZoneChecked || zone == FParameter.GetSLZ()) {
        NotifyChange();
        RaiseParameterChanged();
        return;
    }
    // Shown before the question about the configurations, so it appears even if the user then
    // keeps the old zone.
    if (zone == sz3)
        InputMessages::ShowTexts(FTexts, 100090, 100091, mtWarning, {mbOK});
    if (HasConfigurations()) {
        const int answer = AskToDiscardConfigurations();
        if (answer == mrNo) {
            SetSchneelastEingabe(EingabeZone);
            NotifyChange();
        }
        if (answer != mrYes)
            return;
    }
    FParameter.SetSLZ(zone);
    NotifyChange();
    RaiseParameterChanged();
}

void TLastParameterPresenter::UpdateWindlast()
{
    if (!FState.Wind.ZoneChecked) {
        NotifyChange();
        RaiseParameterChanged();
        return;
    }
    const auto zone = static_cast<TWLZ_D>(FState.Wind.ListIndex + 1);
    if (zone == FParameter.GetWLZ()) {
        // Nothing to store, but the radio may just have enabled the list, or turned a typed
        // pressure back into the zone's: the page shows it.
        const double vorher = FParameter.GetBoeengeschwindigkeitsdruck();
        NotifyChange();
        if (FParameter.GetBoeengeschwindigkeitsdruck() != vorher)
            RaiseParameterChanged();
        return;
    }
    if (HasConfigurations()) {
        const int answer = AskToDiscardConfigurations();
        if (answer != mrYes) {
            // The list shows the zone that stays stored.
            FState.Wind.ListIndex = ListIndexOf(FParameter.GetWLZ());
            NotifyChange();
            return;
        }
    }
    ComputeWind(zone);
    NotifyChange();
    RaiseParameterChanged();
}

// Stores the zone and warns when no pressure can be determined for it at this building height. The
// result is only compared here; the load itself reaches the record with the NotifyChange that the
// callers run next. The zone stays stored after a warning.
void TLastParameterPresenter::ComputeWind(TWLZ_D Zone)
{
    FParameter.SetWLZ(Zone);
    if (CalcBoeengeschwindigkeitsdruck(FParameter.GetWLZ(), FHaus.GetGebaeudehoehe() / 1000) == Unbestimmt)
        InputMessages::ShowTexts(FTexts, 100088, 100089, mtWarning, {mbOK});
}

void TLastParameterPresenter::SelectSchneeZone(int ListIndex)
{
    // Entry i is zone i + 1, so the last valid entry is sz3 - 1. Anything else becomes -1, that is
    // zone 0, and is then handled like any other change of zone, with the same question.
    FState.Schnee.ListIndex = ListIndex >= 0 && ListIndex < sz3 ? ListIndex : -1;
    UpdateSchneelast();
}

void TLastParameterPresenter::SelectWindZone(int ListIndex)
{
    FState.Wind.ListIndex = ListIndex >= 0 && ListIndex < wz4b ? ListIndex : -1;
    UpdateWindlast();
}

void TLastParameterPresenter::SetGelaendehoehe(std::int32_t Value)
{
    if (Value == FParameter.GetGelaendehoeheInM())
        return;
    FParameter.SetGelaendehoeheInM(Value);
    // Going through the snow section is enough, because NotifyChange refreshes the loads of both
    // sections.
    UpdateSchneelast();
}

void TLastParameterPresenter::SetSchneelastCustom(double Value)
{
    // A value is taken only in direct entry. Repeating the typed number is ignored, except while
    // GetSchneeLastMindestensZone is true: then even the same number goes to SchneeLastTippen.
    if (FState.Schnee.ZoneChecked
        || (FParameter.HatSchneeLastGetippt() && !FParameter.GetSchneeLastMindestensZone()
            && Value == FParameter.GetSchneeLastGetippt()))
        return;
    FParameter.SchneeLastTippen(Value);
    UpdateSchneelast();
}

void TLastParameterPresenter::SetWindlastCustom(double Value)
{
    // Same rule as for snow. Past this check ZoneChecked is false, so UpdateWindlast takes its
    // first branch and does not ask about configurations.
    if (FState.Wind.ZoneChecked
        || (FParameter.HatWindLastGetippt() && !FParameter.GetWindLastMindestensZone()
            && Value == FParameter.GetWindLastGetippt()))
        return;
    FParameter.WindLastTippen(Value);
    UpdateWindlast();
}

void TLastParameterPresenter::SetNorddeutschesTiefland(bool Value)
{
    if (Value == FParameter.GetNorddeutschesTiefland())
        return;
    // The question comes before the flag is stored, so a refusal needs no undoing.
    if (HasConfigurations() && AskToDiscardConfigurations() != mrYes) {
        NotifyChange(); // the check box shows the stored flag again
        return;
    }
    FParameter.SetNorddeutschesTiefland(Value);
    UpdateSchneelast();
    RaiseParameterChanged();
}

void TLastParameterPresenter::SetExponiert(bool Value)
{
    if (Value != FParameter.GetIsExponiert()) {
        FParameter.SetIsExponiert(Value);
        NotifyChange();
    }
    // Goes out even when the flag already had this value; only storing and refreshing are skipped
    // then.
    RaiseParameterChanged();
}

void TLastParameterPresenter::PLZGewaehlt(bool Accepted, const QString& PLZ)
{
    if (!Accepted) {
        // A cancelled search leaves the record's postal code and zones alone; the mode is applied
        // again, which reloads both lists from the record.
        SetEingabe(EingabePLZ);
        return;
    }
    FParameter.SetPLZ(PLZ);
    ApplyPLZZonen(EingabePLZ);
}

void TLastParameterPresenter::MapQueryGewaehlt(bool Accepted, const QString& Adresse, double Gelaendehoehe,
                                               const QString& PLZ)
{
    if (!Accepted) {
        SetEingabe(EingabeMap);
        return;
    }
    FParameter.SetAdresse(Adresse);
    FParameter.SetGelaendehoeheInM(RundeGelaendehoehe(Gelaendehoehe));
    FParameter.SetPLZ(PLZ);
    ApplyPLZZonen(EingabeMap);
}

void TLastParameterPresenter::ApplyPLZZonen(int Mode)
{
    const QString plz = FParameter.GetPLZ();
    bool lowlands = false;
    // GetSLZByPLZ also fills lowlands. Without a list the zones become szNone and wzNone and the
    // flag false, replacing what was stored.
    const TSLZ_D slz = FPLZListe ? GetSLZByPLZ(plz, *FPLZListe, lowlands) : szNone;
    FParameter.SetSLZ(slz);
    FParameter.SetNorddeutschesTiefland(lowlands);
    const TWLZ_D wlz = FPLZListe ? GetWLZByPLZ(plz, *FPLZListe) : wzNone;
    FParameter.SetWLZ(wlz);
    // Runs after both zones are stored: the section setters then find nothing pending, so this
    // path does not ask about configurations.
    SetEingabe(Mode);
    NotifyChange();
    RaiseParameterChanged();
    // Stores the same zone once more; what it adds is the warning, which appears after the page
    // has been refreshed with the new zones.
    ComputeWind(wlz);
    NotifyChange();
    RaiseParameterChanged();
}

void TLastParameterPresenter::UpdateLasten()
{
    // The house change already made the configurations stale: no question; the loads follow the
    // new roof from the inputs as they are.
    NotifyChange();
    RaiseParameterChanged();
}

// Has to be followed by SetPLZListeFehler, which ends the waiting state. An error from an earlier
// attempt is cleared here.
void TLastParameterPresenter::PLZListeWirdGeladen()
{
    FState.PLZListeLaedt = true;
    FState.SearchEnabled = false;
    FState.MapQueryEnabled = false;
    FState.PLZListeFehler.clear();
    RaiseStateChanged();
}

// Also reports success, with an empty text. The map query comes back in either case, the search
// only without an error.
void TLastParameterPresenter::SetPLZListeFehler(const QString& Fehler)
{
    FState.PLZListeLaedt = false;
    FState.SearchEnabled = Fehler.isEmpty();
    FState.MapQueryEnabled = true;
    FState.PLZListeFehler = Fehler;
    RaiseStateChanged();
}

// Only asks and discards nothing itself; callers go ahead on mrYes.
int TLastParameterPresenter::AskToDiscardConfigurations() const
{
    return InputMessages::ShowTexts(FTexts, 100055, 100056, mtConfirmation, {mbYes, mbNo});
}

void TLastParameterPresenter::RaiseParameterChanged()
{
    // Calling an empty std::function throws, so an event nobody has set is skipped.
    if (OnParameterChanged)
        OnParameterChanged();
}

void TLastParameterPresenter::RaiseStateChanged()
{
    if (OnStateChanged)
        OnStateChanged();
}
