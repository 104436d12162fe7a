/*
 * Gives the name and the character limit of a property kind by its ordinal, taking plain integers
 * so that values outside the enumeration get an empty name or 0.
 */
#include "UniTypes.h"

#include <array>

namespace UniObject {
QString PropertyKindName(int Kind)
{
    // Indexed by ordinal, so the order must follow TPropertyKind: pkDate is 8 and finds the ninth
    // entry. The blank entry holds the place of ordinal 26.
    static const std::array<const char*, PropertyKindCount> names = {
        "pkText",      "pkChar5",    "pkChar10",      "pkChar20",    "pkChar35",   "pkChar50",  "pkChar75",
        "pkChar100",   "pkDate",     "pkTime",        "pkByte",      "pkSmallInt", "pkLongInt", "pkSingle",
        "pkDouble",    "pkMoney",    "pkBoolean",     "pkLink",      "pkImage",    "pkTable",   "pkChoose",
        "pkStream",    "pkError",    "pkGraphicLink", "pkZOTAUser",  "pkMultiBit", "",          "pkDateTime",
        "pkCondition", "pkCardinal", "pkMultiList",   "pkWideString"};
    if (Kind < 0 || Kind >= PropertyKindCount)
        return QString();
    return QString::fromLatin1(names[static_cast<size_t>(Kind)]);
}

int PropertyKindCharCount(int Kind)
{
    switch (Kind) {
    case pkChar5: return 5;
    case pkChar10: return 10;
    case pkChar20: return 20;
    case pkChar35: return 35;
    case pkChar50: return 50;
    case pkChar75: return 75;
    case pkChar100: return 100;
    default: return 0;
    }
}
} // namespace UniObject
