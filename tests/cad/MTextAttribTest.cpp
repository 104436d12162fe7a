// Multi-line texts and attributes, with glyphs made by a stand-in.
#include "CADAttrib.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADMText.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <numbers>

namespace {
// Checks how multi-line texts are split into lines, measured, placed and hit, and how attributes
// keep their values. The document is given its own glyph source, so the expected widths and
// heights rest on those metrics. A new string marks the layout as out of date, and laying the text
// out clears that mark. Extents and hit tests work on the box that results, placed by the
// attachment value. The default locale is switched before the document is filled and set again
// after each test.
class MTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        doc.New(true);
    }
    // The default locale belongs to the whole process, so without this later tests would go on
    // with the C locale.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    TMText_& Add(const QString& text, int attachment = 0, const TPoint3D& p1 = {0, 0, 0},
                 const TPoint3D& align = {}, double spacing = 1.0)
    {
        auto mtext = std::make_unique<TMText_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, p1, align, text,
                                               QStringLiteral("Standard"), 10.0, 1.0, 0.0, 0.0, spacing, 0.0,
                                               attachment, 0, 0, 256, 0, 0, &list, ekMText, QString());
        return static_cast<TMText_&>(*list.AddEntity(std::move(mtext)));
    }

    TCAD_Document doc{std::make_unique<MetricGlyphs>()};
    TCAD_EntityList list{&doc, eltStandard};
};
} // namespace

TEST_F(MTexts, AlignmentPointGivesTheAngle)
{
    // The alignment value is a direction and not a second point: {0, 1, 0} means 90 degrees
    // wherever the text stands. A zero vector leaves the angle at 0.
    EXPECT_NEAR(Add(QStringLiteral("a"), 0, {5, 5, 0}, {0, 1, 0}).GetAngle(), 90.0, 1e-9);
    EXPECT_EQ(Add(QStringLiteral("a"), 0, {5, 5, 0}).GetAngle(), 0.0);
}

TEST_F(MTexts, ParsesItsTextIntoLines)
{
    // The code \P breaks the line. The decoded text is a list of lines, each a list of runs, hence
    // the two indexes below.
    TMText_& mtext = Add(QStringLiteral("eins\\Pzwei"));
    ASSERT_EQ(mtext.DecodedText().Count(), 2);
    EXPECT_EQ(mtext.DecodedText().GetItem(1)->GetItem(0)->GetText(), QStringLiteral("zwei"));
    EXPECT_EQ(mtext.DecodedText().GetItem(0)->GetItem(0)->TextDescription().GetTextHeight(), 10.0);
    mtext.SetTextStr(QStringLiteral("drei"));
    EXPECT_EQ(mtext.DecodedText().Count(), 1);
    // Changing the string renews the lines but leaves the measurements out of date until the next
    // layout.
    EXPECT_TRUE(mtext.Options().Contains(mtoTextAttribsDirty));
    // An empty text has no lines, no extents and is never hit.
    mtext.SetTextStr(QString());
    EXPECT_EQ(mtext.DecodedText().Count(), 0);
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    EXPECT_FALSE(mtext.max_min_extents(emax, emin));
}

TEST_F(MTexts, BlockHeightUsesTheFirstLineAndTheLastDescent)
{
    TMText_& mtext = Add(QStringLiteral("ab\\Pgg"), 0, {}, {}, 2.0);
    EXPECT_NEAR(mtext.GetLineHeight(0), 7.0, 1e-6);
    EXPECT_NEAR(mtext.GetLineWidth(0), 12.0, 1e-6);
    // The descent is negative because it lies below the baseline; the block height adds its size.
    EXPECT_NEAR(mtext.GetLineDescent(1), -2.0, 1e-6);
    mtext.LayoutText();
    const TGLTextBlackBox& box = mtext.TextAttributes().BlackBox;
    EXPECT_NEAR(box.Height, 7.0 + 7.0 * 5.0 / 3.0 + 2.0, 1e-6);
    EXPECT_NEAR(box.Width, 12.0, 1e-6);
    EXPECT_FALSE(mtext.Options().Contains(mtoTextAttribsDirty));
}

