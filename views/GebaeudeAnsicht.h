#pragma once

// The base of every 3D view of the building: it fills a CAD document with the building body, the
// roof faces, the roof structure and the dimension chains, all rebuilt from the house record. Model
// values are millimetres and degrees; every primitive scales coordinates, radii, thicknesses and
// text heights by 0.01 on the way into the document (one scene unit is 100 mm), direction vectors
// stay as given.

#include "CADMainForm.h"
#include "CADPointLists.h"
#include "HausParameterList.h"

#include <QPointer>
#include <QString>
#include <Qt>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QPicture;
class QWidget;
class TArc_;
class TCAD_Document;
class TCAD_View;
class TGLMaterialLibrary;
class TGrafikDebugForm;
class TCircle_;
class TLine_;
class TLWPolyline_;
class TMText_;
class TUniversalCADObject;

class TGebaeudeAnsicht
{
public:
    // Colour indices of the scene.
    static constexpr std::int16_t ColMasskette = 7;
    static constexpr std::int16_t ColBeton = 8;
    static constexpr std::int16_t ColHolz = 45;
    static constexpr std::int16_t ColDachplatte = 58;
    static constexpr std::int16_t ColSickenFuss = 125;
    static constexpr std::int16_t ColUmriss = 253;
    static constexpr std::int16_t ColWand = 254;

    // A view on a document of its own, without a view panel: the scene is built and read headless.
    TGebaeudeAnsicht(const THausParameterList& params, bool ShowDachLatten);
    // A view shown in Parent: the CAD view fills it, turned to the start orientation, with a
    // perspective camera and the materials of MaterialLib. Without a display that can show OpenGL
    // (the offscreen platform) the scene is built without a view.
    TGebaeudeAnsicht(const THausParameterList& params, QWidget* Parent, const TGLMaterialLibrary* MaterialLib,
                     bool ShowDachLatten);
    virtual ~TGebaeudeAnsicht();
    TGebaeudeAnsicht(const TGebaeudeAnsicht&) = delete;
    TGebaeudeAnsicht& operator=(const TGebaeudeAnsicht&) = delete;

    TCAD_Document* Document() const { return FDocument; }
    // The CAD host form in the parent that holds the document and its view; none for a view
    // without a display.
    TCADMainForm* CADMainform() const { return FCADMainForm.data(); }
    // A panel the caller keeps with the view; the view itself never sets or reads it.
    QWidget* ParentPanel() const { return FParentPanel; }
    void SetParentPanel(QWidget* Value) { FParentPanel = Value; }
    // The document's view; nullptr for a view without a display.
    TCAD_View* View() const;
    // Whether each node of the drawing's tree (floors, groups, constructions, in the tree's order)
    // is shown: the document drawn under equal answers gives equal pictures.
    std::vector<bool> ShownNodes() const;
    // Whether the group of that name is shown; false when there is none.
    bool IsGroupShown(const QString& Name) const;
    bool HasGroup(const QString& Name) const;
    const THausParameterList& Hausparameter() const { return FParams; }

    // cos and sin of the pitch of the main roof faces: Dachneigung for the roof types 1 to 4,
    // Giebelneigung for type 5, (1, 0) for the others.
    void GetNeigungCosSin(double& c, double& s) const;

    // Builders of the shared content.
    void CreatePfetteBlock();
    // Rebuilds the group "Gebaeude"; returns its construction "Hauskoerper".
    TUniversalCADObject* BuildGebaeude();
    // Rebuilds the group "Dach"; returns the last roof-face construction (nullptr for none).
    TUniversalCADObject* BuildDach();
    // The slab of roof thickness over the polygon (raised vertically), into the current construction;
    // its upper face shows the covering's texture (none for an empty name).
    void AddDachPlatte(const TPointList& Polygon, std::int16_t Colour, const QString& Deckung = {});
    // Adds the scene light once.
    void AddLight();
    // Rebuilds the groups "DachkonstruktionVorn" and "DachkonstruktionHinten".
    void BuildDachkonstruktion();

