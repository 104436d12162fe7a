/*
 * Holds the drawing entities of one list and passes their changes on to the document, the owning
 * node and the batches that draw them. New entities are built by kind, then pass through
 * AddEntity, which takes ownership, hooks OnChange and draws a missing handle from the document.
 * Changes run inside nested write brackets: opening one tells FBatches that the list may have
 * changed, and while one is open DoChange asks for no repaint. Methods that want a repaint
 * therefore close their own bracket before they call DoChange. Rendering collects the drawable
 * entities with their draw styles and hands them to the batches, which share FDrawStyle with this
 * list through a callback.
 */
#include "CADEntityList.h"

#include "CAD3DFace.h"
#include "CADArc.h"
#include "CADArrows.h"
#include "CADAttrib.h"
#include "CADDimensionAligned.h"
#include "CADDimensionLinear.h"
#include "CADDocument.h"
#include "CADFang.h"
#include "CADHatch.h"
#include "CADInsert.h"
#include "CADLWPolyline.h"
#include "CADLeader.h"
#include "CADLensFlare.h"
#include "CADLight.h"
#include "CADLine.h"
#include "CADMText.h"
#include "CADMeshes.h"
#include "CADPlane.h"
#include "CADPoint.h"
#include "CADPolyline.h"
#include "CADShadowPlane.h"
#include "CADSphere.h"
#include "CADSpline.h"
#include "CADText.h"
#include "CADViewport.h"
#include "GLMaterialLibrary.h"
#include "UniversalObject.h"

#include <algorithm>
#include <utility>

// The document is kept as a plain pointer and may be null: handles are then not drawn, repaints
// are skipped and no entity counts as drawable.
TCAD_EntityList::TCAD_EntityList(TCAD_Document* Document_, TEntityListType ListType)
    : FDocument(Document_)
    , FListType(ListType)
{}

TCAD_EntityList::~TCAD_EntityList()
{
    // Held over the whole body, so that the DoChange inside Clear finds the list still being
    // written and does not ask the document to draw.
    const TWriteBracket bracket(*this);
    // Both handlers go before Clear, which fires them; a listener would otherwise be called by a
    // list that is half destroyed.
    OnChange = nullptr;
    OnDataChange = nullptr;
    // The owning node may be going itself.
    FParentObject = nullptr;
    Clear();
}

// An index of -1 or one equal to Count gives nullptr, so a caller can pass a failed search result
// straight in.
TCAD_Entity* TCAD_EntityList::GetEntity(int Index) const
{
    return Index >= 0 && Index < Count() ? FEntities[static_cast<std::size_t>(Index)].get() : nullptr;
}

// Scans in list order, so the cost grows with the list and the earliest of several equal handles
// wins.
TCAD_Entity* TCAD_EntityList::GetEntityByHandle(const QString& ahandle) const
{
    for (const auto& entity : FEntities) {
        if (entity->GetEntityhandle() == ahandle)
            return entity.get();
    }
    return nullptr;
}

bool TCAD_EntityList::Blends() const
{
    // 0x1FFFFFFF is the value FBlendColor starts with. A list blends once it has both another
    // colour and an intensity above 0; setting one of the two is not enough.
    return FBlendIntensity > 0 && FBlendColor != 0x1FFFFFFF;
}

void TCAD_EntityList::SetDrawStyle(TSelectDrawStyle Value)
{
    // Returning early spares the batches a ListChanged call for a style that stays the same.
    if (Value == FDrawStyle)
        return;
    const TWriteBracket bracket(*this);
    FDrawStyle = Value;
}

void TCAD_EntityList::SetBlockColInx(std::int32_t Value)
{
    if (Value == FBlockColInx)
        return;
    const TWriteBracket bracket(*this);
    FBlockColInx = Value;
}

// The parent is referred to, not owned. DoDataChange marks it as changed and GetEntityVisible asks
// it for visibility, so it has to be reset before the parent goes away.
void TCAD_EntityList::SetParentObject(TObject* Value)
{
    if (Value == FParentObject)
        return;
    const TWriteBracket bracket(*this);
    FParentObject = Value;
}

