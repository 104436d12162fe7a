/*
 * Holds the decisions shared by the country load pages. A setter stores the input in the project
 * record, then UpdateLasten has the loads derived and written, rebuilds FState from the record and
 * raises the events; the page only displays FState. Snow and wind are handled as two sections,
 * each either typed directly (mode 0) or taken from a zone (mode 1). Country differences enter
 * through calls such as Land, StoredSchneeZone, StoredWindListIndex and ShowOwn.
 */
#include "LastParameterLandPresenter.h"
#include "InputMessages.h"
#include "LastenAbleitung.h"

// Only keeps what it is given; nothing is derived or raised before Init.
TLastParameterLandPresenter::TLastParameterLandPresenter(TUniversalObject* Record, THausParameterList Haus,
                                                         TKonfigurationen Konfigurationen,
                                                         const TLangList* Texts)
    : FRecord(Record)
    , FHaus(Haus)
    , FKonfigurationen(Konfigurationen)
    , FTexts(Texts)
{}

void TLastParameterLandPresenter::Init()
{
    const TLastParameterBase p = Record();
    // A record of an earlier file tells its typed loads first; each load opens as it was left.
    LastenAbleitung::EingabenUebernehmen(Land(), p, FHaus);
    // Each of these setters already derives the loads and raises the events, so the callbacks
    // should be set beforehand. During the first one the snow flags in FState are not yet set.
    SetWindlastEingabe(p.GetWindEingabe() == leDirekt ? 0 : 1);
    SetSchneelastEingabe(p.GetSchneeEingabe() == leDirekt ? 0 : 1);
    NotifyChange();
}

void TLastParameterLandPresenter::NotifyChange()
{
    const TLastParameterBase p = Record();
    // Must come first: the loads read below are those this call has just written to the record.
    LastenAbleitung::Schreiben(Land(), p, FHaus);
    FState.Schnee.Wert = p.GetSchneeLast();
    FState.SchneeAufDachflaeche = p.SchneeLastAufDachflaeche();
    FState.Wind.Wert = p.GetBoeengeschwindigkeitsdruck();
    FState.Gelaendehoehe = p.GetGelaendehoeheInM();
    FState.GelaendeText = GelaendeText(StoredGelaende());
    FState.Exponiert = p.GetIsExponiert();
    // Zones count from 1 and list entries from 0, so zone 3 selects index 2.
    FState.Schnee.ListIndex = StoredSchneeZone() - 1;
    FState.Wind.ListIndex = StoredWindListIndex();
    // The country adds its own fields before the event, so that they appear in the same refresh.
    ShowOwn();
    FState.Schnee.Valid = p.GetIsSchneeLastValid();
    FState.Wind.Valid = p.GetIsWindLastValid();
    Raise(OnStateChanged);
}

void TLastParameterLandPresenter::UpdateLasten()
{
    NotifyChange();
    Raise(OnParameterChanged);
}

// Mode must be 0 or 1; another value would leave both the typed field and the zone input disabled.
// The record is switched before the loads are derived from it.
void TLastParameterLandPresenter::SetSchneelastEingabe(int Mode)
{
    TAbschnitt& s = FState.Schnee;
    Record().SetSchneeDirekt(Mode == 0);
    s.ZoneChecked = Mode == 1;
    s.CustomEnabled = Mode == 0;
    s.ZoneInputEnabled = Mode == 1;
    FState.ExposureEnabled = Mode == 1;
    s.ListIndex = StoredSchneeZone() - 1;
    UpdateSchneelast();
}

// The wind counterpart, which also switches the terrain inputs: they count only in zone mode.
void TLastParameterLandPresenter::SetWindlastEingabe(int Mode)
{
    TAbschnitt& w = FState.Wind;
    Record().SetWindDirekt(Mode == 0);
    w.ZoneChecked = Mode == 1;
    w.CustomEnabled = Mode == 0;
    w.ZoneInputEnabled = Mode == 1;
    FState.TerrainEnabled = Mode == 1;
    w.ListIndex = StoredWindListIndex();
    UpdateLasten();
}

