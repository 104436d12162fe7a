// What the property lists answer about their content and how they rewrite the references inside it
// after a server save or a renumbering: lookups, the condition test, error and graphic-link
// properties, renumbering, the binding of short properties to their type's definitions and the
// name-pattern search.

#include "PropertyList.h"

#include "PropertyDateTime.h"
#include "PropertyKindAccess.h"
#include "PropertyMultiList.h"
#include "PropertyNumeric.h"
#include "PropertyPicture.h"
#include "PropertyTable.h"
#include "PropertyText.h"
#include "UniversalList.h"

#include <algorithm>
#include <unordered_set>

using namespace UniObject;

namespace {
// Runs a change that marks the property changed and keeps its former mark unless asked to set it.
template <class Property, class Change> void KeepMark(Property* Item, bool SetStatus_Changed, Change&& Do)
{
    // The mark is read before Do, because setters may set it. With an unmarked item and
    // SetStatus_Changed false, the item ends unmarked even if Do marked it; an item that was
    // marked before stays marked in either case.
    const bool wasChanged = Item->GetStatus_Changed();
    Do();
    Item->SetStatus_Changed(wasChanged || SetStatus_Changed);
}

// A missing object gives an empty name, so the questions below can be built without testing for an
// owner.
QString ParentName(const TUniversalObject* Object)
{
    return Object ? Object->GetName() : QString();
}

const QString DiscardHint =
    QStringLiteral("\r\nHinweis: Sie sollten schnellstmöglich Ihre lokalen Daten verwerfen und neu vom "
                   "Server laden!");

// The questions of the binding are asked only while value messages are shown; Yes deletes.
bool AskToDelete(const QString& Question)
{
    // With messages switched off the answer counts as No, so an unattended run keeps the values it
    // cannot bind.
    if (!ShowValueMessages)
        return false;
    // Anything other than Yes, such as closing the dialog, keeps the value.
    return ShowLibraryMessage(Question, mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
}

template <class Item> bool IsGraphicLink(const Item* Property, std::uint8_t GraphicTyp)
{
    return Property->GetGraphicTyp() == GraphicTyp;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Lookups

TPropertyObject* TPropertyList::SearchPropertyByName(const QString& PropName) const
{
    const int index = IndexOfName(PropName);
    // The list stays the owner of the property it returns.
    return index < 0 ? nullptr : FItems[static_cast<size_t>(index)].get();
}

TPropertyObject* TPropertyList::SearchPropertyByChooseID(std::int32_t ChooseID_) const
{
    // Looks at the list's own properties only and returns the first match; choices inside table
    // columns are found by SearchPropertyTableByChooseID.
    for (const auto& item : FItems)
        if (const auto* choose = KindAccess::AsChoose(item.get()))
            if (KindAccess::ChooseObjectID(choose) == ChooseID_)
                return item.get();
    return nullptr;
}

TPropertyObject* TPropertyList::SearchPropertyTableByChooseID(std::int32_t ChooseID_,
                                                              TPropertyObject*& ColProp) const
{
    // Cleared first, so that ColProp is non-null exactly when a table is returned.
    ColProp = nullptr;
    TPropertyObject* table = nullptr;
    for (const auto& item : FItems) {
        if (item->PropertyKind() != pkTable)
            continue;
        const TPropertyList* columns = KindAccess::Columns(item.get());
        if (!columns)
            continue;
        // The loop does not stop at a match, so the last matching table wins: if the tables at
        // positions 2 and 5 both have such a column, the one at 5 is returned. Within one table it
        // is the first matching column.
        if (TPropertyObject* column = columns->SearchPropertyByChooseID(ChooseID_)) {
            table = item.get();
            ColProp = column;
        }
    }
    return table;
}

QString TPropertyList::GetStringValueByPropertyName(const QString& PropertyName_) const
{
    // A missing property and one of another class both give an empty text; a caller that must tell
    // them apart has to search for the property itself. The integer and double versions answer 0
    // in the same way.
    const auto* text = dynamic_cast<const TPr_Text*>(SearchPropertyByName(PropertyName_));
    return text ? text->GetValue_Text() : QString();
}

std::int32_t TPropertyList::GetIntegerValueByPropertyName(const QString& PropertyName_) const
{
    const auto* number = dynamic_cast<const TPr_CustomNumInteger*>(SearchPropertyByName(PropertyName_));
    return number ? number->GetValueAsInteger() : 0;
}

double TPropertyList::GetDoubleValueByPropertyName(const QString& PropertyName_) const
{
    const auto* number = dynamic_cast<const TPr_CustomNumReal*>(SearchPropertyByName(PropertyName_));
    return number ? number->GetValueAsDouble() : 0.0;
}

std::int16_t TPropertyList::MaxPropSortOrder() const
{
    // Starting at 0 makes 0 the answer for an empty list and also for one with only negative
    // orders, such as -3 and -1.
    std::int16_t result = 0;
    for (const auto& item : FItems)
        result = std::max(result, item->GetPropSortOrder());
    return result;
}

// ---------------------------------------------------------------------------------------------
// Condition tests

bool TPropertyList::IsPropertyToView_ByCondition(int PropIndex, bool IsTypProperty) const
{
    // The answer is "show" unless a condition in the chain clearly says no. Type properties, an
    // index outside the list and a property without a condition are therefore shown at once.
    if (IsTypProperty)
        return true;
    if (PropIndex < 0 || PropIndex >= Count())
        return true;
    const std::int32_t condition = FItems[static_cast<size_t>(PropIndex)]->GetSourceConditionPropID();
    if (condition == 0)
        return true;
    // The condition is stored as a property ID and must be turned into an index. An ID that is not
    // in the list, or a property that names itself, hides nothing.
    int a = IndexOfID(condition);
    if (a < 0 || a == PropIndex)
        return true;
    // Conditions are expected to form chains; a chain that comes back to a condition already
    // tested hides nothing more, so the test always ends.
    std::unordered_set<int> visited{PropIndex};
    // insert() reports false for an index seen before, which ends the walk. Example: property 0
    // depends on condition 1, 1 on 2 and 2 on 1 again. The set grows to {0, 1, 2}, the second
    // insert of 1 fails and the property is shown, provided neither condition was false on the
    // way.
    while (visited.insert(a).second) {
        const TPropertyObject* item = FItems[static_cast<size_t>(a)].get();
        const auto* cond = dynamic_cast<const TPr_Condition*>(item);
        if (item->PropertyKind() != pkCondition || !cond)
            return true;
        // One false condition anywhere in the chain hides the property. A deleted condition is not
        // asked for its value, but the walk still goes on to the condition it depends on itself.
        if (!cond->GetStatus_Deleted() && !cond->GetValue_Condition())
            return false;
        const std::int32_t next = cond->GetSourceConditionPropID();
        if (next == 0)
            return true;
        const int b = IndexOfID(next);
        if (b < 0 || b == a)
            return true;
        a = b;
    }
    return true;
}

// The chain is followed through the definitions in SourcePropertyList, while the true or false of
// each step comes from the value in this list with the same ID. Without definitions, or for an ID
// they do not contain, the property is shown.
bool TPropertyList_Short::IsShortPropertyToView_ByCondition(std::int32_t PropID,
                                                            const TPropertyList* SourcePropertyList) const
{
    if (!SourcePropertyList)
        return true;
    const int d = SourcePropertyList->IndexOfID(PropID);
    if (d < 0)
        return true;
    const std::int32_t condition = (*SourcePropertyList)[d]->GetSourceConditionPropID();
    if (condition == 0)
        return true;
    int a = SourcePropertyList->IndexOfID(condition);
    // Only the first link is tested by the kind of its definition; from then on the kind of the
    // value found in this list is what counts.
    if (a < 0 || a == d || (*SourcePropertyList)[a]->PropertyKind() != pkCondition)
        return true;
    std::unordered_set<int> visited{d};
    while (visited.insert(a).second) {
        const TPropertyObject* definition = (*SourcePropertyList)[a];
        const TPropertyObject_Short* value = SearchProperty(definition->GetID());
        // Must come before the next test: a value of another kind cannot act as a condition and
        // shows the property, while a missing value hides it.
        if (value && value->PropertyKind() != pkCondition)
            return true;
        const auto* cond = dynamic_cast<const TPr_Condition_Short*>(value);
        // Stricter than the long form: a condition whose value is absent, or which has status bit
        // 1 or 2 set, hides the property without being asked for its value.
        if (!value || !cond || value->IsPropStatusBitSet(1) || value->IsPropStatusBitSet(2))
            return false;
        if (!cond->GetStatus_Deleted() && !cond->GetValue_Condition())
            return false;
        const std::int32_t next = definition->GetSourceConditionPropID();
        if (next == 0)
            return true;
        const int b = SourcePropertyList->IndexOfID(next);
        // A chain that leads back to the tested property ends here with "show"; other loops are
        // stopped by the visited set.
        if (b < 0 || b == d)
            return true;
        a = b;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Error properties

TPr_Error* TPropertyList::NewError(std::int32_t FehlerNummer_, std::uint8_t Schweregrad_,
                                   const QString& Sender_, std::uint8_t FehlerObjektOrt_,
                                   std::int32_t FehlerObjektIndex_, const QString& FehlermeldungEinfach_,
                                   const QString& FehlermeldungErweitert_)
{
    // Error properties made here share the ID 999 and an empty name, so an ID search cannot tell
    // them apart. GetError finds them by FehlerObjektOrt and FehlerObjektIndex instead.
    auto* error = dynamic_cast<TPr_Error*>(NewItem(999, QString(), pkError));
    if (!error)
        return nullptr;
    error->FehlerNummer = FehlerNummer_;
    error->Schweregrad = Schweregrad_;
    error->Sender = Sender_;
    error->FehlerObjektOrt = FehlerObjektOrt_;
    error->FehlerObjektIndex = FehlerObjektIndex_;
    error->FehlermeldungEinfach = FehlermeldungEinfach_;
    error->FehlermeldungErweitert = FehlermeldungErweitert_;
    return error;
}

TPr_Error* TPropertyList::GetError(std::uint8_t FehlerObjektOrt_, std::int32_t FehlerObjektIndex_) const
{
    // When several errors were recorded for the same place and index, the first in list order is
    // returned.
    for (const auto& item : FItems)
        if (auto* error = dynamic_cast<TPr_Error*>(item.get()))
            if (error->FehlerObjektOrt == FehlerObjektOrt_ && error->FehlerObjektIndex == FehlerObjektIndex_)
                return error;
    return nullptr;
}

TPr_Error* TPropertyList::GetFirstError() const
{
    for (const auto& item : FItems)
        if (auto* error = dynamic_cast<TPr_Error*>(item.get()))
            return error;
    return nullptr;
}

int TPropertyList::CountOfAllErrorProps() const
{
    // Errors are recognised by their class, here and in the methods that find, delete and move
    // them, not by the ID 999.
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](const auto& item) {
        return dynamic_cast<const TPr_Error*>(item.get()) != nullptr;
    }));
}

int TPropertyList::Delete_AllErrors()
{
    int deleted = 0;
    // Runs backwards because a deletion moves later items down. With errors at 1 and 2, going
    // forwards would delete 1, move the second error to 1 and step past it.
    for (int i = Count() - 1; i >= 0; --i) {
        if (dynamic_cast<const TPr_Error*>(FItems[static_cast<size_t>(i)].get())) {
            Delete(i);
            ++deleted;
        }
    }
    return deleted;
}

void TPropertyList::Move_AllErrors_ToErrorList(TPropertyList* ErrorList)
{
    if (!ErrorList || ErrorList == this)
        return;
    // Runs backwards for the same reason, so errors are handed over last first: those at 1 and 4
    // go to ErrorList->Add in the order 4, 1. Extract takes the item out of this list, and
    // ownership goes with it.
    for (int i = Count() - 1; i >= 0; --i)
        if (dynamic_cast<const TPr_Error*>(FItems[static_cast<size_t>(i)].get()))
            ErrorList->Add(Extract(i));
}

// ---------------------------------------------------------------------------------------------
// Links to drawing constructions

int TPropertyList::CountOfAllCADConstructions() const
{
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](const auto& item) {
        return dynamic_cast<const TPr_GraphicLink*>(item.get()) != nullptr;
    }));
}

