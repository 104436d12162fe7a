/*
 * Stores the glyphs of one font and has the maker build a missing one the first time a text needs
 * it. Glyphs are not removed singly; they go with the dictionary.
 */
#include "GLSpaceTextDict.h"

TglDataDictionary::TglDataDictionary(const QString& AName, TFontStyles FStyles, float AllowDerivation,
                                     float Extrusion, std::uint64_t Context)
    : FFont{AName, FStyles, AllowDerivation, Extrusion}
    , FhContext(Context)
{}

// The glyph lists go with their handles: at once in their context, later when another is current.
TglDataDictionary::~TglDataDictionary() = default;

const TGlyphData* TglDataDictionary::Find(char16_t Character) const
{
    // Map elements do not move when others are added, so the returned pointer holds as long as the
    // dictionary.
    const auto found = FGlyphs.find(Character);
    return found == FGlyphs.end() ? nullptr : &found->second;
}

void TglDataDictionary::UpdateText(const QString& Text, TGLVirtualHandle& VirtualHandle, TGLuint& CurrentBase,
                                   IGlyphMaker& Maker)
{
    bool markerAllocated = false;
    for (const QChar c : Text) {
        const char16_t code = c.unicode();
        if (FGlyphs.contains(code))
            continue;
        if (!markerAllocated) {
            VirtualHandle.AllocateHandle();
            markerAllocated = true;
        }
        // If this throws, the glyphs stored before it stay, and a later call continues with the
        // missing ones.
        TGlyphData glyph = Maker.MakeGlyph(FFont, code);
        CurrentBase = glyph.Base;
        FGlyphs.emplace(code, std::move(glyph));
    }
}
