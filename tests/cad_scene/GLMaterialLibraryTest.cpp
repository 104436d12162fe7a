/*
 * Exercises the material library from its name lookup to the pixels it colours. The first two
 * tests need no GL context: they cover names that ignore case, and copying or merging libraries.
 * The third applies a material through a state cache and reads the result back from GL, so a
 * context must be current and the render context must point to that cache. The last one draws a
 * textured face, with Apply and UnApply around the drawing.
 */
#include "GLMaterialLibrary.h"
#include "GLTestViewer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

QImage SolidImage(QColor color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Colours fill all four floats, but GL_SHININESS writes only the first; the others keep the zero
// they start with.
TVector4f MaterialOf(GLenum face, GLenum what)
{
    TVector4f v{};
    glGetMaterialfv(face, what, v.data());
    return v;
}

} // namespace

TEST(GLMaterialLibrary, NamesAreUniqueWithoutRegardToCase)
{
    TGLMaterialLibrary library;
    TGLLibMaterial* roof = library.Add(QStringLiteral("TexZiegel"));
    // Adding a name that differs only in case returns the existing material, so the count stays at
    // 1.
    EXPECT_EQ(library.Add(QStringLiteral("texziegel")), roof);
    EXPECT_EQ(library.LibMaterialByName(QStringLiteral("TEXZIEGEL")), roof);
    EXPECT_EQ(library.LibMaterialByName(QStringLiteral("TexModul")), nullptr);
    EXPECT_EQ(library.Count(), 1);
    library.Delete(QStringLiteral("TEXziegel"));
    EXPECT_EQ(library.Count(), 0);
}

TEST(GLMaterialLibrary, TextureMaterialIsEnabledAndCopiesAreDeep)
{
    TGLMaterialLibrary source;
    TGLLibMaterial* wall = source.AddTextureMaterial(QStringLiteral("TexGebaeude"), SolidImage(Qt::red));
    EXPECT_TRUE(wall->Material.Texture.Enabled());
    wall->Material.BlendingMode = bmTransparency;
    wall->Material.FrontProperties.Diffuse = {1, 0, 0, 0.5f};
    source.Add(QStringLiteral("TexModul"))->Material.FrontProperties.Shininess = 64;

    TGLMaterialLibrary copy;
    // An entry the source lacks shows that Assign replaces the whole content instead of merging.
    copy.Add(QStringLiteral("Old"));
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.LibMaterialByName(QStringLiteral("Old")), nullptr);
    TGLLibMaterial* wallCopy = copy.LibMaterialByName(QStringLiteral("TexGebaeude"));
    ASSERT_NE(wallCopy, nullptr);
    EXPECT_NE(wallCopy, wall);
    EXPECT_TRUE(wallCopy->Material.Blended());
    EXPECT_EQ(wallCopy->Material.FrontProperties, wall->Material.FrontProperties);
    EXPECT_EQ(wallCopy->Material.Texture.GetImage(), wall->Material.Texture.GetImage());
    // Changing the copy leaves the source alone.
    wallCopy->Material.FrontProperties.Shininess = 5;
    // The source never had its shininess set, so it still holds the default 0; a shared material
    // would show the 5.
    EXPECT_EQ(wall->Material.FrontProperties.Shininess, 0);

    // Adding from a library replaces same names and keeps the others.
    TGLMaterialLibrary target;
    // Differs from the source's "TexModul" in case and value, so the merge must match it by name
    // and overwrite 1 with 64.
    target.Add(QStringLiteral("texmodul"))->Material.FrontProperties.Shininess = 1;
    target.Add(QStringLiteral("Own"));
    target.AddMaterialsFromLibrary(source);
    // Three remain: the replaced "TexModul", the untouched "Own" and the newly added
    // "TexGebaeude".
    EXPECT_EQ(target.Count(), 3);
    EXPECT_EQ(target.LibMaterialByName(QStringLiteral("TexModul"))->Material.FrontProperties.Shininess, 64);
}

