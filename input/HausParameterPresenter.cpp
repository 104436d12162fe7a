/*
 * Turns entries on the page into changes of the house record and turns the record back into
 * FState, which the page displays. Most setters compare the entry with the record, take a snapshot
 * with Merke, write, and let Behalte check the building and ask for consent; on refusal ZurueckAuf
 * undoes the write. An accepted change ends in NotifyChange, which refreshes FState and raises the
 * redraw and parameter events. FUpdateLevel silences both questions and notifications while
 * several writes belong together, and FBestaetigt carries a consent already given into the steps
 * that follow from it.
 */
#include "HausParameterPresenter.h"
#include "InputMessages.h"
#include "LangResOrGerman.h"
#include "Registry.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
bool IsWalmdach(TDachtyp Typ)
{
    return Typ == dtWalmdach_Laengsseite || Typ == dtWalmdach_Giebelseite;
}

// Half away from zero, as the purlin count is rounded.
std::int32_t RundeWeg(double Value)
{
    return static_cast<std::int32_t>(std::round(Value));
}

// Dividing degrees by this gives the radians std::cos expects: 60 / 57.2958 is about 1.0472.
constexpr double GradJeRad = 180.0 / M_PI;
} // namespace

// The Texts pointer is kept as given and used for every later message and suffix, so it must stay
// valid as long as the presenter is in use.
THausParameterPresenter::THausParameterPresenter(THausParameterList Haus, TStockSchraubenList Stockschrauben,
                                                 TKonfigurationen Konfigurationen, const TLangList* Texts,
                                                 bool SchraubenRandAbstandBeruecksichtigen)
    : FHaus(Haus)
    , FStockschrauben(Stockschrauben)
    , FKonfigurationen(Konfigurationen)
    , FTexts(Texts)
    , FSchraubenRand(SchraubenRandAbstandBeruecksichtigen)
{
    FState.WalmGiebelEnabled = IsSupervisor();
}

// True only if the user's key opens and its Supervisor value is 1. Existence is tested first, so a
// missing value gives false without being read.
bool THausParameterPresenter::IsSupervisor()
{
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(QStringLiteral("Software\\Brenvik Bemessung"), true))
        return false;
    return reg.ValueExists(QStringLiteral("Supervisor"))
           && reg.ReadInteger(QStringLiteral("Supervisor")) == 1;
}

double THausParameterPresenter::ToMM(double Meter)
{
    // An entry of the edit's two decimals is a whole number of hundredths of a millimetre: snap the
    // product's rounding noise (1.005 m is 1005 mm, not 1004.9999999999999), but keep a derived
    // value written back by the page as it is.
    const double mm = Meter * 1000.0;
    const double snapped = std::round(mm * 100.0) / 100.0;
    // The tolerance is relative above 1 mm and absolute below. 1.005 m differs from 1005 by about
    // 1e-13 and snaps; a derived 7.123456 m gives 7123.456, which is 0.004 away from 7123.46 and
    // therefore stays unrounded.
    return std::fabs(mm - snapped) <= 1e-9 * std::max(1.0, std::fabs(mm)) ? snapped : mm;
}

// FillAllValues sets the selected buttons and the fastening labels, which NotifyChange does not
// load; NotifyChange then adds the visibility flags and raises the redraw.
void THausParameterPresenter::Init()
{
    FillAllValues();
    NotifyChange();
}

// Lengths go from millimetres to metres, so 8000 shows as 8; angles, cross-section and
// SickenAbstand keep the record's unit. The spacing in FState.Abstand is not refreshed here, so
// whoever changes it must set it, and no event is raised.
void THausParameterPresenter::ShowValues()
{
    FState.Laenge = FHaus.GetDachflaechenlaenge() / 1000;
    FState.Breite = FHaus.GetOrtganglaenge() / 1000;
    FState.Hoehe = FHaus.GetGebaeudehoehe() / 1000;
    FState.UEOrt = FHaus.GetUeberhangOrt() / 1000;
    FState.UETraufe = FHaus.GetUeberhangTraufe() / 1000;
    FState.UEFirst = FHaus.GetUeberhangFirst() / 1000;
    FState.Dachneigung = FHaus.GetDachneigung();
    FState.Giebelneigung = FHaus.GetGiebelneigung();
    FState.QuerschnittBreite = FHaus.GetSparrenbreite();
    FState.QuerschnittHoehe = FHaus.GetSparrenhoehe();
    FState.SickenAbstand = FHaus.GetSickenAbstand();
    // The count is derived from the face width, which most dimensions change: it follows the
    // record on every refresh, as the drawing and the report do.
    ShowAnzahl();
}

