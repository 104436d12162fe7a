/*
 * Lets servers offer classes through factories and clients create objects by class id.
 * CoCreateInstance gets the factory from CoGetClassObject, which looks first among the factories
 * registered in process, then reads a library path from the registry, loads that library and calls
 * its DllGetClassObject. RegisterServer is what writes such a path, through the UpdateRegistry of
 * each factory. One mutex guards the maps of factories and libraries; it is released before a
 * library's entry point or a replaced factory's Release is called.
 */
#include "ComServer.h"

#include "Registry.h"
#include "SecureExecution.h"

#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace {
QString ClassKey(const TGUID& classId)
{
    return QStringLiteral("CLSID\\") + classId.ToString();
}

QString ThreadingModelName(TThreadingModel model)
{
    switch (model) {
    case tmApartment: return QStringLiteral("Apartment");
    case tmFree: return QStringLiteral("Free");
    case tmBoth: return QStringLiteral("Both");
    case tmNeutral: return QStringLiteral("Neutral");
    // A single-threaded class gets an empty name, and UpdateRegistry then writes no ThreadingModel
    // value.
    case tmSingle: break;
    }
    return {};
}

// The class registry of the process: factories registered in process, and the server libraries
// loaded so far (never unloaded: objects and factories of theirs may still be alive).
struct ClassRegistry
{
    std::mutex mutex;
    // Each entry holds one reference, taken in CoRegisterClassObject and given back when the entry
    // is replaced or revoked.
    std::map<TGUID, IClassFactory*> factories;
    // Keyed by the file name exactly as passed in, so two spellings of one path make two entries.
    std::map<QString, std::unique_ptr<QLibrary>> libraries;
};

ClassRegistry& Classes()
{
    // Built on first use, so it is ready even for calls made while other static objects are still
    // being initialised.
    static ClassRegistry registry;
    return registry;
}

// Loads (once) a server library and resolves one of its entry points. Call with the mutex held.
QFunctionPointer ResolveEntryPoint(ClassRegistry& reg, const QString& fileName, const char* symbol,
                                   HRESULT& hr)
{
    // Only the first request for a file name goes through the checks and the load below; later
    // ones reuse the entry.
    auto it = reg.libraries.find(fileName);
    if (it == reg.libraries.end()) {
        // A process with privileges its caller lacks runs no code its caller could have changed.
        if (SecureExecution::Active() && !SecureExecution::OnlyRootCanChange(fileName)) {
            SetErrorInfo(QStringLiteral("Cannot load server library %1: in secure-execution mode only "
                                        "libraries that only root can change are loaded")
                             .arg(fileName));
            hr = CO_E_DLLNOTFOUND;
            return nullptr;
        }
        // Loading already runs the library's initialisers, not just its entry points, so the check
        // above has to come before it.
        auto lib = std::make_unique<QLibrary>(fileName);
        if (!lib->load()) {
            SetErrorInfo(
                QStringLiteral("Cannot load server library %1: %2").arg(fileName, lib->errorString()));
            // Nothing was added to the map, so the next request tries the load again.
            hr = CO_E_DLLNOTFOUND;
            return nullptr;
        }
        it = reg.libraries.emplace(fileName, std::move(lib)).first;
    }
    const QFunctionPointer fn = it->second->resolve(symbol);
    if (!fn) {
        SetErrorInfo(
            QStringLiteral("Server library %1 does not export %2").arg(fileName, QLatin1String(symbol)));
        // The library stays loaded and listed although this symbol is missing; another symbol may
        // still be resolved from it. hr is written on failure only.
        hr = CO_E_ERRORINDLL;
    }
    return fn;
}
} // namespace

// --- TComObjectFactory -------------------------------------------------------------------------

TComObjectFactory::TComObjectFactory(TComServer& server, const TGUID& classId, QString className,
                                     QString description, TCreator creator, TClassInstancing instancing,
                                     TThreadingModel threadingModel)
    : FServer(server)
    , FClassID(classId)
    , FClassName(std::move(className))
    , FDescription(std::move(description))
    , FCreator(std::move(creator))
    , FInstancing(instancing)
    , FThreadingModel(threadingModel)
{}

TComObjectFactory::~TComObjectFactory() = default;

QString TComObjectFactory::ProgID() const
{
    // The server and class names joined by a dot, such as "Server.Class"; UpdateRegistry uses it
    // as a key of its own.
    return FServer.ServerName() + QLatin1Char('.') + FClassName;
}

