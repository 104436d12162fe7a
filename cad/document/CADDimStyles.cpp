/*
 * Keeps the dimension styles of a document and moves them to and from storage. The field list in
 * CAD_DIMSTYLE_VARIABLES is expanded for defaults, copying, saving and loading, so these four stay
 * in step. The list owns its styles and the document points at a current one, which is why
 * clearing the table also resets that pointer. In storage a style becomes a TUniversalObject, the
 * objects a TUniversalList, and that list a sized stream held by a property of the table object.
 */
#include "CADDimStyles.h"

#include "CADDocument.h"
#include "CADMessages.h"
#include "CADTableSearch.h"
#include "MemoryStream.h"
#include "PropertyPicture.h"
#include "SizedStream.h"
#include "UniversalList.h"

// ---------------------------------------------------------------------------------------------
// TCAD_DimStyle

TCAD_DimStyle::TCAD_DimStyle(const QString& DimStyleName, TCAD_DimStyleList* DimStylelist_)
    : FDimStyle_Name(DimStyleName)
    , FDimStyle_ID(DimStylelist_ ? DimStylelist_->GetLocalFree_DimStyleID() : -1)
    , FParentDimstylelist(DimStylelist_)
{
    FillWithDefault();
    // Each style built for a list with a document calls IncHandseed, even the scratch one of
    // LoadFrom_Travik.
    if (DimStylelist_ && DimStylelist_->Document())
        FDimStyle_Handle = DimStylelist_->Document()->Globals->IncHandseed();
}

void TCAD_DimStyle::FillWithDefault()
{
#define CAD_DIMSTYLE_SET(name, id, value) Set##name(value);
#define CAD_DIMSTYLE_SET_TEXT(name, id, value) Set##name(QStringLiteral(value));
// U entries have no default and expand to nothing, so a second call leaves their present values
// alone.
#define CAD_DIMSTYLE_KEEP(name, id)
    CAD_DIMSTYLE_VARIABLES(CAD_DIMSTYLE_SET, CAD_DIMSTYLE_SET, CAD_DIMSTYLE_SET_TEXT, CAD_DIMSTYLE_KEEP)
#undef CAD_DIMSTYLE_SET
#undef CAD_DIMSTYLE_SET_TEXT
#undef CAD_DIMSTYLE_KEEP
}

// Name and handle are taken over, but the ID, the flag and the parent list stay. The ID was chosen
// as free in this style's own list, and copying it could produce a duplicate.
void TCAD_DimStyle::assign(const TCAD_DimStyle& source)
{
#define CAD_DIMSTYLE_COPY(name, id, ...) Set##name(source.F##name);
    CAD_DIMSTYLE_VARIABLES(CAD_DIMSTYLE_COPY, CAD_DIMSTYLE_COPY, CAD_DIMSTYLE_COPY, CAD_DIMSTYLE_COPY)
#undef CAD_DIMSTYLE_COPY
    SetDimStyle_Handle(source.FDimStyle_Handle);
    SetDimStyle_Name(source.FDimStyle_Name);
}

// Standard counts as used without asking the document, and this comparison is case-sensitive. Any
// other style without a list or document counts as unused.
bool TCAD_DimStyle::IsDimStyleUsed() const
{
    if (FDimStyle_Name == QLatin1String("Standard"))
        return true;
    const TCAD_Document* doc = FParentDimstylelist ? FParentDimstylelist->Document() : nullptr;
    return doc && doc->IsDimStyleHandleUsed(FDimStyle_Handle);
}

