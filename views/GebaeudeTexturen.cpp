#include "GebaeudeTexturen.h"

#include "GLMaterialLibrary.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace GebaeudeTexturen {

namespace {

constexpr int Seite = 64;

QImage Leer(const QColor& Grund)
{
    QImage bild(Seite, Seite, QImage::Format_ARGB32);
    bild.fill(Grund);
    return bild;
}

// Rough plaster: a light wall with a fine pattern of darker specks.
QImage Putz()
{
    QImage bild = Leer(QColor(0xEE, 0xE6, 0xD6));
    for (int y = 0; y < Seite; ++y)
        for (int x = 0; x < Seite; ++x)
            if ((x * 7 + y * 13 + x * y) % 11 == 0)
                bild.setPixelColor(x, y, QColor(0xD8, 0xCE, 0xBA));
    return bild;
}

// Wood along x: rings as wavy bands.
QImage Holz()
{
    QImage bild = Leer(QColor(0xC8, 0x96, 0x5A));
    QPainter p(&bild);
    p.setPen(QPen(QColor(0x9A, 0x68, 0x34), 1));
    for (int y = 3; y < Seite; y += 7) {
        const int welle = (y / 7) % 2 ? 1 : -1;
        p.drawLine(0, y, Seite / 2, y + welle);
        p.drawLine(Seite / 2, y + welle, Seite - 1, y);
    }
    return bild;
}

// Sheet metal in one shade with a few lines along the ribs.
QImage Blech(const QColor& Farbe)
{
    QImage bild = Leer(Farbe);
    QPainter p(&bild);
    p.setPen(QPen(Farbe.lighter(120), 1));
    for (int y = 8; y < Seite; y += 16)
        p.drawLine(0, y, Seite - 1, y);
    return bild;
}

// Rows of pieces: Hoehe high, Breite wide, joints offset from row to row; Rund rounds their lower
// edges (plain tiles).
QImage Reihen(const QColor& Farbe, const QColor& Fuge, int Breite, int Hoehe, bool Rund)
{
    QImage bild = Leer(Farbe);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Fuge, 2));
    for (int y = 0; y < Seite; y += Hoehe) {
        const int versatz = (y / Hoehe) % 2 ? Breite / 2 : 0;
        for (int x = versatz - Breite; x < Seite; x += Breite) {
            if (Rund)
                p.drawArc(x, y + Hoehe / 2, Breite, Hoehe, 180 * 16, 180 * 16);
            else
                p.drawLine(x, y, x, y + Hoehe);
        }
        p.drawLine(0, y, Seite - 1, y);
    }
    return bild;
}

// Waves or ribs across the face: bands of light and shade.
QImage Wellen(const QColor& Farbe, int Abstand, bool Eckig)
{
    QImage bild = Leer(Farbe);
    QPainter p(&bild);
    for (int x = 0; x < Seite; x += Abstand) {
        if (Eckig) {
            p.fillRect(x, 0, Abstand / 4, Seite, Farbe.lighter(125));
        } else {
            QLinearGradient g(x, 0, x + Abstand, 0);
            g.setColorAt(0, Farbe.darker(120));
            g.setColorAt(0.5, Farbe.lighter(120));
            g.setColorAt(1, Farbe.darker(120));
            p.fillRect(x, 0, Abstand, Seite, g);
        }
    }
    return bild;
}

// Standing seams: narrow raised lines across the face.
QImage Falz()
{
    QImage bild = Leer(QColor(0xA8, 0xAE, 0xB4));
    QPainter p(&bild);
    p.setPen(QPen(QColor(0xE4, 0xE8, 0xEC), 2));
    for (int x = 4; x < Seite; x += 16)
        p.drawLine(x, 0, x, Seite - 1);
    return bild;
}

// Gravel or concrete: a grey ground with scattered grains.
QImage Koernung(const QColor& Grund, const QColor& Korn, int Dichte)
{
    QImage bild = Leer(Grund);
    unsigned zustand = 12345;
    for (int i = 0; i < Dichte; ++i) {
        // A small linear congruential sequence: the same picture every time.
        zustand = zustand * 1103515245U + 12345U;
        const int x = int((zustand >> 8) % Seite);
        zustand = zustand * 1103515245U + 12345U;
        const int y = int((zustand >> 8) % Seite);
        bild.setPixelColor(x, y, Korn);
        bild.setPixelColor((x + 1) % Seite, y, Korn);
    }
    return bild;
}

struct TDeckungsBild
{
    TDachdeckung Deckung;
    const char* Name;
};

