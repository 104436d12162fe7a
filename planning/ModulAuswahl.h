#pragma once

// The module selection of the planning page: the wizard is prefilled from the planning; on OK the
// chosen module type and options are stored and, unless the planning is a simple calculation, the
// PV field is laid over the whole roof face inside four margins or as a centred block of rows and
// columns, and cut into module fields.

#include "PVFeld.h"
#include "PlanungsSeite.h"

#include <functional>
#include <utility>
#include <vector>

class TWizardPresenter;
struct TWizardVerlegung;

namespace ModulAuswahl {

// The wizard's second page from the planning. The PV field the counts are read from is computed on
// a copy: the planning does not change.
void Vorbereiten(TWizardPresenter& Wizard, const THausParameterList& Haus,
                 const TPlanungsParameterList& Planung);

// The direct block (columns, rows) the wizard offers with Modul: as many as the field between the
// wizard's margins holds, as far as a block of them finds a place on the face as it is, beside its
// obstacles. Counted on a copy: the planning does not change. 0 x 0 without a module or a place.
std::pair<std::int32_t, std::int32_t> DirekterBlock(const THausParameterList& Haus,
                                                    const TPlanungsParameterList& Planung,
                                                    const TModultyp& Modul,
                                                    const TWizardVerlegung& Verlegung);

// The block of Spalten x Zeilen modules centred on the roof face (mm, with corridors and joints);
// false when it does not fit or the roof has no face for it.
bool DirektesFeld(const THausParameterList& Haus, const TPlanungsParameterList& Planung, std::int32_t Spalten,
                  std::int32_t Zeilen, PVFeld::TRechteck& Feld);

// What laying the whole face inside the wizard's margins lays, counted on a copy of the planning with
// the wizard's module and options as the layout lays it (trimmed at the hips, left out at the
// obstacles): the modules of each row, the top row first. Empty without a face or a module.
std::vector<std::int32_t> Vorschau(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
                                   const TModultyp& Modul, const TWizardVerlegung& Verlegung);

// The wizard was confirmed.
void Uebernehmen(TPlanungsSeite& Seite, const TWizardPresenter& Wizard);

// The whole step: creates the wizard, prefills it, shows it (Zeige answers true for OK) and takes
// its result.
void Ausfuehren(TPlanungsSeite& Seite, const std::function<bool(TWizardPresenter&)>& Zeige);

} // namespace ModulAuswahl
