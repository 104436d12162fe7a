/*
 * Draws a flare of light at a point as an additive overlay measured in screen pixels. For each
 * frame BuildList projects the point, tests whether it is in view and unhidden, and lets the
 * current size follow that answer. FramePrimitives then turns size, angle tables and gradients
 * into plain vertex lists without calling GL, and DrawPrimitives sends them out. The rays are
 * lines until a render point has called PreRender, which draws them once into a texture that later
 * frames use instead. GL attributes and matrices are pushed and popped in pairs, so an early
 * return between them would unbalance the stacks.
 */
#include "CADLensFlare.h"

#include "CADEntityList.h"
#include "GLRenderContextInfo.h"
#include "GLRenderPoint.h"
#include "GLSceneBuffer.h"

#include <QElapsedTimer>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

// ---------------------------------------------------------------------------------------------
// Gradient

TGLFlareGradient::TGLFlareGradient(TPersistent* AOwner)
    : TGLUpdateAbleObject(AOwner)
{}

// Writes the fields directly instead of through the setters, so no NotifyChange goes out while the
// flare that owns the gradient is still constructing its members.
std::unique_ptr<TGLFlareGradient>
TGLFlareGradient::CreateInitialized(TPersistent* AOwner, const TVector4f& fromColor, const TVector4f& toColor)
{
    auto gradient = std::make_unique<TGLFlareGradient>(AOwner);
    gradient->FFromColor = fromColor;
    gradient->FToColor = toColor;
    return gradient;
}

void TGLFlareGradient::SetFromColor(const TVector4f& Value)
{
    FFromColor = Value;
    NotifyChange(this);
}

void TGLFlareGradient::SetToColor(const TVector4f& Value)
{
    FToColor = Value;
    NotifyChange(this);
}

