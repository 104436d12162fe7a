/*
 * Turns one character of a font into a compiled display list. The font is opened at a fixed pixel
 * size, the glyph's path and metrics are scaled to em units, and the path is flattened into
 * contours. These are tessellated into a front face and, with extrusion, a back face joined to it
 * by side walls. MakeGlyph needs a current GL context. The combine callback works through one
 * shared pointer, so only one tessellation may run at a time.
 */
#include "GLOutlineGlyphs.h"

#include "Exception.h"

#include <QFont>
#include <QPainterPath>
#include <QRawFont>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <deque>

namespace {
// The outlines are taken at this pixel size and scaled to the em square.
constexpr double OutlineSize = 2048.0;
// Curve subdivision stops here whatever the deviation.
constexpr int MaxCurveDepth = 12;

QRawFont RawFont(const TGlyphFont& Font)
{
    QFont font(Font.Name);
    font.setBold(Font.Styles.Contains(fsBold));
    font.setItalic(Font.Styles.Contains(fsItalic));
    font.setPixelSize(static_cast<int>(OutlineSize));
    return QRawFont::fromFont(font);
}

void FlattenCubic(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3,
                  double deviation, int depth, QPolygonF& out)
{
    // Distance of the control points from the chord bounds the curve's distance from it.
    const QPointF d = p3 - p0;
    const double length = std::hypot(d.x(), d.y());
    const auto distance = [&](const QPointF& p) {
        // A curve that ends where it starts has no chord direction, so the distance from the start
        // point is used and no division by 0 occurs.
        return length > 0.0 ? std::abs((p.x() - p0.x()) * d.y() - (p.y() - p0.y()) * d.x()) / length
                            : std::hypot(p.x() - p0.x(), p.y() - p0.y());
    };
    if (depth >= MaxCurveDepth || std::max(distance(p1), distance(p2)) <= deviation) {
        out << p3;
        return;
    }
    const QPointF p01 = (p0 + p1) / 2, p12 = (p1 + p2) / 2, p23 = (p2 + p3) / 2;
    const QPointF p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2;
    const QPointF mid = (p012 + p123) / 2;
    FlattenCubic(p0, p01, p012, mid, deviation, depth + 1, out);
    FlattenCubic(mid, p123, p23, p3, deviation, depth + 1, out);
}

std::vector<QPolygonF> Flatten(const QPainterPath& path, double deviation)
{
    if (deviation <= 0.0) {
        const QList<QPolygonF> polygons = path.toSubpathPolygons();
        return {polygons.begin(), polygons.end()};
    }
    std::vector<QPolygonF> contours;
    QPolygonF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (current.size() > 1)
                contours.push_back(current);
            current = QPolygonF{QPointF(e)};
        } else if (e.isLineTo()) {
            current << QPointF(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            // A cubic takes three elements, its end point being the third. The conditional yields
            // a copy of the last point, so current can grow during the call without invalidating
            // p0.
            FlattenCubic(current.isEmpty() ? QPointF() : current.last(), QPointF(e),
                         QPointF(path.elementAt(i + 1)), QPointF(path.elementAt(i + 2)), deviation, 0,
                         current);
            i += 2;
        }
    }
    if (current.size() > 1)
        contours.push_back(current);
    return contours;
}

// Vertices the tessellator made where contours cross; they live until the list is compiled.
std::deque<std::array<GLdouble, 3>>* combineStore = nullptr;

void GLAPIENTRY TessBegin(GLenum type)
{
    glBegin(type);
}
void GLAPIENTRY TessVertex(void* data)
{
    glVertex3dv(static_cast<const GLdouble*>(data));
}
void GLAPIENTRY TessEnd()
{
    glEnd();
}
void GLAPIENTRY TessCombine(GLdouble coords[3], void* /*data*/[4], GLfloat /*weight*/[4], void** out)
{
    // GLU holds on to the returned pointer, and push_back on a deque leaves existing elements in
    // place.
    combineStore->push_back({coords[0], coords[1], coords[2]});
    *out = combineStore->back().data();
}

