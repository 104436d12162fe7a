/*
 * Keeps a light entity of the drawing in step with a light source in the GL scene. The entity
 * holds the values, and each change copies them all to the source. The source starts out owned by
 * the entity and moves to the scene as soon as the document has a current view with a root object;
 * an empty FOwnedLight marks that state, while FLightSource points to the source in both. If the
 * scene frees it, a callback makes a fresh one with the same values. The entity itself draws
 * nothing and cannot be picked.
 */
#include "CADLight.h"

#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADUtilitiesXML.h"
#include "CADView.h"
#include "GLTbxBaseRootClass.h"

using namespace CADUtilitiesXML;

// Direction is ignored: the base gets AxisZ3D, and the light's own direction is ASpotDirection.
TLight_::TLight_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& /*Direction*/, const TPoint3D& P1_,
                 bool AShining, float ALinearAttenuation, float AQuadraticAttenuation, float ASpotCutOff,
                 float ASpotExponent, float AConstAttenuation, TColor ASpecular, TColor ADiffuse,
                 TColor AAmbient, TLightStyle ALightStyle, const TPoint3D& ASpotDirection,
                 std::int16_t ColIndex_, std::int32_t LayerID_, std::int32_t LinetypeID_,
                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle_)
    : TCAD_Entity(LW, LTS, Visi, AxisZ3D, ColIndex_, LayerID_, LinetypeID_, 0.0, ParentEntityList_,
                  EntityKind_, Entityhandle_)
    , FShining(AShining)
    , FLinearAttenuation(ALinearAttenuation)
    , FQuadraticAttenuation(AQuadraticAttenuation)
    , FSpotCutOff(ASpotCutOff)
    , FSpotExponent(ASpotExponent)
    , FConstAttenuation(AConstAttenuation)
    , FSpecular(ASpecular)
    , FDiffuse(ADiffuse)
    , FAmbient(AAmbient)
    , FLightStyle(ALightStyle)
    , FSpotDirection(ASpotDirection)
    , FP1(P1_)
{
    // Must come first, because NotifyChangeL writes through FLightSource.
    NewLightSource();
    NotifyChangeL(this);
}

TLight_::~TLight_()
{
    // Cleared before the removal, or the callback could build a new light source for an entity
    // that is being destroyed.
    FLightSource->OnFreed = nullptr;
    // A source still owned here goes with FOwnedLight; only one handed to the scene has to be
    // taken out of its parent.
    if (!FOwnedLight) {
        if (TGLBaseSceneObject* parent = FLightSource->GetParent())
            parent->Remove(FLightSource);
    }
}

void TLight_::NewLightSource()
{
    FOwnedLight = std::make_unique<TGLLightSource>();
    FLightSource = FOwnedLight.get();
    // Only a light source in the scene calls back: the own one is cut loose before it goes.
    FLightSource->OnFreed = [this] {
        // The replacement gets its values but is not hung in here, as the scene may be in the
        // middle of being torn down. It waits for the next NotifyChangeL.
        NewLightSource();
        PushValues();
    };
}

void TLight_::HangIn()
{
    // Already handed over, so repeated calls do nothing.
    if (!FOwnedLight)
        return;
    TCAD_Document* doc = Document();
    TCAD_View* view = doc ? doc->CurrentView() : nullptr;
    // No view to hang in yet: the entity keeps its source, and the next notification tries again.
    if (!view || !view->RootGLObject())
        return;
    // The move empties FOwnedLight but leaves FLightSource pointing at the same object, now owned
    // by the scene.
    view->AddLightSource(std::move(FOwnedLight));
}

void TLight_::NotifyChangeL(TObject* /*Sender*/)
{
    HangIn();
    PushValues();
}

void TLight_::PushValues()
{
    TGLLightSource& light = *FLightSource;
    light.Shining = FShining;
    light.Visible = GetVisibility();
    // The fourth component of 1 makes this a position in homogeneous coordinates; 0 would mean a
    // direction.
    const TVector4f position{static_cast<float>(FP1.x), static_cast<float>(FP1.y), static_cast<float>(FP1.z),
                             1.0f};
    // Compared after narrowing to float, so a move too small for float precision does not call
    // SetPosition.
    if (light.GetPosition() != position)
        light.SetPosition(position);
    light.LinearAttenuation = FLinearAttenuation;
    light.QuadraticAttenuation = FQuadraticAttenuation;
    light.SpotCutOff = FSpotCutOff;
    light.SpotExponent = FSpotExponent;
    light.ConstAttenuation = FConstAttenuation;
    light.Specular = ConvertWinColor(FSpecular);
    light.Diffuse = ConvertWinColor(FDiffuse);
    light.Ambient = ConvertWinColor(FAmbient);
    light.LightStyle = FLightStyle;
    light.SpotDirection = {static_cast<float>(FSpotDirection.x), static_cast<float>(FSpotDirection.y),
                           static_cast<float>(FSpotDirection.z)};
}

