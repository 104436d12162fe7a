// The drawing side of the entity base: colour and material resolution, the render pass with its
// material passes, extruded walls and the private brush texture.
#include "CADEntity.h"

#include "ACADColors.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADFang.h"
#include "CADGeometryCapture.h"
#include "CADLtypePattern.h"
#include "CADMatrices.h"
#include "GLMaterialLibrary.h"
#include "GLRenderContextInfo.h"
#include "TbxResXPlorer.h"

#include <QFileInfo>
#include <QImage>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// No blend colour.
constexpr TColor NoBlendColor = 0x1FFFFFFF;
// A material that asks for more passes than this is drawn no more.
constexpr int MaxMaterialPasses = 16;

// Looks up a colour by index for any integer: the index is clamped to 0..256, so -2 reads entry 0
// and 300 reads entry 256, and neither reaches beyond the table.
TColor TableColor(int index)
{
    return ACADColorTable[static_cast<std::size_t>(std::clamp(index, 0, 256))];
}
} // namespace

int TCAD_Entity::GetPolygonMode() const
{
    const TCAD_Document* doc = Document();
    // Any fill mode but 0 fills, and without a document the entity is drawn as outlines.
    return doc && doc->Globals->Fillmode != 0 ? GL_FILL : GL_LINE;
}

// ---------------------------------------------------------------------------------------------
// Colour resolution

