// The language server ComLangTalbrix: one class, LangTalbrix, that hands out the German and the
// English text table as language text packages.
#include "ComLangTalbrix_TLB.h"
#include "LangList.h"
#include "LangTables.h"

#include <QScopeGuard>

#include <memory>

namespace {
// Declared ahead because the class constructor needs the server, while the module that holds the
// server needs the finished class.
TComServer& LangServer();

const QString ProgIDLangTalbrix = QStringLiteral("ComLangTalbrix.LangTalbrix");

// Holds no state between calls: each call builds its own list and frees it.
class TLangTalbrix final : public TComObject<ILangTalbrix>
{
public:
    TLangTalbrix()
        : TComObject(&LangServer())
    {}

    HRESULT getResQK_DEU(QVariant& LangQK) override { return FillPackage(LangQK, LangTables::AddTexts_DEU); }
    HRESULT getResQK_ENG(QVariant& LangQK) override { return FillPackage(LangQK, LangTables::AddTexts_ENG); }

    // Names match without regard to case; an unknown name leaves dispId untouched.
    HRESULT GetIDsOfNames(const QString& name, std::int32_t& dispId) override
    {
        if (name.compare(QLatin1String("getResQK_DEU"), Qt::CaseInsensitive) == 0)
            dispId = DISPID_getResQK_DEU;
        else if (name.compare(QLatin1String("getResQK_ENG"), Qt::CaseInsensitive) == 0)
            dispId = DISPID_getResQK_ENG;
        else
            return DISP_E_UNKNOWNNAME;
        return S_OK;
    }

    // Late-bound entry that ends in the same two methods as a direct call. The id is checked
    // before the arguments, so an unknown id is reported as such even when arguments are passed.
    HRESULT Invoke(std::int32_t dispId, const QVariantList& args, QVariant& result) override
    {
        if (dispId != DISPID_getResQK_DEU && dispId != DISPID_getResQK_ENG)
            return DISP_E_MEMBERNOTFOUND;
        if (!args.isEmpty()) {
            SetErrorInfo(QStringLiteral("The method takes no arguments"), ProgIDLangTalbrix);
            return DISP_E_BADPARAMCOUNT;
        }
        return dispId == DISPID_getResQK_DEU ? getResQK_DEU(result) : getResQK_ENG(result);
    }

protected:
    // All four interface ids lead to the same ILangTalbrix pointer; any other id gives null.
    void* GetInterface(const TGUID& iid) override
    {
        if (iid == ILangTalbrix::IID || iid == IAppServer::IID || iid == IDispatch::IID
            || iid == IUnknown::IID)
            return static_cast<ILangTalbrix*>(this);
        return nullptr;
    }

private:
    // Common body of both languages, with the table function as the only difference. The result is
    // emptied first and set in the last step, so a failure while reading the table leaves no old
    // or partial package in it.
    HRESULT FillPackage(QVariant& LangQK, void (*table)(TLangList&))
    {
        LangQK = QVariant();
        return SafeCall(ProgIDLangTalbrix, [&] {
            FLangList = std::make_unique<TLangList>();
            // Frees the list on every way out, including an exception from the table function or
            // from saving.
            const auto release = qScopeGuard([this] { FLangList.reset(); });
            table(*FLangList);
            LangQK = FLangList->SaveAsVariant();
        });
    }

    // Set only while FillPackage runs.
    std::unique_ptr<TLangList> FLangList;
};

// Ties the server to its class factory: the member Server is built before the constructor body
// registers the factory with it.
struct TLangServerModule
{
    TLangServerModule()
    {
        Server.AddFactory(std::make_unique<TRemoteDataModuleFactory>(
            Server, CLASS_LangTalbrix, QStringLiteral("LangTalbrix"), QStringLiteral("LangOmnu Objekt"),
            [](TComServer&, const TGUID& iid, void** obj) {
                return CreateComInstance<TLangTalbrix>(iid, obj);
            },
            ciMultiInstance, tmApartment));
    }
    TComServer Server{QStringLiteral("ComLangTalbrix"), LIBID_ComLangTalbrix};
};

TComServer& LangServer()
{
    // Created at first use, so the server and its factory exist before any object is built on
    // them, whatever the order of static initialisation.
    static TLangServerModule module;
    return module.Server;
}
} // namespace

TALBRIX_COM_SERVER_ENTRY_POINTS(LangServer)
