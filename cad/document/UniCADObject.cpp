/*
 * Keeps the drawing tree: nodes that may own an entity list and a child list, and lists that own
 * their nodes and know the document and the node above them. Most operations recurse by
 * alternating between the two classes, a node handling its own entities and passing the call to
 * its child list, which loops over the next level. Going up, a node reaches its parent and
 * document through its parent list, so that pointer must be right before a change is marked.
 * Status lives in the bits of one byte: 0x08 changed, 0x10 deleted, 0x80 standard object. IDs
 * entering the tree are reported to the document, which also hands out new ones.
 */
#include "UniCADObject.h"

#include "CADBlocks.h"
#include "CADChooseList.h"
#include "CADDimension.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLimits.h"
#include "CADText.h"
#include "NumberLists.h"
#include "SystemErrors.h"

#include <algorithm>

namespace {
// Decides which nodes SearchConstruction_FromCAD3D may report by ID; type 3 is accepted alongside
// CADTypConstruction.
bool IsConstructionType(std::uint8_t TypID)
{
    return TypID == CADTypConstruction || TypID == 3;
}

// Hands the running corners to the entity list, so limits accumulate over many calls; a null list
// leaves both corners as they were. The const_cast lets const traversals call max_min_extents,
// which is not const.
void WidenBy(const TCAD_EntityList* list, TPoint3D& emax, TPoint3D& emin)
{
    if (list)
        const_cast<TCAD_EntityList*>(list)->max_min_extents(emax, emin);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TUniversalCADObject

TUniversalCADObject::TUniversalCADObject(std::int32_t ID_, std::uint8_t TypID_, std::int32_t ParentID_,
                                         const QString& Name_, TUniversalCADList* ParentList_)
    : FName(Name_)
    , FID(ID_)
    , FParentID(ParentID_)
    , FTypID(TypID_)
    , FParentList(ParentList_)
{
    // The document is found through ParentList_, so a node built without a list, or in a list
    // without a document, keeps the defaults of these four fields.
    if (const TCAD_Document* doc = GetCADDocument()) {
        LastUpdate = doc->LastUpdate;
        UpdateNr = doc->UpdateNr;
        SecurityValue = doc->SecurityValue;
        SortOrder = doc->SortOrder;
    }
}

// Entities are emptied while the list object and this node still exist, then the list goes, and
// the child subtree is freed last.
TUniversalCADObject::~TUniversalCADObject()
{
    if (FEntities)
        FEntities->Clear();
    FEntities.reset();
    FChildList.reset();
}

void TUniversalCADObject::SetName(const QString& Value)
{
    FName = Value;
    SetStatus_Changed(true);
}

void TUniversalCADObject::SetID(std::int32_t Value)
{
    FID = Value;
    // Reports the new ID to the document, as adding a node to a list does. A node outside a
    // document skips this.
    if (TCAD_Document* doc = GetCADDocument())
        doc->NoteNodeID(Value);
    SetStatus_Changed(true);
}

void TUniversalCADObject::SetParentID(std::int32_t Value)
{
    FParentID = Value;
    SetStatus_Changed(true);
}

void TUniversalCADObject::SetTypID(std::uint8_t Value)
{
    FTypID = Value;
    SetStatus_Changed(true);
}

void TUniversalCADObject::SetCustomName(const QString& Value)
{
    FCustomName = Value;
    SetStatus_Changed(true);
}

void TUniversalCADObject::SetVisible(bool Value)
{
    // Setting the value it already has must not mark the node and its ancestors as changed.
    if (Value == FVisible)
        return;
    FVisible = Value;
    SetStatus_Changed(true);
}

// Works unevenly by design of the loop: true marks this node and every ancestor, so a change deep
// in the tree shows at the top, while false clears the bit on this node alone and leaves ancestors
// and children as they are.
void TUniversalCADObject::SetStatus_Changed(bool Value)
{
    if (!Value) {
        FStatusDef &= static_cast<std::uint8_t>(~0x08);
        return;
    }
    // ParentNode() goes from the node to its list and on to the list's owner; the walk ends at a
    // list with no parent object.
    for (TUniversalCADObject* node = this; node; node = node->ParentNode())
        node->FStatusDef |= 0x08;
}

// Touches only the 0x10 bit of this node. The node stays in its list, its children keep their own
// bits, and the changed bit is not set.
void TUniversalCADObject::SetStatus_Deleted(bool Value)
{
    FStatusDef = Value ? (FStatusDef | 0x10) : (FStatusDef & static_cast<std::uint8_t>(~0x10));
}

void TUniversalCADObject::SetStatus_StandardObject(bool Value)
{
    FStatusDef = Value ? (FStatusDef | 0x80) : (FStatusDef & static_cast<std::uint8_t>(~0x80));
    // Marks the change for both values, even when the 0x80 bit already had the requested state.
    SetStatus_Changed(true);
}

void TUniversalCADObject::ResetStatus()
{
    // 0x18 is 0x08 | 0x10, so changed and deleted are cleared together and the standard bit 0x80
    // survives: 0x98 becomes 0x80. Parents and children are not visited.
    FStatusDef &= static_cast<std::uint8_t>(~0x18);
}

TCAD_Document* TUniversalCADObject::GetCADDocument() const
{
    return FParentList ? FParentList->GetCADDocument() : nullptr;
}

TUniversalCADObject* TUniversalCADObject::ParentNode() const
{
    return FParentList ? FParentList->GetParentObject() : nullptr;
}

// Copies the source into this node, which stays in its own list. The ID and parent ID are taken
// over too, so after copying within one document two nodes answer to the same ID until the caller
// assigns another. The two flags choose whether entities and children are replaced; with a flag
// off, the node's present ones stay.
void TUniversalCADObject::Assign(const TUniversalCADObject& Source, bool AssignEntities, bool AssignChildList)
{
    FName = Source.FName;
    FID = Source.FID;
    if (TCAD_Document* doc = GetCADDocument())
        doc->NoteNodeID(FID);
    FParentID = Source.FParentID;
    FTypID = Source.FTypID;
    CanMove = Source.CanMove;
    FVisible = Source.FVisible;
    // Copies the raw status bits, including changed and deleted. Nothing goes through
    // SetStatus_Changed, so ancestors of the target are not marked.
    FStatusDef = Source.FStatusDef;
    CustomStatus = Source.CustomStatus;
    if (AssignEntities) {
        // The old entities go even if the source has none, so an empty source yields an empty
        // node, not a mixture.
        if (FEntities)
            FEntities->Clear();
        if (Source.FEntities && Source.FEntities->Count() > 0) {
            PrepareEntityList();
            FEntities->assign(Source.FEntities.get());
            // Set again after the copy, so that the list names this node as its parent whatever
            // assign() carried over.
            FEntities->SetParentObject(this);
        }
    }
    if (AssignChildList) {
        if (FChildList)
            FChildList->Clear();
        if (Source.HasObjectChilds()) {
            PrepareChildList();
            for (const auto& child : *Source.FChildList) {
                // The ID, type and name given here are placeholders. The recursive Assign on the
                // next line overwrites all three with those of the source child, and always copies
                // that child's entities and whole subtree.
                TUniversalCADObject* copy = FChildList->NewItem(-88, 88, QStringLiteral("Assign_Name"));
                copy->Assign(*child, true, true);
            }
        }
    }
}

bool TUniversalCADObject::HasObjectChilds() const
{
    return FChildList && FChildList->Count() > 0;
}

// Looks at the node's own entities first and searches the subtree only if it has none. With
// onlyOneLevel the children are ignored, so a node whose entities all sit further down returns
// false.
bool TUniversalCADObject::HasObjectEntities(bool onlyOneLevel) const
{
    if (FEntities && FEntities->Count() > 0)
        return true;
    if (onlyOneLevel || !FChildList)
        return false;
    return std::any_of(FChildList->begin(), FChildList->end(),
                       [](const auto& child) { return child->HasObjectEntities(false); });
}

// Creates the child list on first need and keeps an existing one with its nodes. The new list gets
// this node as parent and the document known at this moment, so the node should already be in its
// list.
void TUniversalCADObject::PrepareChildList()
{
    if (!FChildList)
        FChildList = std::make_unique<TUniversalCADList>(this, GetCADDocument());
}

void TUniversalCADObject::PrepareEntityList()
{
    if (FEntities)
        return;
    FEntities = std::make_unique<TCAD_EntityList>(GetCADDocument(), eltStandard);
    FEntities->SetParentObject(this);
}

// Climbs recursively until a node has no parent node; a root returns itself.
TUniversalCADObject* TUniversalCADObject::TopObject()
{
    TUniversalCADObject* parent = ParentNode();
    return parent ? parent->TopObject() : this;
}

// Gives a node the container its type works with: floors and groups get a child list,
// constructions an entity list. Other types get neither. NewFloor and NewGroup rely on this before
// they use GetChildList().
void TUniversalCADObject::Initialize_Standard()
{
    if (FTypID == CADTypFloor || FTypID == CADTypGroup)
        PrepareChildList();
    else if (FTypID == CADTypConstruction)
        PrepareEntityList();
}

// Widens the limits by this node's entities and then its subtree. Returning early leaves out the
// whole subtree, so with OnlyVisibleConstructions a hidden node also hides visible children from
// the result.
void TUniversalCADObject::UpdateLimits(TPoint3D& emax, TPoint3D& emin, bool OnlyVisibleConstructions) const
{
    if (GetStatus_Deleted() || (!FVisible && OnlyVisibleConstructions))
        return;
    WidenBy(FEntities.get(), emax, emin);
    if (FChildList)
        FChildList->UpdateLimits(emax, emin, OnlyVisibleConstructions);
}

// Runs the test over this node's own entities in list order and stops at the first true. A test
// that always returns false therefore visits every entity, which the FindEntities methods use as a
// plain loop.
template <class Test> bool TUniversalCADObject::AnyOwnEntity(Test&& test) const
{
    if (!FEntities)
        return false;
    return std::any_of(FEntities->begin(), FEntities->end(), [&](const auto& e) { return test(*e); });
}

// Collects the matching entities of this node and its subtree. A hidden node ends the search for
// everything below it, and entities on invisible layers are left out.
void TUniversalCADObject::FindEntities_InsideRect(const TFangContextInfo& FangContext, const QPoint& Pmin,
                                                  const QPoint& Pmax, TCAD_ChooseList& Selection)
{
    if (!FVisible)
        return;
    AnyOwnEntity([&](TCAD_Entity& e) {
        if (e.IsInsideRect3D(Pmin, Pmax, FangContext) && e.IsLayerVisible())
            Selection.Add(&e);
        // Returning false keeps AnyOwnEntity going; true would end the collection after the first
        // hit.
        return false;
    });
    if (FChildList)
        FChildList->FindEntities_InsideRect(FangContext, Pmin, Pmax, Selection);
}

void TUniversalCADObject::FindEntities_TouchedRect(const TFangContextInfo& FangContext, const QPoint& Pmin,
                                                   const QPoint& Pmax, TCAD_ChooseList& Selection)
{
    if (!FVisible)
        return;
    AnyOwnEntity([&](TCAD_Entity& e) {
        if (e.IsTouchRect3D(Pmin, Pmax, FangContext) && e.IsLayerVisible())
            Selection.Add(&e);
        return false;
    });
    if (FChildList)
        FChildList->FindEntities_TouchedRect(FangContext, Pmin, Pmax, Selection);
}

// Answers whether at least one entity qualifies, without collecting: own entities are tried first,
// and the child list is searched only if none of them match.
bool TUniversalCADObject::Entities_InsideRect(const TFangContextInfo& FangContext, const QPoint& Pmin,
                                              const QPoint& Pmax)
{
    if (!FVisible)
        return false;
    if (AnyOwnEntity(
            [&](TCAD_Entity& e) { return e.IsInsideRect3D(Pmin, Pmax, FangContext) && e.IsLayerVisible(); }))
        return true;
    return FChildList && FChildList->Entities_InsideRect(FangContext, Pmin, Pmax);
}

bool TUniversalCADObject::Entities_TouchedRect(const TFangContextInfo& FangContext, const QPoint& Pmin,
                                               const QPoint& Pmax)
{
    if (!FVisible)
        return false;
    if (AnyOwnEntity(
            [&](TCAD_Entity& e) { return e.IsTouchRect3D(Pmin, Pmax, FangContext) && e.IsLayerVisible(); }))
        return true;
    return FChildList && FChildList->Entities_TouchedRect(FangContext, Pmin, Pmax);
}

// Builds the path from the root down by recursing to the top first. For nodes A, B and C below
// each other and the delimiter "/", C returns "A/B/C"; a root returns only its name.
QString TUniversalCADObject::NameWithParent(const QString& DelimiterStr) const
{
    const TUniversalCADObject* parent = ParentNode();
    return parent ? parent->NameWithParent(DelimiterStr) + DelimiterStr + FName : FName;
}

// Starts with the node itself, so the result is true only if the node and all its ancestors are
// visible.
bool TUniversalCADObject::Parentsvisible() const
{
    for (const TUniversalCADObject* node = this; node; node = node->ParentNode())
        if (!node->FVisible)
            return false;
    return true;
}

// Tells each non-empty entity list of the subtree that its entities changed, passing the list
// itself as the argument.
void TUniversalCADObject::NotifyEntityLists()
{
    if (FEntities && FEntities->Count() > 0)
        FEntities->EntitiesChanged(*FEntities);
    if (FChildList)
        FChildList->NotifyEntityLists();
}

// ---------------------------------------------------------------------------------------------
// TUniversalCADList

TUniversalCADList::TUniversalCADList(TUniversalCADObject* ParentObject_, TCAD_Document* CADDocument_)
    : FCADDocument(CADDocument_)
    , FParentObject(ParentObject_)
{}

TUniversalCADList::~TUniversalCADList()
{
    Clear();
}

TUniversalCADObject* TUniversalCADObject::GetChild(int Index) const
{
    // A node that never got a child list throws here; one with an empty list gets past this test
    // and throws the out-of-bounds error in GetItem instead.
    if (!FChildList)
        throw EListError(QStringLiteral("Node %1 has no children").arg(FID));
    return FChildList->GetItem(Index);
}

// The common bounds check: valid indexes are 0 to Count() - 1, and others throw EListError.
// Delete, Exchange and Move call it for that exception alone and ignore the result. The pointer
// returned stays owned by the list.
TUniversalCADObject* TUniversalCADList::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[static_cast<std::size_t>(Index)].get();
}

void TUniversalCADList::Clear()
{
    // Freed one by one from a list that no longer holds them, so no node is looked up half-freed.
    auto nodes = std::move(FItems);
    FItems.clear();
    nodes.clear();
}

// Empties the list without freeing the nodes; ownership passes to the caller. The nodes still
// point to this list as their parent list, so they need a new one before the old list is
// destroyed.
std::vector<std::unique_ptr<TUniversalCADObject>> TUniversalCADList::ClearListOnly()
{
    auto nodes = std::move(FItems);
    FItems.clear();
    return nodes;
}

// Takes ownership and returns the index of the new last entry. Item must not be null, and its
// parent list and parent ID are left as they are; AddWithParent sets both.
int TUniversalCADList::Add(std::unique_ptr<TUniversalCADObject> Item)
{
    NoteIDs(*Item);
    FItems.push_back(std::move(Item));
    return Count() - 1;
}

// Walks the whole subtree, because a node can arrive with children whose IDs the document must
// hear of as well.
void TUniversalCADList::NoteIDs(const TUniversalCADObject& Node) const
{
    if (!FCADDocument)
        return;
    FCADDocument->NoteNodeID(Node.FID);
    if (Node.FChildList)
        for (const auto& child : *Node.FChildList)
            NoteIDs(*child);
}

int TUniversalCADList::AddWithParent(std::unique_ptr<TUniversalCADObject> Item)
{
    // The list is set before the ID because SetParentID marks the change upwards through the
    // parent list; in the other order the mark would climb the former parents.
    Item->SetParentList(this);
    Item->SetParentID(GetParentID());
    return Add(std::move(Item));
}

// Nodes in a list without a parent object get 0 as their parent ID.
std::int32_t TUniversalCADList::GetParentID() const
{
    return FParentObject ? FParentObject->GetID() : 0;
}

// Creates a node that already points to this list and appends it. The raw pointer stays valid
// after the move, since only ownership passes to the list; the node itself does not change its
// address.
TUniversalCADObject* TUniversalCADList::NewItem(std::int32_t ID_, std::uint8_t TypID_, const QString& Name_)
{
    auto node = std::make_unique<TUniversalCADObject>(ID_, TypID_, GetParentID(), Name_, this);
    TUniversalCADObject* result = node.get();
    Add(std::move(node));
    return result;
}

// Builds a floor ready for use: NewGroup adds a default group, which in turn adds a default
// construction. Floor, construction and group each become the document's current one, in that
// order. The list must have a document, as the free ID comes from it.
TUniversalCADObject* TUniversalCADList::NewFloor(const QString& Name_)
{
    TUniversalCADObject* floor = NewItem(FCADDocument->FindNextFreeID(), CADTypFloor, Name_);
    floor->Initialize_Standard();
    FCADDocument->SetCurrentFloor(floor);
    floor->GetChildList()->NewGroup(CADLimits::DefaultGroupName)->SetStatus_StandardObject(true);
    return floor;
}

// Adds a group holding one default construction, and requires a document like NewFloor. The group
// becomes current only after NewConstruction has made its construction current.
TUniversalCADObject* TUniversalCADList::NewGroup(const QString& Name_)
{
    TUniversalCADObject* group = NewItem(FCADDocument->FindNextFreeID(), CADTypGroup, Name_);
    group->Initialize_Standard();
    // The count already includes the new group, so 1 means it is the first in this list and
    // becomes the standard object.
    if (Count() == 1)
        group->SetStatus_StandardObject(true);
    group->GetChildList()
        ->NewConstruction(CADLimits::DefaultConstructionName)
        ->SetStatus_StandardObject(true);
    FCADDocument->SetCurrentGroup(group);
    return group;
}

TUniversalCADObject* TUniversalCADList::NewConstruction(const QString& Name_)
{
    TUniversalCADObject* construction = NewItem(FCADDocument->FindNextFreeID(), CADTypConstruction, Name_);
    construction->Initialize_Standard();
    if (Count() == 1)
        construction->SetStatus_StandardObject(true);
    FCADDocument->SetCurrentConstruction(construction);
    return construction;
}

TUniversalCADObject* TUniversalCADList::CopyItem(const TUniversalCADObject& ItemToCopy, bool CopyEntities,
                                                 bool /*CopyBlocks*/, bool CopyChildLists)
{
    // Placeholder values, replaced by Assign. The finished copy carries the ID, parent ID and type
    // of ItemToCopy; the caller has to change them if it needs others.
    TUniversalCADObject* copy = NewItem(-88, 88, QString());
    copy->Assign(ItemToCopy, CopyEntities, CopyChildLists);
    return copy;
}

bool TUniversalCADList::Insert(int Index, std::unique_ptr<TUniversalCADObject> Item)
{
    // Index may equal Count(), which appends. For any other index outside the list the result is
    // false, and the item, already handed over, is destroyed on return.
    if (Index < 0 || Index > Count())
        return false;
    NoteIDs(*Item);
    FItems.insert(FItems.begin() + Index, std::move(Item));
    return true;
}

// Takes the node out of this list and returns it to the caller, or frees it and returns nullptr if
// DoFree is set. A bad index throws before the list is touched.
std::unique_ptr<TUniversalCADObject> TUniversalCADList::Delete(int Index, bool DoFree, bool /*onlyonelevel*/)
{
    GetItem(Index);
    auto node = std::move(FItems[static_cast<std::size_t>(Index)]);
    FItems.erase(FItems.begin() + Index);
    if (DoFree)
        node.reset();
    return node;
}

std::unique_ptr<TUniversalCADObject> TUniversalCADList::Remove(const TUniversalCADObject* Item, bool DoFree,
                                                               bool onlyonelevel)
{
    bool found = false;
    return RemoveNode(Item, DoFree, onlyonelevel, found);
}

// Finds the node by address, first in this list and then depth-first in the child lists. The found
// flag is needed because a node removed with DoFree also returns nullptr, which looks the same as
// no match; without it the search would go on after the removal.
std::unique_ptr<TUniversalCADObject>
TUniversalCADList::RemoveNode(const TUniversalCADObject* Item, bool DoFree, bool onlyonelevel, bool& found)
{
    if (const int index = IndexOfObject(Item); index >= 0) {
        found = true;
        return Delete(index, DoFree, true);
    }
    if (onlyonelevel)
        return nullptr;
    for (const auto& node : FItems) {
        if (!node->FChildList)
            continue;
        auto removed = node->FChildList->RemoveNode(Item, DoFree, false, found);
        if (found)
            return removed;
    }
    return nullptr;
}

void TUniversalCADList::Exchange(int Index1, int Index2)
{
    GetItem(Index1);
    GetItem(Index2);
    std::swap(FItems[static_cast<std::size_t>(Index1)], FItems[static_cast<std::size_t>(Index2)]);
}

// NewIndex is the position after the move, since the node is taken out before it is inserted.
// Moving 0 to 2 in A, B, C leaves B, C and then gives B, C, A.
void TUniversalCADList::Move(int CurIndex, int NewIndex)
{
    GetItem(CurIndex);
    GetItem(NewIndex);
    auto node = std::move(FItems[static_cast<std::size_t>(CurIndex)]);
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, std::move(node));
}

