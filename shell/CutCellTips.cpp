/*
 * Shows tooltips for the cells of one item view by filtering the tooltip events of its viewport.
 * The filter finds the cell under the mouse, and TipOf chooses between the model's tooltip, the
 * cell's text and both.
 */
#include "CutCellTips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

TCutCellTips::TCutCellTips(QAbstractItemView* View)
    : QObject(View)
    , FView(View)
    , FViewport(View->viewport())
{
    FViewport->installEventFilter(this);
}

bool TCutCellTips::IsCut(const QAbstractItemView& View, const QModelIndex& Index)
{
    if (!Index.isValid() || Index.data(Qt::DisplayRole).toString().trimmed().isEmpty())
        return false;
    // Compares the width on screen with the width the delegate asks for.
    return View.visualRect(Index).width() < View.sizeHintForIndex(Index).width();
}

QString TCutCellTips::TipOf(const QAbstractItemView& View, const QModelIndex& Index)
{
    const QString modelTip = Index.data(Qt::ToolTipRole).toString();
    if (!IsCut(View, Index))
        return modelTip;
    const QString text = Index.data(Qt::DisplayRole).toString();
    if (modelTip.isEmpty())
        return text;
    // The model's tooltip is taken as HTML, so the text is searched for in its escaped form.
    if (modelTip.contains(text.toHtmlEscaped()))
        return modelTip;
    return text.toHtmlEscaped() + QStringLiteral("<br>") + modelTip;
}

bool TCutCellTips::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::ToolTip || Watched != FViewport)
        return false;
    const auto* help = static_cast<QHelpEvent*>(Event);
    const QModelIndex index = FView->indexAt(help->pos());
    const QString tip = TipOf(*FView, index);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, FView->viewport(), FView->visualRect(index));
    // Handled here, so the view does not show a tooltip of its own.
    return true;
}
