#pragma once

// The layer table of a CAD document. Entities store a layer's ID; a layer's visibility decides
// whether its entities are drawn, and its colour is the colour of entities drawn by layer.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TCAD_Document;
class TCAD_LayerList;

class TCAD_Layer
{
public:
    TCAD_Layer(const QString& LayerName, TCAD_LayerList* Layerlist_);

    // Copies name, ID, visibility, colour, linetype index and flags; not the handle or the table.
    void assign(const TCAD_Layer& source);
    // True when an entity of the document's tree or of one of its blocks is on this layer.
    bool IsLayerUsed() const;

    const QString& GetName() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    const QString& GetHandle() const { return FHandle; }
    void SetHandle(const QString& Value) { FHandle = Value; }
    std::int32_t GetID() const { return FID; }
    void SetID(std::int32_t Value) { FID = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    std::uint8_t GetColIndex() const { return FColIndex; }
    void SetColIndex(std::uint8_t Value) { FColIndex = Value; }
    std::int32_t GetLinetypeIndex() const { return FLinetypeIndex; }
    void SetLinetypeIndex(std::int32_t Value) { FLinetypeIndex = Value; }
    std::int32_t GetLay_Eigenschaften() const { return FFlag70; }
    void SetLay_Eigenschaften(std::int32_t Value) { FFlag70 = Value; }
    TCAD_LayerList* GetParentLayerList() const { return FParentLayerList; }

private:
    QString FName;
    QString FHandle;
    std::int32_t FID = 0;
    bool FVisible = true;
    std::uint8_t FColIndex = 7;
    std::int32_t FLinetypeIndex = 0;
    std::int32_t FFlag70 = 0;
    TCAD_LayerList* FParentLayerList;
};

class TCAD_LayerList
{
public:
    explicit TCAD_LayerList(TCAD_Document* Document);
    ~TCAD_LayerList();
    TCAD_LayerList(const TCAD_LayerList&) = delete;
    TCAD_LayerList& operator=(const TCAD_LayerList&) = delete;

    TCAD_Document* Document() const { return FDocument; }
    std::int32_t UniObjectID() const { return FUniObjectID; }
    int Count() const { return static_cast<int>(FLayers.size()); }
    // The layer at Index; EListError outside the table.
    TCAD_Layer* GetItem(int Index) const;

    // With CreateStandardLayer a layer "0" is made and becomes the document's current layer.
    void Clear(bool CreateStandardLayer);
    // A fresh table with the standard layer (current), then copies of the source's layers with
    // their IDs. The source's layer "0" is copied into the fresh one rather than added as a second
    // "0". nullptr leaves an empty table.
    void Assign(const TCAD_LayerList* aCadLayerList);
    int Add(std::unique_ptr<TCAD_Layer> Layer);
    // A new layer with the lowest free ID; names may repeat.
    TCAD_Layer* NewLayer(const QString& Layer_Name);
    // Refuses (warning, false) the layer "0" and the current layer; EListError outside the table.
    bool Delete(int Index);
    int Remove(const QString& Layer_Name);
    // Offers every unused layer except "0" for deletion, one question each; answers 0.
    int Remove_Empty_Layers();

    // The index of the last match; -1 when none.
    int IndexOfName(const QString& LayerName) const;
    int IndexOfHandle(const QString& Layer_Handle) const;
    int IndexOfID(std::int32_t LayerID) const;
    TCAD_Layer* GetLayer_ByName(const QString& Name) const;
    TCAD_Layer* GetLayer_ByHandle(const QString& Handle) const;
    TCAD_Layer* GetLayer_ByID(std::int32_t ID) const;
    std::int32_t GetLocalFree_LayerID() const;

private:
    TCAD_Layer* At(int Index) const
    {
        return Index < 0 ? nullptr : FLayers[static_cast<std::size_t>(Index)].get();
    }

    std::vector<std::unique_ptr<TCAD_Layer>> FLayers;
    TCAD_Document* FDocument;
    std::int32_t FUniObjectID = -2;
};
