/*
 * Writes an object list as indented text, either from a list in memory or from a file that it
 * loads first. DumpList and DumpItem call each other, once per nesting level, and append to one
 * shared output string while the number prefix and the indent grow with the depth. CatalogueSchema
 * only adds names: items and properties it does not know are still printed by their IDs and kinds.
 */
#include "ObjectListDump.h"

#include "CatalogueSchema.h"
#include "PropertyNumeric.h"
#include "PropertyText.h"

#include <QLocale>

namespace ObjectListDump {
namespace {
QString Indent(int Level)
{
    return QString(Level * 2, QLatin1Char(' '));
}

// Uses the fewest digits that read back as the same double, so 0.1 prints as 0.1 and no precision
// is lost. The decimal sign is a point in every locale.
QString Number(double Value)
{
    return QString::number(Value, 'g', QLocale::FloatingPointShortest);
}

// The value of a short property: plain numbers, quoted texts, anything else as the library shows it.
QString ShortValue(const TPropertyObject_Short& Property)
{
    // The class of the property object picks the form, not its stated kind. Quotes inside a text
    // are not escaped.
    if (const auto* text = dynamic_cast<const TPr_Text_Short*>(&Property))
        return QLatin1Char('"') + text->GetValue_Text() + QLatin1Char('"');
    if (const auto* number = dynamic_cast<const TPr_Double_Short*>(&Property))
        return Number(number->GetValue_Double());
    if (const auto* number = dynamic_cast<const TPr_LongInt_Short*>(&Property))
        return QString::number(number->GetValue_LongInt());
    if (const auto* flag = dynamic_cast<const TPr_Boolean_Short*>(&Property))
        return flag->GetValue_Boolean() ? QStringLiteral("true") : QStringLiteral("false");
    return Property.GetValueAsString();
}

QString ShortLine(const TPropertyObject_Short& Property, const CatalogueSchema::TArt* Art, int Level)
{
    QString line = Indent(Level) + QString::number(Property.GetID());
    // Art is null for references and for items the schema does not know; the line then shows just
    // ID, kind and value.
    const CatalogueSchema::TFeld* feld = Art ? Art->FindFeld(Property.GetID()) : nullptr;
    if (feld)
        line += QLatin1Char(' ') + QLatin1String(feld->Name);
    line += QStringLiteral(" (%1): ").arg(UniObject::PropertyKindName(Property.PropertyKind()));
    line += ShortValue(Property);
    // Enumerations also show their member.
    const CatalogueSchema::TEnum* e = CatalogueSchema::FindEnum(feld ? feld->Enum : nullptr);
    const auto* number = dynamic_cast<const TPr_LongInt_Short*>(&Property);
    if (e && number) {
        // Only the low byte selects the member, so a stored 258 (0x102) shows member 2, while the
        // full number has already been printed by ShortValue. The mask also rules out negative
        // values, which leaves the upper bound as the one check needed before indexing.
        const std::int32_t ordinal = number->GetValue_LongInt() & 0xFF;
        if (ordinal < static_cast<std::int32_t>(e->Members.size()))
            line += QStringLiteral(" %1").arg(QLatin1String(e->Members[static_cast<std::size_t>(ordinal)]));
    }
    return line + QLatin1Char('\n');
}

// Declared ahead because DumpItem and DumpList call each other.
void DumpList(const TUniversalList& List, const QString& Prefix, int Level, QString& Out);

// Number is the item's dotted position, such as 2.1.3, and hides the function of the same name in
// this body.
void DumpItem(const TUniversalObject& Item, const QString& Number, int Level, QString& Out)
{
    const CatalogueSchema::TArt* art = CatalogueSchema::FindArt(Item.GetTypID(), Item.GetName());
    Out += Indent(Level)
           + QStringLiteral("item %1: type %2 \"%3\" id %4/%5")
                 .arg(Number)
                 .arg(Item.GetTypID())
                 .arg(Item.GetName())
                 .arg(Item.GetID())
                 .arg(Item.GetID2());
    if (art)
        Out += QLatin1Char(' ') + QLatin1String(art->Klasse);
    Out += QLatin1Char('\n');
    if (const TPropertyList* props = Item.Props()) {
        Out += Indent(Level + 1) + QStringLiteral("properties: %1\n").arg(props->Count());
        for (const auto& property : *props)
            Out += Indent(Level + 2)
                   + QStringLiteral("%1 \"%2\" (%3): %4\n")
                         .arg(property->GetID())
                         .arg(property->GetName(), UniObject::PropertyKindName(property->PropertyKind()),
                              property->GetValueAsString());
    }
    if (const TPropertyList_Short* values = Item.ShortProps())
        for (const auto& property : *values)
            Out += ShortLine(*property, art, Level + 1);
    if (const TPropertyList_Short* refs = Item.Refs()) {
        Out += Indent(Level + 1) + QStringLiteral("references: %1\n").arg(refs->Count());
        // Passing no record class keeps a reference whose ID equals that of a field from being
        // printed under that field's name.
        for (const auto& property : *refs)
            Out += ShortLine(*property, nullptr, Level + 2);
    }
    // The trailing dot makes the number a prefix: item 2 passes "2.", and its first child becomes
    // 2.1.
    if (const TUniversalList* children = Item.ChildList())
        DumpList(*children, Number + QLatin1Char('.'), Level + 1, Out);
}

void DumpList(const TUniversalList& List, const QString& Prefix, int Level, QString& Out)
{
    // An empty prefix marks the outermost call, since every nested one passes at least a number
    // and a dot.
    Out += Indent(Level)
           + QStringLiteral("%1: %2 items\n")
                 .arg(Prefix.isEmpty() ? QStringLiteral("list") : QStringLiteral("children"))
                 .arg(List.Count());
    int index = 0;
    for (const TUniversalObject* item : List)
        DumpItem(*item, Prefix + QString::number(++index), Level, Out);
}
} // namespace

QString Dump(const TUniversalList& List)
{
    QString out;
    DumpList(List, QString(), 0, out);
    return out;
}

bool DumpFile(const QString& FileName, QString& Text, QString& Error)
{
    // Failures are raised here, not shown, so that the message can be handed to the caller.
    const bool savedErrors = UniObject::ErrorsAsMessage;
    UniObject::ErrorsAsMessage = false;
    TUniversalList list;
    int version = 0;
    bool ok = false;
    // Both handlers store the message and carry on below, so the saved error switch is put back
    // before either return. When the load raises, ok keeps its initial false because the
    // assignment never takes place.
    try {
        ok = list.LoadFrom_FileEx(FileName, QString(), version, false);
        if (!ok)
            Error = QStringLiteral("%1 could not be read").arg(FileName);
    } catch (const Exception& e) {
        Error = e.Message();
    } catch (const std::exception& e) {
        Error = QString::fromLocal8Bit(e.what());
    }
    UniObject::ErrorsAsMessage = savedErrors;
    if (!ok)
        return false;
    // Text is assigned only here, so after a failure the caller's string is unchanged and Error
    // holds the reason.
    Text = QStringLiteral("file %1, format version %2\n").arg(FileName).arg(version) + Dump(list);
    return true;
}
} // namespace ObjectListDump
