// The print preview page's decisions against a fake viewer: drawing limit, selected configuration,
// wheel, keys, page and zoom edits, status text and the busy state.
#include "PrintPreviewPresenter.h"
#include "PrintingTestTexts.h"
#include "ProjectData.h"

namespace {

class FakeViewer final : public TPreviewViewer
{
public:
    ReportViewerState& State() override { return state; }
    int ScrollY() const override { return y; }
    void SetScrollY(int position) override { y = std::clamp(position, 0, range - client); }
    int ScrollRange() const override { return range; }
    int ClientHeight() const override { return client; }
    int ScrollX() const override { return x; }
    void SetScrollX(int position) override { x = std::max(0, position); }
    int HorizontalStep() const override { return 20; }

    ReportViewerState state;
    int y = 0;
    int x = 0;
    int range = 1200;
    int client = 500;
};

class PrintPreviewPresenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewer.state.SetDocument(7, QSizeF(210, 297));
        viewer.state.SetViewport(QSizeF(800, 600), 96);
    }
    TLangList texts = GermanReportTexts();
    FakeViewer viewer;
    TPrintPreviewPresenter presenter{viewer, texts};
};

} // namespace

TEST_F(PrintPreviewPresenterTest, DrawingLimitOfASimpleCalculation)
{
    EXPECT_EQ(TPrintPreviewPresenter::DrawingLimitFor(12000.4, 9000), 12001);
    EXPECT_EQ(TPrintPreviewPresenter::DrawingLimitFor(9000, 12000), 12000);
}

TEST_F(PrintPreviewPresenterTest, TheFirstSelectedConfigurationIsReported)
{
    TProjectData project;
    EXPECT_FALSE(TPrintPreviewPresenter::SelectedKonfiguration(project).has_value());
    const TKonfigurationen list = project.getKonfigurationen();
    list.addItem();
    list.addItem().SetSelected(true);
    list.addItem().SetSelected(true);
    const auto chosen = TPrintPreviewPresenter::SelectedKonfiguration(project);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, list.getItem(1));
}

TEST_F(PrintPreviewPresenterTest, WheelScrollsThenTurnsPages)
{
    // Whole page: the wheel turns pages.
    EXPECT_TRUE(presenter.WheelDown());
    EXPECT_EQ(viewer.state.PageNo(), 2);
    EXPECT_TRUE(presenter.WheelUp());
    EXPECT_EQ(viewer.state.PageNo(), 1);

    presenter.ZoomButton(zsPageWidth);
    EXPECT_TRUE(presenter.WheelDown());
    EXPECT_EQ(viewer.y, 50);
    // At the bottom of a page the next one starts at its top.
    viewer.y = 700;
    presenter.WheelDown();
    EXPECT_EQ(viewer.state.PageNo(), 2);
    EXPECT_EQ(viewer.y, 0);
    // At the top of page 5 the wheel up shows page 4 from its bottom.
    viewer.state.GotoPage(5);
    presenter.WheelUp();
    EXPECT_EQ(viewer.state.PageNo(), 4);
    EXPECT_EQ(viewer.y, 700);
    // Nothing changes at the end of the last page or atop page 1, yet the wheel is handled.
    viewer.state.LastPage();
    presenter.WheelDown();
    EXPECT_TRUE(presenter.WheelDown());
    EXPECT_EQ(viewer.state.PageNo(), 7);
    EXPECT_EQ(viewer.y, 700);
    viewer.state.FirstPage();
    viewer.y = 0;
    EXPECT_TRUE(presenter.WheelUp());
    EXPECT_EQ(viewer.state.PageNo(), 1);
    EXPECT_EQ(viewer.y, 0);
}

TEST_F(PrintPreviewPresenterTest, Keys)
{
    const struct
    {
        int key;
        int page, y, x;
    } cases[] = {{pkPageDown, 4, 100, 40}, {pkPageUp, 2, 100, 40}, {pkEnd, 7, 100, 40},
                 {pkHome, 1, 100, 40},     {pkDown, 3, 150, 40},   {pkUp, 3, 50, 40},
                 {pkRight, 3, 100, 60},    {pkLeft, 3, 100, 20}};
    for (const auto& c : cases) {
        viewer.state.GotoPage(3);
        viewer.y = 100;
        viewer.x = 40;
        EXPECT_TRUE(presenter.KeyDown(c.key));
        EXPECT_EQ(viewer.state.PageNo(), c.page) << c.key;
        EXPECT_EQ(viewer.y, c.y) << c.key;
        EXPECT_EQ(viewer.x, c.x) << c.key;
    }
    EXPECT_FALSE(presenter.KeyDown(0x41));
}

TEST_F(PrintPreviewPresenterTest, PageAndZoomEdits)
{
    EXPECT_EQ(presenter.PageEntered(QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_EQ(presenter.StatusText(), QStringLiteral("Seite 2 von 7"));
    // No whole number, or no page of the report: the viewer stays and the edit shows its page.
    for (const char* text : {"x", "", "2.5", "0", "8", "99999"})
        EXPECT_EQ(presenter.PageEntered(QString::fromLatin1(text)), QStringLiteral("2")) << text;

    const QString shown = presenter.ZoomEntered(QStringLiteral("250 %"));
    EXPECT_EQ(shown, QString::number(viewer.state.CalculatedZoom()) + QStringLiteral(" %"));
    EXPECT_EQ(viewer.state.ZoomSetting(), zsPercentage);
    EXPECT_FALSE(presenter.PressedZoomButton().has_value());
    // An unreadable percentage counts as 100.
    const QString unreadable = presenter.ZoomEntered(QStringLiteral("abc"));
    EXPECT_EQ(unreadable, QString::number(viewer.state.CalculatedZoom()) + QStringLiteral(" %"));
    const int hundred = viewer.state.CalculatedZoom();
    presenter.ZoomEntered(QStringLiteral("250"));
    EXPECT_NEAR(viewer.state.CalculatedZoom(), 2.5 * hundred, 1);
    presenter.ZoomButton(zsWholePage);
    EXPECT_EQ(presenter.PressedZoomButton(), zsWholePage);
}

TEST_F(PrintPreviewPresenterTest, BusyViewerLocksTheControls)
{
    EXPECT_TRUE(presenter.ControlsEnabled());
    viewer.state.SetBusy(true);
    EXPECT_FALSE(presenter.ControlsEnabled());
    viewer.state.SetBusy(false);
    EXPECT_TRUE(presenter.ControlsEnabled());
}
