/*
 * Sizes and centres the window, then creates the planner control, sets it to local mode and
 * finally gives it the window as its parent.
 */
#include "TalbrixSolarHostForm.h"

#include "ComServer.h"

#include <QGuiApplication>
#include <QScreen>

TTalbrixSolarXHost::TTalbrixSolarXHost()
{
    setObjectName(QStringLiteral("TalbrixSolarXHost"));
    setWindowTitle(QStringLiteral("Talbrix"));
    setFixedSize(340, 340);
    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

void TTalbrixSolarXHost::FormCreate()
{
    FControl = CreateComObject<ITalbrixSolarCoForm>(CLASS_TalbrixSolarCoForm);
    // Local mode: the planner uses the servers installed on this machine.
    DispatchInvoke(FControl.Get(), QStringLiteral("IsLocal"), {1});
    OleCheck(FControl->SetParentWindow(this));
}