// Creates a link without a name and sets both numbers on it. An ETravikError is turned into
// nullptr; other exceptions reach the caller.
TPr_GraphicLink* TPropertyList::NewCADConstruction(std::int32_t ConstructionID_, std::int32_t ZeichnungsID_)
{
    try {
        auto* link = dynamic_cast<TPr_GraphicLink*>(NewItem(FindNextFreeID(-1), QString(), pkGraphicLink));
        if (!link)
            return nullptr;
        link->SetZeichnungsID(ZeichnungsID_);
        link->SetConstructionID(ConstructionID_);
        return link;
    } catch (const ETravikError&) {
        return nullptr;
    }
}

TPr_GraphicLink* TPropertyList::FindFirstCADConstruction() const
{
    for (const auto& item : FItems)
        if (auto* link = dynamic_cast<TPr_GraphicLink*>(item.get()))
            return link;
    return nullptr;
}

TPr_GraphicLink*
TPropertyList::FindFirstUnAssignedCADConstruction(const TPropertyList_Short* ObjectPropertyList_Short) const
{
    // Without a value list there is nothing to compare with, and the answer is nullptr rather than
    // the first link.
    if (!ObjectPropertyList_Short)
        return nullptr;
    // A link counts as unassigned when the object's value list has no entry with its ID. For links
    // with IDs 3, 4 and 5 and a value for 3 only, the link with ID 4 is returned.
    for (const auto& item : FItems)
        if (auto* link = dynamic_cast<TPr_GraphicLink*>(item.get()))
            if (ObjectPropertyList_Short->IndexOfID(link->GetID()) < 0)
                return link;
    return nullptr;
}

