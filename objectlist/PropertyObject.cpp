/*
 * Keeps the state that properties share and moves it to and from versioned binary records, for a
 * long form (definition) and a short form (value bound to a definition). Saving runs from
 * SaveTo_Stream through SaveCommon and the form's own fields to the virtual SaveValue; loading
 * mirrors it with LoadCommon and LoadValue, so both sides must keep the same field order. Writers
 * put out the newest field layout, while readers branch on Version to accept older ones. Setters
 * that call Changed raise a status bit, which HasPropertyChanges later tests and ResetStatus
 * clears. The range checks at the top stand apart: they compare, warn and leave the storing to the
 * caller.
 */
#include "PropertyObject.h"

#include "PropertyList.h"
#include "StreamText.h"

namespace UniObject {
// Modes outside 1 to 3 fall to the default and come out as a plain number, so a numeric kind needs
// no mode of its own: 2.5 is formatted with three decimals.
QString FormatCheckValue(int Mode, double Value)
{
    switch (Mode) {
    case 1: return DateToText(Value);
    case 2: return TimeToText(Value);
    case 3: return DateTimeToText(Value);
    default: return FixedToText(Value, 3);
    }
}

namespace {
// The one gate for the messages of this group: with ShowValueMessages off the text is dropped, but
// the checks below still return false, so a caller must go by the result and not by what the user
// saw.
void ShowValueMessage(const QString& Msg, TMsgDlgType DlgType)
{
    if (ShowValueMessages)
        ShowLibraryMessage(Msg, DlgType, {mbOK}, 0);
}
} // namespace

bool CheckMinValue(int Mode, double MinValue, double NewValue)
{
    // The negated test lets a value equal to the limit pass: with a minimum of 5, a new 5 is
    // accepted and 4.5 is refused. A NaN passes too, as any comparison with it is false.
    if (!(NewValue < MinValue))
        return true;
    // The two-argument form of arg fills %1 and %2 in one pass, so the formatted new value is not
    // searched for placeholders again.
    ShowValueMessage(
        QStringLiteral("Der neue Wert (%1) ist kleiner als der minimal erforderliche Wert von %2. "
                       "Der Wert wird nicht übernommen.")
            .arg(FormatCheckValue(Mode, NewValue), FormatCheckValue(Mode, MinValue)),
        mtWarning);
    return false;
}

bool CheckMaxValue(int Mode, double MaxValue, double NewValue)
{
    // Mirror of the minimum test: with a maximum of 10, a new 10 passes and 10.5 is refused with a
    // warning.
    if (!(NewValue > MaxValue))
        return true;
    ShowValueMessage(QStringLiteral("Der neue Wert (%1) ist größer als der maximal zulässige Wert von %2. "
                                    "Der Wert wird nicht übernommen.")
                         .arg(FormatCheckValue(Mode, NewValue), FormatCheckValue(Mode, MaxValue)),
                     mtWarning);
    return false;
}

// This and the two reports below compare nothing; the setter that calls them must already have
// found the conflict and must itself refuse the new limit.
void ReportMinAboveValue()
{
    ShowValueMessage(QStringLiteral("Der neue Minimalwert ist größer als der aktuelle Wert. Bitte ändern Sie "
                                    "zuerst den aktuellen Wert, bevor der Minimalwert auf den gewünschten "
                                    "Wert gesetzt werden kann."),
                     mtError);
}

void ReportMaxBelowValue()
{
    ShowValueMessage(
        QStringLiteral("Der neue Maximalwert ist kleiner als der aktuelle Wert. Bitte ändern Sie "
                       "zuerst den aktuellen Wert, bevor der Maximalwert auf den gewünschten "
                       "Wert gesetzt werden kann."),
        mtError);
}

void ReportMaxBelowMin()
{
    ShowValueMessage(QStringLiteral("Der neue Maximalwert ist kleiner als der neue Minimalwert!"), mtError);
}
} // namespace UniObject

using namespace UniObject;

// ---------------------------------------------------------------------------------------------
// TCustomPropertyObject

TCustomPropertyObject::TCustomPropertyObject(TPropertyKind Kind, TCustomPropertyObject* SourceProperty_,
                                             TUniversalObject* ParentObject_)
    : FParentObject(ParentObject_)
    , FSourceProperty(SourceProperty_)
    , FPropertyKind(Kind)
{
    // A fresh property counts as new and changed until ResetStatus or a loaded or assigned status
    // byte replaces these bits.
    SetStatus_New(true);
    SetStatus_Changed(true);
}

TCustomPropertyObject::~TCustomPropertyObject() = default;

