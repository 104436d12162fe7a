#pragma once

// Static geometry as vertex arrays. The entities of static geometry draw through CADDraw, which
// passes every call on to GL, or, while a TGeometryCapture is open, keeps what they draw as plain
// triangles, lines and points, each with the matrix it was given under and texture coordinates of
// the entities' own texture planes worked out. A run of entities then draws with a few
// glDrawArrays (one per matrix and state) in place of a primitive and a normal per face, which is
// what made replaying their display lists slow, and GL computes the same pixels as for the calls.

#include "CADTypes.h"
#include "GLContextHandles.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace CADDraw {
// As glBegin, glEnd, glVertex3d, glNormal3d and glTexCoord2d.
void Begin(GLenum Mode);
void End();
void Vertex(double X, double Y, double Z);
inline void Vertex(const TPoint3D& P)
{
    Vertex(P.x, P.y, P.z);
}
void Normal(double X, double Y, double Z);
inline void Normal(const TPoint3D& N)
{
    Normal(N.x, N.y, N.z);
}
void TexCoord(double S, double T);
// As glPushMatrix, glPopMatrix, glMultMatrixd (column by column), glTranslated and glRotated.
void PushMatrix();
void PopMatrix();
void MultMatrix(const double* M);
void Translate(double X, double Y, double Z);
void Rotate(double Angle, double X, double Y, double Z);
// As glTexGeni(Coord, GL_TEXTURE_GEN_MODE, Mode) and glTexGendv(Coord, Plane, V) for GL_S and GL_T.
void TexGenMode(GLenum Coord, GLenum Mode);
void TexGenPlane(GLenum Coord, GLenum Plane, const std::array<double, 4>& V);
// glEnable or glDisable of GL_TEXTURE_GEN_S and GL_TEXTURE_GEN_T.
void TexGen(bool On);
// glFlush; nothing while capturing.
void Flush();

// The GLU quadric settings the entities use (always GLU_FILL).
struct TQuadricStyle
{
    enum TNormals : std::uint8_t
    {
        qnFlat,
        qnSmooth,
        qnNone,
    };
    TNormals Normals = qnSmooth;
    bool Inside = false;
    bool Texture = false;
};
// The primitives gluCylinder and gluDisk draw with such a quadric, vertex for vertex.
void Cylinder(const TQuadricStyle& Style, double Base, double Top, double Height, int Slices, int Stacks);
void Disk(const TQuadricStyle& Style, double Inner, double Outer, int Slices, int Loops);
} // namespace CADDraw

class TGeometryCapture
{
public:
    // CADDraw calls go into the capture from here until it is closed (destroyed).
    TGeometryCapture();
    ~TGeometryCapture();
    TGeometryCapture(const TGeometryCapture&) = delete;
    TGeometryCapture& operator=(const TGeometryCapture&) = delete;

    // Draws what was captured, in the order it was drawn, from client arrays (so that a display
    // list being compiled keeps the vertices). Outlines: the polygon mode draws edges, so the edges
    // that only part a polygon into triangles are flagged not to show. Afterwards the current
    // normal and texture coordinate are the last ones given, as after the calls themselves.
    void Draw(bool Outlines) const;
    // The vertices First to Last (whole primitives: a count taken between two entities' calls) as
    // Draw draws them, without setting the current normal and texture coordinate afterwards.
    void DrawRange(bool Outlines, std::size_t First, std::size_t Last) const;
    // The current edge flag a display list of DrawRange's calls for those vertices leaves: that of
    // the last one drawn with flags, if any is.
    std::optional<bool> EdgeFlagAfter(bool Outlines, std::size_t First, std::size_t Last) const;
    // Sets the current normal and texture coordinate as Draw leaves them.
    void DrawTail() const;
    // Those two, where the capture was given one.
    std::optional<std::array<double, 3>> TailNormal() const;
    std::optional<std::array<float, 2>> TailTexCoord() const;
    std::size_t VertexCount() const { return FArrays.Vertices.size(); }
    // The box around the vertices First to Last, each placed by the matrix it draws under: in the
    // coordinates the capture is drawn in. False when the range holds none.
    bool Bounds(std::size_t First, std::size_t Last, std::array<float, 3>& Min,
                std::array<float, 3>& Max) const;

    // The capture CADDraw calls go to; nullptr when none is open.
    static TGeometryCapture* Current();

    class TUploaded;

