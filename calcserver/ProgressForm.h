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
