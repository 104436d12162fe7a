#pragma once

// Servers and the process-wide class registry: implementation base classes, class factories,
// the entry points that every server library exports, and creation by class id.

#include "Com.h"

#include <functional>
#include <memory>
#include <vector>

class TComServer;

// Base of implementation classes of one interface chain. Counts the server's live objects; the
// last Release frees the object.
template <class Interface> class TComObject : public Interface
{
public:
    explicit TComObject(TComServer* server = nullptr);
    TComObject(const TComObject&) = delete;
    TComObject& operator=(const TComObject&) = delete;
    virtual ~TComObject();

    HRESULT QueryInterface(const TGUID& iid, void** obj) override
    {
        if (!obj)
            return E_POINTER;
        *obj = GetInterface(iid);
        if (!*obj)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++FRefCount; }
    std::uint32_t Release() override
    {
        const std::uint32_t count = --FRefCount;
        if (count == 0)
            delete this; // the reference count owns the object
        return count;
    }

protected:
    // The interface pointer for iid, or nullptr. Derived classes add the ids of their chain.
    virtual void* GetInterface(const TGUID& iid)
    {
        if (iid == IUnknown::IID)
            return static_cast<Interface*>(this);
        return nullptr;
    }

private:
    std::atomic<std::uint32_t> FRefCount{0};
    TComServer* FServer;
};

// Creates an object and hands out its interface iid; the object dies when that fails.
template <class T, class... Args> HRESULT CreateComInstance(const TGUID& iid, void** obj, Args&&... args)
{
    if (!obj)
        return E_POINTER;
    *obj = nullptr;
    T* created = std::make_unique<T>(std::forward<Args>(args)...).release();
    created->AddRef();
    const HRESULT hr = created->QueryInterface(iid, obj);
    created->Release();
    return hr;
}

enum TThreadingModel : std::uint8_t
{
    tmSingle,
    tmApartment,
    tmFree,
    tmBoth,
    tmNeutral
};

enum TClassInstancing : std::uint8_t
{
    ciInternal,
    ciSingleInstance,
    ciMultiInstance
};

// The factory of one class of a server. Owned by its server; lives as long as the library.
class TALBRIX_PLATFORM_EXPORT TComObjectFactory : public IClassFactory
{
public:
    using TCreator = std::function<HRESULT(TComServer& server, const TGUID& iid, void** obj)>;

    TComObjectFactory(TComServer& server, const TGUID& classId, QString className, QString description,
                      TCreator creator, TClassInstancing instancing = ciMultiInstance,
                      TThreadingModel threadingModel = tmApartment);
    TComObjectFactory(const TComObjectFactory&) = delete;
    TComObjectFactory& operator=(const TComObjectFactory&) = delete;
    virtual ~TComObjectFactory();

    const TGUID& ClassID() const { return FClassID; }
    const QString& ClassName() const { return FClassName; }
    const QString& Description() const { return FDescription; }
    TClassInstancing Instancing() const { return FInstancing; }
    TThreadingModel ThreadingModel() const { return FThreadingModel; }
    // "<server name>.<class name>"
    QString ProgID() const;
    TComServer& ComServer() const { return FServer; }

    // Writes (or removes) the class's keys below HKEY_CLASSES_ROOT. Raises EOleSysError on failure.
    virtual void UpdateRegistry(bool doRegister);

    HRESULT QueryInterface(const TGUID& iid, void** obj) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    HRESULT CreateInstance(IUnknown* outer, const TGUID& iid, void** obj) override;
    HRESULT LockServer(bool lock) override;

private:
    TComServer& FServer;
    TGUID FClassID;
    QString FClassName;
    QString FDescription;
    TCreator FCreator;
    TClassInstancing FInstancing;
    TThreadingModel FThreadingModel;
};

// The factory of a class the remote transports may reach (a remote data module): registering also
// writes the values Sockets = "1" and Web = "1" of its class key, which admit it to the socket and
// web transports; unregistering deletes both values first.
class TALBRIX_PLATFORM_EXPORT TRemoteDataModuleFactory : public TComObjectFactory
{
public:
    using TComObjectFactory::TComObjectFactory;
    ~TRemoteDataModuleFactory() override;

    void UpdateRegistry(bool doRegister) override;
};

// The classes one server library offers and its registration. Each library keeps one instance and
// exports the entry points below through TALBRIX_COM_SERVER_ENTRY_POINTS.
class TALBRIX_PLATFORM_EXPORT TComServer
{
public:
    explicit TComServer(QString serverName, const TGUID& libId = {},
                        QString libVersion = QStringLiteral("1.0"));
    TComServer(const TComServer&) = delete;
    TComServer& operator=(const TComServer&) = delete;
    ~TComServer();

    TComObjectFactory& AddFactory(std::unique_ptr<TComObjectFactory> factory);
    const QString& ServerName() const { return FServerName; }
    const std::vector<std::unique_ptr<TComObjectFactory>>& Factories() const { return FFactories; }

    HRESULT GetClassObject(const TGUID& classId, const TGUID& iid, void** obj);
    HRESULT CanUnloadNow() const;
    // Registers every class with fileName as its library; the type library key too when a library
    // id was given.
    HRESULT RegisterServer(const QString& fileName);
    HRESULT UnregisterServer();
    // The library file given to the last RegisterServer.
    const QString& ServerFileName() const { return FServerFileName; }

