/*
 * Fills in the date, time and date-and-time properties, whose values are doubles counting days,
 * with the time of day as the fraction. Reading another property goes through DateKindValueOf,
 * which recognises the long and short classes; DateFrom and TimeFrom narrow its result to one
 * part, and AssignValue hands that to SetValue. Start values come from the clock or, when a short
 * form is reset, also from the definition it is bound to. For text, FValue is formatted and then
 * passed through DoGetValueAsString.
 */
#include "PropertyDateTime.h"

using namespace UniObject;

namespace UniObject {
// The classes are tried in turn. dynamic_cast yields null for a null Source, so that ends in false
// just as a foreign kind does, with Value and Kind left untouched.
bool DateKindValueOf(const TCustomPropertyObject* Source, double& Value, TPropertyKind& Kind)
{
    if (const auto* p = dynamic_cast<const TPr_Date*>(Source))
        Value = p->GetValue();
    else if (const auto* p = dynamic_cast<const TPr_Date_Short*>(Source))
        Value = p->GetValue();
    else if (const auto* p = dynamic_cast<const TPr_Time*>(Source))
        Value = p->GetValue();
    else if (const auto* p = dynamic_cast<const TPr_Time_Short*>(Source))
        Value = p->GetValue();
    else if (const auto* p = dynamic_cast<const TPr_DateTime*>(Source))
        Value = p->GetValue();
    else if (const auto* p = dynamic_cast<const TPr_DateTime_Short*>(Source))
        Value = p->GetValue();
    else
        return false;
    Kind = Source->PropertyKind();
    return true;
}
} // namespace UniObject

