/*
 * Keeps one selected configuration and the page's marker flags, and turns each user action into a
 * changed switch, a matching button state and a call on the view. Init stores the inputs and ends
 * in NotifyChange, which selects the configuration, has the drawing rebuilt and then sends the
 * switches to it. The later actions start from the state this leaves behind. Element switches are
 * read from and written to the configuration itself, while marker flags live in the presenter, so
 * a change of configuration keeps them. Without a configuration the element switches do nothing,
 * but marker, zoom and rotate actions still reach the view.
 */
#include "KonstruktionsAnsichtPresenter.h"

#include "LangList.h"
#include "LangResOrGerman.h"
#include "SysUtils.h"
#include "UniversalObject.h"

#include <cmath>

TKonstruktionsAnsichtPresenter::TKonstruktionsAnsichtPresenter(TKonstruktionsAnsichtPort& View)
    : FView(View)
{}

// LastParameter is kept as a plain pointer and read again at each NotifyChange, so it must stay
// valid until the next Init. It may be null, in which case the zone button is hidden.
void TKonstruktionsAnsichtPresenter::Init(const TKonfigurationen& Konfigurationen,
                                          const TUniversalObject* LastParameter)
{
    FKonfigurationen = Konfigurationen;
    FLastParameter = LastParameter;
    // The flags are cleared before NotifyChange because that call sends them to the view;
    // afterwards the old markers would still be shown.
    FHakenMarkierung = false;
    FXStoneMarkierung = false;
    FHalterMarkierung = false;
    FRutschsicherungMarkierung = false;
    FVerbinderMarkierung = false;
    NotifyChange();
}

// Only vsInvalid selects the negative wording; any other state takes the positive one. The German
// literal steps in when there is no text list or when its entry is empty.
QString TKonstruktionsAnsichtPresenter::Urteil(const TLangList* Texts) const
{
    if (!FKonfiguration)
        return {};
    const bool falsch = NichtNachgewiesen();
    const QString text = Texts ? Texts->getRes(falsch ? 100259 : 100260) : QString();
    if (!text.isEmpty())
        return text;
    return falsch ? QStringLiteral("System nicht nachgewiesen")
                  : QStringLiteral("System erfolgreich nachgewiesen");
}

QString TKonstruktionsAnsichtPresenter::Hinweis(const TLangList* Texts) const
{
    if (FKonfiguration)
        return {};
    // An unset list and an empty one both count as not calculated. Reaching the second text
    // therefore means that configurations exist but none was selected at the last NotifyChange.
    if (!FKonfigurationen || FKonfigurationen.Count() == 0)
        return LangResOrGerman(Texts, 100641,
                               "Noch nicht berechnet: hier erscheint die Konstruktion der Konfiguration, "
                               "die nach der Berechnung („=“) auf der Seite „Ergebnis“ gewählt ist.");
    return LangResOrGerman(Texts, 100642,
                           "Keine Konfiguration gewählt: hier erscheint die Konstruktion der Konfiguration, "
                           "die auf der Seite „Ergebnis“ gewählt ist.");
}

