/*
 * Shows the program's message boxes and answers messages raised by the library. The ShowMessageDlg
 * variants all end in ShowMessageDlgWithCaption, which builds a form, runs it modally and returns
 * the result of the button pressed. The form measures its texts first, lets ComputeLayout derive
 * the sizes and then places its widgets by hand. InstallMessageHook routes library messages here;
 * where no window can be shown, they go to stderr and get a fixed answer. Captions come from a
 * shared text table set through SetTextList, with German as the fallback.
 */
#include "OmnuDialog.h"

#include "LangList.h"
#include "ProcessMessages.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace OmnuDialog;

namespace {
// Only the pointer is kept: the table is neither copied nor deleted here, so it must stay alive
// until SetTextList replaces it.
const TLangList* texts = nullptr;

// The German captions and titles, for a message shown before a text table is loaded (a failure at
// start) or from a table that lacks them: buttons without captions cannot be told apart.
QString GermanText(std::int32_t ID)
{
    switch (ID) {
    case 1100000: return QStringLiteral("Warnung");
    case 1100001: return QStringLiteral("Fehler");
    case 1100002: return QStringLiteral("Information");
    case 1100003: return QStringLiteral("Bestätigung");
    case 1100004: return QStringLiteral("&Ja");
    case 1100005: return QStringLiteral("&Nein");
    case 1100006: return QStringLiteral("OK");
    case 1100007: return QStringLiteral("Abbrechen");
    case 1100008: return QStringLiteral("&Hilfe");
    case 1100011: return QStringLiteral("&Abbrechen");
    case 1100012: return QStringLiteral("&Wiederholen");
    case 1100013: return QStringLiteral("&Ignorieren");
    case 1100014: return QStringLiteral("&Alle");
    case 1100015: return QStringLiteral("&Alle Nein");
    case 1100016: return QStringLiteral("A&lle Ja");
    // An unlisted ID gives an empty text, so the caller has to cope with a missing caption.
    default: return {};
    }
}

// A title or button caption in the language of the planner's texts: an English table whose planner
// texts fall back to German would put "Warning" over a German message.
QString Text(std::int32_t ID)
{
    // ID 0 stands for no text and never reaches the table. An entry that is empty in the table is
    // replaced singly, so one missing caption does not turn the others German.
    const QString text = texts && ID != 0 && !texts->FallsBackToGerman() ? texts->getRes(ID) : QString();
    return text.isEmpty() ? GermanText(ID) : text;
}

QIcon TypeIcon(TMsgDlgType DlgType, const QStyle* Style)
{
    switch (DlgType) {
    case mtWarning: return Style->standardIcon(QStyle::SP_MessageBoxWarning);
    case mtError: return Style->standardIcon(QStyle::SP_MessageBoxCritical);
    case mtInformation: return Style->standardIcon(QStyle::SP_MessageBoxInformation);
    case mtConfirmation: return Style->standardIcon(QStyle::SP_MessageBoxQuestion);
    // The null icon for the remaining types makes the form drop its left panel and give that width
    // to the message.
    default: return QIcon();
    }
}

// The automatic background is painted with the Window role, so the wanted role's colour is copied
// into it.
void Fill(QWidget* Widget, QPalette::ColorRole Role)
{
    Widget->setAutoFillBackground(true);
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, Widget->palette().color(Role));
    Widget->setPalette(palette);
}

