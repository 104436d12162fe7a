/*
 * Exercises a COM layer from identifiers up to a registered server: GUID text, exceptions turned
 * into result codes and raised again, class objects, and the registry entries of a server. A small
 * IDispatch object sits behind a factory in a server that the fixture owns, and the tests reach it
 * by class id or through the factory. Failures travel as an HRESULT with message and source kept
 * beside it, so the tests read those right after the failing call. The registry directory variable
 * and the class object registration are process-wide, which is why the fixture puts both back
 * after a test.
 */
#include "ComServer.h"
#include "Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {
constexpr TGUID CLSID_Echo{0x3F2A1B00, 0x1C2D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};

// A small automation object: "Echo" returns its arguments, "Fail" raises, "OleFail" raises with a code.
class TEchoObject final : public TComObject<IDispatch>
{
public:
    using TComObject::TComObject;

    // The id is the position in the list plus one, so "ECHO" gives 1 and "OleFail" gives 3. The
    // order of names must stay in step with the case labels in Invoke. An unknown name leaves
    // dispId as it was.
    HRESULT GetIDsOfNames(const QString& name, std::int32_t& dispId) override
    {
        static const QStringList names{QStringLiteral("Echo"), QStringLiteral("Fail"),
                                       QStringLiteral("OleFail")};
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
                // Counting from 1 keeps clear of 0, which COM reserves for an object's default
                // member.
                dispId = static_cast<std::int32_t>(i + 1);
                return S_OK;
            }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(std::int32_t dispId, const QVariantList& args, QVariant& result) override
    {
        // SafeCall turns whatever the body throws into a result code, so no C++ exception crosses
        // the interface. The text given here is what the caller later reads as the exception's
        // source.
        return SafeCall(QStringLiteral("Test.Echo"), [&] {
            switch (dispId) {
            case 1: result = args; break;
            case 2: throw std::runtime_error("kaputt");
            case 3: throw EOleSysError(QStringLiteral("kein Zugriff"), E_INVALIDARG);
            default: throw EOleSysError(QString(), DISP_E_MEMBERNOTFOUND);
            }
        });
    }

protected:
    void* GetInterface(const TGUID& iid) override
    {
        // The caller treats the void pointer as the interface it asked for, so it must hold the
        // address of the IDispatch part; a bare conversion of this need not give that address.
        if (iid == IDispatch::IID || iid == IUnknown::IID)
            return static_cast<IDispatch*>(this);
        return nullptr;
    }
};

class ComTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = qgetenv("TALBRIX_REGISTRY_DIR");
        qputenv("TALBRIX_REGISTRY_DIR", dir.path().toUtf8());
        // The lambda passes the server on to the new object, and the tests see ObjectCount() go to
        // 1 while one lives and back to 0 afterwards.
        server.AddFactory(std::make_unique<TComObjectFactory>(
            server, CLSID_Echo, QStringLiteral("Echo"), QStringLiteral("Echo Objekt"),
            [](TComServer& s, const TGUID& iid, void** obj) {
                return CreateComInstance<TEchoObject>(iid, obj, &s);
            }));
    }
    void TearDown() override
    {
        // The registered class object is a raw pointer into the server, a member that is destroyed
        // only after TearDown. Revoking here keeps the registration from outliving it; a test may
        // already have revoked it, or never registered it.
        CoRevokeClassObject(CLSID_Echo);
        qputenv("TALBRIX_REGISTRY_DIR", saved);
    }

    // Borrowed from the server, which owns the factory; SetUp adds just the one, so the front is
    // the Echo factory.
    IClassFactory* Factory() { return server.Factories().front().get(); }

    QTemporaryDir dir;
    QByteArray saved;
    // The name becomes the first half of the ProgID "ComTest.Echo", and the GUID names the TypeLib
    // key that the registration test looks for.
    TComServer server{QStringLiteral("ComTest"),
                      TGUID{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}}};
};
} // namespace

