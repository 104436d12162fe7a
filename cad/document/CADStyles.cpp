#include "CADStyles.h"

#include "CADDocument.h"
#include "CADLimits.h"
#include "CADMessages.h"
#include "CADTableSearch.h"

// ---------------------------------------------------------------------------------------------
// TCAD_Style

TCAD_Style::TCAD_Style(const QString& StyleName, TCAD_StyleList* Stylelist_)
    : Name(StyleName)
    , ID(Stylelist_ ? Stylelist_->GetLocalFree_StyleID() : 0)
    , FParentStyleList(Stylelist_)
{}

void TCAD_Style::assign(const TCAD_Style& source)
{
    Name = source.Name;
    Handle = source.Handle;
    ID = source.ID;
    Styleflag = source.Styleflag;
    Height = source.Height;
    WidthFactor = source.WidthFactor;
    ObliqueAngle = source.ObliqueAngle;
    TextGenerationFlag = source.TextGenerationFlag;
    LastHeight = source.LastHeight;
    PrimaryFontFileName = source.PrimaryFontFileName;
    BigFontFileName = source.BigFontFileName;
}

bool TCAD_Style::IsStyleUsed() const
{
    const TCAD_Document* doc = FParentStyleList ? FParentStyleList->Document() : nullptr;
    return doc && doc->IsStyleNameUsed(Name);
}

// ---------------------------------------------------------------------------------------------
// TCAD_StyleList

TCAD_StyleList::TCAD_StyleList(TCAD_Document* Document)
    : FDocument(Document)
{}

TCAD_StyleList::~TCAD_StyleList() = default;

TCAD_Style* TCAD_StyleList::GetItem(int Index) const
{
    CADTables::CheckListIndex(Index, Count());
    return At(Index);
}

void TCAD_StyleList::Clear(bool CreateStandardStyle)
{
    // The current style goes with the others: nothing may keep pointing at it.
    if (FDocument)
        FDocument->SetCurrentStyle(nullptr);
    FStyles.clear();
    TCAD_Style* standard = CreateStandardStyle ? NewStyle(QStringLiteral("Standard")) : nullptr;
    if (FDocument)
        FDocument->SetCurrentStyle(standard);
}

int TCAD_StyleList::Add(std::unique_ptr<TCAD_Style> Style)
{
    FStyles.push_back(std::move(Style));
    return Count() - 1;
}

TCAD_Style* TCAD_StyleList::NewStyle(const QString& Style_Name)
{
    return At(Add(std::make_unique<TCAD_Style>(Style_Name, this)));
}

bool TCAD_StyleList::Delete(int Index)
{
    const TCAD_Style* current = FDocument ? FDocument->GetCurrentStyle() : nullptr;
    if (Index == IndexOfName(QStringLiteral("Standard")) || (current && Index == IndexOfID(current->ID))) {
        CADMessages::Warning(CADLimits::ErrCannotDeleteStyle);
        return false;
    }
    CADTables::CheckListIndex(Index, Count());
    FStyles.erase(FStyles.begin() + Index);
    return true;
}

int TCAD_StyleList::IndexOfName(const QString& StyleName) const
{
    return CADTables::LastIndexOf(FStyles, [&](const TCAD_Style& s) { return s.Name == StyleName; });
}

int TCAD_StyleList::IndexOfHandle(const QString& Style_Handle) const
{
    return CADTables::LastIndexOf(FStyles, [&](const TCAD_Style& s) { return s.Handle == Style_Handle; });
}

int TCAD_StyleList::IndexOfID(std::int32_t StyleID) const
{
    return CADTables::LastIndexOf(FStyles, [&](const TCAD_Style& s) { return s.ID == StyleID; });
}

TCAD_Style* TCAD_StyleList::GetStyle_ByName(const QString& Style_Name) const
{
    return At(IndexOfName(Style_Name));
}

TCAD_Style* TCAD_StyleList::GetStyle_ByHandle(const QString& Style_Handle) const
{
    return At(IndexOfHandle(Style_Handle));
}

std::int32_t TCAD_StyleList::GetLocalFree_StyleID() const
{
    return CADTables::LowestFreeID(FStyles, [](const TCAD_Style& s) { return s.ID; });
}