// ---------------------------------------------------------------------------------------------
// Notifications

void TCAD_EntityList::EntityChanged(TObject* Sender)
{
    // With this bracket open, the DoChange below fires OnChange but does not repaint; a change
    // reported by an entity leaves the drawing to others.
    const TWriteBracket bracket(*this);
    // A null sender, or one that is no entity, skips this step and is still passed on to OnChange.
    if (auto* entity = dynamic_cast<TCAD_Entity*>(Sender); entity && FDocument)
        entity->StructureChanged();
    DoChange(Sender);
}

void TCAD_EntityList::DoChange(TObject* Sender)
{
    // A change made outside every write bracket is complete: the view shows it. Inside one the
    // writer is still at work; dash patterns are drawn through their entity.
    if (FAccessflag == 0 && FListType != eltLinetype && FDocument)
        FDocument->Draw();
    // Opened after the repaint test, because it raises the counter which that test reads. It also
    // keeps a handler that changes this list again from setting off a repaint for each nested
    // DoChange.
    const TWriteBracket bracket(*this);
    if (OnChange)
        OnChange(Sender);
}

void TCAD_EntityList::DoDataChange(TObject* Sender)
{
    // The cast gives null for a list without a parent or with a parent of another class; such a
    // list still fires OnDataChange.
    if (auto* node = dynamic_cast<TUniversalCADObject*>(FParentObject))
        node->SetChanged(true);
    if (OnDataChange)
        OnDataChange(Sender);
}

// Treats the entities of another list as if they had reported a change here: each gets
// StructureChanged when this list has a document, and OnChange fires once per entity.
void TCAD_EntityList::EntitiesChanged(const TCAD_EntityList& AEntities)
{
    const TWriteBracket bracket(*this);
    for (const auto& entity : AEntities.FEntities)
        EntityChanged(entity.get());
}

void TCAD_EntityList::ClearAllLtypeELists()
{
    const TWriteBracket bracket(*this);
    for (const auto& entity : FEntities)
        entity->DeleteLineTypeEntityList();
}

// ---------------------------------------------------------------------------------------------
// Ownership

void TCAD_EntityList::Hook(TCAD_Entity& Entity)
{
    // Replaces whatever handler the entity had, so an entity reports to one list at a time. The
    // lambda keeps a pointer to this list.
    Entity.OnChange = [this](TObject* Sender) { EntityChanged(Sender); };
}

void TCAD_EntityList::Clear()
{
    {
        // The inner scope closes the bracket before the notifications, so that DoChange can
        // repaint once for the whole emptying, unless a caller holds a bracket of its own.
        const TWriteBracket bracket(*this);
        // Entities go last first, as they were stacked.
        while (!FEntities.empty())
            FEntities.pop_back();
    }
    DoChange(nullptr);
    DoDataChange(nullptr);
}

// Unlike Clear, this destroys nothing and calls no DoChange: the owning node is marked as changed,
// but there is neither a repaint nor an OnChange. The entities live on in the returned vector.
std::vector<std::unique_ptr<TCAD_Entity>> TCAD_EntityList::ClearListOnly()
{
    std::vector<std::unique_ptr<TCAD_Entity>> dropped;
    {
        const TWriteBracket bracket(*this);
        dropped.swap(FEntities);
    }
    DoDataChange(nullptr);
    return dropped;
}

void TCAD_EntityList::ChooseAll(bool aChoosed)
{
    for (const auto& entity : FEntities)
        entity->SetChoosed(aChoosed);
}

