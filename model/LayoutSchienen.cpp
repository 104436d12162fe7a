// The module rails of the generator, the trimming of vertical cross rails and the query whether
// module rails on purlins could be lengthened.

#include "HausParameterList.h"
#include "PlanungsParameter.h"

void TPlanungsParameterList::CreateSchienen(const THausParameterList& HausParameter,
                                            bool SchienenVerbindenFuerStatik) const
{
    VerbindeSchienen(HausParameter, SchienenVerbindenFuerStatik);
}

void TPlanungsParameterList::TrimLowerRails(const THausParameterList& HausParameter) const
{
    Q_UNUSED(HausParameter);
}

bool TPlanungsParameterList::CouldExtendUpperRails(const THausParameterList& Hausparameter) const
{
    Q_UNUSED(Hausparameter);
    return false;
}
