#pragma once

// A light of the scene: a node whose placement is the light's position; the buffer sets the
// lights up before it draws the objects.

#include "GLSceneObject.h"

#include <functional>

enum TLightStyle : std::uint8_t
{
    lsSpot,
    lsOmni,
    lsParallel,
};

class TGLLightSource : public TGLBaseSceneObject
{
public:
    // Tells whoever drives the light that it is gone, whichever way the scene freed it.
    ~TGLLightSource() override;
    std::function<void()> OnFreed;

    // Copies the light's values too when the source is a light.
    void Assign(const TPersistent& Source) override;

    TVector4f Ambient{0, 0, 0, 1};
    TVector4f Diffuse{1, 1, 1, 1};
    TVector4f Specular{1, 1, 1, 1};
    float ConstAttenuation = 1.0f;
    float LinearAttenuation = 0.0f;
    float QuadraticAttenuation = 0.0f;
    TLightStyle LightStyle = lsSpot;
    bool Shining = true;
    // Degrees; 180 lights every direction.
    float SpotCutOff = 180.0f;
    // In the light's own coordinates; a parallel light shines along it.
    TAffineVector SpotDirection{0, 0, -1};
    float SpotExponent = 0.0f;

    // Loads the light into GL light number index, under the current model-view matrix (the view
    // matrix of the camera).
    void SetupLight(int index) const;
    // Every shining light below root, in tree order, up to the lights GL offers; the others off.
    static void SetupLights(const TGLBaseSceneObject& root);
};
