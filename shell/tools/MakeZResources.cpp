// Draws the neutral placeholder pictures of the planner control and writes each as the resource
// format the control reads: a 24-bit BMP file (info header of 40 or 108 bytes) deflated into one
// zlib stream at the highest level. Usage: MakeZResources <output folder>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <zlib.h>

#include <cstdio>

namespace {
struct TPicture
{
    const char* Name;
    int Width;
    int Height;
    int HeaderSize;
};

// clang-format off
constexpr TPicture Pictures[] = {
    {"ExLageKlippe", 591, 264, 40},         {"ExLageKuppe", 591, 264, 40},
    {"mapslz", 615, 838, 40},               {"mapwlz", 741, 995, 40},
    {"materialholz", 507, 530, 108},        {"materialstahl", 434, 477, 108},
    {"SandwichHolz", 507, 530, 108},        {"SandwichStahl", 448, 474, 108},
    {"WellfaserzementHolz", 446, 476, 108}, {"WellfaserzementStahl", 504, 535, 108},
};
// clang-format on

// A plain sketch: a tinted field, a grid, a frame and a cross, differing only in tint per picture.
QImage Draw(const TPicture& P, int Index)
{
    QImage image(P.Width, P.Height, QImage::Format_RGB888);
    image.fill(QColor::fromHsv((Index * 36) % 360, 40, 235));
    QPainter painter(&image);
    painter.setPen(QColor(200, 200, 200));
    for (int x = 0; x < P.Width; x += 40)
        painter.drawLine(x, 0, x, P.Height);
    for (int y = 0; y < P.Height; y += 40)
        painter.drawLine(0, y, P.Width, y);
    painter.setPen(QPen(QColor(90, 90, 90), 3));
    painter.drawRect(4, 4, P.Width - 9, P.Height - 9);
    painter.drawLine(4, 4, P.Width - 5, P.Height - 5);
    painter.drawLine(4, P.Height - 5, P.Width - 5, 4);
    return image;
}

void Put32(QByteArray& B, quint32 V)
{
    for (int i = 0; i < 4; ++i)
        B.append(char((V >> (8 * i)) & 0xFF));
}
void Put16(QByteArray& B, quint16 V)
{
    B.append(char(V & 0xFF));
    B.append(char(V >> 8));
}

QByteArray Bmp(const QImage& Image, int HeaderSize)
{
    const int w = Image.width();
    const int h = Image.height();
    const int stride = (w * 3 + 3) & ~3;
    const quint32 offset = 14 + quint32(HeaderSize);
    QByteArray b;
    b.append("BM");
    Put32(b, offset + quint32(stride * h));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, quint32(HeaderSize));
    Put32(b, quint32(w));
    Put32(b, quint32(h));
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0); // uncompressed
    Put32(b, quint32(stride * h));
    Put32(b, 3780); // 96 dpi
    Put32(b, 3780);
    Put32(b, 0);
    Put32(b, 0);
    b.append(QByteArray(HeaderSize - 40, '\0')); // the V4 fields: no masks, no colour space
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = Image.constScanLine(y);
        QByteArray row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            row[3 * x] = char(line[3 * x + 2]);
            row[3 * x + 1] = char(line[3 * x + 1]);
            row[3 * x + 2] = char(line[3 * x]);
        }
        b.append(row);
    }
    return b;
}

QByteArray Deflate(const QByteArray& Data)
{
    uLongf size = compressBound(uLong(Data.size()));
    QByteArray out(qsizetype(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(Data.constData()), uLong(Data.size()), Z_BEST_COMPRESSION)
        != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeZResources <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    int index = 0;
    for (const TPicture& p : Pictures) {
        const QByteArray z = Deflate(Bmp(Draw(p, index++), p.HeaderSize));
        QSaveFile file(folder.filePath(QString::fromLatin1(p.Name)));
        if (z.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(z) != z.size() || !file.commit()) {
            std::fprintf(stderr, "MakeZResources: cannot write %s\n", p.Name);
            return 1;
        }
    }
    return 0;
}
