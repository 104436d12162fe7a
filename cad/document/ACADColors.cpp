/*
 * Turns a table of RGB values into Windows colours and keeps a list of shared colour objects
 * seeded from it. The constructor puts the 257 table colours in first, so a DXF colour number is
 * also a list index, and further colours are appended behind them. Drawing code takes a colour by
 * index with BeginUse and gives it back with EndUse; the use count kept in the colour between the
 * two decides when a colour marked for reference-counted deletion leaves the list. Blending works
 * on plain colour values and touches no list.
 */
#include "ACADColors.h"

#include <algorithm>
#include <cmath>

namespace {
// clang-format off
// As RGB, eight colour numbers a row (0-7, 8-15, ...); 256 alone on the last.
constexpr std::array<std::uint32_t, 257> TableRGB{
    0xFFFFFF, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0x000000,
    0x808080, 0xC0C0C0, 0xFF0000, 0xFF8080, 0xA60000, 0xA65353, 0x800000, 0x804040,
    0x4C0000, 0x4C2626, 0x260000, 0x261313, 0xFF4000, 0xFF9F80, 0xA62900, 0xA66853,
    0x993300, 0x805040, 0x4C1300, 0x4C3026, 0x260A00, 0x261813, 0xFF8000, 0xFFBF80,
    0xA65300, 0xA67C53, 0x804000, 0x806040, 0x4C2600, 0x4C3926, 0x261300, 0x261D13,
    0xFFBF00, 0xFFDF80, 0xA67C00, 0xA69153, 0x806000, 0x807040, 0x4C3900, 0x4C4326,
    0x261D00, 0x262113, 0xFFFF00, 0xFFFF80, 0xA6A600, 0xA6A653, 0x808000, 0x808040,
    0x4C4C00, 0x4C4C26, 0x262600, 0x262613, 0xBFFF00, 0xDFFF80, 0x7CA600, 0x91A653,
    0x608000, 0x708040, 0x394C00, 0x434C26, 0x1D2600, 0x212613, 0x80FF00, 0xBFFF80,
    0x53A600, 0x7CA653, 0x408000, 0x608040, 0x264C00, 0x394C26, 0x132600, 0x1D2613,
    0x40FF00, 0x9FFF80, 0x1EA600, 0x68A653, 0x208000, 0x508040, 0x134C00, 0x304C26,
    0x0A2600, 0x182613, 0x00FF00, 0x80FF80, 0x00A600, 0x53A653, 0x009000, 0x408040,
    0x004C00, 0x264C26, 0x002600, 0x132613, 0x00FF40, 0x80FF9F, 0x00A629, 0x53A668,
    0x008020, 0x408050, 0x004C13, 0x264C30, 0x00260A, 0x132618, 0x00FF80, 0x80FFBF,
    0x00A653, 0x53A67C, 0x008040, 0x408060, 0x004C26, 0x264C39, 0x002613, 0x13261D,
    0x00FFBF, 0x80FFDF, 0x00A67C, 0x53A691, 0x008060, 0x408070, 0x004C39, 0x264C43,
    0x00261D, 0x132621, 0x00FFFF, 0x80FFFF, 0x00A6A6, 0x53A6A6, 0x008080, 0x408080,
    0x004C4C, 0x264C4C, 0x002626, 0x132626, 0x00BFFF, 0x80DFFF, 0x007CA6, 0x5391A6,
    0x006080, 0x407080, 0x00394C, 0x26434C, 0x001D26, 0x132126, 0x0080FF, 0x80BFFF,
    0x0053A6, 0x537CA6, 0x004080, 0x406080, 0x00264C, 0x26394C, 0x001326, 0x131D26,
    0x0040FF, 0x809FFF, 0x0029A6, 0x5368A6, 0x002080, 0x405080, 0x00134C, 0x26304C,
    0x000A26, 0x131826, 0x0000FF, 0x8080FF, 0x0000A6, 0x5353A6, 0x000080, 0x404080,
    0x00004C, 0x26264C, 0x000026, 0x131326, 0x4000FF, 0x9F80FF, 0x2900A6, 0x6853A6,
    0x200080, 0x504080, 0x13004C, 0x30264C, 0x0A0026, 0x181326, 0x8000FF, 0xBF80FF,
    0x5300A6, 0x7C53A6, 0x400080, 0x604080, 0x26004C, 0x39264C, 0x130026, 0x1D1326,
    0xBF00FF, 0xDF80FF, 0x7C00A6, 0x9153A6, 0x600080, 0x704080, 0x39004C, 0x43264C,
    0x1D0026, 0x211326, 0xFF00FF, 0xFF80FF, 0xA600A6, 0xA653A6, 0x800080, 0x804080,
    0x4C004C, 0x4C264C, 0x260026, 0x261326, 0xFF00BF, 0xFF80DF, 0xA6007C, 0xA65391,
    0x800060, 0x804070, 0x4C0039, 0x4C2643, 0x26001D, 0x261321, 0xFF0080, 0xFF80BF,
    0xA60053, 0xA6537C, 0x800040, 0x804060, 0x4C0026, 0x4C2639, 0x260013, 0x26131D,
    0xFF0040, 0xFF809F, 0x9F0029, 0xA65368, 0x800020, 0x804050, 0x4C0013, 0x4C2630,
    0x26000A, 0x261318, 0x545454, 0x767676, 0x989898, 0xBBBBBB, 0xDDDDDD, 0xFFFFFF,
    0xFFFFFF,
};
// clang-format on

constexpr std::array<TColor, 257> MakeTable()
{
    // TableRGB has red in the high byte, as 0xRRGGBB, while a TColor has it in the low byte, so
    // each entry is converted: colour number 1, 0xFF0000, becomes 0x0000FF.
    std::array<TColor, 257> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = RGBToColor(TableRGB[i]);
    return table;
}
} // namespace

