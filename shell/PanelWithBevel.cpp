/*
 * Places a label and a sunken frame by hand, without a Qt layout. The font sets the fixed height,
 * the height sets the line's margins, and Arrange() positions both children from the current text
 * and size, so a change of text, size or font has to end there.
 */
#include "PanelWithBevel.h"

#include <QEvent>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>

#include <cmath>

TPanelWithBevel::TPanelWithBevel(QWidget* Parent)
    : QWidget(Parent)
    , FLabel(new QLabel(this)) // owned by the panel
    , FBevel(new QFrame(this)) // owned by the panel
{
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FLabel->setContentsMargins(0, 0, 0, 0);
    FBevel->setFrameShape(QFrame::Box);
    FBevel->setFrameShadow(QFrame::Sunken);
    FBevel->setLineWidth(1);
    setFixedHeight(HeightFor(FLabel->font()));
    Arrange();
}

TPanelWithBevel::TBevelMargins TPanelWithBevel::BevelMargins(int Height)
{
    // Height 16 leaves 7 pixels above and 7 below, height 17 leaves 8 and 7.
    const int bottom = Height / 2 - 1;
    const int top = Height % 2 != 0 ? Height / 2 : Height / 2 - 1;
    return {6, top, 0, bottom};
}

int TPanelWithBevel::HeightFor(const QFont& LabelFont)
{
    // QFont::pixelSize() is -1 for a font set in points; QFontInfo then supplies the resolved
    // size.
    const int pixels = LabelFont.pixelSize() > 0 ? LabelFont.pixelSize() : QFontInfo(LabelFont).pixelSize();
    return std::abs(pixels) + 4;
}

QString TPanelWithBevel::Text() const
{
    return FLabel->text();
}

void TPanelWithBevel::SetText(const QString& Value)
{
    FLabel->setText(Value);
    Arrange();
}

void TPanelWithBevel::resizeEvent(QResizeEvent*)
{
    Arrange();
}

void TPanelWithBevel::changeEvent(QEvent* Event)
{
    if (Event->type() == QEvent::FontChange) {
        FLabel->setFont(font());
        setFixedHeight(HeightFor(FLabel->font()));
        // A new font can change the text's width but not the height, and then no resize event
        // would follow.
        Arrange();
    }
    QWidget::changeEvent(Event);
}

void TPanelWithBevel::Arrange()
{
    const int h = height();
    const int labelWidth = FLabel->text().isEmpty() ? 0 : FLabel->sizeHint().width();
    FLabel->setGeometry(0, 0, labelWidth, h);
    const TBevelMargins m = BevelMargins(h);
    FBevel->setGeometry(labelWidth + m.Left, m.Top, std::max(0, width() - labelWidth - m.Left - m.Right),
                        std::max(0, h - m.Top - m.Bottom));
}
