/*
 * Tests an emulated registry whose hives are plain text files in a directory named by an
 * environment variable. The fixture points that variable at a fresh temporary directory before
 * each test, so every hive starts out missing. The tests change hives through TRegistry objects or
 * write the file's bytes directly, then check what other objects, threads or processes read. The
 * later tests damage a hive on purpose and follow its repair: the file is moved aside, the
 * readable lines are kept and the lost ones go to a process-wide handler, which a collector
 * replaces for the length of a test.
 */
#include "Registry.h"
#include "KnownFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// The variable has to be set before a test touches a hive, and put back afterwards so that later
// tests in the process don't see a directory that is gone.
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

    // Removes the directory with all hives in it when the fixture is destroyed, which is after
    // TearDown.
    QTemporaryDir dir;
    QByteArray saved;
};
} // namespace

TEST_F(RegistryTest, WritesAndReadsValuesOfBothKinds)
{
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Talbrix Solar"), true));
    EXPECT_TRUE(reg.WriteInteger(QStringLiteral("Language"), 2));
    // The text holds backslashes, quotes, a bracket and a line break, all of which mean something
    // in the hive's own line format. It survives only if writing and reading agree on the
    // escaping.
    EXPECT_TRUE(reg.WriteString(QStringLiteral("ModulDBPath"), QStringLiteral("C:\\Daten\\\"x\"]\nzwei")));
    reg.CloseKey();

    TRegistry other(HKEY_CURRENT_USER);
    // Opened in another spelling of upper and lower case, as is the value below: key and value
    // names are found regardless of case.
    ASSERT_TRUE(other.OpenKeyReadOnly(QStringLiteral("software\\TALBRIX SOLAR")));
    EXPECT_EQ(other.ReadInteger(QStringLiteral("language")), 2);
    // An integer can be read as text, but a missing value reads as 0, so only ValueExists tells a
    // missing integer from a stored zero.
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
    // Without the create flag a missing key is not made, and the open fails.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("CLSID\\{A}"), false));
    // Creates the levels in between as well, which the test of CLSID alone below relies on.
    EXPECT_TRUE(reg.CreateKey(QStringLiteral("CLSID\\{A}\\InprocServer32")));
    EXPECT_TRUE(reg.CreateKey(QStringLiteral("CLSID\\{B}")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("CLSID")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("CLSID"), false));
    // Lists only the direct children: InprocServer32 lies one level deeper and does not appear.
    EXPECT_EQ(reg.GetKeyNames(), (QStringList{QStringLiteral("{A}"), QStringLiteral("{B}")}));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("{A}\\InprocServer32"), false)) << "relative to the open key";
    // The empty name stands for the key's default value. It is listed as an empty string and can
    // be deleted once; the second attempt reports false.
    EXPECT_TRUE(reg.WriteString(QString(), QStringLiteral("/lib/x.so")));
    EXPECT_EQ(reg.GetValueNames(), QStringList{QString()});
    EXPECT_TRUE(reg.DeleteValue(QString()));
    EXPECT_FALSE(reg.DeleteValue(QString()));
    // While a key is open, paths start from it. Closing it makes the paths below start at the root
    // of the hive again.
    reg.CloseKey();
    // Takes the subkeys along and leaves the sibling {B} alone.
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
    // The slash at the end is dropped by the lookup, so callers can append their own.
    reg.WriteString(QStringLiteral("CommonFilesDir"), dir.path() + QStringLiteral("/common/"));
    EXPECT_EQ(KnownFolders::CommonFilesDir(), dir.path() + QStringLiteral("/common"));

    // No AppData value exists yet, so this covers the fallback; the value written below then takes
    // its place.
    EXPECT_FALSE(KnownFolders::AppDataDir().isEmpty());
    TRegistry user(HKEY_CURRENT_USER);
    ASSERT_TRUE(user.OpenKey(
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"), true));
    user.WriteString(QStringLiteral("AppData"), dir.path() + QStringLiteral("/appdata"));
    EXPECT_EQ(KnownFolders::AppDataDir(), dir.path() + QStringLiteral("/appdata"));
}

// Each save rewrites a file that all writers share. If two of them read the same state, added a
// value each and saved, the second save would drop the first one's value. The count at the end
// shows such a loss.
TEST_F(RegistryTest, ConcurrentWritersLoseNoValue)
{
    constexpr int writers = 4;
    constexpr int valuesEach = 20;
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        // w is captured by value, as the loop goes on changing it while the threads run.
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
    // The names V0_0 to V3_19 are all different, so nothing may fall together: 4 * 20 = 80 values.
    EXPECT_EQ(reg.GetValueNames().size(), writers * valuesEach);
}

// The same race between processes, where a lock held only in memory would not help. Names run from
// P0_0 to P7_14, which makes 8 * 15 = 120 values.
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
            // The write stands before "&& ok", so every value is still attempted after one has
            // failed.
            for (int i = 0; i < valuesEach; ++i)
                ok = reg.WriteInteger(QStringLiteral("P%1_%2").arg(w).arg(i), i) && ok;
            // A failed expectation in the child would not reach the parent, so the result travels
            // as the exit code. _exit skips destructors and exit handlers; otherwise the child
            // would remove the temporary directory that the others still use.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // All children are waited for before the count, and a child ended by a signal counts as failed
    // too.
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
    // The writer creates the key first, since the read-only open below does not create one.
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
    // A backslash in a key name is doubled in the file, and doubled once more in this literal.
    // "i:" marks an integer, as "s:" marks a text elsewhere.
    file.write("[Software\\\\X]\n\"N\"=i:77\n");
    file.close();
    EXPECT_EQ(reader.ReadInteger(QStringLiteral("N")), 77);
}

