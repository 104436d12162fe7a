// The object-list byte image in one run: LZRW1-KH and LZHUF packing and unpacking of a realistic
// 10 MB image beside zlib's deflate level 1 and inflate on the same bytes (throughput counts
// unpacked bytes), and saving and loading a tree of 100 000 objects on the heap as the planner sets it
// up.
#include "ListImage.h"
#include "ListImageTree.h"
#include "Packing.h"
#include "PlannerHeap.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>

namespace {
// About 26 000 records (10 MB) with short values of every kind, definitions and references.
const QByteArray& Image()
{
    // Built once, on the first call, and shared by the packing benchmarks of this file. They fetch
    // it ahead of their timed loops, so neither filling the tree nor saving it counts. The first
    // argument is false to leave the image unpacked, since the packers are to be measured on the
    // raw bytes.
    static const QByteArray image = [] {
        TUniversalList tree;
        ListImageTree::FillTree(tree, 2590);
        return tree.SaveTo_OleVariant(false, QString(), 0);
    }();
    return image;
}

TUniversalList& BigTree()
{
    // Like Image(), filled on the first call only and kept until the program ends. Its callers run
    // SetUpHeapAsPlanner first, so that the objects are allocated on a heap already set up.
    static const std::unique_ptr<TUniversalList> tree = [] {
        auto list = std::make_unique<TUniversalList>();
        ListImageTree::FillTree(*list, 10000);
        return list;
    }();
    return *tree;
}

// packer is a plain function pointer, so both formats run through the same loop. ratio is packed
// size over unpacked size: 10 MB packed to 4 MB gives 0.4, and smaller is better.
void Pack(benchmark::State& state, QByteArray (*packer)(QByteArrayView))
{
    const QByteArray& image = Image();
    qsizetype packedSize = 0;
    for (auto _ : state) {
        const QByteArray packed = packer(image);
        // Kept outside the loop because packed is gone at the end of each pass, while the ratio is
        // worked out after the last one.
        packedSize = packed.size();
        benchmark::DoNotOptimize(packed.constData());
    }
    state.SetBytesProcessed(state.iterations() * image.size());
    state.counters["ratio"] = double(packedSize) / double(image.size());
    state.counters["MB"] = double(image.size()) / 1e6;
}

// Takes the packer, not an unpacker: UnpackImage receives nothing but the packed bytes, so the
// choice of packer alone decides which format is decoded. Packing happens once, before the timing
// starts.
void Unpack(benchmark::State& state, QByteArray (*packer)(QByteArrayView))
{
    const QByteArray& image = Image();
    const QByteArray packed = packer(image);
    for (auto _ : state) {
        const QByteArray out = Packing::UnpackImage(packed);
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * image.size());
}

void BM_PackLzrw1kh(benchmark::State& state)
{
    Pack(state, Packing::PackLzrw1kh);
}
void BM_UnpackLzrw1kh(benchmark::State& state)
{
    Unpack(state, Packing::PackLzrw1kh);
}
void BM_PackLzhuf(benchmark::State& state)
{
    Pack(state, Packing::PackLzhuf);
}
void BM_UnpackLzhuf(benchmark::State& state)
{
    Unpack(state, Packing::PackLzhuf);
}

QByteArray Deflate1(const QByteArray& image)
{
    // compressBound answers the largest size deflate can need for this input, so the buffer
    // suffices even for bytes that do not shrink. Uninitialized saves filling memory that is
    // overwritten anyway.
    QByteArray out(static_cast<qsizetype>(compressBound(static_cast<uLong>(image.size()))),
                   Qt::Uninitialized);
    // Passed in and out: it holds the room in the buffer before the call and the bytes written
    // after it, which is why the truncation below uses it.
    uLongf length = static_cast<uLongf>(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(image.data()),
              static_cast<uLong>(image.size()), 1);
    out.truncate(static_cast<qsizetype>(length));
    return out;
}

void BM_Deflate1(benchmark::State& state)
{
    const QByteArray& image = Image();
    qsizetype packedSize = 0;
    for (auto _ : state) {
        // The buffer is allocated inside Deflate1 and so is part of the measured time.
        const QByteArray packed = Deflate1(image);
        packedSize = packed.size();
        benchmark::DoNotOptimize(packed.constData());
    }
    state.SetBytesProcessed(state.iterations() * image.size());
    state.counters["ratio"] = double(packedSize) / double(image.size());
}

void BM_Inflate(benchmark::State& state)
{
    const QByteArray& image = Image();
    const QByteArray packed = Deflate1(image);
    // One buffer of the known unpacked size serves all passes, so its allocation is not timed
    // here. Unpack differs in this: it gets a new array from UnpackImage in each pass.
    QByteArray out(image.size(), Qt::Uninitialized);
    for (auto _ : state) {
        // Must be set again in every pass, since uncompress overwrites it with the number of bytes
        // it produced.
        uLongf length = static_cast<uLongf>(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                   reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * image.size());
}

// Multiplies up the objects of the whole run, and kIsRate then divides by the measured time: 100
// 000 objects in 20 iterations lasting 2 s give 1 000 000 objects/s. The product is formed in
// double, so it cannot overflow an int.
void CountObjects(benchmark::State& state, int objectsPerIteration)
{
    state.counters["objects/s"] = benchmark::Counter(double(objectsPerIteration) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

// range(0) is the benchmark argument, 0 for a plain and 1 for a packed image. The tree is fetched
// before the loop, so the first call's filling of it is not timed.
void BM_SaveTree(benchmark::State& state)
{
    SetUpHeapAsPlanner();
    TUniversalList& tree = BigTree();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray image = tree.SaveTo_OleVariant(state.range(0) != 0, QString(), 0);
        size = image.size();
        benchmark::DoNotOptimize(image.constData());
    }
    CountObjects(state, tree.CountOfAllObjects());
    state.counters["MB"] = double(size) / 1e6;
}

void BM_LoadTree(benchmark::State& state)
{
    SetUpHeapAsPlanner();
    TUniversalList& tree = BigTree();
    // Saved once with the packing under test, so that the loop measures loading alone.
    const QByteArray image = tree.SaveTo_OleVariant(state.range(0) != 0, QString(), 0);
    // Reused across the passes: from the second one on, loading meets a list that already holds
    // the result of the load before.
    TUniversalList copy;
    for (auto _ : state) {
        // The result is checked in each pass so that a failed load shows up as an error and not as
        // a very fast run.
        if (copy.LoadFrom_OleVariant(image, QString()) != ListImage::lrRead)
            state.SkipWithError("load failed");
    }
    CountObjects(state, tree.CountOfAllObjects());
}

// Measures the round trip. Unlike in BM_LoadTree the image is made anew in each pass, so its
// allocation and release count as well.
void BM_SaveAndLoadTree(benchmark::State& state)
{
    SetUpHeapAsPlanner();
    TUniversalList& tree = BigTree();
    TUniversalList copy;
    for (auto _ : state) {
        const QByteArray image = tree.SaveTo_OleVariant(state.range(0) != 0, QString(), 0);
        if (copy.LoadFrom_OleVariant(image, QString()) != ListImage::lrRead)
            state.SkipWithError("load failed");
    }
    CountObjects(state, tree.CountOfAllObjects());
}
} // namespace

BENCHMARK(BM_PackLzrw1kh)->Unit(benchmark::kMillisecond);
// UseRealTime takes the rates from wall time. The default is the CPU time of the benchmark's own
// thread, which would miss work done in other threads.
BENCHMARK(BM_UnpackLzrw1kh)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackLzhuf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackLzhuf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deflate1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate)->Unit(benchmark::kMillisecond);
// Argument 1: packed with the library's PackMode (Fast, LZRW1-KH).
BENCHMARK(BM_SaveTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// With UseRealTime objects/s means objects per wall second, whereas BM_SaveTree divides by CPU
// time.
BENCHMARK(BM_LoadTree)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndLoadTree)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
