/*
 * Draws lines of text as a scene node from shared glyph lists. Setters only mark what is out of
 * date: a font change asks for a new entry, a layout change just for a rebuild of the node's list.
 * DoRender then acquires the entry, makes missing glyphs and lets the base class draw, and
 * BuildList places the lines and calls the glyph lists. Glyphs must exist before BuildList runs,
 * because it raises an exception for a missing one.
 */
#include "GLSpaceTextNode.h"

#include "SystemErrors.h"

#include <GL/gl.h>

#include <algorithm>
#include <utility>

namespace GLSpaceText {

void TGLTextAdjust::SetHorz(TGLTextHorzAdjust Value)
{
    if (Value == FHorz)
        return;
    FHorz = Value;
    Changed();
}

void TGLTextAdjust::SetVert(TGLTextVertAdjust Value)
{
    if (Value == FVert)
        return;
    FVert = Value;
    Changed();
}

void TGLTextAdjust::Assign(const TGLTextAdjust& Source)
{
    FHorz = Source.FHorz;
    FVert = Source.FVert;
    // Notifies once for both values, and even when neither differs, unlike the single setters.
    Changed();
}

void TGLTextAdjust::Changed()
{
    if (OnChange)
        OnChange(this);
}

TFontManager& FontManager()
{
    // A node that outlives the manager has had its entry pointer cleared by the manager's
    // destructor, so its own destructor does not call back into it.
    static TFontManager manager;
    return manager;
}

} // namespace GLSpaceText

TGLSpaceText::TGLSpaceText()
{
    // The callback holds this node's address. A changed adjustment counts as a font change, so the
    // entry is acquired again on the next render.
    FAdjust.OnChange = [this](GLSpaceText::TGLTextAdjust*) { FontChanged(); };
}

TGLSpaceText::~TGLSpaceText()
{
    // The manager lists this node as a plain pointer, which must be taken out before the node is
    // gone.
    ReleaseEntry();
}

void TGLSpaceText::FontChanged()
{
    FFontChanged = true;
    StructureChanged();
}

void TGLSpaceText::ReleaseEntry()
{
    // The pointer is cleared first; Release then calls FontEntryReleased on this node, which also
    // sets FFontChanged.
    if (TFontEntry* entry = std::exchange(FTextFontEntry, nullptr))
        GLSpaceText::FontManager().Release(entry, this);
}

void TGLSpaceText::FontEntryReleased(TFontEntry* /*Entry*/)
{
    FTextFontEntry = nullptr;
    FFontChanged = true;
}

void TGLSpaceText::SetFontName(const QString& Value)
{
    FFontName = Value;
    FontChanged();
}

void TGLSpaceText::SetFontStyles(TFontStyles Value)
{
    FFontStyles = Value;
    FontChanged();
}

void TGLSpaceText::SetExtrusion(float Value)
{
    // Written as a negation so that NaN is refused too.
    if (!(Value >= 0.0f))
        throw EAssertionFailed(QStringLiteral("Extrusion must be >=0"));
    FExtrusion = Value;
    FontChanged();
}

void TGLSpaceText::SetAllowedDeviation(float Value)
{
    FAllowedDeviation = std::max(Value, 0.0f);
    FontChanged();
}

void TGLSpaceText::SetCharacterRange(TSpaceTextCharRange Value)
{
    FCharacterRange = Value;
    FontChanged();
}

void TGLSpaceText::SetAspectRatio(float Value)
{
    FAspectRatio = Value;
    // The glyphs do not depend on the layout values, so the font entry is kept.
    StructureChanged();
}

void TGLSpaceText::SetOblique(float Value)
{
    FOblique = Value;
    StructureChanged();
}

void TGLSpaceText::SetTextHeight(float Value)
{
    FTextHeight = Value;
    StructureChanged();
}

void TGLSpaceText::SetAdjust(const GLSpaceText::TGLTextAdjust& Value)
{
    FAdjust.Assign(Value);
}

void TGLSpaceText::SetLines(const QStringList& Value)
{
    FLines = Value;
    StructureChanged();
}

void TGLSpaceText::SetText(const QString& Value)
{
    // Splitting an empty string would give one empty line; here it gives no lines, and BuildList
    // draws nothing.
    SetLines(Value.isEmpty() ? QStringList() : Value.split(QLatin1Char('\n')));
}

void TGLSpaceText::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren)
{
    const QString text = GetText();
    // With an empty text nothing is acquired and FFontChanged stays set until there is something
    // to draw.
    if (!text.isEmpty() && (FFontChanged || (FTextFontEntry && !FTextFontEntry->IsValid()))) {
        ReleaseEntry();
        FTextFontEntry = GLSpaceText::FontManager().GetFontBase(FFontName, text, FFontStyles, FExtrusion,
                                                                FAllowedDeviation, this);
        // Cleared only after success: if GetFontBase throws, the flag is still set and the next
        // render tries again.
        FFontChanged = false;
        // The glyph lists of the new entry go into the node's list.
        StructureChanged();
    }
    // Also covers lines changed since the entry was acquired. It has to precede the base call,
    // because GL cannot compile a glyph's list while another list is being compiled.
    CheckText();
    // The unit's manager has no frame of its own: the fonts go once the node's glyphs exist, so
    // none is left open when the program ends.
    GLSpaceText::FontManager().ClearCache();
    TGLSceneObject::DoRender(rci, renderSelf, renderChildren);
}

