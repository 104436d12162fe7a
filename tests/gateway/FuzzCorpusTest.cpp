// Replays the seed corpus of the gateway's request reader and every input that once made it fail.
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FuzzCorpus, GatewayRequest)
{
    const QDir dir(QStringLiteral(TALBRIX_FUZZ_CORPUS_DIR "/gateway_request"));
    const auto files = dir.entryList(QDir::Files);
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        SCOPED_TRACE(name.toStdString());
        FuzzGatewayRequest(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size()));
    }
}
