// The credential of remote writes: its set-up tool and where its hash is kept.
#include "WriteCredential.h"
#include "Registry.h"
#include "RemoteCaller.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>

namespace {
// Two kinds of tests share this block. Those on the WriteCredentialTool fixture start the real
// tool as a process through RunTool, then look at what it left behind: KeptHash reads the hash
// back from this key and ModeOf reads the permission bits. The tests of the WriteCredential suite
// call the library's functions directly and touch no registry. Texts such as the made-up
// credentials go through both, so a change to the estimator can fail tests of either kind.
const QString SettingsKey = QStringLiteral("Software\\Talbrix\\ArticleDatabase");

// Answers the permission bits without the file type: a regular file's 0100600 comes back as 0600.
// A path that stat cannot read answers 0, which no expectation here asks for, so a missing file
// fails the comparison.
mode_t ModeOf(const QString& path)
{
    // The word struct is needed, because the function stat hides the type of the same name.
    struct stat status
    {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The tool, run under umask 022 on the registry folder given.
struct TToolRun
{
    // Stays -1 when the tool does not start, does not end in time or crashes. The tests expect 0
    // or 1, so none of these passes for a refusal.
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

// With no arguments and no input the tool generates a credential; with --stdin it takes the one
// given as input.
TToolRun RunTool(const QString& registry, const QStringList& args, const QByteArray& input = {})
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Goes into the child's environment only. The test process keeps its own value, which is why
    // KeptHash sets the variable again for itself.
    environment.insert(QStringLiteral("TALBRIX_REGISTRY_DIR"), registry);
    tool.setProcessEnvironment(environment);
    // Runs in the child before the tool's program starts, so the test's own umask stays as it is.
    // Under 022 a new folder asked for with 0777 gets 0755 and a new file asked for with 0666 gets
    // 0644, so modes of 0700 and 0600 must come from the tool itself.
    tool.setChildProcessModifier([] { ::umask(022); });
    tool.start(QStringLiteral(TALBRIX_CREDENTIAL_TOOL), args);
    if (!tool.waitForStarted(10000))
        return {};
    tool.write(input);
    // Ends the tool's standard input once the pending bytes are written; a tool reading to the end
    // would otherwise wait until the time limit.
    tool.closeWriteChannel();
    // A tool still running after 30 seconds is killed when the QProcess goes out of scope.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit)
        return {};
    return {tool.exitCode(), tool.readAllStandardOutput(), tool.readAllStandardError()};
}

// The hash kept in the machine's hive of that registry folder.
QString KeptHash(const QString& registry)
{
    // The variable belongs to the whole process, so it is put back after the reading, for whatever
    // runs next in this process.
    const QByteArray saved = qgetenv("TALBRIX_REGISTRY_DIR");
    qputenv("TALBRIX_REGISTRY_DIR", registry.toUtf8());
    TRegistry reg(HKEY_LOCAL_MACHINE);
    // A key that cannot be opened reads as an empty hash. The tests of refusals count on this,
    // since there the tool may have created no hive at all.
    const QString hash = reg.OpenKeyReadOnly(SettingsKey)
                             ? reg.ReadString(QStringLiteral("RemoteWriteCredentialSha256"))
                             : QString();
    qputenv("TALBRIX_REGISTRY_DIR", saved);
    return hash;
}

class WriteCredentialTool : public ::testing::Test
{
protected:
    // The members are initialised in the order they are declared, each path from the one before
    // it, so they must keep this order. Every test gets a folder of its own. Only root exists at
    // first; the registry folder is left for the tool or the test to create.
    QTemporaryDir root{TestTempRoot() + QStringLiteral("/credential-XXXXXX")};
    QString registry = root.filePath(QStringLiteral("registry"));
    QString hive = registry + QStringLiteral("/HKEY_LOCAL_MACHINE.ini");
};

TEST_F(WriteCredentialTool, AGeneratedCredentialIsKeptAsAHashOnlyItsOwnerReads)
{
    const TToolRun run = RunTool(registry, {});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QString credential = QString::fromLatin1(run.Out.trimmed());
    // EstimatedBits goes by length and character classes, so this also catches a credential cut
    // short on its way to standard output.
    EXPECT_GE(WriteCredential::EstimatedBits(credential), 256);
    EXPECT_EQ(KeptHash(registry), RemoteCaller::CredentialHash(credential));
    EXPECT_EQ(ModeOf(registry), 0700u);
    EXPECT_EQ(ModeOf(hive), 0600u);
    // Every run draws anew.
    const TToolRun again = RunTool(registry, {});
    ASSERT_EQ(again.ExitCode, 0);
    EXPECT_NE(again.Out, run.Out);
}

TEST_F(WriteCredentialTool, AnOpenRegistryIsClosedBeforeTheHashGoesIn)
{
    ASSERT_TRUE(QDir().mkpath(registry));
    // chmod sets the mode exactly, whatever umask the test runs under, so the folder surely starts
    // out open to others.
    ASSERT_EQ(::chmod(QFile::encodeName(registry).constData(), 0755), 0);
    QFile file(hive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Software\\Talbrix\\Gateway]\nPort=8080\n");
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(hive).constData(), 0644), 0);
    const QByteArray credential = "k3D5-wI9_vZ6oD6cX8rT5mC6rK2hM7mV9xY4";
    const TToolRun run = RunTool(registry, {QStringLiteral("--stdin")}, credential + "\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The hash is of the credential without the newline that ended the input.
    EXPECT_EQ(KeptHash(registry), RemoteCaller::CredentialHash(QString::fromLatin1(credential)));
    EXPECT_EQ(ModeOf(registry), 0700u);
    EXPECT_EQ(ModeOf(hive), 0600u);
}

TEST_F(WriteCredentialTool, AWeakCredentialIsRefusedAndNothingIsKept)
{
    // By length and classes these hold 28, 82 and 0 bits: 16 characters out of 36 give 16 × 5.17 =
    // 82.7, cut to 82.
    for (const QByteArray& weak : {QByteArray("secret"), QByteArray("0123456789abcdef"), QByteArray()}) {
        SCOPED_TRACE(weak.toStdString());
        const TToolRun run = RunTool(registry, {QStringLiteral("--stdin")}, weak + "\n");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Err.contains("128")) << run.Err.toStdString();
        EXPECT_TRUE(KeptHash(registry).isEmpty());
    }
}

TEST_F(WriteCredentialTool, AGuessableCredentialIsRefusedSayingWhy)
{
    // Each holds 128 bits by its length and classes alone.
    const struct
    {
        QByteArray Credential;
        // The start of a finding is enough. Where the closing quote is left out, the tool may
        // quote a longer piece.
        const char* Why;
    } cases[] = {
        {QByteArray(28, 'a'), "a repeat of \"aaaa"},
        {"Password1!Password1!", "the common password \"Password\""},
        {"P@ssw0rd-P@ssw0rd-P@ssw0rd", "the common password \"P@ssw0rd\""},
        {"abcdefghijklmnopqrstuvwxyz0123456789", "the sequence \"abcdefghijklmnopqrstuvwx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Credential.toStdString());
        // Makes sure that the refusal comes from the pattern found and not from the length: 28
        // times "a" still counts 28 × 4.70 = 131 bits.
        ASSERT_GE(WriteCredential::EstimatedBits(QString::fromLatin1(c.Credential)), 128);
        const TToolRun run = RunTool(registry, {QStringLiteral("--stdin")}, c.Credential + "\n");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Err.contains(c.Why)) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains("128")) << run.Err.toStdString();
        EXPECT_TRUE(KeptHash(registry).isEmpty());
    }
}

