/*
 * Draws, picks, copies and stores a window that shows the document's object tree on a sheet.
 * DoRender marks the window's area in the stencil, renders the tree through GetViewMatrix where
 * the mark is set, and then draws the rectangle on top unless another entity bounds the window.
 * That entity is named by handle and looked up on each use. The local frame is a shift to the
 * centre, so corners are kept relative to it. Code that writes fields directly, as Assign and the
 * XML loading do, must end in GeometryChanged, or the matrix and extents stay stale.
 */
#include "CADViewport.h"

#include "CAD3DFace.h"
#include "CADArc.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLWPolyline.h"
#include "CADMatrices.h"
#include "CADSnapping.h"
#include "CADSpaces.h"
#include "CADSpline.h"
#include "CADTessellation.h"
#include "CADUtilitiesGL.h"
#include "CADUtilitiesXML.h"
#include "UniCADObject.h"

#include <GL/gl.h>

#include <cmath>

using namespace CADUtilitiesXML;

namespace {
// A viewport draws the whole object tree, which may hold viewports itself: while one draws, the
// others draw nothing (each would clear the stencil the outer one clips with, and a viewport
// inside the tree would draw itself without end).
int ModelSpaceDepth = 0;

// The unit normal of a closed outline by Newell's rule; (0, 0, 1) when it encloses no area.
TPoint3D OutlineNormal(const TPointList& Points)
{
    // Sums over the edges, which also works for outlines that are not convex or not quite flat.
    // The square (0,0), (1,0), (1,1), (0,1) gives n.z = 2, twice its area, and so the normal (0,
    // 0, 1); the opposite direction gives (0, 0, -1).
    TPoint3D n;
    for (std::size_t k = 0; k < Points.size(); ++k) {
        const TPoint3D& a = Points[k];
        // The modulo joins the last point to the first. If the outline already repeats its first
        // point, that extra edge has no length and adds 0.
        const TPoint3D& b = Points[(k + 1) % Points.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    const TPoint3D unit = CADUtilities::Normalize(n);
    return unit == NullPoint3D ? AxisZ3D : unit;
}

void MultGLMatrix(const Matrix& M)
{
    const TMatrix4d m = CADUtilitiesGL::MatrixToGLDblMatrix(M);
    glMultMatrixd(&m[0][0]);
}

// The stencil and matrix states of one viewport frame, restored on every way out.
class TClipScope
{
public:
    // Opens the first phase, in which whatever is drawn marks the clip area. ClipAreaWritten
    // switches to the second phase, where drawing is confined to the marked pixels.
    TClipScope(TRenderContextInfo& rci, const Matrix* Ocs)
        : FRci(rci)
    {
        // Balanced by the pop in the destructor. Without an OCS matrix the area is drawn in the
        // current frame.
        glPushMatrix();
        if (Ocs)
            MultGLMatrix(*Ocs);
        // Colour is switched off so that filling the area leaves no visible trace.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_STENCIL_TEST);
        // Must precede the clear, because glClear writes only the stencil bits the mask lets
        // through.
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        // Each covered pixel gets the reference value 1 over the cleared 0, whatever the depth
        // test says.
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        // The area is filled from both sides whatever mode the entity before left, and gets the
        // far depth: the model behind the window is not hidden by paper-space fills beneath it.
        glPushAttrib(GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_CULL_FACE);
        // OpenGL writes no depth while the depth test is disabled, so it is enabled and set to
        // pass everything, instead of being turned off.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_TRUE);
        // Both ends at 1 map each fragment to the far plane, whatever its own depth.
        glDepthRange(1.0, 1.0);
    }
    // From here on only where the clip area was written.
    void ClipAreaWritten()
    {
        // Called by DoRender and again by the destructor; the flag keeps the attribute stack from
        // being popped twice.
        if (FAreaDone)
            return;
        FAreaDone = true;
        // Brings back the polygon mode, culling, depth function, depth mask and depth range.
        // Colour mask and stencil are not among the pushed groups, so they are set by hand below.
        glPopAttrib();
        if (FRci.GLStates)
            FRci.GLStates->Enable(stDepthTest);
        else
            glEnable(GL_DEPTH_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Pixels pass where the stencil holds 1, and KEEP leaves the marks alone, so the model
        // cannot alter the window while it is drawn.
        glStencilFunc(GL_EQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    // Ends the first phase too if it was left early, since otherwise colour writing would stay off
    // for whatever is drawn next.
    ~TClipScope()
    {
        ClipAreaWritten();
        glDisable(GL_STENCIL_TEST);
        glPopMatrix();
    }
    // A copy would pop the matrix stack a second time.
    TClipScope(const TClipScope&) = delete;
    TClipScope& operator=(const TClipScope&) = delete;

private:
    // Held by reference, so the render context must outlive the scope.
    TRenderContextInfo& FRci;
    bool FAreaDone = false;
};
} // namespace

// Besides the base's arguments only the name is passed in; centre, size and view are filled later
// by setters, Assign or the XML loading.
TViewport_::TViewport_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, const QString& name_,
                       std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
                       TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                       const QString& Entityhandle)
    : TCAD_Entity(LW, LTS, Visi, Extr, ColIndex, LayerID, LinetypeID, 0.0, ParentEntityList_, EntityKind_,
                  Entityhandle)
    , FName(name_)
{}

// The matrix depends on the centre, the extents on centre, size and boundary. Both are only marked
// here, so several changes in a row cost little.
void TViewport_::GeometryChanged()
{
    MarkOCSDirty();
    MarkExtentsDirty();
}

void TViewport_::SetCenter(const TPoint3D& Value)
{
    FCenter = Value;
    GeometryChanged();
}

void TViewport_::SetWidth(double Value)
{
    FWidth = Value;
    GeometryChanged();
}

void TViewport_::SetHeight(double Value)
{
    FHeight = Value;
    GeometryChanged();
}

// The extents may come from the boundary entity, so a new handle makes them stale although the
// rectangle is the same.
void TViewport_::SetClipboundobjecthandle(const QString& Value)
{
    FClipboundobjecthandle = Value;
    GeometryChanged();
}

// Takes model points to window coordinates around the viewport's centre: the target moves to the
// origin, the view axes become x, y and z, the view centre moves to the origin, then come twist
// and scale. The viewport's own position is not part of it; the OCS matrix adds that.
Matrix TViewport_::GetViewMatrix() const
{
    using namespace CADUtilities;
    // The view looks along −ViewDir at the target: the direction becomes the view's z axis.
    Matrix rotation = IdentityMatrix;
    // A direction along z needs no rotation, and one without length has no axes to build, so both
    // keep the identity.
    if (!SamePoint(FViewDir, AxisZ3D) && Normalize(FViewDir) != NullPoint3D) {
        const TPoint3D z = Normalize(FViewDir);
        // The cross product with the world z axis keeps x horizontal, so world z points up in the
        // view. For the direction (1, 0, 0) this gives x = (0, 1, 0) and y = (0, 0, 1).
        TPoint3D x = Normalize(CrossProduct(AxisZ3D, z));
        // Straight from below the world x axis stays.
        if (x == NullPoint3D)
            x = AxisX3D;
        const TPoint3D y = Normalize(CrossProduct(z, x));
        // The three axes stand in the columns, so a row vector times this matrix yields its
        // coordinates along x, y and z.
        rotation.val[0] = {x.x, y.x, z.x, 0};
        rotation.val[1] = {x.y, y.y, z.y, 0};
        rotation.val[2] = {x.z, y.z, z.z, 0};
    }
    Matrix twist = IdentityMatrix;
    const double c = std::cos(FViewTwist), s = std::sin(FViewTwist);
    // The angle is in radians and turns the picture the opposite way: at a quarter turn c is 0 and
    // s is 1, and the row vector (1, 0) becomes (0, -1).
    twist.val[0] = {c, -s, 0, 0};
    twist.val[1] = {s, c, 0, 0};
    // Paper size per model size: a viewport 100 high with a view height of 50 gives 2, so a point
    // 10 from the view centre lands 20 from the window's centre. The zero case avoids a division;
    // RenderModelSpace does not draw with it.
    const double k = FViewHeight != 0.0 ? FHeight / FViewHeight : 0.0;
    Matrix scale = IdentityMatrix;
    scale.val[0][0] = scale.val[1][1] = scale.val[2][2] = k;

    // The factors apply from left to right. The view centre is measured in the rotated view's
    // axes, so its shift must follow the rotation and precede twist and scale.
    Matrix m = MultiplyMatrix(TranslationMatrix(-FViewTarget), rotation);
    m = MultiplyMatrix(m, TranslationMatrix({-FViewCenter.x, -FViewCenter.y, 0.0}));
    m = MultiplyMatrix(m, twist);
    return MultiplyMatrix(m, scale);
}

// Searches the object tree first and the paper spaces second. The result is null for an empty
// handle and also for one that no longer names an entity; drawing then falls back to the
// rectangle. As no pointer is stored, a deleted boundary leaves nothing dangling here.
TCAD_Entity* TViewport_::ClipBoundary() const
{
    const TCAD_Document* doc = Document();
    if (FClipboundobjecthandle.isEmpty() || !doc)
        return nullptr;
    if (doc->Floors)
        if (TCAD_Entity* found = doc->Floors->GetEntityByHandle(FClipboundobjecthandle, false))
            return found;
    return doc->PaperSpaces ? doc->PaperSpaces->GetEntityByHandle(FClipboundobjecthandle) : nullptr;
}

// Returns the boundary as an open ring of world points. A kind without a case, or an object whose
// class does not match its kind, gives an empty list.
TPointList TViewport_::BoundaryOutline(TCAD_Entity& Boundary)
{
    TPointList local;
    switch (Boundary.GetEntityKind()) {
    case ekCircle:
    case ekEllipse:
        if (const auto* circle = dynamic_cast<const TCircle_*>(&Boundary))
            local = circle->VirtualPoints();
        break;
    case ekLWPolyline:
        if (const auto* polyline = dynamic_cast<const TLWPolyline_*>(&Boundary))
            local.assign(polyline->VirtualPoints().begin(), polyline->VirtualPoints().end());
        break;
    case ek3DFace:
        if (const auto* face = dynamic_cast<const T3DFace_*>(&Boundary))
            local.assign(face->Corners().begin(), face->Corners().end());
        break;
    case ekSpline:
        if (auto* spline = dynamic_cast<TSpline_*>(&Boundary))
            local = spline->SplinePoints();
        break;
    default: break;
    }
    // The points above are in the boundary's own frame; without a matrix they are taken as world
    // points.
    const Matrix* ocs = Boundary.GetOCS_WCS();
    TPointList world;
    for (const TPoint3D& p : local) {
        const TPoint3D w = ocs ? CADUtilities::TransformPoint(p, *ocs) : p;
        // Repeated points (a triangle's fourth corner, a closed ring's last) add no edge.
        if (world.empty() || !SamePoint(world.back(), w))
            world.push_back(w);
    }
    // The closing point is dropped, because StencilClipArea appends its own. A face with the
    // corners a, b, c, c ends up with three points.
    if (world.size() > 1 && SamePoint(world.front(), world.back()))
        world.pop_back();
    return world;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TViewport_::Update_OCS_WCS_matrix()
{
    // A pure shift: the viewport's extrusion plays no part, so its rectangle stays parallel to the
    // world xy plane.
    OCSMatrix() = CADUtilities::TranslationMatrix(FCenter);
}

std::array<TPoint3D, 4> TViewport_::Corners() const
{
    // Counter-clockwise from the lower left: 10 by 4 gives (-5, -2), (5, -2), (5, 2), (-5, 2).
    // BuildList indexes into this order.
    const double w = FWidth / 2.0, h = FHeight / 2.0;
    return {TPoint3D{-w, -h, 0}, TPoint3D{w, -h, 0}, TPoint3D{w, h, 0}, TPoint3D{-w, h, 0}};
}

// Expects the first phase of TClipScope, with the viewport's OCS matrix already applied.
void TViewport_::StencilClipArea(TCAD_Entity* Boundary)
{
    if (!Boundary) {
        glBegin(GL_QUADS);
        for (const TPoint3D& p : Corners())
            glVertex3d(p.x, p.y, p.z);
        glEnd();
        return;
    }
    TPointList outline = BoundaryOutline(*Boundary);
    // Fewer than three points enclose nothing. The stencil then stays 0, so no part of the model
    // shows.
    if (outline.size() < 3)
        return;
    // The outline is in world coordinates while the current matrix already shifts by the centre;
    // without the subtraction the shift would count twice.
    for (TPoint3D& p : outline)
        p = p - FCenter;
    outline.push_back(outline.front());
    glColor4f(0, 0, 0, 1);
    TKonturlistcollection contours;
    contours.NewItem().AddList(outline);
    const TPoint3D n = OutlineNormal(outline);
    CADTessellation::FillContours(contours, n, false, false);
    // The same area again with the opposite normal. Pixels covered by both fills just get the
    // value 1 once more.
    CADTessellation::FillContours(contours, n * -1.0, false, false);
}

void TViewport_::RenderModelSpace(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    TCAD_Document* doc = Document();
    // Written as a negated comparison so that a NaN view height is refused along with zero and
    // negative ones.
    if (!doc || !doc->Floors || !(FViewHeight > 0.0))
        return;
    glPushMatrix();
    MultGLMatrix(GetViewMatrix());
    ++ModelSpaceDepth;
    // Undoes the counter and the matrix push even if rendering raises. A counter left above 0
    // would keep viewports from drawing for the rest of the run.
    struct TDepthGuard
    {
        ~TDepthGuard()
        {
            --ModelSpaceDepth;
            glPopMatrix();
        }
    } guard;
    doc->Floors->Render(rci, {sdLayer, {diAll}}, ParentDrawStates, rmAll);
}

void TViewport_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                          const TParentDrawStates& ParentDrawStates)
{
    // Returns before the outline as well, so such a viewport leaves nothing on the screen.
    if (FID == 1 || ModelSpaceDepth > 0)
        return;
    TCAD_Entity* boundary = ClipBoundary();
    {
        // The inner block ends the scope before the outline is drawn: stencil test and matrix must
        // be undone by then, as BuildList applies the OCS matrix itself.
        TClipScope clip(rci, GetOCS_WCS());
        StencilClipArea(boundary);
        // Has to stand between the two calls: earlier, the area could not be marked; later, the
        // model would write into the stencil and not into the picture.
        clip.ClipAreaWritten();
        RenderModelSpace(rci, ParentDrawStates);
    }
    // The outline in the viewport's own colour and line width, over the model.
    if (!boundary)
        TCAD_Entity::DoRender(rci, renderSelf, renderChildren, ParentDrawStates);
}

void TViewport_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{
    // Pushes its own frame, since the one from the clip scope is gone when the outline is drawn.
    glPushMatrix();
    if (const Matrix* ocs = GetOCS_WCS())
        MultGLMatrix(*ocs);
    const std::array<TPoint3D, 4> c = Corners();
    glBegin(GL_LINE_STRIP);
    // Starts at the upper left and returns to it, so five vertices give the four edges.
    for (const int k : {3, 2, 1, 0, 3})
        glVertex3d(c[k].x, c[k].y, c[k].z);
    glEnd();
    glPopMatrix();
}

// ---------------------------------------------------------------------------------------------
// Extents and picking

void TViewport_::CalcExtents()
{
    // A viewport as boundary would ask this one back.
    TCAD_Entity* boundary = ClipBoundary();
    // The extents are the boundary's if it can supply them. If it is missing, is a viewport or
    // reports failure, the rectangle below is used instead.
    if (boundary && boundary->GetEntityKind() != ekViewport) {
        TPoint3D emax = MaxExtent(), emin = MinExtent();
        if (boundary->max_min_extents(emax, emin)) {
            WidenExtents(emax);
            WidenExtents(emin);
            SetExtentsValid();
            return;
        }
    }
    // The corners are local, so they need the OCS matrix to become world points.
    const Matrix* ocs = GetOCS_WCS();
    for (const TPoint3D& p : Corners())
        WidenExtents(ocs ? CADUtilities::TransformPoint(p, *ocs) : p);
    SetExtentsValid();
}

// Offers the viewport itself as picked and adds no snap point of its corners.
void TViewport_::ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    if (CADSnapping::TouchesPickSquare(*this, P, FCI))
        Fangresult.EList.push_back(this);
}

bool TViewport_::IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    // Tests the rectangle even when another entity bounds the window, unlike IsInsideRect3D.
    return CADSnapping::PolygonTouchesRect(*this, Corners(), P1, P2, FCI);
}

bool TViewport_::IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI)
{
    if (FClipboundobjecthandle.isEmpty())
        return CADSnapping::PointsInsideRect(*this, Corners(), P1, P2, FCI);
    // A viewport as boundary would ask this one back.
    TCAD_Entity* boundary = ClipBoundary();
    // With a handle set, the answer is the boundary's alone; if the handle finds no entity, the
    // viewport counts as not inside.
    return boundary && boundary->GetEntityKind() != ekViewport && boundary->IsInsideRect3D(P1, P2, FCI);
}

void TViewport_::Move_(const TPoint3D& Relativ_dPoint)
{
    // Moves the window on the sheet only. The view fields stay, so it shows the same part of the
    // model at its new place.
    SetCenter(FCenter + Relativ_dPoint);
    TCAD_Entity::Move_(Relativ_dPoint);
}

// ---------------------------------------------------------------------------------------------
// Copies and XML

void TViewport_::Assign(const TPersistent& Source)
{
    // The base fields are copied first and from any source the base accepts; a source that is no
    // viewport adds nothing more.
    TCAD_Entity::Assign(Source);
    const auto* other = dynamic_cast<const TViewport_*>(&Source);
    if (!other || other == this)
        return;
    // Fields are copied directly, without the setters, so the single GeometryChanged at the end
    // covers them all. A new field needs a line here as well as in SaveFieldsToXML and
    // LoadFieldFromXML.
    FFrozenLayers = other->FFrozenLayers;
    FStackval = other->FStackval;
    FCenter = other->FCenter;
    FWidth = other->FWidth;
    FHeight = other->FHeight;
    FID = other->FID;
    FClipboundobjecthandle = other->FClipboundobjecthandle;
    FStatusflags = other->FStatusflags;
    FRendermode = other->FRendermode;
    FPlotstylesheetname = other->FPlotstylesheetname;
    FUCSVP = other->FUCSVP;
    FUCSIconAtUCSOrigin = other->FUCSIconAtUCSOrigin;
    FUCSOrg = other->FUCSOrg;
    FUCSXDir = other->FUCSXDir;
    FUCSYDir = other->FUCSYDir;
    FUCSOrthoViewType = other->FUCSOrthoViewType;
    FUCSElevation = other->FUCSElevation;
    FUCSObjectHandle = other->FUCSObjectHandle;
    FBaseUCSObjectHandle = other->FBaseUCSObjectHandle;
    FViewTarget = other->FViewTarget;
    FViewDir = other->FViewDir;
    FViewTwist = other->FViewTwist;
    FViewHeight = other->FViewHeight;
    FViewCenter = other->FViewCenter;
    FViewlenslength = other->FViewlenslength;
    FViewFrontClip = other->FViewFrontClip;
    FViewBackClip = other->FViewBackClip;
    FViewCircleZoom = other->FViewCircleZoom;
    FViewSnapDist = other->FViewSnapDist;
    FViewGridDist = other->FViewGridDist;
    FViewSnapAngle = other->FViewSnapAngle;
    FViewSnapBase = other->FViewSnapBase;
    FName = other->FName;
    GeometryChanged();
}

namespace {
// Byte values outside 0 .. 255 in a file fall back to 0.
std::uint8_t ReadByteNode(const QDomElement& node)
{
    const std::int32_t v = ReadIntNode(node, 0);
    // Tested before the cast, which would turn 300 into 44.
    return v >= 0 && v <= 255 ? static_cast<std::uint8_t>(v) : 0;
}

void WritePoint2DNode(const TPoint2D& p, QDomElement parent, const QString& name)
{
    // Shares the "point3d" element; the z of 0 is left out of the text, and ReadPoint2DNode
    // ignores one that is there.
    WritePoint3DNode({p.x, p.y, 0.0}, parent, name);
}

TPoint2D ReadPoint2DNode(const QDomElement& node)
{
    TPoint3D p;
    ReadPoint3DNode(node, p);
    return {p.x, p.y};
}

QString ReadStr(const QDomElement& node)
{
    // A missing or foreign node gives an empty string.
    QString value;
    ReadStrNode(node, QString(), value);
    return value;
}
} // namespace

void TViewport_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TCAD_Entity::SaveFieldsToXML(aEntityNode);
    // One element per frozen layer, in order.
    for (const QString& layer : FFrozenLayers)
        WriteStrNode(layer, aEntityNode, QStringLiteral("FFrozenLayers"));
    // From here on each field is written even when it is zero or empty, so loading also overwrites
    // values that a target already held.
    WriteIntNode(FStackval, aEntityNode, QStringLiteral("FStackval"));
    WritePoint3DNode(FCenter, aEntityNode, QStringLiteral("FCenter"));
    WriteFloatNode(aEntityNode, QStringLiteral("FWidth"), FWidth);
    WriteFloatNode(aEntityNode, QStringLiteral("FHeight"), FHeight);
    WriteIntNode(FID, aEntityNode, QStringLiteral("FID"));
    WriteStrNode(FClipboundobjecthandle, aEntityNode, QStringLiteral("FClipboundobjecthandle"));
    // The unsigned flags pass through a signed number: with the top bit alone set they are stored
    // as -2147483648, and the cast on loading restores the same bits.
    WriteIntNode(static_cast<std::int32_t>(FStatusflags), aEntityNode, QStringLiteral("FStatusflags"));
    WriteIntNode(FRendermode, aEntityNode, QStringLiteral("FRendermode"));
    WriteStrNode(FPlotstylesheetname, aEntityNode, QStringLiteral("FPlotstylesheetname"));
    WriteIntNode(FUCSVP, aEntityNode, QStringLiteral("FUCSVP"));
    WriteIntNode(FUCSIconAtUCSOrigin, aEntityNode, QStringLiteral("FUCSIconAtUCSOrigin"));
    WritePoint3DNode(FUCSOrg, aEntityNode, QStringLiteral("FUCSOrg"));
    WritePoint3DNode(FUCSXDir, aEntityNode, QStringLiteral("FUCSXDir"));
    WritePoint3DNode(FUCSYDir, aEntityNode, QStringLiteral("FUCSYDir"));
    WriteIntNode(FUCSOrthoViewType, aEntityNode, QStringLiteral("FUCSOrthoViewType"));
    WriteFloatNode(aEntityNode, QStringLiteral("FUCSElevation"), FUCSElevation);
    WriteStrNode(FUCSObjectHandle, aEntityNode, QStringLiteral("FUCSObjectHandle"));
    WriteStrNode(FBaseUCSObjectHandle, aEntityNode, QStringLiteral("FBaseUCSObjectHandle"));
    WritePoint3DNode(FViewTarget, aEntityNode, QStringLiteral("FViewTarget"));
    WritePoint3DNode(FViewDir, aEntityNode, QStringLiteral("FViewDir"));
    WriteFloatNode(aEntityNode, QStringLiteral("FViewTwist"), FViewTwist);
    WriteFloatNode(aEntityNode, QStringLiteral("FViewHeight"), FViewHeight);
    WritePoint2DNode(FViewCenter, aEntityNode, QStringLiteral("FViewCenter"));
    WriteFloatNode(aEntityNode, QStringLiteral("FViewlenslength"), FViewlenslength);
    WriteFloatNode(aEntityNode, QStringLiteral("FViewFrontClip"), FViewFrontClip);
    WriteFloatNode(aEntityNode, QStringLiteral("FViewBackClip"), FViewBackClip);
    WriteIntNode(FViewCircleZoom, aEntityNode, QStringLiteral("FViewCircleZoom"));
    WritePoint2DNode(FViewSnapDist, aEntityNode, QStringLiteral("FViewSnapDist"));
    WritePoint2DNode(FViewGridDist, aEntityNode, QStringLiteral("FViewGridDist"));
    WriteFloatNode(aEntityNode, QStringLiteral("FViewSnapAngle"), FViewSnapAngle);
    WritePoint2DNode(FViewSnapBase, aEntityNode, QStringLiteral("FViewSnapBase"));
    WriteStrNode(FName, aEntityNode, QStringLiteral("FName"));
}

