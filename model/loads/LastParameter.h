#pragma once

// The load parameters of a project: item 80000 "Lastparameter" of the project container, read and
// written through the record class of the project's country. All five classes view the same
// object, so a value written through one view is read through another; the IDs 80005 and 80016 to
// 80019 mean different things in different views. The item's child list holds the roof zones.

#include "GlobaleTypen.h"
#include "LangList.h"
#include "LastTypen.h"
#include "LastenList.h"

// clang-format off
#define TALBRIX_FIELDS_TLastParameterBase(F) \
    /* Altitude of the site above sea level, m. */ \
    F(GelaendehoeheInM, 80002, LongInt) \
    F(PLZ, 80003, Text) \
    /* Snow load on the ground, kN/m². */ \
    F(SchneelastAufDemBoden, 80006, Double) \
    /* Peak velocity pressure, kN/m². */ \
    F(Boeengeschwindigkeitsdruck, 80007, Double) \
    F(SchneeFormbeiwert, 80008, Double) \
    F(SchneeAbminderung, 80009, Double) \
    /* Snow load on the roof per m² of plan (mu times the ground snow load), kN/m²; the calculation \
       turns it onto the slope with SchneeAbminderung, the cosine of the pitch. */ \
    F(SchneeLast, 80010, Double) \
    F(IsExponiert, 80011, Boolean) \
    F(IsSchneeLastValid, 80012, Boolean) \
    F(IsWindLastValid, 80013, Boolean) \
    /* The site lies in the North German lowland, where the exceptional snow load applies. */ \
    F(NorddeutschesTiefland, 80014, Boolean) \
    /* Per m² of plan, as the snow load on the roof. */ \
    F(aussergewoehnlicheLast, 80015, Double) \
    /* Set in files whose snow loads are per m² of plan in every country; earlier files stored them \
       outside Germany with the cosine of the pitch in them already. */ \
    F(SchneeJeGrundflaeche, 80020, Boolean) \
    /* Whether the snow and the wind load were typed or come from their zones, so that a page opens \
       as it was left and never replaces what was typed. */ \
    F(SchneeEingabe, 80021, Enum, TLastEingabe) \
    F(WindEingabe, 80022, Enum, TLastEingabe) \
    /* What the planner typed into a direct-entry field, kept apart from the loads derived from it: \
       the snow load per m² of plan, the peak velocity pressure. Present only once typed. */ \
    F(SchneeLastGetippt, 80023, Double) \
    F(WindLastGetippt, 80024, Double) \
    /* The typed snow load is per m² of roof (on the slope) rather than of plan. */ \
    F(SchneeLastGetipptJeDachflaeche, 80026, Boolean) \
    /* Set in records that keep typed values apart; earlier files told them only by comparison. */ \
    F(GetippteWerteGetrennt, 80025, Boolean) \
    /* The snow load (per m² of plan) and the peak velocity pressure as this planner last wrote \
       them: a planner that knows neither these nor the typed fields changes the loads alone, so a \
       stored load that differs from its mark was typed there. */ \
    F(SchneeLastGeschrieben, 80027, Double) \
    F(WindLastGeschrieben, 80028, Double) \
    /* The typed value of a load read from a file that could not show whether it was typed or left \
       behind by its zone: the load taken is the higher of it and the zone's, until the planner types \
       a value or chooses the zone. */ \
    F(SchneeLastMindestensZone, 80029, Boolean) \
    F(WindLastMindestensZone, 80030, Boolean)
// clang-format on

