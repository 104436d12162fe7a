// The font manager's bookkeeping, with glyphs made by a stand-in (no rendering context).
#include "Exception.h"
#include "GLOutlineGlyphs.h"
#include "GLSpaceText.h"

#include <gtest/gtest.h>

namespace {
// Makes numbered glyphs and remembers which characters it was asked for.
class FakeGlyphMaker : public IGlyphMaker
{
public:
    // The manager takes ownership of the maker, so the record goes to a string of the test's,
    // which must outlive the manager.
    explicit FakeGlyphMaker(QString& made)
        : FMade(made)
    {}
    // Bases count up from 1 across all fonts, so the latest base equals the number of glyphs made.
    // Nothing is cached here: a character asked for twice shows up twice in the record.
    TGlyphData MakeGlyph(const TGlyphFont&, char16_t Character) override
    {
        FMade += QChar(Character);
        TGlyphData glyph;
        glyph.Base = ++FNext;
        glyph.GlyphMetricsFloat.gmfCellIncX = 0.5f;
        return glyph;
    }

private:
    QString& FMade;
    TGLuint FNext = 0;
};

struct Client : IFontManagerClient
{
    int released = 0;
    void FontEntryReleased(TFontEntry*) override { ++released; }
};

class FontManager : public ::testing::Test
{
protected:
    // Declared before the manager because the maker inside it keeps a reference to this string.
    QString made;
    TFontManager manager{std::make_unique<FakeGlyphMaker>(made)};
    Client a, b;
};
} // namespace

TEST_F(FontManager, NamesCompareIgnoringCase)
{
    TFontEntry* first = manager.GetFontBase(QStringLiteral("Arial"), QStringLiteral("x"), {}, 0, 0, &a);
    TFontEntry* second = manager.GetFontBase(QStringLiteral("arial"), QStringLiteral("x"), {}, 0, 0, &b);
    EXPECT_EQ(first, second);
    EXPECT_EQ(manager.Count(), 1);
    // Each acquisition adds a reference, and each new client a place in the list.
    EXPECT_EQ(first->RefCount, 2);
    EXPECT_EQ(first->FClients.size(), 2u);
    // Another style, extrusion or deviation is another entry.
    EXPECT_NE(manager.GetFontBase(QStringLiteral("Arial"), {}, {fsBold}, 0, 0, &a), first);
    EXPECT_NE(manager.GetFontBase(QStringLiteral("Arial"), {}, {}, 0.5f, 0, &a), first);
    EXPECT_NE(manager.GetFontBase(QStringLiteral("Arial"), {}, {}, 0, 0.1f, &a), first);
}

TEST_F(FontManager, AnotherContextHasItsOwnEntry)
{
    TFontEntry* here = manager.GetFontBase(QStringLiteral("Arial"), QStringLiteral("a"), {}, 0, 0, &a);
    // The manager asks for the context id on each acquisition, so replacing the function acts like
    // switching contexts. The glyph is then made again, since entries share none, and the record
    // reads "aa".
    manager.ContextId = [] { return std::uint64_t{77}; };
    TFontEntry* there = manager.GetFontBase(QStringLiteral("Arial"), QStringLiteral("a"), {}, 0, 0, &a);
    EXPECT_NE(here, there);
    EXPECT_EQ(there->glyphMetricsDict->hContext(), 77u);
    EXPECT_EQ(made, QStringLiteral("aa"));
}

TEST_F(FontManager, GlyphsAreMadeOnce)
{
    // The second A is already in the dictionary when its turn comes, so a repeat within one text
    // costs nothing. The later "ABC" adds only C, which gets base 3.
    TFontEntry* entry = manager.GetFontBase(QStringLiteral("Arial"), QStringLiteral("AAB"), {}, 0, 0, &a);
    EXPECT_EQ(made, QStringLiteral("AB"));
    EXPECT_EQ(entry->glyphMetricsDict->Count(), 2);
    manager.GetFontBase(QStringLiteral("Arial"), QStringLiteral("ABC"), {}, 0, 0, &a);
    EXPECT_EQ(made, QStringLiteral("ABC"));
    EXPECT_EQ(manager.CurrentBase(), 3u);
    ASSERT_NE(entry->glyphMetricsDict->Find(u'C'), nullptr);
    EXPECT_EQ(entry->glyphMetricsDict->Find(u'C')->Base, 3u);
    EXPECT_EQ(entry->glyphMetricsDict->Find(u'D'), nullptr);
    // An empty text acquires without glyphs.
    manager.GetFontBase(QStringLiteral("Arial"), QString(), {}, 0, 0, &b);
    EXPECT_EQ(made.size(), 3);
    // Two acquisitions by a and one by b; the one with the empty text counts as well.
    EXPECT_EQ(entry->RefCount, 3);
}

