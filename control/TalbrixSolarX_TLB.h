#pragma once

// The face of the planner control TalbrixSolarX: its class, its interface with the properties of
// its form, its event interface and their dispatch ids, for containers that create it by class id.

#include "Com.h"

#include <cstdint>

class QWidget;

// clang-format off
constexpr TGUID LIBID_TalbrixSolarX{0xFF914301, 0x6E9F, 0x4A70, {0x87, 0xAB, 0xA4, 0xCF, 0x48, 0x0C, 0xAB, 0x96}};
constexpr TGUID CLASS_TalbrixSolarCoForm{0x596AF6DD, 0x8539, 0x407D, {0x9F, 0x3D, 0xB4, 0x45, 0x43, 0x3E, 0x68, 0x8B}};
constexpr TGUID DIID_ITalbrixSolarCoFormEvents{0xEDD8B642, 0xDE2C, 0x48F6, {0xBC, 0xE9, 0xE1, 0xCC, 0xA9, 0xEC, 0x03, 0x20}};
// clang-format on

// Dispatch ids of the properties (the form's own and IsLocal).
constexpr std::int32_t DISPID_Visible = 201;
constexpr std::int32_t DISPID_AutoScroll = 202;
constexpr std::int32_t DISPID_AutoSize = 203;
constexpr std::int32_t DISPID_AxBorderStyle = 204;
constexpr std::int32_t DISPID_Caption = -518;
constexpr std::int32_t DISPID_Color = -501;
constexpr std::int32_t DISPID_Font = -512;
constexpr std::int32_t DISPID_KeyPreview = 205;
constexpr std::int32_t DISPID_PixelsPerInch = 206;
constexpr std::int32_t DISPID_PrintScale = 207;
constexpr std::int32_t DISPID_Scaled = 208;
constexpr std::int32_t DISPID_Active = 209;
constexpr std::int32_t DISPID_DropTarget = 210;
constexpr std::int32_t DISPID_HelpFile = 211;
constexpr std::int32_t DISPID_PopupMode = 212;
constexpr std::int32_t DISPID_ScreenSnap = 213;
constexpr std::int32_t DISPID_SnapBuffer = 214;
constexpr std::int32_t DISPID_DockSite = 215;
constexpr std::int32_t DISPID_DoubleBuffered = 216;
constexpr std::int32_t DISPID_AlignDisabled = 217;
constexpr std::int32_t DISPID_MouseInClient = 218;
constexpr std::int32_t DISPID_VisibleDockClientCount = 219;
constexpr std::int32_t DISPID_ParentDoubleBuffered = 220;
constexpr std::int32_t DISPID_UseDockManager = 221;
constexpr std::int32_t DISPID_Enabled = -514;
constexpr std::int32_t DISPID_ExplicitLeft = 222;
constexpr std::int32_t DISPID_ExplicitTop = 223;
constexpr std::int32_t DISPID_ExplicitWidth = 224;
constexpr std::int32_t DISPID_ExplicitHeight = 225;
constexpr std::int32_t DISPID_AlignWithMargins = 226;
constexpr std::int32_t DISPID_ParentCustomHint = 227;
constexpr std::int32_t DISPID_IsLocal = 228;

// Dispatch ids of the events a sink of ITalbrixSolarCoFormEvents is invoked with.
constexpr std::int32_t DISPID_OnActivate = 201;
constexpr std::int32_t DISPID_OnClick = 202;
constexpr std::int32_t DISPID_OnCreate = 203;
constexpr std::int32_t DISPID_OnDblClick = 204;
constexpr std::int32_t DISPID_OnDestroy = 205;
constexpr std::int32_t DISPID_OnDeactivate = 206;
// One argument, the typed character as a 16-bit integer; the value the sink returns as its result
// replaces it (0 drops the key).
constexpr std::int32_t DISPID_OnKeyPress = 207;
constexpr std::int32_t DISPID_OnMouseEnter = 208;
constexpr std::int32_t DISPID_OnMouseLeave = 209;
constexpr std::int32_t DISPID_OnPaint = 210;

enum TxActiveFormBorderStyle : std::int32_t
{
    afbNone,
    afbSingle,
    afbSunken,
    afbRaised,
};

enum TxPrintScale : std::int32_t
{
    poNone,
    poProportional,
    poPrintToFit,
};

enum TxMouseButton : std::int32_t
{
    mbLeft,
    mbRight,
    mbMiddle,
};

enum TxPopupMode : std::int32_t
{
    pmNone,
    pmAuto,
    pmExplicit,
};

// Late-bound members (IDispatch): every property by its name; no argument reads it, one writes
// it. Booleans travel as VARIANT_BOOL (-1 true, 0 false; any nonzero value written is true),
// colours as OLE colours (0x00BBGGRR), the font as a QFont. Writing a read-only property answers
// DISP_E_BADPARAMCOUNT, a value of the wrong kind DISP_E_TYPEMISMATCH.
class ITalbrixSolarCoForm : public IDispatch
{
public:
    static constexpr TGUID IID{0x2D62FB91, 0x0FD2, 0x44FA, {0xA7, 0xDC, 0xF9, 0x5B, 0x9B, 0xD6, 0xBD, 0x74}};

    virtual HRESULT Get_IsLocal(std::int32_t& Value) = 0;
    virtual HRESULT Set_IsLocal(std::int32_t Value) = 0;
    // Docks the control into a window of the container, filling its client area; the window then
    // owns the control and is the one the control hides while the planner is open.
    virtual HRESULT SetParentWindow(QWidget* Parent) = 0;
    // The container connects its event sink (any object answering DIID_ITalbrixSolarCoFormEvents
    // with a dispatch interface), or disconnects it with nullptr. A sink without that interface
    // disconnects too. Events fired while none is connected are dropped.
    virtual HRESULT EventSinkChanged(IUnknown* Sink) = 0;

protected:
    ~ITalbrixSolarCoForm() = default;
};
