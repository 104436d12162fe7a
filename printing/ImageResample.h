#pragma once

// Resampling of drawings for the screen: a drawing of twice the size is halved by averaging each
// 2 × 2 block, any other size goes through a Lanczos filter of radius 3 (separable, 32-bit pixels).

#include <QImage>
#include <QSize>

namespace Print_ReportModul {

QImage Lanczos3Resample(const QImage& source, QSize size);
// Each 2 × 2 block of pixels averaged into one (rounded); an odd last row or column is dropped.
QImage HalveImage(const QImage& source);
// The drawing at the screen's size.
QImage ScreenPicture(const QImage& drawing, QSize size);

} // namespace Print_ReportModul
