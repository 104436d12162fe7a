#pragma once

// Colour values of the scene layer: the Windows colour number the CAD tables store (red in the low
// byte) and its conversions to and from the four-single colour vector (red, green, blue, alpha in
// 0..1) OpenGL takes.

#include "CADUtilitiesGL.h"

#include <array>
#include <cstdint>

// A Windows colour: 0x00BBGGRR, or a system colour 0x800000nn (nn the system colour index).
using TColor = std::int32_t;

constexpr TVector4f clrBlack{0.0f, 0.0f, 0.0f, 1.0f};

// The Windows colour of an RGB value written as 0xRRGGBB.
constexpr TColor RGBToColor(std::uint32_t rgb)
{
    return static_cast<TColor>(((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16));
}
constexpr std::uint8_t GetRValue(TColor c)
{
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GetGValue(TColor c)
{
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t GetBValue(TColor c)
{
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

// Resolves a system colour to the colour of the classic desktop scheme; other colours pass.
TColor ColorToRGB(TColor Color);
// Each channel times 255, rounded half to even as the original run-time library rounds; alpha is
// dropped. Channels outside 0..1 are clamped.
TColor ConvertColorVector(const TVector4f& Color);
// The colour with the given alpha; system colours are resolved first.
TVector4f ConvertWinColor(TColor Color, float Alpha = 1.0f);
