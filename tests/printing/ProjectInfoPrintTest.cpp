// The address blocks of the project-data section and the notes.
#include "ProjectInfoPrint.h"
#include "PrintingTestTexts.h"
#include "ProjektInfos.h"

#include <gtest/gtest.h>

using namespace Print_ReportModul;

namespace {

// Checks what PrepareProjectInfos makes of a project's header fields and which notes
// DesignBasisNotes and ClosingNotes keep. SetUp gives each test a fresh list with one item, and
// TProjektInfos is a handle on that item: whatever a test sets through the handle is what the next
// PrepareProjectInfos call works from. Labels and notes come from the German table, which the
// notes test extends in a copy of its own.
class ProjectInfoPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        item = list.NewItem(&list, 60000, QString());
        item->PreparePropertyListShort();
    }
    TUniversalList list;
    TUniversalObject* item = nullptr;
    const TLangList texts = GermanReportTexts();
};

} // namespace

TEST_F(ProjectInfoPrintTest, EmptyBlocksRemoveTheSectionAndItsPageBreak)
{
    // The handle can be const although fields are set through it, as the setters are const.
    const TProjektInfos header(item);
    header.SetPrintLangausdruck(true);
    TProjectInfoPrint print = PrepareProjectInfos(header, texts);
    for (const TAddressBlock& block : print.Blocks)
        EXPECT_FALSE(block.Visible) << block.Region;
    EXPECT_FALSE(print.RemarksVisible);
    // With the long print-out switched on, the section still needs at least one visible block.
    EXPECT_FALSE(print.ProjectData);

    // A date alone makes no building-project block.
    header.SetBauTermin(QStringLiteral("KW 12"));
    print = PrepareProjectInfos(header, texts);
    EXPECT_FALSE(print.Blocks[0].Visible);
    EXPECT_FALSE(print.ProjectData);
}

TEST_F(ProjectInfoPrintTest, FilledFieldsBecomeLabelTabValueLines)
{
    const TProjektInfos header(item);
    header.SetPrintLangausdruck(true);
    header.SetBauBezeichnung(QStringLiteral("Halle 3"));
    header.SetBauTermin(QStringLiteral("KW 12"));
    header.SetFiOrt(QStringLiteral("Ulm"));
    TProjectInfoPrint print = PrepareProjectInfos(header, texts);
    EXPECT_TRUE(print.Blocks[0].Visible);
    // Empty fields give no line, so the block holds two lines, each a label from the table, a tab
    // and the value.
    EXPECT_EQ(print.Blocks[0].Lines,
              (QStringList{QStringLiteral("Bezeichnung\tHalle 3"), QStringLiteral("Termin\tKW 12")}));
    EXPECT_FALSE(print.Blocks[1].Visible);
    EXPECT_TRUE(print.Blocks[3].Visible);
    EXPECT_EQ(print.Blocks[3].Lines, QStringList{QStringLiteral("Ort\tUlm")});
    EXPECT_TRUE(print.ProjectData);
    // Without the long print-out the section stays away however full the blocks are.
    header.SetPrintLangausdruck(false);
    EXPECT_FALSE(PrepareProjectInfos(header, texts).ProjectData);
}

TEST_F(ProjectInfoPrintTest, EmptyNotesAreLeftOut)
{
    // The shipped tables hold empty texts for the design-basis notes and the first closing notes.
    EXPECT_TRUE(DesignBasisNotes(D, texts).empty());
    TLangList withNotes = GermanReportTexts();
    withNotes.addRes(100007, QStringLiteral("Nur in Deutschland"));
    withNotes.addRes(100010, QStringLiteral("Immer"));
    // Text 100007 counts for D but not for F, while 100010 counts for both: two notes here, one
    // below.
    EXPECT_EQ(DesignBasisNotes(D, withNotes).size(), 2u);
    ASSERT_EQ(DesignBasisNotes(F, withNotes).size(), 1u);
    EXPECT_EQ(DesignBasisNotes(F, withNotes)[0].Hinweis, QStringLiteral("Immer"));
    const THinweisRecordArray closing = ClosingNotes(texts);
    // Of the closing notes the table fills just 100397 and 100398.
    ASSERT_EQ(closing.size(), 2u);
    EXPECT_TRUE(closing[0].Hinweis.startsWith(QStringLiteral("Der Erbauer")));
    withNotes.addRes(100547, QStringLiteral("Fett"));
    // The added text 100547 comes ahead of those two and is set in bold.
    EXPECT_EQ(ClosingNotes(withNotes)[0].Style, QStringLiteral("Bold"));
}