    void ObjectCreated() { ++FObjectCount; }
    void ObjectDestroyed() { --FObjectCount; }
    void Lock(bool lock)
    {
        if (lock)
            ++FLockCount;
        else
            --FLockCount;
    }
    int ObjectCount() const { return FObjectCount; }
    // Absolute path of the shared library (or program) that holds the address.
    static QString ModuleFileName(const void* addressInModule);

private:
    QString FServerName;
    TGUID FLibId;
    QString FLibVersion;
    QString FServerFileName;
    std::vector<std::unique_ptr<TComObjectFactory>> FFactories;
    std::atomic<int> FObjectCount{0};
    std::atomic<int> FLockCount{0};
};

template <class Interface>
TComObject<Interface>::TComObject(TComServer* server)
    : FServer(server)
{
    if (FServer)
        FServer->ObjectCreated();
}

template <class Interface> TComObject<Interface>::~TComObject()
{
    if (FServer)
        FServer->ObjectDestroyed();
}

// Signatures of the exported entry points of a server library.
using TDllGetClassObject = HRESULT (*)(const TGUID& classId, const TGUID& iid, void** obj);
using TDllCanUnloadNow = HRESULT (*)();
using TDllRegisterServer = HRESULT (*)();
using TDllUnregisterServer = HRESULT (*)();

#define TALBRIX_COM_EXPORT __attribute__((visibility("default")))

// Defines the four entry points of a server library; serverFunction() answers its TComServer.
#define TALBRIX_COM_SERVER_ENTRY_POINTS(serverFunction)                                                      \
    namespace {                                                                                              \
    const char talbrixComServerAnchor = 0;                                                                   \
    }                                                                                                        \
    extern "C" TALBRIX_COM_EXPORT HRESULT DllGetClassObject(const TGUID& classId, const TGUID& iid,          \
                                                            void** obj)                                      \
    {                                                                                                        \
        return serverFunction().GetClassObject(classId, iid, obj);                                           \
    }                                                                                                        \
    extern "C" TALBRIX_COM_EXPORT HRESULT DllCanUnloadNow()                                                  \
    {                                                                                                        \
        return serverFunction().CanUnloadNow();                                                              \
    }                                                                                                        \
    extern "C" TALBRIX_COM_EXPORT HRESULT DllRegisterServer()                                                \
    {                                                                                                        \
        return serverFunction().RegisterServer(TComServer::ModuleFileName(&talbrixComServerAnchor));         \
    }                                                                                                        \
    extern "C" TALBRIX_COM_EXPORT HRESULT DllUnregisterServer()                                              \
    {                                                                                                        \
        return serverFunction().UnregisterServer();                                                          \
    }

// Process-wide class registry. A factory registered here wins over the emulated registry; it is
// held (AddRef) until revoked.
TALBRIX_PLATFORM_EXPORT void CoRegisterClassObject(const TGUID& classId, IClassFactory* factory);
TALBRIX_PLATFORM_EXPORT void CoRevokeClassObject(const TGUID& classId);
// Finds the factory of a class: registered in process, or exported by the library named by
// HKEY_CLASSES_ROOT\CLSID\{classId}\InprocServer32. Libraries stay loaded for the process's life.
TALBRIX_PLATFORM_EXPORT HRESULT CoGetClassObject(const TGUID& classId, const TGUID& iid, void** obj);
TALBRIX_PLATFORM_EXPORT HRESULT CoCreateInstance(const TGUID& classId, IUnknown* outer, const TGUID& iid,
                                                 void** obj);

// Creates an object by class id and asks it for T; failures are raised as EOleException.
template <class T> ComPtr<T> CreateComObject(const TGUID& classId)
{
    ComPtr<T> obj;
    OleCheck(CoCreateInstance(classId, nullptr, T::IID, obj.Put()));
    return obj;
}

namespace ComRegistry {
// Registration helpers below HKEY_CLASSES_ROOT; both raise EOleSysError (SELFREG_E_CLASS) when the
// registry cannot be written. Deleting a missing key is no error.
TALBRIX_PLATFORM_EXPORT void CreateRegKey(const QString& key, const QString& valueName, const QString& value);
TALBRIX_PLATFORM_EXPORT void DeleteRegKey(const QString& key);
TALBRIX_PLATFORM_EXPORT void DeleteRegValue(const QString& key, const QString& valueName);
// Library registered for a class, or empty.
TALBRIX_PLATFORM_EXPORT QString InprocServerPath(const TGUID& classId);
// A string value of HKEY_CLASSES_ROOT\CLSID\{classId}, or empty.
TALBRIX_PLATFORM_EXPORT QString ClassValue(const TGUID& classId, const QString& name);
// Class id registered for a ProgID; false when there is none.
TALBRIX_PLATFORM_EXPORT bool ProgIDToClassID(const QString& progId, TGUID& classId);
// Loads a server library and runs its DllRegisterServer (or DllUnregisterServer). Failures come
// back as a result with error information.
TALBRIX_PLATFORM_EXPORT HRESULT RegisterServerFile(const QString& fileName, bool doRegister);
} // namespace ComRegistry
