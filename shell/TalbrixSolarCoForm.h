#pragma once

// The planner control: a 340 x 340 splash with a Start button. Start opens the main window modally
// (pressed automatically 2000 ms after creation, once) and hides the window the control sits in.
// In local mode (IsLocal = 1, set by the host program) closing the main window closes that window
// too; otherwise the splash comes back and Start can open a new main window.

#include "SplashFade.h"

#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;
class QTimer;
class TPageCatalogue;

class TTalbrixSolarCoForm : public QWidget
{
public:
    static constexpr int AutoStartMs = 2000;

    explicit TTalbrixSolarCoForm(const TPageCatalogue& Catalogue, QWidget* Parent = nullptr);

    // Only 1 means local mode; it is read when Start runs.
    std::int32_t IsLocal() const { return FIsLocal; }
    void SetIsLocal(std::int32_t Value) { FIsLocal = Value; }

    // Start: the main window, modally; what follows depends on the mode (see above). An exception
    // while it opens is shown; then a local planner ends and a remote one shows the splash again.
    void Button1Click();

    int StartCount() const { return FStartCount; }
    const TSplashFade& Fade() const { return FFade; }

    QLabel* Image1 = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

private:
    void ActiveFormCreate();
    void Timer1Timer();
    void Timer2Timer();

    const TPageCatalogue& FCatalogue;
    std::int32_t FIsLocal = 0;
    TSplashFade FFade;
    int FStartCount = 0;
    bool FRunning = false;
};
