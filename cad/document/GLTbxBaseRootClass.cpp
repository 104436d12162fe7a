/*
 * Copies and draws the root node, and reports edits of polyline nodes. A frame passes from
 * DoRender to the OnRender callback between a matrix push and pop, while an edit of the nodes ends
 * in NotifyChange, which hands it to the owner's StructureChanged.
 */
#include "GLTbxBaseRootClass.h"

#include "GLLightSource.h"
#include "GLTbxObjects.h"

#include <GL/gl.h>

void TGLTbxBaseRootClass::Assign(const TPersistent& Source)
{
    TGLTbxBaseClass::Assign(Source);
    const auto* root = dynamic_cast<const TGLTbxBaseRootClass*>(&Source);
    if (!root)
        return;
    SetMatrix(root->GetMatrix());
    OnRender = root->OnRender;
    // AddChild receives the lights from last to first, so sources A, B, C arrive as C, B, A.
    for (int i = root->Count() - 1; i >= 0; --i) {
        const auto* light = dynamic_cast<const TGLLightSource*>(root->Children(i));
        if (!light)
            continue;
        auto copy = std::make_unique<TGLLightSource>();
        copy->Assign(*light);
        AddChild(std::move(copy));
    }
}

void TGLTbxBaseRootClass::BuildList(TRenderContextInfo& /*rci*/) {}

void TGLTbxBaseRootClass::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren)
{
    if (renderSelf)
        BuildList(rci);
    glPushMatrix();
    if (OnRender)
        OnRender(rci, renderSelf, renderChildren);
    glPopMatrix();
}

void TGLPolyLineNodes::Add(const TGLPolyLineNode& Node)
{
    FNodes.push_back(Node);
    NotifyChange();
}

void TGLPolyLineNodes::SetStartWidth(int Index, double Value)
{
    // A negative index becomes a huge size_t, so at() throws std::out_of_range for it as well.
    TGLPolyLineNode& node = FNodes.at(static_cast<std::size_t>(Index));
    if (node.StartWidth == Value)
        return;
    node.StartWidth = Value;
    NotifyChange();
}

void TGLPolyLineNodes::SetEndWidth(int Index, double Value)
{
    TGLPolyLineNode& node = FNodes.at(static_cast<std::size_t>(Index));
    if (node.EndWidth == Value)
        return;
    node.EndWidth = Value;
    NotifyChange();
}

void TGLPolyLineNodes::NotifyChange()
{
    // Nodes without an owner change silently.
    if (FOwner)
        FOwner->StructureChanged();
}
