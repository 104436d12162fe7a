#pragma once

// The ordered container of universal objects. A list either stands alone or is the child list of
// one object; lists and objects form a tree. An owning list (the default) frees its objects; a
// reference list (TUniversalRefList) only refers to objects owned elsewhere and never frees them.

#include "UniversalObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TIntegerList;
class TUniversalSaveList;

class TUniversalList : public TObject, public UniObject::TArenaAllocated
{
public:
    using TUOCustomSortProc =
        std::function<bool(const TUniversalObject* Item1, const TUniversalObject* Item2, int Param)>;
    using TUOCustomSortProcEx = TUOCustomSortProc;
    // Told about each source item before AddAsNewItems copies it (the caption "Bearbeite: <name>").
    using TProgressProc = std::function<void(int Index, const QString& Caption)>;

    explicit TUniversalList(TUniversalObject* ParentObject_ = nullptr);
    ~TUniversalList() override;
    TUniversalList(const TUniversalList&) = delete;
    TUniversalList& operator=(const TUniversalList&) = delete;

    bool OwnsItems() const { return FOwnsItems; }
    int Count() const { return static_cast<int>(FItems.size()); }
    int Capacity() const { return FCapacity; }
    TUniversalObject* GetParentObject() const { return FParentObject; }
    void SetParentObject(TUniversalObject* Value);
    TTravikStatus ListStatus() const { return FListStatus; }
    void SetListStatus(TTravikStatus Value) { FListStatus = Value; }
    UniObject::TDateTime GetLastUpdate() const { return FLastUpdate; }
    void SetLastUpdate(UniObject::TDateTime Value) { FLastUpdate = Value; }
    std::int16_t GetUpdateNr() const { return FUpdateNr; }
    void SetUpdateNr(std::int16_t Value) { FUpdateNr = Value; }
    std::int32_t GetZuordnungNr() const { return FZuordnungNr; }
    void SetZuordnungNr(std::int32_t Value) { FZuordnungNr = Value; }
    bool GetSuperProtection() const { return FSuperProtection; }
    void SetSuperProtection(bool Value) { FSuperProtection = Value; }
    const QString& GetFileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    bool GetExtendedStreamAssignMode() const { return FExtendedStreamAssignMode; }
    void SetExtendedStreamAssignMode(bool Value) { FExtendedStreamAssignMode = Value; }
    TNotifyEvent BeforeDirectSaveToFile;

    // The byte image of the list (ListImage.h). SaveToVersion 0 is the current version; only 15 to
    // 17 are written, and a password is refused (protected images are not supported). Writers
    // answer false, or an empty package, when they refuse or fail; readers answer true, or 0, only
    // for an image read completely.
    bool SaveTo_File(const QString& FileName, bool UsePacker, const QString& Passwort, bool SaveFileName,
                     int SaveToVersion);
    bool SaveTo_DefaultFile(bool UsePacker, const QString& Passwort);
    bool SaveTo_ExternMemoryStream(TMemoryStream& ExternStream, bool UsePacker, const QString& Passwort,
                                   int SaveToVersion);
    QByteArray SaveTo_OleVariant(bool UsePacker, const QString& Passwort, int SaveToVersion);
    bool SaveTo_OleVariantEx(QByteArray& OleVarList, bool UsePacker, const QString& Passwort,
                             int SaveToVersion);
    bool LoadFrom_File(const QString& FileName, const QString& Passwort, bool SaveFileName);
    bool LoadFrom_FileEx(const QString& FileName, const QString& Passwort, int& StreamVersion,
                         bool SaveFileName);
    bool LoadFrom_ExternMemoryStream(TMemoryStream& ExternStream, const QString& Passwort,
                                     bool ModifyStreamAllowed);
    // Answers a ListImage::TLoadResult.
    int LoadFrom_OleVariant(const QByteArray& OleVarArray, const QString& Passwort);
    // The file's bytes as they are; ErrorCode 0, -1 (missing file or busy list) or -2 (read failed).
    QByteArray CopyTravikFile_ToOleVariant(const QString& FileName, int& ErrorCode) const;

