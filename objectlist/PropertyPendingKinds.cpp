/*
 * Supplies the display text of properties whose values have no textual form of their own. Each
 * GetValueAsString looks up a fixed word for its kind, lets DoGetValueAsString work on that text
 * and returns the result. RaiseKindNotStorable stands apart: it throws an ETravikError naming the
 * kind.
 */
#include "PropertyPendingKinds.h"

namespace UniObject {
void RaiseKindNotStorable(TPropertyKind Kind)
{
    throw ETravikError(QStringLiteral("Eigenschaften vom Typ %1 können noch nicht gespeichert oder geladen "
                                      "werden.")
                           .arg(PropertyKindName(Kind)));
}
} // namespace UniObject

namespace {
QString FixedText(TPropertyKind Kind)
{
    switch (Kind) {
    case pkImage: return QStringLiteral("Image");
    case pkTable: return QStringLiteral("Tabelle");
    case pkChoose: return QStringLiteral("Auswahleigenschaft");
    case pkStream: return QStringLiteral("Stream");
    case pkMultilist: return QStringLiteral("Multiliste");
    // A kind without a fixed word starts with an empty text.
    default: return QString();
    }
}
} // namespace

template <TPropertyKind K> QString TPendingLongT<K>::GetValueAsString() const
{
    QString text = FixedText(K);
    DoGetValueAsString(text);
    return text;
}

template <TPropertyKind K> QString TPendingShortT<K>::GetValueAsString() const
{
    QString text = FixedText(K);
    DoGetValueAsString(text);
    return text;
}

// The template bodies live in this .cpp, so other translation units can link only the kinds
// instantiated here.
template class TPendingLongT<pkImage>;
template class TPendingLongT<pkTable>;
template class TPendingLongT<pkChoose>;
template class TPendingLongT<pkStream>;
template class TPendingLongT<pkMultilist>;
template class TPendingShortT<pkImage>;
template class TPendingShortT<pkTable>;
template class TPendingShortT<pkChoose>;
template class TPendingShortT<pkStream>;
template class TPendingShortT<pkMultilist>;
