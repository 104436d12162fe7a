// The dimension-style table: names, IDs, refusals and its stored forms.
#include "CADDocument.h"
#include "CADTestSupport.h"
#include "MemoryStream.h"
#include "PropertyPicture.h"
#include "SizedStream.h"
#include "TestHelpers.h"
#include "UniversalList.h"

#include <gtest/gtest.h>

namespace {
// Each test starts from a fresh document whose reports go to receiver. The document is declared
// last and so is destroyed first, while the receiver it was given still exists.
class DimStyles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The receiver is attached before New, so a report made while the document is being set up
        // would be caught as well.
        doc.SetMainhandle(&receiver);
        doc.New(true);
    }
    TCAD_DimStyleList& table() { return *doc.DimStyles; }

    MessageCollector dialogs;
    ReportReceiver receiver;
    TCAD_Document doc;
};

// ID and flag are left out on purpose: a loaded table numbers its styles by position and resets
// their flags, so the round trip checks those two separately.
void ExpectSameValues(const TCAD_DimStyle& a, const TCAD_DimStyle& b)
{
    EXPECT_EQ(a.GetDimStyle_Name(), b.GetDimStyle_Name());
    EXPECT_EQ(a.GetDimStyle_Handle(), b.GetDimStyle_Handle());
// One macro serves all four kinds of variable in the list. The trailing dots swallow whatever
// further arguments a kind carries, and the stringized name tells which variable differed.
#define CAD_DIMSTYLE_EXPECT(name, id, ...) EXPECT_EQ(a.Get##name(), b.Get##name()) << #name;
    CAD_DIMSTYLE_VARIABLES(CAD_DIMSTYLE_EXPECT, CAD_DIMSTYLE_EXPECT, CAD_DIMSTYLE_EXPECT, CAD_DIMSTYLE_EXPECT)
#undef CAD_DIMSTYLE_EXPECT
}
} // namespace

TEST_F(DimStyles, NewTableHasTheCurrentStandardStyle)
{
    // This has to be an ASSERT, as the lines below dereference the entry.
    ASSERT_EQ(table().Count(), 1);
    const TCAD_DimStyle* standard = table().GetItem(0);
    EXPECT_EQ(standard->GetDimStyle_Name(), QStringLiteral("Standard"));
    EXPECT_EQ(standard->GetDimStyle_ID(), 0);
    EXPECT_EQ(doc.GetCurrentDimStyle(), standard);
    EXPECT_TRUE(standard->IsDimStyleUsed());
}

TEST_F(DimStyles, DefaultsOfANewStyleAndOfTheDocument)
{
    const TCAD_DimStyle* style = table().NewDimStyleEx(QStringLiteral("Bemassung"));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetDIMTDEC(), 2);
    // The document's own dimension settings start from a different default than a style made by
    // name: 4 here against 2 above.
    EXPECT_EQ(doc.Globals->GetDimstyle().GetDIMTDEC(), 4);
    EXPECT_EQ(style->GetDIMALTF(), 0.0394);
    EXPECT_EQ(style->GetDIMLWD(), -2);
    EXPECT_EQ(style->GetDIMBLK(), QStringLiteral("00"));
    EXPECT_EQ(style->GetDIMTXSTY(), QStringLiteral("STANDARD"));
    EXPECT_EQ(style->GetDIMZIN(), 8);
    EXPECT_EQ(style->GetDIMFIT(), 0);
    // A style outside a table.
    TCAD_DimStyle loose(QStringLiteral("x"), nullptr);
    // No table was passed to the constructor, so nothing has numbered the style and -1 stands for
    // "no ID".
    EXPECT_EQ(loose.GetDimStyle_ID(), -1);
    EXPECT_TRUE(loose.GetDimStyle_Handle().isEmpty());
}

TEST_F(DimStyles, NamesCompareInUpperCase)
{
    // NewDimStyle answers -1 for a name already taken, while Create_Or_Find_DimStyle gives the
    // index of the existing entry and appends only when the name is new.
    EXPECT_EQ(table().NewDimStyle(QStringLiteral("standard")), -1);
    EXPECT_EQ(table().Count(), 1);
    EXPECT_EQ(table().IndexOfName(QStringLiteral("STANDARD")), 0);
    EXPECT_EQ(table().Create_Or_Find_DimStyle(QStringLiteral("sTandard")), 0);
    EXPECT_EQ(table().Create_Or_Find_DimStyle(QStringLiteral("Neu")), 1);
    // IsDimStyleUsed compares the name exactly, then looks the handle up.
    TCAD_DimStyle* neu = table().GetItem(1);
    // Rename accepts a name that differs from another entry only in case, so the table now holds
    // both "Standard" and "standard".
    table().Rename(*neu, QStringLiteral("standard"));
    EXPECT_FALSE(neu->IsDimStyleUsed());
    neu->SetDimStyle_Handle(QStringLiteral("1A"));
    // Handles are also found regardless of case: "1A" was stored and "1a" is asked for.
    EXPECT_EQ(table().GetDimStyleNameByHandle(QStringLiteral("1a")), QStringLiteral("standard"));
}