int TUniversalCADList::IndexOfName(const QString& Item_Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)]->FName == Item_Name)
            return i;
    return -1;
}

int TUniversalCADList::IndexOfID(std::int32_t ID_) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)]->FID == ID_)
            return i;
    return -1;
}

int TUniversalCADList::IndexOfObject(const TUniversalCADObject* UniObject) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)].get() == UniObject)
            return i;
    return -1;
}

namespace {
// Depth-first in list order: a node, then its subtree, before the next node.
template <class Match>
TUniversalCADObject* SearchTree(const TUniversalCADList& list, bool OnlyOneLevel, const Match& match)
{
    for (const auto& node : list) {
        if (match(*node))
            return node.get();
        // OnlyOneLevel matters only for the first list: once the search descends, it covers all
        // deeper levels.
        if (!OnlyOneLevel && node->GetChildList())
            if (TUniversalCADObject* found = SearchTree(*node->GetChildList(), false, match))
                return found;
    }
    return nullptr;
}
} // namespace

TUniversalCADObject* TUniversalCADList::SearchObjectByID(std::int32_t ID_, bool OnlyOneLevel) const
{
    return SearchTree(*this, OnlyOneLevel, [ID_](const TUniversalCADObject& n) { return n.GetID() == ID_; });
}

TUniversalCADObject* TUniversalCADList::SearchObjectBySortOrder(std::int32_t SortOrder_,
                                                                bool OnlyOneLevel) const
{
    return SearchTree(*this, OnlyOneLevel,
                      [SortOrder_](const TUniversalCADObject& n) { return n.SortOrder == SortOrder_; });
}