    void Begin(GLenum Mode);
    void End();
    void Vertex(double X, double Y, double Z);
    void Normal(double X, double Y, double Z);
    void TexCoord(double S, double T);
    void PushMatrix();
    void PopMatrix();
    void MultMatrix(const double* M);
    void TexGenMode(GLenum Coord, GLenum Mode);
    void TexGenPlane(GLenum Coord, GLenum Plane, const std::array<double, 4>& V);
    void TexGen(bool On);

private:
    using TMatrix = std::array<double, 16>;
    struct TVertex
    {
        float P[3];
        float N[3];
        float T[2];
        GLboolean Edge;
        // What GL supplies at the time of drawing where the capture has nothing of its own: the
        // current normal or texture coordinate before the first one given, texture coordinates
        // from GL's own texture planes.
        bool OwnNormal;
        bool OwnTexCoord;
        bool GLTexGen;
        // The matrix the vertex was given under, which it draws under (an index into the matrices;
        // -1 for none).
        int Matrix;
        bool SameState(const TVertex& Other) const
        {
            return OwnNormal == Other.OwnNormal && OwnTexCoord == Other.OwnTexCoord
                   && GLTexGen == Other.GLTexGen && Matrix == Other.Matrix;
        }
    };
    struct TSegment
    {
        GLenum Mode;
        // The state of all its vertices.
        TVertex State;
        GLint First;
        GLsizei Count;
    };
    // One of GL_S, GL_T as the entities set it; Mode 0 and planes not set: GL's own.
    struct TTexGen
    {
        GLenum Mode = 0;
        bool HasObject = false;
        bool HasEye = false;
        std::array<double, 4> Object{};
        // In the capture's coordinates.
        std::array<double, 4> Eye{};
    };

    // The arrays a capture fills. A closed capture leaves them, emptied with their capacity, to the
    // next one on its thread: a frame compiles hundreds of runs, and each grew its arrays anew,
    // allocating, copying and faulting in memory on the way.
    struct TArrays
    {
        std::vector<TMatrix> Stack;
        std::vector<TVertex> Primitive;
        std::vector<TMatrix> Matrices;
        std::vector<TVertex> Vertices;
        std::vector<TSegment> Segments;
    };
    static TArrays& Spare();

    // Points GL's arrays at vertices from Base on (an address, or an offset into the bound buffer).
    static void PointArrays(std::uintptr_t Base);
    // The vertices First to Last of the segments from the arrays pointed at, which begin with
    // vertex Base.
    static void DrawSegments(const TArrays& Arrays, bool Outlines, std::size_t First, std::size_t Last,
                             std::size_t Base = 0);

    void Emit(TVertex V, GLboolean Edge, GLenum Mode);
    // The primitive drawn since Begin as triangles, lines or points.
    void Decompose();
    bool TexCoordOf(const TTexGen& Gen, const double* Local, const double* Placed, float& Value) const;
    const TMatrix& Top() const { return FArrays.Stack.back(); }
    void MatrixChanged();

    TGeometryCapture* FPrevious;
    bool FIdentity = true;
    double FNormal[3] = {0.0, 0.0, 1.0};
    bool FHasNormal = false;
    float FTexCoord[2] = {0.0f, 0.0f};
    bool FHasTexCoord = false;
    bool FTexGenOn = false;
    std::array<TTexGen, 2> FTexGen;
    GLenum FMode = 0;
    bool FInside = false;
    TArrays FArrays;
};

// What a capture drew, kept after it closes: its vertices in buffers of the share group, drawn from
// there in ranges as the capture's DrawRange draws them. Compiling the arrays into display lists
// cost the GL a pass over every vertex of them; the buffers take them in one copy, and every tile
// draws from them. A large capture (a run over the whole of a long roof) goes into buffers of about
// ChunkBytes, parted where the caller may part it: the driver takes storage of that size from the
// heap, and the storage given back serves the next project's buffers, where one buffer as large as
// the capture was new storage the driver zeroed and faulted in for every project.
class TGeometryCapture::TUploaded
{
public:
    // Well below the size from which the C library maps each block on its own (HeapSettings).
    static constexpr std::size_t ChunkBytes = std::size_t(1) << 20;
    // The bytes a vertex takes in a buffer.
    static constexpr std::size_t VertexBytes = sizeof(TVertex);

    // The capture's vertices into buffers of the current context's group, its draws kept; false
    // when no buffer could be made. Parts: the vertex counts at which the vertices may be parted
    // among buffers (each between two whole primitives); without them one buffer holds all.
    bool Take(const TGeometryCapture& Capture, const std::vector<std::size_t>& Parts = {});
    // Until Unbind, DrawRange draws from the buffers (binding each and pointing the arrays into it).
    void Bind() const;
    static void Unbind();
    // As TGeometryCapture::DrawRange.
    void DrawRange(bool Outlines, std::size_t First, std::size_t Last) const;
    // The vertices each buffer holds, and the bytes of storage of one (in the current context's
    // group), for tests.
    std::vector<std::pair<std::size_t, std::size_t>> BufferRanges() const;
    std::size_t BufferBytes(std::size_t Index) const;

private:
    static constexpr std::size_t NoBuffer = std::size_t(-1);
    std::vector<std::unique_ptr<TGLBufferHandle>> FBuffers;
    // The first vertex of each buffer.
    std::vector<std::size_t> FStarts;
    TArrays FDraws;
    std::size_t FVertexCount = 0;
    // The buffer bound since Bind.
    mutable std::size_t FBound = NoBuffer;
};
