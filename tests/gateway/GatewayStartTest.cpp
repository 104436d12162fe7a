// What the gateway program does before it takes calls, and how it starts.
#include "LoopbackSocket.h"
#include "RemoteWire.h"
#include "ServerTestEnvironment.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {
// The process ids of this process's children running the gateway program.
// Gives the file the capability to serve ports below 1024; why not, where the system refuses it.
std::optional<std::string> GiveCapabilityToServeLowPorts(const QString& File)
{
    QProcess setcap;
    setcap.start(QStringLiteral("setcap"), {QStringLiteral("cap_net_bind_service=+ep"), File});
    if (setcap.waitForFinished(10000) && setcap.exitStatus() == QProcess::NormalExit
        && setcap.exitCode() == 0)
        return std::nullopt;
    return setcap.errorString().toStdString() + ' ' + setcap.readAllStandardError().trimmed().toStdString();
}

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

QByteArray ProcFile(qint64 pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of GLIBC_TUNABLES in the environment the process runs with, none when it is unset.
std::optional<std::string> TunablesOf(qint64 pid)
{
    for (const QByteArray& entry : ProcFile(pid, "environ").split('\0'))
        if (entry.startsWith("GLIBC_TUNABLES="))
            return entry.mid(15).toStdString();
    return std::nullopt;
}

// Whether the process runs in secure-execution mode (AT_SECURE of its auxiliary vector).
bool SecureExecution(qint64 pid)
{
    const QByteArray auxv = ProcFile(pid, "auxv");
    for (qsizetype at = 0; at + qsizetype(sizeof(Elf64_auxv_t)) <= auxv.size(); at += sizeof(Elf64_auxv_t)) {
        Elf64_auxv_t entry{};
        std::memcpy(&entry, auxv.constData() + at, sizeof entry);
        if (entry.a_type == AT_SECURE)
            return entry.a_un.a_val != 0;
    }
    return false;
}

int StatusOfAListCall(int port)
{
    const QByteArray body = RemoteWire::EncodeRequest(
        {QStringLiteral("{0C859112-A1A7-4337-BA1E-C96B3D26E860}"), QStringLiteral("getResQK_ENG"), {}});
    const std::string answer =
        RawExchange(port, "POST /Scripts/httpsrvr.dll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                          "application/x-talbrix-call\r\nContent-Length: "
                              + std::to_string(body.size()) + "\r\n\r\n" + body.toStdString());
    return answer.compare(0, 9, "HTTP/1.1 ") == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

// A gateway process of a test: started by Start once its program is set up, its port read from the
// first line it writes, killed if it still runs when the test ends.
class TGatewayChild
{
public:
    TGatewayChild() = default;
    ~TGatewayChild()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(5000);
        }
    }
    TGatewayChild(const TGatewayChild&) = delete;
    TGatewayChild& operator=(const TGatewayChild&) = delete;

    bool Listening() const { return FPort > 0 && FProcess.state() == QProcess::Running; }
    // The port of the endpoint it names, 0 when it named none.
    int Port() const { return FPort; }
    qint64 Pid() const { return FProcess.processId(); }
    // Stops it with SIGTERM; answers its exit code (-1 when it did not end normally).
    int Stop()
    {
        FProcess.terminate();
        if (!FProcess.waitForFinished(20000))
            return -1;
        return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
    }

protected:
    void Start()
    {
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcess.start();
        if (!FProcess.waitForStarted(10000))
            return;
        QByteArray line;
        while (!line.contains('\n') && FProcess.waitForReadyRead(20000))
            line += FProcess.readAll();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^httpsrvr listening on http://127\\.0\\.0\\.1:(\\d+)/"))
                .match(QString::fromUtf8(line));
        if (m.hasMatch())
            FPort = m.captured(1).toInt();
    }

    QProcess FProcess;

private:
    int FPort = 0;
};

// A gateway program started the way a service manager starts it: one execve of the given file, with
// the given environment, as the given user.
class TStartedProgram : public TGatewayChild
{
public:
    TStartedProgram(const QString& program, const QProcessEnvironment& environment,
                    std::optional<passwd> user = std::nullopt)
    {
        FProcess.setProgram(program);
        FProcess.setArguments({QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                               QStringLiteral("--port"), QStringLiteral("0")});
        FProcess.setProcessEnvironment(environment);
        if (user) {
            const uid_t uid = user->pw_uid;
            const gid_t gid = user->pw_gid;
            FProcess.setChildProcessModifier([uid, gid] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(126);
            });
        }
        Start();
    }
};

