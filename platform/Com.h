#pragma once

// The component object layer: class and interface ids, result codes, the safecall convention and
// reference-counted interfaces. Servers are shared libraries found by class id (ComServer.h).

#include "Exception.h"
#include "PlatformExport.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <atomic>
#include <compare>
#include <cstdint>
#include <exception>
#include <utility>

// A class, interface or library id, written as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
struct TALBRIX_PLATFORM_EXPORT TGUID
{
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::array<std::uint8_t, 8> D4{};

    // Parses the braced text (hex digits in either case). Returns false on anything else.
    static bool TryParse(const QString& text, TGUID& out);
    // As TryParse, but raises EOleSysError (CO_E_CLASSSTRING) on a malformed text.
    static TGUID FromString(const QString& text);
    // Upper-case braced text.
    QString ToString() const;
    bool IsEmpty() const { return *this == TGUID{}; }

    friend bool operator==(const TGUID&, const TGUID&) = default;
    friend auto operator<=>(const TGUID&, const TGUID&) = default;
};

inline TGUID StringToGUID(const QString& text)
{
    return TGUID::FromString(text);
}
inline QString GUIDToString(const TGUID& guid)
{
    return guid.ToString();
}

// Result of every interface method: negative values are failures.
using HRESULT = std::int32_t;

constexpr HRESULT MakeHResult(std::uint32_t code)
{
    return static_cast<HRESULT>(code);
}
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003u);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = MakeHResult(0x80020009u);
constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000Eu);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154u);
constexpr HRESULT SELFREG_E_CLASS = MakeHResult(0x80040201u);
constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3u);
constexpr HRESULT CO_E_DLLNOTFOUND = MakeHResult(0x800401F8u);
constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9u);
// Results of the web transport: the endpoint could not be reached, or its answer made no sense.
constexpr HRESULT RPC_E_DISCONNECTED = MakeHResult(0x80010108u);
constexpr HRESULT RPC_E_INVALID_DATA = MakeHResult(0x8001010Fu);

constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

// The system's text of a result code, e.g. "Class not registered"; "OLE error 8000ABCD" otherwise.
TALBRIX_PLATFORM_EXPORT QString SysErrorMessage(HRESULT hr);
// "0x80004005"
TALBRIX_PLATFORM_EXPORT QString HResultToString(HRESULT hr);

class TALBRIX_PLATFORM_EXPORT EOleError : public Exception
{
public:
    using Exception::Exception;
    ~EOleError() override;
};

// A failure result turned into an exception.
class TALBRIX_PLATFORM_EXPORT EOleSysError : public EOleError
{
public:
    // An empty message takes the system's text of the code.
    EOleSysError(const QString& message, HRESULT errorCode);
    ~EOleSysError() override;
    HRESULT ErrorCode() const { return FErrorCode; }

private:
    HRESULT FErrorCode;
};

// A failure result of a call with the error information the callee left: its message and source.
class TALBRIX_PLATFORM_EXPORT EOleException : public EOleSysError
{
public:
    EOleException(const QString& message, HRESULT errorCode, QString source = {});
    ~EOleException() override;
    const QString& Source() const { return FSource; }

private:
    QString FSource;
};

// Error information of the calling thread: set by the callee next to a failure result, taken by
// the caller that raises it.
TALBRIX_PLATFORM_EXPORT void SetErrorInfo(const QString& description, const QString& source = {});
// Takes (and clears) the information; false when none was set.
TALBRIX_PLATFORM_EXPORT bool TakeErrorInfo(QString& description, QString& source);

// Converts the exception in flight at an interface boundary into a failure result and error
// information: EOleSysError keeps its code, std::bad_alloc is E_OUTOFMEMORY, anything else
// E_UNEXPECTED.
TALBRIX_PLATFORM_EXPORT HRESULT HandleSafeCallException(std::exception_ptr error, const QString& source);

// Runs body at an interface boundary: exceptions never cross it, they become a failure result.
template <class Body> HRESULT SafeCall(const QString& source, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
        return S_OK;
    } catch (...) {
        return HandleSafeCallException(std::current_exception(), source);
    }
}

// The caller's half of safecall: a failure result is raised as EOleException with the message the
// callee left (or the system's text of the code).
TALBRIX_PLATFORM_EXPORT void OleCheck(HRESULT hr);

// Base of every interface. Objects are reference counted; the last Release frees them.
class IUnknown
{
public:
    static constexpr TGUID IID{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    virtual HRESULT QueryInterface(const TGUID& iid, void** obj) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// Late binding: methods found by name and called with variant arguments.
class IDispatch : public IUnknown
{
public:
    static constexpr TGUID IID{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    // Names compare case-insensitively; an unknown name answers DISP_E_UNKNOWNNAME.
    virtual HRESULT GetIDsOfNames(const QString& name, std::int32_t& dispId) = 0;
    // Out parameters marked as the return value come back in result.
    virtual HRESULT Invoke(std::int32_t dispId, const QVariantList& args, QVariant& result) = 0;

protected:
    ~IDispatch() = default;
};

// The application-server interface of the multi-tier remoting. Our servers hold no providers, so
// it adds no methods of its own; it marks the classes that the web transport may reach.
class IAppServer : public IDispatch
{
public:
    static constexpr TGUID IID{0x1AEFCC20, 0x7A24, 0x11D2, {0x98, 0xB0, 0xC6, 0x9B, 0xEB, 0x4B, 0x5B, 0x6D}};

protected:
    ~IAppServer() = default;
};

class IClassFactory : public IUnknown
{
public:
    static constexpr TGUID IID{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    virtual HRESULT CreateInstance(IUnknown* outer, const TGUID& iid, void** obj) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

// An owning interface reference: AddRef on copy, Release on destruction.
template <class T> class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(const ComPtr& other)
        : FPtr(other.FPtr)
    {
        if (FPtr)
            FPtr->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept
        : FPtr(std::exchange(other.FPtr, nullptr))
    {}
    ~ComPtr() { Reset(); }
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(FPtr, other.FPtr);
        return *this;
    }

    // Takes over a reference the caller already holds.
    static ComPtr Attach(T* ptr)
    {
        ComPtr p;
        p.FPtr = ptr;
        return p;
    }
    void Reset()
    {
        if (T* p = std::exchange(FPtr, nullptr))
            p->Release();
    }
    T* Get() const { return FPtr; }
    T* operator->() const { return FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }

    // Receives a new reference from a call such as QueryInterface(iid, p.Put()).
    void** Put()
    {
        Reset();
        return reinterpret_cast<void**>(&FPtr);
    }

    // Asks the object for another interface; empty when it has none.
    template <class U> ComPtr<U> As() const
    {
        ComPtr<U> other;
        if (FPtr && FAILED(FPtr->QueryInterface(U::IID, other.Put())))
            other.Reset();
        return other;
    }

private:
    T* FPtr = nullptr;
};

// Calls a method late-bound by name; a failure is raised as EOleException.
TALBRIX_PLATFORM_EXPORT QVariant DispatchInvoke(IDispatch* disp, const QString& name,
                                                const QVariantList& args = {});
