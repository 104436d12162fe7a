/*
 * Draws the building outline, the roof and the dimension chains of the house record as a flat
 * view. UpdateGrafik reads the points, projects them with the derived view's Projekt, reduces them
 * to convex outlines and stores these with the chains and the common bounds in millimetres.
 * paintEvent works from that stored data and computes the scale anew each time, so a resize or a
 * changed switch needs just a repaint, while a changed record needs UpdateGrafik.
 */
#include "HausAnsicht.h"

#include "CADPointLists.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace {
// The convex outline of a set of plane points (monotone chain).
std::vector<QPointF> Umriss(std::vector<QPointF> P)
{
    std::sort(P.begin(), P.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    // Duplicates would yield zero cross products; with fewer than three distinct points there is
    // no area, and they are returned as they are.
    P.erase(std::unique(P.begin(), P.end()), P.end());
    if (P.size() < 3)
        return P;
    // Positive for a left turn: o (0,0), a (1,0), b (1,1) gives 1 * 1 - 0 * 1 = 1. Zero or less
    // drops the middle point, so points on a straight edge vanish too.
    const auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    std::vector<QPointF> hull(2 * P.size());
    size_t k = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], P[i]) <= 0)
            --k;
        hull[k++] = P[i];
    }
    // The way back builds the other side; t keeps it from removing points of the first one.
    for (size_t i = P.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], P[i - 1]) <= 0)
            --k;
        hull[k++] = P[i - 1];
    }
    // The walk ends on its starting point, which is dropped: a square fills five entries and keeps
    // four.
    hull.resize(k - 1);
    return hull;
}

QString Meter(double MM)
{
    return QStringLiteral("%1 m").arg(MM / 1000, 0, 'f', 2);
}

QString Grad(double Value)
{
    return QStringLiteral("%1°").arg(Value, 0, 'f', 2);
}
} // namespace

THausAnsicht::THausAnsicht(THausParameterList Params, TGLMaterialLibrary*, QWidget* Parent)
    : QWidget(Parent)
    , FParams(Params)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumSize(100, 80);
}

void THausAnsicht::UpdateGrafik(int)
{
    ++FUpdates;
    FGebaeude.clear();
    FDach.clear();
    TPoint3DList gebaeude;
    TPoint3DList dach;
    FParams.getGebaeudePunkte(gebaeude);
    FParams.getDachPunkte(dach);
    std::vector<QPointF> g;
    std::vector<QPointF> d;
    for (int i = 0; i < gebaeude.Count(); ++i)
        g.push_back(Projekt(gebaeude[i]));
    for (int i = 0; i < dach.Count(); ++i)
        d.push_back(Projekt(dach[i]));
    FGebaeude = Umriss(g);
    FDach = Umriss(d);
    FKetten = Ketten();
    // A rectangle of zero size is null to Qt and united would ignore it, so each point gets a tiny
    // extent.
    QRectF bounds;
    for (const auto* points : {&FGebaeude, &FDach})
        for (const QPointF& pt : *points)
            bounds = bounds.united(QRectF(pt, QSizeF(1e-6, 1e-6)));
    FBounds = bounds;
    update();
}

void THausAnsicht::ShowDachflaeche(bool Value)
{
    FShowDachflaeche = Value;
    update();
}

void THausAnsicht::ShowDachkonstruktion(bool Value)
{
    FShowDachkonstruktion = Value;
    update();
}

void THausAnsicht::SelectMasskette(int Id)
{
    FSelected = Id;
    update();
}

void THausAnsicht::ZoomAll()
{
    update();
}

void THausAnsicht::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    ZoomAll();
}

