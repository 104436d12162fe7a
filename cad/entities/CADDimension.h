#pragma once

// The base of the dimension entities. A dimension draws nothing of its own: it owns a block "D<n>"
// of the document and, whenever it is marked dirty, regenerates that block from its definition
// points and its dimension style (the measured text, definition points, extension lines,
// arrowheads, the pieces of the dimension line and a text frame). Drawing, extents, picking and
// lighting pass on to the block's entities.

#include "CADDimensionLines.h"
#include "CADEntity.h"
#include "CADPointLists.h"

#include <functional>

class TCAD_Block;
class TCAD_BlockList;
class TCAD_DimStyle;
class TMText_;

class TDimension_ : public TCAD_Entity
{
public:
    // Makes the dimension's own empty block in the document's block table; born dirty.
    TDimension_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& Extr, std::int16_t ColIndex,
                std::int32_t LayerID, std::int32_t LinetypeID, TCAD_EntityList* ParentEntityList_,
                std::uint8_t EntityKind_, const QString& Entityhandle);
    // Takes the block out of the table and frees it.
    ~TDimension_() override;

    // The setters store a changed value, notify and mark the dimension dirty, so that its block
    // never shows stale geometry.
    const TPoint3D& GetLineDefPoint() const { return Flinedefpt; }
    void SetLineDefPoint(const TPoint3D& Value);
    const TPoint3D& GetTextMidPoint() const { return Ftextmidpt; }
    void SetTextMidPoint(const TPoint3D& Value);
    double GetTextAngle() const { return FTextAngle; }
    void SetTextAngle(double Value);
    const QString& GetText() const { return FText; }
    void SetText(const QString& Value);
    std::int16_t GetDimensionType() const { return FDimensionType; }
    void SetDimensionType(std::int16_t Value);
    const TPoint3D& GetP2() const { return Fp2; }
    void SetP2(const TPoint3D& Value);
    const TPoint3D& GetP3() const { return Fp3; }
    void SetP3(const TPoint3D& Value);
    const TPoint3D& GetCloneInsertionPoint() const { return Fcloneinspt; }
    void SetCloneInsertionPoint(const TPoint3D& Value);
    // Plain fields without notification; another style marks the dimension dirty.
    const QString& GetBlockHandle() const { return FBlockhandle; }
    void SetBlockHandle(const QString& Value) { FBlockhandle = Value; }
    const QString& GetStyleHandle() const { return FStylehandle; }
    void SetStyleHandle(const QString& Value);
    // The frame around the text, F0 .. F3, from the last rebuild.
    const TPoint3DList& TextFramePoints() const { return FTextFramePoints; }
    bool HasExtendedData() const { return false; }
    double GetActualMeasurement() const { return ActualMeasurement(); }

    // The creators' direct start: no notification.
    void InitDefinitionPoints(const TPoint3D& LineDefPoint_, const TPoint3D& P2_, const TPoint3D& P3_);

    TDimensionOptions DimOptions{doDimensionDirty};
    void MarkDirty() { DimOptions.Include(doDimensionDirty); }
    bool IsDirty() const { return DimOptions.Contains(doDimensionDirty); }

    // A dimension or a leader refers to the dimension style by this handle (exact comparison).
    static bool RefersToDimStyle(const TCAD_Entity& Entity, const QString& StyleHandle);

    // The owned block; when the table changed and it is no longer there, the block of BlockHandle
    // no other dimension owns (one the table read from a file); nullptr, and dirty, when there is
    // none: the next rebuild makes a new one.
    TCAD_Block* Block();
    // The style named by StyleHandle, else the document's default; nullptr without a document.
    const TCAD_DimStyle* GetDimStyle() const;

    void DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren,
                  const TParentDrawStates& ParentDrawStates) override;
    void NotifyChange(TObject* Sender) override;
    void EnableLightning(bool Value) override;
    void CalcExtents() override;
    // A dimension is never inside a window that must hold it whole.
    bool IsInsideRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    bool Is_Point_Inside_Object3D(const QPoint& P, const TFangContextInfo& FCI) override;
    bool IsTouchRect3D(const QPoint& P1, const QPoint& P2, const TFangContextInfo& FCI) override;
    // Dimension points (bit 64): LineDefPoint, TextMidPoint, P2, P3.
    void ClosestVertex(const QPoint& P, const TFangContextInfo& FCI, TFangResult& Fangresult) override;
    // The definition data of another dimension; this one keeps its own block.
    void Assign(const TPersistent& Source) override;
    void Move_(const TPoint3D& Relativ_dPoint) override;
    // The definition data and the block's handle. The block's contents are rebuilt at the next
    // drawing; the stored handle ties the dimension to its block in the table whichever of the
    // two is read first.
    void SaveFieldsToXML(QDomElement& aEntityNode) const override;
    void LoadFieldFromXML(const QString& aName, const QDomElement& aNode) override;
    void XMLLoaded() override;

    // The measured value as shown: rounded, formatted with the locale's separator, with the
    // style's prefix and suffix, alternate units and the user text around it.
    QString FormatMeasurement(const TCAD_DimStyle& Style, double Value) const;
    static double GetTextHeight(TMText_& Text);
    // 1.25 times the width of the first line.
    static double GetTextWidth(TMText_& Text);
    // False for the arrow blocks that take no room ("_NONE", ticks, small marks).
    bool ArrowNeedsSpace(const QString& BlockHandle) const;
    TDimArrowSpace GetArrowSpace(const TCAD_DimStyle& Style) const;

    // Clears and refills the block; nothing without a block.
    virtual void BuildDimensionBlock() = 0;
    virtual double ActualMeasurement() const = 0;
    virtual TPoint3D GetDimLineDirection() const = 0;
    // The end of the dimension line on the side of P2 (D1); LineDefPoint is the other (D2).
    virtual TPoint3D FirstLineEnd() const = 0;
    virtual TPoint3D GetTextDirection(const TCAD_DimStyle& Style) const = 0;
    virtual TDimFit CalcFit(const TCAD_DimStyle& Style, bool& TextBreaksLine, double TextWidth,
                            double Space) const = 0;
    virtual double GetTextOffsetAlong(const TCAD_DimStyle& Style, bool& TextBreaksLine, double TextWidth,
                                      const TDimArrowSpace& ArrowSpace, const TDimFit& Fit) const = 0;
    virtual double GetTextOffsetAcross(const TCAD_DimStyle& Style, bool& TextBreaksLine,
                                       const TDimArrowSpace& ArrowSpace, const TDimFit& Fit) const = 0;
    virtual std::vector<TDimLinePiece> DimensionLinePieces(const TCAD_DimStyle& Style,
                                                           const TDimLineInput& In) const = 0;

    // The direction of the extension lines, from the measured point towards the dimension line.
    TPoint3D GetExtLineDirection() const;
    TDimTextOffsets GetTextOffsets(const TCAD_DimStyle& Style, bool& TextBreaksLine, double TextWidth,
                                   const TDimArrowSpace& ArrowSpace, const TDimFit& Fit) const;
    // The four corners around a text of the width, turned with the text direction, at the origin.
    void BuildTextFrame(const TCAD_DimStyle& Style, double TextWidth);
    // The extent of the frame along the dimension line.
    double GetTextFrameLength() const;
    // What the line layout reads of the dimension after the text has been placed.
    TDimLineInput LineInput(const TDimTextOffsets& TextOffsets, double TextWidth, bool TextBreaksLine,
                            const TDimArrowSpace& ArrowSpace, const TDimFit& Fit) const;

    // The block's contents, in the order the rebuild adds them.
    void AddDefinitionPoints(const TCAD_DimStyle& Style);
    void AddExtensionLines(const TCAD_DimStyle& Style);
    void AddArrowheads(const TCAD_DimStyle& Style, bool ArrowsOutside);
    void BuildDimensionLines(const TCAD_DimStyle& Style, const TDimTextOffsets& TextOffsets, double TextWidth,
                             bool TextBreaksLine, const TDimArrowSpace& ArrowSpace, const TDimFit& Fit);
    void AddTextFrame(const TCAD_DimStyle& Style);
    // All of the above after the text, in that order.
    void AddBlockContents(const TCAD_DimStyle& Style, const TDimTextOffsets& TextOffsets, double TextWidth,
                          bool TextBreaksLine, const TDimArrowSpace& ArrowSpace, const TDimFit& Fit);

    // The four corners of a filled arrowhead at the end E (tip twice, then the two base corners).
    static std::array<TPoint3D, 4> FilledArrowheadCorners(const TPoint3D& E, const TPoint3D& u,
                                                          const TPoint3D& n, double s, bool AtFirstEnd,
                                                          bool ArrowsOutside);

