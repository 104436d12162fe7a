/*
 * Translates between two light entities and the whole-number slider positions, coordinates and
 * flags of an editor. Values reads a light into one plain structure, and the other methods each
 * write one changed property back. All of them fetch the light through Light at the moment of the
 * call, so an index out of range or a light that is gone makes them do nothing.
 */
#include "GrafikDebugPresenter.h"

#include "CADLight.h"
#include "SysUtils.h"

#include <cmath>

namespace {
// Rounds half to even, as the slider positions always have.
int RoundToSlider(double Value)
{
    // nearbyint follows the current rounding mode, by default to the nearest even number: 12.5
    // gives 12 and 13.5 gives 14.
    return static_cast<int>(std::nearbyint(Value));
}

// Works on its own copy of the point. An axis other than 0 to 2 returns it unchanged.
TPoint3D WithCoordinate(TPoint3D Point, int Axis, double Value)
{
    switch (Axis) {
    case 0: Point.x = Value; break;
    case 1: Point.y = Value; break;
    case 2: Point.z = Value; break;
    default: break;
    }
    return Point;
}
} // namespace

TLight_* TGrafikDebugPresenter::Light(int Index) const
{
    return Index >= 0 && Index < LightCount ? FLights[static_cast<std::size_t>(Index)].get() : nullptr;
}

void TGrafikDebugPresenter::SetLight(int Index, TLight_* Value)
{
    if (Index >= 0 && Index < LightCount)
        FLights[static_cast<std::size_t>(Index)] = TWeakRef<TLight_>(Value);
}

TLightEditorValues TGrafikDebugPresenter::Values(int Index) const
{
    TLightEditorValues values;
    const TLight_* light = Light(Index);
    if (!light)
        return values;
    values.Enabled = true;
    values.Position = light->GetP1();
    values.Direction = light->GetSpotDirection();
    values.SpotCutOff = RoundToSlider(light->GetSpotCutOff());
    values.SpotExponent = RoundToSlider(light->GetSpotExponent());
    // Attenuations show in hundredths. Rounding matters for the way back: position 29 is stored as
    // a float of about 0.28999999, which truncation would show as 28.
    values.LinAtt = RoundToSlider(light->GetLinearAttenuation() * 100.0);
    values.ConstAtt = RoundToSlider(light->GetConstAttenuation() * 100.0);
    values.QuadAtt = RoundToSlider(light->GetQuadraticAttenuation() * 100.0);
    values.Shining = light->GetShining();
    return values;
}

void TGrafikDebugPresenter::PositionEdited(int Index, int Axis, double Value)
{
    // Starts from the light's current point, not from the other edits' texts: (1, 2, 3) with axis
    // 1 and value 5 becomes (1, 5, 3).
    if (TLight_* light = Light(Index))
        light->SetP1(WithCoordinate(light->GetP1(), Axis, Value));
}

void TGrafikDebugPresenter::DirectionEdited(int Index, int Axis, double Value)
{
    if (TLight_* light = Light(Index))
        light->SetSpotDirection(WithCoordinate(light->GetSpotDirection(), Axis, Value));
}

void TGrafikDebugPresenter::SpotCutOffMoved(int Index, int Position)
{
    if (TLight_* light = Light(Index))
        light->SetSpotCutOff(static_cast<float>(Position));
}

void TGrafikDebugPresenter::SpotExponentMoved(int Index, int Position)
{
    if (TLight_* light = Light(Index))
        light->SetSpotExponent(static_cast<float>(Position));
}

void TGrafikDebugPresenter::LinAttMoved(int Index, int Position)
{
    if (TLight_* light = Light(Index))
        light->SetLinearAttenuation(static_cast<float>(Position * 0.01));
}

std::optional<QString> TGrafikDebugPresenter::ConstAttMoved(int Index, int Position)
{
    TLight_* light = Light(Index);
    if (!light)
        return std::nullopt;
    const double value = Position * 0.01;
    light->SetConstAttenuation(static_cast<float>(value));
    if (Index != 0)
        return std::nullopt;
    // Formats the double, not the float handed to the light, whose rounding error could otherwise
    // appear in the text.
    return SysUtils::FloatToStr(value);
}

void TGrafikDebugPresenter::QuadAttMoved(int Index, int Position)
{
    if (TLight_* light = Light(Index))
        light->SetQuadraticAttenuation(static_cast<float>(Position * 0.01));
}

void TGrafikDebugPresenter::ShiningChecked(int Index, bool Checked)
{
    if (TLight_* light = Light(Index))
        light->SetShining(Checked);
}
