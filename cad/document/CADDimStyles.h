#pragma once

// The dimension-style table of a CAD document: named records of the DXF dimension variables.
// Dimensions refer to a style by its handle. The table is stored as an object list, written into
// a memory stream as a sized stream.

#include "CADDimStyleVariables.h"
#include "UniDateTime.h"
#include "UniTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TCAD_Document;
class TCAD_DimStyleList;
class TMemoryStream;
class TUniversalList;
class TUniversalObject;

class TCAD_DimStyle
{
public:
    // With a table: a free ID and a handle from the document; without: ID -1, no handle.
    TCAD_DimStyle(const QString& DimStyleName, TCAD_DimStyleList* DimStylelist_);

    // The values of a new style; name, handle, ID and flags stay.
    void FillWithDefault();
    // Copies the variables, the handle and the name; not ID, flags or table.
    void assign(const TCAD_DimStyle& source);
    // "Standard" always; another style when a dimension of the document uses its handle.
    bool IsDimStyleUsed() const;

    void SaveTo_UniObject(TUniversalObject& Uniobject) const;
    // Missing properties read as 0, 0.0 or "".
    void LoadFrom_UniObject(const TUniversalObject& Uniobject);
    // An estimate of the stored size.
    int GetSavesize() const;

    // Setters store a different value and mark the owning table changed.
    const QString& GetDimStyle_Name() const { return FDimStyle_Name; }
    void SetDimStyle_Name(const QString& Value) { SetValue(FDimStyle_Name, Value); }
    const QString& GetDimStyle_Handle() const { return FDimStyle_Handle; }
    void SetDimStyle_Handle(const QString& Value) { SetValue(FDimStyle_Handle, Value); }
    std::int32_t GetDimStyle_ID() const { return FDimStyle_ID; }
    void SetDimStyle_ID(std::int32_t Value) { SetValue(FDimStyle_ID, Value); }
    std::int16_t GetDimStyleflag() const { return FDimStyleflag; }
    void SetDimStyleflag(std::int16_t Value) { SetValue(FDimStyleflag, Value); }
    TCAD_DimStyleList* GetParentDimstylelist() const { return FParentDimstylelist; }
    void SetParentDimstylelist(TCAD_DimStyleList* Value) { FParentDimstylelist = Value; }

#define CAD_DIMSTYLE_ACCESSORS(name, type)                                                                   \
    type Get##name() const                                                                                   \
    {                                                                                                        \
        return F##name;                                                                                      \
    }                                                                                                        \
    void Set##name(const type& Value)                                                                        \
    {                                                                                                        \
        SetValue(F##name, Value);                                                                            \
    }
#define CAD_DIMSTYLE_I(name, id, value) CAD_DIMSTYLE_ACCESSORS(name, std::int16_t)
#define CAD_DIMSTYLE_D(name, id, value) CAD_DIMSTYLE_ACCESSORS(name, double)
#define CAD_DIMSTYLE_S(name, id, value) CAD_DIMSTYLE_ACCESSORS(name, QString)
#define CAD_DIMSTYLE_U(name, id) CAD_DIMSTYLE_ACCESSORS(name, std::int16_t)
    CAD_DIMSTYLE_VARIABLES(CAD_DIMSTYLE_I, CAD_DIMSTYLE_D, CAD_DIMSTYLE_S, CAD_DIMSTYLE_U)
#undef CAD_DIMSTYLE_I
#undef CAD_DIMSTYLE_D
#undef CAD_DIMSTYLE_S
#undef CAD_DIMSTYLE_U
#undef CAD_DIMSTYLE_ACCESSORS

private:
    template <class T> void SetValue(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        MarkChanged();
    }
    void MarkChanged();

    QString FDimStyle_Name;
    QString FDimStyle_Handle;
    std::int32_t FDimStyle_ID = -1;
    std::int16_t FDimStyleflag = 0;
#define CAD_DIMSTYLE_I(name, id, value) std::int16_t F##name = 0;
#define CAD_DIMSTYLE_D(name, id, value) double F##name = 0.0;
#define CAD_DIMSTYLE_S(name, id, value) QString F##name;
#define CAD_DIMSTYLE_U(name, id) std::int16_t F##name = 0;
    CAD_DIMSTYLE_VARIABLES(CAD_DIMSTYLE_I, CAD_DIMSTYLE_D, CAD_DIMSTYLE_S, CAD_DIMSTYLE_U)
#undef CAD_DIMSTYLE_I
#undef CAD_DIMSTYLE_D
#undef CAD_DIMSTYLE_S
#undef CAD_DIMSTYLE_U
    TCAD_DimStyleList* FParentDimstylelist;
};

class TCAD_DimStyleList
{
public:
    // Report codes sent to the document's main handle.
    static constexpr int ErrIndex = 4;
    static constexpr int ErrLoadStream = 402;
    static constexpr int ErrDeleteRefused = 703;
    static constexpr int ErrNewFromTravik = 1211;
    static constexpr int ErrUpdateWithTravik = 1302;

