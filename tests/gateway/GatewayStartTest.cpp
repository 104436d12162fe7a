// What the gateway program does before it takes calls.
#include "ServerTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
// The process ids of this process's children running the gateway program.
QList<qint64> GatewayChildren()
{
    QList<qint64> found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // After the parenthesised name: the state, then the parent's id.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (line.contains("(httpsrvr)") && fields.size() > 1 && fields[1].toLongLong() == ::getpid())
            found << pid.toLongLong();
    }
    return found;
}
} // namespace

TEST(GatewayStart, TheServerLibrariesAreLoadedBeforeTheFirstCall)
{
    TServerRegistry registry;
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    TGatewayProcess gateway;
    ASSERT_TRUE(gateway.Running());
    const QList<qint64> children = GatewayChildren();
    ASSERT_EQ(children.size(), 1);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(children.front()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray library = QFileInfo(TServerRegistry::LibraryFile()).canonicalFilePath().toUtf8();
    EXPECT_TRUE(maps.readAll().contains(library)) << "no call has been made, yet the library is loaded";
    EXPECT_EQ(gateway.Stop(), 0);
}
