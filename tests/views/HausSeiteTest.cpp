// The house page of the gable sample project on screen (xcb under Xvfb): both house views show
// the building with its chains; the page keeps a reference picture.
#include "HausAnsicht.h"
#include "HausParameterForm.h"
#include "LangList.h"
#include "ProjectData.h"
#include "ReferencePicture.h"
#include "ViewsTestSupport.h"

#include "CADView.h"
#include "GLSceneViewer.h"

#include <QElapsedTimer>

namespace {

class HausSeiteTest : public ::testing::Test
{
protected:
    HausSeiteTest() { project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs")); }

    // The page in a sheet, shown until both views can draw.
    std::unique_ptr<QWidget> Open()
    {
        auto sheet = std::make_unique<QWidget>();
        sheet->setFixedSize(1100, 700);
        form = new THausParameterForm(sheet.get());
        form->Init(sheet.get(), {&project, true, lsdeu, &texts});
        sheet->show();
        for (THausAnsicht* view : {form->HausAnsichtSeite(), form->HausAnsichtFront()}) {
            QElapsedTimer timer;
            timer.start();
            while (view->View() && !view->View()->ClientAreaGL()->HasRenderingContext()
                   && timer.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        form->ZoomAll();
        QCoreApplication::processEvents();
        return sheet;
    }
    static int Ketten(const THausAnsicht& view)
    {
        const TUniversalCADObject* group =
            view.Document()->Floors->SearchObjectByName(QStringLiteral("Massketten"), false, false);
        int chains = 0;
        for (const auto& child : *group->GetChildList())
            chains += child->GetName().endsWith(u'_') ? 0 : 1;
        return chains;
    }

    TProjectData project;
    TLangList texts;
    THausParameterForm* form = nullptr;
};

TEST_F(HausSeiteTest, BothViewsOfTheGableSampleShowTheirChains)
{
    const auto sheet = Open();
    THausAnsicht* side = form->HausAnsichtSeite();
    THausAnsicht* front = form->HausAnsichtFront();
    ASSERT_NE(side->View(), nullptr);
    ASSERT_NE(front->View(), nullptr);
    EXPECT_TRUE(side->View()->ClientAreaGL()->HasRenderingContext());
    EXPECT_EQ(side->View()->size(), side->size());
    EXPECT_EQ(Ketten(*side), 4);
    EXPECT_EQ(Ketten(*front), 3);
    EXPECT_GT(side->UpdateCount(), 0);
}

TEST_F(HausSeiteTest, PageOfTheGableSampleLooksLikeItsReference)
{
    ExpectLooksLikeReference(QStringLiteral("HausSeite.png"), [this] {
        const auto sheet = Open();
        return sheet->grab().toImage();
    });
}

} // namespace
