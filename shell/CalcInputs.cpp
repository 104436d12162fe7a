/*
 * Decides whether a project can be handed to the calculation and, if not, names one obstacle.
 * Check first tests that the input is complete, then that the orientation can be searched, then
 * that roof pitch and member section lie in range, and returns the first failure as a cause with
 * the page and, where known, the control to go to. A result with ciNone means that nothing stands
 * in the way. MissingInput turns the causes that bring no message of their own into a German
 * sentence.
 */
#include "CalcInputs.h"

#include "Eingabegrenzen.h"
#include "LastenAbleitung.h"
#include "ProjectData.h"

#include <QLocale>

namespace {
using namespace CalcInputs;

// FieldText is not set here; LastCause adds it where a choice on the load page is missing.
TResult Cause(TCause C, int Page, QString Control = {}, QString Message = {})
{
    return {C, Page, std::move(Control), std::move(Message)};
}

// Names the edit that belongs to the first invalid fastener value; an element without a control of
// its own gives an empty name.
QString StockschraubenControl(TStockSchraubenInvalidElement Element)
{
    switch (Element) {
    case iseUKMaterial: return QStringLiteral("rbHolz");
    case iseUKDicke: return QStringLiteral("editDicke");
    case iseUKKlasse: return QStringLiteral("cbHolzKlassen");
    case iseUKEinschraubtiefe: return QStringLiteral("editEinschraubtiefe");
    case isePTMaterial: return QStringLiteral("rbProfilStahl");
    case isePTDicke: return QStringLiteral("editDickePT");
    case iseL1: return QStringLiteral("editL1");
    case iseL2: return QStringLiteral("editL2");
    default: return {};
    }
}

// Only for these three coverings does Check look at the fastener data; for others it counts as
// complete.
bool Stockschraubendach(TDachdeckung Deckung)
{
    return Deckung == ddWelleternit || Deckung == ddTrapez || Deckung == ddSandwich;
}

// The orientations the calculation can search a system for: a two-layer system lays its lower
// rails across the modules' long side, a cross-rail system along it.
bool Suchbar(const TPlanungsParameterList& Planung)
{
    const TModulAusrichtung modul = Planung.GetModulausrichtung();
    const TSchienenAusrichtung schiene = Planung.GetSchienenausrichtung();
    // If either orientation has some other value, quer and laengs are both false, and a two-layer
    // or cross-rail system is refused.
    const bool quer = (modul == marHorizontal && schiene == sarVertikal)
                      || (modul == marVertikal && schiene == sarHorizontal);
    const bool laengs = (modul == marHorizontal && schiene == sarHorizontal)
                        || (modul == marVertikal && schiene == sarVertikal);
    // Tested before the cross rails, so these do not matter for a two-layer system. Horizontal
    // modules on vertical rails pass here but would fail as a cross-rail system.
    if (Planung.GetZweilagig())
        return quer;
    const TSchienen kreuz = Planung.GetKreuzSchienen();
    if (kreuz && kreuz.Count() > 0)
        return laengs;
    return true;
}

// A load that cannot be computed: a choice missing on the load page is named below the general
// request; the roof form, the pitch, the height and the altitude bring a sentence of their own and
// take the planner to their edit.
TResult LastCause(TCause C, const LastenAbleitung::TFehlendeLast& Fehlt)
{
    using F = LastenAbleitung::TFehlendeLast;
    // The cause stays snow or wind load even where the page to visit is the house page.
    switch (Fehlt.Ursache) {
    case F::urDachform: return Cause(C, piHausdaten, QString(), Fehlt.Text);
    case F::urDachneigung: return Cause(C, piHausdaten, QStringLiteral("editDachneigung"), Fehlt.Text);
    case F::urGebaeudehoehe: return Cause(C, piHausdaten, QStringLiteral("editHoehe"), Fehlt.Text);
    case F::urGelaendehoehe:
        return Cause(C, piLastdaten, QStringLiteral("editDEU_Gelaendehoehe"), Fehlt.Text);
    default: {
        TResult r = Cause(C, piLastdaten);
        r.FieldText = Fehlt.Wahl;
        return r;
    }
    }
}

// The pitches the coefficient tables of each roof form cover.
TResult DachneigungCheck(const THausParameterList& Haus)
{
    struct TRange
    {
        const char* Form;
        double Min;
        double Max;
    };
    // The stored ordinal as it stands: the enumeration view would cut an unknown form to a byte.
    std::int32_t dachtyp = 0;
    Haus.Object()->GetShortValue_LongInt(THausParameterList::idDachtyp, dachtyp);
    // A form outside the enumeration (a damaged or foreign file) is refused here; the flat roof and
    // "none" have no pitch to check and are left to the calculation, which names what it covers.
    if (dachtyp < dtNone || dachtyp > dtFlachdach)
        return Cause(
            ciDachform, piHausdaten, QString(),
            QStringLiteral("Die Dachform %1 ist unbekannt; die Berechnung kennt die Dachformen 1 bis "
                           "5. Bitte wählen Sie eine Dachform.")
                .arg(dachtyp));
    if (!Eingabegrenzen::BekannteDachform(dachtyp))
        return {};
    // The tests above leave only values inside the enumeration, so the cast loses nothing.
    const TDachtyp typ = static_cast<TDachtyp>(dachtyp);
    const Eingabegrenzen::TBereich neigung = Eingabegrenzen::Dachneigung(typ);
    TRange range{nullptr, neigung.Min, neigung.Max};
    // Set for the hipped roof, whose second pitch is checked against the same range.
    bool beide = false;
    switch (typ) {
    case dtPultdach: range.Form = "ein Pultdach"; break;
    case dtSatteldach: range.Form = "ein Satteldach"; break;
    case dtTrogdach: range.Form = "ein Trogdach"; break;
    default:
        range.Form = "ein Walmdach";
        beide = true;
        break;
    }
    // Gives the entered pitch a decimal comma: 12.5 appears as 12,5.
    const QLocale german(QLocale::German);
    // Both bounds are allowed: if the range were 10 to 60, 10 would pass and 9.9 would be refused.
    // Name and Form are read as Latin-1, so a text with an umlaut would need fromUtf8 as in
    // QuerschnittCheck. The first arg call fills %1 to %3 together, and the next two take %4 and
    // %5 in turn, so Min must come before Max.
    const auto outside = [&](double Neigung, const char* Name, const char* Control) -> TResult {
        if (Neigung >= range.Min && Neigung <= range.Max)
            return {};
        return Cause(
            ciDachneigung, piHausdaten, QLatin1String(Control),
            QStringLiteral("Die %1 von %2° liegt außerhalb des Bereichs, den die Berechnung für %3 abdeckt "
                           "(%4° bis %5°). Bitte ändern Sie die %1.")
                .arg(QLatin1String(Name), german.toString(Neigung, 'f', 1), QLatin1String(range.Form))
                .arg(range.Min)
                .arg(range.Max));
    };
    // The gable pitch is looked at only once the main pitch fits, so one message names one edit.
    if (TResult r = outside(Haus.GetDachneigung(), "Dachneigung", "editDachneigung"); r.Cause != ciNone)
        return r;
    if (beide)
        return outside(Haus.GetGiebelneigung(), "Giebelneigung", "editGiebelneigung");
    return {};
}

// A section of 0 mm, as the house page let it be entered, which the calculation refuses: named as the
// page names the members the roof is fastened to.
TResult QuerschnittCheck(const THausParameterList& Haus)
{
    // Changes only the wording; purlins and rafters share the same two values and edits.
    const bool pfetten = Haus.GetBefestigungsArt() == baPfetten;
    const auto zuKlein = [&](double Wert, const char* Sparren, const char* Pfetten,
                             const char* Control) -> TResult {
        if (Eingabegrenzen::Querschnitt.Enthaelt(Wert))
            return {};
        // fromUtf8 because the height names contain an umlaut.
        const QString name = QString::fromUtf8(pfetten ? Pfetten : Sparren);
        return Cause(
            ciQuerschnitt, piHausdaten, QLatin1String(Control),
            QStringLiteral("Die %1 von %2 mm liegt außerhalb des Bereichs, den die Berechnung annimmt "
                           "(%3 bis %4 mm). Bitte ändern Sie die %1.")
                .arg(name)
                .arg(Wert)
                .arg(Eingabegrenzen::Querschnitt.Min)
                .arg(Eingabegrenzen::Querschnitt.Max));
    };
    if (TResult r = zuKlein(Haus.GetSparrenbreite(), "Sparrenbreite", "Pfettenbreite", "editSparrenBreite");
        r.Cause != ciNone)
        return r;
    return zuKlein(Haus.GetSparrenhoehe(), "Sparrenhöhe", "Pfettenhöhe", "editSparrenHoehe");
}

} // namespace

