/*
 * Builds the static description of the article tables and turns it into SQL text. Small helpers
 * make single columns, Common and Article join them into the column list most tables share, and
 * Make adds the two functions that create a list and append an item. BuildTables puts the results
 * into one array in the order of TArticleTableId, and ArticleTables::Table builds that array on
 * first use and hands out references into it. The three statement functions only walk a table's
 * Columns, so the order and flags set here decide what is created, inserted and selected.
 */
#include "ArticleTables.h"

#include "DBFastening.h"
#include "DBRails.h"
#include "DBTelescopeRail.h"
#include "PLZListe.h"

#include <array>

namespace {
using TColumns = std::vector<TArticleColumn>;

// MariaDB wording of the key type. CreateStatement swaps it for SQLite, which does not know
// AUTO_INCREMENT.
const QString KeyType = QStringLiteral("INTEGER NOT NULL AUTO_INCREMENT");

// A key is read into its item but never written: InsertStatement skips it, so the database numbers
// each new row itself. It has to be the first column of its table, because TArticleTable::Key()
// returns the front of the list.
TArticleColumn Key(const char* Name, std::int32_t Property)
{
    // The last two values are Read and Written, in the field order of TArticleColumn.
    return {QLatin1String(Name), KeyType, Property, ckInteger, true, false};
}

// An ordinary column, both read and written. It accepts NULL unless SqlType itself says NOT NULL,
// as "Text NOT NULL" does for ItemNo. SqlType goes into the CREATE statement unchanged, while Kind
// tells how the value is handled, so the two must be chosen to fit each other.
TArticleColumn Col(const char* Name, const char* SqlType, std::int32_t Property, TColumnKind Kind)
{
    return {QLatin1String(Name), QLatin1String(SqlType), Property, Kind, true, true};
}

// This and the next three helpers tie one SQL type to one kind, so the pair cannot drift apart.
// Tables that spell a type differently, such as "Bit" or "CHAR(5)", call Col and pair the two by
// hand.
TArticleColumn Text(const char* Name, std::int32_t Property)
{
    return Col(Name, "Text", Property, ckText);
}
TArticleColumn Float(const char* Name, std::int32_t Property)
{
    return Col(Name, "FLOAT", Property, ckFloat);
}
TArticleColumn Bit(const char* Name, std::int32_t Property)
{
    return Col(Name, "BIT", Property, ckBit);
}
TArticleColumn Int(const char* Name, std::int32_t Property)
{
    return Col(Name, "INT", Property, ckInteger);
}

// Takes a copy of a column and switches off reading only. The column still appears in the CREATE
// and INSERT statements, so its value is stored but does not come back into the item. Rail uses it
// for Material, Color and CrossSectionSurfaceMM.
TArticleColumn WrittenOnly(TArticleColumn Column)
{
    Column.Read = false;
    return Column;
}

// How the common article columns are spelt in one table.
struct TCommonSpelling
{
    // Hangerbolts replaces this with plain "Text", so its ItemNo may be NULL. Callers set these
    // fields with designated initializers, which must follow the declaration order here.
    const char* ItemNoType = "Text NOT NULL";
    // ModuleClamp passes "TEXT", which differs only in letter case; SQL type names ignore case.
    const char* TypeOfArticleType = "Text";
    // When false, the table has no Price column at all, unlike PiecesRead, which keeps its column.
    bool WithPrice = true;
    // When false, NumberOfPiecesInArticle is still created and written, but not read back.
    bool PiecesRead = true;
};

// The key and the common article columns up to Price (Picture comes last, after the table's own).
TColumns Common(const char* KeyName, TCommonSpelling Spelling = {})
{
    // The order here becomes the column order of the created table, with the key first as Key()
    // requires.
    TColumns columns{
        Key(KeyName, 10012),
        Col("ItemNo", Spelling.ItemNoType, 10000, ckText),
        Text("Description_DEU", 10076),
        Text("Description_ENG", 10077),
        Text("Description_FRA", 10078),
        Text("Description_ESP", 10079),
        Text("Description_ITA", 10080),
        Bit("IsActive", 10004),
        Text("BaseUnitOfMeasure", 10005),
        Text("Manufacturer", 10047),
        Text("DesignationManufacturer", 10048),
        Int("NumberOfPiecesInArticle", 10046),
        Text("BaseArticle", 10007),
        Col("TypeOfArticle", Spelling.TypeOfArticleType, 10006, ckArticleType),
    };
    // Index 11 is NumberOfPiecesInArticle, counted from the key at 0. Adding, removing or moving a
    // column before it shifts the position, and this line would then silently switch off reading
    // for another column.
    if (!Spelling.PiecesRead)
        columns[11].Read = false;
    if (Spelling.WithPrice)
        columns.push_back(Float("Price", 10070));
    return columns;
}

// Joins the common columns, the table's own and Picture, in that order. RailFastener, for example,
// gets 14 common columns without Price, 8 of its own and Picture, 23 in all. Picture being last
// matters to BuildTables, which reaches it through back() for XStone.
TColumns Article(const char* KeyName, const TColumns& Own, TCommonSpelling Spelling = {})
{
    TColumns columns = Common(KeyName, Spelling);
    columns.insert(columns.end(), Own.begin(), Own.end());
    columns.push_back(Text("Picture", 10072));
    return columns;
}

// Binds a table to its list class. Both lambdas capture nothing, so they can be copied along with
// the table. AddItem casts without a check: it may only be given a list of this same class, in
// practice one made by the same table's NewList. With a list of another class the behaviour is
// undefined.
template <class List> TArticleTable Make(const char* Name, TColumns Columns)
{
    return {QLatin1String(Name), std::move(Columns), [] { return std::make_unique<List>(); },
            [](TUniversalList& list) { return static_cast<List&>(list).addItem().Object(); }};
}

std::array<TArticleTable, atTableCount> BuildTables()
{
    // Built apart from the others because a flag of its last column has to be changed after
    // Article has added it.
    TArticleTable xstone =
        Make<TXStones>("XStone", Article("XStoneID", {
                                                         Float("StrainPressureSuctionParallelKN", 10031),
                                                         Float("StrainPressureVerticalKN", 10032),
                                                         Float("StrainSuctionVerticallKN", 10033),
                                                     }));
    // X-stone rows leave the picture empty.
    xstone.Columns.back().Read = false;
    // With Written off as well, the INSERT names 17 of the 19 columns, leaving out the key and
    // Picture. Picture is still created, and new rows hold NULL there because the column has no
    // default.
    xstone.Columns.back().Written = false;

    // The position is the only link between a table and its id: atBrackets is 0, atXStone 10 and
    // atSlzWlz 12. The compiler does not notice two swapped entries, and a missing one would leave
    // an empty table whose Key() has no front element. A property id has a meaning only together
    // with the item's class: 10004 is the IsActive bit in most tables but the text Stadt in
    // SlzWlz, and 10000 is ItemNo in one place and the key PlzID in another. BaseRail and SlzWlz
    // list their columns directly, as they share neither the common columns nor Picture.
    return {{
        Make<TBrackets>("Brackets", Article("BracketID",
                                            {
                                                Float("WeightPerPieceG", 10014),
                                                Text("Material", 10024),
                                                Float("LengthOfScrewMM", 10025),
                                                Float("SizeOfThreadMM", 10026),
                                                Int("TypeOfApplication", 10029),
                                            })),
        Make<TWoodScrews>("WoodScrew", Article("WoodScrewID",
                                               {
                                                   Float("WeightPerPieceG", 10014),
                                                   Text("Material", 10024),
                                                   Float("LengthOfScrewMM", 10025),
                                                   Float("SizeOfThreadMM", 10026),
                                                   Float("MaximumSuctionVerticalToRoofKNperM2", 10027),
                                                   Text("QualityCharacteristics", 10028),
                                                   Int("TypeOfApplication", 10029),
                                               })),
        Make<THangerBolts>("Hangerbolts", Article("HangerboltID",
                                                  {
                                                      Float("WeightPerPieceG", 10014),
                                                      Float("LengthMM", 10008),
                                                      Float("LengthOfThreadMM", 10049),
                                                      Text("Material", 10024),
                                                      Text("Color", 10030),
                                                      Float("StrainPressureSuctionParallelKN", 10031),
                                                      Float("StrainPressureVerticalKN", 10032),
                                                      Float("StrainSuctionVerticalKN", 10033),
                                                      Text("SalesArguments", 10043),
                                                      Bit("ForPfanne", 10034),
                                                      Bit("ForSchiefer", 10035),
                                                      Bit("ForBiberschwanz", 10036),
                                                      Bit("ForWelleternit", 10053),
                                                      Bit("ForTrapez", 10052),
                                                      Bit("ForSandwich", 10051),
                                                      Bit("ForBlechfalz", 10050),
                                                      Text("BracketItemNo", 10073),
                                                  },
                                                  {.ItemNoType = "Text"})),
        Make<TModuleClamps>("ModuleClamp", Article("ModuleClampID",
                                                   {
                                                       Float("WeightPerPieceG", 10014),
                                                       Text("Material", 10024),
                                                       Float("LengthMM", 10008),
                                                       Float("WidthMM", 10011),
                                                       Text("Color", 10030),
                                                       Float("MinHeightOfModuleFrameMM", 10010),
                                                       Float("MaxHeightOfModuleFrameMM", 10009),
                                                       Float("LengthOfScrewMM", 10025),
                                                       Float("SizeOfThreadMM", 10026),
                                                       Bit("QuickstoneAvailable", 10023),
                                                       Bit("THeadedScrewAvailable", 10045),
                                                   },
                                                   {.TypeOfArticleType = "TEXT"})),
        Make<TModuleEndClamps>("ModuleEndClamp", Article("ModuleEndClampID",
                                                         {
                                                             Float("WeightPerPieceG", 10014),
                                                             Text("Material", 10024),
                                                             Float("LengthMM", 10008),
                                                             Float("WidthMM", 10011),
                                                             Text("Color", 10030),
                                                             Float("HeightOfModuleFrameMM", 10013),
                                                             Float("LengthOfScrewMM", 10025),
                                                             Float("SizeOfThreadMM", 10026),
                                                             Bit("QuickstoneAvailable", 10023),
                                                             Bit("THeadedScrewAvailable", 10045),
                                                         })),
        Make<TRails>("Rail", Article("RailID",
                                     {
                                         Float("WeightPerPieceKG", 10014),
                                         Float("WeightPerPieceKGPerM", 10015),
                                         WrittenOnly(Text("Material", 10024)),
                                         Float("LengthMM", 10008),
                                         Float("WidthMM", 10011),
                                         Float("HeightMM", 10017),
                                         WrittenOnly(Text("Color", 10030)),
                                         WrittenOnly(Float("CrossSectionSurfaceMM", 10040)),
                                         Bit("HasQuickstoneForRoofHook", 10022),
                                         Bit("QuickstoneConnectorUsable", 10023),
                                         Text("SalesArgument", 10043),
                                         Int("BaseRail", 10016),
                                     })),
        Make<TRailFasteners>("RailFastener", Article("RailFastenerID",
                                                     {
                                                         Float("WeightPerPieceG", 10014),
                                                         Text("Material", 10024),
                                                         Float("LengthOfScrewMM", 10025),
                                                         Float("SizeOfThreadMM", 10026),
                                                         Text("SalesArgument", 10043),
                                                         Int("BaseRail", 10016),
                                                         Bit("HammerkopfFastening", 10054),
                                                         Bit("QuickstoneFastening", 10055),
                                                     },
                                                     {.WithPrice = false, .PiecesRead = false})),
        Make<TRailSplices>("RailSplice", Article("RailSpliceID",
                                                 {
                                                     Float("WeightPerPieceG", 10014),
                                                     Float("WeightPerPieceGPerM", 10015),
                                                     Text("Material", 10024),
                                                     Float("LengthMM", 10008),
                                                     Float("WidthMM", 10011),
                                                     Float("HeightMM", 10017),
                                                     Text("Color", 10030),
                                                     Float("SurfaceAreaSQMM", 10040),
                                                     Bit("QuickstoneAvailable", 10023),
                                                     Text("SalesArgument", 10043),
                                                     Int("BaseRail", 10016),
                                                 })),
        Make<TRoofHooks>("Roofhook", Article("RoofhookID",
                                             {
                                                 Float("WeightPerPieceKG", 10014),
                                                 Text("Material", 10024),
                                                 Float("LengthMM", 10008),
                                                 Float("WidthMM", 10011),
                                                 Float("HeightMM", 10017),
                                                 Text("Color", 10030),
                                                 Float("StrainPressureSuctionParallelKN", 10031),
                                                 Float("StrainPressureVerticalKN", 10032),
                                                 Float("StrainSuctionVerticallKN", 10033),
                                                 Bit("ForPfanne", 10034),
                                                 Bit("ForSchiefer", 10035),
                                                 Bit("ForBiberschwanz", 10036),
                                                 Bit("ForWelleternit", 10053),
                                                 Text("ScrewItemNo", 10071),
                                                 Int("NoOfScrewsForRafterRoofbeamFastening", 10037),
                                                 Float("SizeOfScrews", 10038),
                                                 Text("BracketItemNo", 10073),
                                             })),
        Make<TTelescopeRails>("TelescopeRail", Article("TelescopeRailID",
                                                       {
                                                           Float("WeightPerPieceKG", 10014),
                                                           Float("WeightPerPieceKGPerM", 10015),
                                                           Text("Material", 10024),
                                                           Float("TotalLengthMM", 10044),
                                                           Float("MinLengthMM", 10042),
                                                           Float("MaxLengthMM", 10041),
                                                           Float("WidthMM", 10011),
                                                           Float("HeightMM", 10017),
                                                           Text("Color", 10030),
                                                           Float("CrossSectionSurfaceMM", 10040),
                                                           Text("SalesArgument", 10043),
                                                           Int("BaseRail", 10016),
                                                       })),
        std::move(xstone),
        Make<TBaseRails>("BaseRail",
                         {
                             Key("BaseRailID", 10012),
                             Col("RailName", "Text NOT NULL", 10039, ckText),
                             Float("StaticIz", 10018),
                             Float("StaticIy", 10019),
                             Float("StaticWz", 10020),
                             Float("StaticWy", 10021),
                             Col("IsActive", "Bit", 10004, ckBit),
                         }),
        Make<TPLZList>("SlzWlz",
                       {
                           Key("PlzID", 10000),
                           Col("PLZ", "CHAR(5)", 10001, ckText),
                           Col("Stadt", "TEXT", 10004, ckText),
                           Col("BL", "TEXT", 10006, ckText),
                           Col("Landkreis", "TEXT", 10007, ckText),
                           Col("WLZ", "TEXT", 10003, ckText),
                           Col("SLZ", "TEXT", 10002, ckText),
                           Col("Fussnote3", "BIT", 10005, ckBit),
                       }),
    }};
}
} // namespace

