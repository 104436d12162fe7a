#pragma once

// Roof load zones and the zone results of a configuration. A zone carries its outline, its
// pressure coefficients and the largest load values of its proofs; a zone result adds the proof
// results of one configuration (spacings, utilisations, cantilevers, forces, validity flags).

#include "GlobaleTypen.h"
#include "ModelViews.h"

namespace LastenList {

// The outline of a zone: points under the property IDs 1, 2 and 3 (x, y, z). The calculation has
// an outline class of the same name; this one is the stored form.
class TPunktList : public TModelList
{
public:
    using TModelList::TModelList;
    // Appends a point whose ID is free in the whole tree the outline belongs to.
    void addPunkt(double x, double y, double z) const;
    // The point of item Index; a bad index is reported and gives the zero point.
    TPoint3D getPunkt(int Index) const;
};

} // namespace LastenList

// clang-format off
#define TALBRIX_FIELDS_TUBereich(F) \
    F(Bezeichnung, 10001, Text) \
    F(maxCpe, 10002, Double) \
    F(MaxGebrauchstauglichkeitsWert_Druck_Lot, 10003, Double) \
    F(MaxGebrauchstauglichkeitsWert_Druck_Par, 10004, Double) \
    F(MaxGebrauchstauglichkeitsWert_Sog_Lot, 10005, Double) \
    F(MaxGebrauchstauglichkeitsWert_Sog_Par, 10006, Double) \
    F(MaxTragsicherheitsWert_Druck_Lot, 10007, Double) \
    F(MaxTragsicherheitsWert_Druck_Par, 10008, Double) \
    F(MaxTragsicherheitsWert_Sog_Lot, 10009, Double) \
    F(MaxTragsicherheitsWert_Sog_Par, 10010, Double) \
    F(minCpe, 10011, Double) \
    F(Winddruck, 10013, Double) \
    F(Windsog, 10014, Double) \
    F(Description, 10015, Own, LongInt) \
    F(MaxGebrauchstauglichkeitsWert_Druck_Lot_Lage2, 10016, Double) \
    F(MaxGebrauchstauglichkeitsWert_Druck_Par_Lage2, 10017, Double) \
    F(MaxGebrauchstauglichkeitsWert_Sog_Lot_Lage2, 10018, Double) \
    F(MaxGebrauchstauglichkeitsWert_Sog_Par_Lage2, 10019, Double) \
    F(MaxTragsicherheitsWert_Druck_Lot_Lage2, 10020, Double) \
    F(MaxTragsicherheitsWert_Druck_Par_Lage2, 10021, Double) \
    F(MaxTragsicherheitsWert_Sog_Lot_Lage2, 10022, Double) \
    F(MaxTragsicherheitsWert_Sog_Par_Lage2, 10023, Double) \
    /* Where the zone's label is placed. */ \
    F(CenterPoint, 10024, Point)
// clang-format on

class TUBereich : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TUBereich)

    // Stored kinds 1 ... 13 read as such, anything else as ddnoneBereich; larger values are not stored.
    TDachBereichDescription GetDescription() const;
    void SetDescription(TDachBereichDescription Value) const;

    // The zone's own child list; none when it has no child list.
    LastenList::TPunktList getPunktListe() const
    {
        return LastenList::TPunktList(Object() ? Object()->ChildList() : nullptr);
    }
};

// A list of zones: the child list of the project's load record.
class TUDachLasten : public TModelList
{
public:
    using TModelList::TModelList;
    // Appends a zone whose ID is free in the whole tree, so IDs stay unique over a whole package.
    TUBereich addBereich() const;
    TUBereich getBereich(int Index) const { return TUBereich(ItemAt(Index)); }
};