TEST_F(DimStyles, FreeIDFillsTheGap)
{
    table().NewDimStyle(QStringLiteral("A"));
    table().NewDimStyle(QStringLiteral("B"));
    // The IDs are now 0, 1 and 3. The lowest unused one is 2, not the count and not the highest
    // plus one, and the next new style takes it.
    table().GetItem(2)->SetDimStyle_ID(3);
    EXPECT_EQ(table().GetLocalFree_DimStyleID(), 2);
    EXPECT_EQ(table().NewDimStyleEx(QStringLiteral("C"))->GetDimStyle_ID(), 2);
    EXPECT_EQ(table().GetDimStyleNameByID(3), QStringLiteral("B"));
    EXPECT_EQ(table().GetDimStyleNameByID(7), QString());
}

TEST_F(DimStyles, DeleteRefusals)
{
    table().NewDimStyle(QStringLiteral("A"));
    // With A current, index 1 is refused as the current style and index 0 although it is no longer
    // current. Index 5 and the GetItem(-1) below are out of range, which makes four reports.
    doc.SetCurrentDimStyle(table().GetItem(1));
    EXPECT_FALSE(table().Delete(1));
    EXPECT_FALSE(table().Delete(0));
    EXPECT_FALSE(table().Delete(5));
    EXPECT_EQ(table().GetItem(-1), nullptr);
    ASSERT_EQ(receiver.Delivered().size(), 4u);
    // The index reports are sent at once, the refusals posted; both arrive.
    std::vector<int> codes;
    for (const auto& r : receiver.reports)
        codes.push_back(r.Code);
    // Sent and posted reports do not arrive in the order of the calls, so the codes are sorted
    // before they are compared.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int>{4, 4, 703, 703}));
    // Of the two reports with code 4 the first belongs to Delete(5), which ran before GetItem(-1),
    // hence the 5 in its record.
    const auto index = std::find_if(receiver.reports.begin(), receiver.reports.end(),
                                    [](const auto& r) { return r.Code == 4; });
    EXPECT_EQ(index->Record.id, 5);
    EXPECT_EQ(index->Record.astring, QStringLiteral("DimStylelist"));

    table().SetChanged(false);
    table().SetStatus_Changed(false);
    // Remove returns the index it found, not whether the entry went. A is still current, so the
    // count stays at 2, yet both change marks are set.
    EXPECT_EQ(table().Remove(QStringLiteral("a")), 1);
    EXPECT_EQ(table().Count(), 2);
    EXPECT_TRUE(table().GetChanged());
    EXPECT_TRUE(table().GetStatus_Changed());

    // Once another style is current, the same Delete(1) that was refused above goes through.
    doc.SetCurrentDimStyle(table().GetItem(0));
    EXPECT_TRUE(table().Delete(1));
    EXPECT_EQ(table().Count(), 1);
}

TEST_F(DimStyles, SettersMarkTheTableChangedOnlyOnChange)
{
    TCAD_DimStyle* style = table().GetItem(0);
    // Clearing the mark first makes sure that the checks below see only what the setter did.
    // Writing back the same value must leave it clear.
    table().SetChanged(false);
    style->SetDIMASZ(style->GetDIMASZ());
    EXPECT_FALSE(table().GetChanged());
    style->SetDIMASZ(5.0);
    EXPECT_TRUE(table().GetChanged());
}

TEST_F(DimStyles, AddCopiesIntoAFreshEntry)
{
    TCAD_DimStyle source(QStringLiteral("Extern"), nullptr);
    source.SetDIMTXT(7.5);
    source.SetDimStyle_Handle(QStringLiteral("1AB"));
    source.SetDimStyleflag(16);
    // Add copies the variables and the handle but not the whole state: the ID comes from the
    // target table (1, as 0 is taken) and the flag 16 is dropped. A second Add of the same name
    // gives -1.
    const int index = table().Add(source);
    ASSERT_EQ(index, 1);
    const TCAD_DimStyle* added = table().GetItem(1);
    EXPECT_EQ(added->GetDIMTXT(), 7.5);
    EXPECT_EQ(added->GetDimStyle_Handle(), QStringLiteral("1AB"));
    EXPECT_EQ(added->GetDimStyle_ID(), 1);
    EXPECT_EQ(added->GetDimStyleflag(), 0);
    EXPECT_EQ(table().Add(source), -1);
}

