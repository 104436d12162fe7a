#pragma once

#include "Exception.h"

#include <QString>

#include <exception>
#include <new>

// The text a failure reports: our own exceptions carry the user's message, a lack of memory has a
// fixed one, anything else gives what it tells.
inline QString FailureText(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("Nicht genügend Speicher im System vorhanden!");
    return QString::fromLocal8Bit(e.what());
}