    // Primitives; each adds to the document's current construction and returns nullptr when there
    // is none.
    TLine_* AddLine(std::int16_t Colour, const TPoint3D& P1, const TPoint3D& P2);
    TArc_* AddArc(std::int16_t Colour, const TPoint3D& Centre, const TPoint3D& Extrusion, double Radius,
                  double Thickness, double StartAngle, double EndAngle);
    // The draw flags and line width are given to the new entity before its list takes it.
    TCircle_* AddCylinder(std::int16_t Colour, const TPoint3D& Centre, const TPoint3D& Axis, double Radius,
                          double Height, std::int32_t ZVFlag = 0, std::uint8_t LineWidth = 1);
    // The points must lie in the coordinate system of the extrusion already. Closed marks the
    // polyline closed even where its ends differ; Lift raises it along the extrusion.
    TLWPolyline_* AddPolyline(const TPoint3D& Extrusion, std::int16_t Colour, const TPointList& Points,
                              double Thickness, std::int32_t ZVFlag = 0, bool Closed = false,
                              double Lift = 0.0);
    // A closed planar face, optionally lifted off the roof plane and outlined; the list is turned into
    // the face's own coordinate system in place. A list without area adds nothing.
    void AddFace(TPointList& Points, std::int16_t Colour, bool WithOutline, std::int16_t OutlineColour,
                 const QString& Texture, double Thickness, double Lift);
    TMText_* AddMText(std::int16_t Colour, const TPoint3D& P, const QString& Text, double Height,
                      double Rotation, int Attachment, const TPoint3D& Extrusion);
    // A linear dimension chain: the value text in the current construction, the lines in a new,
    // not pickable construction named like it with "_" appended.
    void AddMasskette(const TPoint3D& P1, const TPoint3D& P2, double Value, const TPoint3D& U,
                      const TPoint3D& V, const TPoint3D& Extrusion, int Attachment, double Offset2,
                      double TextHeight, const QString& Unit, double Offset1);
    // An angle dimension at P between the unit legs L1 and L2; Kind doubles as the text attachment.
    void AddWinkelMasskette(const TPoint3D& P, const TPoint3D& L1, const TPoint3D& L2, double Alpha,
                            const TPoint3D& Extrusion, int Kind, double Offset, double TextHeight);
    // Prisms of the rafter resp. batten section along Axis, turned by Angle degrees about it.
    void AddBalken(const TPoint3D& Position, const TPoint3D& Axis, double Length, double Angle);
    void AddLatte(const TPoint3D& Position, const TPoint3D& Axis, double Length, double Angle);
    // C0 to C3 one end face, C4 to C7 the other, C(k + 4) opposite Ck.
    void AddQuader(const std::array<TPoint3D, 8>& C);
    void AddTrapezSicke(const std::array<TPoint3D, 12>& Q);

    bool ShowDachlatten() const { return FShowDachlatten; }

    // View services; without a view they do nothing.
    // Fits the viewer to its parent.
    void UpdateSize();
    // The light editor (made with the CAD view; AddLight hands it the scene light),
    // shown modally while the view paints nothing.
    TGrafikDebugForm* LightKonfigurationForm() const { return FLightKonfigurationForm.get(); }
    void ShowLightEditor();
    // The point of the plane of the first roof face under the client pixel (x, y from the top), in
    // scene units (millimetres x 0.01); false without a view or roof face.
    bool ScreenToDachflaeche(int X, int Y, TPoint3D& Point) const;
    bool GetPerspectiveView() const { return FPerspectiveView; }
    // Perspective: zoom all. Orthogonal: zoom all and one step in.
    void SetPerspectiveView(bool Value);
    // The building body alone, drawn into the metafile at its size: the document keeps just the
    // body afterwards and the view shows the button face colour. The first picture zooms the view
    // to the whole drawing and one step in; later ones keep its zoom.
    void DrawToMetafile(QPicture& ametafile);
    // The system's button face as a background colour.
    static constexpr std::int32_t clBtnFace = static_cast<std::int32_t>(0xFF00000F);
    // The background colour, 0x00BBGGRR, or clBtnFace.
    std::int32_t GetBackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(std::int32_t Value);
    // The start orientation: the matrix reset, then a quarter turn about X.
    virtual void DoCADViewZoomOriginal();
    // Escape ends pan and rotate modes through their events.
    void DoCADViewKeyDown(int Key);
    // Starts a pan on the middle button while the view is idle: pan cursor, pan mode on.
    void DoCADViewMouseDown(Qt::MouseButton Button);
    // A move with the middle button held pans (the view takes the focus, pan status and cursor);
    // true when it did, and the move means nothing else.
    bool DoCADViewPanMove(Qt::MouseButtons Buttons);
    // Ends a pan; one of the buttons Beenden (by default the middle one) also restores the cursor
    // and turns the pan mode off.
    void DoCADViewMouseUp(Qt::MouseButton Button, Qt::MouseButtons Beenden = Qt::MiddleButton);
    // A quarter turn of the view to the left about Z.
    void RotateZLeft();
    // The zoom-special button: onto the rafters and purlins of both roof faces.
    void DoCADViewZoomSpecialClick();
    // The box (scene units) round the entities of the nodes; false when none has extents.
    static bool Ausdehnung(const std::vector<const TUniversalCADObject*>& Knoten, TPoint3D& Emin,
                           TPoint3D& Emax);
    // Fits the camera onto the entities of the nodes; false (and the camera stays) when they have
    // none or there is no view.
    bool ZoomAuf(const std::vector<const TUniversalCADObject*>& Knoten);
    // Fits the camera onto the first element of the named group, the first entity of its first
    // construction, centred on it (margin 0.9 orthogonal, 0.95 in perspective), its depth of view
    // reaching over the element; false (and the camera stays) without such an element or a view.
    bool ZoomFirstGroupElement(const QString& GroupName);
    std::function<void()> OnEndPan;
    std::function<void()> OnEndRotate;
    // Slot for the subclasses: the placing of a module field ended; the base never raises it.
    std::function<void()> OnEndInsertPanels;

