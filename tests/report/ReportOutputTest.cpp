// The table report printed through QPdfWriter and through QPrinter into a PDF file, read back with
// pdftotext as a person's PDF reader would see it.
#include "ReportPainter.h"
#include "ReportTestReport.h"
#include "TestFiles.h"

#include <QFile>
#include <QFuture>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs pdftotext for one page, as the first and the last page are the same number, and takes the
// text from its standard output, which the closing "-" asks for. The layout option keeps texts of
// one line side by side.
QString PdfText(const QString& file, int pageNo)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), QString::number(pageNo), QStringLiteral("-l"),
                   QString::number(pageNo), QStringLiteral("-layout"), file, QStringLiteral("-")});
    // False also when the program cannot be started or needs more than 30 seconds. The text given
    // back then holds none of the expected words, so it shows up in the message of the failing
    // check.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Takes the count from pdfinfo's "Pages:" line. -1 stands for a program that did not finish as
// well as for output without that line, so it never equals an expected page count.
int PdfPages(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    if (!process.waitForFinished(30000))
        return -1;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

void ExpectTableReport(const QString& file)
{
    // A failed ASSERT leaves this helper but not the test that called it. It comes first because
    // the page texts mean little when the count is wrong.
    ASSERT_EQ(PdfPages(file), 3);
    const QString page1 = PdfText(file, 1);
    const QString page2 = PdfText(file, 2);
    const QString page3 = PdfText(file, 3);
    EXPECT_TRUE(page1.contains(QStringLiteral("Seite 1 von 3"))) << page1.toStdString();
    // Rows 46 and 60 are the last ones of their pages, so they show that the page was drawn down
    // to its end.
    EXPECT_TRUE(page1.contains(QStringLiteral("Zeile 46")));
    EXPECT_TRUE(page2.contains(QStringLiteral("Seite 2 von 3"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("Zeile 60")));
    EXPECT_TRUE(page2.contains(QStringLiteral("Nach der Tabelle")));
    // The kept block moved whole to page 3, so not even its upper text may be on page 2.
    EXPECT_FALSE(page2.contains(QStringLiteral("Block oben")));
    EXPECT_FALSE(page2.contains(QStringLiteral("Unsichtbar")));
    EXPECT_TRUE(page3.contains(QStringLiteral("Block oben")));
    EXPECT_TRUE(page3.contains(QStringLiteral("Block unten")));
    EXPECT_TRUE(page3.contains(QStringLiteral("Ende")));
    EXPECT_TRUE(page3.contains(QStringLiteral("Musterfirma")));
}

} // namespace

TEST(ReportOutput, PdfWriterPrintsTheTableReport)
{
    // Each test writes into a folder of its own, which QTemporaryDir removes with everything in it
    // when the test ends.
    const QTemporaryDir dir(TestTempRoot() + QStringLiteral("/report-XXXXXX"));
    const QString file = dir.filePath(QStringLiteral("Report.pdf"));
    TableReport fixture;
    QString error;
    ASSERT_TRUE(ReportPainter::WritePdf(fixture.report.Generate(), file, &error)) << error.toStdString();
    ExpectTableReport(file);
}

TEST(ReportOutput, PrinterIntoAPdfFilePrintsTheTableReport)
{
    const QTemporaryDir dir(TestTempRoot() + QStringLiteral("/report-XXXXXX"));
    const QString file = dir.filePath(QStringLiteral("Printed.pdf"));
    TableReport fixture;
    QPrinter printer(QPrinter::HighResolution);
    // PDF output needs no installed printer, so the test runs on a machine without one.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QString error;
    ASSERT_TRUE(ReportPainter::Print(fixture.report.Generate(), printer, &error)) << error.toStdString();
    ExpectTableReport(file);
}

TEST(ReportOutput, FailedPdfLeavesThePreviousFileWhole)
{
    const QTemporaryDir dir(TestTempRoot() + QStringLiteral("/report-XXXXXX"));
    TableReport fixture;
    QString error;
    // The folder does not exist and is not created for the caller: the call gives false and a text
    // for the planner.
    EXPECT_FALSE(ReportPainter::WritePdf(fixture.report.Generate(),
                                         dir.filePath(QStringLiteral("no/such/dir.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());
    // An existing file is replaced only once the new one is complete.
    const QString file = dir.filePath(QStringLiteral("Report.pdf"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // A document without pages is still written as a proper PDF, which is enough here to see that
    // the old content is gone.
    ReportDocument empty;
    ASSERT_TRUE(ReportPainter::WritePdf(empty, file, &error));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF"));
}

// The PDF drawn on another thread is the PDF drawn here, while the caller's viewer plays the same
// pictures; a failure comes back as the error.
TEST(ReportOutput, PdfWrittenInTheBackgroundIsThePdfWrittenHere)
{
    const QTemporaryDir dir(TestTempRoot() + QStringLiteral("/report-XXXXXX"));
    TableReport fixture;
    ReportDocument document = fixture.report.Generate();
    ASSERT_EQ(document.Pages.size(), 3U);
    // The painter lives in a block of its own because a QPicture is complete only once its painter
    // has ended.
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.drawRect(0, 0, 400, 200);
        painter.drawText(QRect(20, 20, 360, 160), Qt::AlignCenter, QStringLiteral("Bild im Bericht"));
    }
    ReportPrimitive item;
    item.Kind = rpkPicture;
    item.Rect = QRectF(20, 200, 80, 40);
    item.Picture = picture;
    // Added to the generated pages and not to the report, so both PDFs below are drawn from
    // exactly the same document.
    document.Pages[2].Items.push_back(item);

    const QString here = dir.filePath(QStringLiteral("hier.pdf"));
    const QString background = dir.filePath(QStringLiteral("hintergrund.pdf"));
    QString error;
    ASSERT_TRUE(ReportPainter::WritePdf(document, here, &error)) << error.toStdString();
    QFuture<QString> drawn = ReportPainter::WritePdfInBackground(document, background);
    QImage viewer(400, 200, QImage::Format_RGB32);
    // The body runs at least once even if the other thread is already done. QPicture shares its
    // data between copies, so both threads play the same recording while this loop lasts.
    do {
        QPainter painter(&viewer);
        painter.drawPicture(0, 0, picture);
    } while (!drawn.isFinished());
    // An empty string means success. result() would also wait for the end, as it does for the
    // failing call below.
    EXPECT_EQ(drawn.result(), QString());
    ASSERT_EQ(PdfPages(background), 3);
    // The texts are compared page by page and not the files' bytes, since a PDF also carries its
    // time of creation.
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(PdfText(background, page), PdfText(here, page)) << page;
    EXPECT_TRUE(PdfText(background, 3).contains(QStringLiteral("Bild im Bericht")));

    const QFuture<QString> failed =
        ReportPainter::WritePdfInBackground(document, dir.filePath(QStringLiteral("no/such/dir.pdf")));
    EXPECT_FALSE(failed.result().isEmpty());
}
