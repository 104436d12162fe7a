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

class TUBereich : public TModelObject
{
public:
    using TModelObject::TModelObject;

    QString GetBezeichnung() const { return Text(10001); }
    void SetBezeichnung(const QString& Value) const { SetText(10001, Value); }
    double GetmaxCpe() const { return Double(10002); }
    void SetmaxCpe(double Value) const { SetDouble(10002, Value); }
    double GetMaxGebrauchstauglichkeitsWert_Druck_Lot() const { return Double(10003); }
    void SetMaxGebrauchstauglichkeitsWert_Druck_Lot(double Value) const { SetDouble(10003, Value); }
    double GetMaxGebrauchstauglichkeitsWert_Druck_Par() const { return Double(10004); }
    void SetMaxGebrauchstauglichkeitsWert_Druck_Par(double Value) const { SetDouble(10004, Value); }
    double GetMaxGebrauchstauglichkeitsWert_Sog_Lot() const { return Double(10005); }
    void SetMaxGebrauchstauglichkeitsWert_Sog_Lot(double Value) const { SetDouble(10005, Value); }
    double GetMaxGebrauchstauglichkeitsWert_Sog_Par() const { return Double(10006); }
    void SetMaxGebrauchstauglichkeitsWert_Sog_Par(double Value) const { SetDouble(10006, Value); }
    double GetMaxTragsicherheitsWert_Druck_Lot() const { return Double(10007); }
    void SetMaxTragsicherheitsWert_Druck_Lot(double Value) const { SetDouble(10007, Value); }
    double GetMaxTragsicherheitsWert_Druck_Par() const { return Double(10008); }
    void SetMaxTragsicherheitsWert_Druck_Par(double Value) const { SetDouble(10008, Value); }
    double GetMaxTragsicherheitsWert_Sog_Lot() const { return Double(10009); }
    void SetMaxTragsicherheitsWert_Sog_Lot(double Value) const { SetDouble(10009, Value); }
    double GetMaxTragsicherheitsWert_Sog_Par() const { return Double(10010); }
    void SetMaxTragsicherheitsWert_Sog_Par(double Value) const { SetDouble(10010, Value); }
    double GetminCpe() const { return Double(10011); }
    void SetminCpe(double Value) const { SetDouble(10011, Value); }
    double GetWinddruck() const { return Double(10013); }
    void SetWinddruck(double Value) const { SetDouble(10013, Value); }
    double GetWindsog() const { return Double(10014); }
    void SetWindsog(double Value) const { SetDouble(10014, Value); }
    double GetMaxGebrauchstauglichkeitsWert_Druck_Lot_Lage2() const { return Double(10016); }
    void SetMaxGebrauchstauglichkeitsWert_Druck_Lot_Lage2(double Value) const { SetDouble(10016, Value); }
    double GetMaxGebrauchstauglichkeitsWert_Druck_Par_Lage2() const { return Double(10017); }
    void SetMaxGebrauchstauglichkeitsWert_Druck_Par_Lage2(double Value) const { SetDouble(10017, Value); }
    double GetMaxGebrauchstauglichkeitsWert_Sog_Lot_Lage2() const { return Double(10018); }
    void SetMaxGebrauchstauglichkeitsWert_Sog_Lot_Lage2(double Value) const { SetDouble(10018, Value); }
    double GetMaxGebrauchstauglichkeitsWert_Sog_Par_Lage2() const { return Double(10019); }
    void SetMaxGebrauchstauglichkeitsWert_Sog_Par_Lage2(double Value) const { SetDouble(10019, Value); }
    double GetMaxTragsicherheitsWert_Druck_Lot_Lage2() const { return Double(10020); }
    void SetMaxTragsicherheitsWert_Druck_Lot_Lage2(double Value) const { SetDouble(10020, Value); }
    double GetMaxTragsicherheitsWert_Druck_Par_Lage2() const { return Double(10021); }
    void SetMaxTragsicherheitsWert_Druck_Par_Lage2(double Value) const { SetDouble(10021, Value); }
    double GetMaxTragsicherheitsWert_Sog_Lot_Lage2() const { return Double(10022); }
    void SetMaxTragsicherheitsWert_Sog_Lot_Lage2(double Value) const { SetDouble(10022, Value); }
    double GetMaxTragsicherheitsWert_Sog_Par_Lage2() const { return Double(10023); }
    void SetMaxTragsicherheitsWert_Sog_Par_Lage2(double Value) const { SetDouble(10023, Value); }
    // Stored kinds 1 ... 13 read as such, anything else as ddnoneBereich; larger values are not stored.
    TDachBereichDescription GetDescription() const;
    void SetDescription(TDachBereichDescription Value) const;
    // Where the zone's label is placed.
    TPoint3D GetCenterPoint() const { return Point(10024); }
    void SetCenterPoint(const TPoint3D& Value) const { SetPoint(10024, Value); }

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

// A zone with the proof results of one configuration.
class TKonfBereich : public TUBereich
{
public:
    using TUBereich::TUBereich;