void TCAD_DimStyle::SaveTo_UniObject(TUniversalObject& Uniobject) const
{
#define CAD_DIMSTYLE_SAVE_I(name, id, ...) Uniobject.SetShortValue_SmallInt(id, F##name);
#define CAD_DIMSTYLE_SAVE_D(name, id, value) Uniobject.SetShortValue_Double(id, F##name);
#define CAD_DIMSTYLE_SAVE_S(name, id, value) Uniobject.SetShortValue_Text(id, F##name);
    CAD_DIMSTYLE_VARIABLES(CAD_DIMSTYLE_SAVE_I, CAD_DIMSTYLE_SAVE_D, CAD_DIMSTYLE_SAVE_S, CAD_DIMSTYLE_SAVE_I)
#undef CAD_DIMSTYLE_SAVE_I
#undef CAD_DIMSTYLE_SAVE_D
#undef CAD_DIMSTYLE_SAVE_S
    Uniobject.SetShortValue_Text(CADDimStyleIDs::Name, FDimStyle_Name);
    Uniobject.SetShortValue_Text(CADDimStyleIDs::Handle, FDimStyle_Handle);
    Uniobject.SetShortValue_LongInt(CADDimStyleIDs::ID, FDimStyle_ID);
    Uniobject.SetShortValue_SmallInt(CADDimStyleIDs::Flag, FDimStyleflag);
}

void TCAD_DimStyle::LoadFrom_UniObject(const TUniversalObject& Uniobject)
{
    // These locals are reused from field to field, so a read has to be followed at once by its
    // setter.
    std::int16_t small = 0;
    double real = 0.0;
    QString text;
    std::int32_t id = 0;
#define CAD_DIMSTYLE_LOAD_I(name, id, ...)                                                                   \
    Uniobject.GetShortValue_SmallInt(id, small);                                                             \
    Set##name(small);
#define CAD_DIMSTYLE_LOAD_D(name, id, value)                                                                 \
    Uniobject.GetShortValue_Double(id, real);                                                                \
    Set##name(real);
#define CAD_DIMSTYLE_LOAD_S(name, id, value)                                                                 \
    Uniobject.GetShortValue_Text(id, text);                                                                  \
    Set##name(text);
    CAD_DIMSTYLE_VARIABLES(CAD_DIMSTYLE_LOAD_I, CAD_DIMSTYLE_LOAD_D, CAD_DIMSTYLE_LOAD_S, CAD_DIMSTYLE_LOAD_I)
#undef CAD_DIMSTYLE_LOAD_I
#undef CAD_DIMSTYLE_LOAD_D
#undef CAD_DIMSTYLE_LOAD_S
    Uniobject.GetShortValue_Text(CADDimStyleIDs::Name, text);
    SetDimStyle_Name(text);
    Uniobject.GetShortValue_Text(CADDimStyleIDs::Handle, text);
    SetDimStyle_Handle(text);
    Uniobject.GetShortValue_LongInt(CADDimStyleIDs::ID, id);
    SetDimStyle_ID(id);
    Uniobject.GetShortValue_SmallInt(CADDimStyleIDs::Flag, small);
    SetDimStyleflag(small);
}

int TCAD_DimStyle::GetSavesize() const
{
    // This sum is not generated from the macro list; a new S variable has to be added by hand.
    // size() counts UTF-16 units, not bytes.
    const qsizetype texts = FDIMAPOST.size() + FDIMBLK.size() + FDIMBLK1.size() + FDIMBLK2.size()
                            + FDIMLDRBLK.size() + FDIMPOST.size() + FDIMTXSTY.size() + FDimStyle_Name.size()
                            + FDimStyle_Handle.size();
    return 232 + static_cast<int>(texts);
}

void TCAD_DimStyle::MarkChanged()
{
    if (FParentDimstylelist)
        FParentDimstylelist->SetChanged(true);
}

// ---------------------------------------------------------------------------------------------
// TCAD_DimStyleList

TCAD_DimStyleList::TCAD_DimStyleList(TCAD_Document* Document)
    : SecurityValue(Document ? Document->SecurityValue : 0)
    , FDoc(Document)
{
    // The new table is empty, so the document must not go on pointing at a style of an earlier
    // table.
    if (FDoc)
        FDoc->SetCurrentDimStyle(nullptr);
    SetChanged(true);
}

TCAD_DimStyleList::~TCAD_DimStyleList() = default;

