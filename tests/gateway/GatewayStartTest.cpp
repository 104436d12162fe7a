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

TEST(GatewayStart, TheProgramRunsWithHugePagesForItsHeapsUnderItsOwnName)
{
    QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!mode.open(QIODevice::ReadOnly) || !mode.readAll().contains("[madvise]"))
        GTEST_SKIP() << "the system gives huge pages to all memory or to none";
    TServerRegistry registry;
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    const QByteArray savedTunables = qgetenv("GLIBC_TUNABLES");
    qunsetenv("GLIBC_TUNABLES");
    TGatewayProcess gateway;
    qputenv("GLIBC_TUNABLES", savedTunables);
    ASSERT_TRUE(gateway.Running());
    // Started again in place: the same child, found under the program's name, answering.
    const QList<qint64> children = GatewayChildren();
    ASSERT_EQ(children.size(), 1);
    QFile environment(QStringLiteral("/proc/%1/environ").arg(children.front()));
    ASSERT_TRUE(environment.open(QIODevice::ReadOnly));
    EXPECT_TRUE(environment.readAll().split('\0').contains("GLIBC_TUNABLES=glibc.malloc.hugetlb=1"));
    EXPECT_EQ(gateway.Stop(), 0);
}
