/*
 * Turns calculated configurations into the choices and proofs of the results page. Refresh gathers
 * the offered ones into a fastener list; ChooseFastener, ChooseRail and ChooseXRail then narrow
 * them step by step, as each list is filled from the choice before it. The outcome is kept as a
 * selected mark on the configurations themselves, and FillProof turns the marked one into a tree
 * of numbered rows, which Label, Cell and Fails interpret. Changing a stock length or an option
 * goes through Recalculate, which remembers the choice by article keys so that the next Refresh
 * can restore it.
 */
#include "KonfigurationenPresenter.h"

#include "BereichsNamen.h"
#include "DBFastening.h"
#include "KnownFolders.h"
#include "LangResOrGerman.h"
#include "UniDateTime.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// Numbers in the notation of the planner's texts, as the report prints them.
QString Prozent(double Ratio)
{
    // Utilisations are ratios with 1 as the limit, so 0.875 is shown as 87.5 percent with two
    // decimals.
    return UniObject::FixedToText(Ratio * 100.0, 2) + QStringLiteral(" %");
}

// Millimetres in whole centimetres, rounded as the house page shows its spacings.
QString Zentimeter(double Millimeter)
{
    return UniObject::FixedToText(Millimeter / 10.0, 0) + QStringLiteral(" cm");
}

// Parent stays unset here, because rows are still copied and moved while the tree is put together;
// SetParents fills it in at the end.
TProofRow Row(int Type, std::vector<TProofRow> Children = {})
{
    TProofRow row;
    row.Type = Type;
    row.Children = std::move(Children);
    return row;
}

// Stores addresses of rows inside their vectors. It may run only on the finished tree in its final
// place, since adding or moving rows afterwards would leave the pointers dangling.
void SetParents(TProofRow& Row)
{
    for (TProofRow& child : Row.Children) {
        child.Parent = &Row;
        SetParents(child);
    }
}

// The zones of a configuration that count for a group's validity.
template <class Test> bool AllUsedZones(const TKonfDachlasten& Zones, Test&& Valid)
{
    // Unused zones are skipped, so a configuration in which no zone is used counts as valid.
    for (int z = 0; z < Zones.Count(); ++z)
        if (Zones.getBereich(z).GetIsBereichUsed() && !Valid(Zones.getBereich(z)))
            return false;
    return true;
}

// A configuration whose laid rails do not all reach a fastener, whose cross connector lacks its
// resistances, or whose laid gaps or overhangs exceed their proofs, is not offered: the page only
// names it. So is the one that stands for a rail the planning chose and that forms none.
bool Angeboten(const TPlanungsParameterList& K)
{
    return K.GetSchienenOhneBefestiger() == 0 && K.GetKreuzverbinderOhneTragfaehigkeit().isEmpty()
           && K.GetUeberNachweisGlied() == unKeins && K.GetSchieneAbgelehnt() == saKeine;
}

// Among several configurations the best: a proved one before one that is not, then the least utilised.
template <class Match> TPlanungsParameterList Best(const TKonfigurationen& Liste, Match&& Passt)
{
    TPlanungsParameterList best;
    // Pairs compare their first part first, and false sorts before true. A proved configuration at
    // 0.95 therefore beats an unproved one at 0.40, and among proved ones 0.60 beats 0.95.
    const auto key = [](const TPlanungsParameterList& K) {
        return std::pair{K.GetValidState() == vsInvalid, K.GroessteAuslastung()};
    };
    for (int i = 0; i < Liste.Count(); ++i) {
        const TPlanungsParameterList k = Liste.getItem(i);
        // The strict comparison keeps the earlier configuration on a tie. If nothing matches, the
        // result stays empty and callers have to test for that.
        if (Angeboten(k) && Passt(k) && (!best || key(k) < key(best)))
            best = k;
    }
    return best;
}

void SetVerdict(TArticleRow& Row, const TPlanungsParameterList& K)
{
    // Without a configuration the verdict text stays empty, and the list then draws neither text
    // nor colour in that column.
    if (!K)
        return;
    Row.Verdict = TKonfigurationenPresenter::VerdictText(K);
    Row.Proved = K.GetValidState() != vsInvalid;
}

QString SharedFile(const char* Folder, const QString& Name)
{
    // An empty name would otherwise give the path of the folder itself; callers take an empty
    // result as no document.
    if (Name.isEmpty())
        return {};
    return QDir(KnownFolders::CommonFilesDir())
        .filePath(QStringLiteral("Talbrix Solar Shared/") + QLatin1String(Folder) + QLatin1Char('/') + Name);
}
} // namespace

void TKonfigurationenPresenter::Init(const TKonfigurationen& Konfigurationen, TLanguageselect Language,
                                     const TPlanungsParameterList& Planung, const THausParameterList& Haus,
                                     const TLangList* Texts)
{
    // Everything has to be stored before Refresh, which already reads the configurations and the
    // language. The text list is held by pointer only, so it must live as long as this presenter
    // uses it.
    FKonfigurationen = Konfigurationen;
    FLanguage = Language;
    FPlanung = Planung;
    FHaus = Haus;
    FTexts = Texts;
    Refresh();
}

// The hook takes precedence, and the hanger bolt is used only if there is none. The result is
// empty when the configuration has neither, so callers test it before asking for article data.
TCustomArtikel TKonfigurationenPresenter::Fastener(const TPlanungsParameterList& K) const
{
    if (const TCustomArtikel hook = K.GetRoofHookTyp<TCustomArtikel>())
        return hook;
    return K.GetHangerboltTyp<TCustomArtikel>();
}

QString TKonfigurationenPresenter::SystemText(TMontageSystem System) const
{
    switch (System) {
    case msOmnu: return Text(100351);
    case msPomilo: return Text(100352);
    default: return {};
    }
}

bool TKonfigurationenPresenter::SimpleCalculation() const
{
    // The first configuration speaks for the whole list; the count is tested first because an
    // empty list has no entry 0.
    return FKonfigurationen.Count() > 0 && Konfiguration(0).GetIsSimpleCalculation();
}

bool TKonfigurationenPresenter::TwoLayers() const
{
    return FKonfigurationen.Count() > 0 && static_cast<bool>(Konfiguration(0).GetKreuzSchienenTyp());
}

QString TKonfigurationenPresenter::RailsHeader() const
{
    // Only a positive spacing means there is a second layer: ChooseRail treats -1 and 0 as no
    // cross rails.
    const bool upper = FKonfigurationen.Count() > 0 && Konfiguration(0).GetAbstandKreuzSchienen() > 0;
    return Text(upper ? 100316 : 100247);
}

