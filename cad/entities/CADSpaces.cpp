/*
 * Keeps a document's model space and paper spaces: their fields, the model space's stream form and
 * the lists that own them. Setters announce changes through OnChange, and appending a space to a
 * list ties that event to the list's own OnChange. Copying a list first clears the target, which
 * frees its old spaces and makes pointers to them invalid, and then assigns space by space.
 */
#include "CADSpaces.h"

#include "CADLimits.h"
#include "StreamText.h"

namespace {
bool SameIgnoringCase(const QString& a, const QString& b)
{
    return QString::localeAwareCompare(a.toLower(), b.toLower()) == 0;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Spaces

void TCAD_Space::SetName(const QString& Value)
{
    if (Value == FName)
        return;
    FName = Value;
    Changed();
}

void TCAD_Space::SetHandle(const QString& Value)
{
    if (Value == FHandle)
        return;
    FHandle = Value;
    Changed();
}

void TCAD_Space::SetFlag(std::uint8_t Value)
{
    if (Value == FFlag)
        return;
    FFlag = Value;
    Changed();
}

void TCAD_Space::SetBasePoint(const TPoint3D& Value)
{
    if (TCAD_Entity::SamePoint(Value, FBasePoint))
        return;
    FBasePoint = Value;
    Changed();
}

void TCAD_Space::SetDescription(const QString& Value)
{
    // Setting "PLAN" over "Plan" returns here and keeps the old spelling.
    if (SameIgnoringCase(Value, FDescription))
        return;
    FDescription = Value;
    Changed();
}

void TCAD_Space::SetLayoutObjHandle(const QString& Value)
{
    FLayoutObjHandle = Value;
    Changed();
}

// Writes the fields directly, so nothing is notified until the caller calls Changed. The base
// point is left to the caller.
void TCAD_Space::AssignCommon(const TCAD_Space& Source)
{
    FName = Source.FName;
    FHandle = Source.FHandle;
    FFlag = Source.FFlag;
    FXRefPath = Source.FXRefPath;
    FDescription = Source.FDescription;
    FLayoutObjHandle = Source.FLayoutObjHandle;
}

void TCAD_ModelSpace::assign(const TCAD_ModelSpace& Source)
{
    AssignCommon(Source);
    Changed();
}

void TCAD_ModelSpace::SaveTo_MemoryStream(TMemoryStream& mStream, int SaveToVersion)
{
    if (OnBeforeSaveToStream)
        OnBeforeSaveToStream(this);
    // The order from here on is the format: LoadFrom_MemoryStream reads the same sequence after
    // the marker, so a change must be made in both.
    mStream.WriteByte(StreamMarker);
    UniObject::WriteStringToStream(mStream, GetName(), SaveToVersion);
    UniObject::WriteStringToStream(mStream, GetHandle(), SaveToVersion);
    UniObject::WriteStringToStream(mStream, GetLayoutObjHandle(), SaveToVersion);
    mStream.WriteByte(GetFlag());
    mStream.WriteDouble(GetBasePoint().x);
    mStream.WriteDouble(GetBasePoint().y);
    mStream.WriteDouble(GetBasePoint().z);
    UniObject::WriteStringToStream(mStream, GetDescription(), SaveToVersion);
    UniObject::WriteStringToStream(mStream, GetXRefPath(), SaveToVersion);
    if (OnAfterSaveToStream)
        OnAfterSaveToStream(this);
}

void TCAD_ModelSpace::LoadFrom_MemoryStream(TMemoryStream& mStream, int Stream_Version)
{
    if (OnBeforeLoadFromStream)
        OnBeforeLoadFromStream(this);
    // The change event stays quiet while the stored values come in.
    const TNotifyEvent onChange = std::exchange(OnChange, nullptr);
    try {
        SetName(UniObject::ReadString(mStream, Stream_Version));
        SetHandle(UniObject::ReadString(mStream, Stream_Version));
        SetLayoutObjHandle(UniObject::ReadString(mStream, Stream_Version));
        SetFlag(mStream.ReadByte());
        TPoint3D base;
        base.x = mStream.ReadDouble();
        base.y = mStream.ReadDouble();
        base.z = mStream.ReadDouble();
        SetBasePoint(base);
        SetDescription(UniObject::ReadString(mStream, Stream_Version));
        SetXRefPath(UniObject::ReadString(mStream, Stream_Version));
    } catch (...) {
        // The handler is put back on failure too; otherwise the space would stay cut off from its
        // list after a stream that ends early.
        OnChange = onChange;
        throw;
    }
    OnChange = onChange;
    if (OnAfterLoadFromStream)
        OnAfterLoadFromStream(this);
}

TCAD_PaperSpace::TCAD_PaperSpace(TCAD_Document* ADocument)
    : FEntityList(std::make_unique<TCAD_EntityList>(ADocument, eltStandard))
    , FMatrix(IdentityMatrix)
{
    // With these two signs the point (2, 3, 1) becomes (2, -3, -1).
    FMatrix.val[1][1] = -1.0;
    FMatrix.val[2][2] = -1.0;
}

TCAD_PaperSpace::~TCAD_PaperSpace() = default;

void TCAD_PaperSpace::SetEntityList(const TCAD_EntityList* Value)
{
    // Null leaves the entities as they are. The list object itself stays, so references from
    // EntityList() remain valid.
    if (Value)
        FEntityList->assign(Value);
}

void TCAD_PaperSpace::assign(const TCAD_PaperSpace& Source)
{
    AssignCommon(Source);
    // A differing base point notifies here already, before the entities have been copied.
    SetBasePoint(Source.GetBasePoint());
    FEntityList->assign(Source.FEntityList.get());
    Changed();
}

// ---------------------------------------------------------------------------------------------
// Lists

template <class Space> int TCAD_SpaceList<Space>::IndexOfName(const QString& Name) const
{
    // The first match wins, since nothing here keeps names unique. GetSpace relies on GetItem
    // turning the -1 for no match into nullptr.
    for (int i = 0; i < Count(); ++i) {
        if (SameIgnoringCase(FList[static_cast<std::size_t>(i)]->GetName(), Name))
            return i;
    }
    return -1;
}

template <class Space> int TCAD_SpaceList<Space>::IndexOfHandle(const QString& Handle) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FList[static_cast<std::size_t>(i)]->GetHandle() == Handle)
            return i;
    }
    return -1;
}