namespace {
// Collects the damaged hives reported while it lives.
class DamageCollector
{
public:
    // Setting a handler returns the one before it, which the destructor puts back. The handler
    // holds this, so the object must neither be copied nor vanish while it is installed. damages
    // is declared before FSaved and therefore exists before the first report can come.
    DamageCollector()
        : FSaved(Registry::SetDamageHandler([this](const TRegistryDamage& d) { damages.push_back(d); }))
    {}
    ~DamageCollector() { Registry::SetDamageHandler(FSaved); }
    DamageCollector(const DamageCollector&) = delete;
    DamageCollector& operator=(const DamageCollector&) = delete;

    std::vector<TRegistryDamage> damages;

private:
    Registry::TDamageHandler FSaved;
};

// Truncating keeps the same file and changes only its content, unlike a replacement by rename. A
// failed open ends only this helper, not the test that called it.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that can't be opened reads as empty, so a missing one and an empty one look alike here.
QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST_F(RegistryTest, ChangesOfASettledHiveAreSeenThoughItsModificationTimeStays)
{
    // Both hives were last changed long enough before their first read that the reader keeps their
    // stamps and reads neither file again while it stays as it was.
    const QString inPlace = Registry::HiveFile(HKEY_CURRENT_USER);
    const QString replaced = Registry::HiveFile(HKEY_LOCAL_MACHINE);
    WriteFile(inPlace, "[Software\\\\X]\n\"N\"=i:11\n");
    WriteFile(replaced, "[Software\\\\X]\n\"N\"=i:12\n");
    // Lets the files grow old enough before the first read; a fresh one could change again within
    // the same step of the clock, and then its stamp would prove nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    TRegistry user(HKEY_CURRENT_USER);
    TRegistry machine(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(user.OpenKeyReadOnly(QStringLiteral("Software\\X")));
    ASSERT_TRUE(machine.OpenKeyReadOnly(QStringLiteral("Software\\X")));
    // The second round reads hives that are already known, so the stamps are in use before the
    // files change.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(user.ReadInteger(QStringLiteral("N")), 11);
        EXPECT_EQ(machine.ReadInteger(QStringLiteral("N")), 12);
    }
    // The same size and, as a copy that keeps times leaves it, the same modification time: one
    // file rewritten in place, the other replaced by a new file.
    struct stat before
    {};
    ASSERT_EQ(::stat(QFile::encodeName(inPlace).constData(), &before), 0);
    WriteFile(inPlace, "[Software\\\\X]\n\"N\"=i:21\n");
    WriteFile(replaced + QStringLiteral(".new"), "[Software\\\\X]\n\"N\"=i:22\n");
    // The new file was written while the old one still existed, so the two can't share an inode
    // number. The old one has to go first, as QFile::rename does not replace an existing target.
    ASSERT_TRUE(QFile::remove(replaced));
    ASSERT_TRUE(QFile::rename(replaced + QStringLiteral(".new"), replaced));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    // utimensat sets the access and modification times but not the change time, which the kernel
    // moves on by itself. That still gives away the file rewritten in place.
    for (const QString& name : {inPlace, replaced})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(name).constData(), times, 0), 0);
    EXPECT_EQ(user.ReadInteger(QStringLiteral("N")), 21);
    EXPECT_EQ(machine.ReadInteger(QStringLiteral("N")), 22);
}

