/*
 * Keeps a document's layers in an owning vector and finds them by name, handle or ID. An index is
 * just a position and shifts when an earlier layer goes, while the ID stays with the layer and is
 * what the usage check asks the document for. The document's CurrentLayer is a raw pointer to one
 * of these layers, so emptying the table or removing unused layers redirects it before its layer
 * is destroyed.
 */
#include "CADLayer.h"

#include "CADDocument.h"
#include "CADLimits.h"
#include "CADMessages.h"
#include "CADTableSearch.h"

#include <utility>

// ---------------------------------------------------------------------------------------------
// TCAD_Layer

TCAD_Layer::TCAD_Layer(const QString& LayerName, TCAD_LayerList* Layerlist_)
    : FName(LayerName)
    , FParentLayerList(Layerlist_)
{}

// The ID travels too, so the target should belong to another table than the source; within one
// table both would share an ID and the ID search would find just the last.
void TCAD_Layer::assign(const TCAD_Layer& source)
{
    FName = source.FName;
    FID = source.FID;
    FVisible = source.FVisible;
    FColIndex = source.FColIndex;
    FLinetypeIndex = source.FLinetypeIndex;
    FFlag70 = source.FFlag70;
}

bool TCAD_Layer::IsLayerUsed() const
{
    const TCAD_Document* doc = FParentLayerList ? FParentLayerList->Document() : nullptr;
    return doc && doc->IsLayerIDUsed(FID);
}

// ---------------------------------------------------------------------------------------------
// TCAD_LayerList

TCAD_LayerList::TCAD_LayerList(TCAD_Document* Document)
    : FDocument(Document)
{}

TCAD_LayerList::~TCAD_LayerList() = default;

TCAD_Layer* TCAD_LayerList::GetItem(int Index) const
{
    CADTables::CheckListIndex(Index, Count());
    return At(Index);
}

void TCAD_LayerList::Clear(bool CreateStandardLayer)
{
    // The current layer goes with the others: nothing may keep pointing at it.
    if (FDocument)
        FDocument->CurrentLayer = nullptr;
    FLayers.clear();
    TCAD_Layer* standard = CreateStandardLayer ? NewLayer(QStringLiteral("0")) : nullptr;
    if (FDocument)
        FDocument->CurrentLayer = standard;
}

void TCAD_LayerList::Assign(const TCAD_LayerList* aCadLayerList)
{
    if (!aCadLayerList) {
        Clear(false);
        return;
    }
    Clear(true);
    TCAD_Layer* standard = At(0);
    for (const auto& source : aCadLayerList->FLayers) {
        // The first source layer named "0" overwrites the fresh standard layer in place, which
        // keeps CurrentLayer valid; the exchange then empties standard, so a second "0" gets a
        // layer of its own. A source of A, 0, B therefore ends up as 0, A, B.
        const bool intoStandard = standard && source->GetName() == QLatin1String("0");
        TCAD_Layer* copy = intoStandard ? std::exchange(standard, nullptr) : NewLayer(source->GetName());
        copy->assign(*source);
    }
}

int TCAD_LayerList::Add(std::unique_ptr<TCAD_Layer> Layer)
{
    FLayers.push_back(std::move(Layer));
    return Count() - 1;
}

TCAD_Layer* TCAD_LayerList::NewLayer(const QString& Layer_Name)
{
    auto layer = std::make_unique<TCAD_Layer>(Layer_Name, this);
    // The ID is chosen while the layer is still outside the table, or its default 0 would count as
    // taken.
    layer->SetID(GetLocalFree_LayerID());
    return At(Add(std::move(layer)));
}

bool TCAD_LayerList::Delete(int Index)
{
    const TCAD_Layer* current = FDocument ? FDocument->CurrentLayer : nullptr;
    if (Index == IndexOfName(QStringLiteral("0")) || (current && Index == IndexOfID(current->GetID()))) {
        CADMessages::Warning(CADLimits::ErrCannotDeleteLayer);
        return false;
    }
    CADTables::CheckListIndex(Index, Count());
    FLayers.erase(FLayers.begin() + Index);
    return true;
}

// Returns the position the name had, even when Delete refused: a layer "0" at position 0 gives 0
// and stays.
int TCAD_LayerList::Remove(const QString& Layer_Name)
{
    const int index = IndexOfName(Layer_Name);
    if (index >= 0)
        Delete(index);
    return index;
}

int TCAD_LayerList::Remove_Empty_Layers()
{
    std::size_t i = 0;
    // The index moves on just when a layer is kept: after A is erased from 0, A, B at position 1,
    // B sits at 1 and is examined next.
    while (i < FLayers.size()) {
        const TCAD_Layer& layer = *FLayers[i];
        if (layer.GetName() != QLatin1String("0") && !layer.IsLayerUsed()
            && CADMessages::ConfirmYesNo(
                QStringLiteral("Soll der Layer %1 wirklich gelöscht werden ?").arg(layer.GetName()))) {
            // An empty current layer may go, but layer "0" becomes current first.
            if (FDocument && FDocument->CurrentLayer == &layer)
                FDocument->CurrentLayer = GetLayer_ByName(QStringLiteral("0"));
            FLayers.erase(FLayers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    return 0;
}

int TCAD_LayerList::IndexOfName(const QString& LayerName) const
{
    return CADTables::LastIndexOf(FLayers, [&](const TCAD_Layer& l) { return l.GetName() == LayerName; });
}

int TCAD_LayerList::IndexOfHandle(const QString& Layer_Handle) const
{
    return CADTables::LastIndexOf(FLayers,
                                  [&](const TCAD_Layer& l) { return l.GetHandle() == Layer_Handle; });
}

int TCAD_LayerList::IndexOfID(std::int32_t LayerID) const
{
    return CADTables::LastIndexOf(FLayers, [&](const TCAD_Layer& l) { return l.GetID() == LayerID; });
}

// A miss arrives as -1, which At turns into nullptr, so callers must test the result.
TCAD_Layer* TCAD_LayerList::GetLayer_ByName(const QString& Name) const
{
    return At(IndexOfName(Name));
}

TCAD_Layer* TCAD_LayerList::GetLayer_ByHandle(const QString& Handle) const
{
    return At(IndexOfHandle(Handle));
}

TCAD_Layer* TCAD_LayerList::GetLayer_ByID(std::int32_t ID) const
{
    return At(IndexOfID(ID));
}

std::int32_t TCAD_LayerList::GetLocalFree_LayerID() const
{
    return CADTables::LowestFreeID(FLayers, [](const TCAD_Layer& l) { return l.GetID(); });
}
