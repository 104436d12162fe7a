/*
 * Turns the first sheet of an .xlsx package into a map from cell positions to texts. The package
 * is read into memory, then its parts are followed in a fixed order: the workbook part gives the
 * first sheet's relationship id, the relationships give the part behind that id and the shared
 * strings, and the strings are loaded before the cells because cells name them by index. Failures
 * are raised through the package object, which knows the file's name. Limits on the package, on
 * each unpacked part and on the numbers of strings and cells bound what one file can make the
 * reader hold.
 */
#include "Workbook.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include "ZipReader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The id attribute is looked up by this namespace and not by its usual prefix, which a file is
// free to choose.
const QString RelationshipsNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
// The size of an .xlsx sheet: rows 1 to 1048576, columns A to XFD (16384). Numbers counted from 1
// may equal these limits, positions counted from 0 must stay below them.
constexpr int MaxRows = 1048576;
constexpr int MaxCols = 16384;

// Reads the parts of one package; every failure names the file.
class TPackage
{
public:
    TPackage(QIODevice* Device, QString Name)
        : FName(std::move(Name))
    {
        // Read in pieces: asking for the whole limit at once reserves all of it for every file.
        const qint64 limit = WorkbookReader::MaxPackageSize;
        // A sequential device cannot tell its size beforehand; for it the count in the loop below
        // decides.
        if (!Device->isSequential() && Device->size() > limit)
            Fail(QStringLiteral("the file is too large"));
        QByteArray bytes;
        for (;;) {
            // Asks for at most one byte beyond the limit. With exactly 268435456 bytes held the
            // next read asks for 1 byte, and if it arrives the file is too large.
            const QByteArray piece = Device->read(std::min<qint64>(1024 * 1024, limit + 1 - bytes.size()));
            if (piece.isEmpty())
                break;
            bytes += piece;
            if (bytes.size() > limit)
                Fail(QStringLiteral("the file is too large"));
        }
        try {
            FZip = std::make_unique<TZipReader>(bytes);
        } catch (const EZipError&) {
            Fail(QStringLiteral("it is not an .xlsx workbook"));
        }
    }

    // Being noreturn, it can end a function that must return a value, as in Read and FirstSheetId.
    [[noreturn]] void Fail(const QString& Reason) const
    {
        throw EWorkbookError(QStringLiteral("The workbook \"%1\" could not be read: %2").arg(FName, Reason));
    }

    bool Has(const QString& Part) const { return FZip->Contains(Part); }

    QByteArray Read(const QString& Part) const
    {
        try {
            return FZip->Read(Part, WorkbookReader::MaxEntrySize);
        } catch (const EZipError& e) {
            Fail(e.Message());
        }
    }

    void Check(const QXmlStreamReader& Xml, const QString& Part) const
    {
        // To be called after a parse loop: atEnd is also true after an error, so without this test
        // a part cut short would pass for a complete one.
        if (Xml.hasError())
            Fail(QStringLiteral("the part %1 is damaged (%2)").arg(Part, Xml.errorString()));
    }

private:
    std::unique_ptr<TZipReader> FZip;
    QString FName;
};

// The relationship id of the first sheet listed in the workbook part.
QString FirstSheetId(const TPackage& Package)
{
    const QString part = QStringLiteral("xl/workbook.xml");
    QXmlStreamReader xml(Package.Read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            const QString id = xml.attributes().value(RelationshipsNs, QStringLiteral("id")).toString();
            if (id.isEmpty())
                Package.Fail(QStringLiteral("the first sheet has no relationship"));
            return id;
        }
    }
    // Comes before the failure below, so a damaged part is reported as damaged and not as holding
    // no sheet.
    Package.Check(xml, part);
    Package.Fail(QStringLiteral("it holds no sheet"));
}

// Targets of the workbook's relationships: by id, and the shared strings part.
struct TRelations
{
    QHash<QString, QString> ById;
    QString SharedStrings;
};

QString ResolveTarget(const QString& Target)
{
    // Targets are relative to xl/ unless they start at the package root.
    const QString path = Target.startsWith(QLatin1Char('/')) ? Target.mid(1) : QStringLiteral("xl/") + Target;
    // "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both give
    // "xl/worksheets/sheet1.xml"; cleanPath also resolves "..", so the result matches the names in
    // the package.
    return QDir::cleanPath(path);
}

