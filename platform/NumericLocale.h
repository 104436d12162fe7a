#pragma once

#include "PlatformExport.h"

// The number notation of the C library in this process.
namespace NumericLocale {
// Sets LC_NUMERIC back to "C". Qt's application object sets the process's C locale from the
// environment, and under a German one the C library writes a decimal comma: libxlsxwriter's and
// dxflib's "%g" into the attributes of a workbook or drawing, our own snprintf into what we parse
// back. What people read is formatted through QLocale, which keeps the user's notation. Called right
// after the application object is made, before any thread starts (setlocale is process-wide).
TALBRIX_PLATFORM_EXPORT void UseCNumbers();
} // namespace NumericLocale
