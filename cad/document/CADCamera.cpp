/*
 * Fits the camera to the drawing, keeps earlier views and draws the axis tripod. AddViewMemoryItem
 * copies camera, root object and arcball into an item, and Pop hands the newest one back without
 * applying it to the camera. Limits and cube points both end in CenterCamera, which moves the
 * camera, while ReSetCameraWithLimits leaves x and y alone. Arcball state is passed through a
 * TUniversalObject, both in Assign and in the view memory.
 */
#include "CADCamera.h"

#include "UniversalList.h"

#include <GL/gl.h>

#include <cmath>

// ---------------------------------------------------------------------------------------------
// TViewMemoryItem, TViewMemory

TViewMemoryItem::TViewMemoryItem()
    : FArcballInfo(std::make_unique<TUniversalObject>(0, 0, 0, 0, 0, QString(), nullptr))
{}

// Defined here because the unique_ptr member needs the complete TUniversalObject, which the header
// only declares.
TViewMemoryItem::~TViewMemoryItem() = default;

void TViewMemory::Add(const TGLCamera& Cam, const TGLBaseSceneObject& RootObject, const TArcball& Arcball)
{
    auto item = std::make_unique<TViewMemoryItem>();
    Arcball.SaveToUniObject(&item->ArcballInfo());
    item->Position = Cam.GetPosition();
    item->Up = Cam.GetUp();
    item->Direction = Cam.GetDirection();
    item->Focallength = Cam.FocalLength;
    item->DepthOfView = Cam.DepthOfView;
    item->Scenescale = Cam.SceneScale;
    item->CameraStyle = Cam.CameraStyle;
    item->RootGLaobjectUp = RootObject.GetUp();
    item->RootGLaobjectDir = RootObject.GetDirection();
    FList.push_back(std::move(item));
    // One view is added at a time, so dropping one is enough to hold the limit: the 101st push
    // removes index 0.
    if (Count() > MaxCount)
        FList.erase(FList.begin());
}

std::unique_ptr<TViewMemoryItem> TViewMemory::Pop()
{
    if (FList.empty())
        return nullptr;
    std::unique_ptr<TViewMemoryItem> newest = std::move(FList.back());
    FList.pop_back();
    return newest;
}

// ---------------------------------------------------------------------------------------------
// TCADCamera

TCADCamera::TCADCamera()
    : FArcball(std::make_unique<TArcball>())
    , FViewMemory(std::make_unique<TViewMemory>())
{
    FArcball->Init(1.0f);
}

TCADCamera::~TCADCamera() = default;

void TCADCamera::Initialize()
{
    DepthOfView = 2000.0f;
    FocalLength = 1.0f;
    CameraStyle = csOrthogonal;
    SetPosition(0.0f, 0.0f, 1000.0f);
    SetDirection({0.0f, 0.0f, -1.0f, 0.0f});
    SetUp({0.0f, 1.0f, 0.0f, 0.0f});
}

void TCADCamera::AddViewMemoryItem(const TGLBaseSceneObject& Root)
{
    FViewMemory->Add(*this, Root, *FArcball);
}

// With z from 0 to 50 and CameraZDistance 1000, e is 150, the camera goes to z 1050 and the depth
// is 1150, reaching 100 below the drawing. The depth-only path puts the camera's present height
// above zmax in place of CameraZDistance; at z 3000 it gives 3100.
void TCADCamera::ReSetCameraWithLimits(const TCAD_ViewDimensions& Limits, bool aDepthOfViewOnly)
{
    const auto zmin = static_cast<float>(Limits.Z().GetMin());
    const auto zmax = static_cast<float>(Limits.Z().GetMax());
    const float e = (zmax - zmin) + 100.0f;
    const TVector4f position = GetPosition();
    if (aDepthOfViewOnly) {
        DepthOfView = position[2] - zmax + e;
        return;
    }
    DepthOfView = e + CameraZDistance;
    SetPosition(position[0], position[1], zmax + CameraZDistance);
}

void TCADCamera::CenterCamera(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax)
{
    double cx = xmin + (xmax - xmin) / 2.0;
    double cy = ymin + (ymax - ymin) / 2.0;
    DepthOfView = static_cast<float>((zmax - zmin) + 100.0 + CameraZDistance);
    // cmPoint without a callback falls back to the middle; calling an empty std::function would
    // throw.
    if (Centermode == cmPoint && OnGetCenterPoint) {
        const TPoint3D centre = OnGetCenterPoint();
        cx = centre.x;
        cy = centre.y;
    }
    SetPosition(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(zmax + CameraZDistance));
}

void TCADCamera::CenterCameraWithLimits(const TCAD_ViewDimensions& Limits)
{
    CenterCamera(static_cast<double>(Limits.X().GetMin()), static_cast<double>(Limits.X().GetMax()),
                 static_cast<double>(Limits.Y().GetMin()), static_cast<double>(Limits.Y().GetMax()),
                 static_cast<double>(Limits.Z().GetMin()), static_cast<double>(Limits.Z().GetMax()));
}

void TCADCamera::CenterCameraWithCubePoints(const TCubePoints& CP)
{
    CenterCamera(CP.MinX(), CP.MaxX(), CP.MinY(), CP.MaxY(), CP.MinZ(), CP.MaxZ());
}

void TCADCamera::Assign(const TPersistent& Source)
{
    TGLCamera::Assign(Source);
    const auto* source = dynamic_cast<const TCADCamera*>(&Source);
    // A source of another class has only its base values copied.
    if (!source)
        return;
    CameraZDistance = source->CameraZDistance;
    Centermode = source->Centermode;
    OnGetCenterPoint = source->OnGetCenterPoint;
    // The arcball goes through its stored form, so LoadFromUniobject rebuilds the rotation. The
    // radii are not part of it and stay those of this view.
    TUniversalObject state(0, 0, 0, 0, 0, QString(), nullptr);
    source->FArcball->SaveToUniObject(&state);
    FArcball->LoadFromUniobject(&state);
}

void TCADCamera::RenderAxes(int Width, int Height) const
{
    if (Width <= 0 || Height <= 0)
        return;
    // Only the turn of the model-view matrix counts: no translation, each axis of unit length.
    GLdouble modelView[16];
    // OpenGL stores matrices by column, so entries 4 * axis to 4 * axis + 2 hold the image of that
    // world axis. A column of length 0 gives an axis without extent.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    double turn[3][3];
    for (int axis = 0; axis < 3; ++axis) {
        const double* column = modelView + 4 * axis;
        const double length =
            std::sqrt(column[0] * column[0] + column[1] * column[1] + column[2] * column[2]);
        for (int k = 0; k < 3; ++k)
            turn[axis][k] = length > 0.0 ? column[k] / length : 0.0;
    }
    constexpr double Margin = 40.0;
    constexpr double Length = 30.0;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel from the lower left corner, so an unturned x axis runs from (40, 40)
    // to (70, 40).
    glOrtho(0, Width, 0, Height, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    for (int axis = 0; axis < 3; ++axis) {
        glColor3d(axis == 0, axis == 1, axis == 2);
        glVertex3d(Margin, Margin, 0.0);
        glVertex3d(Margin + Length * turn[axis][0], Margin + Length * turn[axis][1], Length * turn[axis][2]);
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // glPopAttrib does not restore the matrix mode, because GL_TRANSFORM_BIT was not pushed.
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