void TGLFlareGradient::Assign(const TPersistent& Source)
{
    const auto* gradient = dynamic_cast<const TGLFlareGradient*>(&Source);
    if (!gradient) {
        TGLUpdateAbleObject::Assign(Source);
        return;
    }
    FFromColor = gradient->FFromColor;
    FToColor = gradient->FToColor;
    // One notification covers both colours; going through the two setters would send two.
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// Flare

// A small linear congruential generator: the flare's random parts must repeat from frame to frame
// and not disturb anyone else's random numbers.
class TLensFlare_::TRandom
{
public:
    // A negative seed wraps to its unsigned counterpart, so every 32-bit value is a usable start:
    // −1 becomes 4294967295.
    explicit TRandom(std::int32_t Seed)
        : FState(static_cast<std::uint32_t>(Seed))
    {}
    // Uniform in [0, 1).
    float Next()
    {
        // Unsigned arithmetic wraps modulo 2^32, and the sequence relies on that. Seed 0 gives
        // state 1 first, then 134775814.
        FState = FState * 134775813u + 1u;
        return static_cast<float>(FState / 4294967296.0);
    }

private:
    std::uint32_t FState;
};

TLensFlare_::TLensFlare_(bool Visibility_, const TPoint3D& Position_, std::int16_t ColIndex_,
                         std::int32_t LayerID_, std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_,
                         std::uint8_t EntityKind_, const QString& Entityhandle_)
    : TPoint_(1, 1.0, Visibility_, AxisZ3D, 0.0, 0.0, Position_, ColIndex_, LayerID_, LinetypeID_,
              ParentEntityList_, EntityKind_, Entityhandle_)
    , FGlowGradient(TGLFlareGradient::CreateInitialized(this, {1, 1, 0.8f, 0.3f}, {1, 0.2f, 0, 0}))
    , FRingGradient(TGLFlareGradient::CreateInitialized(this, {0.5f, 0.2f, 0, 0.1f}, {0.5f, 0.4f, 0, 0.1f}))
    , FStreaksGradient(TGLFlareGradient::CreateInitialized(this, {1, 1, 1, 0.2f}, {0.2f, 0, 1, 0}))
    , FRaysGradient(TGLFlareGradient::CreateInitialized(this, {1, 0.8f, 0.5f, 0.05f}, {0.5f, 0.2f, 0, 0}))
    , FSecondariesGradient(TGLFlareGradient::CreateInitialized(this, {0, 0.2f, 1, 0}, {0, 0.8f, 0.2f, 0.15f}))
{
    // The picture depends on camera, time and depth buffer, so it is drawn directly each frame.
    // Culling is off because BuildList must also run while the point is out of view, or a dynamic
    // flare could not shrink there.
    TGLObjectStyles style = GetObjectStyle();
    style.Include(osDirectDraw);
    style.Include(osNoVisibilityCulling);
    SetObjectStyle(style);
    // FResolution starts at 0, so this call counts as a change and fills the tables: 64 angles,
    // and 1280 for the rays.
    SetResolution(64);
    // The timer starts at the first call, so the first reading is close to 0. Holding it by shared
    // pointer lets the const lambda start it and makes copies of Clock count from the same start.
    Clock = [timer = std::make_shared<QElapsedTimer>()]() {
        if (!timer->isValid())
            timer->start();
        return static_cast<double>(timer->nsecsElapsed()) / 1e9;
    };
}

TLensFlare_::~TLensFlare_()
{
    // Unregisters the callbacks, which capture this and must not outlive the flare.
    SetPreRenderPoint(nullptr);
}

void TLensFlare_::SetPreRenderPoint(TGLRenderPoint* Value)
{
    if (Value == FPreRenderPoint)
        return;
    // The old point has to drop its callbacks before the pointer is replaced, since afterwards
    // nothing here could reach it.
    if (FPreRenderPoint)
        FPreRenderPoint->UnRegisterCallBack(this);
    FPreRenderPoint = Value;
    if (Value)
        Value->RegisterCallBack(
            this,
            [this](TRenderContextInfo& rci) {
                if (rci.buffer)
                    PreRender(*rci.buffer);
            },
            [this] { FPreRenderPoint = nullptr; });
}

int TLensFlare_::RaysTextureSize(int Size, int MaxSize)
{
    // Size 50 stops at 64, and as 75 exceeds 64 the result is 128. Size 40 also stops at 64, but
    // 60 fits, so it stays 64. A MaxSize of 0 gives 0, which PreRender rejects.
    int t = 1;
    while (t < Size && t < MaxSize)
        t *= 2;
    if (1.5 * Size > t)
        t *= 2;
    return std::min(t, MaxSize);
}

void TLensFlare_::SetResolution(std::int32_t Value)
{
    // The tables need two angles at least: one table step is 360° / (n − 1).
    Value = std::max(Value, 2);
    if (Value == FResolution)
        return;
    FResolution = Value;
    BuildTables();
    StructureChanged();
}

void TLensFlare_::SetAutoZTest(bool Value)
{
    if (Value == FAutoZTest)
        return;
    FAutoZTest = Value;
    StructureChanged();
}

void TLensFlare_::SetElements(TFlareElements Value)
{
    if (Value == FElements)
        return;
    FElements = Value;
    StructureChanged();
}

void TLensFlare_::SetGlowGradient(const TGLFlareGradient& Value)
{
    FGlowGradient->Assign(Value);
    StructureChanged();
}

void TLensFlare_::BuildTables()
{
    const auto fill = [](std::size_t n, std::vector<float>& sines, std::vector<float>& cosines) {
        sines.resize(n);
        cosines.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Dividing by n − 1 makes the last entry the full circle, the same direction as the
            // first, so fans and rings close without an extra vertex. With n = 64 the step is 360°
            // / 63, about 5.71°.
            const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1);
            sines[i] = static_cast<float>(std::sin(angle));
            cosines[i] = static_cast<float>(std::cos(angle));
        }
    };
    const auto n = static_cast<std::size_t>(FResolution);
    fill(n, FSinRes, FCosRes);
    fill(20 * n, FSin20Res, FCos20Res);
}

void TLensFlare_::UpdateCurrentSize(bool Visible, float DeltaTime)
{
    const auto size = static_cast<float>(FSize);
    if (!Dynamic) {
        FCurrSize = Visible ? size : 0.0f;
        return;
    }
    // A full change takes a tenth of a second, whatever the size. At size 50 and 0.016 s per frame
    // the step is 8 pixels, so the flare is full in 7 frames. A DeltaTime of 0 leaves the size as
    // it is.
    const float step = DeltaTime * 10.0f * size;
    FCurrSize = Visible ? std::min(FCurrSize + step, size) : std::max(FCurrSize - step, 0.0f);
}

