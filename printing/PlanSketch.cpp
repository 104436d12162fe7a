#include "PlanSketch.h"

#include <QPainter>

#include <algorithm>

namespace {

// The share of the picture the drawing takes, as the construction view's zoom to everything leaves.
constexpr double Filled = 0.95;

} // namespace

QImage TPlanSketch::Draw(QSize size) const
{
    if (size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QRectF bounds(-Length / 2, -Width / 2, Length, Width);
    for (const QRectF& field : Fields)
        bounds |= field.normalized();
    if (bounds.width() <= 0.0 || bounds.height() <= 0.0)
        return picture;
    const double scale = Filled * std::min(size.width() / bounds.width(), size.height() / bounds.height());
    QPainter painter(&picture);
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.scale(scale, -scale);
    painter.translate(-bounds.center());
    QPen outline(Qt::black, 0); // cosmetic: one pixel whatever the scale
    painter.setPen(outline);
    painter.setBrush(QColor(70, 90, 140));
    for (const QRectF& field : Fields)
        painter.drawRect(field.normalized());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(-Length / 2, -Width / 2, Length, Width));
    return picture;
}
