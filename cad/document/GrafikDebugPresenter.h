#pragma once

// The decisions of the light editor, a small tool window of the building view that edits two light
// entities of its scene: what each group shows, and what each edit, slider and check box changes.
// The lights are not owned; a light freed meanwhile reads as absent.

#include "CADEntityTypes.h"
#include "CADWeakRef.h"

#include <QString>

#include <array>
#include <optional>

class TLight_;

// What one light's group shows.
struct TLightEditorValues
{
    // False when the group has no light: then it is disabled and the rest is left at zero.
    bool Enabled = false;
    TPoint3D Position{};
    TPoint3D Direction{};
    // Slider positions: degrees, the exponent, attenuations in hundredths.
    int SpotCutOff = 0;
    int SpotExponent = 0;
    int LinAtt = 0;
    int ConstAtt = 0;
    int QuadAtt = 0;
    bool Shining = false;

    bool operator==(const TLightEditorValues&) const = default;
};

class TGrafikDebugPresenter
{
public:
    static constexpr int LightCount = 2;
    // Slider ranges.
    static constexpr int MaxSpotCutOff = 255;
    static constexpr int MaxSpotExponent = 128;
    static constexpr int MaxAttenuation = 100;

    // Index 0 is "Licht 1", 1 "Licht 2".
    TLight_* Light(int Index) const;
    void SetLight(int Index, TLight_* Value);

    // The values the groups show when the editor opens.
    TLightEditorValues Values(int Index) const;

    // An edit left with a number: that coordinate (0 x, 1 y, 2 z) of the position resp. spot
    // direction, the other two taken from the light.
    void PositionEdited(int Index, int Axis, double Value);
    void DirectionEdited(int Index, int Axis, double Value);
    void SpotCutOffMoved(int Index, int Position);
    void SpotExponentMoved(int Index, int Position);
    void LinAttMoved(int Index, int Position);
    // The text the first light's attenuation edit shows afterwards; none for the second light.
    std::optional<QString> ConstAttMoved(int Index, int Position);
    void QuadAttMoved(int Index, int Position);
    void ShiningChecked(int Index, bool Checked);

private:
    std::array<TWeakRef<TLight_>, LightCount> FLights{};
};
