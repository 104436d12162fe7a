/*
 * Builds the child structure of a planning, keeps copies of its articles, rails and zone results
 * in it, and judges the result. Children are found by type ID, so each setter reuses or creates
 * the child under its ID and restores that ID after copying a whole object over it. Init creates
 * the fixed children; articles and zone results exist only once their setter has run, and their
 * absence carries meaning, such as a planning without cross rails or without zones. Validate
 * stores the verdict of Pruefe, which reads stored results and recomputes none, so these must be
 * written first.
 */
#include "PlanungsParameter.h"

#include "DBRails.h"

#include <algorithm>
#include <array>

namespace {
// Copies Source with everything below it into Target (the library copies a source that lies in the
// target's own tree from a detached duplicate).
void KopiereBaum(TUniversalObject* Target, const TUniversalObject& Source)
{
    Target->Assign(Source, true, true, 0);
}

// One child for Init to create. Only TypID decides whether the child already exists; Name is given
// to a newly created one.
struct TKindVorlage
{
    std::int32_t TypID;
    const char16_t* Name;
};

// The structure of a planning, in the order Init creates it.
constexpr std::array<TKindVorlage, 12> Struktur = {{
    {PlanungsTyp::Modulkoords, u"Modulkoords"},
    {PlanungsTyp::ModulFelder, u"ModulFelder"},
    {PlanungsTyp::ModulStraenge, u"ModulStraenge"},
    {PlanungsTyp::Schienen, u"Schienen"},
    {PlanungsTyp::AdapterList, u"AdapterList"},
    {PlanungsTyp::PVFeldSize, u"PVFeldSize"},
    {PlanungsTyp::Rutschsicherungen, u"Rutschsicherungen"},
    {PlanungsTyp::ToteBereiche, u"ToteBereiche"},
    {PlanungsTyp::KreuzSchienen, u"Kreuzschienen"},
    {PlanungsTyp::Stueckliste, u"Stueckliste"},
    {PlanungsTyp::Schienenverbinder, u"Schienenverbinder"},
    {PlanungsTyp::Beschriftungen, u"Beschriftungen"},
}};
} // namespace

// A stored 0 is returned as 0; the default of 100 applies only when there is no object or no
// stored value.
double TPlanungsParameterList::GetMindestlaengeKragarmStatik() const
{
    double value = 0.0;
    if (!Object() || !Object()->GetShortValue_Double(idMindestlaengeKragarmStatik, value))
        return 100.0;
    return value;
}

// The view wraps the child object rather than its list, so the child list is prepared here before
// anyone adds items. Before Init the child is missing and the view is empty.
TStueckListe TPlanungsParameterList::GetStueckListe() const
{
    TUniversalObject* child = Child(PlanungsTyp::Stueckliste);
    if (child)
        child->PrepareChildList();
    return TStueckListe(child);
}

void TPlanungsParameterList::SetArtikel(std::int32_t TypID, const QString& Name,
                                        const TUniObjectView& Artikel) const
{
    TUniversalObject* child = Child(TypID);
    // Clearing an article that was never set changes nothing and creates no child list.
    if (!Artikel) {
        if (child)
            Object()->ChildList()->Remove_Objekt(child);
        return;
    }
    if (!child) {
        TUniversalList* children = Object()->PrepareChildList();
        child = children->NewItem(children, TypID, Name);
        child->PreparePropertyListShort();
    }
    KopiereBaum(child, *Artikel.Object());
    // The copy must stay findable under the planning's type ID even when the record came from a
    // list that files it under another (catalogue base rails do).
    child->SetTypID(TypID);
    // Both rail types can be copied from the same kind of record, so they take the name of their
    // role here. Other articles keep the name the copy left them with.
    if (TypID == PlanungsTyp::SchienenTyp || TypID == PlanungsTyp::KreuzschienenTyp)
        child->SetName(Name);
}

// Unlike SetArtikel, an empty view removes nothing: it only makes sure the child exists and leaves
// rails already stored there untouched.
void TPlanungsParameterList::SetSchienenObjekt(std::int32_t TypID, const QString& Name,
                                               const TSchienen& Schienen) const
{
    TUniversalObject* child = Child(TypID);
    if (!child) {
        TUniversalList* children = Object()->PrepareChildList();
        child = children->NewItem(children, TypID, Name);
        child->PrepareChildList();
    }
    if (!Schienen)
        return;
    KopiereBaum(child, *Schienen.Object());
    // Module rails copied into the cross rails (or back) must stay where their getter finds them.
    child->SetTypID(TypID);
    child->SetName(Name);
}

void TPlanungsParameterList::SetBereiche(const TUDachLasten& Bereiche) const
{
    TUniversalObject* child = Child(PlanungsTyp::Bereiche);
    if (!child) {
        TUniversalList* children = Object()->PrepareChildList();
        child = children->NewItem(children, PlanungsTyp::Bereiche, QStringLiteral("Bereiche"));
    }
    TUniversalList* target = child->PrepareChildList();
    const TUniversalList* source = Bereiche.List();
    // Handing the planning its own zone list leaves it as it is instead of assigning the list to
    // itself.
    if (source != target)
        target->Assign(source, false, true, 0, false);
}