TEST_F(DimStyles, StreamRoundTrip)
{
    table().NewDimStyleEx(QStringLiteral("Schmal"))->SetDIMASZ(1.25);
    TCAD_DimStyle* wide = table().NewDimStyleEx(QStringLiteral("Breit"));
    wide->SetDIMPOST(QStringLiteral("<> mm"));
    wide->SetDIMLUNIT(6);
    wide->SetDimStyleflag(48);
    // An ID that does not match the position shows that loading renumbers: entry 0 is saved with 7
    // and comes back with 0.
    table().GetItem(0)->SetDimStyle_ID(7);

    TMemoryStream stream;
    stream.WriteInt32(12345); // something before the table
    table().SaveTo_MemoryStream(stream);
    stream.WriteInt32(-1); // and after it

    TCAD_Document other;
    other.New(true);
    // Skips the four bytes of the leading integer. The table must start at the current position
    // and consume exactly its own bytes, or the -1 behind it would not be read next.
    stream.SetPosition(4);
    other.DimStyles->LoadFrom_MemoryStream(stream);
    EXPECT_EQ(stream.ReadInt32(), -1);

    ASSERT_EQ(other.DimStyles->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TCAD_DimStyle* loaded = other.DimStyles->GetItem(i);
        ExpectSameValues(*loaded, *table().GetItem(i));
        EXPECT_EQ(loaded->GetDimStyle_ID(), i);
        EXPECT_EQ(loaded->GetDimStyleflag(), 0);
    }
    EXPECT_EQ(other.GetCurrentDimStyle(), other.DimStyles->GetItem(0));
}

TEST_F(DimStyles, StreamOfAnEmptyListGivesTheStandardStyle)
{
    table().Clear(false);
    TMemoryStream stream;
    table().SaveTo_MemoryStream(stream);
    // Added after saving, so it must vanish when the stored list replaces the table's contents.
    table().NewDimStyle(QStringLiteral("weg"));
    stream.SetPosition(0);
    table().LoadFrom_MemoryStream(stream);
    ASSERT_EQ(table().Count(), 1);
    EXPECT_EQ(table().GetItem(0)->GetDimStyle_Name(), QStringLiteral("Standard"));
    EXPECT_EQ(doc.GetCurrentDimStyle(), table().GetItem(0));
    // A properly saved empty list is no error, unlike the bare zero count in the damaged cases
    // below.
    EXPECT_TRUE(receiver.Delivered().empty());
}

TEST_F(DimStyles, DamagedStreamsReport402AndLeaveTheStandardTable)
{
    TMemoryStream good;
    table().NewDimStyle(QStringLiteral("A"));
    table().SaveTo_MemoryStream(good);
    const QByteArray bytes = good.Bytes();

    // The first four bytes are a little-endian length. FF FF FF 7F gives 2147483647 with two bytes
    // behind it; 10 00 00 00 gives 16 with exactly 16 behind it, so there only the content is
    // wrong.
    const QByteArray cases[] = {
        QByteArray(),                             // nothing at all
        Hex("FF FF FF FF"),                       // "no stream"
        Hex("00 00 00 00"),                       // an empty stream
        Hex("FF FF FF 7F 01 02"),                 // a count far beyond the bytes
        bytes.left(bytes.size() / 2),             // cut in the middle
        Hex("10 00 00 00") + QByteArray(16, 'x'), // no object-list image
    };
    for (const QByteArray& damaged : cases) {
        SCOPED_TRACE(damaged.toHex().left(40).toStdString());
        receiver.reports.clear();
        // Gives every pass something to lose: the count of 1 after the load shows that a failed
        // load also discards the old entries.
        table().NewDimStyle(QStringLiteral("Rest"));
        TMemoryStream stream(damaged);
        table().LoadFrom_MemoryStream(stream);
        ASSERT_EQ(table().Count(), 1);
        EXPECT_EQ(table().GetItem(0)->GetDimStyle_Name(), QStringLiteral("Standard"));
        EXPECT_EQ(doc.GetCurrentDimStyle(), table().GetItem(0));
        ASSERT_EQ(receiver.Delivered().size(), 1u);
        EXPECT_EQ(receiver.reports[0].Code, 402);
        EXPECT_EQ(receiver.reports[0].Record.astring, QStringLiteral("dimstylelist"));
    }
}

