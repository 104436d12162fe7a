#pragma once

// The bridge between the CAD library and the scene layer: the light-weight drawable object every
// entity and cached colour descends from, and the colour and material face values entities apply.

#include "GLColorTypes.h"
#include "GLSceneTypes.h"
#include "GLUpdateAbleObject.h"

#include <memory>

// A drawable without children, matrix or owner. It carries the scene's object-style and change
// flags; only ocStructure has a meaning here (what it draws must be built again).
class TGLTbxSceneObject : public TPersistent
{
public:
    TGLTbxSceneObject() = default;
    ~TGLTbxSceneObject() override = default;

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

protected:
    void SetChanges(TObjectChanges Value) { FChanges = Value; }

private:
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