TEST_F(RegistryTest, ADamagedLineLosesOnlyItsOwnSettings)
{
    const QString hiveFile = Registry::HiveFile(HKEY_CURRENT_USER);
    QByteArray bytes = "[Software\\\\X]\n"
                       "\"A\"=i:1\n"
                       "garbage line\n"
                       "\"B\"=s:zwei\n"
                       "\"D\"=i:x\n"
                       "[broken\n"
                       "\"C\"=i:3\n"
                       "[Software\\\\Y]\n"
                       "\"E\"=i:5\n"
                       "\"F\"=s:\xff\xfe\n";
    bytes += QByteArray("\"G\"=s:a\0b\n", 10);
    WriteFile(hiveFile, bytes);
    const QByteArray written = ReadFile(hiveFile);
    ASSERT_TRUE(written.contains('\0'));
    DamageCollector collector;

    // Readers see the readable lines; the file stays as it is until a change.
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\X")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("A")), 1);
    EXPECT_EQ(reg.ReadString(QStringLiteral("B")), QStringLiteral("zwei"));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("D")));
    // A leading backslash starts from the root although Software\X is still open.
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Software\\Y")));
    EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("E")});
    EXPECT_EQ(ReadFile(hiveFile), written);
    // Reading alone reports nothing; the handler is called when a change repairs the file.
    EXPECT_TRUE(collector.damages.empty());

    // The first change moves the file aside, keeps the readable lines and names the rest once.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Z"), true));
    EXPECT_TRUE(reg.WriteInteger(QStringLiteral("Kept"), 1));
    EXPECT_EQ(ReadFile(hiveFile + QStringLiteral(".damaged")), written)
        << "the damaged file is kept as it was";
    ASSERT_EQ(collector.damages.size(), 1u);
    const TRegistryDamage& damage = collector.damages.front();
    EXPECT_EQ(damage.FileName, hiveFile);
    EXPECT_EQ(damage.DamagedFile, hiveFile + QStringLiteral(".damaged"));
    const QStringList lost = damage.Lost;
    ASSERT_EQ(lost.size(), 6) << lost.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lost[0], QStringLiteral("line 3: garbage line"));
    // Where key and name could still be read, the lost setting is named by its path; otherwise the
    // report gives the line number and the text.
    EXPECT_EQ(lost[1], QStringLiteral("Software\\X\\D"));
    EXPECT_EQ(lost[2], QStringLiteral("line 6: [broken"));
    EXPECT_EQ(lost[3], QStringLiteral("line 7: \"C\"=i:3"));
    // Only the start is compared, leaving open how the invalid bytes are shown.
    EXPECT_TRUE(lost[4].startsWith(QStringLiteral("line 10: "))) << lost[4].toStdString();
    EXPECT_EQ(lost[5], QStringLiteral("line 11: \"G\"=s:a?b"));

    TRegistry other(HKEY_CURRENT_USER);
    ASSERT_TRUE(other.OpenKeyReadOnly(QStringLiteral("Software\\X")));
    EXPECT_EQ(other.ReadInteger(QStringLiteral("A")), 1);
    EXPECT_EQ(other.ReadString(QStringLiteral("B")), QStringLiteral("zwei"));
    EXPECT_TRUE(other.KeyExists(QStringLiteral("\\Software\\Y")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Kept")), 1);
    // This save finds a sound file, so there is no second report and no second file moved aside.
    EXPECT_TRUE(reg.WriteInteger(QStringLiteral("Again"), 2));
    EXPECT_EQ(collector.damages.size(), 1u) << "told once";
    EXPECT_FALSE(QFileInfo::exists(hiveFile + QStringLiteral(".damaged.1")));
}

TEST_F(RegistryTest, AHiveOfGarbageIsMovedAsideAndStartsAfresh)
{
    const QString hiveFile = Registry::HiveFile(HKEY_CURRENT_USER);
    QByteArray garbage;
    // A fixed pattern, the same on each run. 7919 is odd, so each stretch of 256 bytes holds every
    // byte value once, zero bytes and line ends included; it begins with 13 and 252.
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 7919 + 13) % 256));
    DamageCollector collector;
    // In the second round ".damaged" is already taken, so the file has to go to ".damaged.1" and
    // the first one must not be overwritten.
    for (const QString& aside : {QStringLiteral(".damaged"), QStringLiteral(".damaged.1")}) {
        WriteFile(hiveFile, garbage);
        TRegistry reg(HKEY_CURRENT_USER);
        EXPECT_FALSE(reg.OpenKeyReadOnly(QStringLiteral("Software\\X")));
        EXPECT_TRUE(reg.GetKeyNames().isEmpty());
        // Opening for writing works although the read-only open failed: the hive starts empty.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Y"), true));
        EXPECT_TRUE(reg.WriteInteger(QStringLiteral("Kept"), 1));
        EXPECT_EQ(ReadFile(hiveFile + aside), garbage) << "never overwritten unread";
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("Kept")), 1);
    }
    ASSERT_EQ(collector.damages.size(), 2u);
    EXPECT_FALSE(collector.damages.back().Lost.isEmpty());
}