// Links both ways: the class key names the ProgID, and the ProgID key holds the class id that
// ProgIDToClassID reads. The server must know its file name before registering, since that is the
// path stored under InprocServer32.
void TComObjectFactory::UpdateRegistry(bool doRegister)
{
    using namespace ComRegistry;
    const QString classKey = ClassKey(FClassID);
    const QString progId = ProgID();
    if (!doRegister) {
        DeleteRegKey(classKey);
        DeleteRegKey(progId);
        return;
    }
    CreateRegKey(classKey, QString(), FDescription);
    CreateRegKey(classKey + QStringLiteral("\\InprocServer32"), QString(), FServer.ServerFileName());
    const QString model = ThreadingModelName(FThreadingModel);
    if (!model.isEmpty())
        CreateRegKey(classKey + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"), model);
    CreateRegKey(classKey + QStringLiteral("\\ProgID"), QString(), progId);
    CreateRegKey(progId, QString(), FDescription);
    CreateRegKey(progId + QStringLiteral("\\Clsid"), QString(), FClassID.ToString());
}

TRemoteDataModuleFactory::~TRemoteDataModuleFactory() = default;

void TRemoteDataModuleFactory::UpdateRegistry(bool doRegister)
{
    // Adds two marks to the class key. They are written after the base has created the key and
    // removed before the base deletes it.
    const QString classKey = ClassKey(ClassID());
    if (doRegister) {
        TComObjectFactory::UpdateRegistry(true);
        ComRegistry::CreateRegKey(classKey, QStringLiteral("Sockets"), QStringLiteral("1"));
        ComRegistry::CreateRegKey(classKey, QStringLiteral("Web"), QStringLiteral("1"));
    } else {
        ComRegistry::DeleteRegValue(classKey, QStringLiteral("Sockets"));
        ComRegistry::DeleteRegValue(classKey, QStringLiteral("Web"));
        TComObjectFactory::UpdateRegistry(false);
    }
}

HRESULT TComObjectFactory::QueryInterface(const TGUID& iid, void** obj)
{
    if (!obj)
        return E_POINTER;
    // Both ids get the same pointer. The AddRef below locks the server on behalf of the caller,
    // who must balance it with Release.
    if (iid == IUnknown::IID || iid == IClassFactory::IID) {
        *obj = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
}

// The factory lives as long as its server; references only keep the server locked.
std::uint32_t TComObjectFactory::AddRef()
{
    FServer.Lock(true);
    // A nominal count, like the 1 from Release: the factory keeps no count of its own and never
    // deletes itself, as the server owns it.
    return 2;
}

std::uint32_t TComObjectFactory::Release()
{
    FServer.Lock(false);
    return 1;
}

HRESULT TComObjectFactory::CreateInstance(IUnknown* outer, const TGUID& iid, void** obj)
{
    if (!obj)
        return E_POINTER;
    *obj = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    // There are two results to tell apart. If the creator throws EOleSysError with E_POINTER, call
    // is E_POINTER and is returned; if it returns E_NOINTERFACE without throwing, call is S_OK and
    // created is returned.
    HRESULT created = E_UNEXPECTED;
    const HRESULT call = SafeCall(ProgID(), [&] { created = FCreator(FServer, iid, obj); });
    return FAILED(call) ? call : created;
}

HRESULT TComObjectFactory::LockServer(bool lock)
{
    FServer.Lock(lock);
    return S_OK;
}

// --- TComServer --------------------------------------------------------------------------------

TComServer::TComServer(QString serverName, const TGUID& libId, QString libVersion)
    : FServerName(std::move(serverName))
    , FLibId(libId)
    , FLibVersion(std::move(libVersion))
{}

TComServer::~TComServer() = default;

TComObjectFactory& TComServer::AddFactory(std::unique_ptr<TComObjectFactory> factory)
{
    // The server takes ownership. The returned reference stays valid when more factories are
    // added, because only the owning pointers can move, not the factories.
    FFactories.push_back(std::move(factory));
    return *FFactories.back();
}

HRESULT TComServer::GetClassObject(const TGUID& classId, const TGUID& iid, void** obj)
{
    if (!obj)
        return E_POINTER;
    *obj = nullptr;
    // The first factory with the id answers, so a second one added for the same class is not
    // reached here.
    for (const auto& factory : FFactories)
        if (factory->ClassID() == classId)
            return factory->QueryInterface(iid, obj);
    SetErrorInfo(QStringLiteral("%1 offers no class %2").arg(FServerName, classId.ToString()));
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT TComServer::CanUnloadNow() const
{
    // S_FALSE is a success code as well, so callers must compare with S_OK and not use SUCCEEDED.
    return FObjectCount == 0 && FLockCount == 0 ? S_OK : S_FALSE;
}

HRESULT TComServer::RegisterServer(const QString& fileName)
{
    // The registry helpers throw on failure, and SafeCall turns that into the result. The first
    // failure ends the run, and keys written before it remain.
    return SafeCall(FServerName, [&] {
        if (fileName.isEmpty())
            throw EOleSysError(QStringLiteral("The file name of server %1 is unknown").arg(FServerName),
                               SELFREG_E_CLASS);
        // Must be set before the loop, because UpdateRegistry writes this name into each class
        // key.
        FServerFileName = fileName;
        for (const auto& factory : FFactories) {
            factory->UpdateRegistry(true);
            if (!FLibId.IsEmpty()) {
                const QString classKey = ClassKey(factory->ClassID());
                ComRegistry::CreateRegKey(classKey + QStringLiteral("\\TypeLib"), QString(),
                                          FLibId.ToString());
                ComRegistry::CreateRegKey(classKey + QStringLiteral("\\Version"), QString(), FLibVersion);
            }
        }
        // Written once per server, while the loop above gives each class its own reference to the
        // library id and version.
        if (!FLibId.IsEmpty()) {
            const QString libKey = QStringLiteral("TypeLib\\%1\\%2").arg(FLibId.ToString(), FLibVersion);
            ComRegistry::CreateRegKey(libKey, QString(), FServerName + QStringLiteral(" Library"));
            ComRegistry::CreateRegKey(libKey, QStringLiteral("Path"), fileName);
        }
    });
}

HRESULT TComServer::UnregisterServer()
{
    return SafeCall(FServerName, [&] {
        // Goes through the factories in the reverse of their registration order.
        for (auto it = FFactories.rbegin(); it != FFactories.rend(); ++it)
            (*it)->UpdateRegistry(false);
        if (!FLibId.IsEmpty())
            ComRegistry::DeleteRegKey(QStringLiteral("TypeLib\\") + FLibId.ToString());
    });
}

// Finds the file of the module that contains the given address, so a library can pass the address
// of something of its own to learn its path. Empty when dladdr knows no module for it.
QString TComServer::ModuleFileName(const void* addressInModule)
{
    Dl_info info{};
    if (dladdr(addressInModule, &info) == 0 || !info.dli_fname)
        return {};
    const QFileInfo file(QString::fromLocal8Bit(info.dli_fname));
    const QString canonical = file.canonicalFilePath();
    // canonicalFilePath resolves symbolic links but is empty when the file does not exist; the
    // absolute path then serves instead.
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

// --- class registry ----------------------------------------------------------------------------

void CoRegisterClassObject(const TGUID& classId, IClassFactory* factory)
{
    if (!factory)
        return;
    // Comes before the old entry is released, so registering the same factory again never drops
    // its last reference in between.
    factory->AddRef();
    ClassRegistry& reg = Classes();
    IClassFactory* previous = nullptr;
    {
        const std::lock_guard lock(reg.mutex);
        IClassFactory*& slot = reg.factories[classId];
        previous = slot;
        slot = factory;
    }
    // Done after the lock has ended: Release runs the factory's own code, which could call back
    // into the registry, and the mutex is not recursive.
    if (previous)
        previous->Release();
}

void CoRevokeClassObject(const TGUID& classId)
{
    ClassRegistry& reg = Classes();
    IClassFactory* previous = nullptr;
    {
        const std::lock_guard lock(reg.mutex);
        const auto it = reg.factories.find(classId);
        // Revoking an id that is not registered does nothing.
        if (it == reg.factories.end())
            return;
        previous = it->second;
        reg.factories.erase(it);
    }
    previous->Release();
}

HRESULT CoGetClassObject(const TGUID& classId, const TGUID& iid, void** obj)
{
    if (!obj)
        return E_POINTER;
    *obj = nullptr;
    ClassRegistry& reg = Classes();
    TDllGetClassObject getClassObject = nullptr;
    {
        // QueryInterface runs under the lock, so that a revoke on another thread cannot release
        // the factory before the caller has its reference. It must not call back into functions
        // that take this mutex.
        const std::lock_guard lock(reg.mutex);
        const auto it = reg.factories.find(classId);
        if (it != reg.factories.end())
            return it->second->QueryInterface(iid, obj);
    }
    // Read between the two locked sections, so the mutex is not held during registry access.
    const QString fileName = ComRegistry::InprocServerPath(classId);
    if (fileName.isEmpty()) {
        SetErrorInfo(QStringLiteral("Class not registered: %1").arg(classId.ToString()));
        return REGDB_E_CLASSNOTREG;
    }
    {
        const std::lock_guard lock(reg.mutex);
        HRESULT hr = S_OK;
        getClassObject =
            reinterpret_cast<TDllGetClassObject>(ResolveEntryPoint(reg, fileName, "DllGetClassObject", hr));
        if (!getClassObject)
            return hr;
    }
    // Called without the mutex, so the server's code may itself ask for other classes. The pointer
    // stays valid because libraries are not unloaded.
    return getClassObject(classId, iid, obj);
}

HRESULT CoCreateInstance(const TGUID& classId, IUnknown* outer, const TGUID& iid, void** obj)
{
    if (!obj)
        return E_POINTER;
    *obj = nullptr;
    // Holds the factory just for this call; its reference is released on each way out, after the
    // object has been created or refused.
    ComPtr<IClassFactory> factory;
    const HRESULT hr = CoGetClassObject(classId, IClassFactory::IID, factory.Put());
    if (FAILED(hr))
        return hr;
    // outer is passed on unchecked; a TComObjectFactory answers CLASS_E_NOAGGREGATION when it is
    // set.
    return factory->CreateInstance(outer, iid, obj);
}

namespace ComRegistry {
void CreateRegKey(const QString& key, const QString& valueName, const QString& value)
{
    TRegistry reg(HKEY_CLASSES_ROOT);
    // Opens the key with creation allowed. Failure is thrown, not returned, so callers at an
    // interface boundary need SafeCall around it.
    if (!reg.OpenKey(key, true) || !reg.WriteString(valueName, value))
        throw EOleSysError(
            QStringLiteral("Cannot write the registry key %1 in %2").arg(key, Registry::RegistryDir()),
            SELFREG_E_CLASS);
}

void DeleteRegKey(const QString& key)
{
    TRegistry reg(HKEY_CLASSES_ROOT);
    // A key that is already gone is no error, so unregistering can be repeated.
    if (reg.KeyExists(key) && !reg.DeleteKey(key))
        throw EOleSysError(
            QStringLiteral("Cannot delete the registry key %1 in %2").arg(key, Registry::RegistryDir()),
            SELFREG_E_CLASS);
}

void DeleteRegValue(const QString& key, const QString& valueName)
{
    TRegistry reg(HKEY_CLASSES_ROOT);
    // A missing key or value counts as already deleted; only a failed deletion throws.
    if (!reg.OpenKey(key, false) || !reg.ValueExists(valueName))
        return;
    if (!reg.DeleteValue(valueName))
        throw EOleSysError(QStringLiteral("Cannot delete the registry value %1\\%2").arg(key, valueName),
                           SELFREG_E_CLASS);
}

QString InprocServerPath(const TGUID& classId)
{
    TRegistry reg(HKEY_CLASSES_ROOT);
    // An unregistered class gives an empty path, which CoGetClassObject reports as
    // REGDB_E_CLASSNOTREG.
    if (!reg.OpenKeyReadOnly(ClassKey(classId) + QStringLiteral("\\InprocServer32")))
        return {};
    return reg.ReadString(QString());
}

QString ClassValue(const TGUID& classId, const QString& name)
{
    TRegistry reg(HKEY_CLASSES_ROOT);
    if (!reg.OpenKeyReadOnly(ClassKey(classId)))
        return {};
    return reg.ReadString(name);
}

bool ProgIDToClassID(const QString& progId, TGUID& classId)
{
    // A backslash would make the text a path to a deeper key instead of the name of one.
    if (progId.isEmpty() || progId.contains(QLatin1Char('\\')))
        return false;
    TRegistry reg(HKEY_CLASSES_ROOT);
    if (!reg.OpenKeyReadOnly(progId + QStringLiteral("\\Clsid")))
        return false;
    // TryParse leaves classId untouched when the stored text is malformed.
    return TGUID::TryParse(reg.ReadString(QString()), classId);
}

HRESULT RegisterServerFile(const QString& fileName, bool doRegister)
{
    ClassRegistry& reg = Classes();
    HRESULT hr = S_OK;
    QFunctionPointer fn = nullptr;
    {
        const std::lock_guard lock(reg.mutex);
        // Made absolute so that a relative name and its full path share one library entry: "a.so"
        // in /srv is looked up as "/srv/a.so".
        fn = ResolveEntryPoint(reg, QFileInfo(fileName).absoluteFilePath(),
                               doRegister ? "DllRegisterServer" : "DllUnregisterServer", hr);
    }
    if (!fn)
        return hr;
    // Both entry points are called through the same function type, and without the mutex, so the
    // library may use the class registry while it registers.
    return reinterpret_cast<TDllRegisterServer>(fn)();
}
} // namespace ComRegistry
