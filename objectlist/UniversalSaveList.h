#pragma once

// The save bookkeeping of a client that edits a tree locally and saves its changes to a server:
// the save list holds copies of the changed objects (each knowing the local object it was made
// from), is prepared for sending, and merges the server's answer back into the local tree. Every
// old-to-new ID pair met in the merge is remembered, so that other lists and references can be
// renumbered afterwards.

#include "UniversalList.h"

#include <functional>
#include <vector>

class TUniversalSaveList;
class TIntegerDoubleList;
class TIntegerList2D;

// Where a property conflict of the server's answer was met.
enum TPropertySource : std::uint8_t
{
    psProperty,
    psShortProperty,
    psTableProperty,
    psTableShortProperty,
};

using TUONameAlreadyExistsCheckEvent = std::function<void(
    TObject* Sender, TUniversalObject* ObjectRefBeforeSave, TUniversalObject* ObjectAfterSave)>;
using TUONewObjectExistsCheckEvent = TUONameAlreadyExistsCheckEvent;
using TUOErrorCheckEvent = TUONameAlreadyExistsCheckEvent;
using TPropNameAlreadyExistsCheckEvent = std::function<void(
    TObject* Sender, TCustomPropertyObject* ObjectRefBeforeSave, TCustomPropertyObject* ObjectAfterSave,
    TPropertySource PropSource, TCustomPropertyObject* TableRef, TRowPropertyList_Short* RowRef)>;
using TPropNewObjectExistsCheckEvent = TPropNameAlreadyExistsCheckEvent;
using TPropErrorCheckEvent = TPropNameAlreadyExistsCheckEvent;
using TTableRowNewObjectExistsCheckEvent =
    std::function<void(TObject* Sender, TRowPropertyList_Short* TableRowRefBeforeSave,
                       TRowPropertyList_Short* TableRowAfterSave, TPropertyObject_Short* TableRef)>;
using TTableRowErrorCheckEvent = TTableRowNewObjectExistsCheckEvent;
// Told about one remembered renumbering: which object art, the old and new IDs, and the property
// and detail (column, row) IDs where they apply.
using TAfterIDChangeProc = std::function<void(
    std::int32_t ObjectArt, std::int32_t OldID, std::int32_t NewID, std::uint8_t OldID2, std::uint8_t NewID2,
    std::int32_t OldPropID, std::int32_t NewPropID, std::int32_t OldDetailID, std::int32_t NewDetailID)>;

// The remembered pairs. References point at the local objects and properties; they are cleared
// when the merge deletes what they point at.
struct RcSavedNewObjectMemory
{
    std::int32_t OldID = 0;
    std::uint8_t OldID2 = 0;
    std::int32_t NewID = 0;
    std::uint8_t NewID2 = 0;
    std::int32_t OldTypID = 0;
    std::int32_t NewTypID = 0;
    TUniversalObject* Referenz = nullptr;
};

struct RcSavedNewPropMemory
{
    std::int32_t ID = 0;
    std::uint8_t ID2 = 0;
    std::int32_t TypID = 0;
    std::int32_t OldPropID = 0;
    std::int32_t NewPropID = 0;
    TCustomPropertyObject* PropReferenz = nullptr;
};

struct RcSavedNewTableRowMemory
{
    std::int32_t ID = 0;
    std::uint8_t ID2 = 0;
    std::int32_t TypID = 0;
    std::int32_t TablePropID = 0;
    std::int32_t OldRowID = 0;
    std::int32_t NewRowID = 0;
    TRowPropertyList_Short* RowReferenz = nullptr;
};

struct RcSavedNewTableColMemory
{
    std::int32_t ID = 0;
    std::int32_t TypID = 0;
    std::int32_t TablePropID = 0;
    std::int32_t OldColID = 0;
    std::int32_t NewColID = 0;
    TPropertyObject* ColReferenz = nullptr;
};

struct RcDeletedObjectMemory
{
    std::int32_t ID = 0;
    std::uint8_t ID2 = 0;
    std::int32_t TypID = 0;
    TUniversalObject* Referenz = nullptr;
};

struct RcDeletedPropMemory
{
    std::int32_t ID = 0;
    std::uint8_t ID2 = 0;
    std::int32_t TypID = 0;
    std::int32_t PropID = 0;
    TCustomPropertyObject* PropReferenz = nullptr;
};

struct RcDeletedTableRowMemory
{
    std::int32_t ID = 0;
    std::int32_t TypID = 0;
    std::int32_t TablePropID = 0;
    std::int32_t RowID = 0;
    TRowPropertyList_Short* RowReferenz = nullptr;
};

// A copy made for saving, with a reference to the local object it was made from.
class TUniversalSaveObject : public TUniversalObject
{
public:
    using TUniversalObject::TUniversalObject;

    TUniversalObject* GetSourceObject() const { return FSourceObject; }
    void SetSourceObject(TUniversalObject* Value) { FSourceObject = Value; }
    // The child list as a save list (created when there is none); nullptr when the existing child
    // list is not a save list.
    TUniversalSaveList* PrepareSaveChildList();

private:
    TUniversalObject* FSourceObject = nullptr;
};

