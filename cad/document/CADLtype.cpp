/*
 * Keeps the linetypes of a document together with their dash patterns and the complex elements
 * that run parallel to the dashes. The table owns its linetypes and each linetype holds its
 * pattern by value, so copying goes down the levels: linetype, pattern, then new complex elements.
 * Lookups by name, handle or ID all find an index first and turn it into a pointer, with -1
 * becoming nullptr. Emptying or refilling the table also resets the document's current linetype.
 */
#include "CADLtype.h"

#include "CADDocument.h"
#include "CADLimits.h"
#include "CADMessages.h"
#include "CADTableSearch.h"

#include <algorithm>
#include <initializer_list>

// ---------------------------------------------------------------------------------------------
// TComplexLineTypeList

TComplexLineType* TComplexLineTypeList::GetItem(int Index) const
{
    CADTables::CheckListIndex(Index, Count());
    return FItems[static_cast<std::size_t>(Index)].get();
}

int TComplexLineTypeList::Add(std::unique_ptr<TComplexLineType> Item)
{
    FItems.push_back(std::move(Item));
    return Count() - 1;
}

TComplexLineType* TComplexLineTypeList::NewItem()
{
    return GetItem(Add(std::make_unique<TComplexLineType>()));
}

void TComplexLineTypeList::Delete(int Index)
{
    CADTables::CheckListIndex(Index, Count());
    FItems.erase(FItems.begin() + Index);
}

