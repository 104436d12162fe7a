/*
 * Draws a collapsible panel with a header and rolls its body open and shut. Clicks, the
 * accelerator and the accordion all ask through SetCollapsed, which asks the handlers and then
 * either jumps to the end state or starts a timer. Each tick moves FRoll.Offset, and ApplyHeight
 * turns that offset into the widget's fixed height. FCollapsed holds the last settled state and
 * FRollCollapse the direction asked for last, so the two differ while a roll is on its way to a
 * new state. The follow-up work is queued to the event loop. The colour set reports changes
 * through one callback, which repaints the bar.
 */
#include "TbxXPBar.h"

#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QShortcut>
#include <QTimer>

TTbxXPBarColors::TTbxXPBarColors()
{
    FColors.CheckedFrameColor = QGuiApplication::palette().color(QPalette::Highlight);
    // The system's hot-light colour is the one of links.
    FColors.FocusedFrameColor = QGuiApplication::palette().color(QPalette::Link);
    // Theme() is empty until someone assigns it, and calling an empty std::function throws, hence
    // the test. OnChange is still unset here, so taking the theme notifies nobody.
    if (Theme())
        TakeTheme(Theme());
}

TTbxXPBarColors::TTbxXPBarColors(const TTbxXPBarColors& Source)
    : FColors(Source.FColors)
{}

TTbxXPBarColors& TTbxXPBarColors::operator=(const TTbxXPBarColors& Source)
{
    // Equal colours, self-assignment included, end here without a repaint. OnChange is
    // deliberately left out of the copy, as it belongs to the owner of this set.
    if (FColors == Source.FColors)
        return *this;
    FColors = Source.FColors;
    Changed();
    return *this;
}

void TTbxXPBarColors::Change(QColor& Colour, const QColor& Value)
{
    if (Colour == Value)
        return;
    Colour = Value;
    Changed();
}

void TTbxXPBarColors::Changed() const
{
    if (OnChange)
        OnChange();
}

TTbxXPBarColors::TThemeColor& TTbxXPBarColors::Theme()
{
    // Created on first use and shared by all colour sets. A theme assigned later reaches only the
    // sets constructed after it; existing ones need TakeTheme.
    static TThemeColor theme;
    return theme;
}

void TTbxXPBarColors::TakeTheme(const TThemeColor& Theme)
{
    const std::pair<int, QColor*> colours[] = {{3802, &FColors.BodyColor},
                                               {3810, &FColors.GradientFrom},
                                               {3811, &FColors.GradientTo},
                                               {3808, &FColors.SeparatorColor}};
    // A property the theme does not deliver keeps its present colour. Each colour that differs
    // raises OnChange by itself, so one call can notify up to four times.
    for (const auto& [property, colour] : colours)
        if (const std::optional<QColor> delivered = Theme(property))
            Change(*colour, *delivered);
}

bool TXPBarRoll::Step(bool Collapse)
{
    // The clamp lets the last step fall short: at 149 of 150 with a step of 3, opening gives 152,
    // cut to 150, and reports the end. A ClientHeight of 0 ends at the first step either way.
    // ClientHeight must not be negative, or the clamp's bounds would cross.
    Offset = std::clamp(Collapse ? Offset - RollStep : Offset + RollStep, 0, ClientHeight);
    return Collapse ? Offset == 0 : Offset == ClientHeight;
}