protected:
    // The fit table of both kinds; the linear kind counts DIMTAD 2 as text above as well and
    // differs in three rows.
    TDimFit FitTable(const TCAD_DimStyle& Style, bool& TextBreaksLine, double TextWidth, double Space,
                     bool Linear) const;
    // The z scale of arrow-block inserts of the kind.
    virtual double ArrowInsertZScale(double s) const { return s; }
    // A new multi-line text in the block, coloured and lit as the dimension's text.
    TMText_* AddDimensionText(const QString& TextString, const TPoint3D& Direction,
                              const TCAD_DimStyle& Style);
    // Colour, layer and lighting of an entity the rebuild added.
    void Adopt(TCAD_Entity* Entity, std::int16_t ColIndex) const;
    // Empties the block and the frame; the start of every rebuild.
    void ClearBlock();
    void MoveTextFrame(const TPoint3D& Offset);
    void SetTextMidPointField(const TPoint3D& Value) { Ftextmidpt = Value; }
    // Runs the body inside the block's write bracket; the dirty flag goes even when it fails.
    void Rebuild(const std::function<void()>& Body);

private:
    TCAD_EntityList* BlockList();
    // A new empty block of the table under its next free "D" name, owned by this dimension.
    void MakeOwnBlock(TCAD_BlockList& Blocks);
    // The block is in the table and still this dimension's.
    bool HoldsOwnBlock(const TCAD_BlockList& Blocks) const;
    // The first block of the handle (case ignored) that no other dimension owns, now owned by this.
    TCAD_Block* ClaimBlock(TCAD_BlockList& Blocks, const QString& Handle);
    // The handle read from a file: take over the block of a table read before, else bear the name
    // for a table read after.
    void TakeStoredBlockHandle(const QString& Handle);
    // The block colour: the layer's for ByLayer (7 without the layer), 7 for ByBlock.
    std::int16_t BlockColour() const;
    void SetPoint(TPoint3D& Field, const TPoint3D& Value);
    void AddArrowhead(const TCAD_DimStyle& Style, const QString& BlockHandle, const TPoint3D& E,
                      bool AtFirstEnd, bool ArrowsOutside);
    // The filled triangle of the built-in arrowhead.
    void AddFilledArrowhead(const std::array<TPoint3D, 4>& Corners, std::int16_t ColIndex);

    TCAD_Block* FBlockPtr = nullptr;
    std::uint32_t FBlockGeneration = 0;
    TPoint3D Flinedefpt;
    TPoint3D Ftextmidpt;
    double FTextAngle = 0.0;
    QString FText;
    QString FBlockhandle;
    QString FStylehandle;
    std::int16_t FDimensionType = 0;
    TPoint3DList FTextFramePoints;
    TPoint3D Fcloneinspt;
    TPoint3D Fp2;
    TPoint3D Fp3;
};
