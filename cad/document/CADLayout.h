#pragma once

// Layouts: the settings of the paper sheets of a drawing (name, tab order, limits, extents,
// insertion base, elevation, user coordinate system and the handles that tie a sheet to its paper
// space, block and last viewport), with a binary writer.

#include "CADTypes.h"
#include "MemoryStream.h"
#include "ObjectBase.h"
#include "UniDateTime.h"
#include "UniTypes.h"

#include <QString>

#include <memory>
#include <vector>

class TCAD_Document;

class TCAD_Layout : public TObject
{
public:
    // The marker byte of the stored form; its fixed part is FixedSaveSize bytes.
    static constexpr std::uint8_t StreamMarker = 105;
    static constexpr int FixedSaveSize = 191;

    explicit TCAD_Layout(TCAD_Document* ADocument);

    // Every setter raises OnChange.
#define CAD_LAYOUT_PROPERTY(type, name)                                                                      \
    const type& Get##name() const                                                                            \
    {                                                                                                        \
        return F##name;                                                                                      \
    }                                                                                                        \
    void Set##name(const type& Value)                                                                        \
    {                                                                                                        \
        F##name = Value;                                                                                     \
        Changed();                                                                                           \
    }
    // clang-format off
    CAD_LAYOUT_PROPERTY(double, Elev)
    CAD_LAYOUT_PROPERTY(std::int16_t, Flag)
    CAD_LAYOUT_PROPERTY(std::int16_t, UCSOrthoViewType)
    CAD_LAYOUT_PROPERTY(std::int16_t, TabOrder)
    CAD_LAYOUT_PROPERTY(QString, Name)
    CAD_LAYOUT_PROPERTY(TPoint2D, LimMin)
    CAD_LAYOUT_PROPERTY(TPoint2D, LimMax)
    CAD_LAYOUT_PROPERTY(TPoint3D, ExtMin)
    CAD_LAYOUT_PROPERTY(TPoint3D, InsPt)
    CAD_LAYOUT_PROPERTY(TPoint3D, ExtMax)
    CAD_LAYOUT_PROPERTY(TPoint3D, UCSOrg)
    CAD_LAYOUT_PROPERTY(TPoint3D, UCSXDir)
    CAD_LAYOUT_PROPERTY(TPoint3D, UCSYDir)
    CAD_LAYOUT_PROPERTY(QString, UCSObjHandle)
    CAD_LAYOUT_PROPERTY(QString, PaperSpaceBlockHandle)
    CAD_LAYOUT_PROPERTY(QString, BaseUCSObjHandle)
    CAD_LAYOUT_PROPERTY(QString, LastActiveVPort)
    CAD_LAYOUT_PROPERTY(QString, LayoutHandle)
    // clang-format on
#undef CAD_LAYOUT_PROPERTY

    // Everything but the document and the events, then OnChange.
    void assign(const TCAD_Layout& Source);
    // A paper space of the document is tied to the layout's handle (ignoring case).
    bool IsLayoutUsed() const;
    // 190 plus the characters of the name and the five handles.
    int GetSaveSize() const;
    void SaveTo_MemoryStream(TMemoryStream& mStream, int SaveToVersion);

    TNotifyEvent OnChange;
    TNotifyEvent OnAfterSaveToStream;
    TNotifyEvent OnBeforeSaveToStream;

private:
    void Changed()
    {
        if (OnChange)
            OnChange(this);
    }

    double FElev = 0.0;
    std::int16_t FFlag = 0;
    std::int16_t FUCSOrthoViewType = 0;
    std::int16_t FTabOrder = 0;
    QString FName;
    TPoint2D FLimMin;
    TPoint2D FLimMax;
    TPoint3D FExtMin;
    TPoint3D FInsPt;
    TPoint3D FExtMax;
    TPoint3D FUCSOrg;
    TPoint3D FUCSXDir;
    TPoint3D FUCSYDir;
    QString FUCSObjHandle;
    QString FPaperSpaceBlockHandle;
    QString FBaseUCSObjHandle;
    QString FLastActiveVPort;
    QString FLayoutHandle;
    TCAD_Document* FDocument;
};

class TCAD_LayoutList : public TObject
{
public:
    explicit TCAD_LayoutList(TCAD_Document* ADocument);
    ~TCAD_LayoutList() override;
    TCAD_LayoutList(const TCAD_LayoutList&) = delete;
    TCAD_LayoutList& operator=(const TCAD_LayoutList&) = delete;

    int Count() const { return static_cast<int>(FList.size()); }
    // nullptr outside 0 .. Count - 1.
    TCAD_Layout* GetItem(int Index) const;
    // -1 for nullptr; the list takes the layout over and relays its changes.
    int Add(std::unique_ptr<TCAD_Layout> Layout);
    TCAD_Layout* NewItem(const QString& LayoutName);
    int Create_Or_Find_Layout(const QString& LayoutName);
    // Names ignoring case, handles exactly; -1 when none.
    int IndexOfName(const QString& LayoutName) const;
    int IndexOfHandle(const QString& LayoutHandle) const;
    TCAD_Layout* GetLayout(const QString& LayoutName) const { return GetItem(IndexOfName(LayoutName)); }
    TCAD_Layout* GetLayout_ByHandle(const QString& LayoutHandle) const
    {
        return GetItem(IndexOfHandle(LayoutHandle));
    }
    // Nothing for an index outside the list; always false.
    bool Delete(int Index);
    int Remove(const QString& LayoutName);
    void Clear();
    void Assign(const TCAD_LayoutList& LayoutList);
    // 2, plus the layouts' sizes.
    int Savesize() const;

    std::int32_t UniObjectID = -7;
    std::int32_t SecurityValue = 2147483647;
    std::int32_t SortOrder = 0;
    std::int16_t UpdateNr = 0;
    UniObject::TDateTime LastUpdate = UniObject::DefaultLastUpdate;
    TServerInfo Serverinfo = siNone;
    bool GetStatus_Changed() const { return (FStatusDef >> 3) & 1u; }
    void SetStatus_Changed(bool Value) { FStatusDef = Value ? (FStatusDef | 8u) : (FStatusDef & ~8u); }
    bool GetStatus_Deleted() const { return (FStatusDef >> 4) & 1u; }
    void SetStatus_Deleted(bool Value) { FStatusDef = Value ? (FStatusDef | 16u) : (FStatusDef & ~16u); }

    TNotifyEvent OnChange;

private:
    std::vector<std::unique_ptr<TCAD_Layout>> FList;
    TCAD_Document* FDocument;
    std::uint8_t FStatusDef = 0;
};