namespace {
// Shared search of the long and short lists; Link selects the class. Both the drawing and the
// construction must match, because a link holds several construction numbers and the same number
// under another drawing is no match. ConstructionIDList() must not answer null.
template <class Link, class Items>
Link* FindConstruction(const Items& List, std::int32_t ConstructionID_, std::int32_t ZeichnungsID_)
{
    for (const auto& item : List)
        if (auto* link = dynamic_cast<Link*>(item.get()))
            if (link->GetZeichnungsID() == ZeichnungsID_
                && link->ConstructionIDList()->IndexOfNumber(ConstructionID_) >= 0)
                return link;
    return nullptr;
}

// Compares the complete number list through CompareList, where FindConstruction is content with
// one number being contained. Returns the first match.
template <class Link, class Items>
Link* FindConstructionByList(const Items& List, const TIntegerList* ConstructionIDList_,
                             std::int32_t ZeichnungsID_)
{
    if (!ConstructionIDList_)
        return nullptr;
    for (const auto& item : List)
        if (auto* link = dynamic_cast<Link*>(item.get()))
            if (link->GetZeichnungsID() == ZeichnungsID_
                && link->ConstructionIDList()->CompareList(ConstructionIDList_))
                return link;
    return nullptr;
}

// The graphic-link renumberings of both forms.
template <class Link, class Items>
bool ReplaceGraphicLinkID(const Items& List, std::uint8_t GraphicTyp, std::int32_t OldID, std::int32_t NewID,
                          bool SetStatus_Changed, bool EditOnlyNotServerSavedProps)
{
    // Equal IDs are no change, so nothing is touched and SetStatus_Changed has no effect.
    if (OldID == NewID)
        return false;
    bool replaced = false;
    for (const auto& item : List) {
        auto* link = dynamic_cast<Link*>(item.get());
        // The null test must stay first: items of other classes come out of the cast as null.
        if (!link || !IsGraphicLink(link, GraphicTyp) || link->GetZeichnungsID() != OldID)
            continue;
        // For links, "not yet saved on the server" is read from GetStatus_New. The renumberings of
        // units and choices test for an ID above 0 instead.
        if (EditOnlyNotServerSavedProps && !link->GetStatus_New())
            continue;
        KeepMark(link, SetStatus_Changed, [&] { link->SetZeichnungsID(NewID); });
        replaced = true;
    }
    return replaced;
}

// Changes numbers inside the links of one drawing and leaves the links of other drawings alone.
// Unlike ReplaceGraphicLinkID, it has no shortcut for equal numbers; the answer depends on
// SearchAndReplace alone.
template <class Link, class Items>
bool ReplaceConstructionIDs(const Items& List, std::int32_t ZeichnungsID, std::int32_t OldID,
                            std::int32_t NewID, bool SetStatus_Changed, bool EditOnlyNotServerSavedProps)
{
    bool replaced = false;
    for (const auto& item : List) {
        auto* link = dynamic_cast<Link*>(item.get());
        if (!link || link->GetZeichnungsID() != ZeichnungsID)
            continue;
        if (EditOnlyNotServerSavedProps && !link->GetStatus_New())
            continue;
        bool changed = false;
        KeepMark(link, SetStatus_Changed,
                 [&] { changed = link->ConstructionIDList()->SearchAndReplace(OldID, NewID); });
        // True as soon as one link reported a replacement; later links without one do not take it
        // back.
        replaced = replaced || changed;
    }
    return replaced;
}
} // namespace

TPr_GraphicLink* TPropertyList::SearchConstruction(std::int32_t ConstructionID_,
                                                   std::int32_t ZeichnungsID_) const
{
    return FindConstruction<TPr_GraphicLink>(FItems, ConstructionID_, ZeichnungsID_);
}

TPr_GraphicLink* TPropertyList::SearchConstructionByList(const TIntegerList* ConstructionIDList_,
                                                         std::int32_t ZeichnungsID_) const
{
    return FindConstructionByList<TPr_GraphicLink>(FItems, ConstructionIDList_, ZeichnungsID_);
}

TPr_GraphicLink_Short* TPropertyList_Short::SearchConstruction(std::int32_t ConstructionID_,
                                                               std::int32_t ZeichnungsID_) const
{
    return FindConstruction<TPr_GraphicLink_Short>(FItems, ConstructionID_, ZeichnungsID_);
}

TPr_GraphicLink_Short* TPropertyList_Short::SearchConstructionByList(const TIntegerList* ConstructionIDList_,
                                                                     std::int32_t ZeichnungsID_) const
{
    return FindConstructionByList<TPr_GraphicLink_Short>(FItems, ConstructionIDList_, ZeichnungsID_);
}

int TPropertyList_Short::CADConstructionCount(std::uint8_t GraphicTyp_) const
{
    int count = 0;
    // 0 as graphic type counts links of any type; GetSortedCADConstructionList uses it that way to
    // reserve its space.
    for (const auto& item : FItems)
        if (const auto* link = dynamic_cast<const TPr_GraphicLink_Short*>(item.get()))
            if (GraphicTyp_ == 0 || link->GetGraphicTyp() == GraphicTyp_)
                ++count;
    return count;
}

TPr_GraphicLink_Short* TPropertyList_Short::GetFirstGraphicLink(std::int32_t ZeichnungsID_) const
{
    for (const auto& item : FItems)
        if (auto* link = dynamic_cast<TPr_GraphicLink_Short*>(item.get()))
            if (link->GetZeichnungsID() == ZeichnungsID_)
                return link;
    return nullptr;
}

// Fills Destination with the links in ascending priority and answers their number, 0 for none, or
// -1 for a missing Destination or an exception. The pointers still belong to this list and must
// not be used after their items are deleted.
int TPropertyList_Short::GetSortedCADConstructionList(std::vector<TPr_GraphicLink_Short*>* Destination) const
{
    if (!Destination)
        return -1;
    try {
        // Cleared before the count is tested, so a list without links leaves no old entries
        // behind.
        Destination->clear();
        const int count = CADConstructionCount(0);
        if (count == 0)
            return 0;
        Destination->reserve(static_cast<size_t>(count));
        for (const auto& item : FItems) {
            auto* link = dynamic_cast<TPr_GraphicLink_Short*>(item.get());
            if (!link)
                continue;
            // Inserts before the first link of higher priority, so links of equal priority keep
            // their list order. Example: A with 2, B with 1 and C with 2 give A, then B A, then B
            // A C.
            const auto before =
                std::find_if(Destination->begin(), Destination->end(),
                             [&](const auto* other) { return other->GetPriority() > link->GetPriority(); });
            Destination->insert(before, link);
        }
        return count;
    } catch (const std::exception&) {
        return -1;
    }
}

// ---------------------------------------------------------------------------------------------
// Picture and stream properties