void TLensFlare_::Rays(TRandom& Random, float Radius, std::vector<TFlarePrimitive>& Out) const
{
    TFlarePrimitive rays{GL_LINES, true, 1.0f, false, false, {}, {}};
    for (std::size_t i = 0; i < FSin20Res.size(); ++i) {
        // One random number per ray, with odd rays allowed half as much length again: for Radius
        // 50, even rays end below about 50 and odd ones below about 75.
        const float rho = Random.Next() * Radius * (i % 2 == 0 ? 1.0f : 1.5f);
        rays.Colors.push_back(FRaysGradient->FromColor());
        rays.Points.push_back({0, 0, 0});
        rays.Colors.push_back(FRaysGradient->ToColor());
        rays.Points.push_back({rho * FCos20Res[i], rho * FSin20Res[i] * FSqueeze, 0});
    }
    Out.push_back(std::move(rays));
}

std::vector<TFlarePrimitive> TLensFlare_::FramePrimitives(const TPoint3D& v, bool RaysTextured) const
{
    std::vector<TFlarePrimitive> frame;
    TRandom random(FSeed);
    const float size = FCurrSize;
    if (FElements.Contains(feGlow)) {
        TFlarePrimitive glow{GL_TRIANGLE_FAN, true, 1.0f, false, false, {FGlowGradient->FromColor()},
                             {{0, 0, 0}}};
        // The fan starts with the centre pushed above; the rim follows the table, whose last point
        // meets the first.
        for (std::size_t i = 0; i < FSinRes.size(); ++i) {
            glow.Colors.push_back(FGlowGradient->ToColor());
            glow.Points.push_back({size * FCosRes[i], size * FSqueeze * FSinRes[i], 0});
        }
        frame.push_back(std::move(glow));
    }
    if (FElements.Contains(feStreaks)) {
        TFlarePrimitive streaks{GL_LINES, true, FStreakWidth, true, false, {}, {}};
        const float length = 1.5f * size;
        for (int i = 0; i < FNumStreaks; ++i) {
            // Spreads the streaks evenly from FStreakAngle: 4 streaks at 30° point to 30°, 120°,
            // 210° and 300°. With FNumStreaks at 0 the loop does not run, so there is no division
            // by it.
            const double a =
                FStreakAngle * std::numbers::pi / 180.0 + i * 2.0 * std::numbers::pi / FNumStreaks;
            streaks.Colors.push_back(FStreaksGradient->FromColor());
            streaks.Points.push_back({0, 0, 0});
            streaks.Colors.push_back(FStreaksGradient->ToColor());
            streaks.Points.push_back({static_cast<float>(length * std::cos(a)),
                                      static_cast<float>(FSqueeze * length * std::sin(a)), 0});
        }
        frame.push_back(std::move(streaks));
    }
    if (FElements.Contains(feRays) && RaysTextured) {
        // The texture has no alpha, so GL_REPLACE keeps the vertex alpha; 1 here adds the texels
        // in full. The quad needs no squeeze because Rays has already applied it to the texture's
        // contents.
        const TVector4f white{1, 1, 1, 1};
        frame.push_back({GL_QUADS,
                         true,
                         1.0f,
                         false,
                         true,
                         {white, white, white, white},
                         {{-size, -size, 0}, {size, -size, 0}, {size, size, 0}, {-size, size, 0}}});
    } else if (FElements.Contains(feRays)) {
        // This takes 20 × FResolution numbers from the generator before the secondaries draw
        // theirs, so the order of these blocks is part of the picture.
        Rays(random, size, frame);
    }
    if (FElements.Contains(feRing)) {
        TFlarePrimitive ring{GL_QUADS, true, 1.0f, false, false, {}, {}};
        // The ring's middle lies at 0.6 of the size. For size 60, w is 4 and unsqueezed radii run
        // from 0.6 × 56 = 33.6 through 36 to 0.6 × 64 = 38.4. Each step adds one quad inside the
        // middle line and one outside.
        const float w = size / 15.0f;
        const auto vertex = [&ring](const TVector4f& color, float factor, float x, float y) {
            ring.Colors.push_back(color);
            ring.Points.push_back({factor * x, factor * y, 0});
        };
        const TVector4f& edge = FGlowGradient->ToColor();
        const TVector4f& middle = FRingGradient->FromColor();
        float c = 0.6f;
        float d = 0.0f;
        for (std::size_t i = 0; i < FSinRes.size(); ++i) {
            const float c1 = 0.6f * FCosRes[i];
            const float d1 = 0.6f * FSinRes[i] * FSqueeze;
            vertex(edge, size - w, c, d);
            vertex(middle, size, c, FSqueeze * d);
            vertex(middle, size, c1, d1);
            vertex(edge, size - w, c1, d1);
            vertex(middle, size, c, d);
            vertex(middle, size, c1, d1);
            vertex(edge, size + w, c1, d1);
            vertex(edge, size + w, c, d);
            // The end of this segment is the start of the next. The first step starts and ends at
            // angle 0 and so covers no area.
            c = c1;
            d = d1;
        }
        frame.push_back(std::move(ring));
    }
    if (FElements.Contains(feSecondaries)) {
        for (int j = 1; j <= FNumSecs; ++j) {
            // Places the secondary on the line through the flare and the viewport's middle. For v
            // = (100, 50), a random 0.25 gives t = −0.5 and the centre (−50, −25), across the
            // middle; 0.75 gives k = 0.4 and (40, 20), on the flare's side.
            const float t = 2.0f * random.Next() - 1.0f;
            const float k = t < 0 ? t : 0.8f * t;
            const TGLFlareGradient& gradient = j % 3 == 0 ? *FGlowGradient : *FSecondariesGradient;
            // Radius from about 0.025 to 0.275 of the size, so 1.25 to 13.75 pixels at size 50.
            // Position is drawn before radius; another draw in this loop would move all later
            // secondaries.
            const float radius = (random.Next() + 0.1f) * size * 0.25f;
            const float cx = static_cast<float>(v.x) * k;
            const float cy = static_cast<float>(v.y) * k;
            TFlarePrimitive secondary{GL_TRIANGLE_FAN,        false,        1.0f, false, false,
                                      {gradient.FromColor()}, {{cx, cy, 0}}};
            for (std::size_t i = 0; i < FSinRes.size(); ++i) {
                secondary.Colors.push_back(gradient.ToColor());
                secondary.Points.push_back({cx + radius * FCosRes[i], cy + radius * FSinRes[i], 0});
            }
            frame.push_back(std::move(secondary));
        }
    }
    return frame;
}

