// Module clamps on the module rails, slip protections under the lowest portrait modules and the
// adapters that carry clamps on battened roofs.

#include "HausParameterList.h"
#include "PlanungsParameter.h"

void TPlanungsParameterList::CreateClampKoords(const THausParameterList& HausParameter) const
{
    Q_UNUSED(HausParameter);
}

void TPlanungsParameterList::UebertrageClampKoords(const TSchiene& Ziel, const TSchiene& Quelle) const
{
    Q_UNUSED(Ziel);
    Q_UNUSED(Quelle);
}

void TPlanungsParameterList::CreateRutschsicherungen(const THausParameterList& HausParameter) const
{
    Q_UNUSED(HausParameter);
}

void TPlanungsParameterList::CreateAdapterKoords(const THausParameterList& HausParameter) const
{
    Q_UNUSED(HausParameter);
}
