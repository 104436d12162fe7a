#pragma once

// The one scene node under which a CAD view draws its whole document: it draws nothing itself and
// hands each frame to its OnRender event, which the view binds to the document's render.

#include "GLSceneObject.h"

#include <functional>
#include <vector>

class TGLTbxSceneObject;

using TGLOnBaseRootRender =
    std::function<void(TRenderContextInfo& rci, bool renderSelf, bool renderChildren)>;

// A scene object class with nothing of its own, the parent of the root class.
class TGLTbxBaseClass : public TGLBaseSceneObject
{};

class TGLTbxBaseRootClass : public TGLTbxBaseClass
{
public:
    // The matrix, OnRender and copies of the source's light sources (in reverse order); other
    // children are not copied.
    void Assign(const TPersistent& Source) override;
    void BuildList(TRenderContextInfo& rci) override;
    // OnRender inside a pushed matrix; the node's children are not drawn here.
    void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;
    // Orientation back to the default; position and scale stay.
    void ResetMatrix() { ResetRotations(); }

    TGLOnBaseRootRender OnRender;
};

// A node of a polyline with a width at each end (kept for the scene toolkit; no drawing uses it).
struct TGLPolyLineNode
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double StartWidth = 1.0;
    double EndWidth = 1.0;
};

// Polyline nodes whose changes mark their owning scene object for rebuilding.
class TGLPolyLineNodes
{
public:
    explicit TGLPolyLineNodes(TGLTbxSceneObject* AOwner)
        : FOwner(AOwner)
    {}

    int Count() const { return static_cast<int>(FNodes.size()); }
    const TGLPolyLineNode& Items(int Index) const { return FNodes.at(static_cast<std::size_t>(Index)); }
    void Add(const TGLPolyLineNode& Node);
    // Stores differing widths and tells the owner.
    void SetStartWidth(int Index, double Value);
    void SetEndWidth(int Index, double Value);
    void NotifyChange();

private:
    TGLTbxSceneObject* FOwner;
    std::vector<TGLPolyLineNode> FNodes;
};