// Tells whether the system column helps to tell the offered choices apart. It collects the system
// of each offered configuration's rail and looks for two different ones; the simple calculation
// has no rail choice, so it never shows the column.
bool TKonfigurationenPresenter::ShowFastenerSystem() const
{
    if (SimpleCalculation())
        return false;
    std::vector<int> systems;
    for (int i = 0; i < FKonfigurationen.Count(); ++i)
        if (const TBaseRail rail = Konfiguration(i).GetSchienenTyp<TBaseRail>();
            rail && Angeboten(Konfiguration(i)))
            systems.push_back(rail.GetMontageSystem());
    // Finding one unequal neighbouring pair is enough, without sorting: if not all entries are
    // equal, the value changes somewhere along the list. The systems A, A, B are found at the
    // second A.
    return std::adjacent_find(systems.begin(), systems.end(), std::not_equal_to<>()) != systems.end();
}

bool TKonfigurationenPresenter::ShowRailSystem() const
{
    // Comparing each rail with the first is sufficient, and an empty list or a single rail gives
    // false.
    for (size_t i = 1; i < FRails.size(); ++i)
        if (FRails[i].Rail.GetMontageSystem() != FRails[0].Rail.GetMontageSystem())
            return true;
    return false;
}

bool TKonfigurationenPresenter::ShowLaengen() const
{
    // FFastener is -1 while nothing is chosen, so it has to be tested before it is used as an
    // index.
    return FFastener >= 0
           && FFasteners[static_cast<size_t>(FFastener)].Artikel.GetMontageSystem() == msPomilo;
}

// Rebuilds the lists and the proof from the current configurations. The row numbers of the old
// lists lose their meaning, so they are reset first and found again by article key, starting from
// the configuration that is marked as selected.
void TKonfigurationenPresenter::Refresh()
{
    FFasteners.clear();
    FRails.clear();
    FXRails.clear();
    FFastener = FRail = FXRail = -1;
    FProof = TPlanungsParameterList();
    FProofRoot = TProofRow();
    for (int i = 0; i < FKonfigurationen.Count(); ++i) {
        if (!Angeboten(Konfiguration(i)))
            continue;
        const TCustomArtikel artikel = Fastener(Konfiguration(i));
        const QString key = artikel ? artikel.GetItemNo() : QString();
        auto same =
            std::find_if(FFasteners.begin(), FFasteners.end(), [&](const auto& r) { return r.Key == key; });
        // Each fastener gets one row however many rails it is offered with; the item number
        // decides what counts as the same fastener. Configurations without a fastener add no row.
        if (!artikel || same != FFasteners.end()) {
            // A fastener offered with two systems shows none.
            if (artikel && same->Artikel.GetMontageSystem() != artikel.GetMontageSystem())
                same->System.clear();
            continue;
        }
        FFasteners.push_back({artikel, TBaseRail(), key, artikel.Description(FLanguage),
                              SystemText(artikel.GetMontageSystem()), QString()});
    }
    // Many configurations share one fastener, so its row shows the verdict of the best of them,
    // the one a planner could still reach by choosing this row.
    for (TArticleRow& row : FFasteners)
        SetVerdict(row, Best(FKonfigurationen,
                             [&](const TPlanungsParameterList& K) { return FastenerKey(K) == row.Key; }));
    // Sorting has to come before the row of the selected fastener is looked up below, because
    // FFastener is a position in the sorted list. Equal captions keep the order of the
    // configurations.
    std::stable_sort(FFasteners.begin(), FFasteners.end(), [](const TArticleRow& A, const TArticleRow& B) {
        return QString::localeAwareCompare(A.Caption, B.Caption) < 0;
    });

    QString keys[3];
    // Set by Recalculate and used up here, so that a later Refresh keeps whatever is marked by
    // then.
    if (FReselect) {
        FReselect = false;
        std::copy(std::begin(FReselectKeys), std::end(FReselectKeys), std::begin(keys));
        for (int i = 0; i < FKonfigurationen.Count(); ++i) {
            const TPlanungsParameterList k = Konfiguration(i);
            // The marks are set anew on each configuration, and all of fastener, rail and cross
            // rail have to agree. Empty keys mean that nothing was selected before the
            // recalculation, so nothing gets marked now. The same happens when the old choice is
            // no longer offered.
            k.SetSelected(Angeboten(k) && !keys[0].isEmpty() && FastenerKey(k) == keys[0]
                          && RailKey(k.GetSchienenTyp<TBaseRail>()) == keys[1]
                          && RailKey(k.GetKreuzSchienenTyp<TBaseRail>()) == keys[2]);
        }
    }
    const TPlanungsParameterList selected = LastSelected();
    // Without a selection the page shows the fasteners only; rails and proof stay empty until one
    // is chosen.
    if (!selected)
        return;
    keys[0] = FastenerKey(selected);
    keys[1] = RailKey(selected.GetSchienenTyp<TBaseRail>());
    keys[2] = RailKey(selected.GetKreuzSchienenTyp<TBaseRail>());
    // Gives -1 when the key is not in the list, which is the same value as for no choice.
    const auto rowOf = [](const std::vector<TArticleRow>& Rows, const QString& Key) {
        const auto it = std::find_if(Rows.begin(), Rows.end(), [&](const auto& r) { return r.Key == Key; });
        return it == Rows.end() ? -1 : static_cast<int>(it - Rows.begin());
    };
    FFastener = rowOf(FFasteners, keys[0]);
    // The order matters: FillRails reads FFastener, and FillXRails reads FRail as well. A simple
    // calculation is chosen by its fastener alone and has no rail lists.
    if (!selected.GetIsSimpleCalculation()) {
        FillRails();
        FRail = rowOf(FRails, keys[1]);
        if (!keys[2].isEmpty()) {
            FillXRails();
            FXRail = rowOf(FXRails, keys[2]);
        }
    }
    FillProof(selected);
}

// Gives one sentence for each distinct reason why a configuration that concerns the current choice
// is left out. The tests in grund run in a fixed order, so a configuration with several reasons
// names just the first; rails without a fastener are what remains when the others do not apply.
QStringList TKonfigurationenPresenter::NichtAngeboten() const
{
    // Why a configuration is not offered: the connector it lacks resistances of, the laid member
    // beyond its proof, or the rails of it that hold no fastener.
    const auto grund = [this](const TPlanungsParameterList& K) {
        if (K.GetSchieneAbgelehnt() != saKeine)
            return AblehnungsText(K);
        if (const QString stein = K.GetKreuzverbinderOhneTragfaehigkeit(); !stein.isEmpty())
            return Text(100544, "%1 wird nicht angeboten: dem Kreuzverbinder %2 fehlen Tragfähigkeiten")
                .arg(RailKey(K.GetSchienenTyp<TBaseRail>()), stein);
        if (K.GetUeberNachweisGlied() != unKeins)
            return UeberNachweisText(K);
        const TBaseRail rail = K.BefestigterSchienenTyp();
        const QString vorlage =
            rail.GetBlechRailStueck()
                ? Text(100543, "%1 wird nicht angeboten: %2 von %3 Schienenstücken tragen keinen Befestiger")
                : Text(100542, "%1 wird nicht angeboten: %2 von %3 Schienen tragen keinen Befestiger");
        // Passing all three values in one arg call replaces the markers in a single pass, so a
        // percent sign with a digit inside a rail name is not mistaken for a marker.
        QString text = vorlage.arg(RailKey(rail), QString::number(K.GetSchienenOhneBefestiger()),
                                   QString::number(K.BefestigteSchienen().Count()));
        // The spacing of the roof's supports is added in brackets if the house has one to show.
        if (const QString abstand = AbstandText(); !abstand.isEmpty())
            text += QStringLiteral(" (") + abstand + QLatin1Char(')');
        return text;
    };
    QStringList texte;
    for (int i = 0; i < FKonfigurationen.Count(); ++i) {
        const TPlanungsParameterList k = Konfiguration(i);
        if (Angeboten(k) || !BetrifftDieWahl(k))
            continue;
        const QString text = grund(k) + QLatin1Char('.');
        // Configurations that differ only in a part the text does not name give the same sentence,
        // which should appear once.
        if (!texte.contains(text))
            texte << text;
    }
    return texte;
}

