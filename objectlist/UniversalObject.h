#pragma once

// The one record type of the system: an ID, a name, a type ID and status bits, with its values in
// property lists keyed by property ID and its sub-records in an owned child list. Typed records of
// the model are views over a plain object (UniObjectView.h): they keep no state of their own.

#include "PropertyList.h"

#include <functional>
#include <memory>

class TUniversalList;
class TPr_Error;
class TPr_GraphicLink;

class TUniversalObject : public TObject, public UniObject::TArenaAllocated
{
public:
    TUniversalObject(std::int32_t ID_, std::uint8_t ID2_, std::int32_t TypID_, std::int32_t ParentID_,
                     std::uint8_t ParentID2_, const QString& Name_, TUniversalList* ParentList_);
    ~TUniversalObject() override;
    TUniversalObject(const TUniversalObject&) = delete;
    TUniversalObject& operator=(const TUniversalObject&) = delete;

    // Identity; the setters mark the object changed.
    const QString& GetName() const { return FName; }
    void SetName(const QString& Value);
    std::int32_t GetID() const { return FID; }
    void SetID(std::int32_t Value);
    std::uint8_t GetID2() const { return FID2; }
    void SetID2(std::uint8_t Value);
    std::int32_t GetParentID() const { return FParentID; }
    void SetParentID(std::int32_t Value);
    std::uint8_t GetParentID2() const { return FParentID2; }
    void SetParentID2(std::uint8_t Value);
    std::int32_t GetTypID() const { return FTypID; }
    void SetTypID(std::int32_t Value);
    std::int32_t GetZuordnungNr() const { return FZuordnungNr; }
    void SetZuordnungNr(std::int32_t Value);
    std::int32_t GetSecurityValue() const { return FSecurityValue; }
    void SetSecurityValue(std::int32_t Value);
    std::int32_t GetSortOrder() const { return FSortOrder; }
    void SetSortOrder(std::int32_t Value);

    // Plain fields.
    TUniversalList* GetParentList() const { return FParentList; }
    void SetParentList(TUniversalList* Value);
    TServerInfo GetServerInfo() const { return FServerInfo; }
    void SetServerInfo(TServerInfo Value) { FServerInfo = Value; }
    std::uint16_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(std::uint16_t Value) { FImageIndex = Value; }
    std::uint16_t GetSelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(std::uint16_t Value) { FSelectedIndex = Value; }
    UniObject::TDateTime GetLastUpdate() const { return FLastUpdate; }
    void SetLastUpdate(UniObject::TDateTime Value) { FLastUpdate = Value; }
    std::int16_t GetUpdateNr() const { return FUpdateNr; }
    void SetUpdateNr(std::int16_t Value) { FUpdateNr = Value; }
    void* GetData() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    std::int32_t GetObjectStatus_AsInteger() const { return FObjectStatus; }
    void SetObjectStatus_AsInteger(std::int32_t Value) { FObjectStatus = Value; }
    std::int32_t GetStatusDef_AsInteger() const { return FStatusDef; }
    void SetStatusDef_AsInteger(std::int32_t Value) { FStatusDef = Value; }
    // The remembered position in the parent list (kept by the list).
    std::int32_t InternListIndex() const { return FInternListIndex; }
    void SetInternListIndex(std::int32_t Value) { FInternListIndex = Value; }

    // Status bits.
    bool GetChildsExists() const { return Bit(0); }
    void SetChildsExists(bool Value) { SetBit(0, Value); }
    bool GetProperties_Loaded() const { return Bit(1); }
    void SetProperties_Loaded(bool Value) { SetBit(1, Value); }
    bool GetChildList_Loaded() const { return Bit(2); }
    void SetChildList_Loaded(bool Value) { SetBit(2, Value); }
    bool GetStatus_Changed() const { return Bit(3); }
    void SetStatus_Changed(bool Value) { SetBit(3, Value); }
    bool GetStatus_Deleted() const { return Bit(4); }
    void SetStatus_Deleted(bool Value);
    bool GetStatus_Moved() const { return Bit(5); }
    void SetStatus_Moved(bool Value) { SetBit(5, Value); }
    bool GetStatus_Archiv() const { return Bit(6); }
    void SetStatus_Archiv(bool Value) { SetBit(6, Value); }
    bool GetStatus_X() const { return Bit(7); }
    void SetStatus_X(bool Value) { SetBit(7, Value); }
    bool GetParentObjStatusDeleted() const { return Bit(8); }
    void SetParentObjStatusDeleted(bool Value) { SetBit(8, Value); }
    bool GetStatus_NameChanged() const { return Bit(9); }
    void SetStatus_NameChanged(bool Value) { SetBit(9, Value); }

