#pragma once

// The roof face that carries the modules as the construction view shows it, seen square onto the
// face: its outline, rafters, rails, modules and fastener markers, in the face's own frame. Drawn
// from the model in milliseconds for the drawing-scale dialog, where a rendered picture compiles and
// renders the whole construction drawing while the user waits.

#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>

#include <vector>

class THausParameterList;
class TPlanungsParameterList;

struct TFlaechenSkizze
{
    // The face of the house and what the configuration lays on it; empty without a face.
    static TFlaechenSkizze Aus(const THausParameterList& Haus, const TPlanungsParameterList& Konfiguration);

    // Everything in millimetres, x along the eaves to the right, y up the slope from the eaves' left
    // end.
    QPolygonF Umriss;
    std::vector<QLineF> Sparren;
    std::vector<QLineF> Schienen;
    std::vector<QLineF> Kreuzschienen;
    std::vector<QRectF> Module;
    // The roof's fasteners: those of the cross rails in a two-layer system, else the rails'.
    std::vector<QPointF> Befestiger;

    // Fitted into a white picture of that size, centred, the aspect kept, the slope upwards, with
    // room around it for the labels and chains the view draws there.
    QImage Draw(QSize size) const;
};