// The reasons follow the choice. With no fastener chosen each configuration counts; once one is
// chosen, only those with that fastener; once a rail is chosen too, only those with both.
bool TKonfigurationenPresenter::BetrifftDieWahl(const TPlanungsParameterList& K) const
{
    if (FFastener < 0)
        return true;
    if (FastenerKey(K) != FFasteners[static_cast<size_t>(FFastener)].Key)
        return false;
    return FRail < 0 || RailKey(K.GetSchienenTyp<TBaseRail>()) == FRails[static_cast<size_t>(FRail)].Key;
}

QString TKonfigurationenPresenter::KonfigurationsName(const TPlanungsParameterList& K) const
{
    // Joins rail, cross rail if there is one, and fastener with slashes, which gives two or three
    // parts.
    QStringList teile{RailKey(K.GetSchienenTyp<TBaseRail>())};
    if (const TBaseRail kreuz = K.GetKreuzSchienenTyp<TBaseRail>())
        teile << RailKey(kreuz);
    const TCustomArtikel befestiger = Fastener(K);
    const QString name = befestiger.Description(FLanguage);
    // A fastener without a description in the page's language is named by its item number, so that
    // the last part is not blank.
    teile << (name.isEmpty() ? befestiger.GetItemNo() : name);
    return teile.join(QStringLiteral(" / "));
}

// Words the laid measure that goes beyond its proof. Most cases share the lambda, which fills in
// name, zone, laid and proved value in this order; the two clamp cases have their own texts
// because they take other values.
QString TKonfigurationenPresenter::UeberNachweisText(const TPlanungsParameterList& K) const
{
    const auto mm = [](double Millimeter) {
        return UniObject::FixedToText(Millimeter, 0) + QStringLiteral(" mm");
    };
    // A gap or a width is the configuration's as a whole (the same rail may be offered with another
    // fastener or cross rail); an overhang is its rail's.
    const auto text = [&](std::int32_t Id, const char* German, const QString& Name) {
        return Text(Id, German)
            .arg(Name, K.GetUeberNachweisZone(), mm(K.GetUeberNachweisVerlegt()),
                 mm(K.GetUeberNachweisBewiesen()));
    };
    switch (static_cast<TUeberNachweis>(K.GetUeberNachweisGlied())) {
    case unKreuzverbinderAbstand:
        return text(100575,
                    "%1 wird nicht angeboten: in Zone %2 liegen Kreuzverbinder %3 auseinander, nachgewiesen "
                    "sind %4",
                    KonfigurationsName(K));
    case unKragarm:
        return text(100576,
                    "%1 wird nicht angeboten: in Zone %2 kragt die Schiene %3 aus, nachgewiesen sind %4",
                    RailKey(K.GetSchienenTyp<TBaseRail>()));
    case unKragarmX:
        return text(100577,
                    "%1 wird nicht angeboten: in Zone %2 kragt die Kreuzschiene %3 aus, nachgewiesen sind %4",
                    RailKey(K.GetKreuzSchienenTyp<TBaseRail>()));
    // With 50 mm needed and -20 mm stored, the rail ends 20 mm before the clamp, and the text says
    // that 70 mm are missing.
    case unKlemmeAmSchienenende:
        // Stored is the rail beyond the clamp (negative beyond the end); shown is what it lacks.
        return Text(100578,
                    "%1 wird nicht angeboten: in Zone %2 endet die Schiene %3 zu früh für eine Modulklemme, "
                    "die %4 Schiene über sich hinaus braucht")
            .arg(RailKey(K.GetSchienenTyp<TBaseRail>()), K.GetUeberNachweisZone(),
                 mm(K.GetUeberNachweisBewiesen() - K.GetUeberNachweisVerlegt()),
                 mm(K.GetUeberNachweisBewiesen()));
    case unModulkanteOhneKlemme:
        return Text(100579,
                    "%1 wird nicht angeboten: in Zone %2 hält keine Modulklemme die Kante eines Moduls")
            .arg(RailKey(K.GetSchienenTyp<TBaseRail>()), K.GetUeberNachweisZone());
    case unLastbreite:
        return text(
            100565,
            "%1 wird nicht angeboten: in Zone %2 trägt eine Kreuzschiene %3 Modulschiene, nachgewiesen "
            "sind %4",
            KonfigurationsName(K));
    // Any other value reaching this point is worded as fasteners lying too far apart.
    // NichtAngeboten calls this method only when a member was recorded, so unKeins does not get
    // here.
    default:
        return text(
            100574,
            "%1 wird nicht angeboten: in Zone %2 liegen Befestiger %3 auseinander, nachgewiesen sind %4",
            KonfigurationsName(K));
    }
}

