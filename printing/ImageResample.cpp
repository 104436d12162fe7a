#include "ImageResample.h"

#include "LargeImage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <system_error>
#include <thread>
#include <vector>

namespace Print_ReportModul {

namespace {

constexpr double Radius = 3.0;

double Lanczos(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= Radius)
        return 0.0;
    const double px = std::numbers::pi * x;
    return Radius * std::sin(px) * std::sin(px / Radius) / (px * px);
}

struct Contribution
{
    int First = 0;
    std::vector<double> Weights;
};

// For each target pixel the source pixels it draws from and their normalised weights; a reduction
// widens the filter so every source pixel counts.
std::vector<Contribution> Contributions(int sourceSize, int targetSize)
{
    std::vector<Contribution> result(static_cast<size_t>(targetSize));
    const double scale = double(targetSize) / sourceSize;
    const double width = scale < 1.0 ? Radius / scale : Radius;
    const double filterScale = scale < 1.0 ? scale : 1.0;
    for (int target = 0; target < targetSize; ++target) {
        const double center = (target + 0.5) / scale;
        const int first = std::max(0, int(std::floor(center - width)));
        const int last = std::min(sourceSize - 1, int(std::ceil(center + width)));
        Contribution& c = result[size_t(target)];
        c.First = first;
        double sum = 0.0;
        for (int source = first; source <= last; ++source) {
            const double weight = Lanczos((source + 0.5 - center) * filterScale);
            c.Weights.push_back(weight);
            sum += weight;
        }
        if (sum != 0.0)
            for (double& weight : c.Weights)
                weight /= sum;
    }
    return result;
}

int Channel(double value)
{
    // Rounds half up within the channel's range; cheaper than a library rounding per channel.
    return value <= 0.0 ? 0 : value >= 255.0 ? 255 : int(value + 0.5);
}

// One separable pass over the raw lines: this runs for every drawing of every report on screen.
QImage Pass(const QImage& source, int targetWidth, int targetHeight, bool horizontal)
{
    QImage target(targetWidth, targetHeight, QImage::Format_ARGB32);
    const int sourceSize = horizontal ? source.width() : source.height();
    const std::vector<Contribution> contributions =
        Contributions(sourceSize, horizontal ? targetWidth : targetHeight);
    std::vector<const QRgb*> lines(size_t(source.height()));
    for (int y = 0; y < source.height(); ++y)
        lines[size_t(y)] = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int y = 0; y < targetHeight; ++y) {
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < targetWidth; ++x) {
            const Contribution& c = contributions[size_t(horizontal ? x : y)];
            const double* weights = c.Weights.data();
            const size_t count = c.Weights.size();
            double red = 0, green = 0, blue = 0, alpha = 0;
            for (size_t i = 0; i < count; ++i) {
                const int s = c.First + int(i);
                const QRgb pixel = horizontal ? lines[size_t(y)][s] : lines[size_t(s)][x];
                red += qRed(pixel) * weights[i];
                green += qGreen(pixel) * weights[i];
                blue += qBlue(pixel) * weights[i];
                alpha += qAlpha(pixel) * weights[i];
            }
            out[x] = qRgba(Channel(red), Channel(green), Channel(blue), Channel(alpha));
        }
    }
    return target;
}

// Below this many bytes of result the calling thread works alone: starting threads would cost more.
constexpr qsizetype ParallelBytes = qsizetype(1) << 20;
constexpr unsigned MaxBandThreads = 4;
constexpr int BandRows = 32;

// Work(first, last) over every band of Rows rows, on up to MaxBandThreads threads (the calling one
// among them) for a result of Bytes bytes.
template <typename Work> void ForEachBand(int Rows, qsizetype Bytes, const Work& work)
{
    const unsigned threads =
        Bytes < ParallelBytes ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, MaxBandThreads);
    std::atomic<int> next{0};
    const auto bands = [&] {
        for (;;) {
            const int first = next.fetch_add(BandRows, std::memory_order_relaxed);
            if (first >= Rows)
                return;
            work(first, std::min(Rows, first + BandRows));
        }
    };
    std::vector<std::jthread> helpers;
    try {
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back(bands);
    } catch (const std::system_error&) {
        // Fewer threads do the same work.
    }
    bands();
}

// Rows First to Last (exclusive) of the halved image: each pixel the rounded mean of its 2 x 2 block.
void HalveRows(const QImage& rgb, uchar* target, qsizetype targetBytesPerLine, int width, int First, int Last)
{
    // Two channels at a time in 16-bit lanes: four bytes and the rounding (at most 1022) never carry
    // into the next lane, and the quarter of each lane's sum fits its byte.
    constexpr quint32 Lanes = 0x00FF00FF;
    constexpr quint32 Rounding = 0x00020002;
    const auto mean = [](quint32 a, quint32 b, quint32 c, quint32 d) {
        return (((a & Lanes) + (b & Lanes) + (c & Lanes) + (d & Lanes) + Rounding) >> 2) & Lanes;
    };
    for (int y = First; y < Last; ++y) {
        const auto* upper = reinterpret_cast<const quint32*>(rgb.constScanLine(2 * y));
        const auto* lower = reinterpret_cast<const quint32*>(rgb.constScanLine(2 * y + 1));
        auto* out = reinterpret_cast<quint32*>(target + qsizetype(y) * targetBytesPerLine);
        for (int x = 0; x < width; ++x) {
            const quint32 a = upper[2 * x], b = upper[2 * x + 1], c = lower[2 * x], d = lower[2 * x + 1];
            // Blue and red, then green and alpha.
            out[x] = mean(a, b, c, d) | mean(a >> 8, b >> 8, c >> 8, d >> 8) << 8;
        }
    }
}

} // namespace

QImage Lanczos3Resample(const QImage& source, QSize size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    if (argb.size() == size)
        return argb;
    const QImage wide = Pass(argb, size.width(), argb.height(), true);
    return Pass(wide, size.width(), size.height(), false);
}

QImage HalveImage(const QImage& source)
{
    // RGB32 holds the bytes of ARGB32 (its alpha 0xFF): taken as it is, without a copy.
    const bool argb = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    const QImage rgb = argb ? source : source.convertToFormat(QImage::Format_ARGB32);
    // Every pixel is set below: the memory of a large picture gone serves (see LargeImage).
    QImage target = LargeImage::Make(QSize(rgb.width() / 2, rgb.height() / 2), QImage::Format_ARGB32);
    // Bands of rows on several threads: every drawing of a report on screen is halved, a large roof's
    // several dozen while the preview is set up. The pixels' address is taken here, as bits() on the
    // bands' threads would touch the image's shared data.
    uchar* bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    const int width = target.width();
    ForEachBand(target.height(), target.sizeInBytes(),
                [&](int first, int last) { HalveRows(rgb, bits, bytesPerLine, width, first, last); });
    return target;
}

QImage ScreenPicture(const QImage& drawing, QSize size)
{
    if (drawing.isNull() || size.isEmpty())
        return {};
    if (drawing.size() == 2 * size)
        return HalveImage(drawing);
    return Lanczos3Resample(drawing, size);
}

} // namespace Print_ReportModul
