#pragma once

// The spaces a document draws into: the model space, which holds the drawing, and paper spaces,
// sheets with their own entity list and transformation. A model space has a binary stream form.

#include "CADEntityList.h"
#include "MemoryStream.h"
#include "UniDateTime.h"
#include "UniTypes.h"

#include <QString>

#include <memory>
#include <vector>

// What the two kinds of space share: names, handles, flags and their setters.
class TCAD_Space : public TObject
{
public:
    const QString& GetName() const { return FName; }
    void SetName(const QString& Value);
    const QString& GetHandle() const { return FHandle; }
    void SetHandle(const QString& Value);
    std::uint8_t GetFlag() const { return FFlag; }
    void SetFlag(std::uint8_t Value);
    const QString& GetXRefPath() const { return FXRefPath; }
    // Stored without a change notification.
    void SetXRefPath(const QString& Value) { FXRefPath = Value; }
    const TPoint3D& GetBasePoint() const { return FBasePoint; }
    void SetBasePoint(const TPoint3D& Value);
    const QString& GetDescription() const { return FDescription; }
    // The same text in another case is no change.
    void SetDescription(const QString& Value);
    const QString& GetLayoutObjHandle() const { return FLayoutObjHandle; }
    // Always stored and notified.
    void SetLayoutObjHandle(const QString& Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnAfterSaveToStream;
    TNotifyEvent OnAfterLoadFromStream;
    TNotifyEvent OnBeforeSaveToStream;
    TNotifyEvent OnBeforeLoadFromStream;

protected:
    // Name, handle, flag, reference path, description and layout handle.
    void AssignCommon(const TCAD_Space& Source);
    void Changed()
    {
        if (OnChange)
            OnChange(this);
    }

private:
    QString FName;
    QString FHandle;
    std::uint8_t FFlag = 0;
    QString FXRefPath;
    TPoint3D FBasePoint;
    QString FDescription;
    QString FLayoutObjHandle;
};

class TCAD_ModelSpace : public TCAD_Space
{
public:
    static constexpr std::uint8_t StreamMarker = 108;

    explicit TCAD_ModelSpace(TCAD_Document* ADocument)
        : FDocument(ADocument)
    {}
    // Not the base point.
    void assign(const TCAD_ModelSpace& Source);
    void SaveTo_MemoryStream(TMemoryStream& mStream, int SaveToVersion);
    // The fields after the marker, which the caller has read; a stream that ends early raises
    // EStreamError and leaves the fields read so far.
    void LoadFrom_MemoryStream(TMemoryStream& mStream, int Stream_Version);

private:
    TCAD_Document* FDocument;
};

class TCAD_PaperSpace : public TCAD_Space
{
public:
    explicit TCAD_PaperSpace(TCAD_Document* ADocument);
    ~TCAD_PaperSpace() override;

    TCAD_EntityList& EntityList() const { return *FEntityList; }
    // The space's entities become copies of the given list's.
    void SetEntityList(const TCAD_EntityList* Value);
    // The sheet's transformation: y and z mirrored.
    const Matrix& OCS() const { return FMatrix; }
    void SetOCS(const Matrix& Value) { FMatrix = Value; }
    void assign(const TCAD_PaperSpace& Source);
    TCAD_Entity* GetEntityByHandle(const QString& Handle) const
    {
        return FEntityList->GetEntityByHandle(Handle);
    }
    bool max_min_extents(TPoint3D& emax, TPoint3D& emin) { return FEntityList->max_min_extents(emax, emin); }

private:
    std::unique_ptr<TCAD_EntityList> FEntityList;
    Matrix FMatrix;
};

// The spaces of one kind; names compare ignoring case, handles exactly.
template <class Space> class TCAD_SpaceList : public TObject
{
public:
    int Count() const { return static_cast<int>(FList.size()); }
    Space* GetItem(int Index) const
    {
        return Index >= 0 && Index < Count() ? FList[static_cast<std::size_t>(Index)].get() : nullptr;
    }
    int IndexOfName(const QString& Name) const;
    int IndexOfHandle(const QString& Handle) const;
    Space* GetSpace(const QString& Name) const { return GetItem(IndexOfName(Name)); }
    Space* GetSpace_ByHandle(const QString& Handle) const { return GetItem(IndexOfHandle(Handle)); }

    std::int32_t UniObjectID;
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

protected:
    TCAD_SpaceList(TCAD_Document* ADocument, std::int32_t ID)
        : UniObjectID(ID)
        , FDocument(ADocument)
    {}
    Space* Append(std::unique_ptr<Space> NewSpace);
    void FreeAll()
    {
        while (!FList.empty())
            FList.pop_back();
    }
    void Changed()
    {
        if (OnChange)
            OnChange(this);
    }
    void AssignScalars(const TCAD_SpaceList& Source);

    std::vector<std::unique_ptr<Space>> FList;
    TCAD_Document* FDocument;
    std::uint8_t FStatusDef = 0;
};

// Holds exactly one model space, "Modellbereich".
class TCAD_ModelSpaceList : public TCAD_SpaceList<TCAD_ModelSpace>
{
public:
    explicit TCAD_ModelSpaceList(TCAD_Document* ADocument);
    void Clear();
    void CreateStandardModelSpace();
    void Assign(const TCAD_ModelSpaceList& Source);
};

class TCAD_PaperSpaceList : public TCAD_SpaceList<TCAD_PaperSpace>
{
public:
    explicit TCAD_PaperSpaceList(TCAD_Document* ADocument);
    void Clear();
    TCAD_PaperSpace* NewPaperSpace(const QString& PaperSpaceName);
    int Add(std::unique_ptr<TCAD_PaperSpace> PaperSpace);
    int Create_Or_Find_PaperSpace(const QString& PaperSpaceName);
    void Delete(int Index);
    int Remove(const QString& PaperSpaceName);
    TCAD_Entity* GetEntityByHandle(const QString& Handle) const;
    void Assign(const TCAD_PaperSpaceList& Source);
};
