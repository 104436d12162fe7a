#pragma once

// The container of drawing entities: every node of the object tree, every block, every paper
// space and every cached dash pattern owns one. The list owns its entities, makes them by kind,
// copies them, draws them with the selection styles, widens extents over them and offers their
// snap points.

#include "CADEntity.h"
#include "CADEntityBatches.h"
#include "GLLightSource.h"

#include <QDomElement>

#include <memory>
#include <vector>

class T3DFace_;
class TArc_;
class TArrow_;
class TAttdef_;
class TAttrib_;
class TCAD_LType;
class TCircle_;
class TDimensionAligned_;
class TDimensionLinear_;
class THatch_;
class TEllipse_;
class TInsert_;
class TLensFlare_;
class TLight_;
class TLWPolyline_;
class TLeader_;
class TLine_;
class TMText_;
class TPlane_;
class TPolyface_mesh_;
class TPolygon_mesh_;
class TPolyline_;
class TShadowPlane_;
class TRoundArrow_;
class TSolid_;
class TSphere_;
class TSpline_;
class TVertexList;
class TViewport_;
class TPoint_;
class TRay_;
class TText_;
class TXLine_;

class TCAD_EntityList
{
public:
    TCAD_EntityList(TCAD_Document* Document_, TEntityListType ListType);
    ~TCAD_EntityList();
    TCAD_EntityList(const TCAD_EntityList&) = delete;
    TCAD_EntityList& operator=(const TCAD_EntityList&) = delete;

    TCAD_Document* Document() const { return FDocument; }
    TEntityListType ListType() const { return FListType; }
    void SetListType(TEntityListType Value) { FListType = Value; }
    int Count() const { return static_cast<int>(FEntities.size()); }
    // nullptr outside 0 .. Count - 1.
    TCAD_Entity* GetEntity(int Index) const;
    auto begin() const { return FEntities.begin(); }
    auto end() const { return FEntities.end(); }
    // The first entity with exactly this handle.
    TCAD_Entity* GetEntityByHandle(const QString& ahandle) const;

