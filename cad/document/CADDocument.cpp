/*
 * Builds a CAD document that owns the object tree, the tables, the drawing tools and the view, and
 * passes events between them. New empties everything in a fixed order, because current pointers
 * and selections refer into the tree and tables. Initialize creates the view and hangs the
 * document's handlers on it: mouse events go to the choose, fang and zoom tools, and render events
 * walk the object tree. The drawing limits are computed on the view's request and cached for
 * moving constructions. The globals hold the handle seed, from which new handles are counted.
 */
#include "CADDocument.h"

#include "CADBlocks.h"
#include "CADEntityList.h"
#include "CADPointLists.h"
#include "CADSpaces.h"
#include "CADView.h"
#include "GLOffscreenRenderer.h"

#include "SystemErrors.h"
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include <cmath>
#include <limits>
#include <optional>

// ---------------------------------------------------------------------------------------------
// TCAD_Globals

TCAD_Globals::TCAD_Globals(TCAD_Document* doc)
    : FDocument(doc)
    , FDimstyle(std::make_unique<TCAD_DimStyle>(QStringLiteral("Standard"), nullptr))
{}

TCAD_Globals::~TCAD_Globals() = default;

// The constructor runs this before the tables exist, so the scales are assigned to the fields
// directly: the setters would go on to clear the linetype caches of the document.
void TCAD_Globals::Initialize()
{
    Handling = 1;
    OSMode = 0;
    Fillmode = 1;
    SetHandseed(QStringLiteral("01"));
    FLTScale = 1.0;
    TextSize = 3.5;
    FPSLTScale = 1;
    AcadVer.clear();
    // The seed "01" is handed out in that spelling as this style's handle; counting then goes on
    // from 2, so the next handle is "2".
    FDimstyle->SetDimStyle_Handle(IncHandseed());
    FDimstyle->FillWithDefault();
    // Must follow FillWithDefault, which would overwrite the value.
    FDimstyle->SetDIMTDEC(4);
    FDimstyle->SetDimStyle_Name(QStringLiteral("Standard"));
}

namespace {
// The number of one to sixteen hexadecimal digits; nothing for anything else.
std::optional<quint64> HexNumber(const QString& Text)
{
    // Sixteen digits of four bits fill a quint64 exactly; with a seventeenth, the shift below
    // would push out the leading one.
    if (Text.isEmpty() || Text.size() > 16)
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        int digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        // Each digit moves the earlier ones up by four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
        value = (value << 4) | static_cast<quint64>(digit);
    }
    return value;
}
} // namespace

// The canonical spelling of a handle: upper case, no leading zeros. SetHandseed compares against
// it to decide whether a seed can be kept as a plain number.
QString TCAD_Globals::HandleText(quint64 Handle)
{
    char16_t digits[16];
    int first = 16;
    // Digits are written from the end of the buffer backwards, lowest first: 31 puts F at index 15
    // and 1 at index 14, so the text starts at 14 with length 2. The loop body runs at least once,
    // which gives "0" for zero.
    do {
        digits[--first] = u"0123456789ABCDEF"[Handle & 0xF];
        Handle >>= 4;
    } while (Handle != 0);
    return QString(reinterpret_cast<const QChar*>(digits + first), 16 - first);
}

// The seed lives in one of two forms. While FHandseedCounted is set the number is valid and the
// text is empty; otherwise the text is the seed.
QString TCAD_Globals::GetHandseed() const
{
    return FHandseedCounted ? HandleText(FHandseedNumber) : FHandseedText;
}

void TCAD_Globals::SetHandseed(const QString& Value)
{
    const std::optional<quint64> number = HexNumber(Value);
    // Counted only when the number would be written back exactly as given, so that GetHandseed
    // returns the spelling that was set. "2A" is kept as 42, while "2a" and "01" stay text until
    // the first increment.
    FHandseedCounted = number && HandleText(*number) == Value;
    FHandseedNumber = number.value_or(0);
    FHandseedText = FHandseedCounted ? QString() : Value;
}

// Hands out the current number and advances the seed without building a string. On false the seed
// is a text and Handle is untouched; the caller then has to use IncHandseed.
bool TCAD_Globals::IncHandseedNumber(quint64& Handle)
{
    if (!FHandseedCounted)
        return false;
    // A 64-bit number, as the seed has always been counted; the last one wraps.
    Handle = FHandseedNumber++;
    return true;
}