TEST_F(WriteCredentialTool, MadeUpCredentialsAreRefusedByTheEstimatorAndRandomOnesTaken)
{
    // Each holds 128 bits by its length and kinds of characters alone, which took them all before.
    const struct
    {
        QByteArray Credential;
        const char* Why;
    } madeUp[] = {
        {"correct horse battery staple", "the word \"horse\""},
        {"01.01.1990-31.12.2020-15.06.2005", "the date \"01.01.1990\""},
        {"MichaelSchmidt19850412Berlin", "the date \"19850412\""},
        {"!QAZ@WSX#EDC$RFV%TGB^YHN", "the keyboard pattern \""},
        {"TalbrixSolarGateway2026!Montage", "the word \"Talbrix\""},
    };
    for (const auto& c : madeUp) {
        SCOPED_TRACE(c.Credential.toStdString());
        ASSERT_GE(WriteCredential::EstimatedBits(QString::fromLatin1(c.Credential)), 128);
        const TToolRun run = RunTool(registry, {QStringLiteral("--stdin")}, c.Credential + "\n");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Err.contains(c.Why)) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains("talbrix-credential without arguments")) << run.Err.toStdString();
        EXPECT_TRUE(KeptHash(registry).isEmpty());
    }
    // Drawn at random with 128 bits or more: taken. Before, 40 random digits were refused in 71 % of
    // the draws, 28 random lower-case letters in 7 %.
    const TToolRun digits =
        RunTool(registry, {QStringLiteral("--stdin")}, "4592916122579463739231778234958898368095\n");
    // 40 digits hold 40 × 3.32 = 132 bits, just above the bound, so even a small deduction for a
    // chance pattern would refuse them.
    EXPECT_EQ(digits.ExitCode, 0) << digits.Err.toStdString();
    // The registry was still empty after the last refusal, so this hash comes from this run.
    EXPECT_FALSE(KeptHash(registry).isEmpty());
}

