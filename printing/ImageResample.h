#pragma once

// Resampling of drawings for the screen and PDF: a Lanczos filter of radius 3, separable, on 32-bit
// pixels.

#include <QImage>
#include <QSize>

namespace Print_ReportModul {

QImage Lanczos3Resample(const QImage& source, QSize size);

} // namespace Print_ReportModul
