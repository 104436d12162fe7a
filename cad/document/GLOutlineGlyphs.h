#pragma once

// Glyphs made from the outlines of the installed fonts: the font's path of the character,
// flattened within the allowed deviation, tessellated by GLU into the glyph's display list and
// extruded backwards when asked, with the metrics in units of the em square.

#include "GLSpaceTextDict.h"

#include <QPolygonF>
#include <QRawFont>

#include <map>
#include <tuple>
#include <vector>

class TGLOutlineGlyphMaker : public IGlyphMaker
{
public:
    TGlyphData MakeGlyph(const TGlyphFont& Font, char16_t Character) override;
    // The fonts opened for glyphs stay open until here: a drawing's first frame makes many glyphs
    // of few fonts.
    void ClearCache() override { FFonts.clear(); }
    int OpenFonts() const { return static_cast<int>(FFonts.size()); }

    // The closed contours of a character in em units, y up; deviation 0 takes Qt's own flattening.
    static std::vector<QPolygonF> Contours(const TGlyphFont& Font, char16_t Character,
                                           GLYPHMETRICSFLOAT& Metrics);

private:
    const QRawFont& OpenFont(const TGlyphFont& Font);

    std::map<std::tuple<QString, bool, bool>, QRawFont> FFonts;
};