TRelations ReadRelations(const TPackage& Package)
{
    const QString part = QStringLiteral("xl/_rels/workbook.xml.rels");
    TRelations relations;
    QXmlStreamReader xml(Package.Read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const auto attributes = xml.attributes();
            const QString target = ResolveTarget(attributes.value(QLatin1String("Target")).toString());
            relations.ById.insert(attributes.value(QLatin1String("Id")).toString(), target);
            // Only the end of the type is compared, so the namespace in front of it does not
            // matter.
            if (attributes.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
                relations.SharedStrings = target;
        }
    }
    Package.Check(xml, part);
    return relations;
}

// The text of a string item: its own <t> or the <t> of its runs, leaving out phonetic hints.
QString ReadStringItem(QXmlStreamReader& Xml)
{
    QString text;
    // Above zero while inside a phonetic hint. Runs "Ab" and "c" followed by a hint give "Abc".
    int phonetic = 0;
    // The reader must stand on the item's start element, shared or inline, and is left on its end
    // element. The name is copied because the reader's own view of it changes with the next token.
    const auto end = Xml.name().toString();
    while (!Xml.atEnd()) {
        Xml.readNext();
        if (Xml.isStartElement()) {
            if (Xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (Xml.name() == QLatin1String("t") && phonetic == 0)
                text += Xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (Xml.isEndElement()) {
            if (Xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (Xml.name() == end)
                break;
        }
    }
    return text;
}

QStringList ReadSharedStrings(const TPackage& Package, const QString& Part)
{
    QStringList strings;
    // A workbook without a string table is accepted; a cell that refers to a string is then
    // refused in ReadSheet.
    if (Part.isEmpty() || !Package.Has(Part))
        return strings;
    QXmlStreamReader xml(Package.Read(Part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            if (strings.size() >= WorkbookReader::MaxStrings)
                Package.Fail(QStringLiteral("it holds too many strings"));
            // Empty items are appended too, since cells refer to strings by position.
            strings.append(ReadStringItem(xml));
        }
    }
    Package.Check(xml, Part);
    return strings;
}

// "B12" → row 11, column 1; false for anything else.
bool ParseReference(QStringView Reference, int& Row, int& Col)
{
    int i = 0;
    int col = 0;
    while (i < Reference.size() && Reference[i] >= QLatin1Char('A') && Reference[i] <= QLatin1Char('Z')) {
        // Letters count in base 26 without a zero: "AB" is 1 * 26 + 2 = 28, thus column 27. The
        // limit is tested inside the loop, so a long run of letters cannot overflow.
        col = col * 26 + (Reference[i].unicode() - 'A' + 1);
        if (col > MaxCols)
            return false;
        ++i;
    }
    // Either there are no capital letters in front or nothing follows them.
    if (i == 0 || i == Reference.size())
        return false;
    bool ok = false;
    const int row = Reference.mid(i).toInt(&ok);
    if (!ok || row < 1 || row > MaxRows)
        return false;
    // Row and Col are set only on success.
    Row = row - 1;
    Col = col - 1;
    return true;
}

// A stored number as a planner would read it: whole numbers without a fraction.
QString NumberText(const QString& Value)
{
    bool ok = false;
    const double d = Value.toDouble(&ok);
    // Text that is no finite number is passed on as stored.
    if (!ok || !std::isfinite(d))
        return Value;
    // In this range the cast is exact: "12345.0" gives "12345". From 1e15 on the line below
    // applies and writes "1e+15".
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    // Fifteen digits drop the noise of binary storage: "8.2799999999999994" gives "8.28".
    return QString::number(d, 'g', 15);
}

TWorkbookSheet ReadSheet(const TPackage& Package, const QString& Part, const QStringList& Strings)
{
    TWorkbookSheet sheet;
    QXmlStreamReader xml(Package.Read(Part));
    int cells = 0;
    int row = -1;
    int col = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // A row without a usable number follows the previous one; starting from -1, the first
            // becomes row 0.
            row = ok && r >= 1 && r <= MaxRows ? r - 1 : row + 1;
            // Lets a first cell without a reference land in column 0.
            col = -1;
        } else if (xml.name() == QLatin1String("c")) {
            const auto attributes = xml.attributes();
            // A cell without a reference follows the one before it; a reference that names no cell
            // of a sheet (XFE1, A0, A1048577) is refused.
            const QStringView reference = attributes.value(QLatin1String("r"));
            if (reference.isEmpty()) {
                // A cell that comes before any row goes to row 0. After "C5", a cell without a
                // reference becomes row 4, column 3.
                row = std::max(row, 0);
                ++col;
            } else if (!ParseReference(reference, row, col)) {
                Package.Fail(QStringLiteral("the cell reference %1 names no cell").arg(reference.left(20)));
            }
            // Needed for positions that were counted on; ParseReference has already bounded the
            // others.
            if (row >= MaxRows || col >= MaxCols)
                Package.Fail(QStringLiteral("a cell lies outside the sheet"));
            // Counted before the value is read, so empty cells use up the limit as well.
            if (++cells > WorkbookReader::MaxCells)
                Package.Fail(QStringLiteral("it holds too many cells"));
            const QString type = attributes.value(QLatin1String("t")).toString();
            QString value;
            bool haveValue = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText(QXmlStreamReader::SkipChildElements);
                    haveValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    value = ReadStringItem(xml);
                    haveValue = true;
                }
            }
            // A cell with only a style stays absent and reads as the empty text.
            if (!haveValue)
                continue;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.trimmed().toInt(&ok);
                // The value is an index from 0 into the shared strings.
                if (!ok || index < 0 || index >= Strings.size())
                    Package.Fail(QStringLiteral("a cell names a missing string"));
                value = Strings[index];
            } else if (type == QLatin1String("b")) {
                value =
                    value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type.isEmpty() || type == QLatin1String("n")) {
                // Types not named in this chain, such as "str", "inlineStr" and "e", keep their
                // text as it stands.
                value = NumberText(value.trimmed());
            }
            // When a position occurs twice the later cell wins, and an empty text removes the
            // earlier one.
            sheet.Set(row, col, value);
        }
    }
    Package.Check(xml, Part);
    return sheet;
}

} // namespace