namespace ArticleTables {
// The returned reference stays valid until the program ends, so callers may keep it.
const TArticleTable& Table(TArticleTableId Id)
{
    // Built once, on the first call; the language makes this initialization safe when several
    // threads arrive together.
    static const std::array<TArticleTable, atTableCount> tables = BuildTables();
    // at() checks the range, so atTableCount or a larger value throws std::out_of_range instead of
    // reading past the array.
    return tables.at(Id);
}

// Name lets the same columns be created under another table name. For BaseRail, MariaDB gets
// "CREATE TABLE BaseRail (BaseRailID INTEGER NOT NULL AUTO_INCREMENT, RailName Text NOT NULL, ...,
// PRIMARY KEY(BaseRailID))", and SQLite "CREATE TABLE BaseRail (BaseRailID INTEGER PRIMARY KEY
// AUTOINCREMENT, RailName Text NOT NULL, ...)".
QString CreateStatement(const TArticleTable& Table, TDatabaseEngine Engine, const QString& Name)
{
    QStringList columns;
    for (const TArticleColumn& column : Table.Columns) {
        // Recognizes the key by its address, not its name. This works only because the loop
        // variable is a reference into Columns; a copy would never match.
        const bool sqliteKey = Engine == deSQLite && &column == &Table.Key();
        columns << column.Name + QLatin1Char(' ')
                       + (sqliteKey ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : column.SqlType);
    }
    // MariaDB accepts an AUTO_INCREMENT column only if it is a key. SQLite has already declared
    // its key inside the column, and a second PRIMARY KEY would be refused.
    if (Engine == deMariaDB)
        columns << QStringLiteral("PRIMARY KEY(%1)").arg(Table.Key().Name);
    // Both texts go into one arg() call, which replaces the places in a single pass, so a percent
    // sign in one text is not taken for a place to fill.
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(Name.isEmpty() ? Table.Name : Name, columns.join(QStringLiteral(", ")));
}

// For BaseRail this gives "INSERT INTO BaseRail (RailName, StaticIz, StaticIy, StaticWz, StaticWy,
// IsActive) VALUES (?, ?, ?, ?, ?, ?)". Values must be bound in the order of Columns, skipping the
// same unwritten ones, since the places carry no names.
QString InsertStatement(const TArticleTable& Table, const QString& Name)
{
    QStringList columns;
    QStringList places;
    for (const TArticleColumn& column : Table.Columns) {
        // Tests Written only, so columns that are not read back are still inserted.
        if (!column.Written)
            continue;
        // Name and place are added together, which keeps both lists the same length.
        columns << column.Name;
        places << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Name.isEmpty() ? Table.Name : Name, columns.join(QStringLiteral(", ")),
             places.join(QStringLiteral(", ")));
}

// Takes no other name, unlike the two functions above, so it reads from the table's own name. The
// star also fetches columns whose Read is false, so whoever uses the result has to heed that flag.
// There is no ORDER BY: the row order is up to the database.
QString SelectStatement(const TArticleTable& Table)
{
    return QStringLiteral("Select * From ") + Table.Name;
}
} // namespace ArticleTables
