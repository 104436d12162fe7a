/*
 * Clears planning data at three depths that build on each other: Alles empties the obstacles and
 * calls Module, which empties strings and fields and calls Layout. Layout runs last because it
 * ends with Validate, which then sees the already emptied lists.
 */
#include "PlanungsSeite.h"

namespace PlanungLoeschen {

namespace {
void Leere(const TModelList& Liste)
{
    // A planning may lack a child list; there is nothing to empty then.
    if (Liste)
        Liste.List()->Clear();
}
} // namespace

void Layout(const TPlanungsParameterList& Planung)
{
    if (const TKoord feld = Planung.GetPVFeldSize()) {
        feld.SetP1({});
        feld.SetP2({});
    }
    Planung.SetModultyp(TModultyp());
    Planung.SetShowModule(true);
    Planung.SetShowBrackets(true);
    if (const TSchienen schienen = Planung.GetSchienen())
        schienen.Clear();
    if (const TSchienen kreuzSchienen = Planung.GetKreuzSchienen())
        kreuzSchienen.Clear();
    Planung.SetShowRails(true);
    Planung.SetShowClamps(true);
    Planung.Validate();
}

void Alles(const TPlanungsParameterList& Planung)
{
    Leere(Planung.GetToteBereiche());
    Module(Planung);
}

void Module(const TPlanungsParameterList& Planung)
{
    Leere(Planung.GetModulstraenge());
    Leere(Planung.GetModulFelder());
    Layout(Planung);
}

} // namespace PlanungLoeschen