namespace {
// Replaces the property at Index by one of kind NewKind with the same ID, name and bookkeeping;
// Convert moves the value. Failures keep what was done so far.
bool ConvertKind(TPropertyList& List, int Index, TPropertyKind NewKind,
                 const std::function<void(TPropertyObject* From, TPropertyObject* To)>& Convert)
{
    // Old and new property are in the list together until the value and the bookkeeping have been
    // carried over, since both are needed for that.
    TPropertyObject* old = List[Index];
    TPropertyObject* created = List.NewItem(old->GetID(), old->GetName(), NewKind);
    if (!created)
        return false;
    // Relies on NewItem having put the new property at the end. In the list A, X, B with X to be
    // replaced, the new one arrives at index 3 and is moved to 1.
    List.Move(List.Count() - 1, Index);
    Convert(old, created);
    created->SetExternFormatID(old->GetExternFormatID());
    created->SetPropSecurityValue(old->GetPropSecurityValue());
    created->SetPropSortOrder(old->GetPropSortOrder());
    created->SetSourceProperty(old->GetSourceProperty());
    created->SetPropServerInfo(old->GetPropServerInfo());
    // Copied after Convert and the setters above, so that marks they may have set give way to the
    // status of the old property.
    KindAccess::CopyStatusByte(old, created);
    created->SetLastUpdate(old->GetLastUpdate());
    created->SetUpdateNr(old->GetUpdateNr());
    created->SetPropStatus(old->GetPropStatus());
    // Removed by pointer, because Index now belongs to the new property. From here on old must not
    // be used.
    List.Remove_ByProperty(old);
    return true;
}

// Converts the properties of kind From that stand directly in this list; table columns are not
// visited. The answer is true if at least one was converted.
bool ConvertAll(TPropertyList& List, TPropertyKind From, TPropertyKind To,
                const std::function<void(TPropertyObject*, TPropertyObject*)>& Convert)
{
    bool converted = false;
    for (int i = 0; i < List.Count(); ++i) {
        if (List[i]->PropertyKind() != From)
            continue;
        try {
            // ConvertKind must stand on the left of ||. With the operands swapped, the first
            // success would keep the later properties from being converted. A replaced property
            // has kind To at the same index, so the loop moves past it.
            converted = ConvertKind(List, i, To, Convert) || converted;
        } catch (const std::exception&) {
            // A picture that cannot be converted stays as it is; the others still are.
        }
    }
    return converted;
}
} // namespace

bool TPropertyList::ConvertPropertyKind_ImagesToStreams()
{
    return ConvertAll(*this, pkImage, pkStream, KindAccess::ImageToStream);
}

bool TPropertyList::ConvertPropertyKind_StreamsToImages()
{
    return ConvertAll(*this, pkStream, pkImage, KindAccess::StreamToImage);
}

// ---------------------------------------------------------------------------------------------
// Renumbering of long properties

bool TPropertyList::FindAndReplace_UnitDefID(std::int32_t OldUnitDefID_, std::int32_t NewUnitDefID_,
                                             bool SetStatus_Changed, bool EditOnlyNotServerSavedProps)
{
    if (OldUnitDefID_ == NewUnitDefID_)
        return false;
    bool replaced = false;
    for (const auto& item : FItems) {
        // Table columns are property lists of their own and are renumbered by recursion. The call
        // stands before "|| replaced" so that it runs even when something was replaced earlier;
        // the other renumberings below follow the same pattern.
        if (TPropertyList* columns = KindAccess::Columns(item.get()))
            replaced = columns->FindAndReplace_UnitDefID(OldUnitDefID_, NewUnitDefID_, SetStatus_Changed,
                                                         EditOnlyNotServerSavedProps)
                       || replaced;
        auto* number = dynamic_cast<TPr_CustomNum*>(item.get());
        // Properties of kind pkDateTime are left out even if they cast to TPr_CustomNum.
        if (!number || number->PropertyKind() == pkDateTime || number->GetUnitDefID() != OldUnitDefID_)
            continue;
        // Here an ID above 0 means that the server already knows the property, so it is skipped
        // when only unsaved ones may be edited.
        if (EditOnlyNotServerSavedProps && number->GetID() > 0)
            continue;
        KeepMark(number, SetStatus_Changed, [&] { number->SetUnitDefID(NewUnitDefID_); });
        replaced = true;
    }
    return replaced;
}

bool TPropertyList::FindAndReplace_ChooseID(std::int32_t OldChooseObjectID_, std::int32_t NewChooseObjectID_,
                                            bool SetStatus_Changed)
{
    // Equal IDs leave the list and its columns untouched, including their marks.
    if (OldChooseObjectID_ == NewChooseObjectID_)
        return false;
    bool replaced = false;
    for (const auto& item : FItems) {
        if (TPropertyList* columns = KindAccess::Columns(item.get()))
            replaced =
                columns->FindAndReplace_ChooseID(OldChooseObjectID_, NewChooseObjectID_, SetStatus_Changed)
                || replaced;
        // AsChoose gives null for what is not a choice, so it must be tested before the object ID
        // is read.
        TPropertyObject* choose = KindAccess::AsChoose(item.get());
        if (!choose || KindAccess::ChooseObjectID(choose) != OldChooseObjectID_)
            continue;
        // Changes which choice object the property refers to. The chosen rows are stored
        // separately and are renumbered by FindAndReplace_ChooseRowIDValues.
        KeepMark(choose, SetStatus_Changed,
                 [&] { KindAccess::SetChooseObjectID(choose, NewChooseObjectID_); });
        replaced = true;
    }
    return replaced;
}

bool TPropertyList::FindAndReplace_ChooseRowIDValues(std::int32_t ChooseID_, std::int32_t TableID_,
                                                     std::int32_t OldRowID_, std::int32_t NewRowID_,
                                                     bool SetStatus_Changed, bool EditOnlyNotServerSavedProps)
{
    if (OldRowID_ == NewRowID_)
        return false;
    bool replaced = false;
    for (const auto& item : FItems) {
        // Columns are visited before the item itself is tested, because the table that holds them
        // is no choice and is passed over below.
        if (TPropertyList* columns = KindAccess::Columns(item.get()))
            replaced =
                columns->FindAndReplace_ChooseRowIDValues(ChooseID_, TableID_, OldRowID_, NewRowID_,
                                                          SetStatus_Changed, EditOnlyNotServerSavedProps)
                || replaced;
        TPropertyObject* choose = KindAccess::AsChoose(item.get());
        // Row IDs mean something only within one choice object. Row 7 of another choice must keep
        // its number, hence the comparison with ChooseID_.
        if (!choose || KindAccess::ChooseObjectID(choose) != ChooseID_)
            continue;
        if (EditOnlyNotServerSavedProps && choose->GetID() > 0)
            continue;
        // In a definition the row IDs are the default selection; the short form renumbers the
        // selected values instead.
        TIntegerList* rows = KindAccess::DefaultValueIDList(choose);
        if (!rows)
            continue;
        bool changed = false;
        KeepMark(choose, SetStatus_Changed, [&] { changed = rows->SearchAndReplace(OldRowID_, NewRowID_); });
        // The answer tells whether a row ID was really replaced, not merely whether a matching
        // choice was found.
        replaced = replaced || changed;
    }
    return replaced;
}

