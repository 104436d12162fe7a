#pragma once

// Item models of the results page over TKonfigurationenPresenter: the fastener and rail lists
// (caption, system and verdict columns) and the proof table (label column, one column per zone).

#include "KonfigurationenPresenter.h"

#include <QAbstractItemModel>

class TArticleListModel : public QAbstractTableModel
{
public:
    enum TList : std::uint8_t
    {
        alFasteners,
        alRails,
        alXRails,
    };
    TArticleListModel(const TKonfigurationenPresenter& Presenter, TList List, QObject* Parent = nullptr);

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    // The presenter's lists changed.
    void Reset();
    // Caption, system and verdict (lower-layer rails: caption and verdict).
    QString Header[3];
    // Each configuration's verdict and largest utilisation, green or red, without choosing it.
    int VerdictColumn() const;

private:
    const std::vector<TArticleRow>& Rows() const;
    const TKonfigurationenPresenter& FPresenter;
    TList FList;
};

class TProofTableModel : public QAbstractItemModel
{
public:
    explicit TProofTableModel(const TKonfigurationenPresenter& Presenter, QObject* Parent = nullptr);

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    void Reset();
    QString LabelHeader;

private:
    const TProofRow* RowOf(const QModelIndex& Index) const;
    const TKonfigurationenPresenter& FPresenter;
};
