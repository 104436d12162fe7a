// The statements of the article tables, letter for letter.
#include "ArticleTables.h"

#include <gtest/gtest.h>

namespace {
// The key and the common article columns up to TypeOfArticle, as every article table spells them.
std::string Common(const std::string& key, const std::string& itemNo = "Text NOT NULL",
                   const std::string& typeOfArticle = "Text")
{
    // The text starts after the opening bracket and ends in ", ", so a caller appends its own
    // columns directly, the first of them being Price in most tables. The two defaulted parameters
    // exist for the tables that deviate: Hangerbolts passes "Text" because its ItemNo may be null,
    // and ModuleClamp passes "TEXT" because its TypeOfArticle is spelled in capitals.
    return key + " INTEGER NOT NULL AUTO_INCREMENT, ItemNo " + itemNo
           + ", Description_DEU Text, Description_ENG Text, Description_FRA Text, Description_ESP Text, "
             "Description_ITA Text, IsActive BIT, BaseUnitOfMeasure Text, Manufacturer Text, "
             "DesignationManufacturer Text, NumberOfPiecesInArticle INT, BaseArticle Text, TypeOfArticle "
           + typeOfArticle + ", ";
}

// One expected statement. It carries its table's id, so the entries below may stand in any order.
struct Golden
{
    TArticleTableId Id;
    // The full CREATE TABLE text for MariaDB. The SQLite text is not stored but derived from this
    // one in the SQLite test.
    std::string MariaDB;
};

// The comparison is case-sensitive, so uneven spellings must stay as they are: Text beside TEXT,
// Bit beside BIT, and StrainSuctionVerticallKN in Roofhook and XStone beside
// StrainSuctionVerticalKN in Hangerbolts. BaseRail and SlzWlz are written out in full because they
// lack the common article columns.
const Golden Statements[] = {
    {atBaseRail, "CREATE TABLE BaseRail (BaseRailID INTEGER NOT NULL AUTO_INCREMENT, RailName Text NOT NULL, "
                 "StaticIz FLOAT, StaticIy FLOAT, StaticWz FLOAT, StaticWy FLOAT, IsActive Bit, "
                 "PRIMARY KEY(BaseRailID))"},
    {atSlzWlz,
     "CREATE TABLE SlzWlz (PlzID INTEGER NOT NULL AUTO_INCREMENT, PLZ CHAR(5), Stadt TEXT, BL TEXT, "
     "Landkreis TEXT, WLZ TEXT, SLZ TEXT, Fussnote3 BIT, PRIMARY KEY(PlzID))"},
    {atBrackets,
     "CREATE TABLE Brackets (" + Common("BracketID")
         + "Price FLOAT, WeightPerPieceG FLOAT, Material Text, LengthOfScrewMM FLOAT, SizeOfThreadMM "
           "FLOAT, TypeOfApplication INT, Picture Text, PRIMARY KEY(BracketID))"},
    {atWoodScrew,
     "CREATE TABLE WoodScrew (" + Common("WoodScrewID")
         + "Price FLOAT, WeightPerPieceG FLOAT, Material Text, LengthOfScrewMM FLOAT, SizeOfThreadMM "
           "FLOAT, MaximumSuctionVerticalToRoofKNperM2 FLOAT, QualityCharacteristics Text, "
           "TypeOfApplication INT, Picture Text, PRIMARY KEY(WoodScrewID))"},
    {atHangerbolts,
     "CREATE TABLE Hangerbolts (" + Common("HangerboltID", "Text")
         + "Price FLOAT, WeightPerPieceG FLOAT, LengthMM FLOAT, LengthOfThreadMM FLOAT, Material "
           "Text, Color Text, StrainPressureSuctionParallelKN FLOAT, StrainPressureVerticalKN FLOAT, "
           "StrainSuctionVerticalKN FLOAT, SalesArguments Text, ForPfanne BIT, ForSchiefer BIT, "
           "ForBiberschwanz BIT, ForWelleternit BIT, ForTrapez BIT, ForSandwich BIT, ForBlechfalz "
           "BIT, BracketItemNo Text, Picture Text, PRIMARY KEY(HangerboltID))"},
    {atModuleClamp,
     "CREATE TABLE ModuleClamp (" + Common("ModuleClampID", "Text NOT NULL", "TEXT")
         + "Price FLOAT, WeightPerPieceG FLOAT, Material Text, LengthMM FLOAT, WidthMM FLOAT, Color "
           "Text, MinHeightOfModuleFrameMM FLOAT, MaxHeightOfModuleFrameMM FLOAT, LengthOfScrewMM "
           "FLOAT, SizeOfThreadMM FLOAT, QuickstoneAvailable BIT, THeadedScrewAvailable BIT, "
           "Picture Text, PRIMARY KEY(ModuleClampID))"},
    {atModuleEndClamp,
     "CREATE TABLE ModuleEndClamp (" + Common("ModuleEndClampID")
         + "Price FLOAT, WeightPerPieceG FLOAT, Material Text, LengthMM FLOAT, WidthMM FLOAT, "
           "Color Text, HeightOfModuleFrameMM FLOAT, LengthOfScrewMM FLOAT, SizeOfThreadMM FLOAT, "
           "QuickstoneAvailable BIT, THeadedScrewAvailable BIT, Picture Text, "
           "PRIMARY KEY(ModuleEndClampID))"},
    {atRail,
     "CREATE TABLE Rail (" + Common("RailID")
         + "Price FLOAT, WeightPerPieceKG FLOAT, WeightPerPieceKGPerM FLOAT, Material Text, LengthMM FLOAT, "
           "WidthMM FLOAT, HeightMM FLOAT, Color Text, CrossSectionSurfaceMM FLOAT, HasQuickstoneForRoofHook "
           "BIT, QuickstoneConnectorUsable BIT, SalesArgument Text, BaseRail INT, Picture Text, "
           "PRIMARY KEY(RailID))"},
    {atRailFastener,
     "CREATE TABLE RailFastener (" + Common("RailFastenerID")
         + "WeightPerPieceG FLOAT, Material Text, LengthOfScrewMM FLOAT, SizeOfThreadMM FLOAT, "
           "SalesArgument Text, BaseRail INT, HammerkopfFastening BIT, QuickstoneFastening BIT, "
           "Picture Text, PRIMARY KEY(RailFastenerID))"},
    {atRailSplice,
     "CREATE TABLE RailSplice (" + Common("RailSpliceID")
         + "Price FLOAT, WeightPerPieceG FLOAT, WeightPerPieceGPerM FLOAT, Material Text, LengthMM "
           "FLOAT, WidthMM FLOAT, HeightMM FLOAT, Color Text, SurfaceAreaSQMM FLOAT, "
           "QuickstoneAvailable BIT, SalesArgument Text, BaseRail INT, Picture Text, "
           "PRIMARY KEY(RailSpliceID))"},
    {atRoofhook,
     "CREATE TABLE Roofhook (" + Common("RoofhookID")
         + "Price FLOAT, WeightPerPieceKG FLOAT, Material Text, LengthMM FLOAT, WidthMM FLOAT, HeightMM "
           "FLOAT, Color Text, StrainPressureSuctionParallelKN FLOAT, StrainPressureVerticalKN FLOAT, "
           "StrainSuctionVerticallKN FLOAT, ForPfanne BIT, ForSchiefer BIT, ForBiberschwanz BIT, "
           "ForWelleternit BIT, ScrewItemNo Text, NoOfScrewsForRafterRoofbeamFastening INT, "
           "SizeOfScrews FLOAT, BracketItemNo Text, Picture Text, PRIMARY KEY(RoofhookID))"},
    {atTelescopeRail,
     "CREATE TABLE TelescopeRail (" + Common("TelescopeRailID")
         + "Price FLOAT, WeightPerPieceKG FLOAT, WeightPerPieceKGPerM FLOAT, Material Text, "
           "TotalLengthMM FLOAT, MinLengthMM FLOAT, MaxLengthMM FLOAT, WidthMM FLOAT, HeightMM FLOAT, "
           "Color Text, CrossSectionSurfaceMM FLOAT, SalesArgument Text, BaseRail INT, Picture "
           "Text, PRIMARY KEY(TelescopeRailID))"},
    {atXStone, "CREATE TABLE XStone (" + Common("XStoneID")
                   + "Price FLOAT, StrainPressureSuctionParallelKN FLOAT, StrainPressureVerticalKN FLOAT, "
                     "StrainSuctionVerticallKN FLOAT, Picture Text, PRIMARY KEY(XStoneID))"},
};
} // namespace

