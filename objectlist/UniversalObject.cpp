/*
 * Keeps one node of a record tree consistent while it is edited, copied, searched and walked.
 * Upward steps go through FParentList and that list's parent object, downward steps through the
 * owned FChildList, and the walks and tree tests are built from these two links. Changes to an ID
 * or to the child list reach IDsChanged, which calls ForgetIDs on the parent list. The owned lists
 * may be null until a Prepare method makes them, so readers test the pointer first. Filtered walks
 * repeat the plain steps until a predicate accepts, and the typed short values all pass through
 * one setter template and one getter template.
 */
#include "UniversalObject.h"

#include "PropertyNumeric.h"
#include "PropertyText.h"
#include "UniversalList.h"

#include <typeinfo>

using namespace UniObject;

// ParentList_ is only remembered here: the constructor does not insert the object into that list.
TUniversalObject::TUniversalObject(std::int32_t ID_, std::uint8_t ID2_, std::int32_t TypID_,
                                   std::int32_t ParentID_, std::uint8_t ParentID2_, const QString& Name_,
                                   TUniversalList* ParentList_)
    : FName(Name_)
    , FParentList(ParentList_)
    , FID(ID_)
    , FParentID(ParentID_)
    , FTypID(TypID_)
    , FID2(ID2_)
    , FParentID2(ParentID2_)
{
    // A new object counts as changed from the start, until ResetStatus or an Assign overwrites the
    // bit.
    SetStatus_Changed(true);
}

TUniversalObject::~TUniversalObject()
{
    // The explicit order releases the child list while FShortProps still exists; the implicit
    // order, the reverse of declaration, would destroy FShortProps before FChildList.
    FProps.reset();
    FRefs.reset();
    FChildList.reset();
    FShortProps.reset();
}

void TUniversalObject::SetName(const QString& Value)
{
    FName = Value;
    Changed();
}

// The ID index is dropped only for a different value, but the object is marked changed even when
// the same ID is set again.
void TUniversalObject::SetID(std::int32_t Value)
{
    if (Value != FID)
        IDsChanged();
    FID = Value;
    Changed();
}

void TUniversalObject::SetID2(std::uint8_t Value)
{
    if (Value != FID2)
        IDsChanged();
    FID2 = Value;
    Changed();
}

// Only the back pointer moves; inserting into or removing from a list is not done here.
void TUniversalObject::SetParentList(TUniversalList* Value)
{
    if (Value == FParentList)
        return;
    // Called on both sides of the assignment because IDsChanged reaches only the current
    // FParentList: the first call tells the old list, the second the new one.
    IDsChanged();
    FParentList = Value;
    IDsChanged();
}

// An object without a parent list has nobody to tell, so the call then does nothing.
void TUniversalObject::IDsChanged() const
{
    if (FParentList)
        FParentList->ForgetIDs();
}

// The parent ID is a stored number only. Setting it neither moves the object nor touches
// FParentList, so no ID index is dropped.
void TUniversalObject::SetParentID(std::int32_t Value)
{
    FParentID = Value;
    Changed();
}

void TUniversalObject::SetParentID2(std::uint8_t Value)
{
    FParentID2 = Value;
    Changed();
}

void TUniversalObject::SetTypID(std::int32_t Value)
{
    FTypID = Value;
    Changed();
}

void TUniversalObject::SetZuordnungNr(std::int32_t Value)
{
    FZuordnungNr = Value;
    Changed();
}

void TUniversalObject::SetSecurityValue(std::int32_t Value)
{
    FSecurityValue = Value;
    Changed();
}

void TUniversalObject::SetSortOrder(std::int32_t Value)
{
    // Unlike the setters above, setting the value it already has leaves the changed bit alone, so
    // renumbering a list marks only the objects whose order really differs.
    if (Value == FSortOrder)
        return;
    FSortOrder = Value;
    Changed();
}

void TUniversalObject::SetStatus_Deleted(bool Value)
{
    SetBit(4, Value);
    // Marking as deleted also marks as changed; taking the deletion back clears bit 4 only and
    // leaves the changed bit as it was.
    if (Value)
        Changed();
}

