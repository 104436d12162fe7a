#include "TbxXPBar.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

bool TXPBarRoll::Step(bool Collapse)
{
    Offset = std::clamp(Collapse ? Offset - RollStep : Offset + RollStep, 0, ClientHeight);
    return Collapse ? Offset == 0 : Offset == ClientHeight;
}

TTbxXPBar::TTbxXPBar(QWidget* Parent)
    : QWidget(Parent)
    , FTimer(new QTimer(this)) // owned by the bar: the animation dies with it
{
    resize(153, 46);
    HeaderFont = font();
    HeaderFont.setPointSize(8);
    HeaderFont.setBold(true);
    setMouseTracking(true);
    QObject::connect(FTimer, &QTimer::timeout, this, [this] { RollStep(); });
    ApplyHeight();
}

TTbxXPBar::~TTbxXPBar() = default;

void TTbxXPBar::SetCaption(const QString& Value)
{
    FCaption = Value;
    update();
}

void TTbxXPBar::SetClientHeight(int Value)
{
    FRoll.ClientHeight = std::max(0, Value);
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

bool TTbxXPBar::Rolling() const
{
    return FTimer->isActive();
}

void TTbxXPBar::ApplyHeight()
{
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
    FRollCollapse = Value;
    if (Fading) {
        FTimer->start(RollDelay);
        if (OnCollapsedChange)
            OnCollapsedChange(Value);
        return;
    }
    FRoll.Offset = Value ? 0 : FRoll.ClientHeight;
    ApplyHeight();
    if (OnCollapsedChange)
        OnCollapsedChange(Value);
    RollFinished();
}

void TTbxXPBar::RollStep()
{
    if (!FRoll.Step(FRollCollapse)) {
        ApplyHeight();
        return;
    }
    ApplyHeight();
    FTimer->stop();
    RollFinished();
}

void TTbxXPBar::RollFinished()
{
    FCollapsed = FRollCollapse;
    update();
    if (AfterCollapsedChange)
        AfterCollapsedChange(FCollapsed);
    if (FGrouped && !FCollapsed)
        CollapseOtherGroupedBars();
}

void TTbxXPBar::CollapseOtherGroupedBars()
{
    if (!parentWidget())
        return;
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

QRect TTbxXPBar::HeaderRect() const
{
    return {0, FTopSpace, width(), FHeaderHeight};
}

QRect TTbxXPBar::RollButtonRect() const
{
    return {width() - 24, FTopSpace + (FHeaderHeight - 18) / 2, 18, 18};
}

TTbxXPBar::THitTest TTbxXPBar::HitTestAt(const QPoint& Pos) const
{
    if (RollButtonRect().contains(Pos))
        return htRollButton;
    return HeaderRect().contains(Pos) ? htHeader : htNone;
}

void TTbxXPBar::mouseMoveEvent(QMouseEvent* Event)
{
    const THitTest hit = HitTestAt(Event->position().toPoint());
    if (hit != FHitTest) {
        FHitTest = hit;
        setCursor(ShowRollButton && hit != htNone ? Qt::PointingHandCursor : Qt::ArrowCursor);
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
    if (click && ShowRollButton && FHitTest != htNone)
        SetCollapsed(!FCollapsed);
    update(HeaderRect());
}

void TTbxXPBar::leaveEvent(QEvent*)
{
    FHitTest = htNone;
    update(HeaderRect());
}

void TTbxXPBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const QRect body(0, FTopSpace + FHeaderHeight, w, height() - FTopSpace - FHeaderHeight);
    painter.fillRect(body, Colors.BodyColor);
    if (!FCollapsed && Colors.BodyColor != Colors.BodyBorderColor) {
        painter.setPen(Colors.BodyBorderColor);
        painter.drawRect(body.adjusted(0, 0, -1, -1));
    }
    const QRect header = HeaderRect();
    QLinearGradient gradient(header.topLeft(), header.topRight());
    gradient.setColorAt(0, Colors.GradientFrom);
    gradient.setColorAt(1, Colors.GradientTo);
    painter.fillRect(header, gradient);
    painter.setPen(Colors.BorderColor);
    painter.drawRect(header.adjusted(0, 0, -1, -1));
    if (HeaderRounded && parentWidget()) {
        const QColor back = parentWidget()->palette().color(QPalette::Window);
        const int t = header.top();
        painter.setPen(back);
        painter.drawPoints(QPolygon({{0, t}, {0, t + 1}, {1, t}, {w - 1, t}, {w - 2, t}, {w - 1, t + 1}}));
    }
    int right = header.right();
    if (ShowRollButton && w >= 115) {
        // A chevron of our own: down to expand, up to collapse.
        const QRect button = RollButtonRect();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(FHitTest == htRollButton ? HotTrackColor : QColor(0, 81, 231), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(button.adjusted(1, 1, -1, -1));
        const QPoint c = button.center();
        const int d = FCollapsed ? 2 : -2;
        painter.drawPolyline(QPolygon({{c.x() - 4, c.y() - d}, {c.x(), c.y() + d}, {c.x() + 4, c.y() - d}}));
        painter.setRenderHint(QPainter::Antialiasing, false);
        right -= 25;
    }
    painter.setPen(Colors.SeparatorColor);
    painter.drawLine(1, header.bottom() + 1, w - 1, header.bottom() + 1);
    QFont font = HeaderFont;
    painter.setFont(font);
    QColor colour = palette().color(QPalette::WindowText);
    if (HotTrack && FHitTest != htNone && underMouse())
        colour = HotTrackColor;
    painter.setPen(colour);
    const QRect text(header.left() + 6, header.top(), right - header.left() - 9, FHeaderHeight);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(FCaption, Qt::ElideRight, text.width()));
}