int TCAD_Entity::ResolveColor(bool& Lighting)
{
    // The result is an index into the document's colour library, or -2 for "no override", on which
    // ApplyMaterial falls back to a library material or the entity's own colour object. Lighting
    // is in and out: it may be switched off here but is never switched on.
    TCAD_Document* doc = Document();
    if (!doc || !FParentEntityList)
        return -2;
    const TCAD_EntityList& list = *FParentEntityList;
    TTbxCADColors& cache = doc->ColorLibrary();
    const bool inBlock = list.ListType() == eltBlock;
    // Stricter than GetPolygonMode: only fill mode 1 brings the material in, so with mode 2 the
    // faces are filled but the colour comes from the table.
    const bool materialFill = FMaterialInfo.LibMaterial && doc->Globals->Fillmode == 1;

    // Resolves the two indirect indices, 256 (by layer) and 0 (by block). An explicit colour such
    // as 5 gives -2, since the entity's own colour object already shows it.
    const auto byLayerOrBlock = [&](bool byBlockOutsideIsWhite) {
        if (FColIndex == 256) {
            // A layer that is missing gives the colour of layer "0".
            const TCAD_Layer* layer = doc->Layers->GetLayer_ByID(FLayerID);
            return layer ? static_cast<int>(layer->GetColIndex()) : 7;
        }
        // Within a block, index 0 takes the colour the block's list carries, whatever the flag
        // says; the flag matters for index 0 outside blocks only, where it chooses between 7 and
        // -2.
        if (FColIndex == 0 && inBlock)
            return static_cast<int>(list.BlockColInx());
        if (FColIndex == 0 && byBlockOutsideIsWhite)
            return 7;
        return -2;
    };
    // The colour that a blend starts from: the material's emission where the material is shown,
    // else the table colour of the entity's index.
    const auto ownColor = [&]() -> TColor {
        if (materialFill)
            return ConvertColorVector(FMaterialInfo.LibMaterial->Material.FrontProperties.Emission);
        return TableColor(FColIndex);
    };
    const TCAD_Fang& fang = *doc->Fang;
    // Mixes the entity's colour with a marking colour and files the mix in the document's library,
    // so the answer is an index like the plain ones and ApplyMaterial needs no separate path for
    // it.
    const auto blend = [&](int tableIndex) {
        return cache.AddOrGetColor(
            TTbxCADColors::BlendColors(ownColor(), TableColor(tableIndex), fang.SelectionColorBlendIntensity),
            false);
    };
    // Blends only where a texture would otherwise be hidden by the mark; an entity without an
    // enabled texture takes the plain marking colour.
    const auto blendOrPlain = [&](int tableIndex) {
        const bool textured =
            FMaterialInfo.LibMaterial && FMaterialInfo.LibMaterial->Material.Texture.Enabled();
        return textured ? blend(tableIndex) : tableIndex;
    };

    // The style belongs to the list, not to the entity, so the list must have set it for this
    // entity before the colour is resolved.
    const TSelectDrawStyle style = list.DrawStyle();
    int result = -2;
    switch (fang.GetFangStyle()) {
    case fsFangBold: result = byLayerOrBlock(false); break;
    case fsRedAndGrey:
        switch (style) {
        case sdLayer: result = byLayerOrBlock(true); break;
        case sdSelected: result = fang.SelectionColor; break;
        case sdHighlighted: result = fang.HighlightColor; break;
        default: result = fang.NotSelectionColor; break;
        }
        // The marking colours are shown flat, so that light and shade do not alter them; entities
        // in the layer style keep their lighting.
        if (style != sdLayer)
            Lighting = false;
        break;
    case fsBlinking: result = -2; break;
    case fsRed_and_Bold:
    case fsBlendedAndBold:
    case fsBlendedAndBold_OnlyBlendTextures: {
        const TCADFang_Style fs = fang.GetFangStyle();
        const auto marked = [&](int tableIndex) {
            if (fs == fsRed_and_Bold)
                return tableIndex;
            return fs == fsBlendedAndBold ? blend(tableIndex) : blendOrPlain(tableIndex);
        };
        switch (style) {
        case sdSelected: result = marked(fang.SelectionColor); break;
        case sdHighlighted: result = marked(fang.HighlightColor); break;
        // Unmarked entities are left alone here, while fsRedAndGrey gives them its
        // NotSelectionColor.
        case sdNone: result = -2; break;
        default: result = byLayerOrBlock(false); break;
        }
        break;
    }
    }

    // The list's own blend comes last and works on whatever was resolved above. It replaces -2 by
    // a real index too, so an entity with an explicit colour is tinted as well.
    if (list.BlendIntensity() > 0 && list.BlendColor() != NoBlendColor) {
        TColor color = ownColor();
        if (result != -2) {
            // The resolved index may name a mixed colour that is not in the fixed table, so its
            // value is read from the library. BeginUse and EndUse have to stay paired around the
            // read.
            TTbxCADColor& used = cache.BeginUse(result);
            color = used.FrontProperties().Emission().GetAsWinColor();
            cache.EndUse(used);
        }
        result = cache.AddOrGetColor(
            TTbxCADColors::BlendColors(color, list.BlendColor(), list.BlendIntensity()), false);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Materials

void TCAD_Entity::ApplyColorObject(TRenderContextInfo& rci, TTbxCADColor* Color, bool Lighting) const
{
    if (!Color || !rci.GLStates)
        return;
    // Lit colours go through the face properties' own Apply; the flat case below sets GL's
    // material colours directly.
    if (Lighting) {
        Color->FrontProperties().Apply(rci, cmFront);
        Color->BackProperties().Apply(rci, cmBack);
        return;
    }
    // Unlit: the emission alone shows, as a flat colour.
    const TGLTbxFaceProperties& front = Color->FrontProperties();
    // Only the colour is taken out, not the alpha: with lighting on, GL takes a vertex's alpha
    // from the diffuse material, so a transparent front face would turn opaque without it.
    const auto blackWithAlphaOf = [](const TGLTbxColor& c) {
        return TVector4f{0.0f, 0.0f, 0.0f, c.GetAlpha()};
    };
    rci.GLStates->SetGLMaterialColors(cmFront, front.Emission().GetColor(), blackWithAlphaOf(front.Ambient()),
                                      blackWithAlphaOf(front.Diffuse()), blackWithAlphaOf(front.Specular()),
                                      front.GetShininess());
    const TGLTbxFaceProperties& back = Color->BackProperties();
    rci.GLStates->SetGLMaterialColors(cmBack, back.Emission().GetColor(), clrBlack, clrBlack, clrBlack,
                                      back.GetShininess());
}

// Sets the colour or material for one entity and records in FAppliedMaterial which library
// material was applied, for UnApplyMaterial to undo. RenderWithState calls the two around the
// drawing.
void TCAD_Entity::ApplyMaterial(TRenderContextInfo& rci)
{
    // Reset before the early return, so no record of an earlier draw is left standing.
    FAppliedMaterial = amNone;
    if (rci.ignoreMaterials)
        return;
    bool lighting = !FEntityOptions.Contains(eoNoLightning);
    // May clear lighting, so the flag must be used after this call and not read from the options
    // again.
    FResolvedIndex = ResolveColor(lighting);
    TCAD_Document* doc = Document();

    // No override: a block's material comes first, then the entity's own, and the entity's colour
    // object only if there is neither.
    if (FResolvedIndex == -2) {
        const TGLLibMaterial* blockMaterial = FParentEntityList && FParentEntityList->ListType() == eltBlock
                                                  ? FParentEntityList->BlockMaterialInfo().LibMaterial
                                                  : nullptr;
        if (blockMaterial) {
            FParentEntityList->BlockMaterialInfo().LibMaterial->Apply(rci);
            FAppliedMaterial = amBlock;
        } else if (FMaterialInfo.LibMaterial) {
            FMaterialInfo.LibMaterial->Apply(rci);
            FAppliedMaterial = amOwn;
        } else {
            ApplyColorObject(rci, FEntityGLColor, lighting);
        }
        return;
    }

    // The document needs no test here: ResolveColor answers -2 without a document or a parent
    // list, and that case has returned above.
    TTbxCADColors& cache = doc->ColorLibrary();
    TTbxCADColor& color = cache.BeginUse(FResolvedIndex);
    // The library's colour is in use until EndUse, which therefore runs on both ways out, after an
    // exception as well as after normal drawing setup.
    try {
        if (FMaterialInfo.LibMaterial && doc->Globals->Fillmode == 1) {
            TGLMaterial& material = FMaterialInfo.LibMaterial->Material;
            if (!rci.ignoreBlending && rci.GLStates) {
                // Additive blending adds the source to what is there (GL_ONE); the other blended
                // modes weigh the background by one minus alpha. Opaque materials switch both
                // states off, in case an earlier draw left them on.
                const bool blended = material.BlendingMode != bmOpaque;
                rci.GLStates->SetState(stBlend, blended);
                rci.GLStates->SetState(stAlphaTest, blended);
                if (blended)
                    glBlendFunc(GL_SRC_ALPHA,
                                material.BlendingMode == bmAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            }
            TGLTbxFaceProperties& front = color.FrontProperties();
            // The resolved colour keeps its red, green and blue and takes the material's alpha:
            // (1, 0, 0, 1) with a material alpha of 0.5 becomes (1, 0, 0, 0.5). A marked glass
            // pane thus stays transparent.
            front.Ambient().Initialize({front.Ambient().GetRed(), front.Ambient().GetGreen(),
                                        front.Ambient().GetBlue(), material.FrontProperties.Ambient[3]});
            front.Diffuse().Initialize({front.Diffuse().GetRed(), front.Diffuse().GetGreen(),
                                        front.Diffuse().GetBlue(), material.FrontProperties.Diffuse[3]});
            front.Emission().Initialize({front.Emission().GetRed(), front.Emission().GetGreen(),
                                         front.Emission().GetBlue(), material.FrontProperties.Emission[3]});
            front.Specular().Initialize({front.Specular().GetRed(), front.Specular().GetGreen(),
                                         front.Specular().GetBlue(), material.FrontProperties.Specular[3]});
            // The material itself is needed under the resolved colour only where that colour is a
            // blend; the plain marking styles show the colour alone unless the list blends.
            const TCADFang_Style fs = doc->Fang->GetFangStyle();
            if (FParentEntityList->Blends() || fs == fsBlendedAndBold
                || fs == fsBlendedAndBold_OnlyBlendTextures) {
                // Applied before the colour object, so that the resolved colours are set last and
                // not overwritten by the material's own.
                FMaterialInfo.LibMaterial->Apply(rci);
                FAppliedMaterial = amOwn;
            }
        }
        ApplyColorObject(rci, &color, lighting);
    } catch (...) {
        cache.EndUse(color);
        throw;
    }
    cache.EndUse(color);
}

// Gathers what decides the entity's GL state, so that neighbours with equal keys can be drawn as
// one run. An input added to ApplyMaterial or ApplyLineWidth that differs between entities must be
// added here too, or a run would draw some of them in the wrong state.
TRenderStateKey TCAD_Entity::RenderStateKey(const TParentDrawStates& ParentDrawStates)
{
    // The inputs of ApplyMaterial, ApplyLineWidth and the polygon mode that are the entity's own;
    // those of the list and the document are the same for all its entities.
    TRenderStateKey key;
    key.PolygonMode = GetPolygonMode();
    // Set before the next line, which passes it by reference: the key then holds the lighting
    // after marking, not just the entity's option.
    key.Lighting = !FEntityOptions.Contains(eoNoLightning);
    key.ColorIndex = ResolveColor(key.Lighting);
    // The same choice as in ApplyLineWidth, but without its minimum of 1.
    key.LineWidth = FParentEntityList
                        ? FParentEntityList->GetEntityLineWidth(*this, ParentDrawStates.ParentChoosed)
                        : FLineWidth;
    key.Material = FMaterialInfo.LibMaterial;
    key.Color = FEntityGLColor;
    if (const TCAD_Document* doc = Document()) {
        key.FillMode = doc->Globals->Fillmode;
        key.SplineFrame = doc->Globals->SPLFrame;
    }
    return key;
}

// Decides whether the geometry may be captured into a run. Dashed entities are left out: they draw
// through a pattern list of their own, which is built on demand.
bool TCAD_Entity::Batchable() const
{
    const TGLObjectStyles style = GetObjectStyle();
    return StaticGeometry() && style.Contains(osDirectDraw) && !style.Contains(osIgnoreDepthBuffer)
           && !DashedLType();
}

// Undoes what ApplyMaterial recorded and tells whether the material wants another pass. An entity
// drawn with a colour object alone has nothing to undo and answers false, so its body is drawn
// once.
bool TCAD_Entity::UnApplyMaterial(TRenderContextInfo& rci)
{
    if (rci.ignoreMaterials)
        return false;
    const TAppliedMaterial applied = std::exchange(FAppliedMaterial, amNone);
    if (applied == amBlock)
        return FParentEntityList->BlockMaterialInfo().LibMaterial->UnApply(rci);
    if (applied == amOwn)
        return FMaterialInfo.LibMaterial->UnApply(rci);
    return false;
}

void TCAD_Entity::ApplyLineWidth(TRenderContextInfo& /*rci*/, const TParentDrawStates& ParentDrawStates)
{
    const int width = FParentEntityList
                          ? FParentEntityList->GetEntityLineWidth(*this, ParentDrawStates.ParentChoosed)
                          : FLineWidth;
    // GL rejects a width of 0 or less with an error and would keep the previous entity's width,
    // hence the minimum of 1.
    glLineWidth(static_cast<GLfloat>(std::max(width, 1)));
}

// Wraps the base class's rendering in the entity's state; the parent's draw states go to both,
// since the line width depends on them.
void TCAD_Entity::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                           const TParentDrawStates& ParentDrawStates)
{
    RenderWithState(rci, ParentDrawStates,
                    [&] { TGLTbxSceneObject::DoRender(rci, renderSelf, renderChildren, ParentDrawStates); });
}

// Body holds only the drawing, so the same state setup can serve different ways of drawing. The
// order is fixed: polygon mode, material, line width, body, then the undoing.
void TCAD_Entity::RenderWithState(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates,
                                  const std::function<void()>& Body)
{
    glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(GetPolygonMode()));
    ApplyMaterial(rci);
    // Saves the line state alone, so the width is restored afterwards. The polygon mode set above
    // is not covered and stays until the next entity sets its own.
    glPushAttrib(GL_LINE_BIT);
    ApplyLineWidth(rci, ParentDrawStates);
    int passes = 0;
    // The test stands at the end, so the body is drawn once even when materials are ignored and
    // there is nothing to undo.
    do {
        Body();
    } while (UnApplyMaterial(rci) && ++passes < MaxMaterialPasses);
    glPopAttrib();
    // Without materials nothing here blended: a pass that blends itself (shadows) keeps it on.
    if (rci.GLStates && !rci.ignoreMaterials) {
        rci.GLStates->Disable(stBlend);
        rci.GLStates->Disable(stAlphaTest);
    }
}

// ---------------------------------------------------------------------------------------------
// Dashed linetypes

const TCAD_LType* TCAD_Entity::DashedLType() const
{
    // The entities of a linetype pattern are never dashed themselves; without this test, drawing a
    // pattern could ask for a pattern again without end.
    if (!FParentEntityList || FParentEntityList->ListType() == eltLinetype)
        return nullptr;
    const TCAD_LType* ltype = FParentEntityList->GetEntityLType(*this);
    // A linetype with Flag73 at 0 counts as solid and answers null, just like no linetype.
    return ltype && ltype->Linestyle.Flag73 > 0 ? ltype : nullptr;
}

void TCAD_Entity::RenderLineTypeEntityList(const TCAD_LType& LType, TRenderContextInfo& rci,
                                           bool ParentChoosed)
{
    // The pattern is expanded at the first draw and then reused, so LType is read only while the
    // list is missing. A change to the geometry or the linetype shows only after FLTypeElist has
    // been dropped.
    if (!FLTypeElist) {
        TCAD_EntityList& pattern = PrepareLTypeElist();
        pattern.BeginWrite();
        CADLtype::ExpandLinetypePattern(this, LType, &pattern);
        const bool lighting = !FEntityOptions.Contains(eoNoLightning);
        // The pattern's members are entities with options of their own, so the lighting choice is
        // copied to each; otherwise an unlit entity would get lit dashes.
        for (const auto& member : pattern)
            member->EnableLightning(lighting);
        pattern.EndWrite();
    }
    // Passing on the parent list's style lets the dashes show the same marking as the entity they
    // belong to.
    const TSelectDrawStyle style = FParentEntityList ? FParentEntityList->DrawStyle() : sdLayer;
    FLTypeElist->Render_Primitives(rci, style, {ParentChoosed || GetChoosed()}, rmAll);
}

// ---------------------------------------------------------------------------------------------
// Extruded walls

TPoint3D TCAD_Entity::SegmentNormal(const TPoint3D& P1, const TPoint3D& P2) const
{
    // The normal lies in the XY plane, to the right of the way from P1 to P2: from (0, 0) to (1,
    // 0) it is (0, -1, 0). Z is ignored, and a negative thickness turns the normal round.
    const TPoint3D n = CADUtilities::Normalize({P2.y - P1.y, P1.x - P2.x, 0.0});
    return FThickness < 0.0 ? -n : n;
}

namespace {
using CADDraw::Normal;
using CADDraw::Vertex;

// Object-linear texture coordinates in the plane of a wall: s along the wall normal's OCS X axis,
// t along its Y axis.
class TWallTexture
{
public:
    // Texture generation is on for as long as the object lives. Create it before Begin and let it
    // go after End, because GL takes no such calls between glBegin and glEnd.
    TWallTexture(bool on, const TPoint3D& normal)
        : FOn(on)
    {
        if (!FOn)
            return;
        const Matrix ocs = CADUtilities::OcsToWcsMatrix(normal);
        CADDraw::TexGenMode(GL_S, GL_OBJECT_LINEAR);
        CADDraw::TexGenMode(GL_T, GL_OBJECT_LINEAR);
        // The first two rows of the matrix serve as the wall's axes. The last term is 0, so the
        // texture is anchored at the origin and runs on without a jump across neighbouring walls
        // in one plane.
        CADDraw::TexGenPlane(GL_S, GL_OBJECT_PLANE, {ocs.val[0][0], ocs.val[0][1], ocs.val[0][2], 0.0});
        CADDraw::TexGenPlane(GL_T, GL_OBJECT_PLANE, {ocs.val[1][0], ocs.val[1][1], ocs.val[1][2], 0.0});
        CADDraw::TexGen(true);
    }
    ~TWallTexture()
    {
        if (FOn)
            CADDraw::TexGen(false);
    }
    // Not copyable: the copy's destructor would switch texture generation off while the original
    // still needs it.
    TWallTexture(const TWallTexture&) = delete;
    TWallTexture& operator=(const TWallTexture&) = delete;

private:
    bool FOn;
};
} // namespace

// Draws one segment's wall as a strip of two triangles, and a second strip facing the other way if
// both sides are wanted.
void TCAD_Entity::RenderExtrudedSegment(const TPoint3D& P1, const TPoint3D& P2, bool BothSides)
{
    const TPoint3D up{0.0, 0.0, FThickness};
    TPoint3D bottom1 = P1, bottom2 = P2, top1 = P1 + up, top2 = P2 + up;
    TPoint3D normal = CADUtilities::Normalize(CADUtilities::CrossProduct(P2 - P1, top1 - P1));
    // With a negative thickness the top lies below the bottom and the cross product points the
    // other way. Swapping the edges and turning the normal gives the same facing: from (0, 0, 0)
    // to (1, 0, 0) the normal is (0, -1, 0) for thickness 2 and for -2.
    if (FThickness < 0.0) {
        std::swap(bottom1, top1);
        std::swap(bottom2, top2);
        normal = -normal;
    }
    const TWallTexture texture(!FPrivateBrush.isEmpty() && GetPolygonMode() == GL_FILL, normal);
    CADDraw::Begin(GL_TRIANGLE_STRIP);
    Normal(normal);
    Vertex(bottom1);
    Vertex(bottom2);
    Vertex(top1);
    Vertex(top2);
    CADDraw::End();
    if (!BothSides)
        return;
    CADDraw::Begin(GL_TRIANGLE_STRIP);
    Normal(-normal);
    // Each pair is given in reverse, so the winding turns along with the normal and face culling
    // and two-sided lighting treat this strip as a front face of its own.
    Vertex(bottom2);
    Vertex(bottom1);
    Vertex(top2);
    Vertex(top1);
    CADDraw::End();
}

void TCAD_Entity::RenderExtrudedSegmentStacks(const TPoint3D& P1, const TPoint3D& P2, double /*TexParam1*/,
                                              double /*TexParam2*/, bool Swap)
{
    // Swapping the ends turns the normal and the winding together, so the wall faces the other
    // side and stays consistent.
    const TPoint3D a = Swap ? P2 : P1;
    const TPoint3D b = Swap ? P1 : P2;
    const TPoint3D normal = SegmentNormal(a, b);
    const TPoint3D direction = CADUtilities::Normalize(b - a);
    // At least one stack, which also keeps the division below from dividing by zero.
    const int stacks = std::max(Stacks, 1);
    CADDraw::Begin(GL_TRIANGLE_STRIP);
    Normal(normal);
    // One strip runs through all stacks, with one pair of vertices per level: 4 stacks give 5
    // levels and 10 vertices, and with thickness 2 the levels are 0.5 apart.
    for (int k = 0; k <= stacks; ++k) {
        const double z = k * FThickness / stacks;
        for (const TPoint3D& p : {a, b}) {
            const TPoint3D q{p.x, p.y, k == 0 ? p.z : z};
            // Texture coordinates are lengths in drawing units, along the segment and upwards:
            // with direction (1, 0, 0) the point (3, 0, 2) gets (3, 2). The texture thus repeats
            // by size and is not stretched over each segment.
            CADDraw::TexCoord(CADUtilities::DotProduct(q, direction), q.z);
            Vertex(q);
        }
    }
    CADDraw::End();
}

// ---------------------------------------------------------------------------------------------
// Private brush

namespace {
// The program's own resources do not change while it runs: listed once, not again for every
// entity whose texture is no file (listing them was most of a building view's rebuild).
const TTbxResourceList& ProgramResources()
{
    // A static local is initialised once, at the first call, even if several threads arrive
    // together. The reader is kept along with its list, because callers receive a reference to the
    // list it holds.
    static const std::unique_ptr<TTbxResourceReader> reader = [] {
        auto own = std::make_unique<TTbxResourceReader>();
        own->ReadFromCurrentInstance();
        return own;
    }();
    return reader->Resources();
}
} // namespace

// Looks for the brush first as a file and then among the program's resources, and ties the entity
// to the library material of that name.
void TCAD_Entity::LoadPrivateBrush()
{
    TCAD_Document* doc = Document();
    if (!doc)
        return;
    QImage image;
    if (!FPrivateBrush.isEmpty() && QFileInfo::exists(FPrivateBrush)) {
        image.load(FPrivateBrush);
    } else if (!FPrivateBrush.isEmpty()) {
        const TTbxResourceList& resources = ProgramResources();
        // Goes on past an entry of the right name that fails to load and stops at the first that
        // gives an image.
        for (int i = 0; i < resources.Count() && image.isNull(); ++i) {
            const TTbxResource* resource = resources.GetItem(i);
            if (resource->ResourceName != FPrivateBrush)
                continue;
            // The resource type decides the path prefix, /2/ for bitmaps and /10/ for raw data;
            // entries of other types are passed over.
            if (resource->ResourceType == RT_BITMAP)
                image.load(QStringLiteral(":/2/") + FPrivateBrush);
            else if (resource->ResourceType == RT_RCDATA)
                image.load(QStringLiteral(":/10/") + FPrivateBrush);
        }
    }
    TGLMaterialLibrary& library = doc->MaterialLibrary();
    if (!image.isNull())
        library.AddTextureMaterial(FPrivateBrush, image);
    // Runs even if no image was loaded, so a material already in the library under this name is
    // still found.
    FMaterialInfo = {&library, library.LibMaterialByName(FPrivateBrush)};
}