    TSelectDrawStyle DrawStyle() const { return FDrawStyle; }
    void SetDrawStyle(TSelectDrawStyle Value);
    std::int32_t BlockColInx() const { return FBlockColInx; }
    void SetBlockColInx(std::int32_t Value);
    const TMaterialInfo& BlockMaterialInfo() const { return FBlockMaterialInfo; }
    void SetBlockMaterialInfo(const TMaterialInfo& Value) { FBlockMaterialInfo = Value; }
    TColor BlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor Value) { FBlendColor = Value; }
    std::uint8_t BlendIntensity() const { return FBlendIntensity; }
    void SetBlendIntensity(std::uint8_t Value) { FBlendIntensity = Value; }
    // Entities are blended towards the blend colour.
    bool Blends() const;
    std::int32_t ListFlag = 0;
    TObject* ParentObject() const { return FParentObject; }
    void SetParentObject(TObject* Value);
    // The transform of the block reference being hit-tested; identity otherwise.
    const Matrix& parentMatrix() const { return FParentmatrix; }
    void SetParentMatrix(const Matrix& Value) { FParentmatrix = Value; }
    int AccessFlag() const { return FAccessflag; }

    TNotifyEvent OnChange;
    TNotifyEvent OnDataChange;

    // Write nesting; also tells the compiled passes that the entities may be added, removed or
    // replaced (see TCAD_EntityBatches::ListChanged).
    void BeginWrite()
    {
        ++FAccessflag;
        FBatches->ListChanged();
    }
    void EndWrite() { --FAccessflag; }

    void Clear();
    // Forgets the entities and hands them to the caller.
    std::vector<std::unique_ptr<TCAD_Entity>> ClearListOnly();
    void ChooseAll(bool aChoosed);
    // Takes the first occurrence out; freed when DoDeleteEntity, else handed back.
    std::unique_ptr<TCAD_Entity> RemoveEntity(TCAD_Entity* Entity, bool DoDeleteEntity);
    // Appends, hooks the entity's changes and gives it a handle when it has none.
    TCAD_Entity* AddEntity(std::unique_ptr<TCAD_Entity> Entity);
    // As AddEntity, with this list made the entity's parent first.
    TCAD_Entity* AddEntityWithParent(std::unique_ptr<TCAD_Entity> Entity);
    // An entity of the kind with neutral values, appended; nullptr for a kind the factory does not
    // make.
    TCAD_Entity* NewItem(std::uint8_t EntityKind_);
    // As NewItem, and also the kinds only their creators make (lights, dimensions, lens flares,
    // spheres, construction lines), so that copies and loads keep them.
    TCAD_Entity* NewItemOfKind(std::uint8_t EntityKind_);
    TCAD_Entity* CopyItem(const TCAD_Entity& SourceItem);
    void CopyEntityList(const TCAD_EntityList* SourceList);
    // The list's values and copies of the source's entities; the entities it held before are
    // freed (nobody else owns them).
    void assign(const TCAD_EntityList* Source);
    bool ReserveCapacity(std::uint16_t ItemCount_ToReserve);
    void ResetCapacity() { FEntities.shrink_to_fit(); }

    // Draws every visible entity of a visible layer; rmSolidOnly and rmTransparentOnly split the
    // entities by their blended material.
    void Render_Primitives(TRenderContextInfo& rci, TSelectDrawStyle DrawStyle,
                           const TParentDrawStates& ParentDrawStates, TRenderMode aRenderMode);
    // The display lists of its runs of static geometry (see TCAD_EntityBatches).
    const TCAD_EntityBatches& Batches() const { return *FBatches; }
    // The entity is visible and its layer is in the document's table and visible.
    bool Drawable(const TCAD_Entity& Entity) const;
    // The split of a render pass: rmAll takes every entity, rmSolidOnly the solid ones and
    // rmTransparentOnly those with a blended library material whose front diffuse alpha is
    // below 1.
    static bool InRenderPass(const TCAD_Entity& Entity, TRenderMode aRenderMode);
    // Visible under the owning node of the object tree: the entity, the node and the nodes above a
    // group or construction, a standard list, and a visible layer. True without an owning node.
    bool GetEntityVisible(const TCAD_Entity& AEntity) const;
    bool max_min_extents(TPoint3D& emax, TPoint3D& emin);
    void ClosestVertex(const QPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult);
    void Move_AllEntities(const TPoint3D& Relativ_dPoint);
    int GetEntityLineWidth(const TCAD_Entity& Entity, bool ParentChoosed) const;
    TCAD_LType* GetEntityLType(const TCAD_Entity& Entity) const;
    void EntitiesChanged(const TCAD_EntityList& AEntities);
    void ClearAllLtypeELists();

    // The "entitylist" element: the list's values, then one "entity" per entity. True when every
    // entity answered true.
    bool SaveToXML(QDomElement aParentNode, const QString& aName);
    // Empties the list, then makes an entity of each stored kind and reads it; unknown kinds are
    // skipped. False for a null node or another element. A stored write counter is not taken
    // over. A fault in the text (a face number that is no integer) leaves the list empty and
    // passes the error on.
    bool LoadFromXML(const QDomElement& aEntityListNode);

    // The handler of every entity's OnChange.
    void EntityChanged(TObject* Sender);
    // Fires OnChange; a change made outside every write bracket also asks the document's view to
    // repaint (never for a dash pattern list).
    void DoChange(TObject* Sender);
    void DoDataChange(TObject* Sender);

    // The document's current colour, layer and linetype for a new entity, and the handle it
    // takes (the document's CurrentEntityhandle, cleared here so that handles stay unique; empty
    // lets AddEntity draw one). With none current, the first layer and linetype become current;
    // an empty table gives ID 0.
    void GetCurrentIndexValues(std::int16_t& ColIndex, std::int32_t& LayerID, std::int32_t& LinetypeID,
                               QString& Entityhandle);

    // The creator scheme: every creator builds its class with its own arguments followed by the
    // current values, this list, the kind and the handle, and appends it, all inside one write
    // bracket. Creators of later classes go next to their class and call this.
    template <class T, class... Args> T* CreateEntity(std::uint8_t EntityKind_, Args&&... args)
    {
        const TWriteBracket bracket(*this);
        std::int16_t colIndex = 0;
        std::int32_t layerID = 0;
        std::int32_t linetypeID = 0;
        QString handle;
        GetCurrentIndexValues(colIndex, layerID, linetypeID, handle);
        return static_cast<T*>(AddEntity(std::make_unique<T>(std::forward<Args>(args)..., colIndex, layerID,
                                                             linetypeID, this, EntityKind_, handle)));
    }

    // The same for the creators whose failure the caller sees only as nullptr: the failure is
    // reported to the message hook instead of vanishing.
    template <class T, class... Args> T* CreateEntityOrReport(std::uint8_t EntityKind_, Args&&... args)
    {
        try {
            return CreateEntity<T>(EntityKind_, std::forward<Args>(args)...);
        } catch (const std::exception& error) {
            ReportCreateFailure(error);
            return nullptr;
        }
    }
    static void ReportCreateFailure(const std::exception& error);

    // Typed creators; Visibility_ 0 makes a visible entity, any other value an invisible one.
    TPoint_* AddPoint(double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                      double Thickness_, double Angle_, const TPoint3D& P1_);
    TLine_* AddLine(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                    const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_, const TPoint3D& P2_);
    TCircle_* AddCircle(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                        const TPoint3D& Extrusion_, double Thickness_, double Angle_, const TPoint3D& P1_,
                        double Radius_);
    // Angles in radians as the arc stores them.
    TArc_* AddArc(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                  const TPoint3D& Extrusion_, double Thickness_, double Angle_, double EndAngle_,
                  const TPoint3D& P1_, double Radius_);
    // Nothing for an empty text.
    TText_* AddText(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& Extr,
                    double Thickness_, double Rotation_, const TPoint3D& StartPoint_,
                    const TPoint3D& AlignmentPoint_, const QString& TextString_, const QString& TextStyle_,
                    double TextHeight_, double XScale_, double ObliqueAngle_, int Flag71_, int Hor_Align,
                    int Flag73_);
    TAttrib_* AddAttrib(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& Extr,
                        double Thickness_, double Rotation_, const TPoint3D& StartPoint_,
                        const TPoint3D& AlignmentPoint_, const QString& TextString_, const QString& TagStr_,
                        const QString& TextStyle_, double TextHeight_, double XScale_, double ObliqueAngle_,
                        int Flag70_, int Flag71_, int Hor_Align, int Flag73_, int Flag74_);
    TAttdef_* AddAttdef(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& Extr,
                        double Thickness_, double Rotation_, const TPoint3D& StartPoint_,
                        const TPoint3D& AlignmentPoint_, const QString& TextString_, const QString& TagStr_,
                        const QString& Promptstr_, const QString& TextStyle_, double TextHeight_,
                        double XScale_, double ObliqueAngle_, int Flag70_, int Flag71_, int Hor_Align,
                        int Flag73_, int Flag74_);
    // Ratio_ is the ratio of the minor to the major axis; P2_ the end of the major axis.
    TEllipse_* AddEllipse(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                          const TPoint3D& Extrusion_, double Thickness_, double Angle_, double EndAngle_,
                          const TPoint3D& P1_, const TPoint3D& P2_, double Ratio_);
    TInsert_* AddInsert(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& Extr,
                        double Thickness_, double Rotation_, const QString& Blockname_,
                        const TPoint3D& StartPoint_, const TPoint3D& Scale_, double Flag44_, double Flag45_,
                        std::uint8_t Flag66_, std::uint8_t Flag70_, std::uint8_t Flag71_);
    TLWPolyline_* AddLWPolyLine(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& Extr,
                                double Thickness_, const TPointList& Points_, const TBulgelist& Bulges_,
                                std::uint8_t Flag70_, double Flag38_, double Flag43_);
    TMText_* AddMText(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& Extr,
                      double Thickness_, double Rotation_, const TPoint3D& StartPoint_,
                      const TPoint3D& AlignmentPoint_, const QString& TextString_, const QString& TextStyle_,
                      double TextHeight_, double XScale_, double Flag42_, double Flag43_, double Flag44_,
                      double ObliqueAngle_, int Flag71_, int Hor_Align, int Flag73_);
    // P2_ is the direction.
    TRay_* AddRay(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                  const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_, const TPoint3D& P2_);
    // Extrusion (0, 0, 1); a failure goes to the message hook and gives nullptr.
    TLight_* AddLight(std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_, const TPoint3D& P1_,
                      bool AShining, float ALinearAttenuation, float AQuadraticAttenuation, float ASpotCutOff,
                      float ASpotExponent, float AConstAttenuation, TColor ASpecular, TColor ADiffuse,
                      TColor AAmbient, TLightStyle ALightStyle, const TPoint3D& ASpotDirection);
    // A lens flare takes no line width, scale or extrusion.
    TLensFlare_* AddLensflare(std::uint8_t Visibility_, const TPoint3D& Position_);
    TXLine_* AddXLine(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                      const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_,
                      const TPoint3D& P2_);
    TLeader_* AddLeader(double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_);
    // P1_ becomes the dimension's P2, P2_ its P3; the dimension is born dirty.
    TDimensionAligned_* AddDimensionAligned(const TPoint3D& LineDefPoint_, const TPoint3D& P1_,
                                            const TPoint3D& P2_);
    // As AddDimensionAligned; AngleLines 0.
    TDimensionLinear_* AddDimensionLinear(const TPoint3D& LineDefPoint_, const TPoint3D& P1_,
                                          const TPoint3D& P2_);

    // Each vertex copied, or each point becoming a vertex with every other field 0.
    TPolyline_* AddPolyLine(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& Extr,
                            const TPoint3D& P1_, double Thickness_, const TVertexList& VertexList_,
                            double StartWidth_, double EndWidth_, std::uint8_t Flag70_);
    TPolyline_* AddPolyLine(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& Extr,
                            const TPoint3D& P1_, double Thickness_, const TPointList& Points_,
                            double StartWidth_, double EndWidth_, std::uint8_t Flag70_);
    // P3_ and P4_ are the start and end tangents.
    TSpline_* AddSpline(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& Extr,
                        const TPoint3D& P3_, const TPoint3D& P4_, std::uint8_t SplineFlag_,
                        std::int32_t Degree_);
    // Solidfill_ 1 fills solidly; paths and pattern are set afterwards.
    THatch_* AddHatch(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                      const TPoint3D& Extrusion_, const QString& Namestr, double Angle_, const TPoint3D& P1_,
                      std::uint8_t Solidfill_);
    T3DFace_* Add3DFace(std::uint8_t LW, double LineTypeScale_, const TPoint3D& Extr_,
                        std::uint8_t Visibility_, const TPoint3D& P1_, const TPoint3D& P2_,
                        const TPoint3D& P3_, const TPoint3D& P4_, std::int16_t Flag70_);
    TSolid_* AddSolid(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& P1_,
                      const TPoint3D& P2_, const TPoint3D& P3_, const TPoint3D& P4_,
                      const TPoint3D& Extrusion_, double Thickness_);
    TPolyface_mesh_* AddPolyFace_mesh(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                      const TPoint3D& Extr, const TVertexList& VertexList_,
                                      double StartWidth_, double EndWidth_, std::uint8_t Flag70_,
                                      std::int32_t PointCount, std::int32_t FaceCount);
    TPolygon_mesh_* AddPolygon_mesh(std::uint8_t LW, double LTS, std::uint8_t Visibility_,
                                    const TPoint3D& Extr, const TPoint3D& P1_, const TVertexList& VertexList_,
                                    std::uint8_t Flag70_, std::uint8_t Flag71_, std::uint8_t Flag72_,
                                    std::uint8_t Flag73_, std::uint8_t Flag74_, std::uint8_t Flag75_);
    TPlane_* AddPlane(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                      const TPoint3D& Extrusion_, double Thickness_, double Angle_, const TPoint3D& P1_);
    TShadowPlane_* AddShadowPlane(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                                  const TPoint3D& Extrusion_, double Thickness_, double Angle_,
                                  const TPoint3D& P1_);
    // Angles in degrees; nullptr when the arrow cannot be made.
    TRoundArrow_* AddRoundArrow(std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                                const TPoint3D& Extr, std::int32_t ASegments, double AStartAngle,
                                double AEndAngle, double ARadius, double ARadiusSchaft, double ARadiusSpitze,
                                double ALengthSpitze, const TPoint3D& P1_);
    TArrow_* AddArrow(std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_, const TPoint3D& Extr,
                      std::int32_t ASegments, double ARadiusSchaft, double ARadiusSpitze,
                      double ALengthSpitze, double ALengthSchaft, const TPoint3D& P1_);
    // Line width 1, named name.
    TViewport_* AddViewport(double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                            const QString& name);
    // Line width 1, line-type scale 1, 32 segments; a sphere takes no line type.
    TSphere_* AddSphere(std::uint8_t Visibility_, const TPoint3D& Extrusion_, const TPoint3D& P1_,
                        double Radius_);