void TUniversalObject::SetRefs(std::unique_ptr<TPropertyList_Short> Value)
{
    FRefs = std::move(Value);
}

// Takes ownership and destroys the former list, so pointers obtained from ChildList() before the
// call are no longer valid. Null leaves the object without a child list.
void TUniversalObject::SetChildList(std::unique_ptr<TUniversalList> Value)
{
    IDsChanged();
    FChildList = std::move(Value);
    // The list must know its new owner, because every upward walk goes from FParentList to its
    // parent object.
    if (FChildList)
        FChildList->SetParentObject(this);
}

void TUniversalObject::SetProps(std::unique_ptr<TPropertyList> Value)
{
    FProps = std::move(Value);
}

void TUniversalObject::SetShortProps(std::unique_ptr<TPropertyList_Short> Value)
{
    FShortProps = std::move(Value);
}

// Creates the list on first use and returns the same one afterwards. The object keeps ownership;
// callers must not delete the result.
TUniversalList* TUniversalObject::PrepareChildList()
{
    if (!FChildList)
        FChildList = std::make_unique<TUniversalList>(this);
    return FChildList.get();
}

TPropertyList* TUniversalObject::PreparePropertyList()
{
    if (!FProps)
        FProps = std::make_unique<TPropertyList>(this);
    return FProps.get();
}

TPropertyList_Short* TUniversalObject::PreparePropertyListShort()
{
    if (!FShortProps)
        FShortProps = std::make_unique<TPropertyList_Short>(this);
    return FShortProps.get();
}

// Copies the template's items only when there is no reference list yet. An existing list is
// returned as it is, without merging, and with a null or empty template the result may be nullptr,
// unlike the other Prepare methods.
TPropertyList_Short* TUniversalObject::PrepareRefList(const TPropertyList_Short* RefVorlage_)
{
    if (!FRefs && RefVorlage_ && RefVorlage_->Count() > 0) {
        FRefs = std::make_unique<TPropertyList_Short>(this);
        for (const auto& item : *RefVorlage_)
            FRefs->CopyItem(item.get());
    }
    return FRefs.get();
}

void TUniversalObject::FreeAndNilChildList()
{
    // Told before the list goes, since the IDs of the whole subtree vanish with it.
    IDsChanged();
    FChildList.reset();
}

void TUniversalObject::FreeAndNilRefList()
{
    FRefs.reset();
}

void TUniversalObject::FreeAndNilPropertyList()
{
    FProps.reset();
}

void TUniversalObject::FreeAndNilShortPropertyList()
{
    FShortProps.reset();
}

// Clears bits 3, 4, 5, 8 and 9 and keeps the loaded, child-exists, archive and X bits. WithProps
// extends the reset to the properties, short values and references; child objects are not visited
// either way.
void TUniversalObject::ResetStatus(bool WithProps)
{
    SetStatus_Changed(false);
    SetBit(4, false);
    SetStatus_Moved(false);
    SetStatus_NameChanged(false);
    SetParentObjStatusDeleted(false);
    if (!WithProps)
        return;
    if (FProps)
        FProps->ResetStatus();
    if (FShortProps)
        FShortProps->ResetStatus();
    if (FRefs)
        FRefs->ResetStatus();
}

