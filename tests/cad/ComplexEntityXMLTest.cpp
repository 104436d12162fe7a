// The XML form of polylines, meshes, splines, hatches, faces, solids, planes, spheres, leaders and
// dimensions: written, read and written again they give the same text and the same geometry.
#include "CAD3DFace.h"
#include "CADArrows.h"
#include "CADBlocks.h"
#include "CADDimensionAligned.h"
#include "CADDimensionLinear.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADEntityTestSupport.h"
#include "CADHatch.h"
#include "CADLeader.h"
#include "CADMText.h"
#include "CADMeshes.h"
#include "CADPlane.h"
#include "CADSphere.h"
#include "CADSpline.h"
#include "CADUtilitiesXML.h"
#include "SysUtils.h"

#include <QDomDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
// Stored extents are derived: the boundary entities of a hatch compute theirs only when asked.
QString WithoutExtents(QString text)
{
    // The pattern stays within one self-closing element, as [^>]* cannot run past its end. Being
    // static, it is compiled once for all calls.
    static const QRegularExpression extents(QStringLiteral("<point3d[^>]*name=\"F(Max|Min)Extent\"[^>]*/>"));
    return text.remove(extents);
}

// Rebuilt entities take new handles.
QString WithoutEntityHandles(QString text)
{
    static const QRegularExpression handles(QStringLiteral("<str[^>]*name=\"FEntityHandle\"[^>]*/>"));
    return text.remove(handles);
}

// The XML of a dimension's block entities, without extents and the entities' handles.
QString BlockContents(TDimension_& dimension)
{
    // The entities are saved into a throwaway document just to get comparable text. The dimension
    // must already have a block.
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("root"));
    document.appendChild(root);
    dimension.Block()->EntityList().SaveToXML(root, QString());
    return WithoutEntityHandles(WithoutExtents(document.toString()));
}

// The tests fill list, call RoundTrip and then inspect read. Both lists belong to the same
// document, so source and read entities exist side by side, which matters for dimensions and their
// blocks. The text of the first save stays in text for further reading.
class ComplexEntityXML : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }

    // Writes list, reads it into read, writes that again: the texts must agree.
    void RoundTrip()
    {
        // Extents are computed on request, so this fills them before the first save.
        for (const auto& entity : list)
            entity->CalcExtents();
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("root"));
        document.appendChild(root);
        // SaveToXML puts one element for the list under root, and LoadFromXML wants that element,
        // not root itself.
        ASSERT_TRUE(list.SaveToXML(root, QStringLiteral("L")));
        text = document.toString();
        ASSERT_TRUE(read.LoadFromXML(root.firstChildElement()));
        ASSERT_EQ(read.Count(), list.Count());
        QDomDocument again;
        QDomElement againRoot = again.createElement(QStringLiteral("root"));
        again.appendChild(againRoot);
        read.SaveToXML(againRoot, QStringLiteral("L"));
        // In one document the read dimensions cannot have the blocks their sources still own.
        static const QRegularExpression blockHandles(QStringLiteral("<str[^>]*name=\"FBlockhandle\"[^>]*/>"));
        // Comparing two written forms catches fields that are lost or altered on the way through
        // the reader. What legitimately differs is cut from both sides, and std::string makes a
        // failure readable.
        EXPECT_EQ(WithoutExtents(again.toString()).remove(blockHandles).toStdString(),
                  WithoutExtents(text).remove(blockHandles).toStdString());
    }
    // Entities are read in the order they were added, so index is the position in list. The cast
    // to a reference throws when the class is not T, which makes each Read a check of the class as
    // well.
    template <class T> T& Read(int index) { return dynamic_cast<T&>(*read.GetEntity(index)); }

    // Dimension texts are measured with the fixed test glyphs.
    TCAD_Document doc{std::make_unique<MetricGlyphs>()};
    TCAD_EntityList list{&doc, eltStandard};
    TCAD_EntityList read{&doc, eltStandard};
    QString text;
};

