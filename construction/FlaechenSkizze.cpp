#include "FlaechenSkizze.h"

#include "CADUtilities.h"
#include "Modulflaeche.h"
#include "PlanungsParameter.h"
#include "Schienen.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The view's zoom to everything fits the rafter numbers above the face and the dimension chains
// right of it and below it too: the room they take, as shares of the face's width and height.
constexpr double RaumLinks = 0.1;
constexpr double RaumRechts = 0.2;
constexpr double RaumOben = 0.1;
constexpr double RaumUnten = 0.25;
// The share of the picture the zoom to everything fills.
constexpr double Gefuellt = 0.95;
// The fasteners' marker rings as the view draws them (mm).
constexpr double MarkerRadius = 100.0;

// The face's own frame: the eaves' left end, along the eaves, up the slope.
struct TRahmen
{
    TPoint3D Ursprung;
    TPoint3D Traufe;
    TPoint3D Hang;

    QPointF operator()(const TPoint3D& P) const
    {
        const TPoint3D d = P - Ursprung;
        return {CADUtilities::DotProduct(d, Traufe), CADUtilities::DotProduct(d, Hang)};
    }
};

} // namespace

TFlaechenSkizze TFlaechenSkizze::Aus(const THausParameterList& Haus,
                                     const TPlanungsParameterList& Konfiguration)
{
    TFlaechenSkizze skizze;
    const std::vector<TPoint3D> umriss = Modulflaeche::Umriss(Haus);
    if (umriss.size() < 3)
        return skizze;
    TRahmen rahmen{umriss[0], CADUtilities::Normalize(umriss[1] - umriss[0]), {}};
    // Up the slope: square to the eaves in the face's plane, towards its top.
    rahmen.Hang = CADUtilities::Normalize(CADUtilities::CrossProduct(
        CADUtilities::CrossProduct(rahmen.Traufe, umriss.back() - umriss[0]), rahmen.Traufe));
    if (CADUtilities::VectorLength(rahmen.Hang) == 0.0)
        return skizze;
    for (const TPoint3D& p : umriss)
        skizze.Umriss << rahmen(p);
    for (const Modulflaeche::TLinie& s : Modulflaeche::Sparren(Haus))
        skizze.Sparren.emplace_back(rahmen(s.A), rahmen(s.B));
    if (!Konfiguration)
        return skizze;
    const TSchienen kreuzSchienen = Konfiguration.GetKreuzSchienen();
    const bool zweilagig = kreuzSchienen && kreuzSchienen.Count() > 0;
    const auto schienen = [&](const TSchienen& Liste, std::vector<QLineF>& Linien, bool MitBefestigern) {
        for (int i = 0; Liste && i < Liste.Count(); ++i) {
            const TSchiene schiene = Liste.getSchiene(i);
            const TKoord enden = schiene.GetSchienenKoords();
            Linien.emplace_back(rahmen(enden.GetP1()), rahmen(enden.GetP2()));
            const THakenKoords befestiger = schiene.GetBefestigerKoords();
            for (int j = 0; MitBefestigern && befestiger && j < befestiger.Count(); ++j)
                skizze.Befestiger.push_back(rahmen(befestiger.getHakenKoord(j).GetP1()));
        }
    };
    schienen(Konfiguration.GetSchienen(), skizze.Schienen, !zweilagig);
    schienen(kreuzSchienen, skizze.Kreuzschienen, zweilagig);
    // A module lies from its first corner along the eaves and down the slope, as the view builds it.
    const bool mitModul = static_cast<bool>(Konfiguration.GetModultyp());
    const double breite = mitModul ? Konfiguration.GetModulXLength() : 0.0;
    const double tiefe = mitModul ? Konfiguration.GetModulYZLength() : 0.0;
    const TModulStraenge straenge = Konfiguration.GetModulstraenge();
    for (int s = 0; straenge && s < straenge.Count(); ++s) {
        const TModulKoords strang = straenge.getModulStrang(s);
        for (int m = 0; m < strang.Count(); ++m) {
            const QPointF ecke = rahmen(strang.getModulKoord(m).GetP1());
            skizze.Module.emplace_back(ecke.x(), ecke.y() - tiefe, breite, tiefe);
        }
    }
    return skizze;
}

QImage TFlaechenSkizze::Draw(QSize size) const
{
    if (size.isEmpty())
        return {};
    QImage bild(size, QImage::Format_RGB32);
    bild.fill(Qt::white);
    const QRectF flaeche = Umriss.boundingRect();
    if (flaeche.width() <= 0.0 || flaeche.height() <= 0.0)
        return bild;
    // y counts up the slope: the room below the face lies at smaller y.
    const QRectF grenzen = flaeche.adjusted(-RaumLinks * flaeche.width(), -RaumUnten * flaeche.height(),
                                            RaumRechts * flaeche.width(), RaumOben * flaeche.height());
    const double massstab =
        Gefuellt * std::min(size.width() / grenzen.width(), size.height() / grenzen.height());
    QPainter painter(&bild);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.scale(massstab, -massstab);
    painter.translate(-grenzen.center());
    // The rafters end where the face does (at a hip), its edges drawn as the beams that bound it.
    const QPen holz(QColor(150, 100, 50), 2.0 / massstab);
    painter.setPen(holz);
    QPainterPath auflage;
    auflage.addPolygon(Umriss);
    painter.setClipPath(auflage);
    for (const QLineF& s : Sparren)
        painter.drawLine(s);
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(Umriss);
    painter.setPen(QPen(QColor(120, 120, 120), 0)); // cosmetic: one pixel whatever the scale
    for (const std::vector<QLineF>* linien : {&Schienen, &Kreuzschienen})
        for (const QLineF& s : *linien)
            painter.drawLine(s);
    // The modules as they lie: their gaps show where the model has them, fainter than a pixel.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20));
    for (const QRectF& m : Module)
        painter.drawRect(m);
    // Markers below a pixel vanish in the view's picture too.
    painter.setBrush(QColor(200, 200, 200));
    for (const QPointF& b : MarkerRadius* massstab >= 0.5 ? Befestiger : std::vector<QPointF>())
        painter.drawEllipse(b, MarkerRadius, MarkerRadius);
    return bild;
}