// Returns the seed as it stood before the call and moves it on by one. A text seed is returned in
// its own spelling once, then switched to counting: "0F" is returned as "0F", the next call gives
// "10". A text that is no hexadecimal number is returned and stays the seed.
QString TCAD_Globals::IncHandseed()
{
    quint64 handle = 0;
    if (IncHandseedNumber(handle))
        return HandleText(handle);
    const QString result = FHandseedText;
    // A seed that is a number in another spelling is counted from here on.
    if (const std::optional<quint64> number = HexNumber(result)) {
        FHandseedCounted = true;
        FHandseedNumber = *number + 1;
        FHandseedText.clear();
    }
    return result;
}

void TCAD_Globals::SetLTScale(double Value)
{
    // Zero and anything within 1e-12 of it is stored as 1.0, so this setter never leaves a zero
    // scale behind. Negative scales beyond that range are kept.
    const double stored = std::abs(Value) <= 1e-12 ? 1.0 : Value;
    if (Value == FLTScale)
        return;
    ClearDocumentLtypeCaches(FDocument);
    FLTScale = stored;
}

void TCAD_Globals::SetPSLTScale(std::int16_t Value)
{
    if (Value == FPSLTScale)
        return;
    FPSLTScale = Value;
    // Only a real change gets here, so setting the same value again costs no rebuilding of the
    // linetype caches.
    ClearDocumentLtypeCaches(FDocument);
}

// ---------------------------------------------------------------------------------------------
// TFangStack

void TFangStack::Push(bool AShowAttribs, bool AZoomAvailable, TCADSearch_Type ASearchTyp,
                      std::uint16_t ABrennweite)
{
    FItems.push_back({AShowAttribs, AZoomAvailable, ASearchTyp, ABrennweite});
}

// Takes back the options in the reverse order of Push. With an empty stack the arguments keep the
// caller's values, and RestoreFangOptions depends on that.
void TFangStack::Pop(bool& AShowAttribs, bool& AZoomAvailable, TCADSearch_Type& ASearchTyp,
                     std::uint16_t& ABrennweite)
{
    if (FItems.empty())
        return;
    // A reference into the vector: the fields must be copied out before pop_back ends the item's
    // life.
    const TFangStackItem& top = FItems.back();
    AShowAttribs = top.ShowAttribs;
    AZoomAvailable = top.ZoomAvailable;
    ASearchTyp = top.SearchType;
    ABrennweite = top.Brennweite;
    FItems.pop_back();
}

// ---------------------------------------------------------------------------------------------
// TCAD_Document

TCAD_Document::TCAD_Document(std::unique_ptr<IGlyphMaker> GlyphMaker)
    : FCADColors(std::make_unique<TTbxCADColors>())
    , FMaterialLibrary(std::make_unique<TGLMaterialLibrary>())
    , FGLFontManager(std::make_unique<TFontManager>(std::move(GlyphMaker)))
    , Globals(std::make_unique<TCAD_Globals>(this))
    , Choose(std::make_unique<TCAD_Choose>(this))
    , Zoom(std::make_unique<TCAD_Zoom>(this))
    , Fang(std::make_unique<TCAD_Fang>(this))
    , Moving(std::make_unique<TCAD_Moving>())
    , FPoint3DList_Speicher(std::make_unique<TPoint3DList>())
    , FFangStack(std::make_unique<TFangStack>())
{
    // TCAD_Moving is built without a document, so this callback supplies it. It captures this,
    // which ties Moving to the lifetime of the document.
    Moving->MoveConstructions = [this](const TPoint3D& d) {
        TCAD_Moving::MoveSelectedConstructions(*this, d);
    };
    // Sets the handle seed before the tables are created, since table entries such as dimension
    // styles take their handles from the document.
    Globals->Initialize();
    Floors = std::make_unique<TUniversalCADList>(nullptr, this);
    Layers = std::make_unique<TCAD_LayerList>(this);
    Styles = std::make_unique<TCAD_StyleList>(this);
    DimStyles = std::make_unique<TCAD_DimStyleList>(this);
    LTypes = std::make_unique<TCAD_LTypeList>(this);
    Blockliste = std::make_unique<TCAD_BlockList>(this);
    Layouts = std::make_unique<TCAD_LayoutList>(this);
    PaperSpaces = std::make_unique<TCAD_PaperSpaceList>(this);
    ModelSpaces = std::make_unique<TCAD_ModelSpaceList>(this);
}

