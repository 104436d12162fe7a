// The lens flare's tables, gradients, sizes and the primitives of a frame, headless.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLensFlare.h"
#include "CADUtilitiesXML.h"
#include "SysUtils.h"

#include <QDomDocument>

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {
// Checks a lens flare without drawing it: its sine and cosine tables, colour gradients, animated
// size and the list of primitives it would draw for one frame. The size is updated first and the
// frame is built afterwards for a given flare position. Random parts are derived from the seed, so
// equal input gives equal frames. The flare belongs to the fixture's list, which the tests also
// copy and send through XML.
class LensFlare : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.New(true);
        flare = list.AddLensflare(0, {1, 2, 3});
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
    TLensFlare_* flare = nullptr;
};
} // namespace

TEST_F(LensFlare, CreatedThroughItsCreatorOnly)
{
    ASSERT_NE(flare, nullptr);
    EXPECT_EQ(flare->GetEntityKind(), ekLensFlare);
    EXPECT_EQ(flare->GetP1(), (TPoint3D{1, 2, 3}));
    EXPECT_TRUE(flare->GetVisibility());
    EXPECT_EQ(flare->GetSize(), 50);
    EXPECT_EQ(flare->GetSeed(), TLensFlare_::DefaultSeed);
    EXPECT_EQ(flare->GetNumStreaks(), 4);
    EXPECT_EQ(flare->GetNumSecs(), 8);
    EXPECT_TRUE(flare->GetObjectStyle().Contains(osDirectDraw));
    // The generic factory makes no flare, so copying and reading XML, both checked below, have to
    // succeed without relying on it.
    EXPECT_EQ(list.NewItem(ekLensFlare), nullptr);

    TCAD_EntityList copy(&doc, eltStandard);
    copy.CopyEntityList(&list);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_NE(dynamic_cast<TLensFlare_*>(copy.GetEntity(0)), nullptr);

    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("root"));
    document.appendChild(root);
    list.SaveToXML(root, QString());
    TCAD_EntityList read(&doc, eltStandard);
    // The list is saved as a child element of root, and reading starts at that child.
    read.LoadFromXML(root.firstChildElement());
    ASSERT_EQ(read.Count(), 1);
    const auto* readFlare = dynamic_cast<TLensFlare_*>(read.GetEntity(0));
    ASSERT_NE(readFlare, nullptr);
    EXPECT_EQ(readFlare->GetP1(), (TPoint3D{1, 2, 3}));
}

TEST_F(LensFlare, TablesFollowTheResolution)
{
    EXPECT_EQ(flare->SinRes().size(), 64u);
    // Twenty entries for each step of the resolution: 64 · 20 = 1280, and 200 at a resolution of
    // 10.
    EXPECT_EQ(flare->Sin20Res().size(), 1280u);
    EXPECT_FLOAT_EQ(flare->CosRes().front(), 1.0f);
    // The last entry equals the first, so the table covers the full turn with both ends included.
    EXPECT_NEAR(flare->CosRes().back(), 1.0f, 1e-6);
    EXPECT_NEAR(flare->SinRes().back(), 0.0f, 1e-6);
    const float* before = flare->SinRes().data();
    flare->SetResolution(64);
    // An unchanged resolution keeps the same storage; the tables are not rebuilt.
    EXPECT_EQ(flare->SinRes().data(), before);
    flare->SetResolution(10);
    EXPECT_EQ(flare->CosRes().size(), 10u);
    EXPECT_EQ(flare->Cos20Res().size(), 200u);
    flare->SetResolution(0);
    // A table that holds both ends of the turn needs at least two entries, so 0 is raised to 2.
    EXPECT_EQ(flare->GetResolution(), 2);
}

TEST_F(LensFlare, GradientsCopyBothColours)
{
    auto other =
        TGLFlareGradient::CreateInitialized(nullptr, {0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f});
    flare->SetGlowGradient(*other);
    EXPECT_EQ(flare->GlowGradient().FromColor(), other->FromColor());
    EXPECT_EQ(flare->GlowGradient().ToColor(), other->ToColor());
    flare->RingGradient().Assign(flare->StreaksGradient());
    EXPECT_EQ(flare->RingGradient().FromColor(), flare->StreaksGradient().FromColor());
    // Assigning an object of a foreign class raises an error instead of leaving the gradient
    // silently unchanged.
    EXPECT_THROW(flare->RingGradient().Assign(*flare), EConvertError);
}

TEST_F(LensFlare, CurrentSize)
{
    flare->UpdateCurrentSize(true, 0.0f);
    // Without Dynamic the size jumps at once to full or zero, whatever time has passed.
    EXPECT_EQ(flare->FlareInstantaneousSize(), 50.0f);
    flare->UpdateCurrentSize(false, 0.0f);
    EXPECT_EQ(flare->FlareInstantaneousSize(), 0.0f);
    flare->Dynamic = true;
    flare->UpdateCurrentSize(true, 0.02f);
    // Growth is ten full sizes per second: 50 · 10 · 0.02 = 10. The start is the 0 left by the
    // step above, so the order of these calls matters.
    EXPECT_FLOAT_EQ(flare->FlareInstantaneousSize(), 10.0f);
    flare->UpdateCurrentSize(true, 1.0f);
    EXPECT_FLOAT_EQ(flare->FlareInstantaneousSize(), 50.0f);
    flare->UpdateCurrentSize(false, 0.04f);
    // Shrinks at the same rate, 50 − 50 · 10 · 0.04 = 30; longer times stop at 0 or at the full
    // size.
    EXPECT_FLOAT_EQ(flare->FlareInstantaneousSize(), 30.0f);
    flare->UpdateCurrentSize(false, 1.0f);
    EXPECT_FLOAT_EQ(flare->FlareInstantaneousSize(), 0.0f);
}

TEST_F(LensFlare, FramesRepeatAndSecondariesStayUntranslated)
{
    flare->UpdateCurrentSize(true, 0.0f);
    const TPoint3D v{30, -20, 0};
    const std::vector<TFlarePrimitive> first = flare->FramePrimitives(v);
    // Building a frame must not use up the random sequence, or the flare would flicker from one
    // frame to the next.
    EXPECT_EQ(first, flare->FramePrimitives(v));
    // Glow, streaks, rays, ring, then eight secondaries.
    ASSERT_EQ(first.size(), 12u);
    EXPECT_EQ(first[0].Mode, static_cast<unsigned>(GL_TRIANGLE_FAN));
    // Two points for each of the four streaks; the rays below likewise take two for each of the
    // 1280 table entries.
    EXPECT_EQ(first[1].Points.size(), 8u);
    EXPECT_EQ(first[2].Points.size(), 2u * 1280u);
    EXPECT_EQ(first[3].Mode, static_cast<unsigned>(GL_QUADS));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(first[i].Translated) << i;

    flare->SetElements(TFlareElements{feSecondaries});
    const std::vector<TFlarePrimitive> secondaries = flare->FramePrimitives(v);
    ASSERT_EQ(secondaries.size(), 8u);
    for (const TFlarePrimitive& primitive : secondaries) {
        EXPECT_FALSE(primitive.Translated);
        // Each centre lies on the line through the middle of the viewport and the flare.
        const TAffineVector& centre = primitive.Points.front();
        // The cross product is zero for points on one line through the origin: a centre at (15,
        // −10) gives 15 · (−20) + 10 · 30 = 0.
        EXPECT_NEAR(centre[0] * v.y - centre[1] * v.x, 0.0, 1e-3);
    }

    flare->SetSeed(7);
    EXPECT_NE(flare->FramePrimitives(v), secondaries);
}
