#pragma once

// The 3D text scene node of the GLSpaceText unit: lines of text drawn from the outline glyphs of
// the unit's own font manager, one display list per character, laid out by aspect ratio, oblique
// angle, text height and adjustment.

#include "GLSceneObject.h"
#include "GLSpaceText.h"
#include "GLTextFormat.h"

#include <QStringList>

namespace GLSpaceText {

// The adjustment of the 3D text node: left and on the base line unless set otherwise. (The
// formatted texts have a class of this name with other defaults.)
class TGLTextAdjust
{
public:
    TGLTextHorzAdjust GetHorz() const { return FHorz; }
    void SetHorz(TGLTextHorzAdjust Value);
    TGLTextVertAdjust GetVert() const { return FVert; }
    void SetVert(TGLTextVertAdjust Value);
    // Both values, then OnChange.
    void Assign(const TGLTextAdjust& Source);
    std::function<void(TGLTextAdjust* Sender)> OnChange;

private:
    void Changed();

    TGLTextHorzAdjust FHorz = haLeft;
    TGLTextVertAdjust FVert = vaBaseLine;
};

// The font manager every 3D text node shares, made on first use and freed at the end.
TFontManager& FontManager();

} // namespace GLSpaceText

enum TSpaceTextCharRange : std::uint8_t
{
    stcrAlphaNum,
    stcrNumbers,
    stcrAll,
};

class TGLSpaceText : public TGLSceneObject, public IFontManagerClient
{
public:
    TGLSpaceText();
    ~TGLSpaceText() override;

    // The font: name and styles (a new font is acquired on the next render).
    const QString& GetFontName() const { return FFontName; }
    void SetFontName(const QString& Value);
    TFontStyles GetFontStyles() const { return FFontStyles; }
    void SetFontStyles(TFontStyles Value);
    float GetExtrusion() const { return FExtrusion; }
    // Raises EAssertionFailed "Extrusion must be >=0" for a negative depth, which is not stored.
    void SetExtrusion(float Value);
    float GetAllowedDeviation() const { return FAllowedDeviation; }
    // A negative deviation is stored as 0.
    void SetAllowedDeviation(float Value);
    TSpaceTextCharRange GetCharacterRange() const { return FCharacterRange; }
    void SetCharacterRange(TSpaceTextCharRange Value);
    float GetAspectRatio() const { return FAspectRatio; }
    void SetAspectRatio(float Value);
    float GetOblique() const { return FOblique; }
    void SetOblique(float Value);
    float GetTextHeight() const { return FTextHeight; }
    void SetTextHeight(float Value);
    GLSpaceText::TGLTextAdjust& Adjust() { return FAdjust; }
    void SetAdjust(const GLSpaceText::TGLTextAdjust& Value);
    const QStringList& GetLines() const { return FLines; }
    void SetLines(const QStringList& Value);
    // The lines joined by line breaks.
    QString GetText() const { return FLines.join(QLatin1Char('\n')); }
    void SetText(const QString& Value);
    // The colour the glyphs are drawn in, unlit.
    TVector4f Color{0, 0, 0, 1};

    bool GetFontChanged() const { return FFontChanged; }
    const TFontEntry* FontEntry() const { return FTextFontEntry; }

    // A changed font, or an entry that is stale in the current context, is acquired anew for the
    // whole text; then the glyphs of every line are made (CheckText) and the node draws.
    void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) override;
    void CheckText();
    // Raises Exception when a character has no glyph.
    void BuildList(TRenderContextInfo& rci) override;
    // Over the characters of Str (the node's text when empty) that have a glyph: the sum of the
    // advances, the highest glyph top (at least 0) and the lowest glyph bottom (at most 0), in em
    // units; all 0 without an entry.
    void TextMetrics(const QString& Str, float& width, float& maxHeight, float& maxUnder) const;

    // The font manager let the entry go: it is acquired again on the next render.
    void FontEntryReleased(TFontEntry* Entry) override;

private:
    void FontChanged();
    void ReleaseEntry();
    // TextMetrics of exactly Str.
    void Measure(const QString& Str, float& width, float& maxHeight, float& maxUnder) const;

    QString FFontName = QStringLiteral("Arial");
    TFontStyles FFontStyles;
    float FExtrusion = 0.0f;
    float FAllowedDeviation = 0.0f;
    TSpaceTextCharRange FCharacterRange = stcrAll;
    GLSpaceText::TGLTextAdjust FAdjust;
    float FAspectRatio = 0.0f;
    float FOblique = 0.0f;
    float FTextHeight = 0.0f;
    QStringList FLines;
    TFontEntry* FTextFontEntry = nullptr;
    bool FFontChanged = true;
};
