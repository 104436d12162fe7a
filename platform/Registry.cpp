#include "Registry.h"

#include "FileStamp.h"
#include "SecureExecution.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
struct Value
{
    QString name;
    bool isInteger = false;
    QString text;
    std::int32_t number = 0;
};

struct Key
{
    QString path; // as first written, for GetKeyNames
    std::vector<Value> values;
};

// A hive in memory: keys by their lower-case path, which makes lookups case-insensitive.
using Hive = std::map<QString, Key>;

QString NormalisePath(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

QString Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case ']': out += QStringLiteral("\\]"); break;
        default: out += c;
        }
    }
    return out;
}

// Reads an escaped text from pos up to an unescaped terminator (or the end); pos ends behind it.
// closed tells whether the terminator was found.
QString Unescape(const QString& line, qsizetype& pos, QChar terminator, bool& closed)
{
    QString out;
    closed = false;
    while (pos < line.size()) {
        const QChar c = line.at(pos++);
        if (c == terminator) {
            closed = true;
            break;
        }
        if (c == QLatin1Char('\\') && pos < line.size()) {
            const QChar n = line.at(pos++);
            out += n == QLatin1Char('n') ? QChar(u'\n') : n == QLatin1Char('r') ? QChar(u'\r') : n;
        } else {
            out += c;
        }
    }
    return out;
}

struct ParsedHive
{
    QByteArray bytes;
    std::shared_ptr<const Hive> hive;
    // The settings of the lines that did not read, for the user; empty for a sound file.
    QStringList lost;
};

// How a lost line is named to the user: the key and value when they read, else the line itself.
QString LostLine(qsizetype lineNo, const QString& line, const Key* key, const Value* value)
{
    if (key && value && !value->name.isEmpty())
        return key->path + QLatin1Char('\\') + value->name;
    QString shown;
    for (const QChar c : line.left(60))
        shown += c.isPrint() ? c : QChar(u'?');
    if (line.size() > 60)
        shown += QChar(u'\u2026');
    return QStringLiteral("line %1: %2").arg(lineNo).arg(shown);
}

// Parses the bytes of a hive file line by line. A line it did not write itself (no UTF-8, a NUL,
// neither a key nor a value, a value under an unreadable key) is left out and named in lost; every
// other line is kept.
ParsedHive ParseHive(const QByteArray& bytes)
{
    auto hive = std::make_shared<Hive>();
    QStringList lost;
    Key* current = nullptr;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray raw = lines[n];
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.isEmpty())
            continue;
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString line = decoder(raw);
        if (decoder.hasError() || raw.contains('\0')) {
            lost << LostLine(n + 1, line, nullptr, nullptr);
            continue;
        }
        qsizetype pos = 1;
        bool closed = false;
        if (line.startsWith(QLatin1Char('['))) {
            const QString path = NormalisePath(Unescape(line, pos, QLatin1Char(']'), closed));
            if (!closed || pos != line.size() || path.isEmpty()) {
                // The values below it belong to no key that can be named: they are lost with it.
                current = nullptr;
                lost << LostLine(n + 1, line, nullptr, nullptr);
                continue;
            }
            Key& key = (*hive)[path.toLower()];
            key.path = path;
            current = &key;
            continue;
        }
        Value value;
        bool ok = line.startsWith(QLatin1Char('"'));
        if (ok)
            value.name = Unescape(line, pos, QLatin1Char('"'), closed);
        const QString rest = line.mid(pos);
        ok = ok && closed && current;
        if (rest.startsWith(QStringLiteral("=i:"))) {
            bool number = false;
            value.isInteger = true;
            value.number = rest.mid(3).toInt(&number);
            ok = ok && number;
        } else if (rest.startsWith(QStringLiteral("=s:"))) {
            qsizetype textPos = 3;
            bool unused = false;
            value.text = Unescape(rest, textPos, QChar(u'\0'), unused);
        } else {
            ok = false;
        }
        if (!ok) {
            lost << LostLine(n + 1, line, current, closed ? &value : nullptr);
            continue;
        }
        current->values.push_back(std::move(value));
    }
    return {bytes, std::move(hive), std::move(lost)};
}

