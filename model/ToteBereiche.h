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

// clang-format off
#define TALBRIX_FIELDS_TToterBereich(F) \
    /* Upper left resp. lower right corner. */ \
    F(P1, 5002, Point) \
    F(P2, 5005, Point) \
    F(Typ, 5022, Own, LongInt) \
    F(Aufbauhoehe, 5063, Double) \
    F(BreiteUnten, 5069, Double)
// clang-format on

class TToterBereich : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TToterBereich)

    TToterBereichsTyp GetTyp() const { return static_cast<TToterBereichsTyp>(LowByte(idTyp)); }
    // Kinds beyond the chimney store tbLotSenk.
    void SetTyp(TToterBereichsTyp Value) const
    {
        SetLongInt(idTyp, Value <= tbSchornstein ? Value : tbLotSenk);
    }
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