void THausParameterPresenter::FillAllValues()
{
    FState.Abgeleitet.clear();
    BeginUpdate();
    ShowValues();
    const TDachtyp typ = FHaus.GetDachtyp();
    // The comparison relies on the declaration order of TDachtyp: a stored type after
    // dtWalmdach_Giebelseite is shown as no selection, while the record keeps it.
    FState.Dachtyp = typ <= dtWalmdach_Giebelseite ? typ : dtNone;
    const TDachdeckung deckung = FHaus.GetDachdeckung();
    FState.Dachdeckung = deckung == ddBallast || deckung > ddSandwich ? ddNone : deckung;
    EnableRadiosByDeckung(deckung);
    const TBefestigungsArt art = FHaus.GetBefestigungsArt();
    // A kind ordered after baSicken has no radio button; -1 means that none is checked.
    FState.Radio = art <= baSicken ? art : -1;
    if (art <= baSicken)
        ShowBefestigung(art);
    // Loading also writes here: the purlin spacing is recomputed from the displayed count, which
    // is one more than getPfettenAnzahl returns. The spacing shown is therefore the distributed
    // one, not necessarily the one stored before.
    if (art == baPfetten) {
        FHaus.setPfettenAbstandByAnzahl(FHaus.getPfettenAnzahl() + 1);
        FState.Abstand = FHaus.GetPfettenAbstand() / 10;
    }
    Endupdate();
    Raise(OnStateChanged);
}

void THausParameterPresenter::EnableRadiosByDeckung(TDachdeckung Deckung)
{
    switch (Deckung) {
    case ddPfanne:
    case ddBiber:
        FState.SparrenEnabled = true;
        FState.PfettenEnabled = true;
        FState.SickenEnabled = false;
        break;
    case ddWelleternit:
        FState.SparrenEnabled = false;
        FState.PfettenEnabled = true;
        FState.SickenEnabled = false;
        break;
    case ddTrapez:
        FState.SparrenEnabled = false;
        FState.PfettenEnabled = true;
        FState.SickenEnabled = true;
        break;
    default: break;
    }
}

// Sets labels, unit and spacing together, because the same edit serves all three kinds. Rafter and
// purlin spacing is shown in centimetres, so 800 in the record reads 80 cm, while baSicken shows
// millimetres undivided. An unknown kind leaves the state as it was.
void THausParameterPresenter::ShowBefestigung(TBefestigungsArt Art)
{
    switch (Art) {
    case baSparren:
        FState.AbstandLabel = 100067;
        FState.Abstand = FHaus.GetSparrenAbstand() / 10;
        FState.AbstandSuffix = QStringLiteral(" cm");
        FState.AnzahlLabel = 100068;
        FState.BreiteLabel = 100021;
        FState.HoeheLabel = 100428;
        FState.SickenPanelVisible = false;
        break;
    case baPfetten:
        FState.AbstandLabel = 100069;
        FState.Abstand = FHaus.GetPfettenAbstand() / 10;
        FState.AbstandSuffix = QStringLiteral(" cm");
        FState.AnzahlLabel = 100070;
        FState.BreiteLabel = 100429;
        FState.HoeheLabel = 100430;
        FState.SickenPanelVisible = true;
        break;
    case baSicken:
        FState.AbstandLabel = 100431;
        FState.Abstand = FHaus.GetSickenAbstand();
        FState.AbstandSuffix = QStringLiteral(" mm");
        FState.AnzahlLabel = 100432;
        FState.BreiteLabel = 100433;
        FState.HoeheLabel = 100434;
        FState.SickenPanelVisible = false;
        break;
    default: return;
    }
    ShowAnzahl();
}

void THausParameterPresenter::ShowAnzahl()
{
    // The count and its unit ("12 Sparren") follow the fastening kind together, whichever way the
    // project came: new, opened or changed.
    const auto zeige = [this](std::int32_t Anzahl, std::int32_t Einheit) {
        FState.Anzahl = Anzahl;
        FState.AnzahlSuffix = QLatin1Char(' ') + InputMessages::Text(FTexts, Einheit);
    };
    // The record's counts are one lower than the displayed ones, so 11 from getSparrenAnzahl reads
    // as 12. The kind comes from the record, not from FState.Radio, so the record must be written
    // before this runs. Other kinds keep the last count and suffix.
    switch (FHaus.GetBefestigungsArt()) {
    case baSparren: zeige(FHaus.getSparrenAnzahl() + 1, 100073); break;
    case baPfetten: zeige(FHaus.getPfettenAnzahl() + 1, 100074); break;
    case baSicken: zeige(FHaus.getSickenAnzahl() + 1, 100437); break;
    default: break;
    }
}