// The gateway started as a socket unit starts it: the listening socket given as descriptor 3, with
// LISTEN_FDS=1 and LISTEN_PID naming the gateway's process (the shell's, which the program replaces),
// or another process.
class TActivatedGateway : public TGatewayChild
{
public:
    TActivatedGateway(int listenSocket, bool forThisProcess)
    {
        FProcess.setProgram(QStringLiteral("/bin/sh"));
        const QString pid = forThisProcess ? QStringLiteral("$$") : QStringLiteral("1");
        FProcess.setArguments(
            {QStringLiteral("-c"),
             QStringLiteral("export LISTEN_PID=%1 LISTEN_FDS=1; exec \"$0\" \"$@\"").arg(pid),
             QStringLiteral(TALBRIX_HTTPSRVR), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
             QStringLiteral("--port"), QStringLiteral("0")});
        FProcess.setChildProcessModifier([listenSocket] {
            // The copy on 3 stays open across exec; the socket itself may be 3 already.
            if (listenSocket == 3 ? ::fcntl(3, F_SETFD, 0) != 0 : ::dup2(listenSocket, 3) != 3)
                ::_exit(126);
        });
        Start();
    }
};

// A call of the language server on a new connection to the port, its request sent; answers the
// connection.
int SendCall(int port)
{
    const QByteArray body = RemoteWire::EncodeRequest(
        {QStringLiteral("{0C859112-A1A7-4337-BA1E-C96B3D26E860}"), QStringLiteral("getResQK_DEU"), {}});
    const std::string request =
        "POST /Scripts/httpsrvr.dll HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Type: application/x-talbrix-call\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();
    const int fd = ConnectLoopback(port, 30);
    if (fd >= 0)
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    return fd;
}

