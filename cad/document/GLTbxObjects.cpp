/*
 * Draws objects either by running BuildList afresh or by calling a display list that GetHandle
 * compiles, and holds the colour and material values that reach OpenGL through the state cache.
 * Render wraps DoRender, which picks the way of drawing from the object style. The ocStructure
 * flag ties edits to lists: StructureChanged and Assign set it, and GetHandle clears it once a
 * list is compiled. Colours and face properties report edits through NotifyChange, except on quiet
 * paths such as Initialize.
 */
#include "GLTbxObjects.h"

#include "GLContextHandles.h"
#include "GLRenderContextInfo.h"
#include "SystemErrors.h"

#include <GL/gl.h>

#include <algorithm>

namespace {
void SetDepthTest(TRenderContextInfo& rci, bool on)
{
    // With a state cache the switch goes through it, so that its record and the real GL state stay
    // the same.
    if (rci.GLStates)
        rci.GLStates->SetState(stDepthTest, on);
    else if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TGLTbxSceneObject

// The list handle comes with the first compiled list: most objects draw directly and never need one.
TGLTbxSceneObject::TGLTbxSceneObject() = default;

// Defined here because the header only forward-declares TGLListHandle, and unique_ptr needs the
// complete type to delete it.
TGLTbxSceneObject::~TGLTbxSceneObject() = default;

void TGLTbxSceneObject::Assign(const TPersistent& Source)
{
    if (!dynamic_cast<const TGLTbxSceneObject*>(&Source)) {
        TPersistent::Assign(Source);
        return;
    }
    // The old list shows the old data, so it goes. The flags are written directly, not through
    // StructureChanged, so no notification is sent; the object style is not copied.
    DestroyListHandle();
    FChanges = TObjectChanges{ocStructure};
}

std::uint32_t TGLTbxSceneObject::GetHandle(TRenderContextInfo& rci)
{
    if (!FListHandle)
        FListHandle = std::make_unique<TGLListHandle>();
    std::uint32_t name = FListHandle->Handle();
    // A list is reused only if it exists and nothing changed; a missing name alone is enough to
    // compile again.
    if (name != 0 && !FChanges.Contains(ocStructure))
        return name;
    if (name == 0)
        name = FListHandle->AllocateHandle();
    if (name == 0)
        throw EAssertionFailed(QStringLiteral("Handle=0 for ") + ClassNameOf(*this));
    FListHandle->NewList();
    try {
        // One list serves every container, so it is compiled with the empty parent state; a chosen
        // parent shows only in directly drawn objects.
        BuildList(rci, EmptyParentDrawStates);
    } catch (...) {
        // An open list would go on recording later GL calls, so it is closed before the exception
        // leaves. ocStructure stays set, and the next GetHandle compiles again.
        FListHandle->EndList();
        throw;
    }
    FListHandle->EndList();
    FChanges.Exclude(ocStructure);
    return name;
}

void TGLTbxSceneObject::Render(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates)
{
    glPushMatrix();
    const bool ignoreDepth = FObjectStyle.Contains(osIgnoreDepthBuffer);
    if (ignoreDepth)
        SetDepthTest(rci, false);
    DoRender(rci, true, true, ParentDrawStates);
    if (ignoreDepth)
        SetDepthTest(rci, true);
    glPopMatrix();
}

void TGLTbxSceneObject::DoRender(TRenderContextInfo& rci, bool renderSelf, bool /*renderChildren*/,
                                 const TParentDrawStates& ParentDrawStates)
{
    if (!renderSelf)
        return;
    if (FObjectStyle.Contains(osDirectDraw))
        BuildList(rci, ParentDrawStates);
    else
        glCallList(GetHandle(rci));
}

void TGLTbxSceneObject::BuildList(TRenderContextInfo& /*rci*/, const TParentDrawStates& /*ParentDrawStates*/)
{}

void TGLTbxSceneObject::DestroyListHandle()
{
    if (FListHandle)
        FListHandle->DestroyHandle();
}

void TGLTbxSceneObject::StructureChanged()
{
    // A new object starts with ocStructure set, so it notifies here only after GetHandle or
    // SetChanges has cleared the flag.
    if (FChanges.Contains(ocStructure))
        return;
    FChanges.Include(ocStructure);
    NotifyChange(this);
}

// ---------------------------------------------------------------------------------------------
// TGLTbxColor

TGLTbxColor::TGLTbxColor(TPersistent* AOwner)
    : TGLUpdateAbleObject(AOwner)
{}

std::unique_ptr<TGLTbxColor> TGLTbxColor::CreateInitialized(TPersistent* AOwner, const TVector4f& Color,
                                                            TNotifyEvent ChangeEvent)
{
    auto color = std::make_unique<TGLTbxColor>(AOwner);
    color->Initialize(Color);
    color->OnNotifyChange = std::move(ChangeEvent);
    return color;
}

void TGLTbxColor::SetComponent(int Index, float Value)
{
    // Index is 0 to 3, in the order red, green, blue, alpha.
    if (FColor[static_cast<std::size_t>(Index)] == Value)
        return;
    FColor[static_cast<std::size_t>(Index)] = Value;
    NotifyChange(this);
}

void TGLTbxColor::SetColor(const TVector4f& Value)
{
    FColor = Value;
    NotifyChange(this);
}

void TGLTbxColor::SetAsWinColor(TColor Value)
{
    FColor = ConvertWinColor(Value);
    NotifyChange(this);
}

void TGLTbxColor::Assign(const TPersistent& Source)
{
    if (const auto* color = dynamic_cast<const TGLTbxColor*>(&Source)) {
        FColor = color->FColor;
        NotifyChange(this);
        return;
    }
    TGLUpdateAbleObject::Assign(Source);
}

void TGLTbxColor::NotifyChange(TObject* Sender)
{
    if (!GetOwner())
        return;
    TGLUpdateAbleObject::NotifyChange(Sender);
}

// ---------------------------------------------------------------------------------------------
// TGLTbxFaceProperties

TGLTbxFaceProperties::TGLTbxFaceProperties(TPersistent* AOwner)
    : TGLUpdateAbleObject(AOwner)
    , FAmbient(TGLTbxColor::CreateInitialized(this, {0.2f, 0.2f, 0.2f, 1.0f}))
    , FDiffuse(TGLTbxColor::CreateInitialized(this, {0.8f, 0.8f, 0.8f, 1.0f}))
    , FSpecular(TGLTbxColor::CreateInitialized(this, clrBlack))
    , FEmission(TGLTbxColor::CreateInitialized(this, clrBlack))
{}

TGLTbxFaceProperties::~TGLTbxFaceProperties() = default;

void TGLTbxFaceProperties::SetPolygonMode(TPolygonMode Value)
{
    FPolygonMode = Value;
    NotifyChange(this);
}

void TGLTbxFaceProperties::SetShininess(int Value)
{
    // For example 200 is stored as 128 and -5 as 0; the notification follows even when the stored
    // value stays the same.
    FShininess = std::clamp(Value, 0, MaxShininess);
    NotifyChange(this);
}

void TGLTbxFaceProperties::Apply(TRenderContextInfo& rci, TCullFaceMode AFace) const
{
    if (!rci.GLStates)
        return;
    rci.GLStates->SetGLMaterialColors(AFace, FEmission->GetColor(), FAmbient->GetColor(),
                                      FDiffuse->GetColor(), FSpecular->GetColor(), FShininess);
}

void TGLTbxFaceProperties::Assign(const TPersistent& Source)
{
    const auto* source = dynamic_cast<const TGLTbxFaceProperties*>(&Source);
    if (!source)
        return;
    // Initialize keeps the four colours quiet, so listeners hear once, when all values are already
    // in place.
    FAmbient->Initialize(source->FAmbient->GetColor());
    FDiffuse->Initialize(source->FDiffuse->GetColor());
    FSpecular->Initialize(source->FSpecular->GetColor());
    FEmission->Initialize(source->FEmission->GetColor());
    FShininess = source->FShininess;
    FPolygonMode = source->FPolygonMode;
    NotifyChange(this);
}
