/*
 * Draws a plane and, on top of it, the shadows that one light throws from a caster or from the
 * whole document. DoRender guards against recursion and hands over to RenderSelfAndShadows, which
 * does nothing unless the eye is in front of the plane. It then limits drawing by scissor and
 * stencil, draws the plane, and has the casters drawn again through a matrix that flattens them
 * onto it. The order matters: the plane marks the stencil that the shadows consume. GL state, the
 * state cache and the context's fields are shared with the rest of the scene and are put back
 * afterwards.
 */
#include "CADShadowPlane.h"

#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLight.h"
#include "CADUtilitiesXML.h"
#include "GLProjection.h"
#include "GLSceneBuffer.h"
#include "UniCADObject.h"

#include <GL/gl.h>

#include <algorithm>
#include <utility>

using namespace CADUtilitiesXML;

namespace {
// A parallel light is taken as a point light this far out along its position.
constexpr double ParallelLightDistance = 1e10;

// The states of the cache the shadow pass changes, put back as they were.
class TStateSnapshot
{
public:
    // Reads every cached state, not only those the pass changes, so a new SetState call in the
    // pass needs no change here. A context without a cache makes both ends do nothing.
    explicit TStateSnapshot(TRenderContextInfo& rci)
        : FStates(rci.GLStates)
    {
        if (FStates)
            for (int s = 0; s < stGLStateCount; ++s)
                FEnabled[s] = FStates->IsEnabled(static_cast<TGLState>(s));
    }
    ~TStateSnapshot()
    {
        if (FStates)
            for (int s = 0; s < stGLStateCount; ++s)
                FStates->SetState(static_cast<TGLState>(s), FEnabled[s]);
    }
    TStateSnapshot(const TStateSnapshot&) = delete;
    TStateSnapshot& operator=(const TStateSnapshot&) = delete;

private:
    TGLStateCache* FStates;
    bool FEnabled[stGLStateCount] = {};
};

void SetState(TRenderContextInfo& rci, TGLState State, bool On)
{
    if (rci.GLStates)
        rci.GLStates->SetState(State, On);
}

// GL writes the matrix column by column, so here m[3][0..2] holds the translation and points
// multiply from the left as row vectors. The other matrix code in these methods relies on that
// layout.
TMatrix4d CurrentModelView()
{
    TMatrix4d m{};
    glGetDoublev(GL_MODELVIEW_MATRIX, &m[0][0]);
    return m;
}
} // namespace

TShadowPlane_::TShadowPlane_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                             double Angle_, const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID,
                             std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                             std::uint8_t EntityKind_, const QString& Entityhandle)
    : TPlane_(LW, LTS, Visi, Extr, Thickness_, Angle_, p, ColIndex, LayerID, LinetypeID, ParentEntityList_,
              EntityKind_, Entityhandle)
{}

// Null is a valid value: DrawCasters then draws all floors of the document as casters.
void TShadowPlane_::SetShadowingObject(TUniversalCADObject* Value)
{
    if (GetShadowingObject() == Value)
        return;
    FShadowingObject = Value;
    NotifyChange(this);
}

// With null the plane is still drawn, but without shadows.
void TShadowPlane_::SetShadowedLight(TLight_* Value)
{
    if (GetShadowedLight() == Value)
        return;
    FShadowedLight = Value;
    NotifyChange(this);
}

void TShadowPlane_::SetShadowOptions(TShadowPlaneOptions Value)
{
    if (FShadowOptions == Value)
        return;
    FShadowOptions = Value;
    NotifyChange(this);
}

TMatrix4d TShadowPlane_::ShadowMatrix(const TPoint3D& PlanePoint, const TPoint3D& PlaneNormal,
                                      const std::array<double, 4>& Light)
{
    // The fourth component makes plane · p zero for each point on the plane.
    const std::array<double, 4> plane{
        PlaneNormal.x, PlaneNormal.y, PlaneNormal.z,
        -(PlaneNormal.x * PlanePoint.x + PlaneNormal.y * PlanePoint.y + PlaneNormal.z * PlanePoint.z)};
    double dot = 0.0;
    for (int k = 0; k < 4; ++k)
        dot += plane[k] * Light[k];
    // p' = (plane · L) p − (plane · p) L: the point where the ray from the light through p meets the plane.
    TMatrix4d m{};
    // Example: plane z = 0 with normal (0, 0, 1) and light (0, 0, 10, 1) give dot = 10. The point
    // (1, 0, 5, 1) becomes 10·(1, 0, 5, 1) − 5·(0, 0, 10, 1) = (10, 0, 0, 5), which is (2, 0, 0)
    // after dividing by w. Points already on the plane keep their place.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = (r == c ? dot : 0.0) - plane[r] * Light[c];
    return m;
}

