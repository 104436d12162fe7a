/*
 * Converts ids to text and back, gives result codes a text, and carries failures across interface
 * boundaries. On the callee's side HandleSafeCallException reduces an exception to a result code
 * and leaves its message in a thread-local slot; on the caller's side OleCheck takes the message
 * out and throws it as EOleException. Both halves must therefore run on the same thread, and the
 * slot holds just the latest failure. DispatchInvoke applies the caller's half to late-bound
 * calls.
 */
#include "Com.h"

#include <new>

namespace {
// Returns 0 to 15, or -1 for any other character. Only the ASCII ranges count, while QChar's own
// digit test also accepts digits of other scripts.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads `digits` hex digits at pos; false on anything else.
bool ReadHex(const QString& text, qsizetype& pos, int digits, std::uint64_t& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i, ++pos) {
        // The caller must make sure that the text holds enough characters from pos on; there is no
        // length check here.
        const int d = HexDigit(text.at(pos));
        if (d < 0)
            return false;
        // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value << 4 | static_cast<std::uint64_t>(d);
    }
    return true;
}

struct ErrorInfo
{
    // Kept apart from the text, so that information with an empty description still counts as set.
    bool set = false;
    QString description;
    QString source;
};

thread_local ErrorInfo tErrorInfo;
} // namespace

bool TGUID::TryParse(const QString& text, TGUID& out)
{
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (text.size() != 38 || text.front() != QLatin1Char('{') || text.back() != QLatin1Char('}'))
        return false;
    // The length is known to be 38 here, so fixed positions can be read: digits at 1-8, 10-13,
    // 15-18, 20-23 and 25-36, with the dashes between them.
    for (const qsizetype dash : {9, 14, 19, 24})
        if (text.at(dash) != QLatin1Char('-'))
            return false;
    // Filled locally, so out keeps its old value when a later group turns out malformed.
    TGUID g;
    qsizetype pos = 1;
    std::uint64_t v = 0;
    if (!ReadHex(text, pos, 8, v))
        return false;
    g.D1 = static_cast<std::uint32_t>(v);
    ++pos;
    if (!ReadHex(text, pos, 4, v))
        return false;
    g.D2 = static_cast<std::uint16_t>(v);
    ++pos;
    if (!ReadHex(text, pos, 4, v))
        return false;
    g.D3 = static_cast<std::uint16_t>(v);
    ++pos;
    for (int i = 0; i < 8; ++i) {
        // D4 spans the last two groups: two bytes stand before the dash at position 24 and six
        // after it.
        if (i == 2)
            ++pos;
        if (!ReadHex(text, pos, 2, v))
            return false;
        g.D4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    }
    out = g;
    return true;
}

TGUID TGUID::FromString(const QString& text)
{
    TGUID g;
    // The message quotes at most 64 characters, however long the rejected text is.
    if (!TryParse(text, g))
        throw EOleSysError(QStringLiteral("Invalid class string: %1").arg(text.left(64)), CO_E_CLASSSTRING);
    return g;
}

QString TGUID::ToString() const
{
    // The fixed widths pad with zeros (D2 = 0x1A becomes "001A"), which keeps the text at the 38
    // characters TryParse demands.
    QString s = QStringLiteral("{%1-%2-%3-")
                    .arg(D1, 8, 16, QLatin1Char('0'))
                    .arg(D2, 4, 16, QLatin1Char('0'))
                    .arg(D3, 4, 16, QLatin1Char('0'));
    for (std::size_t i = 0; i < D4.size(); ++i) {
        if (i == 2)
            s += QLatin1Char('-');
        s += QStringLiteral("%1").arg(D4[i], 2, 16, QLatin1Char('0'));
    }
    s += QLatin1Char('}');
    return s.toUpper();
}

