/*
 * Resets the number category alone; the locale's other categories stay unchanged.
 */
#include "NumericLocale.h"

#include <clocale>

namespace NumericLocale {

void UseCNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace NumericLocale