    // The owned lists; nullptr until prepared.
    TUniversalList* ChildList() const { return FChildList.get(); }
    TPropertyList* Props() const { return FProps.get(); }
    TPropertyList_Short* ShortProps() const { return FShortProps.get(); }
    TPropertyList_Short* Refs() const { return FRefs.get(); }
    // Takes the given reference list over without copying it.
    void SetRefs(std::unique_ptr<TPropertyList_Short> Value);
    // Replace an owned list (the image reader fills them this way).
    void SetChildList(std::unique_ptr<TUniversalList> Value);
    void SetProps(std::unique_ptr<TPropertyList> Value);
    void SetShortProps(std::unique_ptr<TPropertyList_Short> Value);

    TUniversalList* PrepareChildList();
    TPropertyList* PreparePropertyList();
    TPropertyList_Short* PreparePropertyListShort();
    TPropertyList_Short* PrepareRefList(const TPropertyList_Short* RefVorlage_);
    void FreeAndNilChildList();
    void FreeAndNilRefList();
    void FreeAndNilPropertyList();
    void FreeAndNilShortPropertyList();

    void ResetStatus(bool WithProps);
    // Copies Source into this object (see the owning list's AssignItem for the copy from nothing).
    // MaxChildLevel 0 copies every level, 1 no children, n the children down to n levels.
    void Assign(const TUniversalObject& Source, bool AssignProps, bool AssignChildList,
                std::uint16_t MaxChildLevel);
    // A copy in no list; its ParentList is this object's list when SetParentList.
    std::unique_ptr<TUniversalObject> DuplicateObject(bool SetParentList, bool WithProps_And_ShortProps,
                                                      bool WithChildLists) const;
    // Takes the source's data when it is newer (by update number and time stamp), and with
    // UseLastUpdateTimeProperties the newer of its properties one by one (UniversalListMerge.cpp).
    void Assign_OnlyNewerData(const TUniversalObject* Source, bool AssignProps,
                              bool UseLastUpdateTimeProperties, bool UseLastUpdateTimeTables,
                              bool ResetStatusAssignedData, bool AssignData, bool AssignImageIndex,
                              bool& ListObjectChanged, bool TestOnlyLastUpdate, bool& OnlySecurityChanged);

    bool HasObjectProps() const;
    bool HasObjectShortProps() const;
    bool HasObjectRefs() const;
    bool HasObjectChilds(TAccessKind MinAccessKind) const;
    bool HasObjectChanges(TSearchTyp SearchTyp, bool TestOwnChildList, bool TestAllChildLists) const;
    bool HasObjectServerInfo(TServerInfos ServerInfos_, bool TestOwnChildList, bool TestAllChildLists) const;
    bool IsObjectOneChild(const TUniversalObject* TreeStartObject) const;
    int SaveSize() const { return GetSaveSize(); }
    int GetSaveSize() const;

    TPropertyObject* SearchPropertyByName(const QString& PropertyName_) const;
    TPropertyObject* SearchPropertyByID(std::int32_t PropID_) const;
    TPropertyObject_Short* SearchShortPropertyByID(std::int32_t PropID_) const;
    QString GetStringValueByPropertyName(const QString& PropertyName_) const;
    // The graphic link of the construction in the drawing, asking the long properties first and
    // then the values; nullptr when neither holds one.
    TCustomPropertyObject* SearchConstruction(std::int32_t ConstructionID_, std::int32_t ZeichnungsID_) const;
    TCustomPropertyObject* SearchConstructionByList(const TIntegerList* ConstructionList_,
                                                    std::int32_t ZeichnungsID_) const;
    TPr_GraphicLink* SearchFirstCADConstruction() const;
    TPr_Error* GetError(std::uint8_t FehlerObjektOrt_, std::int32_t FehlerObjektIndex_) const;

