#pragma once

// Formatted multi-line text: the inline codes of DXF multi-line texts (font, height, colour,
// underline, paragraphs, groups in braces, special characters) parsed into lines of runs that
// the glyph dictionary draws, with the line spacing and alignment settings and the measurement
// of a formatted text's box.

#include "GLColorTypes.h"
#include "GLSpaceText.h"
#include "MemoryStream.h"
#include "ObjectBase.h"

#include <QString>

#include <memory>
#include <vector>

struct TRenderContextInfo;

enum TGLTextHorzAdjust : std::uint8_t
{
    haLeft,
    haCenter,
    haRight,
    haAligned,
    haCentrically,
    haFitIn,
};

enum TGLTextVertAdjust : std::uint8_t
{
    vaTop,
    vaCenter,
    vaBottom,
    vaBaseLine,
};

enum TGLTextLineSpaceStyle : std::uint8_t
{
    lssOne,
    lssOneAndAHalf,
    lssTwo,
    lssAsDefinied,
};

enum TGLTextLineSpaceType : std::uint8_t
{
    lstExact,
    lstMinimum,
};

struct TGLTextCharRange
{
    std::int32_t FirstChar = 2147483647;
    std::int32_t LastChar = -2147483647;
};

struct TGLTextBlackBox
{
    double Width = 0.0;
    double Height = 0.0;
    double Depth = 0.0;
};

struct TGLTextAttributes
{
    TGLTextBlackBox BlackBox;
};

class TGLTextLineSpace : public TObject
{
public:
    double GetSpaceValue() const { return FSpaceValue; }
    // Also sets the matching style (lssAsDefinied for other factors).
    void SetSpaceValue(double Value);
    TGLTextLineSpaceStyle GetSpaceStyle() const { return FSpaceStyle; }
    // Also sets the style's factor; lssAsDefinied keeps it.
    void SetSpaceStyle(TGLTextLineSpaceStyle Value);
    TGLTextLineSpaceType GetSpaceType() const { return FSpaceType; }
    void SetSpaceType(TGLTextLineSpaceType Value);
    // Value and style, without notification.
    void Assign(const TGLTextLineSpace& Source);
    TNotifyEvent OnChange;

private:
    double FSpaceValue = 1.0;
    TGLTextLineSpaceStyle FSpaceStyle = lssOne;
    TGLTextLineSpaceType FSpaceType = lstExact;
};

class TGLTextAdjust : public TObject
{
public:
    TGLTextHorzAdjust GetHorz() const { return FHorz; }
    void SetHorz(TGLTextHorzAdjust Value);
    TGLTextVertAdjust GetVert() const { return FVert; }
    void SetVert(TGLTextVertAdjust Value);
    void Assign(const TGLTextAdjust& Source);
    TNotifyEvent OnChange;

private:
    TGLTextHorzAdjust FHorz = haLeft;
    TGLTextVertAdjust FVert = vaTop;
};

class TGLTextDescription : public TObject
{
public:
    const QString& GetFontname() const { return FFontName; }
    void SetFontname(const QString& Value);
    TFontStyles GetTextStyle() const { return FTextStyles; }
    void SetTextStyle(TFontStyles Value);
    double GetTextHeight() const { return FTextHeight; }
    void SetTextHeight(double Value);
    TGLTextVertAdjust GetVertAdjust() const { return FVertAdjust; }
    void SetVertAdjust(TGLTextVertAdjust Value);
    TColor GetFontColor() const { return FColor; }
    void SetFontColor(TColor Value);
    // Name, styles, height and vertical adjustment (not the colour), then OnChanged.
    void Assign(const TGLTextDescription& Source);

    // The stored form "TextDescription": version 1, styles, name, height, adjustment, colour.
    void SaveToStream(TMemoryStream& Stream) const;
    // Another version leaves the description as it is; a name longer than the bytes left raises
    // EStreamError before anything changes.
    void LoadFromStream(TMemoryStream& Stream);

    TNotifyEvent OnChanged;

private:
    void Changed();

    QString FFontName = QStringLiteral("Arial");
    TFontStyles FTextStyles;
    double FTextHeight = 8.0;
    TGLTextVertAdjust FVertAdjust = vaBaseLine;
    TColor FColor = 0;
};

// One run of characters with one description, drawn with the glyphs of its font entry.
class TGLTextItem : public TObject, public IFontManagerClient
{
public:
    explicit TGLTextItem(TFontManager* Fontmanager);
    ~TGLTextItem() override;
    TGLTextItem(const TGLTextItem&) = delete;
    TGLTextItem& operator=(const TGLTextItem&) = delete;

    const QString& GetText() const { return FString; }
    void SetText(const QString& Value);
    float GetExtrusion() const { return FExtrusion; }
    void SetExtrusion(float Value);
    TGLTextDescription& TextDescription() const { return *FTextDescription; }
    void SetTextDescription(const TGLTextDescription& Value);
    TFontEntry* TextFontEntry() const { return FTextFontEntry; }
    TGLTextCharRange CharRange() const;

