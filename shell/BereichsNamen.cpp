/*
 * Builds the display name of a roof zone by looking up its word ids in a fixed table and joining
 * the translated words with spaces.
 */
#include "BereichsNamen.h"

#include "LangList.h"

#include <QStringList>

#include <array>
#include <initializer_list>

namespace {
// Ids in the language text list.
constexpr std::int32_t Feld = 100458;
constexpr std::int32_t Rand = 100459;
constexpr std::int32_t Ecke = 100460;
constexpr std::int32_t Walm = 100461;
constexpr std::int32_t Ort = 100029;
constexpr std::int32_t Traufe = 100030;
constexpr std::int32_t First = 100031;
constexpr std::int32_t Links = 100442;
constexpr std::int32_t Rechts = 100443;
} // namespace

// The enumeration value is the index into the 14 rows, so the rows must keep its order. Row 4, for
// instance, joins Rand, Ort and Links. Without Texts each word is empty and only the spaces
// remain.
void BereichsNamen::GetBereichsName(TDachBereichDescription Description, QString& Name,
                                    const TLangList* Texts)
{
    // clang-format off
    static const std::array<std::initializer_list<std::int32_t>, 14> words = {{
        {}, {Feld}, {Feld, Links}, {Feld, Rechts}, {Rand, Ort, Links}, {Rand, Ort, Rechts}, {Rand, Traufe},
        {Ecke, Traufe, Links}, {Ecke, Traufe, Rechts}, {Rand, First}, {Ecke, First, Links}, {Ecke, First, Rechts},
        {Rand, Walm, Links}, {Rand, Walm, Rechts},
    }};
    // clang-format on
    if (Description >= words.size())
        return;
    if (Description == ddnoneBereich) {
        Name = QStringLiteral(" - ");
        return;
    }
    QStringList parts;
    for (std::int32_t id : words[Description])
        parts << (Texts ? Texts->getRes(id) : QString());
    Name = parts.join(QLatin1Char(' '));
}
