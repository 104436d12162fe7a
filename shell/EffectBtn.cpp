/*
 * Draws and runs a push button from four flags: mouse over, pressed, focused and captured. The
 * event handlers change the flags and ask for a repaint, and paintEvent derives font, pictures and
 * outline colour from them. A press captures the mouse until the release; a left release inside
 * the button, or Enter, ends in Click, which runs OnClick. Size and radius together give the
 * window mask, so UpdateShape runs when either changes.
 */
#include "EffectBtn.h"

#include "LibrarySettings.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStyleOptionFocusRect>

// The hover and pressed fonts are copies taken now, so a later setFont changes the normal caption
// only.
TEffectBtn::TEffectBtn(QWidget* Parent)
    : QWidget(Parent)
    , FColor(palette().color(QPalette::Button))
    , FFontMouseOver(font())
    , FFontDown(font())
{
    resize(98, 20);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    UpdateShape();
}

bool TEffectBtn::RadiusFits(int Radius, int Width, int Height)
{
    // A 60 by 41 button allows a radius up to 20, since 41 / 2 gives 20 and 60 / 2 gives 30.
    return Radius <= Height / 2 && Radius <= Width / 2;
}

QPoint TEffectBtn::CaptionPos(QSize Button, QSize Text, bool Down)
{
    // A 40 by 16 text on a 98 by 20 button starts at (29, 2), pressed at (30, 3). A text 120 wide
    // would give -11 and starts at 0 instead, so its beginning stays readable.
    const int x = std::max(0, (Button.width() - Text.width()) / 2);
    const int y = std::max(0, (Button.height() - Text.height()) / 2);
    return Down ? QPoint(x + 1, y + 1) : QPoint(x, y);
}

void TEffectBtn::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    update();
}

void TEffectBtn::SetRadius(int Value)
{
    // The check uses the size at the time of the call, so the button has to get its size first.
    if (!RadiusFits(Value, width(), height())) {
        UniObject::ShowLibraryMessage(
            QStringLiteral("Der Radius ist für die gegebenen Schalterabmessungen zu groß !"), mtError, {mbOK},
            0);
        return;
    }
    FRadius = Value;
    UpdateShape();
}

void TEffectBtn::SetUmrahmung(bool Value)
{
    FUmrahmung = Value;
    update();
}

void TEffectBtn::SetRahmenbreite(int Value)
{
    FRahmenbreite = Value;
    update();
}

void TEffectBtn::SetRahmenfarbe(const QColor& Value)
{
    FRahmenfarbe = Value;
    update();
}

void TEffectBtn::SetColor(const QColor& Value)
{
    FColor = Value;
    update();
}

void TEffectBtn::SetBildNormal(const QPixmap& Value)
{
    FBildNormal = Value;
    update();
}

void TEffectBtn::SetBildMouseOver(const QPixmap& Value)
{
    FBildMouseOver = Value;
    update();
}

void TEffectBtn::SetBildDown(const QPixmap& Value)
{
    FBildDown = Value;
    update();
}

void TEffectBtn::SetBildNotEnabled(const QPixmap& Value)
{
    FBildNotEnabled = Value;
    update();
}

void TEffectBtn::SetFontMouseOver(const QFont& Value)
{
    FFontMouseOver = Value;
    update();
}

void TEffectBtn::SetFontDown(const QFont& Value)
{
    FFontDown = Value;
    update();
}

void TEffectBtn::UpdateShape()
{
    if (FRadius <= 0) {
        clearMask();
    } else {
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, width(), height()), FRadius, FRadius);
        // The mask cuts the corners off the widget for drawing and for mouse hits alike. It is
        // fixed to the current size, which is why resizeEvent builds it again.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    update();
}

void TEffectBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool enabled = isEnabled();
    painter.setFont(FDown ? FFontDown : (FMouseIn ? FFontMouseOver : font()));
    if (!FTransparent)
        painter.fillRect(rect(), FColor);

    if (FUmrahmung) {
        QColor pen = FRahmenfarbe;
        if (FMouseIn)
            pen = QColor(0, 0, 255);
        // Tested after the mouse-over colour, so red wins over blue while the button is pressed
        // under the mouse.
        if (FDown)
            pen = QColor(255, 0, 0);
        painter.setPen(QPen(pen, FRahmenbreite));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRect(1, 1, width() - 2, height() - 2), FRadius, FRadius);
    }

    const auto centred = [this](const QPixmap& p) {
        return QPoint((width() - p.width()) / 2, (height() - p.height()) / 2);
    };
    // Pressed goes before mouse over, and the normal picture needs an enabled button in neither
    // state. A state without a picture draws none; it does not fall back to the normal one.
    if (FMouseIn && !FDown && !FBildMouseOver.isNull())
        painter.drawPixmap(centred(FBildMouseOver), FBildMouseOver);
    if (FDown && !FBildDown.isNull())
        painter.drawPixmap(centred(FBildDown), FBildDown);
    if (!enabled && !FBildNotEnabled.isNull())
        painter.drawPixmap(0, 0, FBildNotEnabled);
    if (!FMouseIn && !FDown && enabled && !FBildNormal.isNull())
        painter.drawPixmap(centred(FBildNormal), FBildNormal);

    if (!FCaption.isEmpty()) {
        const QFontMetrics metrics(painter.font());
        // Measured with the font chosen above, so the caption stays centred when the hover or
        // pressed font has another size.
        const QSize text(metrics.horizontalAdvance(FCaption), metrics.height());
        const QPoint pos = CaptionPos(size(), text, FDown);
        painter.setPen(
            palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(QRect(pos, text), Qt::AlignLeft | Qt::AlignTop, FCaption);
        if (FFocused && focusPolicy() != Qt::NoFocus) {
            painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            painter.drawRect(QRect(pos.x() - 2, pos.y() - 1, text.width() + 4, text.height() + 2));
        }
    }
}

void TEffectBtn::resizeEvent(QResizeEvent*)
{
    UpdateShape();
}

bool TEffectBtn::Inside(const QPoint& Pos) const
{
    return Pos.x() >= 0 && Pos.x() <= width() && Pos.y() >= 0 && Pos.y() <= height();
}

void TEffectBtn::SetDown(bool Value)
{
    // Mouse moves during a drag call this again and again; only a real change repaints.
    if (FDown == Value)
        return;
    FDown = Value;
    update();
}

void TEffectBtn::Click()
{
    if (isEnabled() && OnClick)
        OnClick();
}

void TEffectBtn::mousePressEvent(QMouseEvent* Event)
{
    setFocus(Qt::MouseFocusReason);
    FCaptured = true;
    SetDown(true);
    Event->accept();
}

void TEffectBtn::mouseMoveEvent(QMouseEvent* Event)
{
    // Mouse tracking also delivers moves without a held button, hence the test. Dragging out of
    // the button releases it visibly, and dragging back presses it again.
    if (FCaptured)
        SetDown(Inside(Event->position().toPoint()));
    QWidget::mouseMoveEvent(Event);
}

void TEffectBtn::mouseReleaseEvent(QMouseEvent* Event)
{
    // The flags are reset before Click, so a handler that opens a dialog does not leave the button
    // looking pressed.
    const bool wasCaptured = FCaptured;
    FCaptured = false;
    SetDown(false);
    if (wasCaptured && Event->button() == Qt::LeftButton && Inside(Event->position().toPoint()))
        Click();
}

// The base class is not called, so the key event stays accepted and does not go on to the parent
// widget.
void TEffectBtn::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        Click();
        return;
    }
    // Any other key only shows the pressed picture while it is held (Space does not click).
    SetDown(true);
}

void TEffectBtn::keyReleaseEvent(QKeyEvent*)
{
    SetDown(false);
}

void TEffectBtn::focusInEvent(QFocusEvent*)
{
    FFocused = true;
    update();
}

void TEffectBtn::focusOutEvent(QFocusEvent*)
{
    FFocused = false;
    update();
}

void TEffectBtn::enterEvent(QEnterEvent*)
{
    FMouseIn = true;
    update();
    // Qt does not support exceptions that leave an event handler, so they end here.
    try {
        if (OnMouseEnter)
            OnMouseEnter();
    } catch (...) {
        // A failing hover handler must not break the button.
    }
}

void TEffectBtn::leaveEvent(QEvent*)
{
    FMouseIn = false;
    update();
    try {
        if (OnMouseLeave)
            OnMouseLeave();
    } catch (...) {
        // A failing hover handler must not break the button.
    }
}

void TEffectBtn::changeEvent(QEvent* Event)
{
    if (Event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(Event);
}
