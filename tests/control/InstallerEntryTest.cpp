// The planner as an installer uses it, in its window under the X server with key events: numbers
// typed into the house page stay as typed and commit once, a value out of range is refused with a
// message, no planning goes without a question that can be cancelled, and every sample project
// calculates as it is opened.
#include "CalcTestSupport.h"
#include "ComServer.h"
#include "ControlPages.h"
#include "HausParameterForm.h"
#include "NumericEdit.h"
#include "TalbrixSolarMainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

bool WaitFor(const std::function<bool()>& Done, int Milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < Milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return Done();
}

struct TAsked
{
    QString Text;
    TMsgDlgButtons Buttons;
};

class InstallerEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server of the test run (xvfb-run)";
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_KALKORA_LIB), true), S_OK);
        FSavedHook = UniObject::MessageHook;
        // Every question and message is kept with its buttons and answered by the script.
        UniObject::MessageHook = [this](const QString& Text, TMsgDlgType, TMsgDlgButtons Buttons, int) {
            asked.push_back({Text, Buttons});
            return answer;
        };
        form = std::make_unique<TTalbrixSolarMainForm>(ControlPages::Catalogue());
        form->SetIsLocal(true);
        form->SetStartParameter();
        form->Ask = [this](const QString& Instruction, const QString& Message, TMsgDlgType,
                           TMsgDlgButtons Buttons) {
            asked.push_back({Instruction + Message, Buttons});
            return answer;
        };
        form->resize(1280, 800);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Key events and focus changes need the planner's window active.
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        UniObject::MessageHook = FSavedHook;
    }

    void ShowPage(int Index)
    {
        const int tab = form->TabOfPage(Index);
        ASSERT_GE(tab, 0);
        QTest::mouseClick(form->pcMain->tabBar(), Qt::LeftButton, Qt::NoModifier,
                          form->pcMain->tabBar()->tabRect(tab).center());
        QApplication::processEvents();
    }

    THausParameterForm* HousePage()
    {
        ShowPage(piHausdaten);
        return dynamic_cast<THausParameterForm*>(form->Page(piHausdaten));
    }

    // Clicks into the field, replaces its text by typing and finishes with Key.
    static void Type(TNumericEdit* Edit, const QString& Text, Qt::Key Key)
    {
        ASSERT_TRUE(Edit->isVisible()) << Edit->objectName().toStdString();
        QTest::mouseClick(Edit, Qt::LeftButton, Qt::NoModifier, Edit->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), Edit) << Edit->objectName().toStdString();
        QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Edit, Text);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Key);
        QApplication::processEvents();
    }

    TCalcFolders folders;
    std::unique_ptr<TTalbrixSolarMainForm> form;
    std::vector<TAsked> asked;
    int answer = mrOk;

private:
    TMessageHook FSavedHook;
};

TEST_F(InstallerEntryTest, TypedNumbersStayAsTypedAndCommitOnce)
{
    THausParameterForm* page = HousePage();
    ASSERT_NE(page, nullptr);
    int changes = 0;
    const auto count = page->OnParameterChanged;
    page->OnParameterChanged = [&] {
        ++changes;
        if (count)
            count();
    };
    const THausParameterList haus = form->ProjectData().getHausparameter();

    Type(page->editLaenge, QStringLiteral("8,5"), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(page->editLaenge->value(), 8.5);
    EXPECT_DOUBLE_EQ(haus.GetDachflaechenlaenge(), 8500);
    Type(page->editHoehe, QStringLiteral("7.25"), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(page->editHoehe->value(), 7.25);
    EXPECT_DOUBLE_EQ(haus.GetGebaeudehoehe(), 7250);
    Type(page->editUEOrt, QStringLiteral("0.35"), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(page->editUEOrt->value(), 0.35);
    EXPECT_DOUBLE_EQ(haus.GetUeberhangOrt(), 350);
    // The field shows what was typed (the locale's decimal separator), not a rounded value.
    EXPECT_TRUE(page->editLaenge->text().startsWith(QStringLiteral("8,50"))
                || page->editLaenge->text().startsWith(QStringLiteral("8.50")))
        << page->editLaenge->text().toStdString();
    EXPECT_EQ(changes, 3);

    // "35" changes the pitch once, never to 3.
    changes = 0;
    Type(page->editDachneigung, QStringLiteral("35"), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(haus.GetDachneigung(), 35);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(asked.empty());
}

TEST_F(InstallerEntryTest, AValueOutOfRangeIsRefusedWithFieldAndRange)
{
    THausParameterForm* page = HousePage();
    ASSERT_NE(page, nullptr);
    const THausParameterList haus = form->ProjectData().getHausparameter();
    const double pitch = haus.GetDachneigung();
    Type(page->editDachneigung, QStringLiteral("89"), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(haus.GetDachneigung(), pitch);
    EXPECT_DOUBLE_EQ(page->editDachneigung->value(), pitch);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].Text.contains(QStringLiteral("75"))) << asked[0].Text.toStdString();
    EXPECT_TRUE(asked[0].Text.contains(page->editDachneigung->FieldName())) << asked[0].Text.toStdString();
    EXPECT_FALSE(page->editDachneigung->FieldName().isEmpty());
}

TEST_F(InstallerEntryTest, NoPlanningIsClearedWithoutAQuestionThatCanBeCancelled)
{
    ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + GableSample));
    const TPlanungsParameterList planung = form->ProjectData().getPlanungsparameter();
    const int module = planung.GetModulstraenge().TotalModulCount();
    ASSERT_GT(module, 0);
    THausParameterForm* page = HousePage();
    ASSERT_NE(page, nullptr);
    const THausParameterList haus = form->ProjectData().getHausparameter();
    const double pitch = haus.GetDachneigung();

    // Cancel keeps the old value and the planning.
    answer = mrCancel;
    Type(page->editDachneigung, QStringLiteral("35"), Qt::Key_Tab);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].Buttons.Contains(mbCancel));
    EXPECT_DOUBLE_EQ(haus.GetDachneigung(), pitch);
    EXPECT_DOUBLE_EQ(page->editDachneigung->value(), pitch);
    EXPECT_EQ(planung.GetModulstraenge().TotalModulCount(), module);
    EXPECT_FALSE(form->Presenter().Changed());

    // OK takes the value and lets the planning go, asked once.
    asked.clear();
    answer = mrOk;
    Type(page->editDachneigung, QStringLiteral("35"), Qt::Key_Tab);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_DOUBLE_EQ(haus.GetDachneigung(), 35);
    EXPECT_EQ(planung.GetModulstraenge().TotalModulCount(), 0);
    EXPECT_TRUE(form->Presenter().Changed());
}

TEST_F(InstallerEntryTest, EverySampleCalculatesAsOpened)
{
    for (const QString& sample : {GableSample, HipSample, MonoPitchSample}) {
        asked.clear();
        ASSERT_TRUE(form->OpenFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/") + sample))
            << sample.toStdString();
        ShowPage(piPVPlanung);
        form->actCalcExecute();
        ASSERT_TRUE(WaitFor([&] { return !form->Calculating(); }, 180000)) << sample.toStdString();
        WaitFor([] { return false; }, 200);
        QStringList messages;
        for (const TAsked& a : asked)
            messages << a.Text;
        EXPECT_GT(form->ProjectData().getKonfigurationen().Count(), 0)
            << sample.toStdString() << " " << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(messages.join(QString()).contains(QStringLiteral("Unvollständige")))
            << sample.toStdString();
        // The project just calculated is closed without saving.
        form->Presenter().SetChanged(false);
    }
}

} // namespace
