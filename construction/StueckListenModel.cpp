/*
 * Passes the view's questions on to the presenter and keeps no copy of the rows. Since the rows
 * change outside the model, Reset has to follow each refill, or the view would go on using indexes
 * of the old rows. An edit goes from setData to the presenter's SetText and, once accepted, back
 * to the view as dataChanged.
 */
#include "StueckListenModel.h"

TStueckListenModel::TStueckListenModel(TStueckListenPresenter& Presenter, QObject* Parent)
    : QAbstractTableModel(Parent)
    , FPresenter(Presenter)
{}

int TStueckListenModel::rowCount(const QModelIndex& Parent) const
{
    // A valid parent is a row, and rows have no children.
    return Parent.isValid() ? 0 : static_cast<int>(FPresenter.Rows().size());
}

int TStueckListenModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : TStueckListenPresenter::ColumnCount;
}

QVariant TStueckListenModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid())
        return {};
    switch (Role) {
    case Qt::DisplayRole:
    // The editor starts with the same text that the cell shows.
    case Qt::EditRole: return FPresenter.Text(Index.row(), Index.column());
    case Qt::ToolTipRole: {
        const QString hint = FPresenter.Hint(Index.row(), Index.column());
        // An invalid variant keeps the view from opening an empty tool tip.
        if (hint.isEmpty())
            return {};
        return FPresenter.HintTitle(Index.row(), Index.column()) + QLatin1Char('\n') + hint;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::AlignVCenter
            | (TStueckListenPresenter::ColumnRightAligned(Index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    default: return {};
    }
}

bool TStueckListenModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (!Index.isValid() || Role != Qt::EditRole)
        return false;
    if (!FPresenter.SetText(Index.row(), Index.column(), Value.toString()))
        return false;
    // Announces the whole row, since a new article number can affect more than the edited cell. An
    // unchanged value counts as accepted too.
    emit dataChanged(index(Index.row(), 0), index(Index.row(), TStueckListenPresenter::ColumnCount - 1));
    return true;
}

Qt::ItemFlags TStueckListenModel::flags(const QModelIndex& Index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(Index);
    // An invalid index has row -1, which CanEdit refuses.
    if (FPresenter.CanEdit(Index.row(), Index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TStueckListenModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal)
        return {};
    if (Role == Qt::DisplayRole)
        return FPresenter.ColumnCaption(Section);
    if (Role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::AlignVCenter
            | (TStueckListenPresenter::ColumnRightAligned(Section) ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

void TStueckListenModel::Reset()
{
    // Nothing stands between the two calls because the presenter's rows have already changed.
    beginResetModel();
    endResetModel();
}
