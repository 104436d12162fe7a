// The colour values, the material face properties and the document's colour cache.
#include "ACADColors.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

namespace {
// A listener that counts the colour's notifications.
struct NotifyCounter
{
    int count = 0;
    // The returned handler keeps a pointer to this counter, so the counter must outlive its use
    // and must not be moved.
    TNotifyEvent Event()
    {
        return [this](TObject*) { ++count; };
    }
};

// An owner for colours that have to notify.
class Holder : public TPersistent
{};
} // namespace

TEST(GLTbxColor, ComponentSettersNotifyOnlyOnChange)
{
    Holder owner;
    NotifyCounter counter;
    auto color = TGLTbxColor::CreateInitialized(&owner, {1.0f, 0.0f, 0.0f, 1.0f}, counter.Event());
    color->SetRed(1.0f);
    // Red is already 1, and a component setter compares before it notifies.
    EXPECT_EQ(counter.count, 0);
    color->SetGreen(0.5f);
    EXPECT_EQ(counter.count, 1);
    // SetColor makes no such comparison: the same colour set again still counts.
    color->SetColor(color->GetColor());
    EXPECT_EQ(counter.count, 2);
}

// The handler is set in both cases here, but without an owner neither SetColor nor SetAsWinColor
// calls it.
TEST(GLTbxColor, ColourWithoutOwnerNeverNotifies)
{
    NotifyCounter counter;
    auto color = TGLTbxColor::CreateInitialized(nullptr, clrBlack, counter.Event());
    color->SetColor({1, 1, 1, 1});
    color->SetAsWinColor(RGBToColor(0xFF0000));
    EXPECT_EQ(counter.count, 0);
}

TEST(GLTbxColor, WindowsColourConversions)
{
    TGLTbxColor color(nullptr);
    EXPECT_EQ(color.GetColor(), clrBlack);
    // RGBToColor takes 0xRRGGBB, while a Windows colour keeps red in its lowest byte, the one
    // GetRValue reads.
    color.SetAsWinColor(RGBToColor(0xFF0000));
    EXPECT_EQ(color.GetColor(), (TVector4f{1.0f, 0.0f, 0.0f, 1.0f}));
    // 0.5 × 255 is 127.5, which rounds up to 128 (0x80). Alpha has no place in a Windows colour
    // and is dropped.
    color.Initialize({0.5f, 0.5f, 0.5f, 0.3f});
    EXPECT_EQ(color.GetAsWinColor(), RGBToColor(0x808080));
    EXPECT_EQ(GetRValue(color.GetAsWinColor()), 128);
    // A system colour is resolved first (the classic window background is white).
    color.SetZVColor(static_cast<TColor>(0x80000005));
    EXPECT_EQ(color.GetAsWinColor(), RGBToColor(0xFFFFFF));
}

TEST(GLTbxColor, AssignFromAnUnrelatedObjectRaises)
{
    TGLTbxColor color(nullptr);
    Holder other;
    // The failed Assign raises instead of being ignored as in TGLTbxFaceProperties. From another
    // colour all four components are taken over, alpha included.
    EXPECT_THROW(color.Assign(other), EConvertError);
    TGLTbxColor source(nullptr);
    source.Initialize({0.1f, 0.2f, 0.3f, 0.4f});
    color.Assign(source);
    EXPECT_EQ(color.GetColor(), source.GetColor());
}

TEST(GLTbxFaceProperties, DefaultsAndChangeChain)
{
    Holder owner;
    TGLTbxFaceProperties face(&owner);
    NotifyCounter counter;
    face.OnNotifyChange = counter.Event();
    EXPECT_EQ(face.Ambient().GetColor(), (TVector4f{0.2f, 0.2f, 0.2f, 1.0f}));
    EXPECT_EQ(face.Diffuse().GetColor(), (TVector4f{0.8f, 0.8f, 0.8f, 1.0f}));
    EXPECT_EQ(face.Emission().GetColor(), clrBlack);
    EXPECT_EQ(face.GetShininess(), 0);
    EXPECT_EQ(face.GetPolygonMode(), pmFill);

    // A colour tells its face properties, which tell their listener.
    face.Diffuse().SetBlue(0.1f);
    EXPECT_EQ(counter.count, 1);
    // The value is cut to the maximum, and the cut value still differs from 0, so it notifies
    // once.
    face.SetShininess(500);
    EXPECT_EQ(face.GetShininess(), TGLTbxFaceProperties::MaxShininess);
    EXPECT_EQ(counter.count, 2);
    // The cache colours without notification.
    face.ZVSetColor(RGBToColor(0x00FF00));
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(face.Emission().GetAsWinColor(), RGBToColor(0x00FF00));
}

TEST(GLTbxFaceProperties, AssignCopiesQuietlyThenNotifiesOnce)
{
    TGLTbxFaceProperties source(nullptr);
    source.Specular().Initialize({1, 1, 0, 1});
    source.SetPolygonMode(pmLines);
    Holder owner;
    TGLTbxFaceProperties target(&owner);
    NotifyCounter counter;
    target.OnNotifyChange = counter.Event();
    // Colours and polygon mode are copied without passing on a notification for each, then the
    // listener is told once for the whole set.
    target.Assign(source);
    EXPECT_EQ(target.Specular().GetColor(), source.Specular().GetColor());
    EXPECT_EQ(target.GetPolygonMode(), pmLines);
    EXPECT_EQ(counter.count, 1);
    // Other sources are ignored.
    Holder other;
    target.Assign(other);
    EXPECT_EQ(counter.count, 1);
}