class TUniversalSaveList : public TUniversalList
{
public:
    explicit TUniversalSaveList(TUniversalObject* ParentObject_ = nullptr);
    ~TUniversalSaveList() override;

    TUONameAlreadyExistsCheckEvent OnUONameAlreadyExistsCheck;
    TUONewObjectExistsCheckEvent OnUONewObjectExistsCheck;
    TUOErrorCheckEvent OnUOErrorCheck;
    TPropNameAlreadyExistsCheckEvent OnPropNameAlreadyExistsCheck;
    TPropNewObjectExistsCheckEvent OnPropNewObjectExistsCheck;
    TPropErrorCheckEvent OnPropErrorCheck;
    TTableRowNewObjectExistsCheckEvent OnTableRowNewObjectExistsCheck;
    TTableRowErrorCheckEvent OnTableRowErrorCheck;

    bool GetSaveNewValues() const { return FSaveNewValues; }
    void SetSaveNewValues(bool Value) { FSaveNewValues = Value; }
    bool GetSaveDeletedValues() const { return FSaveDeletedValues; }
    void SetSaveDeletedValues(bool Value) { FSaveDeletedValues = Value; }
    bool GetSaveNewTableRows() const { return FSaveNewTableRows; }
    void SetSaveNewTableRows(bool Value) { FSaveNewTableRows = Value; }
    bool GetSaveDeletedTableRows() const { return FSaveDeletedTableRows; }
    void SetSaveDeletedTableRows(bool Value) { FSaveDeletedTableRows = Value; }
    bool GetSaveNewTableCols() const { return FSaveNewTableCols; }
    void SetSaveNewTableCols(bool Value) { FSaveNewTableCols = Value; }

    const std::vector<RcSavedNewObjectMemory>& SavedNewObjects() const { return FSavedNewObjects; }
    const std::vector<RcSavedNewPropMemory>& SavedNewProps() const { return FSavedNewProps; }
    const std::vector<RcSavedNewPropMemory>& SavedNewShortProps() const { return FSavedNewShortProps; }
    const std::vector<RcSavedNewTableRowMemory>& SavedNewTableRows() const { return FSavedNewTableRows; }
    const std::vector<RcSavedNewTableColMemory>& SavedNewTableCols() const { return FSavedNewTableCols; }
    const std::vector<RcDeletedObjectMemory>& DeletedObjects() const { return FDeletedObjects; }
    const std::vector<RcDeletedPropMemory>& DeletedProps() const { return FDeletedProps; }
    const std::vector<RcDeletedPropMemory>& DeletedShortProps() const { return FDeletedShortProps; }
    const std::vector<RcDeletedTableRowMemory>& DeletedTableRows() const { return FDeletedTableRows; }
    int SavedNewObjectsCount() const { return static_cast<int>(FSavedNewObjects.size()); }
    int SavedNewPropsCount() const { return static_cast<int>(FSavedNewProps.size()); }
    int SavedNewTableRowsCount() const { return static_cast<int>(FSavedNewTableRows.size()); }
    int SavedNewTableColCount() const { return static_cast<int>(FSavedNewTableCols.size()); }
    int DeletedObjectsCount() const { return static_cast<int>(FDeletedObjects.size()); }
    int DeletedPropsCount() const { return static_cast<int>(FDeletedProps.size()); }
    int DeletedTableRowsCount() const { return static_cast<int>(FDeletedTableRows.size()); }

    // Releases all nine remembered arrays.
    void ClearMemory();

    // Appends a save copy of the item (properties and children as asked) whose source is the item.
    TUniversalSaveObject* CopySaveItem(const TUniversalObject* ItemToCopy, bool CopyProperties,
                                       bool CopyChildLists);

    // Preparing the list for sending. Each walks the whole save tree unless it says otherwise;
    // removing an object removes its children.
    int RemoveObjects_WithNegativeTypID(int& DeletedChildCount);
    bool RemoveObjects_WithNegativeParentIDOrZuordnungID();
    bool RemoveObjects_WithNegativeParentID();
    bool RemoveOneLevelObjects_WithNegativeParentID();
    bool RemoveTypes_WithNegativeTypImageLink();
    int RemoveShortProperties_WithNegativeID();
    bool RemoveProperties_WithNegativeUnitID();
    bool RemoveProperties_WithNegativeChooseObjectID();
    int RemoveProperties_WithNegativeChooseRows();
    int RemoveGraphicLinks_WithNegativeLinkID();
    int RemoveGraphicLinks_WithNegativeConstructionID();
    bool RemoveServerSavedPropsWithNegativeCourceConditionID();
    int UpdateObjectsToSaveAfterPropRemove();
    void PreparePropSourceIDs();

    // Merges the server's answer (the same objects in the same order) into the local objects the
    // save copies were made from. The number of long-property conflicts met; 0 when the answer
    // does not have the length of this list.
    int Update_SavedListFromServer(TUniversalList* ListAfterSave, bool DeleteValuesDirectly,
                                   bool UpdateChildParentIDs, bool UpdateParentObjectStatus);
    void TableReferenzUpdate_AfterTypSave(TUniversalList* ObjectList);

