#pragma once

// Reads the parts of a zip package (stored or deflated entries) from bytes held in memory.
//
// QuaZip cannot serve here: it exports the same minizip symbols that libxlsxwriter takes from
// libminizip, and in one process the first loaded wins for both, which crashes the other. This reader
// uses zlib directly and trusts no count, offset or size of the package.

#include "Exception.h"
#include "PlatformExport.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class TALBRIX_PLATFORM_EXPORT EZipError : public Exception
{
public:
    using Exception::Exception;
    ~EZipError() override;
};

class TALBRIX_PLATFORM_EXPORT TZipReader
{
public:
    // Reads the central directory; raises EZipError when Bytes are no (readable) zip package.
    explicit TZipReader(QByteArray Bytes);

    // Entry names compare without regard to case, as the package formats built on zip ask.
    bool Contains(const QString& Name) const;
    // The entry names as the package spells them, in the order of its directory.
    const QStringList& Names() const { return FNames; }
    // The unpacked bytes of an entry; raises EZipError when it is missing, damaged or would unpack
    // to more than MaxSize bytes.
    QByteArray Read(const QString& Name, qint64 MaxSize) const;

private:
    struct TEntry
    {
        quint16 Method = 0;
        quint32 Crc = 0;
        quint32 PackedSize = 0;
        quint32 Size = 0;
        quint32 LocalOffset = 0;
    };

    QByteArray FBytes;
    QHash<QString, TEntry> FEntries; // by lower-case name
    QStringList FNames;
};
