#include "SysUtils.h"

#include <limits>

// Out of line so the type information lives in this library alone.
EConvertError::~EConvertError() = default;
EVariantError::~EVariantError() = default;

namespace SysUtils {
std::int32_t StrToInt(const QString& text)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('-') || text.at(pos) == QLatin1Char('+'))) {
        negative = text.at(pos) == QLatin1Char('-');
        ++pos;
    }
    const auto fail = [&text]() {
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    };
    if (pos == text.size())
        fail();
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text.at(pos).unicode();
        if (c < u'0' || c > u'9')
            fail();
        value = value * 10 + (c - u'0');
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            fail();
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        fail();
    return static_cast<std::int32_t>(value);
}
} // namespace SysUtils
