#include "LastParameterLandPresenter.h"

TLastParameterLandPresenter::TLastParameterLandPresenter(TUniversalObject* Record, THausParameterList Haus,
                                                         TKonfigurationen Konfigurationen,
                                                         const TLangList* Texts)
    : FRecord(Record)
    , FHaus(Haus)
    , FKonfigurationen(Konfigurationen)
    , FTexts(Texts)
{}

namespace {
// The mode a load opens in: as it was left; in files that did not keep it, zone mode unless
// DirektOhneZone (no stored zone, a stored value: it can only have been typed).
int OeffnungsModus(TLastEingabe Gespeichert, bool DirektOhneZone)
{
    if (Gespeichert == leUnbekannt)
        return DirektOhneZone ? 0 : 1;
    return Gespeichert == leDirekt ? 0 : 1;
}
} // namespace

void TLastParameterLandPresenter::Init()
{
    const TLastParameterBase p = Record();
    FOeffnet = true;
    SetWindlastEingabe(
        OeffnungsModus(p.GetWindEingabe(), !HasWindZone() && p.GetBoeengeschwindigkeitsdruck() > 0));
    SetSchneelastEingabe(
        OeffnungsModus(p.GetSchneeEingabe(), StoredSchneeZone() == 0 && p.GetSchneeLast() > 0));
    FOeffnet = false;
    NotifyChange();
}

void TLastParameterLandPresenter::NotifyChange()
{
    const TLastParameterBase p = Record();
    FState.Schnee.Wert = p.GetSchneeLast();
    FState.SchneeAufDachflaeche = p.SchneeLastAufDachflaeche();
    FState.Wind.Wert = p.GetBoeengeschwindigkeitsdruck();
    FState.Gelaendehoehe = p.GetGelaendehoeheInM();
    FState.GelaendeText = GelaendeText(StoredGelaende());
    FState.Exponiert = p.GetIsExponiert();
    FState.Schnee.ListIndex = StoredSchneeZone() - 1;
    FState.Wind.ListIndex = StoredWindListIndex();
    ShowOwn();
    Validate();
    FState.Schnee.Valid = p.GetIsSchneeLastValid();
    FState.Wind.Valid = p.GetIsWindLastValid();
    Raise(OnStateChanged);
}

void TLastParameterLandPresenter::UpdateLasten()
{
    UpdateWindlast();
    UpdateSchneelast();
    NotifyChange();
}

void TLastParameterLandPresenter::SetSchneelastEingabe(int Mode)
{
    TAbschnitt& s = FState.Schnee;
    Record().SetSchneeEingabe(Mode == 1 ? leZone : leDirekt);
    s.ZoneChecked = Mode == 1;
    s.CustomEnabled = Mode == 0;
    s.ZoneInputEnabled = Mode == 1;
    FState.AltitudeEnabled = Mode == 1;
    FState.ExposureEnabled = Mode == 1;
    s.ListIndex = StoredSchneeZone() - 1;
    UpdateSchneelast();
}

void TLastParameterLandPresenter::SetWindlastEingabe(int Mode)
{
    TAbschnitt& w = FState.Wind;
    Record().SetWindEingabe(Mode == 1 ? leZone : leDirekt);
    w.ZoneChecked = Mode == 1;
    w.CustomEnabled = Mode == 0;
    w.ZoneInputEnabled = Mode == 1;
    FState.TerrainEnabled = Mode == 1;
    w.ListIndex = StoredWindListIndex();
    UpdateWindlast();
}

void TLastParameterLandPresenter::UpdateSchneelast()
{
    // A typed load stays; its shape coefficient and cosine follow the roof all the same.
    if (FState.Schnee.ZoneChecked)
        RecalcSchnee(TSchneePfad::ZoneGeaendert);
    else if (!FOeffnet)
        RecalcSchnee(TSchneePfad::Getippt);
    NotifyChange();
    Raise(OnParameterChanged);
}

void TLastParameterLandPresenter::UpdateWindlast()
{
    if (FState.Wind.ZoneChecked)
        RecalcWind();
    NotifyChange();
    Raise(OnParameterChanged);
}

void TLastParameterLandPresenter::SelectSchneeZone(int ListIndex)
{
    StoreSchneeZone(ListIndex + 1);
    UpdateSchneelast();
}

void TLastParameterLandPresenter::SetGelaendekategorie(int Value)
{
    if (Value == StoredGelaende())
        return;
    StoreGelaende(Value);
    UpdateWindlast();
}

void TLastParameterLandPresenter::SetGelaendehoehe(std::int32_t Value)
{
    if (Value == Record().GetGelaendehoeheInM())
        return;
    Record().SetGelaendehoeheInM(Value);
    // The wind of Italy (basic velocity above a0) and of the UK (altitude factor) follows the
    // altitude too; elsewhere the recomputation gives the same pressure again.
    UpdateWindlast();
    UpdateSchneelast();
}

void TLastParameterLandPresenter::SetSchneelastCustom(double Value)
{
    if (FState.Schnee.ZoneChecked || Value == Record().GetSchneeLast())
        return;
    Record().SetSchneeLast(Value);
    NotifyChange();
    Raise(OnParameterChanged);
}

void TLastParameterLandPresenter::SetWindlastCustom(double Value)
{
    if (FState.Wind.ZoneChecked || Value == Record().GetBoeengeschwindigkeitsdruck())
        return;
    Record().SetBoeengeschwindigkeitsdruck(Value);
    NotifyChange();
    Raise(OnParameterChanged);
}

void TLastParameterLandPresenter::SetExponiert(bool Value)
{
    if (Value != Record().GetIsExponiert()) {
        Record().SetIsExponiert(Value);
        NotifyChange();
    }
    Raise(OnParameterChanged);
}

void TLastParameterLandPresenter::Raise(const std::function<void()>& Event)
{
    if (Event)
        Event();
}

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
