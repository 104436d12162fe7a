/*
 * Paints the toolbar icons, the logo, the navigation arrows and the splash picture with QPainter
 * at run time, so none of them is loaded from an image file. Each function fills a pixmap of its
 * own, draws on it from back to front and returns it, sharing no changing state with the others.
 * As with any QPixmap, the application object must exist before they are called.
 */
#include "MainFormPictures.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
// One toolbar picture: white letters on a coloured square. The entries of Glyphs stand in the
// order of TImage, so imgOpen (0) finds "O" and imgUpdate (12) finds "U"; a new image needs its
// entry at the same position in both.
struct TGlyph
{
    QColor Colour;
    const char* Letters;
};

// clang-format off
const TGlyph Glyphs[] = {
    {QColor(214, 160, 40), "O"},  {QColor(170, 60, 60), "X"},  {QColor(60, 100, 170), "S"},
    {QColor(90, 150, 90), "N"},   {QColor(90, 120, 160), "i"}, {QColor(120, 120, 120), "DE"},
    {QColor(120, 120, 120), "ES"}, {QColor(120, 120, 120), "FR"}, {QColor(120, 120, 120), "GB"},
    {QColor(120, 120, 120), "GR"}, {QColor(120, 120, 120), "IT"}, {QColor(200, 120, 30), "="},
    {QColor(60, 140, 160), "U"},
};
// clang-format on

QPixmap Glyph(const TGlyph& G, int Size)
{
    QPixmap pixmap(Size, Size);
    // A new pixmap has undefined content; without this fill the corners outside the rounded square
    // would show it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(G.Colour);
    // One pixel stays free on each side for the smoothed edge: at size 24 the square measures 22.
    painter.drawRoundedRect(QRectF(1, 1, Size - 2, Size - 2), 4, 4);
    QFont font = painter.font();
    font.setBold(true);
    // Set in pixels, not points, so the letters keep half the icon's height on any screen: 12 at
    // size 24.
    font.setPixelSize(Size / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, QString::fromLatin1(G.Letters));
    return pixmap;
}
} // namespace

QIcon MainFormPictures::ToolIcon(int Image)
{
    // An index outside the table gives an empty icon rather than reading past its end.
    if (Image < 0 || Image >= int(std::size(Glyphs)))
        return {};
    return QIcon(Glyph(Glyphs[Image], 24));
}

QPixmap MainFormPictures::Logo(int Width, int Height)
{
    QPixmap pixmap(Width, Height);
    pixmap.fill(QColor(176, 178, 205));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 200, 40));
    const QString name = QStringLiteral("Talbrix Solar");
    // A tall logo (the title page's) puts the sun above the name; a wide one beside it.
    const bool tall = 2 * Height > Width;
    // At 200 x 200 the logo is tall and the sun 100 wide; at 200 x 90 it is wide and the sun 45. A
    // width of exactly twice the height still counts as wide.
    const int d = tall ? std::min(Width, Height) / 2 : Height / 2;
    const int margin = 8;
    QRect text;
    if (tall) {
        painter.drawEllipse(QRect((Width - d) / 2, Height / 10, d, d));
        text = QRect(margin, Height / 10 + d, Width - 2 * margin, Height - Height / 10 - d);
    } else {
        painter.drawEllipse(QRect(margin, (Height - d) / 2, d, d));
        // The sun ends at d + 8, so the name starts 6 pixels after it and stops 2 pixels before
        // the right edge.
        text = QRect(d + 14, 0, Width - d - 16, Height);
    }
    QFont font = painter.font();
    font.setBold(true);
    // The whole name always shows: the letters shrink until it fits beside (or below) the sun.
    int size = tall ? Height / 8 : Height / 5;
    // A height below 5 would give a pixel size of 0, which QFont does not accept; 1 is the floor
    // here and in the loop, which therefore ends for any width.
    font.setPixelSize(std::max(1, size));
    while (size > 1 && QFontMetrics(font).horizontalAdvance(name) > text.width()) {
        font.setPixelSize(--size);
    }
    painter.setFont(font);
    painter.setPen(QColor(40, 50, 90));
    painter.drawText(text, (tall ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, name);
    return pixmap;
}

QPixmap MainFormPictures::Arrow(bool Forward, TArrowState State)
{
    QPixmap pixmap(32, 34);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = QColor(60, 110, 170);
    if (State == asMouseOver)
        colour = QColor(40, 140, 220);
    else if (State == asDown)
        colour = QColor(30, 70, 120);
    else if (State == asNotEnabled)
        colour = QColor(180, 180, 180);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    QPainterPath path;
    // The two triangles mirror each other about x = 16, the middle of the pixmap: 6 becomes 26 and
    // 28 becomes 4.
    if (Forward) {
        path.moveTo(6, 5);
        path.lineTo(28, 17);
        path.lineTo(6, 29);
    } else {
        path.moveTo(26, 5);
        path.lineTo(4, 17);
        path.lineTo(26, 29);
    }
    path.closeSubpath();
    painter.drawPath(path);
    return pixmap;
}

QPixmap MainFormPictures::Splash()
{
    QPixmap pixmap(340, 340);
    QPainter painter(&pixmap);
    QLinearGradient sky(0, 0, 0, 340);
    sky.setColorAt(0, QColor(120, 170, 220));
    sky.setColorAt(1, QColor(230, 240, 250));
    painter.fillRect(pixmap.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 200, 40));
    painter.drawEllipse(QRect(230, 30, 70, 70));
    // A roof with a row of modules.
    painter.setBrush(QColor(150, 70, 50));
    QPainterPath roof;
    roof.moveTo(30, 250);
    roof.lineTo(170, 140);
    roof.lineTo(310, 250);
    roof.closeSubpath();
    painter.drawPath(roof);
    painter.setBrush(QColor(40, 60, 110));
    // The row runs from x = 95 to 243 with gaps of 4. At its top edge, y = 200, the roof spans
    // about 94 to 246, so a wider row would stick out.
    for (int i = 0; i < 4; ++i)
        painter.drawRect(QRect(95 + i * 38, 200, 34, 24));
    painter.setBrush(QColor(235, 230, 215));
    // Starts at y = 250, where the roof ends, so wall and roof meet without a gap.
    painter.drawRect(QRect(60, 250, 220, 70));
    return pixmap;
}