// Words why a rail chosen in the planning yields no configuration. The rail is named by its stored
// key; the object is looked up only to name its mounting system in the two messages that mention
// it.
QString TKonfigurationenPresenter::AblehnungsText(const TPlanungsParameterList& K) const
{
    const QString schiene = K.GetAbgelehnteSchiene();
    TBaseRail rail = K.GetSchienenTyp<TBaseRail>();
    // The refused rail may belong to either layer. The cross rail is taken when its key matches,
    // otherwise the rail of the configuration stands.
    if (const TBaseRail kreuz = K.GetKreuzSchienenTyp<TBaseRail>(); kreuz && RailKey(kreuz) == schiene)
        rail = kreuz;
    const QString system = rail ? SystemText(rail.GetMontageSystem()) : QString();
    switch (static_cast<TSchienenAblehnung>(K.GetSchieneAbgelehnt())) {
    case saNichtAktiv:
        return Text(100630, "%1 wird nicht angeboten: der Katalog der Berechnung führt sie nicht als aktiv")
            .arg(schiene);
    case saNurMitDirektschiene:
        return Text(100631, "%1 wird nicht angeboten: sie wird nur mit Direktschiene verlegt").arg(schiene);
    case saSickenAbstand:
        // The limit of 395 mm is part of the text only; the decision was taken before and arrives
        // here as saSickenAbstand. Without a house the spacing is printed as 0 mm.
        return Text(100632,
                    "%1 wird nicht angeboten: Schienenstücke sind nur bis 395 mm Sickenabstand zulässig, "
                    "hier sind es %2")
            .arg(schiene,
                 UniObject::FixedToText(FHaus ? FHaus.GetSickenAbstand() : 0.0, 0) + QStringLiteral(" mm"));
    case saNichtSchraegdach:
        return Text(100633, "%1 wird nicht angeboten: sie ist nicht für Schrägdächer").arg(schiene);
    case saNichtUntereLage:
        return Text(100634, "%1 wird nicht angeboten: sie ist keine Schiene der unteren Lage").arg(schiene);
    case saNichtObereLage:
        return Text(100635, "%1 wird nicht angeboten: sie ist keine Schiene der oberen Lage").arg(schiene);
    case saKeinePartnerschiene:
        return Text(100636,
                    "%1 wird nicht angeboten: keine Schiene der anderen Lage hat ihr Montagesystem (%2)")
            .arg(schiene, system);
    case saKeinBefestiger:
        return Text(100637,
                    "%1 wird nicht angeboten: kein Dachhaken und keine Stockschraube ihres Montagesystems "
                    "(%2) passt zu dieser Dachdeckung")
            .arg(schiene, system);
    default:
        return Text(100638, "%1 wird nicht angeboten: der Katalog der Berechnung enthält sie nicht")
            .arg(schiene);
    }
}

QString TKonfigurationenPresenter::Text(std::int32_t Id, const char* German) const
{
    return LangResOrGerman(FTexts, Id, German);
}

QString TKonfigurationenPresenter::AbstandText() const
{
    // No house, or a kind of fixing without a spacing, gives an empty text, and NichtAngeboten
    // then leaves out the brackets.
    if (!FHaus)
        return {};
    // As the house page shows the spacing: rafters and purlins in whole centimetres, ribs in whole
    // millimetres.
    const auto text = [this](std::int32_t Name, const QString& Abstand) {
        return Text(Name) + QLatin1Char(' ') + Abstand;
    };
    switch (FHaus.GetBefestigungsArt()) {
    case baSparren: return text(100067, Zentimeter(FHaus.GetSparrenAbstand()));
    case baPfetten: return text(100069, Zentimeter(FHaus.GetPfettenAbstand()));
    case baSicken:
        return text(100431, UniObject::FixedToText(FHaus.GetSickenAbstand(), 0) + QStringLiteral(" mm"));
    default: return {};
    }
}

// Lists each rail that is offered with the chosen fastener once. The lower-layer list goes too,
// because it belonged to a rail of the old list. FRail and FXRail are left alone, so callers have
// to set them to match.
void TKonfigurationenPresenter::FillRails()
{
    FRails.clear();
    FXRails.clear();
    if (FFastener < 0)
        return;
    const QString fastener = FFasteners[static_cast<size_t>(FFastener)].Key;
    for (int i = 0; i < FKonfigurationen.Count(); ++i) {
        const TPlanungsParameterList k = Konfiguration(i);
        const TBaseRail rail = k.GetSchienenTyp<TBaseRail>();
        // A rail met again with another cross rail adds no second row; the first configuration
        // with it decides its place in the list.
        if (!Angeboten(k) || FastenerKey(k) != fastener || !rail
            || std::any_of(FRails.begin(), FRails.end(),
                           [&](const auto& r) { return r.Key == RailKey(rail); }))
            continue;
        FRails.push_back({TCustomArtikel(), rail, RailKey(rail), RailKey(rail),
                          SystemText(rail.GetMontageSystem()), QString()});
    }
    // One rail may come with several cross rails, so the verdict is that of the best configuration
    // having this fastener and this rail.
    for (TArticleRow& row : FRails)
        SetVerdict(row, Best(FKonfigurationen, [&](const TPlanungsParameterList& K) {
                       return FastenerKey(K) == fastener && RailKey(K.GetSchienenTyp<TBaseRail>()) == row.Key;
                   }));
}

// Lists the cross rails offered with the chosen fastener and rail. Both have to be chosen already;
// otherwise the list stays empty.
void TKonfigurationenPresenter::FillXRails()
{
    FXRails.clear();
    if (FFastener < 0 || FRail < 0)
        return;
    const QString fastener = FFasteners[static_cast<size_t>(FFastener)].Key;
    const QString rail = FRails[static_cast<size_t>(FRail)].Key;
    for (int i = 0; i < FKonfigurationen.Count(); ++i) {
        const TPlanungsParameterList k = Konfiguration(i);
        const TBaseRail x = k.GetKreuzSchienenTyp<TBaseRail>();
        if (!Angeboten(k) || FastenerKey(k) != fastener || RailKey(k.GetSchienenTyp<TBaseRail>()) != rail
            || !x || std::any_of(FXRails.begin(), FXRails.end(), [&](const auto& r) {
                   return r.Key == RailKey(x);
               }))
            continue;
        // The system text is left empty because this list has only a caption and a verdict column.
        FXRails.push_back({TCustomArtikel(), x, RailKey(x), RailKey(x), QString(), QString()});
        SetVerdict(FXRails.back(), k);
    }
}

void TKonfigurationenPresenter::ClearSelected() const
{
    for (int i = 0; i < FKonfigurationen.Count(); ++i)
        Konfiguration(i).SetSelected(false);
}

TPlanungsParameterList TKonfigurationenPresenter::LastSelected() const
{
    // Searches from the end, so the last one wins if several are marked. ChooseRail and
    // ChooseXRail also keep the last match for the proof, and so the proof and the documents refer
    // to the same configuration.
    for (int i = FKonfigurationen.Count() - 1; i >= 0; --i)
        if (Konfiguration(i).GetSelected())
            return Konfiguration(i);
    return TPlanungsParameterList();
}

void TKonfigurationenPresenter::Changed() const
{
    // The callback is optional; without one a choice still changes the marks and the lists.
    if (OnKonfigurationChanged)
        OnKonfigurationChanged();
}

