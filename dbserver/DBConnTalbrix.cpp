// The article database server ComDBTalbrix: one class, DBConnTalbrix, that reads and replaces the
// article tables and the postal-code zones, exchanging them as object-list packages.
#include "ArticleDatabase.h"
#include "ComDBConnTalbrix_TLB.h"
#include "RemoteCaller.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>

namespace {
// Declared ahead of its definition because the two need each other: the constructor of
// TDBConnTalbrix asks for the server, and the server's factory creates TDBConnTalbrix.
TComServer& DBServer();

// Joins the server name and the class name registered in TDBServerModule below; it goes along as
// the source of each error reported here.
const QString ProgIDDBConnTalbrix = QStringLiteral("ComDBTalbrix.DBConnTalbrix");
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005u);

// The kind steers a call in three places: Invoke derives from it how many arguments are due, Call
// whether the credential is needed and which database operation runs. A new kind has to be
// considered in all three.
enum TMethodKind : std::uint8_t
{
    mkGet,
    mkSet,
    // The laminate and slipping-protection methods and the table maintenance: no table behind them.
    mkGetEmpty,
    // Answers with a null value, which differs from the unset variant that mkGetEmpty leaves.
    mkGetNull,
    // Takes its one package and drops it, yet still counts as a change when a remote caller is
    // checked.
    mkSetIgnored,
    mkNoTable,
};

// One row of the dispatch table. The array below states its size, so a new method needs a new row
// and a higher number; a number too high would leave a last row with a null name.
struct TMethod
{
    const char* Name;
    std::int32_t DispId;
    TMethodKind Kind;
    // Only mkGet and mkSet rows name a table. The others keep atTableCount as "none", and Call
    // returns for them before it would use it.
    TArticleTableId Table = atTableCount;
};

using D = IDBConnTalbrix;
// In interface order.
constexpr std::array<TMethod, 34> Methods{{
    {"getBrackets", D::DISPID_getBrackets, mkGet, atBrackets},
    {"getWoodscrews", D::DISPID_getWoodscrews, mkGet, atWoodScrew},
    {"getHangerbolts", D::DISPID_getHangerbolts, mkGet, atHangerbolts},
    {"getLaminateClamps", D::DISPID_getLaminateClamps, mkGetEmpty},
    {"getLaminateEndClamps", D::DISPID_getLaminateEndClamps, mkGetEmpty},
    {"getModuleClamps", D::DISPID_getModuleClamps, mkGet, atModuleClamp},
    {"getModuleEndClamps", D::DISPID_getModuleEndClamps, mkGet, atModuleEndClamp},
    {"getRails", D::DISPID_getRails, mkGet, atRail},
    {"getRailFasteners", D::DISPID_getRailFasteners, mkGet, atRailFastener},
    {"getRailSplices", D::DISPID_getRailSplices, mkGet, atRailSplice},
    {"getRoofHooks", D::DISPID_getRoofHooks, mkGet, atRoofhook},
    {"getSlippingProtections", D::DISPID_getSlippingProtections, mkGetNull},
    {"getTelescopeRails", D::DISPID_getTelescopeRails, mkGet, atTelescopeRail},
    {"createAllTables", D::DISPID_createAllTables, mkNoTable},
    {"droppAllTables", D::DISPID_droppAllTables, mkNoTable},
    {"getBaseRails", D::DISPID_getBaseRails, mkGet, atBaseRail},
    {"setBaseRails", D::DISPID_setBaseRails, mkSet, atBaseRail},
    {"setBrackets", D::DISPID_setBrackets, mkSet, atBrackets},
    {"setWoodscrews", D::DISPID_setWoodscrews, mkSet, atWoodScrew},
    {"setHangerbolts", D::DISPID_setHangerbolts, mkSet, atHangerbolts},
    {"setLaminateClamps", D::DISPID_setLaminateClamps, mkSetIgnored},
    {"setLaminateEndClamps", D::DISPID_setLaminateEndClamps, mkSetIgnored},
    {"setModuleClamps", D::DISPID_setModuleClamps, mkSet, atModuleClamp},
    {"setModuleEndClamps", D::DISPID_setModuleEndClamps, mkSet, atModuleEndClamp},
    {"setRails", D::DISPID_setRails, mkSet, atRail},
    {"setRailFasteners", D::DISPID_setRailFasteners, mkSet, atRailFastener},
    {"setRailSplices", D::DISPID_setRailSplices, mkSet, atRailSplice},
    {"setRoofhooks", D::DISPID_setRoofhooks, mkSet, atRoofhook},
    {"setSlippingProtections", D::DISPID_setSlippingProtections, mkSetIgnored},
    {"setTelescopeRails", D::DISPID_setTelescopeRails, mkSet, atTelescopeRail},
    {"getPLZListe", D::DISPID_getPLZListe, mkGet, atSlzWlz},
    {"setPLZListe", D::DISPID_setPLZListe, mkSet, atSlzWlz},
    {"getXStones", D::DISPID_getXStones, mkGet, atXStone},
    {"setXStones", D::DISPID_setXStones, mkSet, atXStone},
}};

