#pragma once

// Module types copied between the module database, the wizard's own module and the planning.

#include "DBModulList.h"

namespace ModulKopie {
// The stored identifier text as it stands (empty without a module); never raises.
QString GuidText(const TModultyp& Modul);
// Copies the identifier and every value of Quelle into Ziel; the object itself (name, IDs, list)
// stays Ziel's.
void Kopiere(const TModultyp& Ziel, const TModultyp& Quelle);
// Sets a new random identifier.
void NeueGuid(const TModultyp& Modul);
} // namespace ModulKopie