// Does nothing while an update is open, so a caller that brackets its writes has to call this
// after Endupdate. It also clears the derived-measure notice, which is why SageBreite has to run
// after it.
void THausParameterPresenter::NotifyChange()
{
    if (FUpdateLevel > 0)
        return;
    FState.Abgeleitet.clear();
    // Runs before the values are read, since it may replace the covering and with it the fastening
    // and cross-section.
    SetVisibilityComponents();
    const TDachtyp typ = FHaus.GetDachtyp();
    FState.DachneigungLabel = IsWalmdach(typ) ? 100062 : 100022;
    if (FHaus.GetBefestigungsArt() <= baSicken)
        FState.DachneigungMax = 75;
    ShowValues();
    // Busy and ready enclose the redraw, and the page gets its new state before the parameter
    // event goes out.
    Raise(OnIsBusy);
    Raise(OnRedraw);
    Raise(OnIsReady);
    Raise(OnStateChanged);
    Raise(OnParameterChanged);
}

void THausParameterPresenter::SetVisibilityComponents()
{
    // The open update keeps a NotifyChange reached through ChooseDeckung from entering this method
    // again.
    BeginUpdate();
    const TDachtyp typ = FHaus.GetDachtyp();
    FState.UEFirstVisible = typ == dtPultdach;
    FState.GiebelneigungVisible = IsWalmdach(typ);
    FState.WellTrapezVisible = !IsWalmdach(typ);
    const TDachdeckung deckung = FHaus.GetDachdeckung();
    // A hip roof does not go with these two coverings, whose buttons are hidden as well, so
    // ddPfanne takes their place. No question is asked, because Bestaetigt agrees while an update
    // is open.
    if (IsWalmdach(typ) && (deckung == ddWelleternit || deckung == ddTrapez))
        ChooseDeckung(ddPfanne);
    FState.BefestigungsArtVisible = FSchraubenRand;
    Endupdate();
}

// Writes fixed defaults in millimetres and degrees over whatever was entered, so the height of
// 5000 shows as 5 m. Covering and fastening kind are not set here.
void THausParameterPresenter::InitStandardParameter()
{
    FHaus.SetGebaeudehoehe(5000);
    FHaus.SetGebaeudelaenge(8000);
    FHaus.SetGebaeudebreite(6000);
    FHaus.SetUeberhangOrt(500);
    FHaus.SetUeberhangFirst(500);
    FHaus.SetUeberhangTraufe(500);
    FHaus.SetDachdicke(100);
    FHaus.SetGiebelneigung(35);
    FHaus.SetDachneigung(5);
    ShowValues();
}

void THausParameterPresenter::ChooseDachtyp(TDachtyp Typ)
{
    if (Typ == FHaus.GetDachtyp()) {
        FState.Dachtyp = Typ;
        return;
    }
    if (!Bestaetigt()) {
        // FState.Dachtyp still holds the old type, so raising the event lets the page move its
        // selection back.
        Raise(OnStateChanged);
        return;
    }
    FState.Dachtyp = Typ;
    FHaus.SetDachtyp(Typ);
    BeginUpdate();
    InitStandardParameter();
    Endupdate();
    // Has to follow Endupdate; inside the bracket it would return without refreshing anything.
    NotifyChange();
}

void THausParameterPresenter::ChooseDeckung(TDachdeckung Deckung)
{
    // Choosing the stored covering again asks nothing, yet still runs through the settings that
    // depend on it.
    if (Deckung != FHaus.GetDachdeckung() && !Bestaetigt()) {
        Raise(OnStateChanged);
        return;
    }
    // The fastening that follows the covering asks nothing more.
    const bool warBestaetigt = std::exchange(FBestaetigt, true);
    ChooseDeckungBestaetigt(Deckung);
    // Puts back the earlier value rather than false, so a call made within a step already
    // confirmed leaves that consent in force.
    FBestaetigt = warBestaetigt;
}

