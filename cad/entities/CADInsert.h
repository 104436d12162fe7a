#pragma once

// The block reference: draws a named block scaled, rotated and placed at its insertion point,
// optionally as a rectangular array, with the block's ByBlock entities taking the reference's
// colour and material. Hit tests and snapping go to the block's entities under its transform.

#include "CADPoint.h"

#include <memory>

class TCAD_Block;

class TInsert_ : public TPoint_
{
public:
    // Rotation_ in radians, counter-clockwise.
    TInsert_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, double Thickness_,
             const TPoint3D& p_1, const TPoint3D& ScaleFactor, double Rotation_, double Flag44_,
             double Flag45_, std::uint8_t Flag66_, std::uint8_t flag70_, std::uint8_t Flag71_,
             const QString& BlockName_, std::int16_t ColIndex, std::int32_t LayerID, std::int32_t LinetypeID,
             TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_, const QString& Entityhandle);
    ~TInsert_() override;

    // The referenced block, looked up by exact name and cached until the block table changes;
    // nullptr when no block has the name.
    TCAD_Block* Block();

    const QString& GetBlockName() const { return FBlockName; }
    void SetBlockName(const QString& Value);
    const TPoint3D& GetScale() const { return FScale; }
    void SetScale(const TPoint3D& Value);
    double GetFlag44() const { return FFlag44; }
    void SetFlag44(double Value);
    double GetFlag45() const { return FFlag45; }
    void SetFlag45(double Value);
    std::uint8_t GetFlag66() const { return FFlag66; }
    void SetFlag66(std::uint8_t Value);
    std::uint8_t GetFlag70() const { return FFlag70; }
    void SetFlag70(std::uint8_t Value);
    std::uint8_t GetFlag71() const { return FFlag71; }
    void SetFlag71(std::uint8_t Value);
    TCAD_EntityList* AttribList() const { return FAttribList.get(); }
    // The reference's own attribute list, created on first use.
    TCAD_EntityList& PrepareAttribList();
    // The offsets of the array copies in block units, columns first.
    std::vector<TPoint3D> ArrayOffsets() const;

    // Stored without comparison.
    void SetAngle(double Value) override;
    void Assign(const TPersistent& Source) override;
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;
    void NotifyChange(TObject* Sender) override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    void init_OCS_WCS_matrix(const TPoint3D& N) override;
    void Update_OCS_WCS_matrix() override;
    void CalcExtents() override;
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& ParentDrawStates) override;
    void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                  const TParentDrawStates& ParentDrawStates) override;
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool IsIntersection(const QPoint& P, int inx, const TFangContextInfo& FCI,
                        TFangResult& Fangresult) override;

private:
    // The colour index a ByLayer reference hands to its block: its layer's, 7 without a layer.
    std::int32_t LayerColIndex() const;
    Matrix Transform();

    QString FBlockName;
    TPoint3D FScale;
    TCAD_Block* FBlockPtr = nullptr;
    std::uint32_t FBlockGeneration = 0;
    double FFlag44;
    double FFlag45;
    std::uint8_t FFlag66;
    std::uint8_t FFlag70;
    std::uint8_t FFlag71;
    std::unique_ptr<TCAD_EntityList> FAttribList;
};