    // Acquires the font entry (again when it is not valid in the current context) and makes the
    // run's glyphs.
    void Prepare();
    void Release();
    void DoRender(TRenderContextInfo& rci) { (void)rci, Prepare(); }
    // The glyph lists one after the other; each advances by its cell increment.
    void BuildList(TRenderContextInfo& rci);
    void Assign(const TGLTextItem& Source);
    void FontEntryReleased(TFontEntry* Entry) override;

    TNotifyEvent OnChange;

private:
    QString FString;
    float FExtrusion = 0.0f;
    std::unique_ptr<TGLTextDescription> FTextDescription;
    TFontEntry* FTextFontEntry = nullptr;
    TFontManager* FFontManager;
};

// An owning list of runs (a line) or of lines (a text); changes of the items are relayed.
template <class Item> class TGLTextList : public TObject
{
public:
    explicit TGLTextList(TFontManager* Fontmanager)
        : FFontmanager(Fontmanager)
    {}
    ~TGLTextList() override { FreeAll(); }
    TGLTextList(const TGLTextList&) = delete;
    TGLTextList& operator=(const TGLTextList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    Item* GetItem(int Index) const
    {
        return Index >= 0 && Index < Count() ? FItems[static_cast<std::size_t>(Index)].get() : nullptr;
    }
    int IndexOf(const Item* AItem) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (FItems[static_cast<std::size_t>(i)].get() == AItem)
                return i;
        }
        return -1;
    }
    int Add(std::unique_ptr<Item> AItem);
    Item* AddNew();
    void Delete(int Index);
    void Clear()
    {
        FreeAll();
        Changed();
    }
    void Assign(const TGLTextList& Source);
    void PrepareAll();
    void ReleaseAll();
    TFontManager* Fontmanager() const { return FFontmanager; }

    TNotifyEvent OnChange;

private:
    void FreeAll()
    {
        while (!FItems.empty())
            FItems.pop_back();
    }
    void Changed()
    {
        if (OnChange)
            OnChange(this);
    }

    std::vector<std::unique_ptr<Item>> FItems;
    TFontManager* FFontmanager;
};

using TGLTextItemList = TGLTextList<TGLTextItem>;
using TGLTextLines = TGLTextList<TGLTextItemList>;

// The parser's state: the current description and those saved at each opening brace.
class TGLTextCurrentParseResult
{
public:
    TGLTextCurrentParseResult();
    ~TGLTextCurrentParseResult();
    TGLTextCurrentParseResult(const TGLTextCurrentParseResult&) = delete;
    TGLTextCurrentParseResult& operator=(const TGLTextCurrentParseResult&) = delete;

    TGLTextDescription& TextDescription() const { return *FTextDescription; }
    void BeginAbschnitt();
    // An unmatched end changes nothing.
    void EndAbschnitt();
    void SetTextHeightAbsolute(double AAbsTextHeight);
    void SetTextHeightRelativ(double ARelTextHeight);
    void SetTextHeightRelativEx(double ARelativ);
    void SetTextAttribsAbsolute(TFontStyles AAbsTextAttribs);
    void SetTextAttribsRelativ(TFontStyle ARelTextAttribs, bool AInclude);

private:
    std::unique_ptr<TGLTextDescription> FTextDescription;
    std::vector<std::unique_ptr<TGLTextDescription>> FList;
};

class TGLTextACTextParser
{
public:
    explicit TGLTextACTextParser(TFontManager* Fontmanager);
    ~TGLTextACTextParser();
    TGLTextACTextParser(const TGLTextACTextParser&) = delete;
    TGLTextACTextParser& operator=(const TGLTextACTextParser&) = delete;

    // Parses the text into the parser's lines and copies them into TextLines when given. A start
    // height of 0 keeps the default 8.
    void Parse(const QString& AText, double AStartHeight, TGLTextLines* TextLines);
    const TGLTextLines& Lines() const { return *FTextLines; }

private:
    class TReader;
    void AddRun(const QString& Text);
    void ReadCode(TReader& Reader);
    void ReadFont(const QString& Parameter);
    void ReadHeight(const QString& Parameter);

    std::unique_ptr<TGLTextCurrentParseResult> FCurrentRes;
    std::unique_ptr<TGLTextLines> FTextLines;
    TGLTextItemList* FTextItemList = nullptr;
    TFontManager* FFontmanager;
};

namespace GLTbxObjects {
// The colour of a CAD colour number 0 to 255 as the text codes read it.
TColor TextColor(int Number);
} // namespace GLTbxObjects

// Widens the corners by the eight corners of the formatted text's box under the adjustment, the
// width factor and a clockwise rotation (radians). Nothing without an adjustment. The line-spacing values
// are taken as given and not used: the line pitch is 5/3 of the first line's height.
void MeasureMTextExtents(TAffineVector& MaxCorner, TAffineVector& MinCorner, const TGLTextAdjust* Adjust,
                         TFontManager* FontManager, const QString& Text, double SpaceValue,
                         TGLTextLineSpaceType SpaceType, TGLTextLineSpaceStyle SpaceStyle, double XScale,
                         double Rotation, double StartHeight);