namespace {
// The document renumbering of one link of either form; answers whether it matched.
template <class Link>
bool ReplaceDocument(Link* link, std::uint8_t LinkTyp_, std::int32_t OldDocumentID_,
                     std::int32_t NewDocumentID_, std::int32_t OldDocumentID2_, std::int32_t NewDocumentID2_,
                     bool SetStatus_Changed, bool EditOnlyNotServerSavedProps, bool& EmptyText)
{
    // Set before the first return, so the caller finds a defined answer even when the link does
    // not match.
    EmptyText = false;
    // Type and both document IDs must agree. A null link is accepted as "no match", which lets the
    // callers pass the result of their cast directly.
    if (!link || link->GetLinkTyp() != LinkTyp_ || link->GetDocumentID() != OldDocumentID_
        || link->GetDocumentID2() != OldDocumentID2_)
        return false;
    if (EditOnlyNotServerSavedProps && !link->GetStatus_New())
        return false;
    // A link of a type above 1 that loses its document also loses its text. Example: type 2,
    // document 5 to 0 and text "Plan" give true; with type 1, or with a new document 8, the text
    // stays. Emptying it is left to the caller, since the two forms mark the change differently.
    EmptyText = LinkTyp_ > 1 && NewDocumentID_ == 0 && !link->GetValue_Link().isEmpty();
    // Unchanged IDs normally mean nothing to do. A link whose first document is already 0 but
    // which still carries text is the exception: renumbering 0 to 0 then counts as a match so that
    // the text is emptied.
    if (OldDocumentID_ == NewDocumentID_ && OldDocumentID2_ == NewDocumentID2_ && !EmptyText)
        return false;
    // Both IDs are set within one KeepMark, so the mark from before the first setter is the one
    // that is kept.
    KeepMark(link, SetStatus_Changed, [&] {
        link->SetDocumentID(NewDocumentID_);
        link->SetDocumentID2(NewDocumentID2_);
    });
    return true;
}
} // namespace

bool TPropertyList::FindAndReplace_DocumentID(std::uint8_t LinkTyp_, std::int32_t OldDocumentID_,
                                              std::int32_t NewDocumentID_, std::int32_t OldDocumentID2_,
                                              std::int32_t NewDocumentID2_, bool SetStatus_Changed,
                                              bool EditOnlyNotServerSavedProps)
{
    // There is no early return for equal IDs as in the other renumberings, because ReplaceDocument
    // may still find a text to empty.
    bool replaced = false;
    for (const auto& item : FItems) {
        if (TPropertyList* columns = KindAccess::Columns(item.get()))
            replaced = columns->FindAndReplace_DocumentID(LinkTyp_, OldDocumentID_, NewDocumentID_,
                                                          OldDocumentID2_, NewDocumentID2_, SetStatus_Changed,
                                                          EditOnlyNotServerSavedProps)
                       || replaced;
        auto* link = dynamic_cast<TPr_Link*>(item.get());
        bool emptyText = false;
        if (!ReplaceDocument(link, LinkTyp_, OldDocumentID_, NewDocumentID_, OldDocumentID2_, NewDocumentID2_,
                             SetStatus_Changed, EditOnlyNotServerSavedProps, emptyText))
            continue;
        // The definition's text is stored without a change mark of its own.
        if (emptyText)
            KeepMark(link, SetStatus_Changed, [&] { link->SetValue_Link(QString()); });
        replaced = true;
    }
    return replaced;
}

bool TPropertyList::FindAndReplace_LinkName(std::uint8_t _LinkTyp, std::int32_t _DocumentID,
                                            std::int32_t _DocumentID2, const QString& _NewLinkCaption,
                                            bool ReplaceNameOnlyInNotServerSavedProps, bool SetStatus_Changed)
{
    // Gives the links to one document a new caption. Links are matched by type and both document
    // IDs, in this list and in its table columns; their former text plays no part.
    bool replaced = false;
    for (const auto& item : FItems) {
        if (TPropertyList* columns = KindAccess::Columns(item.get()))
            replaced =
                columns->FindAndReplace_LinkName(_LinkTyp, _DocumentID, _DocumentID2, _NewLinkCaption,
                                                 ReplaceNameOnlyInNotServerSavedProps, SetStatus_Changed)
                || replaced;
        auto* link = dynamic_cast<TPr_Link*>(item.get());
        if (!link || link->GetLinkTyp() != _LinkTyp || link->GetDocumentID() != _DocumentID
            || link->GetDocumentID2() != _DocumentID2)
            continue;
        if (ReplaceNameOnlyInNotServerSavedProps && !link->GetStatus_New())
            continue;
        // The definition's caption changes without marking the property unless asked to; the short
        // form marks its value in either case.
        KeepMark(link, SetStatus_Changed, [&] { link->SetValue_Link(_NewLinkCaption); });
        replaced = true;
    }
    return replaced;
}

bool TPropertyList::FindAndReplace_GraphicLink_ID(std::uint8_t _GraphicTyp, std::int32_t _OldID,
                                                  std::int32_t _NewID, bool SetStatus_Changed,
                                                  bool EditOnlyNotServerSavedProps)
{
    return ReplaceGraphicLinkID<TPr_GraphicLink>(FItems, _GraphicTyp, _OldID, _NewID, SetStatus_Changed,
                                                 EditOnlyNotServerSavedProps);
}

bool TPropertyList::FindAndReplace_ConstructionIDs(std::int32_t ZeichnungsID_, std::int32_t _OldConstrID,
                                                   std::int32_t _NewConstrID, bool SetStatus_Changed,
                                                   bool EditOnlyNotServerSavedProps)
{
    return ReplaceConstructionIDs<TPr_GraphicLink>(FItems, ZeichnungsID_, _OldConstrID, _NewConstrID,
                                                   SetStatus_Changed, EditOnlyNotServerSavedProps);
}

bool TPropertyList::FindAndReplace_SourceConditionID(std::int32_t OldValue, std::int32_t NewValue,
                                                     bool DoSetStatus_Changed)
{
    // Works on the list's own properties and does not descend into table columns, unlike the unit
    // and choice renumberings.
    if (OldValue == NewValue)
        return false;
    bool replaced = false;
    for (const auto& item : FItems) {
        // 0 stands for "no condition". An OldValue of 0 would therefore give NewValue to the
        // properties that have no condition, and a NewValue of 0 removes the condition from those
        // that match.
        if (item->GetSourceConditionPropID() != OldValue)
            continue;
        KeepMark(item.get(), DoSetStatus_Changed, [&] { item->SetSourceConditionPropID(NewValue); });
        replaced = true;
    }
    return replaced;
}

bool TPropertyList::FindAndReplace_PropSourceID(std::int32_t OldID, std::uint8_t OldID2, std::int32_t NewID,
                                                std::uint8_t NewID2, bool SetStatus_Changed,
                                                std::int32_t DataDef)
{
    // The source is identified by the pair of IDs, so a change in only one of them is still a
    // change.
    if (OldID == NewID && OldID2 == NewID2)
        return false;
    bool replaced = false;
    for (const auto& item : FItems) {
        // DataDef selects which stored pair is compared, and the same DataDef is used for writing
        // below, so pairs under another DataDef stay as they are.
        if (item->GetPropSourceID(DataDef) != OldID || item->GetPropSourceID2(DataDef) != OldID2)
            continue;
        KeepMark(item.get(), SetStatus_Changed, [&] {
            item->SetPropSourceID(DataDef, NewID);
            item->SetPropSourceID2(DataDef, NewID2);
        });
        replaced = true;
    }
    return replaced;
}

