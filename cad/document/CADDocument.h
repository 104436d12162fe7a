#pragma once

// The root of one drawing of the CAD library: header values, tables, colour cache and the current
// table entries. Reports go to the QObject set as Mainhandle.

#include "ACADColors.h"
#include "CADChoose.h"
#include "CADDimStyles.h"
#include "CADFang.h"
#include "CADLayer.h"
#include "CADLayout.h"
#include "CADLimits.h"
#include "CADLtype.h"
#include "CADMoving.h"
#include "CADStyles.h"
#include "CADZoom.h"
#include "GLMaterialLibrary.h"
#include "GLSpaceText.h"
#include "GLTbxBaseRootClass.h"
#include "UniCADObject.h"
#include "UniTypes.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

class QImage;
class QPicture;
class QWidget;
struct TMetafilePrint;
class TCAD_BlockList;
class TCAD_View;
class TGLOffscreenRenderer;
class TPoint3DList;
class TCAD_ModelSpaceList;
class TCAD_PaperSpaceList;
class TCAD_Document;

// The header values of a drawing.
class TCAD_Globals
{
public:
    explicit TCAD_Globals(TCAD_Document* doc);
    ~TCAD_Globals();
    TCAD_Globals(const TCAD_Globals&) = delete;
    TCAD_Globals& operator=(const TCAD_Globals&) = delete;

    // The values of a new drawing; the handle seed restarts and its first handle goes to the
    // default dimension style.
    void Initialize();
    // Answers the seed, then counts it up in hexadecimal ("FF" -> "100"). A seed that is no
    // hexadecimal number stays, so the same text comes back.
    QString IncHandseed();
    // IncHandseed's answer as its number, for an entity that spells its handle only when asked for
    // it (a rebuild of a view hands out a hundred thousand); false, and the seed stays, while the
    // seed is not spelt as HandleText spells its number (then IncHandseed gives the text).
    bool IncHandseedNumber(quint64& Handle);
    // The handle next given out: one to sixteen hexadecimal digits, or any text that stays.
    QString GetHandseed() const;
    void SetHandseed(const QString& Value);
    // A counted handle as text: upper-case hexadecimal digits without leading zeros.
    static QString HandleText(quint64 Handle);

    TCAD_DimStyle& GetDimstyle() const { return *FDimstyle; }
    // Copies the given style's values into the default style.
    void SetDimstyle(const TCAD_DimStyle& Value) { FDimstyle->assign(Value); }
    double GetLTScale() const { return FLTScale; }
    // 0 stores 1.0; a new value drops the document's cached dash patterns.
    void SetLTScale(double Value);
    std::int16_t GetPSLTScale() const { return FPSLTScale; }
    // A new value drops the cached dash patterns too.
    void SetPSLTScale(std::int16_t Value);

    QString AcadVer;
    std::int16_t Attmode = 0;
    // The active snap modes, a bit set.
    std::int16_t OSMode = 0;
    std::int16_t Visretain = 0;
    std::int16_t PDMode = 0;
    QString CLayer;
    double TextSize = 0.0;
    std::int16_t Handling = 0;
    std::int16_t SPLFrame = 0;
    std::int16_t Tilemode = 0;
    std::int16_t QtextMode = 0;
    std::int16_t Fillmode = 0;
    double PDSize = 0.0;

private:
    TCAD_Document* FDocument;
    std::unique_ptr<TCAD_DimStyle> FDimstyle;
    double FLTScale = 0.0;
    std::int16_t FPSLTScale = 0;
    // The seed is counted as a number once it is spelt as HandleText spells it; until then (a seed
    // set as "01", "ff" or no number at all) it is the text.
    bool FHandseedCounted = false;
    quint64 FHandseedNumber = 0;
    QString FHandseedText = QStringLiteral("01");
};

// Saved snap options: a zoom window, pan or rotation keeps picking off while it runs.
struct TFangStackItem
{
    bool ShowAttribs = false;
    bool ZoomAvailable = false;
    TCADSearch_Type SearchType = ftNone;
    std::uint16_t Brennweite = 0;
};

class TFangStack
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    void Push(bool AShowAttribs, bool AZoomAvailable, TCADSearch_Type ASearchTyp, std::uint16_t ABrennweite);
    // The top entry into the variables, then it goes; an empty stack writes nothing.
    void Pop(bool& AShowAttribs, bool& AZoomAvailable, TCADSearch_Type& ASearchTyp,
             std::uint16_t& ABrennweite);

private:
    std::vector<TFangStackItem> FItems;
};