    // The item at Index; nullptr after reporting a bad index.
    TUniversalObject* GetItem(int Index) const;
    TUniversalObject* operator[](int Index) const { return GetItem(Index); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    // Frees every item (a reference list forgets them), then ClearListOnly.
    void Clear();
    // Forgets the items: an owning list hands them to the caller. Also resets the list's own fields
    // and ends a running search-next walk.
    std::vector<std::unique_ptr<TUniversalObject>> ClearListOnly();
    bool ReserveCapacity(int NewItemCount_ToReserve);
    void ResetAllCapacity(bool WithProps);

    TUniversalObject* NewItem(std::int32_t ID_, std::uint8_t ID2_, std::int32_t TypID_, const QString& Name_);
    TUniversalObject* NewItem(TUniversalList* ListForStartAutoIDSearch, std::int32_t TypID_,
                              const QString& Name_);
    // Appends an object this list takes over (owning lists only; a reference list raises ETravikError).
    TUniversalObject* Add(std::unique_ptr<TUniversalObject> Item, bool ChangeParentList = true);
    // Appends a reference (reference lists only; an owning list raises ETravikError).
    TUniversalObject* Add(TUniversalObject* Item, bool ChangeParentList = false);
    bool Insert(int Index, std::unique_ptr<TUniversalObject> Item);
    bool Insert(int Index, TUniversalObject* Item);
    TUniversalObject* CopyItem(const TUniversalObject* ItemToCopy, bool CopyProperties, bool CopyChildLists,
                               std::uint16_t MaxChildLevel);
    bool CopyRetureItems(const TUniversalObject* Item, bool CopyProperties, TUniversalList* DestinationList);
    void AddAsNewItems(const TUniversalList* ItemList_, bool WithProperties_, bool WithChildLists_,
                       bool AutoID_, bool PropertyAutoID_, bool NameNichtMehrfach_,
                       bool PropertyID_Unveraendert_, const TProgressProc& Progress = {},
                       TUniversalList* MainTopList = nullptr);

    // Removes the item and frees it (a reference list only forgets it).
    bool Delete(int Index);
    // Removes and frees (resp. forgets) every item Remove accepts, asked in list order, keeping the
    // order of the others: the result of deleting them one by one, in one pass. Answers the number
    // removed.
    int DeleteIf(const std::function<bool(const TUniversalObject*)>& Remove);
    // Removes the item and hands it to the caller (owning lists; a reference list answers nullptr).
    std::unique_ptr<TUniversalObject> Extract(int Index);
    std::unique_ptr<TUniversalObject> ExtractObject(const TUniversalObject* Item);
    int Remove(std::int32_t ID_, std::uint8_t ID2_, std::int32_t TypID_);
    int Remove_Objekt(const TUniversalObject* Item);
    // The owner's operation in place of an object assigning nothing to itself: Source nullptr
    // removes and frees Item; otherwise Item->Assign.
    void AssignItem(TUniversalObject* Item, const TUniversalObject* Source, bool AssignProps,
                    bool AssignChildList, std::uint16_t MaxChildLevel);
    bool Exchange(int Index1, int Index2);
    bool Exchange(const TUniversalObject* Object1, const TUniversalObject* Object2);
    void Move(int CurIndex, int NewIndex);
    static bool MoveObjectIntoOtherChildList(TUniversalObject* ObjectToMove,
                                             TUniversalList* DestinationChildList);

    int IndexOfName(const QString& Item_Name) const;
    int IndexOfID(std::int32_t ID_, std::uint8_t ID2_) const;
    int IndexOfObject(const TUniversalObject* UniObject) const;
    QString NameOfTypID(std::int32_t TypID_, bool OnlyOneLevel) const;
    std::int32_t TypIDOfName(const QString& Name_, bool OnlyOneLevel) const;

    TUniversalObject* SearchObject(std::int32_t ID_, std::uint8_t ID2_, std::int32_t TypID_,
                                   bool OnlyOneLevel) const;
    TUniversalObject* SearchObjectByID(std::int32_t ID_, std::uint8_t ID2_, bool OnlyOneLevel) const;
    TUniversalObject* SearchObjectByParentID(std::int32_t ParentID_, std::uint8_t ParentID2_,
                                             bool OnlyOneLevel) const;
    TUniversalObject* SearchObjectByParent(std::int32_t ParentID_, std::uint8_t ParentID2_,
                                           std::int32_t TypID_, bool OnlyOneLevel) const;
    TUniversalObject* SearchObjectByTypID(std::int32_t TypID_, bool OnlyOneLevel) const;
    TUniversalObject* SearchObjectBySecurityValue(std::int32_t SecurityValue_, bool OnlyOneLevel) const;
    TUniversalObject* SearchObjectBySortOrder(std::int32_t SortOrder_, bool OnlyOneLevel) const;
    TUniversalObject* SearchObjectByZuordnungNr(std::int32_t ZuordnungNr_, bool OnlyOneLevel) const;
    TUniversalObject* SearchObjectByImageIndex(std::uint16_t ImageIndex_, bool OnlyOneLevel) const;
    TUniversalObject* SearchObjectBySelectedIndex(std::uint16_t SelectedIndex_, bool OnlyOneLevel) const;
    TUniversalObject* SearchObjectByData(const void* Data_, bool OnlyOneLevel) const;
    TUniversalObject* SearchObjectByName(const QString& Item_Name, bool OnlyOneLevel,
                                         bool CompareLowerCase) const;
    TUniversalObject* SearchObjectByNameAndParentID(const QString& Item_Name, std::int32_t Item_ParentID,
                                                    bool OnlyOneLevel, bool CompareLowerCase) const;
    TUniversalObject* SearchObjectByNameAndSelectedIndex(const QString& Item_Name,
                                                         std::uint16_t Item_SelectedIndex, bool OnlyOneLevel,
                                                         bool CompareLowerCase) const;
    TUniversalObject* SearchObjectByRef(const TPropertyList_Short* Ref_, bool OnlyOneLevel) const;
    // The first object whose graphic links hold the construction in that drawing.
    TUniversalObject* SearchObjectByConstruction(std::int32_t ConstructionID_, std::int32_t ZeichnungsID_,
                                                 bool OnlyOneLevel) const;
    // The first object (pre-order, children before the next sibling) that Match accepts.
    TUniversalObject* SearchObjectBy(const std::function<bool(const TUniversalObject*)>& Match,
                                     bool OnlyOneLevel) const;

    TUniversalObject* SearchPropertyByName(const QString& PropertyName_, bool OnlyOneLevel) const;
    TPropertyObject* SearchPropertyByID(std::int32_t TypID_, std::int32_t PropID_, bool OnlyOneLevel) const;
    TPropertyObject_Short* SearchShortPropertyByID(std::int32_t TypID_, std::int32_t PropID_,
                                                   bool OnlyOneLevel, bool UseTypID) const;

    bool FindAndReplace_TypID(std::int32_t OldTypID_, std::int32_t NewTypID_, bool SetStatus_Changed);
    bool FindAndReplace_ObjectID(std::int32_t OldID_, std::int32_t NewID_, std::uint8_t OldID2_,
                                 std::uint8_t NewID2_, bool SetStatus_Changed);
    bool FindAndReplace_ZuordnungNr(std::int32_t OldZuordnungNr_, std::int32_t NewZuordnungNr_,
                                    bool SetStatus_Changed);
    bool FindAndReplace_ShortPropID(std::int32_t TypID_, std::int32_t OldPropID_, std::int32_t NewPropID_,
                                    bool SetStatus_Changed, bool UseTypID);
    bool FindAndReplace_SortOrder(std::int32_t TypID_, std::int32_t OldSortOrder_, std::int32_t NewSortOrder_,
                                  bool SetStatus_Changed);
    bool FindAndReplace_ParentID(std::int32_t OldParentID_, std::uint8_t OldParentID2_,
                                 std::int32_t NewParentID_, std::uint8_t NewParentID2_,
                                 bool SetStatus_Changed, bool StopAfterFirstObject);

    // Renumberings of the whole tree, done by the property lists of every object
    // (UniversalListProperties.cpp): long lists only for units and choice objects, long and short
    // lists for drawings, choice rows and documents. TypList binds the values of a choice to their
    // type's definitions.
    bool FindAndReplace_UnitDefID(std::int32_t OldUnitDefID_, std::int32_t NewUnitDefID_,
                                  bool SetStatus_Changed, bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_ChooseID(std::int32_t OldChooseObjectID_, std::int32_t NewChooseObjectID_,
                                 bool SetStatus_Changed);
    bool FindAndReplace_GraphicLink_ID(std::uint8_t _GraphicTyp, std::int32_t _OldID, std::int32_t _NewID,
                                       bool SetStatus_Changed, bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_ChooseRowIDValues(std::int32_t ChooseID_, std::int32_t TableID_,
                                          std::int32_t OldRowID_, std::int32_t NewRowID_,
                                          bool SetStatus_Changed, const TUniversalList* TypList,
                                          bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_DocumentID(std::uint8_t LinkTyp_, std::int32_t OldDocumentID_,
                                   std::int32_t NewDocumentID_, std::int32_t OldDocumentID2_,
                                   std::int32_t NewDocumentID2_, bool SetStatus_Changed,
                                   bool EditOnlyNotServerSavedProps);
    // Picture and stream properties of the whole top tree change kind; true when one did.
    bool ConvertPropertyKind_ImagesToStreams();
    bool ConvertPropertyKind_StreamsToImages();
    // Asks the long properties of every object for names matching the search object's pattern
    // (TPropertyList::SearchPropNameEx); the result list must lie outside this tree.
    bool SearchPropNameEx(const TUniversalObject* SearchObject, TUniversalList* ResultList, int& ResultCount,
                          std::uint16_t ObjectArtAsSelectedIndex, bool SearchInTableCols) const;

    // The next local ID pair of the tree; raises ETravikError when every ID2 is used up.
    void FindNextFreeID(std::int32_t& ID_, std::uint8_t& ID2_) const;
    // The highest ID pair of a tree in the order of FindNextFreeID (UniversalListIDs.cpp).
    struct TIDMark
    {
        std::int64_t ID = -1;
        std::uint8_t ID2 = 0;
    };
    // Told by objects and lists of the tree that an ID or the tree's shape changed below this
    // list: this list and the lists above it forget the IDs they knew (UniversalListIDs.cpp).
    void ForgetIDs();
    std::int32_t FindNextFreeID_OnlyID1() const;
    std::int32_t FindNextFreeTypID() const;
    QString FindName_AlsEindeutig(const QString& CurName, bool OnlyOneLevel, bool CompareLowerCase,
                                  bool MustNumberExtensionToFirstName) const;
    QString FindName_AlsEindeutig_WithParentID(const QString& CurName, std::int32_t CurParentID,
                                               bool OnlyOneLevel) const;
    QString FindName_AlsEindeutig_WithSelectedIndex(const QString& CurName, std::uint16_t CurSelectedIndex,
                                                    bool OnlyOneLevel) const;
    void GetAllTypID(TIntegerList* TypIDList, bool OnlyOneLevel) const;

    bool SearchNameEx(const TUniversalObject* SearchObject, TUniversalList* ResultList, int& ResultCount,
                      std::uint16_t ObjectArtAsSelectedIndex, std::int32_t ObjectZuordnungTyp) const;
    bool SearchRefEx(const TUniversalObject* SearchObject, TUniversalList* ResultList, int& ResultCount,
                     std::uint16_t ObjectArtAsSelectedIndex, std::int32_t ObjectZuordnungTyp) const;

    void EnumItems(const TUniEnumProc& UniEnumProc, bool WithChilds, bool WithProps, QString* UniTxt);
    int CountOfAllObjects() const;
    void CountOfAllObjectStatus(int& CountOfAll_Objects, int& CountOfAll_StatusNewObjects,
                                int& CountOfAll_StatusChangedObjects, int& CountOfAll_StatusDeletedObjects,
                                int& CountOfAll_OnlyStatusNewObjects, int& CountOfAll_OnlyChangedObjects,
                                int& CountOfAll_OnlyStatusDeletedObjects,
                                int& CountOfAll_OnlyDeletedChildObjects, bool IsTypList) const;
    int Level() const;
    int MaxLevel() const;
    UniObject::TDateTime MaxItemDate(bool TestOnlyObjects, bool OnlyOneLevel) const;
    UniObject::TDateTime MaxItemDateByParent(std::int32_t ParentID_) const;
    TUniversalList* TopList() const;
    // Whether this list is Other or lies in the tree below it.
    bool IsWithin(const TUniversalList* Other) const;
    TUniversalObject* TopItem() const;
    TUniversalObject* LastItem() const;
    std::int32_t GetParentID() const;
    std::uint8_t GetParentID2() const;
    // Fills a reference list with the owners of StartObject_, nearest first (top first when asked).
    static bool GetParentOfParent_ObjectList(const TUniversalObject* StartObject_,
                                             TUniversalList* ParentOfParentList_, bool StartAtTopList);
    void UpdateImageIndex_WithTypList(const TUniversalList* TypList_, bool OnlyOneLevel);
    bool HasListChanges(TSearchTyp SearchTyp, bool TestChildLists) const;
    bool HasListServerInfo(TServerInfos ServerInfos_, bool TestChildLists) const;
    int SaveSize() const { return GetSaveSize(); }
    int GetSaveSize() const;

    void InitializeSearchNext(TSearchTyp SearchTyp, TSearchOrderKind SearchOrderKind_);
    TUniversalObject* GetNextObject();
    void DeInitializeSearchNext();
    void SkipChildObjects();

    void AlphaSort(bool A_to_Z, bool OnlyOneLevel);
    void SortOrderSort(bool OnlyOneLevel, bool SortAscending);
    void RefSort(bool OnlyOneLevel);
    void CustomSort(const TUOCustomSortProc& UOCustomSortProc, bool OnlyOneLevel, int Param);
    void CustomSortEx(const TUOCustomSortProcEx& UOCustomSortProcEx, bool OnlyOneLevel, int Param)
    {
        CustomSort(UOCustomSortProcEx, OnlyOneLevel, Param);
    }

    void Assign(const TUniversalList* Source, bool OnlyOneLevel, bool CopyProperties,
                std::uint16_t MaxChildLevel, bool OnlyAppendNewItems);

    // Save bookkeeping and the merge of lists fetched from a server (UniversalListMerge.cpp).
    int CalcListWithChanges(TSearchTyp SearchTyp) const;
    // Copies the changed objects of the tree flat into Destination (at most MaxSearchItemCount; 0
    // or less: all) and resets the status of their references.
    bool GetList_With_Changes(TUniversalSaveList* Destination, TSearchTyp SearchTyp, int MaxSearchItemCount);
    // Updates the object of this list (one level) with the same type ID or ID pair, or copies Item in.
    TUniversalObject* AddOrUpdate(const TUniversalObject* Item, bool WithProperties, bool IsTypObject,
                                  bool DoResetStatus);
    TUniversalObject* AddOrUpdate_WithTime(const TUniversalObject* Item, bool WithProperties,
                                           bool UseLastUpdateTimeProperties, bool UseLastUpdateTimeTables,
                                           bool IsTypObject, bool& NewObjectCreated, bool& ListObjectChanged,
                                           bool AssignImageIndex, bool& ImageIndexChanged,
                                           bool& OnlySecurityChanged,
                                           TUniversalObject* SearchedObjectToUpdate, bool TestOnlyLastUpdate);
    void Update_WithOtherList(TUniversalList* OtherList, bool IsTypList, bool AcceptIDValue_0,
                              bool AcceptTypIDValue_0, bool SearchParentObject);

protected:
    // A reference list (see TUniversalRefList).
    TUniversalList(TUniversalObject* ParentObject_, bool OwnsItems);
    // Creates the object NewItem appends; lists of copies with their own object class override it.
    virtual std::unique_ptr<TUniversalObject> CreateItem(std::int32_t ID_, std::uint8_t ID2_,
                                                         std::int32_t TypID_, std::int32_t ParentID_,
                                                         std::uint8_t ParentID2_, const QString& Name_);

private:
    TUniversalObject* AppendOwned(std::unique_ptr<TUniversalObject> Item, bool ChangeParentList);
    void GrowForOneMore();
    void Reindex(int From);
    // Removes the item at Index (no index check) and answers it.
    TUniversalObject* TakeAt(int Index);
    void Free(TUniversalObject* Item) const;
    void AddAsNewItem(const TUniversalObject* Source, bool WithProperties_, bool WithChildLists_,
                      bool AutoID_, bool PropertyAutoID_, bool NameNichtMehrfach_,
                      bool PropertyID_Unveraendert_, const TProgressProc& Progress,
                      TUniversalList* MainTopList, int Index);
    void ForEachObject(const std::function<void(TUniversalObject*)>& Visit, bool OnlyOneLevel) const;
    // Runs Visit on every object of the tree (none skipped) and answers whether any call answered true.
    bool ForEachObjectAny(const std::function<bool(TUniversalObject*)>& Visit) const;

    // The mark of this list's tree, from what the lists know or by a walk; Known becomes false
    // when the tree holds objects or lists whose changes would not reach this list.
    TIDMark TreeMark(bool& Known) const;
    // The list above in the tree, or nullptr at the top or where the links do not agree.
    TUniversalList* ListAbove() const;
    void IDsAdded(const TUniversalObject* Item);
    void IDsRemoved(const std::vector<TUniversalObject*>& Items);

    // Raw pointers: an owning list frees them itself (Free), a reference list never does.
    std::vector<TUniversalObject*, UniObject::TBlockAllocator<TUniversalObject*>> FItems;
    int FCapacity = 0;
    bool FOwnsItems = true;
    TUniversalObject* FParentObject = nullptr;
    TSearchTyp FGet_TravikSearchTyp = stAll;
    std::vector<TUniversalObject*> FGet_TravikSearchArray;
    std::int32_t FGet_TravikLastIndex = -1;
    UniObject::TDateTime FLastUpdate = UniObject::DefaultLastUpdate;
    std::int16_t FUpdateNr = 0;
    std::int32_t FZuordnungNr = 0;
    QString FFileName;
    bool FSuperProtection = false;
    TTravikStatus FListStatus = lsReady;
    std::int32_t FSearchNextKind = 0;
    bool FExtendedStreamAssignMode = false;
    // The mark of the tree while it is known; appends and removals keep it up to date so that
    // new IDs do not need a walk over the whole tree each.
    mutable std::optional<TIDMark> FIDMark;
};

namespace UniObject {
// The name pattern of the example searches; the options are bits of the search object's status
// (1 case-sensitive, 2 anchored, 3 split at '*'; '?' matches any character).
bool NameMatchesPattern(const QString& Name, const QString& Pattern, std::int32_t Options);
} // namespace UniObject

// A list that only refers to objects owned elsewhere: freeing or clearing it never frees them.
class TUniversalRefList : public TUniversalList
{
public:
    explicit TUniversalRefList(TUniversalObject* ParentObject_ = nullptr)
        : TUniversalList(ParentObject_, false)
    {}
};
