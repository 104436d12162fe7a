#pragma once

// The drawing-scale dialog: a picture of the construction view with the grid of drawing pages the
// track bar's limit gives, and the page count.

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QSlider;
class TLangList;
class TReportDrawingView;

class TfrmScaledialog : public QDialog
{
public:
    explicit TfrmScaledialog(QWidget* parent = nullptr, const TLangList* Texts = nullptr);

    // The view (may be none: the grid is drawn on a blank picture), the building's length and width.
    void init(TReportDrawingView* Konstruktionsansicht_, double L, double B);
    void DrawPageGrid();
    int Limit() const;

    QLabel* imgBody = nullptr;
    QSlider* Trackbar1 = nullptr;
    QLabel* lblHinweis = nullptr;
    QPushButton* btnOK = nullptr;

private:
    QImage FMetafile;
    double FL = 0.0;
    double FB = 0.0;
    TReportDrawingView* FKonstruktionsansicht = nullptr;
};