namespace {
double Limited(double Value, double MinValue, double MaxValue)
{
    if (Value > MaxValue)
        return MaxValue;
    if (Value < MinValue)
        return MinValue;
    return Value;
}

// Gets a date out of a date or a date-and-time property and refuses a pure time. Value may already
// be overwritten when the answer is false, so a caller must not use it then.
bool DateFrom(const TCustomPropertyObject* Source, double& Value)
{
    TPropertyKind kind{};
    if (!DateKindValueOf(Source, Value, kind))
        return false;
    if (kind == pkDateTime)
        Value = DatePart(Value);
    return kind == pkDate || kind == pkDateTime;
}

bool TimeFrom(const TCustomPropertyObject* Source, double& Value)
{
    TPropertyKind kind{};
    if (!DateKindValueOf(Source, Value, kind))
        return false;
    // A time property holds nothing but the time and passes unchanged; the combined kind has to
    // lose its days first.
    if (kind == pkDateTime)
        Value = TimePart(Value);
    return kind == pkTime || kind == pkDateTime;
}

// All six GetValueAsString methods return through here, so DoGetValueAsString gets the formatted
// text whichever class is asked.
QString WithEvent(const TCustomPropertyObject& Property, QString Text)
{
    Property.DoGetValueAsString(Text);
    return Text;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Definitions

TPr_Date::TPr_Date(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
    : TPr_NumberT(ID_, Name_, ParentObject_)
{
    // Stored straight into the field, so no setter runs while the object is still being built.
    FValue = Date();
}

bool TPr_Date::AssignValue(const TCustomPropertyObject* Source)
{
    double value = 0;
    if (!DateFrom(Source, value))
        return false;
    SetValue(value);
    return true;
}

QString TPr_Date::GetValueAsString() const
{
    return WithEvent(*this, DateToText(FValue));
}

TPr_Time::TPr_Time(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
    : TPr_NumberT(ID_, Name_, ParentObject_)
{
    FValue = WholeSeconds(Time(), false);
}

bool TPr_Time::AssignValue(const TCustomPropertyObject* Source)
{
    double value = 0;
    if (!TimeFrom(Source, value))
        return false;
    SetValue(value);
    return true;
}

QString TPr_Time::GetValueAsString() const
{
    return WithEvent(*this, TimeToText(FValue));
}

TPr_DateTime::TPr_DateTime(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
    : TPr_NumberT(ID_, Name_, ParentObject_)
{
    FValue = WholeSeconds(Now(), true);
}

void TPr_DateTime::SetDateTimeTyp(std::uint8_t Value)
{
    // Only the step from 0 to 4 resets. Going from 1, 2 or 3 to 4 keeps value and limits, and
    // leaving 4 restores nothing by itself.
    if (FDateTimeTyp == dttNow && Value == dttDateDiff)
        SetStartValuesDateDiff();
    FDateTimeTyp = Value;
}

void TPr_DateTime::SetStartValuesDateTime()
{
    // Writes the limits and the value directly; type and unit stay as they are.
    FMinValue = UniObject::Num::DateTimeKindTraits::InitMin;
    FMaxValue = UniObject::Num::DateTimeKindTraits::InitMax;
    FValue = WholeSeconds(Now(), true);
}

void TPr_DateTime::SetStartValuesDateDiff()
{
    // FDateTimeTyp is not touched here, so a caller other than SetDateTimeTyp has to set the type
    // itself.
    FMinValue = 0;
    FMaxValue = 50000;
    FValue = 0;
    SetUnitDefID(4);
}

bool TPr_DateTime::AssignValue(const TCustomPropertyObject* Source)
{
    double value = 0;
    TPropertyKind kind{};
    // Takes all three kinds unreduced: a date arrives as whole days, a time as a fraction with no
    // days.
    if (!DateKindValueOf(Source, value, kind))
        return false;
    SetValue(value);
    return true;
}

QString TPr_DateTime::GetValueAsString() const
{
    return WithEvent(*this, DateTimeToText(FValue));
}

void TPr_DateTime::Assign(const TPropertyObject* Source)
{
    // When the cast gives null, this property stays exactly as it was.
    const auto* source = CheckedCast<const TPr_DateTime>(Source);
    if (!source)
        return;
    StoreAllValues(source->FValue, source->FMinValue, source->FMaxValue);
    // Stored directly: the type setter would reset the copied range when turning 0 into 4.
    FDateTimeTyp = source->FDateTimeTyp;
    AssignNumBase(source);
}

void TPr_DateTime::SaveValue(TMemoryStream& Stream, int Version) const
{
    TPr_NumberT::SaveValue(Stream, Version);
    // The type byte follows the numeric part. LoadValue depends on this order, and ValueSaveSize
    // counts the extra byte.
    Stream.WriteByte(FDateTimeTyp);
}

void TPr_DateTime::LoadValue(TMemoryStream& Stream, int Version)
{
    TPr_NumberT::LoadValue(Stream, Version);
    // Up to version 10 the type takes four bytes, later one. A number outside 0 to 255 becomes 0,
    // so 300 gives 0 while 4 stays 4. The field is written directly because the setter, going from
    // 0 to 4, would replace the value just loaded.
    if (Version <= 10) {
        const std::int32_t typ = Stream.ReadInt32();
        FDateTimeTyp = typ >= 0 && typ <= 255 ? static_cast<std::uint8_t>(typ) : 0;
    } else {
        FDateTimeTyp = Stream.ReadByte();
    }
}

// ---------------------------------------------------------------------------------------------
// Short values

TPr_Date_Short::TPr_Date_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
    : TPr_NumberShortT(SourceProperty_, ParentObject_)
{
    FValue = Date();
}

void TPr_Date_Short::SetStandardValue()
{
    const auto* def = CheckedCast<const TPr_Date>(GetSourceProperty());
    if (!def)
        return;
    // Status bit 3 of the definition picks the source. When set, today's date is held within the
    // definition's limits, so day 46000 with a maximum of 45000 gives 45000; when clear, the value
    // stored in the definition is used.
    if (def->IsPropStatusBitSet(3))
        FValue = Limited(Date(), def->GetMinValue(), def->GetMaxValue());
    else
        FValue = def->GetValue();
    Changed();
}

bool TPr_Date_Short::AssignValue(const TCustomPropertyObject* Source)
{
    double value = 0;
    if (!DateFrom(Source, value))
        return false;
    SetValue(value);
    return true;
}

QString TPr_Date_Short::GetValueAsString() const
{
    return WithEvent(*this, DateToText(FValue));
}

TPr_Time_Short::TPr_Time_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
    : TPr_NumberShortT(SourceProperty_, ParentObject_)
{
    FValue = WholeSeconds(Time(), false);
}

void TPr_Time_Short::SetStandardValue()
{
    const auto* def = CheckedCast<const TPr_Time>(GetSourceProperty());
    if (!def)
        return;
    // The limits are applied to the raw clock time and WholeSeconds to the result; the
    // definition's own value is taken over as it stands.
    if (def->IsPropStatusBitSet(3))
        FValue = WholeSeconds(Limited(Time(), def->GetMinValue(), def->GetMaxValue()), false);
    else
        FValue = def->GetValue();
    Changed();
}

bool TPr_Time_Short::AssignValue(const TCustomPropertyObject* Source)
{
    double value = 0;
    if (!TimeFrom(Source, value))
        return false;
    SetValue(value);
    return true;
}

QString TPr_Time_Short::GetValueAsString() const
{
    return WithEvent(*this, TimeToText(FValue));
}

TPr_DateTime_Short::TPr_DateTime_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
    : TPr_NumberShortT(SourceProperty_, ParentObject_)
{
    FValue = WholeSeconds(Now(), true);
}

void TPr_DateTime_Short::SetStandardValue()
{
    const auto* def = CheckedCast<const TPr_DateTime>(GetSourceProperty());
    if (!def)
        return;
    if (def->IsPropStatusBitSet(3)) {
        double now = 0;
        // The definition's type decides which part of the clock counts. The default branch serves
        // types 0, 3 and 4 and any byte without a name.
        switch (def->GetDateTimeTyp()) {
        case dttDate: now = Date(); break;
        case dttTime: now = Time(); break;
        default: now = WholeSeconds(Now(), true); break;
        }
        FValue = Limited(now, def->GetMinValue(), def->GetMaxValue());
    } else {
        FValue = def->GetValue();
    }
    Changed();
}

// Unlike the date and time short forms, this accepts any of the three kinds and cuts nothing off.
bool TPr_DateTime_Short::AssignValue(const TCustomPropertyObject* Source)
{
    double value = 0;
    TPropertyKind kind{};
    if (!DateKindValueOf(Source, value, kind))
        return false;
    SetValue(value);
    return true;
}

QString TPr_DateTime_Short::GetValueAsString() const
{
    return WithEvent(*this, DateTimeToText(FValue));
}
