#pragma once

// The single-line text: a string drawn with the outline glyphs of the document's font manager at
// an insertion point, scaled to a text height, stretched, turned and aligned as a DXF TEXT. It is
// the base of multi-line texts and attributes.

#include "CADPoint.h"
#include "GLSpaceText.h"
#include "GLTextFormat.h"

class TText_ : public TPoint_, public IFontManagerClient
{
public:
    // Angle1_ in degrees; an alignment point at the origin means the insertion point.
    TText_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle1_,
           const TPoint3D& P1_, const TPoint3D& AlignmentPoint_, const QString& TextString_,
           const QString& TextStyleName_, double TextHeight_, double XScale_, double ObliqueAngle_,
           int Flag71_, int HorAlign_, int Flag73_, std::int16_t ColIndex, std::int32_t LayerID,
           std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
           const QString& Entityhandle);
    ~TText_() override;

    // The setters notify the change only (no data-change notification).
    const QString& GetTextStr() const { return FTextStr; }
    virtual void SetTextStr(const QString& Value);
    const QString& GetTextStyleName() const { return FTextStyleName; }
    void SetTextStyleName(const QString& Value);
    const TPoint3D& GetAlign_pt() const { return FAlign_pt; }
    void SetAlign_pt(const TPoint3D& Value);
    double GetTextHeight() const { return FTextHeight; }
    virtual void SetTextHeight(double Value);
    double GetXScale() const { return FXScale; }
    void SetXScale(double Value);
    double GetObliqueAngle() const { return FObliqueAngle; }
    void SetObliqueAngle(double Value);
    std::uint8_t GetFlag71() const { return FFlag71; }
    void SetFlag71(std::uint8_t Value);
    std::uint8_t GetHor_Align() const { return FHor_Align; }
    void SetHor_Align(std::uint8_t Value);
    std::uint8_t GetFlag73() const { return FFlag73; }
    void SetFlag73(std::uint8_t Value);
    // The font whose outlines draw the text.
    QString FontName = QStringLiteral("Arial");
    TFontStyles FontStyles;
    double TextExtrusion = 0.0;
    TFontEntry* TextFontEntry() const { return FTextFontEntry; }
    // Outline corners in world coordinates for hit tests; multi-line texts fill four.
    TPointList ExtentPoints;

    // The alignment the text draws with: only centre and right move it sideways.
    TGLTextHorzAdjust Horz() const;
    TGLTextVertAdjust Vert() const;
    // Width, bottom and top in glyph units; 0 without a font entry.
    void MeasureText(const QString& Text, double& Width, double& Bottom, double& Top) const;
    // Acquires the font entry from the document's font manager when it has none or lost it.
    void AcquireFont();
    void ReleaseFont();

    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;
    void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                  const TParentDrawStates& ParentDrawStates) override;
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void DestroyListHandle() override;
    void CalcExtents() override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    void FontEntryReleased(TFontEntry* Entry) override;

protected:
    // The transform of the extent points: single-line texts through their own OCS, the derived
    // kinds hold world points already.
    std::optional<Matrix> ExtentMatrix(const TFangContextInfo& FCI);
    std::vector<QPoint> ScreenExtentPoints(const TFangContextInfo& FCI);
    void SetTextStrField(const QString& Value) { FTextStr = Value; }
    // The font manager of the document; nullptr outside one.
    TFontManager* FontManager() const;

private:
    QString FTextStr;
    QString FTextStyleName;
    TPoint3D FAlign_pt;
    double FTextHeight;
    double FXScale;
    double FObliqueAngle;
    std::uint8_t FFlag71;
    std::uint8_t FHor_Align;
    std::uint8_t FFlag73;
    bool FSomeChanged = true;
    TFontEntry* FTextFontEntry = nullptr;
};