void TKonstruktionsAnsichtPresenter::NotifyChange()
{
    // Cleared first, so that a list without a selected entry leaves no configuration instead of
    // the previous one. The loop tests the list before asking for its count, and with several
    // selected entries the lowest index wins.
    FKonfiguration = TPlanungsParameterList();
    for (int i = 0; FKonfigurationen && i < FKonfigurationen.Count(); ++i)
        if (FKonfigurationen.getItem(i).GetSelected()) {
            FKonfiguration = FKonfigurationen.getItem(i);
            break;
        }
    if (OnTabVisible)
        OnTabVisible(false);
    if (!FKonfiguration) {
        // The view drops its drawing too, so the print preview shows nothing stale.
        FView.UpdateGrafik(-1);
        return;
    }
    const TPlanungsParameterList& k = FKonfiguration;
    // Modules are switched off in the configuration before the rebuild, so every change of
    // selection starts without them, whatever the user had set there earlier.
    k.SetShowModule(false);
    if (OnIsBusy)
        OnIsBusy();
    // The rebuild comes before the Show calls below, which apply the configuration's switches to
    // the new drawing. The optional busy and ready callbacks enclose just this step.
    FView.UpdateGrafik(-1);
    if (OnIsReady)
        OnIsReady();
    FKnoepfe.Module = k.GetShowModule();
    FView.ShowModule(FKnoepfe.Module);
    FKnoepfe.Rails = k.GetShowRails();
    FView.ShowRails(FKnoepfe.Rails);
    FKnoepfe.XRails = k.GetShowXRails();
    FView.ShowXRails(FKnoepfe.XRails);
    FKnoepfe.XStones = k.GetShowXStones();
    FView.ShowXStones(FKnoepfe.XStones);
    FKnoepfe.Verbinder = k.GetShowVerbinder();
    FView.ShowVerbinder(FKnoepfe.Verbinder);
    const TSchienen kreuz = k.GetKreuzSchienen();
    // The button needs at least two cross rails: with a count of 1 it stays hidden, with 2 it
    // appears.
    FKnoepfe.XRailsSichtbar = kreuz && kreuz.Count() > 1;
    FKnoepfe.Brackets = k.GetShowBrackets();
    FView.ShowHaken(FKnoepfe.Brackets);
    FKnoepfe.Clamps = k.GetShowClamps();
    FView.ShowHalter(FKnoepfe.Clamps);
    FKnoepfe.Bereiche = k.GetShowDachBereiche();
    FView.ShowDachbereiche(FKnoepfe.Bereiche);
    // The marker flags are sent again unchanged, so a marker that was on for the previous
    // configuration is on for this one too. Both kinds of labels, by contrast, start hidden after
    // each rebuild.
    FView.ShowHakenMarkierung(FHakenMarkierung);
    FView.ShowXStoneMarkierung(FXStoneMarkierung);
    FView.ShowHalterMarkierung(FHalterMarkierung);
    FView.ShowRutschsicherungMarkierung(FRutschsicherungMarkierung);
    FView.ShowVerbinderMarkierung(FVerbinderMarkierung);
    FView.ShowBeschriftungen(false);
    FView.ShowBeschriftungenKreuzschienen(false);
    const TUniversalList* kinder = FLastParameter ? FLastParameter->ChildList() : nullptr;
    FKnoepfe.BereicheSichtbar = kinder && kinder->Count() > 0;
}

namespace {
// Inverts a switch of the configuration and returns its new value.
bool Umschalten(const TPlanungsParameterList& k, bool (TPlanungsParameterList::*Get)() const,
                void (TPlanungsParameterList::*Set)(bool) const)
{
    const bool wert = !(k.*Get)();
    (k.*Set)(wert);
    return wert;
}
} // namespace

// Umschalten flips the configuration's switch, the result is stored as the button state, and the
// same value goes to the view, so all three agree. The five simple switches below follow this
// pattern.
void TKonstruktionsAnsichtPresenter::ShowRails()
{
    if (FKonfiguration)
        FView.ShowRails(FKnoepfe.Rails = Umschalten(FKonfiguration, &TPlanungsParameterList::GetShowRails,
                                                    &TPlanungsParameterList::SetShowRails));
}

void TKonstruktionsAnsichtPresenter::ShowXRails()
{
    if (FKonfiguration)
        FView.ShowXRails(FKnoepfe.XRails = Umschalten(FKonfiguration, &TPlanungsParameterList::GetShowXRails,
                                                      &TPlanungsParameterList::SetShowXRails));
}

void TKonstruktionsAnsichtPresenter::ShowXStones()
{
    if (FKonfiguration)
        FView.ShowXStones(FKnoepfe.XStones =
                              Umschalten(FKonfiguration, &TPlanungsParameterList::GetShowXStones,
                                         &TPlanungsParameterList::SetShowXStones));
}

