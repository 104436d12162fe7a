// The control's automation face driven as a container drives it: created by class id through the
// class registry, its form's properties read and written late-bound, its events heard by a sink.
#include "ComServer.h"
#include "TalbrixSolarX_TLB.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The container's sink: records every event; a key press is answered with Taste.
class TSink final : public TComObject<IDispatch>
{
public:
    HRESULT GetIDsOfNames(const QString&, std::int32_t&) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(std::int32_t dispId, const QVariantList& args, QVariant& result) override
    {
        Ereignisse.push_back(dispId);
        if (dispId == DISPID_OnKeyPress && Taste)
            result = QVariant::fromValue<std::int16_t>(Taste(args.value(0).toInt()));
        return S_OK;
    }
    std::vector<std::int32_t> Ereignisse;
    std::function<std::int16_t(int)> Taste;
    // A plain dispatch object that does not answer the event interface.
    bool OhneEreignisse = false;

protected:
    void* GetInterface(const TGUID& iid) override
    {
        if ((iid == DIID_ITalbrixSolarCoFormEvents && !OhneEreignisse) || iid == IDispatch::IID
            || iid == IUnknown::IID)
            return static_cast<IDispatch*>(this);
        return nullptr;
    }
};

// Records the typed text that reaches the form.
class TTasten : public QObject
{
public:
    QStringList Texte;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress)
            Texte << static_cast<QKeyEvent*>(Event)->text();
        return false;
    }
};

class ControlAutomationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(ComRegistry::RegisterServerFile(QStringLiteral(TALBRIX_CONTROL_LIB), true), S_OK);
        control = CreateComObject<ITalbrixSolarCoForm>(CLASS_TalbrixSolarCoForm);
        ASSERT_TRUE(control);
    }
    // No event loop runs long here: the control presses Start by itself after 2000 ms.
    HRESULT Lies(const char* Name, QVariant& Wert)
    {
        std::int32_t id = 0;
        const HRESULT hr = control->GetIDsOfNames(QString::fromLatin1(Name), id);
        return FAILED(hr) ? hr : control->Invoke(id, {}, Wert);
    }
    HRESULT Schreibe(const char* Name, const QVariant& Wert)
    {
        std::int32_t id = 0;
        const HRESULT hr = control->GetIDsOfNames(QString::fromLatin1(Name), id);
        QVariant nichts;
        return FAILED(hr) ? hr : control->Invoke(id, {Wert}, nichts);
    }

    ComPtr<ITalbrixSolarCoForm> control;
};

struct TFall
{
    const char* Name;
    QVariant Geschrieben;
    QVariant Gelesen;
};

