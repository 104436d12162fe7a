/*
 * Turns the sectioned text form of a catalogue into a list of items and, through Build, into a
 * saved file. Parse trims each line and hands it to one TParser, which either opens a new item for
 * a section header or sets a field on the item opened last. The stack FOpen carries the open items
 * from line to line. CatalogueSchema decides which classes and fields exist and how a value is
 * converted. The first line that fails stops the run, and its reason is passed back up to be
 * prefixed with the line number.
 */
#include "CatalogueSource.h"

#include "CatalogueSchema.h"

#include <QFile>
#include <QStringList>

#include <vector>

namespace CatalogueSource {
namespace {
using CatalogueSchema::TArt;
using CatalogueSchema::TFeld;

// The length test keeps a lone quote character, which both starts and ends with a quote, from
// counting as a pair. Only one outer pair goes and nothing inside is unescaped, so ""a"" becomes
// "a".
QString Unquoted(const QString& Value)
{
    if (Value.size() >= 2 && Value.startsWith(QLatin1Char('"')) && Value.endsWith(QLatin1Char('"')))
        return Value.mid(1, Value.size() - 2);
    return Value;
}

// Tries a decimal number first and the member names second. Names match case-sensitively and yield
// their position, the third member giving 2, so the order of Members in the schema determines what
// is stored.
bool ParseLongInt(const TFeld& Feld, const QString& Value, std::int32_t& Result)
{
    bool ok = false;
    Result = Value.toInt(&ok);
    if (ok)
        return true;
    if (const CatalogueSchema::TEnum* e = CatalogueSchema::FindEnum(Feld.Enum)) {
        for (std::size_t i = 0; i < e->Members.size(); ++i)
            if (Value == QLatin1String(e->Members[i])) {
                Result = static_cast<std::int32_t>(i);
                return true;
            }
    }
    return false;
}

// Stores one field; false with a reason when the value does not fit the field's kind.
bool SetField(TUniversalObject& Item, const TFeld& Feld, const QString& Raw, QString& Reason)
{
    // The quotes go before the kind is looked at, so a number or Boolean may be quoted as well.
    const QString value = Unquoted(Raw);
    switch (Feld.Kind) {
    case pkText: Item.SetShortValue_Text(Feld.ID, value); return true;
    case pkLongInt: {
        std::int32_t number = 0;
        if (!ParseLongInt(Feld, value, number)) {
            Reason =
                QStringLiteral("'%1' is no whole number%2")
                    .arg(value, Feld.Enum ? QStringLiteral(" or member of %1").arg(QLatin1String(Feld.Enum))
                                          : QString());
            return false;
        }
        Item.SetShortValue_LongInt(Feld.ID, number);
        return true;
    }
    case pkDouble: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok) {
            Reason = QStringLiteral("'%1' is no number").arg(value);
            return false;
        }
        Item.SetShortValue_Double(Feld.ID, number);
        return true;
    }
    case pkBoolean:
        if (value == QLatin1String("true") || value == QLatin1String("false")) {
            Item.SetShortValue_Boolean(Feld.ID, value == QLatin1String("true"));
            return true;
        }
        Reason = QStringLiteral("'%1' is neither true nor false").arg(value);
        return false;
    default: Reason = QStringLiteral("the field's kind cannot be written"); return false;
    }
}

// The items opened by the section headers, one per nesting level, with their kind.
struct TOpenItem
{
    const TArt* Art;
    TUniversalObject* Item;
};

class TParser
{
public:
    explicit TParser(TUniversalList& List)
        : FList(List)
    {}

