#pragma once

// A node of the scene tree: a local matrix in single precision (row vectors, translation in row 3,
// rows 0 to 2 the node's left, up and direction axes times its scale), owned children, and the
// render walk that multiplies each node's matrix into GL's model-view matrix.

#include "GLContextHandles.h"
#include "GLRenderContextInfo.h"
#include "GLSceneTypes.h"
#include "Persistent.h"

#include <QString>

#include <memory>
#include <vector>

class TGLBaseSceneObject : public TPersistent
{
public:
    TGLBaseSceneObject();
    ~TGLBaseSceneObject() override;

    // From another node: the placement, visibility and name; children are not copied. Any other
    // source raises the assignment error.
    void Assign(const TPersistent& Source) override;

    QString Name;
    bool Visible = true;
    // Draws the node's own axes (x red, y green, z blue) when it renders.
    bool ShowAxes = false;

    // Placement
    const TMatrix4f& GetMatrix() const { return FMatrix; }
    // The scale becomes the lengths of the matrix's axes.
    void SetMatrix(const TMatrix4f& m);
    // The parents' matrices applied after the node's own.
    TMatrix4f AbsoluteMatrix() const;
    TVector4f AbsolutePosition() const;

    TVector4f GetPosition() const;
    void SetPosition(float x, float y, float z);
    void SetPosition(const TVector4f& p) { SetPosition(p[0], p[1], p[2]); }
    void Translate(float dx, float dy, float dz);
    // Unit vectors; the two setters keep the other axis perpendicular.
    TVector4f GetDirection() const;
    void SetDirection(const TVector4f& direction);
    TVector4f GetUp() const;
    void SetUp(const TVector4f& up);
    TVector4f GetLeftVector() const;
    TAffineVector GetScale() const;
    void SetScale(float x, float y, float z);

    // Direction (0, 0, 1) and up (0, 1, 0) again; position and scale stay.
    void ResetRotations();
    // Turns by an angle in degrees about the node's own left, up or direction axis. A positive
    // pitch of 90 turns the direction onto the former up axis, as a view from the front needs.
    void Pitch(float angle);
    void Turn(float angle);
    void Roll(float angle);
    // Turns about an axis of the parent's coordinates, in the same sense as the three above.
    void RotateAbsolute(const TAffineVector& axis, float angle);

    // Tree
    TGLBaseSceneObject* GetParent() const { return FParent; }
    int Count() const { return static_cast<int>(FChildren.size()); }
    TGLBaseSceneObject* Children(int index) const { return FChildren.at(index).get(); }
    int IndexOfChild(const TGLBaseSceneObject* child) const;
    TGLBaseSceneObject* AddChild(std::unique_ptr<TGLBaseSceneObject> child);
    template <class T, class... Args> T* AddNewChild(Args&&... args)
    {
        return static_cast<T*>(AddChild(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Hands the child back to the caller; null when it is not a child of this node.
    std::unique_ptr<TGLBaseSceneObject> Remove(TGLBaseSceneObject* child);
    void DeleteChildren();

    // Rendering: push the model-view matrix, multiply the node's matrix, DoRender, pop.
    void Render(TRenderContextInfo& rci);
    // The node's own drawing (BuildList) and then its children.
    virtual void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren);
    virtual void BuildList(TRenderContextInfo& rci);
    void RenderChildren(TRenderContextInfo& rci);

private:
    void SetAxes(const TAffineVector& left, const TAffineVector& up, const TAffineVector& direction);
    void RotateAxes(const TAffineVector& axis, float angle, bool left, bool up, bool direction);

    TMatrix4f FMatrix;
    // Kept apart from the matrix: read back from the lengths of its axes, it would carry the
    // rounding of every turn into the next reset, and a view's orientation would depend on how it
    // was turned before.
    TAffineVector FScale{1.0f, 1.0f, 1.0f};
    TGLBaseSceneObject* FParent = nullptr;
    std::vector<std::unique_ptr<TGLBaseSceneObject>> FChildren;
};

// A node that draws itself, directly every frame (osDirectDraw) or through a display list that is
// compiled on the first draw in a context and again after StructureChanged.
class TGLSceneObject : public TGLBaseSceneObject
{
public:
    // Also the object style; the list is built again.
    void Assign(const TPersistent& Source) override;

    TGLObjectStyles GetObjectStyle() const { return FObjectStyle; }
    void SetObjectStyle(TGLObjectStyles Value) { FObjectStyle = Value; }
    TObjectChanges GetChanges() const { return FChanges; }
    // What the node draws changed: the list is compiled again before the next draw.
    virtual void StructureChanged() { FChanges.Include(ocStructure); }

    // The list of the current context, compiled (BuildList) when missing or stale; 0 when no
    // context is current. A compiled list serves the other contexts only once they compiled their
    // own: the stale mark is one for all contexts.
    TGLuint GetHandle(TRenderContextInfo& rci);
    void DestroyHandle() { FListHandle.DestroyHandle(); }
    const TGLListHandle& ListHandle() const { return FListHandle; }

    // Itself (its BuildList, or its list) and then its children.
    void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;

private:
    TGLObjectStyles FObjectStyle;
    TObjectChanges FChanges{ocStructure};
    TGLListHandle FListHandle;
};

// Vector helpers of the scene layer, single precision as the scene's matrices.
namespace GLVectors {
TAffineVector Affine(const TVector4f& v);
TVector4f Point(const TAffineVector& v);
TVector4f Vector(const TAffineVector& v);
TAffineVector Cross(const TAffineVector& a, const TAffineVector& b);
float Dot(const TAffineVector& a, const TAffineVector& b);
float Length(const TAffineVector& v);
// v unchanged when it has no length.
TAffineVector Normalized(const TAffineVector& v);
// Right-handed rotation of v about the unit axis by an angle in radians.
TAffineVector Rotated(const TAffineVector& v, const TAffineVector& axis, double radians);
TMatrix4f Identity();
TMatrix4f Multiply(const TMatrix4f& a, const TMatrix4f& b);
} // namespace GLVectors
