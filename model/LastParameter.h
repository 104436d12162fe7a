#pragma once

// The load parameters of a project: item 80000 "Lastparameter" of the project container, read and
// written through the record class of the project's country. All five classes view the same
// object, so a value written through one view is read through another; the IDs 80005 and 80016 to
// 80019 mean different things in different views. The item's child list holds the roof zones.

#include "GlobaleTypen.h"
#include "LangList.h"
#include "LastTypen.h"
#include "LastenList.h"

// What the five views share: site, postal code, snow and wind values and their validity.
class TLastParameterBase : public TModelObject
{
public:
    using TModelObject::TModelObject;

    // Altitude of the site above sea level, m.
    std::int32_t GetGelaendehoeheInM() const { return LongInt(80002); }
    void SetGelaendehoeheInM(std::int32_t Value) const { SetLongInt(80002, Value); }
    QString GetPLZ() const { return Text(80003); }
    void SetPLZ(const QString& Value) const { SetText(80003, Value); }
    // Snow load on the ground, kN/m².
    double GetSchneelastAufDemBoden() const { return Double(80006); }
    void SetSchneelastAufDemBoden(double Value) const { SetDouble(80006, Value); }
    // Peak velocity pressure, kN/m².
    double GetBoeengeschwindigkeitsdruck() const { return Double(80007); }
    void SetBoeengeschwindigkeitsdruck(double Value) const { SetDouble(80007, Value); }
    double GetSchneeFormbeiwert() const { return Double(80008); }
    void SetSchneeFormbeiwert(double Value) const { SetDouble(80008, Value); }
    double GetSchneeAbminderung() const { return Double(80009); }
    void SetSchneeAbminderung(double Value) const { SetDouble(80009, Value); }
    // Snow load on the roof, kN/m².
    double GetSchneeLast() const { return Double(80010); }
    void SetSchneeLast(double Value) const { SetDouble(80010, Value); }
    bool GetIsExponiert() const { return Boolean(80011); }
    void SetIsExponiert(bool Value) const { SetBoolean(80011, Value); }
    bool GetIsSchneeLastValid() const { return Boolean(80012); }
    void SetIsSchneeLastValid(bool Value) const { SetBoolean(80012, Value); }
    bool GetIsWindLastValid() const { return Boolean(80013); }
    void SetIsWindLastValid(bool Value) const { SetBoolean(80013, Value); }
    // The site lies in the North German lowland, where the exceptional snow load applies.
    bool GetNorddeutschesTiefland() const { return Boolean(80014); }
    void SetNorddeutschesTiefland(bool Value) const { SetBoolean(80014, Value); }
    double GetaussergewoehnlicheLast() const { return Double(80015); }
    void SetaussergewoehnlicheLast(double Value) const { SetDouble(80015, Value); }

    // The roof zones: the item's child list; none when it has none.
    TUDachLasten GetDachbereiche() const;

protected:
    // An enumeration's ordinal (low seven bits).
    void SetEnum(std::int32_t ID, std::uint8_t Value) const;
    // Writers of the IDs whose kind differs between the views: a value of another kind stored
    // through another view is replaced, so that the write is never lost.
    void SetOwnLongInt(std::int32_t ID, std::int32_t Value) const;
    void SetOwnText(std::int32_t ID, const QString& Value) const;
    void SetOwnDouble(std::int32_t ID, double Value) const;
    // The part of Reset every view shares: altitude, zones, postal code, lowland flag, the
    // computed values, the flags and the roof zones.
    void ResetShared(bool WithWLZ) const;
    // Wind valid above 0; snow valid above 0, or from 0 on when ZeroSnowValid.
    void ValidateLoads(bool ZeroSnowValid) const;
};

// Germany.
class TLastParameter : public TLastParameterBase
{
public:
    using TLastParameterBase::TLastParameterBase;

    // Zones 1 ... 8 are stored as such, anything else as none.
    TWLZ_D GetWLZ() const { return static_cast<TWLZ_D>(LowByte(80005)); }
    void SetWLZ(TWLZ_D Value) const;
    // Zones 1 ... 5 are stored as such, anything else as none.
    TSLZ_D GetSLZ() const { return static_cast<TSLZ_D>(LowByte(80004)); }
    void SetSLZ(TSLZ_D Value) const;
    // Modes 1 ... 3 are stored as such, anything else as wtCustom.
    TLastEingabeTyp GetEingabeTyp() const { return static_cast<TLastEingabeTyp>(LowByte(80016)); }
    void SetEingabeTyp(TLastEingabeTyp Value) const;
    // Address of the site found by the map query.
    QString GetAdresse() const { return Text(80017); }
    void SetAdresse(const QString& Value) const { SetOwnText(80017, Value); }