    bool Line(const QString& Text, QString& Reason)
    {
        if (Text.isEmpty() || Text.startsWith(QLatin1Char('#')))
            return true;
        if (Text.startsWith(QLatin1Char('[')))
            return Section(Text, Reason);
        const qsizetype eq = Text.indexOf(QLatin1Char('='));
        // Covers both a missing '=' (-1) and an empty name (0). Only the first '=' divides the
        // line, so a value may hold more of them: "Name = a=b" sets a=b.
        if (eq <= 0) {
            Reason = QStringLiteral("expected 'name = value' or a section");
            return false;
        }
        if (FOpen.empty()) {
            Reason = QStringLiteral("a value before the first section");
            return false;
        }
        const QString name = Text.left(eq).trimmed();
        const TOpenItem& current = FOpen.back();
        const TFeld* feld = current.Art->FindFeld(name);
        if (!feld) {
            Reason = QStringLiteral("%1 has no field '%2'").arg(QLatin1String(current.Art->Klasse), name);
            return false;
        }
        // The item itself shows which fields are already set. The same name is free again once
        // another section has opened a new item.
        if (current.Item->FindShortProperty(feld->ID)) {
            Reason = QStringLiteral("'%1' is set twice").arg(name);
            return false;
        }
        return SetField(*current.Item, *feld, Text.mid(eq + 1).trimmed(), Reason);
    }

private:
    bool Section(const QString& Text, QString& Reason)
    {
        if (!Text.endsWith(QLatin1Char(']'))) {
            Reason = QStringLiteral("a section ends with ']'");
            return false;
        }
        // split keeps empty parts and so returns at least one, which makes path.back() valid even
        // for "[]".
        const QStringList path = Text.mid(1, Text.size() - 2).split(QLatin1Char('/'));
        // Every level but the last names an item already open at that level.
        if (path.size() - 1 > static_cast<qsizetype>(FOpen.size())) {
            Reason = QStringLiteral("[%1] has no open parent item").arg(path.join(QLatin1Char('/')));
            return false;
        }
        // The size check above keeps the index within FOpen. The comparison then makes sure that
        // the new item lands under the parent its header names, not under whatever happens to be
        // open.
        for (qsizetype level = 0; level + 1 < path.size(); ++level) {
            if (path[level].trimmed() != QLatin1String(FOpen[static_cast<std::size_t>(level)].Art->Klasse)) {
                Reason = QStringLiteral("[%1] has no open parent item").arg(path.join(QLatin1Char('/')));
                return false;
            }
        }
        const QString klasse = path.back().trimmed();
        const TArt* art = CatalogueSchema::FindArt(klasse);
        if (!art) {
            Reason = QStringLiteral("unknown record class '%1'").arg(klasse);
            return false;
        }
        // Closes the items at the new item's level and below, and only after all checks have
        // passed. With three levels open, [TWoodScrew/TBlech] cuts the stack to one entry, so the
        // new TBlech becomes a sibling of the previous one under the same TWoodScrew.
        FOpen.resize(static_cast<std::size_t>(path.size() - 1));
        TUniversalList* target = FOpen.empty() ? &FList : FOpen.back().Item->PrepareChildList();
        TUniversalObject* item = target->NewItem(target, art->TypID, QString::fromLatin1(art->ItemName));
        item->PreparePropertyListShort();
        FOpen.push_back({art, item});
        return true;
    }

    TUniversalList& FList;
    // The index is the nesting level: the first entry is an item of FList, and the last one
    // receives the field lines.
    std::vector<TOpenItem> FOpen;
};
} // namespace

bool Parse(const QString& Source, TUniversalList& List, QString& Error)
{
    TParser parser(List);
    const QStringList lines = Source.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return left over from CRLF line ends.
        QString line = lines[i].trimmed();
        // A byte order mark is no whitespace, so trimmed() leaves it in place and the line would
        // start with neither '#' nor '['. The second trim removes blanks that stood behind it.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        QString reason;
        if (!parser.Line(line, reason)) {
            Error = QStringLiteral("line %1: %2").arg(i + 1).arg(reason);
            return false;
        }
    }
    return true;
}

bool Build(const QString& SourceFile, const QString& CatalogueFile, QString& Error)
{
    QFile file(SourceFile);
    if (!file.open(QIODevice::ReadOnly)) {
        Error = file.errorString();
        return false;
    }
    TUniversalList list;
    if (!Parse(QString::fromUtf8(file.readAll()), list, Error))
        return false;
    // Reached only when the whole source has parsed, so a source with errors leaves an existing
    // catalogue file untouched. Saving can fail by answering false or by raising an Exception, and
    // both end as text in Error.
    try {
        if (!list.SaveTo_File(CatalogueFile, true, QString(), false, 0)) {
            Error = QStringLiteral("cannot write %1").arg(CatalogueFile);
            return false;
        }
    } catch (const Exception& e) {
        Error = e.Message();
        return false;
    }
    return true;
}
} // namespace CatalogueSource