constexpr TDeckungsBild DeckungsNamen[] = {
    {ddPfanne, "TexPfanne"},
    {ddBiber, "TexBiber"},
    {ddSchiefer, "TexSchiefer"},
    {ddWelleternit, "TexWelleternit"},
    {ddTrapez, "TexTrapez"},
    {ddBallast, "TexBallast"},
    {ddBitumenschindel, "TexBitumenschindel"},
    {ddKalzipBlechfalz, "TexKalzipBlechfalz"},
    {ddBeton, "TexBeton"},
    {ddSandwich, "TexSandwich"},
};

QImage DeckungsBild(TDachdeckung Deckung)
{
    switch (Deckung) {
    case ddPfanne: return Reihen(QColor(0xB0, 0x4A, 0x2E), QColor(0x70, 0x2A, 0x18), 16, 16, false);
    case ddBiber: return Reihen(QColor(0xA8, 0x40, 0x28), QColor(0x68, 0x24, 0x14), 16, 12, true);
    case ddSchiefer: return Reihen(QColor(0x48, 0x50, 0x5C), QColor(0x28, 0x2C, 0x34), 20, 12, false);
    case ddWelleternit: return Wellen(QColor(0x9C, 0xA0, 0x9C), 16, false);
    case ddTrapez: return Wellen(QColor(0x70, 0x78, 0x88), 16, true);
    case ddBallast: return Koernung(QColor(0xA0, 0xA0, 0x98), QColor(0x60, 0x60, 0x5C), 900);
    case ddBitumenschindel: return Reihen(QColor(0x38, 0x38, 0x3C), QColor(0x18, 0x18, 0x1C), 21, 16, false);
    case ddKalzipBlechfalz: return Falz();
    case ddBeton: return Koernung(QColor(0xB8, 0xB8, 0xB0), QColor(0x90, 0x90, 0x88), 300);
    case ddSandwich: return Wellen(QColor(0x88, 0x98, 0xA8), 32, true);
    default: return {};
    }
}

} // namespace

QString Deckung(TDachdeckung Dachdeckung)
{
    for (const TDeckungsBild& d : DeckungsNamen)
        if (d.Deckung == Dachdeckung)
            return QString::fromLatin1(d.Name);
    return {};
}

QImage Piktogramm(TDachdeckung Dachdeckung, int Seite)
{
    QImage bild(Seite, Seite, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // A roof face seen slanting: wider at the eaves than at the ridge.
    const double r = Seite / 8.0;
    const QPolygonF flaeche{QPointF(2 * r, r), QPointF(Seite - 2 * r, r), QPointF(Seite - r, Seite - r),
                            QPointF(r, Seite - r)};
    const QImage muster = DeckungsBild(Dachdeckung);
    p.setBrush(muster.isNull() ? QBrush(QColor(0xF0, 0xF0, 0xF0)) : QBrush(muster.scaled(Seite, Seite)));
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), std::max(1.0, Seite / 16.0)));
    p.drawPolygon(flaeche);
    return bild;
}

void Fuelle(TGLMaterialLibrary& Bibliothek)
{
    // The house views have no light of their own: the pictures glow by themselves, or an unlit
    // face would come out black; where a light shines it adds its shading on top.
    const auto setze = [&Bibliothek](const QString& Name, const QImage& Bild) {
        TGLMaterial& material = Bibliothek.AddTextureMaterial(Name, Bild)->Material;
        for (TGLFaceProperties* seite : {&material.FrontProperties, &material.BackProperties})
            seite->Emission = {0.75f, 0.75f, 0.75f, 1.0f};
    };
    setze(QStringLiteral("TexGebaeude"), Putz());
    setze(QStringLiteral("TexPfette"), Holz());
    setze(QStringLiteral("TexTrapezSeite"), Blech(QColor(0x8A, 0x92, 0xA0)));
    setze(QStringLiteral("TexTrapezOben"), Blech(QColor(0xA8, 0xB0, 0xBC)));
    setze(QStringLiteral("TexTrapezUnten"), Blech(QColor(0x6C, 0x74, 0x80)));
    for (const TDeckungsBild& d : DeckungsNamen)
        setze(QString::fromLatin1(d.Name), DeckungsBild(d.Deckung));
}

const TGLMaterialLibrary& Bibliothek()
{
    static const std::unique_ptr<TGLMaterialLibrary> bibliothek = [] {
        auto b = std::make_unique<TGLMaterialLibrary>();
        Fuelle(*b);
        return b;
    }();
    return *bibliothek;
}

} // namespace GebaeudeTexturen