int StatusOfAnswer(int fd)
{
    const std::string answer = ReceiveResponse(fd);
    ::close(fd);
    return answer.compare(0, 9, "HTTP/1.1 ") == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

// Gives others the right to pass through the folders from the test's temporary root down to path
// (and to read path), and takes it back when it ends.
class TPassableFolders
{
public:
    explicit TPassableFolders(const QString& path)
    {
        const QString root = QFileInfo(TestTempRoot()).canonicalFilePath();
        for (QString folder = QFileInfo(path).canonicalFilePath(); folder.startsWith(root);
             folder = QFileInfo(folder).path()) {
            struct stat status
            {};
            if (::stat(QFile::encodeName(folder).constData(), &status) == 0) {
                FModes.emplace_back(folder, status.st_mode & 07777);
                ::chmod(QFile::encodeName(folder).constData(), (status.st_mode & 07777) | 0055);
            }
            if (folder == root)
                break;
        }
    }
    ~TPassableFolders()
    {
        for (const auto& [folder, mode] : FModes)
            ::chmod(QFile::encodeName(folder).constData(), mode);
    }
    TPassableFolders(const TPassableFolders&) = delete;
    TPassableFolders& operator=(const TPassableFolders&) = delete;

private:
    std::vector<std::pair<QString, mode_t>> FModes;
};

// The first folder from path up to the root that other users may not pass, none when they may
// pass them all.
std::optional<QString> FolderOthersCannotPass(const QString& path)
{
    for (QString folder = QFileInfo(path).canonicalFilePath();; folder = QFileInfo(folder).path()) {
        struct stat status
        {};
        if (::stat(QFile::encodeName(folder).constData(), &status) != 0 || (status.st_mode & S_IXOTH) == 0)
            return folder;
        if (folder == QStringLiteral("/"))
            return std::nullopt;
    }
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

TEST(GatewayStart, TheProgramRunsAsStartedUnderAnyNameAndWithAnyTunables)
{
    TServerRegistry registry;
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    QTemporaryDir folder(TestTempRoot() + QStringLiteral("/gateway-start-XXXXXX"));
    const QString link = folder.filePath(QStringLiteral("talbrix-gw"));
    ASSERT_TRUE(QFile::link(QStringLiteral(TALBRIX_HTTPSRVR), link));
    struct TCase
    {
        QString Program;
        const char* Tunables;
    };
    const TCase cases[] = {
        {QStringLiteral(TALBRIX_HTTPSRVR), nullptr},
        {link, nullptr},
        {QStringLiteral(TALBRIX_HTTPSRVR), "glibc.malloc.hugetlb=1"},
        {QStringLiteral(TALBRIX_HTTPSRVR), "glibc.malloc.hugetlb=0"},
        {link, "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 with GLIBC_TUNABLES %2")
                         .arg(c.Program, c.Tunables ? QLatin1String(c.Tunables) : QLatin1String("unset"))
                         .toStdString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("GLIBC_TUNABLES"));
        if (c.Tunables)
            environment.insert(QStringLiteral("GLIBC_TUNABLES"), QLatin1String(c.Tunables));
        TStartedProgram gateway(c.Program, environment);
        ASSERT_TRUE(gateway.Listening());
        EXPECT_EQ(StatusOfAListCall(gateway.Port()), 200);
        // The process runs the program it was started with: under its name, with its environment.
        EXPECT_EQ(ProcFile(gateway.Pid(), "comm").trimmed(), QFileInfo(c.Program).fileName().toUtf8());
        // The C library may shorten the variable as it reads it; the program does not add to it.
        EXPECT_EQ(TunablesOf(gateway.Pid()).has_value(), c.Tunables != nullptr);
        EXPECT_EQ(gateway.Stop(), 0);
    }
}

TEST(GatewayStart, ACopyWithTheCapabilityToServeLowPortsStartsForAnOrdinaryUser)
{
    TServerRegistry registry;
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    QTemporaryDir folder(TestTempRoot() + QStringLiteral("/gateway-capability-XXXXXX"));
    const QString copy = folder.filePath(QStringLiteral("httpsrvr"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALBRIX_HTTPSRVR), copy));
    if (const std::optional<std::string> refused = GiveCapabilityToServeLowPorts(copy))
        GTEST_SKIP() << "setcap is not allowed here: " << *refused;

    // A file capability puts a process of an ordinary user into secure-execution mode; root would
    // not be. Root starts it as nobody, who may pass into the copy's and the registry's folders.
    std::optional<passwd> user;
    std::optional<TPassableFolders> passable;
    std::optional<TPassableFolders> registryPassable;
    if (::getuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr) << "no user nobody to start the copy as";
        user = *nobody;
        // The copy finds its libraries in the build, and the server libraries it loads are there.
        const std::optional<QString> closed = FolderOthersCannotPass(QStringLiteral(TALBRIX_HTTPSRVR));
        ASSERT_FALSE(closed.has_value())
            << "nobody may not pass " << closed.value_or(QString()).toStdString()
            << ": the copy as nobody cannot load the build's libraries; build in a folder others may pass";
        passable.emplace(folder.path());
        registryPassable.emplace(registry.Path());
        QDirIterator entries(registry.Path(), QDir::AllEntries | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            const QFileDevice::Permissions others = QFileInfo(path).isDir()
                                                        ? QFileDevice::ReadOther | QFileDevice::ExeOther
                                                        : QFileDevice::ReadOther;
            QFile::setPermissions(path, QFile::permissions(path) | others);
        }
    }
    TStartedProgram gateway(copy, QProcessEnvironment::systemEnvironment(), user);
    ASSERT_TRUE(gateway.Listening()) << "the copy with the capability does not listen";
    EXPECT_EQ(StatusOfAListCall(gateway.Port()), 200);
    EXPECT_TRUE(SecureExecution(gateway.Pid()))
        << "the copy does not run in secure-execution mode: this system ignores file capabilities";
    EXPECT_EQ(gateway.Stop(), 0);
}

