/*
 * Holds each parameter in its own heap object, so a reference from getParam() stays valid while
 * the list grows, until Clear() or the list's end.
 */
#include "ParameterList.h"

#include "SystemErrors.h"

void TParameterList::addParam(const QString& Name, const QVariant& Value)
{
    auto item = std::make_unique<TParam>();
    item->Name = Name;
    item->Value = Value;
    FItems.push_back(std::move(item));
}

const TParam& TParameterList::getParam(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return *FItems[static_cast<size_t>(Index)];
}

TParam& TParameterList::getParam(int Index)
{
    // The const overload does the range check; the items themselves are not const, so the cast is
    // allowed.
    return const_cast<TParam&>(static_cast<const TParameterList*>(this)->getParam(Index));
}
