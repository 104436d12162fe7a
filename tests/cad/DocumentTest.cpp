// The document's header values, handle seed and its tables' life with New.
#include "CADDocument.h"
#include "CADMessages.h"

#include <gtest/gtest.h>

// IncHandseed gives out the seed's text as it stands and then moves the seed on by one in
// hexadecimal. "01" is returned with its zero, but the next seed is plain "2"; "ff" continues as
// "100". Text that is no hex number, such as "XY" or " 1", comes back with the seed unchanged.
TEST(CADGlobals, IncHandseed)
{
    struct Case
    {
        const char* seed;
        const char* returned;
        // The seed after the call. The largest 64-bit value wraps to "0", while a seed of 17
        // digits no longer fits and so stays as it is.
        const char* next;
    };
    // clang-format off
    const Case cases[] = {
        {"01", "01", "2"},
        {"9", "9", "A"},
        {"FF", "FF", "100"},
        {"ff", "ff", "100"},
        {"XY", "XY", "XY"},
        {"", "", ""},
        {"0x1F", "0x1F", "0x1F"},
        {" 1", " 1", " 1"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "0"},
        {"10000000000000000", "10000000000000000", "10000000000000000"},
    };
    // clang-format on
    TCAD_Document doc;
    // One document serves all rows, so the seed is set afresh before each call and nothing carries
    // over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        doc.Globals->SetHandseed(QString::fromLatin1(c.seed));
        EXPECT_EQ(doc.Globals->IncHandseed(), QString::fromLatin1(c.returned));
        EXPECT_EQ(doc.Globals->GetHandseed(), QString::fromLatin1(c.next));

        // The handle as a number, where the seed spells one as its text: the same handle and the
        // same next seed; otherwise nothing is given out and the seed stays.
        doc.Globals->SetHandseed(QString::fromLatin1(c.seed));
        quint64 handle = 0;
        // IncHandseed has already advanced the seed, hence the reset just above. Both outcomes are
        // accepted here: true must match the row, false must leave the seed alone.
        if (doc.Globals->IncHandseedNumber(handle)) {
            EXPECT_EQ(TCAD_Globals::HandleText(handle), QString::fromLatin1(c.returned));
            EXPECT_EQ(doc.Globals->GetHandseed(), QString::fromLatin1(c.next));
        } else {
            EXPECT_EQ(doc.Globals->GetHandseed(), QString::fromLatin1(c.seed));
        }
    }
}

TEST(CADGlobals, Initialize)
{
    TCAD_Document doc;
    TCAD_Globals& g = *doc.Globals;
    // Set before Initialize to show that this value is kept while the ones around it are reset.
    g.PDMode = 3;
    g.Initialize();
    EXPECT_EQ(g.Handling, 1);
    EXPECT_EQ(g.OSMode, 0);
    EXPECT_EQ(g.Fillmode, 1);
    EXPECT_EQ(g.GetLTScale(), 1.0);
    EXPECT_EQ(g.TextSize, 3.5);
    EXPECT_EQ(g.GetPSLTScale(), 1);
    // The dimension style holds "01" and the seed stands at "2", which is the same step as the
    // first row of the IncHandseed cases.
    EXPECT_EQ(g.GetHandseed(), QStringLiteral("2"));
    EXPECT_EQ(g.PDMode, 3);
    EXPECT_EQ(g.GetDimstyle().GetDimStyle_Handle(), QStringLiteral("01"));
    EXPECT_EQ(g.GetDimstyle().GetDimStyle_Name(), QStringLiteral("Standard"));
    EXPECT_EQ(g.GetDimstyle().GetDIMTDEC(), 4);
    EXPECT_EQ(g.GetDimstyle().GetDIMASZ(), 2.5);
}

