/*
 * Converts between packed Windows colours and float vectors. System colours are first resolved
 * through a fixed table, so a vector is made from plain channel bytes.
 */
#include "GLColorTypes.h"

#include <algorithm>
#include <cmath>

namespace {
// The classic scheme's system colours by index (as RGB), for the few system colours the CAD
// library may be handed by a window.
constexpr std::array<std::uint32_t, 31> SystemColors{
    0xC0C0C0, 0x3A6EA5, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0,
    0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x404040, 0xDFDFDF, 0x000000,
    0xFFFFE1, 0xB5B5B5, 0x0000FF, 0x1084D0, 0xB5B5B5, 0x000080, 0xC0C0C0};

std::uint8_t ToByte(float channel)
{
    const double scaled = std::nearbyint(255.0 * static_cast<double>(channel));
    return static_cast<std::uint8_t>(std::clamp(scaled, 0.0, 255.0));
}
} // namespace

TColor ColorToRGB(TColor Color)
{
    // The top bit marks a system colour and makes the signed value negative.
    if (Color >= 0)
        return Color;
    // 0x80000001 finds 0x3A6EA5 and returns it as 0xA56E3A; an index past the table gives black.
    const auto index = static_cast<std::uint32_t>(Color) & 0xFFu;
    return index < SystemColors.size() ? RGBToColor(SystemColors[index]) : 0;
}

TColor ConvertColorVector(const TVector4f& Color)
{
    return static_cast<TColor>(ToByte(Color[0]) | (ToByte(Color[1]) << 8) | (ToByte(Color[2]) << 16));
}

TVector4f ConvertWinColor(TColor Color, float Alpha)
{
    const TColor rgb = ColorToRGB(Color);
    return {static_cast<float>(GetRValue(rgb)) / 255.0f, static_cast<float>(GetGValue(rgb)) / 255.0f,
            static_cast<float>(GetBValue(rgb)) / 255.0f, Alpha};
}