void THausParameterPresenter::ChooseDeckungBestaetigt(TDachdeckung Deckung)
{
    FState.Dachdeckung = Deckung;
    FState.DachbefestigungVisible = Deckung != ddBeton;
    FState.SickenPanelVisible = false;
    FHaus.SetHochsickenBeachten(false);
    // A remembered spacing above zero marks that ddBeton had replaced it. Restoring comes before
    // the switch so that choosing ddBeton twice is harmless: 800 is put back first and then
    // remembered again, instead of the substituted 100. Zeroing both fields keeps them from being
    // applied a second time.
    if (FGemerkterSparrenAbstand > 0) {
        FHaus.SetSparrenAbstand(FGemerkterSparrenAbstand);
        FHaus.SetPfettenAbstand(FGemerkterPfettenAbstand);
        FGemerkterSparrenAbstand = 0;
        FGemerkterPfettenAbstand = 0;
    }
    switch (Deckung) {
    case ddPfanne:
    case ddBiber:
    case ddSchiefer:
        FState.SparrenEnabled = true;
        FState.PfettenEnabled = true;
        FState.SickenEnabled = false;
        ChooseBefestigungsArt(baSparren);
        break;
    case ddWelleternit:
    case ddTrapez:
    case ddSandwich:
        FState.PfettenEnabled = true;
        FState.SparrenEnabled = true;
        FState.SickenEnabled = Deckung == ddTrapez;
        FState.SickenPanelVisible = true;
        // Set here as well as in RunBefestigung, because ChooseBefestigungsArt returns early when
        // purlins are already selected, and the flag was cleared above.
        FHaus.SetHochsickenBeachten(true);
        ChooseBefestigungsArt(baPfetten);
        break;
    case ddBeton:
        // Clearing the radio matters for the way back: with -1 a later ChooseBefestigungsArt does
        // not take its kind for already checked and replaces baBeton in the record.
        FState.Radio = -1;
        FHaus.SetBefestigungsArt(baBeton);
        FGemerkterSparrenAbstand = FHaus.GetSparrenAbstand();
        FGemerkterPfettenAbstand = FHaus.GetPfettenAbstand();
        FHaus.SetSparrenAbstand(100);
        FHaus.SetPfettenAbstand(100);
        NotifyChange();
        break;
    default: break;
    }
    // The record still holds the previous covering at this point, which is what makes the
    // comparison possible; it is written only afterwards.
    if (Deckung == FHaus.GetDachdeckung())
        return;
    FHaus.SetDachdeckung(Deckung);
    Raise(OnStateChanged);
    Raise(OnParameterChanged);
}

void THausParameterPresenter::ChooseBefestigungsArt(TBefestigungsArt Art)
{
    // Checking a radio button that was not checked runs its action, as a click does.
    if (FState.Radio == Art)
        return;
    // Set ahead of the question; if the answer is no, RunBefestigung checks the stored kind again.
    FState.Radio = Art;
    RunBefestigung(Art);
}

// Changes the fastening kind together with its standard cross-section. The guard compares with the
// record, so a radio button that merely catches up with the stored kind neither asks nor resets
// the dimensions.
void THausParameterPresenter::RunBefestigung(TBefestigungsArt Art)
{
    const TBefestigungsArt stored = FHaus.GetBefestigungsArt();
    if (stored == Art)
        return;
    // With results the question names what is lost; without them the planning's own question asks.
    const bool frei = FBestaetigt || FUpdateLevel > 0;
    // Exactly one question is asked at most: the one about existing configurations if there are
    // any, otherwise the general one. A consent already given or an open update skips both.
    const bool bestaetigt =
        frei
        || (FKonfigurationen.Count() > 0
                ? InputMessages::ShowTexts(FTexts, 100055, 100056, mtConfirmation, {mbYes, mbNo}) == mrYes
                : Bestaetigt());
    if (!bestaetigt) {
        // The radio button of the kind that stays is checked again.
        FState.Radio = stored <= baSicken ? stored : -1;
        Raise(OnStateChanged);
        return;
    }
    FHaus.SetBefestigungsArt(Art);
    switch (Art) {
    case baSparren:
        FHaus.SetSparrenbreite(80);
        FHaus.SetSparrenhoehe(200);
        break;
    case baPfetten:
        FHaus.SetSparrenbreite(120);
        FHaus.SetSparrenhoehe(240);
        // The substructure thickness matches the purlin height of 240, the same coupling
        // SetSparrenHoehe keeps for later entries.
        FStockschrauben.SetDickeUK(240.0);
        break;
    case baSicken:
        FHaus.SetSparrenbreite(40);
        FHaus.SetSparrenhoehe(30);
        if (FHaus.GetDachneigung() > 20)
            WarnSickenNeigung();
        break;
    default: break;
    }
    FHaus.SetHochsickenBeachten(Art == baPfetten);
    // Needs the kind already stored, since the count it shows is chosen by the record's kind and
    // not by the argument.
    ShowBefestigung(Art);
    FState.Radio = Art;
    NotifyChange();
}

// Only informs: neither the pitch nor the fastening is altered, and the caller carries on whatever
// the pitch.
void THausParameterPresenter::WarnSickenNeigung()
{
    InputMessages::Show(
        InputMessages::Text(FTexts, 100022),
        QStringLiteral("Für diese Befestigungsart beträgt die maximal mögliche Dachneigung 20°. "
                       "Der Wert sollte dementsprechend angepasst werden."),
        mtWarning, {mbOK});
}

// The values are matched to TGemerkt by position. Nearly all of them are plain numbers, so a
// swapped pair would compile and restore the wrong dimension; keep this order in step with the
// struct. Roof type, covering and fastening kind are not part of the snapshot, as their changes
// are confirmed before anything is written.
THausParameterPresenter::TGemerkt THausParameterPresenter::Merke() const
{
    return {FHaus.GetGebaeudelaenge(),  FHaus.GetGebaeudebreite(),   FHaus.GetGebaeudehoehe(),
            FHaus.GetDachneigung(),     FHaus.GetGiebelneigung(),    FHaus.GetUeberhangOrt(),
            FHaus.GetUeberhangTraufe(), FHaus.GetUeberhangFirst(),   FHaus.GetSparrenAbstand(),
            FHaus.GetPfettenAbstand(),  FHaus.GetSickenAbstand(),    FHaus.GetSparrenbreite(),
            FHaus.GetSparrenhoehe(),    FStockschrauben.GetDickeUK()};
}

