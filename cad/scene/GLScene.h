#pragma once

// A scene: the tree of objects one or more buffers draw. The root itself draws nothing and keeps
// the identity matrix; its children are the scene's top-level objects.

#include "GLSceneObject.h"

class TGLScene
{
public:
    TGLScene()
        : FObjects(std::make_unique<TGLBaseSceneObject>())
    {}

    TGLBaseSceneObject& Objects() const { return *FObjects; }

private:
    std::unique_ptr<TGLBaseSceneObject> FObjects;
};