std::unique_ptr<TCAD_Entity> TCAD_EntityList::RemoveEntity(TCAD_Entity* Entity, bool DoDeleteEntity)
{
    std::unique_ptr<TCAD_Entity> removed;
    {
        const TWriteBracket bracket(*this);
        // Compares addresses without looking into Entity, so a pointer that is null or not in this
        // list simply finds nothing.
        const auto found = std::find_if(FEntities.begin(), FEntities.end(),
                                        [Entity](const auto& e) { return e.get() == Entity; });
        if (found != FEntities.end()) {
            removed = std::move(*found);
            FEntities.erase(found);
        }
        // The entity is destroyed here, still inside the bracket, so listeners called below no
        // longer meet it. The method then returns null, as it does when nothing was found.
        if (DoDeleteEntity)
            removed.reset();
    }
    // Both notifications also go out when the entity was not in the list.
    DoChange(nullptr);
    DoDataChange(nullptr);
    return removed;
}

// Entity must not be null, as it is used at once. The bracket stays open to the end, so adding
// does not repaint by itself; NewItem does so after its own bracket has closed.
TCAD_Entity* TCAD_EntityList::AddEntity(std::unique_ptr<TCAD_Entity> Entity)
{
    const TWriteBracket bracket(*this);
    // Taken before the move below empties the unique_ptr; the object itself stays where it is,
    // even when the vector grows.
    TCAD_Entity* entity = Entity.get();
    Hook(*entity);
    FEntities.push_back(std::move(Entity));
    // A handle brought along is kept, which lets creators pass in a given one. Without a document
    // there is no seed to draw from and the entity stays without a handle.
    if (!entity->HasEntityhandle() && FDocument)
        entity->SetEntityhandle(FDocument->Globals->IncHandseed());
    if (FDocument)
        entity->StructureChanged();
    DoChange(nullptr);
    DoDataChange(nullptr);
    return entity;
}

TCAD_Entity* TCAD_EntityList::AddEntityWithParent(std::unique_ptr<TCAD_Entity> Entity)
{
    // Set before adding, so that the StructureChanged call and the listeners in AddEntity already
    // see the right parent.
    Entity->SetParentEntityList(this);
    TCAD_Entity* entity = AddEntity(std::move(Entity));
    // AddEntity makes this call only when there is a document; here it is made for a list without
    // one too.
    entity->StructureChanged();
    return entity;
}

