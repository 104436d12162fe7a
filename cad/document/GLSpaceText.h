#pragma once

// The font manager of a CAD document: one font entry per font name, styles, extrusion, deviation
// and rendering context, shared by every text that draws with it; its glyph dictionary only grows.

#include "GLSpaceTextDict.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

struct TFontEntry;

// A text that holds a font entry; told when the entry goes away.
class IFontManagerClient
{
public:
    virtual void FontEntryReleased(TFontEntry* Entry) = 0;

protected:
    ~IFontManagerClient() = default;
};

struct TFontEntry
{
    QString Name;
    // Valid in the entry's context while the entry lives; a client that finds no value in the
    // current context acquires again.
    std::unique_ptr<TGLVirtualHandle> FVirtualHandle;
    TFontStyles Styles;
    float Extrusion = 0.0f;
    int RefCount = 0;
    float allowedDeviation = 0.0f;
    std::unique_ptr<TglDataDictionary> glyphMetricsDict;
    std::vector<IFontManagerClient*> FClients;

    bool IsValid() const { return FVirtualHandle && FVirtualHandle->Handle() != 0; }
};

class TFontManager
{
public:
    // Without a maker glyphs are made from the fonts' outlines through GLU.
    explicit TFontManager(std::unique_ptr<IGlyphMaker> Maker = {});
    ~TFontManager();
    TFontManager(const TFontManager&) = delete;
    TFontManager& operator=(const TFontManager&) = delete;

    int Count() const { return static_cast<int>(FEntries.size()); }
    TFontEntry* Items(int Index) const { return FEntries.at(static_cast<std::size_t>(Index)).get(); }
    TGLuint CurrentBase() const { return FCurrentBase; }

    // The entry of the combination in the current context (name ignoring case); nullptr when none.
    TFontEntry* FindFont(const QString& AName, TFontStyles FStyles, float FExtrusion, float FAllowedDeviation,
                         int FFirstChar = -1, int FLastChar = -1) const;
    // Acquires the entry for the client and makes the glyphs of AText.
    TFontEntry* GetFontBase(const QString& AName, const QString& AText, TFontStyles FStyles, float FExtrusion,
                            float allowedDeviation, IFontManagerClient* client);
    // Ends one acquisition; the client is told and forgotten. The last release frees the entry and
    // tells the remaining clients.
    void Release(TFontEntry* entry, IFontManagerClient* client);
    // Makes the glyphs of a text for an entry already held.
    void UpdateText(TFontEntry& entry, const QString& Text);
    // Lets go of the fonts opened to make glyphs; entries and their glyphs stay. Before each frame.
    void ClearCache() { FMaker->ClearCache(); }

    // Which share group is current (glyph lists are shared in it); the scene layer's answer unless a
    // test sets its own.
    std::function<std::uint64_t()> ContextId = CurrentGLShareGroupId;

private:
    std::unique_ptr<TGLVirtualHandle> NewMarker();

    std::unique_ptr<IGlyphMaker> FMaker;
    std::vector<std::unique_ptr<TFontEntry>> FEntries;
    TGLuint FCurrentBase = 0;
};