    // Navigation; nullptr where there is nothing.
    TUniversalObject* GetFirstChild() const;
    TUniversalObject* GetLastChild() const;
    TUniversalObject* GetNextSibling() const;
    TUniversalObject* GetPrevSibling() const;
    TUniversalObject* GetFirstSibling() const;
    TUniversalObject* GetLastSibling() const;
    TUniversalObject* GetNextSiblingEx() const;
    TUniversalObject* GetNext() const;
    TUniversalObject* GetPrev() const;
    TUniversalObject* GetNext(TSearchTyp SearchTyp) const;
    TUniversalObject* GetPrev(TSearchTyp SearchTyp) const;
    TUniversalObject* GetNextSibling(TSearchTyp SearchTyp) const;
    TUniversalObject* GetPrevSibling(TSearchTyp SearchTyp) const;
    using TCompareProc = std::function<bool(const TUniversalObject* Item, const void* ValueItem)>;
    TUniversalObject* GetNext(const TCompareProc& CompareProc, const void* ValueItem) const;
    TUniversalObject* GetPrev(const TCompareProc& CompareProc, const void* ValueItem) const;
    TUniversalObject* GetNextSibling(const TCompareProc& CompareProc, const void* ValueItem) const;
    TUniversalObject* GetPrevSibling(const TCompareProc& CompareProc, const void* ValueItem) const;
    int GetListIndex() const;
    // This object or its nearest owner whose values hold a construction link; nullptr when none.
    TUniversalObject* GetPrevObject_WithGraphicLink() const;

    // Short values by property ID: the accessors of every typed record view.
    TPropertyObject_Short* GetOrCreateShortProperty(TPropertyKind PropertyKind, std::int32_t ID);
    TPropertyObject_Short* FindShortProperty(std::int32_t ID) const;
    TPropertyObject_Short* SetShortValue_Text(std::int32_t ID, const QString& Value);
    TPropertyObject_Short* SetShortValue_Byte(std::int32_t ID, std::uint8_t Value);
    TPropertyObject_Short* SetShortValue_SmallInt(std::int32_t ID, std::int16_t Value);
    TPropertyObject_Short* SetShortValue_LongInt(std::int32_t ID, std::int32_t Value);
    TPropertyObject_Short* SetShortValue_Single(std::int32_t ID, float Value);
    TPropertyObject_Short* SetShortValue_Double(std::int32_t ID, double Value);
    TPropertyObject_Short* SetShortValue_Boolean(std::int32_t ID, bool Value);
    TPropertyObject_Short* GetShortValue_Text(std::int32_t ID, QString& Value) const;
    TPropertyObject_Short* GetShortValue_Byte(std::int32_t ID, std::uint8_t& Value) const;
    TPropertyObject_Short* GetShortValue_SmallInt(std::int32_t ID, std::int16_t& Value) const;
    TPropertyObject_Short* GetShortValue_LongInt(std::int32_t ID, std::int32_t& Value) const;
    TPropertyObject_Short* GetShortValue_Single(std::int32_t ID, float& Value) const;
    TPropertyObject_Short* GetShortValue_Double(std::int32_t ID, double& Value) const;
    TPropertyObject_Short* GetShortValue_Boolean(std::int32_t ID, bool& Value) const;

private:
    bool Bit(int Index) const { return UniObject::IsBitSet_Integer(FStatusDef, Index); }
    void SetBit(int Index, bool Value) { UniObject::SetBit_Integer(FStatusDef, Index, Value); }
    void Changed() { SetStatus_Changed(true); }
    // Tells the lists above that an ID or the shape of the tree changed here.
    void IDsChanged() const;
    template <class Filter> TUniversalObject* StepNext(const Filter& Accept) const;
    template <class Filter> TUniversalObject* StepPrev(const Filter& Accept) const;
    template <class Filter> TUniversalObject* StepNextSibling(const Filter& Accept) const;
    template <class Filter> TUniversalObject* StepPrevSibling(const Filter& Accept) const;

    // Ordered by width, so that the many records of a layout carry no padding.
    QString FName;
    TUniversalList* FParentList;
    UniObject::TDateTime FLastUpdate = UniObject::DefaultLastUpdate;
    void* FData = nullptr;
    std::unique_ptr<TUniversalList> FChildList;
    std::unique_ptr<TPropertyList> FProps;
    std::unique_ptr<TPropertyList_Short> FShortProps;
    std::unique_ptr<TPropertyList_Short> FRefs;
    std::int32_t FID;
    std::int32_t FParentID;
    std::int32_t FTypID;
    std::int32_t FZuordnungNr = 0;
    std::int32_t FStatusDef = 0;
    std::int32_t FSecurityValue = 0;
    std::int32_t FSortOrder = 0;
    std::int32_t FObjectStatus = 0;
    std::int32_t FInternListIndex = 0;
    std::int16_t FUpdateNr = 0;
    std::uint16_t FImageIndex = 0;
    std::uint16_t FSelectedIndex = 0;
    std::uint8_t FID2;
    std::uint8_t FParentID2;
    TServerInfo FServerInfo = siNone;
};
