#pragma once

// The linetype table of a CAD document: dash patterns, optionally with texts along the dashes.
// Entities store a linetype's ID.

#include "GLColorTypes.h"
#include "NumberLists.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TCAD_Document;
class TCAD_LTypeList;

// One complex element of a pattern; the fields are named after their DXF group codes.
struct TComplexLineType
{
    // 1 = absolute rotation, 2 = the element is a text.
    std::uint8_t Flag74 = 0;
    // Scale of the text against its style's height.
    double Flag46 = 0.0;
    // Offset of the text from its anchor, in pattern units.
    double Flag45 = 0.0;
    double Flag44 = 0.0;
    // Rotation in degrees.
    double Flag50 = 0.0;
    std::int32_t Flag75 = 0;
    // Handle of the text's style.
    QString Flag340;
    QString Flag9;

    void Assign(const TComplexLineType& Source) { *this = Source; }
    void Clear() { *this = TComplexLineType{}; }
};

class TComplexLineTypeList
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // The element at Index; EListError outside the list.
    TComplexLineType* GetItem(int Index) const;
    int Add(std::unique_ptr<TComplexLineType> Item);
    TComplexLineType* NewItem();
    void Delete(int Index);
    int Remove(const TComplexLineType* Item);
    int IndexOf(const TComplexLineType* Item) const;
    void Clear() { FItems.clear(); }
    // New elements with the source's values.
    void Assign(const TComplexLineTypeList& Source);

private:
    std::vector<std::unique_ptr<TComplexLineType>> FItems;
};

// The pattern of a linetype. The complex elements and dash items each hold at least Flag73
// entries; element i belongs to dash i. Without dash items the line is solid.
class TLinestyle
{
public:
    TComplexLineTypeList& complexelement() { return FComplexElement; }
    const TComplexLineTypeList& complexelement() const { return FComplexElement; }
    void SetComplexelement(const TComplexLineTypeList& Value) { FComplexElement.Assign(Value); }
    // Positive: a dash of that length; 0: a dot; negative: a gap.
    TDoubleList& dashlength() { return FDashLength; }
    const TDoubleList& dashlength() const { return FDashLength; }
    void SetDashlength(const TDoubleList& Value) { FDashLength.Assign(&Value); }

    void Assign(const TLinestyle& Source);

    std::uint8_t Flag73 = 0;
    double GlobalScale = 0.0;
    double PatternLength = 0.0;
    TColor Color = 0;

private:
    TComplexLineTypeList FComplexElement;
    TDoubleList FDashLength;
};

class TCAD_LType
{
public:
    TCAD_LType(const QString& LTypeName, TCAD_LTypeList* Parent_);

    // Copies everything but the owning table.
    void assign(const TCAD_LType& source);
    // The standard linetypes made here (no handle, ID below 5) count as used; others when the
    // document's tree draws with them.
    bool IsLTypeUsed() const;
    TCAD_LTypeList* Owner() const { return FOwner; }

    QString Name;
    std::int32_t ID = 0;
    std::uint8_t Flag70 = 0;
    std::uint8_t Flag72 = 0;
    QString Description;
    TLinestyle Linestyle;
    QString Handle;

private:
    TCAD_LTypeList* FOwner;
};

class TCAD_LTypeList
{
public:
    explicit TCAD_LTypeList(TCAD_Document* Document);
    ~TCAD_LTypeList();
    TCAD_LTypeList(const TCAD_LTypeList&) = delete;
    TCAD_LTypeList& operator=(const TCAD_LTypeList&) = delete;

    TCAD_Document* Document() const { return FDocument; }
    std::int32_t UniObjectID() const { return FUniObjectID; }
    int Count() const { return static_cast<int>(FLTypes.size()); }
    // The linetype at Index; EListError outside the table.
    TCAD_LType* GetItem(int Index) const;

    // With CreateStandard the five standard linetypes are made and "Continuous" becomes the
    // document's current linetype; without, the document has none.
    void Clear(bool CreateStandard);
    int Add(std::unique_ptr<TCAD_LType> LType);
    TCAD_LType* NewLType(const QString& LType_Name);
    // Refuses (warning, false) "Continuous" and the current linetype; EListError outside the table.
    bool Delete(int Index);

    // The index of the last match; -1 when none.
    int IndexOfName(const QString& LTypeName) const;
    int IndexOfHandle(const QString& LTypeHandle) const;
    int IndexOfID(std::int32_t LTypeID) const;
    TCAD_LType* GetLType_ByHandle(const QString& LType_Handle_) const;
    TCAD_LType* GetLType_ByID(std::int32_t LType_ID_) const;
    TCAD_LType* GetLType_ByName(const QString& Name) const;
    std::int32_t GetLocalFree_LTypeID() const;

private:
    void CreateStandardLTypes();
    TCAD_LType* At(int Index) const
    {
        return Index < 0 ? nullptr : FLTypes[static_cast<std::size_t>(Index)].get();
    }

    std::vector<std::unique_ptr<TCAD_LType>> FLTypes;
    TCAD_Document* FDocument;
    std::int32_t FUniObjectID = -3;
};
