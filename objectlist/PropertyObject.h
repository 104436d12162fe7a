#pragma once

// The base classes of every property: what all properties share (ID, kind, status bits, server
// information, prop-source values), the long form (definition, with name and settings) and the
// short form (value only). The kinds (PropertyText.h, PropertyNumeric.h ...) add their value and
// its stored part through SaveValue/LoadValue.

#include "BlockArena.h"
#include "LibrarySettings.h"
#include "MemoryStream.h"
#include "NumberLists.h"
#include "ObjectBase.h"
#include "UniDateTime.h"
#include "UniTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TUniversalObject;
class TPropertyList;
class TPropertyList_Short;
class TCustomPropertyObject;
class TPropertyObject;
class TPropertyObject_Short;
class TPropertyIDIndex;
template <class Item> class TPropertyItems;

// A source or definition of the wrong class.
class EInvalidCast : public Exception
{
public:
    EInvalidCast()
        : Exception(QStringLiteral("Ungültige Typumwandlung"))
    {}
};

// Casts a property to the class an operation requires; nullptr stays nullptr, any other class raises
// EInvalidCast.
template <class T, class S> T* CheckedCast(S* Item)
{
    if (!Item)
        return nullptr;
    auto* result = dynamic_cast<T*>(Item);
    if (!result)
        throw EInvalidCast();
    return result;
}

using TGetValueAsStringEvent = std::function<void(TCustomPropertyObject* Sender, QString& Value)>;

// Record markers of properties and property lists.
enum TPropertyMarker : std::uint8_t
{
    pmPropertyListStart = 5,
    pmPropertyListEnd = 6,
    pmPropertyStart = 7,
    pmPropertyCommonEnd = 8,
    pmShortPropertyListStart = 9,
    pmShortPropertyListEnd = 10,
    pmShortPropertyStart = 11,
    pmLegacyBlock = 20,
};

namespace UniObject {
// Given to the constructor of a value whose reader sets the value next: the kinds whose start value
// costs something (the clock of the date kinds) leave it out.
struct TValueFollows
{};

// The range checks of the numeric and date kinds. Mode formats the values of the warning: 1 date,
// 2 time, 3 date and time, any other three decimals. The warning is shown only while
// ShowValueMessages is set; the caller stores nothing when a check fails.
bool CheckMinValue(int Mode, double MinValue, double NewValue);
bool CheckMaxValue(int Mode, double MaxValue, double NewValue);
QString FormatCheckValue(int Mode, double Value);
// The refusals of the minimum and maximum setters (shown only while ShowValueMessages is set).
void ReportMinAboveValue();
void ReportMaxBelowValue();
void ReportMaxBelowMin();
} // namespace UniObject

class TCustomPropertyObject : public TObject, public UniObject::TArenaAllocated
{
public:
    TCustomPropertyObject(TPropertyKind Kind, TCustomPropertyObject* SourceProperty_,
                          TUniversalObject* ParentObject_);
    ~TCustomPropertyObject() override;
    TCustomPropertyObject(const TCustomPropertyObject&) = delete;
    TCustomPropertyObject& operator=(const TCustomPropertyObject&) = delete;

    TUniversalObject* GetParentObject() const { return FParentObject; }
    void SetParentObject(TUniversalObject* Value) { FParentObject = Value; }
    TCustomPropertyObject* GetSourceProperty() const { return FSourceProperty; }
    void SetSourceProperty(TCustomPropertyObject* Value) { FSourceProperty = Value; }
    std::int32_t GetID() const { return FID; }
    void SetID(std::int32_t Value);
    TPropertyKind PropertyKind() const { return FPropertyKind; }

    bool GetStatus_Changed() const { return UniObject::IsBitSet_Byte(FStatusDef, 0); }
    void SetStatus_Changed(bool Value) { UniObject::SetBit_Byte(FStatusDef, 0, Value); }
    bool GetStatus_Deleted() const { return UniObject::IsBitSet_Byte(FStatusDef, 1); }
    void SetStatus_Deleted(bool Value);
    bool GetEmpty() const { return UniObject::IsBitSet_Byte(FStatusDef, 2); }
    void SetEmpty(bool Value);
    bool GetStatus_New() const { return UniObject::IsBitSet_Byte(FStatusDef, 3); }
    void SetStatus_New(bool Value) { UniObject::SetBit_Byte(FStatusDef, 3, Value); }
    std::uint8_t StatusDef() const { return FStatusDef; }