bool TShadowPlane_::SeenFromFront(const TPoint3D& Eye) const
{
    const TPoint3D d = Eye - GetP1();
    const TPoint3D& n = GetExtrusion();
    // Only the sign counts, so the normal need not have unit length. An eye lying exactly in the
    // plane does not count as in front.
    return d.x * n.x + d.y * n.y + d.z * n.z > 0.0;
}

void TShadowPlane_::DoRender(TRenderContextInfo& rci, bool renderSelf, bool /*renderChildren*/,
                             const TParentDrawStates& ParentDrawStates)
{
    // The casters may include this plane itself when the whole document is drawn. The flag ends
    // that nested call at once; without it the rendering would recurse without end.
    if (FRendering)
        return;
    // Flag, proxy mark and matrix come back also when drawing raises.
    class TGuard
    {
    public:
        TGuard(TShadowPlane_& Plane, TRenderContextInfo& Rci)
            : FPlane(Plane)
            , FRci(Rci)
            , FProxy(std::exchange(Rci.proxySubObject, true))
        {
            FPlane.FRendering = true;
            glPushMatrix();
        }
        ~TGuard()
        {
            glPopMatrix();
            FRci.proxySubObject = FProxy;
            FPlane.FRendering = false;
        }
        TGuard(const TGuard&) = delete;
        TGuard& operator=(const TGuard&) = delete;

    private:
        TShadowPlane_& FPlane;
        TRenderContextInfo& FRci;
        bool FProxy;
    };
    const TGuard guard(*this, rci);
    if (renderSelf)
        RenderSelfAndShadows(rci, ParentDrawStates);
}

void TShadowPlane_::RenderSelfAndShadows(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    // The eye in the plane's own coordinates: the origin of eye space taken back.
    const TMatrix4d modelView = CurrentModelView();
    TMatrix4d inverse;
    // Leaving here, or when seen from behind, happens before any state is changed, so nothing has
    // to be undone.
    if (!GLProjection::Invert(modelView, inverse) || inverse[3][3] == 0.0)
        return;
    // Row 3 of the inverse is the image of the eye-space origin (0, 0, 0, 1). A view that only
    // shifts by (0, 0, -10) gives the eye (0, 0, 10).
    const TPoint3D eye{inverse[3][0] / inverse[3][3], inverse[3][1] / inverse[3][3],
                       inverse[3][2] / inverse[3][3]};
    if (!SeenFromFront(eye))
        return;

    // Its destructor runs after glPopAttrib. The cache knows nothing of that pop, so its own
    // values are written back separately to bring both into agreement again.
    const TStateSnapshot states(rci);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                 | GL_SCISSOR_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    const TVector4f& camera = rci.cameraPosition;
    // Set before the stencil is cleared, because glClear respects the scissor and then touches
    // only that rectangle. A camera position of exactly (0, 0, 0) skips the scissor.
    if (FShadowOptions.Contains(spoScissor) && (camera[0] != 0.0f || camera[1] != 0.0f || camera[2] != 0.0f))
        SetScissor(rci);
    if (FShadowOptions.Contains(spoUseStencil)) {
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 1);
        // Replacing in all three cases marks each pixel the plane covers with 1, even where
        // something nearer hides it.
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    }
    DrawPlane(rci, ParentDrawStates);
    // Set only after the plane is drawn, so spoIgnoreZ affects the shadows and not the plane
    // itself.
    SetState(rci, stDepthTest, !FShadowOptions.Contains(spoIgnoreZ));
    if (TLight_* light = GetShadowedLight())
        DrawShadows(rci, ParentDrawStates, *light, modelView, inverse);
    glPopAttrib();
}

