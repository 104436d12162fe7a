#pragma once

// The section heading of the input pages: a text at the left, then an etched line filling the
// rest of the width, vertically centred on the text. The heading sizes its height to its font.

#include <QWidget>

class QFrame;
class QLabel;

class TPanelWithBevel : public QWidget
{
public:
    explicit TPanelWithBevel(QWidget* Parent = nullptr);

    struct TBevelMargins
    {
        int Left;
        int Top;
        int Right;
        int Bottom;
    };
    // The margins of the line in a heading of the given height: always 2 pixels high, centred,
    // starting 6 pixels after the text.
    static TBevelMargins BevelMargins(int Height);
    // The heading's height for a font: its pixel height plus 4.
    static int HeightFor(const QFont& LabelFont);

    QString Text() const;
    void SetText(const QString& Value);
    QLabel* Label() const { return FLabel; }
    QFrame* Bevel() const { return FBevel; }

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void Arrange();

    QLabel* FLabel;
    QFrame* FBevel;
};
