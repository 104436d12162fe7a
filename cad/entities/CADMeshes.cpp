/*
 * Builds, draws and hit-tests two kinds of mesh that store their geometry in a polyline's vertex
 * list. The polygon mesh reads its virtual points as rows of a grid, turns them into triangle or
 * line strips, and draws those strips. The polyface mesh first splits the vertex list into points
 * and face records, then resolves the records into triangles on demand, so drawing, picking and
 * edge tests share one reading of the faces. Both draw inside a TOcsMatrixScope, and their screen
 * tests map points through FCI.map_fn with the matrix from HitMatrix. The counts and grid sizes
 * must be set before the points are interpreted, since they decide what each vertex means.
 */
#include "CADMeshes.h"

#include "CADEntityList.h"
#include "CADGeometryCapture.h"
#include "CADMatrices.h"
#include "CADOcsScope.h"
#include "CADUtilities.h"
#include "CADUtilitiesGL.h"

#include <GL/gl.h>

#include <cstdlib>

namespace {
using CADDraw::Normal;

// Texture coordinates from eye planes in the plane of a face.
void FacePlanes(const TPoint3D& n)
{
    // S follows the face's own X axis and T its Y axis, both turned from the face's object system
    // into world directions by its normal. The fourth component 0 puts both planes through the
    // origin, so coplanar faces with the same normal get identical planes and the pattern runs on
    // across their shared edge.
    for (const auto& [axis, coord] : {std::pair{AxisX3D, GLenum(GL_S)}, std::pair{AxisY3D, GLenum(GL_T)}}) {
        const TPoint3D p = CADUtilities::OcsToWcs(n, axis);
        CADDraw::TexGenPlane(coord, GL_EYE_PLANE, {float(p.x), float(p.y), float(p.z), 0.0});
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Polygon mesh

TPolygon_mesh_::TPolygon_mesh_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                               const TPoint3D& P1_, const TVertexList* VertexList_, std::uint8_t Flag70_,
                               std::uint8_t Flag71_, std::uint8_t Flag72_, std::uint8_t Flag73_,
                               std::uint8_t Flag74_, std::uint8_t Flag75_, std::int16_t ColIndex,
                               std::int32_t LayerID, std::int32_t LinetypeID,
                               TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                               const QString& Entityhandle)
    : TPolyline_(LW, LTS, Visi, Extr, P1_, 0.0, VertexList_, 0.0, 0.0, Flag70_, ColIndex, LayerID, LinetypeID,
                 ParentEntityList_, EntityKind_, Entityhandle)
    , FFlag71(Flag71_)
    , FFlag72(Flag72_)
    , FFlag73(Flag73_)
    , FFlag74(Flag74_)
    , FFlag75(Flag75_)
{}

// All five values are stored before the single Changed call, so nothing that reacts to it meets a
// half-set grid. M() and N() switch from the first pair to the second as soon as Flag75_ is not 0.
void TPolygon_mesh_::SetGrid(std::uint8_t Flag71_, std::uint8_t Flag72_, std::uint8_t Flag73_,
                             std::uint8_t Flag74_, std::uint8_t Flag75_)
{
    FFlag71 = Flag71_;
    FFlag72 = Flag72_;
    FFlag73 = Flag73_;
    FFlag74 = Flag74_;
    FFlag75 = Flag75_;
    Changed();
}

bool TPolygon_mesh_::HasGrid() const
{
    // M and N come from bytes, so the product is at most 255 * 255 = 65025 and cannot overflow an
    // int. Surplus points are accepted and ignored; the strips and the touch test index only the
    // first M * N.
    return M() > 0 && N() > 0 && VirtualPoints().size() >= static_cast<std::size_t>(M() * N());
}

// Each strip zigzags between two neighbouring rows, so its points come in pairs: one of the upper
// index row, then the one below it. An open 3 × 4 grid gives two strips of 8 points, the first
// running 0, 4, 1, 5, 2, 6, 3, 7. BuildList relies on this pairing when it steps by two. Without a
// full grid the result is empty.
std::vector<TPointList> TPolygon_mesh_::SurfaceStrips() const
{
    std::vector<TPointList> strips;
    if (!HasGrid())
        return strips;
    const int m = M(), n = N();
    const TPointList& P = VirtualPoints();
    const bool closedN = GetFlag70() & FlagClosedN;
    const auto at = [&P](int i) { return P[static_cast<std::size_t>(i)]; };
    for (int r = 0; r + 1 < m; ++r) {
        TPointList strip;
        for (int c = 0; c < n; ++c) {
            strip.push_back(at(r * n + c));
            strip.push_back(at(r * n + c + n));
        }
        // Closing in N repeats the first pair of the row, which adds the cell between the last
        // column and column 0; the 3 × 4 strip grows from 8 to 10 points.
        if (closedN) {
            strip.push_back(at(r * n));
            strip.push_back(at((r + 1) * n));
        }
        strips.push_back(std::move(strip));
    }
    // Closing in M adds one strip from the last row back to the first. With 3 × 4 points i runs
    // from 8 to 11 and i % n from 0 to 3, which pairs 8 with 0, 9 with 1 and so on.
    if (GetFlag70() & FlagClosedM) {
        TPointList strip;
        for (int i = (m - 1) * n; i < m * n; ++i) {
            strip.push_back(at(i));
            strip.push_back(at(i % n));
        }
        // The corner cell of a mesh closed both ways belongs to this strip: it ends on the first
        // point of the last row and point 0.
        if (closedN) {
            strip.push_back(at((m - 1) * n));
            strip.push_back(at(0));
        }
        strips.push_back(std::move(strip));
    }
    return strips;
}

// Rows come first, then columns, so inner edges are covered once in each direction. An open 3 × 4
// grid gives 3 row strips of 4 points and 4 column strips of 3. Closing in N appends each row's
// first point to that row, closing in M each column's first point to that column.
std::vector<TPointList> TPolygon_mesh_::NetStrips() const
{
    std::vector<TPointList> strips;
    if (!HasGrid())
        return strips;
    const int m = M(), n = N();
    const TPointList& P = VirtualPoints();
    const auto at = [&P](int i) { return P[static_cast<std::size_t>(i)]; };
    for (int r = 0; r < m; ++r) {
        TPointList strip;
        for (int c = 0; c < n; ++c)
            strip.push_back(at(r * n + c));
        if (GetFlag70() & FlagClosedN)
            strip.push_back(at(r * n));
        strips.push_back(std::move(strip));
    }
    for (int c = 0; c < n; ++c) {
        TPointList strip;
        for (int r = 0; r < m; ++r)
            strip.push_back(at(c + r * n));
        if (GetFlag70() & FlagClosedM)
            strip.push_back(at(c));
        strips.push_back(std::move(strip));
    }
    return strips;
}

void TPolygon_mesh_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{
    // The linetype expansion has no path for a mesh: a patterned one draws solid.
    const TOcsMatrixScope scope(*this);
    // The surface needs both the flag and a polygon mode other than GL_LINE; otherwise the mesh is
    // drawn as its net of lines.
    if (GetPolygonMode() != GL_LINE && (GetZVFlag() & FlagSurface)) {
        CADDraw::TexGen(true);
        for (const TPointList& strip : SurfaceStrips()) {
            CADDraw::Begin(GL_TRIANGLE_STRIP);
            for (std::size_t k = 0; k + 1 < strip.size(); k += 2) {
                // One normal is set per cell, from the edge across the strip and the edge along
                // it. The last pair has no following point to form that second edge, so it keeps
                // the normal of the cell before it, which is the cell it closes.
                if (k + 2 < strip.size())
                    Normal(CADUtilities::Normalize(
                        CADUtilities::CrossProduct(strip[k + 1] - strip[k], strip[k + 2] - strip[k])));
                CADDraw::Vertex(strip[k].x, strip[k].y, strip[k].z);
                CADDraw::Vertex(strip[k + 1].x, strip[k + 1].y, strip[k + 1].z);
            }
            CADDraw::End();
        }
        // Texture generation is GL state that outlives this mesh, so it is switched off before
        // returning. The OCS matrix needs no such step here: the scope's destructor pops it on
        // this early return as well.
        CADDraw::TexGen(false);
        return;
    }
    for (const TPointList& strip : NetStrips()) {
        CADDraw::Begin(GL_LINE_STRIP);
        for (const TPoint3D& p : strip)
            CADDraw::Vertex(p.x, p.y, p.z);
        CADDraw::End();
    }
}

void TPolygon_mesh_::Assign(const TPersistent& Source)
{
    // The grid sizes are taken before the polyline part, so anything the base Assign does with M
    // and N already sees the source's values. A source of another type leaves the grid as it is.
    if (const auto* mesh = dynamic_cast<const TPolygon_mesh_*>(&Source)) {
        FFlag71 = mesh->FFlag71;
        FFlag72 = mesh->FFlag72;
        FFlag73 = mesh->FFlag73;
        FFlag74 = mesh->FFlag74;
        FFlag75 = mesh->FFlag75;
    }
    TPolyline_::Assign(Source);
}

bool TPolygon_mesh_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    // The index r * n + c used below stays inside the screen list only because HasGrid has checked
    // the size. The limit of 3 also rules out grids of one or two points.
    if (!HasGrid() || VirtualPoints().size() < 3 || !FCI.map_fn)
        return false;
    // Every point is mapped once up front, since an inner grid point takes part in up to four
    // segments. The null matrix is passed on when HitMatrix yields none.
    const std::optional<Matrix> m = HitMatrix(FCI);
    std::vector<QPoint> screen;
    for (const TPoint3D& p : VirtualPoints())
        screen.push_back(FCI.map_fn(p, m ? &*m : nullptr));
    const int rows = M(), n = N();
    const auto touches = [&](int a, int b) {
        return CADUtilities::LineTouchesRect(screen[static_cast<std::size_t>(a)],
                                             screen[static_cast<std::size_t>(b)], P1, P2);
    };
    // Segments along the rows are tried first, then those along the columns, stopping at the first
    // hit. Only edges count, so a rectangle lying wholly within one cell does not touch the mesh.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c + 1 < n; ++c)
            if (touches(r * n + c, r * n + c + 1))
                return true;
    for (int c = 0; c < n; ++c)
        for (int r = 0; r + 1 < rows; ++r)
            if (touches(r * n + c, (r + 1) * n + c))
                return true;
    return false;
}

// A mesh whose points do not fill M × N is not drawn, so it is refused here before the polyline's
// own test sees it.
bool TPolygon_mesh_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    return HasGrid() && TPolyline_::Is_Point_Inside_Object3D(P, FCI);
}