TCAD_Document::~TCAD_Document()
{
    // The view goes first: its handlers reach into the tools, the tree and the spaces that are
    // freed below.
    DetachView();
    // Tables first, then the tree and what refers to it; the colour cache, material library and
    // font manager go last (declared first) since entities hand their colours back when freed.
    CurrentSpace = nullptr;
    LTypes.reset();
    Styles.reset();
    DimStyles.reset();
    Layers.reset();
    // Released before Floors, as its window selection refers to entities of the tree.
    Choose.reset();
    Floors.reset();
    Blockliste.reset();
    Layouts.reset();
    FPoint3DList_Speicher.reset();
    Fang.reset();
    PaperSpaces.reset();
    ModelSpaces.reset();
    Zoom.reset();
    Globals.reset();
    FFangStack.reset();
    FCurrentFloor = nullptr;
    FCurrentGroup = nullptr;
    FCurrentConstruction = nullptr;
    CurrentLayer = nullptr;
    FCurrentStyle = nullptr;
    FCurrentLType = nullptr;
}

// The document keeps its own library object and adds the materials of Value to it. The caller's
// library is not adopted, and null changes nothing.
void TCAD_Document::SetMaterialLibrary(const TGLMaterialLibrary* Value)
{
    if (Value)
        FMaterialLibrary->AddMaterialsFromLibrary(*Value);
}

// Empties the document. With StandardFloor_anlegen the globals restart, the tables receive their
// standard entries and a first floor is built; without it the globals, handle seed included, keep
// their values and the current entries become null, ready to be filled by a caller.
void TCAD_Document::New(bool StandardFloor_anlegen)
{
    // While there is no current space UpdateTLimit returns at once, so a limits request during the
    // clearing does not read a space that is being removed.
    CurrentSpace = nullptr;
    Fang->SelectedConstr->Clear();
    if (FCADView) {
        FCADView->SetViewStatus(vsNothing);
        FCADView->ClientAreaCamera().Viewmemory().Clear();
    }
    // These point into the tree without owning anything, so they are dropped before Floors->Clear
    // frees their targets.
    FCurrentFloor = nullptr;
    FCurrentGroup = nullptr;
    FCurrentConstruction = nullptr;
    // The window selection refers to entities of the tree: it goes before them.
    Choose->DoNoSelection(false);
    Floors->Clear();
    FInitialID = -100;
    // An empty tree has no lowest ID. With the maximum here every candidate in FindNextFreeID lies
    // below it and is accepted without a search.
    FLowestNodeID = std::numeric_limits<std::int32_t>::max();
    // Comes before the tables are cleared, so that their standard entries take handles from the
    // restarted seed.
    if (StandardFloor_anlegen)
        Globals->Initialize();
    Blockliste->Clear();
    Layers->Clear(StandardFloor_anlegen);
    LTypes->Clear(StandardFloor_anlegen);
    Styles->Clear(StandardFloor_anlegen);
    DimStyles->Clear(StandardFloor_anlegen);
    PaperSpaces->Clear();
    ModelSpaces->Clear();
    // Read without checking the count: ModelSpaces->Clear has to leave at least one model space.
    CurrentSpace = ModelSpaces->GetItem(0);
    Layouts->Clear();
    CurrentColIndex = 256;
    FDocumentReadOnly = false;
    FDocumentSaved = false;
    // The box below is a placeholder of 400 units a side around the origin. The dirty flag stands
    // until UpdateTLimit has measured the content.
    FDrawingLimitsDirty = true;
    FDrawingLimits.Init(200, 200, 200, -200, -200, -200);
    FPoint3DList_Speicher->Clear();
    if (StandardFloor_anlegen) {
        Floors->Initialize_Standard(CADTypFloor);
        // The current position is found by walking down the first entries. Each step tests the one
        // above, so a missing floor or group makes everything below it null as well.
        FCurrentFloor = Floors->Count() > 0 ? Floors->GetItem(0) : nullptr;
        FCurrentGroup = FCurrentFloor && FCurrentFloor->HasObjectChilds()
                            ? FCurrentFloor->GetChildList()->GetItem(0)
                            : nullptr;
        FCurrentConstruction = FCurrentGroup && FCurrentGroup->HasObjectChilds()
                                   ? FCurrentGroup->GetChildList()->GetItem(0)
                                   : nullptr;
        CurrentLayer = Layers->Count() > 0 ? Layers->GetItem(0) : nullptr;
        FCurrentLType = LTypes->Count() > 0 ? LTypes->GetItem(0) : nullptr;
    } else {
        // The emptied tables leave no entry to point at.
        CurrentLayer = nullptr;
        FCurrentStyle = nullptr;
        FCurrentDimStyle = nullptr;
        FCurrentLType = nullptr;
    }
    Draw();
}

