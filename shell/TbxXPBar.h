#pragma once

// A group bar in the style of an explorer task pane: a gradient header with the caption and an
// optional roll button above a body that holds child widgets. The bar rolls its body in and out
// step by step on the user-interface thread; grouped bars on one parent behave as an accordion.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;
class QShortcut;
class QTimer;

// The body height of a rolling bar: each step moves it by RollStep toward 0 or ClientHeight.
class TXPBarRoll
{
public:
    int ClientHeight = 150;
    int RollStep = 3;
    int Offset = 150;
    // One step; true when it reached the end of the roll.
    bool Step(bool Collapse);
};

// The colours of a group bar. Every setter stores a changed value and raises OnChange, so the bar
// that owns the set repaints; a copy or an assignment takes the colours, never the handler.
class TTbxXPBarColors
{
public:
    TTbxXPBarColors();
    TTbxXPBarColors(const TTbxXPBarColors& Source);
    // Takes the colours of Source, raising OnChange once when one differs; keeps this set's handler.
    TTbxXPBarColors& operator=(const TTbxXPBarColors& Source);

    QColor BodyColor() const { return FColors.BodyColor; }
    void SetBodyColor(const QColor& Value) { Change(FColors.BodyColor, Value); }
    QColor BodyBorderColor() const { return FColors.BodyBorderColor; }
    void SetBodyBorderColor(const QColor& Value) { Change(FColors.BodyBorderColor, Value); }
    QColor BorderColor() const { return FColors.BorderColor; }
    void SetBorderColor(const QColor& Value) { Change(FColors.BorderColor, Value); }
    QColor GradientFrom() const { return FColors.GradientFrom; }
    void SetGradientFrom(const QColor& Value) { Change(FColors.GradientFrom, Value); }
    QColor GradientTo() const { return FColors.GradientTo; }
    void SetGradientTo(const QColor& Value) { Change(FColors.GradientTo, Value); }
    QColor SeparatorColor() const { return FColors.SeparatorColor; }
    void SetSeparatorColor(const QColor& Value) { Change(FColors.SeparatorColor, Value); }
    // Kept with the bar for the checked and focused items of a task pane; the bar draws none.
    QColor CheckedColor() const { return FColors.CheckedColor; }
    void SetCheckedColor(const QColor& Value) { Change(FColors.CheckedColor, Value); }
    QColor FocusedColor() const { return FColors.FocusedColor; }
    void SetFocusedColor(const QColor& Value) { Change(FColors.FocusedColor, Value); }
    QColor CheckedFrameColor() const { return FColors.CheckedFrameColor; }
    void SetCheckedFrameColor(const QColor& Value) { Change(FColors.CheckedFrameColor, Value); }
    QColor FocusedFrameColor() const { return FColors.FocusedFrameColor; }
    void SetFocusedFrameColor(const QColor& Value) { Change(FColors.FocusedFrameColor, Value); }

    std::function<void()> OnChange;

    // A colour of the explorer bar's header theme by its property (3802 fill, 3808 edge fill,
    // 3810 and 3811 the gradient); none when the theme does not deliver it.
    using TThemeColor = std::function<std::optional<QColor>(int Property)>;
    // The four colours the header theme delivers replace their defaults.
    void TakeTheme(const TThemeColor& Theme);
    // The theme new colour sets take their defaults from; the platform's styles have no explorer
    // bar, so by default there is none.
    static TThemeColor& Theme();

private:
    struct TColors
    {
        QColor BodyColor{214, 223, 247};
        QColor BodyBorderColor{214, 223, 247};
        QColor BorderColor{Qt::white};
        QColor GradientFrom{Qt::white};
        QColor GradientTo{198, 215, 247};
        QColor SeparatorColor{198, 215, 247};
        QColor CheckedColor{187, 193, 217};
        QColor FocusedColor{176, 172, 216};
        QColor CheckedFrameColor;
        QColor FocusedFrameColor;

        bool operator==(const TColors&) const = default;
    };
    void Change(QColor& Colour, const QColor& Value);
    void Changed() const;

    TColors FColors;
};

class TTbxXPBar : public QWidget
{
public:
    explicit TTbxXPBar(QWidget* Parent = nullptr);
    ~TTbxXPBar() override;