// clang-format off
#define TALBRIX_FIELDS_TKonfBereich(F) \
    F(HakenAuslastung, 10058, Double) \
    F(HakenAbstand_ltHaken, 10059, LongInt) \
    F(HakenAbstand_ltSchiene, 10060, LongInt) \
    F(SchienenAuslastung, 10061, Double) \
    F(HakenAbstand_ltDurchbiegung, 10062, LongInt) \
    F(KreuzSchienenAuslastung, 10065, Double) \
    F(XStoneAbstand_ltXStone, 10066, LongInt) \
    F(XStoneAbstand_ltSchiene, 10067, LongInt) \
    F(XStoneAbstand_ltDurchbiegung, 10068, LongInt) \
    F(MaxKragArmRail, 10075, Double) \
    F(SchienenAuslastungDurchbiegung, 10081, Double) \
    F(SchienenAuslastungKragArm, 10082, Double) \
    F(KreuzSchienenAuslastungDurchbiegung, 10083, Double) \
    F(XStoneAuslastung, 10084, Double) \
    F(KreuzSchienenAuslastungKragArm, 10085, Double) \
    F(MaxKragArmXRail, 10086, Double) \
    F(HakenKraftParallel, 10177, Double) \
    F(HakenKraftSenkDruck, 10178, Double) \
    F(HakenKraftSenkSog, 10179, Double) \
    F(BefestigerValid, 5024, Boolean) \
    F(SchieneValid, 5025, Boolean) \
    F(DurchbiegungValid, 5026, Boolean) \
    F(KragarmValid, 5027, Boolean) \
    F(ScrewAuslastungAbscheren, 5038, Double) \
    F(ScrewAuslastungHerausziehen, 5039, Double) \
    F(ScrewAuslastungAbscherenundHerausziehen, 5040, Double) \
    F(CurrentKragArmlaenge, 5048, Double) \
    F(IsBereichUsed, 5049, Boolean) \
    F(CurrentKragArmXLaenge, 5050, Double) \
    F(KragarmXValid, 5051, Boolean) \
    F(AnzahlModultrageschienen, 5084, Own, LongInt) \
    /* The span (mm) next to the overhang that the zone's overhang proof took, for the module rail */ \
    /* and for the cross rail: the overhang the completion lays is proved again with it. */ \
    F(KragArmSpannweiteRail, 10201, Double) \
    F(KragArmSpannweiteXRail, 10202, Double) \
    /* The cross rail's proof step of a two-layer system: its support spacing (mm; the zone's */ \
    /* fastener spacing counts are counts of it), the factor on the zone's design values and */ \
    /* whether it took the perpendicular loads only. The report's statics prove with them again. */ \
    F(NachweisAbstandXRail, 10211, Double) \
    F(NachweisLastfaktorXRail, 10212, Double) \
    F(NachweisNurLotXRail, 10213, Boolean) \
    /* The module rail's support spacing (mm) in the cross connectors' proof step of a two-layer */ \
    /* system: the zone's cross connector spacing counts are counts of it. */ \
    F(NachweisAbstandRail, 10218, Double)
// clang-format on

// A zone with the proof results of one configuration.
class TKonfBereich : public TUBereich
{
public:
    using TUBereich::TUBereich;

    TALBRIX_RECORD_FIELDS(TKonfBereich)

    // Rails carrying one module row in the zone; 2 when never stored.
    std::int32_t GetAnzahlModultrageschienen() const;
    void SetAnzahlModultrageschienen(std::int32_t Value) const
    {
        SetLongInt(idAnzahlModultrageschienen, Value);
    }

    // Sets the five validity flags from the utilisations (exactly 1.0 passes).
    void Validate() const;
    // All five validity flags are set.
    bool FlagsValid() const;
    // Cross rails, cross connectors and screws are not over-utilised; no flag records these.
    bool WeitereAuslastungenZulaessig() const;
    // The proved spacing of the fasteners, and of the cross connectors, as a count of the spacing
    // their proof step took: the smallest of the three counts of the proof, at least 1.
    std::int32_t BefestigerSchritte() const;
    std::int32_t KreuzverbinderSchritte() const;
};

// The zone results of a configuration (its child 1 "Bereiche").
class TKonfDachlasten : public TUDachLasten
{
public:
    using TUDachLasten::TUDachLasten;
    TKonfBereich getBereich(int Index) const { return TKonfBereich(ItemAt(Index)); }
};