    // The view is panned with the middle button, resp. in its rotate mode.
    bool PanModeOn = false;
    bool RotateModeOn = false;
    // Slot for the subclasses: asks for the in-place editor of a chain (-1 hides it).
    std::function<void(int Index)> OnShowValEdit;
    // Whether the display can show the CAD views (the offscreen platform cannot host OpenGL).
    static bool DisplayShowsOpenGL();
    // The samples the building views draw with, and so their pictures.
    static int ViewSamples();

protected:
    // The CAD view in Parent, turned to the start orientation with a perspective camera; false when
    // there is one already or the display cannot show OpenGL.
    bool CreateView(QWidget* Parent);
    // The group of that name anywhere in the tree, made current; created under the current floor
    // when missing. With Clear its constructions go (and with them a current one among them).
    TUniversalCADObject* PrepareGroup(const QString& Name, bool Clear);
    // Shows or hides the group of that name (made current, created when missing) inside an update
    // bracket of the view, so the view paints the change at once; the group, nullptr without one.
    TUniversalCADObject* ShowGroup(const QString& Name, bool Value);
    // A new construction in the current group; it becomes current.
    TUniversalCADObject* NewConstruction(const QString& Name, std::int32_t SortOrder);
    // The outline polyline of a roof face through the closed list of corners.
    void AddFlaechenUmriss(TPointList Corners);

    bool FShowDachlatten;
    THausParameterList FParams;
    TCAD_Document* FDocument = nullptr;

private:
    struct TDachWerte;

    // The box (scene units) of the first entity of the group's first construction (after its
    // standard one).
    bool ErstesGruppenElement(const QString& GroupName, TPoint3D& Emin, TPoint3D& Emax) const;

    void AddProfil(const TPoint3D& Position, const TPoint3D& Axis, double Length, double Angle, double Width,
                   double Height);
    // The roof structure, per roof type and group.
    void BuildPultdach(const TDachWerte& v);
    void BuildTrogdachVorn(const TDachWerte& v);
    void BuildTrogdachHinten(const TDachWerte& v);
    void BuildSatteldachVorn(const TDachWerte& v);
    void BuildSatteldachHinten(const TDachWerte& v);
    void BuildWalmdachLaengsseite(const TDachWerte& v, bool Vorn);
    void BuildWalmdachGiebelseite(const TDachWerte& v, bool Vorn);
    // A construction "Dachflaeche" with the outline through the roof points of those indices.
    void AddDachflaeche(std::initializer_list<int> Corners);
    // The construction "Dachflaeche" of the face the modules lie on, outlined as its geometry has it.
    void AddModulflaeche();
    void AddFilledFace(std::initializer_list<int> Corners, std::int16_t Colour, bool WithOutline);
    bool LattenSichtbar(const TDachWerte& v) const;
    // Calls Sparren with the axis x of every rafter of the row starting at BaseX.
    void AddSparrenReihe(const TDachWerte& v, double BaseX, const std::function<void(double Linie)>& Sparren);
    // Ribs between the upper point U and the lower point E with the depth vector d.
    void AddSickenReihe(const TDachWerte& v, double BaseX, const TPoint3D& U, const TPoint3D& E,
                        const TPoint3D& d);
    // Flat batten strips of a trough face, from y0 in the direction Richtung (+1 or -1).
    void AddTrogLatten(const TDachWerte& v, double y0, double Richtung);
    void AddSattelLatten(const TDachWerte& v, double y0, double Richtung);
    void AddBalkenVonBis(const TPoint3D& A, const TPoint3D& E);

    // The document until the view is shown; then the host form holds it.
    std::unique_ptr<TCAD_Document> FOwnDocument;
    QPointer<TCADMainForm> FCADMainForm;
    QPointer<QWidget> FParentPanel;
    std::unique_ptr<TGrafikDebugForm> FLightKonfigurationForm;
    bool FPerspectiveView = false;
    bool FIsZoomed1 = false;
    std::int32_t FBackgroundColor = 0xFFFFFF;
    // The roof points of the current build, and whether its pitches carry members.
    std::array<TPoint3D, 10> D{};
    bool FGlieder = true;
    // The last slope's cosine and sine and the matrices into the last few face planes: a rebuild
    // asks for them for every clamp and face, and a roof has one slope and a few planes.
    mutable double FNeigungWinkel = 0.0;
    mutable double FNeigungCos = 1.0;
    mutable double FNeigungSin = 0.0;
    struct TFlaechenEbene
    {
        TPoint3D Normale;
        Matrix InEbene;
    };
    std::array<TFlaechenEbene, 8> FFlaechenEbenen{};
    std::size_t FNaechsteEbene = 0;
    // The scaled corners of the polyline being added, kept for the next one.
    TPointList FSkaliert;
};
