/*
 * Keeps one future per image cache key: Prepare starts the encoding on Qt's global thread pool,
 * Jpeg blocks until its result is there, and the destructor waits for whatever still runs.
 */
#include "PdfJpegCache.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>

TPdfJpegCache::~TPdfJpegCache()
{
    for (auto& [key, jpeg] : FJpegs)
        jpeg.waitForFinished();
}

void TPdfJpegCache::Prepare(const QImage& image)
{
    if (image.isNull() || FJpegs.count(image.cacheKey()))
        return;
    FJpegs.emplace(image.cacheKey(), QtConcurrent::run(&TPdfJpegCache::Encode, image));
}

QByteArray TPdfJpegCache::Jpeg(const QImage& image) const
{
    const auto found = FJpegs.find(image.cacheKey());
    return found == FJpegs.end() ? QByteArray() : found->second.result();
}

QByteArray TPdfJpegCache::Encode(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(94);
    // Partial output of a failed write is dropped, so empty data means failure.
    return writer.write(image) ? data : QByteArray();
}