    QString Caption() const { return FCaption; }
    // The caption's "&" marks its accelerator: the key toggles the bar, roll button or not.
    void SetCaption(const QString& Value);
    QKeySequence Accelerator() const;
    int ClientHeight() const { return FRoll.ClientHeight; }
    void SetClientHeight(int Value);
    bool Collapsed() const { return FCollapsed; }
    // Rolls the body in or out (animated with Fading); equal values do nothing.
    void SetCollapsed(bool Value);
    bool Rolling() const;
    int RollOffset() const { return FRoll.Offset; }
    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool Value);
    bool Fading = true;
    // Milliseconds between two steps of a roll and pixels per step, each 1 to 200; a value outside
    // is taken as the nearest end.
    int RollDelay() const { return FRollDelay; }
    void SetRollDelay(int Value);
    int RollStep() const { return FRoll.RollStep; }
    void SetRollStep(int Value) { FRoll.RollStep = std::clamp(Value, 1, 200); }
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int Value);
    int TopSpace() const { return FTopSpace; }
    void SetTopSpace(int Value);
    bool ShowRollButton = true;
    // The hand cursor over the header and the roll button.
    bool ShowLinkCursor = true;
    bool HotTrack = true;
    bool HeaderRounded = true;
    QColor HotTrackColor{53, 124, 255};
    // Drawn at the left of the header; the caption then starts further right.
    QIcon Icon;
    // Optional pictures of the roll button, in the order RollImageIndex counts; empty: the bar
    // draws its built-in pictures, in white with RollButtonWhite (for dark headers).
    QList<QPixmap> RollImages;
    bool RollButtonWhite = false;
    // Kept with the bar for its items' frames; the bar draws none.
    int RoundedItemFrame = 1;
    // Header and body drawn by OnDrawHeader and OnDrawBackground instead of the bar.
    bool OwnerDraw = false;
    std::function<void(QPainter& Painter, const QRect& Rect)> OnDrawHeader;
    std::function<void(QPainter& Painter, const QRect& Rect)> OnDrawBackground;
    // The caption's font and colour follow the parent's font family at 8 points, bold, until a
    // font is set (SetHeaderFont, SetBodyFont); the body font is the widget's own.
    const QFont& HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(const QFont& Value);
    void SetBodyFont(const QFont& Value);
    QColor HeaderFontColor{0, 0, 132};
    QColor FontColor{0, 0, 132};
    // Assigning a set, or setting one of its colours, repaints the bar.
    TTbxXPBarColors Colors;

    // The roll picture for the state: 0 plain, 2 hot, 4 hot and pressed, plus 1 when expanded;
    // an index past Count falls back to 1 (expanded) or 0 (collapsed).
    static int RollImageIndex(bool Collapsed, bool Hot, bool Pressed, int Count);
    // The built-in roll pictures, 18 x 18: "TbxXPCustomWinXPBarEXPAND" (collapsed) or "...COLLAPSE"
    // (expanded), the index 0 plain, 1 hot, 2 hot and pressed, and "WHITE" for the white ones.
    static QString RollButtonResource(bool Collapsed, int Index, bool White);
    // Its picture; the colour of its lower-left pixel is the transparent one.
    static QPixmap RollButtonBitmap(const QString& Resource);
    // The caption's left edge in the header, by icon and owner drawing.
    int CaptionLeft() const;

    std::function<void(bool Collapsing, bool& AllowChange)> OnCollapsedChanging;
    std::function<void(bool Collapsing)> BeforeCollapsedChange;
    std::function<void(bool Collapsing)> OnCollapsedChange;
    std::function<void(bool Collapsing)> AfterCollapsedChange;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    enum THitTest : std::uint8_t
    {
        htNone,
        htHeader,
        htRollButton,
    };
    THitTest HitTestAt(const QPoint& Pos) const;
    QRect HeaderRect() const;
    QRect RollButtonRect() const;
    void ApplyHeight();
    void RollOneStep();
    void RollFinished();
    // The end of every roll reaches the bar as a posted message, after the events already queued:
    // AfterCollapsedChange and the accordion run from the event loop, never inside SetCollapsed.
    void PostCollapsedMessage(bool Collapsing);
    void CollapsedMessage(bool Collapsing);
    void CollapseOtherGroupedBars();
    void FollowParentFont();

    QString FCaption;
    TXPBarRoll FRoll;
    int FRollDelay = 25;
    bool FCollapsed = false;
    bool FRollCollapse = false;
    bool FGrouped = false;
    int FHeaderHeight = 28;
    int FTopSpace = 5;
    THitTest FHitTest = htNone;
    bool FPressed = false;
    QTimer* FTimer;
    QShortcut* FShortcut;
    QFont FHeaderFont;
    // The fonts follow the parent's until one is set.
    bool FParentFont = true;
};