void TLight_::ValueChanged()
{
    // The light source is updated first, so whoever hears of the data change finds it current.
    NotifyChangeL(this);
    NotifyEntityDataChange(this);
}

namespace {
// Stores a value that differs and reports whether it did.
template <class T> bool Store(T& field, const T& value)
{
    // Tells the setters below whether to go on: an equal value causes neither a push to the light
    // source nor a change notification.
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

void TLight_::SetShining(bool Value)
{
    if (Store(FShining, Value))
        ValueChanged();
}

void TLight_::SetLinearAttenuation(float Value)
{
    if (Store(FLinearAttenuation, Value))
        ValueChanged();
}

void TLight_::SetQuadraticAttenuation(float Value)
{
    if (Store(FQuadraticAttenuation, Value))
        ValueChanged();
}

void TLight_::SetSpotCutOff(float Value)
{
    if (Store(FSpotCutOff, Value))
        ValueChanged();
}

void TLight_::SetSpotExponent(float Value)
{
    if (Store(FSpotExponent, Value))
        ValueChanged();
}

void TLight_::SetConstAttenuation(float Value)
{
    if (Store(FConstAttenuation, Value))
        ValueChanged();
}

void TLight_::SetSpecular(TColor Value)
{
    if (Store(FSpecular, Value))
        ValueChanged();
}

void TLight_::SetDiffuse(TColor Value)
{
    if (Store(FDiffuse, Value))
        ValueChanged();
}

void TLight_::SetAmbient(TColor Value)
{
    if (Store(FAmbient, Value))
        ValueChanged();
}

void TLight_::SetLightStyle(TLightStyle Value)
{
    if (Store(FLightStyle, Value))
        ValueChanged();
}

void TLight_::SetSpotDirection(const TPoint3D& Value)
{
    // SamePoint decides what counts as a change; a point it takes as the same leaves the stored
    // one untouched.
    if (SamePoint(Value, FSpotDirection))
        return;
    FSpotDirection = Value;
    ValueChanged();
}

void TLight_::SetP1(const TPoint3D& Value)
{
    if (SamePoint(Value, FP1))
        return;
    FP1 = Value;
    ValueChanged();
}

void TLight_::Assign(const TPersistent& Source)
{
    // The fields are copied directly, so one notification at the end replaces one per value. The
    // light source is not copied: each entity keeps its own. A source of another type goes to the
    // base alone.
    if (const auto* light = dynamic_cast<const TLight_*>(&Source)) {
        FShining = light->FShining;
        FLinearAttenuation = light->FLinearAttenuation;
        FQuadraticAttenuation = light->FQuadraticAttenuation;
        FSpotCutOff = light->FSpotCutOff;
        FSpotExponent = light->FSpotExponent;
        FConstAttenuation = light->FConstAttenuation;
        FSpecular = light->FSpecular;
        FDiffuse = light->FDiffuse;
        FAmbient = light->FAmbient;
        FLightStyle = light->FLightStyle;
        FSpotDirection = light->FSpotDirection;
        FP1 = light->FP1;
    }
    TCAD_Entity::Assign(Source);
    // A copy shines like its source at once.
    NotifyChangeL(this);
}

void TLight_::SaveFieldsToXML(QDomElement& aEntityNode) const
{
    TCAD_Entity::SaveFieldsToXML(aEntityNode);
    // The node names here are the ones LoadFieldFromXML compares with, so a renamed node has to
    // change in both places.
    WriteBoolNode(FShining, aEntityNode, QStringLiteral("FShining"));
    WriteFloatNode(aEntityNode, QStringLiteral("FLinearAttenuation"), FLinearAttenuation);
    WriteFloatNode(aEntityNode, QStringLiteral("FQuadraticAttenuation"), FQuadraticAttenuation);
    WriteFloatNode(aEntityNode, QStringLiteral("FSpotCutOff"), FSpotCutOff);
    WriteFloatNode(aEntityNode, QStringLiteral("FSpotExponent"), FSpotExponent);
    WriteFloatNode(aEntityNode, QStringLiteral("FConstAttenuation"), FConstAttenuation);
    WriteIntNode(static_cast<std::int32_t>(FSpecular), aEntityNode, QStringLiteral("FSpecular"));
    WriteIntNode(static_cast<std::int32_t>(FDiffuse), aEntityNode, QStringLiteral("FDiffuse"));
    WriteIntNode(static_cast<std::int32_t>(FAmbient), aEntityNode, QStringLiteral("FAmbient"));
    WriteIntNode(FLightStyle, aEntityNode, QStringLiteral("FLightStyle"));
    WritePoint3DNode(FSpotDirection, aEntityNode, QStringLiteral("FSpotDirection"));
    WritePoint3DNode(FP1, aEntityNode, QStringLiteral("FP1"));
}

void TLight_::LoadFieldFromXML(const QString& aName, const QDomElement& aNode)
{
    // Reads as double and narrows to the field's float, with 0 as the default passed to the
    // reader.
    const auto single = [&aNode](float& field) { field = static_cast<float>(ReadFloatNode(aNode, 0.0)); };
    const auto color = [&aNode](TColor& field) { field = static_cast<TColor>(ReadIntNode(aNode, 0)); };
    if (aName == QLatin1String("FShining")) {
        FShining = ReadBoolNode(aNode, false);
    } else if (aName == QLatin1String("FLinearAttenuation")) {
        single(FLinearAttenuation);
    } else if (aName == QLatin1String("FQuadraticAttenuation")) {
        single(FQuadraticAttenuation);
    } else if (aName == QLatin1String("FSpotCutOff")) {
        single(FSpotCutOff);
    } else if (aName == QLatin1String("FSpotExponent")) {
        single(FSpotExponent);
    } else if (aName == QLatin1String("FConstAttenuation")) {
        single(FConstAttenuation);
    } else if (aName == QLatin1String("FSpecular")) {
        color(FSpecular);
    } else if (aName == QLatin1String("FDiffuse")) {
        color(FDiffuse);
    } else if (aName == QLatin1String("FAmbient")) {
        color(FAmbient);
    } else if (aName == QLatin1String("FLightStyle")) {
        const std::int32_t style = ReadIntNode(aNode, lsSpot);
        // Only values from lsSpot to lsParallel may become a TLightStyle; any other number in the
        // document, such as one below lsSpot, loads as lsSpot.
        FLightStyle = style >= lsSpot && style <= lsParallel ? static_cast<TLightStyle>(style) : lsSpot;
    } else if (aName == QLatin1String("FSpotDirection")) {
        ReadPoint3DNode(aNode, FSpotDirection);
    } else if (aName == QLatin1String("FP1")) {
        ReadPoint3DNode(aNode, FP1);
    } else {
        // Names not handled above belong to the base class, which also wrote its own fields when
        // saving.
        TCAD_Entity::LoadFieldFromXML(aName, aNode);
    }
}

void TLight_::XMLLoaded()
{
    TCAD_Entity::XMLLoaded();
    // Loading only fills the fields one node at a time; the light source gets them here, once they
    // are all read.
    NotifyChangeL(this);
}

// Empty because the light shows through the scene's light source, not through geometry of its own.
void TLight_::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/) {}

void TLight_::CalcExtents()
{
    // Marks the extents as valid without computing any, as there is no geometry to measure.
    SetExtentsValid();
}

// Leaves Fangresult as it came, so a light offers no vertex.
void TLight_::ClosestVertex(const QPoint& /*P*/, const TFangContextInfo& /*FCI*/, TFangResult& /*Fangresult*/)
{}

bool TLight_::IsInsideRect3D(const QPoint& /*P1*/, const QPoint& /*P2*/, const TFangContextInfo& /*FCI*/)
{
    // This and the two tests below answer false for any input, so neither a rectangle nor a point
    // selects a light.
    return false;
}

bool TLight_::IsTouchRect3D(const QPoint& /*P1*/, const QPoint& /*P2*/, const TFangContextInfo& /*FCI*/)
{
    return false;
}

bool TLight_::Is_Point_Inside_Object3D(const QPoint& /*P*/, const TFangContextInfo& /*FCI*/)
{
    return false;
}

TLight_* TCAD_EntityList::AddLight(std::uint8_t LW, double LineTypeScale, std::uint8_t Visibility_,
                                   const TPoint3D& P1_, bool AShining, float ALinearAttenuation,
                                   float AQuadraticAttenuation, float ASpotCutOff, float ASpotExponent,
                                   float AConstAttenuation, TColor ASpecular, TColor ADiffuse,
                                   TColor AAmbient, TLightStyle ALightStyle, const TPoint3D& ASpotDirection)
{
    // A Visibility_ of 0 means visible. AxisZ3D fills the constructor's Direction parameter, which
    // it ignores.
    return CreateEntityOrReport<TLight_>(ekLight, LW, LineTypeScale, Visibility_ == 0, AxisZ3D, P1_, AShining,
                                         ALinearAttenuation, AQuadraticAttenuation, ASpotCutOff,
                                         ASpotExponent, AConstAttenuation, ASpecular, ADiffuse, AAmbient,
                                         ALightStyle, ASpotDirection);
}
