#pragma once

// Module rails and cross rails: a rail collection (planning child 5012 or 5014) holds rails, each
// with its end points and its lists of fasteners, clamps, end clamps and expansion gaps.

#include "PlanungsElemente.h"

#include <utility>

// clang-format off
#define TALBRIX_FIELDS_TSchiene(F) \
    /* Cantilever beyond the last fastener at the P1 end resp. the P2 end. */ \
    F(KragArmLinks, 5016, Double) \
    F(KragArmRechts, 5017, Double) \
    /* The cutting of the rail into article pieces, comma-separated. */ \
    F(Zerlegung, 5032, Text) \
    F(IstDritteModulschiene, 5080, Boolean)
// clang-format on

class TSchiene : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TSchiene)

    // The rail's end points P1, P2.
    TKoord GetSchienenKoords() const { return TKoord(Child(PlanungsTyp::Schienenkoords)); }
    // Fastener (roof hook or hanger bolt) positions; none when the child is missing.
    THakenKoords GetBefestigerKoords() const
    {
        return THakenKoords(ChildListOf(PlanungsTyp::Hakenkoords, false));
    }
    TModuleClampKoords GetModuleClampKoords() const
    {
        return TModuleClampKoords(ChildListOf(PlanungsTyp::ClampKoords, false));
    }
    TModuleEndClampKoords GetModuleEndClampKoords() const
    {
        return TModuleEndClampKoords(ChildListOf(PlanungsTyp::EndClampKoords, false));
    }
    // Gaps of expansion joints on the rail; the child is created when missing.
    TLueckenKoords GetDehnungslueckenKoords() const;

    double Laenge() const;
    bool IsHorizontal() const;
    bool IsVertikal() const;
    TSchienenAusrichtung Schienenausrichtung() const { return IsVertikal() ? sarVertikal : sarHorizontal; }
};

class TSchienen : public TModelObject
{
public:
    using TModelObject::TModelObject;

    // The children of every rail in their order: the end points (with a value list), then the
    // lists of fasteners, clamps, end clamps and expansion gaps.
    struct TKind
    {
        std::int32_t TypID;
        const char* Name;
    };
    static constexpr TKind Kinder[] = {
        {PlanungsTyp::Schienenkoords, "Schienenkoords"}, {PlanungsTyp::Hakenkoords, "Hakenkoords"},
        {PlanungsTyp::ClampKoords, "ClampKoords"},       {PlanungsTyp::EndClampKoords, "EndClampKoords"},
        {PlanungsTyp::LueckenKoords, "LueckenKoords"},
    };

    // Appends a rail with its five children; a vertical rail (x equal within 0.1) gets its upper end
    // as P1, any other rail its left end.
    TSchiene Insert(const TPoint3D& P1, const TPoint3D& P2, bool IstDritteModulschiene) const;
    // Appends to Rails a rail under ID, ID2 as Insert lays it; during a layout run a rail the run
    // cleared serves, made as new.
    static TSchiene Lege(TUniversalList* Rails, std::int32_t ID, std::uint8_t ID2, const TPoint3D& P1,
                         const TPoint3D& P2, bool IstDritteModulschiene);
    // Gives a new rail item (type 5013) its five children and its ends in order, as Insert does.
    static TSchiene Ausstatten(TUniversalObject* Rail, const TPoint3D& P1, const TPoint3D& P2,
                               bool IstDritteModulschiene);
    // The ends in the order a rail stores them (see Insert).
    static std::pair<TPoint3D, TPoint3D> Geordnet(const TPoint3D& P1, const TPoint3D& P2);
    TSchiene getSchiene(int Index) const;
    int Count() const;
    void Clear() const;
    // Smallest resp. largest x of both ends of all rails.
    double Left() const;
    double Right() const;
    // Neighbour searches over rails ordered by falling coordinate (P1.y resp. P1.x); -1.0 when no
    // neighbour pair brackets the value.
    double getNextHorizontal(double currentY) const;
    double getPrevHorizontal(double currentY) const;
    double getNextVertical(double currentX) const;
    double getPrevVertical(double currentX) const;

private:
    // Writes the ends and the kind of a rail that has its children.
    static TSchiene Belege(TUniversalObject* Rail, const TPoint3D& P1, const TPoint3D& P2,
                           bool IstDritteModulschiene);
    TUniversalList* Rails() const { return Object() ? Object()->ChildList() : nullptr; }
    double Coordinate(int Index, bool Vertical) const;
    template <class Test> double Neighbour(bool Vertical, const Test& Answer) const;
};
