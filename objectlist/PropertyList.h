#pragma once

// The property lists of a universal object: TPropertyList of long properties (definitions),
// TPropertyList_Short of short properties (values and references) and TRowPropertyList_Short, one
// row of a short table. Every list owns its properties.

#include "PropertyObject.h"

#include <functional>
#include <memory>
#include <vector>

class TUniversalList;
class TPropertyList;
class TPropertyList_Short;
class TPr_Error;
class TPr_GraphicLink;
class TPr_GraphicLink_Short;

// The callback of the EnumItems walks: what is visited, the object's list, the object, the long or
// short property list, the property, and a text passed through unchanged.
using TUniEnumProc =
    std::function<void(TUniDataDef UniDataDef, TUniversalList* UOL, TUniversalObject* UO, TPropertyList* PL,
                       TPropertyList_Short* PLS, TCustomPropertyObject* CPo, QString* UniTxt)>;

// The look-up of a list's properties by ID: the properties sorted by ID (equal IDs in no particular
// order). The list keeps one from more than Threshold items on and keeps it valid as items come and
// go; a property in the list reports the changes of its ID.
class TPropertyIDIndex : public UniObject::TArenaAllocated
{
public:
    static constexpr int Threshold = 8;

    void Reserve(std::size_t Count) { FEntries.reserve(Count); }
    void Add(TCustomPropertyObject* Property);
    void Remove(const TCustomPropertyObject* Property);
    void IDChanged(TCustomPropertyObject* Property, std::int32_t OldID);
    // The one property with the ID (nullptr when none); Several is set when more than one has it,
    // and the caller then asks the list in its order.
    TCustomPropertyObject* Find(std::int32_t ID_, bool& Several) const;

private:
    struct TEntry
    {
        std::int32_t ID;
        TCustomPropertyObject* Property;
    };
    void Erase(std::int32_t ID_, const TCustomPropertyObject* Property);

    std::vector<TEntry, UniObject::TBlockAllocator<TEntry>> FEntries;
};

// Storage shared by the property lists: owned items with the capacity rule of the library (the
// array grows by 4 slots up to 15 items and by 8 from 16 on; the capacity is observable).
template <class Item> class TPropertyItems : public TObject, public UniObject::TArenaAllocated
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    int Capacity() const { return FCapacity; }
    TUniversalObject* GetParentObject() const { return FParentObject; }
    void SetParentObject(TUniversalObject* Value) { FParentObject = Value; }

    // The item at Index; nullptr after reporting a bad index.
    Item* GetItem(int Index) const;
    Item* operator[](int Index) const { return GetItem(Index); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    // Frees every item.
    void Clear();
    // Forgets the items without freeing them here: they are handed to the caller.
    std::vector<std::unique_ptr<Item>> ClearListOnly();
    bool ReserveCapacity(int NewItemCount_ToReserve);
    void ResetCapacity() { FCapacity = Count(); }

    void Move(int CurIndex, int NewIndex);
    // Removes and frees the item at Index; false after reporting a bad index.
    bool Delete(int Index);
    // Removes the item at Index and hands it to the caller; nullptr after reporting a bad index.
    std::unique_ptr<Item> Extract(int Index);
    int IndexOfProperty(const Item* Property) const;
    int IndexOfID(std::int32_t ID_) const;
    Item* SearchProperty(std::int32_t ID_) const;
    // Remove and free; the result is the former index or -1.
    int Remove_ByProperty(const Item* Property);
    int Remove_ByID(std::int32_t ID_);
    std::unique_ptr<Item> ExtractProperty(const Item* Property);

    UniObject::TDateTime MaxItemDate() const;
    bool HasListChanges_Items(TSearchTyp SearchTyp) const;
    bool HasListServerInfo_Items(TServerInfos ServerInfos_) const;
    // Shell sort in place; OutOfOrder(a, b) answers true when a and b must change places.
    void SortItems(const std::function<bool(const Item*, const Item*)>& OutOfOrder);

protected:
    explicit TPropertyItems(TUniversalObject* ParentObject_)
        : FParentObject(ParentObject_)
    {}
    // Appends an item, growing the capacity by the library's rule. A reader passes Reading: it sets
    // the item's ID next and builds the ID index once at the end (UpdateIDIndex).
    Item* Append(std::unique_ptr<Item> Property, bool Reading = false);
    void GrowForOneMore();
    // Every item that enters or leaves FItems passes here, for the ID index.
    void Entered(Item* Property, bool Reading = false);
    void Leaving(Item* Property);
    // Builds the ID index when the list has grown beyond the threshold; DropIDIndex forgets it.
    void UpdateIDIndex();
    void DropIDIndex();

    std::vector<std::unique_ptr<Item>, UniObject::TBlockAllocator<std::unique_ptr<Item>>> FItems;
    std::unique_ptr<TPropertyIDIndex> FIDIndex;
    int FCapacity = 0;
    TUniversalObject* FParentObject = nullptr;
};

