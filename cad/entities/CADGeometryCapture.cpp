/*
 * Records the immediate-mode drawing of entities into vertex arrays that can be drawn again from
 * memory or from GL buffers. The CADDraw functions send their calls to the capture open on the
 * calling thread, or to GL when none is open. Vertices between Begin and End gather as one
 * primitive, which End breaks into points, lines and triangles; runs of equal mode and state
 * become segments over one vertex array. Matrices are kept beside the vertices and applied by GL
 * at drawing time. TUploaded copies a capture into buffers and draws it with the same segment
 * loop, between its Bind and Unbind.
 */
#include "CADGeometryCapture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <utility>

namespace {
// The innermost open capture of this thread, null while entities draw straight to GL. Drawing on
// other threads is not diverted by it.
thread_local TGeometryCapture* CurrentCapture = nullptr;

using TMatrix = std::array<double, 16>;

constexpr TMatrix Identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Column by column, as GL keeps them: A · B.
TMatrix Multiply(const TMatrix& A, const double* B)
{
    // The product is built in a matrix of its own, because MultMatrix stores the result over the
    // very matrix it passes as A.
    TMatrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += A[k * 4 + r] * B[c * 4 + k];
            m[c * 4 + r] = sum;
        }
    return m;
}

// Takes P as a point with w = 1 and skips the bottom row, so it holds for affine matrices only.
// Out must not overlap P: Out[0] is written before P[0] is read for the next row.
void Transform(const TMatrix& M, const double* P, double* Out)
{
    for (int r = 0; r < 3; ++r)
        Out[r] = M[r] * P[0] + M[4 + r] * P[1] + M[8 + r] * P[2] + M[12 + r];
}

// Slot in FTexGen: 1 for GL_T, 0 for anything else.
int CoordIndex(GLenum Coord)
{
    return Coord == GL_T ? 1 : 0;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The capture

TGeometryCapture::TArrays& TGeometryCapture::Spare()
{
    // Kept between captures for its capacity, so that a later capture on this thread need not grow
    // its arrays again. It is empty when handed over, since the destructor clears the arrays
    // before giving them back.
    thread_local TArrays spare;
    return spare;
}

TGeometryCapture::TGeometryCapture()
    : FPrevious(CurrentCapture)
{
    // A capture opened within another one finds the spare arrays taken and grows its own.
    std::swap(FArrays, Spare());
    // The stack must hold one matrix before MatrixChanged looks at its top. PopMatrix never
    // removes this one.
    FArrays.Stack.push_back(Identity);
    MatrixChanged();
    CurrentCapture = this;
}

TGeometryCapture::~TGeometryCapture()
{
    // Puts back the capture that was current at construction, so nested captures have to be
    // destroyed in the reverse order of their creation.
    CurrentCapture = FPrevious;
    FArrays.Stack.clear();
    FArrays.Primitive.clear();
    FArrays.Matrices.clear();
    FArrays.Vertices.clear();
    FArrays.Segments.clear();
    // Of the two sets of arrays the one with more room for vertices stays as the spare. After
    // nested captures the largest set survives, whichever of them closes last.
    if (FArrays.Vertices.capacity() > Spare().Vertices.capacity())
        std::swap(FArrays, Spare());
}

TGeometryCapture* TGeometryCapture::Current()
{
    return CurrentCapture;
}

// Has to follow every change of the top matrix: Vertex relies on FIdentity to decide whether a
// matrix is recorded. The comparison is exact, so a rotation undone with a rounding residue still
// counts as a matrix.
void TGeometryCapture::MatrixChanged()
{
    FIdentity = Top() == Identity;
}

// Vertices left from a primitive that was never ended are dropped here.
void TGeometryCapture::Begin(GLenum Mode)
{
    FMode = Mode;
    FInside = true;
    FArrays.Primitive.clear();
}

void TGeometryCapture::End()
{
    // An End without a Begin adds nothing.
    if (FInside)
        Decompose();
    FInside = false;
    FArrays.Primitive.clear();
}

// Works out one texture coordinate as plane · (p, 1), with the entity's own coordinates for an
// object plane and those under the capture's matrix for an eye plane. Value is written only when
// the result is true; false means that the mode or its plane is not known here.
bool TGeometryCapture::TexCoordOf(const TTexGen& Gen, const double* Local, const double* Placed,
                                  float& Value) const
{
    const auto dot = [](const std::array<double, 4>& plane, const double* p) {
        return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3];
    };
    // Planes given without a mode count on GL's default, eye linear.
    const GLenum mode = Gen.Mode != 0 ? Gen.Mode : GLenum(GL_EYE_LINEAR);
    if (mode == GL_OBJECT_LINEAR && Gen.HasObject) {
        Value = static_cast<float>(dot(Gen.Object, Local));
        return true;
    }
    if (mode == GL_EYE_LINEAR && Gen.HasEye) {
        Value = static_cast<float>(dot(Gen.Eye, Placed));
        return true;
    }
    return false;
}