    explicit TCAD_DimStyleList(TCAD_Document* Document);
    ~TCAD_DimStyleList();
    TCAD_DimStyleList(const TCAD_DimStyleList&) = delete;
    TCAD_DimStyleList& operator=(const TCAD_DimStyleList&) = delete;

    int Count() const { return static_cast<int>(FDimStyles.size()); }
    TCAD_Document* Document() const { return FDoc; }
    // The style at Index; nullptr after reporting code 4.
    TCAD_DimStyle* GetItem(int Index) const;

    // With CreateStandardStyle a style "Standard" becomes the document's current dimension style;
    // without, the document has none.
    void Clear(bool CreateStandardStyle);
    // The index of the new style, -1 when the name is taken.
    int NewDimStyle(const QString& DimStyle_Name);
    TCAD_DimStyle* NewDimStyleEx(const QString& DimStyle_Name);
    int Create_Or_Find_DimStyle(const QString& DimStyleName);
    // A new style with DimStyle's name and values (its own fresh ID); -1 when the name is taken.
    int Add(const TCAD_DimStyle& DimStyle);
    // Copies the styles and the bookkeeping; the table stays with its own document.
    void Assign(const TCAD_DimStyleList& Source);
    // Refuses an index outside the table (code 4), "Standard" and the current style (code 703).
    bool Delete(int Index);
    int Remove(const QString& DimStyle_Name);
    void Rename(TCAD_DimStyle& DimStyle, const QString& New_Name);

    // The first match, names and handles compared in upper case (a to z); -1 when none.
    int IndexOfName(const QString& DimStyleName) const;
    int IndexOfHandle(const QString& DimStyle_Handle) const;
    int IndexOfID(std::int32_t DimStyleID) const;
    TCAD_DimStyle* GetDimStyle(const QString& DimStyleName) const { return GetDimStyle_ByName(DimStyleName); }
    TCAD_DimStyle* GetDimStyle_ByName(const QString& DimStyleName) const;
    TCAD_DimStyle* GetDimStyle_ByHandle(const QString& DimStyle_Handle) const;
    TCAD_DimStyle* GetDimStyle_ByID(std::int32_t aID) const;
    QString GetDimStyleNameByHandle(const QString& DimStyle_Handle) const;
    QString GetDimStyleNameByID(std::int32_t aID) const;
    QString GetDimStyleHandleByName(const QString& DimStyleName) const;
    std::int32_t GetLocalFree_DimStyleID() const;

    // One object per style, in table order.
    void SaveTo_Travik(TUniversalList& Travik) const;
    // Fresh local IDs and flags 0; a repeated name is dropped.
    void LoadFrom_Travik(const TUniversalList& Travik);
    // Writes the table's object-list image as a sized stream at the stream's position.
    void SaveTo_MemoryStream(TMemoryStream& mStream) const;
    // Reads a sized stream at the position; the first style becomes current. A damaged stream
    // reports code 402 and leaves only "Standard", current: never a half-read table.
    void LoadFrom_MemoryStream(TMemoryStream& mStream);
    // The table from its object in a document package (stream property 16).
    void NewFromTravik(const TUniversalObject& aObject);
    void UpdateWithTravik(const TUniversalObject& aObject);

    // Bookkeeping of the object-list header.
    std::int32_t UniObjectID = -10;
    UniObject::TDateTime LastUpdate = UniObject::DefaultLastUpdate;
    std::int16_t UpdateNr = 0;
    TServerInfo Serverinfo = siNone;
    std::int32_t SecurityValue = 0;
    std::int32_t SortOrder = 0;
    std::int16_t DimStylelistflag = 0;
    std::uint8_t Priority = 0;

    bool GetStatus_Changed() const { return (FStatusDef >> 3) & 1u; }
    void SetStatus_Changed(bool Value) { SetStatusBit(FStatusDef, 3, Value); }
    bool GetStatus_Deleted() const { return (FStatusDef >> 4) & 1u; }
    void SetStatus_Deleted(bool Value) { SetStatusBit(FStatusDef, 4, Value); }
    bool GetChanged() const { return (FCustomStatus >> 3) & 1u; }
    // Also sets Status_Changed when true.
    void SetChanged(bool Value);

private:
    static void SetStatusBit(std::uint8_t& Word, int Bit, bool Value);
    TCAD_DimStyle* At(int Index) const
    {
        return Index < 0 ? nullptr : FDimStyles[static_cast<std::size_t>(Index)].get();
    }
    void ReportError(int Code, std::int32_t Index, const QString& Text, bool Post) const;
    void ReadTableObject(const TUniversalObject& aObject, int MissingStreamCode);

    std::vector<std::unique_ptr<TCAD_DimStyle>> FDimStyles;
    TCAD_Document* FDoc;
    std::uint8_t FStatusDef = 0;
    std::uint8_t FCustomStatus = 8;
};
