#include "CADDocument.h"

#include "CADBlocks.h"
#include "CADSpaces.h"

#include <QRegularExpression>

#include <cmath>

// ---------------------------------------------------------------------------------------------
// TCAD_Globals

TCAD_Globals::TCAD_Globals(TCAD_Document* doc)
    : FDocument(doc)
    , FDimstyle(std::make_unique<TCAD_DimStyle>(QStringLiteral("Standard"), nullptr))
{}

TCAD_Globals::~TCAD_Globals() = default;

void TCAD_Globals::Initialize()
{
    Handling = 1;
    OSMode = 0;
    Fillmode = 1;
    Handseed = QStringLiteral("01");
    FLTScale = 1.0;
    TextSize = 3.5;
    FPSLTScale = 1;
    AcadVer.clear();
    FDimstyle->SetDimStyle_Handle(IncHandseed());
    FDimstyle->FillWithDefault();
    FDimstyle->SetDIMTDEC(4);
    FDimstyle->SetDimStyle_Name(QStringLiteral("Standard"));
}

QString TCAD_Globals::IncHandseed()
{
    const QString result = Handseed;
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,16}$"));
    if (hex.match(Handseed).hasMatch()) {
        // A 64-bit number, as the seed has always been counted; the last one wraps.
        const quint64 next = Handseed.toULongLong(nullptr, 16) + 1;
        Handseed = QString::number(next, 16).toUpper();
    }
    return result;
}

void TCAD_Globals::SetLTScale(double Value)
{
    const double stored = std::abs(Value) <= 1e-12 ? 1.0 : Value;
    if (Value == FLTScale)
        return;
    FLTScale = stored;
}

void TCAD_Globals::SetPSLTScale(std::int16_t Value)
{
    FPSLTScale = Value;
}

// ---------------------------------------------------------------------------------------------
// TCAD_Document

TCAD_Document::TCAD_Document(std::unique_ptr<IGlyphMaker> GlyphMaker)
    : FCADColors(std::make_unique<TTbxCADColors>())
    , FMaterialLibrary(std::make_unique<TGLMaterialLibrary>())
    , FGLFontManager(std::make_unique<TFontManager>(std::move(GlyphMaker)))
    , Globals(std::make_unique<TCAD_Globals>(this))
    , Fang(std::make_unique<TCAD_Fang>(this))
{
    Globals->Initialize();
    Layers = std::make_unique<TCAD_LayerList>(this);
    Styles = std::make_unique<TCAD_StyleList>(this);
    DimStyles = std::make_unique<TCAD_DimStyleList>(this);
    LTypes = std::make_unique<TCAD_LTypeList>(this);
    Blockliste = std::make_unique<TCAD_BlockList>(this);
    Layouts = std::make_unique<TCAD_LayoutList>(this);
    PaperSpaces = std::make_unique<TCAD_PaperSpaceList>(this);
    ModelSpaces = std::make_unique<TCAD_ModelSpaceList>(this);
}

TCAD_Document::~TCAD_Document() = default;

void TCAD_Document::SetMaterialLibrary(const TGLMaterialLibrary* Value)
{
    if (Value)
        FMaterialLibrary->AddMaterialsFromLibrary(*Value);
}

void TCAD_Document::New(bool StandardFloor_anlegen)
{
    if (StandardFloor_anlegen)
        Globals->Initialize();
    Blockliste->Clear();
    Layers->Clear(StandardFloor_anlegen);
    LTypes->Clear(StandardFloor_anlegen);
    Styles->Clear(StandardFloor_anlegen);
    DimStyles->Clear(StandardFloor_anlegen);
    if (!StandardFloor_anlegen) {
        // The emptied tables leave no entry to point at.
        CurrentLayer = nullptr;
        FCurrentStyle = nullptr;
    }
    PaperSpaces->Clear();
    CurrentSpace = nullptr;
    ModelSpaces->Clear();
    CurrentSpace = ModelSpaces->GetItem(0);
    Layouts->Clear();
    CurrentColIndex = 256;
    FDocumentReadOnly = false;
    FDocumentSaved = false;
    if (StandardFloor_anlegen) {
        CurrentLayer = Layers->Count() > 0 ? Layers->GetItem(0) : nullptr;
        FCurrentLType = LTypes->Count() > 0 ? LTypes->GetItem(0) : nullptr;
    }
}

int TCAD_Document::GetCurrentLayerIndex() const
{
    return CurrentLayer ? Layers->IndexOfID(CurrentLayer->GetID()) : -1;
}

int TCAD_Document::GetCurrentLTypeIndex() const
{
    return FCurrentLType ? LTypes->IndexOfID(FCurrentLType->ID) : -1;
}

// The object tree and the block table count their entities' uses.
bool TCAD_Document::IsLayerIDUsed(std::int32_t LayerID) const
{
    return Blockliste->IsLayerUsed(LayerID);
}

bool TCAD_Document::IsStyleNameUsed(const QString& StyleName) const
{
    return Blockliste->IsStyleUsed(StyleName);
}

bool TCAD_Document::IsLTypeIDUsed(std::int32_t /*LTypeID*/) const
{
    return false;
}

bool TCAD_Document::IsLayoutHandleUsed(const QString& Handle) const
{
    for (int i = 0; i < PaperSpaces->Count(); ++i) {
        if (QString::localeAwareCompare(PaperSpaces->GetItem(i)->GetLayoutObjHandle().toLower(),
                                        Handle.toLower())
            == 0)
            return true;
    }
    return false;
}

bool TCAD_Document::IsDimStyleHandleUsed(const QString& /*Handle*/) const
{
    return false;
}
