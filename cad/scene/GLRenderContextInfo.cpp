#include "GLRenderContextInfo.h"

#include <GL/gl.h>

namespace {

GLenum GLCapability(TGLState state)
{
    switch (state) {
    case stDepthTest: return GL_DEPTH_TEST;
    case stBlend: return GL_BLEND;
    case stAlphaTest: return GL_ALPHA_TEST;
    case stLighting: return GL_LIGHTING;
    case stCullFace: return GL_CULL_FACE;
    case stTexture2D: return GL_TEXTURE_2D;
    case stPolygonOffsetFill: return GL_POLYGON_OFFSET_FILL;
    case stNormalize: return GL_NORMALIZE;
    case stGLStateCount: break;
    }
    return GL_DEPTH_TEST;
}

GLenum GLFace(TCullFaceMode face)
{
    switch (face) {
    case cmFront: return GL_FRONT;
    case cmBack: return GL_BACK;
    case cmFrontAndBack: break;
    }
    return GL_FRONT_AND_BACK;
}

} // namespace

void TGLStateCache::Enable(TGLState state)
{
    glEnable(GLCapability(state));
    FEnabled[state] = true;
}

void TGLStateCache::Disable(TGLState state)
{
    glDisable(GLCapability(state));
    FEnabled[state] = false;
}

void TGLStateCache::SetGLMaterialColors(TCullFaceMode face, const TVector4f& emission,
                                        const TVector4f& ambient, const TVector4f& diffuse,
                                        const TVector4f& specular, int shininess)
{
    const GLenum glFace = GLFace(face);
    glMaterialfv(glFace, GL_EMISSION, emission.data());
    glMaterialfv(glFace, GL_AMBIENT, ambient.data());
    glMaterialfv(glFace, GL_DIFFUSE, diffuse.data());
    glMaterialfv(glFace, GL_SPECULAR, specular.data());
    glMateriali(glFace, GL_SHININESS, shininess);
}

void TGLStateCache::SetPolygonMode(TCullFaceMode face, TPolygonMode mode)
{
    static constexpr GLenum modes[] = {GL_FILL, GL_LINE, GL_POINT};
    glPolygonMode(GLFace(face), modes[mode]);
    FPolygonMode = mode;
}

void TGLStateCache::ResetToDefaults()
{
    for (bool& on : FEnabled)
        on = false;
    FPolygonMode = pmFill;
}