// Starts the choice over from the fastener: marks, rail lists and proof of the previous one are
// dropped. Choosing the current row again does nothing, which keeps the rail choice and avoids a
// needless notification.
void TKonfigurationenPresenter::ChooseFastener(int Row)
{
    if (Row == FFastener || Row < 0 || Row >= static_cast<int>(FFasteners.size()))
        return;
    ClearSelected();
    FFastener = Row;
    FRail = FXRail = -1;
    FRails.clear();
    FXRails.clear();
    FProof = TPlanungsParameterList();
    FProofRoot = TProofRow();
    // In the simple calculation the fastener settles the configuration, so the proof appears at
    // once. Otherwise nothing is marked until a rail follows.
    if (SimpleCalculation()) {
        const QString key = FFasteners[static_cast<size_t>(Row)].Key;
        for (int i = 0; i < FKonfigurationen.Count(); ++i)
            Konfiguration(i).SetSelected(Angeboten(Konfiguration(i)) && FastenerKey(Konfiguration(i)) == key);
        FillProof(LastSelected());
    } else {
        FillRails();
    }
    Changed();
}

void TKonfigurationenPresenter::ChooseRail(int Row)
{
    // The rail list is filled only when a fastener is chosen, so a row that passes this test also
    // guarantees a valid FFastener below.
    if (Row == FRail || Row < 0 || Row >= static_cast<int>(FRails.size()))
        return;
    FRail = Row;
    FXRail = -1;
    const QString fastener = FFasteners[static_cast<size_t>(FFastener)].Key;
    const QString rail = FRails[static_cast<size_t>(Row)].Key;
    TPlanungsParameterList marked;
    for (int i = 0; i < FKonfigurationen.Count(); ++i) {
        const TPlanungsParameterList k = Konfiguration(i);
        const std::int32_t abstand = k.GetAbstandKreuzSchienen();
        // Only a configuration without cross rails, with spacing -1 or 0, is settled by the rail
        // alone. One with a spacing of 800 is not marked here but waits for its cross rail.
        const bool match = Angeboten(k) && FastenerKey(k) == fastener
                           && RailKey(k.GetSchienenTyp<TBaseRail>()) == rail
                           && (abstand == -1 || abstand == 0);
        // Assigning the result to each configuration also takes the mark from the earlier choice,
        // so ClearSelected is not needed.
        k.SetSelected(match);
        if (match)
            marked = k;
    }
    FProof = TPlanungsParameterList();
    FProofRoot = TProofRow();
    FXRails.clear();
    // Nothing marked means that the rail is offered with a second layer only, so the cross rails
    // are listed and the proof stays empty until ChooseXRail.
    if (!marked)
        FillXRails();
    else
        FillProof(marked);
    Changed();
}

void TKonfigurationenPresenter::ChooseXRail(int Row)
{
    // Cross rails are listed only after fastener and rail were chosen, so FFastener and FRail are
    // valid indexes from here on.
    if (Row == FXRail || Row < 0 || Row >= static_cast<int>(FXRails.size()))
        return;
    FXRail = Row;
    const QString fastener = FFasteners[static_cast<size_t>(FFastener)].Key;
    const QString rail = FRails[static_cast<size_t>(FRail)].Key;
    const QString x = FXRails[static_cast<size_t>(Row)].Key;
    TPlanungsParameterList marked;
    for (int i = 0; i < FKonfigurationen.Count(); ++i) {
        const TPlanungsParameterList k = Konfiguration(i);
        const bool match = Angeboten(k) && FastenerKey(k) == fastener
                           && RailKey(k.GetSchienenTyp<TBaseRail>()) == rail
                           && RailKey(k.GetKreuzSchienenTyp<TBaseRail>()) == x;
        k.SetSelected(match);
        if (match)
            marked = k;
    }
    // Fills the proof before the notification, so that a listener reading the table already sees
    // the new one.
    FillProof(marked);
    Changed();
}

// Builds the rows of the proof table for one configuration; an empty one leaves an empty table.
// Rows carry type numbers instead of texts or values, so a new type has to be handled in Label,
// Cell and Fails as well. The shape depends on simple calculation, one layer or two, on concrete
// as the base, on wood screws and on the edge distance of the screws.
void TKonfigurationenPresenter::FillProof(const TPlanungsParameterList& K)
{
    FProof = K;
    FProofRoot = TProofRow();
    if (!K)
        return;
    const bool sra = K.GetSchraubenRandAbstandBeruecksichtigen();
    const bool beton = FHaus && FHaus.GetBefestigungsArt() == baBeton;
    // The edge distance rows appear only if the configuration takes that distance into account:
    // the ratio, and below it the present and the permitted distance.
    const auto schraubenRand = [&](std::vector<TProofRow>& Rows) {
        if (sra)
            Rows.push_back(Row(31, {Row(32), Row(33)}));
    };
    // The group of the base rails, used for both one and two layers. Below the overhang ratio,
    // type 7, stand the present overhang, type 10, and the permitted one, type 9.
    const auto grundschienen = [] { return Row(3, {Row(4), Row(5), Row(7, {Row(10), Row(9)}), Row(6)}); };
    // The hook's wood screws in shear, pull-out and both at once.
    const bool schraube = K.GetRoofHookTyp() && K.GetScrewTyp();
    const auto holzschraube = [&](std::vector<TProofRow>& Rows) {
        if (schraube)
            Rows.push_back(Row(39, {Row(40), Row(41), Row(42)}));
    };
    // A reference into FProofRoot, which must not be replaced while rows are still being added.
    std::vector<TProofRow>& top = FProofRoot.Children;
    if (K.GetIsSimpleCalculation()) {
        std::vector<TProofRow> befestiger;
        schraubenRand(befestiger);
        befestiger.push_back(Row(34, {Row(35), Row(36), Row(37)}));
        befestiger.push_back(Row(38));
        top.push_back(Row(11, std::move(befestiger)));
    } else if (!K.GetKreuzSchienenTyp()) {
        top.push_back(grundschienen());
        std::vector<TProofRow> befestiger;
        // On concrete the fastener rows show the forces for pressure, suction and parallel load in
        // place of the utilisations of hook and screws.
        if (beton) {
            befestiger = {Row(35), Row(36), Row(37)};
        } else {
            befestiger.push_back(Row(12));
            schraubenRand(befestiger);
            holzschraube(befestiger);
        }
        top.push_back(Row(11, std::move(befestiger)));
        top.push_back(Row(2));
        top.push_back(Row(1));
    } else {
        // With two layers the upper one, type 20, gets its own rail rows and the cross connector,
        // type 43, while the lower one, type 21, takes over the base rails and the fasteners.
        top.push_back(
            Row(20, {Row(16, {Row(17), Row(18), Row(8, {Row(23), Row(22)}), Row(19), Row(25)}), Row(43)}));
        std::vector<TProofRow> unten{grundschienen()};
        if (beton) {
            // Here the three forces stand beside the fastener group, not inside it as they do with
            // one layer.
            unten.push_back(Row(11));
            unten.insert(unten.end(), {Row(35), Row(36), Row(37)});
        } else {
            std::vector<TProofRow> befestiger{Row(12)};
            schraubenRand(befestiger);
            holzschraube(befestiger);
            unten.push_back(Row(11, std::move(befestiger)));
        }
        unten.push_back(Row(2));
        top.push_back(Row(21, std::move(unten)));
        top.push_back(Row(1));
    }
    // Group validity over the zones the layout uses.
    const TKonfDachlasten zones = K.GetBereiche();
    const bool x = static_cast<bool>(K.GetKreuzSchienenTyp());
    // A std::function, because the lambda has to call itself for the children. Only types 11, 43,
    // 16 and 3 get a validity here; the other rows keep the value they were created with.
    const std::function<void(TProofRow&)> valid = [&](TProofRow& R) {
        if (R.Type == 11)
            R.Valid = AllUsedZones(zones,
                                   [](const TKonfBereich& Z) {
                                       // The screws must hold in shear, in pull-out and in both
                                       // together; a utilisation of exactly 1 still passes. The
                                       // edge distance holds for the configuration as a whole and
                                       // is therefore tested once, outside the zones.
                                       return Z.GetBefestigerValid() && Z.GetScrewAuslastungAbscheren() <= 1
                                              && Z.GetScrewAuslastungHerausziehen() <= 1
                                              && Z.GetScrewAuslastungAbscherenundHerausziehen() <= 1;
                                   })
                      && !(sra && zones.Count() > 0 && K.GetSchraubenRandAbstandAuslastung() > 1);
        else if (R.Type == 43)
            R.Valid = AllUsedZones(zones, [](const TKonfBereich& Z) { return Z.GetXStoneAuslastung() <= 1; });
        else if (R.Type == 16)
            R.Valid = AllUsedZones(zones, [](const TKonfBereich& Z) {
                return Z.GetSchieneValid() && Z.GetDurchbiegungValid() && Z.GetKragarmValid();
            });
        else if (R.Type == 3)
            R.Valid = AllUsedZones(zones, [x](const TKonfBereich& Z) {
                // With two layers this group stands for the lower rails, so its overhang is judged
                // by the cross rail's result; with one layer the rail's own result counts.
                return Z.GetSchieneValid() && Z.GetDurchbiegungValid()
                       && (x ? Z.GetKragarmXValid() : Z.GetKragarmValid());
            });
        for (TProofRow& child : R.Children)
            valid(child);
    };
    valid(FProofRoot);
    // Comes last, when no more rows are added and their addresses stay as they are.
    SetParents(FProofRoot);
}

