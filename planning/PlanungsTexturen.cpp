/*
 * Paints small pictures in memory and registers them as named materials, so no image files are
 * read. Fuelle drives it: it obtains each picture from Modul, Ziegel or a plain fill and passes it
 * to Setze, which also chooses the blending. The four module states share one drawing and differ
 * only in colours and, for TexModulInvisible, transparency.
 */
#include "PlanungsTexturen.h"

#include "GLMaterialLibrary.h"

#include <QImage>
#include <QPainter>

namespace PlanungsTexturen {

namespace {
// A module face: cells of Zelle in a frame, in the two colours.
QImage Modul(const QColor& Flaeche, const QColor& Linien)
{
    QImage bild(64, 64, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the fill must come before any drawing; it also sets
    // the alpha.
    bild.fill(Flaeche);
    QPainter p(&bild);
    p.setPen(QPen(Linien, 1));
    for (int i = 0; i < 64; i += 16) {
        p.drawLine(i, 0, i, 63);
        p.drawLine(0, i, 63, i);
    }
    // Drawn after the grid so that the frame covers the outer cell lines. The pen is 3 wide, so a
    // rectangle set in by 1 still reaches the picture's border.
    p.setPen(QPen(Linien.darker(150), 3));
    p.drawRect(1, 1, 61, 61);
    return bild;
}

// Courses of tiles: horizontal bands with offset joints.
QImage Ziegel()
{
    QImage bild(64, 64, QImage::Format_ARGB32);
    bild.fill(QColor(0xB0, 0x4A, 0x2E));
    QPainter p(&bild);
    p.setPen(QPen(QColor(0x70, 0x2A, 0x18), 2));
    for (int y = 0; y < 64; y += 16) {
        p.drawLine(0, y, 63, y);
        // Every second course shifts by half a tile: joints lie at x = 0 and 32 for y = 0, and at
        // 16 and 48 for y = 16.
        const int versatz = (y / 16) % 2 ? 16 : 0;
        for (int x = versatz; x < 64; x += 32)
            p.drawLine(x, y, x, y + 16);
    }
    return bild;
}

void Setze(TGLMaterialLibrary& Bibliothek, const QString& Name, const QImage& Bild, bool Durchsichtig)
{
    TGLLibMaterial* material = Bibliothek.AddTextureMaterial(Name, Bild);
    // Alpha in the picture shows only with bmTransparency, so the flag has to match the colours
    // passed in.
    material->Material.BlendingMode = Durchsichtig ? bmTransparency : bmOpaque;
}
} // namespace

void Fuelle(TGLMaterialLibrary& Bibliothek)
{
    Setze(Bibliothek, QStringLiteral("TexModul"), Modul(QColor(0x1C, 0x2E, 0x6B), QColor(0x8C, 0xA0, 0xD0)),
          false);
    Setze(Bibliothek, QStringLiteral("TexModulUnSelected"),
          Modul(QColor(0x50, 0x5A, 0x78), QColor(0xB8, 0xBE, 0xCC)), false);
    Setze(Bibliothek, QStringLiteral("TexModulInvisible"),
          Modul(QColor(0xC0, 0xC8, 0xE0, 0x30), QColor(0x60, 0x68, 0x80, 0x60)), true);
    Setze(Bibliothek, QStringLiteral("TexModulError"),
          Modul(QColor(0xB0, 0x10, 0x10), QColor(0xF0, 0xA0, 0xA0)), false);
    QImage markierung(32, 32, QImage::Format_ARGB32);
    markierung.fill(QColor(0xF0, 0xC0, 0x00, 0xA0));
    Setze(Bibliothek, QStringLiteral("TexMarkierung"), markierung, true);
    Setze(Bibliothek, QStringLiteral("TexZiegel"), Ziegel(), false);
    QImage glas(32, 32, QImage::Format_ARGB32);
    glas.fill(QColor(0x90, 0xC8, 0xF0, 0x90));
    Setze(Bibliothek, QStringLiteral("TexFensterGlas"), glas, true);
}

} // namespace PlanungsTexturen
