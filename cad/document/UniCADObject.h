#pragma once

// The object tree of a CAD document: floors hold groups, groups hold constructions, and each
// construction owns the entity list with its drawing entities. The planner's views find a group by
// name, clear its constructions and fill new ones; visibility, the snap-shell flag and the draw
// options decide what is drawn, hit and snapped.

#include "CADEntityTypes.h"
#include "CADWeakRef.h"
#include "GLTbxObjects.h"
#include "ObjectBase.h"
#include "UniDateTime.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TCAD_ChooseList;
class TCAD_Document;
class TCAD_Entity;
class TCAD_EntityList;
class TIntegerList;
class TUniversalCADList;
struct TRenderContextInfo;

// Node types of the tree; the construction search also takes type 3 as a construction.
enum : std::uint8_t
{
    CADTypFloor = 100,
    CADTypGroup = 101,
    CADTypConstruction = 102,
};

class TUniversalCADObject : public TObject, public TWeakTarget
{
public:
    // The parent list must belong to a document; nodes are made through the list's NewItem.
    TUniversalCADObject(std::int32_t ID_, std::uint8_t TypID_, std::int32_t ParentID_, const QString& Name_,
                        TUniversalCADList* ParentList_);
    ~TUniversalCADObject() override;
    TUniversalCADObject(const TUniversalCADObject&) = delete;
    TUniversalCADObject& operator=(const TUniversalCADObject&) = delete;

    const QString& GetName() const { return FName; }
    void SetName(const QString& Value);
    std::int32_t GetID() const { return FID; }
    void SetID(std::int32_t Value);
    std::int32_t GetParentID() const { return FParentID; }
    void SetParentID(std::int32_t Value);
    std::uint8_t GetTypID() const { return FTypID; }
    void SetTypID(std::uint8_t Value);
    const QString& GetCustomName() const { return FCustomName; }
    void SetCustomName(const QString& Value);
    bool GetVisible() const { return FVisible; }
    // Marks the node changed only when the value changes.
    void SetVisible(bool Value);

    // Status bits: setting Changed also marks every ancestor; clearing it touches this node only.
    bool GetStatus_Changed() const { return (FStatusDef & 0x08) != 0; }
    void SetStatus_Changed(bool Value);
    bool GetStatus_Deleted() const { return (FStatusDef & 0x10) != 0; }
    void SetStatus_Deleted(bool Value);
    bool GetStatus_StandardObject() const { return (FStatusDef & 0x80) != 0; }
    // Setting it also marks the node changed.
    void SetStatus_StandardObject(bool Value);
    std::uint8_t GetStatusDef() const { return FStatusDef; }
    void ResetStatus();
    // Bit 3 of the custom status, set by the node's entity list whenever its entities change.
    bool GetChanged() const { return (CustomStatus & 8) != 0; }
    void SetChanged(bool Value) { CustomStatus = Value ? (CustomStatus | 8) : (CustomStatus & ~8); }

    TCAD_EntityList* GetEntities() const { return FEntities.get(); }
    TUniversalCADList* GetParentList() const { return FParentList; }
    void SetParentList(TUniversalCADList* Value) { FParentList = Value; }
    TUniversalCADList* GetChildList() const { return FChildList.get(); }
    // The child at Index; EListError when the node has no child list or the index is outside it.
    TUniversalCADObject* GetChild(int Index) const;
    TCAD_Document* GetCADDocument() const;
    // The node that owns the list this node hangs in; nullptr in the top list.
    TUniversalCADObject* ParentNode() const;