TUniversalCADObject* TUniversalCADList::SearchObjectByEntityList(const TCAD_EntityList* EntityList,
                                                                 bool OnlyOneLevel) const
{
    // Compares addresses, so passing nullptr finds the first node whose GetEntities() is null.
    return SearchTree(*this, OnlyOneLevel,
                      [EntityList](const TUniversalCADObject& n) { return n.GetEntities() == EntityList; });
}

TUniversalCADObject* TUniversalCADList::SearchObjectByName(const QString& Item_Name, bool OnlyOneLevel,
                                                           bool CheckUppercase) const
{
    // CheckUppercase set to true means that upper and lower case are treated as equal.
    const Qt::CaseSensitivity cs = CheckUppercase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return SearchTree(*this, OnlyOneLevel,
                      [&](const TUniversalCADObject& n) { return n.GetName().compare(Item_Name, cs) == 0; });
}

// Rewrites the parent ID stored in nodes at every level and reports whether one matched. It
// changes only that number; no node moves to another list. With StopAfterFirstObject the first
// match in depth-first order ends the whole search.
bool TUniversalCADList::FindAndReplace_ParentID(std::int32_t OldParentID_, std::int32_t NewParentID_,
                                                bool SetStatus_Changed, bool StopAfterFirstObject)
{
    bool result = false;
    for (const auto& node : FItems) {
        if (node->FParentID == OldParentID_) {
            // Written directly and not through SetParentID, which would mark the change even when
            // the caller asked for no marking.
            node->FParentID = NewParentID_;
            if (SetStatus_Changed)
                node->SetStatus_Changed(true);
            if (StopAfterFirstObject)
                return true;
            result = true;
        }
        if (node->HasObjectChilds()
            && node->FChildList->FindAndReplace_ParentID(OldParentID_, NewParentID_, SetStatus_Changed,
                                                         StopAfterFirstObject)) {
            result = true;
            if (StopAfterFirstObject)
                return true;
        }
    }
    return result;
}

