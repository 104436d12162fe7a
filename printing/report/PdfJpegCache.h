#pragma once

// The JPEG data of large report images (the drawings), encoded once per image in the background and
// kept, so that every PDF written from them embeds that data as it is: Qt's PDF engine encodes each
// image anew for every file, which for a report's drawings costs more than all the rest of the file.

#include <QByteArray>
#include <QFuture>
#include <QImage>

#include <map>

class TPdfJpegCache
{
public:
    TPdfJpegCache() = default;
    // A copy shares the encodings, finished or running: a PDF written on another thread reads its own
    // copy while the module's cache takes new drawings.
    TPdfJpegCache(const TPdfJpegCache&) = default;
    TPdfJpegCache& operator=(const TPdfJpegCache&) = delete;
    // Waits for the encodings still running: they read the images this cache was given.
    ~TPdfJpegCache();

    // Starts encoding the image in the background, once per image (by its cache key).
    void Prepare(const QImage& image);
    // The image's JPEG data, waiting for its encoding to end; empty for an image never prepared.
    QByteArray Jpeg(const QImage& image) const;

    // The JPEG data as Qt's PDF engine writes an image (quality 94).
    static QByteArray Encode(const QImage& image);

private:
    std::map<qint64, QFuture<QByteArray>> FJpegs;
};
