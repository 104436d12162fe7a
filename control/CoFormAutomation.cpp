/*
 * Lets a container drive the form by name and dispatch id and hear its events. One table describes
 * the properties; Invoke checks the arguments against its entry, then reads or writes either the
 * window or the values kept in FWerte. In the other direction an event filter on the form turns Qt
 * events into Fire calls at the connected sink, and only for a key press does the sink's answer
 * change what the form receives. The form is held weakly, so it may disappear before this object.
 */
#include "CoFormAutomation.h"

#include "TalbrixSolarCoForm.h"
#include "TalbrixSolarX_TLB.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <functional>
#include <optional>

namespace {

enum TArt : std::uint8_t
{
    paBool,
    paInt,
    paString,
    paColour,
    paFont,
};

using TLesen = std::function<QVariant(TTalbrixSolarCoForm&)>;
using TSchreiben = std::function<void(TTalbrixSolarCoForm&, const QVariant&)>;

struct TEigenschaft
{
    const char* Name;
    std::int32_t Id;
    TArt Art;
    // Read and write the window; without them the value is kept apart, starting at Vorgabe.
    TLesen Lesen;
    // An entry with Lesen but no Schreiben is marked NurLesen; otherwise Invoke would put the
    // written value into FWerte, where no read would find it.
    TSchreiben Schreiben;
    bool NurLesen = false;
    QVariant Vorgabe = {};
};

QVariant VariantBool(bool Value)
{
    return QVariant::fromValue<std::int16_t>(Value ? -1 : 0);
}

// The OLE colour 0x00BBGGRR.
std::int32_t OleColour(const QColor& Colour)
{
    return Colour.red() | (Colour.green() << 8) | (Colour.blue() << 16);
}

// The inverse of OleColour: 0x000080FF gives red 255, green 128 and blue 0, because red sits in
// the lowest byte.
QColor VonOleColour(std::int32_t Value)
{
    return {Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF};
}

const std::vector<TEigenschaft>& Eigenschaften()
{
    using F = TTalbrixSolarCoForm;
    // Built on the first call and const from then on, so the pointers Suche returns into it stay
    // valid.
    static const std::vector<TEigenschaft> liste = {
        {"Visible", DISPID_Visible, paBool, [](F& f) { return VariantBool(f.isVisible()); },
         [](F& f, const QVariant& v) { f.setVisible(v.toBool()); }},
        {"AutoScroll", DISPID_AutoScroll, paBool, {}, {}, false, false},
        {"AutoSize", DISPID_AutoSize, paBool, {}, {}, false, false},
        {"AxBorderStyle", DISPID_AxBorderStyle, paInt, {}, {}, false, std::int32_t(afbNone)},
        {"Caption", DISPID_Caption, paString, [](F& f) { return QVariant(f.windowTitle()); },
         [](F& f, const QVariant& v) { f.setWindowTitle(v.toString()); }},
        {"Color", DISPID_Color, paColour,
         [](F& f) { return QVariant(OleColour(f.palette().color(QPalette::Window))); },
         [](F& f, const QVariant& v) {
             QPalette palette = f.palette();
             palette.setColor(QPalette::Window, VonOleColour(v.toInt()));
             f.setPalette(palette);
             // A docked form is a child widget, and Qt fills a child's background from its palette
             // only with this set.
             f.setAutoFillBackground(true);
         }},
        {"Font", DISPID_Font, paFont, [](F& f) { return QVariant(f.font()); },
         [](F& f, const QVariant& v) { f.setFont(v.value<QFont>()); }},
        {"KeyPreview", DISPID_KeyPreview, paBool, {}, {}, false, false},
        {"PixelsPerInch", DISPID_PixelsPerInch, paInt, {}, {}, false, 96},
        {"PrintScale", DISPID_PrintScale, paInt, {}, {}, false, std::int32_t(poProportional)},
        {"Scaled", DISPID_Scaled, paBool, {}, {}, false, false},
        {"Active", DISPID_Active, paBool, [](F& f) { return VariantBool(f.isActiveWindow()); }, {}, true},
        {"DropTarget", DISPID_DropTarget, paBool, [](F& f) { return VariantBool(f.acceptDrops()); },
         [](F& f, const QVariant& v) { f.setAcceptDrops(v.toBool()); }},
        {"HelpFile", DISPID_HelpFile, paString, {}, {}, false, QString()},
        {"PopupMode", DISPID_PopupMode, paInt, {}, {}, false, std::int32_t(pmNone)},
        {"ScreenSnap", DISPID_ScreenSnap, paBool, {}, {}, false, false},
        {"SnapBuffer", DISPID_SnapBuffer, paInt, {}, {}, false, 10},
        {"DockSite", DISPID_DockSite, paBool, {}, {}, false, false},
        {"DoubleBuffered", DISPID_DoubleBuffered, paBool, {}, {}, false, false},
        {"AlignDisabled", DISPID_AlignDisabled, paBool, [](F&) { return VariantBool(false); }, {}, true},
        {"MouseInClient",
         DISPID_MouseInClient,
         paBool,
         [](F& f) { return VariantBool(f.underMouse()); },
         {},
         true},
        {"VisibleDockClientCount",
         DISPID_VisibleDockClientCount,
         paInt,
         [](F&) { return QVariant(0); },
         {},
         true},
        {"ParentDoubleBuffered", DISPID_ParentDoubleBuffered, paBool, {}, {}, false, false},
        {"UseDockManager", DISPID_UseDockManager, paBool, {}, {}, false, false},
        {"Enabled", DISPID_Enabled, paBool, [](F& f) { return VariantBool(f.isEnabled()); },
         [](F& f, const QVariant& v) { f.setEnabled(v.toBool()); }},
        {"ExplicitLeft", DISPID_ExplicitLeft, paInt, [](F& f) { return QVariant(f.x()); }, {}, true},
        {"ExplicitTop", DISPID_ExplicitTop, paInt, [](F& f) { return QVariant(f.y()); }, {}, true},
        {"ExplicitWidth", DISPID_ExplicitWidth, paInt, [](F& f) { return QVariant(f.width()); }, {}, true},
        {"ExplicitHeight", DISPID_ExplicitHeight, paInt, [](F& f) { return QVariant(f.height()); }, {}, true},
        {"AlignWithMargins", DISPID_AlignWithMargins, paBool, {}, {}, false, false},
        {"ParentCustomHint", DISPID_ParentCustomHint, paBool, {}, {}, false, true},
        {"IsLocal", DISPID_IsLocal, paInt, [](F& f) { return QVariant(f.IsLocal()); },
         [](F& f, const QVariant& v) { f.SetIsLocal(v.toInt()); }},
    };
    return liste;
}

const TEigenschaft* Suche(std::int32_t Id)
{
    for (const TEigenschaft& e : Eigenschaften())
        if (e.Id == Id)
            return &e;
    return nullptr;
}

// The written value in the kind of the property; none when it cannot be one.
std::optional<QVariant> Umgewandelt(TArt Art, const QVariant& Wert)
{
    bool ok = false;
    switch (Art) {
    case paBool: {
        // Any number counts, so 2 becomes -1 and 0 stays 0; a text such as "true" is no number and
        // yields none, which Invoke answers with DISP_E_TYPEMISMATCH.
        const long long zahl = Wert.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return VariantBool(zahl != 0);
    }
    case paInt:
    case paColour: {
        const int zahl = Wert.toInt(&ok);
        return ok ? std::optional<QVariant>(zahl) : std::nullopt;
    }
    case paString:
        return Wert.canConvert<QString>() ? std::optional<QVariant>(Wert.toString()) : std::nullopt;
    case paFont:
        // Compared by exact type, since QVariant would also convert a text into a font.
        return Wert.metaType() == QMetaType::fromType<QFont>() ? std::optional<QVariant>(Wert) : std::nullopt;
    }
    return std::nullopt;
}

const QString Quelle = QStringLiteral("TalbrixSolarX.TalbrixSolarCoForm");

} // namespace