class TCAD_Document : public TObject
{
public:
    // Glyphs come from the fonts' outlines unless another maker is given.
    explicit TCAD_Document(std::unique_ptr<IGlyphMaker> GlyphMaker = {});
    ~TCAD_Document();
    TCAD_Document(const TCAD_Document&) = delete;
    TCAD_Document& operator=(const TCAD_Document&) = delete;

    // Creates the view inside Parent, filling it, and connects its events. Once per document.
    void Initialize(QWidget* Parent);
    TCAD_View* CurrentView() const;

    // Empties the drawing; with StandardFloor_anlegen the header values are initialised and the
    // tables and the tree get their standard entries, which become current. Without them every
    // current reference is cleared, so none points at a freed entry.
    void New(bool StandardFloor_anlegen);
    // The next free negative ID for a tree node, handed out downward from -100.
    std::int32_t FindNextFreeID();
    // Every ID a node of the tree takes passes here: below the lowest one the tree need not be
    // searched, as views add thousands of nodes one after the other.
    void NoteNodeID(std::int32_t ID) { FLowestNodeID = std::min(FLowestNodeID, ID); }

    TUniversalCADObject* GetCurrentFloor() const { return FCurrentFloor; }
    void SetCurrentFloor(TUniversalCADObject* Value) { FCurrentFloor = Value; }
    TUniversalCADObject* GetCurrentGroup() const { return FCurrentGroup; }
    void SetCurrentGroup(TUniversalCADObject* Value) { FCurrentGroup = Value; }
    TUniversalCADObject* GetCurrentConstruction() const { return FCurrentConstruction; }
    void SetCurrentConstruction(TUniversalCADObject* Value) { FCurrentConstruction = Value; }
    // Floor, group and construction by index; on any failure the first of each level.
    void SetCurPosition(int Floorinx, int Groupinx, int Coinx);
    void OnlyIndexedFloorVisible(int Index);
    // An entity of the node's own list names a layer of the table (visible or not).
    bool IsThereAVisibleLayer(const TUniversalCADObject* Construction_) const;

    // The drawing limits: in drawing coordinates, or transformed into the view's coordinate system
    // (as the box of the transformed corners). Leaves ACADLimits alone when the current space
    // cannot answer.
    void UpdateTLimit(bool ATransformed, TCAD_ViewDimensions& ACADLimits);
    const TCAD_ViewDimensions& DrawingLimits() const { return FDrawingLimits; }
    bool DrawingLimitsDirty() const { return FDrawingLimitsDirty; }
    void InvalidateDrawingLimits() { FDrawingLimitsDirty = true; }
    // The view's current coordinate system; identity without a view.
    Matrix CurrentOCS() const;
    // Repaints the view when there is one.
    void Draw();
    // Repaints, forgets the drawing limits and zooms to the whole drawing.
    void DrawAndReNewOldZoom();
    // A space's contents changed: the drawing limits are computed anew.
    void SpaceChanged(TObject* Sender);
    // The view's paint hook: repaints.
    void DoCADViewPaint(TObject* Sender);