private:
    // Opens the list's write bracket for a scope; it closes also when the body fails.
    class TWriteBracket
    {
    public:
        explicit TWriteBracket(TCAD_EntityList& List)
            : FList(List)
        {
            FList.BeginWrite();
        }
        ~TWriteBracket() { FList.EndWrite(); }
        TWriteBracket(const TWriteBracket&) = delete;
        TWriteBracket& operator=(const TWriteBracket&) = delete;

    private:
        TCAD_EntityList& FList;
    };

    void Hook(TCAD_Entity& Entity);
    std::unique_ptr<TCAD_Entity> MakeNeutral(std::uint8_t EntityKind_);
    // The kinds outside NewItem's table, with neutral values.
    std::unique_ptr<TCAD_Entity> MakeOwnClass(std::uint8_t EntityKind_);
    // A neutral dimension of the source's own class: the dimension kinds share one kind number.
    std::unique_ptr<TCAD_Entity> MakeDimensionLike(const TCAD_Entity& Source);

    int FAccessflag = 0;
    TCAD_Document* FDocument;
    TSelectDrawStyle FDrawStyle = sdNone;
    TEntityListType FListType;
    std::int32_t FBlockColInx = 0;
    TMaterialInfo FBlockMaterialInfo;
    TObject* FParentObject = nullptr;
    Matrix FParentmatrix = IdentityMatrix;
    TColor FBlendColor = 0x1FFFFFFF;
    // The compiled runs of the passes drawn so far.
    std::unique_ptr<TCAD_EntityBatches> FBatches = std::make_unique<TCAD_EntityBatches>();
    std::uint8_t FBlendIntensity = 0;
    std::vector<std::unique_ptr<TCAD_Entity>> FEntities;
};
