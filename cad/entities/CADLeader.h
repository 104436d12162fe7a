#pragma once

// The leader: a path of points from an arrowhead at the first point to an annotation at the last,
// straight or as a smooth cubic, with an arrowhead from the leader's dimension style and a final
// horizontal line towards the annotation, which is a separate entity named by handle.

#include "CADEntity.h"
#include "CADPointLists.h"

class TCAD_DimStyle;

class TLeader_ : public TCAD_Entity
{
public:
    TLeader_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
             std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
             std::uint8_t EntityKind_, const QString& Entityhandle);

    // L[0] at the arrowhead .. L[n] at the annotation. Filled directly; the caller calls
    // NotifyChange afterwards. Fewer than two points draw, pick and snap nothing.
    TPointList LeaderPoints;

    // The setters store a changed value, then NotifyChange and NotifyEntityDataChange.
    std::uint8_t GetPathType() const { return FPathType; }
    void SetPathType(std::uint8_t Value);
    std::uint8_t GetArrowheadOn() const { return FArrowheadon; }
    void SetArrowheadOn(std::uint8_t Value);
    std::uint8_t GetHooklineOnXDir() const { return FHooklineonxdir; }
    void SetHooklineOnXDir(std::uint8_t Value);
    std::uint8_t GetHasHookLine() const { return Fhashookline; }
    void SetHasHookLine(std::uint8_t Value);
    std::int16_t GetAnnoType() const { return Fannotype; }
    void SetAnnoType(std::int16_t Value);
    std::int16_t GetColorForByBlock() const { return FColorForByBlock; }
    void SetColorForByBlock(std::int16_t Value);
    TSplineOptions GetSplineOptions() const { return FSplineOptions; }
    void SetSplineOptions(TSplineOptions Value);
    double GetAnnoHeight() const { return FAnnoheight; }
    void SetAnnoHeight(double Value);
    double GetAnnowidth() const { return FAnnowidth; }
    void SetAnnowidth(double Value);
    const QString& GetDimstyleObjHandle() const { return FDimstyleObjHandle; }
    void SetDimstyleObjHandle(const QString& Value);
    // "00" means no annotation; any other value, the empty one too, counts as one.
    const QString& GetAnnotationHandle() const { return FAnnotationhandle; }
    void SetAnnotationHandle(const QString& Value);
    const TPoint3D& GetXDir() const { return FXdir; }
    void SetXDir(const TPoint3D& Value);
    const TPoint3D& GetTextOffset() const { return FTextOffset; }
    void SetTextOffset(const TPoint3D& Value);
    const TPoint3D& GetOffsetToBlockInsp() const { return FOffsetToBlockInsPt; }
    void SetOffsetToBlockInsp(const TPoint3D& Value);
    const TPointList4D& ControlPoints() const { return FControlPoints; }
    const TDoubleArray& KnotValues() const { return FKnotValue; }

    // The leader point as drawn: the start shortened for an arrow that needs it, the end moved to
    // the hook point. Past the end the last point; the origin for a leader without points.
    TPoint3D GetLeaderPoint(int i) const;
    // The last segment lies within 15 degrees of the horizontal (in the OCS of the extrusion).
    bool LastSegmentHorizontal() const;
    bool HasAnnotation() const { return FAnnotationhandle != QLatin1String("00"); }
    // Arrow size for drawing (with DIMSCALE), for shortening the start (without), and the gap.
    double ArrowSize() const;
    double ArrowAdjust() const;
    double Gap() const;

    // The spline path: knots, control points and the cached curve.
    void calcKnots();
    void calcDeBoor(int s);
    const TPointList& GetSplinePoints();

    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void NotifyChange(TObject* Sender) override;
    void CalcExtents() override;
    void Assign(const TPersistent& Source) override;
    // End points (bit 1): every leader point.
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;

private:
    const TCAD_DimStyle* OwnStyle() const;
    const TCAD_DimStyle* DefaultStyle() const;
    // The direction of the final line.
    TPoint3D FinalDirection() const;
    bool ArrowBlockShortens(const TCAD_DimStyle& Style) const;
    void RenderArrowhead(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates, double A);
    void RenderArrowBlock(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates,
                          const TCAD_DimStyle& Style, double A);
    template <class T> void SetField(T& Field, const T& Value);
    void SetPointField(TPoint3D& Field, const TPoint3D& Value);

    std::uint8_t FPathType = 0;
    std::uint8_t FArrowheadon = 1;
    std::uint8_t FHooklineonxdir = 0;
    std::uint8_t Fhashookline = 0;
    std::int16_t Fannotype = 0;
    std::int16_t FColorForByBlock = 0;
    double FAnnoheight = 0.0;
    TPoint3D FTextOffset;
    TPoint3D FOffsetToBlockInsPt;
    double FAnnowidth = 0.0;
    TPoint3D FXdir;
    QString FDimstyleObjHandle;
    QString FAnnotationhandle;
    TPointList FSplinePoints;
    TPointList4D FControlPoints;
    TDoubleArray FKnotValue;
    TSplineOptions FSplineOptions{soPointsDirty};
};