TEST(GuidTest, ParsesAndWritesBracedText)
{
    TGUID g;
    ASSERT_TRUE(TGUID::TryParse(QStringLiteral("{0c859112-a1a7-4337-ba1e-c96b3d26e860}"), g));
    EXPECT_EQ(g.D1, 0x0C859112u);
    EXPECT_EQ(g.D2, 0xA1A7u);
    EXPECT_EQ(g.D3, 0x4337u);
    // The first three groups are read as numbers, the last two byte by byte: BA 1E, then C9 6B 3D
    // 26 E8 60, so index 7 holds 60.
    EXPECT_EQ(g.D4[0], 0xBA);
    EXPECT_EQ(g.D4[7], 0x60);
    EXPECT_EQ(g.ToString(), QStringLiteral("{0C859112-A1A7-4337-BA1E-C96B3D26E860}"));
    EXPECT_EQ(StringToGUID(g.ToString()), g);
    EXPECT_TRUE(TGUID{}.IsEmpty());
    EXPECT_EQ(TGUID{}.ToString(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
}

TEST(GuidTest, RefusesMalformedText)
{
    // Each text is off in its own way. The one with the moved hyphen still has the right 38
    // characters, and "+C859112" has a sign that a lenient number parser would accept.
    for (const char* text :
         {"", "0C859112-A1A7-4337-BA1E-C96B3D26E860", "{0C859112-A1A7-4337-BA1E-C96B3D26E86}",
          "{0C859112-A1A7-4337-BA1E-C96B3D26E8600}", "{0C859112-A1A7-4337-BA1EC96B3D26E860-}",
          "{0C85911G-A1A7-4337-BA1E-C96B3D26E860}", "(0C859112-A1A7-4337-BA1E-C96B3D26E860)",
          "{0C859112 A1A7 4337 BA1E C96B3D26E860}", "{+C859112-A1A7-4337-BA1E-C96B3D26E860}"}) {
        TGUID g;
        EXPECT_FALSE(TGUID::TryParse(QString::fromLatin1(text), g)) << text;
        try {
            StringToGUID(QString::fromLatin1(text));
            ADD_FAILURE() << text;
        } catch (const EOleSysError& e) {
            EXPECT_EQ(e.ErrorCode(), CO_E_CLASSSTRING);
        }
    }
}

TEST(SafeCallTest, ExceptionsBecomeResultsAndAreRaisedAgain)
{
    struct Case
    {
        std::function<void()> body;
        HRESULT code;
        QString message;
    };
    // An exception with a code of its own keeps it, and one without text gets the system text for
    // its code. The thrown 42 belongs to no exception class, so it shows that foreign types are
    // caught as well.
    const Case cases[] = {
        {[] { throw Exception(QStringLiteral("Doppelter Schlüssel")); }, E_UNEXPECTED,
         QStringLiteral("Doppelter Schlüssel")},
        {[] { throw EOleSysError(QStringLiteral("weg"), REGDB_E_CLASSNOTREG); }, REGDB_E_CLASSNOTREG,
         QStringLiteral("weg")},
        {[] { throw EOleSysError(QString(), E_INVALIDARG); }, E_INVALIDARG,
         QStringLiteral("The parameter is incorrect")},
        {[] { throw std::bad_alloc(); }, E_OUTOFMEMORY, QStringLiteral("Not enough memory")},
        {[] { throw 42; }, E_UNEXPECTED, QStringLiteral("Unknown exception")},
    };
    for (const Case& c : cases) {
        const HRESULT hr = SafeCall(QStringLiteral("Quelle"), c.body);
        EXPECT_EQ(hr, c.code);
        try {
            // OleCheck receives just the number; message and source come from what SafeCall left
            // behind, so no other failing call may come between the two.
            OleCheck(hr);
            ADD_FAILURE() << "no exception";
        } catch (const EOleException& e) {
            EXPECT_EQ(e.ErrorCode(), c.code);
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.Source(), QStringLiteral("Quelle"));
        }
    }
    EXPECT_EQ(SafeCall(QString(), [] {}), S_OK);
    EXPECT_NO_THROW(OleCheck(S_OK));
    // S_FALSE is 1, and only negative results count as failures.
    EXPECT_NO_THROW(OleCheck(S_FALSE));
}

TEST(SafeCallTest, FailureWithoutErrorInfoTakesTheSystemText)
{
    try {
        // No SafeCall came before in this test, so the text can only be derived from the code.
        OleCheck(REGDB_E_CLASSNOTREG);
        ADD_FAILURE();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Class not registered"));
    }
    EXPECT_EQ(HResultToString(E_FAIL), QStringLiteral("0x80004005"));
    // This code has no system text, so its hexadecimal digits stand in the message instead.
    EXPECT_EQ(SysErrorMessage(MakeHResult(0x8000ABCDu)), QStringLiteral("OLE error 8000ABCD"));
}

TEST_F(ComTest, CreatesRegisteredFactoryObjectsAndCallsThemByName)
{
    // Makes the class known within the process, so creation needs no registry entry and no library
    // file.
    CoRegisterClassObject(CLSID_Echo, Factory());
    {
        // The inner block releases both interface pointers before the count is expected to be 0.
        ComPtr<IDispatch> obj = CreateComObject<IDispatch>(CLSID_Echo);
        ASSERT_TRUE(obj);
        EXPECT_EQ(server.ObjectCount(), 1);
        const QVariantList args{1, QStringLiteral("zwei")};
        EXPECT_EQ(DispatchInvoke(obj.Get(), QStringLiteral("ECHO"), args), QVariant(args));

        try {
            DispatchInvoke(obj.Get(), QStringLiteral("Fail"));
            ADD_FAILURE();
        } catch (const EOleException& e) {
            EXPECT_EQ(e.ErrorCode(), E_UNEXPECTED);
            EXPECT_EQ(e.Message(), QStringLiteral("kaputt"));
            EXPECT_EQ(e.Source(), QStringLiteral("Test.Echo"));
        }
        try {
            DispatchInvoke(obj.Get(), QStringLiteral("OleFail"));
            ADD_FAILURE();
        } catch (const EOleException& e) {
            EXPECT_EQ(e.ErrorCode(), E_INVALIDARG);
            EXPECT_EQ(e.Message(), QStringLiteral("kein Zugriff"));
        }
        try {
            // GetIDsOfNames already refuses the name, so Invoke is not reached; the message has to
            // name the missing member.
            DispatchInvoke(obj.Get(), QStringLiteral("Nope"));
            ADD_FAILURE();
        } catch (const EOleException& e) {
            EXPECT_EQ(e.ErrorCode(), DISP_E_UNKNOWNNAME);
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Nope")));
        }
        EXPECT_FALSE(obj.As<IClassFactory>());
        ComPtr<IUnknown> unknown = obj.As<IUnknown>();
        EXPECT_TRUE(unknown);
        // Two interface pointers, one object: the server counts objects, not references.
        EXPECT_EQ(server.ObjectCount(), 1);
    }
    EXPECT_EQ(server.ObjectCount(), 0);

    ComPtr<IDispatch> viaFactory;
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_Echo, IClassFactory::IID, factory.Put()), S_OK);
    EXPECT_EQ(factory->CreateInstance(nullptr, IDispatch::IID, viaFactory.Put()), S_OK);
    EXPECT_EQ(server.CanUnloadNow(), S_FALSE);
    void* aggregated = nullptr;
    // A non-null outer object asks for aggregation, which is refused, and the out pointer stays
    // null.
    EXPECT_EQ(factory->CreateInstance(viaFactory.Get(), IDispatch::IID, &aggregated), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(aggregated, nullptr);
    viaFactory.Reset();
    factory.Reset();

    CoRevokeClassObject(CLSID_Echo);
    // The server may unload only after the object and the factory reference are both released;
    // with them held it answered S_FALSE above.
    EXPECT_EQ(server.CanUnloadNow(), S_OK);
    void* obj = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_Echo, nullptr, IDispatch::IID, &obj), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(obj, nullptr);
    try {
        CreateComObject<IDispatch>(CLSID_Echo);
        ADD_FAILURE();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), REGDB_E_CLASSNOTREG);
        EXPECT_TRUE(e.Message().contains(CLSID_Echo.ToString()));
    }
}

