#pragma once

// The face of the planner control TalbrixSolarX: its class, its interface and the dispatch id of
// IsLocal, for containers that create it by class id.

#include "Com.h"

#include <cstdint>

class QWidget;

// clang-format off
constexpr TGUID LIBID_TalbrixSolarX{0xFF914301, 0x6E9F, 0x4A70, {0x87, 0xAB, 0xA4, 0xCF, 0x48, 0x0C, 0xAB, 0x96}};
constexpr TGUID CLASS_TalbrixSolarCoForm{0x596AF6DD, 0x8539, 0x407D, {0x9F, 0x3D, 0xB4, 0x45, 0x43, 0x3E, 0x68, 0x8B}};
constexpr TGUID DIID_ITalbrixSolarCoFormEvents{0xEDD8B642, 0xDE2C, 0x48F6, {0xBC, 0xE9, 0xE1, 0xCC, 0xA9, 0xEC, 0x03, 0x20}};
// clang-format on
constexpr std::int32_t DISPID_IsLocal = 228;

class ITalbrixSolarCoForm : public IDispatch
{
public:
    static constexpr TGUID IID{0x2D62FB91, 0x0FD2, 0x44FA, {0xA7, 0xDC, 0xF9, 0x5B, 0x9B, 0xD6, 0xBD, 0x74}};

    virtual HRESULT Get_IsLocal(std::int32_t& Value) = 0;
    virtual HRESULT Set_IsLocal(std::int32_t Value) = 0;
    // Docks the control into a window of the container, filling its client area; the window then
    // owns the control and is the one the control hides while the planner is open.
    virtual HRESULT SetParentWindow(QWidget* Parent) = 0;

protected:
    ~ITalbrixSolarCoForm() = default;
};