    // Name, IDs, type, CanMove, Visible, status bits and custom status; with the flags also copies
    // of the entities and of the whole subtree (the copies keep their sources' IDs).
    void Assign(const TUniversalCADObject& Source, bool AssignEntities, bool AssignChildList);
    bool HasObjectChilds() const;
    bool HasObjectEntities(bool onlyOneLevel) const;
    void PrepareChildList();
    void PrepareEntityList();
    TUniversalCADObject* TopObject();
    // Floors and groups get a child list, constructions an entity list.
    void Initialize_Standard();
    void UpdateLimits(TPoint3D& emax, TPoint3D& emin, bool OnlyVisibleConstructions) const;
    void FindEntities_InsideRect(const TFangContextInfo& FangContext, const QPoint& Pmin, const QPoint& Pmax,
                                 TCAD_ChooseList& Selection);
    void FindEntities_TouchedRect(const TFangContextInfo& FangContext, const QPoint& Pmin, const QPoint& Pmax,
                                  TCAD_ChooseList& Selection);
    bool Entities_InsideRect(const TFangContextInfo& FangContext, const QPoint& Pmin, const QPoint& Pmax);
    bool Entities_TouchedRect(const TFangContextInfo& FangContext, const QPoint& Pmin, const QPoint& Pmax);
    QString NameWithParent(const QString& DelimiterStr) const;
    bool Parentsvisible() const;
    // Every entity of the subtree is drawn again.
    void NotifyEntityLists();

    UniObject::TDateTime LastUpdate = UniObject::DefaultLastUpdate;
    std::int16_t UpdateNr = 0;
    std::int32_t SecurityValue = 0;
    std::int32_t SortOrder = 0;
    // Takes part in shell snapping and shell drawing.
    bool ShellFang = true;
    bool CanMove = true;
    void* Data = nullptr;
    std::int32_t CustomStatus = 8;

private:
    friend class TUniversalCADList;
    // Tests one own entity for the rectangle searches.
    template <class Test> bool AnyOwnEntity(Test&& test) const;

    QString FName;
    std::int32_t FID;
    std::int32_t FParentID;
    std::uint8_t FTypID;
    std::uint8_t FStatusDef = 0;
    std::unique_ptr<TCAD_EntityList> FEntities;
    bool FVisible = true;
    TUniversalCADList* FParentList;
    std::unique_ptr<TUniversalCADList> FChildList;
    QString FCustomName;
};

class TUniversalCADList : public TObject
{
public:
    TUniversalCADList(TUniversalCADObject* ParentObject_, TCAD_Document* CADDocument_);
    ~TUniversalCADList() override;
    TUniversalCADList(const TUniversalCADList&) = delete;
    TUniversalCADList& operator=(const TUniversalCADList&) = delete;