TEST_F(RegistryTest, RepairMovesOnlyADamagedHive)
{
    DamageCollector collector;
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\X"), true));
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("A"), 1));
    const QString hiveFile = Registry::HiveFile(HKEY_LOCAL_MACHINE);
    const QByteArray sound = ReadFile(hiveFile);
    Registry::RepairHive(HKEY_LOCAL_MACHINE);
    // Repairing a hive that has no file must not create one, as the check below shows.
    Registry::RepairHive(HKEY_CLASSES_ROOT); // no file at all
    EXPECT_TRUE(collector.damages.empty());
    EXPECT_FALSE(QFileInfo::exists(Registry::HiveFile(HKEY_CLASSES_ROOT)));

    // The added line has a name but no kind or value. It falls under the last key in the file, so
    // it is reported as Software\X\B.
    WriteFile(hiveFile, sound + "\"B\"=\n");
    Registry::RepairHive(HKEY_LOCAL_MACHINE);
    ASSERT_EQ(collector.damages.size(), 1u);
    EXPECT_EQ(collector.damages.front().Lost, QStringList{QStringLiteral("Software\\X\\B")});
    // Dropping the bad line gives back the earlier file byte for byte, so the next repair finds
    // nothing to do.
    EXPECT_EQ(ReadFile(hiveFile), sound);
    Registry::RepairHive(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(collector.damages.size(), 1u);
}

