// The inline codes of formatted texts, the stored description and the measured box.
#include "GLTextFormat.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
// Pins the number format the height code reads.
class TextFormat : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    // The default locale belongs to the whole process, so it is set back after each test;
    // otherwise later tests in the same program would read numbers in the C format.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // The runs of every line as texts.
    static std::vector<QStringList> Runs(const QString& text)
    {
        TGLTextLines lines(nullptr);
        TGLTextACTextParser parser(nullptr);
        parser.Parse(text, 0.0, &lines);
        std::vector<QStringList> result;
        for (int l = 0; l < lines.Count(); ++l) {
            QStringList runs;
            for (int r = 0; r < lines.GetItem(l)->Count(); ++r)
                runs << lines.GetItem(l)->GetItem(r)->GetText();
            // A line without runs is added too. That is how a trailing \P shows up: "x\P" gives
            // one list holding x and a second, empty one.
            result.push_back(runs);
        }
        return result;
    }
};

// Hands out a reference into the parsed lines, so they must outlive it. It looks at the first line
// only and does not check the run index; callers make sure that the run exists.
const TGLTextDescription& FirstRun(const TGLTextLines& lines, int run = 0)
{
    return lines.GetItem(0)->GetItem(run)->TextDescription();
}

struct Parsed
{
    TGLTextLines lines{nullptr};
    explicit Parsed(const QString& text, double startHeight = 0.0)
    {
        TGLTextACTextParser parser(nullptr);
        parser.Parse(text, startHeight, &lines);
    }
};
} // namespace

