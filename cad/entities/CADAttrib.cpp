/*
 * Adds a tag, flags and an insert rotation to a single-line text, and a prompt on top of that for
 * the definition kind. Construction and copying run from the text base outwards, each level
 * handling its own fields. The setters return early on an equal value, so Changed() is called only
 * for a real difference.
 */
#include "CADAttrib.h"

#include <numbers>

// Both flags are cut to their low 8 bits, so 257 would be kept as 1. Flag74_ is used twice: it
// goes to TText_ and is also stored here.
TAttrib_::TAttrib_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                   double Angle1_, const TPoint3D& P1_, const TPoint3D& AlignmentPoint_,
                   const QString& TextString_, const QString& TagStr_, const QString& TextStyle_,
                   double TextHeight_, double XScale_, double ObliqueAngle_, int Flag70_, int Flag71_,
                   int HorAlign_, int /*Flag73_*/, int Flag74_, std::int16_t ColIndex, std::int32_t LayerID,
                   std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                   const QString& Entityhandle)
    : TText_(LW, LTS, Visi, Extr, Thickness_, Angle1_, P1_, AlignmentPoint_, TextString_, TextStyle_,
             TextHeight_, XScale_, ObliqueAngle_, Flag71_, HorAlign_, Flag74_, ColIndex, LayerID, LinetypeID,
             ParentEntityList_, EntityKind_, Entityhandle)
    , FTagStr(TagStr_)
    , FAttribFlag(static_cast<std::uint8_t>(Flag70_))
    , FFlag74(static_cast<std::uint8_t>(Flag74_))
{
    // Must follow the TText_ constructor, which received the angle in radians, so that the value
    // in degrees is the one that remains: pi/2 becomes 90.
    SetAngleField(Angle1_ * 180.0 / std::numbers::pi);
}

void TAttrib_::SetTagStr(const QString& Value)
{
    if (Value == FTagStr)
        return;
    FTagStr = Value;
    Changed();
}

void TAttrib_::SetAttribFlag(std::uint8_t Value)
{
    if (Value == FAttribFlag)
        return;
    FAttribFlag = Value;
    Changed();
}

void TAttrib_::SetFlag74(std::uint8_t Value)
{
    if (Value == FFlag74)
        return;
    FFlag74 = Value;
    Changed();
}

void TAttrib_::SetInsertRotation(double Value)
{
    // Exact comparison: drawing again with the same rotation reports no change, while the smallest
    // difference does.
    if (Value == FInsertRotation)
        return;
    FInsertRotation = Value;
    Changed();
}

void TAttrib_::Assign(const TPersistent& Source)
{
    TText_::Assign(Source);
    // A source that is a plain text fills only the TText_ part and leaves these four fields as
    // they were. They are written directly, without the setters' Changed().
    if (const auto* attrib = dynamic_cast<const TAttrib_*>(&Source)) {
        FTagStr = attrib->FTagStr;
        FAttribFlag = attrib->FAttribFlag;
        FFlag74 = attrib->FFlag74;
        FInsertRotation = attrib->FInsertRotation;
    }
}

void TAttrib_::CalcExtents()
{
    // The OR keeps the other bits: 0x003 becomes 0x103.
    SetZVFlagField(GetZVFlag() | 0x100);
    MarkExtentsDirty();
}

TAttdef_::TAttdef_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
                   double Angle1_, const TPoint3D& P1_, const TPoint3D& AlignmentPoint_,
                   const QString& TextString_, const QString& TagStr_, const QString& Promptstr_,
                   const QString& TextStyle_, double TextHeight_, double XScale_, double ObliqueAngle_,
                   int Flag70_, int Flag71_, int HorAlign_, int Flag73_, int Flag74_, std::int16_t ColIndex,
                   std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                   std::uint8_t EntityKind_, const QString& Entityhandle)
    : TAttrib_(LW, LTS, Visi, Extr, Thickness_, Angle1_, P1_, AlignmentPoint_, TextString_, TagStr_,
               TextStyle_, TextHeight_, XScale_, ObliqueAngle_, Flag70_, Flag71_, HorAlign_, Flag73_, Flag74_,
               ColIndex, LayerID, LinetypeID, ParentEntityList_, EntityKind_, Entityhandle)
{
    // FPromptStr is still empty here, so only a non-empty prompt leads to Changed().
    SetPromptstr(Promptstr_);
}

void TAttdef_::SetPromptstr(const QString& Value)
{
    if (Value == FPromptStr)
        return;
    FPromptStr = Value;
    Changed();
}

void TAttdef_::Assign(const TPersistent& Source)
{
    TAttrib_::Assign(Source);
    // Copies through the setter, unlike the fields of TAttrib_, so a differing prompt calls
    // Changed().
    if (const auto* definition = dynamic_cast<const TAttdef_*>(&Source))
        SetPromptstr(definition->FPromptStr);
}
