#pragma once

// A PDF as its readers see it: the text pdftotext finds, and single pages rendered by pdftoppm
// compared with reference pictures kept in tests (TALBRIX_UPDATE_REFERENCE_PICTURES=1 writes them
// anew).

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

// The pages of the long print-out a reader looks at: the picture's name and a component only that
// page shows.
inline constexpr std::pair<const char*, const char*> ReportReferencePages[] = {
    {"title", "ppLabelProgrammname"},
    {"projectdata", "labelProjektInfoHeadLine"},
    {"loads", "labelLastParameterHeadLine"},
    {"results", "labelKonfigurationHeadLine"},
    {"statics", "plblStatikHeader"},
    {"drawings", "ppDBImageKonstruktionsansicht1"},
    {"bill", "labelStueckliste"}};

inline QString PdfText(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page count pdfinfo reads, -1 when it cannot read the file.
inline int PdfPageCount(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Every page of the PDF as pdftoppm renders it in colour at Dpi, written into the work folder
// under the PDF's name; empty when pdftoppm fails.
inline std::vector<QImage> PdfPageImages(const QString& pdf, int Dpi, const QString& workDir)
{
    const QString prefix = QFileInfo(pdf).completeBaseName();
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"), pdf,
                  workDir + QLatin1Char('/') + prefix});
    if (!render.waitForFinished(120000) || render.exitCode() != 0)
        return {};
    // pdftoppm numbers the pages with as many digits as the last one needs: sorted by name.
    const QStringList files =
        QDir(workDir).entryList({prefix + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    std::vector<QImage> pages;
    for (const QString& file : files)
        pages.emplace_back(workDir + QLatin1Char('/') + file);
    return pages;
}

// A word as pdftotext -bbox finds it: its page (1-based), its box in points and its text.
struct PdfWord
{
    int Page = 0;
    QRectF Box;
    QString Text;
};

inline std::vector<PdfWord> PdfWords(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    std::vector<PdfWord> words;
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext -bbox failed on " << file.toStdString();
        return words;
    }
    QXmlStreamReader xml(process.readAllStandardOutput());
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(),
                                  a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(),
                                      a.value(QLatin1String("yMax")).toDouble());
            words.push_back({page, QRectF(topLeft, bottomRight), xml.readElementText()});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return words;
}

// The pairs of words printed over each other: on one page, their boxes overlapping by more than
// Tolerance points both across and down (lines of one paragraph may touch).
inline QStringList OverlappingWords(const std::vector<PdfWord>& words, double Tolerance = 1.0)
{
    QStringList pairs;
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size() && words[j].Page == words[i].Page; ++j) {
            const QRectF common = words[i].Box.intersected(words[j].Box);
            if (common.width() > Tolerance && common.height() > Tolerance)
                pairs << QStringLiteral("page %1: \"%2\" / \"%3\"")
                             .arg(words[i].Page)
                             .arg(words[i].Text, words[j].Text);
        }
    return pairs;
}

// Renders the page (1-based) at 20 dpi in grey into the work folder and compares it with the
// picture of that name in the reference folder: the mean grey difference per pixel stays below
// MeanDifference (glyph smoothing and pictures rendered by another GL driver differ a little, a
// changed layout a lot).
inline void ExpectPdfPageLooksLike(const QString& pdf, int page, const QString& name,
                                   const QString& referenceDir, const QString& workDir,
                                   double MeanDifference = 2.0)
{
    const QString prefix = workDir + QLatin1Char('/') + name;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-f"),
                  QString::number(page), QStringLiteral("-l"), QString::number(page),
                  QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    ASSERT_TRUE(render.waitForFinished(30000) && render.exitCode() == 0) << name.toStdString();
    const QImage rendered(prefix + QStringLiteral(".png"));
    const QString reference = referenceDir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (qEnvironmentVariableIntValue("TALBRIX_UPDATE_REFERENCE_PICTURES") == 1) {
        ASSERT_TRUE(rendered.save(reference)) << name.toStdString();
        return;
    }
    const QImage expected(reference);
    ASSERT_EQ(rendered.size(), expected.size()) << name.toStdString();
    double difference = 0.0;
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x)
            difference += std::abs(qGray(rendered.pixel(x, y)) - qGray(expected.pixel(x, y)));
    EXPECT_LT(difference / (rendered.width() * rendered.height()), MeanDifference)
        << name.toStdString() << " (rendered: " << prefix.toStdString() << ".png)";
}