void TessellateFace(const std::vector<QPolygonF>& contours, double z, bool front)
{
    std::deque<std::array<GLdouble, 3>> vertices;
    std::deque<std::array<GLdouble, 3>> combined;
    combineStore = &combined;
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void(GLAPIENTRY*)()>(TessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<void(GLAPIENTRY*)()>(TessVertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<void(GLAPIENTRY*)()>(TessEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<void(GLAPIENTRY*)()>(TessCombine));
    // Under this rule overlapping contours of one direction fill as one shape (winding 2), while
    // an inner contour running the other way sums to 0 and stays a hole.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    // The normal sets which way the emitted triangles turn, so the same contours give a back face
    // that faces backwards.
    gluTessNormal(tess, 0.0, 0.0, front ? 1.0 : -1.0);
    glNormal3d(0.0, 0.0, front ? 1.0 : -1.0);
    gluTessBeginPolygon(tess, nullptr);
    for (const QPolygonF& contour : contours) {
        gluTessBeginContour(tess);
        for (const QPointF& p : contour) {
            // GLU reads the coordinates through these pointers until the polygon ends; a vector
            // would move them as it grows.
            vertices.push_back({p.x(), p.y(), z});
            gluTessVertex(tess, vertices.back().data(), vertices.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    combineStore = nullptr;
}

void ExtrudeSides(const std::vector<QPolygonF>& contours, double depth)
{
    for (const QPolygonF& contour : contours) {
        glBegin(GL_QUAD_STRIP);
        // The index runs one past the last point and wraps to close the strip: 4 points give 5
        // vertex pairs and 4 quads.
        for (int i = 0; i <= contour.size(); ++i) {
            const QPointF& p = contour[i % contour.size()];
            const QPointF& q = contour[(i + 1) % contour.size()];
            // The edge turned a quarter clockwise: (0,0) to (1,0) gives the normal (0,-1). For two
            // equal points the length is 0 and the previous normal stays in force.
            const double nx = q.y() - p.y();
            const double ny = p.x() - q.x();
            const double n = std::hypot(nx, ny);
            if (n > 0.0)
                glNormal3d(nx / n, ny / n, 0.0);
            glVertex3d(p.x(), p.y(), 0.0);
            glVertex3d(p.x(), p.y(), -depth);
        }
        glEnd();
    }
}

std::vector<QPolygonF> GlyphContours(const QRawFont& raw, const TGlyphFont& Font, char16_t Character,
                                     GLYPHMETRICSFLOAT& Metrics)
{
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(Character)));
    if (!raw.isValid() || glyphs.isEmpty())
        throw Exception(QStringLiteral("FontManager: font creation failed \r\n") + Font.Name);
    const quint32 glyph = glyphs.first();
    const QRectF box = raw.boundingRect(glyph);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(QList<quint32>{glyph});
    const double scale = 1.0 / OutlineSize;
    Metrics.gmfBlackBoxX = static_cast<float>(box.width() * scale);
    Metrics.gmfBlackBoxY = static_cast<float>(box.height() * scale);
    Metrics.gmfptGlyphOriginX = static_cast<float>(box.left() * scale);
    // Above the baseline Qt's top is negative: -1536 pixels become an origin 0.75 em above it.
    Metrics.gmfptGlyphOriginY = static_cast<float>(-box.top() * scale);
    Metrics.gmfCellIncX = advances.isEmpty() ? 0.0f : static_cast<float>(advances.first().x() * scale);
    Metrics.gmfCellIncY = 0.0f;

    // Qt's y grows downwards; the glyph's grows upwards from the baseline.
    QTransform toEm;
    toEm.scale(scale, -scale);
    // Mapped before flattening, so the deviation counts in em units: 0.01 is about 20 of the 2048
    // pixels.
    const QPainterPath path = toEm.map(raw.pathForGlyph(glyph));
    std::vector<QPolygonF> contours = Flatten(path, Font.AllowDerivation);
    for (QPolygonF& contour : contours) {
        // The tessellator and the side walls close each contour themselves; a repeated first point
        // would add an edge of length 0.
        if (contour.size() > 1 && contour.first() == contour.last())
            contour.removeLast();
    }
    return contours;
}

} // namespace

std::vector<QPolygonF> TGLOutlineGlyphMaker::Contours(const TGlyphFont& Font, char16_t Character,
                                                      GLYPHMETRICSFLOAT& Metrics)
{
    return GlyphContours(RawFont(Font), Font, Character, Metrics);
}

const QRawFont& TGLOutlineGlyphMaker::OpenFont(const TGlyphFont& Font)
{
    // Extrusion and deviation are not in the key because they act only after the outline is read.
    // Map nodes do not move, so the returned reference holds until ClearCache.
    const auto key = std::make_tuple(Font.Name, Font.Styles.Contains(fsBold), Font.Styles.Contains(fsItalic));
    auto found = FFonts.find(key);
    if (found == FFonts.end())
        found = FFonts.emplace(key, RawFont(Font)).first;
    return found->second;
}

TGlyphData TGLOutlineGlyphMaker::MakeGlyph(const TGlyphFont& Font, char16_t Character)
{
    TGlyphData glyph;
    const std::vector<QPolygonF> contours =
        GlyphContours(OpenFont(Font), Font, Character, glyph.GlyphMetricsFloat);
    glyph.List = std::make_unique<TGLListHandle>();
    glyph.Base = glyph.List->AllocateHandle();
    if (glyph.Base == 0)
        throw Exception(QStringLiteral("FontManager: no more display lists available"));
    glyph.List->NewList();
    TessellateFace(contours, 0.0, true);
    if (Font.Extrusion > 0.0f) {
        TessellateFace(contours, -Font.Extrusion, false);
        ExtrudeSides(contours, Font.Extrusion);
    }
    // Drawing the list thus moves the matrix on to the next glyph, even for a blank without
    // contours; the caller must save and restore the matrix.
    glTranslatef(glyph.GlyphMetricsFloat.gmfCellIncX, glyph.GlyphMetricsFloat.gmfCellIncY, 0.0f);
    glyph.List->EndList();
    return glyph;
}
