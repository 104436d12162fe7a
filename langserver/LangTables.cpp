/*
 * Turns text resources into id and text pairs and adds them to a language list. ReadTable parses a
 * whole resource strictly and throws on the first bad line, so a list never receives part of a
 * damaged table.
 */
#include "LangTables.h"

#include "Exception.h"
#include "SysUtils.h"

#include <QFile>
#include <QStringList>

#include <utility>
#include <vector>

namespace {
using TTable = std::vector<std::pair<std::int32_t, QString>>;

// A table file holds one text per line: the id, a blank, and the text between the first and the
// last double quote. Lines starting with '#' are comments.
TTable ReadTable(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The language table %1 is missing").arg(resource));
    const QString content = QString::fromUtf8(file.readAll());
    TTable table;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype first = line.indexOf(QLatin1Char('"'));
        const qsizetype last = line.lastIndexOf(QLatin1Char('"'));
        // At least one character and a blank must precede the first quote, and the last quote must
        // end the line, so even a trailing blank is rejected. Inner quotes survive: 12 "Say "hi""
        // gives id 12 and the text Say "hi".
        if (first < 2 || last <= first || line.at(first - 1) != QLatin1Char(' ') || last != line.size() - 1)
            throw Exception(
                QStringLiteral("Line %1 of the language table %2 is malformed").arg(n + 1).arg(resource));
        table.emplace_back(SysUtils::StrToInt(line.left(first - 1)), line.mid(first + 1, last - first - 1));
    }
    return table;
}

void AddAll(TLangList& List, const TTable& table)
{
    for (const auto& [id, text] : table)
        List.addRes(id, text);
}
} // namespace

namespace LangTables {
void AddTexts_DEU(TLangList& List)
{
    // Parsed at the first call and reused afterwards. If ReadTable throws, the static stays
    // uninitialised and the next call tries again.
    static const TTable table = ReadTable(QStringLiteral(":/lang/deu.txt"));
    AddAll(List, table);
}

void AddTexts_ENG(TLangList& List)
{
    static const TTable table = ReadTable(QStringLiteral(":/lang/eng.txt"));
    AddAll(List, table);
}
} // namespace LangTables