void TCustomPropertyObject::SetID(std::int32_t Value)
{
    StoreID(Value);
    Changed();
}

// Unlike SetID this leaves the changed bit alone, which suits loading and assigning, where the
// status byte comes from elsewhere.
void TCustomPropertyObject::StoreID(std::int32_t Value)
{
    const std::int32_t old = FID;
    FID = Value;
    // The index is told after FID holds the new value, so the old ID has to be passed along. An
    // unchanged ID causes no index work.
    if (FIDIndex && old != Value)
        FIDIndex->IDChanged(this, old);
}

void TCustomPropertyObject::SetStatus_Deleted(bool Value)
{
    SetBit_Byte(FStatusDef, 1, Value);
    // Only setting the mark counts as a change; taking it back leaves the changed bit as it was.
    if (Value)
        Changed();
}

void TCustomPropertyObject::SetEmpty(bool Value)
{
    SetBit_Byte(FStatusDef, 2, Value);
    Changed();
}

int TCustomPropertyObject::GetSaveSize() const
{
    return 30 + (FInternPSList ? FInternPSList->GetSaveSize() : 0);
}

int TCustomPropertyObject::CompareValue(const TCustomPropertyObject* /*ValueToCompare*/) const
{
    return -2;
}

bool TCustomPropertyObject::AssignValue(const TCustomPropertyObject* /*Source*/)
{
    return false;
}

// Clears changed, deleted and new but not the empty bit, which describes the value and not its
// editing state. Both parameters are ignored at this level.
void TCustomPropertyObject::ResetStatus(bool /*Reset_Without_TableValues*/, bool /*ResetMultiListPropValues*/)
{
    SetStatus_Changed(false);
    SetBit_Byte(FStatusDef, 1, false);
    SetStatus_New(false);
}

bool TCustomPropertyObject::HasPropertyServerInfo(TServerInfos ServerInfos_) const
{
    return ServerInfos_.Contains(FPropServerInfo);
}

void TCustomPropertyObject::DeletePropSourceValues(std::int32_t DataDef)
{
    if (FInternPSList)
        FInternPSList->RemoveByNumber(DataDef, 0);
}

// A result of 0 may mean no list, a column out of range, no row for DataDef or a stored 0; callers
// cannot tell these apart. Column 0 gives back the DataDef itself.
std::int32_t TCustomPropertyObject::GetPropSourceValue(std::int32_t DataDef, int ColIndex) const
{
    if (!FInternPSList || ColIndex < 0 || ColIndex >= FInternPSList->ColCount())
        return 0;
    const int row = FInternPSList->IndexOfNumber(DataDef, 0);
    return row < 0 ? 0 : FInternPSList->GetRow(row)->GetItem(ColIndex);
}

// Finds or creates the row whose column 0 is DataDef. On a property without a list, the arguments
// (1, 2, 5, 7) create a list of 5 columns and a row with 1 in column 0 and 7 in column 2. ColCount
// matters only when the list is created; an existing list keeps its width.
void TCustomPropertyObject::SetPropSourceValue(std::int32_t DataDef, int ColIndex, int ColCount,
                                               std::int32_t Value)
{
    // A missing entry already reads as 0, so storing 0 creates neither list nor row and does not
    // mark the property changed.
    if (Value == 0 && !FInternPSList)
        return;
    if (!FInternPSList) {
        FInternPSList = std::make_unique<TIntegerList2D>(ColCount);
        FInternPSList->ReserveCapacity(2);
    }
    int rowIndex = FInternPSList->IndexOfNumber(DataDef, 0);
    TIntegerList* row = nullptr;
    if (rowIndex < 0) {
        if (Value == 0)
            return;
        row = FInternPSList->NewItem();
        if (!row)
            return;
        row->SetItem(0, DataDef);
    } else {
        row = FInternPSList->GetRow(rowIndex);
    }
    // A 0 does overwrite the cell of an existing row; the row itself stays until
    // DeletePropSourceValues removes it.
    row->SetItem(ColIndex, Value);
    Changed();
}

// Copies the stored state, status bits included, so the target ends up as new, changed or deleted
// as the source. Parent, source property, kind, text handler and ID index belong to the target and
// are left alone. A null source changes nothing.
void TCustomPropertyObject::AssignBase(const TCustomPropertyObject* Source)
{
    if (!Source)
        return;
    StoreID(Source->FID);
    FPropServerInfo = Source->FPropServerInfo;
    FUpdateNr = Source->FUpdateNr;
    FLastUpdate = Source->FLastUpdate;
    FPropStatus = Source->FPropStatus;
    FStatusDef = Source->FStatusDef;
    if (Source->FInternPSList) {
        // The rows are copied into a list of the target's own; the two properties never share one.
        if (!FInternPSList)
            FInternPSList = std::make_unique<TIntegerList2D>(Source->FInternPSList->ColCount());
        FInternPSList->Assign(Source->FInternPSList.get());
    } else {
        FInternPSList.reset();
    }
}

