/*
 * Turns light nodes of the scene tree into the fixed pipeline's numbered GL lights. SetupLights
 * walks the tree, gathers the lights that shine and gives each the next index, and SetupLight
 * loads one node's placement, colours and cone under its index. GL transforms positions and
 * directions by the model-view matrix at the time of the call, so the camera's matrix must be
 * loaded first.
 */
#include "GLLightSource.h"

#include <GL/gl.h>

#include <vector>

using namespace GLVectors;

TGLLightSource::~TGLLightSource()
{
    if (OnFreed)
        OnFreed();
}

void TGLLightSource::Assign(const TPersistent& Source)
{
    TGLBaseSceneObject::Assign(Source);
    // A source of another kind leaves the light's values as they are. OnFreed is not copied: it
    // belongs to whoever watches this very object.
    if (const auto* light = dynamic_cast<const TGLLightSource*>(&Source)) {
        Ambient = light->Ambient;
        Diffuse = light->Diffuse;
        Specular = light->Specular;
        ConstAttenuation = light->ConstAttenuation;
        LinearAttenuation = light->LinearAttenuation;
        QuadraticAttenuation = light->QuadraticAttenuation;
        LightStyle = light->LightStyle;
        Shining = light->Shining;
        SpotCutOff = light->SpotCutOff;
        SpotDirection = light->SpotDirection;
        SpotExponent = light->SpotExponent;
    }
}

void TGLLightSource::SetupLight(int index) const
{
    const GLenum light = GL_LIGHT0 + index;
    const TMatrix4f m = AbsoluteMatrix();
    // The spot direction turned by the light's absolute matrix (rows 0 to 2).
    TAffineVector dir{};
    // Vectors are rows here, so each row of the matrix is weighted by one component; row 3, the
    // translation, must not bend a direction.
    for (int j = 0; j < 3; ++j)
        dir[j] = SpotDirection[0] * m[0][j] + SpotDirection[1] * m[1][j] + SpotDirection[2] * m[2][j];
    dir = Normalized(dir);
    TVector4f position{m[3][0], m[3][1], m[3][2], 1.0f};
    // With w = 0 GL reads the position as the direction towards the light, hence the signs: an
    // unturned light shining along (0, 0, -1) gets (0, 0, 1, 0).
    if (LightStyle == lsParallel)
        position = {-dir[0], -dir[1], -dir[2], 0.0f};
    glEnable(light);
    glLightfv(light, GL_POSITION, position.data());
    glLightfv(light, GL_AMBIENT, Ambient.data());
    glLightfv(light, GL_DIFFUSE, Diffuse.data());
    glLightfv(light, GL_SPECULAR, Specular.data());
    glLightf(light, GL_CONSTANT_ATTENUATION, ConstAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, LinearAttenuation);
    glLightf(light, GL_QUADRATIC_ATTENUATION, QuadraticAttenuation);
    // GL takes a cone of 0 to 90 degrees or none (180); any other angle, as an editor's slider may
    // give, lights every direction instead of failing.
    const bool spot = LightStyle == lsSpot && SpotCutOff >= 0.0f && SpotCutOff <= 90.0f;
    glLightf(light, GL_SPOT_CUTOFF, spot ? SpotCutOff : 180.0f);
    if (spot) {
        glLightfv(light, GL_SPOT_DIRECTION, dir.data());
        glLightf(light, GL_SPOT_EXPONENT, SpotExponent);
    }
}

namespace {

void CollectLights(const TGLBaseSceneObject& node, std::vector<const TGLLightSource*>& lights)
{
    // An invisible node takes its whole subtree with it, whereas a light that is merely not
    // shining still has its children searched.
    if (!node.Visible)
        return;
    if (const auto* light = dynamic_cast<const TGLLightSource*>(&node); light && light->Shining)
        lights.push_back(light);
    for (int i = 0; i < node.Count(); ++i)
        CollectLights(*node.Children(i), lights);
}

} // namespace

void TGLLightSource::SetupLights(const TGLBaseSceneObject& root)
{
    std::vector<const TGLLightSource*> lights;
    CollectLights(root, lights);
    GLint maxLights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    // With 3 lights and 8 offered, indices 0 to 2 are loaded and 3 to 7 switched off, so none
    // lingers from an earlier drawing; with 10 lights the last two are left out.
    for (int i = 0; i < maxLights; ++i) {
        if (i < static_cast<int>(lights.size()))
            lights[i]->SetupLight(i);
        else
            glDisable(GL_LIGHT0 + i);
    }
}