void Square(TCAD_EntityList& path, double lo, double hi)
{
    // Corners run counter-clockwise, and the remainder leads the fourth line back to the first
    // corner: four lines, closed.
    const TPoint3D c[4] = {{lo, lo, 0}, {hi, lo, 0}, {hi, hi, 0}, {lo, hi, 0}};
    for (int k = 0; k < 4; ++k)
        path.AddLine(1, 1.0, 0, AxisZ3D, 0.0, c[k], c[(k + 1) % 4]);
}
} // namespace

TEST_F(ComplexEntityXML, EveryClassKeepsItsGeometry)
{
    // The heights rise from 0 to 3, so a lost z value shows up in every class built from these
    // vertices.
    TVertexList vertices;
    for (const TPoint3D& p : {TPoint3D{0, 0, 0}, {10, 0, 1}, {10, 10, 2}, {0, 10, 3}})
        vertices.NewItem().SetP(p);
    TPolyline_* polyline = list.AddPolyLine(1, 1.0, 0, AxisZ3D, {1, 2, 3}, 2.0, vertices, 0.25, 0.5, 1);
    TSpline_* spline = list.AddSpline(1, 1.0, 0, AxisZ3D, {1, 0, 0}, {0, 1, 0}, 0, 3);
    spline->SetFitPoints({{0, 0, 0}, {10, 0, 0}, {20, 10, 0}});
    spline->SplinePoints(); // constructs control points and knots, which are written
    spline->SetFitTolerance(0.5);
    THatch_* hatch = list.AddHatch(1, 1.0, 0, AxisZ3D, QStringLiteral("ANSI31"), 0.0, {1, 1, 0}, 0);
    // Two nested boundaries: the outer square carries PathExternal, the inner one from 4 to 6 no
    // flag, so the test can see that flags stay with their path.
    Square(hatch->NewPath(THatch_::PathExternal), 0, 10);
    Square(hatch->NewPath(0), 4, 6);
    // One family of lines one unit apart, starting half a unit up. In DashLength a positive value
    // is a dash and a negative one a gap.
    THatchpatterndata family;
    family.PatternLineBasePoint = {0, 0.5};
    family.PatternLineOffset = {0, 1};
    family.DashLength = {1, -1};
    family.NumberOfDashLengthItems = 2;
    hatch->SetSeedPoints({{5, 5, 0}});
    hatch->SetSourceBoundaries({QStringLiteral("2F")});
    hatch->SetPatternLineData({family});
    list.Add3DFace(1, 1.0, AxisZ3D, 0, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 5);
    list.AddSolid(1, 1.0, 0, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, AxisZ3D, -2.0);
    list.AddPolygon_mesh(1, 1.0, 0, AxisZ3D, {0, 0, 0}, vertices, 32, 2, 2, 0, 0, 0);
    // A polyface mesh keeps its faces in the vertex list: after the four corners comes a record
    // whose flags 71 to 74 name the corners by number, counted from 1. The last two arguments of
    // AddPolyFace_mesh, 4 and 1, give the vertices and the faces. The copy leaves the plain
    // vertices unchanged for the other entities.
    TVertexList faces = vertices;
    TZVVertex& record = faces.NewItem();
    record.SetFlag71(1);
    record.SetFlag72(2);
    record.SetFlag73(3);
    record.SetFlag74(4);
    list.AddPolyFace_mesh(1, 1.0, 0, AxisZ3D, faces, 0.0, 0.0, 64, 4, 1);
    TPlane_* plane = list.AddPlane(1, 1.0, 0, AxisZ3D, 0.0, 0.0, {5, 5, 0});
    plane->SetWidth(4);
    plane->SetStyle(TPlaneStyles{psTileTexture});
    plane->SetXTiles(3);
    list.AddSphere(0, AxisZ3D, {1, 2, 3}, 4.5);
    list.AddRoundArrow(1, 1.0, 0, AxisZ3D, 36, 0.0, 90.0, 10.0, 0.5, 1.0, 2.0, {1, 1, 0});
    list.AddArrow(1, 1.0, 0, AxisX3D, 12, 0.5, 2.0, 3.0, 10.0, {0, 1, 0});

    RoundTrip();

    // The indices from here on follow the order of the Add calls above; an entity added in between
    // shifts all that follow.
    const auto& p = Read<TPolyline_>(0);
    EXPECT_EQ(p.VirtualPoints(), polyline->VirtualPoints());
    EXPECT_EQ(p.GetStartWidth(), 0.25);
    EXPECT_EQ(p.GetP1(), (TPoint3D{1, 2, 3}));
    // Not const, since SplinePoints constructs its points when called.
    auto& s = Read<TSpline_>(1);
    EXPECT_EQ(s.ControlPoints(), spline->ControlPoints());
    EXPECT_EQ(s.KnotValue(), spline->KnotValue());
    EXPECT_EQ(s.SplinePoints(), spline->SplinePoints());
    EXPECT_EQ(s.GetP3(), (TPoint3D{1, 0, 0}));
    EXPECT_EQ(s.GetFitTolerance(), 0.5);
    const auto& h = Read<THatch_>(2);
    // Checked with ASSERT because the next line indexes into the array.
    ASSERT_EQ(h.PathListArray().size(), 2u);
    EXPECT_EQ(h.PathListArray()[0]->ListFlag, THatch_::PathExternal);
    // The pattern lines are not just compared by number: these points must agree exactly, which
    // needs boundaries, pattern data and base point to come through unchanged.
    EXPECT_EQ(h.PointListArray(), hatch->PointListArray());
    EXPECT_EQ(h.HatchEntities().Count(), hatch->HatchEntities().Count());
    EXPECT_EQ(h.PatternLineData().at(0).DashLength, family.DashLength);
    EXPECT_EQ(h.SeedPoints(), hatch->SeedPoints());
    EXPECT_EQ(h.SourceBoundaries(), hatch->SourceBoundaries());
    EXPECT_EQ(Read<T3DFace_>(3).GetFlag70(), 5);
    EXPECT_EQ(Read<TSolid_>(4).GetThickness(), -2.0);
    EXPECT_EQ(Read<TPolygon_mesh_>(5).SurfaceStrips().size(), 1u);
    // The single four-cornered face is split into two triangles.
    EXPECT_EQ(Read<TPolyface_mesh_>(6).Triangles().size(), 2u);
    EXPECT_EQ(Read<TPlane_>(7).Runs(), plane->Runs());
    EXPECT_EQ(Read<TSphere_>(8).GetRadius(), 4.5);
    EXPECT_EQ(Read<TRoundArrow_>(9).Nodes().size(), 9u);
    EXPECT_EQ(Read<TArrow_>(10).GetLengthSchaft(), 10.0);
}