TEST_F(DimStyles, RepeatedNamesInAStoredListAreDropped)
{
    TUniversalList list;
    for (const char* name : {"A", "a", "B"}) {
        TCAD_DimStyle style(QString::fromLatin1(name), nullptr);
        style.SaveTo_UniObject(*list.NewItem(list.Count() + 1, 0, 0, style.GetDimStyle_Name()));
    }
    // "a" repeats "A" in upper case and is skipped, so B moves up to index 1. The list replaces
    // the table completely, and no standard style is added to it.
    table().LoadFrom_Travik(list);
    ASSERT_EQ(table().Count(), 2);
    EXPECT_EQ(table().GetItem(1)->GetDimStyle_Name(), QStringLiteral("B"));
}

TEST_F(DimStyles, NewFromTravikReadsStreamProperty16)
{
    TMemoryStream image;
    table().NewDimStyle(QStringLiteral("Paket"));
    table().SaveTo_MemoryStream(image);

    TUniversalList package;
    TUniversalObject* object = package.NewItem(-10, 0, 0, QStringLiteral("DimStyles"));
    object->SetSortOrder(4);
    // Short byte property 1 arrives as the table's Priority, the object's sort order as its
    // SortOrder.
    object->SetShortValue_Byte(1, 9);
    auto* stream = dynamic_cast<TPr_Stream_Short*>(object->GetOrCreateShortProperty(pkStream, 16));
    ASSERT_NE(stream, nullptr);
    stream->SetValue_Stream(&image);

    TCAD_Document other;
    other.New(true);
    other.DimStyles->NewFromTravik(*object);
    EXPECT_EQ(other.DimStyles->Count(), 2);
    EXPECT_EQ(other.DimStyles->GetItem(1)->GetDimStyle_Name(), QStringLiteral("Paket"));
    EXPECT_EQ(other.DimStyles->Priority, 9);
    EXPECT_EQ(other.DimStyles->SortOrder, 4);
    // Reading from the package fills the table without marking it changed.
    EXPECT_FALSE(other.DimStyles->GetChanged());

    // Without the stream property the table keeps its standard style and a report is posted.
    ReportReceiver otherReceiver;
    other.SetMainhandle(&otherReceiver);
    TUniversalObject* bare = package.NewItem(-11, 0, 0, QStringLiteral("bare"));
    bare->SetShortValue_Byte(1, 1);
    // The style loaded before, "Paket", is gone afterwards, so a missing stream still resets the
    // table.
    other.DimStyles->NewFromTravik(*bare);
    EXPECT_EQ(other.DimStyles->Count(), 1);
    ASSERT_EQ(otherReceiver.Delivered().size(), 1u);
    EXPECT_EQ(otherReceiver.reports[0].Code, 1211);
    // The same object without a stream gives a different code here, 1302 instead of 1211, which
    // tells an update from a first load.
    other.DimStyles->UpdateWithTravik(*bare);
    ASSERT_EQ(otherReceiver.Delivered().size(), 2u);
    EXPECT_EQ(otherReceiver.reports[1].Code, 1302);
}

TEST_F(DimStyles, AssignCopiesStylesAndBookkeeping)
{
    table().NewDimStyleEx(QStringLiteral("A"))->SetDIMSCALE(50.0);
    table().SortOrder = 3;
    TCAD_Document other;
    other.New(true);
    // Styles and sort order are taken over, but the table stays tied to the document it belongs
    // to.
    other.DimStyles->Assign(table());
    ASSERT_EQ(other.DimStyles->Count(), 2);
    ExpectSameValues(*other.DimStyles->GetItem(1), *table().GetItem(1));
    EXPECT_EQ(other.DimStyles->SortOrder, 3);
    EXPECT_EQ(other.DimStyles->Document(), &other);
}

TEST(DimStylesWithoutReceiver, ReportsAreLogged)
{
    TCAD_Document doc;
    doc.New(true);
    // With no receiver set, the paths that report must still return normally: nullptr for an index
    // beyond the single entry, false for the refused deletion.
    EXPECT_EQ(doc.DimStyles->GetItem(3), nullptr);
    EXPECT_FALSE(doc.DimStyles->Delete(0));
}
