#pragma once

// The hatch: an area bounded by one or more paths (entity lists of lines, arcs, ellipses,
// lightweight polylines and splines), filled solidly or with families of parallel dashed lines.
// The paths become one polygon each and the pattern becomes ordinary points and lines in a private
// list, both rebuilt on every change. P1 is the origin: paths and pattern are relative to it in
// the plane of the extrusion.

#include "CADEntityList.h"
#include "CADPoint.h"

#include <QStringList>

#include <memory>
#include <vector>

using TCAD_EntityListArray = std::vector<std::unique_ptr<TCAD_EntityList>>;
using THatchPatternDataArray = std::vector<THatchpatterndata>;

class THatch_ : public TPoint_
{
public:
    // Path types of a path list's ListFlag.
    static constexpr std::int32_t PathExternal = 1;
    static constexpr std::int32_t PathOutermost = 16;
    // Hatch styles (Flag75).
    static constexpr std::uint8_t StyleNormal = 0;
    static constexpr std::uint8_t StyleOuter = 1;
    static constexpr std::uint8_t StyleIgnore = 2;
    // Arcs and ellipses of a path run counter-clockwise with this ZVFlag bit, else clockwise.
    static constexpr std::int32_t EdgeCounterClockwise = 128;
    // A family needing more lines than this is left out.
    static constexpr double MaxPatternLines = 100000.0;
    // Dash elements laid out on one inside segment at most.
    static constexpr int MaxDashElements = 1000;

    // SolidFill_ 1 fills solidly.
    THatch_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex_,
            std::int32_t LayerID_, std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_,
            const QString& NameStr_, double Angle_, const TPoint3D& P1_, std::uint8_t SolidFill_,
            std::uint8_t EntityKind_, const QString& Entityhandle);
    ~THatch_() override;

    const TCAD_EntityListArray& PathListArray() const { return FPathlistarray; }
    void SetPathListArray(TCAD_EntityListArray Value);
    // An empty path of the type appended; the caller fills it and notifies.
    TCAD_EntityList& NewPath(std::int32_t ListFlag);
    const QString& GetName() const { return FName; }
    void SetName(const QString& Value);
    double GetFlag41() const { return FFlag41; }
    void SetFlag41(double Value);
    double GetFlag47() const { return FFlag47; }
    void SetFlag47(double Value);
    double GetFlag52() const { return FFlag52; }
    void SetFlag52(double Value);
    bool GetSolidFill() const { return FSolidFill; }
    void SetSolidFill(bool Value);
    bool GetFlag71() const { return FFlag71; }
    void SetFlag71(bool Value);
    std::uint8_t GetFlag75() const { return FFlag75; }
    void SetFlag75(std::uint8_t Value);
    std::uint8_t GetFlag76() const { return FFlag76; }
    void SetFlag76(std::uint8_t Value);
    std::uint8_t GetFlag77() const { return FFlag77; }
    void SetFlag77(std::uint8_t Value);
    std::uint8_t GetFlag78() const { return FFlag78; }
    void SetFlag78(std::uint8_t Value);
    const TPointList& SeedPoints() const { return FSeedPoints; }
    void SetSeedPoints(const TPointList& Value);
    const THatchPatternDataArray& PatternLineData() const { return FPatternLineData; }
    void SetPatternLineData(const THatchPatternDataArray& Value);
    const QStringList& SourceBoundaries() const { return FSourceBoundaries; }
    void SetSourceBoundaries(const QStringList& Value);

    // One polygon per path, in the hatch's local coordinates.
    const std::vector<TPointList>& PointListArray() const { return FPointListarray; }
    // The generated pattern points and lines.
    const TCAD_EntityList& HatchEntities() const { return *FHatchentities; }
    void CalcPointListArray();
    void CalcPatternEntities();

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void NotifyChange(TObject* Sender) override;
    void CalcExtents() override;
    void Assign(const TPersistent& Source) override;
    // No snap point: the hatch only becomes a candidate.
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    bool IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI,
                        TFangResult& Fangresult) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;

private:
    // The paths joined into one polygon for the inside tests of the pattern.
    TPointList RangePolygon() const;
    void PatternFamily(const THatchpatterndata& Family, const TPointList& Range);
    void AddDashes(const THatchpatterndata& Family, const TPoint3D& S, const TPoint3D& u, double L,
                   const TPoint3D& U, const TPoint3D& V);
    void TessellateFill();
    // The context of the boundary entities: the hatch's matrix in front of the caller's.
    TFangContextInfo PathContext(const TFangContextInfo& FCI, std::optional<Matrix>& Holder);

    TCAD_EntityListArray FPathlistarray;
    QString FName;
    std::vector<TPointList> FPointListarray;
    double FFlag41 = 0.0;
    double FFlag47 = 0.0;
    double FFlag52 = 0.0;
    bool FSolidFill = false;
    bool FFlag71 = false;
    std::uint8_t FFlag75 = 0;
    std::uint8_t FFlag76 = 0;
    std::uint8_t FFlag77 = 0;
    std::uint8_t FFlag78 = 0;
    TPointList FSeedPoints;
    THatchPatternDataArray FPatternLineData;
    QStringList FSourceBoundaries;
    std::unique_ptr<TCAD_EntityList> FHatchentities;
};
