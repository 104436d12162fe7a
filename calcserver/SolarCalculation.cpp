/*
 * Runs one whole calculation from a request package to a list of configurations, and builds such a
 * request from a project. Berechne goes through fixed steps: unpack and check the records, build
 * the roof zones, load the search catalogues, search, load the clamps, complete each
 * configuration, then check and write the result. The records are views into the unpacked list, so
 * zones written into the load record reach the later steps through the same TCalcAnfrage. The
 * catalogues travel in one TKatalogSatz that is filled in two stages, before and after the search.
 * CalcAllPosibilities puts a time budget around this and turns budget and assertion exceptions
 * into ECalcError.
 */
#include "SolarCalculation.h"

#include "AnfragePruefung.h"
#include "CalcBereiche.h"
#include "CallBudget.h"
#include "HangerBoltStrains.h"
#include "Konfigurationssuche.h"
#include "LastenAbleitung.h"
#include "ListImage.h"
#include "ProjectData.h"
#include "SystemErrors.h"
#include "Vervollstaendigung.h"

#include <QRegularExpression>

#include <array>
#include <cstdio>

namespace SolarCalculation {
namespace {
// RequestPackage writes the records at positions 0 to 4 and Berechne reads them back by the same
// positions, so a change of number or order has to be made in both.
constexpr int AnzahlAnfrageObjekte = 5;

// Sets the two base rail lists, which start as null pointers in TKatalogSatz, and then loads what
// depends on each base rail, keyed by its DBID. Nothing may read the two lists before this has
// run.
void LadeBaseRailListen(const TCalcAnfrage& Anfrage, TKatalogSatz& Kataloge)
{
    const bool direkt = Anfrage.Stockschrauben.GetUseDirektschiene();
    const double sicken = Anfrage.Haus.GetSickenAbstand();
    Kataloge.BaseRailsUnten = CalcKataloge::LoadBaseRails(Anfrage.Quelle, direkt, sicken, true, false);
    Kataloge.BaseRailsOben = CalcKataloge::LoadBaseRails(Anfrage.Quelle, direkt, sicken, false, true);
    // Comes before the loops below, so that whatever it changes in the two lists is covered when
    // splices, telescope rails and rails are loaded per entry.
    Konfigurationssuche::EigeneSchienenAlsKandidaten(Anfrage.Planung, *Kataloge.BaseRailsUnten,
                                                     *Kataloge.BaseRailsOben);
    const TPlanungsParameterList& planung = Anfrage.Planung;
    // Splices and telescope rails share one map for both layers, while the rails themselves are
    // kept apart in Rails and RailsOben.
    for (const TBaseRails* liste : {Kataloge.BaseRailsUnten.get(), Kataloge.BaseRailsOben.get()})
        for (int i = 0; i < liste->Count(); ++i) {
            const std::int32_t id = liste->getItem(i).GetDBID();
            Kataloge.RailSplices.Insert(*CalcKataloge::LoadRailSplices(Anfrage.Quelle, id), id);
            Kataloge.TelescopeRails.Insert(
                *CalcKataloge::LoadTelescopeRails(Anfrage.Quelle, id, planung.GetUseTeleskop()), id);
        }
    const TSchienen kreuz = planung.GetKreuzSchienen();
    // The view is tested before its Count is asked. Without cross rails RailsOben gets no entries,
    // although BaseRailsOben is loaded either way.
    if (kreuz && kreuz.Count() > 0)
        for (int i = 0; i < Kataloge.BaseRailsOben->Count(); ++i) {
            const TBaseRail rail = Kataloge.BaseRailsOben->getItem(i);
            Kataloge.RailsOben.Insert(*CalcKataloge::LoadRails(Anfrage.Quelle, rail, planung),
                                      rail.GetDBID());
        }
    for (int i = 0; i < Kataloge.BaseRailsUnten->Count(); ++i) {
        const TBaseRail rail = Kataloge.BaseRailsUnten->getItem(i);
        Kataloge.Rails.Insert(*CalcKataloge::LoadRails(Anfrage.Quelle, rail, planung), rail.GetDBID());
    }
}
} // namespace

TProgressTexts ProgressTexts(int Language)
{
    switch (Language) {
    case 0:
        return {QStringLiteral("Fortschritt"), QStringLiteral("Berechne Konfiguration "),
                QStringLiteral(" von ")};
    case 1:
        return {QStringLiteral("Progress"), QStringLiteral("Calculate Configuration "),
                QStringLiteral(" of ")};
    case 2:
        return {QStringLiteral("Progress"), QStringLiteral("Calculate Configuration "),
                QStringLiteral(" de ")};
    case 3:
        return {QStringLiteral("Progreso"), QStringLiteral("Calcular configuración "),
                QStringLiteral(" de ")};
    case 4:
        return {QStringLiteral("Progressi"), QStringLiteral("Calcolare Configurazione "),
                QStringLiteral(" di ")};
    default: return {};
    }
}

// Adds no spaces of its own: Lead ends with one and Separator has one on each side, so new texts
// must keep them.
QString ProgressLabel(const TProgressTexts& Texts, int Nummer, int Anzahl)
{
    return Texts.Lead + QString::number(Nummer) + Texts.Separator + QString::number(Anzahl);
}

void LadeSuchKataloge(const TCalcAnfrage& Anfrage, TKatalogSatz& Kataloge)
{
    using namespace CalcKataloge;
    const CalcKataloge::TKatalogQuelle& lokal = Anfrage.Quelle;
    LadeBaseRailListen(Anfrage, Kataloge);
    const TDachdeckung deckung = Anfrage.Haus.GetDachdeckung();
    // On concrete the roof hooks stay the empty list TKatalogSatz starts with, and the dowels are
    // added to the existing hanger bolt list. For other coverings both lists are replaced by newly
    // loaded ones.
    if (deckung != ddBeton) {
        Kataloge.RoofHooks = LoadRoofHooks(lokal, deckung, Anfrage.Stockschrauben);
        Kataloge.HangerBolts = LoadHangerBolts(lokal, deckung, Anfrage.Stockschrauben);
    } else {
        HangerBoltStrains::AddBetonduebel(*Kataloge.HangerBolts);
    }
    // These lists are filled in place and are not narrowed by roof covering or hanger bolt
    // settings.
    LoadArticleList(*Kataloge.WoodScrews, lokal, QStringLiteral("cwoodscrew.cdb"));
    LoadArticleList(*Kataloge.Brackets, lokal, QStringLiteral("cbracket.cdb"));
    LoadArticleList(*Kataloge.Nuts, lokal, QStringLiteral("cnut.cdb"));
    LoadArticleList(*Kataloge.SlippingProtections, lokal, QStringLiteral("cslippingprot.cdb"));
    LoadArticleList(*Kataloge.XStones, lokal, QStringLiteral("cxstone.cdb"));
}

// Chooses both clamp lists by the module's height in millimetres; the screws are loaded without
// that filter. The clamp lists of the set are replaced, so a reference taken to the old ones does
// not survive this call.
void LadeKlemmenKataloge(const TCalcAnfrage& Anfrage, TKatalogSatz& Kataloge)
{
    const double rahmen = Anfrage.Planung.GetModultyp().GetHoeheMM();
    Kataloge.ModuleClamps = CalcKataloge::LoadModuleClamps(Anfrage.Quelle, rahmen);
    Kataloge.ModuleEndClamps = CalcKataloge::LoadModuleEndClamps(Anfrage.Quelle, rahmen);
    CalcKataloge::LoadArticleList(*Kataloge.ClampScrews, Anfrage.Quelle, QStringLiteral("cclampscrew.cdb"));
}

// Gathers house, load, site and module values into one parameter set and lets CalcBereiche create
// the zones from it. Anfrage is const, yet its load record changes: the views write through to the
// underlying list.
void BerechneDachbereiche(const TCalcAnfrage& Anfrage)
{
    const THausParameterList& haus = Anfrage.Haus;
    const TPlanungsParameterList& planung = Anfrage.Planung;
    const TModultyp modul = planung.GetModultyp();
    CalcBereiche::TDachformParameter p;
    // The zone code counts roof shapes one lower than the roof type's ordinal, so ordinal 1
    // becomes 0.
    p.DachForm = static_cast<std::int32_t>(haus.GetDachtyp()) - 1;
    p.GelaendehoeheInM = Anfrage.Lasten.GetGelaendehoeheInM();
    p.Gebaeudelaenge = haus.GetGebaeudelaenge();
    p.Gebaeudebreite = haus.GetGebaeudebreite();
    p.Gebaeudehoehe = haus.GetGebaeudehoehe();
    p.Dachneigung = haus.GetDachneigung();
    p.Giebelneigung = haus.GetGiebelneigung();
    p.UeberhangTraufe = haus.GetUeberhangTraufe();
    p.UeberhangOrt = haus.GetUeberhangOrt();
    p.UeberhangFirst = haus.GetUeberhangFirst();
    p.TopographieBeiwert = Anfrage.Exponiert.GetTopographieBeiwert();
    p.qp = Anfrage.Lasten.GetBoeengeschwindigkeitsdruck();
    p.s = Anfrage.Lasten.SchneeLastAufDachflaeche();
    p.sA = Anfrage.Lasten.AussergewoehnlicheLastAufDachflaeche();
    // Without a module type, weight and dimensions go in as 0.
    p.ModulGewicht = modul ? modul.GetGewichtG() : 0.0;
    p.ModulBreite = modul ? modul.GetBreiteMM() : 0.0;
    p.ModulLaenge = modul ? modul.GetLaengeMM() : 0.0;
    p.Lastflaeche = CalcBereiche::Lastflaeche(haus, planung);
    p.IsSimpleCalculation = planung.GetIsSimpleCalculation();
    TUniversalList* zonen = Anfrage.Lasten->PrepareChildList();
    // Zones already in the record are removed first; otherwise the new ones would be added to
    // them.
    zonen->Clear();
    CalcBereiche::CreateBereicheForDachform(p, TUDachLasten(zonen));
}

namespace {
QByteArray Berechne(const QByteArray& ParamList, int IsLocal, int Language, TCalcProgress& Progress)
{
    // 1. The request, by position.
    TUniversalList anfrageListe;
    const int gelesen = anfrageListe.LoadFrom_OleVariant(ParamList, QString());
    if (gelesen != ListImage::lrRead)
        throw ECalcError(QStringLiteral("Das Berechnungspaket ist nicht lesbar (Fehler %1).").arg(gelesen));
    // Must precede the GetItem calls below. Four objects are refused; a sixth would be accepted
    // and left unread.
    if (anfrageListe.Count() < AnzahlAnfrageObjekte)
        throw ECalcError(QStringLiteral("Das Berechnungspaket enthält %1 statt %2 Objekte.")
                             .arg(anfrageListe.Count())
                             .arg(AnzahlAnfrageObjekte));
    // The views point into anfrageListe, which therefore has to outlive anfrage.
    TCalcAnfrage anfrage{
        THausParameterList(anfrageListe.GetItem(0)),     TLastParameterBase(anfrageListe.GetItem(1)),
        TPlanungsParameterList(anfrageListe.GetItem(2)), TExponierteLage(anfrageListe.GetItem(3)),
        TStockSchraubenList(anfrageListe.GetItem(4)),    CalcKataloge::TKatalogQuelle(IsLocal)};
    // Checks the values before the zones, the catalogues or the search make use of them.
    AnfragePruefung::PruefeAnfrage(anfrage, Language);

    // 2. Roof zones; 3. catalogues; 4. search; 5. clamps.
    BerechneDachbereiche(anfrage);
    TKatalogSatz kataloge;
    LadeSuchKataloge(anfrage, kataloge);
    // An empty answer would leave the planner guessing: it is refused with its reason.
    if (Konfigurationssuche::Familie(anfrage.Planung) == Konfigurationssuche::sfKeine)
        throw ECalcError(AnfragePruefung::KeinSystem(Language, anfrage.Planung));
    // The search fills this list through the view konfigurationen; the same list is checked and
    // written out at the end.
    TUniversalList konfigurationsListe;
    const TKonfigurationen konfigurationen(&konfigurationsListe);
    Konfigurationssuche::SucheKonfigurationen(anfrage, kataloge, konfigurationen, Language);
    if (konfigurationen.Count() == 0)
        throw ECalcError(AnfragePruefung::KeineKombination(Language));
    // Reached only when the search found something, so a request without a combination never loads
    // the clamps.
    LadeKlemmenKataloge(anfrage, kataloge);

    // 6. - 8. Completion with its progress.
    const TProgressTexts texte = ProgressTexts(Language);
    const int anzahl = konfigurationen.Count();
    // With any value other than 1, no method of Progress is called at all.
    const bool zeigen = IsLocal == 1;
    if (zeigen) {
        Progress.Start(texte.Caption, anzahl);
        Progress.SetPosition(0);
    }
    // A simple calculation skips the completion, and its configurations leave as the search left
    // them.
    if (!anfrage.Planung.GetIsSimpleCalculation())
        for (int i = 0; i < anzahl; ++i) {
            // A spent budget ends the work here between two configurations, and the partly
            // completed list is lost with the exception.
            CallBudget::Check();
            if (zeigen)
                Progress.SetLabel(ProgressLabel(texte, i + 1, anzahl));
            // A refused choice holds no fastener: there is nothing to lay.
            if (konfigurationen.getItem(i).GetSchieneAbgelehnt() == saKeine)
                Vervollstaendigung::CompleteKonfiguration(konfigurationen.getItem(i), anfrage, kataloge,
                                                          Language);
            // Advances for refused choices too, so the position reaches anzahl: i = 2 of 40 is
            // labelled as number 3 and then sets position 3.
            if (zeigen)
                Progress.SetPosition(i + 1);
        }
    if (zeigen)
        Progress.Finish();

    // 9. The list as a package; no number that is not finite leaves the server.
    AnfragePruefung::PruefeErgebnis(konfigurationsListe, Language);
    return konfigurationsListe.SaveTo_OleVariant(false, QString(), 0);
}
} // namespace

QByteArray CalcAllPosibilities(const QByteArray& ParamList, int IsLocal, int Language,
                               TCalcProgress& Progress)
{
    return CalcAllPosibilities(ParamList, IsLocal, Language, Progress,
                               std::chrono::seconds(CallBudget::SettingSeconds()));
}

// The budget object lives outside the try block, so it covers the whole calculation. Exceptions
// other than the two caught here pass through unchanged.
QByteArray CalcAllPosibilities(const QByteArray& ParamList, int IsLocal, int Language,
                               TCalcProgress& Progress, std::chrono::milliseconds Budget)
{
    const CallBudget::TScope budget(Budget);
    try {
        return Berechne(ParamList, IsLocal, Language, Progress);
    } catch (const ECallBudgetExceeded& e) {
        // Tells a call that was stopped from one that ran out of time; only the second message
        // names the budget in seconds.
        throw ECalcError(e.Stopped() ? AnfragePruefung::Abgebrochen(Language)
                                     : AnfragePruefung::Zeitgrenze(Language, e.BudgetSeconds()));
    } catch (const EAssertionFailed& e) {
        // The source position helps whoever reads the server's log, not the user.
        std::fprintf(stderr, "Kalkora: %s\n", e.what());
        // Matches a closing bracket group at the very end of the text, with the blanks before it:
        // "Summe falsch (Datei.cpp, Zeile 120)" becomes "Summe falsch". Brackets elsewhere in the
        // message stay.
        static const QRegularExpression position(QStringLiteral("\\s*\\([^()]*, Zeile \\d+\\)$"));
        throw ECalcError(AnfragePruefung::InnerePruefung(Language, QString(e.Message()).remove(position)));
    }
}

// Works on copies, so neither the derived loads nor the removal of modules below touches the
// project.
QByteArray RequestPackage(const TProjectData& Project)
{
    const std::array<TUniversalObject*, AnzahlAnfrageObjekte> quellen{
        Project.getHausparameter().Object(), Project.getLastparameter().Object(),
        Project.getPlanungsparameter().Object(), Project.getExponierteLage().Object(),
        Project.getStockschraubenParameter().Object()};
    TUniversalList paket;
    for (TUniversalObject* quelle : quellen) {
        // A missing record raises an error, since skipping it would move the later records to
        // wrong positions.
        if (!quelle)
            throw ECalcError(QStringLiteral("Dem Projekt fehlt ein Datensatz der Berechnung."));
        paket.NewItem(&paket, 1, QString())->Assign(*quelle, true, true, 0);
    }
    // The loads as the inputs give them with the roof as it is now, whatever page wrote them last.
    LastenAbleitung::Schreiben(Project.getProjectInfos().GetLand(), TLastParameterBase(paket.GetItem(1)),
                               THausParameterList(paket.GetItem(0)));
    // Modules the planner removed take no part; nor do strings left without modules.
    const TModulStraenge straenge = TPlanungsParameterList(paket.GetItem(2)).GetModulstraenge();
    // Runs from the last string to the first, because Delete(s) moves the later ones down: after
    // deleting 1 of 0, 1, 2 the next index, 0, is still right.
    if (straenge)
        for (int s = straenge.Count() - 1; s >= 0; --s) {
            TUniversalList* module = straenge.getModulStrang(s).List();
            if (module)
                module->DeleteIf([](const TUniversalObject* m) {
                    // TKoord takes a non-const pointer; the cast serves only to read the flag that
                    // marks a removed module.
                    return TKoord(const_cast<TUniversalObject*>(m)).GetTransparent();
                });
            // Tested after the deletion, so it catches strings that have just lost their last
            // module as well as those that arrived empty.
            if (!module || module->Count() == 0)
                straenge.List()->Delete(s);
        }
    // Packed: a large roof's request stays well inside the gateway's request limit.
    return paket.SaveTo_OleVariant(true, QString(), 0);
}

} // namespace SolarCalculation
