/*
 * Shows the progress of a calculation in a dialog, either directly or from another thread.
 * TProgressForm builds the dialog in Start and drops it in Finish; outside that span its other
 * steps do nothing. TQueuedProgress posts the same steps to the application's thread, where they
 * run in the order they were posted.
 */
#include "ProgressForm.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

TProgressForm::TProgressForm() = default;

// Defined here because freeing the dialog needs the complete QDialog type, which the header only
// declares.
TProgressForm::~TProgressForm() = default;

bool TProgressForm::CanShow()
{
    // The cast gives null without an application and for one that has no widgets.
    const auto* app = qobject_cast<const QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

void TProgressForm::Start(const QString& Caption, int Maximum)
{
    QWidget* mainForm = QApplication::activeWindow();
    FForm = std::make_unique<QDialog>(mainForm);
    FForm->setWindowTitle(Caption);
    FForm->setFixedSize(417, 66);
    FForm->setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    FForm->setFont(font);
    auto* layout = new QVBoxLayout(FForm.get()); // owned by the form
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(0);
    FLabel = new QLabel(FForm.get());
    layout->addWidget(FLabel, 1);
    FProgressBar = new QProgressBar(FForm.get());
    FProgressBar->setFixedHeight(17);
    FProgressBar->setTextVisible(false);
    FProgressBar->setRange(0, Maximum);
    layout->addWidget(FProgressBar);
    if (mainForm)
        FForm->move(mainForm->geometry().center() - FForm->rect().center());
    FForm->show();
}

void TProgressForm::SetLabel(const QString& Text)
{
    if (FLabel)
        FLabel->setText(Text);
}

void TProgressForm::SetPosition(int Position)
{
    if (!FProgressBar)
        return;
    // The calculation may hold this thread, so pending events are handled here; a text from
    // SetLabel also gets painted this way.
    FProgressBar->setValue(Position);
    QCoreApplication::processEvents();
}

void TProgressForm::Finish()
{
    if (!FForm)
        return;
    // Paints the last state at once, since the sleep below blocks this thread.
    FForm->repaint();
    QThread::msleep(300);
    QCoreApplication::processEvents();
    FForm.reset();
    // The label and bar died with the dialog as its children; null makes later calls return early.
    FLabel = nullptr;
    FProgressBar = nullptr;
}

// Creates no widget yet: the dialog comes into being when the queued Start runs.
TQueuedProgress::TQueuedProgress()
    : FForm(std::make_shared<TProgressForm>())
{}

TQueuedProgress::~TQueuedProgress()
{
    // The last reference goes with a queued step, so the window dies on its own thread.
    Post([](TProgressForm&) {});
    FForm.reset();
}

bool TQueuedProgress::CanShow()
{
    const auto* app = qobject_cast<const QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() != app->thread();
}

template <class Step> void TQueuedProgress::Post(Step&& Run)
{
    // Each step holds its own reference to the form and copies of its arguments, as it may run
    // after the caller has moved on.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [form = FForm, Run = std::forward<Step>(Run)] { Run(*form); },
        Qt::QueuedConnection);
}

void TQueuedProgress::Start(const QString& Caption, int Maximum)
{
    Post([Caption, Maximum](TProgressForm& Form) { Form.Start(Caption, Maximum); });
}

void TQueuedProgress::SetLabel(const QString& Text)
{
    Post([Text](TProgressForm& Form) { Form.SetLabel(Text); });
}

void TQueuedProgress::SetPosition(int Position)
{
    Post([Position](TProgressForm& Form) { Form.SetPosition(Position); });
}

void TQueuedProgress::Finish()
{
    Post([](TProgressForm& Form) { Form.Finish(); });
}
