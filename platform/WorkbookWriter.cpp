/*
 * Collects cells, formats, sizes and properties in memory and writes them as a one-sheet .xlsx on
 * saving. The cell setters pass through one check of position and format index, so a wrong call
 * fails where it is made. Saving replays everything into libxlsxwriter inside a scratch directory,
 * reads the finished package back, rewrites its number cells with shorter digits, and only then
 * replaces the target. Saving changes nothing in the writer, so it can be filled further and saved
 * again.
 */
#include "Workbook.h"

#include "ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>
#include <memory>

EWorkbookError::~EWorkbookError() = default;

namespace {

struct TWorkbookCloser
{
    // Runs when SaveAs leaves by an exception; the result is dropped because a failure is already
    // being reported. The normal path closes the workbook itself to see the error.
    void operator()(lxw_workbook* Workbook) const { workbook_close(Workbook); }
};

lxw_color_t ToLxwColor(std::int32_t Color)
{
    // libxlsxwriter takes 0 for "unset"; black has its own marker.
    return Color == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK)
                      : static_cast<lxw_color_t>(Color & 0xFFFFFF);
}

[[noreturn]] void Fail(const QString& FileName, const QString& Reason)
{
    throw EWorkbookError(QStringLiteral("The workbook \"%1\" could not be saved: %2").arg(FileName, Reason));
}

QString LxwReason(lxw_error Error)
{
    return QString::fromUtf8(lxw_strerror(Error));
}

void ApplyFormat(lxw_format* Target, const TWorkbookFormat& Format)
{
    if (Format.Bold)
        format_set_bold(Target);
    if (Format.FontSize > 0)
        format_set_font_size(Target, Format.FontSize);
    // 0 is black and counts as set; only a negative colour leaves the default. The same holds for
    // the fill below.
    if (Format.FontColor >= 0)
        format_set_font_color(Target, ToLxwColor(Format.FontColor));
    if (Format.FillColor >= 0) {
        format_set_pattern(Target, LXW_PATTERN_SOLID);
        format_set_bg_color(Target, ToLxwColor(Format.FillColor));
    }
    if (!Format.NumberFormat.isEmpty())
        format_set_num_format(Target, Format.NumberFormat.toUtf8().constData());
    if (Format.TextWrap)
        format_set_text_wrap(Target);
    if (Format.VerticalCenter)
        format_set_align(Target, LXW_ALIGN_VERTICAL_CENTER);
}

// "A1" for row 0, column 0.
QString CellName(int Row, int Col)
{
    QString letters;
    // Columns count in base 26 without a zero, hence the c - 1. Column 27 starts with c = 28,
    // which gives "B" and leaves c = 1, which gives "A": "AB". The name must equal the cell's
    // reference in the sheet, as it serves as the key there.
    for (int c = Col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(Row + 1);
}

// libxlsxwriter prints a number with 16 significant digits, so 8.28 would read back as
// 8.279999999999999; each number cell of the sheet gets the shortest text that reads back as its
// value instead, as the page shows it.
QByteArray ShortestNumbers(const QByteArray& Sheet, const QHash<QString, double>& Numbers)
{
    // Captures the cell's name, its remaining attributes and the stored value; only the value is
    // replaced. Static, so the pattern is built once.
    static const QRegularExpression cell(
        QStringLiteral(R"re(<c r="([A-Z]+[0-9]+)"([^>]*)><v>([^<]*)</v>)re"));
    const QString xml = QString::fromUtf8(Sheet);
    QString out;
    out.reserve(xml.size());
    // End of the input already taken over into out.
    qsizetype copied = 0;
    for (auto it = cell.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto number = Numbers.constFind(match.captured(1));
        // A type attribute means the value may not be a plain number; for a shared string it is an
        // index. Skipped cells are not lost: copied stays put, so they go out with the next piece.
        if (number == Numbers.constEnd() || match.captured(2).contains(QLatin1String(" t=")))
            continue;
        // Takes over all up to the value, then the new digits; copied moves past the old ones.
        // 8.279999999999999 becomes 8.28.
        out += QStringView(xml).mid(copied, match.capturedStart(3) - copied);
        out += QString::number(*number, 'g', QLocale::FloatingPointShortest);
        copied = match.capturedEnd(3);
    }
    // The rest after the last replaced value, or the whole sheet if none was replaced.
    out += QStringView(xml).mid(copied);
    return out.toUtf8();
}

} // namespace

