#include "LargeImage.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;
// The mapping's length stands before the pixels, which keep the alignment of QImage's own.
constexpr std::size_t Header = 64;

void Unmap(void* Mapping)
{
    std::size_t length = 0;
    std::memcpy(&length, Mapping, sizeof length);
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
    void* mapping = MapAligned(length);
    if (!mapping)
        return QImage(Size, Format);
#ifdef MADV_HUGEPAGE
    madvise(mapping, length, MADV_HUGEPAGE);
#endif
    std::memcpy(mapping, &length, sizeof length);
    return QImage(static_cast<uchar*>(mapping) + Header, Size.width(), Size.height(), bytesPerLine, Format,
                  Unmap, mapping);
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
