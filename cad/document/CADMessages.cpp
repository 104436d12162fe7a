/*
 * Carries the library's notifications to Qt objects and its questions to the user. Window messages
 * and error reports become events with types registered at run time; window messages are sent
 * directly, while error reports can also be posted. Warnings and yes/no questions go through the
 * library's message function instead.
 */
#include "CADMessages.h"

#include "LibrarySettings.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QObject>

#include <array>
#include <memory>

namespace {
Q_LOGGING_CATEGORY(lcCad, "talbrix.cad")

constexpr std::array<const char*, ZVMessageCount> ZVNames{"ZV_STEP",
                                                          "ZV_ABORTFANG",
                                                          "ZV_ZOTASAVE",
                                                          "ZV_NEWDOCUMENT",
                                                          "ZV_ABORTALL",
                                                          "ZV_LAYERAKT",
                                                          "ZV_ENABLEFANG",
                                                          "ZV_EBENE",
                                                          "ZV_DRAWBUTTONUP",
                                                          "ZV_CADVIEWPOPUP",
                                                          "ZV_DRAW",
                                                          "ZV_CONSTRUCTIONSSELECTED",
                                                          "ZV_CONSTRUCTIONSSELECTED2",
                                                          "ZV_MOUSEMOVE",
                                                          "ZV_REFRESHLINKS",
                                                          "ZV_LINKEDLISTINDEXREQUEST",
                                                          "ZV_ISLINKEDREQUEST",
                                                          "ZV_Help"};

const std::array<QEvent::Type, ZVMessageCount>& ZVTypes()
{
    // The initialiser runs once, even with several threads calling. Types are registered in array
    // order, so the enum value is the index. The numbers are known only at run time, so receivers
    // must compare with ZVMessageType and cannot use them as case labels.
    static const std::array<QEvent::Type, ZVMessageCount> types = [] {
        std::array<QEvent::Type, ZVMessageCount> registered{};
        for (auto& type : registered)
            type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }();
    return types;
}
} // namespace

QEvent::Type ZVMessageType(TZVMessage Message)
{
    // The index is not checked; Message must be one of the enumerators.
    return ZVTypes()[Message];
}

QString ZVMessageName(TZVMessage Message)
{
    // ZVNames must keep the order of TZVMessage. A surplus name fails to compile, but a missing
    // one would leave a null entry at the end.
    return QString::fromLatin1(ZVNames[Message]);
}

TZVEvent::TZVEvent(TZVMessage Message, qintptr WParam, qintptr LParam)
    : QEvent(ZVMessageType(Message))
    , FMessage(Message)
    , FWParam(WParam)
    , FLParam(LParam)
{}

TCADErrorEvent::TCADErrorEvent(int Code, Tocerrorarray Record)
    : QEvent(EventType())
    , FCode(Code)
    , FRecord(std::move(Record))
{}

QEvent::Type TCADErrorEvent::EventType()
{
    // Registered separately from the window messages, on first use, so an error report never
    // shares a type with one of them.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

namespace CADMessages {
void ReportError(QObject* Receiver, int Code, const Tocerrorarray& Record, bool Post)
{
    // Tested before Post, so a report without a receiver is logged in either mode.
    if (!Receiver) {
        qCWarning(lcCad, "CAD error %d (%d, %s)", Code, Record.id, qUtf8Printable(Record.astring));
        return;
    }
    if (Post) {
        // The event loop takes the posted event over.
        QCoreApplication::postEvent(Receiver, std::make_unique<TCADErrorEvent>(Code, Record).release());
        return;
    }
    // A sent event is handled before sendEvent returns, so it can live on the stack. Qt requires
    // the receiver to belong to the calling thread here; a posted event has no such limit and is
    // delivered later by the receiver's event loop.
    TCADErrorEvent event(Code, Record);
    QCoreApplication::sendEvent(Receiver, &event);
}

void SendZV(QObject* Receiver, TZVMessage Message, qintptr WParam, qintptr LParam)
{
    // Unlike an error report, a window message without a receiver is dropped silently.
    if (!Receiver)
        return;
    TZVEvent event(Message, WParam, LParam);
    QCoreApplication::sendEvent(Receiver, &event);
}

void Warning(const QString& Text)
{
    UniObject::ShowLibraryMessage(Text, mtWarning, {mbOK}, 0);
}

bool ConfirmYesNo(const QString& Text)
{
    // Any result other than Yes counts as a refusal, so callers can put the risky action behind
    // true.
    return UniObject::ShowLibraryMessage(Text, mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
}
} // namespace CADMessages