void TUniversalObject::Assign(const TUniversalObject& Source, bool AssignProps, bool AssignChildList,
                              std::uint16_t MaxChildLevel)
{
    // Without this check, clearing the own lists below would empty the source before it is read.
    if (&Source == this)
        return;
    // When one object lies in the other's tree, clearing or filling this child list would change
    // the source while it is copied: copy from a detached duplicate instead.
    if (AssignChildList && (IsObjectOneChild(&Source) || Source.IsObjectOneChild(this))) {
        // The duplicate has no parent list and lies in no tree, so neither the copy into it nor
        // the nested Assign comes back to this branch. It takes all levels; MaxChildLevel is
        // applied by the nested call.
        const std::unique_ptr<TUniversalObject> snapshot = Source.DuplicateObject(false, true, true);
        Assign(*snapshot, AssignProps, AssignChildList, MaxChildLevel);
        return;
    }
    // Must be compared before the fields are overwritten, as afterwards the IDs would always be
    // equal.
    if (FID != Source.FID || FID2 != Source.FID2)
        IDsChanged();
    // Fields are written directly, not through setters, so the changed bit is not forced on.
    // FParentList and FInternListIndex are left out because they describe where this object
    // stands, not what it holds.
    FName = Source.FName;
    FID = Source.FID;
    FID2 = Source.FID2;
    FParentID = Source.FParentID;
    FParentID2 = Source.FParentID2;
    FTypID = Source.FTypID;
    FZuordnungNr = Source.FZuordnungNr;
    FSecurityValue = Source.FSecurityValue;
    FLastUpdate = Source.FLastUpdate;
    FUpdateNr = Source.FUpdateNr;
    // Copied as a bare pointer: both objects refer to the same data afterwards.
    FData = Source.FData;
    // Takes over all status bits at once, so the target is changed or deleted exactly when the
    // source is.
    FStatusDef = Source.FStatusDef;
    FServerInfo = Source.FServerInfo;
    FSortOrder = Source.FSortOrder;
    FObjectStatus = Source.FObjectStatus;
    FSelectedIndex = Source.FSelectedIndex;
    FImageIndex = Source.FImageIndex;

    // With AssignProps false both property lists stay as they are. With true they are cleared
    // first, so a source without properties leaves an empty list here rather than the old values.
    if (AssignProps) {
        if (FProps)
            FProps->Clear();
        if (Source.HasObjectProps())
            PreparePropertyList()->Assign(Source.FProps.get());
        if (FShortProps)
            FShortProps->Clear();
        if (Source.HasObjectShortProps())
            PreparePropertyListShort()->Assign(Source.FShortProps.get(), false);
    }

    // References follow the source whatever the flags say. When the source has none, the pointer
    // stays null instead of holding an empty list.
    FRefs.reset();
    if (Source.HasObjectRefs()) {
        FRefs = std::make_unique<TPropertyList_Short>(this);
        FRefs->Assign(Source.FRefs.get(), false);
    }

    if (AssignChildList) {
        // Clearing comes first so that old children do not survive a source that has none.
        if (FChildList)
            FChildList->Clear();
        if (Source.FChildList && Source.FChildList->Count() > 0)
            PrepareChildList()->Assign(Source.FChildList.get(), false, AssignProps, MaxChildLevel, false);
    }
}

std::unique_ptr<TUniversalObject> TUniversalObject::DuplicateObject(bool SetParentList,
                                                                    bool WithProps_And_ShortProps,
                                                                    bool WithChildLists) const
{
    // The zeros and the empty name are placeholders that Assign overwrites, together with the
    // changed bit set by the constructor.
    auto copy = std::make_unique<TUniversalObject>(0, 0, 0, 0, 0, QString(), nullptr);
    // Sets the pointer only: the copy can reach the list and its parent object, but the list is
    // not given the copy.
    if (SetParentList)
        copy->FParentList = FParentList;
    copy->Assign(*this, WithProps_And_ShortProps, WithChildLists, 0);
    return copy;
}

// A prepared but empty list counts as no properties, so the test needs the count as well as the
// pointer.
bool TUniversalObject::HasObjectProps() const
{
    return FProps && FProps->Count() > 0;
}

bool TUniversalObject::HasObjectShortProps() const
{
    return FShortProps && FShortProps->Count() > 0;
}

bool TUniversalObject::HasObjectRefs() const
{
    return FRefs && FRefs->Count() > 0;
}

// Looks at direct children only. With akAll one child of whatever rights is enough; otherwise a
// child must have the bit numbered MinAccessKind set in its security value.
bool TUniversalObject::HasObjectChilds(TAccessKind MinAccessKind) const
{
    if (!FChildList || FChildList->Count() == 0)
        return false;
    if (MinAccessKind == akAll)
        return true;
    for (const TUniversalObject* child : *FChildList) {
        if (IsBitSet_Integer(child->GetSecurityValue(), MinAccessKind)
            && (MinAccessKind == akExecute || MinAccessKind <= AccessKindLimit))
            return true;
    }
    return false;
}