// Limits drawing to the plane's screen rectangle, grown by one pixel on each side and clamped to
// the viewport. A null rectangle leaves a scissor of size zero, which lets nothing through.
void TShadowPlane_::SetScissor(TRenderContextInfo& rci)
{
    const int width = rci.viewPortSize.cx, height = rci.viewPortSize.cy;
    const QRect r = ScreenRect(rci);
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!r.isNull()) {
        left = std::clamp(r.left() - 1, 0, width);
        top = std::clamp(r.top() - 1, 0, height);
        right = std::clamp(r.right() + 1, 0, width);
        bottom = std::clamp(r.bottom() + 1, 0, height);
        // An inverted or empty rectangle is collapsed to zero, since glScissor rejects negative
        // sizes.
        if (right <= left || bottom <= top)
            left = top = right = bottom = 0;
    }
    // The rectangle counts y from the top, GL from the bottom.
    glScissor(left, height - bottom, right - left, bottom - top);
    glEnable(GL_SCISSOR_TEST);
}

void TShadowPlane_::DrawPlane(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    if (FShadowOptions.Contains(spoTransparent)) {
        // The plane only marks the stencil.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // The colour and depth masks do not affect stencil writes, so the marks are still set.
        // Both masks must be open again before the shadows are drawn.
        glDepthMask(GL_FALSE);
        BuildList(rci, ParentDrawStates);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        return;
    }
    // The qualified call goes straight to the base class; through the virtual method the
    // FRendering flag would stop it.
    TPlane_::DoRender(rci, true, false, ParentDrawStates);
}

void TShadowPlane_::DrawShadows(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates,
                                TLight_& Light, const TMatrix4d& ModelView, const TMatrix4d& Inverse)
{
    const TPoint3D& l = Light.GetP1();
    // A parallel light at (1, 2, 3) is moved to (1e10, 2e10, 3e10), so its rays run practically
    // parallel along the line from the origin through its position.
    const double scale = Light.GetLightStyle() == lsParallel ? ParallelLightDistance : 1.0;
    const TMatrix4d shadow =
        ShadowMatrix(GetP1(), GetExtrusion(), {l.x * scale, l.y * scale, l.z * scale, 1.0});

    glPushMatrix();
    // Multiplied onto the current matrix, so vertices are flattened in the plane's coordinates
    // first and only then taken to eye space.
    glMultMatrixd(&shadow[0][0]);
    // Whatever reads the buffer's view while the casters draw sees the world through the shadow.
    const bool pushed = rci.buffer != nullptr;
    if (pushed) {
        using GLProjection::Multiply;
        // Read from left to right: world to eye, back to the plane's coordinates, flattened, and
        // to eye space again. glMultMatrixd changes only GL's own stack, so the buffer needs its
        // matching view separately.
        const TMatrix4d view = GLProjection::ToDouble(rci.buffer->ViewMatrix());
        rci.buffer->PushViewMatrix(
            GLProjection::ToSingle(Multiply(Multiply(Multiply(view, Inverse), shadow), ModelView)));
    }

    // Flattening can reverse the winding of a triangle, so culling would tear holes into the
    // shadow.
    SetState(rci, stCullFace, false);
    SetState(rci, stNormalize, true);
    // The shadow lies exactly in the plane; the negative offset pulls it slightly towards the
    // viewer so that the two do not flicker in the depth test.
    glPolygonOffset(-1.0f, -1.0f);
    SetState(rci, stPolygonOffsetFill, true);
    // Casters must not apply their own materials, or these would replace the single shadow colour
    // set below.
    const bool ignoreMaterials = std::exchange(rci.ignoreMaterials, true);
    SetState(rci, stTexture2D, false);
    SetState(rci, stLighting, false);
    glDisable(GL_FOG);
    glColor4fv(FShadowColor.data());
    if (FShadowOptions.Contains(spoUseStencil)) {
        // Each shadow pixel once: drawing it clears its mark.
        SetState(rci, stBlend, true);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Shadows appear only where the plane left a 1, so they end at its edge. Overlapping
        // casters do not darken twice: at alpha 0.5 a doubly covered pixel stays at half instead
        // of three quarters. A fragment that fails the depth test keeps the mark for a later one.
        glStencilFunc(GL_EQUAL, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    } else {
        // Without the stencil, overlaps would blend repeatedly, so the shadow is drawn opaque.
        SetState(rci, stBlend, false);
    }

    // Both callbacks run with the shadow matrix and the shadow states in force.
    if (OnBeginRenderingShadows)
        OnBeginRenderingShadows(this);
    DrawCasters(rci, ParentDrawStates);
    if (OnEndRenderingShadows)
        OnEndRenderingShadows(this);

    rci.ignoreMaterials = ignoreMaterials;
    if (pushed)
        rci.buffer->PopViewMatrix();
    glPopMatrix();
}

// A set caster contributes its child objects and its own entities, and nothing else is drawn.
// Without one, every floor of the document casts.
void TShadowPlane_::DrawCasters(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    const TDrawOptions options{sdLayer, {diAll}};
    if (TUniversalCADObject* caster = GetShadowingObject()) {
        if (caster->HasObjectChilds())
            caster->GetChildList()->Render(rci, options, ParentDrawStates, rmAll);
        if (TCAD_EntityList* entities = caster->GetEntities(); entities && entities->Count() > 0)
            entities->Render_Primitives(rci, sdLayer, ParentDrawStates, rmAll);
        return;
    }
    if (TCAD_Document* doc = Document())
        doc->Floors->Render(rci, options, ParentDrawStates, rmAll);
}

// The copy refers to the same light and caster as the source; neither is duplicated. The callbacks
// are taken over as well.
void TShadowPlane_::Assign(const TPersistent& Source)
{
    TPlane_::Assign(Source);
    if (const auto* plane = dynamic_cast<const TShadowPlane_*>(&Source)) {
        FShadowingObject = plane->FShadowingObject;
        FShadowedLight = plane->FShadowedLight;
        FShadowColor = plane->FShadowColor;
        FShadowOptions = plane->FShadowOptions;
        OnBeginRenderingShadows = plane->OnBeginRenderingShadows;
        OnEndRenderingShadows = plane->OnEndRenderingShadows;
    }
}

namespace {
// The index is the colour component, in the order red, green, blue, alpha. Saving and loading
// share these names, so changing one makes that component unreadable in existing files.
const char* const ShadowColorNames[] = {"FShadowColorR", "FShadowColorG", "FShadowColorB", "FShadowColorA"};
} // namespace

void TShadowPlane_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TPlane_::SaveFieldsToXML(aEntityNode);
    // Light and caster are references into the running scene: the stored form keeps values only.
    for (int k = 0; k < 4; ++k)
        WriteFloatNode(aEntityNode, QLatin1String(ShadowColorNames[k]), FShadowColor[k]);
    WriteIntNode(static_cast<std::int32_t>(FShadowOptions.Bits()), aEntityNode,
                 QStringLiteral("FShadowOptions"));
}

