/*
 * Pins the dialog's rules as plain functions, with no window and no text table. The first tests
 * check what each type and button maps to, which button becomes the default and in which order
 * buttons stand. The later ones fill a TLayoutInput, leave the other members at their defaults and
 * compare the pixel sizes that ComputeLayout returns. The totals are built from 16 per text line,
 * 22 around the text and 47 below the message area.
 */
#include "OmnuDialogRules.h"

#include <gtest/gtest.h>

using namespace OmnuDialog;

TEST(OmnuDialogRules, TitleAndIconOfEachType)
{
    struct Case
    {
        TMsgDlgType type;
        std::int32_t title;
        int icon;
    };
    for (const Case& c :
         {Case{mtWarning, 1100000, 101}, Case{mtError, 1100001, 103}, Case{mtInformation, 1100002, 104},
          Case{mtConfirmation, 1100003, 102}, Case{mtCustom, 0, 0}}) {
        EXPECT_EQ(TitleTextID(c.type), c.title) << int(c.type);
        EXPECT_EQ(IconResourceID(c.type), c.icon) << int(c.type);
    }
}

TEST(OmnuDialogRules, CaptionAndResultOfEachButton)
{
    struct Case
    {
        TMsgDlgBtn button;
        std::int32_t caption;
        int result;
    };
    const Case cases[] = {
        {mbYes, 1100004, 6},     {mbNo, 1100005, 7},        {mbOK, 1100006, 1},     {mbCancel, 1100007, 2},
        {mbAbort, 1100011, 3},   {mbRetry, 1100012, 4},     {mbIgnore, 1100013, 5}, {mbAll, 1100014, 8},
        {mbNoToAll, 1100015, 9}, {mbYesToAll, 1100016, 10}, {mbHelp, 1100008, -1},  {mbClose, 0, 11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonTextID(c.button), c.caption) << int(c.button);
        EXPECT_EQ(ButtonModalResult(c.button), c.result) << int(c.button);
    }
}

TEST(OmnuDialogRules, ButtonSetsHaveTheValuesThePlannerPasses)
{
    // Each button adds one bit: Yes 1, No 2, OK 4, Cancel 8. Yes, No and Cancel together give 1 +
    // 2 + 8 = 11.
    EXPECT_EQ(TMsgDlgButtons({mbOK}).Bits(), 4);
    EXPECT_EQ(TMsgDlgButtons({mbYes, mbNo}).Bits(), 3);
    EXPECT_EQ(TMsgDlgButtons({mbYes, mbNo, mbCancel}).Bits(), 11);
    EXPECT_EQ(TMsgDlgButtons({mbCancel}).Bits(), 8);
}

TEST(OmnuDialogRules, DefaultButtonIsOkThenYesThenRetry)
{
    EXPECT_EQ(DefaultButton({mbOK, mbCancel}), mbOK);
    // OK wins over Yes even though Yes has the lower bit, so the default is not simply the first
    // button.
    EXPECT_EQ(DefaultButton({mbYes, mbNo, mbOK}), mbOK);
    EXPECT_EQ(DefaultButton({mbYes, mbNo, mbCancel}), mbYes);
    EXPECT_EQ(DefaultButton({mbAbort, mbRetry, mbIgnore}), mbRetry);
    EXPECT_EQ(DefaultButton({mbCancel}), std::nullopt);
    EXPECT_EQ(DefaultButton({}), std::nullopt);
}

TEST(OmnuDialogRules, ButtonsInAscendingBitOrder)
{
    EXPECT_EQ(ButtonOrder({mbCancel, mbNo, mbYes}), (std::vector<TMsgDlgBtn>{mbYes, mbNo, mbCancel}));
    EXPECT_EQ(ButtonOrder({mbClose, mbHelp, mbOK}), (std::vector<TMsgDlgBtn>{mbOK, mbHelp, mbClose}));
    EXPECT_TRUE(ButtonOrder({}).empty());
}

TEST(OmnuDialogRules, OneLineWarningAt96DpiIs101High)
{
    TLayoutInput input;
    input.MessageLineCount = 1;
    // 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels.
    input.MessageFontHeight = FontPixelHeight(9, 96);
    EXPECT_EQ(input.MessageFontHeight, 12);
    const TLayout layout = ComputeLayout(input);
    // One line needs 16 + 22 = 38, less than the 54 of the icon block, so the area is raised to
    // 54. The line is centred in it: (54 - 16) / 2 = 19. The client height is 54 + 47 = 101.
    EXPECT_EQ(layout.MemoTopMargin, 19);
    EXPECT_EQ(layout.MessageAreaHeight, 54);
    EXPECT_EQ(layout.ClientHeight, 101);
    EXPECT_EQ(layout.ClientWidth, 488);
    EXPECT_EQ(layout.MemoLeftMargin, 0);
    EXPECT_TRUE(layout.ShowLeftPanel);
}

TEST(OmnuDialogRules, ProgressBarAdds39)
{
    for (int lines : {0, 1, 2, 5}) {
        for (bool instruction : {false, true}) {
            TLayoutInput input;
            input.MessageLineCount = lines;
            input.HasInstruction = instruction;
            input.InstructionHeight = 20;
            const int without = ComputeLayout(input).ClientHeight;
            input.ShowProgressBar = true;
            // The 39 come on top of the finished height and are not absorbed by the 54 minimum:
            // one line goes from 101 to 140.
            EXPECT_EQ(ComputeLayout(input).ClientHeight, without + 39) << lines << instruction;
        }
    }
}

TEST(OmnuDialogRules, MessageUnderAnInstructionIsNotCentred)
{
    TLayoutInput input;
    input.HasInstruction = true;
    input.InstructionHeight = 20;
    input.MessageLineCount = 2;
    const TLayout layout = ComputeLayout(input);
    EXPECT_EQ(layout.MemoTopMargin, 11);
    // 20 + 11 + 4 for the instruction, 2 * 16 + 22 for the message.
    EXPECT_EQ(layout.MessageAreaHeight, 35 + 54);
    // This 54 is the height of two lines, which happens to equal the icon block's minimum.
    EXPECT_EQ(layout.ClientHeight, 35 + 54 + 47);
}

TEST(OmnuDialogRules, CustomTypeWithoutIconStartsAtTheMargin)
{
    TLayoutInput input;
    input.HasIcon = false;
    input.MessageLineCount = 1;
    const TLayout layout = ComputeLayout(input);
    EXPECT_FALSE(layout.ShowLeftPanel);
    EXPECT_EQ(layout.MemoLeftMargin, 11);
    EXPECT_EQ(layout.ProgressLeftMargin, 11);
    // Still centred as beside an icon, but not raised to the icon block.
    EXPECT_EQ(layout.MemoTopMargin, 19);
    EXPECT_EQ(layout.ClientHeight, 38 + 47);
}

TEST(OmnuDialogRules, LongMessagesGrowTheDialog)
{
    TLayoutInput input;
    input.MessageLineCount = 10;
    const TLayout layout = ComputeLayout(input);
    // 160 + 22 is far above 54, so nothing is centred and the plain margin of 11 remains.
    EXPECT_EQ(layout.MemoTopMargin, 11);
    EXPECT_EQ(layout.ClientHeight, 10 * 16 + 22 + 47);
}
