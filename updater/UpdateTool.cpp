/*
 * Holds an update back until the programs in its way are closed, then passes a download address to
 * the OpenUrl callback. Execute() drives the steps: it fills the program list, strikes out what is
 * not running, asks the user and repeats until the list is empty or the user gives up. TUpdateTool
 * supplies the list, the question and the address, which it puts together from the registry.
 * Running programs are found by name under /proc. The path of a lock file and the test for a web
 * address stand beside these classes.
 */
#include "UpdateTool.h"

#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString RegistryKey = QStringLiteral("Software\\Talbrix Solar");

// The executable of a process: the target of /proc/<pid>/exe, or the first word of its command
// line where that link may not be read (processes of other users).
QString ExecutableOf(const QString& ProcDir)
{
    const QString target = QFileInfo(ProcDir + QStringLiteral("/exe")).symLinkTarget();
    if (!target.isEmpty())
        return QFileInfo(target).fileName();
    QFile cmdline(ProcDir + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return {};
    // The arguments are separated by zero bytes, so the first piece is the program: "/opt/a/Prog",
    // 0, "-x" gives "Prog". An empty command line gives an empty name, which the caller leaves
    // out.
    const QByteArray first = cmdline.read(4096).split('\0').value(0);
    return QFileInfo(QString::fromLocal8Bit(first)).fileName();
}
} // namespace

QStringList ProcessList::RunningExecutables()
{
    QStringList names;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        // Only folders with a number for a name are processes; /proc holds others as well.
        if (!numeric)
            continue;
        const QString name = ExecutableOf(proc.filePath(entry));
        // A process may end between the listing and this look-up; its name is then empty and it is
        // skipped.
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

TTbxUpdateTool::~TTbxUpdateTool() = default;

bool TTbxUpdateTool::IsRunning(const QString& FileName) const
{
    // Without a RunningPrograms callback nothing counts as running, and the update does not wait.
    const QStringList running = RunningPrograms ? RunningPrograms() : QStringList();
    for (const QString& name : running)
        if (name.compare(FileName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TTbxUpdateTool::Execute()
{
    bool allClosed = true;
    bool again = true;
    if (OnBeforeWait)
        OnBeforeWait();
    while (again) {
        ProgramList.clear();
        FillProgramList();
        // Runs from the end, so that removing an entry does not shift the ones still to be looked
        // at.
        for (qsizetype i = ProgramList.size() - 1; i >= 0; --i)
            if (!IsRunning(ProgramList[i]))
                ProgramList.removeAt(i);
        again = false;
        allClosed = ProgramList.isEmpty();
        // Any answer but -1 builds the list again, so the user's word is checked against the
        // running processes. Without a handler the loop ends after one pass with allClosed false.
        if (!allClosed && OnAskClose)
            again = OnAskClose() != -1;
    }
    // Called after giving up as well, so whatever OnBeforeWait started can be ended here.
    if (OnAfterWait)
        OnAfterWait();
    const QString url = GetURL();
    // The order matters: a program still open or an address that is not a web address stops the
    // chain before OpenUrl is called.
    return allClosed && Upvance::WebAddress(url) && OpenUrl && OpenUrl(url);
}

const QString TUpdateTool::HostProgram = QStringLiteral("TalbrixSolarHost");
const QString TUpdateTool::DefaultDownloadURL =
    QStringLiteral("http://download.talbrix.example/fastora/talbrix/DownloadM.asp?");

TUpdateTool::TUpdateTool()
{
    Initialize();
}

void TUpdateTool::Initialize()
{
    OnAskClose = [this] { return AskClose(); };
}

void TUpdateTool::FillProgramList()
{
    ProgramList.clear();
    ProgramList << HostProgram;
}

QString TUpdateTool::DisplayName(const QString& Program)
{
    return Program == HostProgram ? QStringLiteral("TALBRIX Solarbemessung") : Program;
}

// The language comes from the user's settings, or is 0 without an entry; the base address comes
// from the machine's settings or the default. The query is appended as it is, so the base has to
// end where a query can follow, as the default does with its question mark.
QString TUpdateTool::GetURL() const
{
    TRegistry user(HKEY_CURRENT_USER);
    std::int32_t language = 0;
    if (user.OpenKeyReadOnly(RegistryKey) && user.ValueExists(QStringLiteral("Language")))
        language = user.ReadInteger(QStringLiteral("Language"));
    TRegistry machine(HKEY_LOCAL_MACHINE);
    QString base = DefaultDownloadURL;
    if (machine.OpenKeyReadOnly(RegistryKey) && machine.ValueExists(QStringLiteral("DownloadURL")))
        base = machine.ReadString(QStringLiteral("DownloadURL"));
    return base + QStringLiteral("Program=Upvance&Language=") + QString::number(language);
}

int TUpdateTool::AskClose()
{
    QStringList names;
    for (const QString& program : ProgramList)
        names << DisplayName(program);
    const QString text =
        QStringLiteral("Bitte schließen Sie das Programm - %1 -, damit die Aktualisierung beginnen kann.")
            .arg(names.join(QStringLiteral(" + ")));
    // 0 makes Execute() look again and -1 ends the waiting. Without a ShowCloseRequest callback
    // the answer is -1, so the loop cannot run on with nobody asked.
    return ShowCloseRequest && ShowCloseRequest(text) ? 0 : -1;
}

bool TUpdateTool::WriteLastRemind() const
{
    TRegistry registry(HKEY_CURRENT_USER);
    // The key is created if it does not exist yet. The result is true only if both opening and
    // writing succeed.
    return registry.OpenKey(RegistryKey, true)
           && registry.WriteString(QStringLiteral("LastRemind"),
                                   Today().toString(QStringLiteral("dd.MM.yyyy")));
}

namespace {
// A folder only this user may change: another user could create a lock of a known name in a shared
// folder first and so keep the launcher from ever running.
bool PrivateFolder(const QString& path)
{
    struct stat status
    {};
    // lstat does not follow links, so a link to a folder is refused. The mask 022 picks the write
    // bits of group and others: mode 0700 leaves 0 and passes, 0775 leaves 020 and fails.
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &status) == 0
           && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() && (status.st_mode & 022) == 0;
}
} // namespace

QString Upvance::LockFilePath()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!PrivateFolder(folder)) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                 + QStringLiteral("/talbrix");
        // The fallback folder may not exist yet, and a lock file cannot be created without it.
        // Only the path is made up here, not the file.
        QDir().mkpath(folder);
    }
    return folder + QStringLiteral("/Upvance.lock");
}

bool Upvance::WebAddress(const QString& Url)
{
    const QUrl url(Url, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