std::unique_ptr<TCAD_Entity> TCAD_EntityList::MakeNeutral(std::uint8_t EntityKind_)
{
    // Every kind starts with line width 1, no handle, layer, linetype and colour 0, extrusion
    // (0, 0, 1), visible, line-type scale 1 and every point at the origin.
    switch (EntityKind_) {
    case ekPoint:
        // The second argument is 0.0 here, as it is for ekAttrib and ekViewport; the other kinds
        // in this table pass 1.0.
        return std::make_unique<TPoint_>(1, 0.0, true, AxisZ3D, 0.0, 0.0, NullPoint3D, 0, 0, 0, this, ekPoint,
                                         QString());
    case ekLine:
        return std::make_unique<TLine_>(1, 1.0, true, AxisZ3D, 0.0, NullPoint3D, NullPoint3D, 0, 0, 0, this,
                                        ekLine, QString());
    case ekCircle:
        return std::make_unique<TCircle_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, NullPoint3D, 0.0, 0, 0, 0, this,
                                          ekCircle, QString());
    case ekArc:
        return std::make_unique<TArc_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, 0.0, NullPoint3D, 0.0, 0, 0, 0, this,
                                       ekArc, QString());
    case ekEllipse:
        return std::make_unique<TEllipse_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, 0.0, NullPoint3D, NullPoint3D,
                                           0.0, 0, 0, 0, this, ekEllipse, QString());
    case ekLWPolyline:
        return std::make_unique<TLWPolyline_>(1, 1.0, true, AxisZ3D, 0.0, TPointList(), TBulgelist(), 0.0,
                                              0.0, 0, 0, 0, 0, this, ekLWPolyline, QString());
    case ekPolyline:
        return std::make_unique<TPolyline_>(1, 1.0, true, AxisZ3D, NullPoint3D, 0.0, nullptr, 0.0, 0.0, 0, 0,
                                            0, 0, this, ekPolyline, QString());
    case ek3DFace:
        // This constructor takes the extrusion before the visibility, the reverse of the order
        // most kinds here use.
        return std::make_unique<T3DFace_>(1, 1.0, AxisZ3D, true, NullPoint3D, NullPoint3D, NullPoint3D,
                                          NullPoint3D, 0, 0, 0, 0, this, ek3DFace, QString());
    case ekSolid:
        return std::make_unique<TSolid_>(1, 1.0, true, NullPoint3D, NullPoint3D, NullPoint3D, NullPoint3D,
                                         AxisZ3D, 0.0, 0, 0, 0, this, ekSolid, QString());
    case ekPolyfaceMesh:
        return std::make_unique<TPolyface_mesh_>(1, 1.0, true, AxisZ3D, nullptr, 0.0, 0.0, 0, 0, 0, 0, 0, 0,
                                                 this, ekPolyfaceMesh, QString());
    case ekPolygonMesh:
        return std::make_unique<TPolygon_mesh_>(1, 1.0, true, AxisZ3D, NullPoint3D, nullptr, 0, 0, 0, 0, 0, 0,
                                                0, 0, 0, this, ekPolygonMesh, QString());
    case ekRoundArrow:
        return std::make_unique<TRoundArrow_>(1, 1.0, true, AxisZ3D, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                                              NullPoint3D, 0, 0, 0, this, ekRoundArrow, QString());
    case ekArrow:
        return std::make_unique<TArrow_>(1, 1.0, true, AxisZ3D, 0, 0.0, 0.0, 0.0, 0.0, NullPoint3D, 0, 0, 0,
                                         this, ekArrow, QString());
    case ekPlane:
        return std::make_unique<TPlane_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, NullPoint3D, 0, 0, 0, this, ekPlane,
                                         QString());
    case ekShadowPlane:
        return std::make_unique<TShadowPlane_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, NullPoint3D, 0, 0, 0, this,
                                               ekShadowPlane, QString());
    case ekHatch:
        return std::make_unique<THatch_>(1, 1.0, true, AxisZ3D, 0, 0, 0, this, QString(), 0.0, NullPoint3D, 0,
                                         ekHatch, QString());
    case ekSpline:
        return std::make_unique<TSpline_>(1, 1.0, true, AxisZ3D, NullPoint3D, NullPoint3D, 0, 0, 0, 0, 0,
                                          this, ekSpline, QString());
    case ekRay:
        return std::make_unique<TRay_>(1, 1.0, true, AxisZ3D, 0.0, NullPoint3D, NullPoint3D, 0, 0, 0, this,
                                       ekRay, QString());
    case ekText:
        return std::make_unique<TText_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, NullPoint3D, NullPoint3D, QString(),
                                        QString(), 0.0, 0.0, 0.0, 0, 0, 0, 0, 0, 0, this, ekText, QString());
    case ekAttrib:
        return std::make_unique<TAttrib_>(1, 0.0, true, AxisZ3D, 0.0, 0.0, NullPoint3D, NullPoint3D,
                                          QString(), QString(), QString(), 0.0, 0.0, 0.0, 0, 0, 0, 0, 0, 0, 0,
                                          0, this, ekAttrib, QString());
    case ekAttdef:
        return std::make_unique<TAttdef_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, NullPoint3D, NullPoint3D,
                                          QString(), QString(), QString(), QString(), 0.0, 0.0, 0.0, 0, 0, 0,
                                          0, 0, 0, 0, 0, this, ekAttdef, QString());
    case ekMText:
        return std::make_unique<TMText_>(1, 1.0, true, AxisZ3D, 0.0, 0.0, NullPoint3D, NullPoint3D, QString(),
                                         QString(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0, 0, 0, 0, 0, 0, this,
                                         ekMText, QString());
    case ekInsert:
        // The scale starts at 1 on each axis, because a scale of 0 would collapse the referenced
        // block to a point.
        return std::make_unique<TInsert_>(1, 1.0, true, AxisZ3D, 0.0, NullPoint3D, TPoint3D{1.0, 1.0, 1.0},
                                          0.0, 0.0, 0.0, 0, 0, 0, QString(), 0, 0, 0, this, ekInsert,
                                          QString());
    case ekLeader:
        return std::make_unique<TLeader_>(1, 1.0, true, AxisZ3D, 0, 0, 0, this, ekLeader, QString());
    case ekViewport:
        return std::make_unique<TViewport_>(1, 0.0, true, AxisZ3D, QString(), 0, 0, 0, this, ekViewport,
                                            QString());
    // Dimensions, construction lines, lens flares, spheres and lights end here, and the caller
    // goes on to another factory for them.
    default: return nullptr;
    }
}

