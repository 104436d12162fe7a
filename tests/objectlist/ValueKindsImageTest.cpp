// A project-sized tree holding tables, choices, pictures, streams and multi-lists goes through the
// byte image unchanged, and its tables are usable after reading.
#include "ListImage.h"
#include "ListImageTree.h"
#include "PropertyMultiList.h"
#include "PropertyPicture.h"
#include "PropertyTable.h"
#include "PropertyText.h"
#include "TestHelpers.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace UniObject;

namespace {
// The numbers from 500 up identify property definitions on the type object. Records find their
// definition through them and the tests find the values again by the same numbers. TypID is shared
// by the type object and all the articles, so it links a record to its type.
constexpr std::int32_t TableID = 500;
constexpr std::int32_t ChooseID = 501;
constexpr std::int32_t ImageID = 502;
constexpr std::int32_t StreamID = 503;
constexpr std::int32_t ListsID = 504;
constexpr std::int32_t TypID = 300;

// The type object of the article records: a table of parts (name, count, length, mounted, colour),
// a colour choice, a picture, a stream and a multi-list.
void DefineArticleType(TUniversalObject* Type)
{
    TPropertyList* defs = Type->PreparePropertyList();
    // Column IDs start at 1 while positions start at 0, so "Anzahl" has ID 2 but is reached as
    // column 1. FillArticle and the sort test address cells by position, so a column inserted or
    // moved here shifts their indexes.
    auto* table = static_cast<TPr_Table*>(defs->NewItem(TableID, QStringLiteral("Teile"), pkTable));
    table->HeaderRow()->NewItem(1, QStringLiteral("Bezeichnung"), pkText);
    static_cast<TPr_LongInt*>(table->HeaderRow()->NewItem(2, QStringLiteral("Anzahl"), pkLongInt))
        ->SetValue_LongInt(1);
    table->HeaderRow()->NewItem(3, QStringLiteral("Länge"), pkDouble);
    table->HeaderRow()->NewItem(4, QStringLiteral("Montiert"), pkBoolean);
    static_cast<TPr_Choose*>(table->HeaderRow()->NewItem(5, QStringLiteral("Farbe"), pkChoose))
        ->SetChooseObjectID(900);
    table->UpdateColWidthMemory();
    // Each entry belongs to the column at that position: the magnitude is the rank of the sort key
    // and a minus sign means descending. Here column 1 (Anzahl) is the first key, descending, and
    // column 0 (Bezeichnung) the second, ascending. The sort test expects exactly this order.
    table->ColSortIndexList()->SetItem(0, 2);
    table->ColSortIndexList()->SetItem(1, -1);
    table->SetShowVerticalGridLines(false);
    auto* choose = static_cast<TPr_Choose*>(defs->NewItem(ChooseID, QStringLiteral("Farbe"), pkChoose));
    // 900 is the ID of the colour table object that FillProject creates, so both places must
    // change together.
    choose->SetChooseObjectID(900);
    choose->SetDefaultValueID(-1);
    auto* image = static_cast<TPr_Image*>(defs->NewItem(ImageID, QStringLiteral("Foto"), pkImage));
    image->SetMaxWidth(120);
    defs->NewItem(StreamID, QStringLiteral("Daten"), pkStream);
    defs->NewItem(ListsID, QStringLiteral("Listen"), pkMultilist);
}

// Returns Head padded with random bytes up to Size. A Head longer than Size comes back whole, and
// Size 0 with an empty Head gives an empty array.
QByteArray RandomBytes(QRandomGenerator& rng, int Size, const QByteArray& Head)
{
    QByteArray bytes = Head;
    while (bytes.size() < Size)
        bytes.append(static_cast<char>(rng.bounded(256)));
    return bytes;
}

// Fills one record from the definitions on Type, so the type must already be defined. The index i
// decides which values exist and how large they are, which spreads present, absent and empty cases
// over the articles.
void FillArticle(TUniversalObject* Article, const TUniversalObject* Type, QRandomGenerator& rng, int i)
{
    TPropertyList_Short* values = Article->PreparePropertyListShort();
    const TPropertyList* defs = Type->Props();
    auto* rows = static_cast<TPr_Table_Short*>(values->NewItem(defs->SearchProperty(TableID), pkTable));
    // Gives 2 to 6 rows; article 7 gets 2 + 7 % 5 = 4.
    for (int r = 0; r < 2 + i % 5; ++r) {
        // The new row already holds a cell for each column, so the cells are fetched by position
        // and only overwritten. The casts are unchecked and must follow the column kinds set in
        // DefineArticleType.
        TRowPropertyList_Short* row = rows->NewRow_WithDefaultValues(0);
        static_cast<TPr_Text_Short*>(row->GetItem(0))->SetValue_Text(ListImageTree::Word(rng));
        // Only the counts 0 to 3 occur, which makes equal counts likely and gives the second sort
        // key something to decide.
        static_cast<TPr_LongInt_Short*>(row->GetItem(1))->SetValue_LongInt(static_cast<int>(rng.bounded(4)));
        static_cast<TPr_Double_Short*>(row->GetItem(2))->SetValue_Double(rng.bounded(6.0));
        static_cast<TPr_Boolean_Short*>(row->GetItem(3))->SetValue_Boolean(r % 2 == 0);
        // Yields -1, -2 or -3, as many values as the colour table has rows.
        static_cast<TPr_Choose_Short*>(row->GetItem(4))->SetValueID(-1 - static_cast<int>(rng.bounded(3)));
    }
    auto* choose = static_cast<TPr_Choose_Short*>(values->NewItem(defs->SearchProperty(ChooseID), pkChoose));
    choose->SetStandardValue();
    // Added after the standard value, so the list also holds an entry that does not come from the
    // default -1.
    choose->ValueIDList()->NewItem(-3);
    // Every third article has no picture at all. The others alternate between a "BM" head and a
    // PNG signature, followed by random bytes that form no real image.
    if (i % 3 != 2) {
        auto* image = static_cast<TPr_Image_Short*>(values->NewItem(defs->SearchProperty(ImageID), pkImage));
        TPicture picture;
        picture.LoadFromFileImage(RandomBytes(
            rng, 200 + i * 7 % 900, i % 3 == 0 ? QByteArray("BM") : QByteArray("\x89PNG\r\n\x1A\n", 8)));
        image->SetValue_Image(&picture);
    }
    auto* stream = static_cast<TPr_Stream_Short*>(values->NewItem(defs->SearchProperty(StreamID), pkStream));
    // When i is a multiple of 4 the stream property exists but nothing is written to it. That also
    // covers 0 and 300, the only indexes where i % 300 is zero, so a write always has at least one
    // byte.
    if (i % 4 != 0)
        stream->PrepareStream()->Write(RandomBytes(rng, i % 300, QByteArray()).constData(), i % 300);
    if (i % 5 == 0) {
        auto* lists =
            static_cast<TPr_MultiList_Short*>(values->NewItem(defs->SearchProperty(ListsID), pkMultilist));
        lists->PrepareDoubleList()->NewItem(i * 0.5);
        lists->PrepareIntegerList2D(2)->NewItem()->SetItem(1, i);
        // Nests a whole object with its own text property inside a property value, so the image
        // has to carry objects below values as well as below lists.
        TUniversalObject* inner = lists->PrepareTravik()->NewItem(i, 0, 7, QStringLiteral("Innen %1").arg(i));
        inner->SetShortValue_Text(1, QStringLiteral("Größe"));
    }
}

// A planning project: the plain records of the image tests, a colour table object, the article
// type and several hundred articles in two levels.
void FillProject(TUniversalList& Project)
{
    ListImageTree::FillTree(Project, 20);
    // The fixed seed makes the article contents the same on every run and in both tests that build
    // the project.
    QRandomGenerator rng(815);
    TUniversalObject* colours = Project.NewItem(900, 0, 299, QStringLiteral("Farben"));
    // This table has no definition behind it, so its rows get their text cells by hand instead of
    // from default values.
    auto* colourRows =
        static_cast<TPr_Table_Short*>(colours->PreparePropertyListShort()->NewItem(nullptr, pkTable));
    for (const char* name : {"Schwarz", "Silber", "Ziegelrot"}) {
        TRowPropertyList_Short* row = colourRows->NewRow(true, 0);
        static_cast<TPr_Text_Short*>(row->NewItem(nullptr, pkText))->SetValue_Text(QString::fromUtf8(name));
    }
    TUniversalObject* type = Project.NewItem(901, 0, TypID, QStringLiteral("Artikeltyp"));
    DefineArticleType(type);
    for (int group = 0; group < 30; ++group) {
        TUniversalObject* folder =
            Project.NewItem(1000 + group, 0, 298, QStringLiteral("Gruppe %1").arg(group));
        TUniversalList* articles = folder->PrepareChildList();
        for (int a = 0; a < 12; ++a) {
            // Runs from 0 to 359 across all groups, giving the article IDs 5000 to 5359. Article
            // 5007 is thus the eighth in the first group, with 1 as its second argument.
            const int i = group * 12 + a;
            TUniversalObject* article = articles->NewItem(5000 + i, static_cast<std::uint8_t>(i % 2), TypID,
                                                          QStringLiteral("Artikel %1").arg(i));
            FillArticle(article, type, rng, i);
        }
    }
}
} // namespace

