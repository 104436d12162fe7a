#pragma once

// The lists of the postal-code search dialog: a table of every postal-code row (code and town) and
// the filter and sort over it. The dialog's widgets stay thin; the choice rules live here.

#include "LangList.h"
#include "PLZListe.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

class TPLZTableModel : public QAbstractTableModel
{
public:
    // List is not owned; the column titles come from Texts (100094, 100095) when given.
    TPLZTableModel(const TPLZList* List, const TLangList* Texts, QObject* Parent = nullptr);

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

private:
    struct TZeile
    {
        QString PLZ;
        QString Stadt;
    };
    std::vector<TZeile> FZeilen;
    QString FTitel[2];
};

class TPLZFilterModel : public QSortFilterProxyModel
{
public:
    explicit TPLZFilterModel(QObject* Parent = nullptr);

    // Rows whose code contains the text (case-sensitive) or whose town contains it ignoring case;
    // every row for an empty text.
    void SetSuchtext(const QString& Text);
    // A header click: descending when the column is already sorted ascending, else ascending.
    void HeaderClicked(int Column);
    bool HasVisibleRows() const { return rowCount() > 0; }
    // The code of the chosen row: the selected one (a row of this model, -1 none), else the first
    // visible one; empty when no row is visible.
    QString ChosenPLZ(int SelectedRow) const;

protected:
    bool filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const override;
    bool lessThan(const QModelIndex& Left, const QModelIndex& Right) const override;

private:
    QString FSuchtext;
};