// Zero is stored as 1.0 and not ignored: the last call comes after 0.5, which would still be there
// if the setter had merely returned.
TEST(CADGlobals, LTScaleZeroStoresOne)
{
    TCAD_Document doc;
    doc.Globals->SetLTScale(0.0);
    EXPECT_EQ(doc.Globals->GetLTScale(), 1.0);
    doc.Globals->SetLTScale(0.5);
    EXPECT_EQ(doc.Globals->GetLTScale(), 0.5);
    doc.Globals->SetLTScale(0.0);
    EXPECT_EQ(doc.Globals->GetLTScale(), 1.0);
}

// The setter takes the values into the document's own style. The local style is declared after the
// document and so is destroyed first; a kept pointer to it would dangle.
TEST(CADGlobals, DimstyleSetterCopies)
{
    TCAD_Document doc;
    TCAD_DimStyle style(QStringLiteral("Plan"), nullptr);
    style.SetDIMSCALE(100.0);
    doc.Globals->SetDimstyle(style);
    EXPECT_EQ(doc.Globals->GetDimstyle().GetDIMSCALE(), 100.0);
    EXPECT_EQ(doc.Globals->GetDimstyle().GetDimStyle_Name(), QStringLiteral("Plan"));
    EXPECT_NE(&doc.Globals->GetDimstyle(), &style);
}

TEST(CADDocument, CreatedWithEmptyTables)
{
    TCAD_Document doc;
    EXPECT_EQ(doc.Layers->Count(), 0);
    EXPECT_EQ(doc.LTypes->Count(), 0);
    // These are the values before New has run; 2147483647 is the largest signed 32-bit number.
    EXPECT_EQ(doc.UniObjectID, -1);
    EXPECT_EQ(doc.SecurityValue, 2147483647);
    EXPECT_EQ(doc.DimStyles->SecurityValue, 2147483647);
    // 257 entries cover the colour indices 0 to 256.
    EXPECT_EQ(doc.ColorLibrary().Count(), 257);
}

// The second New must undo everything the first one and the edits left behind. The handles are
// literals, so they also fix how many handles New gives out before it reaches the first dimension
// style: a further entry created earlier would shift "7".
TEST(CADDocument, NewRestartsTheHandleSeed)
{
    TCAD_Document doc;
    doc.New(true);
    doc.Layers->NewLayer(QStringLiteral("A"));
    doc.CurrentColIndex = 3;
    doc.SetReadOnly(true);
    doc.New(true);
    EXPECT_EQ(doc.Globals->GetDimstyle().GetDimStyle_Handle(), QStringLiteral("01"));
    EXPECT_EQ(doc.LTypes->GetItem(0)->Handle, QStringLiteral("2"));
    EXPECT_EQ(doc.DimStyles->GetItem(0)->GetDimStyle_Handle(), QStringLiteral("7"));
    EXPECT_EQ(doc.Layers->Count(), 1);
    EXPECT_EQ(doc.CurrentColIndex, 256);
    EXPECT_FALSE(doc.GetReadOnly());
    EXPECT_EQ(doc.GetCurrentLayerIndex(), 0);
}

// The first New fills the tables, so the second has entries to remove. The current entries must
// become null with them, or they would point at freed objects; the layer index then reads -1.
TEST(CADDocument, NewWithoutStandardEntriesLeavesNoCurrentEntries)
{
    TCAD_Document doc;
    doc.New(true);
    doc.New(false);
    EXPECT_EQ(doc.Layers->Count(), 0);
    EXPECT_EQ(doc.Styles->Count(), 0);
    EXPECT_EQ(doc.DimStyles->Count(), 0);
    EXPECT_EQ(doc.LTypes->Count(), 0);
    EXPECT_EQ(doc.CurrentLayer, nullptr);
    EXPECT_EQ(doc.GetCurrentStyle(), nullptr);
    EXPECT_EQ(doc.GetCurrentDimStyle(), nullptr);
    EXPECT_EQ(doc.GetCurrentLType(), nullptr);
    EXPECT_EQ(doc.GetCurrentLayerIndex(), -1);
}