QString SysErrorMessage(HRESULT hr)
{
    switch (hr) {
    case S_OK: return QStringLiteral("The operation completed successfully");
    case E_NOTIMPL: return QStringLiteral("Not implemented");
    case E_NOINTERFACE: return QStringLiteral("No such interface supported");
    case E_POINTER: return QStringLiteral("Invalid pointer");
    case E_FAIL: return QStringLiteral("Unspecified error");
    case E_UNEXPECTED: return QStringLiteral("Catastrophic failure");
    case E_OUTOFMEMORY: return QStringLiteral("Not enough memory");
    case E_INVALIDARG: return QStringLiteral("The parameter is incorrect");
    case DISP_E_MEMBERNOTFOUND: return QStringLiteral("Member not found");
    case DISP_E_TYPEMISMATCH: return QStringLiteral("Type mismatch");
    case DISP_E_UNKNOWNNAME: return QStringLiteral("Unknown name");
    case DISP_E_EXCEPTION: return QStringLiteral("Exception occurred");
    case DISP_E_BADPARAMCOUNT: return QStringLiteral("Invalid number of parameters");
    case CLASS_E_NOAGGREGATION: return QStringLiteral("Class does not support aggregation");
    case CLASS_E_CLASSNOTAVAILABLE: return QStringLiteral("Class not available");
    case REGDB_E_CLASSNOTREG: return QStringLiteral("Class not registered");
    case SELFREG_E_CLASS: return QStringLiteral("Error registering the class");
    case CO_E_CLASSSTRING: return QStringLiteral("Invalid class string");
    case CO_E_DLLNOTFOUND: return QStringLiteral("The server library could not be found");
    case CO_E_ERRORINDLL: return QStringLiteral("The server library has a bad format");
    case RPC_E_DISCONNECTED: return QStringLiteral("The object invoked has disconnected from its clients");
    case RPC_E_INVALID_DATA: return QStringLiteral("The data received is invalid");
    // mid(2) drops the "0x", so S_FALSE, which has no text above, gives "OLE error 00000001".
    default: return QStringLiteral("OLE error %1").arg(HResultToString(hr).mid(2));
    }
}

QString HResultToString(HRESULT hr)
{
    // Failure codes are negative, and without the unsigned cast they would print with a minus
    // sign. Only the digits are upper-cased, not the prefix.
    return QStringLiteral("0x")
           + QString::number(static_cast<std::uint32_t>(hr), 16).rightJustified(8, u'0').toUpper();
}

EOleError::~EOleError() = default;

EOleSysError::EOleSysError(const QString& message, HRESULT errorCode)
    : EOleError(message.isEmpty() ? SysErrorMessage(errorCode) : message)
    , FErrorCode(errorCode)
{}

EOleSysError::~EOleSysError() = default;

EOleException::EOleException(const QString& message, HRESULT errorCode, QString source)
    : EOleSysError(message, errorCode)
    , FSource(std::move(source))
{}

EOleException::~EOleException() = default;

void SetErrorInfo(const QString& description, const QString& source)
{
    tErrorInfo.set = true;
    tErrorInfo.description = description;
    tErrorInfo.source = source;
}

bool TakeErrorInfo(QString& description, QString& source)
{
    if (!tErrorInfo.set)
        return false;
    description = std::move(tErrorInfo.description);
    source = std::move(tErrorInfo.source);
    // Clears the flag too, so a second take returns false until new information is set.
    tErrorInfo = ErrorInfo{};
    return true;
}

HRESULT HandleSafeCallException(std::exception_ptr error, const QString& source)
{
    try {
        // Rethrown to sort it by type. Derived types must be caught before their bases: with
        // Exception first, an EOleSysError would lose its code.
        std::rethrow_exception(error);
    } catch (const EOleSysError& e) {
        SetErrorInfo(e.Message(), source);
        // A success code inside an exception must not be returned as it is, or the caller would
        // take the failed call for a success.
        return FAILED(e.ErrorCode()) ? e.ErrorCode() : E_UNEXPECTED;
    } catch (const Exception& e) {
        // Goes on to E_UNEXPECTED below. ECallBudgetExceeded takes this path, so its message
        // crosses the boundary but its BudgetSeconds and Stopped values do not.
        SetErrorInfo(e.Message(), source);
    } catch (const std::bad_alloc&) {
        SetErrorInfo(SysErrorMessage(E_OUTOFMEMORY), source);
        return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        SetErrorInfo(QString::fromLocal8Bit(e.what()), source);
    } catch (...) {
        SetErrorInfo(QStringLiteral("Unknown exception"), source);
    }
    return E_UNEXPECTED;
}

void OleCheck(HRESULT hr)
{
    if (SUCCEEDED(hr))
        return;
    QString description;
    QString source;
    // A source left with an empty description is still used; only the text is replaced.
    if (!TakeErrorInfo(description, source) || description.isEmpty())
        description = SysErrorMessage(hr);
    throw EOleException(description, hr, source);
}

QVariant DispatchInvoke(IDispatch* disp, const QString& name, const QVariantList& args)
{
    if (!disp)
        throw EOleSysError(QString(), E_POINTER);
    std::int32_t dispId = 0;
    const HRESULT found = disp->GetIDsOfNames(name, dispId);
    if (found == DISP_E_UNKNOWNNAME) {
        QString description;
        QString source;
        // Empties the slot and keeps the source; the description gives way to a message that names
        // the method.
        TakeErrorInfo(description, source);
        throw EOleException(QStringLiteral("Method '%1' not supported by automation object").arg(name), found,
                            source);
    }
    OleCheck(found);
    QVariant result;
    OleCheck(disp->Invoke(dispId, args, result));
    return result;
}
