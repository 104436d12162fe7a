#pragma once

// The lens flare: a point entity that draws glow, ring, streaks, rays and secondary flares at its
// point as the camera sees it, every frame in screen pixels. Its random parts come from a
// generator of its own, reset to the seed every frame, so that frames look alike.

#include "CADPoint.h"
#include "GLContextHandles.h"
#include "GLUpdateAbleObject.h"

#include <functional>
#include <memory>
#include <vector>

class TGLRenderPoint;
class TGLSceneBuffer;

// The two colours a part of the flare is shaded between.
class TGLFlareGradient : public TGLUpdateAbleObject
{
public:
    explicit TGLFlareGradient(TPersistent* AOwner);
    static std::unique_ptr<TGLFlareGradient>
    CreateInitialized(TPersistent* AOwner, const TVector4f& fromColor, const TVector4f& toColor);

    const TVector4f& FromColor() const { return FFromColor; }
    void SetFromColor(const TVector4f& Value);
    const TVector4f& ToColor() const { return FToColor; }
    void SetToColor(const TVector4f& Value);
    // Copies both colours from another gradient; other sources go to the base, which refuses them.
    void Assign(const TPersistent& Source) override;

private:
    TVector4f FFromColor{0, 0, 0, 0};
    TVector4f FToColor{0, 0, 0, 0};
};

enum TFlareElement : std::uint8_t
{
    feGlow,
    feRing,
    feStreaks,
    feRays,
    feSecondaries,
};
using TFlareElements = TSmallSet<TFlareElement>;

// One GL primitive of a frame, in pixels around the flare (Translated) or around the middle of
// the viewport.
struct TFlarePrimitive
{
    // GL_TRIANGLE_FAN, GL_LINES or GL_QUADS.
    unsigned Mode = 0;
    bool Translated = false;
    float LineWidth = 1.0f;
    bool SmoothLines = false;
    // A quad drawn with the rays texture instead of its colours.
    bool Textured = false;
    std::vector<TVector4f> Colors;
    std::vector<TAffineVector> Points;

    bool operator==(const TFlarePrimitive&) const = default;
};

class TLensFlare_ : public TPoint_
{
public:
    static constexpr std::int32_t DefaultSeed = 1465;

    TLensFlare_(bool Visibility_, const TPoint3D& Position_, std::int16_t ColIndex_, std::int32_t LayerID_,
                std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                const QString& Entityhandle_);
    ~TLensFlare_() override;

    std::int32_t GetSize() const { return FSize; }
    void SetSize(std::int32_t Value) { Store(FSize, Value); }
    std::int32_t GetSeed() const { return FSeed; }
    void SetSeed(std::int32_t Value) { Store(FSeed, Value); }
    float GetSqueeze() const { return FSqueeze; }
    void SetSqueeze(float Value) { Store(FSqueeze, Value); }
    std::int32_t GetNumStreaks() const { return FNumStreaks; }
    void SetNumStreaks(std::int32_t Value) { Store(FNumStreaks, Value); }
    float GetStreakWidth() const { return FStreakWidth; }
    void SetStreakWidth(float Value) { Store(FStreakWidth, Value); }
    float GetStreakAngle() const { return FStreakAngle; }
    void SetStreakAngle(float Value) { Store(FStreakAngle, Value); }
    std::int32_t GetNumSecs() const { return FNumSecs; }
    void SetNumSecs(std::int32_t Value) { Store(FNumSecs, Value); }
    std::int32_t GetResolution() const { return FResolution; }
    // At least 2 segments; a new value rebuilds the tables.
    void SetResolution(std::int32_t Value);
    bool GetAutoZTest() const { return FAutoZTest; }
    void SetAutoZTest(bool Value);
    TFlareElements GetElements() const { return FElements; }
    void SetElements(TFlareElements Value);
    bool Dynamic = false;
    float FlareInstantaneousSize() const { return FCurrSize; }
    bool FlareIsNotOccluded() const { return FFlareIsNotOccluded; }

    TGLFlareGradient& GlowGradient() const { return *FGlowGradient; }
    void SetGlowGradient(const TGLFlareGradient& Value);
    TGLFlareGradient& RingGradient() const { return *FRingGradient; }
    TGLFlareGradient& StreaksGradient() const { return *FStreaksGradient; }
    TGLFlareGradient& RaysGradient() const { return *FRaysGradient; }
    TGLFlareGradient& SecondariesGradient() const { return *FSecondariesGradient; }

