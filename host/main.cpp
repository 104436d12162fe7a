// TalbrixSolarHost: the desktop program that starts the planner on one machine. It docks the
// planner control in local mode and ends when the planner's main window is closed.

#include "Exception.h"
#include "HeapSettings.h"
#include "NumericLocale.h"
#include "TalbrixSolarHostForm.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int SignalPipe[2] = {-1, -1};

void OnTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(SignalPipe[0], &byte, 1);
}

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A termination request (log-out, kill) closes the planner the way its close button does.
void CloseOnTermination(QApplication& App)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, &App); // owned by App
    QObject::connect(notifier, &QSocketNotifier::activated, &App, [] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(SignalPipe[1], &byte, 1);
        QApplication::closeAllWindows();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
} // namespace

int main(int argc, char** argv)
{
    if (!HasDisplay()) {
        std::fprintf(stderr, "TalbrixSolarHost: no display found (DISPLAY is not set); the planner needs a "
                             "graphical session.\n");
        return 1;
    }
    HeapSettings::CoalesceFreedBlocks();
    HeapSettings::KeepFreedMemoryForReuse();
    // The planner's drawing views and its web map share their GL resources; the web engine needs
    // this before the application exists, and the control that brings it is loaded afterwards.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    NumericLocale::UseCNumbers();
    CloseOnTermination(app);
    try {
        TTalbrixSolarXHost host;
        host.show();
        return app.exec();
    } catch (const Exception& e) {
        std::fprintf(stderr, "TalbrixSolarHost: %s\n", e.what());
        QMessageBox::critical(
            nullptr, QStringLiteral("Talbrix"),
            QStringLiteral("Der Planer konnte nicht gestartet werden:\n%1").arg(e.Message()));
        return 1;
    }
}
