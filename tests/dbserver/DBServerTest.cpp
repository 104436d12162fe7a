// The article database server on both engines: every table read and replaced through the late-bound
// methods, the methods without a table, failures and the password's file; a connection the server
// closed is opened once more, and a server that stops answering fails the call after its timeout.
#include "DBServerFixture.h"
#include "FrozenSocket.h"
#include "ListImage.h"
#include "PLZListe.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

namespace {
// Ties an article table to the late-bound names that read and replace it. The names are listed
// because they follow no rule that could build them: atSlzWlz goes with getPLZListe, and
// atRoofhook pairs getRoofHooks with setRoofhooks.
struct TMethods
{
    TArticleTableId Table;
    const char* Get;
    const char* Set;
};

// Spelt as the interface spells them.
const TMethods TableMethods[] = {
    {atBrackets, "getBrackets", "setBrackets"},
    {atWoodScrew, "getWoodscrews", "setWoodscrews"},
    {atHangerbolts, "getHangerbolts", "setHangerbolts"},
    {atModuleClamp, "getModuleClamps", "setModuleClamps"},
    {atModuleEndClamp, "getModuleEndClamps", "setModuleEndClamps"},
    {atRail, "getRails", "setRails"},
    {atRailFastener, "getRailFasteners", "setRailFasteners"},
    {atRailSplice, "getRailSplices", "setRailSplices"},
    {atRoofhook, "getRoofHooks", "setRoofhooks"},
    {atTelescopeRail, "getTelescopeRails", "setTelescopeRails"},
    {atXStone, "getXStones", "setXStones"},
    {atBaseRail, "getBaseRails", "setBaseRails"},
    {atSlzWlz, "getPLZListe", "setPLZListe"},
};

// A value of the column's kind that differs per row and column; floats are exact in single precision.
QVariant TestValue(const TArticleColumn& column, int row, int col)
{
    // For row 2 and column 3 this gives the integer 203, the float 2.75 and the bit false (2 + 3
    // is odd). Mixing row and column lets a swapped column or row show up as a wrong value.
    switch (column.Kind) {
    case ckInteger: return 100 * row + col;
    case ckText:
        // Postal codes stay at five characters (row 1 gives 10001), since MariaDB refuses a longer
        // one. Other texts carry the column's name and end in non-ASCII letters, so a wrong
        // character encoding on the way to the database or back would show.
        return column.Name == QLatin1String("PLZ") ? QStringLiteral("%1").arg(10000 + row)
                                                   : QStringLiteral("%1 %2 äß").arg(column.Name).arg(row);
    case ckFloat: return row + col * 0.25;
    case ckBit: return (row + col) % 2 == 0;
    // Cycles through 2, 3, 1 for rows 1, 2, 3, so the value stays between 1 and 3.
    case ckArticleType: return row % 3 + 1;
    }
    // Reached only for a kind that the switch does not list; the invalid variant then stands for
    // no value.
    return {};
}

// The column's kind picks the typed setter, and an article type is stored as an integer. A new
// kind needs a case here, in Take and in TestValue; without one here the property silently keeps
// its default.
void Put(const TArticleItem& item, const TArticleColumn& column, const QVariant& value)
{
    switch (column.Kind) {
    case ckInteger:
    case ckArticleType: item.SetLongInt(column.Property, value.toInt()); break;
    case ckText: item.SetText(column.Property, value.toString()); break;
    case ckFloat: item.SetDouble(column.Property, value.toDouble()); break;
    case ckBit: item.SetBoolean(column.Property, value.toBool()); break;
    }
}

// Counterpart of Put: it reads a property with the getter of the same kind, so that the result can
// be compared as a variant with what TestValue gave.
QVariant Take(const TArticleItem& item, const TArticleColumn& column)
{
    switch (column.Kind) {
    case ckInteger:
    case ckArticleType: return item.LongInt(column.Property);
    case ckText: return item.Text(column.Property);
    case ckFloat: return item.Double(column.Property);
    case ckBit: return item.Boolean(column.Property);
    }
    return {};
}

// A package of rows items of the table, every column's property filled; the key, the price and the
// picture get values that the database must not keep.
QByteArray Package(const TArticleTable& table, int rows)
{
    const auto list = table.NewList();
    for (int row = 1; row <= rows; ++row) {
        const TArticleItem item(table.AddItem(*list));
        for (std::size_t col = 0; col < table.Columns.size(); ++col)
            Put(item, table.Columns[col], TestValue(table.Columns[col], row, static_cast<int>(col)));
        // Replaces the key the loop has just filled. Keys 901, 902 and so on cannot be mistaken
        // for the 1, 2 that the database gives, so a key taken over from the package would be
        // noticed.
        item.SetLongInt(table.Key().Property, 900 + row);
        if (table.Name == QLatin1String("RailFastener"))
            item.SetDouble(10070, 77.5);
        if (table.Name == QLatin1String("XStone") || table.Name == QLatin1String("BaseRail"))
            item.SetText(10072, QStringLiteral("bild.png"));
    }
    // With rows at 0 this is still a package, one of an empty list, and not the same as an empty
    // byte array; EmptyPackagesGiveEmptyTables sends both.
    return list->SaveTo_OleVariant(true, QString(), 0);
}

// Reads a package into a new list of the table's own class. The checks are EXPECT and not ASSERT
// because an ASSERT cannot be used in a function that returns a value; after a failed load the
// caller still gets a list and goes on with it.
std::unique_ptr<TUniversalList> Unpack(const TArticleTable& table, const QVariant& package)
{
    auto list = table.NewList();
    EXPECT_EQ(package.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(list->LoadFrom_OleVariant(package.toByteArray(), QString()), ListImage::lrRead);
    return list;
}

// Gives each test one server object, reached in two ways: Call goes by method name and throws when
// the method fails, while a direct call through server returns the HRESULT for the test to
// compare.
class DBServerTest : public DBServerFixture
{
protected:
    void SetUp() override
    {
        DBServerFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here; otherwise the server object would be created on a set-up that was
        // never completed.
        if (IsSkipped() || HasFatalFailure())
            return;
        server = CoDBConnTalbrix::Create();
    }
    // Invokes the method by name, as a late-bound client does. A failure arrives as an
    // EOleException, which tests that expect one catch.
    QVariant Call(const char* method, const QVariantList& args = {})
    {
        return DispatchInvoke(server.Get(), QLatin1String(method), args);
    }

    ComPtr<IDBConnTalbrix> server;
};
} // namespace

TEST_P(DBServerTest, EveryTableComesBackWithNewKeys)
{
    for (const TMethods& m : TableMethods) {
        const TArticleTable& table = ArticleTables::Table(m.Table);
        SCOPED_TRACE(table.Name.toStdString());
        // The second set replaces what the first left (a second set once failed on the wood screws).
        Call(m.Set, {Package(table, 1)});
        Call(m.Set, {Package(table, 2)});
        const auto list = Unpack(table, Call(m.Get));
        // The sets sent one row and then two. Had the second added to the first instead of
        // replacing it, three rows would come back.
        ASSERT_EQ(list->Count(), 2);
        const auto fresh = table.NewList();
        // An item nobody has filled; it supplies the expected value for whatever the server does
        // not read back.
        const TArticleItem defaults(table.AddItem(*fresh));
        for (int row = 1; row <= 2; ++row) {
            const TArticleItem item(list->GetItem(row - 1));
            // A newly added item shows the type id and the name that the item from the server must
            // have as well.
            const TArticleItem made(table.AddItem(*fresh));
            EXPECT_EQ(item->GetTypID(), made->GetTypID());
            EXPECT_EQ(item->GetName(), made->GetName());
            // The package carried 901 and 902, and the first set had already used a key, yet the
            // rows must be numbered 1 and 2 again.
            EXPECT_EQ(item.LongInt(table.Key().Property), row) << "keys are given by the database";
            // Starts at 1 because column 0 is the key, which was checked above against the row
            // number and not against TestValue.
            for (std::size_t col = 1; col < table.Columns.size(); ++col) {
                const TArticleColumn& column = table.Columns[col];
                SCOPED_TRACE(column.Name.toStdString());
                // Package fills all columns, including those whose Read is false. For these the
                // test value must not come back; the item has to show its default instead.
                const QVariant expected =
                    column.Read ? TestValue(column, row, static_cast<int>(col)) : Take(defaults, column);
                EXPECT_EQ(Take(item, column), expected);
            }
            if (table.Name == QLatin1String("RailFastener")) {
                EXPECT_EQ(item.Double(10070), defaults.Double(10070)) << "no price column";
            }
            if (table.Name == QLatin1String("XStone") || table.Name == QLatin1String("BaseRail")) {
                EXPECT_EQ(item.Text(10072), defaults.Text(10072)) << "the picture is not read";
            }
        }
    }
}

TEST_P(DBServerTest, TheCatalogueToolFillsANewDatabaseWithThePostalCodes)
{
    const QString file = QStringLiteral(TALBRIX_CATALOGUE_DIR "/cplz.cdb");
    TPLZList shipped;
    // The shipped file is loaded directly as the reference, and an empty one is ruled out, since
    // the comparisons below take its first and last items.
    ASSERT_TRUE(shipped.LoadFrom_File(file, QString(), false));
    ASSERT_GT(shipped.Count(), 0);
    QProcess tool;
    tool.start(QStringLiteral(TALBRIX_CATALOG_TOOL), {QStringLiteral("set-postal-codes"), file});
    // Fails when the tool does not start or takes longer than a minute; its exit code and output
    // mean something only after it has finished.
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(
        tool.readAllStandardOutput().contains(QByteArray::number(shipped.Count()) + " postal-code areas"));
    TPLZList planner;
    ASSERT_TRUE(planner.Load(false));
    ASSERT_EQ(planner.Count(), shipped.Count());
    // Comparing the first and the last area besides the count notices rows that were shifted or
    // came back in another order at either end.
    EXPECT_EQ(planner.getItem(0).GetPLZ(), shipped.getItem(0).GetPLZ());
    EXPECT_EQ(planner.getItem(planner.Count() - 1).GetWLZ(), shipped.getItem(shipped.Count() - 1).GetWLZ());
}

TEST_P(DBServerTest, EmptyPackagesGiveEmptyTables)
{
    for (const TMethods& m : TableMethods) {
        const TArticleTable& table = ArticleTables::Table(m.Table);
        SCOPED_TRACE(table.Name.toStdString());
        Call(m.Set, {Package(table, 2)});
        // The table is filled before each emptying, so a count of 0 proves that rows were removed.
        // Two forms of empty are tried: a package of a list without items here, and a byte array
        // without any bytes below.
        Call(m.Set, {Package(table, 0)});
        EXPECT_EQ(Unpack(table, Call(m.Get))->Count(), 0);
        Call(m.Set, {Package(table, 1)});
        Call(m.Set, {QByteArray()});
        EXPECT_EQ(Unpack(table, Call(m.Get))->Count(), 0);
    }
}

TEST_P(DBServerTest, NullReadsAsEmptyAndColumnsAreFoundWithoutCase)
{
    const TArticleTable& table = ArticleTables::Table(atSlzWlz);
    Call("setPLZListe", {Package(table, 1)});
    // Sets two text columns and a bit column to NULL behind the server's back, because the
    // packages written here hold a value for each column.
    ASSERT_TRUE(AdminExec(QStringLiteral("UPDATE SlzWlz SET Stadt = NULL, WLZ = NULL, Fussnote3 = NULL")));
    TPLZList list;
    ASSERT_EQ(list.LoadFrom_OleVariant(Call("getPLZListe").toByteArray(), QString()), ListImage::lrRead);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.getItem(0).GetStadtName(), QString());
    EXPECT_EQ(list.getItem(0).GetWLZ(), QString());
    EXPECT_FALSE(list.getItem(0).GetFussnote3());
    // Row 1 of the package has 10000 + 1 as its code. The untouched column shows that the row
    // itself was read and is not just an item full of defaults.
    EXPECT_EQ(list.getItem(0).GetPLZ(), QStringLiteral("10001"));

