/*
 * Builds the date and time properties by feeding small traits structs into the shared numeric
 * templates, so the classes add just what differs: start values, conversions between kinds, text
 * and check modes. A long property is the definition and carries the limits; a short one holds a
 * value and is bound to such a definition, which it consults for its standard value. Normal
 * constructors read the clock, while those with a TValueFollows argument skip that and expect the
 * value to be set next. TPr_DateTime additionally carries a type byte that steers its checks and
 * is saved with it.
 */
#pragma once

// The date and time property kinds: date (whole days), time (fraction of a day) and date and time,
// with minimum, maximum and defaults from the library clock (UniObject::SetClock).

#include "PropertyNumeric.h"

namespace UniObject::Num {
// Value is already a double, so both conversions return their argument unchanged and InConvRange
// accepts every number.
template <TPropertyKind K> struct DateTraits
{
    using Value = double;
    static constexpr TPropertyKind Kind = K;
    static constexpr bool HasConvRange = false;
    static bool InConvRange(double) { return true; }
    static double ToDouble(Value v) { return v; }
    static Value FromDouble(double v) { return v; }
};
// Start limits of a date definition, in days; the date-and-time kind uses the same pair.
struct DateKindTraits : DateTraits<pkDate>
{
    static constexpr Value InitMin = -53688;
    static constexpr Value InitMax = 2958465;
};
struct TimeKindTraits : DateTraits<pkTime>
{
    static constexpr Value InitMin = 0;
    // Kept just below 1, which would be a full day: the gap of 0.00000001 day is about 0.0009
    // seconds, so the last second of the day still fits.
    static constexpr Value InitMax = 0.99999999;
};
// SetStartValuesDateTime writes these limits back into an existing property, so they serve as more
// than construction defaults.
struct DateTimeKindTraits : DateTraits<pkDateTime>
{
    static constexpr Value InitMin = -53688;
    static constexpr Value InitMax = 2958465;
};
} // namespace UniObject::Num

namespace UniObject {
// The value of a date, time or date-and-time property of either form, and its kind.
bool DateKindValueOf(const TCustomPropertyObject* Source, double& Value, TPropertyKind& Kind);
} // namespace UniObject

// The values that DateTimeTyp gives meaning to.
enum TDateTimeTyp : std::uint8_t
{
    // The type a new TPr_DateTime starts with. These numbers are written to streams as a byte, so
    // renumbering them would change the meaning of saved data.
    dttNow = 0,
    dttDate = 1,
    dttTime = 2,
    dttDateAndTime = 3,
    // The one type whose value TPr_DateTime checks against its limits; its start range is 0 to
    // 50000.
    dttDateDiff = 4,
};

// Date definition. Assigning from a date and time keeps the date part, and assigning from a pure
// time fails without changing the value.
class TPr_Date : public TPr_NumberT<UniObject::Num::DateKindTraits, TPr_CustomNum>
{
public:
    TPr_Date(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
    // Leaves FValue as the base class set it and does not ask the clock; meant for a caller that
    // stores the value right afterwards.
    TPr_Date(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_,
             UniObject::TValueFollows)
        : TPr_NumberT(ID_, Name_, ParentObject_)
    {}
    double GetValue_Date() const { return GetValue(); }
    void SetValue_Date(double Value) { SetValue(Value); }
    // Hands value and limits to the base in one call and passes its answer on, so a caller can
    // tell whether they were accepted.
    bool SetAllValues(double NewValue, double NewMinValue, double NewMaxValue)
    {
        return StoreAllValues(NewValue, NewMinValue, NewMaxValue);
    }
    bool AssignValue(const TCustomPropertyObject* Source) override;
    QString GetValueAsString() const override;

protected:
    // The same number as dttDate; the time class uses 2, like dttTime.
    int CheckMode() const override { return 1; }
    int AllValuesMode() const override { return 1; }
};

// Time definition. Its limits stay within one day, and assigning from a date and time keeps the
// time part only.
class TPr_Time : public TPr_NumberT<UniObject::Num::TimeKindTraits, TPr_CustomNum>
{
public:
    TPr_Time(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
    TPr_Time(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_,
             UniObject::TValueFollows)
        : TPr_NumberT(ID_, Name_, ParentObject_)
    {}
    double GetValue_Time() const { return GetValue(); }
    void SetValue_Time(double Value) { SetValue(Value); }
    bool SetAllValues(double NewValue, double NewMinValue, double NewMaxValue)
    {
        return StoreAllValues(NewValue, NewMinValue, NewMaxValue);
    }
    bool AssignValue(const TCustomPropertyObject* Source) override;
    QString GetValueAsString() const override;

protected:
    int CheckMode() const override { return 2; }
    int AllValuesMode() const override { return 2; }
};

// Date-and-time definition whose type byte can narrow it to a date, a time or a difference. It
// takes values from all three kinds without cutting them.
class TPr_DateTime : public TPr_NumberT<UniObject::Num::DateTimeKindTraits, TPr_CustomNum>
{
public:
    TPr_DateTime(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_);
    TPr_DateTime(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_,
                 UniObject::TValueFollows)
        : TPr_NumberT(ID_, Name_, ParentObject_)
    {}
    double GetValue_DateTime() const { return GetValue(); }
    void SetValue_DateTime(double Value) { SetValue(Value); }
    bool SetAllValues(double NewValue, double NewMinValue, double NewMaxValue)
    {
        return StoreAllValues(NewValue, NewMinValue, NewMaxValue);
    }
    std::uint8_t GetDateTimeTyp() const { return FDateTimeTyp; }
    // Turning a plain date and time (type 0) into a date difference (4) resets range and value.
    void SetDateTimeTyp(std::uint8_t Value);
    void SetStartValuesDateTime();
    void SetStartValuesDateDiff();

