/*
 * Builds the about dialog from top to bottom in its constructor, with captions looked up by number
 * in the language list. Small lambdas make the repeated parts: a heading with a rule, a read-only
 * memo, and a block of memo, logo and link. The version line starts from the control's registered
 * path, which GetFileVersionString turns into text. The links end in OpenLink, which hands the
 * address to the desktop.
 */
#include "AboutForm.h"

#include "ComServer.h"
#include "LangList.h"
#include "LibrarySettings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The planner control's class id.
const TGUID ControlClass{0x596AF6DD, 0x8539, 0x407D, {0x9F, 0x3D, 0xB4, 0x45, 0x43, 0x3E, 0x68, 0x8B}};

// A label that reacts to a click like a link.
class TLinkLabel : public QLabel
{
public:
    TLinkLabel(QString Address, QWidget* Parent)
        : QLabel(Parent)
        , FAddress(std::move(Address))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Acts on the release of any mouse button; the static OpenLink needs no pointer to the dialog.
    void mouseReleaseEvent(QMouseEvent*) override { TAboutFormOmnu::OpenLink(FAddress); }

private:
    QString FAddress;
};

QPixmap Logo(const QString& Name, const QColor& Colour)
{
    QPixmap pixmap(170, 77);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colour);
    // No pen, so the square has no outline. It ends at x = 52, and the name takes the 110 pixels
    // from x = 60 to the right edge of the 170 wide picture.
    painter.drawRoundedRect(QRect(4, 14, 48, 48), 8, 8);
    painter.setPen(Colour.darker(150));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(QRect(60, 0, 110, 77), Qt::AlignVCenter | Qt::AlignLeft, Name);
    return pixmap;
}
} // namespace

QString Version::GetControlFileName()
{
    return ComRegistry::InprocServerPath(ControlClass);
}

bool Version::GetFileVersion(const QString& FileName, std::uint16_t& Major, std::uint16_t& Minor,
                             std::uint16_t& Release, std::uint16_t& Build)
{
    // A directory or a missing file counts as no module, and the four numbers are then left as
    // they were. The file itself is not opened.
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return false;
    // Our modules carry no version resource: each is the build's version.
    Major = TALBRIX_VERSION_MAJOR;
    Minor = TALBRIX_VERSION_MINOR;
    Release = TALBRIX_VERSION_PATCH;
    Build = TALBRIX_VERSION_TWEAK;
    return true;
}

QString Version::GetFileVersionString(const QString& FileName)
{
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t release = 0;
    std::uint16_t build = 0;
    // An empty name, as from a control that is not registered, ends here with an empty string.
    if (!GetFileVersion(FileName, major, minor, release, build))
        return {};
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

QStringList TAboutFormOmnu::ComponentLines()
{
    const auto line = [](const char* Name, const char* Source) {
        return QStringLiteral("- ") + QLatin1String(Name)
               + QStringLiteral(" source code that can be obtained from ") + QLatin1String(Source);
    };
    return {QStringLiteral("This program contains:"), line("Qt 6", "the Debian source package qt6-base"),
            line("zlib", "the Debian source package zlib"),
            line("libcurl", "the Debian source package curl")};
}

void TAboutFormOmnu::OpenLink(const QString& Address)
{
    // fromUserInput completes an address written without a scheme, so the texts may hold a bare
    // host name. A false from openUrl means that the desktop did not take the request.
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(Address)))
        UniObject::ShowLibraryMessage(
            QStringLiteral("Der Web-Browser konnte nicht gestartet werden, um %1 zu öffnen.").arg(Address),
            mtError, {mbOK}, 0);
}

TAboutFormOmnu::TAboutFormOmnu(const TLangList* Texts, QWidget* Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("AboutFormOmnu"));
    setFixedSize(528, 470);
    // Without a language list the captions are empty and the dialog is still built. The list is
    // used just during construction, so it need not outlive it.
    const auto text = [Texts](std::int32_t Id) { return Texts ? Texts->getRes(Id) : QString(); };
    setWindowTitle(text(100208));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(11, 11, 11, 11);
    // Adds label and rule to the column at once, so the order of the calls below is the order on
    // the screen. The label is returned for the gb members.
    const auto heading = [this, column](const QString& Caption) {
        auto* label = new QLabel(Caption, this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        column->addWidget(label);
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        column->addWidget(line);
        return label;
    };
    // Unlike a heading, a memo is not placed yet: the caller adds it to a layout. Its parent is
    // the dialog, which deletes it.
    const auto memo = [this](const QStringList& Lines) {
        auto* m = new QPlainTextEdit(this);
        m->setReadOnly(true);
        m->setFrameShape(QFrame::NoFrame);
        m->setPlainText(Lines.join(QLatin1Char('\n')));
        return m;
    };
    // Memo and Website are references to the dialog's members and are filled in here. Picture and
    // text line are two labels with the same link.
    const auto block = [&](std::int32_t First, const QString& Link, const QString& Shown,
                           const QPixmap& Picture, QPlainTextEdit*& Memo, QLabel*& Website) {
        auto* row = new QGridLayout;
        // Three texts with consecutive numbers: First 100195 reads 100195 to 100197. Whoever
        // renumbers the texts has to keep them together.
        Memo = memo({text(First), text(First + 1), text(First + 2)});
        Memo->setFixedHeight(70);
        // Spans both rows on the left, beside the picture above and the link below it.
        row->addWidget(Memo, 0, 0, 2, 1);
        auto* image = new TLinkLabel(Link, this);
        image->setPixmap(Picture);
        row->addWidget(image, 0, 1);
        Website = new TLinkLabel(Link, this);
        Website->setText(Shown);
        row->addWidget(Website, 1, 1);
        column->addLayout(row);
    };
    // The heading's text also serves as the name in the logo. The link is text 100199 and the
    // words shown for it are 100198, so the higher number comes first in the call.
    gbCustomer = heading(text(100194));
    block(100195, text(100199), text(100198), Logo(text(100194), QColor(250, 200, 40)), memoCustomer,
          lblWebsiteCustomer);
    gbTbx = heading(text(100200));
    block(100201, text(100205), text(100204), Logo(text(100200), QColor(60, 110, 170)), memoAboutTbx,
          lblWebsiteTbx);
    gbGeneral = heading(text(100000));
    memoGeneral = memo(ComponentLines());
    memoGeneral->setFixedHeight(89);
    column->addWidget(memoGeneral);
    // If the control is not registered, the line ends after the colon.
    lblVersion = new QLabel(text(100206) + QStringLiteral(": ")
                                + Version::GetFileVersionString(Version::GetControlFileName()),
                            this);
    column->addWidget(lblVersion);
    // Takes up the spare height of the fixed-size dialog, which keeps the button at the bottom.
    column->addStretch();
    btnClose = new QPushButton(text(100207), this);
    btnClose->setFixedSize(75, 25);
    QObject::connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(btnClose, 0, Qt::AlignRight);
}