TResult CalcInputs::Check(const TProjectData& Project)
{
    const TPlanungsParameterList planung = Project.getPlanungsparameter();
    const THausParameterList haus = Project.getHausparameter();
    const TLastParameter last = Project.getLastparameter();
    const TExponierteLage exponiert = Project.getExponierteLage();
    const TStockSchraubenList bolzen = Project.getStockschraubenParameter();

    const TModulAusrichtung modul = planung.GetModulausrichtung();
    const TSchienenAusrichtung schiene = planung.GetSchienenausrichtung();
    // Rails parallel to the modules' orientation need a second profile, the cross rail. With both
    // horizontal and only the rail type chosen, schienen is false and the cross-rail box is named;
    // with vertical rails under horizontal modules the rail type alone is enough.
    const bool zweiProfile = (schiene == sarHorizontal && modul == marHorizontal)
                             || (schiene == sarVertikal && modul == marVertikal);
    const bool schienen = zweiProfile ? planung.GetSchienenTyp() && planung.GetKreuzSchienenTyp()
                                      : static_cast<bool>(planung.GetSchienenTyp());
    const TStockSchraubenInvalidElement element =
        Stockschraubendach(haus.GetDachdeckung()) ? bolzen.InvalidElement() : iseNone;
    const TValidState zustand = planung.GetValidState();
    // vsAttention is a warning that does not stop the calculation.
    const bool planungOk = zustand == vsAttention || zustand == vsValid;
    // The exposed-position data counts only if the load data marks the site as exposed.
    const bool exponiertOk = !last.GetIsExponiert() || exponiert.GetIsValid();
    // A simple calculation does without a choice of rails.
    const bool vollstaendig = last.GetIsSchneeLastValid() && last.GetIsWindLastValid()
                              && (schienen || planung.GetIsSimpleCalculation()) && element == iseNone
                              && planungOk && exponiertOk;
    // Several inputs may be missing at once, but one is returned; the order of the tests below
    // decides which.
    if (!vollstaendig) {
        // Where two rail boxes show, the one left empty is named.
        if (!schienen)
            return planung.GetSchienenTyp()
                       ? Cause(ciKreuzschienen, piPVPlanung, QStringLiteral("cbKreuzschienen"))
                       : Cause(ciSchienen, piPVPlanung, QStringLiteral("cbSchienen"));
        if (!last.GetIsSchneeLastValid())
            return LastCause(ciSchneeLast, LastenAbleitung::SchneeFehlt(Project));
        if (!last.GetIsWindLastValid())
            return LastCause(ciWindLast, LastenAbleitung::WindFehlt(Project));
        if (element != iseNone)
            return Cause(ciStockschrauben, piStockschrauben, StockschraubenControl(element));
        if (!exponiertOk)
            return Cause(ciExponiert, piExponiert);
        // With all the tests above passed, only planungOk can be false here.
        return Cause(ciPlanung, piPVPlanung);
    }
    // The simple calculation is exempt from the orientation test.
    if (!planung.GetIsSimpleCalculation() && !Suchbar(planung))
        return Cause(ciAusrichtung, piPVPlanung);
    // Range checks come after completeness, so a missing choice is reported before a value out of
    // range.
    if (TResult r = DachneigungCheck(haus); r.Cause != ciNone)
        return r;
    return QuerschnittCheck(haus);
}