void TPolygon_mesh_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    if (HasGrid())
        TPolyline_::ClosestVertex(P, FCI, Fangresult);
}

// ---------------------------------------------------------------------------------------------
// Polyface mesh

TPolyface_mesh_::TPolyface_mesh_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr,
                                 const TVertexList* VertexList_, double StartWidth_, double EndWidth_,
                                 std::uint8_t Flag70_, std::int32_t PointCount_, std::int32_t FaceCount_,
                                 std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                                 const QString& Entityhandle)
    : TPolyline_(LW, LTS, Visi, Extr, NullPoint3D, 0.0, VertexList_, StartWidth_, EndWidth_, Flag70_,
                 ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_, Entityhandle)
    , FPointCount(PointCount_)
    , FFaceCount(FaceCount_)
{
    // While the base constructor runs, a virtual call cannot reach this class's override, and the
    // two counts are not yet set. The split into points and faces therefore has to be made here,
    // after the initialisers.
    CalcVirtualPoints();
}

void TPolyface_mesh_::SetCounts(std::int32_t PointCount_, std::int32_t FaceCount_)
{
    FPointCount = PointCount_;
    FFaceCount = FaceCount_;
    Changed();
}

// The vertex list is read front to back: first FPointCount points, then FFaceCount face records.
// Both results are cleared first, so repeated calls do not accumulate.
void TPolyface_mesh_::CalcVirtualPoints()
{
    TPointList& points = VirtualPointsField();
    points.clear();
    FFaceList.clear();
    const TVertexList& vertices = VertexList();
    // Negative counts become 0 and large ones stop at the end of the list. With 10 vertices and
    // counts of 8 and 6, 8 points and 2 faces remain. The points must be limited first: that keeps
    // the upper bound for the faces from going below 0, which std::clamp does not allow.
    const int pointCount = std::clamp(FPointCount, 0, vertices.Count());
    for (int i = 0; i < pointCount; ++i)
        points.push_back(vertices.Items(i).GetP());
    const int faceCount = std::clamp(FFaceCount, 0, vertices.Count() - pointCount);
    for (int j = 0; j < faceCount; ++j) {
        const TZVVertex& record = vertices.Items(pointCount + j);
        FFaceList.push_back(
            {{record.GetFlag71(), record.GetFlag72(), record.GetFlag73(), record.GetFlag74()}});
    }
}

