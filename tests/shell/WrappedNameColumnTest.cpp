// The wrapped name column of a results list: every row as high as its name needs at the width the
// column has, whenever the other columns take more or less of the list, without a click.
#include "WrappedNameColumn.h"
#include "WaitFor.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Names and verdicts, replaced at once as the results page does after a calculation.
class TListModel : public QAbstractTableModel
{
public:
    QStringList Names;
    QString Verdict;

    void Reset(const QStringList& NewNames, const QString& NewVerdict)
    {
        beginResetModel();
        Names = NewNames;
        Verdict = NewVerdict;
        endResetModel();
    }
    int rowCount(const QModelIndex& Parent = {}) const override
    {
        return Parent.isValid() ? 0 : Names.size();
    }
    int columnCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        if (Role != Qt::DisplayRole)
            return {};
        return Index.column() == 0 ? Names.at(Index.row()) : Verdict;
    }
};

// The results page's list: the names stretched and wrapped, the verdict as wide as its text.
struct TList
{
    TListModel Model;
    QTreeView View;

    TList()
    {
        View.setModel(&Model);
        View.setRootIsDecorated(false);
        View.header()->setStretchLastSection(false);
        View.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        View.header()->setSectionResizeMode(0, QHeaderView::Stretch);
        new TWrappedNameColumn(&View, 0);
        View.resize(297, 300);
    }

    // Every row is as high as its name needs at the column's width now (or its verdict on one line,
    // where that is higher).
    bool RowsFitTheirNames() const
    {
        for (int r = 0; r < Model.rowCount(); ++r) {
            const QModelIndex name = Model.index(r, 0);
            const QModelIndex verdict = Model.index(r, 1);
            QStyleOptionViewItem option;
            option.initFrom(&View);
            // As the view asks its delegates: its texts wrap.
            option.features |= QStyleOptionViewItem::WrapText;
            option.rect = View.visualRect(name);
            const int nameHeight = View.itemDelegateForIndex(name)->sizeHint(option, name).height();
            option.rect = QRect(0, 0, 10000, 1);
            const int verdictHeight = View.itemDelegateForIndex(verdict)->sizeHint(option, verdict).height();
            if (View.visualRect(name).height() != std::max(nameHeight, verdictHeight))
                return false;
        }
        return true;
    }
};

const QStringList Names = {QStringLiteral("Dachhaken Pfanne, verstellbar"),
                           QStringLiteral("Dachhaken Pfanne, Hochlast (Sonderfreigabe)"),
                           QStringLiteral("Stockschraube M10")};
const QString ShortVerdict = QStringLiteral("54,20 %");
const QString LongVerdict = QStringLiteral("273,09 % – nicht nachgewiesen");

struct TCase
{
    const char* Name;
    std::function<void(TList&)> Steps;
};

TEST(WrappedNameColumnTest, RowsFollowTheNameColumnsWidthWithoutAClick)
{
    const auto shown = [](TList& L) {
        L.View.show();
        ASSERT_TRUE(WaitFor([&] { return L.View.isVisible(); }, 5000));
        QApplication::processEvents();
    };
    const TCase cases[] = {
        {"the verdicts grow while the list is shown",
         [&](TList& L) {
             L.Model.Reset(Names, ShortVerdict);
             shown(L);
             L.Model.Reset(Names, LongVerdict);
         }},
        {"the verdicts grow while the list is hidden, then it shows",
         [&](TList& L) {
             L.Model.Reset(Names, ShortVerdict);
             shown(L);
             L.View.hide();
             L.Model.Reset(Names, LongVerdict);
             L.View.show();
         }},
        {"the first rows come while the list is hidden",
         [&](TList& L) {
             L.Model.Reset(Names, LongVerdict);
             shown(L);
         }},
        {"the verdicts shrink",
         [&](TList& L) {
             L.Model.Reset(Names, LongVerdict);
             shown(L);
             L.Model.Reset(Names, ShortVerdict);
         }},
        {"the list narrows",
         [&](TList& L) {
             L.Model.Reset(Names, ShortVerdict);
             shown(L);
             L.View.resize(220, 300);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TList list;
        c.Steps(list);
        EXPECT_TRUE(WaitFor([&] { return list.RowsFitTheirNames(); }, 5000))
            << "name column " << list.View.columnWidth(0) << " px, verdict column "
            << list.View.columnWidth(1) << " px, rows "
            << list.View.visualRect(list.Model.index(0, 0)).height() << ", "
            << list.View.visualRect(list.Model.index(1, 0)).height() << " px";
    }
}

} // namespace
