/*
 * Reads and writes the address book as a list of sections with their keys in file order, and
 * composes and takes apart the section names. Parse builds the list through SetValue, so a loaded
 * book follows the same rules for names as an edited one. Comment lines, and lines outside a
 * section or without an equals sign, are not kept, so Parse followed by Serialize drops them.
 */
#include "AddressBook.h"

#include "KnownFolders.h"

#include <QDir>
#include <QStringDecoder>

namespace {
const QString Marker = QStringLiteral("%#");
} // namespace

bool TAddressBookFile::Parse(const QByteArray& Bytes)
{
    // Cleared before the first test, so the early returns leave an empty book.
    FSections.clear();
    if (Bytes.size() % 2 != 0)
        return false;
    QByteArray body = Bytes;
    if (body.startsWith("\xFF\xFE"))
        body.remove(0, 2);
    // Stateless makes a sequence cut off at the end an error instead of holding it back for more
    // input.
    QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    // The type must be QString: decode returns a lazy result, and the conversion is what runs the
    // decoder and sets the error asked for next.
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return false;
    bool anyText = false;
    TSection* current = nullptr;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        // Also removes the CR left over from splitting at LF.
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        anyText = true;
        if (line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            const int index = IndexOf(name);
            if (index < 0) {
                FSections.push_back({name, {}});
                // Growing the vector may move its sections, so the pointer is taken anew after
                // each push_back. SetValue below finds this section by name and adds none.
                current = &FSections.back();
            } else {
                // A repeated section goes on with the first one: [A] x=1 followed by [a] X=2 gives
                // one section A with x=2.
                current = &FSections[static_cast<size_t>(index)];
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq < 0)
            continue;
        // Split at the first equals sign, so "Note=a=b" has the value "a=b".
        SetValue(current->Name, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    // Zero bytes or blank lines alone are a valid empty book; comments alone are not.
    if (anyText && FSections.empty())
        return false;
    return true;
}

QByteArray TAddressBookFile::Serialize() const
{
    QString text;
    for (const TSection& section : FSections) {
        text += QLatin1Char('[') + section.Name + QStringLiteral("]\r\n");
        for (const auto& [key, value] : section.Keys)
            text += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    QByteArray bytes("\xFF\xFE", 2);
    // The units are copied as they lie in memory, so the host must be little-endian to match the
    // mark.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

int TAddressBookFile::IndexOf(const QString& Section) const
{
    for (size_t i = 0; i < FSections.size(); ++i)
        if (FSections[i].Name.compare(Section, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QStringList TAddressBookFile::SectionNames() const
{
    QStringList names;
    for (const TSection& section : FSections)
        names << section.Name;
    return names;
}

QString TAddressBookFile::Value(const QString& Section, const QString& Key) const
{
    const int index = IndexOf(Section);
    if (index < 0)
        return {};
    for (const auto& [key, value] : FSections[static_cast<size_t>(index)].Keys)
        if (key.compare(Key, Qt::CaseInsensitive) == 0)
            return value;
    // A missing key and an empty value look the same to the caller; IndexOf tells whether the
    // section exists.
    return {};
}

void TAddressBookFile::SetValue(const QString& Section, const QString& Key, const QString& Value)
{
    int index = IndexOf(Section);
    if (index < 0) {
        FSections.push_back({Section, {}});
        index = static_cast<int>(FSections.size()) - 1;
    }
    auto& keys = FSections[static_cast<size_t>(index)].Keys;
    for (auto& [key, value] : keys)
        if (key.compare(Key, Qt::CaseInsensitive) == 0) {
            // Replaced in place, so the key keeps its position and its first spelling.
            value = Value;
            return;
        }
    keys.emplace_back(Key, Value);
}

void TAddressBookFile::EraseSection(int Index)
{
    // The -1 of a failed IndexOf is ignored. After an erase the later sections move down by one,
    // so indexes held by a caller are stale.
    if (Index >= 0 && Index < static_cast<int>(FSections.size()))
        FSections.erase(FSections.begin() + Index);
}

QString AddressBook::FilePath()
{
    return QDir(KnownFolders::AppDataDir()).filePath(QStringLiteral("Talbrix Solar/Adress.db"));
}

QString AddressBook::SectionName(const QString& Firma, bool Bauherr, bool Planer, bool Firma_)
{
    const auto flag = [](const char* Code, bool Set) {
        return QStringLiteral(" %") + QLatin1String(Code) + (Set ? QLatin1Char('1') : QLatin1Char('0'));
    };
    return Marker + Firma + Marker + flag("BH", Bauherr) + flag("PL", Planer) + flag("FA", Firma_);
}

QString AddressBook::CompanyOf(const QString& Section)
{
    const qsizetype first = Section.indexOf(Marker);
    if (first < 0)
        return {};
    // In "%#Muster%# %BH1 %PL0 %FA1" start is 2 and second is 8, which gives the six letters of
    // "Muster". Without a second marker the rest of the name is taken.
    const qsizetype start = first + Marker.size();
    const qsizetype second = Section.indexOf(Marker, start);
    return second < 0 ? Section.mid(start) : Section.mid(start, second - start);
}