    // A table made elsewhere with other letter cases reads the same.
    ASSERT_TRUE(AdminExec(QStringLiteral("DROP TABLE SlzWlz")));
    // Differs from the server's own names in case alone, for example plz for PLZ and STADT for
    // Stadt, so a case-sensitive lookup would miss these columns.
    ASSERT_TRUE(
        AdminExec(QStringLiteral("CREATE TABLE SlzWlz (PLZID INTEGER, plz CHAR(5), STADT TEXT, bl TEXT, "
                                 "landkreis TEXT, wlz TEXT, slz TEXT, FUSSNOTE3 INTEGER)")));
    ASSERT_TRUE(AdminExec(QStringLiteral("INSERT INTO SlzWlz VALUES (7, '01067', 'Dresden', 'SN', 'Dresden', "
                                         "'2', '2', 1)")));
    ASSERT_EQ(list.LoadFrom_OleVariant(Call("getPLZListe").toByteArray(), QString()), ListImage::lrRead);
    // The list still held the row of the first load; a count of 1 means that loading replaces the
    // content and does not add to it.
    ASSERT_EQ(list.Count(), 1);
    // The key 7 was inserted by hand and must come through as stored, not be replaced by the row's
    // position.
    EXPECT_EQ(list.getItem(0).GetDBID(), 7);
    EXPECT_EQ(list.getItem(0).GetStadtName(), QStringLiteral("Dresden"));
    EXPECT_TRUE(list.getItem(0).GetFussnote3());
}

