#pragma once

// The laid-out pages of a report: what each page shows, in millimetres from the paper's top left
// corner. Tests inspect these; the painter draws them on a viewer, a printer or a PDF file alike.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

// Paper and margins of a report, in millimetres.
struct ReportPageSetup
{
    QSizeF PaperMM{210.0, 297.0};
    QMarginsF MarginsMM{20.0, 15.0, 15.0, 10.0};
    QString DocumentName{QStringLiteral("Report")};

    QRectF PrintableMM() const { return QRectF(QPointF(0, 0), PaperMM).marginsRemoved(MarginsMM); }
};

enum TReportPrimitiveKind : uint8_t
{
    rpkText,
    rpkImage,
    rpkPicture,
    rpkRectangle,
    rpkLine
};

// One thing drawn on a page. Text is drawn in Rect with Alignment (one line each); images and pictures
// fill Rect (already centred and scaled); a rectangle has a brush, pen and corner radius; a line runs
// from Rect's top left to its bottom right.
struct ReportPrimitive
{
    TReportPrimitiveKind Kind = rpkText;
    QString Name;
    QRectF Rect;
    QString Text;
    QFont Font;
    QColor Color{Qt::black};
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignTop;
    QImage Image;
    QPicture Picture;
    QColor Brush{Qt::transparent};
    QColor Pen{Qt::black};
    double PenWidthMM = 0.2;
    double RadiusMM = 0.0;
};

struct ReportPage
{
    std::vector<ReportPrimitive> Items;

    // The page's texts in drawing order, one a line (what a reader of the printed page finds).
    QString Text() const;
    // The primitives of one component, by name.
    std::vector<const ReportPrimitive*> Find(const QString& name) const;
    bool HasText(const QString& text) const;
};

struct ReportDocument
{
    ReportPageSetup Setup;
    std::vector<ReportPage> Pages;
};
