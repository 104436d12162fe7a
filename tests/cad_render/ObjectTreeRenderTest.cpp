// The object tree drawn by its document: selection styles, hidden subtrees and dash caches.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADLine.h"
#include "GLTbxBaseRootClass.h"
#include "GLTestViewer.h"

#include <gtest/gtest.h>

namespace {
// A viewer whose root node hands each frame to the document.
class DocumentViewer
{
public:
    // The handler keeps a reference to the document, which must therefore outlive the frames drawn
    // here.
    explicit DocumentViewer(TCAD_Document& doc)
    {
        view.LookDownOrthogonal();
        TGLTbxBaseRootClass* root = view.Scene.Objects().AddNewChild<TGLTbxBaseRootClass>();
        root->OnRender = [&doc](TRenderContextInfo& rci, bool self, bool children) {
            doc.Render(rci, self, children);
        };
    }
    QImage Render() { return view.Render(); }

    GLTestViewer view{100, 100};
};
} // namespace

namespace {
// A line that notes the order in which the tree draws it.
class RecordingLine : public TLine_
{
public:
    // The log belongs to the caller and is shared by several lines, so their entries show the
    // order among them. Each line runs from x = -40 to 40 at the given y.
    RecordingLine(TCAD_EntityList* list, std::vector<RecordingLine*>& log, double y)
        : TLine_(1, 1.0, true, AxisZ3D, 0.0, {-40, y, 0}, {40, y, 0}, 256, 0, 0, list, ekLine, QString())
        , FLog(log)
    {}
    // Notes the line before drawing it, one entry for each call, so the log's length also tells
    // how often lines were drawn.
    void BuildList(TRenderContextInfo& rci, const TParentDrawStates& states) override
    {
        FLog.push_back(this);
        TLine_::BuildList(rci, states);
    }

private:
    std::vector<RecordingLine*>& FLog;
};

class TreeRender : public ::testing::Test
{
protected:
    void SetUp() override { doc.New(true); }
    // A new construction in the current group with one recording line.
    std::pair<TUniversalCADObject*, RecordingLine*> Construction(double y)
    {
        // Every node made here goes under the same current group, so hiding that group reaches
        // them all.
        TUniversalCADObject* node =
            doc.GetCurrentGroup()->GetChildList()->NewConstruction(QStringLiteral("c"));
        TCAD_EntityList* list = node->GetEntities();
        // The list takes ownership; the cast holds because AddEntity hands back the entity it was
        // given.
        auto* line =
            static_cast<RecordingLine*>(list->AddEntity(std::make_unique<RecordingLine>(list, log, y)));
        return {node, line};
    }

    // The viewer is built from the document, so the document has to be declared first. Nothing
    // empties the log between frames: its entries add up over a test.
    TCAD_Document doc;
    DocumentViewer viewer{doc};
    std::vector<RecordingLine*> log;
};
} // namespace

TEST_F(TreeRender, RedAndGreyDrawsTheSelectionFirst)
{
    // The line chosen below is added second, so drawing in the order of adding would log line1
    // first.
    auto [first, line1] = Construction(-10);
    auto [second, line2] = Construction(10);
    doc.Fang->SetFangStyle(fsRedAndGrey);
    doc.Fang->SelectedConstr->NewItem(second->GetID());
    const QImage image = viewer.Render();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], line2);
    EXPECT_EQ(log[1], line1);
    // The selection colour (red) on the chosen line only (pixel rows count from the bottom).
    const auto reddish = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    // A line can fall on either side of a pixel border, so the row below counts too. The middle of
    // the 100 pixel view is y = 0: the line at y = 10 is looked for at row 50 + 10 = 60, the one
    // at -10 at row 40.
    const auto redRow = [&](int row) {
        return reddish(GLTestViewer::PixelAt(image, 50, row))
               || reddish(GLTestViewer::PixelAt(image, 50, row - 1));
    };
    EXPECT_TRUE(redRow(60));
    EXPECT_FALSE(redRow(40));
}

TEST_F(TreeRender, BlinkingWithASelectionStillDrawsTheTree)
{
    auto [first, line1] = Construction(-10);
    doc.Fang->SetFangStyle(fsBlinking);
    doc.Fang->SelectedConstr->NewItem(first->GetID());
    viewer.Render();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TreeRender, InvisibleAndDeletedNodesHideTheirSubtree)
{
    Construction(-10);
    auto [second, line2] = Construction(10);
    doc.GetCurrentGroup()->SetVisible(false);
    viewer.Render();
    // The empty log also lets the next frame be counted by itself.
    EXPECT_TRUE(log.empty());
    doc.GetCurrentGroup()->SetVisible(true);
    second->SetStatus_Deleted(true);
    viewer.Render();
    ASSERT_EQ(log.size(), 1u);
    // The one entry comes from the first construction: a deleted node is left out even though its
    // group is visible again.
    EXPECT_NE(log[0], line2);
}

TEST_F(TreeRender, NewLinetypeScaleDropsThePatternCaches)
{
    auto [node, line] = Construction(0);
    line->SetLinetypeID(doc.LTypes->GetLType_ByName(QStringLiteral("Dashed line"))->ID);
    // The pattern cache is filled by drawing, so a frame must come before there is anything to
    // drop.
    viewer.Render();
    ASSERT_NE(line->LTypeElist(), nullptr);
    // A scale of 0 reads back as 1.0, and the cache is gone as soon as the setter returns, before
    // another frame.
    doc.Globals->SetLTScale(0);
    EXPECT_EQ(doc.Globals->GetLTScale(), 1.0);
    EXPECT_EQ(line->LTypeElist(), nullptr);
    // Fills the cache again, so that the second setter is seen to drop it by itself.
    viewer.Render();
    ASSERT_NE(line->LTypeElist(), nullptr);
    doc.Globals->SetPSLTScale(3);
    EXPECT_EQ(line->LTypeElist(), nullptr);
}