TEST_F(FontManager, EntryLivesUntilTheLastRelease)
{
    TFontEntry* entry = manager.GetFontBase(QStringLiteral("Arial"), QStringLiteral("a"), {}, 0, 0, &a);
    manager.GetFontBase(QStringLiteral("Arial"), QStringLiteral("b"), {}, 0, 0, &a);
    manager.GetFontBase(QStringLiteral("Arial"), QStringLiteral("c"), {}, 0, 0, &b);
    // Client a acquired twice but is listed once, while the reference count stands at 3.
    EXPECT_EQ(entry->FClients.size(), 2u);
    // Takes the count from 3 to 2 and tells a at once, though the entry lives on.
    manager.Release(entry, &a);
    EXPECT_EQ(a.released, 1);
    EXPECT_EQ(manager.Count(), 1);
    // Without a client only the count falls, from 2 to 1, and nobody is told.
    manager.Release(entry, nullptr);
    EXPECT_EQ(manager.Count(), 1);
    // The last release tells the clients still listed.
    manager.Release(entry, nullptr);
    // The entry is gone from here on, so the pointer must not be used again.
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(b.released, 1);
    // A null entry is accepted and changes nothing.
    manager.Release(nullptr, &a);
    // A later acquisition makes a new entry and new glyphs.
    manager.GetFontBase(QStringLiteral("Arial"), QStringLiteral("a"), {}, 0, 0, &a);
    EXPECT_EQ(made, QStringLiteral("abca"));
}

TEST_F(FontManager, ClientsAreToldWhenTheManagerGoes)
{
    {
        // The inner block makes the manager's destructor run before the checks; the string comes
        // first so that it outlives the maker.
        QString local;
        TFontManager scoped(std::make_unique<FakeGlyphMaker>(local));
        scoped.GetFontBase(QStringLiteral("Arial"), QStringLiteral("a"), {}, 0, 0, &a);
        scoped.GetFontBase(QStringLiteral("Courier"), QStringLiteral("a"), {}, 0, 0, &b);
    }
    EXPECT_EQ(a.released, 1);
    EXPECT_EQ(b.released, 1);
}

TEST(OutlineGlyphs, ContoursAndMetricsInEmUnits)
{
    GLYPHMETRICSFLOAT metrics;
    const std::vector<QPolygonF> contours =
        TGLOutlineGlyphMaker::Contours({QStringLiteral("DejaVu Sans"), {}, 0.0f, 0.0f}, u'H', metrics);
    EXPECT_GE(contours.size(), 1u);
    EXPECT_GT(metrics.gmfCellIncX, 0.5f);
    EXPECT_LT(metrics.gmfCellIncX, 1.0f);
    EXPECT_NEAR(metrics.gmfptGlyphOriginY, metrics.gmfBlackBoxY, 0.01f); // H stands on the baseline
    // Starts below any point of an H, which stands on the baseline, so the loop finds the real
    // top. Its match with the glyph origin shows that y grows upwards in the contours.
    double top = -1.0;
    for (const QPolygonF& c : contours)
        for (const QPointF& p : c)
            top = std::max(top, p.y());
    EXPECT_NEAR(top, metrics.gmfptGlyphOriginY, 0.01);
    // A coarse deviation needs fewer points on a round glyph.
    GLYPHMETRICSFLOAT m2;
    const auto fine =
        TGLOutlineGlyphMaker::Contours({QStringLiteral("DejaVu Sans"), {}, 0.001f, 0.0f}, u'O', m2);
    const auto coarse =
        TGLOutlineGlyphMaker::Contours({QStringLiteral("DejaVu Sans"), {}, 0.05f, 0.0f}, u'O', m2);
    // Sums over all contours, because an O has an outer and an inner one.
    const auto points = [](const std::vector<QPolygonF>& cs) {
        qsizetype n = 0;
        for (const QPolygonF& c : cs)
            n += c.size();
        return n;
    };
    EXPECT_GT(points(fine), points(coarse));
}

TEST(FontManagerFailures, AGlyphThatCannotBeMadeLeavesNoClientBehind)
{
    struct Failing : IGlyphMaker
    {
        TGlyphData MakeGlyph(const TGlyphFont&, char16_t) override
        {
            throw Exception(QStringLiteral("FontManager: no more display lists available"));
        }
    };
    TFontManager manager(std::make_unique<Failing>());
    Client client;
    // The entry was created for this very call, so the failure has to remove it again along with
    // the client.
    EXPECT_THROW(manager.GetFontBase(QStringLiteral("Arial"), QStringLiteral("a"), {}, 0, 0, &client),
                 Exception);
    EXPECT_EQ(manager.Count(), 0);
    // An empty text asks for no glyph, so the failing maker is never reached and the entry stays
    // with one reference.
    EXPECT_NE(manager.GetFontBase(QStringLiteral("Arial"), QString(), {}, 0, 0, &client), nullptr);
    // Now the entry existed beforehand: the failed call may undo only its own acquisition, leaving
    // one reference and one client.
    EXPECT_THROW(manager.GetFontBase(QStringLiteral("Arial"), QStringLiteral("a"), {}, 0, 0, &client),
                 Exception);
    ASSERT_EQ(manager.Count(), 1);
    EXPECT_EQ(manager.Items(0)->RefCount, 1);
    EXPECT_EQ(manager.Items(0)->FClients.size(), 1u);
}