void THausParameterPresenter::ZurueckAuf(const TGemerkt& Vorher)
{
    // Only what changed is written back, so the record is as it was, byte for byte. The pitches and
    // the eaves overhang move the verge overhang of a hip roof: they go first.
    const THausParameterList& h = FHaus;
    // Each getter is read only when its own line runs, so a value moved by an earlier setter is
    // noticed and put back further down. The comparison is exact; a tolerance would leave small
    // differences in the record.
    const auto zurueck = [](auto Jetzt, auto Alt, auto Setzen) {
        if (Jetzt != Alt)
            Setzen(Alt);
    };
    zurueck(h.GetDachneigung(), Vorher.Dachneigung, [&h](double v) { h.SetDachneigung(v); });
    zurueck(h.GetGiebelneigung(), Vorher.Giebelneigung, [&h](double v) { h.SetGiebelneigung(v); });
    zurueck(h.GetUeberhangTraufe(), Vorher.UETraufe, [&h](double v) { h.SetUeberhangTraufe(v); });
    zurueck(h.GetUeberhangOrt(), Vorher.UEOrt, [&h](double v) { h.SetUeberhangOrt(v); });
    zurueck(h.GetUeberhangFirst(), Vorher.UEFirst, [&h](double v) { h.SetUeberhangFirst(v); });
    zurueck(h.GetGebaeudelaenge(), Vorher.Laenge, [&h](double v) { h.SetGebaeudelaenge(v); });
    zurueck(h.GetGebaeudebreite(), Vorher.Breite, [&h](double v) { h.SetGebaeudebreite(v); });
    zurueck(h.GetGebaeudehoehe(), Vorher.Hoehe, [&h](double v) { h.SetGebaeudehoehe(v); });
    zurueck(h.GetSparrenAbstand(), Vorher.SparrenAbstand, [&h](double v) { h.SetSparrenAbstand(v); });
    zurueck(h.GetPfettenAbstand(), Vorher.PfettenAbstand, [&h](double v) { h.SetPfettenAbstand(v); });
    zurueck(h.GetSickenAbstand(), Vorher.SickenAbstand, [&h](double v) { h.SetSickenAbstand(v); });
    zurueck(h.GetSparrenbreite(), Vorher.Sparrenbreite, [&h](std::int32_t v) { h.SetSparrenbreite(v); });
    zurueck(h.GetSparrenhoehe(), Vorher.Sparrenhoehe, [&h](std::int32_t v) { h.SetSparrenhoehe(v); });
    zurueck(FStockschrauben.GetDickeUK(), Vorher.DickeUK,
            [this](double v) { FStockschrauben.SetDickeUK(v); });
}

// Agrees without asking during an update, after an earlier consent or when no handler is set. The
// answer is not stored, so a second call may ask again.
bool THausParameterPresenter::Bestaetigt()
{
    return FUpdateLevel > 0 || FBestaetigt || !OnConfirmChange || OnConfirmChange();
}

// Call it after writing, with the snapshot taken before. True leaves the new values in place and
// the caller goes on to NotifyChange; false means record and state are already back and the page
// has been told, so the caller just returns.
bool THausParameterPresenter::Behalte(const TGemerkt& Vorher)
{
    // Refused is an entry that takes the building's length, width or height to zero or below.
    const auto positiv = [](double Jetzt, double Alt) { return Jetzt > 0 || Jetzt == Alt; };
    const bool koerper = positiv(FHaus.GetGebaeudelaenge(), Vorher.Laenge)
                         && positiv(FHaus.GetGebaeudebreite(), Vorher.Breite)
                         && positiv(FHaus.GetGebaeudehoehe(), Vorher.Hoehe);
    if (!koerper)
        InputMessages::Show(InputMessages::Text(FTexts, 100057),
                            QStringLiteral("Länge, Breite und Höhe des Gebäudes müssen größer als 0 m sein."),
                            mtError, {mbOK});
    // The dimensions are judged first, so nobody is asked to confirm an entry that is refused
    // anyway.
    if (koerper && Bestaetigt())
        return true;
    ZurueckAuf(Vorher);
    ShowValues();
    // ShowValues leaves the spacing out, and setters may have changed it in FState before the
    // refusal, so it is read back here in the unit of the kind.
    if (FHaus.GetBefestigungsArt() == baSparren)
        FState.Abstand = FHaus.GetSparrenAbstand() / 10;
    else if (FHaus.GetBefestigungsArt() == baPfetten)
        FState.Abstand = FHaus.GetPfettenAbstand() / 10;
    else if (FHaus.GetBefestigungsArt() == baSicken)
        FState.Abstand = FHaus.GetSickenAbstand();
    Raise(OnStateChanged);
    return false;
}