TTbxXPBar::TTbxXPBar(QWidget* Parent)
    : QWidget(Parent)
    , FTimer(new QTimer(this))       // owned by the bar: the animation dies with it
    , FShortcut(new QShortcut(this)) // owned by the bar
{
    resize(153, 46);
    // A colour set, or a whole set assigned, shows at once.
    Colors.OnChange = [this] { update(); };
    FollowParentFont();
    // Without tracking, moves arrive only while a button is held, and the header would never turn
    // hot under a passing pointer.
    setMouseTracking(true);
    QObject::connect(FTimer, &QTimer::timeout, this, [this] { RollOneStep(); });
    // The accelerator works while the bar's window is active, with or without a roll button.
    FShortcut->setContext(Qt::WindowShortcut);
    // During a roll the key negates the direction under way, not the settled state, so a second
    // press turns the roll round.
    QObject::connect(FShortcut, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible())
            SetCollapsed(!(Rolling() ? FRollCollapse : FCollapsed));
    });
    // Replaces the height given to resize: with the defaults 28 + 150 + 5 + 2 = 185.
    ApplyHeight();
}

void TTbxXPBar::FollowParentFont()
{
    // The caption takes the parent's family at 8 points, bold, in the bar's blue; the body font
    // stays the widget's own, inherited by the controls in the body.
    FHeaderFont = parentWidget() ? parentWidget()->font() : font();
    FHeaderFont.setPointSize(8);
    FHeaderFont.setBold(true);
    if (parentWidget()) {
        HeaderFontColor = QColor(0, 81, 231);
        FontColor = QColor(0, 81, 231);
    }
}

void TTbxXPBar::SetHeaderFont(const QFont& Value)
{
    FHeaderFont = Value;
    FParentFont = false;
    update();
}

void TTbxXPBar::SetBodyFont(const QFont& Value)
{
    // Cleared before setFont, which sends a FontChange to changeEvent at once; with the flag still
    // set, the caption font would be derived from the parent again.
    FParentFont = false;
    setFont(Value);
    update();
}

void TTbxXPBar::changeEvent(QEvent* Event)
{
    // A font change in the parent reaches an inheriting child as its own FontChange, so this one
    // test covers both a new parent and a new parent font.
    if (FParentFont && (Event->type() == QEvent::ParentChange || Event->type() == QEvent::FontChange)) {
        FollowParentFont();
        update();
    }
    QWidget::changeEvent(Event);
}

QKeySequence TTbxXPBar::Accelerator() const
{
    return FShortcut->key();
}

int TTbxXPBar::RollImageIndex(bool Collapsed, bool Hot, bool Pressed, int Count)
{
    // Pressed counts only together with Hot. Expanded, hot and pressed gives 4 + 1 = 5; in a list
    // of four pictures that falls back to 1, the plain expanded one.
    int index = Hot ? (Pressed ? 4 : 2) : 0;
    if (!Collapsed)
        ++index;
    return index < Count ? index : (Collapsed ? 0 : 1);
}

int TTbxXPBar::CaptionLeft() const
{
    if (!Icon.isNull())
        return OwnerDraw ? 28 : 44;
    return OwnerDraw ? 22 : 6;
}

TTbxXPBar::~TTbxXPBar() = default;

void TTbxXPBar::SetCaption(const QString& Value)
{
    FCaption = Value;
    // "&View" yields Alt+V. A caption without a mnemonic yields an empty sequence, which leaves
    // the bar without an accelerator.
    FShortcut->setKey(QKeySequence::mnemonic(Value));
    update();
}

void TTbxXPBar::SetClientHeight(int Value)
{
    FRoll.ClientHeight = std::max(0, Value);
    // FCollapsed is still the starting state during a roll, so the offset returns to where the
    // roll began and the running timer carries on from there.
    FRoll.Offset = FCollapsed ? 0 : FRoll.ClientHeight;
    ApplyHeight();
}

void TTbxXPBar::SetHeaderHeight(int Value)
{
    FHeaderHeight = Value;
    ApplyHeight();
}

void TTbxXPBar::SetTopSpace(int Value)
{
    FTopSpace = std::max(0, Value);
    ApplyHeight();
}

void TTbxXPBar::SetRollDelay(int Value)
{
    FRollDelay = std::clamp(Value, 1, 200);
    // A roll under way takes the new pace with its next step.
    FTimer->setInterval(FRollDelay);
}

bool TTbxXPBar::Rolling() const
{
    return FTimer->isActive();
}