void TCAD_DimStyleList::SetStatusBit(std::uint8_t& Word, int Bit, bool Value)
{
    // For bit 3 the mask is 8: 0x01 becomes 0x09 when set and 0x01 again when cleared. The
    // operands are promoted to int, hence the cast back.
    Word = static_cast<std::uint8_t>(Value ? (Word | (1u << Bit)) : (Word & ~(1u << Bit)));
}

void TCAD_DimStyleList::SetChanged(bool Value)
{
    SetStatusBit(FCustomStatus, 3, Value);
    // The link is one-way: clearing bit 3 leaves the status flag as it is.
    if (Value)
        SetStatus_Changed(true);
}

void TCAD_DimStyleList::ReportError(int Code, std::int32_t Index, const QString& Text, bool Post) const
{
    CADMessages::ReportError(FDoc ? FDoc->GetMainhandle() : nullptr, Code, {Index, Text}, Post);
}

TCAD_DimStyle* TCAD_DimStyleList::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count()) {
        ReportError(ErrIndex, Index, QStringLiteral("DimStylelist"), false);
        return nullptr;
    }
    return At(Index);
}

void TCAD_DimStyleList::Clear(bool CreateStandardStyle)
{
    // This destroys the styles, so pointers handed out earlier are invalid from here on. The
    // document's current style is replaced before the method returns, by the new Standard or by
    // null.
    FDimStyles.clear();
    TCAD_DimStyle* standard = CreateStandardStyle ? NewDimStyleEx(QStringLiteral("Standard")) : nullptr;
    if (FDoc)
        FDoc->SetCurrentDimStyle(standard);
    SetChanged(true);
}

int TCAD_DimStyleList::NewDimStyle(const QString& DimStyle_Name)
{
    if (IndexOfName(DimStyle_Name) >= 0)
        return -1;
    // The style is built before it enters the vector, so GetLocalFree_DimStyleID sees only the IDs
    // of the others.
    FDimStyles.push_back(std::make_unique<TCAD_DimStyle>(DimStyle_Name, this));
    SetChanged(true);
    return Count() - 1;
}

TCAD_DimStyle* TCAD_DimStyleList::NewDimStyleEx(const QString& DimStyle_Name)
{
    return At(NewDimStyle(DimStyle_Name));
}

int TCAD_DimStyleList::Create_Or_Find_DimStyle(const QString& DimStyleName)
{
    const int index = IndexOfName(DimStyleName);
    return index >= 0 ? index : NewDimStyle(DimStyleName);
}

// A name already in the table gives -1 and leaves the existing style untouched. Otherwise the copy
// gets an ID of its own, while assign carries over the source's handle.
int TCAD_DimStyleList::Add(const TCAD_DimStyle& DimStyle)
{
    const int index = NewDimStyle(DimStyle.GetDimStyle_Name());
    if (index >= 0)
        At(index)->assign(DimStyle);
    return index;
}

void TCAD_DimStyleList::Assign(const TCAD_DimStyleList& Source)
{
    // Clear would empty the source if both were the same list.
    if (&Source == this)
        return;
    Clear(false);
    for (const auto& style : Source.FDimStyles) {
        if (TCAD_DimStyle* copy = NewDimStyleEx(style->GetDimStyle_Name()))
            copy->assign(*style);
    }
    UniObjectID = Source.UniObjectID;
    LastUpdate = Source.LastUpdate;
    UpdateNr = Source.UpdateNr;
    Serverinfo = Source.Serverinfo;
    SecurityValue = Source.SecurityValue;
    SortOrder = Source.SortOrder;
    FStatusDef = Source.FStatusDef;
    DimStylelistflag = Source.DimStylelistflag;
    SetChanged(true);
}

bool TCAD_DimStyleList::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) {
        ReportError(ErrIndex, Index, QStringLiteral("DimStylelist"), false);
        return false;
    }
    const TCAD_DimStyle* current = FDoc ? FDoc->GetCurrentDimStyle() : nullptr;
    // Erasing the current style would leave the document with a dangling pointer, so it is refused
    // just like Standard. The current style is matched by ID, not by address.
    if (Index == IndexOfName(QStringLiteral("Standard"))
        || (current && Index == IndexOfID(current->GetDimStyle_ID()))) {
        ReportError(ErrDeleteRefused, 0, QString(), true);
        return false;
    }
    FDimStyles.erase(FDimStyles.begin() + Index);
    SetChanged(true);
    return true;
}

