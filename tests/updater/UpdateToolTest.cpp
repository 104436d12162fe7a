/*
 * Drives the update tool through its replaceable callbacks, so no real process list, dialog,
 * browser or clock takes part, then checks the process list and the launcher's lock against the
 * running system. A test sets runningChecks, answerOk and the registry values first, calls
 * Execute, and then reads what the callbacks recorded in requests and opened. Settings pass from
 * test to tool through the registry folder that the fixture's registry member names.
 */
#include "UpdateTool.h"
#include "Registry.h"
#include "ServerTestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {
const QString Key = QStringLiteral("Software\\Talbrix Solar");

class UpdateToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tool.RunningPrograms = [this] {
            // Counts the calls, so the planner seems to run for the first runningChecks of them.
            // With 2, calls 1 and 2 list it and call 3 does not. "bash" stays listed, so the tool
            // has to look for the planner's name and not for an empty list.
            ++checks;
            return checks <= runningChecks
                       ? QStringList{QStringLiteral("bash"), QStringLiteral("TALBRIXSOLARHOST")}
                       : QStringList{QStringLiteral("bash")};
        };
        tool.ShowCloseRequest = [this](const QString& Text) {
            requests << Text;
            return answerOk;
        };
        tool.OpenUrl = [this](const QString& Url) {
            opened << Url;
            return true;
        };
        // A fixed day gives LastRemind a known text: 5 March 2026 becomes 05.03.2026.
        tool.Today = [] { return QDate(2026, 3, 5); };
    }
    QString LastRemind() const
    {
        TRegistry registry(HKEY_CURRENT_USER);
        return registry.OpenKeyReadOnly(Key) ? registry.ReadString(QStringLiteral("LastRemind")) : QString();
    }

    // Must stay declared before tool: members are built in this order, so TALBRIX_REGISTRY_DIR
    // already names the temporary folder when the tool is constructed.
    TServerRegistry registry; // a registry folder of the test's own
    TUpdateTool tool;
    int checks = 0;
    int runningChecks = 0;
    bool answerOk = true;
    QStringList requests;
    QStringList opened;
};

TEST_F(UpdateToolTest, OpensThePageAtOnceWhenThePlannerIsClosed)
{
    EXPECT_TRUE(tool.Execute());
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(
        opened,
        QStringList{QStringLiteral(
            "http://download.talbrix.example/fastora/talbrix/DownloadM.asp?Program=Upvance&Language=0")});
    EXPECT_TRUE(tool.WriteLastRemind());
    EXPECT_EQ(LastRemind(), QStringLiteral("05.03.2026"));
}

TEST_F(UpdateToolTest, WaitsWhileThePlannerRuns)
{
    runningChecks = 2;
    TRegistry settings(HKEY_CURRENT_USER);
    ASSERT_TRUE(settings.OpenKey(Key, true));
    settings.WriteInteger(QStringLiteral("Language"), 3);
    EXPECT_TRUE(tool.Execute());
    EXPECT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.front(),
              QStringLiteral("Bitte schließen Sie das Programm - TALBRIX Solarbemessung -, damit "
                             "die Aktualisierung beginnen kann."));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front().endsWith(QStringLiteral("&Language=3")));
}

TEST_F(UpdateToolTest, CancelOpensNothing)
{
    // Far more checks than the test reaches, so the refused request is what ends the waiting,
    // after one request.
    runningChecks = 100;
    answerOk = false;
    EXPECT_FALSE(tool.Execute());
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(LastRemind(), QString());
}

TEST_F(UpdateToolTest, TheDownloadAddressIsASetting)
{
    TRegistry machine(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKey(Key, true));
    // The setting is a prefix to which the parameters are appended as they are, so it has to bring
    // its own question mark. It is read from the machine's branch, the language from the user's.
    machine.WriteString(QStringLiteral("DownloadURL"), QStringLiteral("https://example.invalid/get?"));
    EXPECT_EQ(tool.GetURL(), QStringLiteral("https://example.invalid/get?Program=Upvance&Language=0"));
}

TEST_F(UpdateToolTest, OnlyWebAddressesAreOpened)
{
    struct TCase
    {
        const char* Setting;
        bool Opened;
    };
    // The scheme counts whatever its case, and an http address without a host is refused too. The
    // settings end so that the appended parameters do no harm to the address's form.
    const TCase cases[] = {
        {"https://example.invalid/get?", true},
        {"HTTP://example.invalid/get?", true},
        {"file:///etc/passwd?", false},
        {"javascript:alert(1)//", false},
        {"smb://example.invalid/share?", false},
        {"/usr/bin/xterm?", false},
        {"http:///nohost?", false},
    };
    TRegistry machine(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKey(Key, true));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Setting);
        opened.clear();
        machine.WriteString(QStringLiteral("DownloadURL"), QLatin1String(c.Setting));
        // The planner counts as closed here, so a false result comes from the address alone.
        EXPECT_EQ(tool.Execute(), c.Opened);
        EXPECT_EQ(opened.size(), c.Opened ? 1 : 0);
    }
}

TEST(ProcessListTest, FindsThisProgram)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(ProcessList::RunningExecutables().contains(self));
}

TEST(UpvanceTest, TheLockLivesInAFolderOfTheUsersOwn)
{
    const QFileInfo lock(Upvance::LockFilePath());
    const QFileInfo folder(lock.absolutePath());
    ASSERT_TRUE(folder.isDir());
    // Canonical paths are compared so that a symbolic link cannot make one folder look like two.
    EXPECT_NE(folder.canonicalFilePath(), QFileInfo(QDir::tempPath()).canonicalFilePath());
    EXPECT_EQ(folder.ownerId(), ::getuid());
    EXPECT_FALSE(folder.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        EXPECT_EQ(folder.canonicalFilePath(), QFileInfo(runtime).canonicalFilePath());
    }
}

TEST(UpvanceTest, ASecondLauncherEndsAtOnce)
{
    // The test itself plays the first launcher. The child inherits the environment and so arrives
    // at the same lock path.
    QLockFile first(Upvance::LockFilePath());
    ASSERT_TRUE(first.tryLock(0));
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Should a page be opened after all, the command "true" runs in place of a browser.
    env.insert(QStringLiteral("BROWSER"), QStringLiteral("true"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(TALBRIX_UPVANCE_EXE), {QStringLiteral("0")});
    ASSERT_TRUE(second.waitForFinished(20000));
    // Finding the lock taken is a normal end, not an error.
    EXPECT_EQ(second.exitCode(), 0);
}
} // namespace