// What the five views share: site, postal code, snow and wind values and their validity.
class TLastParameterBase : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TLastParameterBase)

    // The roof zones: the item's child list; none when it has none.
    TUDachLasten GetDachbereiche() const;

    // Whether the planner typed the snow or the wind load; a direct-entry field that was never
    // typed into follows the zone.
    bool HatSchneeLastGetippt() const { return Has(idSchneeLastGetippt); }
    bool HatWindLastGetippt() const { return Has(idWindLastGetippt); }
    // Whether the record holds the marks of the loads as this planner wrote them.
    bool HatGeschriebeneLasten() const { return Has(idSchneeLastGeschrieben) && Has(idWindLastGeschrieben); }
    // What the planner typed on a load page: the snow load per m² of plan, the peak velocity
    // pressure. A value typed is taken as it is, never raised to its zone's.
    void SchneeLastTippen(double Wert) const;
    void WindLastTippen(double Wert) const;
    // The radio of a load: direct entry, or the zone, which drops a typed value.
    void SetSchneeDirekt(bool Direkt) const;
    void SetWindDirekt(bool Direkt) const;

    // The snow load per m² of the roof's slope that the calculation takes: the roof snow load
    // times the cosine of the pitch; 0 while no cosine is known.
    double SchneeLastAufDachflaeche() const;
    // The exceptional snow load likewise.
    double AussergewoehnlicheLastAufDachflaeche() const;
    // A record read from a file that lacks SchneeJeGrundflaeche: outside Germany (MitKosinus) the
    // stored roof and exceptional snow loads carry the cosine of the pitch, which is taken out, so
    // that the calculation counts it once. Marks the record as converted.
    void SchneeAufGrundflaecheUmrechnen(bool MitKosinus) const;

protected:
    bool Has(std::int32_t ID) const { return Object() && Object()->FindShortProperty(ID); }
    void Remove(std::int32_t ID) const;
    // An enumeration's ordinal (low seven bits).
    void SetEnum(std::int32_t ID, std::uint8_t Value) const;
    // Writers of the IDs whose kind differs between the views: a value of another kind stored
    // through another view is replaced, so that the write is never lost.
    void SetOwnLongInt(std::int32_t ID, std::int32_t Value) const;
    void SetOwnText(std::int32_t ID, const QString& Value) const;
    void SetOwnDouble(std::int32_t ID, double Value) const;
    // Reset of every view before the project's country changes: altitude, zones, postal code,
    // lowland flag, the computed values, the flags and the roof zones. The IDs 80016 to 80019 are
    // removed: each country reads them with a meaning of its own (input mode, terrain category,
    // address, distance to the coast, snow exposure, map velocity), so none is carried over.
    void ResetShared() const;
    // Wind valid above 0; snow valid above 0, or at 0 when ZeroSnowValid (a roof too steep to
    // hold snow in a zone that was chosen).
    void ValidateLoads(bool ZeroSnowValid) const;
};

// clang-format off
#define TALBRIX_FIELDS_TLastParameter(F) \
    F(WLZ, 80005, Own, LongInt) \
    F(SLZ, 80004, Own, LongInt) \
    F(EingabeTyp, 80016, Own, LongInt) \
    F(Adresse, 80017, Own, Text)
// clang-format on

// Germany.
class TLastParameter : public TLastParameterBase
{
public:
    using TLastParameterBase::TLastParameterBase;

    TALBRIX_RECORD_FIELDS(TLastParameter)

    // Zones 1 ... 8 are stored as such, anything else as none.
    TWLZ_D GetWLZ() const { return static_cast<TWLZ_D>(LowByte(idWLZ)); }
    void SetWLZ(TWLZ_D Value) const;
    // Zones 1 ... 5 are stored as such, anything else as none.
    TSLZ_D GetSLZ() const { return static_cast<TSLZ_D>(LowByte(idSLZ)); }
    void SetSLZ(TSLZ_D Value) const;
    // Modes 1 ... 3 are stored as such, anything else as wtCustom.
    TLastEingabeTyp GetEingabeTyp() const { return static_cast<TLastEingabeTyp>(LowByte(idEingabeTyp)); }
    void SetEingabeTyp(TLastEingabeTyp Value) const;
    // Address of the site found by the map query.
    QString GetAdresse() const { return Text(idAdresse); }
    void SetAdresse(const QString& Value) const { SetOwnText(idAdresse, Value); }

