#include "FileStamp.h"

#include <QFile>

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

namespace {
// How long before a read the file must have last changed for its stamp to stand for the bytes
// read: more than the coarsest step of file times in use.
constexpr std::int64_t SettledNs = 2'000'000'000;

std::int64_t Nanoseconds(const timespec& t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}
} // namespace

TFileStamp TFileStamp::Of(const struct stat& St)
{
    TFileStamp stamp;
    stamp.FDevice = St.st_dev;
    stamp.FInode = St.st_ino;
    stamp.FSize = St.st_size;
    stamp.FModifiedNs = Nanoseconds(St.st_mtim);
    stamp.FChangedNs = Nanoseconds(St.st_ctim);
    stamp.FRegular = S_ISREG(St.st_mode);
    return stamp;
}

std::optional<TFileStamp> TFileStamp::OfPath(const QString& Path)
{
    struct stat st
    {};
    if (::stat(QFile::encodeName(Path).constData(), &st) != 0)
        return std::nullopt;
    return Of(st);
}

std::int64_t TFileStamp::ReadStart()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

std::optional<TFileStamp> TFileStamp::AfterRead(int Fd, std::int64_t ReadStartNs)
{
    // Taken after the read, so any change that reached the bytes read shows in it.
    struct stat st
    {};
    if (::fstat(Fd, &st) != 0)
        return std::nullopt;
    const TFileStamp stamp = Of(st);
    if (std::max(stamp.FModifiedNs, stamp.FChangedNs) + SettledNs >= ReadStartNs)
        return std::nullopt;
    return stamp;
}