// ---------------------------------------------------------------------------------------------
// Renumbering of short properties

bool TPropertyList_Short::FindAndReplace_ChooseRowIDValues(std::int32_t ChooseID_, std::int32_t TableID_,
                                                           std::int32_t OldRowID_, std::int32_t NewRowID_,
                                                           bool SetStatus_Changed,
                                                           const TUniversalList* TypList,
                                                           bool EditOnlyNotServerSavedProps)
{
    if (OldRowID_ == NewRowID_)
        return false;
    // Values not yet bound learn their definitions from the type of their object first. Only an
    // object's own list is bound here: binding it aligns its tables, so a row must not start it
    // while its table walks its rows.
    TUniversalObject* owner = GetParentObject();
    // Only choice values matter here: without a definition it is unknown which choice object their
    // row IDs belong to.
    const bool unbound = std::any_of(FItems.begin(), FItems.end(), [](const auto& item) {
        return KindAccess::IsChooseShort(item.get()) && !item->GetSourceProperty();
    });
    if (unbound && TypList && owner && owner->ShortProps() == this) {
        try {
            const TUniversalObject* typ = TypList->SearchObjectByTypID(owner->GetTypID(), false);
            // Must run before the loop below. ReferenzUpdate can delete entries after a question
            // to the user, and that would invalidate a loop already running over FItems.
            if (typ && typ->Props())
                ReferenzUpdate(typ->Props());
        } catch (const std::exception&) {
            // The values that stay unbound are passed over below.
        }
    }
    bool replaced = false;
    for (const auto& entry : FItems) {
        TPropertyObject_Short* item = entry.get();
        // A table is handed to the helper with the arguments unchanged, TypList included; the
        // table item itself holds no row IDs to replace.
        if (item->PropertyKind() == pkTable) {
            replaced =
                KindAccess::TableChooseRowIDValues(item, ChooseID_, TableID_, OldRowID_, NewRowID_,
                                                   SetStatus_Changed, TypList, EditOnlyNotServerSavedProps)
                || replaced;
            continue;
        }
        if (!KindAccess::IsChooseShort(item))
            continue;
        // Values with an ID above 0 count as saved on the server and are left alone in this mode.
        if (EditOnlyNotServerSavedProps && item->GetID() > 0)
            continue;
        // The value does not know its choice object; only its definition does. A value that is
        // still unbound is therefore skipped.
        const auto* definition = dynamic_cast<const TPropertyObject*>(item->GetSourceProperty());
        if (!definition || KindAccess::ChooseObjectID(definition) != ChooseID_)
            continue;
        TIntegerList* rows = KindAccess::ValueIDList(item);
        if (!rows)
            continue;
        bool changed = false;
        KeepMark(item, SetStatus_Changed, [&] { changed = rows->SearchAndReplace(OldRowID_, NewRowID_); });
        // Stays true once a replacement was made, whether in a table above or in a value of this
        // list.
        replaced = replaced || changed;
    }
    return replaced;
}

bool TPropertyList_Short::FindAndReplace_LinkDocumentID(std::uint8_t LinkTyp_, std::int32_t OldDocumentID_,
                                                        std::int32_t NewDocumentID_,
                                                        std::int32_t OldDocumentID2_,
                                                        std::int32_t NewDocumentID2_, bool SetStatus_Changed,
                                                        bool EditOnlyNotServerSavedProps)
{
    bool replaced = false;
    for (const auto& item : FItems) {
        // The links of a table are in its rows, so the helper renumbers them there and the item
        // itself needs no further test.
        if (item->PropertyKind() == pkTable) {
            replaced = KindAccess::TableLinkDocumentID(item.get(), LinkTyp_, OldDocumentID_, NewDocumentID_,
                                                       OldDocumentID2_, NewDocumentID2_, SetStatus_Changed,
                                                       EditOnlyNotServerSavedProps)
                       || replaced;
            continue;
        }
        auto* link = dynamic_cast<TPr_Link_Short*>(item.get());
        bool emptyText = false;
        // The IDs are changed in ReplaceDocument under KeepMark. If the text is emptied as well,
        // the mark is no longer restored afterwards, so the value ends up changed even with
        // SetStatus_Changed false.
        if (!ReplaceDocument(link, LinkTyp_, OldDocumentID_, NewDocumentID_, OldDocumentID2_, NewDocumentID2_,
                             SetStatus_Changed, EditOnlyNotServerSavedProps, emptyText))
            continue;
        // A value's text goes through its setter, which marks it changed.
        if (emptyText)
            link->SetValue_Link(QString());
        replaced = true;
    }
    return replaced;
}

bool TPropertyList_Short::FindAndReplace_LinkName(std::uint8_t _LinkTyp, std::int32_t _DocumentID,
                                                  std::int32_t _DocumentID2, const QString& _NewLinkCaption,
                                                  bool ReplaceNameOnlyInNotServerSavedProps,
                                                  bool SetStatus_Changed)
{
    bool replaced = false;
    for (const auto& item : FItems) {
        if (item->PropertyKind() == pkTable) {
            // ForEachRow calls the lambda for the rows, and each call adds its answer to replaced.
            // The row call stands left of || so that later rows are still renamed after a first
            // hit.
            KindAccess::ForEachRow(item.get(), [&](TRowPropertyList_Short* row) {
                replaced =
                    row->FindAndReplace_LinkName(_LinkTyp, _DocumentID, _DocumentID2, _NewLinkCaption,
                                                 ReplaceNameOnlyInNotServerSavedProps, SetStatus_Changed)
                    || replaced;
            });
            continue;
        }
        auto* link = dynamic_cast<TPr_Link_Short*>(item.get());
        if (!link || link->GetLinkTyp() != _LinkTyp || link->GetDocumentID() != _DocumentID
            || link->GetDocumentID2() != _DocumentID2)
            continue;
        if (ReplaceNameOnlyInNotServerSavedProps && !link->GetStatus_New())
            continue;
        // KeepMark is deliberately absent: the setter marks the value changed, and that mark is
        // not taken back when SetStatus_Changed is false. The long form does restore it.
        link->SetValue_Link(_NewLinkCaption);
        if (SetStatus_Changed)
            link->SetStatus_Changed(true);
        replaced = true;
    }
    return replaced;
}

bool TPropertyList_Short::FindAndReplace_GraphicLink_ID(std::uint8_t _GraphicTyp, std::int32_t _OldID,
                                                        std::int32_t _NewID, bool SetStatus_Changed,
                                                        bool EditOnlyNotServerSavedProps)
{
    return ReplaceGraphicLinkID<TPr_GraphicLink_Short>(FItems, _GraphicTyp, _OldID, _NewID, SetStatus_Changed,
                                                       EditOnlyNotServerSavedProps);
}

