#pragma once

// What the report needs of the construction view: its display switches, the camera's up-vector, the
// zoom to everything, drawing its document into one picture or a grid of tiles, and the drawing
// limit that divides a large building into pages. The planner hands the report its construction
// view through this; tests hand it a recording stand-in. Pictures are images as rendered: the
// report shows them as they are or scaled down, never through a recorded picture.

#include <QImage>
#include <QSize>
#include <QVector3D>

#include <vector>

// The groups of the construction view's document the report shows or hides.
enum TKonstruktionsSchalter : uint8_t
{
    ksModule,                     // ShowModule
    ksHakenMassketten,            // ShowHakenMassketten
    ksRailMaszketten,             // ShowRailMaszketten
    ksXRailMaszketten,            // ShowXRailMaszketten
    ksXStones,                    // ShowXStones
    ksDachbereiche,               // ShowDachbereiche
    ksHakenMarkierung,            // ShowHakenMarkierung
    ksHalter,                     // ShowHalter
    ksVerbinder,                  // ShowVerbinder
    ksRails,                      // ShowRails
    ksXRails,                     // ShowXRails
    ksBeschriftungen,             // ShowBeschriftungen
    ksBeschriftungenKreuzschienen // ShowBeschriftungenKreuzschienen
};

class TReportDrawingView
{
public:
    virtual ~TReportDrawingView() = default;

    virtual void SetShow(TKonstruktionsSchalter group, bool visible) = 0;
    virtual bool IsShown(TKonstruktionsSchalter group) const = 0;
    // What the view shows now in its own terms (each of its groups, more than the report's
    // switches): pictures drawn under equal states, with the same up-vector and size, are equal.
    virtual std::vector<bool> DisplayState() const = 0;
    virtual void SetUpVector(const QVector3D& up) = 0;
    // Centres the picture and zooms to the whole drawing.
    virtual void Zoom_Alles() = 0;
    // Draws the document once in the view.
    virtual void Draw() = 0;
    // Renders the whole document off screen into a picture of the given size.
    virtual QImage DrawPicture(QSize size) = 0;
    // Renders the document divided into a grid of cols × rows tiles of the given size, each tile a
    // picture of its own, row by row (the whole may be larger than one picture can be).
    virtual std::vector<QImage> DrawTiles(QSize tile, int cols, int rows) = 0;
    // Millimetres of building per drawing page.
    virtual int DefaultDrawingLimit() const = 0;
    virtual void SetDefaultDrawingLimit(int limit) = 0;
    // A picture of the drawing of that size for the scale dialog: here the view's document zoomed
    // to everything and drawn; a view may sketch the same more cheaply.
    virtual QImage DrawPreview(QSize size)
    {
        Zoom_Alles();
        return DrawPicture(size);
    }
};

// The switch's name on the construction view, as the logs and the tests name it.
const char* KonstruktionsSchalterName(TKonstruktionsSchalter group);
