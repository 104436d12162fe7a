#pragma once

// The update launcher's tool: it waits until the planner no longer runs (asking the user to close
// it), then opens the download page in the desktop's browser and notes the day of the reminder.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace ProcessList {
// The executable file names of the running processes (from /proc).
QStringList RunningExecutables();
} // namespace ProcessList

class TTbxUpdateTool
{
public:
    TTbxUpdateTool() = default;
    virtual ~TTbxUpdateTool();
    TTbxUpdateTool(const TTbxUpdateTool&) = delete;
    TTbxUpdateTool& operator=(const TTbxUpdateTool&) = delete;

    // Waits while a program of the list runs, then opens the page when it is a web address (see
    // Upvance::WebAddress); true only when it was opened.
    bool Execute();
    // A running process has that executable file name (compared without regard to case).
    bool IsRunning(const QString& FileName) const;

    QStringList ProgramList;
    // -1 stops waiting.
    std::function<int()> OnAskClose;
    std::function<void()> OnBeforeWait;
    std::function<void()> OnAfterWait;
    std::function<QStringList()> RunningPrograms = ProcessList::RunningExecutables;
    // Opens the address in the browser; false when that failed.
    std::function<bool(const QString& Url)> OpenUrl;

protected:
    virtual void Initialize() {}
    virtual QString GetURL() const = 0;
    virtual void FillProgramList() = 0;
};

class TUpdateTool : public TTbxUpdateTool
{
public:
    TUpdateTool();

    // The host program's executable and the name the user knows it by.
    static const QString HostProgram;
    static QString DisplayName(const QString& Program);
    // The page address without the query; a setting, with this default.
    static const QString DefaultDownloadURL;

    // Asks the user to close the programs still running: -1 when they cancelled, 0 otherwise.
    int AskClose();
    // Notes today's date as "dd.MM.yyyy" for the current user.
    bool WriteLastRemind() const;

    // Shows the request to close the programs; true for OK, false for Cancel.
    std::function<bool(const QString& Text)> ShowCloseRequest;
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    QString GetURL() const override;

protected:
    void Initialize() override;
    void FillProgramList() override;
};

namespace Upvance {
// The lock that keeps a second launcher from running (one per user), in the user's runtime folder,
// else in the user's configuration folder: never in a folder other users may write to.
QString LockFilePath();
// Whether the address is one the launcher opens: a web page (http or https) on a named host. The
// address is a setting; anything else (a file, a program's scheme) is not opened.
bool WebAddress(const QString& Url);
} // namespace Upvance
