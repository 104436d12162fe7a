/*
 * Saves number lists to files, loads them back and checks how failures are reported. Each test
 * works in a temporary directory of its own. By default an error arrives as a message, which
 * MessageCollector gathers for comparison; with ErrorsAsMessage off it arrives as an exception
 * instead.
 */
#include "NumberLists.h"
#include "TestHelpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A failed ASSERT leaves only this helper, not the calling test. The file is closed when f goes
// out of scope, so the caller can open it right away.
void WriteBytes(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(NumberListFiles, SaveAndLoad)
{
    QTemporaryDir dir(TestTempRoot() + QStringLiteral("/nl-XXXXXX"));
    const QString name = dir.filePath(QStringLiteral("sub/folder/ints.dat"));
    TIntegerList ints;
    ints.NewItem(3);
    ints.NewItem(-8);
    ASSERT_TRUE(ints.SaveTo_File(name)) << "missing folders are created";

    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After the leading 0100 and the 15 come the count 2 and the values as little-endian 32-bit
    // numbers; -8 is f8ffffff.
    EXPECT_EQ(f.readAll(), Hex("0100 15 02000000 03000000 f8ffffff"));

    TIntegerList back;
    // Would still be there if loading a file appended, as loading from a memory stream does.
    back.NewItem(99);
    ASSERT_TRUE(back.LoadFrom_File(name));
    EXPECT_EQ(back.Items(), ints.Items()) << "loading replaces what was there";
    EXPECT_EQ(back.ListStatus(), lsReady);
}

TEST(NumberListFiles, FailuresAreReportedAndLeaveTheListEmpty)
{
    MessageCollector collector;
    QTemporaryDir dir(TestTempRoot() + QStringLiteral("/nl-XXXXXX"));

    TDoubleList doubles;
    doubles.NewItem(1.5);
    const QString doubleFile = dir.filePath(QStringLiteral("d.dat"));
    ASSERT_TRUE(doubles.SaveTo_File(doubleFile));
    TIntegerList ints;
    // A double list has 18 in the place where an integer list has 15.
    EXPECT_FALSE(ints.LoadFrom_File(doubleFile));
    EXPECT_EQ(collector.messages.last(), QStringLiteral("Diese Datei ist keine gültige Integerlist!"));

    EXPECT_FALSE(ints.LoadFrom_File(dir.filePath(QStringLiteral("none.dat"))));
    EXPECT_TRUE(collector.messages.last().startsWith(QStringLiteral("Die Datei >")));
    EXPECT_TRUE(collector.messages.last().endsWith(QStringLiteral("< wurde nicht gefunden!")));

    EXPECT_FALSE(ints.SaveTo_File(QString()));
    EXPECT_EQ(collector.messages.last(),
              QStringLiteral("Ein Dateiname muß mindestens aus einem Buchstaben bestehen!"));

    // A count larger than the data that follows: refused before anything is allocated.
    const QString truncated = dir.filePath(QStringLiteral("t.dat"));
    WriteBytes(truncated, Hex("0100 15 ffffff7f 01000000"));
    // Gives the list an entry, so that the count of 0 below proves the failed load emptied it.
    ints.NewItem(1);
    EXPECT_FALSE(ints.LoadFrom_File(truncated));
    EXPECT_EQ(ints.Count(), 0);
    EXPECT_EQ(collector.messages.last(),
              QStringLiteral("Beim Laden des Memory-Streams der IntegerListe ist ein Fehler aufgetreten."));

    const QString readOnly = dir.filePath(QStringLiteral("ro.dat"));
    WriteBytes(readOnly, QByteArray("x"));
    // Comes after the write, since WriteBytes needs the file writable.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    EXPECT_FALSE(doubles.SaveTo_File(readOnly));
    EXPECT_TRUE(collector.messages.last().contains(QStringLiteral("schreibgeschützt")));
}

TEST(NumberListFiles, ExceptionModeWrapsTheReason)
{
    MessageCollector collector;
    UniObject::ErrorsAsMessage = false;
    QTemporaryDir dir(TestTempRoot() + QStringLiteral("/nl-XXXXXX"));
    const QString name = dir.filePath(QStringLiteral("rows.dat"));
    // A row whose length differs from the column count.
    WriteBytes(name, Hex("0100 16 02000000 00 01 01000000 15 01000000 05000000"));
    // Both sides have two columns, so only the single value in the row can make the load fail.
    TIntegerList2D rows(2);
    try {
        rows.LoadFrom_File(name);
        FAIL() << "no exception";
    } catch (const ETravikReadError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Die Daten der Datei >")));
        // The outer message names the file, and the reason from the stream reader follows after a
        // line break.
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral(
            "\r\nBeim Laden des Memory-Streams der IntegerListe2D ist ein Fehler aufgetreten.")));
    }
    EXPECT_EQ(rows.RowCount(), 0);
    EXPECT_TRUE(collector.messages.isEmpty());
}