QByteArray HiveBytes(const Hive& hive)
{
    QString text;
    for (const auto& [lower, key] : hive) {
        text += QLatin1Char('[') + Escape(key.path) + QStringLiteral("]\n");
        for (const Value& v : key.values) {
            text += QLatin1Char('"') + Escape(v.name) + QLatin1Char('"');
            text += v.isInteger ? QStringLiteral("=i:%1\n").arg(v.number)
                                : QStringLiteral("=s:") + Escape(v.text) + QLatin1Char('\n');
        }
    }
    return text.toUtf8();
}

// The hives parsed so far, by file name. A file whose stamp is that of a settled earlier read is
// not read again; any other is read, and parsed only when its bytes differ from the cached ones. So
// a change by any process is seen at once, a reader costs one stat while nothing changes, and
// parsing happens once per change.
class HiveCache
{
public:
    static HiveCache& Instance()
    {
        static HiveCache cache;
        return cache;
    }

    ParsedHive Current(const QString& fileName)
    {
        if (const std::optional<TFileStamp> stamp = TFileStamp::OfPath(fileName)) {
            const std::lock_guard lock(FMutex);
            const auto it = FHives.find(fileName);
            if (it != FHives.end() && it->second.settled == *stamp)
                return it->second.parsed;
        } else if (errno == ENOENT) {
            return {{}, Empty(), {}};
        }
        const std::int64_t readStart = TFileStamp::ReadStart();
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            if (file.exists())
                throw ERegistryError(QStringLiteral("The registry file %1 cannot be read: %2")
                                         .arg(fileName, file.errorString()));
            return {{}, Empty(), {}};
        }
        const QByteArray bytes = file.readAll();
        const std::optional<TFileStamp> settled = TFileStamp::AfterRead(file.handle(), readStart);
        {
            const std::lock_guard lock(FMutex);
            const auto it = FHives.find(fileName);
            if (it != FHives.end() && it->second.parsed.bytes == bytes) {
                it->second.settled = settled;
                return it->second.parsed;
            }
        }
        ParsedHive parsed = ParseHive(bytes);
        const std::lock_guard lock(FMutex);
        FHives[fileName] = {parsed, settled};
        return parsed;
    }

    void Remember(const QString& fileName, const QByteArray& bytes, std::shared_ptr<const Hive> hive)
    {
        const std::lock_guard lock(FMutex);
        FHives[fileName] = {ParsedHive{bytes, std::move(hive), {}}, std::nullopt};
    }

private:
    static std::shared_ptr<const Hive> Empty()
    {
        static const auto empty = std::make_shared<const Hive>();
        return empty;
    }

    struct Cached
    {
        ParsedHive parsed;
        // The file's stamp when it stands for the bytes of parsed; empty after a fresh change.
        std::optional<TFileStamp> settled;
    };

    std::mutex FMutex;
    std::map<QString, Cached> FHives;
};

std::shared_ptr<const Hive> CurrentHive(HKEY root)
{
    return HiveCache::Instance().Current(Registry::HiveFile(root)).hive;
}

// A save writes the hive's bytes to "<hive>.talbrix-saving" through QSaveFile, whose own unfinished
// file is "<hive>.talbrix-saving.XXXXXX", and renames that over the hive. A save killed on the way
// leaves only names of these two forms, so they alone are removed; the user's own files beside the
// hive (a backup, a copy of last year's) stay.
QString SavingFile(const QString& fileName)
{
    return fileName + QStringLiteral(".talbrix-saving");
}

