// Every page of the planner at its smallest useful window, 1280 x 800, under the X server with the
// German texts (the longest of the text tables): the gable sample calculated, each page shown in
// turn, the load page once per country. Nothing a user reads or presses may be cut off, and each
// page looks like its picture in tests/control/data.
#include "CalcTestSupport.h"
#include "LayoutCheck.h"
#include "PlannerWindowTest.h"
#include "PrintPreviewForm.h"
#include "ProjectData.h"
#include "ReferencePicture.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QOpenGLWidget>
#include <QTabWidget>
#include <QTreeView>

namespace {

class PageLayoutTest : public TPlannerWindowTest
{
protected:
    // Shows the tab of the page, lets its views draw, and checks what it shows.
    void ExpectPageReadable(TTalbrixSolarMainForm& Form, int Page, const QString& Name)
    {
        SCOPED_TRACE(Name.toStdString());
        const int tab = Form.TabOfPage(Page);
        ASSERT_GE(tab, 0);
        ASSERT_TRUE(Form.pcMain->isTabVisible(tab));
        {
            const TAcceptDrawingScale scale;
            Form.pcMain->setCurrentIndex(tab);
            WaitFor([] { return false; }, 1500);
        }
        // The report shows the same date on every run.
        if (auto* preview = dynamic_cast<TPrintPreviewForm*>(Form.Page(Page)); preview && Form.isVisible()) {
            preview->Module().CurDate = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
            preview->Module().VersionText = QStringLiteral("1.0");
            preview->RefreshPreview();
            WaitFor([] { return false; }, 500);
        }
        // The views draw at their final size.
        for (QOpenGLWidget* view : Form.pcMain->currentWidget()->findChildren<QOpenGLWidget*>())
            view->update();
        WaitFor([] { return false; }, 300);
        const QStringList clipped = LayoutCheck::Clipped(&Form);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
        // The grab holds the views' drawings too (each view renders into it; Mesa's software
        // renderer draws the same pixels on every run), so a view that starts blank or off its
        // drawing shows as well as a cut-off field.
        // Whether the window is active when it is grabbed depends on when the X server hands it the
        // focus, which a busy machine delays: the picture shows no field with the focus.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        const QImage shot = Form.grab().toImage();
        ExpectWindowLooksLikeReference(Name + QStringLiteral(".png"), shot);
    }
};

TEST_F(PageLayoutTest, EveryPageIsReadableAt1280x800)
{
    const auto form = OpenSample(true);
    ASSERT_FALSE(HasFatalFailure());
    const std::pair<TMainPageIndex, const char*> pages[] = {
        {piProjektdaten, "Projektdaten"}, {piHausdaten, "Hausdaten"},
        {piLastdaten, "Lastdaten"},       {piPVPlanung, "PVPlanung"},
        {piErgebnis, "Ergebnis"},         {piMaterialliste, "Materialliste"},
        {piKonstruktion, "Konstruktion"}, {piDruckvorschau, "Druckvorschau"},
    };
    for (const auto& [page, name] : pages)
        ExpectPageReadable(*form, page, QString::fromLatin1(name));
}

TEST_F(PageLayoutTest, TheLoadPageOfEveryCountryIsReadableAt1280x800)
{
    const auto form = OpenSample(false);
    ASSERT_FALSE(HasFatalFailure());
    const std::pair<QAction*, const char*> lands[] = {{form->actLandES, "Lastdaten-ES"},
                                                      {form->actLandIT, "Lastdaten-IT"},
                                                      {form->actLandFR, "Lastdaten-FR"},
                                                      {form->actLandGB, "Lastdaten-GB"}};
    for (const auto& [action, name] : lands) {
        action->trigger();
        ExpectPageReadable(*form, piLastdaten, QString::fromLatin1(name));
    }
}

// The pages that show a calculated result, on the hip roof and the two-layer sample too: long
// article numbers and verdicts, two rail lists, the samples' own project names.
TEST_F(PageLayoutTest, TheResultPagesOfEverySampleAreReadableAt1280x800)
{
    // The gable sample's pages have their pictures from the test above.
    const std::pair<QString, const char*> samples[] = {
        {GableSample, ""}, {HipSample, "-Walmdach"}, {MonoPitchSample, "-Zweilagig"}};
    for (const auto& [sample, sampleName] : samples) {
        SCOPED_TRACE(sample.toStdString());
        const auto form = OpenSample(true, QStringLiteral(TALBRIX_PROJECTS_DIR "/") + sample);
        ASSERT_FALSE(HasFatalFailure());
        const std::pair<TMainPageIndex, const char*> pages[] = {
            {piProjektdaten, "Projektdaten"}, {piErgebnis, "Ergebnis"}, {piMaterialliste, "Materialliste"}};
        for (const auto& [page, name] : pages) {
            ExpectPageReadable(*form, page, QLatin1String(name) + QLatin1String(sampleName));
            QWidget* shown = form->pcMain->currentWidget();
            // Every field shows its whole value.
            for (const QLineEdit* edit : shown->findChildren<QLineEdit*>()) {
                if (edit->isVisible() && !qobject_cast<const QAbstractSpinBox*>(edit->parentWidget())) {
                    EXPECT_LE(LayoutCheck::LineEditNeed(edit), edit->width())
                        << edit->objectName().toStdString() << " \"" << edit->text().toStdString() << "\"";
                }
            }
            // Two rows of the bill are two articles, and their descriptions tell them apart.
            if (page == piMaterialliste) {
                const QTreeView* bill = shown->findChild<QTreeView*>(QStringLiteral("VSTStueckListe"));
                ASSERT_NE(bill, nullptr);
                QStringList numbers;
                QStringList descriptions;
                for (int row = 0; row < bill->model()->rowCount(); ++row) {
                    numbers << bill->model()->index(row, 0).data().toString();
                    descriptions << bill->model()->index(row, 1).data().toString();
                }
                EXPECT_EQ(numbers.removeDuplicates(), 0) << numbers.join(u'|').toStdString();
                EXPECT_EQ(descriptions.removeDuplicates(), 0) << descriptions.join(u'|').toStdString();
            }
            // The lists' columns hold their texts, but for the description; the results' own lists
            // wrap their names and show their headings whole.
            for (const QTreeView* tree : shown->findChildren<QTreeView*>()) {
                if (!tree->isVisible())
                    continue;
                if (tree->parentWidget()->objectName() == QLatin1String("LeftPanel")) {
                    EXPECT_GE(tree->header()->sectionSize(0), tree->header()->sectionSizeHint(0))
                        << tree->objectName().toStdString();
                    for (int row = 0; row < tree->model()->rowCount(); ++row) {
                        const QModelIndex name = tree->model()->index(row, 0);
                        EXPECT_GE(tree->visualRect(name).width(),
                                  static_cast<const QAbstractItemView*>(tree)->sizeHintForIndex(name).width())
                            << tree->objectName().toStdString() << " "
                            << name.data().toString().toStdString();
                    }
                }
                for (int column = 0; column < tree->model()->columnCount(); ++column) {
                    if (!tree->isColumnHidden(column)
                        && tree->header()->sectionResizeMode(column) != QHeaderView::Stretch) {
                        EXPECT_GE(tree->columnWidth(column),
                                  static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column))
                            << tree->objectName().toStdString() << " column " << column;
                    }
                }
            }
        }
    }
}