TEST(GatewayStart, ACopyWithTheCapabilityLoadsNoLibraryFromTheRegistryOfTheUserWhoStartsIt)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can start the copy as another user";
    const passwd* nobodyEntry = ::getpwnam("nobody");
    ASSERT_NE(nobodyEntry, nullptr) << "no user nobody to start the copy as";
    const passwd nobody = *nobodyEntry;
    QTemporaryDir folder(TestTempRoot() + QStringLiteral("/gateway-capability-XXXXXX"));
    const QString copy = folder.filePath(QStringLiteral("httpsrvr"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALBRIX_HTTPSRVR), copy));
    if (const std::optional<std::string> refused = GiveCapabilityToServeLowPorts(copy))
        GTEST_SKIP() << "setcap is not allowed here: " << *refused;

    // The user's own registry, naming a library of the user's own.
    TServerRegistry registry;
    const QString library = registry.Path() + QStringLiteral("/libServerOfTheUser.so");
    ASSERT_TRUE(QFile::copy(TServerRegistry::LibraryFile(), library));
    ASSERT_EQ(ComRegistry::RegisterServerFile(library, true), S_OK);
    QDirIterator entries(registry.Path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        ASSERT_EQ(::chown(QFile::encodeName(entries.next()).constData(), nobody.pw_uid, nobody.pw_gid), 0);
    ASSERT_EQ(::chown(QFile::encodeName(registry.Path()).constData(), nobody.pw_uid, nobody.pw_gid), 0);
    const TPassableFolders passable(folder.path());
    const TPassableFolders registryPassable(registry.Path());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALBRIX_REGISTRY_DIR"), registry.Path());
    TStartedProgram gateway(copy, environment, nobody);
    ASSERT_TRUE(gateway.Listening()) << "the copy with the capability does not listen";
    ASSERT_TRUE(SecureExecution(gateway.Pid()));
    EXPECT_EQ(StatusOfAListCall(gateway.Port()), 404);
    EXPECT_FALSE(ProcFile(gateway.Pid(), "maps").contains("libServerOfTheUser"));
    EXPECT_EQ(gateway.Stop(), 0);
}

TEST(GatewayStart, AGatewayStartedWithTheServiceManagersSocketServesOnItAndTheNextStartTakesWhatCameBetween)
{
    TServerRegistry registry;
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    // The socket the service manager holds for the socket unit: it outlives every start.
    int port = 0;
    const int listening = ListenOnLoopback(port);
    ASSERT_GE(listening, 0);
    {
        TActivatedGateway first(listening, true);
        ASSERT_EQ(first.Port(), port) << "the gateway names the port of the socket it was handed";
        EXPECT_EQ(StatusOfAnswer(SendCall(port)), 200);
        EXPECT_EQ(first.Stop(), 0);
    }
    // Between stop and start the port is still taken, and a call that comes then waits in the socket
    // for the next start, which answers it.
    const int between = SendCall(port);
    ASSERT_GE(between, 0) << "the port was free between stop and start";
    {
        TActivatedGateway next(listening, true);
        ASSERT_EQ(next.Port(), port);
        EXPECT_EQ(StatusOfAnswer(between), 200);
        EXPECT_EQ(StatusOfAnswer(SendCall(port)), 200);
        EXPECT_EQ(next.Stop(), 0);
    }
    // Sockets meant for another process are not taken: the gateway binds a port of its own.
    {
        TActivatedGateway other(listening, false);
        EXPECT_GT(other.Port(), 0);
        EXPECT_NE(other.Port(), port);
        EXPECT_EQ(other.Stop(), 0);
    }
    ::close(listening);
}

TEST(GatewayStart, TheServiceUnitWithItsSocketPassesTheServiceManagersCheck)
{
    const QString analyze = QStringLiteral("/usr/bin/systemd-analyze");
    ASSERT_TRUE(QFileInfo::exists(analyze))
        << "systemd-analyze is not installed: scripts/install-deps installs it";
    // The units as installed, the service starting the gateway of this build.
    QTemporaryDir folder(TestTempRoot() + QStringLiteral("/units-XXXXXX"));
    QFile service(QStringLiteral(TALBRIX_SERVICE_UNIT));
    ASSERT_TRUE(service.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(service.readAll());
    text.replace(QRegularExpression(QStringLiteral("^ExecStart=\\S+"), QRegularExpression::MultilineOption),
                 QStringLiteral("ExecStart=") + QStringLiteral(TALBRIX_HTTPSRVR));
    QFile copy(folder.filePath(QStringLiteral("httpsrvr.service")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(text.toUtf8());
    copy.close();
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TALBRIX_SOCKET_UNIT), folder.filePath(QStringLiteral("httpsrvr.socket"))));
    QProcess verify;
    verify.setWorkingDirectory(folder.path());
    verify.start(analyze, {QStringLiteral("verify"), QStringLiteral("./httpsrvr.socket"),
                           QStringLiteral("./httpsrvr.service")});
    ASSERT_TRUE(verify.waitForFinished(60000));
    const QByteArray said = verify.readAllStandardError() + verify.readAllStandardOutput();
    EXPECT_EQ(verify.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.trimmed().isEmpty()) << said.toStdString();
}
