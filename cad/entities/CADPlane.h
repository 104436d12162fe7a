#pragma once

// A textured rectangle in the plane of its extrusion, centred on P1: one quad, or a grid of tiles
// whose texture coordinates repeat the span of one tile.

#include "CADPoint.h"

#include <QRect>

#include <vector>

enum TPlaneStyle : std::uint8_t
{
    psSingleQuad,
    psTileTexture,
};
using TPlaneStyles = TSmallSet<TPlaneStyle>;

// One vertex of the plane as drawn: texture coordinates and position in the plane.
struct TPlaneVertex
{
    double s = 0.0;
    double t = 0.0;
    double x = 0.0;
    double y = 0.0;

    constexpr bool operator==(const TPlaneVertex&) const = default;
};

class TPlane_ : public TPoint_
{
public:
    TPlane_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_, double Angle_,
            const TPoint3D& p, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
            TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);

    float GetWidth() const { return FWidth; }
    void SetWidth(float Value);
    float GetHeight() const { return FHeight; }
    void SetHeight(float Value);
    float GetXOffset() const { return FXOffset; }
    void SetXOffset(float Value);
    float GetYOffset() const { return FYOffset; }
    void SetYOffset(float Value);
    // The texture span of one tile, at most 1.
    float GetXScope() const { return FXScope; }
    void SetXScope(float Value);
    float GetYScope() const { return FYScope; }
    void SetYScope(float Value);
    std::uint32_t GetXTiles() const { return FXTiles; }
    void SetXTiles(std::uint32_t Value);
    std::uint32_t GetYTiles() const { return FYTiles; }
    void SetYTiles(std::uint32_t Value);
    TPlaneStyles GetStyle() const { return FStyle; }
    void SetStyle(TPlaneStyles Value);
    bool NoZWrite = false;

    // What BuildList draws: one quad of four vertices, or one triangle strip per row of tiles.
    std::vector<std::vector<TPlaneVertex>> Runs() const;
    // The plane's rectangle on the screen of the context's buffer; empty without one.
    QRect ScreenRect(const TRenderContextInfo& RCI);

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void CalcExtents() override;
    void Assign(const TPersistent& Source) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;

private:
    // The corners (−w, h), (w, h), (w, −h), (−w, −h) at z 0.
    std::array<TPoint3D, 4> Corners() const;
    template <class T> void Store(T& Field, T Value);

    float FWidth = 0.0f;
    float FHeight = 0.0f;
    float FXOffset = 0.0f;
    float FYOffset = 0.0f;
    float FXScope = 0.1f;
    float FYScope = 0.1f;
    std::uint32_t FXTiles = 1;
    std::uint32_t FYTiles = 1;
    TPlaneStyles FStyle{psSingleQuad, psTileTexture};
};
