#pragma once

// The SQL tables of the article database: their columns in table order, the article property each
// column is read into and written from, and the statements built from them. Table and column names
// are constants of this schema only; nothing from outside ever becomes part of a statement.

#include "UniObjectView.h"
#include "UniversalList.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum TColumnKind : std::uint8_t
{
    ckInteger,
    ckText,
    ckFloat,
    ckBit,
    // A text column holding the ordinal of the article type as a number.
    ckArticleType,
};

struct TArticleColumn
{
    QString Name;
    // The column's type as the CREATE statement names it.
    QString SqlType;
    // The item's property; 0 for a column that carries none.
    std::int32_t Property = 0;
    TColumnKind Kind = ckText;
    // Some columns are written but not read back, one neither.
    bool Read = true;
    bool Written = true;
};

// Reads and writes an item's short properties by id, whatever its record class.
class TArticleItem : public TUniObjectView
{
public:
    using TUniObjectView::Boolean;
    using TUniObjectView::Double;
    using TUniObjectView::LongInt;
    using TUniObjectView::SetBoolean;
    using TUniObjectView::SetDouble;
    using TUniObjectView::SetLongInt;
    using TUniObjectView::SetText;
    using TUniObjectView::Text;
    using TUniObjectView::TUniObjectView;
};

enum TDatabaseEngine : std::uint8_t
{
    deMariaDB,
    deSQLite,
};

struct TArticleTable
{
    QString Name;
    // The first column is the key, numbered by the database.
    std::vector<TArticleColumn> Columns;
    // An empty list of the table's list class, and a new item appended to such a list.
    std::function<std::unique_ptr<TUniversalList>()> NewList;
    std::function<TUniversalObject*(TUniversalList&)> AddItem;

    const TArticleColumn& Key() const { return Columns.front(); }
};

enum TArticleTableId : std::uint8_t
{
    atBrackets,
    atWoodScrew,
    atHangerbolts,
    atModuleClamp,
    atModuleEndClamp,
    atRail,
    atRailFastener,
    atRailSplice,
    atRoofhook,
    atTelescopeRail,
    atXStone,
    atBaseRail,
    atSlzWlz,
    atTableCount
};

namespace ArticleTables {
const TArticleTable& Table(TArticleTableId Id);

// "CREATE TABLE <name> (<columns>, PRIMARY KEY(<key>))" for MariaDB; SQLite gets the same columns
// with the key as "INTEGER PRIMARY KEY AUTOINCREMENT". Name defaults to the table's.
QString CreateStatement(const TArticleTable& Table, TDatabaseEngine Engine, const QString& Name = {});
// "INSERT INTO <name> (<written columns>) VALUES (?, ...)", the key left to the database.
QString InsertStatement(const TArticleTable& Table, const QString& Name = {});
// "Select * From <name>"
QString SelectStatement(const TArticleTable& Table);
} // namespace ArticleTables