TCoFormAutomation::TCoFormAutomation(TTalbrixSolarCoForm& Form)
    : FForm(&Form)
{
    Form.installEventFilter(this);
    // As the form's own creation event: no container can listen yet, so it goes nowhere.
    Fire(DISPID_OnCreate);
}

TCoFormAutomation::~TCoFormAutomation()
{
    Fire(DISPID_OnDestroy);
    // Null when the container's window, which owns the form once docked, was destroyed first.
    if (FForm)
        FForm->removeEventFilter(this);
}

HRESULT TCoFormAutomation::DispId(const QString& Name, std::int32_t& Id)
{
    for (const TEigenschaft& e : Eigenschaften())
        if (Name.compare(QLatin1String(e.Name), Qt::CaseInsensitive) == 0) {
            Id = e.Id;
            return S_OK;
        }
    return DISP_E_UNKNOWNNAME;
}

HRESULT TCoFormAutomation::Invoke(std::int32_t Id, const QVariantList& Args, QVariant& Result)
{
    const TEigenschaft* e = Suche(Id);
    if (!e)
        return DISP_E_MEMBERNOTFOUND;
    if (Args.size() > 1 || (Args.size() == 1 && e->NurLesen))
        return DISP_E_BADPARAMCOUNT;
    std::optional<QVariant> wert;
    if (!Args.isEmpty()) {
        wert = Umgewandelt(e->Art, Args.front());
        if (!wert)
            return DISP_E_TYPEMISMATCH;
    }
    return SafeCall(Quelle, [&] {
        // Checked inside SafeCall because it throws, and for the values in FWerte too: once the
        // window is gone, no property can be read or written.
        if (!FForm)
            throw EOleSysError(QStringLiteral("The control's window is gone"), E_UNEXPECTED);
        TTalbrixSolarCoForm& form = *FForm;
        if (!wert) {
            // Without a getter the last written value counts, else the default: SnapBuffer reads
            // 10 until something is written.
            Result = e->Lesen ? e->Lesen(form) : FWerte.value(Id, e->Vorgabe);
            // Bool defaults are plain bool and become -1 or 0 here; a written value has that form
            // already and keeps it.
            if (e->Art == paBool && !e->Lesen)
                Result = VariantBool(Result.toBool());
            return;
        }
        if (e->Schreiben)
            e->Schreiben(form, *wert);
        else
            FWerte.insert(Id, *wert);
    });
}