// Builds each table's statement from its description and compares it with the stored text, so a
// renamed, reordered or retyped column fails here until the golden statement is changed as well.
TEST(ArticleTables, CreateStatementsOfMariaDBAreVerbatim)
{
    // Only the number of entries is compared, so a new table id needs exactly one new entry, and
    // no id may be entered twice.
    ASSERT_EQ(std::size(Statements), std::size_t(atTableCount)) << "every table has its golden statement";
    for (const Golden& g : Statements) {
        const TArticleTable& table = ArticleTables::Table(g.Id);
        // The loop goes on after a mismatch, and the trace names the table each failure belongs
        // to.
        SCOPED_TRACE(table.Name.toStdString());
        EXPECT_EQ(ArticleTables::CreateStatement(table, deMariaDB).toStdString(), g.MariaDB);
    }
}

// Derives the SQLite statement from the MariaDB one by two text edits, so columns, types and their
// order have to agree between the engines and only the key may differ. SQLite accepts
// AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, hence the key moves from the end of
// the statement into its column.
TEST(ArticleTables, SQLiteGetsTheSameColumnsWithItsOwnKey)
{
    for (const Golden& g : Statements) {
        const TArticleTable& table = ArticleTables::Table(g.Id);
        SCOPED_TRACE(table.Name.toStdString());
        std::string expected = g.MariaDB;
        // The key's name comes from the table description, not from the golden text. If the two
        // disagree, the search for the PRIMARY KEY clause finds nothing and erase throws
        // std::out_of_range, which fails the test.
        const std::string key = table.Key().Name.toStdString();
        // 32 is the length of the searched text including its leading space, and must change with
        // it. The first match is the key column, as it opens the column list.
        expected.replace(expected.find(" INTEGER NOT NULL AUTO_INCREMENT"), 32,
                         " INTEGER PRIMARY KEY AUTOINCREMENT");
        // 15 counts the fixed characters of the clause: 14 for ", PRIMARY KEY(" and one for its
        // closing bracket. For BaseRailID, with 10 characters, 25 are removed, which leaves the
        // bracket that closes the column list.
        expected.erase(expected.find(", PRIMARY KEY(" + key + ")"), 15 + key.size());
        EXPECT_EQ(ArticleTables::CreateStatement(table, deSQLite).toStdString(), expected);
    }
    // One statement written out in full, so that the expected SQLite form does not rest on the two
    // edits above alone.
    EXPECT_EQ(ArticleTables::CreateStatement(ArticleTables::Table(atBaseRail), deSQLite).toStdString(),
              "CREATE TABLE BaseRail (BaseRailID INTEGER PRIMARY KEY AUTOINCREMENT, RailName Text NOT NULL, "
              "StaticIz FLOAT, StaticIy FLOAT, StaticWz FLOAT, StaticWy FLOAT, IsActive Bit)");
}