void TLastParameterLandPresenter::UpdateSchneelast()
{
    UpdateLasten();
}

void TLastParameterLandPresenter::SelectSchneeZone(int ListIndex)
{
    StoreSchneeZone(ListIndex + 1);
    UpdateSchneelast();
}

void TLastParameterLandPresenter::SetGelaendekategorie(int Value)
{
    // An unchanged choice ends here, without a new derivation or event.
    if (Value == StoredGelaende())
        return;
    StoreGelaende(Value);
    UpdateLasten();
}

void TLastParameterLandPresenter::SetGelaendehoehe(std::int32_t Value)
{
    if (Value == Record().GetGelaendehoeheInM())
        return;
    Record().SetGelaendehoeheInM(Value);
    // The wind of Italy (basic velocity above a0) and of the UK (altitude factor) follows the
    // altitude too.
    UpdateSchneelast();
}

void TLastParameterLandPresenter::SetSchneelastCustom(double Value)
{
    const TLastParameterBase p = Record();
    // In zone mode the field shows a derived load, which must not be stored as typed. A repeated
    // value is skipped only if it was already typed and the at-least-zone flag is off: 0.85 after
    // a typed 0.85 is ignored, but with the flag on it is stored again.
    if (FState.Schnee.ZoneChecked
        || (p.HatSchneeLastGetippt() && !p.GetSchneeLastMindestensZone()
            && Value == p.GetSchneeLastGetippt()))
        return;
    // The country's formulas know no flat roof: a load typed for it could not be put on a slope.
    if (const QString abgelehnt = LastenAbleitung::GetippteSchneeAbgelehnt(Land(), p, FHaus);
        !abgelehnt.isEmpty()) {
        InputMessages::Show(QStringLiteral("Schneelast nicht möglich"), abgelehnt, mtWarning, {mbOK});
        // The record is unchanged, so this refresh puts the former load back into the field.
        NotifyChange();
        return;
    }
    p.SchneeLastTippen(Value);
    UpdateLasten();
}

// The same rules as for snow, but without a check that can refuse the value.
void TLastParameterLandPresenter::SetWindlastCustom(double Value)
{
    const TLastParameterBase p = Record();
    if (FState.Wind.ZoneChecked
        || (p.HatWindLastGetippt() && !p.GetWindLastMindestensZone() && Value == p.GetWindLastGetippt()))
        return;
    p.WindLastTippen(Value);
    UpdateLasten();
}

void TLastParameterLandPresenter::SetExponiert(bool Value)
{
    if (Value != Record().GetIsExponiert()) {
        Record().SetIsExponiert(Value);
        NotifyChange();
    }
    // Raised even when the value stayed the same, unlike in the other setters.
    Raise(OnParameterChanged);
}

void TLastParameterLandPresenter::Raise(const std::function<void()>& Event)
{
    // Calling an empty std::function would throw.
    if (Event)
        Event();
}

// Gives the logical target only. It may be disabled, as the snow list is in direct mode; the page
// checks that before moving the focus.
TLastParameterLandPresenter::TEnterZiel TLastParameterLandPresenter::EnterZiel(TEnterQuelle Quelle) const
{
    // The yes/no radios exist on the page with the exposed-site section (France); elsewhere the
    // direct snow edit leads to its radio instead of to hidden controls.
    const bool exponiert = FState.ExponiertVisible;
    const TEnterZiel schnee = FState.Schnee.ZoneChecked ? ezSchneeListe : ezSchneelastCustom;
    switch (Quelle) {
    case eqGelaendehoehe: return exponiert ? ezNo : ezSchneeListe;
    case eqSchneelastCustom:
        if (!exponiert)
            return ezSchneeRadioCustom;
        return FState.Exponiert ? ezYes : ezNo;
    case eqWindlastCustom:
    case eqAbstand: return schnee;
    case eqVelocity: return ezGelaende;
    }
    return ezSchneeListe;
}
