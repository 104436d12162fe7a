#pragma once

// The glyph dictionary of a font entry: one compiled display list and the metrics per character
// of one font, style, extrusion and deviation in one rendering context. Glyphs are made on demand
// by a glyph maker, so the bookkeeping can be exercised without a context.

#include "GLContextHandles.h"
#include "SmallSet.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

enum TFontStyle : std::uint8_t
{
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut,
};
using TFontStyles = TSmallSet<TFontStyle>;

// The metrics of a glyph in units of the font's em square.
struct GLYPHMETRICSFLOAT
{
    float gmfBlackBoxX = 0.0f;
    float gmfBlackBoxY = 0.0f;
    // The upper left corner of the black box, from the glyph's origin on the baseline.
    float gmfptGlyphOriginX = 0.0f;
    float gmfptGlyphOriginY = 0.0f;
    float gmfCellIncX = 0.0f;
    float gmfCellIncY = 0.0f;
};

struct TGlyphData
{
    // The display-list name: the list draws the glyph and advances by its cell increment.
    TGLuint Base = 0;
    GLYPHMETRICSFLOAT GlyphMetricsFloat;
    // The list's owner; it gives the list back when the dictionary goes.
    std::unique_ptr<TGLListHandle> List;
};

// What a glyph is made of: the font and how it is made.
struct TGlyphFont
{
    QString Name;
    TFontStyles Styles;
    float AllowDerivation = 0.0f;
    float Extrusion = 0.0f;
};

// Compiles the glyph of one character into a display list of its own.
class IGlyphMaker
{
public:
    virtual ~IGlyphMaker() = default;
    // The glyph with a list name other than 0; raises Exception when no list or outline can be
    // made.
    virtual TGlyphData MakeGlyph(const TGlyphFont& Font, char16_t Character) = 0;
    // Lets go of what it keeps from one glyph to the next (the fonts it opened).
    virtual void ClearCache() {}
};

class TglDataDictionary
{
public:
    TglDataDictionary(const QString& AName, TFontStyles FStyles, float AllowDerivation, float Extrusion,
                      std::uint64_t Context);
    ~TglDataDictionary();
    TglDataDictionary(const TglDataDictionary&) = delete;
    TglDataDictionary& operator=(const TglDataDictionary&) = delete;

    const TGlyphFont& Font() const { return FFont; }
    // The rendering context the dictionary was made in.
    std::uint64_t hContext() const { return FhContext; }
    int Count() const { return static_cast<int>(FGlyphs.size()); }
    const TGlyphData* Find(char16_t Character) const;

    // Makes the glyphs of the text's characters that are missing. Before the first new glyph the
    // entry's marker is allocated; CurrentBase receives each new list's name.
    void UpdateText(const QString& Text, TGLVirtualHandle& VirtualHandle, TGLuint& CurrentBase,
                    IGlyphMaker& Maker);

private:
    TGlyphFont FFont;
    std::uint64_t FhContext;
    std::unordered_map<char16_t, TGlyphData> FGlyphs;
};
