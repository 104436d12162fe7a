// The host program as a user starts it: under the test run's X server it docks the control in
// local mode, the planner window opens, and closing the planner ends the program with exit code 0.
#include "ServerTestEnvironment.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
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

// Starts the host in Environment until its planner window is open, then asks it to end as the
// desktop does; everything it wrote is added to Output.
void OpenAndEnd(const QProcessEnvironment& Environment, QByteArray& Output)
{
    QProcess host;
    host.setProgram(QStringLiteral(TALBRIX_HOST_EXE));
    host.setProcessEnvironment(Environment);
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start();
    ASSERT_TRUE(host.waitForStarted(10000));
    const qsizetype start = Output.size();
    while (!Output.mid(start).contains("planner window open") && host.waitForReadyRead(30000))
        Output += host.readAll();
    if (!Output.mid(start).contains("planner window open")) {
        host.kill();
        host.waitForFinished(10000);
        FAIL() << "the planner window did not open: " << Output.toStdString();
    }

    // The desktop asks the program to end: the planner closes and the host ends with it.
    ::kill(static_cast<pid_t>(host.processId()), SIGTERM);
    ASSERT_TRUE(host.waitForFinished(30000)) << Output.toStdString();
    Output += host.readAll();
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << Output.toStdString();
    EXPECT_EQ(host.exitCode(), 0) << Output.toStdString();
}

TEST_F(HostTest, OpensThePlannerAndEndsWithIt)
{
    QByteArray output;
    ASSERT_NO_FATAL_FAILURE(OpenAndEnd(HostEnvironment(), output));
    // The web engine of the control finds the GL contexts shared, as it needs them.
    EXPECT_FALSE(output.contains("AA_ShareOpenGLContexts")) << output.toStdString();
}

// The first start after an installation, in a home that holds nothing yet: the installation
// registers the servers with talbrix-regsvr, which loads the control and its web engine, and enters
// the common files folder with talbrix-catalog; then the host starts. None of them says a word of
// the web engine's set-up.
TEST(HostFirstStartTest, AnInstallationAndItsFirstStartWarnOfNothing)
{
    if (qEnvironmentVariableIsEmpty("TALBRIX_TEST_DISPLAY"))
        GTEST_SKIP() << "needs the X server of the test run (xvfb-run)";
    const QTemporaryDir home(TestTempRoot() + QStringLiteral("/talbrix-home-XXXXXX"));
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = HostEnvironment();
    env.remove(QStringLiteral("TALBRIX_REGISTRY_DIR"));
    env.insert(QStringLiteral("HOME"), home.path());
    for (const auto& [name, folder] :
         {std::pair{"XDG_CONFIG_HOME", "/.config"}, std::pair{"XDG_DATA_HOME", "/.local/share"},
          std::pair{"XDG_CACHE_HOME", "/.cache"}})
        env.insert(QLatin1String(name), home.path() + QLatin1String(folder));

    QByteArray output;
    const std::pair<const char*, QStringList> installation[] = {
        {TALBRIX_REGSVR_EXE, {QStringLiteral(TALBRIX_CONTROL_LIB)}},
        {TALBRIX_REGSVR_EXE, {QStringLiteral(TALBRIX_LANGSERVER_LIB)}},
        {TALBRIX_CATALOG_EXE,
         {QStringLiteral("set-common-files"), QStringLiteral(TALBRIX_COMMON_FILES_DIR)}}};
    for (const auto& [program, arguments] : installation) {
        QProcess step;
        step.setProcessEnvironment(env);
        step.setProcessChannelMode(QProcess::MergedChannels);
        step.start(QString::fromUtf8(program), arguments);
        ASSERT_TRUE(step.waitForFinished(60000)) << program;
        output += step.readAll();
        ASSERT_EQ(step.exitCode(), 0) << output.toStdString();
    }
    ASSERT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/.config")))
        << "the registry lies in the new home";
    ASSERT_NO_FATAL_FAILURE(OpenAndEnd(env, output));
    EXPECT_FALSE(output.contains("Qt WebEngine")) << output.toStdString();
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
