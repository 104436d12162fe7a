#pragma once

// What a render pass hands to every object it draws: the OpenGL state cache, the buffer and camera
// being drawn for, and the flags that change how materials and blending are applied.

#include "CADUtilitiesGL.h"
#include "GLSceneTypes.h"

#include <cstdint>

class TGLSceneBuffer;

enum TGLState : std::uint8_t
{
    stDepthTest,
    stBlend,
    stAlphaTest,
    stLighting,
    stCullFace,
    stTexture2D,
    stPolygonOffsetFill,
    stNormalize,
    stGLStateCount,
};

// The state "cache" of a context. Every request reaches GL: drawing code also calls GL directly
// and compiles display lists, where a skipped call would leave the list without it. What it keeps
// is the last requested state, for code that asks before it changes something.
class TGLStateCache
{
public:
    void Enable(TGLState state);
    void Disable(TGLState state);
    void SetState(TGLState state, bool on) { on ? Enable(state) : Disable(state); }
    bool IsEnabled(TGLState state) const { return FEnabled[state]; }

    void SetGLMaterialColors(TCullFaceMode face, const TVector4f& emission, const TVector4f& ambient,
                             const TVector4f& diffuse, const TVector4f& specular, int shininess);

    void SetPolygonMode(TCullFaceMode face, TPolygonMode mode);
    TPolygonMode PolygonMode() const { return FPolygonMode; }

    // Records every state off and the fill mode, as a frame starts; makes no GL call.
    void ResetToDefaults();

private:
    bool FEnabled[stGLStateCount] = {};
    TPolygonMode FPolygonMode = pmFill;
};

enum TDrawState : std::uint8_t
{
    dsRendering,
    dsPicking,
    dsPrinting,
};

// A size in pixels.
struct TGLSize
{
    int cx = 0;
    int cy = 0;
};

struct TRenderContextInfo
{
    TGLStateCache* GLStates = nullptr;
    // The buffer being drawn; nil when an object draws outside a viewer.
    TGLSceneBuffer* buffer = nullptr;
    TVector4f cameraPosition{0, 0, 0, 1};
    TVector4f cameraDirection{0, 0, -1, 0};
    TVector4f cameraUp{0, 1, 0, 0};
    TGLSize viewPortSize;
    int renderDPI = 96;
    TDrawState drawState = dsRendering;
    bool ignoreMaterials = false;
    bool ignoreBlending = false;
    bool proxySubObject = false;
};
