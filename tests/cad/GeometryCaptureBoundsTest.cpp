// The box a capture gives around a range of its vertices, placed by the matrices they draw under:
// each vertex's float coordinates lie strictly within it (rounded outwards), it is the box of the
// outward neighbours of each vertex, and the boxes of consecutive ranges make up the box of their
// whole, to the bit (a run's pieces take their boxes from their entities').
#include "CADGeometryCapture.h"
#include "PropertyParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
using TBox = std::pair<std::array<float, 3>, std::array<float, 3>>;

struct TPlaced
{
    std::array<double, 3> Local;
    std::array<double, 3> Offset;
};

// The box of the outward neighbours of each vertex's float coordinates.
TBox NeighboursBox(const std::vector<TPlaced>& Vertices, std::size_t First, std::size_t Last)
{
    TBox box;
    box.first.fill(std::numeric_limits<float>::max());
    box.second.fill(std::numeric_limits<float>::lowest());
    for (std::size_t i = First; i < Last; ++i)
        for (std::size_t k = 0; k < 3; ++k) {
            const auto local = float(Vertices[i].Local[k]);
            const auto placed = float(double(local) + Vertices[i].Offset[k]);
            box.first[k] =
                std::min(box.first[k], std::nextafter(placed, std::numeric_limits<float>::lowest()));
            box.second[k] =
                std::max(box.second[k], std::nextafter(placed, std::numeric_limits<float>::max()));
        }
    return box;
}

// Points, each under a translation of its own (none for an offset of zero), as an entity would
// draw them.
void Capture(const std::vector<TPlaced>& Vertices)
{
    for (const TPlaced& v : Vertices) {
        const bool moved = v.Offset != std::array<double, 3>{};
        if (moved) {
            CADDraw::PushMatrix();
            CADDraw::Translate(v.Offset[0], v.Offset[1], v.Offset[2]);
        }
        CADDraw::Begin(GL_POINTS);
        CADDraw::Vertex(v.Local[0], v.Local[1], v.Local[2]);
        CADDraw::End();
        if (moved)
            CADDraw::PopMatrix();
    }
}

std::string BoundsDiffer(const std::vector<TPlaced>& Vertices, std::size_t Split)
{
    TGeometryCapture capture;
    Capture(Vertices);
    const std::size_t count = Vertices.size();
    if (capture.VertexCount() != count)
        return "captured " + std::to_string(capture.VertexCount());
    TBox whole;
    if (!capture.Bounds(0, count, whole.first, whole.second))
        return "no box";
    if (whole != NeighboursBox(Vertices, 0, count))
        return "not the box of the outward neighbours";
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t k = 0; k < 3; ++k) {
            const auto placed = float(double(float(Vertices[i].Local[k])) + Vertices[i].Offset[k]);
            if (!(whole.first[k] < placed && placed < whole.second[k]))
                return "vertex " + std::to_string(i) + " on or beyond the box";
        }
    TBox front, back;
    if (!capture.Bounds(0, Split, front.first, front.second)
        || !capture.Bounds(Split, count, back.first, back.second))
        return "no box of a part";
    for (std::size_t k = 0; k < 3; ++k)
        if (std::min(front.first[k], back.first[k]) != whole.first[k]
            || std::max(front.second[k], back.second[k]) != whole.second[k])
            return "the parts' boxes do not make up the whole's";
    if (capture.Bounds(Split, Split, front.first, front.second))
        return "a box of no vertices";
    return {};
}
} // namespace

TEST(GeometryCaptureBounds, TheBoxHoldsEachVertexAndPartsMakeUpTheWhole)
{
    CheckProperty(
        "GeometryCaptureBounds",
        [] {
            // Coordinates of a roof in metres and millimetres, at float's steps and at zero.
            const auto coordinate = rc::gen::oneOf(
                rc::gen::element(0.0, -0.0, 1e-30, -1e-30, 0.1, 276000.0, -276000.0, 16777217.0),
                rc::gen::map(rc::gen::inRange(-3000000, 3000000), [](int v) { return v / 7.0; }));
            const auto triple = rc::gen::map(rc::gen::container<std::vector<double>>(3, coordinate),
                                             [](const std::vector<double>& v) {
                                                 return std::array<double, 3>{v[0], v[1], v[2]};
                                             });
            const auto unmoved = rc::gen::just(std::array<double, 3>{});
            const auto vertex = rc::gen::apply(
                [](std::array<double, 3> local, std::array<double, 3> offset) {
                    return TPlaced{local, offset};
                },
                triple, rc::gen::oneOf(unmoved, triple));
            const auto count = *rc::gen::inRange<std::size_t>(2, 40);
            const std::vector<TPlaced> vertices = *rc::gen::container<std::vector<TPlaced>>(count, vertex);
            const std::size_t split = *rc::gen::inRange<std::size_t>(1, count);
            RC_ASSERT(BoundsDiffer(vertices, split) == std::string());
        },
        PropertyParameters(300, 30));
}