void THausAnsicht::paintEvent(QPaintEvent*)
{
    // Before the first UpdateGrafik the bounds are empty and the scale below would divide by zero.
    if (FBounds.width() <= 0 || FBounds.height() <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Room for the chains around the drawing.
    const QRectF area = QRectF(rect()).adjusted(60, 40, -60, -50);
    // Pixels per millimetre, the smaller of both ratios: 600 x 400 pixels for 12000 x 6000 mm
    // gives min(0.05, 0.067) = 0.05.
    const double scale = std::min(area.width() / FBounds.width(), area.height() / FBounds.height());
    const auto map = [&](const QPointF& pt) {
        // The model's second axis points up, the screen's y down, hence the minus in the next
        // term.
        return QPointF(area.center().x() + (pt.x() - FBounds.center().x()) * scale,
                       area.center().y() - (pt.y() - FBounds.center().y()) * scale);
    };
    const auto polygon = [&](const std::vector<QPointF>& points) {
        QPolygonF poly;
        for (const QPointF& pt : points)
            poly << map(pt);
        return poly;
    };
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.setBrush(QColor(235, 225, 205));
    p.drawPolygon(polygon(FGebaeude));
    if (FShowDachflaeche) {
        p.setBrush(QColor(170, 60, 40, 160));
        p.setPen(QPen(QColor(120, 40, 30), FShowDachkonstruktion ? 2.5 : 1.0));
        p.drawPolygon(polygon(FDach));
    }
    for (const TKette& k : FKetten) {
        const bool selected = k.Id == FSelected;
        p.setPen(QPen(selected ? QColor(220, 0, 0) : QColor(40, 40, 40), selected ? 2.0 : 1.0));
        // Richtung is applied after mapping, so it is in screen terms: {0, 1} puts the chain 25
        // pixels below its points.
        const QPointF offset = k.Richtung * 25.0;
        const QPointF a = map(k.A) + offset;
        const QPointF b = map(k.B) + offset;
        p.drawLine(a, b);
        p.drawLine(map(k.A), a);
        p.drawLine(map(k.B), b);
        p.drawText(QRectF((a + b) / 2 + k.Richtung * 12 - QPointF(60, 8), QSizeF(120, 16)), Qt::AlignCenter,
                   k.Text);
    }
}

std::vector<THausAnsicht::TKette> THausAnsichtSide::Ketten() const
{
    TPoint3DList dach;
    FParams.getDachPunkte(dach);
    double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (int i = 0; i < dach.Count(); ++i) {
        minX = std::min(minX, dach[i].x);
        maxX = std::max(maxX, dach[i].x);
        minZ = std::min(minZ, dach[i].z);
        maxZ = std::max(maxZ, dach[i].z);
    }
    // The walls stand half a length either side of x = 0. With a length of 10000 and a roof from
    // -5500, chain 10 runs from -5500 to -5000.
    const double halbeLaenge = FParams.GetGebaeudelaenge() / 2;
    return {
        {60, {minX, 0}, {maxX, 0}, {0, 1}, Meter(FParams.GetDachflaechenlaenge())},
        {10, {minX, maxZ}, {-halbeLaenge, maxZ}, {0, -1}, Meter(FParams.GetUeberhangOrt())},
        {30, {maxX, minZ}, {maxX, maxZ}, {1, 0}, Meter(FParams.GetOrtganglaenge())},
        {40, {halbeLaenge, maxZ}, {maxX, maxZ}, {0, -1}, Grad(FParams.GetGiebelneigung())},
    };
}

std::vector<THausAnsicht::TKette> THausAnsichtFront::Ketten() const
{
    TPoint3DList dach;
    FParams.getDachPunkte(dach);
    double minY = 0, maxY = 0, maxZ = 0;
    for (int i = 0; i < dach.Count(); ++i) {
        minY = std::min(minY, dach[i].y);
        maxY = std::max(maxY, dach[i].y);
        maxZ = std::max(maxZ, dach[i].z);
    }
    // Negative y is the eaves side and positive y the ridge side, as the overhang chains 12 and 11
    // show.
    const double halbeBreite = FParams.GetGebaeudebreite() / 2;
    const double hoehe = FParams.GetGebaeudehoehe();
    return {
        {5, {-halbeBreite, 0}, {-halbeBreite, hoehe}, {-1, 0}, Meter(hoehe)},
        {12, {minY, 0}, {-halbeBreite, 0}, {0, 1}, Meter(FParams.GetUeberhangTraufe())},
        {11, {halbeBreite, maxZ}, {maxY, maxZ}, {0, -1}, Meter(FParams.GetUeberhangFirst())},
        {39, {minY, maxZ}, {halbeBreite, maxZ}, {0, -1}, Grad(FParams.GetDachneigung())},
    };
}
