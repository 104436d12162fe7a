#pragma once

// Formula captions of the report: a small markup for lowered and raised indices and Greek letters,
// drawn into a recorded picture that a report image shows. "l\\{|kx} [m]" is l with the lowered
// index kx; "\\{hi|lo}" raises hi and lowers lo; "\#s" is a Greek sigma.

#include <QFont>
#include <QPicture>
#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class ReportImage;

// The picture a formula is drawn into, with the offset of its normal text line and its extent.
class TMyMetafile : public QPicture
{
public:
    // The size of the picture in pixels of the reference device (a 96 dpi screen).
    int Width = 0;
    int Height = 0;
    static constexpr int ReferenceDpi = 96;

    int GetMMOffsetHeight() const { return FMMOffsetHeight; }
    QPoint GetExtendPoint() const { return FExtendPoint; }

private:
    friend class TFormelExpression;
    int32_t FMMOffsetHeight = 0; // 0.01 mm
    QPoint FExtendPoint;
};

// One text run as drawn: where, how large, and whether it was a symbol letter.
struct TFormelRun
{
    int X = 0;
    int Y = 0;
    int Size = 0;
    QString Text;
    bool Symbol = false;
};

class TFormelExpression
{
public:
    TFormelExpression();

    QString Text;
    QFont Font{QStringLiteral("Arial"), 12};
    double SmallCharFact = 7.0 / 12.0;

    TMyMetafile& MyMetafile() { return *FMyMetaFile; }
    // Draws Text into MyMetafile (its Width and Height set before) and sets its extent and offset.
    void RenderMetaFile();

    int OffsetHeight() const { return FOffsetHeight; }
    const std::vector<TFormelRun>& Runs() const { return FRuns; }

    // A letter of the Symbol font as the Unicode character it shows (s: σ, m: μ, g: γ, p: π, y: ψ, ...).
    static QChar SymbolLetter(QChar letter);

private:
    void SplitNextGroup();
    // Draws a run from (x, y) at the given size; returns the pen's x afterwards.
    int DrawTextRun(int x, int y, const QString& text, int size);
    int DrawPlain(int x, int y, const QString& text, int size, bool symbol);

    std::unique_ptr<TMyMetafile> FMyMetaFile;
    class QPainter* FMetaFileCanvas = nullptr;
    int32_t FOffsetHeight = 0;
    QString s1;
    QString FnText;
    QString FhText;
    QString FtText;
    QPoint FPen;
    std::vector<TFormelRun> FRuns;
};

namespace metaexpr {

// Renders a formula into the picture of a report image, at the image's size; enlarge draws at three
// times the font size and resolution, as every report caption does.
void RenderFormelToImage(const QString& text, ReportImage& image, const QFont& font, bool enlarge = true);
// Half-way values go to the even neighbour, as everywhere in the formula layout.
int Nearest(double value);

} // namespace metaexpr