// Makes a name that no node in the entire tree has, comparing case-sensitively. If "Wall" and
// "Wall1" exist, "Wall" gives "Wall2"; a free name comes back unchanged and an empty one stays
// empty.
QString TUniversalCADList::FindName_AlsEindeutig(const QString& CurName) const
{
    if (CurName.isEmpty())
        return QString();
    // The search starts at the topmost list, so names in other branches count too. TopList() is
    // not const, hence the cast; the tree is only read.
    const TUniversalCADList& top = *const_cast<TUniversalCADList*>(this)->TopList();
    if (!top.SearchObjectByName(CurName, false, false))
        return CurName;
    for (int n = 1;; ++n) {
        const QString candidate = CurName + QString::number(n);
        if (!top.SearchObjectByName(candidate, false, false))
            return candidate;
    }
}

int TUniversalCADList::CountOfAllObjects() const
{
    int result = Count();
    for (const auto& node : FItems)
        if (node->FChildList)
            result += node->FChildList->CountOfAllObjects();
    return result;
}

// Climbs through the parent object's list until a list has no parent object, or its parent object
// is in no list.
TUniversalCADList* TUniversalCADList::TopList()
{
    return FParentObject && FParentObject->GetParentList() ? FParentObject->GetParentList()->TopList() : this;
}

