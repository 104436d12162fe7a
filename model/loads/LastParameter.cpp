/*
 * Implements the writes and conversions behind the country views of one shared load record. Writes
 * of IDs whose kind differs between views go through the SetOwn helpers, which first clear a value
 * of another kind. Typed loads sit beside the derived ones, and whether a typed value exists is
 * told by its presence, so cancelling one means removing the property, not zeroing it.
 */
#include "LastParameter.h"

namespace {
// Removes a stored value of another kind under the ID.
void DropOtherKind(TUniversalObject* Object, std::int32_t ID, TPropertyKind Kind)
{
    // A stored value of the right kind stays and is overwritten in place by the caller; a missing
    // one needs no action.
    TPropertyObject_Short* stored = Object->FindShortProperty(ID);
    if (stored && stored->PropertyKind() != Kind)
        UniObject::DeleteProperty(stored);
}
} // namespace

TUDachLasten TLastParameterBase::GetDachbereiche() const
{
    return TUDachLasten(Object() ? Object()->ChildList() : nullptr);
}

void TLastParameterBase::Remove(std::int32_t ID) const
{
    if (TPropertyList_Short* values = Object() ? Object()->ShortProps() : nullptr)
        values->Remove_ByID(ID);
}

void TLastParameterBase::SchneeLastTippen(double Wert) const
{
    SetSchneeLastGetippt(Wert);
    // Both qualifiers belong to the previously typed value. A caller that wants one must set it
    // after this call, as MindestensZone in LastenAbleitung does.
    Remove(idSchneeLastGetipptJeDachflaeche);
    Remove(idSchneeLastMindestensZone);
}

void TLastParameterBase::WindLastTippen(double Wert) const
{
    SetWindLastGetippt(Wert);
    Remove(idWindLastMindestensZone);
}

void TLastParameterBase::SetSchneeDirekt(bool Direkt) const
{
    SetSchneeEingabe(Direkt ? leDirekt : leZone);
    // Switching to direct entry keeps whatever was typed and adds nothing, so the load follows the
    // zone until SchneeLastTippen stores a value.
    if (!Direkt) {
        Remove(idSchneeLastGetippt);
        Remove(idSchneeLastGetipptJeDachflaeche);
        Remove(idSchneeLastMindestensZone);
    }
}

void TLastParameterBase::SetWindDirekt(bool Direkt) const
{
    SetWindEingabe(Direkt ? leDirekt : leZone);
    if (!Direkt) {
        Remove(idWindLastGetippt);
        Remove(idWindLastMindestensZone);
    }
}

void TLastParameterBase::SetEnum(std::int32_t ID, std::uint8_t Value) const
{
    // The mask drops the top bit: 8 stays 8, while 200 would be stored as 72.
    SetOwnLongInt(ID, Value & 0x7F);
}

void TLastParameterBase::SetOwnLongInt(std::int32_t ID, std::int32_t Value) const
{
    DropOtherKind(Object(), ID, pkLongInt);
    SetLongInt(ID, Value);
}

void TLastParameterBase::SetOwnText(std::int32_t ID, const QString& Value) const
{
    DropOtherKind(Object(), ID, pkText);
    SetText(ID, Value);
}

void TLastParameterBase::SetOwnDouble(std::int32_t ID, double Value) const
{
    DropOtherKind(Object(), ID, pkDouble);
    SetDouble(ID, Value);
}

// Requires a view with an object, as the child list and properties are reached without a null
// check.
void TLastParameterBase::ResetShared() const
{
    SetGelaendehoeheInM(0);
    SetEnum(TLastParameter::idWLZ, 0);
    SetEnum(TLastParameter::idSLZ, 0);
    SetNorddeutschesTiefland(false);
    SetPLZ(QString());
    if (TUniversalList* zones = Object()->ChildList())
        zones->Clear();
    SetBoeengeschwindigkeitsdruck(0);
    SetSchneelastAufDemBoden(0);
    SetSchneeFormbeiwert(0);
    SetSchneeAbminderung(0);
    SetSchneeLast(0);
    SetaussergewoehnlicheLast(0);
    SetIsExponiert(false);
    SetIsSchneeLastValid(false);
    SetIsWindLastValid(false);
    // These are removed rather than zeroed: a stored 0 would still make HatSchneeLastGetippt and
    // HatWindLastGetippt report a typed load.
    if (TPropertyList_Short* values = Object()->ShortProps())
        for (const std::int32_t id :
             {80016, 80017, 80018, 80019, idSchneeEingabe, idWindEingabe, idSchneeLastGetippt,
              idWindLastGetippt, idSchneeLastGetipptJeDachflaeche, idSchneeLastMindestensZone,
              idWindLastMindestensZone})
            values->Remove_ByID(id);
}

namespace {
// A load per m² of plan on the slope of the stored cosine; 0 while no cosine is known.
double AufDachflaeche(double JeGrundflaeche, double Kosinus)
{
    return Kosinus > 0 ? JeGrundflaeche * Kosinus : 0.0;
}
} // namespace

double TLastParameterBase::SchneeLastAufDachflaeche() const
{
    return AufDachflaeche(GetSchneeLast(), GetSchneeAbminderung());
}

double TLastParameterBase::AussergewoehnlicheLastAufDachflaeche() const
{
    return AufDachflaeche(GetaussergewoehnlicheLast(), GetSchneeAbminderung());
}

void TLastParameterBase::SchneeAufGrundflaecheUmrechnen(bool MitKosinus) const
{
    // Makes repeated calls harmless; a second division by the cosine would inflate the loads.
    if (GetSchneeJeGrundflaeche())
        return;
    const double cosinus = GetSchneeAbminderung();
    // A stored 0.5 with cosine 0.8 becomes 0.625, which SchneeLastAufDachflaeche turns back into
    // 0.5. An unknown cosine of 0 leaves the loads unchanged, yet the record is still marked
    // below.
    if (MitKosinus && cosinus > 0 && cosinus < 1) {
        SetSchneeLast(GetSchneeLast() / cosinus);
        SetaussergewoehnlicheLast(GetaussergewoehnlicheLast() / cosinus);
    }
    SetSchneeJeGrundflaeche(true);
}

void TLastParameterBase::ValidateLoads(bool ZeroSnowValid) const
{
    SetIsWindLastValid(GetBoeengeschwindigkeitsdruck() > 0);
    SetIsSchneeLastValid(ZeroSnowValid ? GetSchneeLast() >= 0 : GetSchneeLast() > 0);
}

void TLastParameter::SetWLZ(TWLZ_D Value) const
{
    SetEnum(idWLZ, Value >= wz1 && Value <= wz4b ? Value : wzNone);
}

void TLastParameter::SetSLZ(TSLZ_D Value) const
{
    SetEnum(idSLZ, Value >= sz1 && Value <= sz3 ? Value : szNone);
}

void TLastParameter::SetEingabeTyp(TLastEingabeTyp Value) const
{
    SetEnum(idEingabeTyp, Value >= wtZone && Value <= wtMapQuery ? Value : wtCustom);
}

double TLastParameter::HoehenfaktorWind(std::int32_t GelaendehoeheInM)
{
    // The factor joins without a jump: 800 m gives 1.0, 1000 m gives 1.2. Dividing by 1000.0 keeps
    // the fraction that integer division would lose.
    return GelaendehoeheInM > 800 ? 0.2 + GelaendehoeheInM / 1000.0 : 1.0;
}

void TLastParameter::SetStartParameter(TLanguageselect /*Lang*/) const
{
    SetEingabeTyp(wtPLZ);
}
