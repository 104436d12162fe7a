// Captured geometry uploaded into buffers of the share group: a large capture is parted among
// buffers of about TUploaded::ChunkBytes where the caller allows, and any range of it draws from them
// exactly what the capture draws from its own arrays, across the buffers' borders as within one.
#include "CADGeometryCapture.h"
#include "GLTbxBaseRootClass.h"
#include "GLTestViewer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// A grid of cells, each two triangles with normals of their own, so that a vertex read from the
// wrong place shows in the shape or the light. Each row of cells is one part.
constexpr int CellsAcross = 120;
constexpr int CellRows = 80;
constexpr std::size_t RowVertices = std::size_t(CellsAcross) * 6;

void CaptureGrid()
{
    constexpr double cell = 0.8;
    CADDraw::Begin(GL_TRIANGLES);
    for (int r = 0; r < CellRows; ++r)
        for (int c = 0; c < CellsAcross; ++c) {
            const double x = -48.0 + c * cell;
            const double y = -32.0 + r * cell;
            CADDraw::Normal(0.1 * (c % 7), 0.1 * (r % 5), 1.0);
            CADDraw::Vertex(x, y, 0.0);
            CADDraw::Vertex(x + cell, y, 0.0);
            CADDraw::Vertex(x + cell, y + 0.7 * cell, 0.0);
            CADDraw::Normal(-0.1 * (r % 3), 0.1 * (c % 4), 1.0);
            CADDraw::Vertex(x, y + 0.3 * cell, 0.0);
            CADDraw::Vertex(x + 0.6 * cell, y + cell, 0.0);
            CADDraw::Vertex(x, y + cell, 0.0);
        }
    CADDraw::End();
}

std::vector<std::size_t> RowEnds()
{
    std::vector<std::size_t> ends;
    for (int r = 1; r <= CellRows; ++r)
        ends.push_back(std::size_t(r) * RowVertices);
    return ends;
}

class LitFrame
{
public:
    LitFrame()
    {
        view.LookDownOrthogonal();
        auto* root = view.Scene.Objects().AddNewChild<TGLTbxBaseRootClass>();
        root->OnRender = [this](TRenderContextInfo&, bool, bool) {
            glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
            glEnable(GL_NORMALIZE);
            if (draw)
                draw();
            glPopAttrib();
            error = glGetError();
        };
    }

    GLTestViewer view{400, 300};
    std::function<void()> draw;
    GLenum error = GL_NO_ERROR;
};
} // namespace

TEST(GeometryUpload, ALargeCaptureIsPartedAmongBuffersWhereItMayBe)
{
    LitFrame frame;
    TGeometryCapture::TUploaded uploaded;
    bool taken = false;
    frame.draw = [&] {
        TGeometryCapture capture;
        CaptureGrid();
        taken = uploaded.Take(capture, RowEnds());
    };
    frame.view.Render();
    ASSERT_TRUE(taken);
    frame.view.Viewer.makeCurrent();
    const auto ranges = uploaded.BufferRanges();
    ASSERT_GE(ranges.size(), 3u);
    EXPECT_EQ(ranges.front().first, 0u);
    EXPECT_EQ(ranges.back().second, RowVertices * CellRows);
    const std::size_t vertexBytes = TGeometryCapture::TUploaded::VertexBytes;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        SCOPED_TRACE(k);
        const auto [first, last] = ranges[k];
        // Each buffer holds whole rows, as many as fit.
        EXPECT_EQ(first % RowVertices, 0u);
        EXPECT_GE(uploaded.BufferBytes(k), (last - first) * vertexBytes);
        EXPECT_LE((last - first) * vertexBytes, TGeometryCapture::TUploaded::ChunkBytes);
        if (k + 1 < ranges.size()) {
            EXPECT_EQ(ranges[k + 1].first, last);
            EXPECT_GT((last - first + RowVertices) * vertexBytes, TGeometryCapture::TUploaded::ChunkBytes);
        }
    }
    frame.view.Viewer.doneCurrent();
}

// A part larger than a buffer is one buffer of its own; without parts one buffer holds it all.
TEST(GeometryUpload, APartLargerThanABufferIsNotCut)
{
    LitFrame frame;
    for (const bool parted : {true, false}) {
        SCOPED_TRACE(parted ? "parted" : "whole");
        TGeometryCapture::TUploaded uploaded;
        // The first part the whole grid but its last row.
        const std::vector<std::size_t> parts{RowVertices * (CellRows - 1)};
        frame.draw = [&] {
            TGeometryCapture capture;
            CaptureGrid();
            EXPECT_TRUE(uploaded.Take(capture, parted ? parts : std::vector<std::size_t>()));
        };
        frame.view.Render();
        using TRanges = std::vector<std::pair<std::size_t, std::size_t>>;
        const std::size_t all = RowVertices * CellRows;
        EXPECT_EQ(uploaded.BufferRanges(),
                  parted ? TRanges({{0, parts[0]}, {parts[0], all}}) : TRanges({{0, all}}));
    }
}

TEST(GeometryUpload, RangesDrawFromTheBuffersWhatTheCaptureDraws)
{
    LitFrame frame;
    const std::size_t all = RowVertices * CellRows;
    // The whole, ranges across the borders of the buffers and ranges within one.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, all},
                                                         {RowVertices * 5, RowVertices * 75},
                                                         {RowVertices * 30, RowVertices * 31},
                                                         {0, RowVertices}};
    for (const auto& range : cases) {
        const std::size_t first = range.first;
        const std::size_t last = range.second;
        SCOPED_TRACE(std::to_string(first) + ".." + std::to_string(last));
        frame.draw = [&] {
            TGeometryCapture capture;
            CaptureGrid();
            capture.DrawRange(false, first, last);
        };
        const QImage expected = frame.view.Render();
        TGeometryCapture::TUploaded uploaded;
        frame.draw = [&] {
            {
                TGeometryCapture capture;
                CaptureGrid();
                ASSERT_TRUE(uploaded.Take(capture, RowEnds()));
            }
            uploaded.Bind();
            // In two calls where the range allows, as a frame draws the pieces it meets.
            const std::size_t middle = first + (last - first) / RowVertices / 2 * RowVertices;
            uploaded.DrawRange(false, first, middle);
            uploaded.DrawRange(false, middle, last);
            TGeometryCapture::TUploaded::Unbind();
        };
        const QImage drawn = frame.view.Render();
        EXPECT_EQ(frame.error, GLenum(GL_NO_ERROR));
        ASSERT_GE(uploaded.BufferRanges().size(), 3u);
        int lit = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                lit += expected.pixel(x, y) != expected.pixel(0, 0);
        EXPECT_GT(lit, 100);
        EXPECT_TRUE(drawn == expected);
    }
}