void TTbxXPBar::ApplyHeight()
{
    // The margins keep a layout's children below the header: 5 + 28 + 4 = 37 from the top by
    // default. The height keeps 2 pixels beyond header and offset, so a collapsed bar is 35 high
    // and still shows its separator.
    setContentsMargins(4, FTopSpace + FHeaderHeight + 4, 4, 4);
    setFixedHeight(FHeaderHeight + FRoll.Offset + FTopSpace + 2);
}

void TTbxXPBar::SetCollapsed(bool Value)
{
    // A roll under way in that direction just goes on; the other direction turns it round.
    if (Value == (Rolling() ? FRollCollapse : FCollapsed))
        return;
    bool allow = true;
    if (OnCollapsedChanging)
        OnCollapsedChanging(Value, allow);
    if (!allow)
        return;
    if (BeforeCollapsedChange)
        BeforeCollapsedChange(Value);
    // Set only after the handlers have had their say, so a refusal leaves a roll under way running
    // in its old direction.
    FRollCollapse = Value;
    if (Fading) {
        // The roll starts from the present offset, so a reversal at 90 of 150 goes back from 90.
        // OnCollapsedChange is raised here at the start, while Collapsed() still returns the old
        // state.
        FTimer->start(FRollDelay);
        if (OnCollapsedChange)
            OnCollapsedChange(Value);
        return;
    }
    // Stops a roll begun while Fading was on; its next step would otherwise move the offset away
    // from the end state set here.
    FTimer->stop();
    FCollapsed = Value;
    FRoll.Offset = Value ? 0 : FRoll.ClientHeight;
    ApplyHeight();
    update();
    if (OnCollapsedChange)
        OnCollapsedChange(Value);
    PostCollapsedMessage(Value);
}

void TTbxXPBar::RollOneStep()
{
    if (!FRoll.Step(FRollCollapse)) {
        ApplyHeight();
        return;
    }
    ApplyHeight();
    // Stopped before RollFinished, so that Rolling() is already false when the new state is
    // settled.
    FTimer->stop();
    RollFinished();
}

void TTbxXPBar::RollFinished()
{
    FCollapsed = FRollCollapse;
    update();
    PostCollapsedMessage(FCollapsed);
}

void TTbxXPBar::PostCollapsedMessage(bool Collapsing)
{
    // Posted to the bar: a bar destroyed before the event loop comes to it gets none.
    QMetaObject::invokeMethod(
        this, [this, Collapsing] { CollapsedMessage(Collapsing); }, Qt::QueuedConnection);
}

void TTbxXPBar::CollapsedMessage(bool Collapsing)
{
    if (AfterCollapsedChange)
        AfterCollapsedChange(Collapsing);
    // FCollapsed is read on delivery, not taken from the message: a bar opened and shut again
    // before the event loop runs leaves its neighbours alone.
    if (FGrouped && !FCollapsed)
        CollapseOtherGroupedBars();
}

void TTbxXPBar::CollapseOtherGroupedBars()
{
    if (!parentWidget())
        return;
    // Only direct children of the same parent count. The class has no Q_OBJECT, so dynamic_cast is
    // needed where qobject_cast would not compile. Bars already collapsed return from SetCollapsed
    // at once, and the others may still refuse through OnCollapsedChanging.
    for (QObject* child : parentWidget()->children())
        if (auto* bar = dynamic_cast<TTbxXPBar*>(child); bar && bar != this && bar->Grouped())
            bar->SetCollapsed(true);
}

void TTbxXPBar::SetGrouped(bool Value)
{
    FGrouped = Value;
    if (FGrouped && !FCollapsed)
        SetCollapsed(true);
}

QString TTbxXPBar::RollButtonResource(bool Collapsed, int Index, bool White)
{
    return QStringLiteral("TbxXPCustomWinXPBar")
           + (Collapsed ? QStringLiteral("EXPAND") : QStringLiteral("COLLAPSE")) + QString::number(Index)
           + (White ? QStringLiteral("WHITE") : QString());
}

