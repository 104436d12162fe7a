// The light entity without a view: its values, notifications, copies and stored form.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLight.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace {
// Checks that a light entity passes its values on to the light source it owns, and that it does so
// only when a value really changes. The fixture adds one light through the list and counts its
// OnDataChange calls. The light takes no part in picking, snapping, extents or moves of the list.
// Copies and lights read from XML are checked both for their stored values and for a light source
// filled from them.
class Light : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.New(true);
        light = list.AddLight(1, 1.0, 0, {1, 2, 3}, true, 0.1f, 0.01f, 45.0f, 2.0f, 1.0f, 0xFFFFFF, 0x00FF00,
                              0x202020, lsOmni, {0, 0, -1});
        // Attached after creation, so the values pushed while the light was being built are not
        // counted.
        light->OnDataChange = [this](TObject*) { ++dataChanges; };
    }

    TCAD_Document doc;
    TCAD_EntityList list{&doc, eltStandard};
    TLight_* light = nullptr;
    int dataChanges = 0;
};
} // namespace

TEST_F(Light, TheCreatorPushesEveryValue)
{
    ASSERT_NE(light, nullptr);
    // The generic factory returns nothing for lights; they come from AddLight with a full set of
    // values.
    EXPECT_EQ(list.NewItem(ekLight), nullptr);
    EXPECT_FALSE(light->InScene());
    EXPECT_EQ(light->GetExtrusion(), AxisZ3D);
    const TGLLightSource& source = light->LightSource();
    EXPECT_TRUE(source.Shining);
    // The fourth component of 1 marks a position in OpenGL, where 0 would mean a direction.
    EXPECT_EQ(source.GetPosition(), (TVector4f{1, 2, 3, 1}));
    // The colour 0x00FF00 becomes components from 0 to 1, with an alpha of 1 added.
    EXPECT_EQ(source.Diffuse, (TVector4f{0, 1, 0, 1}));
    EXPECT_EQ(source.SpotCutOff, 45.0f);
    EXPECT_EQ(source.LightStyle, lsOmni);
    light->SetVisibility(false);
    // Visibility reaches the source through this notification, so it is sent before the source is
    // read.
    light->NotifyChangeL(light);
    EXPECT_FALSE(light->LightSource().Visible);
}

TEST_F(Light, OnlyChangesArePushed)
{
    // The same colour the light was created with, so nothing is pushed.
    light->SetAmbient(0x202020);
    EXPECT_EQ(dataChanges, 0);
    light->SetAmbient(0x404040);
    EXPECT_EQ(dataChanges, 1);
    EXPECT_FLOAT_EQ(light->LightSource().Ambient[0], 0x40 / 255.0f);

    // A shift of 1e-11 per coordinate counts as no move: the old position stays, exactly. The
    // shift of 1e-9 below is large enough to be stored and reported.
    light->SetP1({1 + 1e-11, 2 + 1e-11, 3 + 1e-11});
    EXPECT_EQ(light->GetP1(), (TPoint3D{1, 2, 3}));
    EXPECT_EQ(dataChanges, 1);
    light->SetP1({1 + 1e-9, 2, 3});
    EXPECT_EQ(light->GetP1().x, 1 + 1e-9);
    EXPECT_EQ(dataChanges, 2);
    light->SetP1({5, 2, 3});
    EXPECT_EQ(light->LightSource().GetPosition()[0], 5.0f);
    light->SetShining(false);
    EXPECT_FALSE(light->LightSource().Shining);
}

TEST_F(Light, NoGeometry)
{
    TFangContextInfo context;
    context.Fangrectwidth = 10;
    context.map_fn = [](const TPoint3D& p, const Matrix*) { return QPoint(int(p.x), int(p.y)); };
    // The rectangle holds the light's position with plenty of room, and still there is nothing to
    // select.
    EXPECT_FALSE(light->IsInsideRect3D({-100, -100}, {100, 100}, context));
    EXPECT_FALSE(light->IsTouchRect3D({-100, -100}, {100, 100}, context));
    TFangResult result;
    light->ClosestVertex({1, 2}, context, result);
    EXPECT_EQ(result.Entity, nullptr);
    TPoint3D emax{-1e9, -1e9, -1e9}, emin{1e9, 1e9, 1e9};
    list.max_min_extents(emax, emin);
    // The bounds keep their inverted start values, so a light cannot widen the extents of a
    // drawing.
    EXPECT_EQ(emax, (TPoint3D{-1e9, -1e9, -1e9}));
    list.Move_AllEntities({10, 0, 0});
    // Moving all entities of the list leaves the light where it is; only SetP1 moves it in these
    // tests.
    EXPECT_EQ(light->GetP1(), (TPoint3D{1, 2, 3}));
}

TEST_F(Light, CopiesAndTheStoredFormKeepTheValues)
{
    TCAD_EntityList copy(&doc, eltStandard);
    copy.CopyEntityList(&list);
    ASSERT_EQ(copy.Count(), 1);
    const auto* copied = dynamic_cast<TLight_*>(copy.GetEntity(0));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetDiffuse(), 0x00FF00u);
    // The copy's own light source has to be filled too, not just its stored colour.
    EXPECT_EQ(copied->LightSource().Diffuse, light->LightSource().Diffuse);

    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("root"));
    document.appendChild(root);
    list.SaveToXML(root, QString());
    TCAD_EntityList read(&doc, eltStandard);
    read.LoadFromXML(root.firstChildElement());
    const auto* readLight = dynamic_cast<TLight_*>(read.GetEntity(0));
    ASSERT_NE(readLight, nullptr);
    EXPECT_EQ(readLight->GetP1(), (TPoint3D{1, 2, 3}));
    EXPECT_EQ(readLight->GetSpotCutOff(), 45.0f);
    EXPECT_EQ(readLight->GetLightStyle(), lsOmni);
    EXPECT_EQ(readLight->GetAmbient(), 0x202020u);
    // Reading must also push: the position is compared in the source, as single-precision values
    // with the fourth component.
    EXPECT_EQ(readLight->LightSource().GetPosition(), (TVector4f{1, 2, 3, 1}));
}
