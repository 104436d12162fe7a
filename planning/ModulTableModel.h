#pragma once

// The module table's rows for a table view: the presenter's texts, check boxes in column 0 and its
// editors' values in the edit role.

#include <QAbstractTableModel>

class TModulTablePresenter;

class TModulTableModel : public QAbstractTableModel
{
public:
    explicit TModulTableModel(TModulTablePresenter& Presenter, QObject* Parent = nullptr);

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

    // The presenter rebuilt its rows.
    void Neu();

private:
    TModulTablePresenter& FPresenter;
};
