// The calculation server Kalkora: one class, SolarCalc, whose calcAllPosibilities turns a request
// package into the list of configurations.
#include "ComSolarCalc_TLB.h"
#include "ProgressForm.h"
#include "SolarCalculation.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {
// Serves the calculation as an automation object. A late-bound call resolves the name in
// GetIDsOfNames and passes through Invoke, which checks the arguments before entering the same
// calcAllPosibilities that a direct caller uses. Class and server need each other: every object
// hands the server to its base, and the server's factory creates the objects. So CalcServer is
// declared ahead of the class and defined after it.
TComServer& CalcServer();

const QString ProgIDSolarCalc = QStringLiteral("Kalkora.SolarCalc");

// An integer argument: a number of an integer type, or a double without a fraction, that fits in
// 32 bits. Text and numbers beyond the range are refused, not cut to fit.
bool IntegerArgument(const QVariant& argument, int& value)
{
    switch (argument.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: break;
    default: return false;
    }
    // 3.0 passes as 3, while 3.5 fails the fraction test and 2147483648 the range test. NaN is
    // refused too, as it compares unequal even to itself. On refusal value stays untouched.
    const double number = argument.toDouble();
    if (number != std::trunc(number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(number);
    return true;
}

// Holds no state between calls: each call builds its lists and frees them.
class TSolarCalc final : public TComObject<ISolarCalc>
{
public:
    TSolarCalc()
        : TComObject(&CalcServer())
    {}

    HRESULT calcAllPosibilities(const QVariant& ParamList, std::int32_t IsLocal, std::int32_t Language,
                                QVariant& Value) override
    {
        // Cleared first, so a calculation that throws leaves an empty result, not an old one.
        // ParamList must therefore not be the same variant as Value.
        Value = QVariant();
        return SafeCall(ProgIDSolarCalc, [&] {
            // A form is preferred whatever IsLocal says; the queued display needs IsLocal to be
            // exactly 1. The last branch supplies an object as well, so the dereference below is
            // valid on every path.
            std::unique_ptr<TCalcProgress> progress;
            if (TProgressForm::CanShow())
                progress = std::make_unique<TProgressForm>();
            else if (IsLocal == 1 && TQueuedProgress::CanShow())
                progress = std::make_unique<TQueuedProgress>();
            else
                progress = std::make_unique<TNoProgress>();
            Value =
                SolarCalculation::CalcAllPosibilities(ParamList.toByteArray(), IsLocal, Language, *progress);
        });
    }

    HRESULT GetIDsOfNames(const QString& name, std::int32_t& dispId) override
    {
        if (name.compare(QLatin1String("calcAllPosibilities"), Qt::CaseInsensitive) != 0)
            return DISP_E_UNKNOWNNAME;
        dispId = DISPID_calcAllPosibilities;
        return S_OK;
    }

    HRESULT Invoke(std::int32_t dispId, const QVariantList& args, QVariant& result) override
    {
        if (dispId != DISPID_calcAllPosibilities)
            return DISP_E_MEMBERNOTFOUND;
        if (args.size() != 3) {
            SetErrorInfo(QStringLiteral("calcAllPosibilities takes ParamList, IsLocal and Language"),
                         ProgIDSolarCalc);
            return DISP_E_BADPARAMCOUNT;
        }
        int isLocal = 0;
        int language = 0;
        // The package must already be a byte array, since toByteArray would also convert a text.
        if (args[0].typeId() != QMetaType::QByteArray || !IntegerArgument(args[1], isLocal)
            || !IntegerArgument(args[2], language)) {
            SetErrorInfo(QStringLiteral("calcAllPosibilities expects a package and two integers"),
                         ProgIDSolarCalc);
            return DISP_E_TYPEMISMATCH;
        }
        return calcAllPosibilities(args[0], isLocal, language, result);
    }

protected:
    void* GetInterface(const TGUID& iid) override
    {
        // The cast fixes which base subobject the untyped pointer addresses.
        if (iid == ISolarCalc::IID || iid == IAppServer::IID || iid == IDispatch::IID || iid == IUnknown::IID)
            return static_cast<ISolarCalc*>(this);
        return nullptr;
    }
};

struct TCalcServerModule
{
    TCalcServerModule()
    {
        // Uses the Server member directly: calling CalcServer here would re-enter the
        // initialisation of its static.
        Server.AddFactory(std::make_unique<TRemoteDataModuleFactory>(
            Server, CLASS_SolarCalc, QStringLiteral("SolarCalc"), QStringLiteral("Calculation"),
            [](TComServer&, const TGUID& iid, void** obj) { return CreateComInstance<TSolarCalc>(iid, obj); },
            ciMultiInstance, tmApartment));
    }
    TComServer Server{QStringLiteral("Kalkora"), LIBID_ComSolarCalc};
};

TComServer& CalcServer()
{
    // Built on the first call, so the factory is registered before anyone receives the server.
    static TCalcServerModule module;
    return module.Server;
}
} // namespace

TALBRIX_COM_SERVER_ENTRY_POINTS(CalcServer)
