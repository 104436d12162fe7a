#pragma once

// The camera of a CAD view: a scene camera that owns the view's arcball and its memory of previous
// views, stands a fixed distance above the drawing and fits itself to the drawing limits.

#include "Arcball.h"
#include "CADLimits.h"
#include "GLCamera.h"

#include <functional>
#include <memory>
#include <vector>

class TUniversalObject;

enum TViewDirection : std::uint8_t
{
    vdFront,
    vdBack,
    vdLeft,
    vdRight,
    vdTop,
    vdBottom,
};

enum TCenterMode : std::uint8_t
{
    cmMiddleExtents,
    cmPoint,
};

using TOnGetCenterPoint = std::function<TPoint3D()>;

// One saved view: the camera, the orientation of the drawing's root object and the arcball.
class TViewMemoryItem
{
public:
    TViewMemoryItem();
    ~TViewMemoryItem();
    TViewMemoryItem(const TViewMemoryItem&) = delete;
    TViewMemoryItem& operator=(const TViewMemoryItem&) = delete;

    TVector4f Position{};
    TVector4f Up{};
    TVector4f Direction{};
    float Focallength = 0.0f;
    float DepthOfView = 0.0f;
    float Scenescale = 0.0f;
    TGLCameraStyle CameraStyle = csPerspective;
    TVector4f RootGLaobjectUp{};
    TVector4f RootGLaobjectDir{};

    TUniversalObject& ArcballInfo() const { return *FArcballInfo; }

private:
    std::unique_ptr<TUniversalObject> FArcballInfo;
};

// The views behind the previous-zoom command, newest last; at most MaxCount.
class TViewMemory
{
public:
    static constexpr int MaxCount = 100;

    // Saves the camera, the root object's orientation and the arcball; the oldest view falls out
    // beyond MaxCount.
    void Add(const TGLCamera& Cam, const TGLBaseSceneObject& RootObject, const TArcball& Arcball);
    // The newest view, handed to the caller; null when the memory is empty.
    std::unique_ptr<TViewMemoryItem> Pop();
    int Count() const { return static_cast<int>(FList.size()); }
    void Clear() { FList.clear(); }

private:
    std::vector<std::unique_ptr<TViewMemoryItem>> FList;
};

class TCADCamera : public TGLCamera
{
public:
    TCADCamera();
    ~TCADCamera() override;

    // Orthogonal, depth of view 2000, focal length 1, at (0, 0, 1000) looking down -z, up +y.
    void Initialize();
    void AddViewMemoryItem(const TGLBaseSceneObject& Root);
    // The depth of view covers the drawing's height plus 100 and the camera distance; unless only
    // the depth is asked for, the camera moves to that distance above the drawing (x, y stay).
    void ReSetCameraWithLimits(const TCAD_ViewDimensions& Limits, bool aDepthOfViewOnly);
    // Centres the camera over the middle of the limits (or the centre point of cmPoint).
    void CenterCameraWithLimits(const TCAD_ViewDimensions& Limits);
    void CenterCameraWithCubePoints(const TCubePoints& CP);
    // The camera values and the arcball; the view memory stays.
    void Assign(const TPersistent& Source) override;

    // The camera's axis display (shown while ShowAxes is set): the world axes as the current
    // model-view matrix turns them, x red, y green, z blue, drawn as a small tripod in the lower
    // left corner of a viewport of Width × Height pixels, over everything.
    void RenderAxes(int Width, int Height) const;

    TArcball& Arcball() const { return *FArcball; }
    TViewMemory& Viewmemory() const { return *FViewMemory; }
    float CameraZDistance = 1000.0f;
    TCenterMode Centermode = cmMiddleExtents;
    TOnGetCenterPoint OnGetCenterPoint;

private:
    void CenterCamera(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);

    std::unique_ptr<TArcball> FArcball;
    std::unique_ptr<TViewMemory> FViewMemory;
};
