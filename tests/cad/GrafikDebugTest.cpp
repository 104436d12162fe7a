// The light editor: its decisions on two lights without a window, and the window itself.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLight.h"
#include "GrafikDebugForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Puts lights under the editor's presenter and checks both directions: the rounded values a light
// shows, and what an edit writes back into it. Tests make lights in the fixture's list, hand them
// to the presenter by index 0 or 1, and compare the light's getters with the numbers passed in.
// The list owns the lights and the presenter only refers to them, so a test can free the list and
// look at what remains. The window test repeats the path through real widgets.
class LightEditor : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    // A spot light at (1, 2, 3) shining down the z axis. Its linear, quadratic and constant
    // attenuation are 0.25, 0.5 and 0.0001, its cut-off 25 and its exponent 100; the expectations
    // below rest on these numbers.
    TLight_* NewLight()
    {
        return list->AddLight(1, 1.0, 0, {1, 2, 3}, true, 0.25f, 0.5f, 25.0f, 100.0f, 0.0001f, 0xC0C0C0,
                              0xC0C0C0, 0, lsSpot, {0, 0, -1});
    }

    TCAD_Document doc;
    // Held by pointer so that a test can free it early, and declared after the document it points
    // to so that it goes first.
    std::unique_ptr<TCAD_EntityList> list = std::make_unique<TCAD_EntityList>(&doc, eltStandard);
    TGrafikDebugPresenter presenter;
};
} // namespace

TEST_F(LightEditor, ShowsEachLightRoundedAndDisablesAGroupWithout)
{
    presenter.SetLight(0, NewLight());
    const TLightEditorValues first = presenter.Values(0);
    EXPECT_TRUE(first.Enabled);
    EXPECT_EQ(first.Position, (TPoint3D{1, 2, 3}));
    EXPECT_EQ(first.Direction, (TPoint3D{0, 0, -1}));
    EXPECT_EQ(first.SpotCutOff, 25);
    EXPECT_EQ(first.SpotExponent, 100);
    // Attenuation sliders count hundredths: 0.25 shows as 25 and 0.5 as 50.
    EXPECT_EQ(first.LinAtt, 25);
    EXPECT_EQ(first.QuadAtt, 50);
    // 0.0001 shows as 0 on its slider; showing it does not change the light.
    EXPECT_EQ(first.ConstAtt, 0);
    EXPECT_TRUE(first.Shining);
    EXPECT_EQ(presenter.Values(1), TLightEditorValues{});
}

TEST_F(LightEditor, EditsSlidersAndTheCheckBoxChangeTheLight)
{
    TLight_* light = NewLight();
    presenter.SetLight(1, light);
    // The second argument picks the coordinate: 1 replaces y and leaves x and z as they were.
    presenter.PositionEdited(1, 1, 7.5);
    EXPECT_EQ(light->GetP1(), (TPoint3D{1, 7.5, 3}));
    presenter.DirectionEdited(1, 0, 0.5);
    EXPECT_EQ(light->GetSpotDirection(), (TPoint3D{0.5, 0, -1}));
    presenter.SpotCutOffMoved(1, 40);
    presenter.SpotExponentMoved(1, 12);
    presenter.LinAttMoved(1, 3);
    presenter.QuadAttMoved(1, 100);
    EXPECT_EQ(light->GetSpotCutOff(), 40.0f);
    EXPECT_EQ(light->GetSpotExponent(), 12.0f);
    EXPECT_FLOAT_EQ(light->GetLinearAttenuation(), 0.03f);
    EXPECT_FLOAT_EQ(light->GetQuadraticAttenuation(), 1.0f);
    // Only the first light's attenuation edit follows its slider.
    EXPECT_EQ(presenter.ConstAttMoved(1, 37), std::nullopt);
    EXPECT_FLOAT_EQ(light->GetConstAttenuation(), 0.37f);
    presenter.ShiningChecked(1, false);
    EXPECT_FALSE(light->GetShining());
    EXPECT_FALSE(light->LightSource().Shining);
}

TEST_F(LightEditor, AFreedLightReadsAsAbsent)
{
    presenter.SetLight(0, NewLight());
    // Frees the light while the presenter still has it set. A plain pointer kept there would
    // dangle in the calls below.
    list.reset();
    EXPECT_EQ(presenter.Light(0), nullptr);
    EXPECT_FALSE(presenter.Values(0).Enabled);
    presenter.PositionEdited(0, 0, 1.0);
    EXPECT_EQ(presenter.ConstAttMoved(0, 37), std::nullopt);
}

TEST_F(LightEditor, TheWindowWithOnlyTheFirstLight)
{
    TLight_* light = NewLight();
    TGrafikDebugForm form;
    form.SetLight1(light);
    form.show();
    EXPECT_EQ(form.size(), QSize(470, 502));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("GrafikDebugForm"));
    const auto groups = form.findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0]->title(), QStringLiteral("Licht 1"));
    EXPECT_TRUE(groups[0]->isEnabled());
    EXPECT_EQ(groups[1]->title(), QStringLiteral("Licht 2"));
    EXPECT_FALSE(groups[1]->isEnabled());
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("JvValidateEditL1Py"))->text(), QStringLiteral("2"));
    EXPECT_TRUE(form.findChild<QCheckBox*>(QStringLiteral("CheckBoxL1Enabled"))->isChecked());
    // Showing filled the sliders without handing the rounded values back.
    EXPECT_FLOAT_EQ(light->GetConstAttenuation(), 0.0001f);

    // The slider stands at 0, the rounded 0.0001, so 37 is a real change and Qt emits its signal.
    form.findChild<QSlider*>(QStringLiteral("TrackBarL1ConstAtt"))->setValue(37);
    EXPECT_FLOAT_EQ(light->GetConstAttenuation(), 0.37f);
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("editConstAtt1"))->text(), QStringLiteral("0.37"));

    auto* px = form.findChild<QLineEdit*>(QStringLiteral("JvValidateEditL1Px"));
    px->setText(QStringLiteral("4.5"));
    // Setting the text from code does not emit editingFinished, so the test emits it in place of
    // the Enter key.
    emit px->editingFinished();
    EXPECT_EQ(light->GetP1(), (TPoint3D{4.5, 2, 3}));
    form.findChild<QCheckBox*>(QStringLiteral("CheckBoxL1Enabled"))->setChecked(false);
    EXPECT_FALSE(light->GetShining());
}
