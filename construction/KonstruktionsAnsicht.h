#pragma once

// The construction view: a read-only 3D drawing of the configuration the planner chose in the
// results view, with the building, its roof structure, the load zones, the modules and the whole
// mounting hardware, their markers and dimension chains. It changes nothing in the model. The
// drawing is built into the document of the building view whatever shows it; every full rebuild
// starts a new document.

#include "ElementFormen.h"
#include "GebaeudeAnsicht.h"
#include "KonstruktionsAnsichtPort.h"
#include "PlanungsParameter.h"
#include "ProjectData.h"

#include <QImage>
#include <QPicture>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class TIntegerList;
class TMText_;
struct TMetafilePrint;

class TKonstruktionsAnsicht : public TGebaeudeAnsicht, public TKonstruktionsAnsichtPort
{
public:
    // Index of the margins the value editor shows (the sort orders of the module chains).
    enum TRandIndex : std::uint8_t
    {
        riLinks = 25,
        riRechts = 26,
        riOben = 27,
        riUnten = 28,
    };

    // What the value editor is asked to show: a value in metres under its maximum; nothing shown
    // when Sichtbar is false.
    struct TRandWert
    {
        bool Sichtbar = false;
        double Wert = 0;
        double Maximum = 0;
    };

    TKonstruktionsAnsicht(const THausParameterList& Haus, const TKonfigurationen& Konfigurationen);

    // Selects the first configuration flagged Selected and rebuilds: -1 the whole drawing, any
    // other value the building, zones, modules and rails only. Without a selected configuration the
    // drawing stays as it was.
    void UpdateGrafik(int ChangedItem = -1) override;
    const TPlanungsParameterList& Konfiguration() const { return FKonfiguration; }

    // The reference size of labels, markers and chain texts (mm): the building's diagonal over 100,
    // each dimension capped at DefaultDrawingLimit.
    double GetBasisGroesse() const;
    int GetDefaultDrawingLimit() const { return FDefaultDrawingLimit; }
    void SetDefaultDrawingLimit(int Value) { FDefaultDrawingLimit = Value; }

    // The turn about X that lays the roof face into the screen after the view's reset.
    double Kippung() const;

    // Visibility of the element groups; a missing group is created hidden or shown.
    void ShowBeschriftungen(bool Value) override { Show(QStringLiteral("Beschriftungen"), Value); }
    void ShowBeschriftungenKreuzschienen(bool Value) override
    {
        Show(QStringLiteral("BeschriftungenKreuzschienen"), Value);
    }
    void ShowDachbereiche(bool Value) override { Show(QStringLiteral("Dachbereiche"), Value); }
    void ShowDachkonstruktionHinten(bool Value) { Show(QStringLiteral("DachkonstruktionHinten"), Value); }
    void ShowGebaeude(bool Value) { Show(QStringLiteral("Gebaeude"), Value); }
    void ShowModulMassketten(bool Value) { Show(QStringLiteral("ModulMassketten"), Value); }
    void ShowHaken(bool Value) override { Show(QStringLiteral("HakenList"), Value); }
    void ShowVerbinderMarkierung(bool Value) override
    {
        Show(QStringLiteral("SchienenverbinderMarkierungen"), Value);
    }
    void ShowHakenMarkierung(bool Value) override { Show(QStringLiteral("HakenMarkierungen"), Value); }
    void ShowHakenMassketten(bool Value) { Show(QStringLiteral("MasskettenHaken"), Value); }
    void ShowHalterMarkierung(bool Value) override { Show(QStringLiteral("HalterMarkierungen"), Value); }
    void ShowRutschsicherungMarkierung(bool Value) override
    {
        Show(QStringLiteral("RutschsicherungMarkierungen"), Value);
    }
    void ShowXStoneMarkierung(bool Value) override { Show(QStringLiteral("XStoneMarkierungen"), Value); }
    void ShowXStones(bool Value) override { Show(QStringLiteral("XStoneList"), Value); }
    void ShowHalter(bool Value) override { Show(QStringLiteral("HalterList"), Value); }
    // Modules are only pickable while shown; their chains follow them.
    void ShowModule(bool Value) override;
    void ShowRailMaszketten(bool Value) { Show(QStringLiteral("RailMassketten"), Value); }
    void ShowRails(bool Value) override { Show(QStringLiteral("Rails"), Value); }
    void ShowVerbinder(bool Value) override { Show(QStringLiteral("Schienenverbinder"), Value); }
    void ShowXRailMaszketten(bool Value) { Show(QStringLiteral("XRailMassketten"), Value); }
    void ShowXRails(bool Value) override { Show(QStringLiteral("XRails"), Value); }