    double GetHakenAuslastung() const { return Double(10058); }
    void SetHakenAuslastung(double Value) const { SetDouble(10058, Value); }
    std::int32_t GetHakenAbstand_ltHaken() const { return LongInt(10059); }
    void SetHakenAbstand_ltHaken(std::int32_t Value) const { SetLongInt(10059, Value); }
    std::int32_t GetHakenAbstand_ltSchiene() const { return LongInt(10060); }
    void SetHakenAbstand_ltSchiene(std::int32_t Value) const { SetLongInt(10060, Value); }
    double GetSchienenAuslastung() const { return Double(10061); }
    void SetSchienenAuslastung(double Value) const { SetDouble(10061, Value); }
    std::int32_t GetHakenAbstand_ltDurchbiegung() const { return LongInt(10062); }
    void SetHakenAbstand_ltDurchbiegung(std::int32_t Value) const { SetLongInt(10062, Value); }
    double GetKreuzSchienenAuslastung() const { return Double(10065); }
    void SetKreuzSchienenAuslastung(double Value) const { SetDouble(10065, Value); }
    std::int32_t GetXStoneAbstand_ltXStone() const { return LongInt(10066); }
    void SetXStoneAbstand_ltXStone(std::int32_t Value) const { SetLongInt(10066, Value); }
    std::int32_t GetXStoneAbstand_ltSchiene() const { return LongInt(10067); }
    void SetXStoneAbstand_ltSchiene(std::int32_t Value) const { SetLongInt(10067, Value); }
    std::int32_t GetXStoneAbstand_ltDurchbiegung() const { return LongInt(10068); }
    void SetXStoneAbstand_ltDurchbiegung(std::int32_t Value) const { SetLongInt(10068, Value); }
    double GetMaxKragArmRail() const { return Double(10075); }
    void SetMaxKragArmRail(double Value) const { SetDouble(10075, Value); }
    double GetSchienenAuslastungDurchbiegung() const { return Double(10081); }
    void SetSchienenAuslastungDurchbiegung(double Value) const { SetDouble(10081, Value); }
    double GetSchienenAuslastungKragArm() const { return Double(10082); }
    void SetSchienenAuslastungKragArm(double Value) const { SetDouble(10082, Value); }
    double GetKreuzSchienenAuslastungDurchbiegung() const { return Double(10083); }
    void SetKreuzSchienenAuslastungDurchbiegung(double Value) const { SetDouble(10083, Value); }
    double GetXStoneAuslastung() const { return Double(10084); }
    void SetXStoneAuslastung(double Value) const { SetDouble(10084, Value); }
    double GetKreuzSchienenAuslastungKragArm() const { return Double(10085); }
    void SetKreuzSchienenAuslastungKragArm(double Value) const { SetDouble(10085, Value); }
    double GetMaxKragArmXRail() const { return Double(10086); }
    void SetMaxKragArmXRail(double Value) const { SetDouble(10086, Value); }
    double GetHakenKraftParallel() const { return Double(10177); }
    void SetHakenKraftParallel(double Value) const { SetDouble(10177, Value); }
    double GetHakenKraftSenkDruck() const { return Double(10178); }
    void SetHakenKraftSenkDruck(double Value) const { SetDouble(10178, Value); }
    double GetHakenKraftSenkSog() const { return Double(10179); }
    void SetHakenKraftSenkSog(double Value) const { SetDouble(10179, Value); }
    bool GetBefestigerValid() const { return Boolean(5024); }
    void SetBefestigerValid(bool Value) const { SetBoolean(5024, Value); }
    bool GetSchieneValid() const { return Boolean(5025); }
    void SetSchieneValid(bool Value) const { SetBoolean(5025, Value); }
    bool GetDurchbiegungValid() const { return Boolean(5026); }
    void SetDurchbiegungValid(bool Value) const { SetBoolean(5026, Value); }
    bool GetKragarmValid() const { return Boolean(5027); }
    void SetKragarmValid(bool Value) const { SetBoolean(5027, Value); }
    double GetScrewAuslastungAbscheren() const { return Double(5038); }
    void SetScrewAuslastungAbscheren(double Value) const { SetDouble(5038, Value); }
    double GetScrewAuslastungHerausziehen() const { return Double(5039); }
    void SetScrewAuslastungHerausziehen(double Value) const { SetDouble(5039, Value); }
    double GetScrewAuslastungAbscherenundHerausziehen() const { return Double(5040); }
    void SetScrewAuslastungAbscherenundHerausziehen(double Value) const { SetDouble(5040, Value); }
    double GetCurrentKragArmlaenge() const { return Double(5048); }
    void SetCurrentKragArmlaenge(double Value) const { SetDouble(5048, Value); }
    bool GetIsBereichUsed() const { return Boolean(5049); }
    void SetIsBereichUsed(bool Value) const { SetBoolean(5049, Value); }
    double GetCurrentKragArmXLaenge() const { return Double(5050); }
    void SetCurrentKragArmXLaenge(double Value) const { SetDouble(5050, Value); }
    bool GetKragarmXValid() const { return Boolean(5051); }
    void SetKragarmXValid(bool Value) const { SetBoolean(5051, Value); }
    // Rails carrying one module row in the zone; 2 when never stored.
    std::int32_t GetAnzahlModultrageschienen() const;
    void SetAnzahlModultrageschienen(std::int32_t Value) const { SetLongInt(5084, Value); }

    // Sets the five validity flags from the utilisations (exactly 1.0 passes).
    void Validate() const;
    // All five validity flags are set.
    bool FlagsValid() const;
    // Cross rails, cross connectors and screws are not over-utilised; no flag records these.
    bool WeitereAuslastungenZulaessig() const;
};

// The zone results of a configuration (its child 1 "Bereiche").
class TKonfDachlasten : public TUDachLasten
{
public:
    using TUDachLasten::TUDachLasten;
    TKonfBereich getBereich(int Index) const { return TKonfBereich(ItemAt(Index)); }
};