// IDs are handed out downwards: after New the first candidate is -100, and if that is free the
// next call starts at -101.
std::int32_t TCAD_Document::FindNextFreeID()
{
    std::int32_t a = FInitialID;
    for (;;) {
        for (const std::int32_t used :
             {UniObjectID, Layers->UniObjectID(), LTypes->UniObjectID(), Blockliste->UniObjectID})
            if (a == used)
                --a;
        // No node of the tree has an ID below FLowestNodeID, so such a candidate needs no search
        // through the tree. That keeps the usual case cheap.
        if (a < FLowestNodeID || !Floors->SearchObjectByID(a, false))
            break;
        --a;
    }
    // The next search starts below this ID, so it is not offered again even while its object has
    // not yet been added to the tree.
    FInitialID = a - 1;
    return a;
}

void TCAD_Document::SetCurPosition(int Floorinx, int Groupinx, int Coinx)
{
    try {
        // All three levels are looked up into locals first. If an index throws, the current
        // pointers have not been changed halfway and the handler can choose the first entries as a
        // set.
        TUniversalCADObject* floor = Floors->GetItem(Floorinx);
        TUniversalCADObject* group = floor->GetChild(Groupinx);
        TUniversalCADObject* construction = group->GetChild(Coinx);
        FCurrentFloor = floor;
        FCurrentGroup = group;
        FCurrentConstruction = construction;
        Fang->SelectedConstr->Clear();
        Draw();
    } catch (const EListError&) {
        // A tree without a first floor, group or construction lets the error through.
        TUniversalCADObject* floor = Floors->GetItem(0);
        TUniversalCADObject* group = floor->GetChild(0);
        TUniversalCADObject* construction = group->GetChild(0);
        FCurrentFloor = floor;
        FCurrentGroup = group;
        FCurrentConstruction = construction;
    }
}

void TCAD_Document::OnlyIndexedFloorVisible(int Index)
{
    for (int i = 0; i < Floors->Count(); ++i) {
        TUniversalCADObject* floor = Floors->GetItem(i);
        // Every other floor is hidden, so an index outside the list, such as -1, hides them all.
        floor->SetVisible(i == Index);
        if (i != Index || !floor->GetChildList())
            continue;
        // Groups and constructions of the chosen floor are switched on too, otherwise one hidden
        // earlier would stay missing. The flags below the other floors are left as they are.
        for (const auto& group : *floor->GetChildList()) {
            group->SetVisible(true);
            if (group->GetChildList())
                for (const auto& construction : *group->GetChildList())
                    construction->SetVisible(true);
        }
    }
}

// True as soon as one entity carries a layer ID that is present in the layer table. Null, a
// construction without an entity list and an empty list all give false.
bool TCAD_Document::IsThereAVisibleLayer(const TUniversalCADObject* Construction_) const
{
    const TCAD_EntityList* list = Construction_ ? Construction_->GetEntities() : nullptr;
    if (!list)
        return false;
    return std::any_of(list->begin(), list->end(),
                       [this](const auto& e) { return Layers->GetLayer_ByID(e->GetLayerID()) != nullptr; });
}

// Only asks the view for a repaint; the drawing itself comes back through OnRender. Without a view
// nothing happens, so New may be called before Initialize.
void TCAD_Document::Draw()
{
    if (FCADView)
        FCADView->Invalidate();
}

void TCAD_Document::DrawAndReNewOldZoom()
{
    Draw();
    // Must come before Zoom_Alles, so that the fit is not made to the old cached box.
    InvalidateDrawingLimits();
    Zoom->Zoom_Alles();
}

void TCAD_Document::SpaceChanged(TObject* /*Sender*/)
{
    InvalidateDrawingLimits();
}