    TServerInfo GetPropServerInfo() const { return FPropServerInfo; }
    void SetPropServerInfo(TServerInfo Value) { FPropServerInfo = Value; }
    UniObject::TDateTime GetLastUpdate() const { return FLastUpdate; }
    void SetLastUpdate(UniObject::TDateTime Value) { FLastUpdate = Value; }
    std::int16_t GetUpdateNr() const { return FUpdateNr; }
    void SetUpdateNr(std::int16_t Value) { FUpdateNr = Value; }
    std::int32_t GetPropStatus() const { return FPropStatus; }
    void SetPropStatus(std::int32_t Value) { FPropStatus = Value; }

    // A handler that may change the value's text; none by default. Held on the heap: nearly no
    // property has one, and every record's fields are properties.
    void SetOnGetValueAsString(TGetValueAsStringEvent Handler);

    int SaveSize() const { return GetSaveSize(); }
    virtual int GetSaveSize() const;
    // The whole record, start byte included.
    virtual void SaveTo_Stream(TMemoryStream& Stream, int Version) const = 0;
    // Reads the record from the ID on: the list reader has consumed the start and the kind byte.
    virtual void LoadFrom_Stream(TMemoryStream& Stream, int Version) = 0;
    // -1, 0 or 1 by value; -2 when the values cannot be compared.
    virtual int CompareValue(const TCustomPropertyObject* ValueToCompare) const;
    // Copies the value alone from a property of a compatible kind; false for any other source.
    virtual bool AssignValue(const TCustomPropertyObject* Source);
    virtual QString GetValueAsString() const = 0;

    virtual void ResetStatus(bool Reset_Without_TableValues, bool ResetMultiListPropValues);
    virtual bool HasPropertyServerInfo(TServerInfos ServerInfos_) const;

    void DeletePropSourceValues(std::int32_t DataDef);
    bool IsPropStatusBitSet(int Bit) const { return UniObject::IsBitSet_Integer(FPropStatus, Bit); }
    std::int32_t GetPropSourceValue(std::int32_t DataDef, int ColIndex) const;
    void SetPropSourceValue(std::int32_t DataDef, int ColIndex, int ColCount, std::int32_t Value);
    // The prop-source rows (column 0 the DataDef); nullptr when there are none.
    const TIntegerList2D* PropSourceList() const { return FInternPSList.get(); }
    void AssignBase(const TCustomPropertyObject* Source);
    void DoGetValueAsString(QString& Value) const;

protected:
    // Every change of the ID goes through here, so that the ID index of the property's list stays
    // valid.
    void StoreID(std::int32_t Value);
    // The common part of every record (kind byte first) and its reader (from the ID on).
    void SaveCommon(TMemoryStream& Stream) const;
    void LoadCommon(TMemoryStream& Stream, int Version);
    // Marks the property changed; every value setter calls it.
    void Changed() { SetStatus_Changed(true); }
    std::uint8_t& StatusDefRef() { return FStatusDef; }

private:
    // The list that holds the property keeps it in its ID index.
    template <class Item> friend class TPropertyItems;

    // Wide fields first, the byte fields last: the kinds put their own small fields into the space
    // behind them, and a record's dozen properties stay small.
    TUniversalObject* FParentObject = nullptr;
    TCustomPropertyObject* FSourceProperty = nullptr;
    UniObject::TDateTime FLastUpdate = UniObject::DefaultLastUpdate;
    std::unique_ptr<TIntegerList2D> FInternPSList;
    std::unique_ptr<TGetValueAsStringEvent> FOnGetValueAsString;
    // The index of the holding list when it keeps one; nullptr otherwise.
    TPropertyIDIndex* FIDIndex = nullptr;
    std::int32_t FID = 0;
    std::int32_t FPropStatus = 0;
    std::int16_t FUpdateNr = 0;
    TPropertyKind FPropertyKind;
    TServerInfo FPropServerInfo = siNone;
    std::uint8_t FStatusDef = 0;
};

// The long form: a definition with name, sort order and settings.
class TPropertyObject : public TCustomPropertyObject
{
public:
    TPropertyObject(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_,
                    TPropertyKind PropertyKind_);

    const QString& GetName() const { return FName; }
    void SetName(const QString& Value);
    std::int32_t GetExternFormatID() const { return FExternFormatID; }
    void SetExternFormatID(std::int32_t Value);
    std::int32_t GetPropSecurityValue() const { return FPropSecurityValue; }
    void SetPropSecurityValue(std::int32_t Value);
    std::int16_t GetPropSortOrder() const { return FPropSortOrder; }
    void SetPropSortOrder(std::int16_t Value);
    std::int32_t GetSourceConditionPropID() const { return FSourceConditionPropID; }
    void SetSourceConditionPropID(std::int32_t Value);
    std::int32_t GetPropertyStatus_AsInteger() const { return FPropertyStatus; }
    void SetPropertyStatus_AsInteger(std::int32_t Value) { FPropertyStatus = Value; }

