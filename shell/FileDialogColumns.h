#pragma once

// Qt's own file dialog (open, save, export) shows its detail list with every column as wide as its
// texts and the names taking the rest: a German type such as "Verzeichnis" or a date is never cut.
// One filter on the application adjusts each file dialog as it is shown, whichever page opens it.

#include <QObject>

class QFileDialog;

class TFileDialogColumns : public QObject
{
public:
    // Installs the filter once on the running application; nothing without one.
    static void Install();
    // The detail list of Dialog as described above.
    static void Fit(QFileDialog& Dialog);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    using QObject::QObject;
};