bool TLensFlare_::ScreenPosition(TRenderContextInfo& rci, double& sx, double& sy)
{
    if (!rci.buffer)
        return false;
    const TPoint3D p = WorldPosition();
    const TPoint3D eye{rci.cameraPosition[0], rci.cameraPosition[1], rci.cameraPosition[2]};
    const TPoint3D dir{rci.cameraDirection[0], rci.cameraDirection[1], rci.cameraDirection[2]};
    const TPoint3D to = p - eye;
    // A point behind the camera could still project onto the screen, mirrored, so it is refused
    // before the projection. The eye's own position gives 0 and is refused too.
    if (dir.x * to.x + dir.y * to.y + dir.z * to.z <= 0.0)
        return false;
    const auto screen = rci.buffer->WorldToScreen(p);
    if (!screen)
        return false;
    // GL pixels, y up: the flare is drawn where the point is, the depth read there as well.
    sx = screen->x;
    sy = screen->y;
    // A point beyond the viewport's edge returns false with sx and sy already set, so a dynamic
    // flare can shrink at its own place.
    return sx >= 0 && sx < rci.viewPortSize.cx && sy >= 0 && sy < rci.viewPortSize.cy;
}

bool TLensFlare_::NotHiddenByDepth(TRenderContextInfo& rci, double sx, double sy)
{
    const int x = static_cast<int>(std::lround(sx));
    const int y = static_cast<int>(std::lround(sy));
    // Reads the depth as it stands now, so what is drawn later in the frame cannot hide the flare.
    const float depth = TGLSceneBuffer::ReadPixelDepth(x, y);
    // Depth 1 is the far plane: nothing has been drawn at this pixel.
    if (depth >= 1.0f)
        return true;
    const auto hit = rci.buffer->ScreenToWorld(x, y, depth);
    if (!hit)
        return true;
    const TPoint3D eye{rci.cameraPosition[0], rci.cameraPosition[1], rci.cameraPosition[2]};
    const TPoint3D p = WorldPosition();
    const auto distance = [](const TPoint3D& a, const TPoint3D& b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    };
    // Allows one world unit, so a surface the point lies on does not hide it. With the point 100
    // away, a surface at 99.5 leaves it visible and one at 90 hides it; anything farther than the
    // point gives a negative difference.
    return distance(eye, p) - distance(eye, *hit) < 1.0;
}