    // Clears the inputs and results before the project's country changes. The IDs 80016 to 80019
    // are removed as well: they are the terrain, coast and exposure values of the other countries'
    // views, which must not read the German input mode or address as theirs.
    void Reset() const;
    void Validate() const { ValidateLoads(false); }
    // A new project starts with input by postal code, whatever the language.
    void SetStartParameter(TLanguageselect Lang) const;
};

// Spain.
class TLastParameterESP : public TLastParameterBase
{
public:
    using TLastParameterBase::TLastParameterBase;

    TWLZ_E GetWLZ() const { return static_cast<TWLZ_E>(LowByte(80005)); }
    void SetWLZ(TWLZ_E Value) const { SetEnum(80005, Value); }
    TSLZ_E GetSLZ() const { return static_cast<TSLZ_E>(LowByte(80004)); }
    void SetSLZ(TSLZ_E Value) const { SetEnum(80004, Value); }
    TLastEingabeTyp GetEingabeTyp() const { return static_cast<TLastEingabeTyp>(LowByte(80016)); }
    void SetEingabeTyp(TLastEingabeTyp Value) const { SetEnum(80016, Value); }
    TGelaendeESP GetGelaendekategorie() const { return static_cast<TGelaendeESP>(LowByte(80017)); }
    void SetGelaendekategorie(TGelaendeESP Value) const { SetEnum(80017, Value); }

    void Reset() const;
    void Validate() const { ValidateLoads(false); }
};

// France.
class TLastParameterFRA : public TLastParameterBase
{
public:
    using TLastParameterBase::TLastParameterBase;

    TWLZ_F GetWLZ() const { return static_cast<TWLZ_F>(LowByte(80005)); }
    void SetWLZ(TWLZ_F Value) const { SetEnum(80005, Value); }
    TSLZ_F GetSLZ() const { return static_cast<TSLZ_F>(LowByte(80004)); }
    void SetSLZ(TSLZ_F Value) const { SetEnum(80004, Value); }
    TGelaendeFRA GetGelaendekategorie() const { return static_cast<TGelaendeFRA>(LowByte(80016)); }
    void SetGelaendekategorie(TGelaendeFRA Value) const { SetEnum(80016, Value); }

    // Keeps the terrain category.
    void Reset() const;
    // A snow load of 0 counts as valid.
    void Validate() const { ValidateLoads(true); }
};

// Italy.
class TLastParameterITA : public TLastParameterBase
{
public:
    using TLastParameterBase::TLastParameterBase;

    TWLZ_I GetWLZ() const { return static_cast<TWLZ_I>(LowByte(80005)); }
    void SetWLZ(TWLZ_I Value) const { SetEnum(80005, Value); }
    TSLZ_I GetSLZ() const { return static_cast<TSLZ_I>(LowByte(80004)); }
    void SetSLZ(TSLZ_I Value) const { SetEnum(80004, Value); }
    TGelaendeITA GetGelaendekategorie() const { return static_cast<TGelaendeITA>(LowByte(80016)); }
    void SetGelaendekategorie(TGelaendeITA Value) const { SetEnum(80016, Value); }
    // Distance of the site to the coast, m.
    std::int32_t GetAbstandZurKueste() const { return LongInt(80017); }
    void SetAbstandZurKueste(std::int32_t Value) const { SetOwnLongInt(80017, Value); }
    // Snow exposure class.
    TUmgebungSchnee_I GetUmgebung() const { return static_cast<TUmgebungSchnee_I>(LowByte(80018)); }
    void SetUmgebung(TUmgebungSchnee_I Value) const { SetEnum(80018, Value); }

    void Reset() const;
    void Validate() const { ValidateLoads(false); }
};

// United Kingdom: no wind zone; the basic wind velocity comes from the national wind map.
class TLastParameterUK : public TLastParameterBase
{
public:
    using TLastParameterBase::TLastParameterBase;

    TSLZ_UK GetSLZ() const { return static_cast<TSLZ_UK>(LowByte(80004)); }
    void SetSLZ(TSLZ_UK Value) const { SetEnum(80004, Value); }
    TGelaendeUK GetGelaendekategorie() const { return static_cast<TGelaendeUK>(LowByte(80017)); }
    void SetGelaendekategorie(TGelaendeUK Value) const { SetEnum(80017, Value); }
    // Distance of the site to the coast, m.
    std::int32_t GetAbstandZurKueste() const { return LongInt(80018); }
    void SetAbstandZurKueste(std::int32_t Value) const { SetOwnLongInt(80018, Value); }
    // Basic wind velocity read from the wind map, m/s.
    double GetVbMap() const { return Double(80019); }
    void SetVbMap(double Value) const { SetOwnDouble(80019, Value); }

    // Keeps the distance to the coast.
    void Reset() const;
    void Validate() const { ValidateLoads(false); }
};