// Called with the writers' lock held, so no save of this hive is under way.
void RemoveLeftoverSaves(const QString& fileName)
{
    const QFileInfo saving(SavingFile(fileName));
    QFile::remove(saving.filePath());
    const QRegularExpression unfinished(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(saving.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    QDirIterator it(saving.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (unfinished.match(it.fileName()).hasMatch())
            QFile::remove(it.filePath());
    }
}

bool SaveHive(HKEY root, const Hive& hive)
{
    const QString fileName = Registry::HiveFile(root);
    const QString saving = SavingFile(fileName);
    const QByteArray bytes = HiveBytes(hive);
    RemoveLeftoverSaves(fileName);
    QSaveFile file(saving);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    // The hive keeps the permissions it has; a new one is its owner's alone, whatever the umask (a
    // hive may hold a credential's hash).
    QFile::setPermissions(saving, QFileInfo::exists(fileName) ? QFile::permissions(fileName)
                                                              : QFile::ReadOwner | QFile::WriteOwner);
    if (::rename(QFile::encodeName(saving).constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(saving);
        return false;
    }
    HiveCache::Instance().Remember(fileName, bytes, std::make_shared<const Hive>(hive));
    return true;
}

// Keeps the damaged file for inspection under a name no other damaged file holds yet, and answers
// what the user is to be told.
TRegistryDamage MoveAside(const QString& fileName, const QStringList& lost)
{
    QString aside = fileName + QStringLiteral(".damaged");
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = fileName + QStringLiteral(".damaged.%1").arg(n);
    if (!QFile::rename(fileName, aside))
        throw ERegistryError(QStringLiteral("The registry file %1 is damaged; it cannot be moved aside to %2")
                                 .arg(fileName, aside));
    // A file of garbage has many lines: the first few tell what it was.
    qWarning("The registry file %s is damaged (%lld lines lost: %s%s); moved aside to %s, its readable "
             "lines kept",
             qPrintable(fileName), static_cast<long long>(lost.size()),
             qPrintable(lost.mid(0, 3).join(QStringLiteral("; "))), lost.size() > 3 ? "; ..." : "",
             qPrintable(aside));
    return {fileName, aside, lost};
}

std::mutex DamageHandlerMutex;
Registry::TDamageHandler DamageHandler;

void ReportDamage(const TRegistryDamage& damage)
{
    Registry::TDamageHandler handler;
    {
        const std::lock_guard lock(DamageHandlerMutex);
        handler = DamageHandler;
    }
    if (handler)
        handler(damage);
}

// A registry folder made here is its owner's alone, whatever the umask; one that exists keeps its
// permissions.
void MakeRegistryFolder()
{
    const QString folder = Registry::RegistryDir();
    if (QFileInfo(folder).isDir())
        return;
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0)
        ::chmod(QFile::encodeName(folder).constData(), 0700);
}

// The writers' lock of one hive: a blocking flock on "<hive>.lock", so writers of all threads and
// processes take turns without polling. The lock file stays; only the lock comes and goes.
class HiveWriteLock
{
public:
    explicit HiveWriteLock(HKEY root)
    {
        MakeRegistryFolder();
        const QByteArray name = QFile::encodeName(Registry::HiveFile(root) + QStringLiteral(".lock"));
        FFd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (FFd < 0)
            return;
        while (::flock(FFd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(FFd);
                FFd = -1;
                return;
            }
        }
    }
    ~HiveWriteLock()
    {
        if (FFd >= 0)
            ::close(FFd); // closing releases the lock
    }
    HiveWriteLock(const HiveWriteLock&) = delete;
    HiveWriteLock& operator=(const HiveWriteLock&) = delete;

    bool Held() const { return FFd >= 0; }

private:
    int FFd = -1;
};

// Runs change on a copy of the current hive with the writers' lock held and saves the copy when
// change answers true. A damaged hive is moved aside first and its readable lines are saved, with
// the change or without; the damage is reported once the lock is released.
template <class Change> bool ChangeHive(HKEY root, Change&& change)
{
    const QString fileName = Registry::HiveFile(root);
    std::optional<TRegistryDamage> damage;
    bool changed = false;
    {
        const HiveWriteLock lock(root);
        if (!lock.Held())
            return false;
        const ParsedHive current = HiveCache::Instance().Current(fileName);
        Hive hive = *current.hive;
        if (!current.lost.isEmpty())
            damage = MoveAside(fileName, current.lost);
        changed = change(hive);
        if ((changed || damage) && !SaveHive(root, hive))
            changed = false;
    }
    if (damage)
        ReportDamage(*damage);
    return changed;
}

// Text the hive can carry: no NUL (it ends a text for many readers) and valid Unicode (the file is
// UTF-8).
bool StorableText(const QString& text)
{
    return !text.contains(QChar(u'\0')) && text.isValidUtf16();
}

// Makes sure a key and all its parents exist.
Key& EnsureKey(Hive& hive, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QString prefix;
    for (const QString& part : parts) {
        prefix = prefix.isEmpty() ? part : prefix + QLatin1Char('\\') + part;
        Key& key = hive[prefix.toLower()];
        if (key.path.isEmpty())
            key.path = prefix;
    }
    return hive[path.toLower()];
}

const Value* FindValue(const Key& key, const QString& name)
{
    for (const Value& v : key.values)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}
} // namespace

namespace {
// A process in secure-execution mode takes a registry folder from its environment only when only
// root can change it, else the system's: its caller's registry names libraries it would load.
QString SecureRegistryDir()
{
    const QString fromEnv = qEnvironmentVariable("TALBRIX_REGISTRY_DIR");
    if (!fromEnv.isEmpty() && SecureExecution::OnlyRootCanChange(fromEnv))
        return fromEnv;
    return QStringLiteral(TALBRIX_SYSTEM_REGISTRY_DIR);
}
} // namespace

namespace Registry {
QString RegistryDir()
{
    if (SecureExecution::Active()) {
        static const QString secure = SecureRegistryDir();
        return secure;
    }
    const QString fromEnv = qEnvironmentVariable("TALBRIX_REGISTRY_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/talbrix/registry");
}

QString HiveFile(HKEY root)
{
    static const char* const names[] = {"HKEY_CLASSES_ROOT.ini", "HKEY_CURRENT_USER.ini",
                                        "HKEY_LOCAL_MACHINE.ini"};
    return RegistryDir() + QLatin1Char('/') + QLatin1String(names[root]);
}

TDamageHandler SetDamageHandler(TDamageHandler Handler)
{
    const std::lock_guard lock(DamageHandlerMutex);
    return std::exchange(DamageHandler, std::move(Handler));
}

bool MakePrivate(HKEY root)
{
    MakeRegistryFolder();
    const QByteArray folder = QFile::encodeName(RegistryDir());
    const QByteArray hive = QFile::encodeName(HiveFile(root));
    return ::chmod(folder.constData(), 0700) == 0
           && (::chmod(hive.constData(), 0600) == 0 || errno == ENOENT);
}

void RepairHive(HKEY root)
{
    // Reading takes no lock: a sound hive costs one file read.
    if (HiveCache::Instance().Current(HiveFile(root)).lost.isEmpty())
        return;
    ChangeHive(root, [](Hive&) { return false; });
}
} // namespace Registry

ERegistryError::~ERegistryError() = default;

TRegistry::TRegistry(HKEY root)
    : FRoot(root)
{}

void TRegistry::SetRootKey(HKEY root)
{
    FRoot = root;
    CloseKey();
}

QString TRegistry::Resolve(const QString& key) const
{
    if (key.startsWith(QLatin1Char('\\')) || FCurrentPath.isEmpty())
        return NormalisePath(key);
    return NormalisePath(FCurrentPath + QLatin1Char('\\') + key);
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    const QString path = Resolve(key);
    if (path.isEmpty())
        return false;
    if (!CurrentHive(FRoot)->contains(path.toLower())) {
        if (!canCreate || !StorableText(path))
            return false;
        if (!ChangeHive(FRoot, [&](Hive& hive) {
                EnsureKey(hive, path);
                return true;
            }))
            return false;
    }
    FCurrentPath = path;
    FReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key)
{
    if (!OpenKey(key, false))
        return false;
    FReadOnly = true;
    return true;
}

void TRegistry::CloseKey()
{
    FCurrentPath.clear();
    FReadOnly = false;
}

bool TRegistry::KeyExists(const QString& key) const
{
    const QString path = Resolve(key);
    return !path.isEmpty() && CurrentHive(FRoot)->contains(path.toLower());
}

bool TRegistry::CreateKey(const QString& key)
{
    const QString path = Resolve(key);
    if (path.isEmpty() || !StorableText(path))
        return false;
    return ChangeHive(FRoot, [&](Hive& hive) {
        EnsureKey(hive, path);
        return true;
    });
}

bool TRegistry::DeleteKey(const QString& key)
{
    const QString lower = Resolve(key).toLower();
    if (lower.isEmpty())
        return false;
    return ChangeHive(FRoot, [&](Hive& hive) {
        bool found = false;
        for (auto it = hive.begin(); it != hive.end();) {
            if (it->first == lower || it->first.startsWith(lower + QLatin1Char('\\'))) {
                it = hive.erase(it);
                found = true;
            } else {
                ++it;
            }
        }
        return found;
    });
}

QStringList TRegistry::GetKeyNames() const
{
    QStringList names;
    const QString prefix = FCurrentPath.isEmpty() ? QString() : FCurrentPath.toLower() + QLatin1Char('\\');
    for (const auto& [lower, key] : *CurrentHive(FRoot)) {
        if (!lower.startsWith(prefix) || lower.size() == prefix.size())
            continue;
        const QString rest = key.path.mid(prefix.size());
        if (!rest.contains(QLatin1Char('\\')))
            names << rest;
    }
    return names;
}

namespace {
// The value of the open key in the current hive, or nullptr. The hive is kept alive by the caller.
const Value* FindOpenValue(const Hive& hive, const QString& path, const QString& name)
{
    if (path.isEmpty())
        return nullptr;
    const auto it = hive.find(path.toLower());
    return it == hive.end() ? nullptr : FindValue(it->second, name);
}

bool WriteValue(HKEY root, const QString& path, Value value)
{
    if (!StorableText(value.name) || !StorableText(value.text))
        return false;
    return ChangeHive(root, [&](Hive& hive) {
        Key& key = EnsureKey(hive, path);
        for (Value& v : key.values) {
            if (v.name.compare(value.name, Qt::CaseInsensitive) == 0) {
                value.name = v.name;
                v = std::move(value);
                return true;
            }
        }
        key.values.push_back(std::move(value));
        return true;
    });
}
} // namespace

bool TRegistry::ValueExists(const QString& name) const
{
    const auto hive = CurrentHive(FRoot);
    return FindOpenValue(*hive, FCurrentPath, name) != nullptr;
}

QStringList TRegistry::GetValueNames() const
{
    QStringList names;
    const auto hive = CurrentHive(FRoot);
    const auto it = hive->find(FCurrentPath.toLower());
    if (!FCurrentPath.isEmpty() && it != hive->end())
        for (const Value& v : it->second.values)
            names << v.name;
    return names;
}

bool TRegistry::DeleteValue(const QString& name)
{
    if (FCurrentPath.isEmpty() || FReadOnly)
        return false;
    return ChangeHive(FRoot, [&](Hive& hive) {
        const auto it = hive.find(FCurrentPath.toLower());
        if (it == hive.end())
            return false;
        return std::erase_if(it->second.values,
                             [&](const Value& v) { return v.name.compare(name, Qt::CaseInsensitive) == 0; })
               > 0;
    });
}

QString TRegistry::ReadString(const QString& name) const
{
    const auto hive = CurrentHive(FRoot);
    const Value* v = FindOpenValue(*hive, FCurrentPath, name);
    if (!v)
        return {};
    return v->isInteger ? QString::number(v->number) : v->text;
}

std::int32_t TRegistry::ReadInteger(const QString& name) const
{
    const auto hive = CurrentHive(FRoot);
    const Value* v = FindOpenValue(*hive, FCurrentPath, name);
    if (!v)
        return 0;
    return v->isInteger ? v->number : v->text.toInt();
}

bool TRegistry::WriteString(const QString& name, const QString& value)
{
    if (FCurrentPath.isEmpty() || FReadOnly)
        return false;
    Value v;
    v.name = name;
    v.text = value;
    return WriteValue(FRoot, FCurrentPath, std::move(v));
}

bool TRegistry::WriteInteger(const QString& name, std::int32_t value)
{
    if (FCurrentPath.isEmpty() || FReadOnly)
        return false;
    Value v;
    v.name = name;
    v.isInteger = true;
    v.number = value;
    return WriteValue(FRoot, FCurrentPath, std::move(v));
}
