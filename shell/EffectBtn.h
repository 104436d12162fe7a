#pragma once

// An owner-painted button with a picture per state (normal, mouse over, pressed, disabled), an
// optional rounded outline, a centred caption and a window shape with rounded corners. The main
// window's Next and Back arrows are two of them.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>

class TEffectBtn : public QWidget
{
public:
    explicit TEffectBtn(QWidget* Parent = nullptr);

    static constexpr int DefaultRadius = 20;
    // A radius fits when it is at most half the width and half the height (halved toward zero).
    static bool RadiusFits(int Radius, int Width, int Height);
    // Top-left of the caption: centred, never left of or above 0, one pixel further when pressed.
    static QPoint CaptionPos(QSize Button, QSize Text, bool Down);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int Radius() const { return FRadius; }
    // A radius that does not fit is refused with the library's message and the old one stays.
    void SetRadius(int Value);
    bool Umrahmung() const { return FUmrahmung; }
    void SetUmrahmung(bool Value);
    int Rahmenbreite() const { return FRahmenbreite; }
    void SetRahmenbreite(int Value);
    QColor Rahmenfarbe() const { return FRahmenfarbe; }
    void SetRahmenfarbe(const QColor& Value);
    // Transparent buttons show what lies beneath them instead of their colour.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);
    void SetBildNormal(const QPixmap& Value);
    void SetBildMouseOver(const QPixmap& Value);
    void SetBildDown(const QPixmap& Value);
    void SetBildNotEnabled(const QPixmap& Value);
    void SetFontMouseOver(const QFont& Value);
    void SetFontDown(const QFont& Value);

    bool IsDown() const { return FDown; }
    bool IsMouseIn() const { return FMouseIn; }

    std::function<void()> OnClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void UpdateShape();
    void SetDown(bool Value);
    void Click();
    bool Inside(const QPoint& Pos) const;

    bool FDown = false;
    bool FFocused = false;
    bool FMouseIn = false;
    bool FCaptured = false;
    bool FUmrahmung = true;
    int FRahmenbreite = 1;
    QColor FRahmenfarbe = Qt::black;
    QColor FColor;
    QPixmap FBildNormal;
    QPixmap FBildMouseOver;
    QPixmap FBildDown;
    QPixmap FBildNotEnabled;
    int FRadius = DefaultRadius;
    QFont FFontMouseOver;
    QFont FFontDown;
    bool FTransparent = false;
    QString FCaption;
};
