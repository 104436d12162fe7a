/*
 * Checks the library's global settings and its small helper routines. Errors take one of two paths
 * chosen by global flags: as a message, after which the call returns false, or as an exception.
 * MessageCollector stands in for the message window, recording the texts and supplying the answer.
 * Since the flags and the hook are shared by the whole process, a test that changes them affects
 * whatever runs before they are restored.
 */
#include "LibrarySettings.h"
#include "TestHelpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace UniObject;

// Reads the globals as they stand, so it holds only if no earlier test in the process left one
// changed.
TEST(LibrarySettings, DefaultsAreMessageModeWithFastPacking)
{
    EXPECT_TRUE(ErrorsAsMessage);
    EXPECT_TRUE(IndexErrorsAsMessage);
    EXPECT_TRUE(ShowValueMessages);
    EXPECT_EQ(PackMode, TCompressMode::Fast);
    EXPECT_EQ(AccessKindLimit, 8);
}

// The second argument is the highest valid index, not a count: 5 of 5 passes, and -1 describes an
// empty list, where even 0 is rejected.
TEST(LibrarySettings, CheckIndexReportsOrRaises)
{
    MessageCollector collector;
    EXPECT_FALSE(CheckIndex(-1, 5));
    EXPECT_FALSE(CheckIndex(6, 5));
    EXPECT_FALSE(CheckIndex(0, -1));
    EXPECT_TRUE(CheckIndex(5, 5));
    ASSERT_EQ(collector.messages.size(), 3);
    EXPECT_EQ(collector.messages[0],
              QStringLiteral("Der angegebene Index liegt außerhalb der Grenzwerte.  -  "
                             "Index: -1, Maximal möglicher Wert: 5"));

    IndexErrorsAsMessage = false;
    EXPECT_THROW(CheckIndex(6, 5), ETravikIndexError);
    // The exception replaces the message, so the count stays at 3.
    EXPECT_EQ(collector.messages.size(), 3);
}

// The version is passed by reference: 0 asks for the default and comes back as 17, while a
// rejected version keeps its value.
TEST(LibrarySettings, CheckSaveVersionAcceptsOnlyReadableVersions)
{
    MessageCollector collector;
    struct Case
    {
        int in;
        bool accepted;
        int out;
    };
    for (const Case& c : {Case{0, true, 17}, Case{15, true, 15}, Case{16, true, 16}, Case{17, true, 17},
                          Case{18, false, 18}, Case{14, false, 14}, Case{-1, false, -1}}) {
        int v = c.in;
        EXPECT_EQ(CheckSaveVersion(v), c.accepted) << c.in;
        EXPECT_EQ(v, c.out) << c.in;
    }
    // The text names -1 because that is the last case of the table; reordering the cases changes
    // it.
    EXPECT_EQ(collector.messages.last(), QStringLiteral("Die angegebene Version -1, unter der die Liste "
                                                        "gespeichert werden soll, wird nicht unterstützt."));
    ErrorsAsMessage = false;
    int v = 14;
    EXPECT_THROW(CheckSaveVersion(v), ETravikWriteError);
}

TEST(LibrarySettings, MessageHookAnswersAndSwallowsItsFailures)
{
    MessageCollector collector(7);
    EXPECT_EQ(ShowLibraryMessage(QStringLiteral("x"), mtError, {mbOK}, 0), 7);
    // Takes the collector's place as the hook; its exception must not reach the caller, who gets
    // 0.
    MessageHook = [](const QString&, TMsgDlgType, TMsgDlgButtons, int) -> int {
        throw std::runtime_error("x");
    };
    EXPECT_EQ(ShowLibraryMessage(QStringLiteral("x"), mtError, {mbOK}, 0), 0);
    // Headless default: no window, a question is answered with its safe choice.
    MessageHook = nullptr;
    EXPECT_EQ(ShowLibraryMessage(QStringLiteral("Löschen?"), mtConfirmation, {mbYes, mbNo}, 0), mrNo);
}

TEST(LibrarySettings, SmallRoutines)
{
    EXPECT_EQ(CompareDouble(0.0, 1e-16), 0);
    // The sign is 1 when the second value is larger, the reverse of the usual comparison. A
    // difference of 1e-16 still counts as equal, 1e-14 does not.
    EXPECT_EQ(CompareDouble(0.0, 1e-14), 1);
    EXPECT_EQ(CompareDouble(1.0, 0.0), -1);

    std::int32_t set = 0;
    // Bit numbers wrap at 32: 35 addresses bit 3, hence the value 8.
    SetBit_Integer(set, 35, true);
    EXPECT_EQ(set, 8);
    EXPECT_TRUE(IsBitSet_Integer(set, 3));
    SetBit_Integer(set, 31, true);
    EXPECT_TRUE(IsBitSet_Integer(set, 31));
    SetBit_Integer(set, 3, false);
    // Bit 31 is the sign bit, so the value is compared as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(set), 0x80000000u);

    std::uint8_t b = 0;
    SetBit_Byte(b, 7, true);
    EXPECT_EQ(b, 0x80);
    EXPECT_TRUE(IsBitSet_Byte(b, 7));
    EXPECT_FALSE(IsBitSet_Byte(b, 8));

    EXPECT_EQ(BoolToJaNein(true), QStringLiteral("Ja"));
    EXPECT_EQ(BoolToJaNein(false), QStringLiteral("Nein"));
    EXPECT_TRUE(IntToBool(-3));
    EXPECT_EQ(BoolToInt(true), 1);
}

TEST(LibrarySettings, ReadOnlyFileTest)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("f.bin"));
    // A file that does not exist yet counts as writable.
    EXPECT_FALSE(IsReadOnlyFile(name));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(IsReadOnlyFile(name));
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser);
    EXPECT_TRUE(IsReadOnlyFile(name));
}