    int GetSaveSize() const override;
    void SaveTo_Stream(TMemoryStream& Stream, int Version) const final;
    void LoadFrom_Stream(TMemoryStream& Stream, int Version) final;
    QString GetValueAsString() const override;
    // Copies the definition fields; the kinds add their value. A source of another class raises
    // EInvalidCast.
    virtual void Assign(const TPropertyObject* Source);

    virtual bool HasPropertyChanges(TSearchTyp SearchTyp) const;
    virtual bool HasProperty_NegativeUnitID() const { return false; }
    bool IsPropertyToView() const;
    virtual void SetSourcePropertyNil() { SetSourceProperty(nullptr); }
    // The numeric and date value as a double; Success false (and 0) for every other kind.
    virtual double GetValueAsDouble(bool& Success) const;
    virtual double GetMinValueAsDouble(bool& Success) const;
    virtual double GetMaxValueAsDouble(bool& Success) const;

    std::int32_t GetPropSourceID(std::int32_t DataDef) const { return GetPropSourceValue(DataDef, 1); }
    std::int32_t GetPropSourceID2(std::int32_t DataDef) const { return GetPropSourceValue(DataDef, 2); }
    void SetPropSourceID(std::int32_t DataDef, std::int32_t Value)
    {
        SetPropSourceValue(DataDef, 1, 5, Value);
    }
    void SetPropSourceID2(std::int32_t DataDef, std::int32_t Value)
    {
        SetPropSourceValue(DataDef, 2, 5, Value);
    }
    void SetPropSourceValue3(std::int32_t DataDef, std::int32_t Value)
    {
        SetPropSourceValue(DataDef, 3, 5, Value);
    }
    void SetPropSourceValue4(std::int32_t DataDef, std::int32_t Value)
    {
        SetPropSourceValue(DataDef, 4, 5, Value);
    }

    // Reads the long fields of an old record of a kind without class and forgets them.
    static void SkipLongRecord(TMemoryStream& Stream, int Version);

protected:
    // The kind's value part behind the end byte of the common fields.
    virtual int ValueSaveSize() const { return 0; }
    virtual void SaveValue(TMemoryStream& /*Stream*/, int /*Version*/) const {}
    virtual void LoadValue(TMemoryStream& /*Stream*/, int /*Version*/) {}

private:
    QString FName;
    std::int32_t FExternFormatID = 0;
    std::int32_t FPropSecurityValue = 0;
    std::int16_t FPropSortOrder = 0;
    std::int32_t FSourceConditionPropID = 0;
    std::int32_t FPropertyStatus = 0;
};

// The short form: a value bound to its definition through SourceProperty.
class TPropertyObject_Short : public TCustomPropertyObject
{
public:
    TPropertyObject_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_,
                          TPropertyKind PropertyKind_);

    int GetSaveSize() const override;
    void SaveTo_Stream(TMemoryStream& Stream, int Version) const final;
    void LoadFrom_Stream(TMemoryStream& Stream, int Version) final;
    QString GetValueAsString() const override;
    // Takes the definition's default value; nothing without a definition.
    virtual void SetStandardValue() {}
    // Copies the base fields; the kinds add their value. Another class raises EInvalidCast.
    virtual void Assign(const TPropertyObject_Short* Source);

    virtual bool HasPropertyChanges(TSearchTyp SearchTyp) const;
    virtual void SetSourcePropertyNil() { SetSourceProperty(nullptr); }
    virtual double GetValueAsDouble(bool& Success) const;

    void SetPropSourceID(std::int32_t DataDef, std::int32_t Value)
    {
        SetPropSourceValue(DataDef, 1, 2, Value);
    }
    std::int32_t GetPropSourceID(std::int32_t DataDef) const { return GetPropSourceValue(DataDef, 1); }

    // Reads the fields of an old short record of a kind without class and forgets them.
    static void SkipShortRecord(TMemoryStream& Stream, int Version);

protected:
    virtual int ValueSaveSize() const { return 0; }
    virtual void SaveValue(TMemoryStream& /*Stream*/, int /*Version*/) const {}
    virtual void LoadValue(TMemoryStream& /*Stream*/, int /*Version*/) {}
};
