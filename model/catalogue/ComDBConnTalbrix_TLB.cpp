/*
 * Creates the article database server as an in-process COM object and turns a failed creation into
 * an EOleSysError carrying the HRESULT. CreateRemote only decides whether a machine name means
 * this host, and then goes through Create.
 */
#include "ComDBConnTalbrix_TLB.h"

#include <QSysInfo>

namespace CoDBConnTalbrix {
ComPtr<IDBConnTalbrix> Create()
{
    ComPtr<IDBConnTalbrix> server;
    const HRESULT hr = CoCreateInstance(CLASS_DBConnTalbrix, nullptr, IDBConnTalbrix::IID, server.Put());
    if (FAILED(hr)) {
        // The creation's own error information is replaced by the message of its code.
        QString description;
        QString source;
        TakeErrorInfo(description, source);
        throw EOleSysError(
            SysErrorMessage(hr) + QStringLiteral(", ClassID: ") + CLASS_DBConnTalbrix.ToString(), hr);
    }
    return server;
}

ComPtr<IDBConnTalbrix> CreateRemote(const QString& MachineName)
{
    const QString name = MachineName.trimmed();
    // Trimming and ignoring case make " LocalHost " count as this machine.
    if (name.isEmpty() || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || name.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0)
        return Create();
    throw EOleSysError(
        QStringLiteral("Der Server kann auf dem Rechner >%1< nicht erzeugt werden.").arg(MachineName),
        E_NOTIMPL);
}
} // namespace CoDBConnTalbrix
