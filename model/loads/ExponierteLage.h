#pragma once

// Two small records of the project container: the exposed site (item 70000), a hill or cliff near
// the building that raises the wind load, and the hanger-bolt parameters (item 130000), the
// substructure into which hanger bolts or facade screws are driven. The hanger-bolt IDs 1001 to
// 1018 are the same numbers as the house parameters'; they belong to another object.

#include "GlobaleTypen.h"
#include "LangList.h"
#include "ModelViews.h"

enum TExponierteLageTyp : std::uint8_t
{
    elKuppe,  // hill or ridge
    elKlippe, // cliff or escarpment
};

// clang-format off
#define TALBRIX_FIELDS_TExponierteLage(F) \
    F(HorizontalerAbstand, 70001, LongInt) \
    /* Length of the downwind slope. */ \
    F(LaengeLee, 70003, LongInt) \
    /* Length of the upwind slope. */ \
    F(LaengeLuv, 70004, LongInt) \
    F(LageTyp, 70005, Own, LongInt) \
    /* Orography factor, computed by the exposed-site page. */ \
    F(TopographieBeiwert, 70006, Double) \
    F(EffektiveHoehe, 70007, LongInt) \
    /* The input is complete. */ \
    F(IsValid, 70008, Boolean)
// clang-format on

class TExponierteLage : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TExponierteLage)

    // Stored as 1 for a cliff and 0 for anything else; only a stored 1 reads as a cliff.
    TExponierteLageTyp GetLageTyp() const { return LongInt(idLageTyp) == 1 ? elKlippe : elKuppe; }
    void SetLageTyp(TExponierteLageTyp Value) const { SetLongInt(idLageTyp, Value == elKlippe ? 1 : 0); }
};

// clang-format off
#define TALBRIX_FIELDS_TStockSchraubenList(F) \
    F(MaterialUK, 1001, Enum, TUnterkonstruktionsmaterial) \
    /* Thickness of the substructure. */ \
    F(DickeUK, 1002, Double) \
    F(HolzKlasse, 1003, Enum, THolzKlasse) \
    F(Einschraubtiefe, 1004, Double) \
    /* Profile sheet material and thickness. */ \
    F(MaterialPT, 1005, Enum, TProfiltafelmaterial) \
    F(DickePT, 1006, Double) \
    F(L1, 1007, Double) \
    F(L2, 1008, Double) \
    /* Reserved: nothing sets or reads it. */ \
    F(L3, 1009, Double) \
    F(UseStockschrauben, 1010, Boolean) \
    F(UseFassadenbauschrauben, 1011, Boolean) \
    F(UseTrapezSchuh, 1013, Boolean) \
    F(UseDirektschiene, 1014, Boolean) \
    /* Dimensions l, s, h and b of the substructure. */ \
    F(MassL, 1015, Double) \
    F(MassS, 1016, Double) \
    F(MassH, 1017, Double) \
    F(MassB, 1018, Double)
// clang-format on

// Lengths in millimetres.
class TStockSchraubenList : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TStockSchraubenList)

    // The first missing input (the calculate action sends the planner there); iseNone when
    // nothing is missing.
    TStockSchraubenInvalidElement InvalidElement() const;
    // A new project: hanger bolts on a timber substructure, 34 mm deep, whatever the language.
    void SetStartParameter(TLanguageselect Lang) const;
};
