#pragma once

// The about dialog: the firm the planner was made for and the firm that built it, each with its
// logo, address and web link, the libraries this build uses, and the version of the control.

#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TLangList;

namespace Version {
// The library registered for the planner control's class; empty when it is not registered.
QString GetControlFileName();
// The version of the build a module file belongs to; false for a file that does not exist.
bool GetFileVersion(const QString& FileName, std::uint16_t& Major, std::uint16_t& Minor,
                    std::uint16_t& Release, std::uint16_t& Build);
// "2.1.0.37", or empty when the file has no version.
QString GetFileVersionString(const QString& FileName);
} // namespace Version

class TAboutFormOmnu : public QDialog
{
public:
    TAboutFormOmnu(const TLangList* Texts, QWidget* Parent = nullptr);

    // The lines naming the libraries this build contains.
    static QStringList ComponentLines();
    // Opens a web address in the desktop's browser; a failure is shown.
    static void OpenLink(const QString& Address);

    QLabel* gbCustomer = nullptr;
    QPlainTextEdit* memoCustomer = nullptr;
    QLabel* lblWebsiteCustomer = nullptr;
    QLabel* gbTbx = nullptr;
    QPlainTextEdit* memoAboutTbx = nullptr;
    QLabel* lblWebsiteTbx = nullptr;
    QLabel* gbGeneral = nullptr;
    QPlainTextEdit* memoGeneral = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* btnClose = nullptr;
};