void TCustomPropertyObject::SetOnGetValueAsString(TGetValueAsStringEvent Handler)
{
    // An empty handler frees the heap object, so the pointer alone tells DoGetValueAsString
    // whether there is something to call.
    if (Handler)
        FOnGetValueAsString = std::make_unique<TGetValueAsStringEvent>(std::move(Handler));
    else
        FOnGetValueAsString.reset();
}

void TCustomPropertyObject::DoGetValueAsString(QString& Value) const
{
    // The handler type takes a non-const sender, hence the cast; a handler can therefore alter the
    // property even during a const read.
    if (FOnGetValueAsString)
        (*FOnGetValueAsString)(const_cast<TCustomPropertyObject*>(this), Value);
}

// Takes no version: the layout is the one LoadCommon reads for version 15 and up. A new or moved
// field needs a matching version branch there, or existing images become unreadable.
void TCustomPropertyObject::SaveCommon(TMemoryStream& Stream) const
{
    Stream.WriteByte(FPropertyKind);
    Stream.WriteInt32(FID);
    Stream.WriteByte(FStatusDef);
    Stream.WriteByte(FPropServerInfo);
    Stream.WriteDouble(FLastUpdate);
    Stream.WriteInt16(FUpdateNr);
    Stream.WriteInt32(FPropStatus);
    // This byte tells the reader whether a list record follows; LoadCommon stops at 0.
    Stream.WriteByte(FInternPSList ? 1 : 0);
    if (FInternPSList)
        FInternPSList->SaveTo_MemoryStream(Stream, false);
}

void TCustomPropertyObject::LoadCommon(TMemoryStream& Stream, int Version)
{
    StoreID(Stream.ReadInt32());
    FStatusDef = Stream.ReadByte();
    FPropServerInfo = static_cast<TServerInfo>(Stream.ReadByte());
    // Versions before 3 stored neither field, so nothing may be read here, or the fields after
    // them would shift.
    if (Version < 3) {
        FLastUpdate = DefaultLastUpdate;
        FUpdateNr = 0;
    } else {
        FLastUpdate = Stream.ReadDouble();
        FUpdateNr = Stream.ReadInt16();
    }
    // The status grew over time: absent before version 4, one byte in versions 4 to 10, four bytes
    // from 11 on.
    if (Version < 4)
        FPropStatus = 0;
    else if (Version <= 10)
        FPropStatus = Stream.ReadByte();
    else
        FPropStatus = Stream.ReadInt32();
    if (Version < 15)
        return;
    // A 0 drops any list the object held before, so loading into a used property leaves no old
    // rows behind.
    if (Stream.ReadByte() == 0) {
        FInternPSList.reset();
        return;
    }
    if (!FInternPSList)
        FInternPSList = std::make_unique<TIntegerList2D>(0);
    FInternPSList->Clear();
    // A list record that does not start with its marker means the stream is not where a property
    // record should be.
    if (Stream.ReadByte() != nlmIntegerList2D)
        RaiseStreamFormatError();
    FInternPSList->ReadBody(Stream);
}

// ---------------------------------------------------------------------------------------------
// TPropertyObject

TPropertyObject::TPropertyObject(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_,
                                 TPropertyKind PropertyKind_)
    : TCustomPropertyObject(PropertyKind_, nullptr, ParentObject_)
    , FName(Name_)
{
    SetID(ID_);
    SetSourceConditionPropID(0);
}

void TPropertyObject::SetName(const QString& Value)
{
    FName = Value;
    Changed();
}

void TPropertyObject::SetExternFormatID(std::int32_t Value)
{
    FExternFormatID = Value;
    Changed();
}

void TPropertyObject::SetPropSecurityValue(std::int32_t Value)
{
    FPropSecurityValue = Value;
    Changed();
}

void TPropertyObject::SetPropSortOrder(std::int16_t Value)
{
    // An equal value returns early, so renumbering a list marks just the properties that really
    // moved. The setters above mark the property changed even when the value is the same.
    if (Value == FPropSortOrder)
        return;
    FPropSortOrder = Value;
    Changed();
}

void TPropertyObject::SetSourceConditionPropID(std::int32_t Value)
{
    FSourceConditionPropID = Value;
    Changed();
}