    // Seconds of a monotonic clock; a dynamic flare grows and shrinks by the time between frames.
    std::function<double()> Clock;

    const std::vector<float>& SinRes() const { return FSinRes; }
    const std::vector<float>& CosRes() const { return FCosRes; }
    const std::vector<float>& Sin20Res() const { return FSin20Res; }
    const std::vector<float>& Cos20Res() const { return FCos20Res; }

    // The current size from whether the flare is in the viewport and not hidden, and the time
    // since the last frame for a dynamic flare.
    void UpdateCurrentSize(bool Visible, float DeltaTime);
    // The primitives of one frame for the flare's offset v from the viewport's middle; the
    // generator starts from the seed, so equal frames give equal primitives. With RaysTextured the
    // rays are one textured quad.
    std::vector<TFlarePrimitive> FramePrimitives(const TPoint3D& v, bool RaysTextured = false) const;

    // Where the rays texture is prepared before the frames need it (not owned). The flare forgets
    // the point when the point goes, and leaves it when the flare goes.
    TGLRenderPoint* GetPreRenderPoint() const { return FPreRenderPoint; }
    void SetPreRenderPoint(TGLRenderPoint* Value);
    // Renders the rays once into a texture of the current context (nothing when it has one): drawn
    // into a corner of the frame, copied and the corner given back as it was.
    void PreRender(TGLSceneBuffer& activeBuffer);
    // The rays texture's side for a flare size: the smallest power of two at least Size, doubled
    // when 1.5 × Size exceeds it, at most MaxSize.
    static int RaysTextureSize(int Size, int MaxSize);
    bool HasRaysTexture() const { return FTexRays.Handle() != 0; }
    // Whether the last hidden test was an occlusion query.
    bool OcclusionQueried() const { return FOcclusionQueried; }

    // Nothing while picking.
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;

private:
    class TRandom;
    // These values are stored without comparison; the picture is built again.
    template <class T> void Store(T& Field, T Value)
    {
        Field = Value;
        StructureChanged();
    }
    void BuildTables();
    void DrawPrimitives(const std::vector<TFlarePrimitive>& Primitives, const TPoint3D& v) const;
    void Rays(TRandom& Random, float Radius, std::vector<TFlarePrimitive>& Out) const;
    // The screen position (GL pixels, y up) of the point when the camera looks towards it.
    bool ScreenPosition(TRenderContextInfo& rci, double& sx, double& sy);
    bool NotHiddenByDepth(TRenderContextInfo& rci, double sx, double sy);
    // A dynamic flare asks the context whether the last frame drew a pixel of it; false where
    // the context has no occlusion queries.
    bool QueryNotHidden(const TPoint3D& v, bool& NotHidden);

    std::int32_t FSize = 50;
    float FDeltaTime = 0.0f;
    float FCurrSize = 0.0f;
    std::int32_t FSeed = DefaultSeed;
    float FSqueeze = 1.0f;
    std::int32_t FNumStreaks = 4;
    float FStreakWidth = 2.0f;
    float FStreakAngle = 0.0f;
    std::int32_t FNumSecs = 8;
    std::int32_t FResolution = 0;
    bool FAutoZTest = true;
    TFlareElements FElements{feGlow, feRing, feStreaks, feRays, feSecondaries};
    std::vector<float> FSin20Res;
    std::vector<float> FCos20Res;
    std::vector<float> FSinRes;
    std::vector<float> FCosRes;
    bool FFlareIsNotOccluded = true;
    std::unique_ptr<TGLFlareGradient> FGlowGradient;
    std::unique_ptr<TGLFlareGradient> FRingGradient;
    std::unique_ptr<TGLFlareGradient> FStreaksGradient;
    std::unique_ptr<TGLFlareGradient> FRaysGradient;
    std::unique_ptr<TGLFlareGradient> FSecondariesGradient;
    double FLastFrameTime = -1.0;
    TGLTextureHandle FTexRays;
    std::unique_ptr<TGLOcclusionQueryHandle> FOcclusionQuery;
    bool FOcclusionQueried = false;
    TGLRenderPoint* FPreRenderPoint = nullptr;
};