void TKonstruktionsAnsichtPresenter::ShowVerbinder()
{
    if (FKonfiguration)
        FView.ShowVerbinder(FKnoepfe.Verbinder =
                                Umschalten(FKonfiguration, &TPlanungsParameterList::GetShowVerbinder,
                                           &TPlanungsParameterList::SetShowVerbinder));
}

void TKonstruktionsAnsichtPresenter::ShowBrackets()
{
    if (FKonfiguration)
        FView.ShowHaken(FKnoepfe.Brackets =
                            Umschalten(FKonfiguration, &TPlanungsParameterList::GetShowBrackets,
                                       &TPlanungsParameterList::SetShowBrackets));
}

void TKonstruktionsAnsichtPresenter::ShowClamps()
{
    if (FKonfiguration)
        FView.ShowHalter(FKnoepfe.Clamps = Umschalten(FKonfiguration, &TPlanungsParameterList::GetShowClamps,
                                                      &TPlanungsParameterList::SetShowClamps));
}

// Switching zones on forces modules off, but switching them off does not bring modules back, so
// both may be off. Example: with modules on and zones off, the first call gives zones on and
// modules off, the second leaves both off.
void TKonstruktionsAnsichtPresenter::ShowBereiche()
{
    if (!FKonfiguration)
        return;
    const TPlanungsParameterList& k = FKonfiguration;
    // Zones and modules exclude each other.
    if (k.GetShowDachBereiche()) {
        k.SetShowDachBereiche(false);
    } else {
        k.SetShowDachBereiche(true);
        k.SetShowModule(false);
    }
    // Both states are read back and both groups sent, since one press can change the two switches
    // together.
    FKnoepfe.Bereiche = k.GetShowDachBereiche();
    FKnoepfe.Module = k.GetShowModule();
    FView.ShowDachbereiche(FKnoepfe.Bereiche);
    FView.ShowModule(FKnoepfe.Module);
}

// The mirror image of ShowBereiche: switching modules on forces zones off, and switching them off
// leaves the zones as they are.
void TKonstruktionsAnsichtPresenter::ShowModule()
{
    if (!FKonfiguration)
        return;
    const TPlanungsParameterList& k = FKonfiguration;
    if (k.GetShowModule()) {
        k.SetShowModule(false);
    } else {
        k.SetShowModule(true);
        k.SetShowDachBereiche(false);
    }
    FKnoepfe.Bereiche = k.GetShowDachBereiche();
    FKnoepfe.Module = k.GetShowModule();
    FView.ShowDachbereiche(FKnoepfe.Bereiche);
    FView.ShowModule(FKnoepfe.Module);
}

// Button state and view are updated even without a configuration; only the stored switch needs
// one.
void TKonstruktionsAnsichtPresenter::ModuleAus()
{
    if (FKonfiguration)
        FKonfiguration.SetShowModule(false);
    FKnoepfe.Module = false;
    FView.ShowModule(false);
}

// Flag refers to one of the presenter's own marker fields, so the flipped value lasts until the
// next action. Show must be the port method that belongs to the same marker.
void TKonstruktionsAnsichtPresenter::Markierung(bool& Flag, void (TKonstruktionsAnsichtPort::*Show)(bool))
{
    Flag = !Flag;
    (FView.*Show)(Flag);
}

// The competing markers are set to false rather than toggled, so only the own marker alternates: a
// second call switches it off again while modules stay off. FVerbinderMarkierung is not touched
// here or in the next three actions, so it can be on beside the marker chosen.
void TKonstruktionsAnsichtPresenter::MarkAllBefestiger()
{
    ModuleAus();
    FView.ShowHalterMarkierung(FHalterMarkierung = false);
    FView.ShowXStoneMarkierung(FXStoneMarkierung = false);
    FView.ShowRutschsicherungMarkierung(FRutschsicherungMarkierung = false);
    Markierung(FHakenMarkierung, &TKonstruktionsAnsichtPort::ShowHakenMarkierung);
}