// Searches by address and destroys the element it finds, so Item must not be used after a result
// of 0 or more. At -1 nothing was deleted.
int TComplexLineTypeList::Remove(const TComplexLineType* Item)
{
    const int index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

// Compares addresses, not values: two elements with equal fields stay distinct, and a copy of an
// element is not found.
int TComplexLineTypeList::IndexOf(const TComplexLineType* Item) const
{
    return CADTables::FirstIndexOf(FItems, [Item](const TComplexLineType& e) { return &e == Item; });
}

void TComplexLineTypeList::Assign(const TComplexLineTypeList& Source)
{
    // Without this test, assigning a list to itself would clear the elements before they could be
    // copied.
    if (&Source == this)
        return;
    // Destroys the old elements, so pointers obtained earlier from GetItem or NewItem end here.
    Clear();
    for (const auto& element : Source.FItems)
        NewItem()->Assign(*element);
}

// ---------------------------------------------------------------------------------------------
// TLinestyle

void TLinestyle::Assign(const TLinestyle& Source)
{
    if (&Source == this)
        return;
    FComplexElement.Assign(Source.FComplexElement);
    Flag73 = Source.Flag73;
    GlobalScale = Source.GlobalScale;
    PatternLength = Source.PatternLength;
    Color = Source.Color;
    FDashLength.Assign(&Source.FDashLength);
}

// ---------------------------------------------------------------------------------------------
// TCAD_LType

TCAD_LType::TCAD_LType(const QString& LTypeName, TCAD_LTypeList* Parent_)
    : Name(LTypeName)
    , FOwner(Parent_)
{}

// The ID and handle are copied too. A copy placed in the same table therefore shares both with its
// source, and the lookups then return whichever of the two stands later.
void TCAD_LType::assign(const TCAD_LType& source)
{
    Name = source.Name;
    ID = source.ID;
    Flag70 = source.Flag70;
    Description = source.Description;
    Flag72 = source.Flag72;
    Handle = source.Handle;
    Linestyle.Assign(source.Linestyle);
}

bool TCAD_LType::IsLTypeUsed() const
{
    if (Handle.isEmpty() && ID < 5)
        return true;
    // A linetype without a table, or in a table without a document, counts as unused once the
    // standard case above is ruled out.
    const TCAD_Document* doc = FOwner ? FOwner->Document() : nullptr;
    return doc && doc->IsLTypeIDUsed(ID);
}

// ---------------------------------------------------------------------------------------------
// TCAD_LTypeList

TCAD_LTypeList::TCAD_LTypeList(TCAD_Document* Document)
    : FDocument(Document)
{}

TCAD_LTypeList::~TCAD_LTypeList() = default;

TCAD_LType* TCAD_LTypeList::GetItem(int Index) const
{
    // At guards only against negative indexes, so the upper bound has to be checked here.
    CADTables::CheckListIndex(Index, Count());
    return At(Index);
}

void TCAD_LTypeList::Clear(bool CreateStandard)
{
    FLTypes.clear();
    if (CreateStandard)
        CreateStandardLTypes();
    // The linetypes that were current before are gone by now, so the document is given a new one.
    // At(0) is "Continuous" because the table was just emptied and the standards are added in
    // order.
    if (FDocument)
        FDocument->SetCurrentLType(CreateStandard ? At(0) : nullptr);
}

// Appends the standards without emptying the table first; Clear does that. "Continuous" must stay
// the first entry, since Clear makes index 0 current.
void TCAD_LTypeList::CreateStandardLTypes()
{
    struct Standard
    {
        const char* Name;
        const char* Description;
        // The sum of the dash lengths without their signs: {5, -5, 0, -5} gives 5 + 5 + 0 + 5 =
        // 15. Change it together with the dashes.
        double PatternLength;
        std::initializer_list<double> Dashes;
    };
    // clang-format off
    const Standard standards[] = {
        {"Continuous", "Solid __________", 0.0, {}},
        {"Dashed line", "Dashed line - - - - - ", 10.0, {5, -5}},
        {"Dotted line", "Dotted line . . . . . . .", 5.0, {-5, 0}},
        {"Dash-dotted line", "Dash-dotted line - . - . - . - ", 15.0, {5, -5, 0, -5}},
        {"Dash-dot-dotted line", "Dash-dot-dotted line - . . - . .", 20.0, {5, -5, 0, -5, 0, -5}},
    };
    // clang-format on
    for (const Standard& s : standards) {
        TCAD_LType* ltype = NewLType(QString::fromLatin1(s.Name));
        ltype->Description = QString::fromLatin1(s.Description);
        ltype->Flag70 = 0;
        // Without a document the handle stays empty, which is the mark IsLTypeUsed looks for in
        // standard linetypes.
        ltype->Handle = FDocument ? FDocument->Globals->IncHandseed() : QString();
        TLinestyle& style = ltype->Linestyle;
        style.PatternLength = s.PatternLength;
        // Taken from the dash list so that the two cannot disagree; "Continuous" gets 0 and no
        // dash items, which means solid.
        style.Flag73 = static_cast<std::uint8_t>(s.Dashes.size());
        for (double dash : s.Dashes) {
            style.dashlength().NewItem(dash);
            // Each dash gets a complex element even though the standards carry no texts, because
            // element i must belong to dash i.
            style.complexelement().NewItem();
        }
    }
}

// Takes ownership but leaves ID, name and owner as they are; uniqueness is up to the caller.
// NewLType is the way to get an ID chosen from this table.
int TCAD_LTypeList::Add(std::unique_ptr<TCAD_LType> LType)
{
    FLTypes.push_back(std::move(LType));
    return Count() - 1;
}

TCAD_LType* TCAD_LTypeList::NewLType(const QString& LType_Name)
{
    auto ltype = std::make_unique<TCAD_LType>(LType_Name, this);
    // Chosen before the linetype joins the table; afterwards its own default ID of 0 would be
    // among the IDs looked at.
    ltype->ID = GetLocalFree_LTypeID();
    return At(Add(std::move(ltype)));
}

bool TCAD_LTypeList::Delete(int Index)
{
    const TCAD_LType* current = FDocument ? FDocument->GetCurrentLType() : nullptr;
    // Both protected linetypes are turned into indexes and compared with Index, so this must run
    // before the erase shifts anything.
    if (Index == IndexOfName(QStringLiteral("Continuous")) || (current && Index == IndexOfID(current->ID))) {
        CADMessages::Warning(CADLimits::ErrCannotDeleteLType);
        return false;
    }
    CADTables::CheckListIndex(Index, Count());
    // Destroys the linetype and moves every later one down by one index; IDs do not change, so
    // they remain valid references.
    FLTypes.erase(FLTypes.begin() + Index);
    return true;
}

// The comparison is case-sensitive: "continuous" does not find "Continuous".
int TCAD_LTypeList::IndexOfName(const QString& LTypeName) const
{
    return CADTables::LastIndexOf(FLTypes, [&](const TCAD_LType& l) { return l.Name == LTypeName; });
}

int TCAD_LTypeList::IndexOfHandle(const QString& LTypeHandle) const
{
    return CADTables::LastIndexOf(FLTypes, [&](const TCAD_LType& l) { return l.Handle == LTypeHandle; });
}

int TCAD_LTypeList::IndexOfID(std::int32_t LTypeID) const
{
    return CADTables::LastIndexOf(FLTypes, [&](const TCAD_LType& l) { return l.ID == LTypeID; });
}

TCAD_LType* TCAD_LTypeList::GetLType_ByHandle(const QString& LType_Handle_) const
{
    return At(IndexOfHandle(LType_Handle_));
}

TCAD_LType* TCAD_LTypeList::GetLType_ByID(std::int32_t LType_ID_) const
{
    return At(IndexOfID(LType_ID_));
}

TCAD_LType* TCAD_LTypeList::GetLType_ByName(const QString& Name) const
{
    return At(IndexOfName(Name));
}

std::int32_t TCAD_LTypeList::GetLocalFree_LTypeID() const
{
    return CADTables::LowestFreeID(FLTypes, [](const TCAD_LType& l) { return l.ID; });
}
