#pragma once

// A stand-in for the construction view that records what the report asks of it: switches, camera,
// zooms and drawings. Each picture it draws fills its size with a framed plan whose width falls
// short of the picture's by the tile's place in the grid, so tests can read the order the report
// keeps the tiles in.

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
    void DrawMetafile(QPicture& metafile, QSize size) override
    {
        Log << QStringLiteral("Metafile %1x%2").arg(size.width()).arg(size.height());
        Record(metafile, size, 0);
        UpWhileDrawing.push_back(Up);
        ShownWhileDrawing.push_back(Shown);
    }
    void DrawMetafile(TMetafilePrint& tiles) override
    {
        const QSize size = tiles.mfiles.empty() ? QSize() : tiles.mfiles.front().boundingRect().size();
        Log << QStringLiteral("Tiles %1x%2 of %3x%4")
                   .arg(tiles.mrows)
                   .arg(tiles.mcols)
                   .arg(size.width())
                   .arg(size.height());
        for (size_t index = 0; index < tiles.mfiles.size(); ++index)
            Record(tiles.mfiles[index], size, int(index));
        UpWhileDrawing.push_back(Up);
        ShownWhileDrawing.push_back(Shown);
    }
    int DefaultDrawingLimit() const override { return Limit; }
    void SetDefaultDrawingLimit(int limit) override { Limit = limit; }

    // The tile index a picture of this view was drawn for.
    int TileOf(const QPicture& picture) const { return FWidth - 1 - picture.boundingRect().width(); }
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
    void Record(QPicture& picture, QSize size, int index)
    {
        FWidth = size.width();
        // Drawn anew, so the picture's bounds are those of the plan drawn.
        picture = QPicture();
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        const QRect plan(0, 0, size.width() - index - 1, size.height() - 1);
        painter.drawRect(plan);
        painter.drawLine(plan.topLeft(), plan.bottomRight());
        painter.drawLine(plan.topRight(), plan.bottomLeft());
    }
    int FWidth = 0;
};