void TCAD_Document::DoCADViewPaint(TObject* /*Sender*/)
{
    // Draw invalidates the view, which may raise the paint event again before returning. The flag
    // ends such a nested call instead of letting it recurse.
    if (FInPaintHook)
        return;
    FInPaintHook = true;
    Draw();
    FInPaintHook = false;
}

Matrix TCAD_Document::CurrentOCS() const
{
    return FCADView ? FCADView->GetCurrentOCS() : IdentityMatrix;
}

TCAD_View* TCAD_Document::CurrentView() const
{
    return FCADView.data();
}

// Expects FCADView to be set already, since the rotate and origin handlers read it when they fire.
// The handlers capture this, so the view must be deleted before the document is.
void TCAD_Document::ConnectViewEvents(TCAD_View& view)
{
    view.OnPaint = [this](TObject* Sender) { DoCADViewPaint(Sender); };
    view.OnZoomFensterClick = [this](TObject*) { Zoom->ZoomFenster_Start(); };
    view.OnPanClick = [this](TObject*) { Zoom->Pan_Start(); };
    view.OnCancelZoom = [this](TObject*) { Zoom->Zoom_Cancel(); };
    view.OnRotateClick = [this](TObject*) {
        // The button works as a toggle and its checked state decides. Switching it off ends the
        // rotation and also cancels the zoom mode.
        if (FCADView->Button(TCAD_View::zbRotate)->isChecked()) {
            Zoom->Rotate_Start();
        } else {
            Zoom->Rotate_Stop();
            Zoom->Zoom_Cancel();
        }
    };
    view.OnZoomAllesBtnClick = [this](TObject*) { Zoom->Zoom_Alles(); };
    view.OnZoomVorherBtnClick = [this](TObject*) { Zoom->Zoom_Vorher(); };
    view.OnZoomKleinerBtnClick = [this](TObject*) { Zoom->Zoom_Kleiner(); };
    view.OnZoomGroesserBtnClick = [this](TObject*) { Zoom->Zoom_Groesser(); };
    view.OnZoomOriginBtnClick = [this](TObject*) {
        // The matrix is reset before the fit, because the limits of the model space are
        // transformed with the view's OCS.
        FCADView->Reset_Matrix();
        Zoom->Zoom_Alles();
    };
    view.OnMouseDown = [this](TObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                              int Y) { DoCADViewMouseDown(Sender, Button, Shift, X, Y); };
    view.OnMouseMove = [this](TObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y) {
        DoCADViewMouseMove(Sender, Shift, X, Y);
    };
    view.OnMouseUp = [this](TObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                            int Y) { DoCADViewMouseUp(Sender, Button, Shift, X, Y); };
}

void TCAD_Document::SaveFangOptions()
{
    FFangStack->Push(ShowAttribs, Zoom->ZoomDetailAvailable, Fang->GetSearchType(), Zoom->Brennweite);
}

void TCAD_Document::RestoreFangOptions()
{
    // The search type sits behind a getter and setter, so it travels through a local. Starting it
    // with the current value means that a restore without a matching save writes the same type
    // back.
    TCADSearch_Type type = Fang->GetSearchType();
    FFangStack->Pop(ShowAttribs, Zoom->ZoomDetailAvailable, type, Zoom->Brennweite);
    Fang->SetSearchType(type);
}

void TCAD_Document::ContinueEvents()
{
    if (Choose->ChooseStatus() == csWindow_FROM)
        Choose->ChooseFenster_Start();
}

void TCAD_Document::DoCADViewMouseDown(TObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                       int X, int Y)
{
    // The outside handler sees every press, before any tool and whether or not a tool takes it.
    if (OnMouseDown)
        OnMouseDown(Sender, Button, Shift, X, Y);
    // The tools are asked in a fixed order, Choose, Fang, Zoom, and the first to set handled keeps
    // the press from the rest. Changing the order changes which tool wins when several are active.
    bool handled = false;
    Choose->HandleMouseDown(Button, Shift, X, Y, handled);
    if (!handled)
        Fang->HandleMouseDown(Button, Shift, X, Y, handled);
    if (!handled)
        Zoom->HandleMouseDown(Button, Shift, X, Y, handled);
}

