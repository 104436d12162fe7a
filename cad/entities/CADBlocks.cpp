/*
 * Implements block definitions and the table that owns them. Each block owns an entity list whose
 * change callback, like the block's setters, ends in the changed flag of the parent table. Adding,
 * deleting or clearing blocks also advances a generation counter, by which references notice that
 * a block pointer may be stale. Searches go through an index that GetItem turns into a pointer or
 * null, and the usage queries scan the entities of every block until one matches.
 */
#include "CADBlocks.h"

#include "CADDimension.h"
#include "CADTableSearch.h"
#include "CADText.h"
#include "GLRenderContextInfo.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TCAD_Block

TCAD_Block::TCAD_Block(TCAD_BlockList* ParentBlockList_)
    : FParentBlockList(ParentBlockList_)
    , FEntityList(std::make_unique<TCAD_EntityList>(ParentBlockList_ ? ParentBlockList_->Document() : nullptr,
                                                    eltBlock))
{
    // The callback captures this, which stays valid because blocks cannot be copied or moved and
    // the list is owned by the block.
    FEntityList->OnDataChange = [this](TObject*) { MarkChanged(); };
}

TCAD_Block::~TCAD_Block() = default;

void TCAD_Block::MarkChanged()
{
    // A block may exist without a table; then there is nothing to mark. Only the flag is set, the
    // generation stays as it is.
    if (FParentBlockList)
        FParentBlockList->SetChanged(true);
}

void TCAD_Block::SetHandle(const QString& Value)
{
    FHandle = Value;
    MarkChanged();
}

void TCAD_Block::SetBlockFlag(std::uint8_t Value)
{
    FBlockFlag = Value;
    MarkChanged();
}

void TCAD_Block::SetDescription(const QString& Value)
{
    FDescription = Value;
    MarkChanged();
}

void TCAD_Block::SetBlockName(const QString& Value)
{
    FBlockName = Value;
    MarkChanged();
}

void TCAD_Block::SetLayerName(const QString& Value)
{
    FLayerName = Value;
    MarkChanged();
}

void TCAD_Block::SetXRefPath(const QString& Value)
{
    FXRefPath = Value;
    MarkChanged();
}

void TCAD_Block::SetBasePoint(const TPoint3D& Value)
{
    FBasePoint = Value;
    // Starts from identity so that nothing of an earlier base point remains. The translation sits
    // in the fourth row: base point (10, 5, 2) gives {-10, -5, -2, 1}, which moves that point to
    // the origin.
    FTransMatrix = IdentityMatrix;
    FTransMatrix.val[3] = {-Value.x, -Value.y, -Value.z, 1.0};
    MarkChanged();
}

void TCAD_Block::SetEntityList(const TCAD_EntityList& Value)
{
    // The entities the block held go with the replaced content.
    FEntityList->assign(&Value);
    MarkChanged();
}

void TCAD_Block::Render(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    // The entities draw with a copy, so what they change in the context's own fields does not
    // reach the caller. The copy is shared by all entities of the block.
    TRenderContextInfo context = rci;
    for (const auto& entity : *FEntityList) {
        if (entity->GetEntityKind() != ekAttdef)
            entity->Render(context, ParentDrawStates);
    }
}

// ---------------------------------------------------------------------------------------------
// TCAD_BlockList

TCAD_BlockList::TCAD_BlockList(TCAD_Document* Document_)
    : FDocument(Document_)
{}

TCAD_BlockList::~TCAD_BlockList()
{
    Clear();
}

void TCAD_BlockList::SetStatus_Changed(bool Value)
{
    // Bit 3 of FStatusDef; the other bits are kept, so 16 becomes 24 when set and 16 again when
    // cleared. This is separate from the flag in FCustomStatus that SetChanged writes.
    FStatusDef = static_cast<std::uint8_t>(Value ? (FStatusDef | 8u) : (FStatusDef & ~8u));
}

void TCAD_BlockList::SetStatus_Deleted(bool Value)
{
    FStatusDef = static_cast<std::uint8_t>(Value ? (FStatusDef | 16u) : (FStatusDef & ~16u));
}

void TCAD_BlockList::StructureChanged()
{
    // Has to advance whenever a block enters or leaves the table, because references compare it to
    // decide whether to look their block up again.
    ++FGeneration;
    SetChanged(true);
}

TCAD_Block* TCAD_BlockList::GetItem(int Index) const
{
    return Index >= 0 && Index < Count() ? FBlocks[static_cast<std::size_t>(Index)].get() : nullptr;
}

TCAD_Block* TCAD_BlockList::NewItem()
{
    return AddBlock(std::make_unique<TCAD_Block>(this));
}

TCAD_Block* TCAD_BlockList::AddBlock(std::unique_ptr<TCAD_Block> NewBlock)
{
    // The raw pointer is taken before the move empties NewBlock. The block must not be null, as
    // the searches dereference every entry, and its parent pointer is not altered here.
    TCAD_Block* block = NewBlock.get();
    FBlocks.push_back(std::move(NewBlock));
    StructureChanged();
    return block;
}

std::unique_ptr<TCAD_Block> TCAD_BlockList::Remove(const TCAD_Block* aBlock)
{
    const int index =
        CADTables::FirstIndexOf(FBlocks, [aBlock](const TCAD_Block& b) { return &b == aBlock; });
    // Delete checks the range, so an index outside the table simply yields nullptr.
    return Delete(index);
}

