#pragma once

// The planner's window at its smallest useful size, 1280 x 800, under the X server with the German
// texts (the longest of the text tables) and the reference pictures' style and font, on a sample.

#include "CalcTestSupport.h"
#include "ComServer.h"
#include "ControlPages.h"
#include "ModulPlanungForm.h"
#include "PlannerSteps.h"
#include "ScaleDialog.h"
#include "TalbrixSolarMainForm.h"
#include "WaitFor.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QStyleFactory>
#include <QTimer>

#include <functional>

// While it lives, the drawing scale dialog is accepted with the scale it offers whenever it shows:
// the preview asks for the scale when its tab is entered, inside the click on the tab.
class TAcceptDrawingScale
{
public:
    TAcceptDrawingScale()
    {
        FPoll.setInterval(20);
        QObject::connect(&FPoll, &QTimer::timeout, [] {
            if (auto* dialog = dynamic_cast<TfrmScaledialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        FPoll.start();
    }

private:
    QTimer FPoll;
};

class TPlannerWindowTest : public ::testing::Test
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
        // Questions are answered yes.
        form->Ask = [this](const QString& Instruction, const QString& Message, TMsgDlgType,
                           TMsgDlgButtons Buttons) {
            asked << Instruction + Message;
            return int(Buttons.Contains(mbYes) ? mrYes : mrOk);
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
        // The samples store their rails: "=" calculates the rails the planning page shows.
        EXPECT_TRUE(form->OpenFile(File));
        if (Calculate)
            CalculateAndChooseFirst(*form, asked);
        return form;
    }

    QStringList asked;

private:
    TCalcFolders FFolders;
    TMessageHook FSavedHook;
    const QLocale FSavedLocale;
    QFont FSavedFont;
    QString FSavedStyle;
};