// Derived from the parent's type number, not from counting levels: a parent of type 100 gives 2,
// and a list without a parent object gives 1.
int TUniversalCADList::Level() const
{
    return FParentObject ? FParentObject->GetTypID() - 98 : 1;
}

// Creates one default node of the given type together with its default children, and flags it as
// standard even when the list already holds others. An unknown type creates nothing.
void TUniversalCADList::Initialize_Standard(std::uint8_t TypID)
{
    TUniversalCADObject* node = nullptr;
    if (TypID == CADTypFloor)
        node = NewFloor(CADLimits::DefaultFloorName);
    else if (TypID == CADTypGroup)
        node = NewGroup(CADLimits::DefaultGroupName);
    else if (TypID == CADTypConstruction)
        node = NewConstruction(CADLimits::DefaultConstructionName);
    if (node)
        node->FStatusDef |= 0x80;
}

// A node left out for being hidden takes its subtree with it; the others add their own entities
// and then their children.
void TUniversalCADList::UpdateLimits(TPoint3D& emax, TPoint3D& emin, bool OnlyVisibleConstructions) const
{
    for (const auto& node : FItems) {
        if (!node->FVisible && OnlyVisibleConstructions)
            continue;
        WidenBy(node->FEntities.get(), emax, emin);
        if (node->FChildList)
            node->FChildList->UpdateLimits(emax, emin, OnlyVisibleConstructions);
    }
}

