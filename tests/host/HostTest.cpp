// The host program as a user starts it: under the test run's X server it docks the control in
// local mode, the planner window opens, and closing the planner ends the program with exit code 0.
#include "ServerTestEnvironment.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <csignal>

namespace {
// The host sees the test's registry, in which the control and the language server are registered.
QProcessEnvironment HostEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("TALBRIX_TEST_DISPLAY"));
    // The planner's window draws through OpenGL from its start, and Mesa's driver is unloaded at
    // exit with allocations the leak check cannot attribute: as for the drawing tests, it is off.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("LSAN_OPTIONS"),
               QStringLiteral("print_suppressions=0:suppressions=" TALBRIX_TEST_DATA_DIR "/lsan.supp"));
    return env;
}

class HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("TALBRIX_TEST_DISPLAY"))
            GTEST_SKIP() << "needs the X server of the test run (xvfb-run)";
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_CONTROL_LIB), true), S_OK);
        ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    }

    TServerRegistry registry;
};

TEST_F(HostTest, OpensThePlannerAndEndsWithIt)
{
    QProcess host;
    host.setProgram(QStringLiteral(TALBRIX_HOST_EXE));
    host.setProcessEnvironment(HostEnvironment());
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start();
    ASSERT_TRUE(host.waitForStarted(10000));
    QByteArray output;
    while (!output.contains("planner window open") && host.waitForReadyRead(30000))
        output += host.readAll();
    ASSERT_TRUE(output.contains("planner window open")) << output.toStdString();

    // The desktop asks the program to end: the planner closes and the host ends with it.
    ::kill(static_cast<pid_t>(host.processId()), SIGTERM);
    ASSERT_TRUE(host.waitForFinished(30000)) << output.toStdString();
    output += host.readAll();
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(host.exitCode(), 0) << output.toStdString();
    // The web engine of the control finds the GL contexts shared, as it needs them.
    EXPECT_FALSE(output.contains("AA_ShareOpenGLContexts")) << output.toStdString();
}

TEST(HostWithoutDisplayTest, SaysSoAndFails)
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(QStringLiteral(TALBRIX_HOST_EXE), {});
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_TRUE(host.readAll().contains("no display")) << "the program names the missing display";
}
} // namespace
