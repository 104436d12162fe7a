#pragma once

// The multi-line formatted text: its string carries inline codes that the formatted-text parser
// turns into lines of runs, each drawn with the glyphs of its own font entry. The block is placed
// by an attachment point around the insertion point, turned by an angle and spaced by a factor.

#include "CADText.h"

#include <memory>

enum TMTextOption : std::uint8_t
{
    mtoTextAttribsDirty,
};
using TMTextOptions = TSmallSet<TMTextOption>;

class TMText_ : public TText_
{
public:
    // An alignment point other than the insertion point gives the angle of the text's X axis.
    TMText_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle1_,
            const TPoint3D& P1_, const TPoint3D& AlignmentPoint_, const QString& TextString_,
            const QString& TextStyleName_, double TextHeight_, double XScale_, double Flag42_, double Flag43_,
            double Flag44_, double ObliqueAngle_, int Flag71_, int HorAlign_, int Flag73_,
            std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
            TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);
    ~TMText_() override;

    double Getflag_42() const { return FFlag_42; }
    void Setflag_42(double Value);
    double Getflag_43() const { return FFlag_43; }
    void Setflag_43(double Value);
    // The line-spacing factor.
    double Getflag_44() const { return FFlag_44; }
    void Setflag_44(double Value);
    const TGLTextLines& DecodedText() const { return *FDecodedText; }
    const TGLTextAttributes& TextAttributes() const { return FTextAttributes; }
    TMTextOptions Options() const { return FOptions; }

    // Re-parses the lines as well.
    void SetTextStr(const QString& Value) override;
    void NotifyChange(TObject* Sender) override;
    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    void ForceRebuildExtents();

    // Measures of a line in drawing units; its runs acquire their font entries first.
    double GetLineHeight(int Line);
    double GetLineWidth(int Line);
    double GetLineDescent(int Line);
    double GetLineDepth(int Line);
    // The block size from the lines; the spacing factor does not enter the height.
    void LayoutText();
    // The alignment of the attachment point (Flag71), from the given defaults.
    void AttachmentAdjust(TGLTextAdjust& Adjust) const;

    void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                  const TParentDrawStates& ParentDrawStates) override;
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void CalcExtents() override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;

private:
    void Reparse();
    // Whether BuildList draws a glyph: each of them sets the current normal.
    bool DrawsGlyphs() const;
    // Whether the text's extents, widened, lie wholly outside GL's current view.
    bool OutsideView();
    void ApplyLineSpace();
    // The width in glyph units of a run's characters.
    static double RunAdvance(const TGLTextItem& Run);

    double FFlag_42;
    double FFlag_43;
    double FFlag_44;
    std::unique_ptr<TGLTextLines> FDecodedText;
    TGLTextAttributes FTextAttributes;
    std::unique_ptr<TGLTextLineSpace> FLineSpace;
    TMTextOptions FOptions;
};
