#pragma once

// The bridge between the CAD library and the scene layer: the light-weight drawable object every
// entity and cached colour descends from, and the colour and material face values entities apply.

#include "CADWeakRef.h"
#include "GLColorTypes.h"
#include "GLSceneTypes.h"
#include "GLUpdateAbleObject.h"

#include <memory>

class TGLListHandle;
struct TRenderContextInfo;

// What a container (block reference, block, entity list) tells the entities it draws.
struct TParentDrawStates
{
    // The container is chosen, so its children draw as chosen.
    bool ParentChoosed = false;
};

// The empty draw state: nothing chosen above.
inline constexpr TParentDrawStates EmptyParentDrawStates{};

// A drawable without children, matrix or owner. It draws itself directly each frame
// (osDirectDraw, the default) or through a display list compiled on demand; only ocStructure of
// its change flags has a meaning here (the list must be built again).
class TGLTbxSceneObject : public TPersistent, public TWeakTarget
{
public:
    TGLTbxSceneObject();
    ~TGLTbxSceneObject() override;

    TGLObjectStyles GetObjectStyle() const { return FObjectStyle; }
    void SetObjectStyle(TGLObjectStyles Value) { FObjectStyle = Value; }
    TObjectChanges GetChanges() const { return FChanges; }
    int UpdateCount() const { return FUpdateCount; }

    // From another scene object: the changes become exactly {ocStructure}. Descendants copy their
    // own data first, then call this.
    void Assign(const TPersistent& Source) override;
    virtual void BeginUpdate() { ++FUpdateCount; }
    virtual void EndUpdate() { --FUpdateCount; }
    virtual void NotifyChange(TObject* /*Sender*/) {}
    // Marks the object for rebuilding and notifies once; a second call before the rebuild is quiet.
    virtual void StructureChanged();

    // The display list of the current context, compiled first when missing or stale. Raises
    // EAssertionFailed "Handle=0 for <class>" when no list can be allocated (no current context).
    std::uint32_t GetHandle(TRenderContextInfo& rci);
    // The entry containers use for every object: DoRender inside a pushed matrix, with the depth
    // test off around it for osIgnoreDepthBuffer (and on afterwards).
    void Render(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);
    // Direct drawing builds afresh, otherwise the display list is called.
    virtual void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                          const TParentDrawStates& ParentDrawStates);
    // The object's GL calls; the base draws nothing.
    virtual void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates);
    // Deletes the display list; the next GetHandle allocates a new one.
    virtual void DestroyListHandle();

protected:
    void SetChanges(TObjectChanges Value) { FChanges = Value; }

private:
    std::unique_ptr<TGLListHandle> FListHandle;
    TGLObjectStyles FObjectStyle{osDirectDraw};
    TObjectChanges FChanges{ocTransformation, ocAbsoluteMatrix, ocInvAbsoluteMatrix, ocStructure};
    int FUpdateCount = 0;
};

class TGLTbxColor : public TGLUpdateAbleObject
{
public:
    // Opaque black.
    explicit TGLTbxColor(TPersistent* AOwner);
    static std::unique_ptr<TGLTbxColor> CreateInitialized(TPersistent* AOwner, const TVector4f& Color,
                                                          TNotifyEvent ChangeEvent = {});

    // Takes the components without telling anyone.
    void Initialize(const TVector4f& Color) { FColor = Color; }
    const float* AsAddress() const { return FColor.data(); }

    float GetRed() const { return FColor[0]; }
    float GetGreen() const { return FColor[1]; }
    float GetBlue() const { return FColor[2]; }
    float GetAlpha() const { return FColor[3]; }
    // Component setters notify only when the value changes.
    void SetRed(float Value) { SetComponent(0, Value); }
    void SetGreen(float Value) { SetComponent(1, Value); }
    void SetBlue(float Value) { SetComponent(2, Value); }
    void SetAlpha(float Value) { SetComponent(3, Value); }
    const TVector4f& GetColor() const { return FColor; }
    // Always notifies, also for the same vector.
    void SetColor(const TVector4f& Value);
    const TVector4f& GetDefaultColor() const { return FColor; }

    TColor GetAsWinColor() const { return ConvertColorVector(FColor); }
    // Alpha 1.0, then a notification.
    void SetAsWinColor(TColor Value);
    TColor GetZVColor() const { return ConvertColorVector(FColor); }
    // As SetAsWinColor without notification (the colour cache builds its colours this way).
    void SetZVColor(TColor Value) { FColor = ConvertWinColor(Value); }

    void Assign(const TPersistent& Source) override;
    // A colour without owner tells nobody, not even its listener.
    void NotifyChange(TObject* Sender) override;

private:
    void SetComponent(int Index, float Value);

    TVector4f FColor = clrBlack;
};

class TGLTbxFaceProperties : public TGLUpdateAbleObject
{
public:
    static constexpr int MaxShininess = 128;

    explicit TGLTbxFaceProperties(TPersistent* AOwner);
    ~TGLTbxFaceProperties() override;

    TGLTbxColor& Ambient() const { return *FAmbient; }
    TGLTbxColor& Diffuse() const { return *FDiffuse; }
    TGLTbxColor& Specular() const { return *FSpecular; }
    TGLTbxColor& Emission() const { return *FEmission; }
    TPolygonMode GetPolygonMode() const { return FPolygonMode; }
    void SetPolygonMode(TPolygonMode Value);
    int GetShininess() const { return FShininess; }
    // Clamped to 0..MaxShininess.
    void SetShininess(int Value);

    // Sets the emission from a Windows colour, alpha 1.0, without notification: unlit CAD colours
    // show their emission.
    void ZVSetColor(TColor Color) { FEmission->SetZVColor(Color); }
    // The four colours and the shininess to the given faces through the state cache; the polygon
    // mode is the entity's to set.
    void Apply(TRenderContextInfo& rci, TCullFaceMode AFace) const;

    // Only from other face properties (colours copied quietly, then one notification); any other
    // source is ignored.
    void Assign(const TPersistent& Source) override;

private:
    std::unique_ptr<TGLTbxColor> FAmbient;
    std::unique_ptr<TGLTbxColor> FDiffuse;
    std::unique_ptr<TGLTbxColor> FSpecular;
    std::unique_ptr<TGLTbxColor> FEmission;
    TPolygonMode FPolygonMode = pmFill;
    int FShininess = 0;
};