// Tells the user that the building width was derived anew. Call it after NotifyChange, which
// clears the notice, and raise OnStateChanged afterwards so the page shows it.
void THausParameterPresenter::SageBreite(double VorherMM, bool DurchNeigung)
{
    const double jetzt = FHaus.GetGebaeudebreite();
    // Less than half a millimetre shows as the same width.
    if (std::fabs(jetzt - VorherMM) < 0.5)
        return;
    const QLocale zahlen;
    // Formats with the default locale: 6250 becomes "6,25 m" in a German one.
    const auto meter = [&zahlen](double MM) {
        return zahlen.toString(MM / 1000, 'f', 2) + QStringLiteral(" m");
    };
    const QString ortgang = meter(FHaus.GetOrtganglaenge());
    if (DurchNeigung)
        FState.Abgeleitet =
            LangResOrGerman(
                FTexts, 100639,
                "Gebäudebreite von %1 auf %2 geändert: bei %3 Dachneigung bleibt die Ortganglänge %4.")
                .arg(meter(VorherMM), meter(jetzt),
                     zahlen.toString(FHaus.GetDachneigung(), 'f', 2) + QStringLiteral(" °"), ortgang);
    else
        FState.Abgeleitet =
            LangResOrGerman(FTexts, 100640, "Gebäudebreite von %1 auf %2 geändert, aus der Ortganglänge %3.")
                .arg(meter(VorherMM), meter(jetzt), ortgang);
}

void THausParameterPresenter::RefuseDimension()
{
    InputMessages::ShowTexts(FTexts, 100057, 100058, mtError, {mbOK});
}

void THausParameterPresenter::SetLaenge(double Meter)
{
    const double mm = ToMM(Meter);
    // An unchanged value ends here, before any question or redraw, so the page may hand back what
    // it was showing.
    if (mm == FHaus.GetDachflaechenlaenge())
        return;
    const TGemerkt vorher = Merke();
    FHaus.SetDachflaechenlaenge(mm);
    if (!Behalte(vorher))
        return;
    NotifyChange();
}

void THausParameterPresenter::SetBreite(double Meter)
{
    const double mm = ToMM(Meter);
    const double stored = FHaus.GetOrtganglaenge();
    // The verge length is derived, and the trip through metres can alter its last digits. For
    // 10000 mm the comparison forgives 1e-8 mm, far below any real entry.
    if (std::fabs(mm - stored) <= 1e-12 * std::max(std::fabs(mm), std::fabs(stored)))
        return;
    const TGemerkt vorher = Merke();
    FHaus.SetOrtganglaenge(mm);
    // The check needs the building width that follows from the new verge length, so the entry is
    // written first and the width taken back if the roof does not fit.
    if (!FHaus.IsDachHochGenugForBreite(FHaus.GetGebaeudebreite())) {
        FHaus.SetGebaeudebreite(vorher.Breite);
        FState.Breite = FHaus.GetOrtganglaenge() / 1000;
        Raise(OnStateChanged);
        RefuseDimension();
        return;
    }
    if (!Behalte(vorher))
        return;
    NotifyChange();
    if (FHaus.GetBefestigungsArt() == baSparren) {
        FState.Anzahl = FHaus.getSparrenAnzahl() + 1;
    } else if (FHaus.GetBefestigungsArt() == baPfetten) {
        FState.Anzahl = FHaus.getPfettenAnzahl() + 1;
        // The run has changed, so the same number of purlins is spread anew and the spacing shown
        // follows.
        FHaus.setPfettenAbstandByAnzahl(FHaus.getPfettenAnzahl() + 1);
        FState.Abstand = FHaus.GetPfettenAbstand() / 10;
    }
    SageBreite(vorher.Breite, false);
    Raise(OnStateChanged);
}

void THausParameterPresenter::SetHoehe(double Meter)
{
    const double mm = ToMM(Meter);
    if (mm == FHaus.GetGebaeudehoehe())
        return;
    // Tested on the entry itself before anything is written, so a refusal leaves nothing to undo.
    if (!FHaus.IsDachHochGenugForHoehe(mm)) {
        RefuseDimension();
        return;
    }
    const TGemerkt vorher = Merke();
    FHaus.SetGebaeudehoehe(mm);
    if (!Behalte(vorher))
        return;
    NotifyChange();
}

