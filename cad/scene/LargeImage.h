#pragma once

// Images of large pictures in memory mapped for them alone, which the system lays in its huge pages
// where it gives them on request. A picture read back from GL is new memory each time, and filling
// new memory page by page costs a fault per 4 KiB: in a virtual machine that took longer than
// drawing the picture (a tile of a report's drawing, 7 MiB, about 40 ms against 1 in huge pages).

#include <QImage>
#include <QSize>

namespace LargeImage {

// The smallest image worth a mapping of its own: a huge page holds 2 MiB, all of it taken once the
// image touches it.
constexpr qsizetype MinBytes = qsizetype(2) << 20;

// An image of that size and format, its pixels not set: in a mapping of its own from MinBytes on,
// else (or where nothing can be mapped) an ordinary one. The mappings of such images gone are kept
// for the next ones, up to a bound: a preview's tiles take the memory the last preview's gave back,
// its pages already in place.
QImage Make(QSize Size, QImage::Format Format);
// As Make, with every page of the pixels in memory: made on another thread while the last picture is
// drawn, the next one is read back without a fault.
QImage MakeInMemory(QSize Size, QImage::Format Format);
// Turns the image upside down in place, as GL reads it from the bottom row up.
void FlipVertically(QImage& Image);
// As Image.convertToFormat(QImage::Format_RGB32), and for a premultiplied picture whose every pixel
// is opaque (which gives the same pixels) in place.
QImage ToRGB32(QImage Image);

} // namespace LargeImage