class TPropertyList : public TPropertyItems<TPropertyObject>
{
public:
    explicit TPropertyList(TUniversalObject* ParentObject_);
    ~TPropertyList() override;
    TPropertyList(const TPropertyList&) = delete;
    TPropertyList& operator=(const TPropertyList&) = delete;

    int SaveSize() const { return GetSaveSize(); }
    int GetSaveSize() const;
    // The record: byte 5, count, the property records, byte 6.
    void SaveTo_Stream(TMemoryStream& Stream, int Version) const;
    // Reads the record after its byte 5. A failure empties the list and is reported (or raised as
    // ETravikReadError when errors are not shown as messages).
    void LoadFrom_Stream(TMemoryStream& Stream, int Version);

    // Creates a property of the kind; nullptr when the kind has no class or creation failed.
    TPropertyObject* NewItem(std::int32_t ID_, const QString& Name_, TPropertyKind PropertyKind_);
    TPropertyObject* CopyItem(const TPropertyObject* ItemToCopy);
    TPropertyObject* Add(std::unique_ptr<TPropertyObject> Item_);
    TPropertyObject* AddOrUpdate(const TPropertyObject* Item);
    void UpdateWithOtherList(const TPropertyList* ListWithNews);
    void Assign(const TPropertyList* Source);
    static void Assign(TPropertyObject* Destination, const TPropertyObject* Source);
    // Stores Item_ at Index; the former item is handed back, not freed. A null Item_ is refused and
    // handed back, as a list never holds a null item.
    std::unique_ptr<TPropertyObject> SetItem(int Index, std::unique_ptr<TPropertyObject> Item_);

    // Name lookups fold case by the user's locale (FoldName).
    int IndexOfName(const QString& Item_Name) const;
    int CountOfNames(const QString& Item_Name) const;
    int Remove_ByName(const QString& Item_Name);
    // The first ID from StartID (or -1) downward that no item has. Raises ETravikError when the
    // 32-bit range is used up.
    std::int32_t FindNextFreeID(std::int32_t StartID) const;
    QString FindName_AlsEindeutig(const QString& CurName) const;

    void
    CustomSort(const std::function<bool(const TPropertyObject*, const TPropertyObject*)>& PropCustomSortProc);
    void SortOrderSort();
    void AlphaSort_ByPropertyNames(bool A_to_Z);
    // Moves every condition property in front of the properties it controls. Conditions that refer
    // to each other in a cycle keep their order.
    void ConditionSort();

    void SetAllProps_Status_Changed();
    int CountOfPropViewObjects() const;
    void ResetStatus();
    bool HasListChanges(TSearchTyp SearchTyp) const { return HasListChanges_Items(SearchTyp); }
    bool HasListServerInfo(TServerInfos ServerInfos_) const { return HasListServerInfo_Items(ServerInfos_); }
    void GetListWithChanges(TPropertyList* Destination, TSearchTyp SearchTyp) const;
    void EnumItems(const TUniEnumProc& UniEnumProc, QString* UniTxt);

