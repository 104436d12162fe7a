#pragma once

// The messages of the CAD library: its eighteen window messages as Qt event types registered once
// per process, the error reports of its tables, and the dialogs it shows through the object-list
// library's message hook.

#include <QEvent>
#include <QString>

#include <cstdint>

class QObject;

enum TZVMessage : std::uint8_t
{
    zvStep,
    zvAbortFang,
    zvZotaSave,
    zvNewDocument,
    zvAbortAll,
    zvLayerAkt,
    zvEnableFang,
    zvEbene,
    zvDrawButtonUp,
    zvCadViewPopup,
    zvDraw,
    zvConstructionsSelected,
    zvConstructionsSelected2,
    zvMouseMove,
    zvRefreshLinks,
    zvLinkedListIndexRequest,
    zvIsLinkedRequest,
    zvHelp,
};
constexpr int ZVMessageCount = zvHelp + 1;

// The registered event type of a message; all eighteen are registered in order on first use.
QEvent::Type ZVMessageType(TZVMessage Message);
// The message's name, e.g. "ZV_ABORTFANG".
QString ZVMessageName(TZVMessage Message);

// One of the window messages with its two parameters.
class TZVEvent : public QEvent
{
public:
    TZVEvent(TZVMessage Message, qintptr WParam, qintptr LParam);
    TZVMessage Message() const { return FMessage; }
    qintptr WParam() const { return FWParam; }
    qintptr LParam() const { return FLParam; }

private:
    TZVMessage FMessage;
    qintptr FWParam;
    qintptr FLParam;
};

// The record that goes with the codes 4 and 402.
struct Tocerrorarray
{
    std::int32_t id = 0;
    QString astring;
};

// A table's error report to the document's main handle.
class TCADErrorEvent : public QEvent
{
public:
    TCADErrorEvent(int Code, Tocerrorarray Record);
    static QEvent::Type EventType();
    int Code() const { return FCode; }
    const Tocerrorarray& Record() const { return FRecord; }

private:
    int FCode;
    Tocerrorarray FRecord;
};

namespace CADMessages {
// Sends (or posts) the report to Receiver; without a receiver the report is logged.
void ReportError(QObject* Receiver, int Code, const Tocerrorarray& Record = {}, bool Post = false);
void SendZV(QObject* Receiver, TZVMessage Message, qintptr WParam = 0, qintptr LParam = 0);

// A warning with an OK button.
void Warning(const QString& Text);
// A question with Yes and No; true for Yes.
bool ConfirmYesNo(const QString& Text);
} // namespace CADMessages