// The kind number cannot tell the two classes apart, since both are made with ekDimension, so the
// source's dynamic type decides. The linear class is tested first and wins for an object that is
// both. Any other source gives nullptr.
std::unique_ptr<TCAD_Entity> TCAD_EntityList::MakeDimensionLike(const TCAD_Entity& Source)
{
    // A copy makes its own block.
    if (dynamic_cast<const TDimensionLinear_*>(&Source))
        return std::make_unique<TDimensionLinear_>(1, 1.0, true, AxisZ3D, 0, 0, 0, this, ekDimension,
                                                   QString());
    if (dynamic_cast<const TDimensionAligned_*>(&Source))
        return std::make_unique<TDimensionAligned_>(1, 1.0, true, AxisZ3D, 0, 0, 0, this, ekDimension,
                                                    QString());
    return nullptr;
}

TCAD_Entity* TCAD_EntityList::NewItem(std::uint8_t EntityKind_)
{
    TCAD_Entity* entity = nullptr;
    {
        const TWriteBracket bracket(*this);
        if (std::unique_ptr<TCAD_Entity> made = MakeNeutral(EntityKind_))
            entity = AddEntity(std::move(made));
    }
    // Called after the bracket has closed, so this is the call that can repaint; the one inside
    // AddEntity cannot. It also runs when the kind was not made.
    DoChange(nullptr);
    return entity;
}

std::unique_ptr<TCAD_Entity> TCAD_EntityList::MakeOwnClass(std::uint8_t EntityKind_)
{
    switch (EntityKind_) {
    case ekXLine:
        return std::make_unique<TXLine_>(1, 1.0, true, AxisZ3D, 0.0, NullPoint3D, NullPoint3D, 0, 0, 0, this,
                                         ekXLine, QString());
    case ekLensFlare:
        return std::make_unique<TLensFlare_>(true, NullPoint3D, 0, 0, 0, this, ekLensFlare, QString());
    case ekSphere:
        return std::make_unique<TSphere_>(1, 1.0, true, AxisZ3D, NullPoint3D, 0, 0.0, 0, 0, this, ekSphere,
                                          QString());
    case ekLight:
        return std::make_unique<TLight_>(1, 1.0, true, AxisZ3D, NullPoint3D, false, 0.0f, 0.0f, 0.0f, 0.0f,
                                         0.0f, 0, 0, 0, lsSpot, NullPoint3D, 0, 0, 0, this, ekLight,
                                         QString());
    default: return nullptr;
    }
}

TCAD_Entity* TCAD_EntityList::NewItemOfKind(std::uint8_t EntityKind_)
{
    // The common table goes first and MakeOwnClass is asked when it has no entry. For ekSphere,
    // NewItem gives nullptr and the sphere is then made and added below.
    if (TCAD_Entity* entity = NewItem(EntityKind_))
        return entity;
    const TWriteBracket bracket(*this);
    std::unique_ptr<TCAD_Entity> made = MakeOwnClass(EntityKind_);
    return made ? AddEntity(std::move(made)) : nullptr;
}

