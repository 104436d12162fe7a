#include "SecureExecution.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

bool SecureExecution::Active()
{
    return ::getauxval(AT_SECURE) != 0;
}

namespace {
// Whether the path, read component by component without following links, and every folder above
// it belong to root and are closed to the writes of others.
bool RootsAllTheWay(const QString& absolute)
{
    for (QString at = absolute;; at = QFileInfo(at).path()) {
        struct stat status
        {};
        if (::lstat(QFile::encodeName(at).constData(), &status) != 0 || status.st_uid != 0)
            return false;
        // A link's own mode means nothing; a sticky folder above keeps root's entries root's.
        const bool othersWrite = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !S_ISLNK(status.st_mode);
        const bool stickyAbove = at != absolute && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0;
        if (othersWrite && !stickyAbove)
            return false;
        if (at == QLatin1String("/"))
            return true;
    }
}
} // namespace

bool SecureExecution::OnlyRootCanChange(const QString& path)
{
    // The path as written (a link on the way could be pointed elsewhere by whoever holds its folder)
    // and the place it leads to.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !absolute.isEmpty() && !canonical.isEmpty() && RootsAllTheWay(absolute)
           && RootsAllTheWay(canonical);
}

void SecureExecution::ClearEnvironment(const QStringList& keep)
{
    std::vector<std::string> names;
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        names.emplace_back(*entry, equals ? static_cast<std::size_t>(equals - *entry) : std::strlen(*entry));
    }
    for (const std::string& name : names) {
        const QString qname = QString::fromLocal8Bit(name);
        const bool language = qname == QLatin1String("LANG") || qname == QLatin1String("LANGUAGE")
                              || qname.startsWith(QLatin1String("LC_"));
        if (!language && !keep.contains(qname))
            ::unsetenv(name.c_str());
    }
}