bool TUniversalObject::HasObjectChanges(TSearchTyp SearchTyp, bool TestOwnChildList,
                                        bool TestAllChildLists) const
{
    const TSearchTyp st = SearchTyp;
    // stAll is no test for changes: it accepts unmodified objects too.
    if (st == stAll)
        return true;
    // stAllChanging switches on every group below, stObjectAllChanging only the four tests on the
    // object itself. With stObjectNew and FID -5 the answer is true at once; with FID 7 only the
    // child list can still make it true.
    const bool all = st == stAllChanging;
    const bool objectAll = all || st == stObjectAllChanging;
    // A negative ID marks an object as new; 0 does not.
    if ((objectAll || st == stObjectNew) && FID < 0)
        return true;
    if ((objectAll || st == stObjectTypNew) && FTypID < 0)
        return true;
    if ((objectAll || st == stObjectChanged) && GetStatus_Changed())
        return true;
    if ((objectAll || st == stObjectToDelete) && GetStatus_Deleted())
        return true;
    // The range tests depend on the order of the TSearchTyp values: each group must stay
    // contiguous between its New and AllChanging entries.
    if ((all || (st >= stPropertyNew && st <= stPropertyAllChanging)) && FProps && FProps->HasListChanges(st))
        return true;
    if ((all || (st >= stProperty_ShortNew && st <= stProperty_ShortAllChanging)) && FShortProps
        && FShortProps->HasListChanges(st))
        return true;
    if ((all || (st >= stRefNew && st <= stRefAllChanging)) && FRefs && FRefs->HasListChanges(st))
        return true;
    // TestAllChildLists has an effect only together with TestOwnChildList.
    return TestOwnChildList && FChildList && FChildList->HasListChanges(st, TestAllChildLists);
}

// One hit is enough: the object's own entry is asked first, then its three property lists, and the
// children only on request.
bool TUniversalObject::HasObjectServerInfo(TServerInfos ServerInfos_, bool TestOwnChildList,
                                           bool TestAllChildLists) const
{
    if (ServerInfos_.Contains(FServerInfo))
        return true;
    if ((FProps && FProps->HasListServerInfo(ServerInfos_))
        || (FShortProps && FShortProps->HasListServerInfo(ServerInfos_))
        || (FRefs && FRefs->HasListServerInfo(ServerInfos_)))
        return true;
    return TestOwnChildList && FChildList && FChildList->HasListServerInfo(ServerInfos_, TestAllChildLists);
}

// The walk upwards starts with this object, so an object counts as lying in its own tree. A null
// start object gives false, because the loop ends before it could compare with null.
bool TUniversalObject::IsObjectOneChild(const TUniversalObject* TreeStartObject) const
{
    for (const TUniversalObject* o = this; o;
         o = o->FParentList ? o->FParentList->GetParentObject() : nullptr)
        if (o == TreeStartObject)
            return true;
    return false;
}

int TUniversalObject::GetSaveSize() const
{
    // The name counts by QString length, that is in UTF-16 units, not bytes. A 10-character name
    // without any lists gives 10 + 55 = 65; with a reference list of size 20 it is 10 + 56 + 20 =
    // 86. An empty but existing reference list still takes the 56 branch.
    int size = static_cast<int>(FName.size()) + (FRefs ? 56 + FRefs->GetSaveSize() : 55);
    if (FChildList)
        size += FChildList->GetSaveSize();
    if (FProps)
        size += FProps->GetSaveSize();
    if (FShortProps)
        size += FShortProps->GetSaveSize();
    return size;
}

TPropertyObject* TUniversalObject::SearchPropertyByName(const QString& PropertyName_) const
{
    if (!FProps)
        return nullptr;
    const int index = FProps->IndexOfName(PropertyName_);
    return index < 0 ? nullptr : FProps->GetItem(index);
}