// Evaluated at compile time, so a static object of another source file can already read the filled
// table during start-up.
const std::array<TColor, 257> ACADColorTable = MakeTable();

// ---------------------------------------------------------------------------------------------
// TTbxCADColor

TTbxCADColor::TTbxCADColor(TTbxCADColors* OwnerList, bool RefCountDeletion)
    : FRefCountDeletion(RefCountDeletion)
    , FOwnerList(OwnerList)
    , FFrontProperties(std::make_unique<TGLTbxFaceProperties>(this))
    , FBackProperties(std::make_unique<TGLTbxFaceProperties>(this))
{}

TTbxCADColor::~TTbxCADColor() = default;

// ---------------------------------------------------------------------------------------------
// TTbxCADColors

TTbxCADColors::TTbxCADColors()
    : FStandardColor(std::make_unique<TTbxCADColor>(this, false))
{
    FillStandardColors();
}

// Colours are freed whatever their use counts, so no reference from BeginUse may outlive the list.
// The list is emptied from the back, last added first.
TTbxCADColors::~TTbxCADColors()
{
    FStandardColor.reset();
    while (!FList.empty())
        FList.pop_back();
}

void TTbxCADColors::FillStandardColors()
{
    // The false passed for each table colour keeps EndUse from erasing it. As these entries also
    // come first, removing a later colour never shifts indices 0 to 256.
    FList.reserve(ACADColorTable.size());
    for (TColor color : ACADColorTable)
        AddColor(color, false);
}

TTbxCADColor* TTbxCADColors::GetItem(int Index) const
{
    return Index >= 0 && Index < Count() ? FList[static_cast<std::size_t>(Index)].get() : nullptr;
}

int TTbxCADColors::AddColor(std::unique_ptr<TTbxCADColor> TbxCADColor)
{
    FList.push_back(std::move(TbxCADColor));
    return Count() - 1;
}

int TTbxCADColors::AddColor(TColor Color, bool RefCountDeletion)
{
    auto color = std::make_unique<TTbxCADColor>(this, RefCountDeletion);
    color->FrontProperties().ZVSetColor(Color);
    color->BackProperties().ZVSetColor(Color);
    return AddColor(std::move(color));
}

int TTbxCADColors::AddOrGetColor(TColor aColor, bool aRefCountDeletion)
{
    // Only the front emission is compared, and duplicates in the table resolve to the lowest
    // number: white gives 0 rather than 255 or 256, red gives 1 rather than 10. For a colour found
    // here aRefCountDeletion has no effect; the entry keeps its own setting.
    const auto found = std::find_if(FList.begin(), FList.end(), [aColor](const auto& color) {
        return color->FrontProperties().Emission().GetAsWinColor() == aColor;
    });
    if (found != FList.end())
        return static_cast<int>(found - FList.begin());
    return AddColor(aColor, aRefCountDeletion);
}

TTbxCADColor& TTbxCADColors::BeginUse(int ColorIndex)
{
    TTbxCADColor* color = GetItem(ColorIndex);
    if (!color)
        color = FStandardColor.get();
    // The list holds pointers, so the returned reference stays valid while the list grows or other
    // colours are erased, whereas the index may shift.
    ++color->FRefCount;
    return *color;
}

void TTbxCADColors::EndUse(TTbxCADColor& TbxCADColor)
{
    // The count stops at 0, yet a reference-counted colour that was never in use still goes on to
    // be removed below.
    if (TbxCADColor.FRefCount > 0)
        --TbxCADColor.FRefCount;
    if (TbxCADColor.FRefCount != 0 || !TbxCADColor.FRefCountDeletion)
        return;
    // Searched by address, since earlier removals may have changed the colour's index. After the
    // erase the caller's reference is dangling.
    const auto found = std::find_if(FList.begin(), FList.end(), [&TbxCADColor](const auto& color) {
        return color.get() == &TbxCADColor;
    });
    if (found != FList.end())
        FList.erase(found);
}

void TTbxCADColors::EndUse(int ColorIndex)
{
    if (ColorIndex == -1)
        EndUse(*FStandardColor);
    else if (TTbxCADColor* color = GetItem(ColorIndex))
        EndUse(*color);
}

TColor TTbxCADColors::BlendColors(TColor aColor1, TColor aColor2, std::uint8_t aIntensity)
{
    // Intensity 0 gives c1 and 255 gives c2. With c1 = 200, c2 = 100 and intensity 128 the sum is
    // 200 - 12800 / 255 = 149.8, rounded to 150; integer division would lose the fraction.
    const auto blend = [aIntensity](int c1, int c2) {
        const double mixed = c1 + static_cast<double>((c2 - c1) * aIntensity) / 255.0;
        return static_cast<std::uint32_t>(std::clamp(std::nearbyint(mixed), 0.0, 255.0));
    };
    return static_cast<TColor>(blend(GetRValue(aColor1), GetRValue(aColor2))
                               | (blend(GetGValue(aColor1), GetGValue(aColor2)) << 8)
                               | (blend(GetBValue(aColor1), GetBValue(aColor2)) << 16));
}
