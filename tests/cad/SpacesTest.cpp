// The model and paper spaces of a document and the model space's stream form.
#include "CADDocument.h"
#include "CADLine.h"
#include "CADSpaces.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

// Checks how a document keeps its model and paper spaces: the standard model space that comes back
// after clearing, name lookups that ignore case, and the current space that New sets. Single model
// spaces are tested without an owner, for their change notifications and their stream form in
// versions 16 and 17. The paper space test follows a sheet from creation through its entities and
// extents to the layout it is tied to by handle.
TEST(Spaces, OneStandardModelSpace)
{
    TCAD_Document doc;
    TCAD_ModelSpaceList& spaces = *doc.ModelSpaces;
    EXPECT_EQ(spaces.UniObjectID, -8);
    ASSERT_EQ(spaces.Count(), 1);
    EXPECT_EQ(spaces.IndexOfName(QStringLiteral("MODELLBEREICH")), 0);
    EXPECT_EQ(spaces.GetItem(0)->GetHandle(), QStringLiteral("Modellbereich"));
    const TCAD_ModelSpace* old = spaces.GetItem(0);
    spaces.Clear();
    // Clear puts a standard space back, so the list does not stay empty.
    ASSERT_EQ(spaces.Count(), 1);
    EXPECT_EQ(spaces.GetItem(0)->GetName(), QStringLiteral("Modellbereich"));
    (void)old;

    TCAD_Document other;
    other.ModelSpaces->GetItem(0)->SetDescription(QStringLiteral("Dach"));
    spaces.Assign(*other.ModelSpaces);
    // Assign replaces the content; adding to it would give 2.
    ASSERT_EQ(spaces.Count(), 1);
    EXPECT_EQ(spaces.GetItem(0)->GetDescription(), QStringLiteral("Dach"));

    EXPECT_EQ(doc.CurrentSpace, nullptr);
    doc.New(true);
    EXPECT_EQ(doc.CurrentSpace, doc.ModelSpaces->GetItem(0));
}

// Only the first description and the layout handle notify. "DACH" differs from "Dach" in case
// alone and is dropped, a base point moved by 1e-11 counts as unchanged, and the XRef path does
// not notify.
TEST(Spaces, SettersNotifyOnlyChanges)
{
    TCAD_ModelSpace space(nullptr);
    int changes = 0;
    space.OnChange = [&changes](TObject*) { ++changes; };
    space.SetDescription(QStringLiteral("Dach"));
    space.SetDescription(QStringLiteral("DACH"));
    EXPECT_EQ(space.GetDescription(), QStringLiteral("Dach"));
    space.SetBasePoint({1e-11, 0, 0});
    space.SetXRefPath(QStringLiteral("x"));
    EXPECT_EQ(changes, 1);
    space.SetLayoutObjHandle(QString());
    EXPECT_EQ(changes, 2);
}

TEST(Spaces, ModelSpaceStream)
{
    TCAD_ModelSpace space(nullptr);
    space.SetName(QStringLiteral("ab"));
    TMemoryStream v17;
    space.SaveTo_MemoryStream(v17, 17);
    // After the first byte comes the length 2 as four bytes, low byte first, then "ab" with two
    // bytes per character.
    EXPECT_EQ(v17.Bytes().mid(1, 8), Hex("02000000 61006200"));
    TMemoryStream v16;
    space.SaveTo_MemoryStream(v16, 16);
    // Version 16 writes one byte per character, so the same name takes 6 bytes instead of 8.
    EXPECT_EQ(v16.Bytes().mid(1, 6), Hex("02000000 6162"));

    space.SetHandle(QStringLiteral("1F"));
    space.SetFlag(4);
    space.SetBasePoint({1, 2, 3});
    space.SetDescription(QStringLiteral("Grundriß"));
    TMemoryStream stream;
    space.SaveTo_MemoryStream(stream, 17);
    // Loading starts after the first byte, so the caller has to step over it.
    stream.SetPosition(1);
    TCAD_ModelSpace back(nullptr);
    back.LoadFrom_MemoryStream(stream, 17);
    EXPECT_EQ(back.GetHandle(), QStringLiteral("1F"));
    EXPECT_EQ(back.GetFlag(), 4);
    EXPECT_EQ(back.GetBasePoint(), (TPoint3D{1, 2, 3}));
    EXPECT_EQ(back.GetDescription(), QStringLiteral("Grundriß"));

    // Of the 12 bytes, 1 is skipped and 8 hold the name, which leaves 3 for the next field and
    // makes the read fail.
    TMemoryStream cut(stream.Bytes().left(12));
    cut.SetPosition(1);
    TCAD_ModelSpace partial(nullptr);
    EXPECT_THROW(partial.LoadFrom_MemoryStream(cut, 17), EStreamError);
}

TEST(Spaces, PaperSpaces)
{
    TCAD_Document doc;
    doc.New(true);
    TCAD_PaperSpaceList& sheets = *doc.PaperSpaces;
    EXPECT_EQ(sheets.UniObjectID, -6);
    TCAD_PaperSpace* sheet = sheets.NewPaperSpace(QStringLiteral("Blatt 1"));
    // The sheet's coordinate system flips the y axis.
    EXPECT_EQ(sheet->OCS().val[1][1], -1.0);
    EXPECT_EQ(sheets.Create_Or_Find_PaperSpace(QStringLiteral("blatt 1")), 0);
    EXPECT_EQ(sheets.Create_Or_Find_PaperSpace(QStringLiteral("Blatt 2")), 1);
    TLine_* line = sheet->EntityList().AddLine(1, 1.0, 0, AxisZ3D, 0, {0, 0, 0}, {4, 2, 0});
    EXPECT_EQ(sheets.GetEntityByHandle(line->GetEntityhandle()), line);
    // The maximum starts very low and the minimum very high, so the first point replaces both.
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    EXPECT_TRUE(sheet->max_min_extents(emax, emin));
    EXPECT_EQ(emax, (TPoint3D{4, 2, 0}));

    TCAD_Layout* layout = doc.Layouts->NewItem(QStringLiteral("L"));
    layout->SetLayoutHandle(QStringLiteral("AB"));
    sheet->SetLayoutObjHandle(QStringLiteral("ab"));
    // Sheet and layout are linked by handle, and "ab" matches "AB".
    EXPECT_TRUE(layout->IsLayoutUsed());
    EXPECT_EQ(sheets.Remove(QStringLiteral("fehlt")), -1);
    EXPECT_EQ(sheets.Count(), 2);
}
