// Replays the seed corpus and every input that once made a fuzz target fail.
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Feeds each file of the folder to the target, which reports a bad input by failing or crashing.
void Replay(const QString& folder, void (*target)(const std::uint8_t*, std::size_t))
{
    const QDir dir(QStringLiteral(TALBRIX_FUZZ_CORPUS_DIR) + QLatin1Char('/') + folder);
    const auto files = dir.entryList(QDir::Files);
    // Without this check an empty folder would skip the loop and the test would pass having
    // replayed nothing.
    EXPECT_FALSE(files.isEmpty()) << folder.toStdString();
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Adds the file name to failures raised inside the target.
        SCOPED_TRACE(name.toStdString());
        target(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
               static_cast<std::size_t>(bytes.size()));
    }
}
} // namespace

TEST(FuzzCorpus, NumberLists)
{
    Replay(QStringLiteral("number_lists"), FuzzNumberLists);
}
