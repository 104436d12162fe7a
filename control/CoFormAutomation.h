#pragma once

// The automation face of the control's form: its properties by name and dispatch id, read and
// written late-bound, and the forwarders that hand the form's events to the sink the container
// connected.

#include "Com.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>

class TTalbrixSolarCoForm;

class TCoFormAutomation : public QObject
{
public:
    explicit TCoFormAutomation(TTalbrixSolarCoForm& Form);
    // Tells the sink that the control goes (OnDestroy).
    ~TCoFormAutomation() override;
    TCoFormAutomation(const TCoFormAutomation&) = delete;
    TCoFormAutomation& operator=(const TCoFormAutomation&) = delete;

    // The dispatch id of a property; names compare case-insensitively.
    static HRESULT DispId(const QString& Name, std::int32_t& Id);
    // No argument reads the property, one writes it.
    HRESULT Invoke(std::int32_t Id, const QVariantList& Args, QVariant& Result);
    // Keeps the sink's events interface; none (also for a sink without one) disconnects.
    void EventSinkChanged(IUnknown* Sink);
    bool HasSink() const { return static_cast<bool>(FEvents); }
    // Fires an event at the sink; false when none listens. Result receives what the sink returns.
    bool Fire(std::int32_t Id, const QVariantList& Args = {}, QVariant* Result = nullptr);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The key the sink leaves for a typed character; true when the original key is to be dropped.
    bool KeyPress(QEvent* Event);

    QPointer<TTalbrixSolarCoForm> FForm;
    ComPtr<IDispatch> FEvents;
    // The values of the properties that the window has no counterpart for.
    QHash<std::int32_t, QVariant> FWerte;
    bool FInKeyPress = false;
};