void TCoFormAutomation::EventSinkChanged(IUnknown* Sink)
{
    // The old sink is let go before the new one is asked, so a sink that fails the query leaves
    // none connected and Fire returns false.
    FEvents.Reset();
    if (Sink && FAILED(Sink->QueryInterface(DIID_ITalbrixSolarCoFormEvents, FEvents.Put())))
        FEvents.Reset();
}

bool TCoFormAutomation::Fire(std::int32_t Id, const QVariantList& Args, QVariant* Result)
{
    if (!FEvents)
        return false;
    // The sink may disconnect itself while it handles the event.
    const ComPtr<IDispatch> sink = FEvents;
    QVariant ergebnis;
    // The sink's own HRESULT is not passed on: true from Fire means only that a sink was
    // connected. If the sink sets no result, the caller gets an invalid QVariant.
    sink->Invoke(Id, Args, ergebnis);
    if (Result)
        *Result = ergebnis;
    return true;
}

bool TCoFormAutomation::KeyPress(QEvent* Event)
{
    auto* key = static_cast<QKeyEvent*>(Event);
    // Keys without exactly one UTF-16 unit of text, such as the arrows, go straight to the form.
    // FInKeyPress lets the replacement sent below through, which passes this same filter and would
    // otherwise be offered to the sink again.
    if (FInKeyPress || key->text().size() != 1)
        return false;
    const auto zeichen = static_cast<std::int16_t>(key->text().at(0).unicode());
    QVariant ergebnis;
    if (!Fire(DISPID_OnKeyPress, {QVariant::fromValue(zeichen)}, &ergebnis) || !ergebnis.isValid())
        return false;
    bool ok = false;
    const int neu = ergebnis.toInt(&ok);
    // For a typed "a" (97), the answer 97 lets the original through, 65 drops it and sends "A",
    // and 0 drops it with nothing in its place.
    if (!ok || neu == zeichen)
        return false;
    // FForm is tested again because the sink may have destroyed the window while handling the
    // event.
    if (neu != 0 && FForm) {
        // The form gets the key the sink left instead.
        FInKeyPress = true;
        // The key code is 0, so the new character travels only in the text.
        QKeyEvent ersatz(QEvent::KeyPress, 0, key->modifiers(), QString(QChar(char16_t(neu))));
        QCoreApplication::sendEvent(FForm, &ersatz);
        FInKeyPress = false;
    }
    return true;
}

bool TCoFormAutomation::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FForm) {
        switch (Event->type()) {
        case QEvent::WindowActivate: Fire(DISPID_OnActivate); break;
        case QEvent::WindowDeactivate: Fire(DISPID_OnDeactivate); break;
        // Qt ends a double click with a second release, so the sink hears OnClick, OnDblClick,
        // OnClick.
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton)
                Fire(DISPID_OnClick);
            break;
        case QEvent::MouseButtonDblClick: Fire(DISPID_OnDblClick); break;
        case QEvent::Enter: Fire(DISPID_OnMouseEnter); break;
        case QEvent::Leave: Fire(DISPID_OnMouseLeave); break;
        case QEvent::Paint: Fire(DISPID_OnPaint); break;
        case QEvent::KeyPress:
            // True here keeps the key from the form; the other events are only reported and still
            // reach it, after the sink has heard of them.
            if (KeyPress(Event))
                return true;
            break;
        default: break;
        }
    }
    return QObject::eventFilter(Watched, Event);
}
