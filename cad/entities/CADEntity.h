#pragma once

// The base of every drawable object of the CAD library: the attributes all drawing entities share
// (kind, colour index, layer, linetype, line width, thickness, extrusion, handle), the object
// coordinate system, cached extents, colour and material resolution before drawing, change
// notification towards the owning entity list, and the snapping and hit-test contracts.

#include "BlockArena.h"
#include "CADEntityTypes.h"
#include "GLTbxObjects.h"

#include <QDomElement>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TCAD_Document;
class TCAD_EntityList;
class TVertexList;
class TTbxCADColor;
class TFontManager;
class TCAD_LType;

// Everything the state an entity sets before drawing depends on, as far as it differs between
// entities of one list in one frame: neighbours of equal keys set the same state.
struct TRenderStateKey
{
    int PolygonMode = 0;
    int ColorIndex = -2;
    bool Lighting = true;
    int LineWidth = 1;
    // The list's style as the colour was resolved; the list sets it.
    TSelectDrawStyle DrawStyle = sdLayer;
    const void* Material = nullptr;
    const void* Color = nullptr;
    // The document's fill and spline-frame modes, which the geometry of some kinds reads.
    int FillMode = 0;
    int SplineFrame = 0;
    bool operator==(const TRenderStateKey&) const = default;
};

// A view that rebuilds its drawing under a TBlockArenaScope gets its entities cut from pages: the
// thousands of them are made and freed together, one rebuild after the other.
class TCAD_Entity : public TGLTbxSceneObject, public UniObject::TArenaAllocated
{
public:
    // A line-type scale of exactly 0 becomes 1.0. The list hooks the events when it adds the
    // entity; the OCS matrix is built on first use.
    TCAD_Entity(std::uint8_t LineWidth_, double LineTypeScale_, bool Visibility_, const TPoint3D& Extr_,
                std::int16_t ColIndex_, std::int32_t LayerID_, std::int32_t LinetypeID_, double Thickness_,
                TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle_);
    ~TCAD_Entity() override;

    // The owning list's document; nullptr for an entity outside a list.
    TCAD_Document* Document() const;

    std::uint8_t GetEntityKind() const { return FEntityKind; }
    TCAD_EntityList* GetParentEntityList() const { return FParentEntityList; }
    void SetParentEntityList(TCAD_EntityList* Value);
    std::int16_t GetColIndex() const { return FColIndex; }
    void SetColIndex(std::int16_t Value);
    std::int32_t GetLayerID() const { return FLayerID; }
    void SetLayerID(std::int32_t Value);
    std::int32_t GetLinetypeID() const { return FLineTypID; }
    void SetLinetypeID(std::int32_t Value);
    double GetLineTypeScale() const { return FLineTypScale; }
    void SetLineTypeScale(double Value);
    bool GetVisibility() const { return FVisibility; }
    void SetVisibility(bool Value);
    std::uint8_t GetLineWidth() const { return FLineWidth; }
    void SetLineWidth(std::uint8_t Value);
    // A counted handle is spelt on first asking.
    const QString& GetEntityhandle() const;
    void SetEntityhandle(const QString& Value);
    bool HasEntityhandle() const { return FHandleCounted || !FEntityHandle.isEmpty(); }
    // For an entity no list has taken yet: the handle the document counted
    // (TCAD_Globals::IncHandseedNumber), spelt only when someone asks for it.
    void InitCountedEntityhandle(quint64 Value)
    {
        FEntityHandle.clear();
        FCountedHandle = Value;
        FHandleCounted = true;
    }
    const TPoint3D& GetExtrusion() const { return FExtrusion; }
    void SetExtrusion(const TPoint3D& Value);
    std::int32_t GetZVFlag() const { return FZVFlag; }
    void SetZVFlag(std::int32_t Value);
    // For an entity no list has taken yet: nothing shows or lists it, so there is no change to tell.
    void InitZVFlag(std::int32_t Value) { FZVFlag = Value; }
    bool GetChoosed() const { return (FZVFlag & 0x200) != 0; }
    void SetChoosed(bool Value);
    double GetThickness() const { return FThickness; }
    void SetThickness(double Value);
    const QString& GetPrivateBrush() const { return FPrivateBrush; }
    void SetPrivateBrush(const QString& Value);
    const TMaterialInfo& GetMaterialInfo() const { return FMaterialInfo; }
    void SetMaterialInfo(const TMaterialInfo& Value) { FMaterialInfo = Value; }
    std::int32_t Tag = 0;
    std::int32_t Stacks = 1;
    TEntityOptions GetEntitiyOptions() const { return FEntityOptions; }
    TTbxCADColor* EntityGLColor() const { return FEntityGLColor; }
    TCAD_EntityList* LTypeElist() const { return FLTypeElist.get(); }
    const TPoint3D& MaxExtent() const { return FMaxExtent; }
    const TPoint3D& MinExtent() const { return FMinExtent; }

