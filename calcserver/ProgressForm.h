#pragma once

// The progress window of a local calculation: a small white dialog with a label and a bar, shown
// without being modal while the configurations are completed.

#include "SolarCalculation.h"

#include <memory>

class QDialog;
class QLabel;
class QProgressBar;

class TProgressForm final : public TCalcProgress
{
public:
    TProgressForm();
    ~TProgressForm() override;
    TProgressForm(const TProgressForm&) = delete;
    TProgressForm& operator=(const TProgressForm&) = delete;

    void Start(const QString& Caption, int Maximum) override;
    void SetLabel(const QString& Text) override;
    void SetPosition(int Position) override;
    void Finish() override;

    // The process has a widget application on this thread, so a window can be shown.
    static bool CanShow();

private:
    std::unique_ptr<QDialog> FForm;
    QLabel* FLabel = nullptr;
    QProgressBar* FProgressBar = nullptr;
};

// The progress window of a local call made off the user-interface thread (the planner calculates
// on a worker thread): every step is handed to a TProgressForm living on the user-interface
// thread, queued, so the window stays that thread's own.
class TQueuedProgress final : public TCalcProgress
{
public:
    TQueuedProgress();
    // Hands the window to the user-interface thread to be freed there.
    ~TQueuedProgress() override;
    TQueuedProgress(const TQueuedProgress&) = delete;
    TQueuedProgress& operator=(const TQueuedProgress&) = delete;

    void Start(const QString& Caption, int Maximum) override;
    void SetLabel(const QString& Text) override;
    void SetPosition(int Position) override;
    void Finish() override;

    // The process has a widget application, but on another thread.
    static bool CanShow();

private:
    template <class Step> void Post(Step&& Run);
    std::shared_ptr<TProgressForm> FForm;
};
