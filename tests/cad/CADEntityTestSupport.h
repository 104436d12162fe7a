#pragma once

// Helpers of the entity tests: a plain projection standing in for the view, and glyphs of known
// metrics standing in for a font.

#include "CADDimStyles.h"
#include "CADEntityTypes.h"
#include "CADMatrices.h"
#include "GLSpaceTextDict.h"

#include <cmath>

// The world point through the matrix, x and y rounded to pixels.
inline coord_convert PlainProjection(double scale = 1.0)
{
    return [scale](const TPoint3D& p, const Matrix* M) {
        const TPoint3D q = M ? CADUtilities::TransformPoint(p, *M) : p;
        return QPoint(static_cast<int>(std::lround(q.x * scale)), static_cast<int>(std::lround(q.y * scale)));
    };
}

inline TFangContextInfo PlainContext(std::uint8_t squareWidth = 10, double scale = 1.0)
{
    TFangContextInfo context;
    context.Fangrectwidth = squareWidth;
    context.map_fn = PlainProjection(scale);
    return context;
}

// Glyphs 0.6 wide and 0.7 high on the baseline; "g" reaches 0.2 below it.
class MetricGlyphs : public IGlyphMaker
{
public:
    TGlyphData MakeGlyph(const TGlyphFont&, char16_t Character) override
    {
        TGlyphData glyph;
        glyph.Base = ++FNext;
        GLYPHMETRICSFLOAT& m = glyph.GlyphMetricsFloat;
        m.gmfCellIncX = 0.6f;
        m.gmfBlackBoxX = 0.5f;
        m.gmfptGlyphOriginY = Character == u'g' ? 0.5f : 0.7f;
        m.gmfBlackBoxY = 0.7f;
        return glyph;
    }

private:
    TGLuint FNext = 0;
};

// A free style with the values of a new one.
inline TCAD_DimStyle FreeStyle()
{
    TCAD_DimStyle style(QStringLiteral("Frei"), nullptr);
    style.FillWithDefault();
    return style;
}