    bool AssignValue(const TCustomPropertyObject* Source) override;
    QString GetValueAsString() const override;
    void Assign(const TPropertyObject* Source) override;

protected:
    // Only a date difference checks its range.
    bool ChecksValue() const override { return FDateTimeTyp == dttDateDiff; }
    // A constant is enough, since ChecksValue is true for type 4 alone.
    int CheckMode() const override { return 4; }
    // Follows the current type, so the same three numbers can be treated differently before and
    // after SetDateTimeTyp.
    int AllValuesMode() const override { return FDateTimeTyp; }
    // The extra byte is the type that SaveValue appends; both must change together.
    int ValueSaveSize() const override { return TPr_NumberT::ValueSaveSize() + 1; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    // Held as a plain byte rather than the enum, so a loaded number above 4 is kept and saved
    // again unchanged.
    std::uint8_t FDateTimeTyp = 0;
};

// Date value bound to a TPr_Date, whose limits and default SetStandardValue reads. The binding is
// given at construction through SourceProperty_.
class TPr_Date_Short : public TPr_NumberShortT<UniObject::Num::DateKindTraits, TPr_CustomNum_Short, TPr_Date>
{
public:
    TPr_Date_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_);
    TPr_Date_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_,
                   UniObject::TValueFollows)
        : TPr_NumberShortT(SourceProperty_, ParentObject_)
    {}
    double GetValue_Date() const { return GetValue(); }
    void SetValue_Date(double Value) { SetValue(Value); }
    void SetStandardValue() override;
    bool AssignValue(const TCustomPropertyObject* Source) override;
    QString GetValueAsString() const override;

protected:
    int CheckMode(const TPr_Date&) const override { return 1; }
};

// Time value bound to a TPr_Time; a clock default is brought to whole seconds.
class TPr_Time_Short : public TPr_NumberShortT<UniObject::Num::TimeKindTraits, TPr_CustomNum_Short, TPr_Time>
{
public:
    TPr_Time_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_);
    TPr_Time_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_,
                   UniObject::TValueFollows)
        : TPr_NumberShortT(SourceProperty_, ParentObject_)
    {}
    double GetValue_Time() const { return GetValue(); }
    void SetValue_Time(double Value) { SetValue(Value); }
    void SetStandardValue() override;
    bool AssignValue(const TCustomPropertyObject* Source) override;
    QString GetValueAsString() const override;

protected:
    int CheckMode(const TPr_Time&) const override { return 2; }
};

// Date-and-time value bound to a TPr_DateTime. It stores no type of its own and asks the
// definition whenever the type matters.
class TPr_DateTime_Short
    : public TPr_NumberShortT<UniObject::Num::DateTimeKindTraits, TPr_CustomNum_Short, TPr_DateTime>
{
public:
    TPr_DateTime_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_);
    TPr_DateTime_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_,
                       UniObject::TValueFollows)
        : TPr_NumberShortT(SourceProperty_, ParentObject_)
    {}
    double GetValue_DateTime() const { return GetValue(); }
    void SetValue_DateTime(double Value) { SetValue(Value); }
    void SetStandardValue() override;
    bool AssignValue(const TCustomPropertyObject* Source) override;
    QString GetValueAsString() const override;

protected:
    // The mode comes from the definition at the time of the call, so changing the definition's
    // type also changes it for the short values bound to it.
    int CheckMode(const TPr_DateTime& Definition) const override { return Definition.GetDateTimeTyp(); }
};
