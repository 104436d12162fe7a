/*
 * Builds the number properties from three layers: a traits struct per stored type, abstract bases
 * that speak 32-bit integers or doubles, and templates that join the two. A definition carries
 * value, minimum and maximum, and its setters keep the value between them; a short value carries
 * the number alone and looks up the range in its definition when it is set. Numbers arriving
 * through the integer or double interface pass the conversion range first, then are cast to the
 * stored type, then go through the typed setter. Loading and the copying of short values write the
 * fields directly, without these checks.
 */
#pragma once

// The numeric property kinds: byte, small integer, long integer, cardinal, single, double and money,
// each as definition (value, minimum, maximum, unit and format IDs) and as short value checked
// against its definition's range. The date and time kinds share the bases (PropertyDateTime.h).

#include "PropertyObject.h"

#include <cmath>
#include <cstdint>
#include <limits>

// ---------------------------------------------------------------------------------------------
// Value traits: the stored type, its initial range, conversions and its text.

namespace UniObject::Num {
// Traits contract used by the templates below: InitMin and InitMax are the range a new definition
// starts with, while InConvRange tells whether a number may be cast to Value at all. HasConvRange
// is read by DoSetAllValues only; the single setters call InConvRange directly.
struct ByteTraits
{
    using Value = std::uint8_t;
    static constexpr TPropertyKind Kind = pkByte;
    static constexpr Value InitMin = 0;
    static constexpr Value InitMax = 255;
    static constexpr bool HasConvRange = true;
    // Must hold before FromDouble, because casting a double outside the target type's range is
    // undefined. 255 passes, 256 does not, and a NaN fails both comparisons.
    static bool InConvRange(double v) { return v >= 0 && v <= 255; }
    static double ToDouble(Value v) { return v; }
    static Value FromDouble(double v) { return static_cast<Value>(v); }
};
struct SmallIntTraits
{
    using Value = std::int16_t;
    static constexpr TPropertyKind Kind = pkSmallInt;
    static constexpr Value InitMin = -32768;
    static constexpr Value InitMax = 32767;
    static constexpr bool HasConvRange = true;
    static bool InConvRange(double v) { return v >= -32768 && v <= 32767; }
    static double ToDouble(Value v) { return v; }
    static Value FromDouble(double v) { return static_cast<Value>(v); }
};
struct LongIntTraits
{
    using Value = std::int32_t;
    static constexpr TPropertyKind Kind = pkLongInt;
    // The range is symmetric and starts at -2147483647, one above the lowest value of the type.
    // -2147483648 therefore converts, but lies below the initial minimum.
    static constexpr Value InitMin = -std::numeric_limits<Value>::max();
    static constexpr Value InitMax = std::numeric_limits<Value>::max();
    static constexpr bool HasConvRange = false;
    // Nothing to test: the numbers reach FromDouble from 32-bit integer parameters, and a double
    // carries them unchanged.
    static bool InConvRange(double) { return true; }
    static double ToDouble(Value v) { return v; }
    static Value FromDouble(double v) { return static_cast<Value>(v); }
};
struct CardinalTraits
{
    using Value = std::uint32_t;
    static constexpr TPropertyKind Kind = pkCardinal;
    static constexpr Value InitMin = 0;
    static constexpr Value InitMax = 4294967295u;
    static constexpr bool HasConvRange = false;
    static bool InConvRange(double) { return true; }
    static double ToDouble(Value v) { return v; }
    static Value FromDouble(double v) { return static_cast<Value>(v); }
};
struct SingleTraits
{
    using Value = float;
    static constexpr TPropertyKind Kind = pkSingle;
    // The initial range is ten times narrower than the conversion range. 1e38 can be cast to
    // float, yet lies above the initial maximum until the range is widened.
    static constexpr Value InitMin = -3.3e37f;
    static constexpr Value InitMax = 3.4e37f;
    static constexpr bool HasConvRange = true;
    // Both ends lie inside the finite range of a float, about 3.4028e38, so the cast cannot
    // overflow.
    static bool InConvRange(double v) { return v >= -3.3e38 && v <= 3.4e38; }
    static double ToDouble(Value v) { return v; }
    static Value FromDouble(double v) { return static_cast<Value>(v); }
};
struct DoubleTraits
{
    using Value = double;
    static constexpr TPropertyKind Kind = pkDouble;
    static constexpr Value InitMin = -1.6e307;
    static constexpr Value InitMax = 1.7e307;
    static constexpr bool HasConvRange = false;
    static bool InConvRange(double) { return true; }
    static double ToDouble(Value v) { return v; }
    static Value FromDouble(double v) { return v; }
};
// Money counts ten-thousandths in a 64-bit integer.
struct MoneyTraits
{
    using Value = std::int64_t;
    static constexpr TPropertyKind Kind = pkMoney;
    // The ends are counts of 9.1e18 in size, just inside the 64-bit limit of about 9.22e18.
    static constexpr Value InitMin = -910000000000000LL * 10000;
    static constexpr Value InitMax = 910000000000000LL * 10000;
    static constexpr bool HasConvRange = true;
    // The limits are the largest 64-bit count divided by 10000, given in whole money units and not
    // in counts.
    static bool InConvRange(double v) { return v >= -922337203685477.5807 && v <= 922337203685477.5807; }
    // A double holds integers exactly only up to 9007199254740992, so larger counts may lose their
    // last digits here. Code that must keep a count exactly has to pass the Value itself.
    static double ToDouble(Value v) { return static_cast<double>(v) / 10000.0; }
    // Takes money units and gives the count: 12.5 becomes 125000. For a tie, 0.03125 gives 312.5
    // and is stored as 312, while 0.09375 gives 937.5 and is stored as 938.
    static Value FromDouble(double v)
    {
        // Ties go to the even count (the default rounding mode); the ends saturate.
        const double count = std::nearbyint(v * 10000.0);
        // As a double this literal rounds up to 2^63, which no longer fits the type. The
        // comparison must therefore include equality, or the cast below would be undefined for
        // exactly that number.
        if (count >= 9223372036854775807.0)
            return std::numeric_limits<Value>::max();
        if (count <= -9223372036854775807.0)
            return std::numeric_limits<Value>::min();
        return static_cast<Value>(count);
    }
};
} // namespace UniObject::Num

