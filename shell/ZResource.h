#pragma once

// The large pictures of the planner control (zone maps, site sketches, material drawings) are kept
// as resources holding one zlib stream each, whose content is a complete BMP file. The resources
// live below ":/zres/"; their names are matched without regard to case.

#include "Exception.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class EResNotFound : public Exception
{
public:
    using Exception::Exception;
};
class EZDecompressionError : public Exception
{
public:
    using Exception::Exception;
};
class EInvalidGraphic : public Exception
{
public:
    using Exception::Exception;
};

namespace ZResource {
// Largest picture a resource may inflate to; a stream claiming more is damaged.
constexpr qsizetype MaxInflatedSize = 64 * 1024 * 1024;

// Inflates one zlib stream; a damaged or truncated stream, or one inflating past Limit, raises
// EZDecompressionError.
QByteArray Inflate(const QByteArray& Stream, qsizetype Limit = MaxInflatedSize);
// The resource path of a name in any letter case; empty when there is none.
QString Find(const QString& ResName);
} // namespace ZResource

// Loads the picture of the resource ResName into Bitmap. A missing resource raises EResNotFound, a
// damaged stream EZDecompressionError and content that is no BMP file EInvalidGraphic; Bitmap is
// then left as it was.
void LoadBitmapFromZResource(const QString& ResName, QImage& Bitmap);
