/*
 * Implements the parts of the numeric properties that do not depend on the stored number type:
 * comparing, reading a number out of another property, unit and format IDs, and text. AssignValue
 * in the integer and real bases first asks IntegerValueOf or RealValueOf for the source's number,
 * then passes it to the class's own virtual setter, so conversion and range checks stay with the
 * concrete kind.
 */
#include "PropertyNumeric.h"

#include "UniDateTime.h"

using namespace UniObject;

namespace UniObject {
int CompareNumbers(double A, double B)
{
    // The tolerance is absolute. From 8 upward neighbouring doubles lie more than 1e-15 apart, so
    // there only equal numbers give 0.
    if (std::fabs(A - B) < 1e-15)
        return 0;
    return A > B ? 1 : -1;
}

bool IntegerValueOf(const TCustomPropertyObject* Source, std::int32_t& Value)
{
    if (const auto* p = dynamic_cast<const TPr_CustomNumInteger*>(Source)) {
        Value = p->GetValueAsInteger();
        return true;
    }
    if (const auto* p = dynamic_cast<const TPr_CustomNumInteger_Short*>(Source)) {
        Value = p->GetValueAsInteger();
        return true;
    }
    return false;
}

bool RealValueOf(const TCustomPropertyObject* Source, double& Value)
{
    if (const auto* p = dynamic_cast<const TPr_CustomNumReal*>(Source)) {
        Value = p->GetValueAsDouble();
        return true;
    }
    if (const auto* p = dynamic_cast<const TPr_CustomNumReal_Short*>(Source)) {
        Value = p->GetValueAsDouble();
        return true;
    }
    // Integer sources are accepted too, since a double holds each 32-bit integer exactly. A
    // cardinal belongs to neither family and ends in false.
    std::int32_t integer = 0;
    if (IntegerValueOf(Source, integer)) {
        Value = integer;
        return true;
    }
    return false;
}
} // namespace UniObject

void TPr_CustomNum::SetUnitDefID(std::int32_t Value)
{
    FUnitDefID = Value;
    Changed();
}

void TPr_CustomNum::SetFormatDef(std::int32_t Value)
{
    FFormatDef = Value;
    Changed();
}

void TPr_CustomNum::SaveNumHeader(TMemoryStream& Stream) const
{
    Stream.WriteInt32(FUnitDefID);
    Stream.WriteInt32(FFormatDef);
}

void TPr_CustomNum::LoadNumHeader(TMemoryStream& Stream)
{
    // Same order as SaveNumHeader. The fields are set directly, without a call of Changed().
    FUnitDefID = Stream.ReadInt32();
    FFormatDef = Stream.ReadInt32();
}

void TPr_CustomNum::AssignNumBase(const TPr_CustomNum* Source)
{
    FFormatDef = Source->FFormatDef;
    FUnitDefID = Source->FUnitDefID;
    // The qualified call is needed: a plain Assign would dispatch back to TPr_NumberT::Assign,
    // which calls this method, and recurse without end.
    TPropertyObject::Assign(Source);
}

bool TPr_CustomNumInteger::AssignValue(const TCustomPropertyObject* Source)
{
    std::int32_t value = 0;
    if (!IntegerValueOf(Source, value))
        return false;
    // The answer reports whether the source type fits; a refusal by the setter does not alter it.
    SetValueWithInteger(value);
    return true;
}

QString TPr_CustomNumInteger::GetValueAsString() const
{
    QString text = IntegerToText(GetValueAsInteger());
    DoGetValueAsString(text);
    return text;
}

bool TPr_CustomNumReal::AssignValue(const TCustomPropertyObject* Source)
{
    double value = 0;
    if (!RealValueOf(Source, value))
        return false;
    SetValueWithDouble(value);
    return true;
}

QString TPr_CustomNumReal::GetValueAsString() const
{
    QString text = FloatToText(GetValueAsDouble());
    DoGetValueAsString(text);
    return text;
}

bool TPr_CustomNumInteger_Short::AssignValue(const TCustomPropertyObject* Source)
{
    std::int32_t value = 0;
    if (!IntegerValueOf(Source, value))
        return false;
    SetValueWithInteger(value);
    return true;
}

QString TPr_CustomNumInteger_Short::GetValueAsString() const
{
    QString text = IntegerToText(GetValueAsInteger());
    DoGetValueAsString(text);
    return text;
}

bool TPr_CustomNumReal_Short::AssignValue(const TCustomPropertyObject* Source)
{
    double value = 0;
    if (!RealValueOf(Source, value))
        return false;
    SetValueWithDouble(value);
    return true;
}

QString TPr_CustomNumReal_Short::GetValueAsString() const
{
    QString text = FloatToText(GetValueAsDouble());
    DoGetValueAsString(text);
    return text;
}

QString TPr_Cardinal::GetValueAsString() const
{
    // Formatted as unsigned, so 4294967295 does not turn into -1.
    QString text = UnsignedToText(GetValue());
    DoGetValueAsString(text);
    return text;
}

QString TPr_Cardinal_Short::GetValueAsString() const
{
    QString text = UnsignedToText(GetValue());
    DoGetValueAsString(text);
    return text;
}
