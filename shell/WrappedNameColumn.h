#pragma once

// The stretched name column of a narrow list wraps its text at word boundaries, each row as high as
// its name needs: an article's whole name stays readable at any width of the list. The other
// columns keep one line and the width of their texts.

#include <QStyledItemDelegate>

class QTreeView;

class TWrappedNameColumn : public QStyledItemDelegate
{
public:
    // Wraps column Column of View; owned by View.
    TWrappedNameColumn(QTreeView* View, int Column);

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
    QTreeView* FView;
    int FColumn;
};