    TCAD_Document* GetCADDocument() const { return FCADDocument; }
    TUniversalCADObject* GetParentObject() const { return FParentObject; }
    UniObject::TDateTime LastUpdate = UniObject::DefaultLastUpdate;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError outside 0 .. Count - 1.
    TUniversalCADObject* GetItem(int Index) const;
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    void Clear();
    // Forgets the nodes and hands them to the caller.
    std::vector<std::unique_ptr<TUniversalCADObject>> ClearListOnly();
    int Add(std::unique_ptr<TUniversalCADObject> Item);
    // Appends and makes this list the node's parent (its parent ID follows, marking it changed).
    int AddWithParent(std::unique_ptr<TUniversalCADObject> Item);
    std::int32_t GetParentID() const;
    TUniversalCADObject* NewItem(std::int32_t ID_, std::uint8_t TypID_, const QString& Name_);
    TUniversalCADObject* NewFloor(const QString& Name_);
    TUniversalCADObject* NewGroup(const QString& Name_);
    TUniversalCADObject* NewConstruction(const QString& Name_);
    // A copy (keeping the source's IDs) appended to this list.
    TUniversalCADObject* CopyItem(const TUniversalCADObject& ItemToCopy, bool CopyEntities, bool CopyBlocks,
                                  bool CopyChildLists);
    // False for an index outside 0 .. Count; the list is unchanged then.
    bool Insert(int Index, std::unique_ptr<TUniversalCADObject> Item);
    // With onlyonelevel false the deletion stays on this level: no caller needs a deep delete by
    // index, and one by position in unrelated child lists would hit unrelated nodes. The node is
    // handed back unless DoFree.
    std::unique_ptr<TUniversalCADObject> Delete(int Index, bool DoFree, bool onlyonelevel);
    // Removes exactly this node (not another with its ID); unless onlyonelevel also from the child
    // lists below.
    std::unique_ptr<TUniversalCADObject> Remove(const TUniversalCADObject* Item, bool DoFree,
                                                bool onlyonelevel);
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);

    int IndexOfName(const QString& Item_Name) const;
    int IndexOfID(std::int32_t ID_) const;
    // The index of exactly this node, -1 when it is not in the list.
    int IndexOfObject(const TUniversalCADObject* UniObject) const;
    TUniversalCADObject* SearchObjectByID(std::int32_t ID_, bool OnlyOneLevel) const;
    TUniversalCADObject* SearchObjectBySortOrder(std::int32_t SortOrder_, bool OnlyOneLevel) const;
    TUniversalCADObject* SearchObjectByEntityList(const TCAD_EntityList* EntityList, bool OnlyOneLevel) const;
    TUniversalCADObject* SearchObjectByName(const QString& Item_Name, bool OnlyOneLevel,
                                            bool CheckUppercase) const;
    bool FindAndReplace_ParentID(std::int32_t OldParentID_, std::int32_t NewParentID_, bool SetStatus_Changed,
                                 bool StopAfterFirstObject);
    QString FindName_AlsEindeutig(const QString& CurName) const;
    int CountOfAllObjects() const;
    TUniversalCADList* TopList();
    int Level() const;
    // A "Standard" floor, group or construction for the type; other types do nothing.
    void Initialize_Standard(std::uint8_t TypID);

    void UpdateLimits(TPoint3D& emax, TPoint3D& emin, bool OnlyVisibleConstructions) const;
    void Render(TRenderContextInfo& rci, const TDrawOptions& DrawOptions,
                const TParentDrawStates& ParentDrawStates, TRenderMode aRenderMode);
    void NotifyEntityLists();
    void PunktFang(const QPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult,
                   bool StopAfterFirstSuccess);
    void SearchConstruction_FromCAD3D(const QPoint& P, const TFangContextInfo& FangContext,
                                      const QPoint& Pmin, const QPoint& Pmax, TIntegerList& SelectionList);
    void FindEntities_InsideRect(const TFangContextInfo& FangContext, const QPoint& Pmin, const QPoint& Pmax,
                                 TCAD_ChooseList& Selection);
    void FindEntities_TouchedRect(const TFangContextInfo& FangContext, const QPoint& Pmin, const QPoint& Pmax,
                                  TCAD_ChooseList& Selection);
    bool Entities_InsideRect(const TFangContextInfo& FangContext, const QPoint& Pmin, const QPoint& Pmax);
    bool Entities_TouchedRect(const TFangContextInfo& FangContext, const QPoint& Pmin, const QPoint& Pmax);

    bool IsLayerUsed(std::int32_t LayerID_) const;
    bool IsLTypeUsed(std::int32_t LTypeID_) const;
    bool IsStyleUsed(const QString& Stylename_) const;
    // No entity of the tree refers to a dimension style yet.
    bool IsDimStyleUsed(const QString& DimStyleHandle_) const;
    void DeleteNotUsedEntities(const QStringList& Entityhandlelist);
    void DeleteEmptyObjects();
    TCAD_Entity* GetEntityByHandle(const QString& ahandle, bool onlyonelevel) const;

private:
    std::unique_ptr<TUniversalCADObject> RemoveNode(const TUniversalCADObject* Item, bool DoFree,
                                                    bool onlyonelevel, bool& found);
    // True when any entity of the tree passes the test; stops at the first.
    template <class Test> bool AnyEntity(Test&& test) const;
    // Tells the document the IDs of a node and its subtree as they enter the list.
    void NoteIDs(const TUniversalCADObject& Node) const;

    TCAD_Document* FCADDocument;
    std::vector<std::unique_ptr<TUniversalCADObject>> FItems;
    TUniversalCADObject* FParentObject;
};

// Dash patterns depend on the document's linetype scales: these drop every cached pattern.
void ClearDocumentLtypeCaches(TCAD_Document* Document);
void ClearTreeLtypeCaches(TUniversalCADList* List);
