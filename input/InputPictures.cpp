/*
 * Paints small pictures with QPainter at fixed pixel coordinates, so no image resource is needed.
 * A changed pixmap size would mean new coordinates too, since nothing is scaled.
 */
#include "InputPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace InputPictures {

QIcon ModeIcon(TModeImage Image)
{
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined content; the transparent fill keeps stray pixels out of the area
    // around the drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    switch (Image) {
    case imgManuell: // a pencil
        p.setBrush(QColor(240, 200, 80));
        p.drawPolygon(
            QPolygonF{QPointF(6, 26), QPointF(9, 19), QPointF(23, 5), QPointF(27, 9), QPointF(13, 23)});
        break;
    case imgPLZ: // a letter
        p.setBrush(Qt::white);
        p.drawRect(4, 8, 24, 16);
        p.drawPolyline(QPolygonF{QPointF(4, 8), QPointF(16, 18), QPointF(28, 8)});
        break;
    case imgMapQuery: { // a map pin
        p.setBrush(QColor(200, 60, 60));
        QPainterPath pin;
        // Two curves mirrored about x = 16 form the pin: from the tip at (16, 29) up to (16, 4)
        // and back down.
        pin.moveTo(16, 29);
        pin.cubicTo(6, 17, 6, 4, 16, 4);
        pin.cubicTo(26, 4, 26, 17, 16, 29);
        p.drawPath(pin);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 13), 4, 4);
        break;
    }
    }
    return QIcon(pixmap);
}

QPixmap ValidIcon(bool Valid)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc is filled without an outline; the white pen set after it draws the mark on top.
    p.setPen(Qt::NoPen);
    p.setBrush(Valid ? QColor(40, 160, 60) : QColor(200, 40, 40));
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(QPen(Qt::white, 2));
    if (Valid) {
        p.drawPolyline(QPolygonF{QPointF(4.5, 8), QPointF(7, 11), QPointF(11.5, 5)});
    } else {
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    }
    return pixmap;
}

} // namespace InputPictures
