#include "GLRenderPoint.h"

#include <algorithm>

TGLRenderPoint::~TGLRenderPoint()
{
    const std::vector<TCallBack> registered = std::move(FCallBacks);
    for (const TCallBack& callBack : registered)
        if (callBack.Freed)
            callBack.Freed();
}

void TGLRenderPoint::RegisterCallBack(const void* Owner, TRenderCallBack Render, TFreedCallBack Freed)
{
    UnRegisterCallBack(Owner);
    FCallBacks.push_back({Owner, std::move(Render), std::move(Freed)});
}

void TGLRenderPoint::UnRegisterCallBack(const void* Owner)
{
    std::erase_if(FCallBacks, [Owner](const TCallBack& c) { return c.Owner == Owner; });
}

void TGLRenderPoint::BuildList(TRenderContextInfo& rci)
{
    // A callback may unregister itself: run over a copy.
    const std::vector<TCallBack> registered = FCallBacks;
    for (const TCallBack& callBack : registered)
        if (callBack.Render)
            callBack.Render(rci);
}
