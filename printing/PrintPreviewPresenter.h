#pragma once

// The decisions of the print preview page without a window: the drawing limit and the configuration
// it reports, paging and scrolling by keys and the wheel, the zoom buttons and edits, the status
// text, and the busy state that locks the tool bar.

#include "ReportViewerState.h"

#include <QString>

#include <optional>

class TLangList;
class TPlanungsParameterList;
class TProjectData;

// What the presenter needs of the viewer: its page and zoom state and its scroll box.
class TPreviewViewer
{
public:
    virtual ~TPreviewViewer() = default;
    virtual ReportViewerState& State() = 0;
    virtual int ScrollY() const = 0;
    virtual void SetScrollY(int position) = 0;
    // The height of the whole scrolled content and of the visible part, in pixels.
    virtual int ScrollRange() const = 0;
    virtual int ClientHeight() const = 0;
    virtual int ScrollX() const = 0;
    virtual void SetScrollX(int position) = 0;
    virtual int HorizontalStep() const = 0;
};

// The key codes the page handles (Qt's values, so the widget passes its keys through).
enum TPreviewKey : int
{
    pkLeft = 0x01000012,
    pkUp = 0x01000013,
    pkRight = 0x01000014,
    pkDown = 0x01000015,
    pkPageUp = 0x01000016,
    pkPageDown = 0x01000017,
    pkHome = 0x01000010,
    pkEnd = 0x01000011
};

class TPrintPreviewPresenter
{
public:
    static constexpr int VerticalStep = 50;

    TPrintPreviewPresenter(TPreviewViewer& viewer, const TLangList& texts);

    // The drawing limit of a simple calculation: the whole building on one page, whole millimetres.
    static int DrawingLimitFor(double length, double width);
    // The first configuration of the project marked as selected, none without one.
    static std::optional<TPlanungsParameterList> SelectedKonfiguration(const TProjectData& project);

    // Wheel and keys; the wheel is always handled, a key only when it is one of the page's.
    bool WheelDown();
    bool WheelUp();
    bool KeyDown(int key);

    // Enter in the page edit: goes to the page typed when it is one of the report's. The edit then
    // shows the page the viewer is on.
    QString PageEntered(const QString& text);
    // Enter in the zoom edit: that percentage (100 for no number); no zoom button stays down.
    QString ZoomEntered(const QString& text);
    // A zoom button: its setting; the edit shows the zoom worked out.
    QString ZoomButton(TReportZoomSetting setting);
    // The zoom button shown as down, none for a typed percentage.
    std::optional<TReportZoomSetting> PressedZoomButton() const { return FPressed; }

    // "Seite 2 von 7".
    QString StatusText() const;
    QString PageText() const;
    QString ZoomText() const;
    // While the viewer renders, nothing may start another rendering.
    bool ControlsEnabled() const { return !FViewer.State().Busy(); }

private:
    ReportViewerState& State() { return FViewer.State(); }

    TPreviewViewer& FViewer;
    const TLangList& FTexts;
    std::optional<TReportZoomSetting> FPressed = zsWholePage;
};