// The result is the position at which the name was found, or -1; it does not tell whether Delete
// refused.
int TCAD_DimStyleList::Remove(const QString& DimStyle_Name)
{
    const int index = IndexOfName(DimStyle_Name);
    if (index >= 0)
        Delete(index);
    SetChanged(true);
    return index;
}

void TCAD_DimStyleList::Rename(TCAD_DimStyle& DimStyle, const QString& New_Name)
{
    DimStyle.SetDimStyle_Name(New_Name);
    SetChanged(true);
}

// Both names go through AnsiUpperAZ, the wanted one once before the search. The duplicate test in
// NewDimStyle and the lookups by name depend on this method.
int TCAD_DimStyleList::IndexOfName(const QString& DimStyleName) const
{
    const QString wanted = CADTables::AnsiUpperAZ(DimStyleName);
    return CADTables::FirstIndexOf(FDimStyles, [&](const TCAD_DimStyle& s) {
        return CADTables::AnsiUpperAZ(s.GetDimStyle_Name()) == wanted;
    });
}

int TCAD_DimStyleList::IndexOfHandle(const QString& DimStyle_Handle) const
{
    const QString wanted = CADTables::AnsiUpperAZ(DimStyle_Handle);
    return CADTables::FirstIndexOf(FDimStyles, [&](const TCAD_DimStyle& s) {
        return CADTables::AnsiUpperAZ(s.GetDimStyle_Handle()) == wanted;
    });
}

int TCAD_DimStyleList::IndexOfID(std::int32_t DimStyleID) const
{
    return CADTables::FirstIndexOf(FDimStyles,
                                   [&](const TCAD_DimStyle& s) { return s.GetDimStyle_ID() == DimStyleID; });
}

TCAD_DimStyle* TCAD_DimStyleList::GetDimStyle_ByName(const QString& DimStyleName) const
{
    return At(IndexOfName(DimStyleName));
}

TCAD_DimStyle* TCAD_DimStyleList::GetDimStyle_ByHandle(const QString& DimStyle_Handle) const
{
    return At(IndexOfHandle(DimStyle_Handle));
}

TCAD_DimStyle* TCAD_DimStyleList::GetDimStyle_ByID(std::int32_t aID) const
{
    return At(IndexOfID(aID));
}

QString TCAD_DimStyleList::GetDimStyleNameByHandle(const QString& DimStyle_Handle) const
{
    const TCAD_DimStyle* style = GetDimStyle_ByHandle(DimStyle_Handle);
    return style ? style->GetDimStyle_Name() : QString();
}

QString TCAD_DimStyleList::GetDimStyleNameByID(std::int32_t aID) const
{
    const TCAD_DimStyle* style = GetDimStyle_ByID(aID);
    return style ? style->GetDimStyle_Name() : QString();
}

QString TCAD_DimStyleList::GetDimStyleHandleByName(const QString& DimStyleName) const
{
    const TCAD_DimStyle* style = GetDimStyle_ByName(DimStyleName);
    return style ? style->GetDimStyle_Handle() : QString();
}

std::int32_t TCAD_DimStyleList::GetLocalFree_DimStyleID() const
{
    return CADTables::LowestFreeID(FDimStyles, [](const TCAD_DimStyle& s) { return s.GetDimStyle_ID(); });
}

void TCAD_DimStyleList::SaveTo_Travik(TUniversalList& Travik) const
{
    for (const auto& style : FDimStyles) {
        // Numbers continue from the present count: in an empty list the first style gets 1.
        TUniversalObject* object = Travik.NewItem(Travik.Count() + 1, 0, 0, style->GetDimStyle_Name());
        style->SaveTo_UniObject(*object);
    }
}

