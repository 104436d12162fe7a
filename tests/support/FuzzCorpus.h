#pragma once

// Replays the seed corpus of a fuzz target and every input that once made it fail, so the ordinary
// test run checks them under the sanitizers on every change.

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

using TFuzzTarget = void (*)(const std::uint8_t*, std::size_t);

// Runs Target on every file of fuzz/corpus/<Folder>; an empty or missing folder fails.
inline void ReplayFuzzCorpus(const QString& Folder, TFuzzTarget Target)
{
    const QDir dir(QStringLiteral(TALBRIX_FUZZ_CORPUS_DIR) + QLatin1Char('/') + Folder);
    const auto files = dir.entryList(QDir::Files);
    EXPECT_FALSE(files.isEmpty()) << Folder.toStdString();
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        SCOPED_TRACE(name.toStdString());
        Target(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
               static_cast<std::size_t>(bytes.size()));
    }
}
