#pragma once

// The host program's window: 340 x 340, not resizable, centred, with the planner control docked
// into it in local mode. The control hides it while the planner is open and closes it at the end.

#include "TalbrixSolarX_TLB.h"

#include <QWidget>

class TTalbrixSolarXHost : public QWidget
{
public:
    // Creates the control by its class id; a control that cannot be created raises EOleException.
    TTalbrixSolarXHost();

private:
    void FormCreate();

    ComPtr<ITalbrixSolarCoForm> FControl;
};