// Draws each node's entities and then its children, in list order. A node that is not drawn is
// skipped with its whole subtree, so a visible child cannot appear below a hidden parent.
void TUniversalCADList::Render(TRenderContextInfo& rci, const TDrawOptions& DrawOptions,
                               const TParentDrawStates& ParentDrawStates, TRenderMode aRenderMode)
{
    const TIntegerList* selected = FCADDocument ? FCADDocument->Fang->SelectedConstr.get() : nullptr;
    const bool shell = DrawOptions.DrawItems.Contains(diShellFang);
    for (const auto& node : FItems) {
        bool drawn = node->FVisible && !node->GetStatus_Deleted();
        // Shell drawing keeps only nodes with ShellFang set. Linked drawing without the shell item
        // applies no further filter, so the selection test below is reached only when neither item
        // is requested.
        if (shell || DrawOptions.DrawItems.Contains(diLinked)) {
            if (shell)
                drawn = drawn && node->ShellFang;
        } else if (DrawOptions.SelectDrawStyle == sdNotSelected && selected
                   && selected->IndexOfNumber(node->FID) >= 0) {
            // When only unselected parts are drawn, nodes whose ID is in the document's selected
            // constructions are left out.
            drawn = false;
        }
        if (!drawn)
            continue;
        if (node->FEntities)
            node->FEntities->Render_Primitives(rci, DrawOptions.SelectDrawStyle, ParentDrawStates,
                                               aRenderMode);
        if (node->FChildList)
            node->FChildList->Render(rci, DrawOptions, ParentDrawStates, aRenderMode);
    }
}