// Saves, loads and saves again, then compares the two images byte for byte, once unpacked and once
// packed.
TEST(ValueKindsImage, ProjectWithTablesAndPicturesRoundTrips)
{
    MessageCollector messages;
    TUniversalList project;
    FillProject(project);
    for (const bool pack : {false, true}) {
        SCOPED_TRACE(pack);
        const QByteArray image = project.SaveTo_OleVariant(pack, QString(), 0);
        ASSERT_FALSE(image.isEmpty());
        TUniversalList copy;
        ASSERT_EQ(copy.LoadFrom_OleVariant(image, QString()), ListImage::lrRead);
        EXPECT_EQ(copy.SaveTo_OleVariant(pack, QString(), 0), image);
        // Equal images would not reveal an object dropped by the first save, so the count is
        // compared with the original tree.
        EXPECT_EQ(copy.CountOfAllObjects(), project.CountOfAllObjects());
    }
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join(QLatin1Char('\n')).toStdString();
}

TEST(ValueKindsImage, TablesReadBackAreBoundAndSorted)
{
    MessageCollector messages;
    TUniversalList project;
    FillProject(project);
    TUniversalList copy;
    ASSERT_EQ(copy.LoadFrom_OleVariant(project.SaveTo_OleVariant(true, QString(), 16), QString()),
              ListImage::lrRead);

    const TUniversalObject* type = copy.SearchObjectByTypID(TypID, true);
    ASSERT_NE(type, nullptr);
    // The dynamic_cast gives null for another property kind too, so the assertion below checks
    // both presence and kind.
    const auto* definition = dynamic_cast<const TPr_Table*>(type->SearchPropertyByID(TableID));
    ASSERT_NE(definition, nullptr);
    EXPECT_FALSE(definition->GetShowVerticalGridLines());
    EXPECT_EQ(definition->GetColSortIndex(1), -1);
    EXPECT_EQ(definition->GetCol(1)->GetName(), QStringLiteral("Anzahl"));

    TUniversalObject* article = copy.SearchObjectByID(5007, 1, false);
    ASSERT_NE(article, nullptr);
    auto* rows = dynamic_cast<TPr_Table_Short*>(article->SearchShortPropertyByID(TableID));
    ASSERT_NE(rows, nullptr);
    // A table read from the image has no link to its definition yet. It is matched against the
    // definition and then bound to it before sorting, because the sort order is stored there.
    EXPECT_EQ(rows->GetSourceProperty(), nullptr);
    ASSERT_TRUE(rows->ReferenzUpdate(definition));
    rows->SetSourceProperty(const_cast<TPr_Table*>(definition));
    rows->RowSortByTypDefinition(nullptr);
    // Checks neighbouring rows: counts must not rise, and names must not fall where two counts are
    // equal. With the 4 rows of article 5007 that makes 3 comparisons.
    for (int r = 1; r < rows->RowCount(); ++r) {
        const auto count = [&](int row) {
            return static_cast<TPr_LongInt_Short*>(rows->GetCell(row, 1))->GetValue_LongInt();
        };
        EXPECT_GE(count(r - 1), count(r));
        const auto name = [&](int row) {
            return static_cast<TPr_Text_Short*>(rows->GetCell(row, 0))->GetValue_Text();
        };
        if (count(r - 1) == count(r)) {
            EXPECT_LE(CompareTexts(name(r - 1), name(r)), 0);
        }
    }

    const auto* picture = dynamic_cast<const TPr_Image_Short*>(article->SearchShortPropertyByID(ImageID));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetValue_Image(), nullptr);
    // Article 5007 has i = 7, and 7 % 3 = 1 selects the PNG signature, which is reported as
    // gtOther.
    EXPECT_EQ(picture->GetValue_Image()->GraphicTyp(), gtOther);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST(ValueKindsImage, FuzzSeedReadsCompletely)
{
    MessageCollector messages;
    QFile f(QStringLiteral(TALBRIX_FUZZ_CORPUS_DIR "/list_image/value_kinds17"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first byte of the seed file is not part of the image and is dropped.
    const QByteArray image = f.readAll().mid(1);
    TUniversalList list;
    ASSERT_EQ(list.LoadFrom_OleVariant(image, QString()), ListImage::lrRead);
    const auto* rows = dynamic_cast<const TPr_Table_Short*>(list.GetItem(1)->SearchShortPropertyByID(40));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->RowCount(), 3);
    // Exact equality ties the stored seed to the bytes written with these arguments, so a change
    // in the written format makes this fail even if reading still works.
    EXPECT_EQ(list.SaveTo_OleVariant(false, QString(), 17), image);
    EXPECT_TRUE(messages.messages.isEmpty());
}
