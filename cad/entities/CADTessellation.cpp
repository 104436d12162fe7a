/*
 * Feeds contours to a GLU tessellator and passes the primitives it returns on to CADDraw. Every
 * vertex is stored as three floats in a pool, and its address travels through GLU as the vertex
 * data that the drawing callbacks read. The context given to gluTessBeginPolygon links the combine
 * and error callbacks to the pool and to the stored error, which is raised after the polygon has
 * ended.
 */
#include "CADTessellation.h"

#include "CADGeometryCapture.h"
#include "SystemErrors.h"
#include "VectorPool.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <memory>

namespace {
// What the callbacks share during one polygon.
struct TTessContext
{
    TVectorPool* Pool = nullptr;
    GLenum Error = 0;
};

// GLU keeps just this pointer, so the pool must outlive gluTessEndPolygon, where the vertices may
// still be read.
float* StoreVertex(TVectorPool& pool, const double* p)
{
    auto* v = static_cast<float*>(pool.GetNewVector());
    v[0] = static_cast<float>(p[0]);
    v[1] = static_cast<float>(p[1]);
    v[2] = static_cast<float>(p[2]);
    return v;
}

void TessBegin(GLenum mode)
{
    CADDraw::Begin(mode);
}

void TessEnd()
{
    CADDraw::End();
}

void TessVertex(void* data)
{
    const auto* p = static_cast<const float*>(data);
    CADDraw::Vertex(p[0], p[1], p[2]);
}

void TessTexturedVertex(void* data)
{
    const auto* p = static_cast<const float*>(data);
    CADDraw::TexCoord(p[0], p[1]);
    CADDraw::Vertex(p[0], p[1], p[2]);
}

// GLU calls this where edges cross or points coincide and a new vertex is needed. The weights can
// be ignored because a vertex carries nothing but its position, from which the texture coordinates
// are taken too.
void TessCombine(const GLdouble coords[3], void* /*vertexData*/[4], const GLfloat /*weight*/[4],
                 void** outData, void* polygonData)
{
    auto* context = static_cast<TTessContext*>(polygonData);
    *outData = StoreVertex(*context->Pool, coords);
}

// An exception must not pass through the tessellator: the error is kept and raised afterwards.
void TessError(GLenum error, void* polygonData)
{
    auto* context = static_cast<TTessContext*>(polygonData);
    // Keeps the first error, so later ones do not hide it.
    if (context->Error == 0)
        context->Error = error;
}

struct TTessDeleter
{
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};
} // namespace

namespace CADTessellation {
void FillContours(const TKonturlistcollection& Contours, const TPoint3D& Normal, bool Reversed, bool Textured)
{
    const int points = Contours.CountElements();
    if (points == 0)
        return;
    const std::unique_ptr<GLUtesselator, TTessDeleter> tess(gluNewTess());
    if (!tess)
        return;
    TVectorPool pool(points, 3 * sizeof(float));
    TTessContext context{&pool, 0};
    gluTessCallback(tess.get(), GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&TessBegin));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX,
                    reinterpret_cast<_GLUfuncptr>(Textured ? &TessTexturedVertex : &TessVertex));
    gluTessCallback(tess.get(), GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&TessEnd));
    // The _DATA variants receive the polygon data pointer as an extra argument; the plain
    // callbacks above do not, which is why their signatures differ.
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TessCombine));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&TessError));
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    CADDraw::Normal(Normal);
    gluTessNormal(tess.get(), Normal.x, Normal.y, Normal.z);
    gluTessBeginPolygon(tess.get(), &context);
    for (int c = 0; c < Contours.Count(); ++c) {
        const TPoint3DList& contour = Contours.Items(c);
        if (contour.Count() == 0)
            continue;
        gluTessBeginContour(tess.get());
        for (int k = 0; k < contour.Count(); ++k) {
            // Reversed walks backwards: 4 points come in the order 3, 2, 1, 0.
            const TPoint3D& p = contour[Reversed ? contour.Count() - 1 - k : k];
            std::array<double, 3> coords{p.x, p.y, p.z};
            gluTessVertex(tess.get(), coords.data(), StoreVertex(pool, coords.data()));
        }
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());
    if (context.Error != 0)
        throw EAssertionFailed(
            QStringLiteral("%1: %2")
                .arg(context.Error)
                .arg(QString::fromLatin1(reinterpret_cast<const char*>(gluErrorString(context.Error)))));
}
} // namespace CADTessellation