bool TPropertyList_Short::FindAndReplace_ConstructionIDs(std::int32_t ZeichnungsID_,
                                                         std::int32_t _OldConstrID, std::int32_t _NewConstrID,
                                                         bool SetStatus_Changed,
                                                         bool EditOnlyNotServerSavedProps)
{
    return ReplaceConstructionIDs<TPr_GraphicLink_Short>(FItems, ZeichnungsID_, _OldConstrID, _NewConstrID,
                                                         SetStatus_Changed, EditOnlyNotServerSavedProps);
}

bool TPropertyList_Short::FindAndReplace_GraphicLinkPropertyPageID(std::int32_t OldPageID,
                                                                   std::int32_t NewPageID,
                                                                   bool SetStatus_Changed)
{
    // Equal page IDs are no change, so neither pages nor marks are touched.
    if (OldPageID == NewPageID)
        return false;
    bool replaced = false;
    for (const auto& item : FItems) {
        auto* link = dynamic_cast<TPr_GraphicLink_Short*>(item.get());
        // Compares the page ID alone; links of any graphic type and drawing are renumbered.
        if (!link || link->GetLinkPropertyPageID() != OldPageID)
            continue;
        KeepMark(link, SetStatus_Changed, [&] { link->SetLinkPropertyPageID(NewPageID); });
        replaced = true;
    }
    return replaced;
}

bool TPropertyList_Short::FindAndReplacePropertyID(std::int32_t OldID, std::int32_t NewID,
                                                   bool /*SetStatus_Changed*/)
{
    if (OldID == NewID)
        return false;
    bool replaced = false;
    // Continues after a hit, so several values with the same OldID are renumbered together. Only
    // the IDs in this list change, not those inside table rows.
    for (const auto& item : FItems) {
        if (item->GetID() != OldID)
            continue;
        // The ID setter marks the property changed: a new ID must be saved.
        item->SetID(NewID);
        replaced = true;
    }
    return replaced;
}

// ---------------------------------------------------------------------------------------------
// Binding of short properties to their type's definitions

void TPropertyList_Short::ReferenzUpdate(TPropertyList* ObjectTyp_PropertyList)
{
    // Connects each value with its definition in the object type. Values already bound are checked
    // against the list, unbound ones are looked up by ID, and tables also have their rows aligned.
    // What does not fit is offered for deletion and otherwise kept, so the method can shorten the
    // list and pointers to its items may be invalid afterwards.
    if (Count() == 0 || !ObjectTyp_PropertyList)
        return;
    const QString typName = ParentName(ObjectTyp_PropertyList->GetParentObject());
    const auto unbound = [&](const TPropertyObject_Short* item) {
        // The two names go into one arg() call, which fills both places at once. With separate
        // calls, an object name containing "%4" would be taken for the next place to fill.
        return QStringLiteral(
                   "Ein gespeicherter Eigenschaftswert (Typ: %1 / PropID: %2 des Objektes >%3< kann "
                   "keiner Eigenschaftsdefinition des Objekttypes >%4< mehr zugeordnet werden. Soll "
                   "dieser Wert gelöscht werden?")
                   .arg(PropertyKindName(item->PropertyKind()))
                   .arg(item->GetID())
                   .arg(ParentName(item->GetParentObject()), typName)
               + DiscardHint;
    };
    // The table step: the rows follow the definition; a table that does not fit is offered for
    // deletion. Answers whether the item was deleted.
    const auto tableStep = [&](int Index, TPropertyObject_Short* item, TPropertyObject* definition) {
        // False has two meanings here: nothing was wrong, or the faulty table was kept. In both
        // cases the caller moves on to the next item.
        if (item->PropertyKind() != pkTable || KindAccess::TableReferenzUpdate(item, definition))
            return false;
        if (!AskToDelete(QStringLiteral("Soll die fehlerhafte Tabelle des Objektes %1 gelöscht werden?")
                             .arg(ParentName(item->GetParentObject()))))
            return false;
        // After this the item is gone and Index belongs to its successor. That is why the callers
        // continue without increasing i when the step answers true.
        Delete(Index);
        return true;
    };

    int i = 0;
    // Count() is read again in each round because items may vanish. After a deletion i stays,
    // since the next item has moved to it; in the other cases i grows by one.
    while (i < Count()) {
        TPropertyObject_Short* item = FItems[static_cast<size_t>(i)].get();
        if (TCustomPropertyObject* sourceAny = item->GetSourceProperty()) {
            TPropertyObject* source = CheckedCast<TPropertyObject>(sourceAny);
            // The binding is tested by the definition itself, not by its ID, so a value bound to a
            // definition of another list is noticed even if the IDs agree.
            if (ObjectTyp_PropertyList->IndexOfProperty(source) >= 0) {
                // A definition created locally has a negative ID until it gets a positive one, and
                // the value follows. Example: the value has -7 and its definition is now 42, so
                // the value becomes 42. The ID setter marks the value, and KeepMark restores the
                // former mark.
                if (item->GetID() < 0 && source->GetID() > 0)
                    KeepMark(item, false, [&] { item->SetID(source->GetID()); });
                if (tableStep(i, item, source))
                    continue;
            } else if (AskToDelete(unbound(item))) {
                Delete(i);
                continue;
            }
            ++i;
            continue;
        }
        // An unbound value has only its ID to go by. If the definition is missing and the user
        // keeps the value, it stays unbound and is asked about again in the next run.
        TPropertyObject* definition = ObjectTyp_PropertyList->SearchProperty(item->GetID());
        if (!definition) {
            if (AskToDelete(unbound(item))) {
                Delete(i);
                continue;
            }
            ++i;
            continue;
        }
        // Only a definition of the same kind is bound. The binding is set before the table step,
        // so the table already knows its definition when its rows are aligned.
        if (definition->PropertyKind() == item->PropertyKind()) {
            item->SetSourceProperty(definition);
            if (tableStep(i, item, definition))
                continue;
            ++i;
            continue;
        }
        const QString question =
            QStringLiteral(
                "Ein Eigenschaftswert (Typ: %1 / PropID: %2 des Objektes >%3< kann keiner "
                "Eigenschaftsdefinition des Objekttypes >%4< zugeordnet werden, da die entsprechende "
                "Typdefinition von einem abweichenden Eigenschaftstyp (%5) ist. Soll dieser Wert "
                "gelöscht werden?")
                .arg(PropertyKindName(item->PropertyKind()))
                .arg(item->GetID())
                .arg(ParentName(item->GetParentObject()), typName,
                     PropertyKindName(definition->PropertyKind()))
            + DiscardHint;
        // If the answer is No, the value stays in the list without a definition, since
        // SetSourceProperty is not called for a different kind.
        if (AskToDelete(question)) {
            Delete(i);
            continue;
        }
        // A table that was kept despite the different kind still goes through the table step. If
        // it does not fit there either, a second question follows, this time about the faulty
        // table.
        if (tableStep(i, item, definition))
            continue;
        ++i;
    }
}

// ---------------------------------------------------------------------------------------------
// Value comparisons

