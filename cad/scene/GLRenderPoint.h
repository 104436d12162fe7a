#pragma once

// A place in the scene where others prepare what they need before the rest of the frame: each
// registered callback runs when the point renders, and is told when the point goes away.

#include "GLSceneObject.h"

#include <functional>
#include <vector>

class TGLRenderPoint : public TGLBaseSceneObject
{
public:
    using TRenderCallBack = std::function<void(TRenderContextInfo& rci)>;
    using TFreedCallBack = std::function<void()>;

    // Tells every registered owner that the point goes.
    ~TGLRenderPoint() override;

    // One registration per owner; a second one replaces the first.
    void RegisterCallBack(const void* Owner, TRenderCallBack Render, TFreedCallBack Freed);
    void UnRegisterCallBack(const void* Owner);
    int CallBackCount() const { return static_cast<int>(FCallBacks.size()); }

    // Runs the render callbacks in the order of registration.
    void BuildList(TRenderContextInfo& rci) override;

private:
    struct TCallBack
    {
        const void* Owner;
        TRenderCallBack Render;
        TFreedCallBack Freed;
    };
    std::vector<TCallBack> FCallBacks;
};
