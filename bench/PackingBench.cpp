// Packing and unpacking a 10 MB object-list image with LZRW1-KH (Fast) and LZHUF (Good), beside
// zlib's deflate level 1 on the same bytes. Throughput counts unpacked bytes.
#include "Packing.h"

#include <QRandomGenerator>
#include <QString>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <zlib.h>

namespace {
// 10 * 1 048 576 = 10 485 760 bytes.
constexpr qsizetype ImageSize = 10 << 20;

// Converts to little-endian first, so these four bytes do not depend on the machine.
void AppendInt32(QByteArray& out, std::int32_t v)
{
    const std::int32_t le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}
// The length prefix counts UTF-16 units, not bytes: "TX-4700-B" has 9 units and takes 4 + 18 = 22
// bytes.
void AppendString(QByteArray& out, const QString& s)
{
    AppendInt32(out, static_cast<std::int32_t>(s.size()));
    out.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}
void AppendDouble(QByteArray& out, double v)
{
    out.append(reinterpret_cast<const char*>(&v), 8);
}

// Object records as a planning project holds them: an id and class, a name, and property records
// (kind byte, name, value) with the typical mix of round measures, counts, flags and article texts.
QByteArray RecordImage()
{
    // The position in this table decides the kind of value as well (which % 4 below), so moving an
    // entry changes the image. The literals 12 and 5 passed to bounded must match the sizes of the
    // two tables.
    static const char* const props[] = {"Dachneigung",   "Sparrenabstand", "Modulbreite", "Modulhöhe",
                                        "Schneelast",    "Windzone",       "Traufhöhe",   "Firsthöhe",
                                        "Artikelnummer", "Bezeichnung",    "Anzahl",      "Gewicht"};
    static const char* const names[] = {"Modulfeld", "Schiene", "Dachhaken", "Klemme", "Stockschraube"};
    // The fixed seed gives the same image in every run, which keeps ratios and times comparable
    // between runs.
    QRandomGenerator rng(4711);
    QByteArray out;
    // The loop tests the size only between records, so the last one may run past ImageSize. The
    // spare 1024 bytes cover that: at most 13 properties of up to 45 bytes each, plus a short
    // head.
    out.reserve(ImageSize + 1024);
    // The length is given explicitly because the literal contains zero bytes, at the first of
    // which a plain append would stop.
    out.append("\x01\x45\xAD\xF4\x4E\x00\x00\x00\x00\x00\x11\x00", 12);
    for (int id = 1; out.size() < ImageSize; ++id) {
        out.append('\x03');
        AppendInt32(out, id);
        // One of five class numbers: 1000, 1010, 1020, 1030 or 1040.
        AppendInt32(out, 1000 + static_cast<int>(rng.bounded(5)) * 10);
        AppendString(out, QStringLiteral("%1 %2").arg(QString::fromUtf8(names[rng.bounded(5)])).arg(id));
        const int count = 6 + static_cast<int>(rng.bounded(8));
        for (int p = 0; p < count; ++p) {
            const int which = static_cast<int>(rng.bounded(12));
            // The same remainder selects the kind byte and the value written below, so a given
            // name carries one kind throughout: which = 6 gives kind 3 and a single byte of 0 or
            // 1.
            out.append(static_cast<char>(which % 4 + 1));
            AppendString(out, QString::fromUtf8(props[which]));
            switch (which % 4) {
            case 0: AppendDouble(out, rng.bounded(200) * 0.5); break;
            case 1: AppendInt32(out, static_cast<int>(rng.bounded(40))); break;
            case 2: out.append(static_cast<char>(rng.bounded(2))); break;
            // Only 30 different texts, TX-4700-B to TX-4729-B, so they recur often and give the
            // packers matches to find.
            default: AppendString(out, QStringLiteral("TX-%1-B").arg(4700 + rng.bounded(30))); break;
            }
        }
        out.append('\x00');
    }
    // Cuts to the exact size, if need be in the middle of a record. The benchmarks here only pack
    // and unpack the bytes and never load records from them.
    out.truncate(ImageSize);
    return out;
}

const QByteArray& Image()
{
    // Built on the first call and then shared, so all modes and zlib work on identical bytes.
    static const QByteArray image = RecordImage();
    return image;
}

void Pack(benchmark::State& state, TCompressMode mode)
{
    const QByteArray& image = Image();
    qsizetype packedSize = 0;
    for (auto _ : state) {
        const QByteArray packed = Packing::PackImage(image, mode);
        packedSize = packed.size();
        benchmark::DoNotOptimize(packed.constData());
    }
    state.SetBytesProcessed(state.iterations() * image.size());
    state.counters["ratio"] = double(packedSize) / double(image.size());
}

void Unpack(benchmark::State& state, TCompressMode mode)
{
    const QByteArray& image = Image();
    // Packed once outside the loop. UnpackImage is not told the mode, so the packed bytes alone
    // determine how they are decoded.
    const QByteArray packed = Packing::PackImage(image, mode);
    for (auto _ : state) {
        const QByteArray out = Packing::UnpackImage(packed);
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * image.size());
}

void BM_PackFast(benchmark::State& state)
{
    Pack(state, TCompressMode::Fast);
}
void BM_PackGood(benchmark::State& state)
{
    Pack(state, TCompressMode::Good);
}
void BM_UnpackFast(benchmark::State& state)
{
    Unpack(state, TCompressMode::Fast);
}
void BM_UnpackGood(benchmark::State& state)
{
    Unpack(state, TCompressMode::Good);
}

void BM_Deflate1(benchmark::State& state)
{
    const QByteArray& image = Image();
    // Allocated once for all passes, so deflate is timed without the allocation, while PackImage
    // returns a new array each time.
    QByteArray out(static_cast<qsizetype>(compressBound(static_cast<uLong>(image.size()))),
                   Qt::Uninitialized);
    uLongf length = 0;
    for (auto _ : state) {
        // Reset to the full room in each pass, because compress2 replaces it with the packed size.
        // What the last pass leaves here gives the ratio.
        length = static_cast<uLongf>(out.size());
        compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(image.data()),
                  static_cast<uLong>(image.size()), 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * image.size());
    state.counters["ratio"] = double(length) / double(image.size());
}

void BM_Inflate(benchmark::State& state)
{
    const QByteArray& image = Image();
    QByteArray packed(static_cast<qsizetype>(compressBound(static_cast<uLong>(image.size()))),
                      Qt::Uninitialized);
    // After the call this is the true packed length. packed itself is not truncated, so uncompress
    // has to be given this value and not packed.size().
    uLongf packedLength = static_cast<uLongf>(packed.size());
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedLength,
              reinterpret_cast<const Bytef*>(image.data()), static_cast<uLong>(image.size()), 1);
    QByteArray out(image.size(), Qt::Uninitialized);
    for (auto _ : state) {
        // Room on entry, bytes produced on return, hence set anew for each pass.
        uLongf length = static_cast<uLongf>(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                   reinterpret_cast<const Bytef*>(packed.data()), packedLength);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * image.size());
}
} // namespace

BENCHMARK(BM_PackFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackGood)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackGood)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deflate1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate)->Unit(benchmark::kMillisecond);
