#pragma once

// Block definitions: named, reusable groups of entities with a base point, and the document's
// block table, which block references search by name.

#include "CADEntityList.h"
#include "UniDateTime.h"
#include "UniTypes.h"

#include <QDomElement>
#include <QString>

#include <memory>
#include <vector>

class TCAD_BlockList;

class TCAD_Block
{
public:
    explicit TCAD_Block(TCAD_BlockList* ParentBlockList_);
    ~TCAD_Block();
    TCAD_Block(const TCAD_Block&) = delete;
    TCAD_Block& operator=(const TCAD_Block&) = delete;

    TCAD_BlockList* ParentBlockList() const { return FParentBlockList; }
    // The setters mark the block table changed.
    const QString& GetHandle() const { return FHandle; }
    void SetHandle(const QString& Value);
    std::uint8_t GetBlockFlag() const { return FBlockFlag; }
    void SetBlockFlag(std::uint8_t Value);
    const QString& GetDescription() const { return FDescription; }
    void SetDescription(const QString& Value);
    const QString& GetBlockName() const { return FBlockName; }
    void SetBlockName(const QString& Value);
    const QString& GetLayerName() const { return FLayerName; }
    void SetLayerName(const QString& Value);
    const QString& GetXRefPath() const { return FXRefPath; }
    void SetXRefPath(const QString& Value);
    const TPoint3D& GetBasePoint() const { return FBasePoint; }
    // Also sets the translation matrix to the negated base point.
    void SetBasePoint(const TPoint3D& Value);
    const Matrix& TranslationMatrix() const { return FTransMatrix; }
    TCAD_EntityList& EntityList() const { return *FEntityList; }
    // The block's entities become copies of the given list's.
    void SetEntityList(const TCAD_EntityList& Value);

    // The "block" element: the name and the entity list.
    bool SaveToXML(QDomElement aParentNode, const QString& aName);
    // Also reads the handle, description, layer name, reference path, flag and base point; false
    // for a null node or another element, or when the entity list fails.
    bool LoadFromXML(const QDomElement& aBlockNode);

    // Every entity but attribute definitions.
    void Render(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);

    // The dimension that builds the block's contents. Not stored: a block read from a file has
    // none until its dimension claims it again.
    const TCAD_Entity* Owner() const { return FOwner; }
    void SetOwner(const TCAD_Entity* Value) { FOwner = Value; }

private:
    void MarkChanged();

    TCAD_BlockList* FParentBlockList;
    QString FHandle;
    std::uint8_t FBlockFlag = 0;
    QString FDescription;
    QString FBlockName;
    QString FLayerName;
    TPoint3D FBasePoint;
    std::unique_ptr<TCAD_EntityList> FEntityList;
    QString FXRefPath;
    Matrix FTransMatrix = IdentityMatrix;
    const TCAD_Entity* FOwner = nullptr;
};

class TCAD_BlockList
{
public:
    explicit TCAD_BlockList(TCAD_Document* Document_);
    ~TCAD_BlockList();
    TCAD_BlockList(const TCAD_BlockList&) = delete;
    TCAD_BlockList& operator=(const TCAD_BlockList&) = delete;

    TCAD_Document* Document() const { return FDocument; }
    int Count() const { return static_cast<int>(FBlocks.size()); }
    // nullptr outside 0 .. Count - 1.
    TCAD_Block* GetItem(int Index) const;
    // A structural change: the references look their block up again.
    std::uint32_t Generation() const { return FGeneration; }

    TCAD_Block* NewItem();
    TCAD_Block* AddBlock(std::unique_ptr<TCAD_Block> NewBlock);
    // Take the block out and hand it to the caller; nullptr when it is not in the table.
    std::unique_ptr<TCAD_Block> Remove(const TCAD_Block* aBlock);
    std::unique_ptr<TCAD_Block> Delete(int Index);
    void Clear();

    // Exact name.
    TCAD_Block* GetBlockByName(const QString& Block_Name) const;
    // Handle compared ignoring case.
    TCAD_Block* GetBlockByHandle(const QString& BlockHandle) const;
    // Handle compared exactly.
    QString GetBlockNameByHandle(const QString& ABlockHandle) const;
    // "D" and the smallest number >= 1 that names no block.
    QString GetUniqueName() const;
    bool IsLayerUsed(std::int32_t LayerID_) const;
    // A text of a block names the style (exact comparison).
    bool IsStyleUsed(const QString& Stylename_) const;
    // A dimension or leader of a block refers to the dimension style (exact comparison).
    bool IsDimStyleUsed(const QString& StyleHandle_) const;
    // New blocks of the source's names with copies of their entities.
    void AddRange(const TCAD_BlockList& aSource);
    // The "blocklist" element: the bookkeeping values, then one "block" per block.
    bool SaveToXML(QDomElement aParentNode, const QString& aName);
    // Empties the table first; false for a null node or another element, or when a block fails.
    bool LoadFromXML(const QDomElement& aBlockListNode);
    // A new block read from the element; nullptr (and no block added) when reading fails.
    TCAD_Block* NewItemFromXML(const QDomElement& aBlockNode);
    // nullptr when the file does not exist; raises EXMLError for a file that is no XML.
    TCAD_Block* NewItemFromXMLFile(const QString& aFileName);
    void SetCapacity(int Value);
    int Capacity() const { return static_cast<int>(FBlocks.capacity()); }

    // Bookkeeping of the object-list library.
    UniObject::TDateTime LastUpdate = UniObject::DefaultLastUpdate;
    std::int16_t UpdateNr = 0;
    TServerInfo Serverinfo = siNone;
    std::int32_t SecurityValue = 0;
    std::int32_t SortOrder = 0;
    std::int32_t UniObjectID = -4;
    bool GetStatus_Changed() const { return (FStatusDef >> 3) & 1u; }
    void SetStatus_Changed(bool Value);
    bool GetStatus_Deleted() const { return (FStatusDef >> 4) & 1u; }
    void SetStatus_Deleted(bool Value);
    bool GetChanged() const { return (FCustomStatus & 8) != 0; }
    void SetChanged(bool Value) { FCustomStatus = Value ? (FCustomStatus | 8) : (FCustomStatus & ~8); }

private:
    void StructureChanged();

    std::vector<std::unique_ptr<TCAD_Block>> FBlocks;
    TCAD_Document* FDocument;
    std::uint8_t FStatusDef = 0;
    std::int32_t FCustomStatus = 8;
    std::uint32_t FGeneration = 0;
};