TEST_F(RegistryTest, LeftoversOfAKilledSaveGoAtTheNextSave)
{
    const QString hiveFile = Registry::HiveFile(HKEY_CURRENT_USER);
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\X"), true));
    const QString saving = hiveFile + QStringLiteral(".talbrix-saving");
    // A leftover is the hive's name with ".talbrix-saving", alone or followed by a dot and six
    // letters or digits. The list below holds near misses: five or seven characters, the six
    // without the marker, and the leftover of another hive.
    const QStringList leftovers{saving, saving + QStringLiteral(".Ab3xYz"),
                                saving + QStringLiteral(".000000")};
    // The user's own files beside the hive, and what a save of ours never leaves.
    const QStringList others{hiveFile + QStringLiteral(".backup"),
                             hiveFile + QStringLiteral(".2026v1"),
                             hiveFile + QStringLiteral(".Ab3xYz"),
                             hiveFile + QStringLiteral(".damaged"),
                             hiveFile + QStringLiteral(".lock"),
                             saving + QStringLiteral(".Ab3xY"),
                             saving + QStringLiteral(".Ab3xYz1"),
                             Registry::HiveFile(HKEY_LOCAL_MACHINE) + QStringLiteral(".talbrix-saving")};
    for (const QString& name : leftovers + others)
        WriteFile(name, "[half\n");
    // This one save has to clear the leftovers. The lock file is among the others, so it must also
    // keep its content through the save.
    EXPECT_TRUE(reg.WriteInteger(QStringLiteral("A"), 1));
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(name)) << name.toStdString();
    for (const QString& name : others) {
        EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
        EXPECT_EQ(ReadFile(name), "[half\n") << name.toStdString();
    }
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("A")), 1);
}

TEST_F(RegistryTest, ASaveLeavesTheHiveWithItsPermissionsAndNothingElse)
{
    const QString hiveFile = Registry::HiveFile(HKEY_CURRENT_USER);
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\X"), true));
    // Narrows the file to its owner. A save that put a new file with default permissions in its
    // place would open it to others.
    ASSERT_TRUE(QFile::setPermissions(hiveFile, QFile::ReadOwner | QFile::WriteOwner));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(reg.WriteInteger(QStringLiteral("A"), i));
    // Qt reports the rights of the current user beside those of the owner, so both pairs show up
    // for a file of one's own.
    EXPECT_EQ(QFile::permissions(hiveFile),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // Hidden files are listed too, so a leftover with a leading dot would be noticed. The list is
    // sorted by name, which puts the hive before its lock file.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, (QStringList{QFileInfo(hiveFile).fileName(),
                                  QFileInfo(hiveFile).fileName() + QStringLiteral(".lock")}));
    TRegistry reader(HKEY_CURRENT_USER);
    ASSERT_TRUE(reader.OpenKeyReadOnly(QStringLiteral("Software\\X")));
    EXPECT_EQ(reader.ReadInteger(QStringLiteral("A")), 2);
}

TEST_F(RegistryTest, TextsWithNulOrBrokenUnicodeAreRefused)
{
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\X"), true));
    const QString withNul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    // Half of a surrogate pair has no valid UTF-8 form, so it could not be stored and read back
    // unchanged.
    const QString loneSurrogate = QStringLiteral("a") + QChar(0xD800);
    // Each bad text is tried as a value, as a value name and as part of a key name.
    for (const QString& bad : {withNul, loneSurrogate}) {
        EXPECT_FALSE(reg.WriteString(QStringLiteral("V"), bad));
        EXPECT_FALSE(reg.WriteString(bad, QStringLiteral("x")));
        EXPECT_FALSE(reg.CreateKey(QStringLiteral("Software\\") + bad));
    }
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("V")));
    // The last character is a complete surrogate pair in UTF-16 and must pass, which shows that
    // only a lone half is refused.
    EXPECT_TRUE(reg.WriteString(QStringLiteral("V"), QStringLiteral("Grüße \u00e9 \U0001F600")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("V")), QStringLiteral("Grüße \u00e9 \U0001F600"));
}