TPropertyObject* TUniversalObject::SearchPropertyByID(std::int32_t PropID_) const
{
    return FProps ? FProps->SearchProperty(PropID_) : nullptr;
}

TPropertyObject_Short* TUniversalObject::SearchShortPropertyByID(std::int32_t PropID_) const
{
    return FShortProps ? FShortProps->SearchProperty(PropID_) : nullptr;
}

QString TUniversalObject::GetStringValueByPropertyName(const QString& PropertyName_) const
{
    const TPropertyObject* property = SearchPropertyByName(PropertyName_);
    // A missing property gives an empty string, so the caller cannot tell it from an empty value;
    // SearchPropertyByName can.
    return property ? property->GetValueAsString() : QString();
}

TCustomPropertyObject* TUniversalObject::SearchConstruction(std::int32_t ConstructionID_,
                                                            std::int32_t ZeichnungsID_) const
{
    if (FProps)
        if (TPr_GraphicLink* link = FProps->SearchConstruction(ConstructionID_, ZeichnungsID_))
            return link;
    return FShortProps ? FShortProps->SearchConstruction(ConstructionID_, ZeichnungsID_) : nullptr;
}

TCustomPropertyObject* TUniversalObject::SearchConstructionByList(const TIntegerList* ConstructionList_,
                                                                  std::int32_t ZeichnungsID_) const
{
    if (FProps)
        if (TPr_GraphicLink* link = FProps->SearchConstructionByList(ConstructionList_, ZeichnungsID_))
            return link;
    return FShortProps ? FShortProps->SearchConstructionByList(ConstructionList_, ZeichnungsID_) : nullptr;
}

// List order decides which link is first, and only the long properties are searched, not the short
// values.
TPr_GraphicLink* TUniversalObject::SearchFirstCADConstruction() const
{
    if (!FProps)
        return nullptr;
    for (const auto& item : *FProps)
        if (auto* link = dynamic_cast<TPr_GraphicLink*>(item.get()))
            return link;
    return nullptr;
}

// Prefers the exact match of place and index and otherwise falls back to the first error in the
// list. With errors (1, 5) and (2, 7), asking for (2, 7) gives the second and asking for (3, 0)
// gives the first, so a result does not prove a match.
TPr_Error* TUniversalObject::GetError(std::uint8_t FehlerObjektOrt_, std::int32_t FehlerObjektIndex_) const
{
    if (!FProps)
        return nullptr;
    TPr_Error* first = nullptr;
    for (const auto& item : *FProps) {
        auto* error = dynamic_cast<TPr_Error*>(item.get());
        if (!error)
            continue;
        if (error->FehlerObjektOrt == FehlerObjektOrt_ && error->FehlerObjektIndex == FehlerObjektIndex_)
            return error;
        if (!first)
            first = error;
    }
    return first;
}

// ---------------------------------------------------------------------------------------------
// Navigation

TUniversalObject* TUniversalObject::GetFirstChild() const
{
    // The count is checked first because begin() of an empty list must not be dereferenced.
    return FChildList && FChildList->Count() > 0 ? *FChildList->begin() : nullptr;
}

TUniversalObject* TUniversalObject::GetLastChild() const
{
    return FChildList ? FChildList->LastItem() : nullptr;
}

TUniversalObject* TUniversalObject::GetNextSibling() const
{
    if (!FParentList)
        return nullptr;
    const int index = FParentList->IndexOfObject(this);
    // With three entries, index 2 stops here as 2 + 1 >= 3. A negative index must be caught too,
    // or -1 would wrongly yield the first entry.
    if (index < 0 || index + 1 >= FParentList->Count())
        return nullptr;
    return *(FParentList->begin() + index + 1);
}

TUniversalObject* TUniversalObject::GetPrevSibling() const
{
    if (!FParentList)
        return nullptr;
    const int index = FParentList->IndexOfObject(this);
    if (index <= 0)
        return nullptr;
    return *(FParentList->begin() + index - 1);
}