TEST_F(MTexts, AttachmentPointsAndExtents)
{
    // Attachment 5 puts the point in the middle of the block, so the extents must be centred on
    // it. Attachment 1 makes it the top left corner.
    TMText_& centred = Add(QStringLiteral("\\fDejaVu Sans;HHHH"), 5, {100, 50, 0});
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    ASSERT_TRUE(centred.max_min_extents(emax, emin));
    EXPECT_NEAR((emax.x + emin.x) / 2, 100.0, 1e-3);
    EXPECT_NEAR((emax.y + emin.y) / 2, 50.0, 1e-3);
    EXPECT_EQ(centred.ExtentPoints.size(), 4u);

    TMText_& topLeft = Add(QStringLiteral("\\fDejaVu Sans;HHHH"), 1, {100, 50, 0});
    // The extents are only widened by the call, so without this reset the centred text, which
    // reaches left of x 100, would spoil the next check.
    emax = {-1e9, -1e9, -1e9};
    emin = {1e9, 1e9, 1e9};
    ASSERT_TRUE(topLeft.max_min_extents(emax, emin));
    EXPECT_NEAR(emin.x, 100.0, 1e-3);
    EXPECT_NEAR(emax.y, 50.0, 1e-3);
    // The attachment table.
    TGLTextAdjust adjust;
    topLeft.SetFlag71(9);
    topLeft.AttachmentAdjust(adjust);
    EXPECT_EQ(adjust.GetHorz(), haRight);
    EXPECT_EQ(adjust.GetVert(), vaBottom);
}

TEST_F(MTexts, IsHitWhereItStandsRightAfterItWasMadeOrMoved)
{
    // Nothing has asked for the extents yet, as when a view rebuilt its texts since the last zoom.
    TMText_& mtext = Add(QStringLiteral("\\fDejaVu Sans;HHHH"), 5, {100, 50, 0});
    const TFangContextInfo context = PlainContext();
    // The hit tests have to bring the box up to date themselves.
    EXPECT_TRUE(mtext.Is_Point_Inside_Object3D({100, 50}, context));
    EXPECT_TRUE(mtext.IsTouchRect3D({85, 45}, {95, 55}, context));
    // Moving must take the box along as well. A stale one would still be hit at the old place and
    // missed at x 300.
    mtext.Move_({200, 0, 0});
    EXPECT_FALSE(mtext.Is_Point_Inside_Object3D({100, 50}, context));
    EXPECT_TRUE(mtext.Is_Point_Inside_Object3D({300, 50}, context));
    EXPECT_FALSE(mtext.IsTouchRect3D({85, 45}, {95, 55}, context));
}

TEST_F(MTexts, MovesThroughTheWorld)
{
    TMText_& mtext = Add(QStringLiteral("a"), 0, {1, 2, 0});
    mtext.Move_({5, 0, 0});
    EXPECT_EQ(mtext.GetP1(), (TPoint3D{6, 2, 0}));
}

TEST_F(MTexts, AttributesAndDefinitions)
{
    // The angle goes in as radians, pi / 2, and is read back in degrees.
    TAttrib_ attrib(1, 1.0, true, AxisZ3D, 0.0, std::numbers::pi / 2, {1, 1, 0}, {}, QStringLiteral("42"),
                    QStringLiteral("NR"), QStringLiteral("Standard"), 2.0, 0.0, 0.0, 0, 0, 0, 3, 1, 256, 0, 0,
                    &list, ekAttrib, QString());
    EXPECT_NEAR(attrib.GetAngle(), 90.0, 1e-12);
    EXPECT_EQ(attrib.Vert(), vaBottom);
    EXPECT_EQ(attrib.GetTagStr(), QStringLiteral("NR"));
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    // This attribute has a text and still reports no extents, so callers must look at the return
    // value before using the two points.
    EXPECT_FALSE(attrib.max_min_extents(emax, emin));
    EXPECT_EQ(attrib.GetZVFlag() & 0x100, 0x100);

    auto* definition = dynamic_cast<TAttdef_*>(list.NewItem(ekAttdef));
    ASSERT_NE(definition, nullptr);
    definition->SetPromptstr(QStringLiteral("Nummer?"));
    // The copy starts with empty strings, so the prompt found below can only come from the
    // assignment.
    TAttdef_ copy(1, 1.0, true, AxisZ3D, 0, 0, {}, {}, {}, {}, {}, {}, 0, 0, 0, 0, 0, 0, 0, 0, 256, 0, 0,
                  &list, ekAttdef, QString());
    copy.Assign(*definition);
    EXPECT_EQ(copy.GetPromptstr(), QStringLiteral("Nummer?"));
    EXPECT_NE(list.NewItem(ekAttrib), nullptr);
    EXPECT_NE(list.NewItem(ekMText), nullptr);
}