TWorkbookWriter::TWorkbookWriter(QString SheetName)
    : FSheetName(std::move(SheetName))
{}

int TWorkbookWriter::AddFormat(const TWorkbookFormat& Format)
{
    // An index is a position in FFormats and stays valid because formats are only added. SaveAs
    // creates the library's formats in the same order and uses the same index.
    for (std::size_t i = 0; i < FFormats.size(); ++i)
        if (FFormats[i] == Format)
            return static_cast<int>(i);
    FFormats.push_back(Format);
    return static_cast<int>(FFormats.size() - 1);
}

void TWorkbookWriter::Put(int Row, int Col, TCell Cell)
{
    if (Row < 0 || Row >= LXW_ROW_MAX || Col < 0 || Col >= LXW_COL_MAX)
        throw EWorkbookError(QStringLiteral("Cell (%1, %2) lies outside a worksheet").arg(Row).arg(Col));
    // A negative index means no format and passes. The size is cast to int because an unsigned
    // comparison would turn -1 into a huge number and refuse it.
    if (Cell.Format >= static_cast<int>(FFormats.size()))
        throw EWorkbookError(QStringLiteral("Unknown cell format %1").arg(Cell.Format));
    // Replaces the whole cell: a number set without a format over a styled blank loses the style.
    FCells[{Row, Col}] = std::move(Cell);
}

void TWorkbookWriter::SetText(int Row, int Col, const QString& Text, int Format)
{
    Put(Row, Col, TCell{ckText, Text, 0, Format});
}

void TWorkbookWriter::SetNumber(int Row, int Col, double Value, int Format)
{
    Put(Row, Col, TCell{ckNumber, {}, Value, Format});
}

void TWorkbookWriter::SetBlank(int Row, int Col, int Format)
{
    Put(Row, Col, TCell{ckBlank, {}, 0, Format});
}

void TWorkbookWriter::SetColumnWidth(int FirstCol, int LastCol, double Width)
{
    FColumns.push_back({FirstCol, LastCol, Width});
}

void TWorkbookWriter::SetRowHeight(int Row, double Height)
{
    FRowHeights[Row] = Height;
}

void TWorkbookWriter::SetProperties(const QString& Title, const QString& Subject, const QString& Author)
{
    FTitle = Title;
    FSubject = Subject;
    FAuthor = Author;
}