// May return this object itself when it stands first.
TUniversalObject* TUniversalObject::GetFirstSibling() const
{
    return FParentList && FParentList->Count() > 0 ? *FParentList->begin() : nullptr;
}

TUniversalObject* TUniversalObject::GetLastSibling() const
{
    return FParentList ? FParentList->LastItem() : nullptr;
}

// Steps past this object's own children: it climbs until an ancestor, or the object itself, has a
// next sibling. Nullptr means the end of the whole tree, not just of this list.
TUniversalObject* TUniversalObject::GetNextSiblingEx() const
{
    for (const TUniversalObject* o = this; o;) {
        if (TUniversalObject* next = o->GetNextSibling())
            return next;
        o = o->FParentList ? o->FParentList->GetParentObject() : nullptr;
    }
    return nullptr;
}

// Visits a parent before its children. In a tree A with children B and D, where B has the child C,
// the steps are A, B, C, D, nullptr.
TUniversalObject* TUniversalObject::GetNext() const
{
    if (TUniversalObject* child = GetFirstChild())
        return child;
    return GetNextSiblingEx();
}

// The exact reverse of GetNext: the object before D is not its sibling B but B's deepest last
// descendant C, and the one before B, which has no previous sibling, is its parent A.
TUniversalObject* TUniversalObject::GetPrev() const
{
    if (TUniversalObject* previous = GetPrevSibling()) {
        while (TUniversalObject* last = previous->GetLastChild())
            previous = last;
        return previous;
    }
    return FParentList ? FParentList->GetParentObject() : nullptr;
}

// The search begins after this object, which is never tested itself; that lets a caller pass each
// hit back in to get the next one. The Step templates are defined in this source file, so they can
// be instantiated only from here.
template <class Filter> TUniversalObject* TUniversalObject::StepNext(const Filter& Accept) const
{
    TUniversalObject* o = GetNext();
    while (o && !Accept(o))
        o = o->GetNext();
    return o;
}

template <class Filter> TUniversalObject* TUniversalObject::StepPrev(const Filter& Accept) const
{
    TUniversalObject* o = GetPrev();
    while (o && !Accept(o))
        o = o->GetPrev();
    return o;
}

template <class Filter> TUniversalObject* TUniversalObject::StepNextSibling(const Filter& Accept) const
{
    TUniversalObject* o = GetNextSibling();
    while (o && !Accept(o))
        o = o->GetNextSibling();
    return o;
}

template <class Filter> TUniversalObject* TUniversalObject::StepPrevSibling(const Filter& Accept) const
{
    TUniversalObject* o = GetPrevSibling();
    while (o && !Accept(o))
        o = o->GetPrevSibling();
    return o;
}

namespace {
// Both child flags are false so that each object answers for itself and its own properties.
// Otherwise a parent would be reported for a change that belongs to one of its children.
auto ChangedBy(TSearchTyp SearchTyp)
{
    return [SearchTyp](const TUniversalObject* o) { return o->HasObjectChanges(SearchTyp, false, false); };
}
auto MatchedBy(const TUniversalObject::TCompareProc& CompareProc, const void* ValueItem)
{
    // CompareProc is captured by reference, so the filter must not outlive the call that received
    // it; the callers use it up within one expression.
    return [&CompareProc, ValueItem](const TUniversalObject* o) {
        // An empty function accepts nothing, and the walk runs to its end and returns nullptr.
        // Calling it unchecked would throw std::bad_function_call.
        return CompareProc && CompareProc(o, ValueItem);
    };
}
} // namespace

TUniversalObject* TUniversalObject::GetNext(TSearchTyp SearchTyp) const
{
    return StepNext(ChangedBy(SearchTyp));
}

TUniversalObject* TUniversalObject::GetPrev(TSearchTyp SearchTyp) const
{
    return StepPrev(ChangedBy(SearchTyp));
}

TUniversalObject* TUniversalObject::GetNextSibling(TSearchTyp SearchTyp) const
{
    return StepNextSibling(ChangedBy(SearchTyp));
}