// Searches the rows one by one and returns a pointer into the constant table, so it stays valid
// for good. For an unknown id it returns nullptr, which Invoke checks and Call does not.
const TMethod* FindMethod(std::int32_t dispId)
{
    for (const TMethod& m : Methods)
        if (m.DispId == dispId)
            return &m;
    return nullptr;
}

// One object per client: its connection opens on the first call and lives as long as the object.
// Calls on one object take turns.
class TDBConnTalbrix final : public TComObject<IDBConnTalbrix>
{
public:
    TDBConnTalbrix()
        : TComObject(&DBServer())
    {}

    // This and the other interface methods only pass their own id on to Call, so a direct call and
    // one through Invoke meet the same credential check and the same lock.
    HRESULT getBrackets(QVariant& Result) override { return Call(D::DISPID_getBrackets, {}, Result); }
    HRESULT getWoodscrews(QVariant& Result) override { return Call(D::DISPID_getWoodscrews, {}, Result); }
    HRESULT getHangerbolts(QVariant& Result) override { return Call(D::DISPID_getHangerbolts, {}, Result); }
    HRESULT getLaminateClamps(QVariant& Result) override
    {
        return Call(D::DISPID_getLaminateClamps, {}, Result);
    }
    HRESULT getLaminateEndClamps(QVariant& Result) override
    {
        return Call(D::DISPID_getLaminateEndClamps, {}, Result);
    }
    HRESULT getModuleClamps(QVariant& Result) override { return Call(D::DISPID_getModuleClamps, {}, Result); }
    HRESULT getModuleEndClamps(QVariant& Result) override
    {
        return Call(D::DISPID_getModuleEndClamps, {}, Result);
    }
    HRESULT getRails(QVariant& Result) override { return Call(D::DISPID_getRails, {}, Result); }
    HRESULT getRailFasteners(QVariant& Result) override
    {
        return Call(D::DISPID_getRailFasteners, {}, Result);
    }
    HRESULT getRailSplices(QVariant& Result) override { return Call(D::DISPID_getRailSplices, {}, Result); }
    HRESULT getRoofHooks(QVariant& Result) override { return Call(D::DISPID_getRoofHooks, {}, Result); }
    HRESULT getSlippingProtections(QVariant& Result) override
    {
        return Call(D::DISPID_getSlippingProtections, {}, Result);
    }
    HRESULT getTelescopeRails(QVariant& Result) override
    {
        return Call(D::DISPID_getTelescopeRails, {}, Result);
    }
    // Ends without touching the database, but a remote caller still needs the credential, because
    // mkNoTable counts as writing.
    HRESULT createAllTables() override { return CallNoResult(D::DISPID_createAllTables, {}); }
    HRESULT droppAllTables() override { return CallNoResult(D::DISPID_droppAllTables, {}); }
    HRESULT getBaseRails(QVariant& Result) override { return Call(D::DISPID_getBaseRails, {}, Result); }
    // The setters wrap their package into a list of one, the form in which Invoke delivers it too,
    // and have no result to hand back.
    HRESULT setBaseRails(const QVariant& List) override
    {
        return CallNoResult(D::DISPID_setBaseRails, {List});
    }
    HRESULT setBrackets(const QVariant& List) override { return CallNoResult(D::DISPID_setBrackets, {List}); }
    HRESULT setWoodscrews(const QVariant& List) override
    {
        return CallNoResult(D::DISPID_setWoodscrews, {List});
    }
    HRESULT setHangerbolts(const QVariant& List) override
    {
        return CallNoResult(D::DISPID_setHangerbolts, {List});
    }
    HRESULT setLaminateClamps(const QVariant& List) override
    {
        return CallNoResult(D::DISPID_setLaminateClamps, {List});
    }
    HRESULT setLaminateEndClamps(const QVariant& List) override
    {
        return CallNoResult(D::DISPID_setLaminateEndClamps, {List});
    }
    HRESULT setModuleClamps(const QVariant& List) override
    {
        return CallNoResult(D::DISPID_setModuleClamps, {List});
    }
    HRESULT setModuleEndClamps(const QVariant& List) override
    {
        return CallNoResult(D::DISPID_setModuleEndClamps, {List});
    }
    HRESULT setRails(const QVariant& List) override { return CallNoResult(D::DISPID_setRails, {List}); }
    HRESULT setRailFasteners(const QVariant& List) override
    {
        return CallNoResult(D::DISPID_setRailFasteners, {List});
    }
    HRESULT setRailSplices(const QVariant& List) override
    {
        return CallNoResult(D::DISPID_setRailSplices, {List});
    }
    // Spelled with a small h, unlike getRoofHooks; callers by name do not notice, since
    // GetIDsOfNames ignores case.
    HRESULT setRoofhooks(const QVariant& List) override
    {
        return CallNoResult(D::DISPID_setRoofhooks, {List});
    }
    HRESULT setSlippingProtections(const QVariant& List) override
    {
        return CallNoResult(D::DISPID_setSlippingProtections, {List});
    }
    HRESULT setTelescopeRails(const QVariant& List) override
    {
        return CallNoResult(D::DISPID_setTelescopeRails, {List});
    }
    HRESULT getPLZListe(QVariant& Result) override { return Call(D::DISPID_getPLZListe, {}, Result); }
    HRESULT setPLZListe(const QVariant& PLZListe) override
    {
        return CallNoResult(D::DISPID_setPLZListe, {PLZListe});
    }
    HRESULT getXStones(QVariant& Result) override { return Call(D::DISPID_getXStones, {}, Result); }
    HRESULT setXStones(const QVariant& List) override { return CallNoResult(D::DISPID_setXStones, {List}); }