int TPropertyObject::GetSaveSize() const
{
    return TCustomPropertyObject::GetSaveSize() + 23 + static_cast<int>(FName.size()) + ValueSaveSize();
}

void TPropertyObject::SaveTo_Stream(TMemoryStream& Stream, int Version) const
{
    Stream.WriteByte(pmPropertyStart);
    SaveCommon(Stream);
    Stream.WriteInt16(FPropSortOrder);
    WriteStringToStream(Stream, FName, Version);
    Stream.WriteInt32(FExternFormatID);
    Stream.WriteInt32(FPropSecurityValue);
    Stream.WriteInt32(FSourceConditionPropID);
    Stream.WriteInt32(FPropertyStatus);
    // Closes the common fields; LoadFrom_Stream insists on this byte before it hands the stream to
    // the kind's LoadValue.
    Stream.WriteByte(pmPropertyCommonEnd);
    SaveValue(Stream, Version);
}

void TPropertyObject::LoadFrom_Stream(TMemoryStream& Stream, int Version)
{
    LoadCommon(Stream, Version);
    FPropSortOrder = Version < 3 ? 0 : Stream.ReadInt16();
    ReadStringFromStream(Stream, Version, FName);
    FExternFormatID = Stream.ReadInt32();
    FPropSecurityValue = Stream.ReadInt32();
    if (Version <= 10) {
        FSourceConditionPropID = 0;
        FPropertyStatus = 0;
    } else {
        FSourceConditionPropID = Stream.ReadInt32();
        FPropertyStatus = Stream.ReadInt32();
    }
    // Images of versions 12 to 14 kept the prop-source values inline.
    if (Version >= 12 && Version <= 14) {
        // Rows go under DataDef 1, in columns 1 to 4. The inline part takes 5 bytes in version 12
        // (4 + 1), 6 in version 13 and 10 in version 14, so the reads must keep this order.
        SetPropSourceID(1, Stream.ReadInt32());
        SetPropSourceID2(1, Stream.ReadByte());
    }
    if (Version == 13 || Version == 14)
        SetPropSourceValue3(1, Stream.ReadByte());
    if (Version == 14)
        SetPropSourceValue4(1, Stream.ReadInt32());
    std::uint8_t marker = Stream.ReadByte();
    // An older block may stand before the end byte. Its entries are skipped unread, 13 bytes each
    // above version 7 and 9 bytes up to it: 3 entries move the position by 39 bytes in version 8
    // and by 27 in version 7. The real end marker is read after it.
    if (marker == pmLegacyBlock) {
        const qint64 entrySize = Version > 7 ? 13 : 9;
        const std::int32_t n = Stream.ReadCount(entrySize);
        Stream.SetPosition(Stream.Position() + n * entrySize);
        marker = Stream.ReadByte();
    }
    // Any other byte means the fields were read out of step, so loading stops before LoadValue
    // interprets the wrong bytes.
    if (marker != pmPropertyCommonEnd)
        RaiseStreamFormatError();
    LoadValue(Stream, Version);
}

// The base has no value of its own to format: the text starts empty and holds just what a handler
// puts in.
QString TPropertyObject::GetValueAsString() const
{
    QString value;
    DoGetValueAsString(value);
    return value;
}

void TPropertyObject::Assign(const TPropertyObject* Source)
{
    if (!Source)
        return;
    AssignBase(Source);
    // Fields are written directly because the setters would raise the changed bit over the status
    // AssignBase has just copied.
    FName = Source->FName;
    FExternFormatID = Source->FExternFormatID;
    FPropSecurityValue = Source->FPropSecurityValue;
    FPropSortOrder = Source->FPropSortOrder;
    FSourceConditionPropID = Source->FSourceConditionPropID;
    FPropertyStatus = Source->FPropertyStatus;
}

// The family searches accept any of the three bits, the specific ones just their own. With only
// the new bit set, stPropertyNew and stAllChanging match but stPropertyChanged does not. Search
// types not named here give false, whatever the bits say.
bool TPropertyObject::HasPropertyChanges(TSearchTyp SearchTyp) const
{
    if (SearchTyp == stAll)
        return true;
    const bool family =
        SearchTyp == stAllChanging || SearchTyp == stObjectAllChanging || SearchTyp == stPropertyAllChanging;
    if ((family || SearchTyp == stPropertyNew) && GetStatus_New())
        return true;
    if ((family || SearchTyp == stPropertyChanged) && GetStatus_Changed())
        return true;
    if ((family || SearchTyp == stPropertyToDelete) && GetStatus_Deleted())
        return true;
    return false;
}