// The lines of the text as the memo keeps them: a final line break starts no further line.
QStringList MemoLines(const QString& Text)
{
    if (Text.isEmpty())
        return {};
    QString normalized = Text;
    // The pair has to go first: replacing single carriage returns earlier would turn "a\r\nb" into
    // two breaks with an empty line between.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    // "a\n" counts as one line and "a\n\n" as two, since only one trailing empty piece is removed.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

// The order matters: widgets are built, texts and fonts set, heights measured, the layout
// computed, and only then is anything placed. Measuring before the fonts are set would size the
// window for the wrong text.
TOmnuDialogForm::TOmnuDialogForm(const QString& Caption_, const QString& Maininstruction,
                                 const QString& MessageText, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                 bool ShowProgressBar)
    : QDialog(nullptr)
{
    // This title remains only for an mtCustom message without a caption; otherwise the given
    // caption or the type's title replaces it.
    setWindowTitle(QString::fromLatin1(DesignCaption));
    setFont(QApplication::font());
    BuildComponents();

    ProgressBar1->setVisible(ShowProgressBar);

    const QIcon icon = TypeIcon(DlgType, style());
    const QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(IconSize, IconSize);
    FHasIcon = !pixmap.isNull();

    if (!Caption_.isEmpty())
        setWindowTitle(Caption_);
    else if (DlgType != mtCustom)
        setWindowTitle(Text(TitleTextID(DlgType)));

    const int logicalDpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // The 2 is the one-pixel edge on the left and right. This width must agree with messageWidth
    // further down, or the text wraps differently from how it was measured.
    const int messageWidthOuter = DesignClientWidth - 2 - (FHasIcon ? LeftPanelWidth : 0);

    TLayoutInput input;
    input.HasIcon = FHasIcon;
    input.ShowProgressBar = ShowProgressBar;
    input.HasInstruction = !Maininstruction.isEmpty();
    if (input.HasInstruction) {
        MainInstructionLabel->setText(Maininstruction);
        QFont instructionFont = font();
        instructionFont.setPointSize(InstructionPointSize);
        MainInstructionLabel->setFont(instructionFont);
        QPalette palette = MainInstructionLabel->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgb(InstructionColorRgb));
        MainInstructionLabel->setPalette(palette);
        input.InstructionHeight = MainInstructionLabel->heightForWidth(messageWidthOuter - ContentMargin);
        // A label reports a negative height when its height does not depend on its width; the size
        // hint stands in then.
        if (input.InstructionHeight < 0)
            input.InstructionHeight = MainInstructionLabel->sizeHint().height();
    } else {
        MainInstructionLabel->hide();
    }

    MessageMemo->setPlainText(MessageText);
    QFont memoFont = font();
    memoFont.setPointSize(MessagePointSize);
    MessageMemo->setFont(memoFont);
    input.MessageFontHeight = FontPixelHeight(MessagePointSize, logicalDpi);
    // With an icon the left panel already provides the gap, so the memo starts at the edge of its
    // own panel.
    const int memoLeft = FHasIcon ? 0 : ContentMargin;
    input.MessageLineCount = MeasureMessageLines(MessageText, messageWidthOuter - memoLeft - ContentMargin);

    FLayout = ComputeLayout(input);

    if (FHasIcon)
        MainIcon->setPixmap(pixmap);
    else
        panelLeft->hide();

    // Must come after BuildComponents, as the buttons are children of bottomPanel and are placed
    // relative to it.
    CreateButtons(Buttons);

    // Place the components as the aligned panels of the design do.
    const int width = FLayout.ClientWidth;
    const int height = FLayout.ClientHeight;
    setFixedSize(width, height);
    clientPanel->setGeometry(0, 0, width, height - BottomPanelHeight);
    bottomPanel->setGeometry(0, height - BottomPanelHeight, width, BottomPanelHeight);
    // The 2 leaves one pixel free above and below the inner panels; the lower limit keeps a very
    // small layout from giving a negative height.
    const int innerHeight = std::max(height - BottomPanelHeight - 2, 0);
    int messageLeft = 1;
    if (FHasIcon) {
        panelLeft->setGeometry(1, 1, LeftPanelWidth, innerHeight);
        MainIcon->setGeometry(IconMargin, IconMargin, IconSize, IconSize);
        messageLeft += LeftPanelWidth;
    }
    const int messageWidth = width - 1 - messageLeft;
    panelMessage->setGeometry(messageLeft, 1, messageWidth, innerHeight);
    int memoTop = 0;
    if (input.HasInstruction) {
        MainInstructionLabel->setGeometry(0, ContentMargin, messageWidth - ContentMargin,
                                          input.InstructionHeight);
        memoTop = ContentMargin + input.InstructionHeight;
    }
    // The layout's top margin is added below the instruction when there is one, otherwise below
    // the panel's top edge.
    memoTop += FLayout.MemoTopMargin;
    int memoBottom = innerHeight - ContentMargin;
    if (ShowProgressBar) {
        // The bar is placed upwards from the bottom, and the memo then ends one ContentMargin
        // above it instead of at the panel's lower margin.
        const int barTop = innerHeight - ContentMargin - ProgressBarHeight;
        ProgressBar1->setGeometry(FLayout.ProgressLeftMargin, barTop,
                                  messageWidth - FLayout.ProgressLeftMargin - ContentMargin,
                                  ProgressBarHeight);
        memoBottom = barTop - ContentMargin;
    }
    MessageMemo->setGeometry(FLayout.MemoLeftMargin, memoTop,
                             messageWidth - FLayout.MemoLeftMargin - ContentMargin,
                             std::max(memoBottom - memoTop, 0));
}

