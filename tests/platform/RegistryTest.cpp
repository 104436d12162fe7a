#include "Registry.h"
#include "KnownFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = qgetenv("TALBRIX_REGISTRY_DIR");
        qputenv("TALBRIX_REGISTRY_DIR", dir.path().toUtf8());
    }
    void TearDown() override { qputenv("TALBRIX_REGISTRY_DIR", saved); }

    QTemporaryDir dir;
    QByteArray saved;
};
} // namespace

TEST_F(RegistryTest, WritesAndReadsValuesOfBothKinds)
{
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Talbrix Solar"), true));
    EXPECT_TRUE(reg.WriteInteger(QStringLiteral("Language"), 2));
    EXPECT_TRUE(reg.WriteString(QStringLiteral("ModulDBPath"), QStringLiteral("C:\\Daten\\\"x\"]\nzwei")));
    reg.CloseKey();

    TRegistry other(HKEY_CURRENT_USER);
    ASSERT_TRUE(other.OpenKeyReadOnly(QStringLiteral("software\\TALBRIX SOLAR")));
    EXPECT_EQ(other.ReadInteger(QStringLiteral("language")), 2);
    EXPECT_EQ(other.ReadString(QStringLiteral("Language")), QStringLiteral("2"));
    EXPECT_EQ(other.ReadString(QStringLiteral("ModulDBPath")), QStringLiteral("C:\\Daten\\\"x\"]\nzwei"));
    EXPECT_TRUE(other.ValueExists(QStringLiteral("Language")));
    EXPECT_FALSE(other.ValueExists(QStringLiteral("Missing")));
    EXPECT_EQ(other.ReadInteger(QStringLiteral("Missing")), 0);
    EXPECT_FALSE(other.WriteInteger(QStringLiteral("Language"), 3)) << "read-only key";
}

TEST_F(RegistryTest, KeysAreCreatedTestedListedAndDeleted)
{
    TRegistry reg(HKEY_CLASSES_ROOT);
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("CLSID\\{A}")));
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("CLSID\\{A}"), false));
    EXPECT_TRUE(reg.CreateKey(QStringLiteral("CLSID\\{A}\\InprocServer32")));
    EXPECT_TRUE(reg.CreateKey(QStringLiteral("CLSID\\{B}")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("CLSID")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("CLSID"), false));
    EXPECT_EQ(reg.GetKeyNames(), (QStringList{QStringLiteral("{A}"), QStringLiteral("{B}")}));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("{A}\\InprocServer32"), false)) << "relative to the open key";
    EXPECT_TRUE(reg.WriteString(QString(), QStringLiteral("/lib/x.so")));
    EXPECT_EQ(reg.GetValueNames(), QStringList{QString()});
    EXPECT_TRUE(reg.DeleteValue(QString()));
    EXPECT_FALSE(reg.DeleteValue(QString()));
    reg.CloseKey();
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("CLSID\\{A}")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("CLSID\\{A}\\InprocServer32")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("CLSID\\{B}")));

    TRegistry machine(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.KeyExists(QStringLiteral("CLSID"))) << "hives are separate";
}

TEST_F(RegistryTest, KnownFoldersFollowTheEmulatedValues)
{
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), true));
    reg.WriteString(QStringLiteral("CommonFilesDir"), dir.path() + QStringLiteral("/common/"));
    EXPECT_EQ(KnownFolders::CommonFilesDir(), dir.path() + QStringLiteral("/common"));

    EXPECT_FALSE(KnownFolders::AppDataDir().isEmpty());
    TRegistry user(HKEY_CURRENT_USER);
    ASSERT_TRUE(user.OpenKey(
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"), true));
    user.WriteString(QStringLiteral("AppData"), dir.path() + QStringLiteral("/appdata"));
    EXPECT_EQ(KnownFolders::AppDataDir(), dir.path() + QStringLiteral("/appdata"));
}

TEST_F(RegistryTest, ConcurrentWritersLoseNoValue)
{
    constexpr int writers = 4;
    constexpr int valuesEach = 20;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([w] {
            TRegistry reg(HKEY_CURRENT_USER);
            reg.OpenKey(QStringLiteral("Software\\Talbrix Solar"), true);
            for (int i = 0; i < valuesEach; ++i)
                reg.WriteInteger(QStringLiteral("V%1_%2").arg(w).arg(i), i);
        });
    }
    for (auto& t : threads)
        t.join();
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Talbrix Solar")));
    EXPECT_EQ(reg.GetValueNames().size(), writers * valuesEach);
}