    // Finds the id for a name regardless of case, so "GETRAILS" and "getRails" give the same one.
    // For an unknown name dispId keeps the value it had.
    HRESULT GetIDsOfNames(const QString& name, std::int32_t& dispId) override
    {
        for (const TMethod& m : Methods)
            if (name.compare(QLatin1String(m.Name), Qt::CaseInsensitive) == 0) {
                dispId = m.DispId;
                return S_OK;
            }
        return DISP_E_UNKNOWNNAME;
    }

    // The entry for callers that know only an id. It checks id, argument count and argument type
    // in this order, since each check relies on the one before, and then joins the path of the
    // direct calls.
    HRESULT Invoke(std::int32_t dispId, const QVariantList& args, QVariant& result) override
    {
        const TMethod* method = FindMethod(dispId);
        if (!method)
            return DISP_E_MEMBERNOTFOUND;
        const bool takesList = method->Kind == mkSet || method->Kind == mkSetIgnored;
        // A list method needs exactly one argument and the rest none: setRails without arguments
        // fails with "setRails takes one package", getRails with one fails with "getRails takes no
        // arguments".
        if (args.size() != (takesList ? 1 : 0)) {
            SetErrorInfo(QStringLiteral("%1 takes %2")
                             .arg(QLatin1String(method->Name),
                                  takesList ? QStringLiteral("one package") : QStringLiteral("no arguments")),
                         ProgIDDBConnTalbrix);
            return DISP_E_BADPARAMCOUNT;
        }
        // The count check has made sure that args[0] exists here. A null argument passes and
        // reaches the table as an empty byte array.
        if (takesList && !args[0].isNull() && args[0].typeId() != QMetaType::QByteArray) {
            SetErrorInfo(QStringLiteral("%1 takes an object-list package").arg(QLatin1String(method->Name)),
                         ProgIDDBConnTalbrix);
            return DISP_E_TYPEMISMATCH;
        }
        return Call(dispId, args, result);
    }

protected:
    // All four interfaces get the same pointer. The cast matters because the caller sees only a
    // void*: it must hold the address of the interface part, which may differ from that of the
    // whole object.
    void* GetInterface(const TGUID& iid) override
    {
        if (iid == IDBConnTalbrix::IID || iid == IAppServer::IID || iid == IDispatch::IID
            || iid == IUnknown::IID)
            return static_cast<IDBConnTalbrix*>(this);
        return nullptr;
    }

private:
    HRESULT CallNoResult(std::int32_t dispId, const QVariantList& args)
    {
        QVariant unused;
        return Call(dispId, args, unused);
    }