// The pages a roof of trapezoidal sheets on purlins and an exposed site add: the hanger bolts, the
// exposed site, and the house page with the fastening kinds and the high-rib spacing.
TEST_F(PageLayoutTest, TheHangerBoltAndExposedSitePagesAreReadableAt1280x800)
{
    TProjectData project;
    ASSERT_TRUE(project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample));
    project.getHausparameter().SetDachdeckung(ddTrapez);
    project.getHausparameter().SetBefestigungsArt(baPfetten);
    project.getHausparameter().SetHochsickenBeachten(true);
    project.getPlanungsparameter().SetSchraubenRandAbstandBeruecksichtigen(true);
    project.getLastparameter().SetIsExponiert(true);
    const QString file = TestTempRoot() + QStringLiteral("/Exponiert.tbs");
    ASSERT_TRUE(project.SaveToFile(file));
    const auto form = OpenSample(false, file);
    ASSERT_FALSE(HasFatalFailure());
    const std::pair<TMainPageIndex, const char*> pages[] = {
        {piHausdaten, "Hausdaten-Trapez"}, {piStockschrauben, "Stockschrauben"}, {piExponiert, "Exponiert"}};
    for (const auto& [page, name] : pages)
        ExpectPageReadable(*form, page, QString::fromLatin1(name));
}

} // namespace