void TCAD_Document::DoCADViewMouseMove(TObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)
{
    // Until the view is initialised the move is dropped completely; neither the tools nor
    // OnMouseMoving hear of it.
    if (!FCADView || !FCADView->Initialized())
        return;
    bool handled = false;
    Choose->HandleMouseMove(Shift, X, Y, handled);
    if (!handled)
        Fang->HandleMouseMove(Shift, X, Y, handled);
    if (!handled)
        Zoom->HandleMouseMove(Shift, X, Y, handled);
    // Runs after the tools, unlike the hook for a press, so a listener sees the state they have
    // already updated. It is called even when a tool has handled the move.
    if (OnMouseMoving)
        OnMouseMoving(Sender, Shift, X, Y);
    // Within the limits cached by the last fit, so that the moved constructions cannot widen them.
    if (Moving->Status() == CADDocument::msMoving)
        Moving->Step(CursorDrawingPoint(QPoint(X, Y)), FDrawingLimits, this);
}

TPoint3D TCAD_Document::CursorDrawingPoint(const QPoint& P) const
{
    return FCADView ? FCADView->Screen_to_CAD3D(P, {0, 0, 0}, {0, 0, 1}) : TPoint3D{};
}

// A release has no handled flag: all three tools receive it, so each can finish what an earlier
// press began.
void TCAD_Document::DoCADViewMouseUp(TObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                     int X, int Y)
{
    Zoom->HandleMouseUp(Button, Shift, X, Y);
    Choose->HandleMouseUp(Button, Shift, X, Y);
    Fang->HandleMouseUp(Button, Shift, X, Y);
    // Without VisibleMoving the release does not end the move, and later mouse moves keep stepping
    // it while its status is msMoving.
    if (VisibleMoving)
        Moving->Stop(this);
    if (OnMouseUp)
        OnMouseUp(Sender, Button, Shift, X, Y);
}

void TCAD_Document::DetachView()
{
    if (!FCADView)
        return;
    TCAD_View* view = FCADView.data();
    // Cleared before the delete, so that code reached while the view is being destroyed finds no
    // view and Draw does nothing.
    FCADView = nullptr;
    // The view outlives no document: its handlers point into this one.
    delete view;
}

