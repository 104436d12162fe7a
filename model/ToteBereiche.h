#pragma once

// Obstacles (dead areas) that the planner draws on the roof, and the tests that keep modules and
// rails off them.

#include "PlanungsElemente.h"

enum TToterBereichsTyp : std::uint8_t
{
    tbLotSenk,
    tbSenkDach,
    tbGaube,
    tbFenster,
    tbSchornstein,
};

class TToterBereich : public TModelObject
{
public:
    using TModelObject::TModelObject;

    // Upper left resp. lower right corner.
    TPoint3D GetP1() const { return Point(5002); }
    void SetP1(const TPoint3D& Value) const { SetPoint(5002, Value); }
    TPoint3D GetP2() const { return Point(5005); }
    void SetP2(const TPoint3D& Value) const { SetPoint(5005, Value); }
    TToterBereichsTyp GetTyp() const { return static_cast<TToterBereichsTyp>(LowByte(5022)); }
    // Kinds beyond the chimney store tbLotSenk.
    void SetTyp(TToterBereichsTyp Value) const
    {
        SetLongInt(5022, Value <= tbSchornstein ? Value : tbLotSenk);
    }
    double GetAufbauhoehe() const { return Double(5063); }
    void SetAufbauhoehe(double Value) const { SetDouble(5063, Value); }
    double GetBreiteUnten() const { return Double(5069); }
    void SetBreiteUnten(double Value) const { SetDouble(5069, Value); }
};

class TToteBereiche : public TModelList
{
public:
    using TModelList::TModelList;

    TToterBereich Insert(const TPoint3D& P1, const TPoint3D& P2, TToterBereichsTyp Typ,
                         double Aufbauhoehe) const;
    TToterBereich getTotenBereich(int Index) const { return TToterBereich(ItemAt(Index)); }
    // The last obstacle; none for an empty list.
    TToterBereich Last() const;
    // Whether the module with its upper left corner at Modulkoord overlaps an obstacle; Winkel is the
    // roof pitch in degrees.
    bool IntersectWithModul(const TPoint3D& Modulkoord, const TModultyp& Modultyp, double Winkel,
                            TModulAusrichtung Modulausrichtung) const;
    // Whether the 40 mm band of the rail from P1 to P2 overlaps an obstacle; Winkel is the cosine of
    // the roof pitch.
    bool IntersectWithRail(const TPoint3D& P1, const TPoint3D& P2, TSchienenAusrichtung Ausrichtung,
                           double Winkel) const;
};