TEST_F(ComplexEntityXML, PolyfaceFacesComeFromTheirRecords)
{
    TVertexList vertices;
    for (const TPoint3D& p : {TPoint3D{0, 0, 0}, {10, 0, 0}, {10, 10, 0}})
        vertices.NewItem().SetP(p);
    // Only three corners are named, so this record describes a triangle. It follows the three real
    // vertices and makes the list four entries long.
    TZVVertex& record = vertices.NewItem();
    record.SetFlag71(1);
    record.SetFlag72(2);
    record.SetFlag73(3);
    list.AddPolyFace_mesh(1, 1.0, 0, AxisZ3D, vertices, 0.0, 0.0, 64, 3, 1);
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("root"));
    document.appendChild(root);
    list.SaveToXML(root, QStringLiteral("L"));
    // The path is root, list element, entity element. QDomElement shares its node, so edits made
    // through entity change the tree under root that is loaded below.
    QDomElement entity = root.firstChildElement().firstChildElement(QStringLiteral("entity"));
    // A face list in the element is accepted and ignored.
    CADUtilitiesXML::WriteFaceListNode({TPolyFace{{9, 9, 9, 9}}}, entity);
    ASSERT_TRUE(read.LoadFromXML(root.firstChildElement()));
    // Corner 1 comes from the record; a 9 here would mean that the face list written above had
    // been used.
    EXPECT_EQ(Read<TPolyface_mesh_>(0).FaceList().at(0).nf[0], 1);
    // Counts beyond the vertices fail the load with a clear error.
    for (QDomElement child = entity.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (child.attribute(QStringLiteral("name")) == QLatin1String("FFaceCount"))
            child.setAttribute(QStringLiteral("value"), 7);
    // A separate empty list, so that a count of 0 proves the failed load left no half-read entity
    // behind.
    TCAD_EntityList broken(&doc, eltStandard);
    EXPECT_THROW(broken.LoadFromXML(root.firstChildElement()), EConvertError);
    EXPECT_EQ(broken.Count(), 0);
}

