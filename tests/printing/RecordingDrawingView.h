#pragma once

// A stand-in for the construction view that records what the report asks of it: switches, camera,
// zooms and drawings. Each picture it draws holds a rectangle whose width tells the tile's place
// in the grid (10 + index mm), so tests can read the order the report keeps them in.

#include "ReportDrawingView.h"

#include <QPainter>
#include <QStringList>

#include <map>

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
    void SetUpVector(const QVector3D& up) override
    {
        Up = up;
        Log << QStringLiteral("Up=%1,%2,%3").arg(up.x()).arg(up.y()).arg(up.z());
    }
    void Zoom_Alles() override { Log << QStringLiteral("Zoom"); }
    void Draw() override { Log << QStringLiteral("Draw"); }
    void DrawMetafile(QPicture& metafile, QSize size) override
    {
        Log << QStringLiteral("Metafile %1x%2").arg(size.width()).arg(size.height());
        Record(metafile, 0);
        UpWhileDrawing.push_back(Up);
        ShownWhileDrawing.push_back(Shown);
    }
    void DrawMetafile(TMetafilePrint& tiles) override
    {
        Log << QStringLiteral("Tiles %1x%2 of %3x%4")
                   .arg(tiles.Rows)
                   .arg(tiles.Columns)
                   .arg(tiles.TileSize.width())
                   .arg(tiles.TileSize.height());
        for (size_t index = 0; index < tiles.Tiles.size(); ++index)
            Record(tiles.Tiles[index], int(index));
        UpWhileDrawing.push_back(Up);
        ShownWhileDrawing.push_back(Shown);
    }
    int DefaultDrawingLimit() const override { return Limit; }
    void SetDefaultDrawingLimit(int limit) override { Limit = limit; }

    // The tile index a picture of this view was drawn for.
    static int TileOf(const QPicture& picture) { return picture.boundingRect().width() - 10; }
    bool IsShown(TKonstruktionsSchalter group) const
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
    static void Record(QPicture& picture, int index)
    {
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::gray);
        painter.drawRect(0, 0, 10 + index, 10);
    }
};