void TKonstruktionsAnsichtPresenter::MarkAllHalter()
{
    ModuleAus();
    FView.ShowHakenMarkierung(FHakenMarkierung = false);
    FView.ShowXStoneMarkierung(FXStoneMarkierung = false);
    FView.ShowRutschsicherungMarkierung(FRutschsicherungMarkierung = false);
    Markierung(FHalterMarkierung, &TKonstruktionsAnsichtPort::ShowHalterMarkierung);
}

void TKonstruktionsAnsichtPresenter::MarkAllRutschsicherung()
{
    ModuleAus();
    FView.ShowHakenMarkierung(FHakenMarkierung = false);
    FView.ShowXStoneMarkierung(FXStoneMarkierung = false);
    FView.ShowHalterMarkierung(FHalterMarkierung = false);
    Markierung(FRutschsicherungMarkierung, &TKonstruktionsAnsichtPort::ShowRutschsicherungMarkierung);
}

void TKonstruktionsAnsichtPresenter::MarkAllXStones()
{
    ModuleAus();
    FView.ShowHalterMarkierung(FHalterMarkierung = false);
    FView.ShowHakenMarkierung(FHakenMarkierung = false);
    FView.ShowRutschsicherungMarkierung(FRutschsicherungMarkierung = false);
    Markierung(FXStoneMarkierung, &TKonstruktionsAnsichtPort::ShowXStoneMarkierung);
}

// Clears all four other markers, unlike the actions above, which leave this one alone.
void TKonstruktionsAnsichtPresenter::MarkAllVerbinder()
{
    ModuleAus();
    FView.ShowHalterMarkierung(FHalterMarkierung = false);
    FView.ShowHakenMarkierung(FHakenMarkierung = false);
    FView.ShowRutschsicherungMarkierung(FRutschsicherungMarkierung = false);
    FView.ShowXStoneMarkierung(FXStoneMarkierung = false);
    Markierung(FVerbinderMarkierung, &TKonstruktionsAnsichtPort::ShowVerbinderMarkierung);
}

// The group name must match the one used in the drawing. The marker flag is neither read nor
// changed.
void TKonstruktionsAnsichtPresenter::ZoomBefestiger()
{
    ModuleAus();
    FView.ZoomFirstGroupElement(QStringLiteral("HakenMarkierungen"));
}

void TKonstruktionsAnsichtPresenter::ZoomHalter()
{
    ModuleAus();
    FView.ZoomFirstGroupElement(QStringLiteral("HalterMarkierungen"));
}

void TKonstruktionsAnsichtPresenter::ZoomXStone()
{
    ModuleAus();
    FView.ZoomFirstGroupElement(QStringLiteral("XStoneMarkierungen"));
}

// The two directions are tested independently; with both held, one step up and one step down
// cancel out.
void TKonstruktionsAnsichtPresenter::RotateTick(bool Hoch, bool Runter)
{
    if (Hoch)
        FView.RotateXUp();
    if (Runter)
        FView.RotateXDown();
}

QString TKonstruktionsAnsichtPresenter::KoordsText(const THausParameterList& Haus, double CurrentX,
                                                   double CurrentY)
{
    // CurrentX counts from the middle of the building, so half the length and the verge overhang
    // move the origin to the left verge. With a length of 10000, an overhang of 500 and CurrentX
    // of -2000 this gives (5000 - 2000 + 500) / 1000 = 3.5; at -5500 it gives 0.
    const double x = (Haus.GetGebaeudelaenge() / 2 + CurrentX + Haus.GetUeberhangOrt()) / 1000;
    // The sign is dropped, so -3200 and 3200 both read as 3.2 m.
    const double y = std::abs(CurrentY) / 1000;
    return QStringLiteral("X: ") + SysUtils::FloatToStrF(x, 4, 2) + QStringLiteral(" / Y: ")
           + SysUtils::FloatToStrF(y, 4, 2);
}