TEST_F(WriteCredentialTool, RemoveTakesTheHashAway)
{
    ASSERT_EQ(RunTool(registry, {}).ExitCode, 0);
    // Without a hash here, the empty reading after --remove would prove nothing.
    ASSERT_FALSE(KeptHash(registry).isEmpty());
    ASSERT_EQ(RunTool(registry, {QStringLiteral("--remove")}).ExitCode, 0);
    EXPECT_TRUE(KeptHash(registry).isEmpty());
}

// One character of a class brings in the whole class, and the fraction is dropped. "aaaa" gives 4
// × log2(26) = 18.8, so 18; 32 characters of digits and both cases give 32 × log2(62) = 190.5, so
// 190. Repeats cost nothing here; Strength deducts for them.
TEST(WriteCredential, EstimatedBits)
{
    struct TCase
    {
        const char* Credential;
        int Bits;
    };
    // Length times the bits of a character of the classes used (10, 26, 26 and 33 signs).
    const TCase cases[] = {
        {"", 0},
        {"aaaa", 18},
        {"0123456789abcdef0123456789abcdef", 165},
        {"0123456789ABCDEF0123456789abcdef", 190},
        {"secret", 28},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WriteCredential::EstimatedBits(QLatin1String(c.Credential)), c.Bits) << c.Credential;
}

TEST(WriteCredential, StrengthCountsWhatAGuesserTriesFirstAsOneCharacter)
{
    const struct
    {
        const char* Credential;
        // One of the findings is enough: the row with "welcome" holds other common passwords as
        // well.
        const char* Finding;
    } cases[] = {
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "a repeat of \"aaa"},
        {"Password1!Password1!", "a repeat of \"Password1!\""},
        {"xK9#Password#Zq7$welcome$Lm2&letmein&", "the common password \"welcome\""},
        {"qwertzuiopqwertyuiopasdfghjklyxcvbnm", "the keyboard run \"qwertzuiop\""},
        {"9876543210zyxwvutsrqponmlkjihgfedcba", "the sequence \"9876543210\""},
        {"0123456789abcdef0123456789abcdef", "the sequence \"0123456789\""},
        {"Sommer2024!Sommer2024!Sommer2024!", "the common password \"Sommer\""},
    };
    for (const auto& c : cases) {
        const WriteCredential::TStrength strength =
            WriteCredential::Strength(QString::fromUtf8(c.Credential));
        // The doubled hexadecimal row counts 165 bits in EstimatedBits and must still fall below
        // the minimum here.
        EXPECT_LT(strength.Bits, WriteCredential::MinimumBits) << c.Credential;
        EXPECT_TRUE(strength.Findings.join(u'|').contains(QString::fromUtf8(c.Finding)))
            << c.Credential << ": " << strength.Findings.join(u'|').toStdString();
        EXPECT_FALSE(WriteCredential::Weakness(QString::fromUtf8(c.Credential)).isEmpty()) << c.Credential;
    }
}

