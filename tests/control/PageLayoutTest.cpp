// Every page of the planner at its smallest useful window, 1280 x 800, under the X server with the
// German texts (the longest of the text tables): the gable sample calculated, each page shown in
// turn, the load page once per country. Nothing a user reads or presses may be cut off, and each
// page looks like its picture in tests/control/reference.
#include "CalcTestSupport.h"
#include "ComServer.h"
#include "ControlPages.h"
#include "LayoutCheck.h"
#include "ModulPlanungForm.h"
#include "PlannerSteps.h"
#include "PrintPreviewForm.h"
#include "ProjectData.h"
#include "ReferencePicture.h"
#include "ScaleDialog.h"
#include "TalbrixSolarMainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QPainter>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

bool WaitFor(const std::function<bool()>& Done, int Milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < Milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return Done();
}

class PageLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server of the test run (xvfb-run)";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_LANGSERVER_LIB), true), S_OK);
        // The reference pictures' style and font, at the size the planner shows on a plain desktop.
        FSavedFont = QApplication::font();
        FSavedStyle = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        FSavedHook = UniObject::MessageHook;
        UniObject::MessageHook = [this](const QString& Message, TMsgDlgType, TMsgDlgButtons, int) {
            asked << Message;
            return int(mrOk);
        };
    }
    void TearDown() override
    {
        UniObject::MessageHook = FSavedHook;
        QLocale::setDefault(FSavedLocale);
        QApplication::setFont(FSavedFont);
        QApplication::setStyle(QStyleFactory::create(FSavedStyle));
    }

    // The planner's window on the sample, German, at 1280 x 800; calculated when asked.
    std::unique_ptr<TTalbrixSolarMainForm>
    OpenSample(bool Calculate, const QString& File = QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample)
    {
        auto form = std::make_unique<TTalbrixSolarMainForm>(ControlPages::Catalogue());
        form->Ask = [this](const QString& Instruction, const QString& Message, TMsgDlgType Type,
                           TMsgDlgButtons) {
            asked << Instruction + Message;
            return int(Type == mtConfirmation ? mrYes : mrOk);
        };
        form->SetIsLocal(true);
        form->SetStartParameter();
        form->ExecuteLanguage(lsdeu);
        // No page may make the window larger than that: its pages' least sizes are its own.
        EXPECT_LE(form->minimumSizeHint().width(), 1280);
        EXPECT_LE(form->minimumSizeHint().height(), 800);
        form->setFixedSize(1280, 800);
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(form->OpenFile(File));
        auto* planning = dynamic_cast<TModulPlanungForm*>(form->Page(piPVPlanung));
        EXPECT_NE(planning, nullptr);
        if (planning && planning->cbSchienen->count() > 0) {
            planning->cbSchienen->setCurrentIndex(0);
            emit planning->cbSchienen->activated(0);
        }
        if (Calculate)
            CalculateAndChooseFirst(*form, asked);
        return form;
    }

    // Shows the tab of the page, lets its views draw, and checks what it shows.
    void ExpectPageReadable(TTalbrixSolarMainForm& Form, int Page, const QString& Name)
    {
        SCOPED_TRACE(Name.toStdString());
        const int tab = Form.TabOfPage(Page);
        ASSERT_GE(tab, 0);
        ASSERT_TRUE(Form.pcMain->isTabVisible(tab));
        // The preview asks for the drawing scale the first time it shows.
        QTimer scale;
        scale.setInterval(20);
        QObject::connect(&scale, &QTimer::timeout, [] {
            if (auto* dialog = dynamic_cast<TfrmScaledialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        scale.start();
        Form.pcMain->setCurrentIndex(tab);
        WaitFor([] { return false; }, 1500);
        scale.stop();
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
        // The pictures keep the layout; what the drivers draw into the views is tested elsewhere.
        QImage shot = Form.grab().toImage();
        QPainter painter(&shot);
        for (QOpenGLWidget* view : Form.pcMain->currentWidget()->findChildren<QOpenGLWidget*>())
            if (view->isVisible())
                painter.fillRect(QRect(view->mapTo(&Form, QPoint()), view->size()), Qt::lightGray);
        painter.end();
        ExpectWindowLooksLikeReference(Name + QStringLiteral(".png"), shot);
    }

    QStringList asked;

private:
    TCalcFolders FFolders;
    TMessageHook FSavedHook;
    const QLocale FSavedLocale;
    QFont FSavedFont;
    QString FSavedStyle;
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