TEST_F(ControlAutomationTest, TheFormsPropertiesAreReadAndWrittenByName)
{
    const TFall faelle[] = {
        {"Caption", QStringLiteral("Testhaus"), QStringLiteral("Testhaus")},
        {"color", 0x00336699, 0x00336699},
        {"Enabled", false, QVariant::fromValue<std::int16_t>(0)},
        {"AutoScroll", 1, QVariant::fromValue<std::int16_t>(-1)},
        {"KeyPreview", 7, QVariant::fromValue<std::int16_t>(-1)},
        {"SnapBuffer", 25, 25},
        {"HelpFile", QStringLiteral("hilfe.chm"), QStringLiteral("hilfe.chm")},
        {"AxBorderStyle", std::int32_t(afbSunken), std::int32_t(afbSunken)},
        {"PopupMode", std::int32_t(pmExplicit), std::int32_t(pmExplicit)},
        {"IsLocal", 1, 1},
    };
    for (const TFall& f : faelle) {
        ASSERT_EQ(Schreibe(f.Name, f.Geschrieben), S_OK) << f.Name;
        QVariant gelesen;
        ASSERT_EQ(Lies(f.Name, gelesen), S_OK) << f.Name;
        EXPECT_EQ(gelesen, f.Gelesen) << f.Name;
    }
    std::int32_t lokal = 0;
    EXPECT_EQ(control->Get_IsLocal(lokal), S_OK);
    EXPECT_EQ(lokal, 1);

    // The form as it was made: 340 pixels square, the caption of the planner before it was set.
    QVariant breite;
    ASSERT_EQ(Lies("ExplicitWidth", breite), S_OK);
    EXPECT_EQ(breite.toInt(), 340);
    QVariant standard;
    ASSERT_EQ(Lies("ParentCustomHint", standard), S_OK);
    EXPECT_EQ(standard, QVariant::fromValue<std::int16_t>(-1));

    const QFont schrift(QStringLiteral("DejaVu Sans"), 11);
    ASSERT_EQ(Schreibe("Font", schrift), S_OK);
    QVariant font;
    ASSERT_EQ(Lies("Font", font), S_OK);
    EXPECT_EQ(font.value<QFont>().pointSize(), 11);

    // What a container gets wrong is refused, not stored.
    EXPECT_EQ(Schreibe("Active", true), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Schreibe("SnapBuffer", QStringLiteral("viele")), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Schreibe("Font", 12), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Schreibe("Unbekannt", 1), DISP_E_UNKNOWNNAME);
    QVariant nichts;
    EXPECT_EQ(control->Invoke(4711, {}, nichts), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(control->Invoke(DISPID_Caption, {1, 2}, nichts), DISP_E_BADPARAMCOUNT);
}

TEST_F(ControlAutomationTest, TheFormsEventsReachTheSinkAndTheSinkCanChangeAKey)
{
    QWidget fenster;
    ASSERT_EQ(control->SetParentWindow(&fenster), S_OK);
    auto* form = fenster.findChild<QWidget*>(QStringLiteral("TalbrixSolarCoForm"));
    ASSERT_NE(form, nullptr);

    // Nothing listens yet: events are dropped.
    ComPtr<IDispatch> s;
    ASSERT_EQ(CreateComInstance<TSink>(IDispatch::IID, s.Put()), S_OK);
    auto* sink = static_cast<TSink*>(s.Get());
    {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(form, &enter);
    }
    EXPECT_TRUE(sink->Ereignisse.empty());
    ASSERT_EQ(control->EventSinkChanged(s.Get()), S_OK);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(form, &enter);
    QMouseEvent klick(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form, &klick);
    QMouseEvent doppel(QEvent::MouseButtonDblClick, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form, &doppel);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(form, &leave);
    EXPECT_EQ(sink->Ereignisse, (std::vector<std::int32_t>{DISPID_OnMouseEnter, DISPID_OnClick,
                                                           DISPID_OnDblClick, DISPID_OnMouseLeave}));

    // The sink turns a into b and drops x; the form gets what the sink left.
    TTasten tasten;
    form->installEventFilter(&tasten);
    sink->Taste = [](int Zeichen) -> std::int16_t {
        return Zeichen == 'a' ? 'b' : Zeichen == 'x' ? 0 : Zeichen;
    };
    for (const char* text : {"a", "x", "c"}) {
        QKeyEvent taste(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(form, &taste);
    }
    form->removeEventFilter(&tasten);
    // The recorder sits before the forwarder: it sees each typed key, and the replacement.
    EXPECT_EQ(tasten.Texte, (QStringList{"a", "b", "x", "c"}));
    EXPECT_EQ(std::count(sink->Ereignisse.begin(), sink->Ereignisse.end(), DISPID_OnKeyPress), 3);

    // Disconnected: nothing more arrives.
    ASSERT_EQ(control->EventSinkChanged(nullptr), S_OK);
    const std::size_t gehoert = sink->Ereignisse.size();
    QCoreApplication::sendEvent(form, &enter);
    EXPECT_EQ(sink->Ereignisse.size(), gehoert);

    // Connected again, the sink hears the control go.
    ASSERT_EQ(control->EventSinkChanged(s.Get()), S_OK);
    sink->Ereignisse.clear();
    control.Reset();
    EXPECT_EQ(sink->Ereignisse, std::vector<std::int32_t>{DISPID_OnDestroy});
}

TEST_F(ControlAutomationTest, ASinkWithoutTheEventInterfaceIsNotConnected)
{
    ComPtr<IDispatch> s;
    ASSERT_EQ(CreateComInstance<TSink>(IDispatch::IID, s.Put()), S_OK);
    auto* sink = static_cast<TSink*>(s.Get());
    sink->OhneEreignisse = true;
    ASSERT_EQ(control->EventSinkChanged(s.Get()), S_OK);
    control.Reset();
    EXPECT_TRUE(sink->Ereignisse.empty());
}

} // namespace