void TCAD_DimStyleList::LoadFrom_Travik(const TUniversalList& Travik)
{
    Clear(false);
    for (const TUniversalObject* object : Travik) {
        // Reading into a scratch style first lets Add test the stored name for duplicates; a
        // repeated name is dropped. The stored ID ends with the scratch, since assign does not
        // copy it.
        TCAD_DimStyle scratch(QString(), this);
        scratch.LoadFrom_UniObject(*object);
        Add(scratch);
    }
}

void TCAD_DimStyleList::SaveTo_MemoryStream(TMemoryStream& mStream) const
{
    TUniversalList list;
    SaveTo_Travik(list);
    TMemoryStream image;
    // The image is complete before mStream is touched, so a failure here writes nothing to it.
    if (!list.SaveTo_ExternMemoryStream(image, false, QString(), 0))
        throw EStreamError(QStringLiteral("The dimension styles could not be written"));
    UniObject::WriteSizedStream(mStream, &image);
}

void TCAD_DimStyleList::LoadFrom_MemoryStream(TMemoryStream& mStream)
{
    // The whole list is read before the table changes, so a damaged stream leaves no half table.
    TUniversalList list;
    bool read = false;
    try {
        std::unique_ptr<TMemoryStream> image;
        read = UniObject::ReadSizedStream(mStream, image) > 0 && image
               && list.LoadFrom_ExternMemoryStream(*image, QString(), true);
    } catch (const Exception&) {
        read = false;
    }
    // A failed read leaves the table with Standard alone, not with its former styles.
    if (!read) {
        ReportError(ErrLoadStream, 0, QStringLiteral("dimstylelist"), false);
        Clear(true);
        return;
    }
    LoadFrom_Travik(list);
    // LoadFrom_Travik clears with false and so leaves no current style. An empty result gets a
    // Standard style; otherwise the first loaded one becomes current.
    if (Count() == 0)
        Clear(true);
    else if (FDoc)
        FDoc->SetCurrentDimStyle(At(0));
}

void TCAD_DimStyleList::ReadTableObject(const TUniversalObject& aObject, int MissingStreamCode)
{
    if (!aObject.ShortProps())
        return;
    aObject.GetShortValue_Byte(1, Priority);
    const auto* stream = dynamic_cast<const TPr_Stream_Short*>(aObject.FindShortProperty(16));
    // The cast gives null both for a missing property and for one of another type.
    if (!stream || !stream->GetValue_Stream()) {
        ReportError(MissingStreamCode, 0, QString(), true);
        return;
    }
    TMemoryStream copy(stream->GetValue_Stream()->Bytes());
    LoadFrom_MemoryStream(copy);
}

void TCAD_DimStyleList::NewFromTravik(const TUniversalObject& aObject)
{
    // If the table object has no stream, this Standard style is what remains.
    Clear(true);
    UniObjectID = aObject.GetID();
    LastUpdate = aObject.GetLastUpdate();
    UpdateNr = aObject.GetUpdateNr();
    Serverinfo = aObject.GetServerInfo();
    SecurityValue = aObject.GetSecurityValue();
    SortOrder = aObject.GetSortOrder();
    SetStatus_Changed(aObject.GetStatus_Changed());
    SetStatus_Deleted(aObject.GetStatus_Deleted());
    ReadTableObject(aObject, ErrNewFromTravik);
    // This has to come last, because Clear and the loading above set the changed bit.
    SetChanged(false);
}

void TCAD_DimStyleList::UpdateWithTravik(const TUniversalObject& aObject)
{
    UniObjectID = aObject.GetID();
    LastUpdate = aObject.GetLastUpdate();
    UpdateNr = aObject.GetUpdateNr();
    Serverinfo = aObject.GetServerInfo();
    SecurityValue = aObject.GetSecurityValue();
    SortOrder = aObject.GetSortOrder();
    SetStatus_Changed(false);
    SetStatus_Deleted(false);
    // The styles are read again only for siNone; for other values the existing table stays and
    // just the fields above are taken over.
    if (aObject.GetServerInfo() == siNone)
        ReadTableObject(aObject, ErrUpdateWithTravik);
    SetChanged(false);
}