// Makes an empty entity of the matching class, adds it, then fills it from the source. An ekXLine
// source, for example, is no dimension and not in NewItem's table, so MakeOwnClass supplies it. A
// kind that no factory knows gives nullptr.
TCAD_Entity* TCAD_EntityList::CopyItem(const TCAD_Entity& SourceItem)
{
    const TWriteBracket bracket(*this);
    TCAD_Entity* copy = nullptr;
    if (std::unique_ptr<TCAD_Entity> same = MakeDimensionLike(SourceItem))
        copy = AddEntity(std::move(same));
    else
        copy = NewItemOfKind(SourceItem.GetEntityKind());
    if (copy) {
        copy->Assign(SourceItem);
        // Hooked a second time after Assign, so that the copy reports to this list whatever Assign
        // did with OnChange.
        Hook(*copy);
    }
    DoChange(nullptr);
    return copy;
}

// Appends to what the list already holds, where assign replaces it. A null source changes nothing.
void TCAD_EntityList::CopyEntityList(const TCAD_EntityList* SourceList)
{
    const TWriteBracket bracket(*this);
    if (!SourceList)
        return;
    // Set before the copies are made, because AddEntity draws their handles from this document.
    FDocument = SourceList->FDocument;
    for (const auto& entity : SourceList->FEntities)
        CopyItem(*entity);
}

void TCAD_EntityList::assign(const TCAD_EntityList* Source)
{
    // A list assigned to itself would free what it is to copy.
    if (Source == this)
        return;
    {
        const TWriteBracket bracket(*this);
        // The old entities stay alive until the copies are finished and are freed at the end of
        // this scope, before the bracket closes.
        const std::vector<std::unique_ptr<TCAD_Entity>> dropped = std::exchange(FEntities, {});
        // A null source leaves the list empty but keeps its document, style and block values. With
        // a source, the list type, parent object, parent matrix and blend settings still remain
        // this list's own.
        if (Source) {
            FEntities.reserve(Source->FEntities.size());
            FDocument = Source->FDocument;
            FDrawStyle = Source->FDrawStyle;
            FBlockColInx = Source->FBlockColInx;
            FBlockMaterialInfo = Source->FBlockMaterialInfo;
            for (const auto& entity : Source->FEntities)
                CopyItem(*entity);
            ListFlag = Source->ListFlag;
        }
    }
    // The owning node is marked as changed first, so that it is up to date when DoChange repaints.
    DoDataChange(nullptr);
    DoChange(nullptr);
}