TEST_F(ComplexEntityXML, LeaderKeepsItsPathArrowAndAnnotation)
{
    TLeader_& leader = *list.AddLeader(1.0, 0, AxisZ3D);
    leader.LeaderPoints = {{0, 0, 0}, {10, 10, 0}, {20, 10, 0}};
    // LeaderPoints is assigned directly and not through a setter, so the leader is told of the
    // change by hand.
    leader.NotifyChange(&leader);
    // The fields get values that differ from one another where their types allow it, so that two
    // swapped names in the XML show up below.
    leader.SetPathType(1);
    leader.SetArrowheadOn(0);
    leader.SetHooklineOnXDir(1);
    leader.SetHasHookLine(1);
    leader.SetAnnoType(2);
    leader.SetColorForByBlock(5);
    leader.SetAnnoHeight(2.5);
    leader.SetAnnowidth(12.25);
    leader.SetXDir({1, 0, 0});
    leader.SetTextOffset({0.5, -0.25, 0});
    leader.SetOffsetToBlockInsp({1, 2, 3});
    leader.SetDimstyleObjHandle(QStringLiteral("1A"));
    leader.SetAnnotationHandle(QStringLiteral("2B"));
    RoundTrip();
    auto& back = Read<TLeader_>(0);
    EXPECT_EQ(back.GetEntityKind(), ekLeader);
    ASSERT_EQ(back.LeaderPoints.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(back.LeaderPoints[static_cast<std::size_t>(k)],
                  leader.LeaderPoints[static_cast<std::size_t>(k)]);
    EXPECT_EQ(back.GetPathType(), 1);
    EXPECT_EQ(back.GetArrowheadOn(), 0);
    EXPECT_EQ(back.GetHooklineOnXDir(), 1);
    EXPECT_EQ(back.GetHasHookLine(), 1);
    EXPECT_EQ(back.GetAnnoType(), 2);
    EXPECT_EQ(back.GetColorForByBlock(), 5);
    EXPECT_EQ(back.GetAnnoHeight(), 2.5);
    EXPECT_EQ(back.GetAnnowidth(), 12.25);
    EXPECT_EQ(back.GetXDir(), (TPoint3D{1, 0, 0}));
    EXPECT_EQ(back.GetTextOffset(), (TPoint3D{0.5, -0.25, 0}));
    EXPECT_EQ(back.GetOffsetToBlockInsp(), (TPoint3D{1, 2, 3}));
    EXPECT_EQ(back.GetDimstyleObjHandle(), QStringLiteral("1A"));
    EXPECT_EQ(back.GetAnnotationHandle(), QStringLiteral("2B"));
    // The curve is derived again from the points read.
    EXPECT_TRUE(back.GetSplineOptions().Contains(soPointsDirty));
    const TPointList& curve = back.GetSplinePoints();
    EXPECT_EQ(curve, leader.GetSplinePoints());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(back.GetLeaderPoint(k), leader.GetLeaderPoint(k));
}

TEST_F(ComplexEntityXML, DimensionsKeepTheirKindFieldsAndRebuildTheirOwnBlock)
{
    // The measured points are 50 apart (30, 40, 50), so the <> in the text becomes 50. The line
    // point lies 10 off that stretch, at a right angle from its second point.
    TDimensionAligned_* aligned = list.AddDimensionAligned({22, 46, 0}, {0, 0, 0}, {30, 40, 0});
    aligned->SetText(QStringLiteral("L = <>"));
    aligned->SetStyleHandle(doc.Globals->GetDimstyle().GetDimStyle_Handle());
    aligned->SetTextAngle(0.5);
    TDimensionLinear_* linear = list.AddDimensionLinear({40, 10, 0}, {0, 0, 0}, {40, 0, 0});
    linear->SetAngleLines(0.25);
    linear->SetDimensionType(128);
    linear->SetTextMidPoint({5, 30, 0});
    linear->SetCloneInsertionPoint({1, 1, 0});
    // Built only after all fields are set, because the block is drawn from them and is compared
    // with the rebuilt one later.
    aligned->BuildDimensionBlock();
    linear->BuildDimensionBlock();
    RoundTrip();
    // Both kinds share the kind number; the line angle tells the linear one.
    auto& alignedBack = Read<TDimensionAligned_>(0);
    // Read would also accept a class derived from TDimensionAligned_, so this rules out that the
    // reader made a linear one.
    EXPECT_EQ(dynamic_cast<TDimensionLinear_*>(&alignedBack), nullptr);
    auto& linearBack = Read<TDimensionLinear_>(1);
    const std::pair<TDimension_*, TDimension_*> pairs[] = {{aligned, &alignedBack}, {linear, &linearBack}};
    for (const auto& [source, back] : pairs) {
        EXPECT_EQ(back->GetEntityKind(), ekDimension);
        EXPECT_EQ(back->GetLineDefPoint(), source->GetLineDefPoint());
        EXPECT_EQ(back->GetP2(), source->GetP2());
        EXPECT_EQ(back->GetP3(), source->GetP3());
        EXPECT_EQ(back->GetTextMidPoint(), source->GetTextMidPoint());
        EXPECT_EQ(back->GetCloneInsertionPoint(), source->GetCloneInsertionPoint());
        EXPECT_EQ(back->GetTextAngle(), source->GetTextAngle());
        EXPECT_EQ(back->GetText(), source->GetText());
        EXPECT_EQ(back->GetStyleHandle(), source->GetStyleHandle());
        EXPECT_EQ(back->GetDimensionType(), source->GetDimensionType());
        // A block of its own, empty until the rebuild the dirty flag asks for.
        ASSERT_NE(back->Block(), nullptr);
        // Both dimensions live in one document and the source still holds its block, so the read
        // one has to get a new block with a new handle.
        EXPECT_NE(back->Block(), source->Block());
        EXPECT_NE(back->GetBlockHandle(), source->GetBlockHandle());
        // The order matters: dirty and empty are checked first, as BuildDimensionBlock fills the
        // block and clears the flag.
        EXPECT_TRUE(back->IsDirty());
        EXPECT_EQ(back->Block()->EntityList().Count(), 0);
        back->BuildDimensionBlock();
        EXPECT_FALSE(back->IsDirty());
        // The same contents: text, points, lines and arrowheads.
        EXPECT_EQ(back->Block()->EntityList().Count(), source->Block()->EntityList().Count());
        // Handles and extents are taken out by BlockContents, so this compares what is drawn.
        EXPECT_EQ(BlockContents(*back).toStdString(), BlockContents(*source).toStdString());
        EXPECT_EQ(back->GetActualMeasurement(), source->GetActualMeasurement());
    }
    EXPECT_EQ(linearBack.GetAngleLines(), 0.25);
    // The text is the first entity of the block.
    EXPECT_EQ(dynamic_cast<TMText_&>(*alignedBack.Block()->EntityList().GetEntity(0)).GetTextStr(),
              QStringLiteral("L = 50"));
    // Read once more, the same text makes yet other blocks: none is ever shared.
    QDomDocument document;
    // The text saved by RoundTrip is parsed afresh, and its document element is the root under
    // which the list was saved.
    ASSERT_TRUE(document.setContent(text));
    TCAD_EntityList third{&doc, eltStandard};
    ASSERT_TRUE(third.LoadFromXML(document.documentElement().firstChildElement()));
    ASSERT_EQ(third.Count(), 2);
    for (int k = 0; k < 2; ++k) {
        auto& again = dynamic_cast<TDimension_&>(*third.GetEntity(k));
        EXPECT_NE(again.Block(), dynamic_cast<TDimension_&>(*read.GetEntity(k)).Block());
        EXPECT_NE(again.Block(), dynamic_cast<TDimension_&>(*list.GetEntity(k)).Block());
    }
}

namespace {
// A drawing and its block table written together, as a document keeps them.
struct TStoredDrawing
{
    // Each drawing has a document of its own, unlike the fixture above, so stored block handles
    // are free when another TStoredDrawing reads them.
    TCAD_Document doc{std::make_unique<MetricGlyphs>()};
    TCAD_EntityList model{&doc, eltStandard};

    TStoredDrawing() { doc.New(true); }

    QString Save()
    {
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("drawing"));
        document.appendChild(root);
        // Model and block table go under one root, so the handles a dimension stores can be
        // matched with the table on reading.
        EXPECT_TRUE(model.SaveToXML(root, QStringLiteral("Model")));
        EXPECT_TRUE(doc.Blockliste->SaveToXML(root, QStringLiteral("Blocks")));
        return WithoutExtents(document.toString());
    }

    // Reads the drawing and the table in the given order, then builds every dimension.
    void Load(const QString& text, bool modelFirst)
    {
        QDomDocument document;
        ASSERT_TRUE(document.setContent(text));
        // Both elements are found by tag name, so their order in the text does not matter and
        // modelFirst alone decides which is read first.
        const QDomElement modelNode =
            document.documentElement().firstChildElement(QStringLiteral("entitylist"));
        const QDomElement blocksNode =
            document.documentElement().firstChildElement(QStringLiteral("blocklist"));
        if (modelFirst) {
            ASSERT_TRUE(model.LoadFromXML(modelNode));
        }
        ASSERT_TRUE(doc.Blockliste->LoadFromXML(blocksNode));
        if (!modelFirst) {
            ASSERT_TRUE(model.LoadFromXML(modelNode));
        }
        // Only now, with both parts read, can a dimension work on its final block; building
        // between the two loads would make the result depend on their order.
        for (const auto& entity : model)
            if (auto* dimension = dynamic_cast<TDimension_*>(entity.get()))
                dimension->BuildDimensionBlock();
    }

    TDimension_& Dimension(int index) { return dynamic_cast<TDimension_&>(*model.GetEntity(index)); }

    QStringList BlockNames() const
    {
        QStringList names;
        for (int i = 0; i < doc.Blockliste->Count(); ++i)
            names << doc.Blockliste->GetItem(i)->GetBlockName();
        // The order in the table may depend on which part was read first, so names are compared
        // sorted.
        names.sort();
        return names;
    }
};

// Two dimensions whose blocks are D2 and D3 (the first one made was deleted), beside a block of
// the user's.
void FillDrawing(TStoredDrawing& drawing)
{
    TCAD_Block* frame = drawing.doc.Blockliste->NewItem();
    frame->SetBlockName(QStringLiteral("Frame"));
    frame->SetHandle(QStringLiteral("F1"));
    Square(frame->EntityList(), 0, 10);
    // Takes the name D1. It is removed only after the other two exist, so they keep D2 and D3, and
    // the stored names no longer match the names that counting from 1 would give on reading.
    TDimensionAligned_* gone = drawing.model.AddDimensionAligned({0, 0, 0}, {5, 0, 0}, {5, 5, 0});
    TDimensionAligned_* aligned = drawing.model.AddDimensionAligned({22, 46, 0}, {0, 0, 0}, {30, 40, 0});
    TDimensionLinear_* linear = drawing.model.AddDimensionLinear({40, 10, 0}, {0, 0, 0}, {40, 0, 0});
    drawing.model.RemoveEntity(gone, true);
    aligned->BuildDimensionBlock();
    linear->BuildDimensionBlock();
}
} // namespace