TOmnuDialogForm::~TOmnuDialogForm() = default;

// Each widget gets a parent here, and Qt deletes children with their parent, so the destructor has
// nothing to free. Visibility, texts and positions are left to the constructor.
void TOmnuDialogForm::BuildComponents()
{
    clientPanel = new QFrame(this);
    Fill(clientPanel, QPalette::Base);
    panelLeft = new QWidget(clientPanel);
    Fill(panelLeft, QPalette::Base);
    MainIcon = new QLabel(panelLeft);
    MainIcon->setScaledContents(true);
    panelMessage = new QWidget(clientPanel);
    Fill(panelMessage, QPalette::Base);
    MainInstructionLabel = new QLabel(panelMessage);
    MainInstructionLabel->setWordWrap(true);
    MainInstructionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    MessageMemo = new QPlainTextEdit(panelMessage);
    MessageMemo->setReadOnly(true);
    MessageMemo->setFrameShape(QFrame::NoFrame);
    // Keeps the keyboard focus on the buttons, while the text can still be selected with the
    // mouse.
    MessageMemo->setFocusPolicy(Qt::NoFocus);
    MessageMemo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    MessageMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The same wrap mode is used in MeasureMessageLines; change both together, or the computed
    // height no longer fits the text.
    MessageMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    MessageMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this margin of 0 the text would have less width than was measured and could wrap
    // into more lines.
    MessageMemo->document()->setDocumentMargin(0);
    MessageMemo->viewport()->setAutoFillBackground(false);
    MessageMemo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));

    ProgressBar1 = new QProgressBar(panelMessage);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    bottomPanel = new QWidget(this);
    Fill(bottomPanel, QPalette::Button);
}

// Lays out each line of the text at the given width and counts the rows it wraps into. A text of
// one line wrapping into three rows, a blank line and a short line gives 3 + 1 + 1 = 5.
int TOmnuDialogForm::MeasureMessageLines(const QString& Text, int Width) const
{
    const QStringList lines = MemoLines(Text);
    // With no usable width nothing can be wrapped, so the unwrapped lines are counted.
    if (Width <= 0)
        return static_cast<int>(lines.size());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int count = 0;
    for (const QString& line : lines) {
        // Reads the memo's font, which the constructor must have set by now.
        QTextLayout layout(line, MessageMemo->font());
        layout.setTextOption(option);
        layout.beginLayout();
        int inLine = 0;
        for (QTextLine textLine = layout.createLine(); textLine.isValid(); textLine = layout.createLine()) {
            textLine.setLineWidth(Width);
            ++inLine;
        }
        layout.endLayout();
        // A blank line takes up a row as well, even if the layout yields none for it.
        count += std::max(inLine, 1);
    }
    return count;
}

// Creates the buttons in the order ButtonOrder gives, then places them from right to left in a
// second pass, because each position depends on the widths of the buttons to its right.
void TOmnuDialogForm::CreateButtons(TMsgDlgButtons Buttons)
{
    const std::optional<TMsgDlgBtn> defaultButton = OmnuDialog::DefaultButton(Buttons);
    for (TMsgDlgBtn button : ButtonOrder(Buttons)) {
        QString caption = Text(ButtonTextID(button));
        // The Close caption is fixed and replaces whatever the text lookup returned.
        if (button == mbClose)
            caption = QStringLiteral("&Schließen");
        auto* push = new QPushButton(caption, bottomPanel);
        const int result = ButtonModalResult(button);
        // done ends the modal loop, and its argument becomes the return value of exec.
        connect(push, &QPushButton::clicked, this, [this, result] { done(result); });
        FButtons.emplace_back(button, push);
        if (defaultButton && *defaultButton == button) {
            push->setDefault(true);
            push->setFocus();
            FDefaultButton = push;
        }
    }
    // Aligned to the right edge with the button margins (0, 11, 11, 11): the first created stands
    // leftmost, so the buttons read in ascending order.
    int right = DesignClientWidth;
    for (auto it = FButtons.rbegin(); it != FButtons.rend(); ++it) {
        QPushButton* push = it->second;
        // A long caption widens its button beyond the standard width. With a margin of 11, a right
        // edge at 400 and two buttons 80 wide, the last stands at 309 and the one before it at
        // 218.
        const int buttonWidth = std::max(ButtonWidth, push->sizeHint().width());
        right -= ContentMargin;
        push->setGeometry(right - buttonWidth, ContentMargin, buttonWidth, ButtonHeight);
        right -= buttonWidth;
    }
}