void TShadowPlane_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    for (int k = 0; k < 4; ++k) {
        if (aName == QLatin1String(ShadowColorNames[k])) {
            FShadowColor[k] = static_cast<float>(ReadFloatNode(aNode, FShadowColor[k]));
            return;
        }
    }
    if (aName == QLatin1String("FShadowOptions")) {
        const std::int32_t bits = ReadIntNode(aNode, static_cast<std::int32_t>(FShadowOptions.Bits()));
        // Rebuilt from the known options one by one, so unknown bits in the stored number are
        // dropped. This relies on each option's bit being its enum position, which makes
        // reordering the enum change the meaning of stored files.
        FShadowOptions = {};
        for (const TShadowPlaneOption option : {spoUseStencil, spoScissor, spoTransparent, spoIgnoreZ})
            if (bits & (1 << option))
                FShadowOptions.Include(option);
        return;
    }
    TPlane_::LoadFieldFromXML(aName, aNode);
}

TShadowPlane_* TCAD_EntityList::AddShadowPlane(std::uint8_t LW, double LineTypeScale_,
                                               std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                                               double Thickness_, double Angle_, const TPoint3D& P1_)
{
    // Visibility_ 0 means visible. Light and caster are not arguments; set them afterwards with
    // SetShadowedLight and SetShadowingObject.
    return CreateEntity<TShadowPlane_>(ekShadowPlane, LW, LineTypeScale_, Visibility_ == 0, Extrusion_,
                                       Thickness_, Angle_, P1_);
}
