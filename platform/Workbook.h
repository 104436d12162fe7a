#pragma once

// A small spreadsheet layer: what the planner's exports and imports need of a workbook (one sheet of
// texts and numbers with a few cell styles), written as .xlsx with libxlsxwriter and read back with
// our zip reader and QXmlStreamReader.

#include "Exception.h"
#include "PlatformExport.h"

#include <QHash>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

// Any failure to write or read a workbook; the message names the file and the reason.
class TALBRIX_PLATFORM_EXPORT EWorkbookError : public Exception
{
public:
    using Exception::Exception;
    ~EWorkbookError() override;
};

// The look of a cell. Colours are 0xRRGGBB; a negative colour leaves the spreadsheet's default.
struct TWorkbookFormat
{
    bool Bold = false;
    double FontSize = 0; // 0: the default size
    std::int32_t FontColor = -1;
    std::int32_t FillColor = -1;
    QString NumberFormat; // a workbook number format code such as #,##0.00 "kg"
    bool TextWrap = false;
    bool VerticalCenter = false;

    bool operator==(const TWorkbookFormat&) const = default;
};

// One sheet built in memory and saved whole. Rows and columns count from 0 (row 0 is "1", column 0
// is "A" in the spreadsheet).
class TALBRIX_PLATFORM_EXPORT TWorkbookWriter
{
public:
    explicit TWorkbookWriter(QString SheetName = QStringLiteral("Sheet1"));

    // Returns the index of an equal format, adding it when new.
    int AddFormat(const TWorkbookFormat& Format);

    void SetText(int Row, int Col, const QString& Text, int Format = -1);
    void SetNumber(int Row, int Col, double Value, int Format = -1);
    // An empty cell that still carries its format (a styled blank).
    void SetBlank(int Row, int Col, int Format);
    void SetColumnWidth(int FirstCol, int LastCol, double Width);
    void SetRowHeight(int Row, double Height);
    // The document's title, subject and author, as a spreadsheet's file properties show them.
    void SetProperties(const QString& Title, const QString& Subject, const QString& Author);

    // Writes the workbook into a temporary file and replaces FileName only when all went well.
    // Raises EWorkbookError naming the file and the reason.
    void SaveAs(const QString& FileName) const;

private:
    enum TKind : std::uint8_t
    {
        ckBlank,
        ckText,
        ckNumber
    };
    struct TCell
    {
        TKind Kind = ckBlank;
        QString Text;
        double Number = 0;
        int Format = -1;
    };
    struct TColumns
    {
        int First;
        int Last;
        double Width;
    };

    void Put(int Row, int Col, TCell Cell);
    QByteArray WithShortestNumbers(const QByteArray& Package, const QString& FileName) const;

    QString FSheetName;
    std::vector<TWorkbookFormat> FFormats;
    std::map<std::pair<int, int>, TCell> FCells; // (row, column), in the order the file wants
    std::vector<TColumns> FColumns;
    std::map<int, double> FRowHeights;
    QString FTitle;
    QString FSubject;
    QString FAuthor;
};

// The values of one sheet as texts: shared and inline strings as they stand, numbers as the digits
// a planner typed ("12345", not "12345.0"), booleans as "TRUE"/"FALSE". Rows and columns count
// from 0; an absent cell reads as the empty text.
class TALBRIX_PLATFORM_EXPORT TWorkbookSheet
{
public:
    QString Text(int Row, int Col) const;
    bool IsEmpty() const { return FCells.isEmpty(); }
    void Set(int Row, int Col, const QString& Text);

private:
    QHash<std::uint64_t, QString> FCells;
};

namespace WorkbookReader {
// The most a package file may hold, the most any single part of the package may unpack to, and the most cells
// and strings a sheet may hold: a file claiming more is refused, not trusted.
inline constexpr qint64 MaxPackageSize = 256 * 1024 * 1024;
inline constexpr qint64 MaxEntrySize = 64 * 1024 * 1024;
inline constexpr int MaxStrings = 1000000;
inline constexpr int MaxCells = 2000000;

// Reads the first sheet of an .xlsx file. Raises EWorkbookError naming the file and the reason for
// a missing, damaged or non-workbook file.
TALBRIX_PLATFORM_EXPORT TWorkbookSheet ReadFirstSheet(const QString& FileName);
// The same from an open device (the whole package); Name is used in messages.
TALBRIX_PLATFORM_EXPORT TWorkbookSheet ReadFirstSheet(QIODevice* Device, const QString& Name);
} // namespace WorkbookReader
