#pragma once

// Attributes: named text values of block references (TAttrib_) and the field definitions inside
// blocks (TAttdef_). Both are single-line texts; they never count in extents.

#include "CADText.h"

class TAttrib_ : public TText_
{
public:
    // Angle1_ in radians (kept in degrees as every text); Flag74_ is the vertical alignment,
    // Flag73_ is not used.
    TAttrib_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle1_,
             const TPoint3D& P1_, const TPoint3D& AlignmentPoint_, const QString& TextString_,
             const QString& TagStr_, const QString& TextStyle_, double TextHeight_, double XScale_,
             double ObliqueAngle_, int Flag70_, int Flag71_, int HorAlign_, int Flag73_, int Flag74_,
             std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
             TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    const QString& GetTagStr() const { return FTagStr; }
    void SetTagStr(const QString& Value);
    // Bit 0: invisible.
    std::uint8_t GetAttribFlag() const { return FAttribFlag; }
    void SetAttribFlag(std::uint8_t Value);
    std::uint8_t GetFlag74() const { return FFlag74; }
    void SetFlag74(std::uint8_t Value);
    // The rotation of the reference that drew the attribute last; stored only.
    double GetInsertRotation() const { return FInsertRotation; }
    void SetInsertRotation(double Value);

    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    // No extent points: bit $100 of ZVFlag is set and the extents stay invalid.
    void CalcExtents() override;

private:
    QString FTagStr;
    std::uint8_t FAttribFlag = 0;
    std::uint8_t FFlag74 = 0;
    double FInsertRotation = 0.0;
};

class TAttdef_ : public TAttrib_
{
public:
    TAttdef_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle1_,
             const TPoint3D& P1_, const TPoint3D& AlignmentPoint_, const QString& TextString_,
             const QString& TagStr_, const QString& Promptstr_, const QString& TextStyle_, double TextHeight_,
             double XScale_, double ObliqueAngle_, int Flag70_, int Flag71_, int HorAlign_, int Flag73_,
             int Flag74_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
             TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    const QString& GetPromptstr() const { return FPromptStr; }
    void SetPromptstr(const QString& Value);
    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;

private:
    QString FPromptStr;
};