// ---------------------------------------------------------------------------------------------
// Bases

class TPr_CustomNum : public TPropertyObject
{
public:
    using TPropertyObject::TPropertyObject;

    std::int32_t GetUnitDefID() const { return FUnitDefID; }
    void SetUnitDefID(std::int32_t Value);
    std::int32_t GetFormatDef() const { return FFormatDef; }
    void SetFormatDef(std::int32_t Value);
    // Only the sign of the unit ID counts; the initial 0 is not negative.
    bool HasProperty_NegativeUnitID() const override { return FUnitDefID < 0; }

protected:
    // Writes two 32-bit numbers, unit ID before format ID. They are the 8 bytes that ValueSaveSize
    // of the definitions adds in front of the three values.
    void SaveNumHeader(TMemoryStream& Stream) const;
    void LoadNumHeader(TMemoryStream& Stream);
    // Copies unit and format IDs, then the definition fields.
    void AssignNumBase(const TPr_CustomNum* Source);

private:
    std::int32_t FUnitDefID = 0;
    std::int32_t FFormatDef = 0;
};

// Access to a definition as 32-bit integers, whatever its stored type. IntegerValueOf recognises a
// source by this base, so a kind derived from it can be assigned to the other integer and real
// kinds.
class TPr_CustomNumInteger : public TPr_CustomNum
{
public:
    using TPr_CustomNum::TPr_CustomNum;

    virtual std::int32_t GetValueAsInteger() const = 0;
    virtual bool SetValueWithInteger(std::int32_t NewValue) = 0;
    virtual std::int32_t GetMaxValueAsInteger() const = 0;
    virtual bool SetMaxValueWithInteger(std::int32_t NewMaxValue) = 0;
    virtual std::int32_t GetMinValueAsInteger() const = 0;
    virtual bool SetMinValueWithInteger(std::int32_t NewMinValue) = 0;
    // Sets the three numbers as one step, for changes that the single setters would refuse
    // halfway.
    virtual bool SetAllValuesWithInteger(std::int32_t NewValue, std::int32_t NewMinValue,
                                         std::int32_t NewMaxValue) = 0;

    // Takes over the number alone; range, unit and format stay as they are. A source outside the
    // integer family is refused, even a real property holding a whole number.
    bool AssignValue(const TCustomPropertyObject* Source) override;
    QString GetValueAsString() const override;
};

class TPr_CustomNumReal : public TPr_CustomNum
{
public:
    using TPr_CustomNum::TPr_CustomNum;
    using TPropertyObject::GetMaxValueAsDouble;
    using TPropertyObject::GetMinValueAsDouble;
    using TPropertyObject::GetValueAsDouble;

