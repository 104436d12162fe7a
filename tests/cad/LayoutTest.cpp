// The layouts of a drawing and their stored form.
#include "CADDocument.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

// Checks how a document's layout list finds, changes, copies and stores its layouts. Lookup by
// name ignores case and lookup by handle does not, so a handle must be passed exactly as set.
// Setters on a layout report through the list's OnChange, and the stored form is checked byte by
// byte against the size the list announces.
TEST(Layouts, NamesIgnoreCaseHandlesDoNot)
{
    TCAD_Document doc;
    TCAD_LayoutList& layouts = *doc.Layouts;
    EXPECT_EQ(layouts.UniObjectID, -7);
    const int index = layouts.Create_Or_Find_Layout(QStringLiteral("Blatt"));
    EXPECT_EQ(layouts.Create_Or_Find_Layout(QStringLiteral("Blatt")), index);
    EXPECT_EQ(layouts.Create_Or_Find_Layout(QStringLiteral("BLATT")), index);
    EXPECT_EQ(layouts.Count(), 1);
    layouts.GetItem(index)->SetLayoutHandle(QStringLiteral("1A"));
    EXPECT_EQ(layouts.IndexOfHandle(QStringLiteral("1A")), index);
    EXPECT_EQ(layouts.IndexOfHandle(QStringLiteral("1a")), -1);
    EXPECT_EQ(layouts.GetLayout_ByHandle(QStringLiteral("1A")), layouts.GetItem(index));
    EXPECT_FALSE(layouts.GetItem(index)->IsLayoutUsed());

    EXPECT_FALSE(layouts.Delete(5));
    EXPECT_EQ(layouts.Count(), 1);
    EXPECT_EQ(layouts.Remove(QStringLiteral("fehlt")), -1);
    // Returns the index the layout had, so 0 means success here and −1 an unknown name.
    EXPECT_EQ(layouts.Remove(QStringLiteral("blatt")), 0);
    EXPECT_EQ(layouts.Count(), 0);
}

TEST(Layouts, ChangesReachTheList)
{
    TCAD_Document doc;
    int changes = 0;
    doc.Layouts->OnChange = [&changes](TObject*) { ++changes; };
    TCAD_Layout* layout = doc.Layouts->NewItem(QStringLiteral("A"));
    // Drops whatever creating the layout reported, so only the two setters count.
    changes = 0;
    layout->SetTabOrder(2);
    layout->SetElev(1.5);
    EXPECT_EQ(changes, 2);
    TCAD_LayoutList copy(&doc);
    copy.Assign(*doc.Layouts);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.GetItem(0)->GetTabOrder(), 2);
    EXPECT_EQ(copy.GetItem(0)->GetElev(), 1.5);
    doc.New(true);
    EXPECT_EQ(doc.Layouts->Count(), 0);
}

TEST(Layouts, SizesAndStoredForm)
{
    TCAD_Document doc;
    EXPECT_EQ(doc.Layouts->Savesize(), 2);
    TCAD_Layout* layout = doc.Layouts->NewItem(QStringLiteral("x"));
    layout->SetName(QString());
    // Two bytes for the list itself and 190 for a layout whose strings are all empty.
    EXPECT_EQ(doc.Layouts->Savesize(), 2 + 190);
    layout->SetName(QStringLiteral("a"));
    layout->SetExtMax({1, 2, 3});

    TMemoryStream unicode;
    layout->SaveTo_MemoryStream(unicode, 17);
    // Five empty strings take only their 4-byte length; the name "a" adds a length and one
    // two-byte character.
    EXPECT_EQ(unicode.Size(), TCAD_Layout::FixedSaveSize + 5 * 4 + 4 + 2);
    EXPECT_EQ(static_cast<std::uint8_t>(unicode.Bytes()[0]), TCAD_Layout::StreamMarker);
    EXPECT_EQ(unicode.Bytes().right(26), Hex("00000000 00000000 00000000 00000000 00000000 01000000 6100"));

    TMemoryStream ansi;
    layout->SaveTo_MemoryStream(ansi, 16);
    // At version 16 the character takes one byte; the length still counts characters.
    EXPECT_EQ(ansi.Bytes().right(5), Hex("01000000 61"));
    // ExtMax follows limits and ExtMin/InsPt: marker 1, elev 8, three int16, four + six doubles.
    ansi.SetPosition(1 + 8 + 6 + 4 * 8 + 6 * 8);
    EXPECT_EQ(ansi.ReadDouble(), 1.0);
}
