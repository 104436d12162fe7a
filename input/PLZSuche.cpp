/*
 * Holds the rows of the postal-code search and decides which are shown, in what order, and which
 * code a choice yields. The table model copies code and town once and stays unchanged; the filter
 * model reads both columns from it and matches them against the search text. A header click sorts
 * the filter model, and ChosenPLZ turns one of its visible rows into a code.
 */
#include "PLZSuche.h"

TPLZTableModel::TPLZTableModel(const TPLZList* List, const TLangList* Texts, QObject* Parent)
    : QAbstractTableModel(Parent)
{
    // Without a list the table is simply empty.
    if (List) {
        FZeilen.reserve(static_cast<size_t>(List->Count()));
        for (int i = 0; i < List->Count(); ++i) {
            const TPLZBereich row = List->getItem(i);
            FZeilen.push_back({row.GetPLZ(), row.GetStadtName()});
        }
    }
    FTitel[0] = Texts ? Texts->getRes(100094) : QString();
    FTitel[1] = Texts ? Texts->getRes(100095) : QString();
    if (FTitel[0].isEmpty())
        FTitel[0] = QStringLiteral("PLZ");
    if (FTitel[1].isEmpty())
        FTitel[1] = QStringLiteral("Stadt");
}

int TPLZTableModel::rowCount(const QModelIndex& Parent) const
{
    // The table is flat: a valid parent is a cell, which has no children.
    return Parent.isValid() ? 0 : static_cast<int>(FZeilen.size());
}

int TPLZTableModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : 2;
}

QVariant TPLZTableModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid() || Role != Qt::DisplayRole || Index.row() >= rowCount())
        return {};
    const TZeile& z = FZeilen[static_cast<size_t>(Index.row())];
    return Index.column() == 0 ? z.PLZ : z.Stadt;
}

QVariant TPLZTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section > 1)
        return {};
    return FTitel[Section];
}

TPLZFilterModel::TPLZFilterModel(QObject* Parent)
    : QSortFilterProxyModel(Parent)
{
    setDynamicSortFilter(false);
}

void TPLZFilterModel::SetSuchtext(const QString& Text)
{
    FSuchtext = Text;
    invalidateFilter();
}

void TPLZFilterModel::HeaderClicked(int Column)
{
    // Column 0 sorted ascending turns descending on a click and ascending on the next; a click on
    // column 1 then starts ascending.
    const bool descending = sortColumn() == Column && sortOrder() == Qt::AscendingOrder;
    sort(Column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QString TPLZFilterModel::ChosenPLZ(int SelectedRow) const
{
    const int row = SelectedRow >= 0 && SelectedRow < rowCount() ? SelectedRow : 0;
    return HasVisibleRows() ? index(row, 0).data().toString() : QString();
}

bool TPLZFilterModel::filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const
{
    if (FSuchtext.isEmpty())
        return true;
    const QAbstractItemModel* source = sourceModel();
    const QString plz = source->index(SourceRow, 0, SourceParent).data().toString();
    const QString stadt = source->index(SourceRow, 1, SourceParent).data().toString();
    // The text may stand anywhere: 01 finds 01067 and also 80101, and mün finds München.
    return plz.contains(FSuchtext, Qt::CaseSensitive) || stadt.toLower().contains(FSuchtext.toLower());
}

// Codes compare as text, not as numbers: 01067 comes before 10115, and 9000 after it.
bool TPLZFilterModel::lessThan(const QModelIndex& Left, const QModelIndex& Right) const
{
    // Ordinal, case-sensitive comparison, as the codes and towns are stored.
    return QString::compare(Left.data().toString(), Right.data().toString(), Qt::CaseSensitive) < 0;
}