// Can be repeated on a filled planning: children already present keep their content and only the
// missing ones are added.
void TPlanungsParameterList::Init() const
{
    TUniversalList* children = Object()->PrepareChildList();
    for (const TKindVorlage& vorlage : Struktur) {
        if (children->SearchObjectByTypID(vorlage.TypID, true))
            continue;
        TUniversalObject* child =
            children->NewItem(children, vorlage.TypID, QString::fromUtf16(vorlage.Name));
        // PVFeldSize is a single coordinate record whose corners are short properties; the other
        // children hold lists.
        if (vorlage.TypID == PlanungsTyp::PVFeldSize)
            child->PreparePropertyListShort();
        else
            child->PrepareChildList();
    }
    // Set on every call, so a planning that needs the full layout proof must switch it off after
    // Init.
    SetIsSimpleCalculation(true);
}

void TPlanungsParameterList::Validate() const
{
    // Written only when it changes, so that a file opened and saved again keeps its bytes.
    if (const TValidState state = Pruefe(); state != GetValidState())
        SetValidState(state);
}

// Zones the layout does not use are skipped, and the result is 0 when nothing contributes.
double TPlanungsParameterList::GroessteAuslastung() const
{
    double groesste = GetSchraubenRandAbstandBeruecksichtigen() ? GetSchraubenRandAbstandAuslastung() : 0.0;
    const TKonfDachlasten bereiche = GetBereiche();
    for (int i = 0; bereiche && i < bereiche.Count(); ++i) {
        const TKonfBereich z(bereiche.List()->GetItem(i));
        if (!z.GetIsBereichUsed())
            continue;
        // An overhang where none is permitted fails like the preparation of the bill marks it.
        const auto kragarm = [](double Aktuell, double Max) {
            // Also avoids dividing by zero: 600 of 800 gives 0.75, 300 with a maximum of 0 gives
            // 9.99, and no overhang with a maximum of 0 gives 0.
            return Max > 0.0 ? Aktuell / Max : Aktuell > 0.0 ? 9.99 : 0.0;
        };
        groesste = std::max({groesste, z.GetHakenAuslastung(), z.GetSchienenAuslastung(),
                             z.GetSchienenAuslastungDurchbiegung(), z.GetSchienenAuslastungKragArm(),
                             z.GetKreuzSchienenAuslastung(), z.GetKreuzSchienenAuslastungDurchbiegung(),
                             z.GetKreuzSchienenAuslastungKragArm(), z.GetXStoneAuslastung(),
                             z.GetScrewAuslastungAbscheren(), z.GetScrewAuslastungHerausziehen(),
                             z.GetScrewAuslastungAbscherenundHerausziehen(),
                             kragarm(z.GetCurrentKragArmlaenge(), z.GetMaxKragArmRail()),
                             kragarm(z.GetCurrentKragArmXLaenge(), z.GetMaxKragArmXRail())});
    }
    return groesste;
}

// The presence of a cross-rail type decides, not the Zweilagig option or the number of cross
// rails. BefestigterSchienenTyp has to use the same test so that rails and type belong together.
TSchienen TPlanungsParameterList::BefestigteSchienen() const
{
    return GetKreuzSchienenTyp() ? GetKreuzSchienen() : GetSchienen();
}

TBaseRail TPlanungsParameterList::BefestigterSchienenTyp() const
{
    return GetKreuzSchienenTyp() ? GetKreuzSchienenTyp<TBaseRail>() : GetSchienenTyp<TBaseRail>();
}

// Returns the count without storing it. Pruefe reads the field SchienenOhneBefestiger instead, so
// the caller has to store the count for it to affect the verdict.
int TPlanungsParameterList::ZaehleSchienenOhneBefestiger() const
{
    const TSchienen schienen = BefestigteSchienen();
    int ohne = 0;
    for (int i = 0; schienen && i < schienen.Count(); ++i)
        if (schienen.getSchiene(i).GetBefestigerKoords().Count() == 0)
            ++ohne;
    return ohne;
}

// Reasons that rule out the whole configuration come first, then module type and layout, the screw
// edge distance and finally the zones. Without zone results the earlier checks alone decide.
TValidState TPlanungsParameterList::Pruefe() const
{
    if (GetSchienenOhneBefestiger() > 0 || !GetKreuzverbinderOhneTragfaehigkeit().isEmpty()
        || GetUeberNachweisGlied() != unKeins || GetSchieneAbgelehnt() != saKeine)
        return vsInvalid;
    const bool hatModul = static_cast<bool>(GetModultyp());
    if (GetIsSimpleCalculation()) {
        if (!hatModul)
            return vsInvalid;
    } else {
        // Read without creating anything: a missing rail collection or string list counts as empty.
        const TModulStraenge straenge(ChildListOf(PlanungsTyp::ModulStraenge, false));
        if (!hatModul || GetSchienen().Count() < 2 || straenge.Count() == 0)
            return vsInvalid;
    }
    // A utilisation of exactly 1.0 still passes.
    if (GetSchraubenRandAbstandBeruecksichtigen() && GetSchraubenRandAbstandAuslastung() > 1.0)
        return vsInvalid;
    const TKonfDachlasten bereiche = GetBereiche();
    if (!bereiche)
        return vsValid;
    TValidState state = vsValid;
    for (int i = 0; i < bereiche.Count(); ++i) {
        const TKonfBereich bereich(bereiche.List()->GetItem(i));
        // Over-utilised cross rails, cross connectors or screws fail a zone like its flags do.
        if (bereich.FlagsValid() && bereich.WeitereAuslastungenZulaessig())
            continue;
        // A failing zone that the layout does not use only lowers the verdict to vsAttention, and
        // the loop goes on because a later used zone may still fail. An unused failing zone
        // followed by a used passing one gives vsAttention; followed by a used failing one it
        // gives vsInvalid.
        if (!bereich.GetIsBereichUsed()) {
            state = vsAttention;
            continue;
        }
        return vsInvalid;
    }
    return state;
}