TEST(GLTbxSceneObject, StructureChangedNotifiesOncePerRebuild)
{
    struct Counting : TGLTbxSceneObject
    {
        int notified = 0;
        void NotifyChange(TObject*) override { ++notified; }
        // Empties the set of pending changes, as after a rebuild.
        void MarkBuilt() { SetChanges({}); }
    } object;
    EXPECT_EQ(object.GetObjectStyle(), TGLObjectStyles{osDirectDraw});
    EXPECT_TRUE(object.GetChanges().Contains(ocStructure));
    // A new object already has its structure change pending, so another one is not reported. After
    // MarkBuilt the first call notifies and sets the flag again, which keeps the second call
    // quiet.
    object.StructureChanged();
    EXPECT_EQ(object.notified, 0);
    object.MarkBuilt();
    object.StructureChanged();
    object.StructureChanged();
    EXPECT_EQ(object.notified, 1);

    Counting other;
    object.Assign(other);
    EXPECT_EQ(object.GetChanges(), TObjectChanges{ocStructure});
}

TEST(ACADColorTable, EntriesAsPrinted)
{
    struct Entry
    {
        int number;
        std::uint32_t rgb;
    };
    // clang-format off
    const Entry entries[] = {
        {0, 0xFFFFFF}, {1, 0xFF0000}, {7, 0x000000}, {24, 0x993300}, {94, 0x009000},
        {242, 0x9F0029}, {250, 0x545454}, {255, 0xFFFFFF}, {256, 0xFFFFFF},
    };
    // clang-format on
    for (const Entry& e : entries)
        EXPECT_EQ(ACADColorTable[static_cast<std::size_t>(e.number)], RGBToColor(e.rgb)) << e.number;
}

TEST(TbxCADColors, NewCacheHoldsTheTable)
{
    TTbxCADColors cache;
    // Numbers 0 to 256, the range of ACADColorTable. Front and back properties both carry the
    // colour as their emission.
    EXPECT_EQ(cache.Count(), 257);
    EXPECT_EQ(cache.GetItem(24)->FrontProperties().Emission().GetAsWinColor(), RGBToColor(0x993300));
    EXPECT_EQ(cache.GetItem(94)->BackProperties().Emission().GetAsWinColor(), RGBToColor(0x009000));
    EXPECT_EQ(cache.GetItem(242)->FrontProperties().Emission().GetAsWinColor(), RGBToColor(0x9F0029));
}

TEST(TbxCADColors, AddOrGetColor)
{
    TTbxCADColors cache;
    EXPECT_EQ(cache.AddOrGetColor(RGBToColor(0x000000), false), 7);
    // White stands at 0, 255 and 256; the search returns the lowest number. Black is found at 7.
    EXPECT_EQ(cache.AddOrGetColor(RGBToColor(0xFFFFFF), false), 0);
    EXPECT_EQ(cache.Count(), 257);
    // A colour not in the table is appended behind it, and asking again returns the same index
    // instead of adding a second entry.
    EXPECT_EQ(cache.AddOrGetColor(RGBToColor(0x123456), false), 257);
    EXPECT_EQ(cache.AddOrGetColor(RGBToColor(0x123456), false), 257);
    EXPECT_EQ(cache.Count(), 258);
}

TEST(TbxCADColors, IndicesOutsideUseTheStandardColour)
{
    TTbxCADColors cache;
    // An index past the end is served by the standard colour, which counts the use. EndUse(300)
    // leaves that count alone, while a negative index lowers it, so the two kinds of outside index
    // are not treated alike when a use ends.
    TTbxCADColor& standard = cache.BeginUse(300);
    EXPECT_EQ(&standard, &cache.StandardColor());
    EXPECT_EQ(standard.RefCount(), 1);
    cache.EndUse(300);
    EXPECT_EQ(standard.RefCount(), 1);
    cache.EndUse(-1);
    EXPECT_EQ(standard.RefCount(), 0);
    EXPECT_EQ(&cache.BeginUse(-5), &standard);
}

TEST(TbxCADColors, RefCountedColourGoesWithItsLastUse)
{
    TTbxCADColors cache;
    // The true makes the entry counted: it takes index 257 behind the table and lives only as long
    // as it is in use.
    const int index = cache.AddColor(RGBToColor(0x654321), true);
    TTbxCADColor& color = cache.BeginUse(index);
    EXPECT_EQ(cache.Count(), 258);
    // This was the only use, so the cache removes the entry and the reference must not be used
    // afterwards.
    cache.EndUse(color);
    EXPECT_EQ(cache.Count(), 257);
    // Table colours stay whatever their count.
    TTbxCADColor& red = cache.BeginUse(1);
    cache.EndUse(red);
    // One EndUse more than BeginUse: the count stops at 0 instead of going negative.
    cache.EndUse(red);
    EXPECT_EQ(cache.Count(), 257);
    EXPECT_EQ(red.RefCount(), 0);
}

TEST(TbxCADColors, BlendColors)
{
    struct Case
    {
        std::uint32_t c1, c2;
        // An int, so that a failure prints the intensity as a number; it is narrowed to a byte
        // only for the call.
        int intensity;
        std::uint32_t expected;
    };
    // clang-format off
    const Case cases[] = {
        {0xFF0000, 0x0000FF, 128, 0x7F0080},
        {0xFF0000, 0x0000FF, 0,   0xFF0000},
        {0xFF0000, 0x0000FF, 255, 0x0000FF},
        {0x000000, 0xFFFFFF, 1,   0x010101},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(TTbxCADColors::BlendColors(RGBToColor(c.c1), RGBToColor(c.c2),
                                             static_cast<std::uint8_t>(c.intensity)),
                  RGBToColor(c.expected))
            << c.intensity;
    }
    // The fourth byte of the result is 0.
    EXPECT_EQ(TTbxCADColors::BlendColors(0x7F000000 | 0xFF, 0xFF, 10) & 0xFF000000, 0);
}