    // One frame: the tree, selected or highlighted constructions in the snap object's style.
    void Render(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
    void RenderWithSelect(TRenderContextInfo& rci, const TIntegerList& Selection, TCADFang_Style FangStyle_,
                          const TParentDrawStates& ParentDrawStates, bool& HasSelection,
                          TRenderMode aRenderMode);
    bool RenderConstruction(std::int32_t ConstructionID, TSelectDrawStyle DrawStyle, TRenderContextInfo& rci,
                            const TParentDrawStates& ParentDrawStates, TRenderMode aRenderMode);
    // The font manager's cache goes, then OnBeforeRender.
    void DoBeforeRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
    // Overlays after the scene: rubber bands and the snap marker, then OnAfterRender.
    void DoAfterRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
    TGLOnBaseRootRender OnBeforeRender;
    TGLOnBaseRootRender OnAfterRender;

    TFangStack& FangStack() const { return *FFangStack; }
    bool ShowAttribs = false;
    // A zoom window, pan or rotation keeps picking off between the two.
    void SaveFangOptions();
    void RestoreFangOptions();
    // Restarts a window selection that waits for its first corner.
    void ContinueEvents();

    // The view's mouse, in viewer pixels: the window selection, the snap object and the zoom
    // object are asked in turn.
    void DoCADViewMouseDown(TObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                            int Y);
    void DoCADViewMouseMove(TObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void DoCADViewMouseUp(TObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    TCADMouseEvent OnMouseDown;
    TCADMouseEvent OnMouseUp;
    TCADMouseMoveEvent OnMouseMoving;

    // Pictures of the current view, drawn by a temporary view of the caller's size with the own
    // view's camera and orientation: zoomed to the whole drawing, then by the factor.
    // One metafile of its bounding rectangle's size; nothing for an empty one.
    void DrawMetafile(QPicture& AMetafile, double Korrekturfaktor);
    // One picture across all tiles, drawn tile by tile; nothing for an array without tiles.
    void DrawMetafile(TMetafilePrint& metaarray, double Korrekturfaktor);
    // The picture of Cols × Rows tiles of the Tile's size, zoomed as a metafile is, each tile an
    // image of its own, row by row: the whole may be larger than GL draws at once. None for an
    // empty grid.
    std::vector<QImage> RenderTiles(QSize Tile, int Cols, int Rows, double Factor);
    // Into the bitmap at its size, which keeps its pixel format; nothing for an empty one.
    void DrawBitmap2(QImage& aBitmap, double aZoomFactor);
    // The own view as it stands, rendered at the bitmap's size and the given resolution; nothing
    // without a bitmap or a view.
    void DrawBitmap(QImage* ABitmap, int dpi);
    // The frames the last picture took: a perspective camera renders once more to set up its
    // projection before the zoom.
    int LastPictureFrames() const { return FLastPictureFrames; }
    // The number of the picture RenderTiles is drawing, 0 outside one: nothing of the document
    // changes between its tiles.
    std::uint64_t PictureInProgress() const { return FPictureInProgress; }
    // The largest side GL draws a picture in at once; larger ones are drawn in pieces.
    int PictureSizeLimit();
    // Makes ahead what the pictures of tiles up to Tile's size with the given samples need (the
    // framebuffers of the share group's renderer, see TGLOffscreenRenderer::Prepare): the first
    // picture then costs what later ones do. Raises EOpenGLError as the pictures do.
    void PreparePictures(QSize Tile, int Samples);
    // Framebuffers made by the renderer of the document's pictures (the share group's, which other
    // documents may have used before): one serves every size up to its own.
    int PictureFramebuffers() const;

    // Moving picked constructions with the mouse: a construction pick starts it, each mouse move
    // steps it (the object's events, raster and style) and the mouse-up ends it.
    bool VisibleMoving = false;
    // The drawing point under a viewer pixel on the drawing's plane z = 0; the origin without a
    // view.
    TPoint3D CursorDrawingPoint(const QPoint& P) const;

    // The receiver of the library's messages and error reports (not owned).
    QObject* GetMainhandle() const { return FMainHandle; }
    void SetMainhandle(QObject* Value) { FMainHandle = Value; }

    TCAD_Style* GetCurrentStyle() const { return FCurrentStyle; }
    void SetCurrentStyle(TCAD_Style* Value) { FCurrentStyle = Value; }
    TCAD_DimStyle* GetCurrentDimStyle() const { return FCurrentDimStyle; }
    void SetCurrentDimStyle(TCAD_DimStyle* Value) { FCurrentDimStyle = Value; }
    TCAD_LType* GetCurrentLType() const { return FCurrentLType; }
    void SetCurrentLType(TCAD_LType* Value) { FCurrentLType = Value; }
    int GetCurrentLayerIndex() const;
    int GetCurrentLTypeIndex() const;

    TTbxCADColors& ColorLibrary() const { return *FCADColors; }
    TGLMaterialLibrary& MaterialLibrary() const { return *FMaterialLibrary; }
    TFontManager& FontManager() const { return *FGLFontManager; }
    // Copies the given library's materials into the document's own; nullptr changes nothing.
    void SetMaterialLibrary(const TGLMaterialLibrary* Value);
    bool GetReadOnly() const { return FDocumentReadOnly; }
    void SetReadOnly(bool Value) { FDocumentReadOnly = Value; }

    // Usage of table entries by the drawing's entities.
    bool IsLayerIDUsed(std::int32_t LayerID) const;
    bool IsStyleNameUsed(const QString& StyleName) const;
    bool IsLTypeIDUsed(std::int32_t LTypeID) const;
    bool IsDimStyleHandleUsed(const QString& Handle) const;
    // A paper space is tied to the layout handle (ignoring case).
    bool IsLayoutHandleUsed(const QString& Handle) const;

    // Bits 3 and 4 of the status byte.
    bool GetStatus_Changed() const { return (FStatusDef & 0x08) != 0; }
    void SetStatus_Changed(bool Value) { SetStatusBit(0x08, Value); }
    bool GetStatus_Deleted() const { return (FStatusDef & 0x10) != 0; }
    void SetStatus_Deleted(bool Value) { SetStatusBit(0x10, Value); }
    std::uint8_t GetStatusDef() const { return FStatusDef; }

    std::int32_t UniObjectID = -1;
    TServerInfo ServerInfo = siNone;
    UniObject::TDateTime LastUpdate = UniObject::DefaultLastUpdate;
    std::int16_t UpdateNr = 0;
    std::int32_t SortOrder = 0;
    std::int32_t SecurityValue = 2147483647;
    QString LastFile;
    TPoint3D CurrentWCS;
    std::int16_t CurrentColIndex = 256;
    TCAD_Layer* CurrentLayer = nullptr;
    // The handle the next created entity takes; the creators clear it after use.
    QString CurrentEntityhandle;

private:
    // The one context all pictures of the document are drawn in, taken with the first: the
    // geometry compiled for one picture serves the next. That of the view's share group, which the
    // next document of the group takes too. It goes last, after the entities that hold display
    // lists in it.
    std::shared_ptr<TGLOffscreenRenderer> FPictureRenderer;
    // Declared first so that they go last: entities give their colours back when they are freed.
    std::unique_ptr<TTbxCADColors> FCADColors;
    std::unique_ptr<TGLMaterialLibrary> FMaterialLibrary;
    std::unique_ptr<TFontManager> FGLFontManager;

public:
    // Created in this order; the tables refer to the header values and the document.
    std::unique_ptr<TCAD_Globals> Globals;
    std::unique_ptr<TCAD_Choose> Choose;
    std::unique_ptr<TCAD_Zoom> Zoom;
    std::unique_ptr<TCAD_Fang> Fang;
    std::unique_ptr<TCAD_Moving> Moving;
    std::unique_ptr<TUniversalCADList> Floors;
    std::unique_ptr<TCAD_LayerList> Layers;
    std::unique_ptr<TCAD_StyleList> Styles;
    std::unique_ptr<TCAD_DimStyleList> DimStyles;
    std::unique_ptr<TCAD_LTypeList> LTypes;
    std::unique_ptr<TCAD_BlockList> Blockliste;
    std::unique_ptr<TCAD_LayoutList> Layouts;
    std::unique_ptr<TCAD_PaperSpaceList> PaperSpaces;
    std::unique_ptr<TCAD_ModelSpaceList> ModelSpaces;
    // The space drawn: a model space or a paper space of the lists; none before the first New.
    TObject* CurrentSpace = nullptr;

private:
    void ConnectViewEvents(TCAD_View& view);
    // The picture of Width × Height pixels that the metafiles and DrawBitmap2 take.
    QImage RenderPicture(int Width, int Height, double Factor);
    // RenderTiles with the given samples in place of the own view's.
    std::vector<QImage> RenderTiles(QSize Tile, int Cols, int Rows, double Factor, int TileSamples);
    TGLOffscreenRenderer& PictureRenderer();
    void DetachView();
    void SetStatusBit(std::uint8_t Bit, bool Value)
    {
        FStatusDef = Value ? (FStatusDef | Bit) : (FStatusDef & ~Bit);
    }

    QPointer<QObject> FMainHandle;
    // Parented to its host widget; the document frees it when it goes first.
    QPointer<TCAD_View> FCADView;
    std::unique_ptr<TPoint3DList> FPoint3DList_Speicher;
    std::unique_ptr<TFangStack> FFangStack;
    TUniversalCADObject* FCurrentFloor = nullptr;
    TUniversalCADObject* FCurrentGroup = nullptr;
    TUniversalCADObject* FCurrentConstruction = nullptr;
    TCAD_ViewDimensions FDrawingLimits;
    bool FDrawingLimitsDirty = true;
    std::int32_t FInitialID = -100;
    std::int32_t FLowestNodeID = std::numeric_limits<std::int32_t>::max();
    TCAD_Style* FCurrentStyle = nullptr;
    TCAD_DimStyle* FCurrentDimStyle = nullptr;
    TCAD_LType* FCurrentLType = nullptr;
    bool FDocumentReadOnly = false;
    bool FDocumentSaved = false;
    int FLastPictureFrames = 0;
    std::uint64_t FPictureInProgress = 0;
    std::uint8_t FStatusDef = 0;
    // The view announces every repaint through its paint hook: a repaint from inside it must not
    // ask again.
    bool FInPaintHook = false;
};