TEST(GLMaterialLibrary, ApplySetsTheMaterialInGL)
{
    GLTestViewer view;
    TGLMaterialLibrary library;
    TGLMaterial& material = library.Add(QStringLiteral("Glass"))->Material;
    material.FrontProperties.Diffuse = {0.25f, 0.5f, 0.75f, 0.5f};
    material.FrontProperties.Emission = {0.1f, 0.2f, 0.3f, 1};
    material.FrontProperties.Shininess = 32;
    material.BackProperties.Diffuse = {1, 0, 0, 1};
    material.BlendingMode = bmTransparency;

    view.Viewer.makeCurrent();
    // The cache remembers which states are on, so blending is checked both in GL and in the cache:
    // if the two drifted apart, later switches could be skipped wrongly.
    TGLStateCache states;
    TRenderContextInfo rci;
    rci.GLStates = &states;
    ASSERT_TRUE(library.ApplyMaterial(QStringLiteral("glass"), rci));
    EXPECT_EQ(MaterialOf(GL_FRONT, GL_DIFFUSE), material.FrontProperties.Diffuse);
    EXPECT_EQ(MaterialOf(GL_FRONT, GL_EMISSION), material.FrontProperties.Emission);
    EXPECT_EQ(MaterialOf(GL_FRONT, GL_SHININESS)[0], 32.0f);
    EXPECT_EQ(MaterialOf(GL_BACK, GL_DIFFUSE), material.BackProperties.Diffuse);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(states.IsEnabled(stBlend));
    // The result tells whether the face must be drawn again for another pass; the call also
    // switches blending back off.
    EXPECT_FALSE(library.UnApplyMaterial(QStringLiteral("glass"), rci)); // no second pass
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // Ignored materials and blending leave GL as it is.
    rci.ignoreMaterials = true;
    // The new colour makes a skipped apply visible: GL must still report the diffuse colour from
    // the earlier call.
    material.FrontProperties.Diffuse = {0, 1, 0, 1};
    library.ApplyMaterial(QStringLiteral("Glass"), rci);
    EXPECT_EQ(MaterialOf(GL_FRONT, GL_DIFFUSE), (TVector4f{0.25f, 0.5f, 0.75f, 0.5f}));
    rci.ignoreMaterials = false;
    rci.ignoreBlending = true;
    library.ApplyMaterial(QStringLiteral("Glass"), rci);
    // ignoreBlending holds back only the blending: the green that was ignored before now reaches
    // GL, while GL_BLEND stays off.
    EXPECT_EQ(MaterialOf(GL_FRONT, GL_DIFFUSE), (TVector4f{0, 1, 0, 1}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(library.ApplyMaterial(QStringLiteral("Missing"), rci));
    view.Viewer.doneCurrent();
}

TEST(GLMaterialLibrary, TextureShowsOnADrawnFace)
{
    GLTestViewer view(64, 64);
    view.LookDownOrthogonal();
    TGLMaterialLibrary library;
    TGLLibMaterial* texture =
        library.AddTextureMaterial(QStringLiteral("Tex"), SolidImage(QColor(0, 200, 0)));
    texture->Material.FrontProperties.Diffuse = {1, 1, 1, 1};
    auto* face = view.Scene.Objects().AddNewChild<TGLCallbackObject>();
    face->OnBuildList = [texture](TRenderContextInfo& rci) {
        rci.GLStates->Disable(stLighting);
        // Has to come before glBegin, because GL accepts no texture or state changes between
        // glBegin and glEnd.
        texture->Apply(rci);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-50, -50);
        glTexCoord2f(1, 0);
        glVertex2f(50, -50);
        glTexCoord2f(1, 1);
        glVertex2f(50, 50);
        glTexCoord2f(0, 1);
        glVertex2f(-50, 50);
        glEnd();
        texture->UnApply(rci);
    };
    const QImage image = view.Render();
    // The image has a single colour, so filtering cannot change it and an exact match is possible;
    // a mirrored or turned texture would pass as well.
    EXPECT_EQ(GLTestViewer::PixelAt(image, 32, 32), QColor(0, 200, 0));
}
