// Upvance: leads the user to the planner's download page once the planner is closed. It reads no
// argument; the language comes from the user's settings.

#include "NumericLocale.h"
#include "UpdateTool.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLockFile>
#include <QMessageBox>
#include <QUrl>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    NumericLocale::UseCNumbers();
    QLockFile lock(Upvance::LockFilePath());
    if (!lock.tryLock(0))
        return 0; // another launcher already waits for the planner

    TUpdateTool tool;
    tool.ShowCloseRequest = [](const QString& Text) {
        return QMessageBox::information(nullptr, QStringLiteral("Upvance"), Text,
                                        QMessageBox::Ok | QMessageBox::Cancel)
               == QMessageBox::Ok;
    };
    tool.OpenUrl = [](const QString& Url) { return QDesktopServices::openUrl(QUrl(Url)); };
    if (!tool.Execute()) {
        if (tool.ProgramList.isEmpty()) {
            // Nothing was cancelled: the browser could not show the page.
            QMessageBox::warning(
                nullptr, QStringLiteral("Upvance"),
                QStringLiteral("Der Web-Browser konnte nicht gestartet werden. Die Aktualisierung "
                               "finden Sie unter:\n%1")
                    .arg(tool.GetURL()));
            return 1;
        }
        return 0;
    }
    return tool.WriteLastRemind() ? 0 : 1;
}
