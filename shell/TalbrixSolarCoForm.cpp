/*
 * Shows the splash, then runs the main window modally and decides what happens to the surrounding
 * window afterwards. Two timers start with the control: Timer2 ticks the fade, Timer1 presses
 * Start once after AutoStartMs. Button1Click is the one way into the planner, for the timer and
 * the user alike, and FRunning keeps it from nesting.
 */
#include "TalbrixSolarCoForm.h"

#include "LibrarySettings.h"
#include "MainFormPictures.h"
#include "TalbrixSolarMainForm.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <exception>
#include <memory>

TTalbrixSolarCoForm::TTalbrixSolarCoForm(const TPageCatalogue& Catalogue, QWidget* Parent)
    : QWidget(Parent)
    , FCatalogue(Catalogue)
{
    setObjectName(QStringLiteral("TalbrixSolarCoForm"));
    setFixedSize(340, 340);
    Image1 = new QLabel(this); // owned by the form
    Image1->setGeometry(0, 0, 340, 340);
    Image1->setPixmap(MainFormPictures::Splash());
    Button1 = new QPushButton(QStringLiteral("Start"), this);
    Button1->setGeometry(257, 200, 75, 25);
    QObject::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(AutoStartMs);
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setTimerType(Qt::PreciseTimer);
    Timer2->setInterval(TSplashFade::IntervalMs);
    QObject::connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    Timer1->start();
    ActiveFormCreate();
}

// Start stays hidden until a first planner run has ended outside local mode; until then only
// Timer1 starts it.
void TTalbrixSolarCoForm::ActiveFormCreate()
{
    Timer2->stop();
    FIsLocal = 0;
    Button1->hide();
    setWindowTitle(QStringLiteral("Omnu Solar"));
    Timer2->start();
}

// With 25 ms between ticks the fade ends on tick 27, after about 675 ms, well before Timer1 fires
// at 2000 ms.
void TTalbrixSolarCoForm::Timer2Timer()
{
    if (!FFade.Tick())
        return;
    // Timer1 already runs since creation; starting it again would delay Start.
    if (!Timer1->isActive())
        Timer1->start();
    Timer2->stop();
}

void TTalbrixSolarCoForm::Timer1Timer()
{
    // A QTimer repeats unless stopped, so without this Start would be pressed again every 2000 ms.
    Timer1->stop();
    Button1Click();
}

void TTalbrixSolarCoForm::Button1Click()
{
    if (FRunning)
        return;
    FRunning = true;
    ++FStartCount;
    // Read once before the planner opens, so a later SetIsLocal does not change how this run ends.
    const bool local = FIsLocal == 1;
    QPointer<QWidget> container = window();
    {
        // The inner block destroys the main window, and with it its pages and project, before the
        // splash returns or the host closes.
        auto mainForm = std::make_unique<TTalbrixSolarMainForm>(FCatalogue);
        mainForm->SetIsLocal(local);
        try {
            mainForm->SetStartParameter();
            mainForm->Init();
            container->hide();
            qInfo("TalbrixSolarX: planner window open");
            mainForm->ShowModal();
        } catch (const std::exception& e) {
            const auto* error = dynamic_cast<const Exception*>(&e);
            UniObject::ShowLibraryMessage(error ? error->Message() : QString::fromLocal8Bit(e.what()),
                                          mtError, {mbOK}, 0);
        }
    }
    FRunning = false;
    if (!container)
        return;
    if (local) {
        // The host ends with its window; a failed start ends it too, never leaving it hidden.
        QMetaObject::invokeMethod(
            container,
            [container] {
                if (container)
                    container->close();
            },
            Qt::QueuedConnection);
        return;
    }
    container->show();
    Button1->show();
}