int TKonfigurationenPresenter::ZoneCount() const
{
    // Without a proof there are no zones, and the table shrinks to its label column.
    const TKonfDachlasten zones = FProof ? FProof.GetBereiche() : TKonfDachlasten();
    return zones.Count();
}

bool TKonfigurationenPresenter::ZoneUsed(int Zone) const
{
    // ZoneCount is 0 without a proof, so the first test also keeps FProof from being asked when it
    // is empty.
    return Zone < ZoneCount() && FProof.GetBereiche().getBereich(Zone).GetIsBereichUsed();
}

QString TKonfigurationenPresenter::ZoneCaption(int Zone) const
{
    QString name;
    if (Zone < ZoneCount())
        BereichsNamen::GetBereichsName(FProof.GetBereiche().getBereich(Zone).GetDescription(), name, FTexts);
    return name;
}

// Ratio of the present to the permitted overhang, both in metres, while Mindestlaenge is in
// millimetres. For example 0.30 m of 0.40 m gives 0.75. A missing rail has no overhang and counts
// as 0.
double TKonfigurationenPresenter::KragarmRatio(double Current, double Max, double Mindestlaenge, bool HasRail)
{
    if (!HasRail)
        return 0.0;
    // No permitted overhang would mean a division by zero. Below the minimum length the overhang
    // is ignored, otherwise 9.99 stands for failed: with a minimum of 100, 0.05 m is 50 mm and
    // gives 0, but 0.25 m is 250 mm and shows as 999 percent.
    if (Max == 0.0)
        return Current * 1000.0 < Mindestlaenge ? 0.0 : 9.99;
    return Current / Max;
}

QString TKonfigurationenPresenter::Label(int Type) const
{
    // The two rows for the edge distance are worded differently for hooks and hanger bolts, so
    // these labels depend on the configuration shown and are blank when it has neither.
    const bool hook = FProof && static_cast<bool>(FProof.GetRoofHookTyp());
    const bool bolt = FProof && static_cast<bool>(FProof.GetHangerboltTyp());
    switch (Type) {
    // clang-format off
    case 1: return Text(100361);   case 2: return Text(100353);  case 3: return Text(100247);
    case 4: case 17: return Text(100043); case 5: case 18: return Text(100044);
    case 6: case 19: return Text(100046); case 7: case 8: return Text(100362);
    case 9: case 22: return Text(100318); case 10: case 23: return Text(100319);
    case 11: return Text(100036);  case 12: return Text(100041); case 16: return Text(100305);
    case 20: return Text(100363);  case 21: return Text(100364); case 25: return Text(100353);
    case 31: return Text(100358);
    case 32: return hook ? Text(100457) : bolt ? Text(100359) : QString();
    case 33: return hook ? Text(100456) : bolt ? Text(100360) : QString();
    case 39: return QStringLiteral("Holzschraube");
    case 40: return QStringLiteral("Abscheren");
    case 41: return QStringLiteral("Herausziehen");
    case 42: return QStringLiteral("Abscheren und Herausziehen");
    case 43: return Text(100248);
    case 34: return QStringLiteral("Belastung");
    case 35: return QStringLiteral("Belastung senkrechter Druck");
    case 36: return QStringLiteral("Belastung senkrechter Sog");
    case 37: return QStringLiteral("Belastung parallel");
    case 38: return QStringLiteral("Anzahl pro m²");
    default: return {};
        // clang-format on
    }
}

