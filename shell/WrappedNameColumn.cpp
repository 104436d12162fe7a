#include "WrappedNameColumn.h"

#include <QHeaderView>
#include <QRect>
#include <QTreeView>

TWrappedNameColumn::TWrappedNameColumn(QTreeView* View, int Column)
    : QStyledItemDelegate(View)
    , FView(View)
    , FColumn(Column)
{
    View->setWordWrap(true);
    View->setUniformRowHeights(false);
    View->setItemDelegateForColumn(Column, this);
    // A wider or narrower column wraps anew: the rows take their new heights. Measured once the
    // header has taken its new sizes: while it stretches the column (the list shown again after its
    // other columns grew), the column's width is still the old one when it says so.
    QObject::connect(
        View->header(), &QHeaderView::sectionResized, View,
        [View, Column](int Section) {
            if (Section == Column)
                View->doItemsLayout();
        },
        Qt::QueuedConnection);
}

QSize TWrappedNameColumn::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    // The view asks for a row's height without a rectangle; the text wraps within the column's width
    // (the style wraps only in a valid rectangle, whose height it does not read).
    QStyleOptionViewItem option(Option);
    option.rect = QRect(0, 0, FView->columnWidth(FColumn), 1);
    return QStyledItemDelegate::sizeHint(option, Index);
}
