#pragma once

// The values a dimension's rebuild passes between its steps: the room the arrowheads take, where
// text and arrowheads go, and where the text sits.

#include "CADTypes.h"
#include "SmallSet.h"

#include <array>
#include <cstdint>

enum TDimensionOption : std::uint8_t
{
    // The block must be rebuilt before the next drawing.
    doDimensionDirty,
};
using TDimensionOptions = TSmallSet<TDimensionOption>;

struct TDimArrowSpace
{
    // Length the arrowheads take along the dimension line.
    double Space = 0.0;
    // The end at P2 respectively P3 has a tick or an arrowhead that takes no room.
    bool NoArrowSpace1 = false;
    bool NoArrowSpace2 = false;
};

struct TDimFit
{
    bool ArrowsOutside = false;
    bool TextOutside = false;

    // The stored form: low byte the arrows, high byte the text (0, 1, 256, 257).
    constexpr std::uint16_t Value() const
    {
        return static_cast<std::uint16_t>((TextOutside ? 256 : 0) + (ArrowsOutside ? 1 : 0));
    }
};

// [0] distance of the text centre back along the dimension line from its reference point,
// [1] its offset across the line.
using TDimTextOffsets = std::array<double, 2>;
