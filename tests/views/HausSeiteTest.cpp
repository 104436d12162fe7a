// The house page of the gable sample project on screen (xcb under Xvfb): both house views show
// the building with its chains; the page keeps a reference picture.
#include "HausAnsicht.h"
#include "HausParameterForm.h"
#include "InputPages.h"
#include "LangList.h"
#include "MainIntEdit.h"
#include "NumberLists.h"
#include "NumericEdit.h"
#include "PageCatalogue.h"
#include "ProjectData.h"
#include "ReferencePicture.h"
#include "TalbrixSolarMainForm.h"
#include "ViewsTestSupport.h"

#include "CADMText.h"
#include "CADMatrices.h"
#include "CADView.h"
#include "GLSceneViewer.h"
#include "TestDataFolders.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The project and the texts are members, so they outlive the sheet each test holds as a local
// variable. The page built on them is therefore gone before they are destroyed.
class HausSeiteTest : public ::testing::Test
{
protected:
    HausSeiteTest() { project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs")); }

    // The page in a sheet, shown until both views can draw.
    std::unique_ptr<QWidget> Open()
    {
        auto sheet = std::make_unique<QWidget>();
        sheet->setFixedSize(1100, 700);
        // The sheet is the parent and deletes the page with itself, so form may be used only while
        // the sheet returned by Open() is alive. That is why the tests keep the sheet in a
        // variable.
        form = new THausParameterForm(sheet.get());
        form->Init(sheet.get(), {&project, true, lsdeu, &texts});
        sheet->show();
        for (THausAnsicht* view : {form->HausAnsichtSeite(), form->HausAnsichtFront()}) {
            QElapsedTimer timer;
            timer.start();
            // A rendering context comes up only while events are handled, so the loop keeps them
            // running, for at most ten seconds per view. A page view without a CAD view is
            // skipped. Running out of time is not reported here but by the context check in the
            // first test.
            while (view->View() && !view->View()->ClientAreaGL()->HasRenderingContext()
                   && timer.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // Zooming waits until both loops are done, and the events it leaves behind are handled
        // before the sheet is returned.
        form->ZoomAll();
        QCoreApplication::processEvents();
        return sheet;
    }
    // Counts the chains of one view. A chain keeps its lines in a second construction whose name
    // is the chain's plus an underscore, so those children count 0; "Masskette5" and "Masskette5_"
    // together give 1.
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
    // The counter grows with each rebuild, so a value above zero tells that opening the page has
    // already built the side view.
    EXPECT_GT(side->UpdateCount(), 0);
}

TEST_F(HausSeiteTest, MiddleButtonStartsAPanThatItsReleaseEnds)
{
    const auto sheet = Open();
    THausAnsicht& side = *form->HausAnsichtSeite();
    TCAD_View& view = *side.View();
    // The left button goes first as a counter-check: PanModeOn must depend on the button and not
    // just on a press.
    view.OnMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, 10, 10);
    EXPECT_FALSE(side.PanModeOn);
    view.OnMouseDown(nullptr, Qt::MiddleButton, Qt::NoModifier, 10, 10);
    EXPECT_TRUE(side.PanModeOn);
    EXPECT_EQ(view.ClientAreaGL()->cursor().shape(), Qt::SizeAllCursor);
    // Set by hand so that the check for vsNothing below can hold only if the release resets the
    // status.
    view.SetViewStatus(vsPan);
    view.OnMouseUp(nullptr, Qt::MiddleButton, Qt::NoModifier, 10, 10);
    EXPECT_FALSE(side.PanModeOn);
    EXPECT_EQ(view.GetViewStatus(), vsNothing);
    EXPECT_EQ(view.ClientAreaGL()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(HausSeiteTest, HoveringOverAChainTextShowsItsValue)
{
    const auto sheet = Open();
    THausAnsicht& front = *form->HausAnsichtFront();
    TCAD_View& view = *front.View();
    const TUniversalCADObject* chain = front.Document()->Floors->SearchObjectBySortOrder(12, false);
    ASSERT_NE(chain, nullptr);
    // The text is expected as the first entity of the chain, because the pointer has to be placed
    // on it.
    const TMText_& text = *dynamic_cast<TMText_*>(chain->GetEntities()->GetEntity(0));
    // The text point is stored in the coordinate system given by its extrusion. It is turned into
    // world coordinates first and only then into a pixel; without that step the pointer would miss
    // any text that does not face along the world's z axis.
    const QPoint pixel =
        view.CAD_to_Screen(CADUtilities::OcsToWcs(text.GetExtrusion(), text.GetP1()), nullptr);
    view.OnMouseMove(nullptr, Qt::NoModifier, pixel.x(), pixel.y());
    // Only the end of the hint is compared, so the label before the colon may change. The streamed
    // hint shows the whole text when the check fails.
    EXPECT_TRUE(view.ClientAreaGL()->toolTip().endsWith(QStringLiteral(": 0.50 m")))
        << qPrintable(view.ClientAreaGL()->toolTip());
    EXPECT_EQ(view.ClientAreaGL()->cursor().shape(), Qt::PointingHandCursor);
    // Nothing under the pointer: no hint.
    view.OnMouseMove(nullptr, Qt::NoModifier, 2, 2);
    // Moving off the chain has to undo both signs, the hint and the hand cursor, or the value
    // would stay on screen over an empty spot.
    EXPECT_TRUE(view.ClientAreaGL()->toolTip().isEmpty());
    EXPECT_EQ(view.ClientAreaGL()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(HausSeiteTest, PageOfTheGableSampleLooksLikeItsReference)
{
    // The sheet is built and grabbed inside the function and dies when it returns; the image is a
    // copy of the pixels and so outlasts it.
    ExpectLooksLikeReference(QStringLiteral("HausSeite.png"), [this] {
        const auto sheet = Open();
        return sheet->grab().toImage();
    });
}

// Clicking the length chain of the side view opens the main window's editor on it; leaving the
// editor stores the length and rebuilds both views.
TEST(HausSeiteEditorTest, TheLengthChainIsEditedInPlace)
{
    // The window keeps its settings in a registry of the test's own.
    QTemporaryDir registry;
    const QByteArray savedRegistry = qgetenv("TALBRIX_REGISTRY_DIR");
    // Redirected before the catalogue and the window are created, so that even settings read
    // during construction come from the temporary folder.
    qputenv("TALBRIX_REGISTRY_DIR", registry.path().toUtf8());
    EnterTestDataFolders(registry.path() + QStringLiteral("/appdata"));
    TPageCatalogue catalogue;
    InputPages::Register(catalogue);
    TTalbrixSolarMainForm window(catalogue);
    window.SetIsLocal(true);
    window.SetStartParameter();
    window.resize(1100, 800);
    window.show();
    // Qt gives the keyboard focus only to widgets of the active window, and the test works an edit
    // field by keys.
    QApplication::setActiveWindow(&window);
    auto* page = dynamic_cast<THausParameterForm*>(window.Page(piHausdaten));
    ASSERT_NE(page, nullptr);
    THausAnsicht& side = *page->HausAnsichtSeite();
    // This acts as a handle on the project's record and not as a snapshot: the lengths edited
    // below are read back through this same constant.
    const THausParameterList haus = window.ProjectData().getHausparameter();

    // Does what a click on the length chain leads to: its ID becomes the only selected one and the
    // view is told of the selection. The chain is looked up on every call because the edit before
    // has rebuilt the view. A failed ASSERT leaves only this lambda, not the test.
    const auto editLength = [&](double Value) {
        TUniversalCADObject* chain = side.Document()->Floors->SearchObjectBySortOrder(4, false);
        ASSERT_NE(chain, nullptr);
        side.Document()->Fang->SelectedConstr->Clear();
        side.Document()->Fang->SelectedConstr->NewItem(chain->GetID());
        side.DoConstructionsSelected();
        ASSERT_TRUE(window.Mainintedit->isVisible());
        EXPECT_EQ(window.Mainintedit->minimum(), 2.0);
        EXPECT_EQ(window.Mainintedit->maximum(), 500.0);
        EXPECT_EQ(window.Mainintedit->decimals(), 2);
        // The editor works in metres and the record in millimetres, so a stored 12500 is shown as
        // 12.50.
        EXPECT_DOUBLE_EQ(window.Mainintedit->value(), haus.GetGebaeudelaenge() / 1000);
        window.Mainintedit->setValue(Value);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent returns after the key has been handled, so the closed editor and the stored
        // length can be checked at once.
        QApplication::sendEvent(window.Mainintedit, &enter);
        EXPECT_FALSE(window.Mainintedit->isVisible());
    };
    // Both counts are taken before the edit, since the length matters to both views and each has
    // to be rebuilt.
    const int sideUpdates = side.UpdateCount();
    const int frontUpdates = page->HausAnsichtFront()->UpdateCount();
    editLength(12.5);
    EXPECT_DOUBLE_EQ(haus.GetGebaeudelaenge(), 12500);
    EXPECT_GT(side.UpdateCount(), sideUpdates);
    EXPECT_GT(page->HausAnsichtFront()->UpdateCount(), frontUpdates);
    // The editor keeps its bounds.
    editLength(600);
    // 600 lies above the maximum of 500, so the editor holds 500 m and stores 500 * 1000 = 500000
    // mm.
    EXPECT_DOUBLE_EQ(haus.GetGebaeudelaenge(), 500000);
    qputenv("TALBRIX_REGISTRY_DIR", savedRegistry);
}

// The rafter count shows as many rafters as the side view draws: on a new project and after every
// change of the roof length, typed into the page or edited on the view's length chain.
TEST(HausSeiteEditorTest, TheRafterCountIsTheDrawnOne)
{
    QTemporaryDir registry;
    const QByteArray savedRegistry = qgetenv("TALBRIX_REGISTRY_DIR");
    qputenv("TALBRIX_REGISTRY_DIR", registry.path().toUtf8());
    TPageCatalogue catalogue;
    InputPages::Register(catalogue);
    TTalbrixSolarMainForm window(catalogue);
    window.SetIsLocal(true);
    window.SetStartParameter();
    window.resize(1280, 800);
    window.show();
    QApplication::setActiveWindow(&window);
    auto* page = dynamic_cast<THausParameterForm*>(window.Page(piHausdaten));
    ASSERT_NE(page, nullptr);
    THausAnsicht& side = *page->HausAnsichtSeite();
    const THausParameterList haus = window.ProjectData().getHausparameter();
    // The test compares numbers of rafters, so it needs a new project that is fixed to rafters.
    ASSERT_EQ(haus.GetBefestigungsArt(), baSparren);

    // Adds up the entities of every "Sparren" child of the front roof construction, taking one
    // entity for one rafter. A missing group gives 0, which the check for more than two rafters
    // below would catch.
    const auto drawn = [&] {
        const TUniversalCADObject* front =
            side.Document()->Floors->SearchObjectByName(QStringLiteral("DachkonstruktionVorn"), false, false);
        int rafters = 0;
        if (front && front->GetChildList())
            for (const auto& child : *front->GetChildList())
                if (child->GetName() == QStringLiteral("Sparren"))
                    rafters += child->GetEntities()->Count();
        return rafters;
    };
    // Compares three sources: the drawing, the record and the field on the page. The record holds
    // one less than is drawn, so 11 drawn rafters go with a stored 10. The text must go on with a
    // blank after the number, so "110" would not pass for 11.
    const auto expectShown = [&](const char* When) {
        SCOPED_TRACE(When);
        const int count = drawn();
        EXPECT_EQ(count, haus.getSparrenAnzahl() + 1);
        EXPECT_EQ(page->editSparrenanzahl->value(), count);
        EXPECT_TRUE(page->editSparrenanzahl->text().startsWith(QString::number(count) + QLatin1Char(' ')))
            << page->editSparrenanzahl->text().toStdString();
    };
    expectShown("new project");
    ASSERT_GT(drawn(), 2);

    // Entered in the page's length edit.
    for (const double length : {12.5, 9.3, 3.0}) {
        // The field gets the focus first, as it would from a user, and Return then commits the
        // value set by code.
        page->editLaenge->setFocus();
        page->editLaenge->setValue(length);
        QTest::keyClick(page->editLaenge, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(haus.GetDachflaechenlaenge(), length * 1000);
        // The temporary byte array lives until the end of this full expression, so the pointer
        // stays valid throughout the call.
        expectShown(QString::number(length).toLatin1().constData());
    }

    // On the side view's length chain, through the main window's editor.
    TUniversalCADObject* chain = side.Document()->Floors->SearchObjectBySortOrder(4, false);
    ASSERT_NE(chain, nullptr);
    side.Document()->Fang->SelectedConstr->Clear();
    side.Document()->Fang->SelectedConstr->NewItem(chain->GetID());
    side.DoConstructionsSelected();
    ASSERT_TRUE(window.Mainintedit->isVisible());
    window.Mainintedit->setValue(14.2);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window.Mainintedit, &enter);
    EXPECT_DOUBLE_EQ(haus.GetGebaeudelaenge(), 14200);
    expectShown("length chain");
    qputenv("TALBRIX_REGISTRY_DIR", savedRegistry);
}

} // namespace
