#pragma once

// Writes a zip package (deflated entries) into memory: what a workbook needs to be packed again after
// one of its parts was rewritten.

#include "ZipReader.h"

#include <QByteArray>
#include <QString>

class TZipWriter
{
public:
    // Appends an entry; names are stored as UTF-8.
    void Add(const QString& Name, const QByteArray& Data);
    // The whole package; raises EZipError when it outgrows the plain zip format (4 GiB, 65535 entries).
    QByteArray Finish() const;

private:
    QByteArray FEntries;   // local headers with their packed data
    QByteArray FDirectory; // the central directory
    int FCount = 0;
};
