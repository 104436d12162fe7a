#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <map>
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
QString Unescape(const QString& line, qsizetype& pos, QChar terminator)
{
    QString out;
    while (pos < line.size()) {
        const QChar c = line.at(pos++);
        if (c == terminator)
            break;
        if (c == QLatin1Char('\\') && pos < line.size()) {
            const QChar n = line.at(pos++);
            out += n == QLatin1Char('n') ? QChar(u'\n') : n == QLatin1Char('r') ? QChar(u'\r') : n;
        } else {
            out += c;
        }
    }
    return out;
}

Hive LoadHive(HKEY root)
{
    Hive hive;
    QFile file(Registry::HiveFile(root));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return hive;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    Key* current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('['))) {
            qsizetype pos = 1;
            const QString path = NormalisePath(Unescape(line, pos, QLatin1Char(']')));
            Key& key = hive[path.toLower()];
            key.path = path;
            current = &key;
        } else if (current && line.startsWith(QLatin1Char('"'))) {
            qsizetype pos = 1;
            Value value;
            value.name = Unescape(line, pos, QLatin1Char('"'));
            const QString rest = line.mid(pos);
            if (rest.startsWith(QStringLiteral("=i:"))) {
                value.isInteger = true;
                value.number = rest.mid(3).toInt();
            } else if (rest.startsWith(QStringLiteral("=s:"))) {
                qsizetype textPos = 3;
                value.text = Unescape(rest, textPos, QChar(u'\0'));
            } else {
                continue;
            }
            current->values.push_back(std::move(value));
        }
    }
    return hive;
}

bool SaveHive(HKEY root, const Hive& hive)
{
    const QString fileName = Registry::HiveFile(root);
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (const auto& [lower, key] : hive) {
        out << '[' << Escape(key.path) << "]\n";
        for (const Value& v : key.values) {
            out << '"' << Escape(v.name) << '"';
            if (v.isInteger)
                out << "=i:" << v.number << '\n';
            else
                out << "=s:" << Escape(v.text) << '\n';
        }
    }
    out.flush();
    return file.commit();
}

// Serialises read-modify-write cycles on one hive between threads and processes (the planner, the
// servers and the gateway share the registry), so no change overwrites another.
class HiveLock
{
public:
    explicit HiveLock(HKEY root)
        : FLock(Registry::HiveFile(root) + QStringLiteral(".lock"))
    {
        QDir().mkpath(Registry::RegistryDir());
        FLock.lock();
    }

private:
    QLockFile FLock;
};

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

namespace Registry {
QString RegistryDir()
{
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
} // namespace Registry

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
    const HiveLock guard(FRoot);
    Hive hive = LoadHive(FRoot);
    if (hive.find(path.toLower()) == hive.end()) {
        if (!canCreate)
            return false;
        EnsureKey(hive, path);
        if (!SaveHive(FRoot, hive))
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
    const Hive hive = LoadHive(FRoot);
    return !path.isEmpty() && hive.find(path.toLower()) != hive.end();
}

bool TRegistry::CreateKey(const QString& key)
{
    const QString path = Resolve(key);
    if (path.isEmpty())
        return false;
    const HiveLock guard(FRoot);
    Hive hive = LoadHive(FRoot);
    EnsureKey(hive, path);
    return SaveHive(FRoot, hive);
}

bool TRegistry::DeleteKey(const QString& key)
{
    const QString lower = Resolve(key).toLower();
    if (lower.isEmpty())
        return false;
    const HiveLock guard(FRoot);
    Hive hive = LoadHive(FRoot);
    bool found = false;
    for (auto it = hive.begin(); it != hive.end();) {
        if (it->first == lower || it->first.startsWith(lower + QLatin1Char('\\'))) {
            it = hive.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    return found && SaveHive(FRoot, hive);
}

QStringList TRegistry::GetKeyNames() const
{
    QStringList names;
    const QString prefix = FCurrentPath.isEmpty() ? QString() : FCurrentPath.toLower() + QLatin1Char('\\');
    const Hive hive = LoadHive(FRoot);
    for (const auto& [lower, key] : hive) {
        if (!lower.startsWith(prefix) || lower.size() == prefix.size())
            continue;
        const QString rest = key.path.mid(prefix.size());
        if (!rest.contains(QLatin1Char('\\')))
            names << rest;
    }
    return names;
}

bool TRegistry::ValueExists(const QString& name) const
{
    const Hive hive = LoadHive(FRoot);
    const auto it = hive.find(FCurrentPath.toLower());
    return !FCurrentPath.isEmpty() && it != hive.end() && FindValue(it->second, name);
}

QStringList TRegistry::GetValueNames() const
{
    QStringList names;
    const Hive hive = LoadHive(FRoot);
    const auto it = hive.find(FCurrentPath.toLower());
    if (!FCurrentPath.isEmpty() && it != hive.end())
        for (const Value& v : it->second.values)
            names << v.name;
    return names;
}

bool TRegistry::DeleteValue(const QString& name)
{
    if (FCurrentPath.isEmpty() || FReadOnly)
        return false;
    const HiveLock guard(FRoot);
    Hive hive = LoadHive(FRoot);
    const auto it = hive.find(FCurrentPath.toLower());
    if (it == hive.end())
        return false;
    auto& values = it->second.values;
    const auto before = values.size();
    std::erase_if(values, [&](const Value& v) { return v.name.compare(name, Qt::CaseInsensitive) == 0; });
    return values.size() != before && SaveHive(FRoot, hive);
}

QString TRegistry::ReadString(const QString& name) const
{
    const Hive hive = LoadHive(FRoot);
    const auto it = hive.find(FCurrentPath.toLower());
    if (FCurrentPath.isEmpty() || it == hive.end())
        return {};
    const Value* v = FindValue(it->second, name);
    if (!v)
        return {};
    return v->isInteger ? QString::number(v->number) : v->text;
}

std::int32_t TRegistry::ReadInteger(const QString& name) const
{
    const Hive hive = LoadHive(FRoot);
    const auto it = hive.find(FCurrentPath.toLower());
    if (FCurrentPath.isEmpty() || it == hive.end())
        return 0;
    const Value* v = FindValue(it->second, name);
    if (!v)
        return 0;
    return v->isInteger ? v->number : v->text.toInt();
}

namespace {
bool WriteValue(HKEY root, const QString& path, Value value)
{
    const HiveLock guard(root);
    Hive hive = LoadHive(root);
    Key& key = EnsureKey(hive, path);
    for (Value& v : key.values) {
        if (v.name.compare(value.name, Qt::CaseInsensitive) == 0) {
            value.name = v.name;
            v = std::move(value);
            return SaveHive(root, hive);
        }
    }
    key.values.push_back(std::move(value));
    return SaveHive(root, hive);
}
} // namespace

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