namespace {
// Groups the value classes that can be compared with each other. Values of different kinds still
// match if they share the class of a family, as two kinds derived from TPr_CustomNumInteger_Short
// do.
enum class ValueFamily
{
    None,
    Text,
    Integer,
    Real,
    Date,
    Time,
    Boolean,
};

// The first class that fits decides. Null and classes not named here give None, which SameValue
// treats as equal to nothing.
ValueFamily FamilyOf(const TPropertyObject_Short* Property)
{
    if (dynamic_cast<const TPr_Text_Short*>(Property))
        return ValueFamily::Text;
    if (dynamic_cast<const TPr_CustomNumInteger_Short*>(Property))
        return ValueFamily::Integer;
    if (dynamic_cast<const TPr_CustomNumReal_Short*>(Property))
        return ValueFamily::Real;
    if (dynamic_cast<const TPr_Date_Short*>(Property))
        return ValueFamily::Date;
    if (dynamic_cast<const TPr_Time_Short*>(Property))
        return ValueFamily::Time;
    if (dynamic_cast<const TPr_Boolean_Short*>(Property))
        return ValueFamily::Boolean;
    return ValueFamily::None;
}

bool SameValue(const TPropertyObject_Short* A, const TPropertyObject_Short* B)
{
    const ValueFamily family = FamilyOf(A);
    // None must be excluded explicitly, because two values of None would otherwise count as the
    // same family. The equal family is also what makes the static_casts below valid for both
    // operands.
    if (family == ValueFamily::None || family != FamilyOf(B))
        return false;
    switch (family) {
    case ValueFamily::Text:
        return static_cast<const TPr_Text_Short*>(A)->GetValue_Text()
               == static_cast<const TPr_Text_Short*>(B)->GetValue_Text();
    case ValueFamily::Integer:
        return static_cast<const TPr_CustomNumInteger_Short*>(A)->GetValueAsInteger()
               == static_cast<const TPr_CustomNumInteger_Short*>(B)->GetValueAsInteger();
    // Compares the doubles exactly, without tolerance: 0.1 + 0.2 and 0.3 count as different, and a
    // NaN does not even equal itself.
    case ValueFamily::Real:
        return static_cast<const TPr_CustomNumReal_Short*>(A)->GetValueAsDouble()
               == static_cast<const TPr_CustomNumReal_Short*>(B)->GetValueAsDouble();
    case ValueFamily::Date:
        return static_cast<const TPr_Date_Short*>(A)->GetValue()
               == static_cast<const TPr_Date_Short*>(B)->GetValue();
    case ValueFamily::Time:
        return static_cast<const TPr_Time_Short*>(A)->GetValue()
               == static_cast<const TPr_Time_Short*>(B)->GetValue();
    case ValueFamily::Boolean:
        return static_cast<const TPr_Boolean_Short*>(A)->GetValue_Boolean()
               == static_cast<const TPr_Boolean_Short*>(B)->GetValue_Boolean();
    default: return false;
    }
}
} // namespace

int TPropertyList_Short::CountOfExistingValues(const TPropertyObject_Short* SearchedValue) const
{
    if (!SearchedValue)
        return 0;
    // If SearchedValue is itself in this list it is counted too, so a value of a comparable class
    // that occurs once gives 1, not 0.
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [&](const auto& item) {
        return SameValue(item.get(), SearchedValue);
    }));
}

bool TPropertyList_Short::CompareListValues(const TPropertyList_Short* Source) const
{
    // Two empty lists do not count as equal: the answer for an empty list is false whatever Source
    // holds.
    if (Count() == 0 || !Source || Source->Count() != Count())
        return false;
    // Compares position by position, so the same values in another order are different. The kinds
    // are tested first, and CompareValue is only called for two values of one kind.
    for (int i = 0; i < Count(); ++i) {
        const TPropertyObject_Short* mine = FItems[static_cast<size_t>(i)].get();
        const TPropertyObject_Short* theirs = (*Source)[i];
        if (mine->PropertyKind() != theirs->PropertyKind() || mine->CompareValue(theirs) != 0)
            return false;
    }
    return true;
}

void TPropertyList_Short::SetNumberValueTest_BySourceProperty(bool NewValue)
{
    // Reaches the number values directly in this list; items of other classes and numbers inside
    // table rows are passed over.
    for (const auto& item : FItems)
        if (auto* number = dynamic_cast<TPr_CustomNum_Short*>(item.get()))
            number->SetValueTest_BySourceProperty(NewValue);
}

// ---------------------------------------------------------------------------------------------
// Search by name pattern

bool TPropertyList::SearchPropNameEx(const TUniversalObject* SearchObject, TUniversalList* ResultList,
                                     int& ResultCount, std::uint16_t ObjectArtAsSelectedIndex,
                                     const TPropertyObject* TableProp, bool SearchInTableCols) const
{
    if (!SearchObject || !ResultList)
        return false;
    // SearchObject is a carrier for the query: its name is the pattern and its object status holds
    // the option bits. With bit 1 set the pattern is used as written, otherwise it is folded once
    // here instead of for each property.
    const std::int32_t options = SearchObject->GetObjectStatus_AsInteger();
    const QString pattern =
        IsBitSet_Integer(options, 1) ? SearchObject->GetName() : FoldName(SearchObject->GetName());
    bool found = false;
    for (const auto& item : FItems) {
        // The two modes exclude each other: either the names of this list's properties are tested,
        // or only those of the columns in its tables. In column mode the name of the table itself
        // is not compared.
        if (SearchInTableCols) {
            if (item->PropertyKind() != pkTable)
                continue;
            // The recursion passes the table along and switches column mode off, so the columns
            // are tested like ordinary properties and the search goes just one level down.
            // ResultCount is a reference and keeps counting across the tables.
            if (const TPropertyList* columns = KindAccess::Columns(item.get()))
                found = columns->SearchPropNameEx(SearchObject, ResultList, ResultCount,
                                                  ObjectArtAsSelectedIndex, item.get(), false)
                        || found;
            continue;
        }
        if (!NameMatchesPattern(item->GetName(), pattern, options))
            continue;
        // Without a table the owner is this list's object; a column's owner is the table's.
        const TUniversalObject* owner = TableProp ? TableProp->GetParentObject() : item->GetParentObject();
        if (!owner)
            owner = GetParentObject();
        if (!owner)
            continue;
        // Each matching property asks for its own copy of the owner. An object with three matching
        // names thus leads to three copies, and ResultCount grows by three.
        TUniversalObject* hit = ResultList->CopyItem(owner, false, false, 0);
        if (!hit)
            continue;
        hit->SetSelectedIndex(ObjectArtAsSelectedIndex);
        // The copy is emptied so that it shows only what was found, not the other properties of
        // the object.
        TPropertyList* properties = hit->PreparePropertyList();
        properties->Clear();
        if (!TableProp) {
            properties->CopyItem(item.get());
        } else if (TPropertyObject* table = properties->CopyItem(TableProp)) {
            if (TPropertyList* columns = KindAccess::Columns(table)) {
                columns->Clear();
                columns->CopyItem(item.get());
                // Must follow the change of the columns, because the table has to be brought in
                // line with its new, single column.
                KindAccess::UpdateColumnMemory(table);
            }
        }
        ++ResultCount;
        found = true;
    }
    return found;
}
