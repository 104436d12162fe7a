/*
 * Pure functions that map a dialog type or button to its text ID, modal result and icon number,
 * and turn measured text sizes into the dialog's height. They share no state; FontPixelHeight()
 * yields a height of the kind ComputeLayout() takes as MessageFontHeight. An input without a case
 * of its own gets a default value instead of an error.
 */
#include "OmnuDialogRules.h"

#include <cmath>

namespace OmnuDialog {
std::int32_t TitleTextID(TMsgDlgType DlgType)
{
    switch (DlgType) {
    case mtWarning: return 1100000;
    case mtError: return 1100001;
    case mtInformation: return 1100002;
    case mtConfirmation: return 1100003;
    default: return 0;
    }
}

std::int32_t ButtonTextID(TMsgDlgBtn Button)
{
    switch (Button) {
    case mbYes: return 1100004;
    case mbNo: return 1100005;
    case mbOK: return 1100006;
    case mbCancel: return 1100007;
    case mbAbort: return 1100011;
    case mbRetry: return 1100012;
    case mbIgnore: return 1100013;
    case mbAll: return 1100014;
    case mbNoToAll: return 1100015;
    case mbYesToAll: return 1100016;
    case mbHelp: return 1100008;
    default: return 0;
    }
}

int ButtonModalResult(TMsgDlgBtn Button)
{
    switch (Button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    // A help button must still close the dialog, which a result of 0 would not.
    case mbHelp: return -1;
    // mbClose has no case of its own and is answered here.
    default: return mrClose;
    }
}

int IconResourceID(TMsgDlgType DlgType)
{
    switch (DlgType) {
    case mtWarning: return 101;
    case mtError: return 103;
    case mtInformation: return 104;
    case mtConfirmation: return 102;
    default: return 0;
    }
}

std::optional<TMsgDlgBtn> DefaultButton(TMsgDlgButtons Buttons)
{
    for (TMsgDlgBtn candidate : {mbOK, mbYes, mbRetry})
        if (Buttons.Contains(candidate))
            return candidate;
    return std::nullopt;
}

std::vector<TMsgDlgBtn> ButtonOrder(TMsgDlgButtons Buttons)
{
    std::vector<TMsgDlgBtn> order;
    // The bounds rely on mbYes being the lowest and mbClose the highest button; one added beyond
    // them would never be created.
    for (int bit = mbYes; bit <= mbClose; ++bit)
        if (Buttons.Contains(static_cast<TMsgDlgBtn>(bit)))
            order.push_back(static_cast<TMsgDlgBtn>(bit));
    return order;
}

TLayout ComputeLayout(const TLayoutInput& Input)
{
    TLayout layout;
    layout.ShowLeftPanel = Input.HasIcon;
    if (!Input.HasIcon) {
        layout.MemoLeftMargin = ContentMargin;
        layout.ProgressLeftMargin = ContentMargin;
    }
    int h = Input.HasInstruction ? Input.InstructionHeight + ContentMargin + 4 : 0;
    // A negative line count adds nothing, and the sign of the font height is dropped. One line at
    // 12 pixels gives 16 + 22 = 38.
    h += std::max(Input.MessageLineCount, 0) * (std::abs(Input.MessageFontHeight) + 4) + 2 * ContentMargin;
    // A short message without an instruction is centred beside the icon block, also when there is
    // no icon.
    const int iconBlock = IconSize + 2 * IconMargin;
    // This must come before h is raised to the icon block, or the difference would be zero. With h
    // = 38 against a block of 54, the memo's top margin grows from 11 to 19.
    if (!Input.HasInstruction && h < iconBlock)
        layout.MemoTopMargin += (iconBlock - h) / 2;
    if (Input.HasIcon && h < iconBlock)
        h = iconBlock;
    // The bar's 39 pixels come last, so they affect neither the centring nor the icon's minimum
    // height.
    if (Input.ShowProgressBar)
        h += ProgressBarHeight + ProgressBarExtra;
    layout.MessageAreaHeight = h;
    layout.ClientHeight = h + BottomPanelHeight;
    return layout;
}

int FontPixelHeight(int PointSize, double LogicalDpi)
{
    // Halves round away from zero: 9 points at 100 dots per inch are 12.5, which gives 13.
    return static_cast<int>(std::lround(PointSize * LogicalDpi / 72.0));
}
} // namespace OmnuDialog