QPixmap TTbxXPBar::RollButtonBitmap(const QString& Resource)
{
    // Drawn here: a ring with a chevron, down to expand, up to collapse; hot brighter, pressed one
    // pixel down and right. Magenta is the transparent colour.
    const bool white = Resource.endsWith(QStringLiteral("WHITE"));
    const bool collapsed = Resource.contains(QStringLiteral("EXPAND"));
    // The state is read back from the name: "EXPAND1WHITE" loses its last five letters, and the
    // digit then at the end is the index.
    const QString stem = white ? Resource.chopped(5) : Resource;
    const int index = stem.isEmpty() ? 0 : stem.back().digitValue();
    QPixmap bitmap(18, 18);
    bitmap.fill(Qt::magenta);
    QPainter painter(&bitmap);
    const QColor plain = white ? QColor(Qt::white) : QColor(0, 81, 231);
    const QColor hot = white ? QColor(255, 255, 160) : QColor(53, 124, 255);
    painter.setPen(QPen(index > 0 ? hot : plain, 2));
    const QPoint shift = index == 2 ? QPoint(1, 1) : QPoint();
    painter.drawEllipse(QRect(2, 2, 13, 13).translated(shift));
    const QPoint c = QPoint(8, 8) + shift;
    // The sign turns the chevron: with 2 its ends lie at y 6 and its tip at y 10, pointing down;
    // with -2 these swap.
    const int d = collapsed ? 2 : -2;
    painter.drawPolyline(QPolygon({{c.x() - 3, c.y() - d}, {c.x(), c.y() + d}, {c.x() + 3, c.y() - d}}));
    return bitmap;
}

QRect TTbxXPBar::HeaderRect() const
{
    return {0, FTopSpace, width(), FHeaderHeight};
}

QRect TTbxXPBar::RollButtonRect() const
{
    const QSize size = RollImages.isEmpty() ? QSize(18, 18) : RollImages.front().size();
    // With the defaults the button starts at x 153 - 24 = 129 and y 5 + (28 - 18) / 2 = 10. The
    // first picture sets the size for all, so the pictures should share one size.
    return {QPoint(width() - 24, FTopSpace + (FHeaderHeight - size.height()) / 2), size};
}

TTbxXPBar::THitTest TTbxXPBar::HitTestAt(const QPoint& Pos) const
{
    // Tested first because the button lies inside the header, which would otherwise claim the
    // point.
    if (RollButtonRect().contains(Pos))
        return htRollButton;
    return HeaderRect().contains(Pos) ? htHeader : htNone;
}

