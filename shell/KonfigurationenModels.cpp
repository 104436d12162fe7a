/*
 * Feeds Qt views with the presenter's article rows and proof tree. Neither model stores rows of
 * its own: counts, texts and colours are read from the presenter when a view asks for them. After
 * the presenter has rebuilt its data, Reset has to run so that the views drop their old indexes;
 * those of the proof table carry raw pointers into the presenter's tree, which a new proof
 * replaces.
 */
#include "KonfigurationenModels.h"

#include <QBrush>
#include <QColor>
#include <QUrl>

TArticleListModel::TArticleListModel(const TKonfigurationenPresenter& Presenter, TList List, QObject* Parent)
    : QAbstractTableModel(Parent)
    , FPresenter(Presenter)
    , FList(List)
{}

const std::vector<TArticleRow>& TArticleListModel::Rows() const
{
    switch (FList) {
    case alFasteners: return FPresenter.Fasteners();
    case alRails: return FPresenter.Rails();
    default: return FPresenter.XRails();
    }
}

int TArticleListModel::rowCount(const QModelIndex& Parent) const
{
    // Rows exist under the invisible root only. Without the zero for a valid parent, each cell
    // would claim the whole list as its children.
    return Parent.isValid() ? 0 : static_cast<int>(Rows().size());
}

int TArticleListModel::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : VerdictColumn() + 1;
}

int TArticleListModel::VerdictColumn() const
{
    return FList == alXRails ? 1 : 2;
}

QVariant TArticleListModel::data(const QModelIndex& Index, int Role) const
{
    // The row is compared with the present list, so an index left from a longer list yields
    // nothing instead of reading past the end.
    if (!Index.isValid() || Index.row() >= rowCount())
        return {};
    const TArticleRow& row = Rows()[static_cast<size_t>(Index.row())];
    const bool verdict = Index.column() == VerdictColumn();
    if (Role == Qt::DisplayRole)
        return verdict ? row.Verdict : Index.column() == 0 ? row.Caption : row.System;
    if (Role == Qt::ForegroundRole && verdict && !row.Verdict.isEmpty())
        return QBrush(row.Proved ? QColor(0, 128, 0) : QColor(Qt::red));
    if (Role == Qt::ToolTipRole) {
        // The article's picture, 200 x 200, under its name (and item number for fasteners); a row
        // without a picture has no hint.
        const QString picture = TKonfigurationenPresenter::PictureFile(row);
        if (picture.isEmpty())
            return {};
        QString tip = QStringLiteral("<b>%1</b>").arg(row.Caption.toHtmlEscaped());
        if (FList == alFasteners)
            tip += QStringLiteral("<br>Art.-Nr. ") + row.Key.toHtmlEscaped();
        return tip
               + QStringLiteral("<br><img src=\"%1\" width=\"200\" height=\"200\">")
                     .arg(QUrl::fromLocalFile(picture).toString().toHtmlEscaped());
    }
    return {};
}

QVariant TArticleListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    // The verdict heading is Header[2] in each list. For the lower-layer rails section 1 is the
    // verdict column, so it takes Header[2] and Header[1] goes unused.
    if (Orientation == Qt::Horizontal && Role == Qt::DisplayRole && Section >= 0 && Section < columnCount())
        return Section == VerdictColumn() ? Header[2] : Header[Section];
    return {};
}

void TArticleListModel::Reset()
{
    beginResetModel();
    endResetModel();
}

TProofTableModel::TProofTableModel(const TKonfigurationenPresenter& Presenter, QObject* Parent)
    : QAbstractItemModel(Parent)
    , FPresenter(Presenter)
{}

const TProofRow* TProofTableModel::RowOf(const QModelIndex& Index) const
{
    // The root row has no index of its own: an invalid index stands for it, and a valid one
    // carries the row address stored by index().
    return Index.isValid() ? static_cast<const TProofRow*>(Index.internalPointer()) : &FPresenter.ProofRoot();
}

QModelIndex TProofTableModel::index(int Row, int Column, const QModelIndex& Parent) const
{
    const TProofRow* parent = RowOf(Parent);
    if (!parent || Row < 0 || Row >= static_cast<int>(parent->Children.size()) || Column < 0
        || Column >= columnCount())
        return {};
    return createIndex(Row, Column, const_cast<TProofRow*>(&parent->Children[static_cast<size_t>(Row)]));
}

QModelIndex TProofTableModel::parent(const QModelIndex& Child) const
{
    const TProofRow* row = RowOf(Child);
    // A row without a grandparent hangs directly below the root, which views know only as the
    // invalid index.
    if (!Child.isValid() || !row->Parent || !row->Parent->Parent)
        return {};
    const TProofRow* parent = row->Parent;
    const auto& siblings = parent->Parent->Children;
    // Siblings lie contiguously in one vector, so the distance from its start is the row number:
    // the third child gives 2.
    const int position = static_cast<int>(parent - siblings.data());
    return createIndex(position, 0, const_cast<TProofRow*>(parent));
}

int TProofTableModel::rowCount(const QModelIndex& Parent) const
{
    // Only column 0 has children, matching parent(), which returns indexes of column 0.
    if (Parent.isValid() && Parent.column() != 0)
        return 0;
    return static_cast<int>(RowOf(Parent)->Children.size());
}

int TProofTableModel::columnCount(const QModelIndex&) const
{
    return 1 + FPresenter.ZoneCount();
}

QVariant TProofTableModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid())
        return {};
    const TProofRow& row = *RowOf(Index);
    // Column 0 holds the labels and becomes zone -1; column 1 is zone 0.
    const int zone = Index.column() - 1;
    switch (Role) {
    case Qt::DisplayRole: return zone < 0 ? FPresenter.Label(row.Type) : FPresenter.Cell(row.Type, zone);
    case Qt::BackgroundRole:
        // Failure is tested before grey, so a failing cell in a grey row still turns red.
        if (zone >= 0 && FPresenter.Fails(row.Type, zone))
            return QBrush(QColor(255, 0, 0));
        if (TKonfigurationenPresenter::Grey(row))
            return QBrush(QColor(204, 204, 204));
        return {};
    case Qt::DecorationRole:
        // The group rows show whether every used zone passed.
        if (zone < 0 && (row.Type == 3 || row.Type == 16 || row.Type == 11))
            return QColor(row.Valid ? Qt::darkGreen : Qt::red);
        return {};
    case Qt::UserRole: return row.Type;
    default: return {};
    }
}

QVariant TProofTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return {};
    return Section == 0 ? LabelHeader : FPresenter.ZoneCaption(Section - 1);
}

void TProofTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}