// Returns null for a button that the dialog was not given; the pointer stays owned by the form.
QPushButton* TOmnuDialogForm::ButtonOf(TMsgDlgBtn Button) const
{
    for (const auto& [button, push] : FButtons)
        if (button == Button)
            return push;
    return nullptr;
}

void TOmnuDialogForm::SetProgressPosition(int Value)
{
    // The range is 0 to 100; the progress bar ignores a value outside it.
    ProgressBar1->setValue(Value);
}

// Qt calls this for Escape and for the window's close box. Callers therefore have to expect
// mrCancel even from a dialog without a Cancel button.
void TOmnuDialogForm::reject()
{
    done(mrCancel);
}

namespace OmnuDialog {
void SetTextList(const TLangList* Texts)
{
    texts = Texts;
}

const TLangList* TextList()
{
    return texts;
}

int ShowMessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    // The empty caption lets the form take its title from the message type.
    return ShowMessageDlgWithCaption(QString(), QString(), Msg, DlgType, Buttons);
}

int ShowMessageDlgWithInstruction(const QString& MainInstruction, const QString& Msg, TMsgDlgType DlgType,
                                  TMsgDlgButtons Buttons)
{
    return ShowMessageDlgWithCaption(QString(), MainInstruction, Msg, DlgType, Buttons);
}

int ShowMessageDlgWithCaption(const QString& Caption, const QString& MainInstruction, const QString& Msg,
                              TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    // Freed once the modal loop has ended and control is back in the event loop.
    const auto deleteLater = [](TOmnuDialogForm* Form) { Form->deleteLater(); };
    // The form has no parent, so this pointer is its only owner.
    std::unique_ptr<TOmnuDialogForm, decltype(deleteLater)> form(
        new TOmnuDialogForm(Caption, MainInstruction, Msg, DlgType, Buttons, false), deleteLater);
    return form->exec();
}

namespace {
bool CanShowWindow()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Widgets need a QApplication, not merely a core application, and may be used only on its
    // thread. A message from a worker thread therefore gets no window.
    return app && qobject_cast<const QApplication*>(app) && QThread::currentThread() == app->thread();
}

// Writes the message to stderr and picks the most cautious answer on offer: No before Cancel, and
// OK when neither is there. Yes, No and Cancel together give mrNo, so a question nobody saw is not
// confirmed.
int AnswerWithoutWindow(const QString& Msg, TMsgDlgButtons Buttons)
{
    std::fprintf(stderr, "%s\n", Msg.toLocal8Bit().constData());
    if (Buttons.Contains(mbNo))
        return mrNo;
    if (Buttons.Contains(mbCancel))
        return mrCancel;
    return mrOk;
}
} // namespace

TMessageHook MessageHook()
{
    // The check runs for each message, so one hook serves both before the application object
    // exists and after.
    return [](const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int /*HelpCtx*/) {
        if (!CanShowWindow())
            return AnswerWithoutWindow(Msg, Buttons);
        return ShowMessageDlg(Msg, DlgType, Buttons);
    };
}

void InstallMessageHook()
{
    UniObject::MessageHook = MessageHook();
    // Server libraries loaded into the planner keep their own copy of the library; they forward here.
    ProcessMessages::SetHook([](const QString& Msg, int DlgType, std::uint16_t Buttons, int HelpCtx) {
        // Type and buttons arrive as plain numbers and are turned back into the enum and the
        // button set before the message is passed on.
        return UniObject::ShowLibraryMessage(Msg, static_cast<TMsgDlgType>(DlgType),
                                             TMsgDlgButtons::FromBits(Buttons), HelpCtx);
    });
}
} // namespace OmnuDialog
