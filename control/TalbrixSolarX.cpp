// The planner control TalbrixSolarX: one class, TalbrixSolarCoForm, created by class id by its
// container (the host program), which writes IsLocal and docks the control into its window.
#include "CoFormAutomation.h"
#include "ComServer.h"
#include "ControlPages.h"
#include "OmnuDialog.h"
#include "TalbrixSolarCoForm.h"
#include "TalbrixSolarX_TLB.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {
TComServer& ControlServer();

const QString ProgIDTalbrixSolarCoForm = QStringLiteral("TalbrixSolarX.TalbrixSolarCoForm");

class TTalbrixSolarCoFormObject final : public TComObject<ITalbrixSolarCoForm>
{
public:
    TTalbrixSolarCoFormObject()
        : TComObject(&ControlServer())
        , FOwned(std::make_unique<TTalbrixSolarCoForm>(ControlPages::Catalogue()))
        , FForm(FOwned.get())
        , FAutomation(std::make_unique<TCoFormAutomation>(*FOwned))
    {
        // The planner's messages appear in its own dialog.
        OmnuDialog::InstallMessageHook();
    }
    ~TTalbrixSolarCoFormObject() override
    {
        // The sink hears of the end while the window still exists.
        FAutomation.reset();
    }

    HRESULT Get_IsLocal(std::int32_t& Value) override
    {
        return SafeCall(ProgIDTalbrixSolarCoForm, [&] { Value = Form().IsLocal(); });
    }
    HRESULT Set_IsLocal(std::int32_t Value) override
    {
        return SafeCall(ProgIDTalbrixSolarCoForm, [&] { Form().SetIsLocal(Value); });
    }
    HRESULT SetParentWindow(QWidget* Parent) override
    {
        return SafeCall(ProgIDTalbrixSolarCoForm, [&] {
            if (!Parent)
                throw EOleSysError(QStringLiteral("No parent window"), E_POINTER);
            auto* layout = Parent->layout();
            if (!layout) {
                layout = new QVBoxLayout(Parent); // owned by the parent window
                layout->setContentsMargins(0, 0, 0, 0);
            }
            TTalbrixSolarCoForm& form = Form();
            form.setParent(Parent);
            layout->addWidget(&form);
            form.show();
            // From here on the container's window owns the control.
            static_cast<void>(FOwned.release());
        });
    }

    HRESULT EventSinkChanged(IUnknown* Sink) override
    {
        return SafeCall(ProgIDTalbrixSolarCoForm, [&] { FAutomation->EventSinkChanged(Sink); });
    }

    HRESULT GetIDsOfNames(const QString& name, std::int32_t& dispId) override
    {
        return TCoFormAutomation::DispId(name, dispId);
    }

    // The properties of the form and IsLocal: no argument reads one, one writes it.
    HRESULT Invoke(std::int32_t dispId, const QVariantList& args, QVariant& result) override
    {
        return FAutomation->Invoke(dispId, args, result);
    }

protected:
    void* GetInterface(const TGUID& iid) override
    {
        if (iid == ITalbrixSolarCoForm::IID || iid == IDispatch::IID || iid == IUnknown::IID)
            return static_cast<ITalbrixSolarCoForm*>(this);
        return nullptr;
    }

private:
    TTalbrixSolarCoForm& Form() const
    {
        if (!FForm)
            throw EOleSysError(QStringLiteral("The control's window is gone"), E_UNEXPECTED);
        return *FForm;
    }

    std::unique_ptr<TTalbrixSolarCoForm> FOwned;
    QPointer<TTalbrixSolarCoForm> FForm;
    std::unique_ptr<TCoFormAutomation> FAutomation;
};

struct TControlModule
{
    TControlModule()
    {
        Server.AddFactory(std::make_unique<TComObjectFactory>(
            Server, CLASS_TalbrixSolarCoForm, QStringLiteral("TalbrixSolarCoForm"),
            QStringLiteral("TalbrixSolarCoForm Control"),
            [](TComServer&, const TGUID& iid, void** obj) {
                return CreateComInstance<TTalbrixSolarCoFormObject>(iid, obj);
            },
            ciMultiInstance, tmApartment));
    }
    TComServer Server{QStringLiteral("TalbrixSolarX"), LIBID_TalbrixSolarX};
};

TComServer& ControlServer()
{
    static TControlModule module;
    return module.Server;
}
} // namespace

TALBRIX_COM_SERVER_ENTRY_POINTS(ControlServer)