void TTbxXPBar::mouseMoveEvent(QMouseEvent* Event)
{
    const THitTest hit = HitTestAt(Event->position().toPoint());
    if (hit != FHitTest) {
        FHitTest = hit;
        if (ShowLinkCursor)
            setCursor(hit != htNone ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update(HeaderRect());
    }
    QWidget::mouseMoveEvent(Event);
}

void TTbxXPBar::mousePressEvent(QMouseEvent* Event)
{
    FHitTest = HitTestAt(Event->position().toPoint());
    FPressed = Event->button() == Qt::LeftButton;
    update(HeaderRect());
}

void TTbxXPBar::mouseReleaseEvent(QMouseEvent* Event)
{
    const bool click = FPressed && rect().contains(Event->position().toPoint());
    FPressed = false;
    // The whole header toggles the bar, not just the button, but only while ShowRollButton is set.
    if (click && ShowRollButton && FHitTest != htNone)
        SetCollapsed(!FCollapsed);
    update(HeaderRect());
}

void TTbxXPBar::leaveEvent(QEvent*)
{
    // No move event follows once the pointer is outside, so the hot state has to be dropped here.
    FHitTest = htNone;
    update(HeaderRect());
}

void TTbxXPBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const QRect body(0, FTopSpace + FHeaderHeight, w, height() - FTopSpace - FHeaderHeight);
    painter.fillRect(body, Colors.BodyColor());
    const QRect header = HeaderRect();
    int right = header.right();
    if (OwnerDraw) {
        if (OnDrawBackground)
            OnDrawBackground(painter, body);
        painter.setBrush(Colors.BorderColor());
        if (OnDrawHeader)
            OnDrawHeader(painter, header);
    } else {
        if (!FCollapsed && Colors.BodyColor() != Colors.BodyBorderColor()) {
            painter.setPen(Colors.BodyBorderColor());
            // A one-pixel pen paints one pixel beyond the rectangle's width and height, hence the
            // -1. No brush is set yet, so only the outline is drawn.
            painter.drawRect(body.adjusted(0, 0, -1, -1));
        }
        QLinearGradient gradient(header.topLeft(), header.topRight());
        gradient.setColorAt(0, Colors.GradientFrom());
        gradient.setColorAt(1, Colors.GradientTo());
        painter.fillRect(header, gradient);
        painter.setPen(Colors.BorderColor());
        painter.drawRect(header.adjusted(0, 0, -1, -1));
        if (HeaderRounded && parentWidget()) {
            const QColor back = parentWidget()->palette().color(QPalette::Window);
            const int t = header.top();
            painter.setPen(back);
            // Three pixels in each upper corner take the parent's background, and one border pixel
            // set diagonally inside closes the curve.
            painter.drawPoints(
                QPolygon({{0, t}, {0, t + 1}, {1, t}, {w - 1, t}, {w - 2, t}, {w - 1, t + 1}}));
            painter.setPen(Colors.BorderColor());
            painter.drawPoints(QPolygon(QList<QPoint>{{1, t + 1}, {w - 2, t + 1}}));
        }
        if (ShowRollButton && w >= 115) {
            const QRect button = RollButtonRect();
            const bool hot = FHitTest == htRollButton && underMouse();
            if (!RollImages.isEmpty()) {
                painter.drawPixmap(button.topLeft(),
                                   RollImages[RollImageIndex(FCollapsed, hot, hot && FPressed,
                                                             static_cast<int>(RollImages.size()))]);
            } else {
                QPixmap bitmap = RollButtonBitmap(
                    RollButtonResource(FCollapsed, hot ? (FPressed ? 2 : 1) : 0, RollButtonWhite));
                // The lower-left pixel lies outside the ring in every state, so it gives the
                // background colour to mask out.
                const QColor transparent = bitmap.toImage().pixelColor(0, bitmap.height() - 1);
                bitmap.setMask(bitmap.createMaskFromColor(transparent));
                painter.drawPixmap(button.topLeft(), bitmap);
            }
            right -= 25;
        }
    }
    painter.setPen(Colors.SeparatorColor());
    painter.drawLine(1, header.bottom() + 1, w - 1, header.bottom() + 1);
    if (!Icon.isNull()) {
        const int side = std::min(32, FHeaderHeight);
        Icon.paint(&painter, QRect(2, header.top() + (FHeaderHeight - side) / 2, side, side));
    }
    painter.setFont(FHeaderFont);
    QColor colour = HeaderFontColor;
    if (HotTrack && FHitTest != htNone && underMouse() && HotTrackColor.isValid())
        colour = HotTrackColor;
    painter.setPen(colour);
    const int left = header.left() + CaptionLeft();
    // At width 153 with a button and no icon, right is 152 - 25 = 127 and left is 6, leaving 118
    // pixels, which end before the button at 129. Longer captions are elided.
    const QRect text(left, header.top(), right - left - 3, FHeaderHeight);
    // The caption is drawn as it stands: its "&" shows, as the accelerator is the shortcut's.
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(FCaption, Qt::ElideRight, text.width()));
    painter.setBrush(Colors.BodyColor());
}