// Reading from an SQLite database that does not exist fails as a database without the table does, and
// leaves no empty file in the planner's data folder (which would hide the cause the next time).
TEST_P(DBServerTest, ReadingAMissingDatabaseLeavesNoFileBehind)
{
    if (GetParam() != deSQLite)
        GTEST_SKIP() << "a file of SQLite only";
    const QString file = appData.path() + QStringLiteral("/Talbrix Solar/omnu.sqlite");
    // The test says nothing unless the file is missing at the start.
    ASSERT_FALSE(QFile::exists(file));
    QVariant result;
    // Called directly to see the HRESULT itself. The second read, of another table, must give the
    // same answer, which it might not if the first had left an empty database behind.
    EXPECT_EQ(server->getPLZListe(result), DB_E_NOTABLE);
    EXPECT_EQ(server->getRoofHooks(result), DB_E_NOTABLE);
    EXPECT_FALSE(QFile::exists(file));
    // Writing a table makes the database, as before.
    EXPECT_EQ(server->setPLZListe(QVariant(Package(ArticleTables::Table(atSlzWlz), 2))), S_OK);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(server->getPLZListe(result), S_OK);
}

TEST_P(DBServerTest, MethodsWithoutATableAnswerAsDefined)
{
    // The variant is filled beforehand so that a method which returns S_OK without touching its
    // result is noticed.
    QVariant result = QStringLiteral("stale");
    EXPECT_EQ(server->getSlippingProtections(result), S_OK);
    EXPECT_EQ(result.typeId(), QMetaType::Nullptr) << "Null";
    // These two answer with an empty variant, not with the Null of getSlippingProtections. A
    // late-bound caller can tell the two apart, so they must not be interchanged.
    for (auto get : {&IDBConnTalbrix::getLaminateClamps, &IDBConnTalbrix::getLaminateEndClamps}) {
        result = QStringLiteral("stale");
        EXPECT_EQ((server.Get()->*get)(result), S_OK);
        EXPECT_FALSE(result.isValid()) << "empty";
    }
    const QVariant package(Package(ArticleTables::Table(atBrackets), 1));
    // The setters without a table accept even a package of another table's items and report
    // success.
    EXPECT_EQ(server->setLaminateClamps(package), S_OK);
    EXPECT_EQ(server->setLaminateEndClamps(package), S_OK);
    EXPECT_EQ(server->setSlippingProtections(package), S_OK);
    EXPECT_EQ(server->createAllTables(), S_OK);
    EXPECT_EQ(server->droppAllTables(), S_OK);
    EXPECT_EQ(Call("getSlippingProtections").typeId(), QMetaType::Nullptr);
    EXPECT_FALSE(Call("GETLAMINATECLAMPS").isValid()) << "names are found without case";

    // Every method by name, with its dispatch id.
    const std::pair<const char*, int> ids[] = {
        {"getBrackets", 301},
        {"getWoodscrews", 302},
        {"getHangerbolts", 303},
        {"getLaminateClamps", 305},
        {"getLaminateEndClamps", 306},
        {"getModuleClamps", 307},
        {"getModuleEndClamps", 308},
        {"getRails", 309},
        {"getRailFasteners", 310},
        {"getRailSplices", 311},
        {"getRoofHooks", 312},
        {"getSlippingProtections", 313},
        {"getTelescopeRails", 314},
        {"createAllTables", 315},
        {"droppAllTables", 316},
        {"getBaseRails", 304},
        {"setBaseRails", 331},
        {"setBrackets", 332},
        {"setWoodscrews", 333},
        {"setHangerbolts", 334},
        {"setLaminateClamps", 335},
        {"setLaminateEndClamps", 336},
        {"setModuleClamps", 337},
        {"setModuleEndClamps", 338},
        {"setRails", 339},
        {"setRailFasteners", 340},
        {"setRailSplices", 341},
        {"setRoofhooks", 342},
        {"setSlippingProtections", 343},
        {"setTelescopeRails", 344},
        {"getPLZListe", 345},
        {"setPLZListe", 346},
        {"getXStones", 347},
        {"setXStones", 348},
    };
    for (const auto& [name, id] : ids) {
        // Reset for each name to 0, which is no id in the list, so a lookup that succeeds without
        // setting the id cannot pass with the previous one.
        std::int32_t dispId = 0;
        EXPECT_EQ(server->GetIDsOfNames(QLatin1String(name), dispId), S_OK) << name;
        EXPECT_EQ(dispId, id) << name;
    }
    QVariant unused;
    // Invoke checks the arguments itself: a setter takes exactly one, which must be a package and
    // not a string, and a getter takes none. Used directly, it returns the error code where Call
    // would throw.
    EXPECT_EQ(server->Invoke(IDBConnTalbrix::DISPID_setXStones, {}, unused), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(server->Invoke(IDBConnTalbrix::DISPID_setXStones, {QStringLiteral("x")}, unused),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(server->Invoke(IDBConnTalbrix::DISPID_getXStones, {1}, unused), DISP_E_BADPARAMCOUNT);
}

TEST_P(DBServerTest, AnUnreadablePackageIsRefusedAndKeepsTheTable)
{
    const TArticleTable& table = ArticleTables::Table(atSlzWlz);
    Call("setPLZListe", {Package(table, 2)});
    try {
        // Bytes that are no package must be told apart from an empty byte array, which is a valid
        // request to empty the table.
        Call("setPLZListe", {QByteArray("no package at all")});
        ADD_FAILURE();
    } catch (const EOleException& e) {
        // The message has to name the table, so that the user can see which package was refused.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("SlzWlz"))) << e.what();
    }
    EXPECT_EQ(Unpack(table, Call("getPLZListe"))->Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, DBServerTest, ::testing::Values(deSQLite, deMariaDB), EngineParamName);

namespace {
// A fixture class of its own, because a test suite is instantiated for engines as a whole: tests
// under this name run on MariaDB alone and still share the set-up and helpers of DBServerTest.
class DBServerMariaDBTest : public DBServerTest
{};
} // namespace

TEST_P(DBServerMariaDBTest, ASetFailingPartWayKeepsThePreviousRows)
{
    const TArticleTable& table = ArticleTables::Table(atSlzWlz);
    Call("setPLZListe", {Package(table, 2)});
    TPLZList list;
    ASSERT_EQ(list.LoadFrom_OleVariant(Package(table, 3), QString()), ListImage::lrRead);
    // Index 2 is the third and last row. The two before it are valid, so the failure comes after
    // rows have already been accepted; the seven characters do not fit the five of the column.
    list.getItem(2).SetPLZ(QStringLiteral("1234567"));
    try {
        Call("setPLZListe", {list.SaveTo_OleVariant(true, QString(), 0)});
        ADD_FAILURE() << "a postal code longer than five characters must fail";
    } catch (const EOleException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Data too long"))) << e.what();
        // The exception also carries the server's ProgID, which tells a caller where the error
        // arose.
        EXPECT_EQ(e.Source(), QStringLiteral("ComDBTalbrix.DBConnTalbrix"));
    }
    const auto rows = Unpack(table, Call("getPLZListe"));
    ASSERT_EQ(rows->Count(), 2);
    EXPECT_EQ(TPLZBereich(rows->GetItem(1)).GetPLZ(), QStringLiteral("10002"));
    // Asks the engine and not the server object. Only the postal codes have been written here, so
    // one table is right; a second would be left over from the failed set.
    QSqlQuery leftovers = Admin();
    ASSERT_TRUE(
        leftovers.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '")
                       + database + QStringLiteral("'")));
    ASSERT_TRUE(leftovers.next());
    EXPECT_EQ(leftovers.value(0).toInt(), 1) << "no half-filled table is left behind";
}

TEST_P(DBServerMariaDBTest, ThePasswordComesFromAnOptionFileOfItsOwner)
{
    const QString password = QStringLiteral("Geheim-42");
    // The end of the database's name is part of the user's name, which ties the account to this
    // test's database.
    ASSERT_TRUE(AdminExec(QStringLiteral("CREATE USER talbrix_%1@localhost IDENTIFIED BY '%2'")
                              .arg(database.right(8), password)));
    ASSERT_TRUE(AdminExec(
        QStringLiteral("GRANT ALL ON %1.* TO talbrix_%2@localhost").arg(database, database.right(8))));
    const QString optionFile = appData.path() + QStringLiteral("/talbrix.cnf");
    QFile file(optionFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The wrong password under [mysql] comes first, so a reader that ignores groups would pick it
    // up. The right one has spaces around the equals sign and stands in quotes, which must not
    // become part of the password.
    file.write("# Talbrix article database\n[mysql]\npassword=wrong\n[client]\npassword = \""
               + password.toUtf8() + "\"\n");
    file.close();
    WriteSettings(database, QStringLiteral("talbrix_") + database.right(8), optionFile);

    // Creates a new server object for each attempt, so that none can go on using a connection
    // opened under an earlier password or file mode. The HRESULT holds no text; the message is
    // fetched from the error information right after the call.
    const auto attempt = [&] {
        const ComPtr<IDBConnTalbrix> fresh = CoDBConnTalbrix::Create();
        QVariant result;
        const HRESULT hr = fresh->getPLZListe(result);
        QString message;
        QString source;
        TakeErrorInfo(message, source);
        return std::make_pair(hr, message);
    };
    // Group and others may read the file now (mode 0644). The server must refuse it and name both
    // the file and the mode it wants.
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther));
    auto [hr, message] = attempt();
    EXPECT_TRUE(FAILED(hr));
    EXPECT_TRUE(message.contains(optionFile) && message.contains(QStringLiteral("0600")))
        << message.toStdString();

    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    std::tie(hr, message) = attempt();
    EXPECT_TRUE(FAILED(hr)) << "no table yet";
    // The call still fails, but now over the missing table. The query can only get that far once
    // the password was accepted, so this failure proves the login.
    EXPECT_TRUE(message.contains(QStringLiteral("SlzWlz"))) << "the login worked: " << message.toStdString();

    // Changes the password on the server while the file keeps the old one, to get an error from
    // the engine's login; its text must not reveal the password that was tried.
    ASSERT_TRUE(AdminExec(
        QStringLiteral("SET PASSWORD FOR talbrix_%1@localhost = PASSWORD('anders')").arg(database.right(8))));
    std::tie(hr, message) = attempt();
    EXPECT_TRUE(FAILED(hr));
    EXPECT_TRUE(message.contains(QStringLiteral("Access denied"))) << message.toStdString();
    EXPECT_FALSE(message.contains(password));
}

TEST_P(DBServerMariaDBTest, AConnectionTheServerClosedIsOpenedOnceMore)
{
    const TArticleTable& table = ArticleTables::Table(atSlzWlz);
    Call("setPLZListe", {Package(table, 2)});
    ASSERT_EQ(Unpack(table, Call("getPLZListe"))->Count(), 2);
    // The server ends the object's connection, as a restart or its idle limit would.
    QSqlQuery ids = Admin();
    // Selects the connections to this test's database and leaves out the administrator's own,
    // which would otherwise end itself.
    ASSERT_TRUE(ids.exec(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1' AND "
                                        "ID <> CONNECTION_ID()")
                             .arg(database)));
    int killed = 0;
    while (ids.next())
        killed += Admin().exec(QStringLiteral("KILL %1").arg(ids.value(0).toLongLong())) ? 1 : 0;
    // Exactly one must have been ended, the server object's. With none the calls below would pass
    // without testing anything.
    ASSERT_EQ(killed, 1);
    // This read meets the closed connection and must succeed without the caller noticing. The set
    // after it shows that the reopened connection can write as well.
    EXPECT_EQ(Unpack(table, Call("getPLZListe"))->Count(), 2);
    Call("setPLZListe", {Package(table, 3)});
    EXPECT_EQ(Unpack(table, Call("getPLZListe"))->Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, DBServerMariaDBTest, ::testing::Values(deMariaDB), EngineParamName);

TEST(DBServerFrozen, AServerThatStopsAnsweringFailsTheCallAfterOneTimeout)
{
    // Declared first and therefore destroyed last: the socket below lies in this registry's
    // folder. Without the fixture, the test has to register the library itself.
    TServerRegistry registry;
    ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_DBSERVER_LIB), true), S_OK);
    const TFrozenSocket frozen(registry.Path() + QStringLiteral("/frozen.sock"));
    // If nobody listened, connecting would fail at once and the time limit below would be met
    // without any waiting.
    ASSERT_TRUE(frozen.IsListening());
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Talbrix\\ArticleDatabase"), true));
    reg.WriteString(QStringLiteral("Engine"), QStringLiteral("MariaDB"));
    reg.WriteString(QStringLiteral("Socket"), frozen.Path());
    // The shortest wait in whole seconds keeps the test quick and sets the scale for the limit
    // checked at the end.
    reg.WriteInteger(QStringLiteral("TimeoutSeconds"), 1);

    // The planner's postal-code list, as its load page fetches it; the server's library is loaded
    // before the clock starts.
    CoDBConnTalbrix::Create();
    QElapsedTimer clock;
    clock.start();
    TPLZList planner;
    try {
        planner.Load(false);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Cannot open the article database")))
            << e.Message().toStdString();
    }
    // One attempt ends a little after 1000 ms. Opening the connection once more, as is done after
    // the server closed it, would take at least 2000 ms and exceed the limit.
    EXPECT_LT(clock.elapsed(), 1900) << "one timeout of a second, not two";
}