std::unique_ptr<TCAD_Block> TCAD_BlockList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    // Ownership is moved out before erase, which would otherwise destroy the block. The block
    // keeps its parent pointer, so later edits to it still mark this table.
    std::unique_ptr<TCAD_Block> block = std::move(FBlocks[static_cast<std::size_t>(Index)]);
    FBlocks.erase(FBlocks.begin() + Index);
    StructureChanged();
    SetStatus_Changed(true);
    return block;
}

void TCAD_BlockList::Clear()
{
    // Destroys the blocks one at a time from the end, while the table itself is still alive for
    // any change callback they trigger.
    while (!FBlocks.empty())
        FBlocks.pop_back();
    StructureChanged();
}

TCAD_Block* TCAD_BlockList::GetBlockByName(const QString& Block_Name) const
{
    return GetItem(CADTables::FirstIndexOf(
        FBlocks, [&](const TCAD_Block& b) { return b.GetBlockName() == Block_Name; }));
}

TCAD_Block* TCAD_BlockList::GetBlockByHandle(const QString& BlockHandle) const
{
    // Both sides are upper-cased, so "1af" finds "1AF"; GetBlockNameByHandle does not do this.
    const QString wanted = BlockHandle.toUpper();
    return GetItem(CADTables::FirstIndexOf(
        FBlocks, [&](const TCAD_Block& b) { return b.GetHandle().toUpper() == wanted; }));
}

QString TCAD_BlockList::GetBlockNameByHandle(const QString& ABlockHandle) const
{
    const TCAD_Block* block = GetItem(
        CADTables::FirstIndexOf(FBlocks, [&](const TCAD_Block& b) { return b.GetHandle() == ABlockHandle; }));
    return block ? block->GetBlockName() : QString();
}

QString TCAD_BlockList::GetUniqueName() const
{
    // One pass over the names: a table of dimensions must not search it once per number.
    std::vector<bool> taken(FBlocks.size() + 2, false);
    for (const auto& block : FBlocks) {
        const QString& name = block->GetBlockName();
        // Only names of the form this function produces matter. A leading zero is skipped because
        // "D01" is a different name from "D1" and does not occupy it.
        if (name.size() < 2 || name.front() != QLatin1Char('D') || name.at(1) == QLatin1Char('0'))
            continue;
        std::size_t n = 0;
        qsizetype i = 1;
        // Stops once n leaves the table, which also keeps a long run of digits from overflowing.
        // Only ASCII digits count, since isDigit() accepts other scripts too.
        for (; i < name.size() && name.at(i).isDigit() && name.at(i).unicode() < 128 && n < taken.size(); ++i)
            n = n * 10 + static_cast<std::size_t>(name.at(i).unicode() - u'0');
        // Both tests are needed: the first rejects names such as "D12a", the second numbers too
        // large to matter.
        if (i == name.size() && n < taken.size())
            taken[n] = true;
    }
    std::size_t n = 1;
    // Always ends inside the vector: N blocks can take at most N of the N + 1 numbers from 1 to N
    // + 1. With "D1", "D2" and "D4" the result is "D3".
    while (taken[n])
        ++n;
    return QStringLiteral("D%1").arg(n);
}

bool TCAD_BlockList::IsLayerUsed(std::int32_t LayerID_) const
{
    return std::any_of(FBlocks.begin(), FBlocks.end(), [LayerID_](const auto& block) {
        const TCAD_EntityList& list = block->EntityList();
        return std::any_of(list.begin(), list.end(),
                           [LayerID_](const auto& e) { return e->GetLayerID() == LayerID_; });
    });
}

bool TCAD_BlockList::IsStyleUsed(const QString& Stylename_) const
{
    return std::any_of(FBlocks.begin(), FBlocks.end(), [&](const auto& block) {
        const TCAD_EntityList& list = block->EntityList();
        return std::any_of(list.begin(), list.end(), [&](const auto& e) {
            // The cast also matches classes derived from TText_, so attributes and attribute
            // definitions count as users of the style.
            const auto* text = dynamic_cast<const TText_*>(e.get());
            return text && text->GetTextStyleName() == Stylename_;
        });
    });
}

bool TCAD_BlockList::IsDimStyleUsed(const QString& StyleHandle_) const
{
    return std::any_of(FBlocks.begin(), FBlocks.end(), [&](const auto& block) {
        const TCAD_EntityList& list = block->EntityList();
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& e) { return TDimension_::RefersToDimStyle(*e, StyleHandle_); });
    });
}

void TCAD_BlockList::AddRange(const TCAD_BlockList& aSource)
{
    for (const auto& source : aSource.FBlocks) {
        // aSource must be another table, since adding to the vector being iterated would
        // invalidate the loop. Names are not checked for duplicates, and handle, flag and base
        // point keep their defaults.
        TCAD_Block* block = NewItem();
        block->SetBlockName(source->GetBlockName());
        for (const auto& entity : source->EntityList()) {
            // An entity for which NewItem returns null is left out of the copy.
            if (TCAD_Entity* copy = block->EntityList().NewItem(entity->GetEntityKind()))
                copy->Assign(*entity);
        }
    }
}

void TCAD_BlockList::SetCapacity(int Value)
{
    // Only ever grows the storage. The test also keeps a negative value from turning into a huge
    // size in the cast.
    if (Value > Capacity())
        FBlocks.reserve(static_cast<std::size_t>(Value));
}