    // The hint for the construction under the pointer (a dimension chain wins over what lies
    // below it); empty for a node that is not a construction of the drawing.
    QString HintFuer(std::int32_t KonstruktionsID) const;
    static QString ZonenHinweis(const QString& Bezeichnung);
    // A pick: a rail shows its decomposition in the footer, nothing found empties it; a zone is
    // drawn bold and a module chain asks for its margin through OnShowValEdit. Nothing is changed
    // in the model.
    void Picked(std::int32_t KonstruktionsID);
    // Of the constructions found under the pointer the one a hint or a pick is about: the first
    // dimension chain (it lies over what it measures), else the first found; nullptr for none.
    TUniversalCADObject* WaehleKonstruktion(const TIntegerList& Gefunden) const;
    // The picking handler: the editor hidden, the picking list cut down to the chosen construction
    // (a chain with its lines), then Picked. Nothing happens while panning or rotating.
    void DoKonstruktionConstructionsSelected();
    // The decomposition text of a rail ("3000","3000","1200") as the footer shows it (3000/3000/1200).
    static QString FooterAusZerlegung(const QString& Zerlegung);
    const QString& CurrentFooter() const { return FCurrentFooter; }
    std::function<void()> OnUpdateFooter;

    // The base view's fit onto the first element of the group (the page's first marker).
    void ZoomFirstGroupElement(const QString& GroupName) override;
    // The turn about X in degrees (+1 down, -1 up per step) on top of the tilt onto the roof face;
    // a camera laid anew keeps it.
    void RotateXDown() override;
    void RotateXUp() override;
    double DrehungX() const { return FDrehungX; }

    // Shows the drawing in Parent from now on, the camera laid onto the roof face; false without a
    // display that shows OpenGL (the drawing is still built). Called again with the same parent
    // (once it is shown) it lays the camera anew at the parent's size.
    bool ZeigeIn(QWidget* Parent);
    // Where the view is made when a print picture needs it before it is shown: the pictures take
    // its camera. Made any earlier, a page whose tab stays hidden would hold an OpenGL widget.
    void SetBildParent(QWidget* Parent) { FBildParent = Parent; }
    // The view made in the place for pictures when there is none yet (the report turns its camera
    // before the first picture).
    void AnsichtFuerBilder();
    // Print pictures of the current drawing, rendered off screen and seen as the view shows it
    // (laid onto the roof face, turned as the planner turned it), zoomed to the whole drawing: one
    // picture of Size pixels, resp. the tiles of a print (CADPicture::NewMetafilePrint), row by
    // row. Nothing for an empty size or grid. Without a view and a place for it the drawing is
    // seen from the CAD library's start orientation.
    void DrawMetafile(QPicture& Metafile, QSize Size);
    void DrawMetafile(TMetafilePrint& Tiles);
    // The roof face with its rafters and the rails, modules and fastener markers the view shows,
    // sketched from the model as the view lays it onto the face, in milliseconds where a print
    // picture compiles the whole drawing first.
    QImage Skizze(QSize Size) const;
    // Makes ahead what its pictures of tiles up to Tile's size need, seen through the view it makes
    // for them (see TCAD_Document::PreparePictures), without making the view.
    void PreparePictures(QSize Tile);
    // The document as a grid of Cols × Rows tiles of the Tile's size, one image each, row by row.
    std::vector<QImage> DrawTiles(QSize Tile, int Cols, int Rows);
    enum TZoom : std::uint8_t
    {
        zAlles,
        zGroesser,
        zKleiner,
    };
    void Zoom(TZoom Art);

