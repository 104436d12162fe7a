// Images written into a PDF from JPEG data encoded once: the file a reader opens shows the same
// pages as the file the PDF engine encodes itself, and a file not laid out as expected is left to
// the engine.
#include "PdfImageEmbedding.h"
#include "PdfJpegCache.h"
#include "ReportPainter.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A drawing of lines and colour, larger than the page shows it (as a report's drawings are).
QImage Zeichnung(QColor farbe, int breite, int hoehe)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.setPen(QPen(farbe, 3));
    for (int x = 0; x < breite; x += 37)
        maler.drawLine(x, 0, breite - x, hoehe);
    maler.fillRect(QRect(breite / 4, hoehe / 4, breite / 3, hoehe / 5), farbe);
    return bild;
}

ReportPrimitive Bild(const QImage& bild, QRectF rect)
{
    ReportPrimitive item;
    item.Kind = rpkImage;
    item.Rect = rect;
    item.Image = bild;
    return item;
}

ReportPrimitive Text(const QString& text, QRectF rect)
{
    ReportPrimitive item;
    item.Text = text;
    item.Rect = rect;
    return item;
}

// The page rendered by pdftoppm at 100 dpi.
QImage Seite(const QString& pdf, int seite)
{
    const QString prefix = pdf + QStringLiteral("-seite");
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QString::number(seite),
                   QStringLiteral("-l"), QString::number(seite), QStringLiteral("-singlefile"),
                   QStringLiteral("-png"), pdf, prefix});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The images' sizes as pdfimages lists them, one "width x height" each.
QStringList Bildgroessen(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("<pdfimages failed>")};
    QStringList groessen;
    const QStringList zeilen = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& zeile : zeilen.mid(2)) {
        const QStringList spalten = zeile.simplified().split(QLatin1Char(' '));
        if (spalten.size() > 4)
            groessen << spalten[3] + QStringLiteral("x") + spalten[4];
    }
    return groessen;
}

// Image objects written from JPEG data kept beside the engine.
int EingebetteteBilder(const QString& pdf)
{
    QFile datei(pdf);
    if (!datei.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression objekt(QStringLiteral("/Length \\d+\\n/Filter /DCTDecode\\n"));
    return int(QString::fromLatin1(datei.readAll()).count(objekt));
}

} // namespace

TEST(PdfImageEmbedding, TheEmbeddedDataShowsTheSamePagesAsTheEnginesOwn)
{
    const QTemporaryDir dir(TestTempRoot() + QStringLiteral("/pdfjpeg-XXXXXX"));
    const QImage rot = Zeichnung(QColor(200, 40, 40), 1264, 1512);
    const QImage blau = Zeichnung(QColor(40, 60, 200), 900, 500);
    const QImage logo = Zeichnung(Qt::darkGreen, 120, 40); // not in the cache: the engine encodes it
    ReportDocument document;
    // The first drawing twice (embedded once), the other once, the logo on every page.
    document.Pages.resize(3);
    document.Pages[0].Items = {Bild(logo, {10, 10, 30, 10}),
                               Text(QStringLiteral("Seite eins"), {50, 10, 80, 8}),
                               Bild(rot, {20, 40, 160, 190})};
    document.Pages[1].Items = {Bild(logo, {10, 10, 30, 10}), Bild(blau, {20, 40, 170, 95}),
                               Bild(rot, {20, 140, 80, 95})};
    document.Pages[2].Items = {Bild(logo, {10, 10, 30, 10}), Text(QStringLiteral("Ende"), {50, 10, 80, 8})};
    TPdfJpegCache cache;
    cache.Prepare(rot);
    cache.Prepare(blau);
    cache.Prepare(rot);
    EXPECT_TRUE(cache.Jpeg(logo).isEmpty());
    ASSERT_FALSE(cache.Jpeg(rot).isEmpty());

    const QString eigen = dir.filePath(QStringLiteral("eigen.pdf"));
    const QString eingebettet = dir.filePath(QStringLiteral("eingebettet.pdf"));
    QString error;
    ASSERT_TRUE(ReportPainter::WritePdf(document, eigen, &error)) << error.toStdString();
    ASSERT_TRUE(ReportPainter::WritePdf(document, eingebettet, &error, &cache)) << error.toStdString();
    // The JPEG data is the engine's own: the pages come out pixel for pixel alike.
    for (int seite = 1; seite <= 3; ++seite) {
        SCOPED_TRACE(seite);
        const QImage erwartet = Seite(eigen, seite);
        ASSERT_FALSE(erwartet.isNull());
        EXPECT_EQ(Seite(eingebettet, seite), erwartet);
    }
    const QStringList groessen = Bildgroessen(eingebettet);
    EXPECT_EQ(groessen, Bildgroessen(eigen));
    EXPECT_TRUE(groessen.contains(QStringLiteral("1264x1512"))) << groessen.join(u' ').toStdString();
    EXPECT_FALSE(groessen.contains(QStringLiteral("1x1")));
    // The two drawings are the cache's data (its image objects carry their length directly, where
    // the engine refers to a length object), the logo the engine's.
    EXPECT_EQ(EingebetteteBilder(eingebettet), 2);
    EXPECT_EQ(EingebetteteBilder(eigen), 0);
}

TEST(PdfImageEmbedding, AFileNotAsExpectedIsLeftToTheEngine)
{
    const QByteArray jpeg = TPdfJpegCache::Encode(Zeichnung(Qt::red, 40, 30));
    ASSERT_FALSE(jpeg.isEmpty());
    // A file with one placeholder, as the engine writes it.
    QByteArray pdf;
    {
        QTemporaryDir dir(TestTempRoot() + QStringLiteral("/pdfjpeg-XXXXXX"));
        ReportDocument document;
        document.Pages.resize(1);
        document.Pages[0].Items = {Bild(PdfImageEmbedding::Placeholder(), {10, 10, 40, 30})};
        const QString file = dir.filePath(QStringLiteral("platzhalter.pdf"));
        ASSERT_TRUE(ReportPainter::WritePdf(document, file));
        QFile gelesen(file);
        ASSERT_TRUE(gelesen.open(QIODevice::ReadOnly));
        pdf = gelesen.readAll();
    }
    EXPECT_FALSE(PdfImageEmbedding::EmbedJpegs(pdf, {jpeg}).isEmpty());
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const struct
    {
        const char* Fall;
        QByteArray Pdf;
        std::vector<QByteArray> Jpegs;
    } faelle[] = {
        {"more data than placeholders", pdf, {jpeg, jpeg}},
        {"no data for the placeholder", pdf, {}},
        {"data that is no JPEG", pdf, {QByteArrayLiteral("not a picture")}},
        {"a JPEG cut before its frame", pdf, {jpeg.left(20)}},
        {"no cross-reference table", pdf.left(startxref), {jpeg}},
        {"a table beyond the file", pdf.left(startxref) + "startxref\n99999999 \n%%EOF\n", {jpeg}},
        {"a table cut short", pdf.left(pdf.indexOf("xref\n0 ") + 30) + pdf.mid(startxref), {jpeg}},
        {"nothing", QByteArray(), {jpeg}},
    };
    for (const auto& fall : faelle)
        EXPECT_TRUE(PdfImageEmbedding::EmbedJpegs(fall.Pdf, fall.Jpegs).isEmpty()) << fall.Fall;
}