TEST_F(ComTest, ServerRegistrationWritesAndRemovesTheClassKeys)
{
    ASSERT_EQ(server.RegisterServer(QStringLiteral("/opt/talbrix/lib/libComTest.so")), S_OK);
    EXPECT_EQ(ComRegistry::InprocServerPath(CLSID_Echo), QStringLiteral("/opt/talbrix/lib/libComTest.so"));
    EXPECT_EQ(ComRegistry::ClassValue(CLSID_Echo, QString()), QStringLiteral("Echo Objekt"));
    TGUID found;
    ASSERT_TRUE(ComRegistry::ProgIDToClassID(QStringLiteral("ComTest.Echo"), found));
    EXPECT_EQ(found, CLSID_Echo);
    TRegistry reg(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("CLSID\\") + CLSID_Echo.ToString()
                                    + QStringLiteral("\\InprocServer32")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("ThreadingModel")), QStringLiteral("Apartment"));
    // reg still has the InprocServer32 key open, so the leading backslash starts the path at the
    // root. The reader named after has no key open and does without it.
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\TypeLib\\{11111111-2222-3333-4444-555555555555}\\1.0")));

    // The registered library does not exist: creation fails with the loader's message.
    void* obj = nullptr;
    // This test registers no class object, so creation has to go by the registry and tries to load
    // the file named there.
    EXPECT_EQ(CoCreateInstance(CLSID_Echo, nullptr, IDispatch::IID, &obj), CO_E_DLLNOTFOUND);
    QString message;
    QString source;
    ASSERT_TRUE(TakeErrorInfo(message, source));
    EXPECT_TRUE(message.contains(QStringLiteral("libComTest.so"))) << message.toStdString();

    ASSERT_EQ(server.UnregisterServer(), S_OK);
    EXPECT_TRUE(ComRegistry::InprocServerPath(CLSID_Echo).isEmpty());
    EXPECT_FALSE(ComRegistry::ProgIDToClassID(QStringLiteral("ComTest.Echo"), found));
    TRegistry after(HKEY_CLASSES_ROOT);
    EXPECT_FALSE(after.KeyExists(QStringLiteral("CLSID\\") + CLSID_Echo.ToString()));
    EXPECT_FALSE(after.KeyExists(QStringLiteral("TypeLib\\{11111111-2222-3333-4444-555555555555}")));
    EXPECT_EQ(server.UnregisterServer(), S_OK) << "unregistering twice is harmless";
}

TEST_F(ComTest, RegistrationFailsCleanlyWithoutAFileNameOrLibrary)
{
    EXPECT_EQ(server.RegisterServer(QString()), SELFREG_E_CLASS);
    QString message;
    QString source;
    EXPECT_TRUE(TakeErrorInfo(message, source));
    // The path lies in the fresh temporary directory, so the file is certain to be missing.
    EXPECT_EQ(ComRegistry::RegisterServerFile(dir.filePath(QStringLiteral("missing.so")), true),
              CO_E_DLLNOTFOUND);
    EXPECT_TRUE(TakeErrorInfo(message, source));
    EXPECT_TRUE(message.contains(QStringLiteral("missing.so")));
}