template <class Space> Space* TCAD_SpaceList<Space>::Append(std::unique_ptr<Space> NewSpace)
{
    // Replaces any handler the space had. The lambda keeps this list's address, so the list must
    // not move while it owns spaces. Appending itself announces nothing.
    NewSpace->OnChange = [this](TObject*) { Changed(); };
    FList.push_back(std::move(NewSpace));
    return FList.back().get();
}

template <class Space> void TCAD_SpaceList<Space>::AssignScalars(const TCAD_SpaceList& Source)
{
    UniObjectID = Source.UniObjectID;
    LastUpdate = Source.LastUpdate;
    UpdateNr = Source.UpdateNr;
    Serverinfo = Source.Serverinfo;
    SecurityValue = Source.SecurityValue;
    SortOrder = Source.SortOrder;
    FStatusDef = Source.FStatusDef;
}

// The template's bodies stand in this file, so each kind of space needs its instantiation here for
// other units to link.
template class TCAD_SpaceList<TCAD_ModelSpace>;
template class TCAD_SpaceList<TCAD_PaperSpace>;

TCAD_ModelSpaceList::TCAD_ModelSpaceList(TCAD_Document* ADocument)
    : TCAD_SpaceList(ADocument, -8)
{
    CreateStandardModelSpace();
}

void TCAD_ModelSpaceList::CreateStandardModelSpace()
{
    // A space already there is kept with its name; only its handle is reset.
    TCAD_ModelSpace* space = FList.empty() ? nullptr : FList.back().get();
    if (!space) {
        auto made = std::make_unique<TCAD_ModelSpace>(FDocument);
        made->SetName(CADLimits::ModelSpaceName);
        space = Append(std::move(made));
    }
    space->SetHandle(CADLimits::ModelSpaceName);
    Changed();
}

void TCAD_ModelSpaceList::Clear()
{
    FreeAll();
    CreateStandardModelSpace();
    Changed();
}

void TCAD_ModelSpaceList::Assign(const TCAD_ModelSpaceList& Source)
{
    // Without this, Clear would destroy the very spaces about to be copied.
    if (&Source == this)
        return;
    Clear();
    // Clear has left one standard space and the source holds one too, so back() is its
    // counterpart.
    for (const auto& space : Source.FList)
        FList.back()->assign(*space);
    AssignScalars(Source);
}

TCAD_PaperSpaceList::TCAD_PaperSpaceList(TCAD_Document* ADocument)
    : TCAD_SpaceList(ADocument, -6)
{}

void TCAD_PaperSpaceList::Clear()
{
    FreeAll();
    Changed();
}

// Does not look for the name first, so duplicates are possible, and sends no list change event.
// The list owns the space returned.
TCAD_PaperSpace* TCAD_PaperSpaceList::NewPaperSpace(const QString& PaperSpaceName)
{
    auto space = std::make_unique<TCAD_PaperSpace>(FDocument);
    space->SetName(PaperSpaceName);
    return Append(std::move(space));
}

int TCAD_PaperSpaceList::Add(std::unique_ptr<TCAD_PaperSpace> PaperSpace)
{
    if (!PaperSpace)
        return -1;
    Append(std::move(PaperSpace));
    Changed();
    return Count() - 1;
}

// Case is ignored: asking for "plan" finds "Plan". Only a newly made sheet notifies, through Add.
int TCAD_PaperSpaceList::Create_Or_Find_PaperSpace(const QString& PaperSpaceName)
{
    const int index = IndexOfName(PaperSpaceName);
    if (index >= 0)
        return index;
    auto space = std::make_unique<TCAD_PaperSpace>(FDocument);
    space->SetName(PaperSpaceName);
    return Add(std::move(space));
}

void TCAD_PaperSpaceList::Delete(int Index)
{
    // Frees the space and moves later ones down: deleting 1 of four turns 2 and 3 into 1 and 2. An
    // index out of range, such as the -1 Remove passes for an unknown name, is ignored.
    if (Index >= 0 && Index < Count())
        FList.erase(FList.begin() + Index);
}

int TCAD_PaperSpaceList::Remove(const QString& PaperSpaceName)
{
    const int index = IndexOfName(PaperSpaceName);
    Delete(index);
    return index;
}

TCAD_Entity* TCAD_PaperSpaceList::GetEntityByHandle(const QString& Handle) const
{
    for (const auto& space : FList) {
        if (TCAD_Entity* entity = space->GetEntityByHandle(Handle))
            return entity;
    }
    return nullptr;
}

void TCAD_PaperSpaceList::Assign(const TCAD_PaperSpaceList& Source)
{
    if (&Source == this)
        return;
    Clear();
    // The new space is already tied to the list, so its assign notifies through the list's
    // OnChange.
    for (const auto& space : Source.FList)
        NewPaperSpace(space->GetName())->assign(*space);
    AssignScalars(Source);
}