    // Lookups, condition test, error and graphic-link properties, kind conversion, renumbering and
    // the name-pattern search (PropertySearch.cpp). Renumbering answers true when it changed a
    // property; SetStatus_Changed marks the changed properties, otherwise their mark stays.
    TPropertyObject* SearchPropertyByName(const QString& PropName) const;
    TPropertyObject* SearchPropertyByChooseID(std::int32_t ChooseID_) const;
    TPropertyObject* SearchPropertyTableByChooseID(std::int32_t ChooseID_, TPropertyObject*& ColProp) const;
    QString GetStringValueByPropertyName(const QString& PropertyName_) const;
    std::int32_t GetIntegerValueByPropertyName(const QString& PropertyName_) const;
    double GetDoubleValueByPropertyName(const QString& PropertyName_) const;
    std::int16_t MaxPropSortOrder() const;
    bool IsPropertyToView_ByCondition(int PropIndex, bool IsTypProperty) const;

    TPr_Error* NewError(std::int32_t FehlerNummer_, std::uint8_t Schweregrad_, const QString& Sender_,
                        std::uint8_t FehlerObjektOrt_, std::int32_t FehlerObjektIndex_,
                        const QString& FehlermeldungEinfach_, const QString& FehlermeldungErweitert_);
    TPr_Error* GetError(std::uint8_t FehlerObjektOrt_, std::int32_t FehlerObjektIndex_) const;
    TPr_Error* GetFirstError() const;
    int CountOfAllErrorProps() const;
    int Delete_AllErrors();
    // Appends the error properties to ErrorList, last first, and hands them over.
    void Move_AllErrors_ToErrorList(TPropertyList* ErrorList);

    int CountOfAllCADConstructions() const;
    TPr_GraphicLink* NewCADConstruction(std::int32_t ConstructionID_, std::int32_t ZeichnungsID_);
    TPr_GraphicLink* FindFirstCADConstruction() const;
    TPr_GraphicLink*
    FindFirstUnAssignedCADConstruction(const TPropertyList_Short* ObjectPropertyList_Short) const;
    TPr_GraphicLink* SearchConstruction(std::int32_t ConstructionID_, std::int32_t ZeichnungsID_) const;
    TPr_GraphicLink* SearchConstructionByList(const TIntegerList* ConstructionIDList_,
                                              std::int32_t ZeichnungsID_) const;

    bool ConvertPropertyKind_ImagesToStreams();
    bool ConvertPropertyKind_StreamsToImages();