void THausParameterPresenter::SetDachneigung(double Grad)
{
    if (!FHaus.IsDachHochGenugForTraufWinkel(Grad)) {
        FState.Dachneigung = FHaus.GetDachneigung();
        Raise(OnStateChanged);
        RefuseDimension();
        return;
    }
    if (Grad == FHaus.GetDachneigung())
        return;
    // A warning only; the steeper pitch is still applied if the user confirms it.
    if (FHaus.GetBefestigungsArt() == baSicken && Grad > 20)
        WarnSickenNeigung();
    // The verge length stays; the building width follows the pitch.
    const TGemerkt vorher = Merke();
    // Read before the pitch is written, because the verge length depends on the pitch. Setting it
    // again afterwards makes the building width give way instead.
    const double ortgang = FHaus.GetOrtganglaenge();
    FHaus.SetDachneigung(Grad);
    FHaus.SetOrtganglaenge(ortgang);
    if (!Behalte(vorher))
        return;
    NotifyChange();
    SageBreite(vorher.Breite, true);
    Raise(OnStateChanged);
}

// Unlike SetDachneigung this does not hold the verge length, so there is no derived width to
// report.
void THausParameterPresenter::SetGiebelneigung(double Grad)
{
    if (!FHaus.IsDachHochGenugForGiebelWinkel(Grad)) {
        FState.Giebelneigung = FHaus.GetGiebelneigung();
        Raise(OnStateChanged);
        RefuseDimension();
        return;
    }
    if (Grad == FHaus.GetGiebelneigung())
        return;
    const TGemerkt vorher = Merke();
    FHaus.SetGiebelneigung(Grad);
    if (!Behalte(vorher))
        return;
    NotifyChange();
}

void THausParameterPresenter::SetUEFirst(double Meter)
{
    const double mm = ToMM(Meter);
    if (mm == FHaus.GetUeberhangFirst())
        return;
    const TGemerkt vorher = Merke();
    FHaus.SetUeberhangFirst(mm);
    if (!Behalte(vorher))
        return;
    NotifyChange();
}

void THausParameterPresenter::SetUEOrt(double Meter)
{
    const double mm = ToMM(Meter);
    if (mm == FHaus.GetUeberhangOrt())
        return;
    const TGemerkt vorher = Merke();
    FHaus.SetUeberhangOrt(mm);
    if (!Behalte(vorher))
        return;
    NotifyChange();
}

void THausParameterPresenter::SetUETraufe(double Meter)
{
    const double mm = ToMM(Meter);
    if (mm == FHaus.GetUeberhangTraufe())
        return;
    if (!FHaus.IsDachHochGenugForUeberhangTraufe(mm)) {
        RefuseDimension();
        return;
    }
    const TGemerkt vorher = Merke();
    FHaus.SetUeberhangTraufe(mm);
    if (!Behalte(vorher))
        return;
    NotifyChange();
}

// Wert is in the unit shown for the current kind: centimetres for rafters and purlins, millimetres
// for baSicken. The early returns come before any write, so the snapshot is needed only once a
// setter has run.
void THausParameterPresenter::SetAbstand(double Wert)
{
    const TGemerkt vorher = Merke();
    switch (FHaus.GetBefestigungsArt()) {
    case baSparren:
        if (Wert * 10 == FHaus.GetSparrenAbstand())
            return;
        FHaus.SetSparrenAbstand(Wert * 10);
        break;
    case baPfetten: {
        TPoint3DList punkte;
        FHaus.getGebaeudePunkte(punkte);
        const double lauf = punkte[2].y - punkte[1].y;
        // Purlin spacing is measured along the slope and is projected onto the horizontal run.
        // With a run of 3000, an entry of 100 cm and a pitch of 60°, the step is 1000 * 0.5 = 500,
        // giving 6 fields and a count of 7.
        const double schritt = Wert * 10 * std::cos(FHaus.GetDachneigung() / GradJeRad);
        // An entry of zero or less leaves here, ahead of the division.
        if (schritt <= 0)
            return;
        FHaus.setPfettenAbstandByAnzahl(RundeWeg(lauf / schritt) + 1);
        // The entry gives way to the evenly distributed spacing of its count.
        FState.Abstand = FHaus.GetPfettenAbstand() / 10;
        break;
    }
    case baSicken:
        if (Wert == FHaus.GetSickenAbstand())
            return;
        FHaus.SetSickenAbstand(Wert);
        break;
    default: return;
    }
    if (!Behalte(vorher))
        return;
    NotifyChange();
}

