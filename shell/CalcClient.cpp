#include "CalcClient.h"

#include "CallBudget.h"
#include "ComServer.h"
#include "WebConnection.h"

const TGUID CalcClient::CLASS_SolarCalc{
    0x55E6BC8F, 0x056F, 0x4629, {0x9E, 0x64, 0x93, 0xC7, 0x4E, 0xA1, 0x15, 0xFE}};

QByteArray CalcClient::Calculate(const QByteArray& Request, bool IsLocal, int Language, const QString& URL)
{
    const QString method = QStringLiteral("calcAllPosibilities");
    if (IsLocal) {
        const ComPtr<IDispatch> server = CreateComObject<IDispatch>(CLASS_SolarCalc);
        return DispatchInvoke(server.Get(), method, {Request, 1, Language}).toByteArray();
    }
    TWebConnection connection;
    connection.SetAgent(QStringLiteral("DataSnap"));
    connection.SetLoginPrompt(false);
    connection.SetURL(URL);
    // The server ends a call at its time budget and answers why; the client waits a little longer.
    connection.SetTimeouts(5, CallBudget::SettingSeconds() + 15);
    connection.SetServerGUID(CLASS_SolarCalc.ToString());
    connection.SetConnected(true);
    // Called on the connection itself, so that the planner learns how the call failed: on its way, or
    // refused by the gateway (a request too large for it), and tells it in its own words.
    return connection.Call(method, {Request, 0, Language}).toByteArray();
}
