#pragma once

// Modules of different module fields that lie on top of each other: fields are laid and moved
// independently, so this is checked after every change.

#include "HausParameterList.h"
#include "PlanungsParameter.h"

#include <functional>

namespace ModulUeberlappung {
// Calls Markiere with the number (over all strings in order) of every module a corner of which lies
// in a module of another field and another string; deleted modules are left out. True when any
// overlap was found.
bool Pruefe(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
            const std::function<void(int Nummer)>& Markiere);
} // namespace ModulUeberlappung