void TLensFlare_::DrawPrimitives(const std::vector<TFlarePrimitive>& Primitives, const TPoint3D& v) const
{
    for (const TFlarePrimitive& primitive : Primitives) {
        glPushMatrix();
        if (primitive.Translated)
            glTranslated(v.x, v.y, 0.0);
        glLineWidth(primitive.LineWidth);
        if (primitive.SmoothLines)
            glEnable(GL_LINE_SMOOTH);
        if (primitive.Textured) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, FTexRays.Handle());
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        }
        // Same corner order as the quad's points in FramePrimitives; the two must match or the
        // texture is turned or mirrored.
        static constexpr float Corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        glBegin(primitive.Mode);
        for (std::size_t i = 0; i < primitive.Points.size(); ++i) {
            if (primitive.Textured)
                glTexCoord2fv(Corners[i % 4]);
            // Colors and Points run in parallel, so a primitive needs one colour for each point.
            glColor4fv(primitive.Colors[i].data());
            glVertex3fv(primitive.Points[i].data());
        }
        glEnd();
        if (primitive.Textured)
            glDisable(GL_TEXTURE_2D);
        if (primitive.SmoothLines)
            glDisable(GL_LINE_SMOOTH);
        glPopMatrix();
    }
}

namespace {
// The state the flare draws in: no lighting, depth, fog or culling; additive blending.
void BeginFlareState()
{
    // Covers what is changed until EndFlareState, including line width, texture binding and
    // environment in DrawPrimitives.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT
                 | GL_TEXTURE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Adds colour times alpha to what is there: a glow centre of (1, 1, 0.8) at alpha 0.3 adds
    // (0.3, 0.3, 0.24), and alpha 0 adds nothing, which fades the rims out.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

void EndFlareState()
{
    glDepthMask(GL_TRUE);
    glPopAttrib();
}

// Both matrices pushed: the model-view reset, the projection mapping pixels around the viewport's
// middle (or, with Origin, from its lower left corner) onto it.
void PushPixelMatrices(double width, double height, bool Origin)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    if (Origin)
        glOrtho(0, width, 0, height, -1, 1);
    else
        glScaled(2.0 / width, 2.0 / height, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

void PopPixelMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
} // namespace

void TLensFlare_::PreRender(TGLSceneBuffer& activeBuffer)
{
    if (HasRaysTexture() || CurrentGLContextId() == 0)
        return;
    const int t = RaysTextureSize(FSize, TGLSceneBuffer::MaxTextureSize());
    // Leaves two pixels of margin on each side of the texture's square. FSize 50 gives t = 128 and
    // side = 132 where the context allows it.
    const int side = t + 4;
    // The corner of the frame it is drawn in must hold it.
    if (t <= 0 || side > activeBuffer.Width() || side > activeBuffer.Height())
        return;
    // The corner is saved before anything is drawn, since the restoring step below has no other
    // copy of it.
    std::vector<GLubyte> corner(static_cast<std::size_t>(side) * side * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, corner.data());

    PushPixelMatrices(activeBuffer.Width(), activeBuffer.Height(), true);
    BeginFlareState();
    // Blending is off so that the rectangle replaces the corner with black instead of adding
    // nothing to it.
    glDisable(GL_BLEND);
    glColor4f(0, 0, 0, 0);
    glRectd(0, 0, side, side);
    glEnable(GL_BLEND);
    std::vector<TFlarePrimitive> rays;
    TRandom random(FSeed);
    Rays(random, static_cast<float>(t) / 2.0f, rays);
    // The centre is shifted by the margin, so it falls in the middle of the square copied from (2,
    // 2).
    DrawPrimitives(rays, {t / 2.0 + 2.0, t / 2.0 + 2.0, 0.0});

    glBindTexture(GL_TEXTURE_2D, FTexRays.AllocateHandle());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The default minifying filter expects mipmaps, and none are made here; without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The rays are already blended onto black: without alpha the texture adds them as drawn, where
    // the framebuffer's own alpha (next to nothing after additive drawing) would hide them.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, t, t, 0);
    glBindTexture(GL_TEXTURE_2D, 0);

    // The frame gets its corner back.
    glDisable(GL_BLEND);
    // The raster position goes through the current matrices, so this must come before
    // PopPixelMatrices.
    glRasterPos2i(0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(side, side, GL_RGBA, GL_UNSIGNED_BYTE, corner.data());
    EndFlareState();
    PopPixelMatrices();
}

bool TLensFlare_::QueryNotHidden(const TPoint3D& v, bool& NotHidden)
{
    if (!TGLOcclusionQueryHandle::Supported())
        return false;
    if (!FOcclusionQuery)
        FOcclusionQuery = std::make_unique<TGLOcclusionQueryHandle>();
    const bool existed = FOcclusionQuery->Handle() != 0;
    // Without a handle the caller falls back to reading the depth.
    if (!existed && FOcclusionQuery->AllocateHandle() == 0)
        return false;
    // The last frame's count decides this frame; the first query finds the flare not hidden.
    NotHidden = !existed || FOcclusionQuery->PixelCount() > 0;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT);
    // The test quad must leave no trace: neither colour nor depth is written, only passing samples
    // are counted.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    FOcclusionQuery->BeginQuery();
    glBegin(GL_QUADS);
    // A square of 4 × 4 pixels around the point. With these matrices z = 1 is the far plane, so
    // under GL_LEQUAL a sample passes where the depth buffer still holds its far value.
    glVertex3d(v.x - 2, v.y - 2, 1);
    glVertex3d(v.x + 2, v.y - 2, 1);
    glVertex3d(v.x + 2, v.y + 2, 1);
    glVertex3d(v.x - 2, v.y + 2, 1);
    glEnd();
    FOcclusionQuery->EndQuery();
    glDepthFunc(GL_LESS);
    glPopAttrib();
    return true;
}

void TLensFlare_::BuildList(TRenderContextInfo& rci, const TParentDrawStates& /*ParentDrawStates*/)
{
    if (rci.drawState == dsPicking || !rci.buffer)
        return;
    const double now = Clock ? Clock() : 0.0;
    // A negative FLastFrameTime marks that no frame has been drawn yet; the first one gets a time
    // step of 0.
    FDeltaTime = FLastFrameTime >= 0.0 ? static_cast<float>(now - FLastFrameTime) : 0.0f;
    FLastFrameTime = now;

    double sx = 0.0;
    double sy = 0.0;
    const bool inViewport = ScreenPosition(rci, sx, sy);
    const double width = rci.viewPortSize.cx;
    const double height = rci.viewPortSize.cy;
    const TPoint3D v{sx - width / 2.0, sy - height / 2.0, 0.0};
    // Pushed before the hidden test because the query's quad is given in these pixel coordinates.
    PushPixelMatrices(width, height, false);
    bool notHidden = true;
    FOcclusionQueried = false;
    if (inViewport && FAutoZTest) {
        // A dynamic flare asks the context where it can; the depth under its pixel otherwise.
        FOcclusionQueried = Dynamic && QueryNotHidden(v, notHidden);
        if (!FOcclusionQueried)
            notHidden = NotHiddenByDepth(rci, sx, sy);
    }
    FFlareIsNotOccluded = notHidden;
    UpdateCurrentSize(inViewport && FFlareIsNotOccluded, FDeltaTime);
    // Depends on the size and not on visibility, so a dynamic flare that has just been hidden is
    // still drawn while it shrinks.
    if (FCurrSize > 0.0f) {
        BeginFlareState();
        DrawPrimitives(FramePrimitives(v, HasRaysTexture()), v);
        EndFlareState();
    }
    PopPixelMatrices();
}

TLensFlare_* TCAD_EntityList::AddLensflare(std::uint8_t Visibility_, const TPoint3D& Position_)
{
    // A Visibility_ of 0 means visible; other values create the flare hidden.
    return CreateEntity<TLensFlare_>(ekLensFlare, Visibility_ == 0, Position_);
}