    // Clears the inputs and results before the project's country changes.
    void Reset() const { ResetShared(); }
    void Validate() const { ValidateLoads(false); }
    // The national annex raises the velocity pressure of sites above 800 m by (0.2 + H/1000); 1
    // below.
    static double HoehenfaktorWind(std::int32_t GelaendehoeheInM);
    // A new project starts with input by postal code, whatever the language.
    void SetStartParameter(TLanguageselect Lang) const;
};

// clang-format off
#define TALBRIX_FIELDS_TLastParameterESP(F) \
    F(WLZ, 80005, Enum, TWLZ_E) \
    F(SLZ, 80004, Enum, TSLZ_E) \
    F(EingabeTyp, 80016, Enum, TLastEingabeTyp) \
    F(Gelaendekategorie, 80017, Enum, TGelaendeESP)
// clang-format on

// Spain.
class TLastParameterESP : public TLastParameterBase
{
public:
    using TLastParameterBase::TLastParameterBase;

    TALBRIX_RECORD_FIELDS(TLastParameterESP)

    void Reset() const { ResetShared(); }
    void Validate() const { ValidateLoads(false); }
};

// clang-format off
#define TALBRIX_FIELDS_TLastParameterFRA(F) \
    F(WLZ, 80005, Enum, TWLZ_F) \
    F(SLZ, 80004, Enum, TSLZ_F) \
    F(Gelaendekategorie, 80016, Enum, TGelaendeFRA)
// clang-format on

// France.
class TLastParameterFRA : public TLastParameterBase
{
public:
    using TLastParameterBase::TLastParameterBase;

    TALBRIX_RECORD_FIELDS(TLastParameterFRA)

    void Reset() const { ResetShared(); }
    // A snow load of 0 counts as valid once a snow region is chosen: above 60 degrees no snow lies
    // on the roof. Without a region nothing was computed.
    void Validate() const { ValidateLoads(GetSLZ() != FszNone); }
};

// clang-format off
#define TALBRIX_FIELDS_TLastParameterITA(F) \
    F(WLZ, 80005, Enum, TWLZ_I) \
    F(SLZ, 80004, Enum, TSLZ_I) \
    F(Gelaendekategorie, 80016, Enum, TGelaendeITA) \
    F(AbstandZurKueste, 80017, Own, LongInt) \
    /* Snow exposure class. */ \
    F(Umgebung, 80018, Enum, TUmgebungSchnee_I)
// clang-format on

// Italy.
class TLastParameterITA : public TLastParameterBase
{
public:
    using TLastParameterBase::TLastParameterBase;

    TALBRIX_RECORD_FIELDS(TLastParameterITA)

    // Distance of the site to the coast, m.
    std::int32_t GetAbstandZurKueste() const { return LongInt(idAbstandZurKueste); }
    void SetAbstandZurKueste(std::int32_t Value) const { SetOwnLongInt(80017, Value); }

    void Reset() const { ResetShared(); }
    void Validate() const { ValidateLoads(false); }
};

// clang-format off
#define TALBRIX_FIELDS_TLastParameterUK(F) \
    F(SLZ, 80004, Enum, TSLZ_UK) \
    F(Gelaendekategorie, 80017, Enum, TGelaendeUK) \
    F(AbstandZurKueste, 80018, Own, LongInt) \
    F(VbMap, 80019, Own, Double)
// clang-format on

// United Kingdom: no wind zone; the basic wind velocity comes from the national wind map.
class TLastParameterUK : public TLastParameterBase
{
public:
    using TLastParameterBase::TLastParameterBase;

    TALBRIX_RECORD_FIELDS(TLastParameterUK)

    // Distance of the site to the coast, m.
    std::int32_t GetAbstandZurKueste() const { return LongInt(idAbstandZurKueste); }
    void SetAbstandZurKueste(std::int32_t Value) const { SetOwnLongInt(80018, Value); }
    // Basic wind velocity read from the wind map, m/s.
    double GetVbMap() const { return Double(idVbMap); }
    void SetVbMap(double Value) const { SetOwnDouble(80019, Value); }

    void Reset() const { ResetShared(); }
    void Validate() const { ValidateLoads(false); }
};
