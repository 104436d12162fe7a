#pragma once

#include "PlatformExport.h"

#include <QString>

#include <cstdint>
#include <optional>

struct stat;

// What tells one state of a file on disk from another without reading it: device and inode (a
// replacement brings another inode), size, and the modification and change times (a change in
// place moves the change time, whatever the modification time is set to afterwards).
// A file's times step by the file system's granularity, up to a second or two, so a change right
// after a read may leave them as they were: a stamp stands for the bytes read only when the file
// had last changed well before the read started (AfterRead).
class TALBRIX_PLATFORM_EXPORT TFileStamp
{
public:
    // The stamp of the file at Path; empty when it cannot be looked at (errno tells why).
    static std::optional<TFileStamp> OfPath(const QString& Path);
    // When a read starts, for AfterRead.
    static std::int64_t ReadStart();
    // The stamp of the open file Fd, read from ReadStartNs on: empty when a later change could
    // leave the file with the same stamp.
    static std::optional<TFileStamp> AfterRead(int Fd, std::int64_t ReadStartNs);

    bool IsRegularFile() const { return FRegular; }
    bool operator==(const TFileStamp&) const = default;

private:
    static TFileStamp Of(const struct stat& St);

    std::uint64_t FDevice = 0;
    std::uint64_t FInode = 0;
    std::int64_t FSize = 0;
    std::int64_t FModifiedNs = 0;
    std::int64_t FChangedNs = 0;
    bool FRegular = false;
};