void TUniversalCADList::NotifyEntityLists()
{
    for (const auto& node : FItems)
        node->NotifyEntityLists();
}

// Offers each visible, undeleted node's entities to ClosestVertex, passing the same Fangresult
// through the whole tree so that later nodes see what earlier ones found.
void TUniversalCADList::PunktFang(const QPoint& P_, const TFangContextInfo& FCI, TFangResult& Fangresult,
                                  bool StopAfterFirstSuccess)
{
    for (const auto& node : FItems) {
        if (!node->FVisible || node->GetStatus_Deleted())
            continue;
        if (node->FEntities)
            node->FEntities->ClosestVertex(P_, FCI, Fangresult);
        // Tests the shared result itself, so an entity already in Fangresult on entry counts as a
        // success after the first node examined.
        if (StopAfterFirstSuccess && Fangresult.Entity)
            return;
        if (node->FChildList)
            node->FChildList->PunktFang(P_, FCI, Fangresult, StopAfterFirstSuccess);
        if (StopAfterFirstSuccess && Fangresult.Entity)
            return;
    }
}

// Collects the IDs of construction nodes that have a visible-layer entity touching the rectangle
// or containing the point. Hidden, deleted and non-ShellFang nodes are passed over with everything
// below them.
void TUniversalCADList::SearchConstruction_FromCAD3D(const QPoint& P, const TFangContextInfo& FangContext,
                                                     const QPoint& Pmin, const QPoint& Pmax,
                                                     TIntegerList& SelectionList)
{
    for (const auto& node : FItems) {
        if (!node->FVisible || !node->ShellFang || node->GetStatus_Deleted())
            continue;
        if (node->FEntities) {
            for (const auto& e : *node->FEntities) {
                if (!e->IsLayerVisible())
                    continue;
                const bool hit =
                    e->IsTouchRect3D(Pmin, Pmax, FangContext) || e->Is_Point_Inside_Object3D(P, FangContext);
                if (hit && IsConstructionType(node->FTypID)) {
                    SelectionList.NewItem(node->FID);
                    // One hit is enough; leaving the loop adds the node's ID once, however many of
                    // its entities match.
                    break;
                }
            }
        }
        if (node->FChildList)
            node->FChildList->SearchConstruction_FromCAD3D(P, FangContext, Pmin, Pmax, SelectionList);
    }
}

void TUniversalCADList::FindEntities_InsideRect(const TFangContextInfo& FangContext, const QPoint& Pmin,
                                                const QPoint& Pmax, TCAD_ChooseList& Selection)
{
    for (const auto& node : FItems)
        node->FindEntities_InsideRect(FangContext, Pmin, Pmax, Selection);
}

void TUniversalCADList::FindEntities_TouchedRect(const TFangContextInfo& FangContext, const QPoint& Pmin,
                                                 const QPoint& Pmax, TCAD_ChooseList& Selection)
{
    for (const auto& node : FItems)
        node->FindEntities_TouchedRect(FangContext, Pmin, Pmax, Selection);
}

// Searches level by level: the entities of all visible nodes in this list are tested before the
// first child list is entered. Entities with bit 0x40 set in GetZVFlag() do not count here.
bool TUniversalCADList::Entities_InsideRect(const TFangContextInfo& FangContext, const QPoint& Pmin,
                                            const QPoint& Pmax)
{
    for (const auto& node : FItems) {
        if (!node->FVisible)
            continue;
        if (node->AnyOwnEntity([&](TCAD_Entity& e) {
                return e.IsInsideRect3D(Pmin, Pmax, FangContext) && (e.GetZVFlag() & 0x40) == 0
                       && e.IsLayerVisible();
            }))
            return true;
    }
    return std::any_of(FItems.begin(), FItems.end(), [&](const auto& node) {
        return node->FVisible && node->FChildList
               && node->FChildList->Entities_InsideRect(FangContext, Pmin, Pmax);
    });
}

bool TUniversalCADList::Entities_TouchedRect(const TFangContextInfo& FangContext, const QPoint& Pmin,
                                             const QPoint& Pmax)
{
    for (const auto& node : FItems) {
        if (!node->FVisible)
            continue;
        if (node->AnyOwnEntity([&](TCAD_Entity& e) {
                return e.IsTouchRect3D(Pmin, Pmax, FangContext) && (e.GetZVFlag() & 0x40) == 0
                       && e.IsLayerVisible();
            }))
            return true;
    }
    return std::any_of(FItems.begin(), FItems.end(), [&](const auto& node) {
        return node->FVisible && node->FChildList
               && node->FChildList->Entities_TouchedRect(FangContext, Pmin, Pmax);
    });
}

