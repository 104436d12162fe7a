#pragma once

// The bill-of-materials page's rows as an item model: texts, alignment, the warning tooltip and the
// editing of the placeholder row, all decided by TStueckListenPresenter.

#include "StueckListenPresenter.h"

#include <QAbstractTableModel>

class TStueckListenModel : public QAbstractTableModel
{
public:
    explicit TStueckListenModel(TStueckListenPresenter& Presenter, QObject* Parent = nullptr);

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    // The presenter refilled its rows or changed its captions.
    void Reset();

private:
    TStueckListenPresenter& FPresenter;
};