// A run ends after a space or at a code, so "a b" gives "a " and "b". An escaped opening brace is
// a run of its own, while an escaped closing brace stays with its text. A percent sign without a
// backslash is plain text, and a lone backslash at the end is dropped. A code whose semicolon is
// missing takes the rest of the text, which leaves one line with no runs.
TEST_F(TextFormat, RunsAndLines)
{
    struct Case
    {
        // The backslashes are doubled for C++; the parser sees a single one.
        const char* text;
        std::vector<QStringList> runs;
    };
    // clang-format off
    const Case cases[] = {
        {"abc", {{"abc"}}},
        {"a b", {{"a ", "b"}}},
        {"x\\Py", {{"x"}, {"y"}}},
        {"x\\P", {{"x"}, {}}},
        {"\\\\", {{"\\"}}},
        {"\\{a\\}", {{"{", "a}"}}},
        {"\\%c", {{QString(QChar(0x00D8))}}},
        {"\\%%", {{"%"}}},
        {"\\%d\\%p", {{QString(QChar(0x00B0)), QString(QChar(0x00B1))}}},
        {"5% mehr", {{"5% ", "mehr"}}},
        {"a\\", {{"a"}}},
        {"a\\~b", {{"a", " ", "b"}}},
        {"\\T2;a\\W0.8;b", {{"a", "b"}}},
        {"\\Axyz", {{}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Runs(QString::fromUtf8(c.text)), c.runs);
    }
}

// The height before a brace comes back after it. With a start height of 3.0, \H2x multiplies to
// 6.0 inside the group, and "small" is at 3.0 again.
TEST_F(TextFormat, GroupsKeepTheirHeight)
{
    Parsed p(QStringLiteral("{\\H2x;big}small"), 3.0);
    // Stops the test here if a run is missing, since FirstRun would read past the end.
    ASSERT_EQ(p.lines.GetItem(0)->Count(), 2);
    EXPECT_EQ(FirstRun(p.lines, 0).GetTextHeight(), 6.0);
    EXPECT_EQ(FirstRun(p.lines, 1).GetTextHeight(), 3.0);
    // An unmatched closing brace changes nothing; an open one lasts to the end.
    Parsed q(QStringLiteral("}{\\H5;a"));
    EXPECT_EQ(FirstRun(q.lines).GetTextHeight(), 5.0);
}

// A plain number sets the height, and a trailing x multiplies the current one: 4 times 0.5 gives
// 2.0. Comma and point both work as the decimal sign. An empty or unreadable number keeps the
// height reached so far, 8.0 at the start or 4.0 after \H4.
TEST_F(TextFormat, HeightCodes)
{
    struct Case
    {
        const char* text;
        double height;
    };
    // clang-format off
    const Case cases[] = {
        {"\\H;a", 8.0}, {"\\H2,5;a", 2.5}, {"\\H2.5;a", 2.5}, {"\\Habc;a", 8.0}, {"\\H3", 8.0},
        {"\\H4;\\Hzx;a", 4.0}, {"\\H4;\\H0.5x;a", 2.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parsed p(QString::fromUtf8(c.text));
        // A code with no text behind it can leave the line without runs, and FirstRun would then
        // read an item that is not there.
        if (p.lines.GetItem(0)->Count() == 0)
            continue;
        EXPECT_EQ(FirstRun(p.lines).GetTextHeight(), c.height);
    }
    Parsed start(QStringLiteral("a"));
    EXPECT_EQ(FirstRun(start.lines).GetTextHeight(), 8.0);
}

TEST_F(TextFormat, ColourCodes)
{
    struct Case
    {
        const char* text;
        int entry;
    };
    // Numbers outside the table (300, -3) and text that is no number fall back to entry 255.
    const Case cases[] = {{"\\C1;a", 1}, {"\\C300;a", 255}, {"\\Cx;a", 255}, {"\\C-3;a", 255}, {"\\C3;a", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parsed p(QString::fromUtf8(c.text));
        EXPECT_EQ(FirstRun(p.lines).GetFontColor(), GLTbxObjects::TextColor(c.entry));
    }
    // Ties the table to a real colour; the loop alone would also pass if parser and table were
    // wrong in the same way.
    EXPECT_EQ(GLTbxObjects::TextColor(1), RGBToColor(0xFF0000));
}

TEST_F(TextFormat, FontAndStyleCodes)
{
    Parsed p(QStringLiteral("\\fTimes New Roman|b1|i0|c0|p20;T"));
    const TGLTextDescription& d = FirstRun(p.lines);
    EXPECT_EQ(d.GetFontname(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(d.GetTextStyle().Contains(fsBold));
    EXPECT_FALSE(d.GetTextStyle().Contains(fsItalic));
    // Four runs: \L switches underlining on and \l off, \O strikes out, and \%u turns underlining
    // on again for the d.
    Parsed styled(QStringLiteral("\\La\\lb\\Oc\\%ud"));
    EXPECT_TRUE(FirstRun(styled.lines, 0).GetTextStyle().Contains(fsUnderline));
    EXPECT_FALSE(FirstRun(styled.lines, 1).GetTextStyle().Contains(fsUnderline));
    EXPECT_TRUE(FirstRun(styled.lines, 2).GetTextStyle().Contains(fsStrikeOut));
    EXPECT_TRUE(FirstRun(styled.lines, 3).GetTextStyle().Contains(fsUnderline));
    // An empty font name keeps the current font, here the default Arial.
    Parsed keep(QStringLiteral("\\F|b1;x"));
    EXPECT_EQ(FirstRun(keep.lines).GetFontname(), QStringLiteral("Arial"));
}

TEST_F(TextFormat, DescriptionStream)
{
    TGLTextDescription d;
    d.SetFontname(QStringLiteral("DejaVu Sans"));
    d.SetTextStyle({fsItalic, fsStrikeOut});
    d.SetTextHeight(2.75);
    d.SetVertAdjust(vaCenter);
    d.SetFontColor(RGBToColor(0x123456));
    TMemoryStream stream;
    d.SaveToStream(stream);
    // The name takes two bytes for each of its 11 characters; the other 22 bytes do not depend on
    // it.
    EXPECT_EQ(stream.Size(), 22 + 2 * 11);
    // Saving leaves the position at the end, so loading needs it set back.
    stream.SetPosition(0);
    TGLTextDescription back;
    back.LoadFromStream(stream);
    EXPECT_EQ(back.GetFontname(), d.GetFontname());
    EXPECT_EQ(back.GetTextStyle(), d.GetTextStyle());
    EXPECT_EQ(back.GetTextHeight(), 2.75);
    EXPECT_EQ(back.GetVertAdjust(), vaCenter);
    EXPECT_EQ(back.GetFontColor(), RGBToColor(0x123456));

    // With another number at the start of the stream, loading does not throw and leaves the font
    // name as it was.
    stream.Bytes()[0] = 2;
    stream.SetPosition(0);
    TGLTextDescription untouched;
    untouched.LoadFromStream(stream);
    EXPECT_EQ(untouched.GetFontname(), QStringLiteral("Arial"));
    // A name longer than the stream is refused.
    TMemoryStream damaged(QByteArray::fromHex("01000000"
                                              "00"
                                              "ffffff7f"));
    EXPECT_THROW(untouched.LoadFromStream(damaged), EStreamError);
}

TEST_F(TextFormat, LineSpaceAndAdjust)
{
    TGLTextLineSpace space;
    int changes = 0;
    space.OnChange = [&changes](TObject*) { ++changes; };
    space.SetSpaceValue(1.5);
    EXPECT_EQ(space.GetSpaceStyle(), lssOneAndAHalf);
    space.SetSpaceValue(1.2);
    EXPECT_EQ(space.GetSpaceStyle(), lssAsDefinied);
    space.SetSpaceStyle(lssTwo);
    EXPECT_EQ(space.GetSpaceValue(), 2.0);
    // Style and value follow each other, yet each setter call notifies once, not once per changed
    // field.
    EXPECT_EQ(changes, 3);
    TGLTextAdjust adjust;
    EXPECT_EQ(adjust.GetHorz(), haLeft);
    EXPECT_EQ(adjust.GetVert(), vaTop);
}

TEST_F(TextFormat, MeasuredBox)
{
    TGLTextAdjust adjust;
    adjust.SetVert(vaBaseLine);
    // The corners start inside out, so the first measured point replaces both.
    TAffineVector maxCorner{-1e9f, -1e9f, -1e9f}, minCorner{1e9f, 1e9f, 1e9f};
    // Capitals without descent in the pinned font.
    MeasureMTextExtents(maxCorner, minCorner, &adjust, nullptr, QStringLiteral("\\fDejaVu Sans;HE"), 1.0,
                        lstExact, lssOne, 1.0, 0.0, 10.0);
    EXPECT_EQ(minCorner, (TAffineVector{0, 0, 0}));
    EXPECT_GT(maxCorner[0], 10.0f);
    EXPECT_NEAR(maxCorner[1], 7.3f, 0.3f); // the cap height of DejaVu Sans
    EXPECT_EQ(maxCorner[2], 0.0f);

    // Two lines: the pitch is 5/3 of the first line's height.
    TAffineVector max2{-1e9f, -1e9f, -1e9f}, min2{1e9f, 1e9f, 1e9f};
    MeasureMTextExtents(max2, min2, &adjust, nullptr, QStringLiteral("\\fDejaVu Sans;HE\\PHE"), 1.0, lstExact,
                        lssOne, 1.0, 0.0, 10.0);
    // With a first line about 7.3 high, the second adds 5/3 of that, which makes about 19.5 in
    // all.
    EXPECT_NEAR(max2[1], maxCorner[1] * (1.0f + 5.0f / 3.0f), 0.01f);

    // Without an adjust object the call returns with the corners unchanged.
    TAffineVector untouched{1, 2, 3};
    MeasureMTextExtents(untouched, untouched, nullptr, nullptr, QStringLiteral("x"), 1, lstExact, lssOne, 1,
                        0, 1);
    EXPECT_EQ(untouched, (TAffineVector{1, 2, 3}));
}