// Handles one named element per call and writes straight into the field; matrix and extents are
// refreshed afterwards by XMLLoaded.
void TViewport_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    const auto point = [&aNode](TPoint3D& field) { ReadPoint3DNode(aNode, field); };
    // An unreadable number becomes 0.0, not the field's previous value.
    const auto real = [&aNode](double& field) { field = ReadFloatNode(aNode, 0.0); };
    // The one field that collects: each element adds a layer, so their order in the text is kept,
    // and layers already in the list stay. For the other fields a repeated element replaces the
    // earlier value.
    if (aName == QLatin1String("FFrozenLayers"))
        FFrozenLayers.append(ReadStr(aNode));
    else if (aName == QLatin1String("FStackval"))
        FStackval = ReadByteNode(aNode);
    else if (aName == QLatin1String("FCenter"))
        point(FCenter);
    else if (aName == QLatin1String("FWidth"))
        real(FWidth);
    else if (aName == QLatin1String("FHeight"))
        real(FHeight);
    else if (aName == QLatin1String("FID"))
        FID = ReadByteNode(aNode);
    else if (aName == QLatin1String("FClipboundobjecthandle"))
        FClipboundobjecthandle = ReadStr(aNode);
    else if (aName == QLatin1String("FStatusflags"))
        FStatusflags = static_cast<std::uint32_t>(ReadIntNode(aNode, 0));
    else if (aName == QLatin1String("FRendermode"))
        FRendermode = ReadByteNode(aNode);
    else if (aName == QLatin1String("FPlotstylesheetname"))
        FPlotstylesheetname = ReadStr(aNode);
    else if (aName == QLatin1String("FUCSVP"))
        FUCSVP = ReadByteNode(aNode);
    else if (aName == QLatin1String("FUCSIconAtUCSOrigin"))
        FUCSIconAtUCSOrigin = ReadByteNode(aNode);
    else if (aName == QLatin1String("FUCSOrg"))
        point(FUCSOrg);
    else if (aName == QLatin1String("FUCSXDir"))
        point(FUCSXDir);
    else if (aName == QLatin1String("FUCSYDir"))
        point(FUCSYDir);
    else if (aName == QLatin1String("FUCSOrthoViewType"))
        FUCSOrthoViewType = ReadByteNode(aNode);
    else if (aName == QLatin1String("FUCSElevation"))
        real(FUCSElevation);
    else if (aName == QLatin1String("FUCSObjectHandle"))
        FUCSObjectHandle = ReadStr(aNode);
    else if (aName == QLatin1String("FBaseUCSObjectHandle"))
        FBaseUCSObjectHandle = ReadStr(aNode);
    else if (aName == QLatin1String("FViewTarget"))
        point(FViewTarget);
    else if (aName == QLatin1String("FViewDir"))
        point(FViewDir);
    else if (aName == QLatin1String("FViewTwist"))
        real(FViewTwist);
    else if (aName == QLatin1String("FViewHeight"))
        real(FViewHeight);
    else if (aName == QLatin1String("FViewCenter"))
        FViewCenter = ReadPoint2DNode(aNode);
    else if (aName == QLatin1String("FViewlenslength"))
        real(FViewlenslength);
    else if (aName == QLatin1String("FViewFrontClip"))
        real(FViewFrontClip);
    else if (aName == QLatin1String("FViewBackClip"))
        real(FViewBackClip);
    else if (aName == QLatin1String("FViewCircleZoom"))
        FViewCircleZoom = ReadByteNode(aNode);
    else if (aName == QLatin1String("FViewSnapDist"))
        FViewSnapDist = ReadPoint2DNode(aNode);
    else if (aName == QLatin1String("FViewGridDist"))
        FViewGridDist = ReadPoint2DNode(aNode);
    else if (aName == QLatin1String("FViewSnapAngle"))
        real(FViewSnapAngle);
    else if (aName == QLatin1String("FViewSnapBase"))
        FViewSnapBase = ReadPoint2DNode(aNode);
    else if (aName == QLatin1String("FName"))
        FName = ReadStr(aNode);
    else
        TCAD_Entity::LoadFieldFromXML(aName, aNode);
}

void TViewport_::XMLLoaded()
{
    TCAD_Entity::XMLLoaded();
    // Comes after the fields are in, because loading them bypassed the setters and marked nothing.
    GeometryChanged();
}

TViewport_* TCAD_EntityList::AddViewport(double LineTypeScale_, std::uint8_t Visibility_,
                                         const TPoint3D& Extrusion_, const QString& name)
{
    // The visibility argument is inverted: 0 makes the entity visible, other values hide it.
    return CreateEntity<TViewport_>(ekViewport, 1, LineTypeScale_, Visibility_ == 0, Extrusion_, name);
}