// A random credential of 128 bits and more, as a person would make one with dice or a generator of
// their own; drawn from a fixed seed, so that every run judges the same ones.
QString RandomCredential(std::mt19937& random, const QString& alphabet, int length)
{
    // Both ends are included, hence the size less one. The alphabet must not be empty, or the
    // range would end before it begins.
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    QString credential;
    while (credential.size() < length)
        credential.append(alphabet[pick(random)]);
    return credential;
}

TEST(WriteCredential, RandomCredentialsOf128BitsAreTaken)
{
    const QString digits = QStringLiteral("0123456789");
    const QString lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    const QString base64 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
    const struct
    {
        const char* Name;
        // Refers to the strings declared above, which must outlive the table.
        const QString& Alphabet;
        int Length;
    } cases[] = {
        {"40 digits", digits, 40}, {"28 lower-case letters", lower, 28}, {"24 of base64", base64, 24}};
    // One generator serves all rows, so a row added or lengthened changes what the rows after it
    // draw. The standard fixes the numbers of mt19937 but not how the distribution uses them, so
    // another standard library may draw other credentials.
    std::mt19937 random(20261218);
    for (const auto& c : cases)
        for (int i = 0; i < 300; ++i) {
            const QString credential = RandomCredential(random, c.Alphabet, c.Length);
            // Ends the test at once, since a draw below 128 bits would make the check that follows
            // meaningless; that check reports each refused credential and goes on.
            ASSERT_GE(WriteCredential::EstimatedBits(credential), 128) << c.Name;
            EXPECT_TRUE(WriteCredential::Weakness(credential).isEmpty())
                << c.Name << ": " << credential.toStdString() << ": "
                << WriteCredential::Weakness(credential).toStdString();
        }
}

TEST(WriteCredential, TheEstimatorGivesMadeUpCredentialsLessThanHalfTheirBits)
{
    const char* const madeUp[] = {
        "correct horse battery staple",      "01.01.1990-31.12.2020-15.06.2005",
        "MichaelSchmidt19850412Berlin",      "!QAZ@WSX#EDC$RFV%TGB^YHN",
        "TalbrixSolarGateway2026!Montage",   "1qaz2wsx3edc4rfv5tgb6yhn7ujm8ik,",
        "Sommer2024!Sommer2024!Sommer2024!",
    };
    for (const char* credential : madeUp) {
        const QString text = QString::fromLatin1(credential);
        const WriteCredential::TEstimate estimate = WriteCredential::Estimate(text);
        // The dates, 32 characters out of 43, count 173 bits, so their estimate must stay below
        // 86.5. The factor 0.5 keeps the half that an integer division would drop.
        EXPECT_LT(estimate.Bits, 0.5 * WriteCredential::EstimatedBits(text)) << credential;
        // Checked apart from the half, which for a long enough text could lie above the minimum.
        EXPECT_LT(estimate.Bits, WriteCredential::MinimumBits) << credential;
        EXPECT_FALSE(estimate.Findings.isEmpty()) << credential;
        EXPECT_FALSE(WriteCredential::Weakness(text).isEmpty()) << credential;
    }
}

TEST(WriteCredential, GeneratedCredentialsAreStrongEnough)
{
    // A random credential may hold a short repeat or sequence by chance; it stays far above the bound.
    for (int i = 0; i < 500; ++i) {
        const QString credential = WriteCredential::Generate();
        // No seed is given to Generate, so the message carries the credential; without it a
        // failure could not be repeated.
        EXPECT_GE(WriteCredential::Strength(credential).Bits, 200) << credential.toStdString();
        EXPECT_TRUE(WriteCredential::Weakness(credential).isEmpty()) << credential.toStdString();
    }
    // One a person typed at random, with no word, run or repeat in it.
    EXPECT_TRUE(WriteCredential::Weakness(QStringLiteral("k3D5-wI9_vZ6oD6cX8rT5mC6rK2hM7mV9xY4")).isEmpty());
}
} // namespace