void TGeometryCapture::Vertex(double X, double Y, double Z)
{
    if (!FInside)
        return;
    // Under a matrix the vertex keeps its own coordinates and draws under the same matrix: GL then
    // works out exactly the positions, normals and lighting it does for the entity's own calls,
    // to the last bit (transformed here, edges and faces lying on each other came out otherwise).
    if (!FIdentity && FArrays.Primitive.empty()
        && (FArrays.Matrices.empty() || FArrays.Matrices.back() != Top()))
        FArrays.Matrices.push_back(Top());
    // Coordinates are narrowed to float for storage, while the texture planes below are evaluated
    // with the full doubles.
    TVertex& v = FArrays.Primitive.emplace_back();
    v.P[0] = static_cast<float>(X);
    v.P[1] = static_cast<float>(Y);
    v.P[2] = static_cast<float>(Z);
    for (int i = 0; i < 3; ++i)
        v.N[i] = static_cast<float>(FNormal[i]);
    // Index into Matrices, -1 for none. The last entry is the right one, because the first vertex
    // of the primitive has just added the current matrix or found it there.
    v.Matrix = FIdentity ? -1 : static_cast<int>(FArrays.Matrices.size()) - 1;
    v.T[0] = FTexCoord[0];
    v.T[1] = FTexCoord[1];
    v.Edge = GL_TRUE;
    // False as long as the capture has been given no normal. Drawing then leaves the normal array
    // off and GL uses whatever normal is current.
    v.OwnNormal = FHasNormal;
    v.OwnTexCoord = FHasTexCoord;
    v.GLTexGen = false;
    // Generated coordinates take precedence over those given through TexCoord, as in GL.
    if (FTexGenOn) {
        const double local[3] = {X, Y, Z};
        double placed[3] = {X, Y, Z};
        if (!FIdentity)
            Transform(Top(), local, placed);
        // Both coordinates must be known. If S can be computed and T cannot, the vertex leaves
        // both to GL's own generation at drawing time, and the value already written to T[0] goes
        // unused.
        const bool known =
            TexCoordOf(FTexGen[0], local, placed, v.T[0]) && TexCoordOf(FTexGen[1], local, placed, v.T[1]);
        v.OwnTexCoord = known;
        v.GLTexGen = !known;
    }
}

// Stays current for all following vertices until replaced, across primitives too, and is what
// DrawTail hands back to GL.
void TGeometryCapture::Normal(double X, double Y, double Z)
{
    FNormal[0] = X;
    FNormal[1] = Y;
    FNormal[2] = Z;
    FHasNormal = true;
}

void TGeometryCapture::TexCoord(double S, double T)
{
    FTexCoord[0] = static_cast<float>(S);
    FTexCoord[1] = static_cast<float>(T);
    FHasTexCoord = true;
}

void TGeometryCapture::PushMatrix()
{
    // The new top equals the old one, so FIdentity stays valid without MatrixChanged.
    FArrays.Stack.push_back(Top());
}

void TGeometryCapture::PopMatrix()
{
    // The bottom matrix stays, so a surplus pop is ignored and Top() has something to return.
    if (FArrays.Stack.size() > 1)
        FArrays.Stack.pop_back();
    MatrixChanged();
}

void TGeometryCapture::MultMatrix(const double* M)
{
    // The new matrix goes on the right, as with glMultMatrix: it acts on the vertices before those
    // given earlier. A translation followed by a rotation turns the entity first and then moves
    // it.
    FArrays.Stack.back() = Multiply(Top(), M);
    MatrixChanged();
}

void TGeometryCapture::TexGenMode(GLenum Coord, GLenum Mode)
{
    FTexGen[CoordIndex(Coord)].Mode = Mode;
}

