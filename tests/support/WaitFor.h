#pragma once

// Waits for a state of the window, handling its events meanwhile, at most the given time; answers
// whether the state was reached.

#include <QApplication>
#include <QElapsedTimer>

#include <functional>

inline bool WaitFor(const std::function<bool()>& Done, int Milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < Milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return Done();
}