void TWorkbookWriter::SaveAs(const QString& FileName) const
{
    // libxlsxwriter writes to a path of its own; the finished bytes then replace the target in one
    // step, so a failure never leaves a destroyed or half-written file behind.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        Fail(FileName, scratch.errorString());
    // The library takes paths as bytes in the file system's encoding. This array has to outlive
    // the workbook, since the options point into it.
    const QByteArray scratchDir = QFile::encodeName(scratch.path());
    const QByteArray packagePath = QFile::encodeName(scratch.filePath(QStringLiteral("book.xlsx")));
    {
        lxw_workbook_options options{};
        // Puts the library's own temporary files into the scratch directory, which is removed with
        // all its contents when SaveAs ends.
        options.tmpdir = const_cast<char*>(scratchDir.constData());
        std::unique_ptr<lxw_workbook, TWorkbookCloser> book(
            workbook_new_opt(packagePath.constData(), &options));
        if (!book)
            Fail(FileName, QStringLiteral("the workbook could not be created"));
        // Named variables because the properties below hold bare pointers into these bytes.
        const QByteArray title = FTitle.toUtf8();
        const QByteArray subject = FSubject.toUtf8();
        const QByteArray author = FAuthor.toUtf8();
        // An empty property is left out of the file rather than written empty.
        const auto property = [](const QByteArray& Value) {
            return Value.isEmpty() ? nullptr : const_cast<char*>(Value.constData());
        };
        lxw_doc_properties properties{};
        properties.title = property(title);
        properties.subject = property(subject);
        properties.author = property(author);
        if (const lxw_error error = workbook_set_properties(book.get(), &properties); error != LXW_NO_ERROR)
            Fail(FileName, LxwReason(error));
        lxw_worksheet* sheet = workbook_add_worksheet(book.get(), FSheetName.toUtf8().constData());
        if (!sheet)
            Fail(FileName, QStringLiteral("invalid sheet name \"%1\"").arg(FSheetName));
        std::vector<lxw_format*> formats;
        for (const TWorkbookFormat& f : FFormats) {
            formats.push_back(workbook_add_format(book.get()));
            ApplyFormat(formats.back(), f);
        }
        // A null format stands for the default look. Put has already checked the upper bound.
        const auto formatOf = [&](int Index) {
            return Index < 0 ? nullptr : formats[static_cast<std::size_t>(Index)];
        };
        for (const TColumns& c : FColumns)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c.First), static_cast<lxw_col_t>(c.Last),
                                 c.Width, nullptr);
        for (const auto& [row, height] : FRowHeights)
            worksheet_set_row(sheet, static_cast<lxw_row_t>(row), height, nullptr);
        for (const auto& [at, cell] : FCells) {
            const auto row = static_cast<lxw_row_t>(at.first);
            const auto col = static_cast<lxw_col_t>(at.second);
            lxw_error error = LXW_NO_ERROR;
            switch (cell.Kind) {
            case ckText:
                // An empty text is written as a blank, which still carries the cell's format.
                error = cell.Text.isEmpty()
                            ? worksheet_write_blank(sheet, row, col, formatOf(cell.Format))
                            : worksheet_write_string(sheet, row, col, cell.Text.toUtf8().constData(),
                                                     formatOf(cell.Format));
                break;
            case ckNumber:
                error = worksheet_write_number(sheet, row, col, cell.Number, formatOf(cell.Format));
                break;
            case ckBlank: error = worksheet_write_blank(sheet, row, col, formatOf(cell.Format)); break;
            }
            if (error != LXW_NO_ERROR)
                Fail(FileName, LxwReason(error));
        }
        // The package is written out here, so a full disk shows in this result. release() comes
        // first because workbook_close frees the workbook, and the closer must not do it a second
        // time.
        const lxw_error closed = workbook_close(book.release());
        if (closed != LXW_NO_ERROR)
            Fail(FileName, LxwReason(closed));
    }
    QFile package(scratch.filePath(QStringLiteral("book.xlsx")));
    if (!package.open(QIODevice::ReadOnly))
        Fail(FileName, package.errorString());
    const QByteArray bytes = WithShortestNumbers(package.readAll(), FileName);
    QSaveFile target(FileName);
    // The order counts: commit runs only after a complete write. If any of the three fails,
    // QSaveFile drops its temporary file and the old target stays.
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit())
        Fail(FileName, target.errorString());
}

QByteArray TWorkbookWriter::WithShortestNumbers(const QByteArray& Package, const QString& FileName) const
{
    QHash<QString, double> numbers;
    for (const auto& [at, cell] : FCells)
        if (cell.Kind == ckNumber && std::isfinite(cell.Number))
            numbers.insert(CellName(at.first, at.second), cell.Number);
    // Without numbers there is nothing to rewrite, so the package is not unpacked and packed
    // again.
    if (numbers.isEmpty())
        return Package;
    try {
        const TZipReader reader(Package);
        TZipWriter writer;
        for (const QString& name : reader.Names()) {
            // The limit here is 256 MiB for one part, not the 64 MiB that applies when reading a
            // workbook, so a large sheet can still be saved.
            const QByteArray data = reader.Read(name, WorkbookReader::MaxPackageSize);
            // The name libxlsxwriter gives to the first worksheet, the only one SaveAs adds. Other
            // parts are copied unchanged.
            writer.Add(name, name == QLatin1String("xl/worksheets/sheet1.xml")
                                 ? ShortestNumbers(data, numbers)
                                 : data);
        }
        return writer.Finish();
    } catch (const EZipError& e) {
        // Raised before the target is opened, so an existing file is not touched.
        Fail(FileName, e.Message());
    }
}