// Inserts leave out the key, which the database assigns, and have one placeholder per named
// column. Values must therefore be bound in the order of these names.
TEST(ArticleTables, InsertsNameEveryWrittenColumnAndSelectsTakeTheTableName)
{
    // Seven names and seven placeholders: PlzID is the one column of the table not written.
    EXPECT_EQ(ArticleTables::InsertStatement(ArticleTables::Table(atSlzWlz)),
              QStringLiteral("INSERT INTO SlzWlz (PLZ, Stadt, BL, Landkreis, WLZ, SLZ, Fussnote3) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // The second argument replaces the table name while the columns still come from the XStone
    // description. The 13 common columns and four of its own make 17 placeholders.
    EXPECT_EQ(
        ArticleTables::InsertStatement(ArticleTables::Table(atXStone), QStringLiteral("XStone_new")),
        QStringLiteral("INSERT INTO XStone_new (ItemNo, Description_DEU, Description_ENG, Description_FRA, "
                       "Description_ESP, Description_ITA, IsActive, BaseUnitOfMeasure, Manufacturer, "
                       "DesignationManufacturer, NumberOfPiecesInArticle, BaseArticle, TypeOfArticle, Price, "
                       "StrainPressureSuctionParallelKN, StrainPressureVerticalKN, StrainSuctionVerticallKN) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        << "X-stones leave the picture empty";
    // Indexed by table id, so the names must follow the order of the enumeration, unlike the
    // golden statements.
    const char* const selects[] = {"Brackets", "WoodScrew",    "Hangerbolts", "ModuleClamp", "ModuleEndClamp",
                                   "Rail",     "RailFastener", "RailSplice",  "Roofhook",    "TelescopeRail",
                                   "XStone",   "BaseRail",     "SlzWlz"};
    // The bound is the number of tables, not the length of the array, so a new table id needs its
    // name added above or the loop reads past the end.
    for (int id = 0; id < atTableCount; ++id)
        EXPECT_EQ(ArticleTables::SelectStatement(ArticleTables::Table(TArticleTableId(id))),
                  QStringLiteral("Select * From ") + QLatin1String(selects[id]));
}
