#pragma once

// A cell too narrow for its text shows the whole text as its tooltip, so that a name or verdict cut
// off by its column can still be read without widening it. Cells that fit keep the tooltip their
// model gives (an article's picture, say); a cut cell whose model tooltip already holds its text
// shows that tooltip.

#include <QObject>

class QAbstractItemView;
class QModelIndex;

class TCutCellTips : public QObject
{
public:
    // Watches View's viewport; owned by View.
    explicit TCutCellTips(QAbstractItemView* View);

    // Whether the cell shows less than its text needs.
    static bool IsCut(const QAbstractItemView& View, const QModelIndex& Index);
    // The tooltip of the cell as described above; empty when it has none.
    static QString TipOf(const QAbstractItemView& View, const QModelIndex& Index);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QAbstractItemView* FView;
    QObject* FViewport;
};
