// Catalogue sources and the readable dump of object lists.
#include "CatalogueSource.h"
#include "DBFastening.h"
#include "ObjectListDump.h"
#include "ProjectData.h"

#include <gtest/gtest.h>

// Exercises the way from catalogue text to object list and back to readable text.
// CatalogueSource::Parse fills a list passed by the caller, typed or generic, and returns false
// with a message when the text is wrong; ObjectListDump::Dump prints a list with its nested
// children. The dump tests compare literal text, so a change of layout, numbering or property
// order shows up here.
TEST(CatalogueSourceTest, BuildsItemsWithTypedValuesAndNestedChildren)
{
    // The byte order mark, the # line and the blank line yield nothing. Spaces around a plain
    // value are dropped, while quotes keep them. A path section hangs its item under the one
    // opened last: the first TBlech (S235) gets the TZugfaehigkeit with t = 0.75, the second
    // (S320) gets none, and the next plain [TWoodScrew] starts a second screw.
    const QString source = QStringLiteral("\xFEFF# Kommentar\n"
                                          "[TWoodScrew]\n"
                                          "  ItemNo = MUSTER-BS-6x25  \n"
                                          "Description_DEU = \"  mit Leerzeichen \"\n"
                                          "QualityCharacteristics = \"\"\n"
                                          "LengthOfScrewMM = 25.5\n"
                                          "TypeOfApplication = -3\n"
                                          "MontageSystem = msPomilo\n"
                                          "IsActive = true\n"
                                          "\n"
                                          "[TWoodScrew/TBlech]\n"
                                          "Sorte = S235\n"
                                          "[TWoodScrew/TBlech/TZugfaehigkeit]\n"
                                          "t = 0.75\n"
                                          "[TWoodScrew/TBlech]\n"
                                          "Sorte = S320\n"
                                          "[TWoodScrew]\n"
                                          "ItemNo = zweite\n");
    TWoodScrews screws;
    QString error;
    ASSERT_TRUE(CatalogueSource::Parse(source, screws, error)) << error.toStdString();
    ASSERT_EQ(screws.Count(), 2);
    const TWoodScrew screw = screws.getItem(0);
    EXPECT_EQ(screw->GetTypID(), 20005);
    EXPECT_EQ(screw->GetName(), QStringLiteral("WoodScrew"));
    EXPECT_EQ(screw.GetItemNo(), QStringLiteral("MUSTER-BS-6x25"));
    EXPECT_EQ(screw.GetDescription_DEU(), QStringLiteral("  mit Leerzeichen "));
    EXPECT_NE(screw->FindShortProperty(10028), nullptr);
    EXPECT_TRUE(screw.GetQualityCharacteristics().isEmpty());
    EXPECT_EQ(screw.GetLengthOfScrewMM(), 25.5);
    EXPECT_EQ(screw.GetTypeOfApplication(), -3);
    EXPECT_EQ(screw.GetMontageSystem(), msPomilo);
    EXPECT_TRUE(screw.GetIsActive());
    const TBleche grades = screw.GetBleche();
    ASSERT_EQ(grades.Count(), 2);
    EXPECT_EQ(grades.getItem(1).GetSorte(), QStringLiteral("S320"));
    ASSERT_EQ(grades.getItem(0).GetZugfaehigkeiten().Count(), 1);
    EXPECT_EQ(grades.getItem(0).GetZugfaehigkeiten().getItem(0).Gett(), 0.75);
    // The nested sections belong to the first screw alone; an item without any has no child list
    // at all, not an empty one.
    EXPECT_EQ(screws.getItem(1)->ChildList(), nullptr);
}

TEST(CatalogueSourceTest, MistakesNameTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ItemNo = X", "line 1: a value before the first section"},
        {"[TRail]\nLenghtMM = 3", "line 2: TRail has no field 'LenghtMM'"},
        {"[TSchiene]", "line 1: unknown record class 'TSchiene'"},
        {"[TRail]\nLengthMM = 3,5", "line 2: '3,5' is no number"},
        {"[TRail]\nGrundSchiene = 1.5", "line 2: '1.5' is no whole number"},
        {"[TRail]\nMontageSystem = msGibtEsNicht",
         "line 2: 'msGibtEsNicht' is no whole number or member of TMontageSystem"},
        {"[TRail]\nIsActive = ja", "line 2: 'ja' is neither true nor false"},
        {"[TRail]\nItemNo = A\nItemNo = B", "line 3: 'ItemNo' is set twice"},
        {"[TBlech/TZugfaehigkeit]", "line 1: [TBlech/TZugfaehigkeit] has no open parent item"},
        {"[TRail]\n[TWoodScrew/TBlech]", "line 2: [TWoodScrew/TBlech] has no open parent item"},
        {"[TRail", "line 1: a section ends with ']'"},
        {"[TRail]\nnur Text", "line 2: expected 'name = value' or a section"},
        {"[TRail]\n= 5", "line 2: expected 'name = value' or a section"},
    };
    for (const auto& [source, expected] : cases) {
        TUniversalList list;
        QString error;
        EXPECT_FALSE(CatalogueSource::Parse(QString::fromUtf8(source), list, error)) << source;
        // The whole message is compared, so extra text before or after it fails as well.
        EXPECT_EQ(error, QString::fromUtf8(expected)) << source;
    }
}

TEST(CatalogueSourceTest, DumpShowsItemsValuesAndChildrenOfAnyList)
{
    TUniversalList list;
    QString error;
    ASSERT_TRUE(CatalogueSource::Parse(QStringLiteral("[TRail]\nItemNo = MUSTER-1\nLengthMM = 0.1\n"
                                                      "MontageSystem = msOmnu\nIsActive = false\n"),
                                       list, error));
    // Adds a child by bare type number, without a record class; its property 10002 therefore
    // appears in the dump with no field name.
    list.GetItem(0)
        ->PrepareChildList()
        ->NewItem(nullptr, 10000, QStringLiteral("Bereich"))
        ->SetShortValue_Double(10002, -1.25);
    // Values keep the order of the source, not of their numbers: 10103 stands before 10004. An
    // enum shows its number and member name. The ids run downwards through the nesting, -2 for the
    // item and -3 for its child.
    EXPECT_EQ(ObjectListDump::Dump(list), QStringLiteral("list: 1 items\n"
                                                         "item 1: type 20002 \"Rail\" id -2/0 TRail\n"
                                                         "  10000 ItemNo (pkText): \"MUSTER-1\"\n"
                                                         "  10008 LengthMM (pkDouble): 0.1\n"
                                                         "  10103 MontageSystem (pkLongInt): 1 msOmnu\n"
                                                         "  10004 IsActive (pkBoolean): false\n"
                                                         "  children: 1 items\n"
                                                         "  item 1.1: type 10000 \"Bereich\" id -3/0\n"
                                                         "    10002 (pkDouble): -1.25\n"));
}

TEST(CatalogueSourceTest, DumpOfAProjectNamesNoCatalogueFields)
{
    TProjectData project;
    project.getProjectInfos().SetBauOrt(QStringLiteral("Ulm"));
    const QString text = ObjectListDump::Dump(project);
    EXPECT_TRUE(text.startsWith(QStringLiteral("list: 7 items\nitem 1: type 60000 \"ProjectInfos\" id -2/0\n"
                                               "  6002 (pkText): \"Ulm\"\n")))
        << text.toStdString();
    // The list of children exists but is empty and is still printed; item 1.1 in the test above,
    // which was given no child list, has no such line.
    EXPECT_TRUE(text.contains(
        QStringLiteral("item 6: type 120000 \"Konfigurationen\" id -7/0\n  children: 0 items\n")));
}
