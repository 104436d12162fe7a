#include "Registry.h"
#include "KnownFolders.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>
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