// Text of one cell. Types 4 to 7, 9 and 10 show rail and cross rail side by side when there are
// two layers; types 17 to 19, 22 and 23 are the upper layer's rows and show the rail only. Group
// rows, and zones beyond the last, give a single space.
QString TKonfigurationenPresenter::Cell(int Type, int Zone) const
{
    if (!FProof || Zone >= ZoneCount())
        return QStringLiteral(" ");
    const TKonfBereich z = FProof.GetBereiche().getBereich(Zone);
    const bool x = static_cast<bool>(FProof.GetKreuzSchienenTyp());
    const bool rail = static_cast<bool>(FProof.GetSchienenTyp());
    const double mindest = FProof.GetMindestlaengeKragarmStatik();
    const double rRail = KragarmRatio(z.GetCurrentKragArmlaenge(), z.GetMaxKragArmRail(), mindest, rail);
    const double rX = KragarmRatio(z.GetCurrentKragArmXLaenge(), z.GetMaxKragArmXRail(), mindest, x);
    const auto pair = [x](const QString& A, const QString& B) {
        return x ? A + QStringLiteral(" / ") + B : A;
    };
    const auto metres = [](double V) { return UniObject::FixedToText(V, 2) + QStringLiteral(" m"); };
    const auto kn = [](double V) { return UniObject::FixedToText(V, 2) + QStringLiteral(" kN"); };
    switch (Type) {
    case 1: return Prozent(ZoneMaximum(Zone));
    case 2: {
        // With two layers this row shows the spacing of the cross rails, which is the same for all
        // zones. With one layer it shows how many supports lie from one fastener to the next.
        if (FProof.GetZweilagig())
            return Zentimeter(FProof.GetAbstandKreuzSchienen());
        const int n = z.BefestigerSchritte();
        // Without a house the steps are worded as rafters. The text for fewer than two steps
        // differs from the one for several.
        switch (FHaus ? FHaus.GetBefestigungsArt() : baSparren) {
        case baSparren: return QString::number(n) + QLatin1Char(' ') + Text(n < 2 ? 100354 : 100355);
        case baPfetten: return QString::number(n) + QLatin1Char(' ') + Text(n < 2 ? 100356 : 100357);
        case baSicken: return QString::number(n) + QLatin1Char(' ') + Text(n < 2 ? 100436 : 100437);
        // On concrete there are no supports to count and one step is 10 cm, so 8 steps read 80 cm.
        case baBeton: return QString::number(n * 10) + QStringLiteral(" cm");
        default: return QString::number(n);
        }
    }
    case 4: return pair(Prozent(z.GetSchienenAuslastung()), Prozent(z.GetKreuzSchienenAuslastung()));
    case 5:
        return pair(Prozent(z.GetSchienenAuslastungDurchbiegung()),
                    Prozent(z.GetKreuzSchienenAuslastungDurchbiegung()));
    case 6:
        return pair(Prozent(z.GetSchienenAuslastungKragArm()),
                    Prozent(z.GetKreuzSchienenAuslastungKragArm()));
    case 7: return pair(Prozent(rRail), Prozent(rX));
    case 8: return Prozent(rRail);
    case 9: return pair(metres(z.GetMaxKragArmRail()), metres(z.GetMaxKragArmXRail()));
    case 10: return pair(metres(z.GetCurrentKragArmlaenge()), metres(z.GetCurrentKragArmXLaenge()));
    case 12: return Prozent(z.GetHakenAuslastung());
    case 17: return Prozent(z.GetSchienenAuslastung());
    case 18: return Prozent(z.GetSchienenAuslastungDurchbiegung());
    case 19: return Prozent(z.GetSchienenAuslastungKragArm());
    case 22: return metres(z.GetMaxKragArmRail());
    case 23: return metres(z.GetCurrentKragArmlaenge());
    case 25: {
        if (!FProof.GetZweilagig())
            return QStringLiteral("1 ") + Text(100040);
        const int n = z.KreuzverbinderSchritte();
        return QString::number(n) + QLatin1Char(' ') + Text(n < 2 ? 100040 : 100037);
    }
    case 31: return Prozent(FProof.GetSchraubenRandAbstandAuslastung());
    case 40: return Prozent(z.GetScrewAuslastungAbscheren());
    case 41: return Prozent(z.GetScrewAuslastungHerausziehen());
    case 42: return Prozent(z.GetScrewAuslastungAbscherenundHerausziehen());
    case 43: return Prozent(z.GetXStoneAuslastung());
    case 32:
        return UniObject::FixedToText(FProof.GetSchraubenRandAbstandVorhanden(), 0) + QStringLiteral(" mm");
    case 33:
        return UniObject::FixedToText(FProof.GetSchraubenRandAbstandZulaessig(), 0) + QStringLiteral(" mm");
    case 35: return kn(z.GetHakenKraftSenkDruck());
    case 36: return kn(z.GetHakenKraftSenkSog());
    case 37: return kn(z.GetHakenKraftParallel());
    // For a simple calculation this field is read as fasteners per square metre, hence a plain
    // number where type 12 prints a percentage.
    case 38: return UniObject::FixedToText(z.GetHakenAuslastung(), 2);
    default: return QStringLiteral(" ");
    }
}

// The largest utilisation in a zone, shown in row type 1. It reads FProof without testing it; Cell
// and Fails make sure beforehand that there is a proof and that the zone exists.
double TKonfigurationenPresenter::ZoneMaximum(int Zone) const
{
    const TKonfBereich z = FProof.GetBereiche().getBereich(Zone);
    const bool x = static_cast<bool>(FProof.GetKreuzSchienenTyp());
    const double mindest = FProof.GetMindestlaengeKragarmStatik();
    double m = std::max({z.GetHakenAuslastung(), z.GetSchienenAuslastung(), z.GetSchienenAuslastungKragArm(),
                         z.GetSchienenAuslastungDurchbiegung(), z.GetScrewAuslastungAbscheren(),
                         z.GetScrewAuslastungHerausziehen(), z.GetScrewAuslastungAbscherenundHerausziehen(),
                         KragarmRatio(z.GetCurrentKragArmlaenge(), z.GetMaxKragArmRail(), mindest,
                                      static_cast<bool>(FProof.GetSchienenTyp()))});
    // The cross rail and connector values count only if there is a second layer, the same
    // condition under which their rows appear.
    if (x)
        m = std::max({m, z.GetKreuzSchienenAuslastung(), z.GetKreuzSchienenAuslastungKragArm(),
                      z.GetKreuzSchienenAuslastungDurchbiegung(), z.GetXStoneAuslastung(),
                      KragarmRatio(z.GetCurrentKragArmXLaenge(), z.GetMaxKragArmXRail(), mindest, true)});
    // The edge distance belongs to the configuration, not to a zone, and enters only once it is
    // exceeded. At 0.90 it leaves a zone maximum of 0.50 as it is; at 1.20 it lifts the maximum of
    // each zone to at least 1.20.
    if (FProof.GetSchraubenRandAbstandAuslastung() > 1)
        m = std::max(m, FProof.GetSchraubenRandAbstandAuslastung());
    return m;
}

QString TKonfigurationenPresenter::VerdictText(const TPlanungsParameterList& K)
{
    const QString prozent = Prozent(K.GroessteAuslastung());
    return K.GetValidState() == vsInvalid ? prozent + QStringLiteral(" – nicht nachgewiesen") : prozent;
}

