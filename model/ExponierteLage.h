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

class TExponierteLage : public TModelObject
{
public:
    using TModelObject::TModelObject;

    std::int32_t GetHorizontalerAbstand() const { return LongInt(70001); }
    void SetHorizontalerAbstand(std::int32_t Value) const { SetLongInt(70001, Value); }
    // Length of the downwind slope.
    std::int32_t GetLaengeLee() const { return LongInt(70003); }
    void SetLaengeLee(std::int32_t Value) const { SetLongInt(70003, Value); }
    // Length of the upwind slope.
    std::int32_t GetLaengeLuv() const { return LongInt(70004); }
    void SetLaengeLuv(std::int32_t Value) const { SetLongInt(70004, Value); }
    // Stored as 1 for a cliff and 0 for anything else; only a stored 1 reads as a cliff.
    TExponierteLageTyp GetLageTyp() const { return LongInt(70005) == 1 ? elKlippe : elKuppe; }
    void SetLageTyp(TExponierteLageTyp Value) const { SetLongInt(70005, Value == elKlippe ? 1 : 0); }
    // Orography factor, computed by the exposed-site page.
    double GetTopographieBeiwert() const { return Double(70006); }
    void SetTopographieBeiwert(double Value) const { SetDouble(70006, Value); }
    std::int32_t GetEffektiveHoehe() const { return LongInt(70007); }
    void SetEffektiveHoehe(std::int32_t Value) const { SetLongInt(70007, Value); }
    // The input is complete.
    bool GetIsValid() const { return Boolean(70008); }
    void SetIsValid(bool Value) const { SetBoolean(70008, Value); }
};

// Lengths in millimetres.
class TStockSchraubenList : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TUnterkonstruktionsmaterial GetMaterialUK() const
    {
        return static_cast<TUnterkonstruktionsmaterial>(LowByte(1001));
    }
    void SetMaterialUK(TUnterkonstruktionsmaterial Value) const { SetLongInt(1001, Value & 0x7F); }
    // Thickness of the substructure.
    double GetDickeUK() const { return Double(1002); }
    void SetDickeUK(double Value) const { SetDouble(1002, Value); }
    THolzKlasse GetHolzKlasse() const { return static_cast<THolzKlasse>(LowByte(1003)); }
    void SetHolzKlasse(THolzKlasse Value) const { SetLongInt(1003, Value & 0x7F); }
    double GetEinschraubtiefe() const { return Double(1004); }
    void SetEinschraubtiefe(double Value) const { SetDouble(1004, Value); }
    // Profile sheet material and thickness.
    TProfiltafelmaterial GetMaterialPT() const { return static_cast<TProfiltafelmaterial>(LowByte(1005)); }
    void SetMaterialPT(TProfiltafelmaterial Value) const { SetLongInt(1005, Value & 0x7F); }
    double GetDickePT() const { return Double(1006); }
    void SetDickePT(double Value) const { SetDouble(1006, Value); }
    double GetL1() const { return Double(1007); }
    void SetL1(double Value) const { SetDouble(1007, Value); }
    double GetL2() const { return Double(1008); }
    void SetL2(double Value) const { SetDouble(1008, Value); }
    // Reserved: nothing sets or reads it.
    double GetL3() const { return Double(1009); }
    void SetL3(double Value) const { SetDouble(1009, Value); }
    bool GetUseStockschrauben() const { return Boolean(1010); }
    void SetUseStockschrauben(bool Value) const { SetBoolean(1010, Value); }
    bool GetUseFassadenbauschrauben() const { return Boolean(1011); }
    void SetUseFassadenbauschrauben(bool Value) const { SetBoolean(1011, Value); }
    bool GetUseTrapezSchuh() const { return Boolean(1013); }
    void SetUseTrapezSchuh(bool Value) const { SetBoolean(1013, Value); }
    bool GetUseDirektschiene() const { return Boolean(1014); }
    void SetUseDirektschiene(bool Value) const { SetBoolean(1014, Value); }
    // Dimensions l, s, h and b of the substructure.
    double GetMassL() const { return Double(1015); }
    void SetMassL(double Value) const { SetDouble(1015, Value); }
    double GetMassS() const { return Double(1016); }
    void SetMassS(double Value) const { SetDouble(1016, Value); }
    double GetMassH() const { return Double(1017); }
    void SetMassH(double Value) const { SetDouble(1017, Value); }
    double GetMassB() const { return Double(1018); }
    void SetMassB(double Value) const { SetDouble(1018, Value); }

    // The first missing input (the calculate action sends the planner there); iseNone when
    // nothing is missing.
    TStockSchraubenInvalidElement InvalidElement() const;
    // A new project: hanger bolts on a timber substructure, 34 mm deep, whatever the language.
    void SetStartParameter(TLanguageselect Lang) const;
};