    bool FindAndReplace_UnitDefID(std::int32_t OldUnitDefID_, std::int32_t NewUnitDefID_,
                                  bool SetStatus_Changed, bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_ChooseID(std::int32_t OldChooseObjectID_, std::int32_t NewChooseObjectID_,
                                 bool SetStatus_Changed);
    bool FindAndReplace_ChooseRowIDValues(std::int32_t ChooseID_, std::int32_t TableID_,
                                          std::int32_t OldRowID_, std::int32_t NewRowID_,
                                          bool SetStatus_Changed, bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_DocumentID(std::uint8_t LinkTyp_, std::int32_t OldDocumentID_,
                                   std::int32_t NewDocumentID_, std::int32_t OldDocumentID2_,
                                   std::int32_t NewDocumentID2_, bool SetStatus_Changed,
                                   bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_LinkName(std::uint8_t _LinkTyp, std::int32_t _DocumentID, std::int32_t _DocumentID2,
                                 const QString& _NewLinkCaption, bool ReplaceNameOnlyInNotServerSavedProps,
                                 bool SetStatus_Changed);
    bool FindAndReplace_GraphicLink_ID(std::uint8_t _GraphicTyp, std::int32_t _OldID, std::int32_t _NewID,
                                       bool SetStatus_Changed, bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_ConstructionIDs(std::int32_t ZeichnungsID_, std::int32_t _OldConstrID,
                                        std::int32_t _NewConstrID, bool SetStatus_Changed,
                                        bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_SourceConditionID(std::int32_t OldValue, std::int32_t NewValue,
                                          bool DoSetStatus_Changed);
    bool FindAndReplace_PropSourceID(std::int32_t OldID, std::uint8_t OldID2, std::int32_t NewID,
                                     std::uint8_t NewID2, bool SetStatus_Changed, std::int32_t DataDef);

    // Copies the parent object of every property whose name matches the search object's name
    // pattern into ResultList, each with the matching property (or TableProp with the matching
    // column) as its only property.
    bool SearchPropNameEx(const TUniversalObject* SearchObject, TUniversalList* ResultList, int& ResultCount,
                          std::uint16_t ObjectArtAsSelectedIndex, const TPropertyObject* TableProp,
                          bool SearchInTableCols) const;

private:
    // Reading: for a reader, which sets the value next (see Append).
    TPropertyObject* InternalCreateItem(std::int32_t ID_, const QString& Name_, TPropertyKind Kind,
                                        bool Reading = false);
};

class TPropertyList_Short : public TPropertyItems<TPropertyObject_Short>
{
public:
    explicit TPropertyList_Short(TUniversalObject* ParentObject_);
    ~TPropertyList_Short() override;
    TPropertyList_Short(const TPropertyList_Short&) = delete;
    TPropertyList_Short& operator=(const TPropertyList_Short&) = delete;

    TPropertyList* GetSourcePropertyList() const { return FSourcePropertyList; }
    void SetSourcePropertyList(TPropertyList* Value) { FSourcePropertyList = Value; }

    int SaveSize() const { return GetSaveSize(); }
    virtual int GetSaveSize() const;
    // The record: byte 9, count, the short property records, byte 10.
    virtual void SaveTo_Stream(TMemoryStream& Stream, int Version) const;
    // Reads the record after its byte 9; failures as for the long list.
    virtual void LoadFrom_Stream(TMemoryStream& Stream, int Version);
    virtual void Assign(const TPropertyList_Short* Source, bool DoResetStatus);
    virtual void ResetStatus();
    virtual bool HasListChanges(TSearchTyp SearchTyp) const { return HasListChanges_Items(SearchTyp); }
    virtual bool HasListServerInfo(TServerInfos ServerInfos_) const
    {
        return HasListServerInfo_Items(ServerInfos_);
    }

    TPropertyObject_Short* NewItem(TPropertyObject* SourceProperty_, TPropertyKind PropertyKind_);
    // A new value that carries its ID from the start.
    TPropertyObject_Short* NewItem(TPropertyObject* SourceProperty_, TPropertyKind PropertyKind_,
                                   std::int32_t ID_);
    TPropertyObject_Short* CopyItem(const TPropertyObject_Short* ItemToCopy);
    TPropertyObject_Short* Add(std::unique_ptr<TPropertyObject_Short> Item_);
    bool Insert(std::unique_ptr<TPropertyObject_Short> Item_, int Index);
    bool Exchange(int Index1, int Index2);
    static void Assign(TPropertyObject_Short* Destination, const TPropertyObject_Short* Source,
                       bool DoResetStatus);

    void CustomSort(const std::function<bool(const TPropertyObject_Short*, const TPropertyObject_Short*,
                                             int)>& ShortPropCustomSortProcEx,
                    int Param);
    bool CalcMaxValue(std::int32_t PropertyID, double& ValueToCalc) const;
    bool CalcMinValue(std::int32_t PropertyID, double& ValueToCalc) const;
    void GetListWithChanges(TPropertyList_Short* Destination, TSearchTyp SearchTyp) const;
    void EnumItems(const TUniEnumProc& UniEnumProc, QString* UniTxt);

    // Condition test, graphic links, renumbering, binding to the type's definitions and value
    // comparisons (PropertySearch.cpp).
    bool IsShortPropertyToView_ByCondition(std::int32_t PropID,
                                           const TPropertyList* SourcePropertyList) const;
    TPr_GraphicLink_Short* SearchConstruction(std::int32_t ConstructionID_, std::int32_t ZeichnungsID_) const;
    TPr_GraphicLink_Short* SearchConstructionByList(const TIntegerList* ConstructionIDList_,
                                                    std::int32_t ZeichnungsID_) const;
    int CADConstructionCount(std::uint8_t GraphicTyp_) const;
    TPr_GraphicLink_Short* GetFirstGraphicLink(std::int32_t ZeichnungsID_) const;
    // Fills Destination with this list's graphic links ascending by priority (equal priorities in
    // list order). The links stay owned by this list. The count, or -1 for no destination.
    int GetSortedCADConstructionList(std::vector<TPr_GraphicLink_Short*>* Destination) const;

    bool FindAndReplace_ChooseRowIDValues(std::int32_t ChooseID_, std::int32_t TableID_,
                                          std::int32_t OldRowID_, std::int32_t NewRowID_,
                                          bool SetStatus_Changed, const TUniversalList* TypList,
                                          bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_LinkDocumentID(std::uint8_t LinkTyp_, std::int32_t OldDocumentID_,
                                       std::int32_t NewDocumentID_, std::int32_t OldDocumentID2_,
                                       std::int32_t NewDocumentID2_, bool SetStatus_Changed,
                                       bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_LinkName(std::uint8_t _LinkTyp, std::int32_t _DocumentID, std::int32_t _DocumentID2,
                                 const QString& _NewLinkCaption, bool ReplaceNameOnlyInNotServerSavedProps,
                                 bool SetStatus_Changed);
    bool FindAndReplace_GraphicLink_ID(std::uint8_t _GraphicTyp, std::int32_t _OldID, std::int32_t _NewID,
                                       bool SetStatus_Changed, bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_ConstructionIDs(std::int32_t ZeichnungsID_, std::int32_t _OldConstrID,
                                        std::int32_t _NewConstrID, bool SetStatus_Changed,
                                        bool EditOnlyNotServerSavedProps);
    bool FindAndReplace_GraphicLinkPropertyPageID(std::int32_t OldPageID, std::int32_t NewPageID,
                                                  bool SetStatus_Changed);
    bool FindAndReplacePropertyID(std::int32_t OldID, std::int32_t NewID, bool SetStatus_Changed);

    // Binds the short properties to the definitions of the object's type. Values that fit no
    // definition are offered for deletion through the message hook (while ShowValueMessages is
    // set); without an answer of Yes they stay.
    void ReferenzUpdate(TPropertyList* ObjectTyp_PropertyList);
    int CountOfExistingValues(const TPropertyObject_Short* SearchedValue) const;
    bool CompareListValues(const TPropertyList_Short* Source) const;
    void SetNumberValueTest_BySourceProperty(bool NewValue);

protected:
    // Reads the properties up to and including the end byte 10.
    void LoadItems(TMemoryStream& Stream, int Version);

private:
    // Reading as for the long list; a new value gets ID_ before it enters the list.
    TPropertyObject_Short* InternalCreateItem(TPropertyObject* SourceProperty_, TPropertyKind Kind,
                                              bool Reading = false, std::int32_t ID_ = 0);

    TPropertyList* FSourcePropertyList = nullptr;
};

// One row of a short table: its cells and the row's own identity and status.
class TRowPropertyList_Short : public TPropertyList_Short
{
public:
    TRowPropertyList_Short(TUniversalObject* ParentObject_, TPropertyObject_Short* OwnerTable_Short_);

    std::int32_t GetRowID() const { return FRowID; }
    void SetRowID(std::int32_t Value);
    std::int32_t GetRowHeight() const { return FRowHeight; }
    void SetRowHeight(std::int32_t Value);
    std::int16_t GetPropSortOrder() const { return FPropSortOrder; }
    void SetPropSortOrder(std::int16_t Value);
    TPropertyObject_Short* OwnerTable_Short() const { return FOwnerTable_Short; }

    bool GetStatus_Changed() const { return UniObject::IsBitSet_Byte(FStatusDef, 0); }
    void SetStatus_Changed(bool Value) { UniObject::SetBit_Byte(FStatusDef, 0, Value); }
    bool GetStatus_Deleted() const { return UniObject::IsBitSet_Byte(FStatusDef, 1); }
    void SetStatus_Deleted(bool Value);
    bool GetEmpty() const { return UniObject::IsBitSet_Byte(FStatusDef, 2); }
    void SetEmpty(bool Value);
    bool GetStatus_New() const { return UniObject::IsBitSet_Byte(FStatusDef, 3); }
    void SetStatus_New(bool Value) { UniObject::SetBit_Byte(FStatusDef, 3, Value); }
    TServerInfo GetPropServerInfo() const { return FPropServerInfo; }
    void SetPropServerInfo(TServerInfo Value) { FPropServerInfo = Value; }
    UniObject::TDateTime GetLastUpdate() const { return FLastUpdate; }
    void SetLastUpdate(UniObject::TDateTime Value) { FLastUpdate = Value; }
    std::int16_t GetUpdateNr() const { return FUpdateNr; }
    void SetUpdateNr(std::int16_t Value) { FUpdateNr = Value; }

    int GetSaveSize() const override;
    void SaveTo_Stream(TMemoryStream& Stream, int Version) const override;
    void LoadFrom_Stream(TMemoryStream& Stream, int Version) override;
    void Assign(const TPropertyList_Short* Source, bool DoResetStatus) override;
    void ResetStatus() override;
    bool HasListChanges(TSearchTyp SearchTyp) const override;
    bool HasListServerInfo(TServerInfos ServerInfos_) const override;
    bool HasRowChanges(TSearchTyp SearchTyp) const;
    bool HasRowServerInfo(TServerInfos ServerInfos_) const { return ServerInfos_.Contains(FPropServerInfo); }

private:
    void SetRowDefaults();

    std::int32_t FRowID = 0;
    std::int32_t FRowHeight = -1;
    TPropertyObject_Short* FOwnerTable_Short = nullptr;
    std::int16_t FPropSortOrder = 0;
    TServerInfo FPropServerInfo = siNone;
    std::uint8_t FStatusDef = 0;
    UniObject::TDateTime FLastUpdate = UniObject::DefaultLastUpdate;
    std::int16_t FUpdateNr = 0;
};

namespace UniObject {
// The index of a property in its parent object's Props or ShortProps; -1 without parent or list.
int GetListIndex(const TPropertyObject* Property);
int GetListIndex(const TPropertyObject_Short* Property);
// Copies a property into a list (nullptr: the copy is handed to the caller through Owned). The copy's
// parent becomes the property's parent when SetParentObject is true, else nullptr.
TPropertyObject* DuplicateProperty(const TPropertyObject* Property, TPropertyList* DestinationPropertyList,
                                   bool SetParentObject, std::unique_ptr<TPropertyObject>* Owned = nullptr);
TPropertyObject_Short* DuplicateProperty(const TPropertyObject_Short* Property,
                                         TPropertyList_Short* DestinationPropertyList_Short,
                                         bool SetParentObject,
                                         std::unique_ptr<TPropertyObject_Short>* Owned = nullptr);
// The owner's operation in place of a property deleting itself: removes the property from its
// parent object's list and frees it. False when it has no parent object or list.
bool DeleteProperty(TPropertyObject* Property);
bool DeleteProperty(TPropertyObject_Short* Property);
// Upper case of the letters a to z only.
QString AsciiUpper(const QString& Text);
// The one case folding of every case-insensitive name search: the user's locale, so that umlauts
// fold as well.
QString FoldName(const QString& Text);
} // namespace UniObject