bool TPropertyObject::IsPropertyToView() const
{
    const TPropertyKind kind = PropertyKind();
    return kind != pkStream && kind != pkError && kind != pkGraphicLink;
}

// Callers must test Success, since 0.0 can also be a real value of a kind that overrides this.
double TPropertyObject::GetValueAsDouble(bool& Success) const
{
    Success = false;
    return 0.0;
}

double TPropertyObject::GetMinValueAsDouble(bool& Success) const
{
    Success = false;
    return 0.0;
}

double TPropertyObject::GetMaxValueAsDouble(bool& Success) const
{
    Success = false;
    return 0.0;
}

// The temporary object consumes the common and long fields, with their version branches, and its
// LoadValue reads nothing. The four reads after it move past the value part, so the stream ends
// behind the record. Like LoadFrom_Stream it must start at the ID.
void TPropertyObject::SkipLongRecord(TMemoryStream& Stream, int Version)
{
    TPropertyObject throwAway(0, QString(), nullptr, pkTableFormel);
    throwAway.LoadFrom_Stream(Stream, Version);
    Stream.ReadInt32();
    Stream.ReadInt32();
    ReadString(Stream, Version);
    Stream.ReadByte();
}

// ---------------------------------------------------------------------------------------------
// TPropertyObject_Short

TPropertyObject_Short::TPropertyObject_Short(TPropertyObject* SourceProperty_,
                                             TUniversalObject* ParentObject_, TPropertyKind PropertyKind_)
    : TCustomPropertyObject(PropertyKind_, SourceProperty_, ParentObject_)
{
    // The short form carries its definition's ID, which links the two in storage; without a
    // definition it stays 0 until a record is loaded or an ID is set.
    if (SourceProperty_)
        SetID(SourceProperty_->GetID());
    else
        SetID(0);
}

int TPropertyObject_Short::GetSaveSize() const
{
    return TCustomPropertyObject::GetSaveSize() + 1 + ValueSaveSize();
}

void TPropertyObject_Short::SaveTo_Stream(TMemoryStream& Stream, int Version) const
{
    Stream.WriteByte(pmShortPropertyStart);
    SaveCommon(Stream);
    // The value follows the common part directly; unlike the long form there is no end byte
    // between them.
    SaveValue(Stream, Version);
}

void TPropertyObject_Short::LoadFrom_Stream(TMemoryStream& Stream, int Version)
{
    LoadCommon(Stream, Version);
    // Has to come after LoadCommon, which sets the status to 0 for versions before 4 and would
    // wipe out the value read here.
    if (Version == 3)
        SetPropStatus(Stream.ReadInt32());
    // Short records kept a source ID inline in version 14 alone, while long ones did so from 12 to
    // 14.
    if (Version == 14)
        SetPropSourceID(1, Stream.ReadInt32());
    LoadValue(Stream, Version);
}

QString TPropertyObject_Short::GetValueAsString() const
{
    QString value;
    DoGetValueAsString(value);
    return value;
}

void TPropertyObject_Short::Assign(const TPropertyObject_Short* Source)
{
    AssignBase(Source);
}

// Same scheme as the long form, but each bit also answers to the stRef searches: a deleted short
// property matches stProperty_ShortToDelete as well as stRefToDelete.
bool TPropertyObject_Short::HasPropertyChanges(TSearchTyp SearchTyp) const
{
    if (SearchTyp == stAll)
        return true;
    const bool all = SearchTyp == stAllChanging || SearchTyp == stObjectAllChanging
                     || SearchTyp == stProperty_ShortAllChanging || SearchTyp == stRefAllChanging;
    if (GetStatus_New() && (all || SearchTyp == stProperty_ShortNew || SearchTyp == stRefNew))
        return true;
    if (GetStatus_Changed() && (all || SearchTyp == stProperty_ShortChanged || SearchTyp == stRefChanged))
        return true;
    if (GetStatus_Deleted() && (all || SearchTyp == stProperty_ShortToDelete || SearchTyp == stRefToDelete))
        return true;
    return false;
}

double TPropertyObject_Short::GetValueAsDouble(bool& Success) const
{
    Success = false;
    return 0.0;
}

// Short counterpart of SkipLongRecord: after the common part a single string is left to read past.
void TPropertyObject_Short::SkipShortRecord(TMemoryStream& Stream, int Version)
{
    TPropertyObject_Short throwAway(nullptr, nullptr, pkTableFormel);
    throwAway.LoadFrom_Stream(Stream, Version);
    ReadString(Stream, Version);
}
