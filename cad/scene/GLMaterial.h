#pragma once

// A material: colours of the front and back faces, a texture and how it blends. Apply sets it up
// in GL before an object draws; UnApply undoes what needs undoing and answers whether the object
// must be drawn again for a further pass (never, for the single-pass materials here).

#include "GLContextHandles.h"
#include "GLRenderContextInfo.h"

#include <QImage>

enum TBlendingMode : std::uint8_t
{
    bmOpaque,
    bmTransparency,
    bmAdditive,
};

struct TGLFaceProperties
{
    TVector4f Ambient{0.2f, 0.2f, 0.2f, 1.0f};
    TVector4f Diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    TVector4f Emission{0.0f, 0.0f, 0.0f, 1.0f};
    TVector4f Specular{0.0f, 0.0f, 0.0f, 1.0f};
    // 0..128
    int Shininess = 0;
    TPolygonMode PolygonMode = pmFill;

    bool operator==(const TGLFaceProperties&) const = default;
};

// An image uploaded once per context, modulated with the lit colour.
class TGLTexture
{
public:
    TGLTexture() = default;
    TGLTexture(const TGLTexture&) = delete;
    TGLTexture& operator=(const TGLTexture&) = delete;

    void Assign(const TGLTexture& Source);

    const QImage& GetImage() const { return FImage; }
    // Enables the texture when the image is not null; contexts upload it again.
    void SetImage(const QImage& image);
    bool Disabled = true;
    bool Enabled() const { return !Disabled && !FImage.isNull(); }

    void Apply(TRenderContextInfo& rci);
    void UnApply(TRenderContextInfo& rci);

private:
    QImage FImage;
    TGLTextureHandle FHandle;
};

class TGLMaterial
{
public:
    TGLMaterial() = default;
    TGLMaterial(const TGLMaterial&) = delete;
    TGLMaterial& operator=(const TGLMaterial&) = delete;

    void Assign(const TGLMaterial& Source);

    TGLFaceProperties FrontProperties;
    TGLFaceProperties BackProperties;
    TBlendingMode BlendingMode = bmOpaque;
    TGLTexture Texture;

    bool Blended() const { return BlendingMode != bmOpaque; }

    // Nothing while the context ignores materials; blending is left alone while it ignores blending.
    void Apply(TRenderContextInfo& rci);
    bool UnApply(TRenderContextInfo& rci);
};
