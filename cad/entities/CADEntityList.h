#pragma once

// The container of drawing entities: every node of the object tree, every block, every paper
// space and every cached dash pattern owns one. The list owns its entities, makes them by kind,
// copies them, draws them with the selection styles, widens extents over them and offers their
// snap points.

#include "CADEntity.h"

#include <memory>
#include <vector>

class TCAD_LType;
class TInsert_;
class TLine_;
class TPoint_;
class TText_;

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

    // Write nesting; only counts.
    void BeginWrite() { ++FAccessflag; }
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
    TCAD_Entity* CopyItem(const TCAD_Entity& SourceItem);
    void CopyEntityList(const TCAD_EntityList* SourceList);
    // The list's values and copies of the source's entities; the entities it held before are handed
    // to the caller.
    std::vector<std::unique_ptr<TCAD_Entity>> assign(const TCAD_EntityList* Source);
    bool ReserveCapacity(std::uint16_t ItemCount_ToReserve);
    void ResetCapacity() { FEntities.shrink_to_fit(); }

    // Draws every visible entity of a visible layer; rmSolidOnly and rmTransparentOnly split the
    // entities by their blended material.
    void Render_Primitives(TRenderContextInfo& rci, TSelectDrawStyle DrawStyle,
                           const TParentDrawStates& ParentDrawStates, TRenderMode aRenderMode);
    bool max_min_extents(TPoint3D& emax, TPoint3D& emin);
    void ClosestVertex(const QPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult);
    void Move_AllEntities(const TPoint3D& Relativ_dPoint);
    int GetEntityLineWidth(const TCAD_Entity& Entity, bool ParentChoosed) const;
    TCAD_LType* GetEntityLType(const TCAD_Entity& Entity) const;
    void EntitiesChanged(const TCAD_EntityList& AEntities);
    void ClearAllLtypeELists();

    // The handler of every entity's OnChange.
    void EntityChanged(TObject* Sender);
    void DoChange(TObject* Sender);
    void DoDataChange(TObject* Sender);

    // The document's current colour, layer and linetype and a new handle.
    void GetCurrentIndexValues(std::int16_t& ColIndex, std::int32_t& LayerID, std::int32_t& LinetypeID,
                               QString& Entityhandle) const;
    // Typed creators; Visibility_ 0 makes a visible entity.
    TPoint_* AddPoint(double LineTypeScale_, std::uint8_t Visibility_, const TPoint3D& Extrusion_,
                      double Thickness_, double Angle_, const TPoint3D& P1_);
    TLine_* AddLine(std::uint8_t LW, double LineTypeScale_, std::uint8_t Visibility_,
                    const TPoint3D& Extrusion_, double Thickness_, const TPoint3D& P1_, const TPoint3D& P2_);
    // Nothing for an empty text.
    TText_* AddText(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& Extr,
                    double Thickness_, double Rotation_, const TPoint3D& StartPoint_,
                    const TPoint3D& AlignmentPoint_, const QString& TextString_, const QString& TextStyle_,
                    double TextHeight_, double XScale_, double ObliqueAngle_, int Flag71_, int Hor_Align,
                    int Flag73_);
    TInsert_* AddInsert(std::uint8_t LW, double LTS, std::uint8_t Visibility_, const TPoint3D& Extr,
                        double Thickness_, double Rotation_, const QString& Blockname_,
                        const TPoint3D& StartPoint_, const TPoint3D& Scale_, double Flag44_, double Flag45_,
                        std::uint8_t Flag66_, std::uint8_t Flag70_, std::uint8_t Flag71_);

private:
    class TWriteBracket;
    void Hook(TCAD_Entity& Entity);
    std::unique_ptr<TCAD_Entity> MakeNeutral(std::uint8_t EntityKind_);

    int FAccessflag = 0;
    TCAD_Document* FDocument;
    TSelectDrawStyle FDrawStyle = sdNone;
    TEntityListType FListType;
    std::int32_t FBlockColInx = 0;
    TMaterialInfo FBlockMaterialInfo;
    TObject* FParentObject = nullptr;
    Matrix FParentmatrix = IdentityMatrix;
    TColor FBlendColor = 0x1FFFFFFF;
    std::uint8_t FBlendIntensity = 0;
    std::vector<std::unique_ptr<TCAD_Entity>> FEntities;
};