void TGLSpaceText::CheckText()
{
    if (!FTextFontEntry)
        return;
    for (const QString& line : FLines)
        GLSpaceText::FontManager().UpdateText(*FTextFontEntry, line);
}

void TGLSpaceText::TextMetrics(const QString& Str, float& width, float& maxHeight, float& maxUnder) const
{
    Measure(Str.isEmpty() ? GetText() : Str, width, maxHeight, maxUnder);
}

void TGLSpaceText::Measure(const QString& Str, float& width, float& maxHeight, float& maxUnder) const
{
    width = maxHeight = maxUnder = 0.0f;
    if (!FTextFontEntry)
        return;
    for (const QChar c : Str) {
        const TGlyphData* glyph = FTextFontEntry->glyphMetricsDict->Find(c.unicode());
        if (!glyph)
            continue;
        const GLYPHMETRICSFLOAT& m = glyph->GlyphMetricsFloat;
        width += m.gmfCellIncX;
        maxHeight = std::max(maxHeight, m.gmfptGlyphOriginY);
        // The bottom is the top less the box height: 0.5 - 0.7 gives -0.2, below the baseline.
        maxUnder = std::min(maxUnder, m.gmfptGlyphOriginY - m.gmfBlackBoxY);
    }
}

void TGLSpaceText::BuildList(TRenderContextInfo& /*rci*/)
{
    if (!FTextFontEntry || FLines.isEmpty())
        return;
    float width = 0.0f, maxHeight = 0.0f, maxUnder = 0.0f;
    Measure(GetText(), width, maxHeight, maxUnder);
    // Line breaks have no glyph: the whole text's height and depth give the line pitch.
    const float pitch = maxHeight - maxUnder;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
    glDisable(GL_LIGHTING);
    glColor4fv(Color.data());
    glPushMatrix();
    // GL applies the last transform first: a glyph is shifted by the adjustment in em units, then
    // scaled to the text height, turned about z and stretched in x. A value of 0 leaves its step
    // out.
    if (FAspectRatio != 0.0f)
        glScalef(FAspectRatio, 1.0f, 1.0f);
    if (FOblique != 0.0f)
        glRotatef(FOblique, 0.0f, 0.0f, 1.0f);
    // Makes the tallest glyph FTextHeight high: 2 over 0.8 scales by 2.5. Z is not scaled, so the
    // extrusion depth stays.
    if (FTextHeight != 0.0f && maxHeight > 0.0f)
        glScalef(FTextHeight / maxHeight, FTextHeight / maxHeight, 1.0f);
    // Vertically the block of lines, horizontally each line for itself.
    const float block = pitch * static_cast<float>(FLines.size() - 1);
    // For 3 lines with height 0.75 and depth -0.25 the pitch is 1 and block is 2. Top shifts by
    // -0.75, center by 0.75 (the text spans 1.5 to -1.5), and bottom by 2.25, which puts the last
    // line's lowest point at 0.
    switch (FAdjust.GetVert()) {
    case vaTop: glTranslatef(0.0f, -maxHeight, 0.0f); break;
    case vaCenter: glTranslatef(0.0f, (block - maxHeight - maxUnder) / 2.0f, 0.0f); break;
    case vaBottom: glTranslatef(0.0f, block - maxUnder, 0.0f); break;
    case vaBaseLine: break;
    }
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        const QString& line = FLines[i];
        float lineWidth = 0.0f, lineHeight = 0.0f, lineUnder = 0.0f;
        // Measure rather than TextMetrics, which would take an empty line for the whole text.
        Measure(line, lineWidth, lineHeight, lineUnder);
        glPushMatrix();
        const float dx = FAdjust.GetHorz() == haCenter  ? -lineWidth / 2.0f
                         : FAdjust.GetHorz() == haRight ? -lineWidth
                                                        : 0.0f;
        glTranslatef(dx, -pitch * static_cast<float>(i), 0.0f);
        for (const QChar c : line) {
            const TGlyphData* glyph = FTextFontEntry->glyphMetricsDict->Find(c.unicode());
            if (!glyph || glyph->Base == 0) {
                // Undoes the line's matrix, the node's matrix and the attributes, so the GL stacks
                // are balanced when the exception leaves.
                glPopMatrix();
                glPopMatrix();
                glPopAttrib();
                throw Exception(
                    QStringLiteral("Displaylist for \"%1\" in \"%2\" not found (TGLSpaceText.BuildList)")
                        .arg(c)
                        .arg(line));
            }
            // Each list ends by advancing the matrix, so the next glyph follows on; the pop after
            // the loop returns to the start for the next line.
            glCallList(glyph->Base);
        }
        glPopMatrix();
    }
    glPopMatrix();
    glPopAttrib();
}
