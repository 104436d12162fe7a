#pragma once

#include "Exception.h"

#include <QChar>

#include <cstdint>

// Conversion errors of the run-time library: a text that is not a number, a variant of the wrong
// kind. (List and range errors are in SystemErrors.h.)
class TALBRIX_PLATFORM_EXPORT EConvertError : public Exception
{
public:
    using Exception::Exception;
    ~EConvertError() override;
};

class TALBRIX_PLATFORM_EXPORT EVariantError : public Exception
{
public:
    using Exception::Exception;
    ~EVariantError() override;
};

namespace SysUtils {
// Strict decimal conversion: an optional sign and digits only, within the 32-bit range. Anything
// else raises EConvertError "'text' is not a valid integer value".
TALBRIX_PLATFORM_EXPORT std::int32_t StrToInt(const QString& text);

// Fixed-point text of a value rounded once to at most `precision` significant digits and to
// `digits` decimals, whichever leaves fewer. A value with more than `precision` integer digits is
// written in scientific notation instead: `precision` significant digits, "E", the exponent's sign
// and at least two exponent digits (12345.6, 4, 2 gives "1.235E+04"). The decimal separator is
// the given one, or the locale's.
TALBRIX_PLATFORM_EXPORT QString FloatToStrF(double value, int precision, int digits, QChar decimalSeparator);
TALBRIX_PLATFORM_EXPORT QString FloatToStrF(double value, int precision, int digits);

// The general text of a value: at most 15 significant digits without trailing zeros, fixed-point
// for exponents -4 to 14, else scientific ("1E-5", "1.5E20"). The separator as above.
TALBRIX_PLATFORM_EXPORT QString FloatToStr(double value, QChar decimalSeparator);
TALBRIX_PLATFORM_EXPORT QString FloatToStr(double value);
} // namespace SysUtils