TUniversalObject* TUniversalObject::GetPrevSibling(TSearchTyp SearchTyp) const
{
    return StepPrevSibling(ChangedBy(SearchTyp));
}

TUniversalObject* TUniversalObject::GetNext(const TCompareProc& CompareProc, const void* ValueItem) const
{
    return StepNext(MatchedBy(CompareProc, ValueItem));
}

TUniversalObject* TUniversalObject::GetPrev(const TCompareProc& CompareProc, const void* ValueItem) const
{
    return StepPrev(MatchedBy(CompareProc, ValueItem));
}

TUniversalObject* TUniversalObject::GetNextSibling(const TCompareProc& CompareProc,
                                                   const void* ValueItem) const
{
    return StepNextSibling(MatchedBy(CompareProc, ValueItem));
}

TUniversalObject* TUniversalObject::GetPrevSibling(const TCompareProc& CompareProc,
                                                   const void* ValueItem) const
{
    return StepPrevSibling(MatchedBy(CompareProc, ValueItem));
}

// Returns -1 without a parent list.
int TUniversalObject::GetListIndex() const
{
    return FParentList ? FParentList->IndexOfObject(this) : -1;
}

TUniversalObject* TUniversalObject::GetPrevObject_WithGraphicLink() const
{
    for (const TUniversalObject* o = this; o;
         o = o->FParentList ? o->FParentList->GetParentObject() : nullptr)
        if (o->FShortProps && o->FShortProps->CADConstructionCount(0) > 0)
            return const_cast<TUniversalObject*>(o);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Short values by ID

TPropertyObject_Short* TUniversalObject::GetOrCreateShortProperty(TPropertyKind PropertyKind, std::int32_t ID)
{
    // Creates the list even if it did not exist before, so this is for writing; reading goes
    // through FindShortProperty, which creates nothing.
    TPropertyList_Short* list = PreparePropertyListShort();
    TPropertyObject_Short* property = list->SearchProperty(ID);
    // The new value enters the list with its ID, so the list's ID index takes it once.
    if (!property)
        property = list->NewItem(nullptr, PropertyKind, ID);
    // An ID keeps the kind it was created with. If ID 12 holds a pkText value, asking for
    // pkLongInt gives nullptr and the text stays untouched.
    return property && property->PropertyKind() == PropertyKind ? property : nullptr;
}

TPropertyObject_Short* TUniversalObject::FindShortProperty(std::int32_t ID) const
{
    return FShortProps ? FShortProps->SearchProperty(ID) : nullptr;
}

namespace {
// A property is nearly always exactly of the class the accessor asks for, which one comparison of
// its type settles; only the others need the full cast.
template <class Short> Short* AlsShort(TPropertyObject_Short* Property)
{
    // The null test must come first, as typeid on a dereferenced null pointer throws. Equal types
    // make the static_cast valid.
    if (Property && typeid(*Property) == typeid(Short))
        return static_cast<Short*>(Property);
    // Accepts classes derived from Short; null stays null.
    return dynamic_cast<Short*>(Property);
}

// Kind and Short must belong together: Kind decides what is created, Short which setter is called.
// If they disagree, Set is not run. A null result means that the ID is already taken by another
// kind or that no property could be made.
template <class Short, class Setter>
TPropertyObject_Short* SetShort(TUniversalObject& Object, TPropertyKind Kind, std::int32_t ID,
                                const Setter& Set)
{
    TPropertyObject_Short* property = Object.GetOrCreateShortProperty(Kind, ID);
    if (auto* typed = AlsShort<Short>(property))
        Set(*typed);
    return property;
}

template <class Short, class T, class Getter>
TPropertyObject_Short* GetShort(const TUniversalObject& Object, std::int32_t ID, T& Value, const Getter& Get)
{
    // Reset before the search, so a missing value leaves 0, false or an empty text and a default
    // preset by the caller is lost. The returned pointer tells a stored zero from a missing one.
    Value = T{};
    auto* typed = AlsShort<Short>(Object.FindShortProperty(ID));
    if (!typed)
        return nullptr;
    Value = Get(*typed);
    return typed;
}
} // namespace

TPropertyObject_Short* TUniversalObject::SetShortValue_Text(std::int32_t ID, const QString& Value)
{
    // The lambda may capture Value by reference because SetShort runs it before returning.
    return SetShort<TPr_Text_Short>(*this, pkText, ID, [&](auto& p) { p.SetValue_Text(Value); });
}

TPropertyObject_Short* TUniversalObject::SetShortValue_Byte(std::int32_t ID, std::uint8_t Value)
{
    return SetShort<TPr_Byte_Short>(*this, pkByte, ID, [&](auto& p) { p.SetValue_Byte(Value); });
}

TPropertyObject_Short* TUniversalObject::SetShortValue_SmallInt(std::int32_t ID, std::int16_t Value)
{
    return SetShort<TPr_SmallInt_Short>(*this, pkSmallInt, ID, [&](auto& p) { p.SetValue_SmallInt(Value); });
}

TPropertyObject_Short* TUniversalObject::SetShortValue_LongInt(std::int32_t ID, std::int32_t Value)
{
    // For an unused ID 40 and Value 5, a pkLongInt property is created under 40, set to 5 and
    // returned.
    return SetShort<TPr_LongInt_Short>(*this, pkLongInt, ID, [&](auto& p) { p.SetValue_LongInt(Value); });
}

TPropertyObject_Short* TUniversalObject::SetShortValue_Single(std::int32_t ID, float Value)
{
    return SetShort<TPr_Single_Short>(*this, pkSingle, ID, [&](auto& p) { p.SetValue_Single(Value); });
}

TPropertyObject_Short* TUniversalObject::SetShortValue_Double(std::int32_t ID, double Value)
{
    return SetShort<TPr_Double_Short>(*this, pkDouble, ID, [&](auto& p) { p.SetValue_Double(Value); });
}

TPropertyObject_Short* TUniversalObject::SetShortValue_Boolean(std::int32_t ID, bool Value)
{
    return SetShort<TPr_Boolean_Short>(*this, pkBoolean, ID, [&](auto& p) { p.SetValue_Boolean(Value); });
}

TPropertyObject_Short* TUniversalObject::GetShortValue_Text(std::int32_t ID, QString& Value) const
{
    return GetShort<TPr_Text_Short>(*this, ID, Value, [](auto& p) { return p.GetValue_Text(); });
}

TPropertyObject_Short* TUniversalObject::GetShortValue_Byte(std::int32_t ID, std::uint8_t& Value) const
{
    return GetShort<TPr_Byte_Short>(*this, ID, Value, [](auto& p) { return p.GetValue_Byte(); });
}

TPropertyObject_Short* TUniversalObject::GetShortValue_SmallInt(std::int32_t ID, std::int16_t& Value) const
{
    return GetShort<TPr_SmallInt_Short>(*this, ID, Value, [](auto& p) { return p.GetValue_SmallInt(); });
}

TPropertyObject_Short* TUniversalObject::GetShortValue_LongInt(std::int32_t ID, std::int32_t& Value) const
{
    // For an ID that is not present, Value becomes 0 and the result is nullptr; no list or
    // property is created by asking.
    return GetShort<TPr_LongInt_Short>(*this, ID, Value, [](auto& p) { return p.GetValue_LongInt(); });
}

TPropertyObject_Short* TUniversalObject::GetShortValue_Single(std::int32_t ID, float& Value) const
{
    return GetShort<TPr_Single_Short>(*this, ID, Value, [](auto& p) { return p.GetValue_Single(); });
}

TPropertyObject_Short* TUniversalObject::GetShortValue_Double(std::int32_t ID, double& Value) const
{
    return GetShort<TPr_Double_Short>(*this, ID, Value, [](auto& p) { return p.GetValue_Double(); });
}

TPropertyObject_Short* TUniversalObject::GetShortValue_Boolean(std::int32_t ID, bool& Value) const
{
    return GetShort<TPr_Boolean_Short>(*this, ID, Value, [](auto& p) { return p.GetValue_Boolean(); });
}