    TNotifyEvent OnChange;
    TNotifyEvent OnDataChange;

    // The OCS-to-world matrix, rebuilt first when dirty (which makes the extents dirty).
    const Matrix* GetOCS_WCS();

    // Slots of the drawing entities.
    virtual int GetPolygonMode() const;
    virtual void CalcExtents() = 0;
    virtual void Update_OCS_WCS_matrix();
    virtual void ApplyMaterial(TRenderContextInfo& rci);
    virtual bool UnApplyMaterial(TRenderContextInfo& rci);
    virtual void ApplyLineWidth(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);
    virtual void RenderExtrudedSegment(const TPoint3D& P1, const TPoint3D& P2, bool BothSides);
    // From another entity: the shared attributes into the fields (no setter side effects), then
    // the display list is marked for rebuilding and NotifyChange.
    void Assign(const TPersistent& Source) override;
    virtual void NotifyEntityDataChange(TObject* Sender);
    virtual void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) = 0;
    virtual void init_OCS_WCS_matrix(const TPoint3D& N);
    virtual bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) = 0;
    virtual bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI);
    virtual bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) = 0;
    virtual void Move_(const TPoint3D& Relativ_dPoint);
    virtual bool RayCastIntersect(const TPoint3D& rayStart, const TPoint3D& rayVector);
    virtual void EnableLightning(bool Value);
    virtual bool IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI,
                                TFangResult& Fangresult);

    // The XML form: an "entity" element with the kind and the fourteen base fields, then the
    // class's own fields. Always true.
    virtual bool SaveToXML(QDomElement aParentNode, const QString& aName);
    // Reads the named children straight into the fields (no setter runs, nothing is notified);
    // unknown names are skipped. False for a null node or another element.
    virtual bool LoadFromXML(const QDomElement& aEntityNode);
    // A class's own fields after the base ones; overrides write their base class's first.
    virtual void SaveFieldsToXML(QDomElement& aEntityNode) const;
    // One named child that is no base field; overrides hand names they do not know to their base.
    virtual void LoadFieldFromXML(const QString& aName, const QDomElement& aNode);
    // After a load: rebuild what is derived from the fields read.
    virtual void XMLLoaded();

    // Unless Sender is one of the entity's own colour parts: the pattern cache goes and OnChange
    // fires. Always marks extents and OCS dirty.
    void NotifyChange(TObject* Sender) override;
    // Also counts the change in the structure stamp.
    void StructureChanged() override;
    // Differs after every change of what the entity draws, also from every other entity's.
    std::uint64_t StructureStamp() const { return FStructureStamp; }
    // The last stamp given out to any entity: while it stays the same, no entity's stamp changed.
    static std::uint64_t LastStructureStamp();
    void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                  const TParentDrawStates& ParentDrawStates) override;
    // DoRender's state, materials and line width around Body in place of the entity's own drawing:
    // a run of entities of equal keys draws its compiled geometry in one such bracket.
    void RenderWithState(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates,
                         const std::function<void()>& Body);
    TRenderStateKey RenderStateKey(const TParentDrawStates& ParentDrawStates);
    // What the entity draws depends on its own data alone, not on the camera or the frame, so it
    // may be compiled once per change (see Batchable).
    virtual bool StaticGeometry() const { return false; }
    // Static geometry drawn directly and plainly: no dashes, no own display list, depth tested.
    bool Batchable() const;
    void DeleteLineTypeEntityList();
    // The linetype the entity is drawn with when it has dashes; nullptr to draw it plain (so
    // always for the members of a pattern).
    const TCAD_LType* DashedLType() const;
    // Draws the entity through its pattern list, made on first use.
    void RenderLineTypeEntityList(const TCAD_LType& LType, TRenderContextInfo& rci, bool ParentChoosed);

    // False for a hidden layer or an invisible entity (the corners stay); otherwise widens the
    // corners by the entity's extents when it has any.
    bool max_min_extents(TPoint3D& emax, TPoint3D& emin);
    void TestEntityInRect(const TPoint3D& P1, const TPoint3D& P2, bool Only2D, bool& PmaxOK, bool& PminOK);
    bool IsInsideRect(const TPoint3D& P1, const TPoint3D& P2, bool Only2D);
    // True when the document's layer of the entity is visible; a layer ID naming no layer is
    // hidden.
    bool IsLayerVisible() const;
    // Keeps the screen point when it is strictly nearer than the best so far.
    static bool Check_closest_vertex(const QPoint& OwnPoint, const QPoint& SearchPoint,
                                     TFangResult& Fangresult, std::int32_t Osmodeflag,
                                     const TPoint3D& ThePoint);
    static double NormalizeAngle(double radians);
    // Equal within 1e-10 in every coordinate, the tolerance of the point setters.
    static bool SamePoint(const TPoint3D& a, const TPoint3D& b);

    // The colour-cache index the entity is drawn with, or -2 for its own colour or material.
    // Lighting comes in as the entity's lighting and goes out off for the flat selection colours.
    int ResolveColor(bool& Lighting);
    // The texture of the private brush from a file or the program's resources, as a material of
    // the document's library.
    void LoadPrivateBrush();

    // The entity's matrix followed by the context's, for projecting local points in hit tests.
    std::optional<Matrix> HitMatrix(const TFangContextInfo& FCI);

