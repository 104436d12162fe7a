// The postal-code zone list: the catalogue file in local mode, the article-database server
// (a small server class registered in process) otherwise, and the zone texts.
#include "PLZListe.h"
#include "CatalogueTestSupport.h"
#include "ComDBConnTalbrix_TLB.h"
#include "ListImage.h"

#include <stdexcept>

namespace {
// Stands in for the article-database server: answers the rows it was given, or fails.
class TFakeDBConn final : public TComObject<IDBConnTalbrix>
{
public:
    // The factory creates the server objects and the client releases them, so a test never holds
    // one. Static members let it prepare the answer beforehand and read the results after the
    // object is gone.
    static inline int Created = 0;
    static inline bool Fail = false;
    static inline QByteArray Rows;
    static inline QByteArray Received;

    explicit TFakeDBConn(TComServer* server)
        : TComObject(server)
    {
        ++Created;
    }

    // SafeCall keeps the exception from crossing the interface and turns it into a failed result
    // that carries the message and the given source name; the client raises both again as an
    // EOleException.
    HRESULT getPLZListe(QVariant& Result) override
    {
        return SafeCall(QStringLiteral("ComDBTalbrix.DBConnTalbrix"), [&] {
            if (Fail)
                throw std::runtime_error("Die Datenbank ist nicht erreichbar");
            Result = QVariant(Rows);
        });
    }
    // Keeps the package as bytes, so a test can unpack it after the server object has been
    // released.
    HRESULT setPLZListe(const QVariant& PLZListe) override
    {
        Received = PLZListe.toByteArray();
        return S_OK;
    }
    // The article tables are not asked for here.
    HRESULT getBrackets(QVariant&) override { return E_NOTIMPL; }
    HRESULT getWoodscrews(QVariant&) override { return E_NOTIMPL; }
    HRESULT getHangerbolts(QVariant&) override { return E_NOTIMPL; }
    HRESULT getLaminateClamps(QVariant&) override { return E_NOTIMPL; }
    HRESULT getLaminateEndClamps(QVariant&) override { return E_NOTIMPL; }
    HRESULT getModuleClamps(QVariant&) override { return E_NOTIMPL; }
    HRESULT getModuleEndClamps(QVariant&) override { return E_NOTIMPL; }
    HRESULT getRails(QVariant&) override { return E_NOTIMPL; }
    HRESULT getRailFasteners(QVariant&) override { return E_NOTIMPL; }
    HRESULT getRailSplices(QVariant&) override { return E_NOTIMPL; }
    HRESULT getRoofHooks(QVariant&) override { return E_NOTIMPL; }
    HRESULT getSlippingProtections(QVariant&) override { return E_NOTIMPL; }
    HRESULT getTelescopeRails(QVariant&) override { return E_NOTIMPL; }
    HRESULT createAllTables() override { return E_NOTIMPL; }
    HRESULT droppAllTables() override { return E_NOTIMPL; }
    HRESULT getBaseRails(QVariant&) override { return E_NOTIMPL; }
    HRESULT setBaseRails(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setBrackets(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setWoodscrews(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setHangerbolts(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setLaminateClamps(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setLaminateEndClamps(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setModuleClamps(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setModuleEndClamps(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setRails(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setRailFasteners(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setRailSplices(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setRoofhooks(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setSlippingProtections(const QVariant&) override { return E_NOTIMPL; }
    HRESULT setTelescopeRails(const QVariant&) override { return E_NOTIMPL; }
    HRESULT getXStones(QVariant&) override { return E_NOTIMPL; }
    HRESULT setXStones(const QVariant&) override { return E_NOTIMPL; }
    // Calls by name are refused, so a client has to use the methods of the interface directly.
    HRESULT GetIDsOfNames(const QString&, std::int32_t&) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(std::int32_t, const QVariantList&, QVariant&) override { return DISP_E_MEMBERNOTFOUND; }

protected:
    // The caller gets an untyped pointer, so the cast to the interface must happen here, while the
    // type is still known. The base interfaces share that one pointer; an unknown identifier gives
    // null.
    void* GetInterface(const TGUID& iid) override
    {
        if (iid == IDBConnTalbrix::IID || iid == IAppServer::IID || iid == IDispatch::IID
            || iid == IUnknown::IID)
            return static_cast<IDBConnTalbrix*>(this);
        return nullptr;
    }
};

class PLZListeTest : public ::testing::Test
{
protected:
    // The static members outlive a test, so they are reset first. The factory is only added to the
    // server here; a test makes the class available by calling Register, and one test leaves that
    // out on purpose.
    void SetUp() override
    {
        TFakeDBConn::Created = 0;
        TFakeDBConn::Fail = false;
        TFakeDBConn::Received.clear();
        TPLZList rows;
        AddRow(rows, "70173", "Stuttgart", "1", "1a", false);
        AddRow(rows, "25813", "Husum", "4", "2", true);
        // TPLZList packs the rows itself, so the remote tests load a package in the format the
        // list really writes.
        TFakeDBConn::Rows = rows.SaveTo_OleVariant(true, QString(), 0);
        server.AddFactory(std::make_unique<TComObjectFactory>(
            server, CLASS_DBConnTalbrix, QStringLiteral("DBConnTalbrix"), QStringLiteral("DBConn Objekt"),
            [](TComServer& s, const TGUID& iid, void** obj) {
                return CreateComInstance<TFakeDBConn>(iid, obj, &s);
            }));
    }
    // Also runs after tests that never registered the class. It must come before the fixture is
    // destroyed, since the registration points to a factory owned by the server member.
    void TearDown() override { CoRevokeClassObject(CLASS_DBConnTalbrix); }

    // Passes a plain pointer to the factory added in SetUp; the server keeps ownership.
    void Register() { CoRegisterClassObject(CLASS_DBConnTalbrix, server.Factories().front().get()); }
    static void AddRow(TPLZList& list, const char* plz, const char* town, const char* wlz, const char* slz,
                       bool footnote)
    {
        const TPLZBereich row = list.addItem();
        // The count already includes the new row, so the numbers start at 1: Stuttgart gets 1 and
        // Husum 2.
        row.SetDBID(list.Count());
        row.SetPLZ(QString::fromLatin1(plz));
        row.SetStadtName(QString::fromLatin1(town));
        row.SetWLZ(QString::fromLatin1(wlz));
        row.SetSLZ(QString::fromLatin1(slz));
        // Without a footnote the property is not written at all, not even as false, so a test can
        // check that it stays absent after the transfer.
        if (footnote)
            row.SetFussnote3(true);
    }

    TCatalogueFolders folders;
    MessageCollector messages;
    TComServer server{QStringLiteral("ComDBTalbrix")};
};
} // namespace

TEST_F(PLZListeTest, NewRowIsAPostalCodeItemWithItsValueList)
{
    TPLZList list;
    const TPLZBereich row = list.addItem();
    EXPECT_EQ(row->GetTypID(), 10000);
    EXPECT_EQ(row->GetName(), QStringLiteral("PLZ"));
    EXPECT_NE(row->ShortProps(), nullptr);
    // Unset values read as false or as empty text; a caller needs no check of its own for a new
    // row.
    EXPECT_FALSE(row.GetFussnote3());
    EXPECT_TRUE(row.GetWLZ().isEmpty());
}

TEST_F(PLZListeTest, LocalModeReadsTheCatalogueAndCreatesNoServer)
{
    // The server is available here, so a count of zero creations shows that local mode did not ask
    // for it, not that it could not.
    Register();
    {
        TPLZList rows;
        // Dresden is not among the rows of the server, so finding it proves that the file was
        // read.
        AddRow(rows, "01067", "Dresden", "2", "2", false);
        ASSERT_TRUE(rows.Save(true));
    }
    EXPECT_TRUE(QFileInfo::exists(folders.SharedFile(QStringLiteral("cplz.cdb"))));
    TPLZList list;
    ASSERT_TRUE(list.Load(true));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.getItem(0).GetStadtName(), QStringLiteral("Dresden"));
    EXPECT_EQ(TFakeDBConn::Created, 0);
}

TEST_F(PLZListeTest, LocalModeWithoutCatalogueIsReportedAndEmpty)
{
    TPLZList list;
    // Unlike a missing module database, a missing catalogue makes the load fail and is reported
    // once.
    EXPECT_FALSE(list.Load(true));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(messages.messages.size(), 1);
}

TEST_F(PLZListeTest, RemoteModeAsksTheServerOnceAndReleasesIt)
{
    Register();
    TPLZList list;
    ASSERT_TRUE(list.Load(false));
    EXPECT_EQ(TFakeDBConn::Created, 1);
    // The client has to let go of the server object before Load returns, and not only when the
    // list is destroyed.
    EXPECT_EQ(server.ObjectCount(), 0);
    ASSERT_EQ(list.Count(), 2);
    const TPLZBereich husum = list.getItem(1);
    EXPECT_EQ(husum.GetPLZ(), QStringLiteral("25813"));
    EXPECT_EQ(husum.GetDBID(), 2);
    EXPECT_TRUE(husum.GetFussnote3());
    EXPECT_EQ(DBWlzSlz::TextToWLZ(husum.GetWLZ()), wz4);
    EXPECT_EQ(DBWlzSlz::TextToSLZ(husum.GetSLZ()), sz2);
    const TPLZBereich stuttgart = list.getItem(0);
    // The row was packed without this property and comes back without it; the getter still answers
    // false.
    EXPECT_EQ(stuttgart->FindShortProperty(10005), nullptr);
    EXPECT_FALSE(stuttgart.GetFussnote3());
    EXPECT_EQ(DBWlzSlz::TextToSLZ(stuttgart.GetSLZ()), sz1a);
}

TEST_F(PLZListeTest, RemotePackageWithoutRowsGivesAnEmptyList)
{
    Register();
    TFakeDBConn::Rows = TPLZList().SaveTo_OleVariant(true, QString(), 0);
    TPLZList list;
    // This row must be gone after the load: a package without rows replaces the content and does
    // not leave the old list standing.
    list.addItem();
    EXPECT_TRUE(list.Load(false));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(PLZListeTest, AServerFailureRaisesItsMessage)
{
    Register();
    TFakeDBConn::Fail = true;
    TPLZList list;
    try {
        // A failure of the server leaves Load as an exception, whereas the missing catalogue in
        // local mode gives false and a message.
        list.Load(false);
        ADD_FAILURE() << "no exception";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Die Datenbank ist nicht erreichbar"));
        EXPECT_EQ(e.Source(), QStringLiteral("ComDBTalbrix.DBConnTalbrix"));
    }
    // The server object is released on the failure path too, while the exception leaves Load.
    EXPECT_EQ(server.ObjectCount(), 0);
}

TEST_F(PLZListeTest, AnUnregisteredServerNamesItsClassId)
{
    TPLZList list;
    try {
        // Register is not called here, so creating the server object already fails and no method
        // of it is reached.
        list.Load(false);
        ADD_FAILURE() << "no exception";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.ErrorCode(), REGDB_E_CLASSNOTREG);
        // The system text alone would not tell which class is missing, so the class identifier is
        // appended to it.
        EXPECT_EQ(e.Message(), SysErrorMessage(REGDB_E_CLASSNOTREG)
                                   + QStringLiteral(", ClassID: {82CA1C99-804E-40D4-95E8-21214B99D6F5}"));
    }
    EXPECT_THROW(CoDBConnTalbrix::CreateRemote(QStringLiteral("server.example")), EOleSysError);
}

TEST_F(PLZListeTest, RemoteSaveHandsThePackageToTheServer)
{
    Register();
    TPLZList list;
    AddRow(list, "80331", "München", "1", "3", false);
    ASSERT_TRUE(list.Save(false));
    TPLZList received;
    // Unpacks what the server received into a fresh list, which shows that the package is complete
    // in itself and readable without the sending list.
    ASSERT_EQ(received.LoadFrom_OleVariant(TFakeDBConn::Received, QString()), ListImage::lrRead);
    ASSERT_EQ(received.Count(), 1);
    EXPECT_EQ(received.getItem(0).GetPLZ(), QStringLiteral("80331"));
    EXPECT_TRUE(CoDBConnTalbrix::CreateRemote(QString()));
}

TEST_F(PLZListeTest, ZoneTextsAreTheNamesOfTheGermanZones)
{
    // Each pair is checked in both directions, so a text and its zone must map to one another
    // exactly.
    const std::pair<const char*, TWLZ_D> wind[] = {{"1", wz1},   {"2", wz2}, {"2a", wz2a}, {"3", wz3},
                                                   {"3a", wz3a}, {"4", wz4}, {"4a", wz4a}, {"4b", wz4b}};
    for (const auto& [text, zone] : wind) {
        EXPECT_EQ(DBWlzSlz::TextToWLZ(QString::fromLatin1(text)), zone) << text;
        EXPECT_EQ(DBWlzSlz::WLZToText(zone), QString::fromLatin1(text));
    }
    const std::pair<const char*, TSLZ_D> snow[] = {
        {"1", sz1}, {"1a", sz1a}, {"2", sz2}, {"2a", sz2a}, {"3", sz3}};
    for (const auto& [text, zone] : snow) {
        EXPECT_EQ(DBWlzSlz::TextToSLZ(QString::fromLatin1(text)), zone) << text;
        EXPECT_EQ(DBWlzSlz::SLZToText(zone), QString::fromLatin1(text));
    }
    // The text must match exactly: neither capitals ("2A") nor spaces (" 1", "1 ") are tolerated.
    // "3a" exists for wind only, so it is no snow zone.
    for (const char* other : {"", "0", "5", "2A", " 1", "1 ", "3a"})
        EXPECT_EQ(DBWlzSlz::TextToSLZ(QString::fromLatin1(other)), szNone) << other;
    // The reverse case: "1a" is a snow zone and must not be taken for a wind zone.
    for (const char* other : {"", "5", "4c", "4B", "1a"})
        EXPECT_EQ(DBWlzSlz::TextToWLZ(QString::fromLatin1(other)), wzNone) << other;
    EXPECT_TRUE(DBWlzSlz::WLZToText(wzNone).isEmpty());
    // A number that stands for none of the snow zones above has to give an empty text as well.
    EXPECT_TRUE(DBWlzSlz::SLZToText(static_cast<TSLZ_D>(9)).isEmpty());
}
