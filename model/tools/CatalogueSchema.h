#pragma once

// The record kinds a catalogue source may name: for each record class its item type id, item name
// and the fields (property name, id, kind, enumeration) that the source may set.

#include "UniTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace CatalogueSchema {
struct TFeld
{
    const char* Name;
    std::int32_t ID;
    TPropertyKind Kind;
    // The enumeration whose member names the field accepts; nullptr for plain values.
    const char* Enum;
};

struct TArt
{
    const char* Klasse;
    std::int32_t TypID;
    const char* ItemName;
    std::vector<TFeld> Felder;

    const TFeld* FindFeld(const QString& Name) const;
    const TFeld* FindFeld(std::int32_t ID) const;
};

struct TEnum
{
    const char* Name;
    std::vector<const char*> Members;
};

const std::vector<TArt>& Arten();
// By record class name ("TRail"); nullptr when unknown.
const TArt* FindArt(const QString& Klasse);
// By item type id and item name together (type ids repeat between lists); nullptr when unknown.
const TArt* FindArt(std::int32_t TypID, const QString& ItemName);
const TEnum* FindEnum(const char* Name);
} // namespace CatalogueSchema
