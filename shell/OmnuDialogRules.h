#pragma once

// The rules of the planner's message dialog that need no window: text IDs, modal results, the
// default button, the button order and the height of the dialog. The form (OmnuDialog.h) measures
// its texts and applies these rules, so they are checked without a display.

#include "LibrarySettings.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace OmnuDialog {
// The form as designed, in pixels at 96 dots per inch.
constexpr int DesignClientWidth = 488;
constexpr int DesignClientHeight = 181;
constexpr int LeftPanelWidth = 54;
constexpr int IconSize = 32;
constexpr int IconMargin = 11;
constexpr int ContentMargin = 11;
constexpr int ProgressBarHeight = 17;
// What a visible progress bar adds besides its own height.
constexpr int ProgressBarExtra = 22;
constexpr int BottomPanelHeight = 47;
constexpr int ButtonHeight = 25;
constexpr int ButtonWidth = 75;
constexpr int InstructionPointSize = 12;
constexpr int MessagePointSize = 9;
// Red 0, green 51, blue 153.
constexpr std::uint32_t InstructionColorRgb = 0x003399;
constexpr const char* DesignCaption = "OmnuDialogForm";

// The text ID of the title of a type; 0 for the custom type, which has none.
std::int32_t TitleTextID(TMsgDlgType DlgType);
// The text ID of a button's caption; 0 for the close button, which has none.
std::int32_t ButtonTextID(TMsgDlgBtn Button);
// The answer of the dialog when the button is pressed.
int ButtonModalResult(TMsgDlgBtn Button);
// The number of the system icon of a type; 0 for the custom type.
int IconResourceID(TMsgDlgType DlgType);

// OK when present, else Yes, else Retry; none when all three are absent.
std::optional<TMsgDlgBtn> DefaultButton(TMsgDlgButtons Buttons);
// The buttons of the set in ascending bit order (the order of creation and of display).
std::vector<TMsgDlgBtn> ButtonOrder(TMsgDlgButtons Buttons);

// What the form measured: whether it shows an icon and a main instruction, the instruction
// label's laid-out height, the number of lines the message takes and the message font's pixel
// height.
struct TLayoutInput
{
    bool HasIcon = true;
    bool HasInstruction = false;
    int InstructionHeight = 0;
    int MessageLineCount = 1;
    int MessageFontHeight = 12;
    bool ShowProgressBar = false;
};

struct TLayout
{
    // Height of the message area (above the button strip).
    int MessageAreaHeight = 0;
    int ClientHeight = 0;
    int ClientWidth = DesignClientWidth;
    // Margins of the memo and of the progress bar (left, top).
    int MemoLeftMargin = 0;
    int MemoTopMargin = ContentMargin;
    int ProgressLeftMargin = 0;
    bool ShowLeftPanel = true;
};

TLayout ComputeLayout(const TLayoutInput& Input);
// The pixel height of a font of PointSize points at LogicalDpi dots per inch (9 points at 96: 12).
int FontPixelHeight(int PointSize, double LogicalDpi);
} // namespace OmnuDialog
