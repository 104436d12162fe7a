#include "ReportPainter.h"

#include "HeapSettings.h"
#include "PdfImageEmbedding.h"
#include "PdfJpegCache.h"
#include "ReportText.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <map>
#include <optional>

namespace {

QRectF ToDevice(const QRectF& rectMM, double pxPerMM, QPointF origin)
{
    return QRectF(origin.x() + rectMM.left() * pxPerMM, origin.y() + rectMM.top() * pxPerMM,
                  rectMM.width() * pxPerMM, rectMM.height() * pxPerMM);
}

QPageLayout PaperLayout(const ReportPageSetup& setup)
{
    const QPageSize size(setup.PaperMM, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const QPageLayout::Orientation orientation =
        setup.PaperMM.width() > setup.PaperMM.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(), QPageLayout::Millimeter);
}

// Pages on a paged device whose painting starts at the paper's corner.
bool PaintPages(const ReportDocument& document, QPagedPaintDevice& device, QPainter& painter)
{
    const double pxPerMM = device.logicalDpiX() / 25.4;
    for (size_t index = 0; index < document.Pages.size(); ++index) {
        if (index > 0 && !device.newPage())
            return false;
        ReportPainter::PaintPage(painter, document.Pages[index], pxPerMM);
    }
    return true;
}

// The document as a PDF, empty when it cannot be drawn.
QByteArray Pdf(const ReportDocument& document)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    bool done = false;
    {
        const HeapSettings::TLargeBlocksKept blocks; // the engine's two blocks of every page
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setTitle(document.Setup.DocumentName);
        writer.setPageLayout(PaperLayout(document.Setup));
        QPainter painter;
        if (painter.begin(&writer)) {
            done = PaintPages(document, writer, painter);
            painter.end();
        }
    }
    return done ? pdf : QByteArray();
}

// The document as a PDF with the cache's JPEG data in place of its images, as pieces to be written
// one after another; pdf keeps the engine's file, which the pieces refer to. Empty when the cache
// holds none of the images or the data could not be put in.
std::vector<QByteArray> PdfWithJpegs(const ReportDocument& document, const TPdfJpegCache& jpegs,
                                     QByteArray& pdf)
{
    ReportDocument placeheld = document; // the images are shared, not copied
    std::vector<QByteArray> embedded;
    // One placeholder per image, met in the order the pages draw them.
    std::map<qint64, QImage> placeholders;
    for (ReportPage& page : placeheld.Pages)
        for (ReportPrimitive& item : page.Items) {
            if (item.Kind != rpkImage)
                continue;
            auto found = placeholders.find(item.Image.cacheKey());
            if (found == placeholders.end()) {
                QByteArray jpeg = jpegs.Jpeg(item.Image);
                if (jpeg.isEmpty())
                    continue;
                found = placeholders.emplace(item.Image.cacheKey(), PdfImageEmbedding::Placeholder()).first;
                embedded.push_back(std::move(jpeg));
            }
            item.Image = found->second;
        }
    if (embedded.empty())
        return {};
    pdf = Pdf(placeheld);
    return PdfImageEmbedding::EmbedJpegPieces(pdf, embedded);
}

// A picture made afresh from the picture's data. Playing a picture reads its data through a buffer
// its copies share, even a detached copy (which failed to play on a thread while the original
// played on another): a thread plays pictures of its own while the caller's viewer plays theirs.
QPicture PictureOfItsOwn(const QPicture& picture)
{
    QPicture own;
    own.setData(picture.data(), picture.size());
    if (own.boundingRect() != picture.boundingRect())
        own.setBoundingRect(picture.boundingRect());
    return own;
}

} // namespace

namespace ReportPainter {

void PaintPage(QPainter& painter, const ReportPage& page, double pxPerMM, QPointF originPx)
{
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const ReportPrimitive& item : page.Items) {
        const QRectF rect = ToDevice(item.Rect, pxPerMM, originPx);
        switch (item.Kind) {
        case rpkText:
            painter.setFont(ReportText::ScaledFont(item.Font, pxPerMM, dpi));
            painter.setPen(item.Color);
            painter.drawText(rect, int(item.Alignment) | Qt::TextDontClip, item.Text);
            break;
        case rpkImage: painter.drawImage(rect, item.Image); break;
        case rpkPicture: {
            const QRect bounds = item.Picture.boundingRect();
            if (bounds.isEmpty())
                break;
            painter.save();
            painter.translate(rect.topLeft());
            painter.scale(rect.width() / bounds.width(), rect.height() / bounds.height());
            painter.translate(-bounds.topLeft());
            // Playing a picture scales it by the device's resolution over its own; undo that, as the
            // box already gives the size.
            if (const QPaintDevice* device = painter.device())
                painter.scale(double(item.Picture.logicalDpiX()) / device->logicalDpiX(),
                              double(item.Picture.logicalDpiY()) / device->logicalDpiY());
            painter.drawPicture(0, 0, item.Picture);
            painter.restore();
            break;
        }
        case rpkRectangle: {
            QPen pen(item.Pen, std::max(1.0, item.PenWidthMM * pxPerMM));
            painter.setPen(item.Pen.alpha() == 0 ? QPen(Qt::NoPen) : pen);
            painter.setBrush(item.Brush);
            const double radius = item.RadiusMM * pxPerMM;
            if (radius > 0.0)
                painter.drawRoundedRect(rect, radius, radius);
            else
                painter.drawRect(rect);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case rpkLine:
            painter.setPen(QPen(item.Pen, std::max(1.0, item.PenWidthMM * pxPerMM)));
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        }
    }
    painter.restore();
}

bool Print(const ReportDocument& document, QPrinter& printer, QString* error)
{
    printer.setFullPage(true);
    printer.setPageLayout(PaperLayout(document.Setup));
    printer.setDocName(document.Setup.DocumentName);
    const HeapSettings::TLargeBlocksKept blocks; // a PDF or print engine's two blocks of every page
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The printer could not be started.");
        return false;
    }
    const bool done = PaintPages(document, printer, painter);
    painter.end();
    if (!done && error)
        *error = QStringLiteral("The printer refused a new page.");
    return done;
}

bool WritePdf(const ReportDocument& document, const QString& fileName, QString* error,
              const TPdfJpegCache* jpegs)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray pdf;
    std::vector<QByteArray> pieces = jpegs ? PdfWithJpegs(document, *jpegs, pdf) : std::vector<QByteArray>();
    if (pieces.empty()) {
        pdf = Pdf(document);
        if (!pdf.isEmpty())
            pieces.push_back(pdf);
    }
    bool done = !pieces.empty();
    for (const QByteArray& piece : pieces)
        done = done && file.write(piece) == piece.size();
    if (!done) {
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("The PDF file could not be drawn.");
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QFuture<QString> WritePdfInBackground(const ReportDocument& document, const QString& fileName,
                                      const TPdfJpegCache* jpegs)
{
    ReportDocument own = document;
    for (ReportPage& page : own.Pages)
        for (ReportPrimitive& item : page.Items)
            if (item.Kind == rpkPicture)
                item.Picture = PictureOfItsOwn(item.Picture);
    std::optional<TPdfJpegCache> ownJpegs;
    if (jpegs)
        ownJpegs.emplace(*jpegs);
    return QtConcurrent::run([own = std::move(own), fileName, ownJpegs = std::move(ownJpegs)] {
        QString error;
        if (WritePdf(own, fileName, &error, ownJpegs ? &*ownJpegs : nullptr))
            return QString();
        return error.isEmpty() ? QStringLiteral("The PDF file could not be drawn.") : error;
    });
}

} // namespace ReportPainter