// Decides which cells turn red. The limit is exceeded only above 1, so exactly 100 percent passes.
// Rows that show lengths, forces or counts, and the group rows, do not fail by themselves.
bool TKonfigurationenPresenter::Fails(int Type, int Zone) const
{
    if (!FProof || Zone >= ZoneCount())
        return false;
    const TKonfBereich z = FProof.GetBereiche().getBereich(Zone);
    const bool x = static_cast<bool>(FProof.GetKreuzSchienenTyp());
    const double mindest = FProof.GetMindestlaengeKragarmStatik();
    const double rRail = KragarmRatio(z.GetCurrentKragArmlaenge(), z.GetMaxKragArmRail(), mindest,
                                      static_cast<bool>(FProof.GetSchienenTyp()));
    const double rX = KragarmRatio(z.GetCurrentKragArmXLaenge(), z.GetMaxKragArmXRail(), mindest, x);
    // A cell showing two values fails if one of them does; the second counts only when there is a
    // cross rail.
    const auto either = [x](double A, double B) { return A > 1 || (x && B > 1); };
    switch (Type) {
    case 1: return ZoneMaximum(Zone) > 1;
    case 12: return z.GetHakenAuslastung() > 1;
    case 40: return z.GetScrewAuslastungAbscheren() > 1;
    case 41: return z.GetScrewAuslastungHerausziehen() > 1;
    case 42: return z.GetScrewAuslastungAbscherenundHerausziehen() > 1;
    case 43: return z.GetXStoneAuslastung() > 1;
    case 31: return FProof.GetSchraubenRandAbstandAuslastung() > 1;
    case 4: return either(z.GetSchienenAuslastung(), z.GetKreuzSchienenAuslastung());
    case 5: return either(z.GetSchienenAuslastungDurchbiegung(), z.GetKreuzSchienenAuslastungDurchbiegung());
    case 6: return either(z.GetSchienenAuslastungKragArm(), z.GetKreuzSchienenAuslastungKragArm());
    case 17: return z.GetSchienenAuslastung() > 1;
    case 18: return z.GetSchienenAuslastungDurchbiegung() > 1;
    case 19: return z.GetSchienenAuslastungKragArm() > 1;
    case 7: return either(rRail, rX);
    case 8: return rRail > 1;
    default: return false;
    }
}

bool TKonfigurationenPresenter::Grey(const TProofRow& Row)
{
    // Grey marks the groups directly below the root, whose own Parent is null, and the single rows
    // of types 1 and 38. Nested groups such as type 7 stay white.
    return (Row.Parent && !Row.Parent->Parent && !Row.Children.empty()) || Row.Type == 1 || Row.Type == 38;
}

bool TKonfigurationenPresenter::Laenge(int Index) const
{
    // The positions follow the page's check boxes, from 6000 at 0 down to 600 at 5. SetLaenge uses
    // the same order, so both have to be changed together.
    switch (Index) {
    case 0: return FPlanung.GetUse6000();
    case 1: return FPlanung.GetUse3000();
    case 2: return FPlanung.GetUse2400();
    case 3: return FPlanung.GetUse1800();
    case 4: return FPlanung.GetUse1200();
    default: return FPlanung.GetUse600();
    }
}

void TKonfigurationenPresenter::SetLaenge(int Index, bool Checked)
{
    if (!FPlanung || Index < 0 || Index > 5)
        return;
    // The last admissible stock length stays.
    bool other = false;
    for (int i = 0; i < 6; ++i)
        other = other || (i != Index && Laenge(i));
    // With only 3000 admitted, switching off position 1 is ignored without notice, so a caller has
    // to read Laenge again to show the true state.
    if (!Checked && !other)
        return;
    // Setting a length to the value it already has must not start a calculation, which may take
    // long.
    if (FKonfigurationen.Count() == 0 || Laenge(Index) == Checked)
        return;
    switch (Index) {
    case 0: FPlanung.SetUse6000(Checked); break;
    case 1: FPlanung.SetUse3000(Checked); break;
    case 2: FPlanung.SetUse2400(Checked); break;
    case 3: FPlanung.SetUse1800(Checked); break;
    case 4: FPlanung.SetUse1200(Checked); break;
    default: FPlanung.SetUse600(Checked); break;
    }
    Recalculate();
}

void TKonfigurationenPresenter::SetTeleskop(bool Checked)
{
    // As for the lengths, an unchanged value or an empty result list does not start a calculation.
    if (!FPlanung || FKonfigurationen.Count() == 0 || FPlanung.GetUseTeleskop() == Checked)
        return;
    FPlanung.SetUseTeleskop(Checked);
    Recalculate();
}

void TKonfigurationenPresenter::SetKragArmeVerlaengern(bool Checked)
{
    // Unlike the lengths and the telescope option, this one is accepted even when there are no
    // configurations yet.
    if (!FPlanung || FPlanung.GetKragArmeVerlaengern() == Checked)
        return;
    FPlanung.SetKragArmeVerlaengern(Checked);
    // Runs after the option is stored and before the calculation is requested, so that the
    // calculation finds the materials created under the new setting.
    if (FHaus)
        FPlanung.CreateAllMaterialsButModule(FHaus, false);
    Recalculate();
}

void TKonfigurationenPresenter::Recalculate()
{
    // The choice is kept as article keys, because row numbers and configurations may be different
    // ones after the calculation. Without a selection the keys are empty, and Refresh then selects
    // nothing.
    const TPlanungsParameterList selected = LastSelected();
    FReselectKeys[0] = selected ? FastenerKey(selected) : QString();
    FReselectKeys[1] = selected ? RailKey(selected.GetSchienenTyp<TBaseRail>()) : QString();
    FReselectKeys[2] = selected ? RailKey(selected.GetKreuzSchienenTyp<TBaseRail>()) : QString();
    // Has to be set before the callback, which may already lead to a Refresh before it returns.
    FReselect = true;
    // The new configurations come with the next Refresh (the calculation may run a while).
    if (OnReCalculate)
        OnReCalculate();
}

QString TKonfigurationenPresenter::SteckbriefFile() const
{
    const TPlanungsParameterList selected = LastSelected();
    const TBaseRail rail = selected ? selected.GetSchienenTyp<TBaseRail>() : TBaseRail();
    // Empty when nothing is selected, when there is no rail or when the rail names no document.
    // Whether the file exists is not tested here.
    return rail ? SharedFile("Montage", rail.GetMontageAnleitung()) : QString();
}

QString TKonfigurationenPresenter::PictureFile(const TArticleRow& Row)
{
    // Fastener rows carry an article and rail rows a rail, with the other left empty, so the first
    // one present names the picture.
    const QString name = Row.Artikel ? Row.Artikel.GetBildPfad()
                         : Row.Rail  ? Row.Rail.GetBildPfad()
                                     : QString();
    const QString file = SharedFile("Image", name);
    // A picture that is not installed counts as none, so the list shows no tool tip instead of a
    // broken image.
    return QFileInfo::exists(file) ? file : QString();
}

QString TKonfigurationenPresenter::ZulassungFile() const
{
    // The approval follows the fastener of the selected configuration, hook before hanger bolt as
    // in Fastener, and so changes with the choice on the page.
    const TPlanungsParameterList selected = LastSelected();
    const TCustomArtikel fastener = selected ? Fastener(selected) : TCustomArtikel();
    return fastener ? SharedFile("Zulassung", fastener.GetZulassung()) : QString();
}
