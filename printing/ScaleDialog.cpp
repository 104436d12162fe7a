/*
 * Lets the user choose a drawing limit with a slider and shows over a preview how the plan would
 * be divided into pages. The constructor builds the controls, init must then supply the building's
 * size and the view, and each slider move redraws the grid through DrawPageGrid. After the dialog
 * closes, the caller reads the choice from Limit.
 */
#include "ScaleDialog.h"

#include "LangList.h"
#include "ReportDrawingView.h"
#include "ScaleGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

TfrmScaledialog::TfrmScaledialog(QWidget* parent, const TLangList* Texts)
    : QDialog(parent)
{
    const QString caption = Texts ? Texts->getRes(100533) : QString();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Auswahl Anzahl Zeichnungsunterteilungen") : caption);
    // Leaves a title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(744, 422);
    imgBody = new QLabel(this);
    imgBody->setAlignment(Qt::AlignCenter);
    // This minimum size is also the pixel size of preview and grid, so the two always match.
    imgBody->setMinimumSize(660, 360);
    Trackbar1 = new QSlider(Qt::Vertical, this);
    Trackbar1->setRange(10000, 100000);
    Trackbar1->setTickInterval(1000);
    Trackbar1->setSingleStep(1000);
    Trackbar1->setPageStep(1000);
    Trackbar1->setTickPosition(QSlider::TicksRight);
    Trackbar1->setValue(25000);
    lblHinweis = new QLabel(this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Trackbar1, &QSlider::valueChanged, this, [this] { DrawPageGrid(); });
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->addWidget(imgBody, 0, 0);
    layout->addWidget(Trackbar1, 0, 1);
    layout->addWidget(lblHinweis, 1, 0);
    layout->addWidget(btnOK, 1, 1);
}

int TfrmScaledialog::Limit() const
{
    return Trackbar1->value();
}

void TfrmScaledialog::init(TReportDrawingView* Konstruktionsansicht_, double L, double B)
{
    lblHinweis->clear();
    FL = L;
    FB = B;
    FKonstruktionsansicht = Konstruktionsansicht_;
    // Blocks the slider's signal, which would otherwise draw the grid over the old preview; the
    // call at the end draws it once.
    const QSignalBlocker quiet(Trackbar1);
    if (FKonstruktionsansicht) {
        Trackbar1->setValue(FKonstruktionsansicht->DefaultDrawingLimit());
        FMetafile = FKonstruktionsansicht->DrawPreview(imgBody->minimumSize());
    }
    DrawPageGrid();
}

void TfrmScaledialog::DrawPageGrid()
{
    const QSize size = imgBody->minimumSize();
    QImage bitmap(size, QImage::Format_ARGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    if (!FMetafile.isNull())
        painter.drawImage(0, 0, FMetafile);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // The outline is drawn one pixel beyond the rectangle's size, so without the reduction its
    // right and lower edges would fall outside the bitmap.
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    const TScaleGrid grid = ScaleGrid::Compute(FL, FB, Limit(), size.width(), size.height());
    painter.drawLines(grid.Lines);
    painter.end();
    lblHinweis->setText(ScaleGrid::PageCountText(grid.Pages()));
    imgBody->setPixmap(QPixmap::fromImage(bitmap));
}