protected:
    void ResetExtents();
    // Extents are computed when first asked for after a change; this brings them up to date.
    void RefreshExtents();
    void SetExtentsValid() { FEntityOptions.Exclude(eoExtentsDirty); }
    void MarkExtentsDirty() { FEntityOptions.Include(eoExtentsDirty); }
    void MarkOCSDirty() { FEntityOptions.Include(eoOCSWCSDirty); }
    // Stores the extrusion without normalising or notifying (the OCS builders keep their axis).
    void SetExtrusionField(const TPoint3D& Value) { FExtrusion = Value; }
    void SetZVFlagField(std::int32_t Value) { FZVFlag = Value; }
    void SetThicknessField(double Value) { FThickness = Value; }
    // Widens the cached extents by a world point.
    void WidenExtents(const TPoint3D& p);
    // The OCS matrix for extending in subclasses; allocated by init_OCS_WCS_matrix.
    std::optional<Matrix>& OCSMatrix() { return FOCS_WCS; }
    // Notifies that persisted data changed: NotifyChange, then NotifyEntityDataChange.
    void Changed();
    // The pattern list for dashed drawing; created empty on first use.
    TCAD_EntityList& PrepareLTypeElist();
    // End points (bit 1) and midpoints of the straight segments (bit 2) of a vertex outline, as
    // the document's snap mode asks, offered as snaps of this entity.
    void OfferVertexSnaps(const TVertexList& Vertices, bool Closed, const QPoint& P,
                          const TFangContextInfo& FCI, TFangResult& Fangresult);
    TPoint3D SegmentNormal(const TPoint3D& P1, const TPoint3D& P2) const;
    void RenderExtrudedSegmentStacks(const TPoint3D& P1, const TPoint3D& P2, double TexParam1,
                                     double TexParam2, bool Swap);

private:
    void ApplyColorObject(TRenderContextInfo& rci, TTbxCADColor* Color, bool Lighting) const;
    // Which material step ApplyMaterial took, for UnApplyMaterial.
    enum TAppliedMaterial : std::uint8_t
    {
        amNone,
        amBlock,
        amOwn,
    };

    std::uint8_t FEntityKind;
    TCAD_EntityList* FParentEntityList;
    std::int16_t FColIndex = 0;
    std::int32_t FLayerID;
    std::int32_t FLineTypID;
    double FLineTypScale;
    bool FVisibility;
    std::uint8_t FLineWidth;
    mutable QString FEntityHandle;
    // The handle while it is a number not yet spelt into FEntityHandle.
    mutable bool FHandleCounted = false;
    quint64 FCountedHandle = 0;
    std::optional<Matrix> FOCS_WCS;
    TPoint3D FExtrusion;
    std::int32_t FZVFlag = 0;
    std::unique_ptr<TCAD_EntityList> FLTypeElist;
    TEntityOptions FEntityOptions{eoExtentsDirty, eoOCSWCSDirty};
    TTbxCADColor* FEntityGLColor = nullptr;
    double FThickness;
    QString FPrivateBrush;
    TMaterialInfo FMaterialInfo;
    TPoint3D FMaxExtent;
    TPoint3D FMinExtent;
    int FResolvedIndex = -2;
    TAppliedMaterial FAppliedMaterial = amNone;
    std::uint64_t FStructureStamp = 0;
};