bool TCAD_EntityList::ReserveCapacity(std::uint16_t ItemCount_ToReserve)
{
    if (ItemCount_ToReserve == 0)
        return false;
    // The count is added to the present size: with 10 entities and a request for 5, there is room
    // for at least 15 without moving the vector.
    FEntities.reserve(FEntities.size() + ItemCount_ToReserve);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing, extents, snapping

bool TCAD_EntityList::Drawable(const TCAD_Entity& Entity) const
{
    // Without a document, or with a layer ID the table does not know, the layer is null and the
    // entity is not drawn.
    const TCAD_Layer* layer = FDocument ? FDocument->Layers->GetLayer_ByID(Entity.GetLayerID()) : nullptr;
    return layer && layer->GetVisible() && Entity.GetVisibility();
}

bool TCAD_EntityList::InRenderPass(const TCAD_Entity& Entity, TRenderMode aRenderMode)
{
    const TGLLibMaterial* material = Entity.GetMaterialInfo().LibMaterial;
    // An entity without a library material counts as solid. A blended material with a front alpha
    // of 0.5 goes to the transparent pass, one with 1.0 to the solid pass, so the two passes
    // together draw each entity once.
    const bool transparent =
        material && material->Material.Blended() && material->Material.FrontProperties.Diffuse[3] < 1.0f;
    return aRenderMode == rmAll || (aRenderMode == rmSolidOnly && !transparent)
           || (aRenderMode == rmTransparentOnly && transparent);
}

void TCAD_EntityList::Render_Primitives(TRenderContextInfo& rci, TSelectDrawStyle DrawStyle,
                                        const TParentDrawStates& ParentDrawStates, TRenderMode aRenderMode)
{
    // sdNone means no style is imposed, and the list goes on with the one it has.
    if (DrawStyle != sdNone)
        FDrawStyle = DrawStyle;
    const TCAD_Fang* fang = FDocument ? FDocument->Fang.get() : nullptr;
    // Only the lists of the object tree hold geometry worth compiling: a block is drawn by each of
    // its references in their colours, a dash pattern belongs to its entity.
    const bool batches = FListType == eltStandard;
    const auto setDrawStyle = [this](TSelectDrawStyle style) { FDrawStyle = style; };
    // Lists other than eltStandard, and lists without a document, pass 0 as the picture. The
    // starting style is part of the key because the styles of the items depend on it.
    const TCAD_EntityBatches::TFrameKey frame{batches && FDocument ? FDocument->PictureInProgress() : 0,
                                              FDrawStyle, ParentDrawStates.ParentChoosed};
    // A tile of a large picture that misses the list's geometry need not build its items again.
    if (TSelectDrawStyle leaveStyle = FDrawStyle;
        FBatches->RenderUnseen(frame, aRenderMode, rci, ParentDrawStates, setDrawStyle, leaveStyle)) {
        // The skipped entities could have changed the style on the way, so the list takes over the
        // style they would have left behind.
        FDrawStyle = leaveStyle;
        return;
    }
    std::vector<TCAD_EntityBatches::TItem> items;
    items.reserve(FEntities.size());
    for (const auto& entity : FEntities) {
        if (!Drawable(*entity))
            continue;
        const TCAD_EntityList* own = entity->GetParentEntityList();
        // Looks at the node that owns the entity's parent list, which need not be this list. An
        // entity without such a node keeps the current style.
        if (const auto* node = own ? dynamic_cast<const TUniversalCADObject*>(own->FParentObject) : nullptr;
            node && fang) {
            // Selection is tested first, so a node that is both selected and highlighted is drawn
            // as selected. The style is not reset per entity: it carries on to those that follow
            // until another match changes it.
            if (fang->SelectedConstr->IndexOfNumber(node->GetID()) >= 0)
                FDrawStyle = sdSelected;
            else if (fang->HighlightedConstr->IndexOfNumber(node->GetID()) >= 0)
                FDrawStyle = sdHighlighted;
        }
        // Tested after the style, so that an entity left out of this pass still hands its style
        // on. If a solid entity of a selected node precedes a transparent one without a match, the
        // latter is sdSelected in the transparent pass too.
        if (!InRenderPass(*entity, aRenderMode))
            continue;
        TCAD_EntityBatches::TItem& item = items.emplace_back();
        item.Entity = entity.get();
        item.Batchable = batches && entity->Batchable();
        if (item.Batchable)
            item.Key = entity->RenderStateKey(ParentDrawStates);
        // Written after the key has been assigned as a whole, which would otherwise overwrite it;
        // items that cannot be batched get their style as well.
        item.Key.DrawStyle = FDrawStyle;
    }
    // Render can change FDrawStyle through the callback, so the style reached by the loop is kept
    // here and put back afterwards.
    const TSelectDrawStyle lastStyle = FDrawStyle;
    FBatches->Render(items, rci, ParentDrawStates, aRenderMode, setDrawStyle, frame, lastStyle);
    FDrawStyle = lastStyle;
}

bool TCAD_EntityList::GetEntityVisible(const TCAD_Entity& AEntity) const
{
    // Answers true before the entity's own visibility or layer is looked at.
    if (!FParentObject)
        return true;
    const auto* node = dynamic_cast<const TUniversalCADObject*>(FParentObject);
    if (!node || !node->GetVisible() || FListType != eltStandard || !Drawable(AEntity))
        return false;
    // A construction needs its group and floor visible, a group its floor.
    const std::uint8_t type = node->GetTypID();
    int levelsAbove = 0;
    if (type == CADTypConstruction || type == 3)
        levelsAbove = 2;
    else if (type == CADTypGroup || type == 2)
        levelsAbove = 1;
    for (const TUniversalCADObject* above = node->ParentNode(); levelsAbove > 0;
         above = above->ParentNode(), --levelsAbove) {
        // A missing level counts as hidden. A construction whose group has no parent node is
        // therefore not visible, even if the group is.
        if (!above || !above->GetVisible())
            return false;
    }
    return true;
}

bool TCAD_EntityList::max_min_extents(TPoint3D& emax, TPoint3D& emin)
{
    const TWriteBracket bracket(*this);
    bool any = false;
    // The call stands to the left of || so that it runs for each entity; the other way round, the
    // first true would stop the rest from widening the extents. The caller's start values are not
    // reset, and an empty list returns false.
    for (const auto& entity : FEntities)
        any = entity->max_min_extents(emax, emin) || any;
    return any;
}

void TCAD_EntityList::ClosestVertex(const QPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult)
{
    // A copy, so that all entities work from the same context even if one of the calls changes the
    // object FCI refers to. Fangresult, by contrast, is shared and passed from entity to entity.
    const TFangContextInfo context = FCI;
    for (const auto& entity : FEntities)
        entity->ClosestVertex(P_, context, Fangresult);
}

void TCAD_EntityList::Move_AllEntities(const TPoint3D& Relativ_dPoint)
{
    // An empty list returns before the bracket, so the batches are not told of a change.
    if (FEntities.empty())
        return;
    const TWriteBracket bracket(*this);
    for (const auto& entity : FEntities)
        entity->Move_(Relativ_dPoint);
}

int TCAD_EntityList::GetEntityLineWidth(const TCAD_Entity& Entity, bool ParentChoosed) const
{
    int width = Entity.GetLineWidth();
    // This step adds at most 1: in a block or dash pattern list, a chosen parent and a chosen
    // entity do not add up. With width 1, a chosen parent and a bold style on a selected list, the
    // result is 1 + 1 + 1 = 3.
    if ((FListType == eltBlock || FListType == eltLinetype) && ParentChoosed)
        ++width;
    else if (Entity.GetChoosed())
        ++width;
    if ((FDrawStyle == sdSelected || FDrawStyle == sdHighlighted) && FDocument) {
        const TCADFang_Style style = FDocument->Fang->GetFangStyle();
        if (style == fsFangBold || style == fsRed_and_Bold || style == fsBlendedAndBold
            || style == fsBlendedAndBold_OnlyBlendTextures)
            ++width;
    }
    return width;
}

// Resolves an entity's linetype to a table entry, first through its layer, then through its block.
// The result is null only without a document or with an empty table; the first entry stands in for
// an unknown ID.
TCAD_LType* TCAD_EntityList::GetEntityLType(const TCAD_Entity& Entity) const
{
    if (!FDocument || FDocument->LTypes->Count() == 0)
        return nullptr;
    const TCAD_LTypeList& ltypes = *FDocument->LTypes;
    TCAD_LType* first = ltypes.GetItem(0);
    TCAD_LType* ltype = ltypes.GetLType_ByID(Entity.GetLinetypeID());
    if (!ltype)
        ltype = first;
    if (ltype->Name == QLatin1String("ByLayer")) {
        // A missing layer or a layer index outside the table draws with the first linetype.
        const TCAD_Layer* layer = FDocument->Layers->GetLayer_ByID(Entity.GetLayerID());
        const int index = layer ? layer->GetLinetypeIndex() : -1;
        // With 3 linetypes, a layer index of 5 or the -1 of a missing layer falls back to the
        // first one.
        ltype = index >= 0 && index < ltypes.Count() ? ltypes.GetItem(index) : first;
    }
    // Tested after the layer step, so a layer whose linetype is ByBlock is resolved below as well.
    if (ltype->Name != QLatin1String("ByBlock"))
        return ltype;
    const TCAD_EntityList* own = Entity.GetParentEntityList();
    // The entity's own parent list decides, not the list being asked: inside a block the
    // document's current linetype applies, elsewhere the first one.
    return own && own->FListType == eltBlock ? FDocument->GetCurrentLType() : first;
}
