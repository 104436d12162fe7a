#pragma once

// The snap and pick object of a CAD document: here the selection state and colours that the
// entities read when they resolve their colour; picking and snapping come with the view.

#include "NumberLists.h"

#include <cstdint>
#include <memory>

class TCAD_Document;

enum TCADFang_Style : std::uint8_t
{
    fsFangBold,
    fsRedAndGrey,
    fsBlinking,
    fsRed_and_Bold,
    fsBlendedAndBold,
    fsBlendedAndBold_OnlyBlendTextures,
};

enum TCADSearch_Type : std::uint8_t
{
    ftNone,
    ftObject,
    ftEntities,
    ftObjectAndEntities,
};

class TCAD_Fang
{
public:
    explicit TCAD_Fang(TCAD_Document* Document);
    ~TCAD_Fang();
    TCAD_Fang(const TCAD_Fang&) = delete;
    TCAD_Fang& operator=(const TCAD_Fang&) = delete;

    TCAD_Document* Document() const { return FDocument; }
    TCADFang_Style GetFangStyle() const { return FFangStyle; }
    void SetFangStyle(TCADFang_Style Value) { FFangStyle = Value; }
    TCADSearch_Type GetSearchType() const { return FSearchType; }
    // A new type ftEntities empties the construction selection.
    void SetSearchType(TCADSearch_Type Value);

    std::uint8_t SelectionColorBlendIntensity = 128;
    // Colour-table indices.
    std::int32_t SelectionColor = 1;
    std::int32_t HighlightColor = 11;
    std::int32_t NotSelectionColor = 9;
    // IDs of the picked and of the highlighted constructions.
    std::unique_ptr<TIntegerList> SelectedConstr;
    std::unique_ptr<TIntegerList> HighlightedConstr;

private:
    TCAD_Document* FDocument;
    TCADFang_Style FFangStyle = fsRedAndGrey;
    TCADSearch_Type FSearchType = ftNone;
};