QString TWorkbookSheet::Text(int Row, int Col) const
{
    if (Row < 0 || Col < 0)
        return {};
    // The row fills the upper 32 bits and the column the lower 32: row 11, column 1 gives
    // 47244640257. Set must build the same key.
    return FCells.value((static_cast<std::uint64_t>(Row) << 32) | static_cast<std::uint32_t>(Col));
}

void TWorkbookSheet::Set(int Row, int Col, const QString& Text)
{
    const std::uint64_t key = (static_cast<std::uint64_t>(Row) << 32) | static_cast<std::uint32_t>(Col);
    // Empty texts are never stored, so IsEmpty means that no cell holds text.
    if (Text.isEmpty())
        FCells.remove(key);
    else
        FCells.insert(key, Text);
}

namespace WorkbookReader {

TWorkbookSheet ReadFirstSheet(QIODevice* Device, const QString& Name)
{
    const TPackage package(Device, Name);
    const QString sheetId = FirstSheetId(package);
    const TRelations relations = ReadRelations(package);
    const QString sheetPart = relations.ById.value(sheetId);
    if (sheetPart.isEmpty())
        package.Fail(QStringLiteral("the first sheet is missing"));
    // Falls back to the customary name when no relationship names the strings; that part may be
    // absent too.
    const QString sharedPart =
        relations.SharedStrings.isEmpty() ? QStringLiteral("xl/sharedStrings.xml") : relations.SharedStrings;
    const QStringList strings = ReadSharedStrings(package, sharedPart);
    return ReadSheet(package, sheetPart, strings);
}

TWorkbookSheet ReadFirstSheet(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EWorkbookError(
            QStringLiteral("The workbook \"%1\" could not be read: %2").arg(FileName, file.errorString()));
    return ReadFirstSheet(&file, FileName);
}

} // namespace WorkbookReader