// Corner numbers are resolved against the current points at each call, so the result follows the
// last CalcVirtualPoints. A face 1, -2, 3, 4 gives the triangles of points 0, 1, 2 and 0, 2, 3; a
// fourth number of 0 gives only the first.
std::vector<std::array<TPoint3D, 3>> TPolyface_mesh_::Triangles() const
{
    std::vector<std::array<TPoint3D, 3>> triangles;
    const TPointList& points = VirtualPoints();
    const auto count = static_cast<std::int64_t>(points.size());
    const auto point = [&points](std::int32_t number) {
        return points[static_cast<std::size_t>(std::llabs(number) - 1)];
    };
    // The absolute value is taken as a 64-bit number and compared with a 64-bit count, so even the
    // smallest 32-bit number is judged correctly. Zero has to be refused separately, because point
    // would turn it into index -1.
    const auto usable = [count](std::int32_t number) { return number != 0 && std::llabs(number) <= count; };
    for (const TPolyFace& face : FFaceList) {
        const auto& nf = face.nf;
        // A fourth corner that is set but out of range drops the whole face, not just its second
        // triangle.
        if (!usable(nf[0]) || !usable(nf[1]) || !usable(nf[2]) || (nf[3] != 0 && !usable(nf[3])))
            continue;
        triangles.push_back({point(nf[0]), point(nf[1]), point(nf[2])});
        if (nf[3] != 0)
            triangles.push_back({point(nf[0]), point(nf[2]), point(nf[3])});
    }
    return triangles;
}

