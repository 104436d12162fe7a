/*
 * Keeps the whole set in one 32-bit word, so tests and changes are single bit operations and
 * equality compares the words.
 */
#pragma once

// A set of the members of a small unscoped enumeration, one bit per ordinal.

#include <cstdint>
#include <initializer_list>

template <class Enum> class TSmallSet
{
public:
    constexpr TSmallSet() = default;
    constexpr TSmallSet(std::initializer_list<Enum> items)
    {
        for (Enum i : items)
            Include(i);
    }
    constexpr bool Contains(Enum i) const { return (FBits >> static_cast<unsigned>(i)) & 1u; }
    // Ordinals must lie in 0..31, as shifting by 32 or more is undefined; ordinal 3 sets the bit
    // worth 8.
    constexpr void Include(Enum i) { FBits |= 1u << static_cast<unsigned>(i); }
    constexpr void Exclude(Enum i) { FBits &= ~(1u << static_cast<unsigned>(i)); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr std::uint32_t Bits() const { return FBits; }
    constexpr bool operator==(const TSmallSet&) const = default;

private:
    std::uint32_t FBits = 0;
};