TEST(StoredDrawing, DimensionsFindTheirBlocksWhicheverIsReadFirst)
{
    TStoredDrawing source;
    FillDrawing(source);
    const QStringList names{QStringLiteral("D2"), QStringLiteral("D3"), QStringLiteral("Frame")};
    // Settles the starting point: an unexpected name in the source would make the comparisons
    // below meaningless.
    ASSERT_EQ(source.BlockNames(), names);
    const QString text = source.Save();
    for (const bool modelFirst : {true, false}) {
        SCOPED_TRACE(modelFirst ? "drawing first" : "block table first");
        TStoredDrawing back;
        back.Load(text, modelFirst);
        // No block twice, none left over, each dimension in the block of its stored name.
        EXPECT_EQ(back.BlockNames(), names);
        ASSERT_EQ(back.model.Count(), 2);
        for (int k = 0; k < 2; ++k) {
            TDimension_& original = source.Dimension(k);
            TDimension_& dimension = back.Dimension(k);
            ASSERT_NE(dimension.Block(), nullptr);
            // Here the handle must be the stored one, while in
            // DimensionsKeepTheirKindFieldsAndRebuildTheirOwnBlock it must differ, because there
            // the source's block is in the same document.
            EXPECT_EQ(dimension.GetBlockHandle(), original.GetBlockHandle());
            EXPECT_EQ(dimension.Block()->GetBlockName(), original.Block()->GetBlockName());
            EXPECT_EQ(BlockContents(dimension).toStdString(), BlockContents(original).toStdString());
        }
        // The four lines of the square: a block that belongs to no dimension comes through with
        // its contents.
        EXPECT_EQ(back.doc.Blockliste->GetBlockByName(QStringLiteral("Frame"))->EntityList().Count(), 4);
        // Written and read again, the drawing stays as it is.
        const QString again = back.Save();
        // Compared with the first text, not just with the reloaded drawing, so slow drift over
        // several generations is caught by the third one as well.
        EXPECT_EQ(WithoutEntityHandles(again).toStdString(), WithoutEntityHandles(text).toStdString());
        TStoredDrawing third;
        third.Load(again, modelFirst);
        EXPECT_EQ(third.BlockNames(), names);
        EXPECT_EQ(WithoutEntityHandles(third.Save()).toStdString(), WithoutEntityHandles(text).toStdString());
    }
}