TEST(CADDocument, StatusBitsAndBookkeeping)
{
    TCAD_Document doc;
    EXPECT_EQ(doc.GetStatusDef(), 0);
    doc.SetStatus_Changed(true);
    // Changed is bit 0x08 and deleted is bit 0x10, so both together give 0x18, and clearing
    // changed leaves 0x10. Neither setter may touch the other's bit.
    EXPECT_EQ(doc.GetStatusDef(), 0x08);
    doc.SetStatus_Deleted(true);
    EXPECT_EQ(doc.GetStatusDef(), 0x18);
    EXPECT_TRUE(doc.GetStatus_Changed());
    doc.SetStatus_Changed(false);
    EXPECT_FALSE(doc.GetStatus_Changed());
    EXPECT_TRUE(doc.GetStatus_Deleted());
    EXPECT_EQ(doc.GetStatusDef(), 0x10);

    EXPECT_EQ(doc.ServerInfo, siNone);
    doc.ServerInfo = siWarning;
    EXPECT_EQ(doc.ServerInfo, siWarning);
}

TEST(CADDocument, SpaceChangesAndZoomAllForgetTheDrawingLimits)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_ViewDimensions limits;
    doc.UpdateTLimit(false, limits);
    // The limits must be clean first, otherwise the check after SpaceChanged would pass without it
    // doing anything.
    ASSERT_FALSE(doc.DrawingLimitsDirty());
    doc.SpaceChanged(nullptr);
    EXPECT_TRUE(doc.DrawingLimitsDirty());
    // Cleans the flag again, because SpaceChanged has just set it.
    doc.UpdateTLimit(false, limits);
    // Without a view there is nothing to repaint or zoom; the limits are still forgotten.
    doc.DrawAndReNewOldZoom();
    doc.DoCADViewPaint(nullptr);
    EXPECT_TRUE(doc.DrawingLimitsDirty());
}

TEST(CADDocument, EachFrameStartsWithoutTheFontCache)
{
    struct Glyphs : IGlyphMaker
    {
        // A reference to the test's own counter, since the document takes ownership of the glyph
        // maker. The counter is declared before the document and so outlives it.
        int& cleared;
        explicit Glyphs(int& c)
            : cleared(c)
        {}
        TGlyphData MakeGlyph(const TGlyphFont&, char16_t) override { return {}; }
        void ClearCache() override { ++cleared; }
    };
    int cleared = 0;
    TCAD_Document doc(std::make_unique<Glyphs>(cleared));
    int clearedBeforeHook = 0;
    // Records the count at the moment the hook runs: 1 proves that the cache was cleared before
    // the hook and not after it.
    doc.OnBeforeRender = [&](TRenderContextInfo&, bool, bool) { clearedBeforeHook = cleared; };
    TRenderContextInfo rci;
    doc.DoBeforeRender(rci, true, true);
    EXPECT_EQ(clearedBeforeHook, 1);
    doc.DoBeforeRender(rci, true, true);
    EXPECT_EQ(cleared, 2);
}

TEST(CADMessages, ZVMessagesAreRegisteredOnce)
{
    // The names do not follow one pattern of upper and lower case, so they are compared exactly as
    // spelled.
    EXPECT_EQ(ZVMessageName(zvAbortFang), QStringLiteral("ZV_ABORTFANG"));
    EXPECT_EQ(ZVMessageName(zvHelp), QStringLiteral("ZV_Help"));
    const QEvent::Type step = ZVMessageType(zvStep);
    // Qt keeps the types from QEvent::User upwards for applications. Asking twice must give the
    // same number, or a posted event would not be recognised by its receiver.
    EXPECT_GE(step, QEvent::User);
    EXPECT_EQ(ZVMessageType(zvStep), step);
    EXPECT_NE(ZVMessageType(zvHelp), step);
    EXPECT_NE(TCADErrorEvent::EventType(), step);
}