    // This overload without a parameter would hide the inherited one with the success flag; the
    // using declarations above keep both callable.
    virtual double GetValueAsDouble() const = 0;
    virtual bool SetValueWithDouble(double NewValue) = 0;
    virtual double GetMaxValueAsDouble() const = 0;
    virtual bool SetMaxValueWithDouble(double NewMaxValue) = 0;
    virtual double GetMinValueAsDouble() const = 0;
    virtual bool SetMinValueWithDouble(double NewMinValue) = 0;
    virtual bool SetAllValuesWithDouble(double NewValue, double NewMinValue, double NewMaxValue) = 0;

    // Accepts integer sources as well as real ones, in either form.
    bool AssignValue(const TCustomPropertyObject* Source) override;
    QString GetValueAsString() const override;
};

// Base of the short numbers. It has no minimum, maximum, unit or format of its own; the range
// comes from the definition named as source property.
class TPr_CustomNum_Short : public TPropertyObject_Short
{
public:
    using TPropertyObject_Short::TPropertyObject_Short;

    // With a definition, values must lie within its range while this is set.
    bool GetValueTest_BySourceProperty() const { return FValueTest_BySourceProperty; }
    // Affects later SetValue calls only; the number already held is not tested again when the
    // check is switched on.
    void SetValueTest_BySourceProperty(bool Value) { FValueTest_BySourceProperty = Value; }

private:
    bool FValueTest_BySourceProperty = true;
};

class TPr_CustomNumInteger_Short : public TPr_CustomNum_Short
{
public:
    using TPr_CustomNum_Short::TPr_CustomNum_Short;

    virtual std::int32_t GetValueAsInteger() const = 0;
    // Answers whether the property holds NewValue afterwards, not merely whether the number could
    // be converted.
    virtual bool SetValueWithInteger(std::int32_t NewValue) = 0;

    bool AssignValue(const TCustomPropertyObject* Source) override;
    QString GetValueAsString() const override;
};

class TPr_CustomNumReal_Short : public TPr_CustomNum_Short
{
public:
    using TPr_CustomNum_Short::TPr_CustomNum_Short;
    using TPropertyObject_Short::GetValueAsDouble;

    virtual double GetValueAsDouble() const = 0;
    virtual bool SetValueWithDouble(double NewValue) = 0;

    bool AssignValue(const TCustomPropertyObject* Source) override;
    QString GetValueAsString() const override;
};

namespace UniObject {
// The value of an integer-family property of either form.
bool IntegerValueOf(const TCustomPropertyObject* Source, std::int32_t& Value);
// The value of a real- or integer-family property of either form.
bool RealValueOf(const TCustomPropertyObject* Source, double& Value);
// -1, 0 or 1 with the library's tolerance of 1e-15.
int CompareNumbers(double A, double B);
} // namespace UniObject

// ---------------------------------------------------------------------------------------------
// Shared bodies of the definitions and the short values

