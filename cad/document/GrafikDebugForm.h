#pragma once

// The light editor: a small stay-on-top tool window of the building view with one group per light
// ("Licht 1" above, "Licht 2" below): position and spot direction in validated number edits,
// sliders for spot cut-off, exponent and the three attenuations, and a check box that switches the
// light. The decisions are the presenter's; the window only shows and forwards.

#include "GrafikDebugPresenter.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSlider;
class QToolButton;
class TGLLibMaterial;

class TGrafikDebugForm : public QDialog
{
public:
    explicit TGrafikDebugForm(QWidget* parent = nullptr);

    // Not owned; nil when absent (also once the light has been freed).
    TLight_* Light1() const { return FPresenter.Light(0); }
    void SetLight1(TLight_* Value) { FPresenter.SetLight(0, Value); }
    TLight_* Light2() const { return FPresenter.Light(1); }
    void SetLight2(TLight_* Value) { FPresenter.SetLight(1, Value); }
    // Kept for the view that hands them over; the editor does not use them.
    TGLLibMaterial* Material1 = nullptr;
    TGLLibMaterial* Material2 = nullptr;

    // Fills each group from its light, or disables it when it has none; showing the window does it.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TLightGroup
    {
        QGroupBox* Box = nullptr;
        std::array<QLineEdit*, 3> Position{};
        std::array<QLineEdit*, 3> Direction{};
        QSlider* SpotCutOff = nullptr;
        QSlider* SpotExponent = nullptr;
        QSlider* LinAtt = nullptr;
        QSlider* ConstAtt = nullptr;
        QSlider* QuadAtt = nullptr;
        QCheckBox* Enabled = nullptr;
    };

    void CreateGroup(int Index, const QString& Title);
    // Shows the light's values without handing them back to it.
    void FillGroup(int Index);

    TGrafikDebugPresenter FPresenter;
    std::array<TLightGroup, TGrafikDebugPresenter::LightCount> FGroups;
    QToolButton* FToolButton1 = nullptr;
    QToolButton* FToolButton2 = nullptr;
    QLineEdit* FEditConstAtt1 = nullptr;
    QLineEdit* FEditLinAtt1 = nullptr;
    QLineEdit* FEditCutOff1 = nullptr;
    QLineEdit* FEditExponent1 = nullptr;
    QLineEdit* FEditQuadAtt1 = nullptr;
};
