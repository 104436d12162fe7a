// Test entry point: every test executable gets a Qt application object, as the libraries expect one.
// CTest runs several test programs (or shards of one) at once, so each process gets a registry
// folder of its own, with the build tree's data folders entered: no test sees what a program running
// beside it writes there, nor the data of the user who runs it.
#include "NumericLocale.h"
#include "TestDataFolders.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef TALBRIX_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// OpenSSL keeps an error state per thread that used it (the MariaDB client and libcurl do, on
// their own threads) and frees it when the thread ends; a library thread still running when the
// process exits leaves that state to the leak check. Only what OpenSSL itself allocates is exempt.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libcrypto.so\n";
}

int main(int argc, char** argv)
{
    // Without a display (a build listing the tests, say) the widget tests draw offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Offscreen tests draw without the X server. Given one, Qt opens GL through it (the web
    // engine's shared context at start-up, the offscreen platform whenever asked later), and the X
    // GL driver's allocations and thread-local storage break the leak check. Tests that start X
    // programs find the display in TALBRIX_TEST_DISPLAY.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("TALBRIX_TEST_DISPLAY", qgetenv("DISPLAY"));
        qunsetenv("DISPLAY");
    }
    TestApplication app(argc, argv);
    // The tests write files as the programs do, whatever locale they run in.
    NumericLocale::UseCNumbers();
    const QTemporaryDir registry(TestTempRoot() + QStringLiteral("/registry-XXXXXX"));
    if (!registry.isValid())
        return 2;
    qputenv("TALBRIX_REGISTRY_DIR", registry.path().toUtf8());
    EnterTestDataFolders(registry.path() + QStringLiteral("/appdata"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