TEST_F(RegistryTest, EightWriterProcessesLoseNoValue)
{
    constexpr int writers = 8;
    constexpr int valuesEach = 15;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TRegistry reg(HKEY_CURRENT_USER);
            bool ok = reg.OpenKey(QStringLiteral("Software\\Talbrix Solar"), true);
            for (int i = 0; i < valuesEach; ++i)
                ok = reg.WriteInteger(QStringLiteral("P%1_%2").arg(w).arg(i), i) && ok;
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Talbrix Solar")));
    EXPECT_EQ(reg.GetValueNames().size(), writers * valuesEach);
}

TEST_F(RegistryTest, ReadersSeeChangesOfOtherWriters)
{
    TRegistry reader(HKEY_CURRENT_USER);
    TRegistry writer(HKEY_CURRENT_USER);
    ASSERT_TRUE(writer.OpenKey(QStringLiteral("Software\\X"), true));
    ASSERT_TRUE(reader.OpenKeyReadOnly(QStringLiteral("Software\\X")));
    for (int i = 0; i < 50; ++i) {
        // Same size and, within the clock's step, the same time: only the bytes tell them apart.
        ASSERT_TRUE(writer.WriteInteger(QStringLiteral("N"), i % 10));
        ASSERT_EQ(reader.ReadInteger(QStringLiteral("N")), i % 10);
    }
    // A file replaced behind the process's back is read afresh too.
    QFile file(Registry::HiveFile(HKEY_CURRENT_USER));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Software\\\\X]\n\"N\"=i:77\n");
    file.close();
    EXPECT_EQ(reader.ReadInteger(QStringLiteral("N")), 77);
}

TEST_F(RegistryTest, DamagedHiveIsReportedAndKeptAside)
{
    const QString hiveFile = Registry::HiveFile(HKEY_CURRENT_USER);
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 7919 + 13) % 256));
    const QByteArray notOurs = "[Software\\\\X]\ngarbage line\n";
    for (const QByteArray& bytes : {garbage, notOurs}) {
        SCOPED_TRACE(bytes.left(20).toStdString());
        QFile::remove(hiveFile + QStringLiteral(".damaged"));
        QFile file(hiveFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        TRegistry reg(HKEY_CURRENT_USER);
        try {
            reg.OpenKeyReadOnly(QStringLiteral("Software\\X"));
            ADD_FAILURE() << "a damaged hive must not read as a missing key";
        } catch (const ERegistryError& e) {
            EXPECT_TRUE(e.Message().contains(hiveFile)) << e.what();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("damaged"))) << e.what();
        }
        EXPECT_THROW(reg.KeyExists(QStringLiteral("Software")), ERegistryError);

        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Y"), true));
        EXPECT_TRUE(reg.WriteInteger(QStringLiteral("Kept"), 1));
        QFile aside(hiveFile + QStringLiteral(".damaged"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), bytes) << "the damaged file is kept as it was";
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("Kept")), 1);
        EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software\\X")));
    }
    EXPECT_TRUE(QFileInfo::exists(hiveFile + QStringLiteral(".damaged")));
}

TEST_F(RegistryTest, TextsWithNulOrBrokenUnicodeAreRefused)
{
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\X"), true));
    const QString withNul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    const QString loneSurrogate = QStringLiteral("a") + QChar(0xD800);
    for (const QString& bad : {withNul, loneSurrogate}) {
        EXPECT_FALSE(reg.WriteString(QStringLiteral("V"), bad));
        EXPECT_FALSE(reg.WriteString(bad, QStringLiteral("x")));
        EXPECT_FALSE(reg.CreateKey(QStringLiteral("Software\\") + bad));
    }
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("V")));
    EXPECT_TRUE(reg.WriteString(QStringLiteral("V"), QStringLiteral("Grüße \u00e9 \U0001F600")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("V")), QStringLiteral("Grüße \u00e9 \U0001F600"));
}
