/*
 * Stores the layouts of a CAD document and writes a single layout to a stream. The list owns its
 * layouts and hooks itself into each one's OnChange when it is added, so a change signalled by a
 * layout reaches whoever listens to the list. Names are compared without regard to case and
 * handles exactly, and the first match wins in both searches. Copying a list rebuilds it through
 * the same path that creates new layouts, so the copies belong to the target's document.
 */
#include "CADLayout.h"

#include "CADDocument.h"
#include "StreamText.h"

// ---------------------------------------------------------------------------------------------
// TCAD_Layout

TCAD_Layout::TCAD_Layout(TCAD_Document* ADocument)
    : FDocument(ADocument)
{}

void TCAD_Layout::assign(const TCAD_Layout& Source)
{
    FElev = Source.FElev;
    FFlag = Source.FFlag;
    FUCSOrthoViewType = Source.FUCSOrthoViewType;
    FTabOrder = Source.FTabOrder;
    FName = Source.FName;
    FLimMin = Source.FLimMin;
    FLimMax = Source.FLimMax;
    FExtMin = Source.FExtMin;
    FInsPt = Source.FInsPt;
    FExtMax = Source.FExtMax;
    FUCSOrg = Source.FUCSOrg;
    FUCSXDir = Source.FUCSXDir;
    FUCSYDir = Source.FUCSYDir;
    FUCSObjHandle = Source.FUCSObjHandle;
    FPaperSpaceBlockHandle = Source.FPaperSpaceBlockHandle;
    FBaseUCSObjHandle = Source.FBaseUCSObjHandle;
    FLastActiveVPort = Source.FLastActiveVPort;
    FLayoutHandle = Source.FLayoutHandle;
    // Comes after the last field, so that anything reacting to the change finds the complete copy.
    Changed();
}

bool TCAD_Layout::IsLayoutUsed() const
{
    return FDocument && FDocument->IsLayoutHandleUsed(FLayoutHandle);
}

int TCAD_Layout::GetSaveSize() const
{
    return 190
           + static_cast<int>(FName.size() + FUCSObjHandle.size() + FPaperSpaceBlockHandle.size()
                              + FBaseUCSObjHandle.size() + FLastActiveVPort.size() + FLayoutHandle.size());
}

// The order of the writes is the stream format, so a reader has to take the fields in the same
// order. SaveToVersion affects just the strings; the numbers are written alike for every version.
void TCAD_Layout::SaveTo_MemoryStream(TMemoryStream& mStream, int SaveToVersion)
{
    if (OnBeforeSaveToStream)
        OnBeforeSaveToStream(this);
    const auto point2 = [&](const TPoint2D& p) {
        mStream.WriteDouble(p.x);
        mStream.WriteDouble(p.y);
    };
    const auto point3 = [&](const TPoint3D& p) {
        mStream.WriteDouble(p.x);
        mStream.WriteDouble(p.y);
        mStream.WriteDouble(p.z);
    };
    mStream.WriteByte(StreamMarker);
    mStream.WriteDouble(FElev);
    mStream.WriteInt16(FFlag);
    mStream.WriteInt16(FUCSOrthoViewType);
    mStream.WriteInt16(FTabOrder);
    point2(FLimMin);
    point2(FLimMax);
    for (const TPoint3D& p : {FExtMin, FInsPt, FExtMax, FUCSOrg, FUCSXDir, FUCSYDir})
        point3(p);
    for (const QString& text :
         {FUCSObjHandle, FPaperSpaceBlockHandle, FBaseUCSObjHandle, FLastActiveVPort, FLayoutHandle, FName})
        UniObject::WriteStringToStream(mStream, text, SaveToVersion);
    if (OnAfterSaveToStream)
        OnAfterSaveToStream(this);
}

// ---------------------------------------------------------------------------------------------
// TCAD_LayoutList

TCAD_LayoutList::TCAD_LayoutList(TCAD_Document* ADocument)
    : FDocument(ADocument)
{}

TCAD_LayoutList::~TCAD_LayoutList() = default;

TCAD_Layout* TCAD_LayoutList::GetItem(int Index) const
{
    return Index >= 0 && Index < Count() ? FList[static_cast<std::size_t>(Index)].get() : nullptr;
}

int TCAD_LayoutList::Add(std::unique_ptr<TCAD_Layout> Layout)
{
    if (!Layout)
        return -1;
    // The lambda looks up the list's OnChange at the time of the call, so a handler set later is
    // still reached. It replaces any handler the layout had and holds this, so the list must stay
    // at its address while it owns layouts.
    Layout->OnChange = [this](TObject* Sender) {
        if (OnChange)
            OnChange(Sender);
    };
    FList.push_back(std::move(Layout));
    return Count() - 1;
}

TCAD_Layout* TCAD_LayoutList::NewItem(const QString& LayoutName)
{
    auto layout = std::make_unique<TCAD_Layout>(FDocument);
    layout->SetName(LayoutName);
    return GetItem(Add(std::move(layout)));
}

int TCAD_LayoutList::Create_Or_Find_Layout(const QString& LayoutName)
{
    const int index = IndexOfName(LayoutName);
    if (index >= 0)
        return index;
    NewItem(LayoutName);
    return Count() - 1;
}

int TCAD_LayoutList::IndexOfName(const QString& LayoutName) const
{
    for (int i = 0; i < Count(); ++i) {
        if (QString::localeAwareCompare(FList[static_cast<std::size_t>(i)]->GetName().toLower(),
                                        LayoutName.toLower())
            == 0)
            return i;
    }
    return -1;
}

int TCAD_LayoutList::IndexOfHandle(const QString& LayoutHandle) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FList[static_cast<std::size_t>(i)]->GetLayoutHandle() == LayoutHandle)
            return i;
    }
    return -1;
}

bool TCAD_LayoutList::Delete(int Index)
{
    // An index outside the list is ignored; Remove relies on this when the name was not found and
    // passes -1.
    if (Index >= 0 && Index < Count())
        FList.erase(FList.begin() + Index);
    return false;
}

int TCAD_LayoutList::Remove(const QString& LayoutName)
{
    const int index = IndexOfName(LayoutName);
    Delete(index);
    return index;
}

void TCAD_LayoutList::Clear()
{
    while (!FList.empty())
        FList.pop_back();
    // Signalled once, with the list as Sender, when no layout is left; an already empty list
    // signals too.
    if (OnChange)
        OnChange(this);
}

void TCAD_LayoutList::Assign(const TCAD_LayoutList& LayoutList)
{
    // Clear would otherwise empty the very list that is to be copied.
    if (&LayoutList == this)
        return;
    Clear();
    for (const auto& source : LayoutList.FList)
        NewItem(source->GetName())->assign(*source);
    // Set after Clear, so a handler it calls still sees the previous values.
    UniObjectID = LayoutList.UniObjectID;
    LastUpdate = LayoutList.LastUpdate;
    UpdateNr = LayoutList.UpdateNr;
    Serverinfo = LayoutList.Serverinfo;
    SecurityValue = LayoutList.SecurityValue;
    SortOrder = LayoutList.SortOrder;
    FStatusDef = LayoutList.FStatusDef;
}

int TCAD_LayoutList::Savesize() const
{
    // Two layouts whose texts hold 10 and 20 characters give 2 + 200 + 210 = 412.
    int size = 2;
    for (const auto& layout : FList)
        size += layout->GetSaveSize();
    return size;
}