void TPolyface_mesh_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{
    const TOcsMatrixScope scope(*this);
    // Texture planes are worth setting only when there is a brush to show and faces are filled.
    const bool textured = !GetPrivateBrush().isEmpty() && GetPolygonMode() == GL_FILL;
    if (textured) {
        CADDraw::TexGen(true);
    }
    for (const auto& t : Triangles()) {
        const TPoint3D n = CADUtilities::Normalize(CADUtilities::CrossProduct(t[1] - t[0], t[2] - t[0]));
        // Each triangle has its own Begin and End because its texture planes depend on its normal,
        // and GL does not accept texture generation calls between the two.
        if (textured)
            FacePlanes(n);
        Normal(n);
        CADDraw::Begin(GL_TRIANGLES);
        for (const TPoint3D& p : t)
            CADDraw::Vertex(p.x, p.y, p.z);
        CADDraw::End();
    }
    if (textured) {
        CADDraw::TexGen(false);
    }
}

void TPolyface_mesh_::Assign(const TPersistent& Source)
{
    // The counts go first because CalcVirtualPoints divides the vertex list by them; a rebuild
    // during the base Assign would otherwise split the new vertices by the old counts.
    if (const auto* mesh = dynamic_cast<const TPolyface_mesh_*>(&Source)) {
        FPointCount = mesh->FPointCount;
        FFaceCount = mesh->FFaceCount;
    }
    TPolyline_::Assign(Source);
}

bool TPolyface_mesh_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    if (!FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    QPoint lo, hi;
    // P1 and P2 may be any two opposite corners of the selection; they are sorted into a low and a
    // high corner before comparing.
    CADUtilities::NormalizeScreenRect(P1, P2, lo, hi);
    // Points are tested directly, not through the faces, so a point that no face names still
    // selects the mesh.
    for (const TPoint3D& p : VirtualPoints()) {
        const QPoint s = FCI.map_fn(p, m ? &*m : nullptr);
        if (CADUtilities::PointInRect2D({double(s.x()), double(s.y())}, lo.x(), lo.y(), hi.x(), hi.y()))
            return true;
    }
    return false;
}

bool TPolyface_mesh_::Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI)
{
    if (!FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    const auto screen = [&](const TPoint3D& p) {
        return CADUtilities::ToPoint(FCI.map_fn(p, m ? &*m : nullptr));
    };
    // The test works on the projected triangles, so depth and facing play no part: a face turned
    // away from the viewer is hit as well.
    for (const auto& t : Triangles())
        if (CADUtilities::PointInPolygon(CADUtilities::ToPoint(P),
                                         {screen(t[0]), screen(t[1]), screen(t[2])}))
            return true;
    return false;
}

bool TPolyface_mesh_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    if (!FCI.map_fn)
        return false;
    const std::optional<Matrix> m = HitMatrix(FCI);
    const auto screen = [&](const TPoint3D& p) { return FCI.map_fn(p, m ? &*m : nullptr); };
    for (const auto& t : Triangles())
        for (int k = 0; k < 3; ++k)
            if (CADUtilities::LineTouchesRect(screen(t[k]), screen(t[(k + 1) % 3]), P1, P2))
                return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Creators

TPolyface_mesh_* TCAD_EntityList::AddPolyFace_mesh(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                                   const TPoint3D& Extr, const TVertexList& VertexList_,
                                                   double StartWidth_, double EndWidth_, std::uint8_t Flag70_,
                                                   std::int32_t PointCount, std::int32_t FaceCount)
{
    // A Visibility_ of 0 means visible. The list passes only the values specific to this entity;
    // CreateEntity supplies the remaining constructor arguments.
    return CreateEntity<TPolyface_mesh_>(ekPolyfaceMesh, LW, LTS, Visibility_ == 0, Extr, &VertexList_,
                                         StartWidth_, EndWidth_, Flag70_, PointCount, FaceCount);
}

TPolygon_mesh_* TCAD_EntityList::AddPolygon_mesh(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                                 const TPoint3D& Extr, const TPoint3D& P1_,
                                                 const TVertexList& VertexList_, std::uint8_t Flag70_,
                                                 std::uint8_t Flag71_, std::uint8_t Flag72_,
                                                 std::uint8_t Flag73_, std::uint8_t Flag74_,
                                                 std::uint8_t Flag75_)
{
    return CreateEntity<TPolygon_mesh_>(ekPolygonMesh, LW, LTS, Visibility_ == 0, Extr, P1_, &VertexList_,
                                        Flag70_, Flag71_, Flag72_, Flag73_, Flag74_, Flag75_);
}