// Tests the entities of the whole subtree, including hidden and deleted nodes, so a layer or style
// used only there still counts as used. The test is passed on as an lvalue, never forwarded,
// because the same object is called again for each node.
template <class Test> bool TUniversalCADList::AnyEntity(Test&& test) const
{
    for (const auto& node : FItems) {
        if (node->AnyOwnEntity(test))
            return true;
        if (node->FChildList && node->FChildList->AnyEntity(test))
            return true;
    }
    return false;
}

bool TUniversalCADList::IsLayerUsed(std::int32_t LayerID_) const
{
    return AnyEntity([LayerID_](const TCAD_Entity& e) { return e.GetLayerID() == LayerID_; });
}

bool TUniversalCADList::IsLTypeUsed(std::int32_t LTypeID_) const
{
    return AnyEntity([LTypeID_](const TCAD_Entity& e) { return e.GetLinetypeID() == LTypeID_; });
}

bool TUniversalCADList::IsStyleUsed(const QString& Stylename_) const
{
    return AnyEntity([&](const TCAD_Entity& e) {
        // Only TText_ objects and types derived from it can match; the cast gives null for other
        // entities.
        const auto* text = dynamic_cast<const TText_*>(&e);
        return text && text->GetTextStyleName() == Stylename_;
    });
}

bool TUniversalCADList::IsDimStyleUsed(const QString& DimStyleHandle_) const
{
    return AnyEntity([&](const TCAD_Entity& e) { return TDimension_::RefersToDimStyle(e, DimStyleHandle_); });
}

// Removes, throughout the tree, each entity whose handle is not in the list; an empty list removes
// them all. Nodes that lost something are marked as changed, along with their ancestors.
void TUniversalCADList::DeleteNotUsedEntities(const QStringList& Entityhandlelist)
{
    for (const auto& node : FItems) {
        if (TCAD_EntityList* list = node->FEntities.get()) {
            bool lost = false;
            // Runs backwards because removing an entry shifts those behind it, which have been
            // handled by then.
            for (int i = list->Count() - 1; i >= 0; --i) {
                TCAD_Entity* e = list->GetEntity(i);
                if (!Entityhandlelist.contains(e->GetEntityhandle())) {
                    list->RemoveEntity(e, true);
                    lost = true;
                }
            }
            if (lost)
                node->SetStatus_Changed(true);
        }
        if (node->FChildList)
            node->FChildList->DeleteNotUsedEntities(Entityhandlelist);
    }
}

// Cleans up constructions without entities in their subtree, except those with the default name.
// Floors and groups stay even when empty.
void TUniversalCADList::DeleteEmptyObjects()
{
    for (int i = Count() - 1; i >= 0; --i) {
        TUniversalCADObject* node = FItems[static_cast<std::size_t>(i)].get();
        // Children go first, so the emptiness test below sees the subtree after its own cleanup.
        if (node->FChildList)
            node->FChildList->DeleteEmptyObjects();
        if (node->FTypID != CADTypConstruction || node->HasObjectEntities(false)
            || node->FName == CADLimits::DefaultConstructionName)
            continue;
        // A negative ID means the node is removed at once; any other stays in the list with the
        // deleted bit set. Counting down keeps the remaining indexes valid after a removal.
        if (node->FID < 0)
            Delete(i, true, true);
        else
            node->FStatusDef |= 0x10;
    }
}

// Returns the first match, with a node's own entities tried before its children. The pointer still
// belongs to the entity list.
TCAD_Entity* TUniversalCADList::GetEntityByHandle(const QString& ahandle, bool onlyonelevel) const
{
    for (const auto& node : FItems) {
        if (node->FEntities)
            if (TCAD_Entity* e = node->FEntities->GetEntityByHandle(ahandle))
                return e;
        if (!onlyonelevel && node->FChildList)
            if (TCAD_Entity* e = node->FChildList->GetEntityByHandle(ahandle, false))
                return e;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

void ClearTreeLtypeCaches(TUniversalCADList* List)
{
    // Accepting null lets the recursion pass GetChildList() unchecked for nodes without children.
    if (!List)
        return;
    for (const auto& node : *List) {
        if (node->GetEntities())
            node->GetEntities()->ClearAllLtypeELists();
        ClearTreeLtypeCaches(node->GetChildList());
    }
}

void ClearDocumentLtypeCaches(TCAD_Document* Document)
{
    if (!Document)
        return;
    ClearTreeLtypeCaches(Document->Floors.get());
    // Blocks hold their entities outside the floor tree, so the walk above does not reach them.
    for (int i = 0; i < Document->Blockliste->Count(); ++i)
        Document->Blockliste->GetItem(i)->EntityList().ClearAllLtypeELists();
}
