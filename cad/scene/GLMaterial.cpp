/*
 * Sets up and undoes the GL state of a material around an object's drawing. Apply loads face
 * colours, polygon mode and blending, then lets the texture bind itself, uploading its image if
 * the current context has no name for it yet. UnApply switches off texturing and blending but
 * leaves colours and polygon mode for the next material to overwrite. Both expect the same flags
 * in the render context, since these decide what was set and what is undone.
 */
#include "GLMaterial.h"

#include <GL/gl.h>

void TGLTexture::Assign(const TGLTexture& Source)
{
    // SetImage derives Disabled from the image, so the source's own flag has to be copied after
    // it.
    SetImage(Source.FImage);
    Disabled = Source.Disabled;
}

void TGLTexture::SetImage(const QImage& image)
{
    FImage = image;
    Disabled = image.isNull();
    // Without a name, the next Apply in each context uploads the new image.
    FHandle.DestroyHandle();
}

void TGLTexture::Apply(TRenderContextInfo& rci)
{
    if (!Enabled())
        return;
    // Asked before allocating: afterwards the name is non-zero either way, and a new texture could
    // not be told from a filled one.
    const bool uploaded = FHandle.Handle() != 0;
    const TGLuint name = FHandle.AllocateHandle();
    if (name == 0)
        return;
    glBindTexture(GL_TEXTURE_2D, name);
    if (!uploaded) {
        // GL's rows run bottom-up.
        const QImage rgba = FImage.convertToFormat(QImage::Format_RGBA8888).mirrored();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // GL's default minifying filter needs mipmaps; only level 0 is loaded here, so with the
        // default the texture would be incomplete and not applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.constBits());
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (rci.GLStates)
        rci.GLStates->Enable(stTexture2D);
}

void TGLTexture::UnApply(TRenderContextInfo& rci)
{
    if (!Enabled() || FHandle.Handle() == 0)
        return;
    if (rci.GLStates)
        rci.GLStates->Disable(stTexture2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void TGLMaterial::Assign(const TGLMaterial& Source)
{
    FrontProperties = Source.FrontProperties;
    BackProperties = Source.BackProperties;
    BlendingMode = Source.BlendingMode;
    Texture.Assign(Source.Texture);
}

void TGLMaterial::Apply(TRenderContextInfo& rci)
{
    if (rci.ignoreMaterials || !rci.GLStates)
        return;
    TGLStateCache& states = *rci.GLStates;
    const TGLFaceProperties& front = FrontProperties;
    const TGLFaceProperties& back = BackProperties;
    // Equal faces take one call for both sides instead of two.
    const bool sameFaces = front == back;
    states.SetGLMaterialColors(sameFaces ? cmFrontAndBack : cmFront, front.Emission, front.Ambient,
                               front.Diffuse, front.Specular, front.Shininess);
    if (!sameFaces)
        states.SetGLMaterialColors(cmBack, back.Emission, back.Ambient, back.Diffuse, back.Specular,
                                   back.Shininess);
    states.SetPolygonMode(cmFrontAndBack, front.PolygonMode);
    // The colour of unlit drawing.
    glColor4fv(front.Diffuse.data());
    if (!rci.ignoreBlending) {
        switch (BlendingMode) {
        case bmOpaque:
            states.Disable(stBlend);
            states.Disable(stAlphaTest);
            break;
        case bmTransparency:
        case bmAdditive:
            states.Enable(stBlend);
            // At alpha 0.25, transparency gives a quarter of the new colour plus three quarters of
            // the old; additive gives the same quarter plus all of the old.
            glBlendFunc(GL_SRC_ALPHA, BlendingMode == bmAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            states.Enable(stAlphaTest);
            // Fragments of zero alpha are discarded, so they leave no mark in the depth buffer
            // either.
            glAlphaFunc(GL_GREATER, 0.0f);
            break;
        }
    }
    Texture.Apply(rci);
}

bool TGLMaterial::UnApply(TRenderContextInfo& rci)
{
    if (rci.ignoreMaterials || !rci.GLStates)
        return false;
    Texture.UnApply(rci);
    if (Blended() && !rci.ignoreBlending) {
        rci.GLStates->Disable(stBlend);
        rci.GLStates->Disable(stAlphaTest);
    }
    return false;
}
