#include "LargeImage.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;
// The mapping's length stands before the pixels, which keep the alignment of QImage's own.
constexpr std::size_t Header = 64;

// Mappings of images gone, kept for the next large images: the pages of a kept one are in memory
// already, so a picture read into it costs no faults. The tiles of one report's drawings come back
// when its preview goes, and the next preview's tiles take them. A few tiles' worth: kept up to
// 384 MiB, images of other sizes passed them by and a preview's peak rose from about 610 to
// 1 060 MiB, while the preview's set-up took no less time than with 96.
constexpr std::size_t KeptBytesLimit = std::size_t(96) << 20;
// Every mapping is at least a large page long, so no more than these fit within the bytes.
constexpr std::size_t KeptMappingsLimit = KeptBytesLimit / HugePage;

// Trivially destroyed: images freed while the program ends still find it.
struct TKeptMappings
{
    std::mutex Lock;
    std::array<std::pair<void*, std::size_t>, KeptMappingsLimit> Mappings{};
    std::size_t Count = 0;
    std::size_t Bytes = 0;
};
constinit TKeptMappings Kept;

// A kept mapping of at least Length bytes and at most twice that; nullptr for none.
void* TakeKept(std::size_t Length)
{
    const std::lock_guard lock(Kept.Lock);
    std::size_t best = Kept.Count;
    for (std::size_t i = 0; i < Kept.Count; ++i) {
        const std::size_t length = Kept.Mappings[i].second;
        if (length >= Length && length / 2 <= Length
            && (best == Kept.Count || length < Kept.Mappings[best].second))
            best = i;
    }
    if (best == Kept.Count)
        return nullptr;
    void* mapping = Kept.Mappings[best].first;
    Kept.Bytes -= Kept.Mappings[best].second;
    Kept.Mappings[best] = Kept.Mappings[--Kept.Count];
    return mapping;
}

bool Keep(void* Mapping, std::size_t Length)
{
    const std::lock_guard lock(Kept.Lock);
    if (Kept.Bytes + Length > KeptBytesLimit)
        return false;
    Kept.Mappings[Kept.Count++] = {Mapping, Length};
    Kept.Bytes += Length;
    return true;
}

void Unmap(void* Mapping)
{
    std::size_t length = 0;
    std::memcpy(&length, Mapping, sizeof length);
    if (!Keep(Mapping, length))
        munmap(Mapping, length);
}

// A mapping of Length bytes (a multiple of HugePage) starting at a huge page's boundary; nullptr
// when none is given.
void* MapAligned(std::size_t Length)
{
    void* wide = mmap(nullptr, Length + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (wide == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(wide);
    const std::uintptr_t aligned = (start + HugePage - 1) & ~std::uintptr_t(HugePage - 1);
    if (aligned > start)
        munmap(wide, aligned - start);
    if (const std::size_t tail = start + HugePage - aligned; tail > 0)
        munmap(reinterpret_cast<void*>(aligned + Length), tail);
    return reinterpret_cast<void*>(aligned);
}

} // namespace

QImage LargeImage::Make(QSize Size, QImage::Format Format)
{
    const int depth = QImage::toPixelFormat(Format).bitsPerPixel();
    if (Size.isEmpty() || depth % 8 != 0)
        return QImage(Size, Format);
    // Rows padded to 32 bits, as QImage pads its own.
    const qsizetype bytesPerLine = ((qsizetype(Size.width()) * depth + 31) / 32) * 4;
    const qsizetype bytes = bytesPerLine * Size.height();
    if (bytes < MinBytes)
        return QImage(Size, Format);
    const std::size_t length = (Header + std::size_t(bytes) + HugePage - 1) & ~(HugePage - 1);
    // A kept mapping holds its own length already.
    void* mapping = TakeKept(length);
    if (!mapping) {
        mapping = MapAligned(length);
        if (!mapping)
            return QImage(Size, Format);
#ifdef MADV_HUGEPAGE
        madvise(mapping, length, MADV_HUGEPAGE);
#endif
        std::memcpy(mapping, &length, sizeof length);
    }
    return QImage(static_cast<uchar*>(mapping) + Header, Size.width(), Size.height(), bytesPerLine, Format,
                  Unmap, mapping);
}

QImage LargeImage::MakeInMemory(QSize Size, QImage::Format Format)
{
    QImage image = Make(Size, Format);
    if (image.isNull())
        return image;
    // A write per small page faults in each (a huge page with its first).
    constexpr qsizetype Page = 4096;
    uchar* bits = image.bits();
    for (qsizetype at = 0; at < image.sizeInBytes(); at += Page)
        bits[at] = 0;
    return image;
}

void LargeImage::FlipVertically(QImage& Image)
{
    const qsizetype bytes = Image.bytesPerLine();
    std::vector<uchar> row(static_cast<std::size_t>(bytes));
    for (int top = 0, bottom = Image.height() - 1; top < bottom; ++top, --bottom) {
        uchar* upper = Image.scanLine(top);
        uchar* lower = Image.scanLine(bottom);
        std::memcpy(row.data(), upper, row.size());
        std::memcpy(upper, lower, row.size());
        std::memcpy(lower, row.data(), row.size());
    }
}

QImage LargeImage::ToRGB32(QImage Image)
{
    if (Image.format() == QImage::Format_ARGB32_Premultiplied) {
        bool opaque = true;
        for (int y = 0; y < Image.height() && opaque; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
            opaque = std::all_of(line, line + Image.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; });
        }
        if (opaque && Image.reinterpretAsFormat(QImage::Format_RGB32))
            return Image;
    }
    return std::move(Image).convertToFormat(QImage::Format_RGB32);
}