void TGeometryCapture::TexGenPlane(GLenum Coord, GLenum Plane, const std::array<double, 4>& V)
{
    TTexGen& gen = FTexGen[CoordIndex(Coord)];
    // An object plane is kept as given, since it is applied to the coordinates before any matrix.
    if (Plane == GL_OBJECT_PLANE) {
        gen.Object = V;
        gen.HasObject = true;
        return;
    }
    // GL keeps an eye plane times the inverse of the matrix current when it is given; the capture
    // keeps it in its own coordinates, where the vertices are placed. The matrices here are affine:
    // (p · A⁻¹, w − p · A⁻¹ · t), with A⁻¹ the transposed cofactors of A over its determinant.
    const TMatrix& m = Top();
    // Element by row and column of the column-major matrix, so a(r, 3) is the translation.
    const auto a = [&m](int r, int c) { return m[c * 4 + r]; };
    double inverse[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            // The cyclic indices give each cofactor its sign without a separate factor. Writing to
            // [c][r] transposes at once, so this is the inverse still to be divided by the
            // determinant.
            inverse[c][r] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    // Expansion along the first row; the cofactors of that row lie in column 0 of the transposed
    // array.
    const double det = a(0, 0) * inverse[0][0] + a(0, 1) * inverse[1][0] + a(0, 2) * inverse[2][0];
    std::array<double, 4> eye{};
    for (int c = 0; c < 3; ++c)
        eye[c] =
            det != 0.0 ? (V[0] * inverse[0][c] + V[1] * inverse[1][c] + V[2] * inverse[2][c]) / det : 0.0;
    // Example: under a translation by 5 along x the plane (1, 0, 0, 0) becomes (1, 0, 0, -5). A
    // vertex with own x = 2 is placed at 7 and gets 7 - 5 = 2, its distance in its own
    // coordinates. For a singular matrix the first three terms are 0 and V[3] remains.
    eye[3] = V[3] - (eye[0] * a(0, 3) + eye[1] * a(1, 3) + eye[2] * a(2, 3));
    gen.Eye = eye;
    gen.HasEye = true;
}

void TGeometryCapture::TexGen(bool On)
{
    FTexGenOn = On;
}

// Appends one vertex and extends the last segment, or opens a new one when mode or state differs.
// Segments thus cover the vertex array in order and without gaps, which the searches in
// DrawSegments and EdgeFlagAfter rely on. Primitives of the same kind and state end up in one draw
// call.
void TGeometryCapture::Emit(TVertex V, GLboolean Edge, GLenum Mode)
{
    V.Edge = Edge;
    if (FArrays.Segments.empty() || FArrays.Segments.back().Mode != Mode
        || !FArrays.Segments.back().State.SameState(V)) {
        // The whole vertex is stored as the state of the segment; its position plays no part in
        // drawing it. The count starts at 0 and is raised below for this same vertex.
        FArrays.Segments.push_back({Mode, V, static_cast<GLint>(FArrays.Vertices.size()), 0});
    }
    FArrays.Vertices.push_back(V);
    ++FArrays.Segments.back().Count;
}

// Turns the gathered primitive into independent points, lines or triangles. Loop conditions add to
// the index rather than subtract from n, which is unsigned and would wrap around for an empty
// primitive. Vertices that do not complete a shape are left out: five vertices of GL_TRIANGLES
// give one triangle.
void TGeometryCapture::Decompose()
{
    std::vector<TVertex>& v = FArrays.Primitive;
    const std::size_t n = v.size();
    // A primitive's vertices draw with one state: what GL would supply for the first of them is
    // taken for all (given in the middle of a primitive, it is rare enough).
    for (std::size_t i = 1; i < n; ++i) {
        v[i].OwnNormal = v[0].OwnNormal;
        v[i].OwnTexCoord = v[0].OwnTexCoord;
        v[i].GLTexGen = v[0].GLTexGen;
    }
    // Triangles as Mesa's own drawing parts the primitives (so that the same pixels come out), with
    // the polygon's winding; edges that only part a polygon are flagged off, as GL draws them in
    // line mode.
    const auto triangle = [this](const TVertex& a, GLboolean ea, const TVertex& b, GLboolean eb,
                                 const TVertex& c, GLboolean ec) {
        // The flag of a vertex belongs to the edge from it to the next one; that of c belongs to
        // the edge back to a.
        Emit(a, ea, GL_TRIANGLES);
        Emit(b, eb, GL_TRIANGLES);
        Emit(c, ec, GL_TRIANGLES);
    };
    const auto line = [this](const TVertex& a, const TVertex& b) {
        Emit(a, GL_TRUE, GL_LINES);
        Emit(b, GL_TRUE, GL_LINES);
    };
    switch (FMode) {
    case GL_POINTS:
        for (const TVertex& p : v)
            Emit(p, GL_TRUE, GL_POINTS);
        break;
    case GL_LINES:
        for (std::size_t i = 0; i + 1 < n; i += 2)
            line(v[i], v[i + 1]);
        break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        for (std::size_t i = 0; i + 1 < n; ++i)
            line(v[i], v[i + 1]);
        // The closing line of a loop. With two vertices it runs back over the first line.
        if (FMode == GL_LINE_LOOP && n > 1)
            line(v[n - 1], v[0]);
        break;
    case GL_TRIANGLES:
        for (std::size_t i = 0; i + 2 < n; i += 3)
            triangle(v[i], GL_TRUE, v[i + 1], GL_TRUE, v[i + 2], GL_TRUE);
        break;
    case GL_TRIANGLE_STRIP:
        // GL draws every edge of strips and fans.
        for (std::size_t i = 0; i + 2 < n; ++i) {
            // Odd triangles swap their first two vertices to keep the winding of the strip:
            // vertices 0 to 3 give 0 1 2 and 2 1 3. The newest vertex stays last, the one flat
            // shading takes.
            if (i % 2 == 0)
                triangle(v[i], GL_TRUE, v[i + 1], GL_TRUE, v[i + 2], GL_TRUE);
            else
                triangle(v[i + 1], GL_TRUE, v[i], GL_TRUE, v[i + 2], GL_TRUE);
        }
        break;
    case GL_TRIANGLE_FAN:
        for (std::size_t i = 1; i + 1 < n; ++i)
            triangle(v[0], GL_TRUE, v[i], GL_TRUE, v[i + 1], GL_TRUE);
        break;
    case GL_QUADS:
        // a b c d: a b d and b c d.
        for (std::size_t i = 0; i + 3 < n; i += 4) {
            // The diagonal b d carries the flag off in both halves, at b here and at d in the
            // second triangle. Both end with d, so flat shading gives them the same colour.
            triangle(v[i], GL_TRUE, v[i + 1], GL_FALSE, v[i + 3], GL_TRUE);
            triangle(v[i + 1], GL_TRUE, v[i + 2], GL_TRUE, v[i + 3], GL_FALSE);
        }
        break;
    case GL_QUAD_STRIP:
        // The quad a b d c: a b d and c a d.
        for (std::size_t i = 0; i + 3 < n; i += 2) {
            // Here the diagonal is a d: off at d in the first triangle and at a in the second.
            // Both again end with the quad's last vertex.
            triangle(v[i], GL_TRUE, v[i + 1], GL_TRUE, v[i + 3], GL_FALSE);
            triangle(v[i + 2], GL_TRUE, v[i], GL_FALSE, v[i + 3], GL_TRUE);
        }
        break;
    case GL_POLYGON:
        // Flat shading takes a polygon's first vertex: each triangle ends with it.
        for (std::size_t i = 1; i + 1 < n; ++i)
            triangle(v[i], GL_TRUE, v[i + 1], i + 2 == n ? GL_TRUE : GL_FALSE, v[0],
                     i == 1 ? GL_TRUE : GL_FALSE);
        break;
    default: break;
    }
}

// Draws everything and then leaves the normal and texture coordinate current that the entity's own
// calls would have left. DrawRange alone does not do the latter.
void TGeometryCapture::Draw(bool Outlines) const
{
    DrawRange(Outlines, 0, FArrays.Vertices.size());
    DrawTail();
}

void TGeometryCapture::DrawRange(bool Outlines, std::size_t First, std::size_t Last) const
{
    // Last is exclusive and may lie beyond the end; an empty or reversed range draws nothing.
    Last = std::min(Last, FArrays.Vertices.size());
    if (First >= Last)
        return;
    // Restores the caller's array pointers and enabled arrays afterwards, as both PointArrays and
    // DrawSegments change them.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    PointArrays(reinterpret_cast<std::uintptr_t>(FArrays.Vertices.data()));
    DrawSegments(FArrays, Outlines, First, Last);
    glPopClientAttrib();
}

// Base is the address of the first vertex for arrays in memory, or an offset into the bound
// buffer, 0 for its start. With buffers the right one must be bound before the call, since GL ties
// each pointer to the buffer bound at that moment.
void TGeometryCapture::PointArrays(std::uintptr_t Base)
{
    constexpr GLsizei stride = sizeof(TVertex);
    const auto at = [Base](std::size_t offset) { return reinterpret_cast<const void*>(Base + offset); };
    glVertexPointer(3, GL_FLOAT, stride, at(offsetof(TVertex, P)));
    glNormalPointer(GL_FLOAT, stride, at(offsetof(TVertex, N)));
    glTexCoordPointer(2, GL_FLOAT, stride, at(offsetof(TVertex, T)));
    glEdgeFlagPointer(stride, at(offsetof(TVertex, Edge)));
    glEnableClientState(GL_VERTEX_ARRAY);
}

void TGeometryCapture::DrawSegments(const TArrays& Arrays, bool Outlines, std::size_t First, std::size_t Last,
                                    std::size_t Base)
{
    // Each array is switched explicitly either way, because the previous segment may have left it
    // in the other state.
    const auto array = [](GLenum kind, bool on) {
        if (on)
            glEnableClientState(kind);
        else
            glDisableClientState(kind);
    };
    // The segments lie in order: the first one reaching beyond First starts.
    auto segment = std::upper_bound(Arrays.Segments.begin(), Arrays.Segments.end(), First,
                                    [](std::size_t first, const TSegment& s) {
                                        return first < std::size_t(s.First) + std::size_t(s.Count);
                                    });
    // Segments crossing an end of the range are cut to it. With segments 0 to 30 and 30 to 90, the
    // range 20 to 50 draws 20 to 30 and then 30 to 50.
    for (; segment != Arrays.Segments.end() && std::size_t(segment->First) < Last; ++segment) {
        const std::size_t from = std::max(First, std::size_t(segment->First));
        const std::size_t to = std::min(Last, std::size_t(segment->First) + std::size_t(segment->Count));
        if (from >= to)
            continue;
        array(GL_NORMAL_ARRAY, segment->State.OwnNormal);
        array(GL_TEXTURE_COORD_ARRAY, segment->State.OwnTexCoord);
        // Flags matter only to triangles drawn as outlines. With the array off GL's current flag
        // applies and the array is not read.
        array(GL_EDGE_FLAG_ARRAY, Outlines && segment->Mode == GL_TRIANGLES);
        if (segment->State.GLTexGen) {
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
        }
        // Multiplies onto the matrix the caller has set, so the capture can be drawn at any
        // placement. The push and pop keep it from reaching the next segment.
        if (segment->State.Matrix >= 0) {
            glPushMatrix();
            glMultMatrixd(Arrays.Matrices[static_cast<std::size_t>(segment->State.Matrix)].data());
        }
        // Segment positions count from the start of the whole capture, array positions from the
        // start of the pointed data. Vertex 100 in a buffer starting at 90 is drawn as number 10.
        glDrawArrays(segment->Mode, GLint(from - Base), GLsizei(to - from));
        if (segment->State.Matrix >= 0)
            glPopMatrix();
        if (segment->State.GLTexGen) {
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        }
    }
}

// Tells which edge flag drawing the range leaves current, or nothing if it draws no triangles with
// flags and so leaves the flag alone.
std::optional<bool> TGeometryCapture::EdgeFlagAfter(bool Outlines, std::size_t First, std::size_t Last) const
{
    const TArrays& Arrays = FArrays;
    // A display list of the range leaves the edge flag of its last vertex drawn with flags current.
    if (!Outlines)
        return std::nullopt;
    // Backwards, since the last triangles in the range decide; lines and points after them are
    // drawn with the flag array off. For a range ending with a quad the answer is false, the flag
    // of its diagonal.
    for (auto segment = Arrays.Segments.rbegin(); segment != Arrays.Segments.rend(); ++segment) {
        const std::size_t end = std::size_t(segment->First) + std::size_t(segment->Count);
        if (end <= First)
            break;
        const std::size_t from = std::max(First, std::size_t(segment->First));
        const std::size_t to = std::min(Last, end);
        if (from < to && segment->Mode == GL_TRIANGLES)
            return Arrays.Vertices[to - 1].Edge != GL_FALSE;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Uploaded

bool TGeometryCapture::TUploaded::Take(const TGeometryCapture& Capture, const std::vector<std::size_t>& Parts)
{
    const std::vector<TVertex>& vertices = Capture.FArrays.Vertices;
    FVertexCount = vertices.size();
    // Without starts DrawRange returns at once, so nothing is drawn should the upload fail.
    FStarts.clear();
    FBound = NoBuffer;
    // Entities that draw only through their own calls leave nothing to upload.
    if (vertices.empty()) {
        FBuffers.clear();
        return true;
    }
    // Consecutive parts fill a buffer up to ChunkBytes; a larger part has one of its own.
    constexpr std::size_t chunkVertices = ChunkBytes / sizeof(TVertex);
    FStarts.push_back(0);
    // End of the last part accepted so far, the only place where a buffer may be cut. Parts are
    // therefore never split between buffers.
    std::size_t candidate = 0;
    const auto partAt = [&](std::size_t end) {
        // Ends must rise: repeated or smaller ones are skipped, as are those beyond the vertices.
        if (end <= candidate || end > FVertexCount)
            return;
        // Cuts before the part that no longer fits. With room for 100 vertices and parts ending at
        // 60, 90, 130 and 400 the starts become 0, 90 and 130; the last part, 270 vertices long,
        // exceeds the room and stands alone.
        if (end - FStarts.back() > chunkVertices && candidate > FStarts.back())
            FStarts.push_back(candidate);
        candidate = end;
    };
    for (const std::size_t end : Parts)
        partAt(end);
    // Covers vertices after the last listed part; does nothing if that part already reached the
    // end.
    partAt(FVertexCount);
    // Buffers beyond those needed now go; those kept are filled anew.
    FBuffers.resize(FStarts.size());
    for (std::size_t k = 0; k < FStarts.size(); ++k) {
        if (!FBuffers[k])
            FBuffers[k] = std::make_unique<TGLBufferHandle>();
        // A new buffer takes the name of kept storage that serves it, else a new one.
        const std::size_t end = k + 1 < FStarts.size() ? FStarts[k + 1] : FVertexCount;
        // One failed upload gives up all buffers rather than leaving a part of the drawing, and
        // the caller learns of it from the result.
        if (!FBuffers[k]->Upload(vertices.data() + FStarts[k], (end - FStarts[k]) * sizeof(TVertex))) {
            FBuffers.clear();
            FStarts.clear();
            TGLBufferHandle::Unbind();
            return false;
        }
    }
    TGLBufferHandle::Unbind();
    // Only segments and matrices are copied; the vertices live in the buffers. Afterwards the
    // capture is no longer needed for drawing.
    FDraws.Segments = Capture.FArrays.Segments;
    FDraws.Matrices = Capture.FArrays.Matrices;
    return true;
}

// Must come before a series of DrawRange calls and be matched by Unbind, which restores the client
// state saved here. Forgetting the bound buffer makes the first range set its pointers anew.
void TGeometryCapture::TUploaded::Bind() const
{
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    FBound = NoBuffer;
}

void TGeometryCapture::TUploaded::Unbind()
{
    TGLBufferHandle::Unbind();
    glPopClientAttrib();
}

// Draws a range that may span several buffers. With starts 0, 90 and 130 the range 100 to 200
// takes vertices 10 to 40 of the second buffer and 0 to 70 of the third. The first start is 0, so
// the search below always finds a buffer.
void TGeometryCapture::TUploaded::DrawRange(bool Outlines, std::size_t First, std::size_t Last) const
{
    Last = std::min(Last, FVertexCount);
    if (First >= Last || FStarts.empty())
        return;
    // The buffer holding First, then each following one the range reaches into.
    std::size_t k =
        std::size_t(std::upper_bound(FStarts.begin(), FStarts.end(), First) - FStarts.begin()) - 1;
    for (; k < FStarts.size() && FStarts[k] < Last; ++k) {
        const std::size_t end = k + 1 < FStarts.size() ? FStarts[k + 1] : FVertexCount;
        // Ranges following each other in one buffer share its binding and pointers.
        if (FBound != k) {
            FBuffers[k]->Bind();
            PointArrays(0);
            FBound = k;
        }
        DrawSegments(FDraws, Outlines, std::max(First, FStarts[k]), std::min(Last, end), FStarts[k]);
    }
}

// First and end vertex of each buffer, in order and adjoining; empty when nothing is uploaded.
std::vector<std::pair<std::size_t, std::size_t>> TGeometryCapture::TUploaded::BufferRanges() const
{
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t k = 0; k < FStarts.size(); ++k)
        ranges.emplace_back(FStarts[k], k + 1 < FStarts.size() ? FStarts[k + 1] : FVertexCount);
    return ranges;
}

std::size_t TGeometryCapture::TUploaded::BufferBytes(std::size_t Index) const
{
    return Index < FBuffers.size() ? FBuffers[Index]->Capacity() : 0;
}

// After drawing with an array enabled GL leaves the matching current value undefined, so the last
// ones given are set again. Values the capture never received are not touched.
void TGeometryCapture::DrawTail() const
{
    if (FHasNormal)
        glNormal3d(FNormal[0], FNormal[1], FNormal[2]);
    if (FHasTexCoord)
        glTexCoord2f(FTexCoord[0], FTexCoord[1]);
}

std::optional<std::array<double, 3>> TGeometryCapture::TailNormal() const
{
    return FHasNormal ? std::optional<std::array<double, 3>>({FNormal[0], FNormal[1], FNormal[2]})
                      : std::nullopt;
}

std::optional<std::array<float, 2>> TGeometryCapture::TailTexCoord() const
{
    return FHasTexCoord ? std::optional<std::array<float, 2>>({FTexCoord[0], FTexCoord[1]}) : std::nullopt;
}

bool TGeometryCapture::Bounds(std::size_t First, std::size_t Last, std::array<float, 3>& Min,
                              std::array<float, 3>& Max) const
{
    Last = std::min(Last, FArrays.Vertices.size());
    // For an empty range Min and Max keep what the caller had in them.
    if (First >= Last)
        return false;
    std::array<float, 3> least;
    std::array<float, 3> most;
    least.fill(std::numeric_limits<float>::infinity());
    most.fill(-std::numeric_limits<float>::infinity());
    for (std::size_t i = First; i < Last; ++i) {
        const TVertex& v = FArrays.Vertices[i];
        double placed[3] = {v.P[0], v.P[1], v.P[2]};
        // Stored positions are the entity's own, so the recorded matrix is applied here to get the
        // box in the capture's coordinates. The caller's GL matrix is not part of it.
        if (v.Matrix >= 0) {
            const double local[3] = {v.P[0], v.P[1], v.P[2]};
            Transform(FArrays.Matrices[std::size_t(v.Matrix)], local, placed);
        }
        for (std::size_t k = 0; k < 3; ++k) {
            least[k] = std::min(least[k], float(placed[k]));
            most[k] = std::max(most[k], float(placed[k]));
        }
    }
    // Rounded outwards, so that the box holds the vertices whatever float makes of them. Once for
    // the range: the step outwards never reverses an order, so the step from the least is the least
    // of the steps from each.
    for (std::size_t k = 0; k < 3; ++k) {
        Min[k] = std::nextafter(least[k], std::numeric_limits<float>::lowest());
        Max[k] = std::nextafter(most[k], std::numeric_limits<float>::max());
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The calls of the entities

namespace CADDraw {
// Like the functions below, asks for the current capture on every call, so entity code is the same
// whether it is recorded or drawn directly.
void Begin(GLenum Mode)
{
    if (TGeometryCapture* capture = CurrentCapture)
        capture->Begin(Mode);
    else
        glBegin(Mode);
}

void End()
{
    if (TGeometryCapture* capture = CurrentCapture)
        capture->End();
    else
        glEnd();
}

void Vertex(double X, double Y, double Z)
{
    if (TGeometryCapture* capture = CurrentCapture)
        capture->Vertex(X, Y, Z);
    else
        glVertex3d(X, Y, Z);
}

void Normal(double X, double Y, double Z)
{
    if (TGeometryCapture* capture = CurrentCapture)
        capture->Normal(X, Y, Z);
    else
        glNormal3d(X, Y, Z);
}

void TexCoord(double S, double T)
{
    if (TGeometryCapture* capture = CurrentCapture)
        capture->TexCoord(S, T);
    else
        glTexCoord2d(S, T);
}

void PushMatrix()
{
    if (TGeometryCapture* capture = CurrentCapture)
        capture->PushMatrix();
    else
        glPushMatrix();
}

void PopMatrix()
{
    if (TGeometryCapture* capture = CurrentCapture)
        capture->PopMatrix();
    else
        glPopMatrix();
}

void MultMatrix(const double* M)
{
    if (TGeometryCapture* capture = CurrentCapture)
        capture->MultMatrix(M);
    else
        glMultMatrixd(M);
}

void Translate(double X, double Y, double Z)
{
    if (TGeometryCapture* capture = CurrentCapture) {
        // Column by column, which puts the translation in the last four numbers.
        const TMatrix m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, X, Y, Z, 1};
        capture->MultMatrix(m.data());
    } else {
        glTranslated(X, Y, Z);
    }
}

void Rotate(double Angle, double X, double Y, double Z)
{
    TGeometryCapture* capture = CurrentCapture;
    if (!capture) {
        glRotated(Angle, X, Y, Z);
        return;
    }
    const double length = std::sqrt(X * X + Y * Y + Z * Z);
    // An axis of no length gives no direction to turn about; the matrix stays as it is.
    if (length == 0.0)
        return;
    X /= length;
    Y /= length;
    Z /= length;
    const double a = Angle * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    // Rotation about a unit axis, column by column. For 90° about z, c is about 0 and s is 1: the
    // first column becomes (0, 1, 0), so the x axis turns onto the y axis.
    const TMatrix m{t * X * X + c,
                    t * X * Y + s * Z,
                    t * X * Z - s * Y,
                    0,
                    t * X * Y - s * Z,
                    t * Y * Y + c,
                    t * Y * Z + s * X,
                    0,
                    t * X * Z + s * Y,
                    t * Y * Z - s * X,
                    t * Z * Z + c,
                    0,
                    0,
                    0,
                    0,
                    1};
    capture->MultMatrix(m.data());
}

void TexGenMode(GLenum Coord, GLenum Mode)
{
    if (TGeometryCapture* capture = CurrentCapture)
        capture->TexGenMode(Coord, Mode);
    else
        glTexGeni(Coord, GL_TEXTURE_GEN_MODE, static_cast<GLint>(Mode));
}

void TexGenPlane(GLenum Coord, GLenum Plane, const std::array<double, 4>& V)
{
    if (TGeometryCapture* capture = CurrentCapture)
        capture->TexGenPlane(Coord, Plane, V);
    else
        glTexGendv(Coord, Plane, V.data());
}

void TexGen(bool On)
{
    // While capturing GL's own switches stay untouched; Vertex computes the coordinates, and
    // DrawSegments turns generation on only for segments that need it.
    if (TGeometryCapture* capture = CurrentCapture) {
        capture->TexGen(On);
    } else if (On) {
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}

void Flush()
{
    // A capture issues no GL drawing, so there is nothing to flush.
    if (!CurrentCapture)
        glFlush();
}

// ---------------------------------------------------------------------------------------------
// Quadrics, as GLU draws them (x = r sin, y = r cos), in GLU's single precision step for step, so
// that every vertex comes out the same.

namespace {
constexpr int QuadricCacheSize = 240;

// Scale times sin and cos at 2π (i + Offset) / Slices for i ≤ Slices, the last equal to the first.
// The angle is rounded to single precision, sin and cos taken in double.
struct TQuadricTable
{
    TQuadricTable(int Slices, double Offset, float Scale = 1.0f)
    {
        for (int i = 0; i < Slices; ++i) {
            const double angle = static_cast<float>(2 * std::numbers::pi * (i + Offset) / Slices);
            Sin[i] = static_cast<float>(Scale * std::sin(angle));
            Cos[i] = static_cast<float>(Scale * std::cos(angle));
        }
        // Copied rather than computed, since the rounded sine of a full turn is not exactly 0 and
        // the seam would not close.
        Sin[Slices] = Sin[0];
        Cos[Slices] = Cos[0];
    }
    float Sin[QuadricCacheSize];
    float Cos[QuadricCacheSize];
};
} // namespace

void Cylinder(const TQuadricStyle& Style, double Base, double Top, double Height, int Slices, int Stacks)
{
    // The tables need Slices + 1 entries, so 239 slices is the most they hold.
    if (Slices >= QuadricCacheSize)
        Slices = QuadricCacheSize - 1;
    if (Slices < 2 || Stacks < 1 || Base < 0.0 || Top < 0.0 || Height < 0.0)
        return;
    const float deltaRadius = static_cast<float>(Base - Top);
    const float length = static_cast<float>(std::sqrt(deltaRadius * deltaRadius + Height * Height));
    // Happens when both radii are equal and the height is 0; the divisions below need a length.
    if (length == 0.0f)
        return;
    // The normal stands at right angles to the slanted side. With Base 3, Top 0 and Height 4 the
    // length is 5, giving 0.8 across the axis and 0.6 along it, a unit vector.
    const float xyNormalRatio = static_cast<float>(Height / length);
    const float zNormal = deltaRadius / length;
    const float ratio = Style.Inside ? -xyNormalRatio : xyNormalRatio;
    const TQuadricTable at(Slices, 0.0);
    // For flat normals the angle lies half a slice back, in the middle of the face that ends at
    // this vertex. With 4 slices, vertex 1 at 90° gets the normal of 45°. Flat shading takes the
    // face's colour from its last vertex.
    const TQuadricTable normals(Slices, Style.Normals == TQuadricStyle::qnFlat ? -0.5 : 0.0, ratio);
    for (int j = 0; j < Stacks; ++j) {
        const auto zLow = static_cast<float>(j * Height / Stacks);
        const auto zHigh = static_cast<float>((j + 1) * Height / Stacks);
        const auto radiusLow = static_cast<float>(Base - deltaRadius * (static_cast<float>(j) / Stacks));
        const auto radiusHigh = static_cast<float>(Base - deltaRadius * (static_cast<float>(j + 1) / Stacks));
        Begin(GL_QUAD_STRIP);
        for (int i = 0; i <= Slices; ++i) {
            if (Style.Normals != TQuadricStyle::qnNone)
                Normal(normals.Sin[i], normals.Cos[i], zNormal);
            // Runs from 1 down to 0 around the cylinder. The first and last vertices share a
            // position but differ in s, so a texture wraps once without a jump.
            const float s = 1 - static_cast<float>(i) / Slices;
            const auto ring = [&](float radius, float z, int stack) {
                if (Style.Texture)
                    TexCoord(s, static_cast<float>(stack) / Stacks);
                Vertex(radius * at.Sin[i], radius * at.Cos[i], z);
            };
            // The order of the two rings sets the winding: lower first faces outwards
            // counter-clockwise, upper first turns the faces inwards.
            if (!Style.Inside) {
                ring(radiusLow, zLow, j);
                ring(radiusHigh, zHigh, j + 1);
            } else {
                ring(radiusHigh, zHigh, j + 1);
                ring(radiusLow, zLow, j);
            }
        }
        End();
    }
}

void Disk(const TQuadricStyle& Style, double Inner, double Outer, int Slices, int Loops)
{
    if (Slices >= QuadricCacheSize)
        Slices = QuadricCacheSize - 1;
    // A positive Outer also keeps the texture radii below from dividing by 0.
    if (Slices < 2 || Loops < 1 || Outer <= 0.0 || Inner < 0.0 || Inner > Outer)
        return;
    // A whole disc: angles as a partial one of 360° from 0°.
    float sinCache[QuadricCacheSize], cosCache[QuadricCacheSize];
    for (int i = 0; i <= Slices; ++i) {
        const double angle = static_cast<float>(0.0f + ((std::numbers::pi * 360.0) / 180) * i / Slices);
        sinCache[i] = static_cast<float>(std::sin(angle));
        cosCache[i] = static_cast<float>(std::cos(angle));
    }
    sinCache[Slices] = sinCache[0];
    cosCache[Slices] = cosCache[0];
    const auto deltaRadius = static_cast<float>(Outer - Inner);
    // One normal serves the whole flat disc and stays current after it.
    if (Style.Normals != TQuadricStyle::qnNone)
        Normal(0.0, 0.0, Style.Inside ? -1.0 : 1.0);
    // tex is half the radius relative to Outer, so the rim lies at 0.5 from the texture's centre
    // (0.5, 0.5) and the disc fills the unit square.
    const auto point = [&](float radius, float tex, int i) {
        if (Style.Texture)
            TexCoord(static_cast<float>(tex * sinCache[i] + 0.5),
                     static_cast<float>(tex * cosCache[i] + 0.5));
        Vertex(radius * sinCache[i], radius * cosCache[i], 0.0);
    };
    int finish = Loops;
    // Without a hole the innermost loop is a fan around the centre, and the rings stop one short.
    // With Outer 6 and 3 loops the fan reaches radius 2, and the rings run from 6 to 4 and from 4
    // to 2.
    if (Inner == 0.0) {
        finish = Loops - 1;
        Begin(GL_TRIANGLE_FAN);
        if (Style.Texture)
            TexCoord(0.5, 0.5);
        Vertex(0.0, 0.0, 0.0);
        const auto radiusLow =
            static_cast<float>(Outer - deltaRadius * (static_cast<float>(Loops - 1) / Loops));
        const auto texLow = static_cast<float>(radiusLow / Outer / 2);
        // Angles grow clockwise as seen from +z, as x is the sine. Going backwards makes the fan
        // counter-clockwise for a disc facing up.
        for (int i = 0; i <= Slices; ++i)
            point(radiusLow, texLow, Style.Inside ? i : Slices - i);
        End();
    }
    // Rings go from the rim inwards, so radiusLow is the larger radius of the two.
    for (int j = 0; j < finish; ++j) {
        const auto radiusLow = static_cast<float>(Outer - deltaRadius * (static_cast<float>(j) / Loops));
        const auto radiusHigh = static_cast<float>(Outer - deltaRadius * (static_cast<float>(j + 1) / Loops));
        const auto texLow = static_cast<float>(radiusLow / Outer / 2);
        const auto texHigh = static_cast<float>(radiusHigh / Outer / 2);
        Begin(GL_QUAD_STRIP);
        for (int i = 0; i <= Slices; ++i) {
            if (!Style.Inside) {
                point(radiusLow, texLow, i);
                point(radiusHigh, texHigh, i);
            } else {
                point(radiusHigh, texHigh, i);
                point(radiusLow, texLow, i);
            }
        }
        End();
    }
}
} // namespace CADDraw
