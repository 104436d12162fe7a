// The fasteners (roof hooks, hanger bolts) that tie the rail system to the roof structure.

#include "HausParameterList.h"
#include "PlanungsParameter.h"

void TPlanungsParameterList::CreateHakenKoords(const THausParameterList& HausParameter,
                                               double mindestHakenDist) const
{
    Q_UNUSED(HausParameter);
    Q_UNUSED(mindestHakenDist);
}
