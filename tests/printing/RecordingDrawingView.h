#pragma once

// A stand-in for the construction view that records what the report asks of it: switches, camera,
// zooms and drawings. Each picture it draws fills its size with a framed plan and carries the tile's
// place in the grid, so tests can read the order the report keeps the tiles in.

#include "ReportDrawingView.h"

#include <QPainter>
#include <QStringList>

#include <map>
#include <vector>

class TRecordingDrawingView final : public TReportDrawingView
{
public:
    void SetShow(TKonstruktionsSchalter group, bool visible) override
    {
        Shown[group] = visible;
        Log << QStringLiteral("%1=%2")
                   .arg(QString::fromLatin1(KonstruktionsSchalterName(group)))
                   .arg(int(visible));
    }
    std::vector<bool> DisplayState() const override
    {
        std::vector<bool> state;
        for (int group = 0; group <= ksBeschriftungenKreuzschienen; ++group)
            state.push_back(IsShown(TKonstruktionsSchalter(group)));
        return state;
    }
    void SetUpVector(const QVector3D& up) override
    {
        Up = up;
        Log << QStringLiteral("Up=%1,%2,%3").arg(up.x()).arg(up.y()).arg(up.z());
    }
    void Zoom_Alles() override { Log << QStringLiteral("Zoom"); }
    void Draw() override { Log << QStringLiteral("Draw"); }
    QImage DrawPicture(QSize size) override
    {
        Log << QStringLiteral("Metafile %1x%2").arg(size.width()).arg(size.height());
        UpWhileDrawing.push_back(Up);
        ShownWhileDrawing.push_back(Shown);
        return Record(size, 0);
    }
    std::vector<QImage> DrawTiles(QSize tile, int cols, int rows) override
    {
        Log << QStringLiteral("Tiles %1x%2 of %3x%4")
                   .arg(rows)
                   .arg(cols)
                   .arg(tile.width())
                   .arg(tile.height());
        std::vector<QImage> tiles;
        for (int index = 0; index < cols * rows; ++index)
            tiles.push_back(Record(tile, index));
        UpWhileDrawing.push_back(Up);
        ShownWhileDrawing.push_back(Shown);
        return tiles;
    }
    int DefaultDrawingLimit() const override { return Limit; }
    void SetDefaultDrawingLimit(int limit) override { Limit = limit; }

    // The tile index a picture of this view was drawn for.
    static int TileOf(const QImage& picture) { return picture.text(QStringLiteral("tile")).toInt(); }
    bool IsShown(TKonstruktionsSchalter group) const override
    {
        const auto found = Shown.find(group);
        return found != Shown.end() && found->second;
    }

    int Limit = 25000;
    QVector3D Up{0, 1, 0};
    QStringList Log;
    std::map<TKonstruktionsSchalter, bool> Shown;
    std::vector<QVector3D> UpWhileDrawing;
    std::vector<std::map<TKonstruktionsSchalter, bool>> ShownWhileDrawing;

private:
    static QImage Record(QSize size, int index)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setText(QStringLiteral("tile"), QString::number(index));
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        const QRect plan(0, 0, size.width() - 1, size.height() - 1);
        painter.drawRect(plan);
        painter.drawLine(plan.topLeft(), plan.bottomRight());
        painter.drawLine(plan.topRight(), plan.bottomLeft());
        return picture;
    }
};