TEST(DBServerRegistration, AdmitsTheClassToTheRemoteTransportsAndRemovesItAgain)
{
    const QString library = QStringLiteral(TALBRIX_DBSERVER_LIB);
    ASSERT_EQ(ComRegistry::RegisterServerFile(library, true), S_OK);
    // Registering must set both values to 1, one for each remote transport, besides the usual
    // entries for the ProgID and the library's path.
    EXPECT_EQ(ComRegistry::ClassValue(CLASS_DBConnTalbrix, QStringLiteral("Sockets")), QStringLiteral("1"));
    EXPECT_EQ(ComRegistry::ClassValue(CLASS_DBConnTalbrix, QStringLiteral("Web")), QStringLiteral("1"));
    TGUID byProgId;
    ASSERT_TRUE(ComRegistry::ProgIDToClassID(QStringLiteral("ComDBTalbrix.DBConnTalbrix"), byProgId));
    EXPECT_EQ(byProgId, CLASS_DBConnTalbrix);
    EXPECT_FALSE(ComRegistry::InprocServerPath(CLASS_DBConnTalbrix).isEmpty());

    // With false the same call unregisters. The class's values, its path and its ProgID must all
    // be gone, so that no client still finds a class whose library was withdrawn.
    ASSERT_EQ(ComRegistry::RegisterServerFile(library, false), S_OK);
    EXPECT_TRUE(ComRegistry::ClassValue(CLASS_DBConnTalbrix, QStringLiteral("Web")).isEmpty());
    EXPECT_TRUE(ComRegistry::InprocServerPath(CLASS_DBConnTalbrix).isEmpty());
    EXPECT_FALSE(ComRegistry::ProgIDToClassID(QStringLiteral("ComDBTalbrix.DBConnTalbrix"), byProgId));
}
