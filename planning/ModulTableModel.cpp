/*
 * Adapts the presenter's rows to Qt's model interface and keeps no data of its own. Reads are
 * passed on by role, and writes go to SetChecked or SetValue, with dataChanged sent only after the
 * presenter has taken the value. When the presenter rebuilds or reorders its rows, Neu has to be
 * called so that views drop what they knew.
 */
#include "ModulTableModel.h"

#include "ModulTablePresenter.h"

TModulTableModel::TModulTableModel(TModulTablePresenter& Presenter, QObject* Parent)
    : QAbstractTableModel(Parent)
    , FPresenter(Presenter)
{}

int TModulTableModel::rowCount(const QModelIndex& Parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return Parent.isValid() ? 0 : FPresenter.RowCount();
}

int TModulTableModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : TModulTablePresenter::ColumnCount;
}

QVariant TModulTableModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid())
        return {};
    switch (Role) {
    case Qt::DisplayRole: return FPresenter.Text(Index.row(), Index.column());
    case Qt::EditRole: return FPresenter.EditValue(Index.row(), Index.column());
    case Qt::CheckStateRole:
        if (Index.column() == 0)
            return FPresenter.Checked(Index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    default: return {};
    }
}

bool TModulTableModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (!Index.isValid())
        return false;
    if (Role == Qt::CheckStateRole && Index.column() == 0) {
        // Ticks are not module data: they leave the table unchanged, and a partly checked state
        // counts as not ticked.
        FPresenter.SetChecked(Index.row(), Value.toInt() == Qt::Checked);
        emit dataChanged(Index, Index, {Role});
        return true;
    }
    if (Role != Qt::EditRole || !FPresenter.SetValue(Index.row(), Index.column(), Value))
        return false;
    // Reports the whole row, not just the edited cell.
    emit dataChanged(index(Index.row(), 0), index(Index.row(), TModulTablePresenter::ColumnCount - 1));
    return true;
}

Qt::ItemFlags TModulTableModel::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Column 0 is ticked rather than edited, so no editor opens there.
    if (Index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    else
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TModulTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return {};
    return FPresenter.ColumnCaption(Section);
}

void TModulTableModel::Neu()
{
    // The presenter's rows have already changed by now, so the bracket encloses nothing and only
    // makes views read everything again.
    beginResetModel();
    endResetModel();
}