TEST(StoredDrawing, DrawingsWithoutBlockHandlesStillGiveEveryDimensionItsOwnBlock)
{
    TStoredDrawing source;
    FillDrawing(source);
    static const QRegularExpression handle(QStringLiteral("<str[^>]*name=\"FBlockhandle\"[^>]*/>"));
    // With the handles cut out, a dimension has no stored reference to its block, whichever part
    // is read first.
    const QString text = source.Save().remove(handle);
    // Makes sure the pattern really matched; otherwise the test would run on a drawing that still
    // has its handles.
    ASSERT_FALSE(text.contains(QStringLiteral("FBlockhandle")));
    for (const bool modelFirst : {true, false}) {
        SCOPED_TRACE(modelFirst ? "drawing first" : "block table first");
        TStoredDrawing back;
        back.Load(text, modelFirst);
        ASSERT_EQ(back.model.Count(), 2);
        TCAD_Block* first = back.Dimension(0).Block();
        TCAD_Block* second = back.Dimension(1).Block();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        // The blocks may be other ones than in the source, but what they draw must be the same.
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(BlockContents(back.Dimension(k)).toStdString(),
                      BlockContents(source.Dimension(k)).toStdString());
        EXPECT_NE(back.doc.Blockliste->GetBlockByName(QStringLiteral("Frame")), nullptr);
        // Written once with the handles, the next round trip keeps the table as it is.
        const QStringList names = back.BlockNames();
        const QString again = back.Save();
        TStoredDrawing third;
        third.Load(again, modelFirst);
        EXPECT_EQ(third.BlockNames(), names);
        EXPECT_EQ(WithoutEntityHandles(third.Save()).toStdString(),
                  WithoutEntityHandles(again).toStdString());
    }
}