// Caption names the field, if there is one; without it the sentence names the kind of input
// instead. ciSchneeLast with an empty Caption and the page "Lasten" gives "Es fehlt eine gültige
// Schneelast auf der Seite „Lasten“."
QString CalcInputs::MissingInput(TCause Cause, const QString& PageCaption, const QString& Caption)
{
    if ((Cause == ciSchneeLast || Cause == ciWindLast) && !Caption.isEmpty())
        return QStringLiteral("Es fehlt die Auswahl „%1“ auf der Seite „%2“.").arg(Caption, PageCaption);
    const char* missing = nullptr;
    switch (Cause) {
    case ciKreuzschienen:
        if (!Caption.isEmpty())
            return QStringLiteral("Es fehlt die Auswahl im Feld „%1“ auf der Seite „%2“.")
                .arg(Caption, PageCaption);
        // Without a caption the cross rails are worded like the rails.
        missing = "die Schienenauswahl";
        break;
    case ciSchienen: missing = "die Schienenauswahl"; break;
    case ciSchneeLast: missing = "eine gültige Schneelast"; break;
    case ciWindLast: missing = "eine gültige Windlast"; break;
    case ciStockschrauben:
        if (!Caption.isEmpty())
            return QStringLiteral(
                       "Es fehlt eine vollständige Angabe zum Befestiger im Feld „%1“ auf der Seite "
                       "„%2“.")
                .arg(Caption, PageCaption);
        missing = "eine vollständige Angabe zum Befestiger";
        break;
    case ciExponiert: missing = "eine vollständige Angabe zur exponierten Lage"; break;
    case ciPlanung: missing = "eine gültige Modulbelegung"; break;
    case ciAusrichtung:
        missing = "eine Modul- und Schienenausrichtung, für die ein System gesucht werden kann";
        break;
    // Roof form, pitch and section end up here: their results already carry a full message, so the
    // empty string adds nothing.
    default: return {};
    }
    // missing is set on each path that reaches this line; a new case has to set it or return.
    return QStringLiteral("Es fehlt %1 auf der Seite „%2“.").arg(QString::fromUtf8(missing), PageCaption);
}
