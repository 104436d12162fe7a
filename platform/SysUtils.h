#pragma once

#include "Exception.h"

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
} // namespace SysUtils