    // Every method ends up here. The id must be one from the table, because the lookup is
    // dereferenced without a check.
    HRESULT Call(std::int32_t dispId, const QVariantList& args, QVariant& result)
    {
        // Cleared first, so that a refused or failed call does not leave an earlier value with the
        // caller.
        result = QVariant();
        const TMethod& method = *FindMethod(dispId);
        // Reading stays open to every client; changing the tables through the gateway needs the
        // credential the server's settings name.
        const bool schreibt = method.Kind == mkSet || method.Kind == mkSetIgnored || method.Kind == mkNoTable;
        // Evaluated from left to right, so the stored hash is read only for a remote change. The
        // check comes before the lock: a refused call neither waits for a running one nor opens a
        // connection.
        if (schreibt && RemoteCaller::Remote()
            && !RemoteCaller::PresentedCredential(TDatabaseSettings::RemoteWriteCredentialSha256())) {
            SetErrorInfo(QStringLiteral("%1 changes the article database: a remote caller needs the "
                                        "credential the server is set up with")
                             .arg(QLatin1String(method.Name)),
                         ProgIDDBConnTalbrix);
            return E_ACCESSDENIED;
        }
        // Errors leave the lambda as exceptions, such as the one FromRegistry raises for an
        // unknown engine, so the switch needs no error codes of its own.
        return SafeCall(ProgIDDBConnTalbrix, [&] {
            // Held over opening and use alike; otherwise two first calls at the same time could
            // both find FDatabase empty and both fill it.
            const std::lock_guard lock(FMutex);
            switch (method.Kind) {
            // These kinds return before Database() is called, so they work even when no database
            // can be reached.
            case mkGetEmpty:
            case mkSetIgnored:
            case mkNoTable: return;
            case mkGetNull: result = QVariant::fromValue(nullptr); return;
            case mkGet: result = Database().Get(method.Table); return;
            case mkSet: Database().Set(method.Table, args.value(0).toByteArray()); return;
            }
        });
    }

    // Opens the database on first use; the caller must hold FMutex. If reading the settings or
    // opening fails, FDatabase stays empty and the next call tries again. Once it is filled,
    // changed settings reach only objects that open their database later.
    TArticleDatabase& Database()
    {
        if (!FDatabase)
            FDatabase.emplace(TDatabaseSettings::FromRegistry());
        return *FDatabase;
    }

    // Belongs to one object, so calls on different objects do not wait for each other here.
    std::mutex FMutex;
    std::optional<TArticleDatabase> FDatabase;
};

// Ties the server to the registration of its factory, so that nobody can get hold of the server
// before the class is registered with it.
struct TDBServerModule
{
    TDBServerModule()
    {
        // The factory receives a reference to Server, so the module must stay where it was built;
        // the static in DBServer sees to that.
        Server.AddFactory(std::make_unique<TRemoteDataModuleFactory>(
            Server, CLASS_DBConnTalbrix, QStringLiteral("DBConnTalbrix"),
            QStringLiteral("DBConnTalbrix Objekt"),
            [](TComServer&, const TGUID& iid, void** obj) {
                return CreateComInstance<TDBConnTalbrix>(iid, obj);
            },
            ciMultiInstance, tmApartment));
    }
    TComServer Server{QStringLiteral("ComDBTalbrix"), LIBID_ComDBConnTalbrix};
};

// The module is built by the first call, and the language guarantees that this happens once even
// when several threads arrive together. Every later call returns the same server.
TComServer& DBServer()
{
    static TDBServerModule module;
    return module.Server;
}
} // namespace

TALBRIX_COM_SERVER_ENTRY_POINTS(DBServer)
