#pragma once

// The light entity: no geometry of its own, it keeps a scene light's values with the other
// entities of a CAD object and pushes them into a light source of the scene under the document's
// view. Without a view the light waits and hangs in once there is one; when the view frees the
// light source (its lights removed, or the view gone), the light keeps its values in a new one of
// its own and hangs that in at its next change.

#include "CADEntity.h"
#include "GLLightSource.h"

#include <memory>

class TLight_ : public TCAD_Entity
{
public:
    TLight_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Direction, const TPoint3D& P1_,
            bool AShining, float ALinearAttenuation, float AQuadraticAttenuation, float ASpotCutOff,
            float ASpotExponent, float AConstAttenuation, TColor ASpecular, TColor ADiffuse, TColor AAmbient,
            TLightStyle ALightStyle, const TPoint3D& ASpotDirection, std::int16_t ColIndex_,
            std::int32_t LayerID_, std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_,
            std::uint8_t EntityKind_, const QString& Entityhandle_);
    // Takes the light source out of the scene with it.
    ~TLight_() override;

    bool GetShining() const { return FShining; }
    void SetShining(bool Value);
    float GetLinearAttenuation() const { return FLinearAttenuation; }
    void SetLinearAttenuation(float Value);
    float GetQuadraticAttenuation() const { return FQuadraticAttenuation; }
    void SetQuadraticAttenuation(float Value);
    float GetSpotCutOff() const { return FSpotCutOff; }
    void SetSpotCutOff(float Value);
    float GetSpotExponent() const { return FSpotExponent; }
    void SetSpotExponent(float Value);
    float GetConstAttenuation() const { return FConstAttenuation; }
    void SetConstAttenuation(float Value);
    TColor GetSpecular() const { return FSpecular; }
    void SetSpecular(TColor Value);
    TColor GetDiffuse() const { return FDiffuse; }
    void SetDiffuse(TColor Value);
    TColor GetAmbient() const { return FAmbient; }
    void SetAmbient(TColor Value);
    TLightStyle GetLightStyle() const { return FLightStyle; }
    void SetLightStyle(TLightStyle Value);
    // Both ignore a change of at most 1e-10 in every coordinate.
    const TPoint3D& GetSpotDirection() const { return FSpotDirection; }
    void SetSpotDirection(const TPoint3D& Value);
    const TPoint3D& GetP1() const { return FP1; }
    void SetP1(const TPoint3D& Value);

    // The scene light the entity drives.
    const TGLLightSource& LightSource() const { return *FLightSource; }
    // True once the light hangs under a view's root.
    bool InScene() const { return !FOwnedLight; }
    // Hangs the light into the document's view when it is not there yet, then pushes every value.
    void NotifyChangeL(TObject* Sender);

    // The light's values too; the light source follows at the next NotifyChangeL.
    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void CalcExtents() override;
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;

private:
    void HangIn();
    // A light source of the entity's own, values pushed, told to come back when the scene frees it.
    void NewLightSource();
    void PushValues();
    // Stores through the setter pattern: push, then the data-change notification.
    void ValueChanged();

    bool FShining;
    float FLinearAttenuation;
    float FQuadraticAttenuation;
    float FSpotCutOff;
    float FSpotExponent;
    float FConstAttenuation;
    TColor FSpecular;
    TColor FDiffuse;
    TColor FAmbient;
    TLightStyle FLightStyle;
    TPoint3D FSpotDirection;
    TPoint3D FP1;
    // Owned here until the light hangs under a view's root, which owns it then.
    std::unique_ptr<TGLLightSource> FOwnedLight;
    TGLLightSource* FLightSource = nullptr;
};