    // Renumbering of other lists with the remembered pairs; nothing for a missing list.
    void Update_SavedObjectIDDefinition(TUniversalList* List_To_Update) const;
    void Update_SavedTypIDDefinition(TUniversalList* ObjectList_To_Update) const;
    void Update_SavedTypImageIDDefinition(TUniversalList* TypListToUpdate) const;
    bool Update_SavedZuordnungID_Definition(TUniversalList* ListToUpdate) const;
    void Update_SavedPropIDDefinition(TUniversalList* ObjectList_To_Update) const;
    void Update_SavedConditionPropIDDefinition(TUniversalList* TypList_To_Update) const;
    bool Update_SavedPropSourceIDDefinition(TUniversalList* ObjectList_To_Update, std::int32_t DataDef) const;
    void Update_SavedUnitIDDefinition(TUniversalList* ObjectList_WithPropsWithUnits_To_Update) const;
    void Update_SavedGraphicIDDefinition(TUniversalList* ObjectList_WithGraphicLinks_To_Update) const;
    void Update_SavedChooseIDDefinition(TUniversalList* ObjectList_To_Update) const;
    void Update_SavedLinkDocumentIDDefinition(TUniversalList* ObjectList_To_Update,
                                              std::uint8_t LinkTyp) const;
    bool Update_SavedLinkZuordnungDefinition(TUniversalList* ZuordnungList_To_Update, bool IsTypList) const;
    void Update_SavedRowIDDefinition_ForChooseProps(TUniversalList* ObjectList_To_Update,
                                                    const TUniversalList* TypList) const;
    void Update_SavedTypIDDefinitionForLastPropertyPages(TIntegerList2D* LastSelectedPages) const;
    void Update_SavedIDDefinitionForPartedPropertyPages(TIntegerDoubleList* PartedPropertyPages) const;
    void Update_SavedPropertyPageIDDefinitionForGraphicLinks(TUniversalList* List) const;

    // Notifications with the remembered pairs, once per remembered entry.
    void AfterObjectIDChangeUpdate(std::int32_t ObjectArt, bool IsTypObject,
                                   const TAfterIDChangeProc& AfterIDChangeProc) const;
    void AfterPropIDChangeUpdate(std::int32_t ObjectArt, bool IsTypObject,
                                 const TUniversalList* SourceObjectList,
                                 const TAfterIDChangeProc& AfterIDChangeProc) const;
    void AfterTableColIDChangeUpdate(std::int32_t ObjectArt, bool IsTypObject,
                                     const TAfterIDChangeProc& AfterIDChangeProc) const;
    void AfterTableRowIDChangeUpdate(std::int32_t ObjectArt,
                                     const TAfterIDChangeProc& AfterIDChangeProc) const;
    void AfterZuordnungIDChangeUpdate(std::int32_t ObjectArt, std::int32_t ZuordnungTyp,
                                      const TAfterIDChangeProc& AfterIDChangeProc) const;

protected:
    std::unique_ptr<TUniversalObject> CreateItem(std::int32_t ID_, std::uint8_t ID2_, std::int32_t TypID_,
                                                 std::int32_t ParentID_, std::uint8_t ParentID2_,
                                                 const QString& Name_) override;

private:
    template <class Record> void Remember(std::vector<Record>& Memory, const Record& Entry);
    int MergePair(TUniversalSaveObject* SaveObject, TUniversalObject* Answer, bool DeleteValuesDirectly,
                  bool UpdateChildParentIDs, bool UpdateParentObjectStatus);
    int MergeProperties(TUniversalObject* SaveObject, TUniversalObject* Source, TUniversalObject* Answer,
                        bool DeleteValuesDirectly);
    void MergeShortProperties(TUniversalObject* SaveObject, TUniversalObject* Source,
                              TUniversalObject* Answer, bool DeleteValuesDirectly);
    void MergeTableRows(TUniversalObject* Source, TPropertyObject_Short* Local, TPropertyObject_Short* Answer,
                        bool DeleteValuesDirectly);
    // Forgets every reference into a subtree that is about to be freed.
    void ForgetReferencesInto(const TUniversalObject* Subtree);

    std::vector<RcSavedNewObjectMemory> FSavedNewObjects;
    std::vector<RcSavedNewPropMemory> FSavedNewProps;
    std::vector<RcSavedNewPropMemory> FSavedNewShortProps;
    std::vector<RcSavedNewTableRowMemory> FSavedNewTableRows;
    std::vector<RcSavedNewTableColMemory> FSavedNewTableCols;
    std::vector<RcDeletedObjectMemory> FDeletedObjects;
    std::vector<RcDeletedPropMemory> FDeletedProps;
    std::vector<RcDeletedPropMemory> FDeletedShortProps;
    std::vector<RcDeletedTableRowMemory> FDeletedTableRows;
    bool FSaveNewValues = false;
    bool FSaveDeletedValues = false;
    bool FSaveNewTableRows = false;
    bool FSaveDeletedTableRows = false;
    bool FSaveNewTableCols = false;
};
