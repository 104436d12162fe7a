#pragma once

// An owned, assignable part of a scene object (a colour, a material) that tells its owner and its
// listener when it changes, unless an update bracket is open.

#include "Persistent.h"

// What can be told that a part of it changed: updatable objects and the scene's components.
class IGLNotifyAble
{
public:
    virtual void NotifyChange(TObject* Sender) = 0;

protected:
    ~IGLNotifyAble() = default;
};

class TGLUpdateAbleObject : public TPersistent, public IGLNotifyAble
{
public:
    explicit TGLUpdateAbleObject(TPersistent* AOwner)
        : FOwner(AOwner)
    {}

    TPersistent* GetOwner() const { return FOwner; }
    int Updating() const { return FUpdating; }
    void BeginUpdate() { ++FUpdating; }
    // Closing the outermost bracket reports the change.
    void EndUpdate();

    // Tells a notifiable owner, then the listener; nothing while updating.
    void NotifyChange(TObject* Sender) override;

    TNotifyEvent OnNotifyChange;

private:
    TPersistent* FOwner;
    int FUpdating = 0;
};
