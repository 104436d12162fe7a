/*
 * Holds change reports back while FUpdating is above zero; an EndUpdate without an open bracket
 * leaves the count at zero and still reports.
 */
#include "GLUpdateAbleObject.h"

void TGLUpdateAbleObject::EndUpdate()
{
    if (FUpdating > 0)
        --FUpdating;
    if (FUpdating == 0)
        NotifyChange(this);
}

void TGLUpdateAbleObject::NotifyChange(TObject* /*Sender*/)
{
    if (FUpdating != 0)
        return;
    if (auto* owner = dynamic_cast<IGLNotifyAble*>(FOwner))
        owner->NotifyChange(this);
    if (OnNotifyChange)
        OnNotifyChange(this);
}