void THausParameterPresenter::SetAnzahl(int Anzahl)
{
    // Two is the smallest count accepted, as spacing needs a fastening at either end.
    if (Anzahl < 2) {
        RefuseDimension();
        Raise(OnStateChanged);
        return;
    }
    const TGemerkt vorher = Merke();
    switch (FHaus.GetBefestigungsArt()) {
    case baSparren:
        if (Anzahl == FHaus.getSparrenAnzahl() + 1)
            return;
        FHaus.setSparrenAbstandByAnzahl(Anzahl);
        // Shown before the consent is known; Behalte sets it back if the change is refused.
        FState.Abstand = FHaus.GetSparrenAbstand() / 10;
        break;
    case baPfetten:
        if (Anzahl == FHaus.getPfettenAnzahl() + 1)
            return;
        FHaus.setPfettenAbstandByAnzahl(Anzahl);
        FState.Abstand = FHaus.GetPfettenAbstand() / 10;
        break;
    // For baSicken the count is only displayed, so an entry changes nothing.
    default: return;
    }
    if (!Behalte(vorher))
        return;
    NotifyChange();
}

void THausParameterPresenter::SetSparrenBreite(std::int32_t MM)
{
    if (MM == FHaus.GetSparrenbreite())
        return;
    const TGemerkt vorher = Merke();
    FHaus.SetSparrenbreite(MM);
    if (!Behalte(vorher))
        return;
    NotifyChange();
}

// Takes no snapshot, unlike its neighbours: consent is obtained first, and the building's own
// dimensions are not touched.
void THausParameterPresenter::SetSparrenHoehe(std::int32_t MM)
{
    if (MM == FHaus.GetSparrenhoehe())
        return;
    // The substructure thickness follows the height: asked before anything is written.
    if (!Bestaetigt()) {
        Raise(OnStateChanged);
        return;
    }
    FHaus.SetSparrenhoehe(MM);
    FStockschrauben.SetDickeUK(MM);
    NotifyChange();
}

// Writes the same record value as SetAbstand does for baSicken, but whatever the current fastening
// kind, and always in millimetres.
void THausParameterPresenter::SetSickenAbstand(double MM)
{
    if (MM == FHaus.GetSickenAbstand())
        return;
    const TGemerkt vorher = Merke();
    FHaus.SetSickenAbstand(MM);
    if (!Behalte(vorher))
        return;
    NotifyChange();
}

// Chooses the dimension chain for the edit in focus. Both values are reset first, so at most one
// view has a chain selected, and an edit without a case leaves both at -1.
void THausParameterPresenter::EditEntered(TEdit Edit)
{
    FState.KetteSeite = -1;
    FState.KetteFront = -1;
    switch (Edit) {
    case edLaenge: FState.KetteSeite = 60; break;
    case edBreite: FState.KetteSeite = 30; break;
    case edUEOrt: FState.KetteSeite = 10; break;
    case edGiebelneigung: FState.KetteSeite = 40; break;
    case edHoehe: FState.KetteFront = 5; break;
    case edUEFirst: FState.KetteFront = 11; break;
    case edUETraufe: FState.KetteFront = 12; break;
    case edDachneigung: FState.KetteFront = 39; break;
    default: break;
    }
    Raise(OnStateChanged);
}

THausParameterPresenter::TEnterMove THausParameterPresenter::EnterMove(TEdit From) const
{
    // The chain skips edits the roof type or covering hides, so Enter never aims at a hidden one.
    const auto shown = [this](TEdit Edit) {
        switch (Edit) {
        case edUEFirst: return FState.UEFirstVisible;
        case edGiebelneigung: return FState.GiebelneigungVisible;
        case edAbstand:
        case edAnzahl: return FState.DachbefestigungVisible;
        default: return true;
        }
    };
    const auto next = [](TEdit Edit) {
        switch (Edit) {
        case edLaenge: return edBreite;
        case edBreite: return edHoehe;
        case edHoehe: return edDachneigung;
        case edDachneigung: return edUEOrt;
        case edUEOrt: return edUETraufe;
        case edUETraufe: return edUEFirst;
        case edUEFirst: return edGiebelneigung;
        case edGiebelneigung: return edAbstand;
        case edAbstand: return edAnzahl;
        case edAnzahl: return edLaenge;
        case edQuerschnittBreite: return edQuerschnittHoehe;
        default: return edNone;
        }
    };
    if (From == edOther || From == edNone)
        return {edNone, false};
    TEdit target = next(From);
    // With ridge overhang and gable pitch hidden, Enter in edUETraufe passes over both and lands
    // on edAbstand; if the fastening edits are hidden too, it wraps round to edLaenge. Stopping at
    // From ends the walk when no other edit is visible.
    while (target != edNone && target != From && !shown(target))
        target = next(target);
    // The spacing, count and cross-section edits pass Enter on; the others consume it.
    const bool swallow =
        From != edAbstand && From != edAnzahl && From != edQuerschnittBreite && From != edQuerschnittHoehe;
    return {target, swallow};
}

void THausParameterPresenter::EditLeft()
{
    FState.KetteSeite = -1;
    FState.KetteFront = -1;
    Raise(OnStateChanged);
}

// The handlers are optional, and calling an empty std::function would throw.
void THausParameterPresenter::Raise(const std::function<void()>& Event)
{
    if (Event)
        Event();
}