    // The pointer's roof point (mm), set as the pointer moves over the shown drawing;
    // OnUpdateKoords tells the page.
    void SetCurrentPoint(double X, double Y);
    double CurrentX() const { return FCurrentX; }
    double CurrentY() const { return FCurrentY; }
    std::function<void()> OnUpdateKoords;

    // The margin of the configuration's modules to the roof edge for the module chains 25 to 28;
    // hidden for any other index. Showing it commits nothing.
    TRandWert ShowMainValEdit(int Index) const;

    // Builders, each into the current document.
    void DrawDachbereiche();
    void BuildPanels();
    void BuildRails();
    void BuildBefestiger();
    void BuildHalter();
    void BuildRutschsicherungen();
    void BuildSchienenverbinder();
    void BuildAdapter();
    // The rafter numbers (fastening on rafters only) and the letters of the rail kinds at the
    // rails and at the cross rails.
    void BuildBefestigerbeschriftungen();
    void BuildBeschriftungen() { BuildSchienenBeschriftungen(false); }
    void BuildBeschriftungenKreuzschienen() { BuildSchienenBeschriftungen(true); }
    // Moves a label whose box meets the box of one built before it (the rail and cross-rail
    // letters share their positions) to the nearest free place beside it, so that each can be read.
    void EntflechteBeschriftungen();
    // The rafter numbers, the rail letters and the cross-rail letters of the drawing, in this order.
    std::vector<TMText_*> Beschriftungen() const;
    // The texts of the named groups, group by group.
    std::vector<TMText_*> Texte(std::initializer_list<const char*> Gruppen) const;
    // The box a text covers in its own plane (its object coordinate system).
    static QRectF BeschriftungsKasten(TMText_& Text);
    // The chains through the rail ends along the eaves and up the slope, for rails and cross rails;
    // part of BuildRails.
    void BuildRailMassketten();
    // One insert of the block "Queradapter" at P into the current construction.
    void InsertAdapter(const TPoint3D& P, TAdapterTyp Typ);

    // The obstacle bodies of the configuration (dormers plain, chimneys 400 above their top corner).
    void BuildToteBereiche();
    // The margins of all the configuration's modules to the edges of the roof face, as plan
    // distances (the drawing lies in plan; the roof view shows lengths along the slope).
    void BuildModulMassketten();

    TElementFormen& Formen() { return *FFormen; }

private:
    // The document's mouse events and the picking event, once the drawing is shown.
    void HookMouse();
    void DoKonstruktionMouseMoving(Qt::MouseButtons Buttons, int X, int Y);
    // A pan ends on the right button, and on the middle one that pans: otherwise picks would stay
    // off until the next right click.
    void DoKonstruktionMouseUp(Qt::MouseButton Button);
    // The hint and cursor of the construction under the pointer; kept while rotating.
    void ZeigeHinweis(int X, int Y);
    void Show(const QString& Gruppe, bool Value);
    void RebuildGrafik();
    // The camera reset onto the drawing and tilted onto the roof face.
    void KameraAufDach();
    void BuildHakenMassketten();
    void BuildSchienenBeschriftungen(bool Kreuzschienen);
    // Up the slope and the text plane normal of the labels (flat on roofs without a pitched face).
    void LabelRahmen(TPoint3D& u, TPoint3D& n) const;
    // The roof angle of the zones (gable pitch on a hip end, else the roof pitch), in degrees.
    double DachWinkel() const;
    // The construction of that ID and its group's name; none for anything else.
    TUniversalCADObject* Konstruktion(std::int32_t ID) const;
    // Its place among the constructions of its name in its group; -1 outside a group.
    int IndexInGruppe(const TUniversalCADObject* Konstruktion) const;

    TKonfigurationen FKonfigurationen;
    TPlanungsParameterList FKonfiguration;
    // Made anew for every configuration shown.
    std::unique_ptr<TElementFormen> FFormen;
    double FCurrentX = 0;
    double FCurrentY = 0;
    QString FCurrentFooter;
    int FDefaultDrawingLimit = 25000;
    double FDrehungX = 0;
    QPointer<QWidget> FBildParent;
};