template <class Tr, class Base> class TPr_NumberT : public Base
{
public:
    using Value = typename Tr::Value;
    using Base::GetMaxValueAsDouble;
    using Base::GetMinValueAsDouble;
    using Base::GetValueAsDouble;

    // The value starts at zero, which lies inside the initial range of each kind declared here.
    // Minimum and maximum have no default of their own, so they must be set in this list.
    TPr_NumberT(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : Base(ID_, Name_, ParentObject_, Tr::Kind)
        , FMinValue(Tr::InitMin)
        , FMaxValue(Tr::InitMax)
    {}

    Value GetValue() const { return FValue; }
    // Stores the value when the range checks pass; answers whether it was stored.
    bool SetValue(Value NewValue)
    {
        // The range tests work on doubles for each stored type. A refusal returns before the
        // assignment, so the old value stays and Changed() is not called.
        if (ChecksValue()) {
            const int mode = CheckMode();
            if (!UniObject::CheckMinValue(mode, Tr::ToDouble(FMinValue), Tr::ToDouble(NewValue))
                || !UniObject::CheckMaxValue(mode, Tr::ToDouble(FMaxValue), Tr::ToDouble(NewValue)))
                return false;
        }
        FValue = NewValue;
        this->Changed();
        return true;
    }
    Value GetMinValue() const { return FMinValue; }
    void SetMinValue(Value NewMinValue)
    {
        // The current value must stay inside the range. With value 5 and range 0 to 10, a minimum
        // of 5 is accepted and 6 is reported and dropped. Moving the range to 20 to 30 cannot
        // start here; it needs one of the SetAllValues methods, which replace the value together
        // with its bounds.
        if (Tr::ToDouble(FValue) < Tr::ToDouble(NewMinValue)) {
            UniObject::ReportMinAboveValue();
            return;
        }
        FMinValue = NewMinValue;
        this->Changed();
    }
    Value GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(Value NewMaxValue)
    {
        // Mirror of SetMinValue: a maximum equal to the value is accepted, a smaller one is
        // reported and the old maximum kept. The new maximum is compared with the value, not with
        // the minimum.
        if (Tr::ToDouble(FValue) > Tr::ToDouble(NewMaxValue)) {
            UniObject::ReportMaxBelowValue();
            return;
        }
        FMaxValue = NewMaxValue;
        this->Changed();
    }

    double GetValueAsDouble(bool& Success) const override
    {
        // A cardinal definition does not answer through this interface: it gives Success false and
        // 0.0, so callers must look at the flag before using the number. The minimum and maximum
        // versions follow the same rule.
        Success = Tr::Kind != pkCardinal;
        return Success ? Tr::ToDouble(FValue) : 0.0;
    }
    double GetMinValueAsDouble(bool& Success) const override
    {
        Success = Tr::Kind != pkCardinal;
        return Success ? Tr::ToDouble(FMinValue) : 0.0;
    }
    double GetMaxValueAsDouble(bool& Success) const override
    {
        Success = Tr::Kind != pkCardinal;
        return Success ? Tr::ToDouble(FMaxValue) : 0.0;
    }

    void Assign(const TPropertyObject* Source) override
    {
        // The source must share both the traits and the base, so a byte cannot be assigned from a
        // small integer this way; AssignValue serves that case. Nothing changes when the cast
        // yields null.
        const auto* source = CheckedCast<const TPr_NumberT>(Source);
        if (!source)
            return;
        // Minimum, maximum and value must go in together, since copying them one by one could fail
        // against the old range held here.
        StoreAllValues(source->FValue, source->FMinValue, source->FMaxValue);
        this->AssignNumBase(source);
    }

protected:
    // The steps of the SetAllValues family: conversion range (when asked), maximum not below minimum,
    // then the range checks of the new value; all three are stored together.
    bool DoSetAllValues(double NewValue, double NewMinValue, double NewMaxValue, bool ConvRangeCheck)
    {
        // Comes first because the three numbers are cast to Value at the end. For a byte, a value
        // of 20 with a maximum of 300 is refused here, before 300 could reach the cast.
        if (ConvRangeCheck && Tr::HasConvRange
            && !(Tr::InConvRange(NewValue) && Tr::InConvRange(NewMinValue) && Tr::InConvRange(NewMaxValue)))
            return false;
        // Equal bounds are allowed. The check has to precede the value tests, as no value fits
        // between reversed bounds.
        if (NewMaxValue < NewMinValue) {
            UniObject::ReportMaxBelowMin();
            return false;
        }
        const int mode = AllValuesMode();
        // The value is tested against the new bounds, not the stored ones, so value and range can
        // move to a wholly different region.
        if (!UniObject::CheckMinValue(mode, NewMinValue, NewValue)
            || !UniObject::CheckMaxValue(mode, NewMaxValue, NewValue))
            return false;
        // Reached only after the last check, so a refused call leaves the three old numbers
        // untouched. Changed() is called once for the whole set.
        FValue = Tr::FromDouble(NewValue);
        FMinValue = Tr::FromDouble(NewMinValue);
        FMaxValue = Tr::FromDouble(NewMaxValue);
        this->Changed();
        return true;
    }
    // The same steps on stored values, which are kept exactly (no round trip through a double).
    bool StoreAllValues(Value NewValue, Value NewMinValue, Value NewMaxValue)
    {
        // The doubles serve the checks only. A money count of 9007199254740993 could not return
        // from a double, because doubles of that size hold only even integers; the fields below
        // therefore take the original arguments.
        const double value = Tr::ToDouble(NewValue);
        const double minValue = Tr::ToDouble(NewMinValue);
        const double maxValue = Tr::ToDouble(NewMaxValue);
        if (maxValue < minValue) {
            UniObject::ReportMaxBelowMin();
            return false;
        }
        const int mode = AllValuesMode();
        if (!UniObject::CheckMinValue(mode, minValue, value)
            || !UniObject::CheckMaxValue(mode, maxValue, value))
            return false;
        FValue = NewValue;
        FMinValue = NewMinValue;
        FMaxValue = NewMaxValue;
        this->Changed();
        return true;
    }

    // How the value setter checks: whether at all, and how the warning formats the values.
    virtual bool ChecksValue() const { return true; }
    virtual int CheckMode() const { return 0; }
    // Separate from CheckMode, so a derived kind can choose a different mode for setting the three
    // numbers at once.
    virtual int AllValuesMode() const { return 0; }

    // Must match what SaveValue writes: 8 bytes of IDs and three stored values. A byte definition
    // takes 8 + 3 * 1 = 11 bytes, a double or money definition 8 + 3 * 8 = 32.
    int ValueSaveSize() const override { return 8 + 3 * static_cast<int>(sizeof(Value)); }
    // The order IDs, value, minimum, maximum is the record layout; LoadValue has to read in the
    // same order.
    void SaveValue(TMemoryStream& Stream, int /*Version*/) const override
    {
        this->SaveNumHeader(Stream);
        Stream.WriteValue(FValue);
        Stream.WriteValue(FMinValue);
        Stream.WriteValue(FMaxValue);
    }
    // Fills the fields directly. The setters would test each number against the range held before
    // loading and could refuse parts of a consistent record.
    void LoadValue(TMemoryStream& Stream, int /*Version*/) override
    {
        this->LoadNumHeader(Stream);
        FValue = Stream.ReadValue<Value>();
        FMinValue = Stream.ReadValue<Value>();
        FMaxValue = Stream.ReadValue<Value>();
    }

    Value FValue{};
    Value FMinValue;
    Value FMaxValue;
};

// The integer family's conversions on top of the shared body.
template <class Tr> class TPr_IntegerT : public TPr_NumberT<Tr, TPr_CustomNumInteger>
{
    using Body = TPr_NumberT<Tr, TPr_CustomNumInteger>;

public:
    using Body::Body;

    // Lossless for the byte, small and long integer kinds, whose stored types all fit into 32
    // bits. A wider type would be cut off here.
    std::int32_t GetValueAsInteger() const override { return static_cast<std::int32_t>(this->FValue); }
    std::int32_t GetMinValueAsInteger() const override { return static_cast<std::int32_t>(this->FMinValue); }
    std::int32_t GetMaxValueAsInteger() const override { return static_cast<std::int32_t>(this->FMaxValue); }
    bool SetValueWithInteger(std::int32_t NewValue) override
    {
        // Without this test 300 would go into the byte cast, and the range check in SetValue would
        // see a number the caller did not pass.
        if (!Tr::InConvRange(NewValue))
            return false;
        this->SetValue(Tr::FromDouble(NewValue));
        // Success is judged by reading back. A refused number normally differs from the one still
        // stored; if the property already held NewValue, the answer is true.
        return GetValueAsInteger() == NewValue;
    }
    bool SetMinValueWithInteger(std::int32_t NewMinValue) override
    {
        if (!Tr::InConvRange(NewMinValue))
            return false;
        this->SetMinValue(Tr::FromDouble(NewMinValue));
        // SetMinValue returns nothing, so reading back is how a refusal is noticed. With value 5
        // and minimum 0, a new minimum of 6 is dropped, and 0 == 6 gives false.
        return GetMinValueAsInteger() == NewMinValue;
    }
    bool SetMaxValueWithInteger(std::int32_t NewMaxValue) override
    {
        if (!Tr::InConvRange(NewMaxValue))
            return false;
        this->SetMaxValue(Tr::FromDouble(NewMaxValue));
        return GetMaxValueAsInteger() == NewMaxValue;
    }
    bool SetAllValuesWithInteger(std::int32_t NewValue, std::int32_t NewMinValue,
                                 std::int32_t NewMaxValue) override
    {
        // The integers widen to double without loss. The last argument asks for the conversion
        // check, which has no effect for long integers because their HasConvRange is false.
        return this->DoSetAllValues(NewValue, NewMinValue, NewMaxValue, true);
    }
};

// The real family's conversions on top of the shared body.
template <class Tr> class TPr_RealT : public TPr_NumberT<Tr, TPr_CustomNumReal>
{
    using Body = TPr_NumberT<Tr, TPr_CustomNumReal>;

public:
    using Body::Body;
    using TPropertyObject::GetMaxValueAsDouble;
    using TPropertyObject::GetMinValueAsDouble;
    using TPropertyObject::GetValueAsDouble;

    double GetValueAsDouble() const override { return Tr::ToDouble(this->FValue); }
    double GetMinValueAsDouble() const override { return Tr::ToDouble(this->FMinValue); }
    double GetMaxValueAsDouble() const override { return Tr::ToDouble(this->FMaxValue); }
    // False can also mean that the number was stored in rounded form. A single given 0.1 stores
    // the nearest float, which differs from the double 0.1, while 0.5 is stored exactly and gives
    // true.
    bool SetValueWithDouble(double NewValue) override
    {
        if (!Tr::InConvRange(NewValue))
            return false;
        this->SetValue(Tr::FromDouble(NewValue));
        return ReadsBack(this->FValue, NewValue);
    }
    bool SetMinValueWithDouble(double NewMinValue) override
    {
        if (!Tr::InConvRange(NewMinValue))
            return false;
        this->SetMinValue(Tr::FromDouble(NewMinValue));
        return ReadsBack(this->FMinValue, NewMinValue);
    }
    bool SetMaxValueWithDouble(double NewMaxValue) override
    {
        if (!Tr::InConvRange(NewMaxValue))
            return false;
        this->SetMaxValue(Tr::FromDouble(NewMaxValue));
        return ReadsBack(this->FMaxValue, NewMaxValue);
    }
    bool SetAllValuesWithDouble(double NewValue, double NewMinValue, double NewMaxValue) override
    {
        // Unlike the single setters this does not read back, so it answers true even if a number
        // was rounded on storing.
        return this->DoSetAllValues(NewValue, NewMinValue, NewMaxValue, true);
    }

private:
    // Exact read-back: money compares its count with the argument times 10000.
    static bool ReadsBack(typename Tr::Value Stored, double Argument)
    {
        // 12.5 is stored as 125000 and matches 12.5 * 10000. 0.00001 is stored as count 0, which
        // differs from about 0.1, so the answer is false.
        if constexpr (Tr::Kind == pkMoney)
            return static_cast<double>(Stored) == Argument * 10000.0;
        else
            return static_cast<double>(Stored) == Argument;
    }
};

// The short value: checked against the definition of class Def.
template <class Tr, class Base, class Def> class TPr_NumberShortT : public Base
{
public:
    using Value = typename Tr::Value;
    using Base::GetValueAsDouble;

    // The value starts at zero; the definition's value is taken over only by SetStandardValue.
    TPr_NumberShortT(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
        : Base(SourceProperty_, ParentObject_, Tr::Kind)
    {}

    Value GetValue() const { return FValue; }
    bool SetValue(Value NewValue)
    {
        // Without a definition, or with the test switched off, any number of the stored type is
        // accepted. The bounds are read from the definition at each call, so a changed definition
        // affects the next SetValue but not the number already held.
        if (this->GetValueTest_BySourceProperty() && this->GetSourceProperty()) {
            const Def* def = CheckedCast<const Def>(this->GetSourceProperty());
            const int mode = CheckMode(*def);
            if (!UniObject::CheckMinValue(mode, Tr::ToDouble(def->GetMinValue()), Tr::ToDouble(NewValue))
                || !UniObject::CheckMaxValue(mode, Tr::ToDouble(def->GetMaxValue()), Tr::ToDouble(NewValue)))
                return false;
        }
        FValue = NewValue;
        this->Changed();
        return true;
    }

    double GetValueAsDouble(bool& Success) const override
    {
        // A short cardinal answers here too, unlike its definition: a double holds each 32-bit
        // unsigned number exactly.
        Success = true;
        return Tr::ToDouble(FValue);
    }
    int CompareValue(const TCustomPropertyObject* ValueToCompare) const override
    {
        const auto* other = dynamic_cast<const TPr_NumberShortT*>(ValueToCompare);
        // -2 means not comparable and is distinct from the ordering results -1, 0 and 1. It is the
        // answer for null, for another number type and for a definition, so callers must not read
        // a negative result simply as less.
        if (!other)
            return -2;
        return UniObject::CompareNumbers(Tr::ToDouble(FValue), Tr::ToDouble(other->FValue));
    }
    void SetStandardValue() override
    {
        // Takes the definition's current value without a range test. With no definition the number
        // stays as it is and Changed() is not called.
        const Def* def = CheckedCast<const Def>(this->GetSourceProperty());
        if (!def)
            return;
        FValue = def->GetValue();
        this->Changed();
    }
    void Assign(const TPropertyObject_Short* Source) override
    {
        const auto* source = CheckedCast<const TPr_NumberShortT>(Source);
        if (!source)
            return;
        // Copied as stored, without a test against this object's definition; AssignBase then takes
        // over the fields of the base.
        FValue = source->FValue;
        this->AssignBase(source);
    }

protected:
    // Receives the definition, so an override can let the mode depend on it.
    virtual int CheckMode(const Def& /*Definition*/) const { return 0; }

    // Only the number is stored, 1 byte for a byte and 8 for money. Range, unit and format are not
    // part of the record.
    int ValueSaveSize() const override { return static_cast<int>(sizeof(Value)); }
    void SaveValue(TMemoryStream& Stream, int /*Version*/) const override { Stream.WriteValue(FValue); }
    void LoadValue(TMemoryStream& Stream, int /*Version*/) override { FValue = Stream.ReadValue<Value>(); }

    Value FValue{};
};

// Adds the 32-bit integer interface to the short body. Def must offer GetValue, GetMinValue and
// GetMaxValue with matching traits, since the body reads the range and the standard value from it.
template <class Tr, class Def>
class TPr_IntegerShortT : public TPr_NumberShortT<Tr, TPr_CustomNumInteger_Short, Def>
{
    using Body = TPr_NumberShortT<Tr, TPr_CustomNumInteger_Short, Def>;

public:
    using Body::Body;

    std::int32_t GetValueAsInteger() const override { return static_cast<std::int32_t>(this->FValue); }
    bool SetValueWithInteger(std::int32_t NewValue) override
    {
        if (!Tr::InConvRange(NewValue))
            return false;
        // SetValue tests the definition's range; its answer is dropped because the read-back below
        // also shows a refusal.
        this->SetValue(Tr::FromDouble(NewValue));
        return GetValueAsInteger() == NewValue;
    }
};

// Adds the double interface to the short body, with the same demands on Def as the integer
// version.
template <class Tr, class Def>
class TPr_RealShortT : public TPr_NumberShortT<Tr, TPr_CustomNumReal_Short, Def>
{
    using Body = TPr_NumberShortT<Tr, TPr_CustomNumReal_Short, Def>;

public:
    using Body::Body;
    using TPropertyObject_Short::GetValueAsDouble;

    double GetValueAsDouble() const override { return Tr::ToDouble(this->FValue); }
    bool SetValueWithDouble(double NewValue) override
    {
        if (!Tr::InConvRange(NewValue))
            return false;
        this->SetValue(Tr::FromDouble(NewValue));
        // Same exact comparison as ReadsBack of the definitions: money is compared as a count,
        // other kinds directly, so a rounded number gives false although it was stored.
        if constexpr (Tr::Kind == pkMoney)
            return static_cast<double>(this->FValue) == NewValue * 10000.0;
        else
            return static_cast<double>(this->FValue) == NewValue;
    }
};

// ---------------------------------------------------------------------------------------------
// The kinds

class TPr_Byte : public TPr_IntegerT<UniObject::Num::ByteTraits>
{
public:
    TPr_Byte(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TPr_IntegerT(ID_, Name_, ParentObject_)
    {}
    std::uint8_t GetValue_Byte() const { return GetValue(); }
    // Runs the full range check but drops its answer; a caller that must know whether the number
    // was stored uses SetValue.
    void SetValue_Byte(std::uint8_t Value) { SetValue(Value); }
};

class TPr_SmallInt : public TPr_IntegerT<UniObject::Num::SmallIntTraits>
{
public:
    TPr_SmallInt(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TPr_IntegerT(ID_, Name_, ParentObject_)
    {}
    std::int16_t GetValue_SmallInt() const { return GetValue(); }
    void SetValue_SmallInt(std::int16_t Value) { SetValue(Value); }
};

class TPr_LongInt : public TPr_IntegerT<UniObject::Num::LongIntTraits>
{
public:
    TPr_LongInt(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TPr_IntegerT(ID_, Name_, ParentObject_)
    {}
    std::int32_t GetValue_LongInt() const { return GetValue(); }
    void SetValue_LongInt(std::int32_t Value) { SetValue(Value); }
};

class TPr_Single : public TPr_RealT<UniObject::Num::SingleTraits>
{
public:
    TPr_Single(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TPr_RealT(ID_, Name_, ParentObject_)
    {}
    float GetValue_Single() const { return GetValue(); }
    void SetValue_Single(float Value) { SetValue(Value); }
};

class TPr_Double : public TPr_RealT<UniObject::Num::DoubleTraits>
{
public:
    TPr_Double(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TPr_RealT(ID_, Name_, ParentObject_)
    {}
    double GetValue_Double() const { return GetValue(); }
    void SetValue_Double(double Value) { SetValue(Value); }
};

// Money is stored as a count of ten-thousandths; the Value_Money accessors take that count.
class TPr_Money : public TPr_RealT<UniObject::Num::MoneyTraits>
{
public:
    TPr_Money(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TPr_RealT(ID_, Name_, ParentObject_)
    {}
    std::int64_t GetValue_Money() const { return GetValue(); }
    // Takes the count, so 125000 sets the amount that SetValueWithDouble(12.5) sets.
    void SetValue_Money(std::int64_t Count) { SetValue(Count); }
};

// Derives from TPr_CustomNum directly, because the upper half of its range does not fit the 32-bit
// signed interface. IntegerValueOf and RealValueOf therefore do not recognise it as a source.
class TPr_Cardinal : public TPr_NumberT<UniObject::Num::CardinalTraits, TPr_CustomNum>
{
public:
    TPr_Cardinal(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TPr_NumberT(ID_, Name_, ParentObject_)
    {}
    std::uint32_t GetValue_Cardinal() const { return GetValue(); }
    void SetValue_Cardinal(std::uint32_t Value) { SetValue(Value); }
    bool SetAllValues(std::uint32_t NewValue, std::uint32_t NewMinValue, std::uint32_t NewMaxValue)
    {
        // Goes through the version for stored values, so no conversion range is needed: the
        // parameters already have the stored type.
        return StoreAllValues(NewValue, NewMinValue, NewMaxValue);
    }
    QString GetValueAsString() const override;
};

class TPr_Byte_Short : public TPr_IntegerShortT<UniObject::Num::ByteTraits, TPr_Byte>
{
public:
    using TPr_IntegerShortT::TPr_IntegerShortT;
    std::uint8_t GetValue_Byte() const { return GetValue(); }
    void SetValue_Byte(std::uint8_t Value) { SetValue(Value); }
};

class TPr_SmallInt_Short : public TPr_IntegerShortT<UniObject::Num::SmallIntTraits, TPr_SmallInt>
{
public:
    using TPr_IntegerShortT::TPr_IntegerShortT;
    std::int16_t GetValue_SmallInt() const { return GetValue(); }
    void SetValue_SmallInt(std::int16_t Value) { SetValue(Value); }
};

class TPr_LongInt_Short : public TPr_IntegerShortT<UniObject::Num::LongIntTraits, TPr_LongInt>
{
public:
    using TPr_IntegerShortT::TPr_IntegerShortT;
    std::int32_t GetValue_LongInt() const { return GetValue(); }
    void SetValue_LongInt(std::int32_t Value) { SetValue(Value); }
};

class TPr_Single_Short : public TPr_RealShortT<UniObject::Num::SingleTraits, TPr_Single>
{
public:
    using TPr_RealShortT::TPr_RealShortT;
    float GetValue_Single() const { return GetValue(); }
    void SetValue_Single(float Value) { SetValue(Value); }
};

class TPr_Double_Short : public TPr_RealShortT<UniObject::Num::DoubleTraits, TPr_Double>
{
public:
    using TPr_RealShortT::TPr_RealShortT;
    double GetValue_Double() const { return GetValue(); }
    void SetValue_Double(double Value) { SetValue(Value); }
};

class TPr_Money_Short : public TPr_RealShortT<UniObject::Num::MoneyTraits, TPr_Money>
{
public:
    using TPr_RealShortT::TPr_RealShortT;
    std::int64_t GetValue_Money() const { return GetValue(); }
    // Takes the count as well; the definition's bounds are counts too, and SetValue converts both
    // sides to money units before comparing.
    void SetValue_Money(std::int64_t Count) { SetValue(Count); }
};

// Joins the short body straight to the common short base, without an integer or real interface. It
// therefore needs its own text method, while comparing and range checks come from the body.
class TPr_Cardinal_Short
    : public TPr_NumberShortT<UniObject::Num::CardinalTraits, TPr_CustomNum_Short, TPr_Cardinal>
{
public:
    using TPr_NumberShortT::TPr_NumberShortT;
    std::uint32_t GetValue_Cardinal() const { return GetValue(); }
    void SetValue_Cardinal(std::uint32_t Value) { SetValue(Value); }
    QString GetValueAsString() const override;
};
