// Joining of rail pieces into continuous rails, across expansion joints for the statics, and the
// cutting of a joined rail back into its pieces.

#include "HausParameterList.h"
#include "PlanungsParameter.h"

void TPlanungsParameterList::VerbindeSchienen(const THausParameterList& HausParameter,
                                              bool SchienenVerbindenFuerStatik) const
{
    Q_UNUSED(HausParameter);
    Q_UNUSED(SchienenVerbindenFuerStatik);
}

void TPlanungsParameterList::VerbindeKreuzSchienenHorizontal(const THausParameterList& HausParameter,
                                                             bool SchienenVerbindenFuerStatik) const
{
    Q_UNUSED(HausParameter);
    Q_UNUSED(SchienenVerbindenFuerStatik);
}

void TPlanungsParameterList::VerbindeKreuzSchienenVertikal(const THausParameterList& HausParameter,
                                                           bool SchienenVerbindenFuerStatik) const
{
    Q_UNUSED(HausParameter);
    Q_UNUSED(SchienenVerbindenFuerStatik);
}

std::unique_ptr<TUniversalObject>
TPlanungsParameterList::ZerlegeSchieneMitLaengenausdehnungsluecken(const TSchiene& Schiene,
                                                                   double Dachneigung) const
{
    Q_UNUSED(Dachneigung);
    std::unique_ptr<TUniversalObject> stuecke = GetSchienen()->DuplicateObject(false, true, false);
    const TKoord koords = Schiene.GetSchienenKoords();
    TSchienen(stuecke.get()).Insert(koords.GetP1(), koords.GetP2(), false);
    return stuecke;
}

bool TPlanungsParameterList::HasDehnungsfuge() const
{
    return false;
}
