#pragma once

// The persisted fields of a record are one table, a macro TALBRIX_FIELDS_<record>(F) with a line
// F(Name, ID, Kind[, Enumeration]) per field, written just before the record's class. The record
// expands it with TALBRIX_RECORD_FIELDS(Record) into GetName/SetName and the constant idName; the catalogue
// schema and the tests expand the same table, so an ID is written down once.
// Kinds: LongInt, Double, Text, Boolean, Byte, Enum (the enumeration's ordinal in a LongInt), Point
// (x, y, z as Doubles under ID, ID + 1, ID + 2) and Own (the record writes its accessors itself with
// idName; the stored kind follows).

#include <cstdint>

// The accessors of the record's table, inside the record's class.
#define TALBRIX_RECORD_FIELDS(Record) TALBRIX_FIELDS_##Record(TALBRIX_FIELD_ACCESSORS)

// clang-format off
#define TALBRIX_FIELD_ACCESSORS(Name, ID, Kind, ...) TALBRIX_ACCESSORS_##Kind(Name, ID __VA_OPT__(, ) __VA_ARGS__)

#define TALBRIX_ACCESSORS_TYPED(Name, ID, Type, ParamType, Read, Write) \
    static constexpr std::int32_t id##Name = ID; \
    Type Get##Name() const { return Read(ID); } \
    void Set##Name(ParamType Value) const { Write(ID, Value); }

#define TALBRIX_ACCESSORS_LongInt(Name, ID) TALBRIX_ACCESSORS_TYPED(Name, ID, std::int32_t, std::int32_t, LongInt, SetLongInt)
#define TALBRIX_ACCESSORS_Double(Name, ID) TALBRIX_ACCESSORS_TYPED(Name, ID, double, double, Double, SetDouble)
#define TALBRIX_ACCESSORS_Text(Name, ID) TALBRIX_ACCESSORS_TYPED(Name, ID, QString, const QString&, Text, SetText)
#define TALBRIX_ACCESSORS_Boolean(Name, ID) TALBRIX_ACCESSORS_TYPED(Name, ID, bool, bool, Boolean, SetBoolean)
#define TALBRIX_ACCESSORS_Byte(Name, ID) TALBRIX_ACCESSORS_TYPED(Name, ID, std::uint8_t, std::uint8_t, Byte, SetByte)
#define TALBRIX_ACCESSORS_Point(Name, ID) TALBRIX_ACCESSORS_TYPED(Name, ID, TPoint3D, const TPoint3D&, Point, SetPoint)
#define TALBRIX_ACCESSORS_Enum(Name, ID, Type) \
    static constexpr std::int32_t id##Name = ID; \
    Type Get##Name() const { return static_cast<Type>(LowByte(ID)); } \
    void Set##Name(Type Value) const { SetEnum(ID, Value); }
#define TALBRIX_ACCESSORS_Own(Name, ID, Kind) static constexpr std::int32_t id##Name = ID;
// clang-format on