void TCAD_Document::Initialize(QWidget* Parent)
{
    // A second call replaces the view.
    DetachView();
    auto* view = new TCAD_View(Parent);
    // Stored before the handlers are connected, as they and CurrentView go through this member.
    FCADView = view;
    if (Parent) {
        view->setGeometry(0, 0, Parent->width(), Parent->height());
        // Aligned to the whole client area of the parent.
        QLayout* layout = Parent->layout();
        // A layout the parent already has is reused with its own margins; only one created here
        // gets margins of zero.
        if (!layout) {
            layout = new QVBoxLayout(Parent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(view);
    }
    view->SetScrollsVisible(false);
    // The view asks for limits through this callback, so it needs no knowledge of the tree or the
    // spaces.
    view->UpdateLimit = [this](bool ATransformed, TCAD_ViewDimensions& Limits) {
        UpdateTLimit(ATransformed, Limits);
    };
    view->OnRender = [this](TRenderContextInfo& rci, bool self, bool children) {
        Render(rci, self, children);
    };
    view->OnBeforeRender = [this](TRenderContextInfo& rci, bool self, bool children) {
        DoBeforeRender(rci, self, children);
    };
    view->OnAfterRender = [this](TRenderContextInfo& rci, bool self, bool children) {
        DoAfterRender(rci, self, children);
    };
    ConnectViewEvents(*view);
}

// The position is looked up by ID in the table; -1 when no layer is current.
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
    return Floors->IsLayerUsed(LayerID) || Blockliste->IsLayerUsed(LayerID);
}

bool TCAD_Document::IsStyleNameUsed(const QString& StyleName) const
{
    return Floors->IsStyleUsed(StyleName) || Blockliste->IsStyleUsed(StyleName);
}

bool TCAD_Document::IsLTypeIDUsed(std::int32_t LTypeID) const
{
    if (Floors->IsLTypeUsed(LTypeID))
        return true;
    // Entities inside block definitions are not reached through Floors, so their lists are
    // searched one by one by linetype ID. The first hit ends the search.
    for (int i = 0; i < Blockliste->Count(); ++i) {
        const TCAD_EntityList& list = Blockliste->GetItem(i)->EntityList();
        if (std::any_of(list.begin(), list.end(),
                        [LTypeID](const auto& e) { return e->GetLinetypeID() == LTypeID; }))
            return true;
    }
    return false;
}

// Compares in lower case, so "2A" and "2a" count as the same handle. Only the paper spaces are
// asked.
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

// Both places are needed: a dimension may sit in the tree or inside a block definition.
bool TCAD_Document::IsDimStyleHandleUsed(const QString& Handle) const
{
    return Floors->IsDimStyleUsed(Handle) || Blockliste->IsDimStyleUsed(Handle);
}

// ---------------------------------------------------------------------------------------------
// Limits and drawing

void TCAD_Document::UpdateTLimit(bool ATransformed, TCAD_ViewDimensions& ACADLimits)
{
    // On this and the other early returns ACADLimits is not written, so the caller has to pass in
    // usable values.
    if (!CurrentSpace)
        return;
    constexpr double big = 2147483647.0;
    // The box starts inside out, with the maximum below and the minimum above, so that the first
    // point found sets both.
    TPoint3D emax{-big, -big, -big};
    TPoint3D emin{big, big, big};
    const Matrix* ocs = nullptr;
    Matrix viewOCS = CurrentOCS();
    // The current space decides both the source of the extents and the matrix: the tree with the
    // view's OCS for a model space, the space's own extents and OCS for a paper space. A paper
    // space without extents leaves the cached limits alone.
    if (dynamic_cast<TCAD_ModelSpace*>(CurrentSpace)) {
        Floors->UpdateLimits(emax, emin, true);
        ocs = &viewOCS;
    } else if (auto* paper = dynamic_cast<TCAD_PaperSpace*>(CurrentSpace)) {
        if (!paper->max_min_extents(emax, emin))
            return;
        ocs = &paper->OCS();
    } else {
        return;
    }
    // A start value that survived means nothing was measured. The placeholder box then stands in,
    // so that a fit on an empty drawing does not work with an inside-out range.
    if (emin.x == big || emax.y == -big)
        FDrawingLimits.Init(200, 200, 200, -200, -200, -200);
    else
        FDrawingLimits.Init(emax.x, emax.y, emax.z, emin.x, emin.y, emin.z);
    // The cache holds the limits before any transformation; the transformed box further down goes
    // only to the caller.
    FDrawingLimitsDirty = false;
    if (!ATransformed) {
        ACADLimits.Assign(FDrawingLimits);
        return;
    }
    // All corners are transformed, because after a rotation the old minimum and maximum no longer
    // bound the box. A square from -1 to 1 turned by 45 degrees reaches x = 1.414 with the corner
    // (1,-1), while (1,1) lands at x = 0.
    TPointList corners;
    CADUtilities::LimitsCornerPoints(FDrawingLimits, corners);
    TPoint3D tmax{-big, -big, -big};
    TPoint3D tmin{big, big, big};
    for (const TPoint3D& p : corners) {
        const Matrix& m = *ocs;
        // The point is a row vector and the shift stands in row 3: with no rotation and val[3] =
        // (10, 0, 0), the point (1, 2, 3) becomes (11, 2, 3).
        const TPoint3D t{p.x * m.val[0][0] + p.y * m.val[1][0] + p.z * m.val[2][0] + m.val[3][0],
                         p.x * m.val[0][1] + p.y * m.val[1][1] + p.z * m.val[2][1] + m.val[3][1],
                         p.x * m.val[0][2] + p.y * m.val[1][2] + p.z * m.val[2][2] + m.val[3][2]};
        tmax = {std::max(tmax.x, t.x), std::max(tmax.y, t.y), std::max(tmax.z, t.z)};
        tmin = {std::min(tmin.x, t.x), std::min(tmin.y, t.y), std::min(tmin.z, t.z)};
    }
    ACADLimits.Init(tmax.x, tmax.y, tmax.z, tmin.x, tmin.y, tmin.z);
}

void TCAD_Document::Render(TRenderContextInfo& rci, bool /*renderSelf*/, bool /*renderChildren*/)
{
    bool hasSelection = false;
    const TIntegerList* list = nullptr;
    // A selection takes precedence, and highlighted constructions count only when nothing is
    // selected. With neither, the list stays null and the tree is drawn plainly.
    if (Fang->SelectedConstr->Count() > 0)
        list = Fang->SelectedConstr.get();
    else if (Fang->HighlightedConstr->Count() > 0)
        list = Fang->HighlightedConstr.get();
    // Solid parts of the whole scene are drawn before transparent ones, so that the latter blend
    // over what lies behind them.
    for (const TRenderMode mode : {rmSolidOnly, rmTransparentOnly}) {
        if (list)
            RenderWithSelect(rci, *list, Fang->GetFangStyle(), EmptyParentDrawStates, hasSelection, mode);
        else
            Floors->Render(rci, {sdLayer, {diAll}}, EmptyParentDrawStates, mode);
    }
}

void TCAD_Document::RenderWithSelect(TRenderContextInfo& rci, const TIntegerList& Selection,
                                     TCADFang_Style FangStyle_, const TParentDrawStates& ParentDrawStates,
                                     bool& HasSelection, TRenderMode aRenderMode)
{
    HasSelection = true;
    // An empty selection draws nothing, not even the tree. Render avoids this by passing a list
    // only when it has entries.
    if (Selection.Count() == 0)
        return;
    // The list holds IDs, not pointers, so each is looked up again. An ID whose object is gone or
    // hidden is skipped.
    const auto renderSelected = [&] {
        for (int i = 0; i < Selection.Count(); ++i) {
            const TUniversalCADObject* node = Floors->SearchObjectByID(Selection[i], false);
            if (node && node->GetVisible())
                RenderConstruction(Selection[i], sdSelected, rci, ParentDrawStates, aRenderMode);
        }
    };
    switch (FangStyle_) {
    case fsFangBold:
        // The tree comes first and the selected constructions are drawn again on top of it.
        Floors->Render(rci, {sdLayer, {diAll}}, ParentDrawStates, aRenderMode);
        renderSelected();
        break;
    case fsRedAndGrey:
        // Here the order is reversed: the selected constructions are drawn first and the tree
        // follows in the style sdNotSelected.
        renderSelected();
        Floors->Render(rci, {sdNotSelected, {diAll}}, ParentDrawStates, aRenderMode);
        break;
    default:
        // Blinking has no timer here: the tree is drawn plainly rather than not at all.
        Floors->Render(rci, {sdLayer, {diAll}}, ParentDrawStates, aRenderMode);
        break;
    }
}

// Draws a node and its descendants, and returns true when entities of at least one of them were
// rendered. An unknown ID gives false.
bool TCAD_Document::RenderConstruction(std::int32_t ConstructionID, TSelectDrawStyle DrawStyle,
                                       TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates,
                                       TRenderMode aRenderMode)
{
    const TUniversalCADObject* node = Floors->SearchObjectByID(ConstructionID, false);
    if (!node)
        return false;
    bool result = false;
    // Applies to the entities and the children alike, so a hidden or deleted node takes its whole
    // subtree out of the drawing.
    const bool shown = node->GetVisible() && !node->GetStatus_Deleted();
    if (shown && node->HasObjectEntities(true)) {
        node->GetEntities()->Render_Primitives(rci, DrawStyle, ParentDrawStates, aRenderMode);
        result = true;
    }
    // The recursive call stands to the left of the || on purpose: with result in front, the first
    // success would short-circuit and the remaining children would not be drawn.
    if (shown && node->HasObjectChilds())
        for (const auto& child : *node->GetChildList())
            result =
                RenderConstruction(child->GetID(), DrawStyle, rci, ParentDrawStates, aRenderMode) || result;
    return result;
}

// Tool graphics come after the scene so that they are not painted over by it. Each tool is tested
// on its own, as several may have something to show, and the outside hook draws last.
void TCAD_Document::DoAfterRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren)
{
    if (Zoom->ZoomStatus() == zsWindow_TO)
        Zoom->RenderZoomrect();
    if (Choose->ChooseStatus() == csWindow_TO)
        Choose->RenderZoomrect();
    if (Fang->Fangstatus() == fsWindow_TO)
        Fang->RenderZoomrect();
    if (Fang->PunktGefangen())
        Fang->RenderFangPoint();
    if (OnAfterRender)
        OnAfterRender(rci, renderSelf, renderChildren);
}

void TCAD_Document::DoBeforeRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren)
{
    // The font cache is emptied before the outside hook runs, so whatever the hook prepares is not
    // lost to the clearing.
    FGLFontManager->ClearCache();
    if (OnBeforeRender)
        OnBeforeRender(rci, renderSelf, renderChildren);
}
