/*
 * Checks the planning record as a whole: the children Init creates, the typed properties, the
 * article and rail copies placed beneath it, and the verdict of Validate. Setters for articles,
 * rail collections and zone results copy a foreign record into the planning's own tree under a
 * fixed type ID, and the getters find it again by that ID. Validate combines module type, layout,
 * screw edge distance, fasteners and zone results into one stored state, which the tests then read
 * back. Zones have to be validated themselves before their flags can influence that state.
 */
#include "ModelTestSupport.h"

namespace {

// The planning is left bare here. Tests that need the standard children call Init themselves,
// which lets others observe what getters and setters do without them.
class PlanungTest : public ::testing::Test
{
protected:
    ModelRecords records;
    TPlanungsParameterList planung = records.NewPlanung();
};

TEST_F(PlanungTest, InitCreatesTheTwelveChildrenInOrder)
{
    // Before Init these getters answer with an empty handle and do not create the child.
    EXPECT_FALSE(planung.GetSchienen());
    EXPECT_FALSE(planung.GetToteBereiche());
    EXPECT_FALSE(planung.GetStueckListe());
    planung.Init();
    // The position matters beyond the order: each child's ID is -2 minus its index, so Modulkoords
    // gets -2 and Beschriftungen -13.
    const std::pair<int, const char*> expected[] = {
        {5000, "Modulkoords"},       {5027, "ModulFelder"},       {5017, "ModulStraenge"},
        {5012, "Schienen"},          {5018, "AdapterList"},       {5006, "PVFeldSize"},
        {5015, "Rutschsicherungen"}, {4000, "ToteBereiche"},      {5014, "Kreuzschienen"},
        {11000, "Stueckliste"},      {5021, "Schienenverbinder"}, {5024, "Beschriftungen"}};
    TUniversalList* children = planung->ChildList();
    ASSERT_EQ(children->Count(), 12);
    for (int i = 0; i < 12; ++i) {
        const TUniversalObject* child = children->GetItem(i);
        EXPECT_EQ(child->GetTypID(), expected[i].first);
        EXPECT_EQ(child->GetName(), QString::fromLatin1(expected[i].second));
        // PVFeldSize is the exception among the twelve: it stores properties of its own and has no
        // child list, while the others are containers without properties.
        EXPECT_EQ(child->ChildList() != nullptr, expected[i].first != 5006);
        EXPECT_EQ(child->ShortProps() != nullptr, expected[i].first == 5006);
        EXPECT_EQ(child->GetID(), -2 - i);
    }
    EXPECT_TRUE(planung.GetIsSimpleCalculation());
    planung.SetIsSimpleCalculation(false);
    // A second Init adds no children, but it does set the simple calculation flag back to true,
    // overwriting the false stored just before.
    planung.Init();
    EXPECT_EQ(children->Count(), 12);
    EXPECT_TRUE(planung.GetIsSimpleCalculation());
    EXPECT_TRUE(planung.GetSchienen());
    EXPECT_TRUE(planung.GetPVFeldSize());
    EXPECT_EQ(planung.GetModulstraenge().Count(), 0);
}

TEST_F(PlanungTest, InitAddsOnlyTheMissingChildren)
{
    planung.Init();
    TUniversalList* children = planung->ChildList();
    // Missing children are appended at the end instead of returning to their old places: ten
    // remain, so the rails land at index 10 and the parts list at 11. Code must look children up
    // by type ID, not by position.
    children->Remove_Objekt(children->SearchObjectByTypID(5012, true));
    children->Remove_Objekt(children->SearchObjectByTypID(11000, true));
    TUniversalObject* strings = children->SearchObjectByTypID(5017, true);
    planung.Init();
    ASSERT_EQ(children->Count(), 12);
    EXPECT_EQ(children->GetItem(10)->GetTypID(), 5012);
    EXPECT_EQ(children->GetItem(11)->GetTypID(), 11000);
    // Same pointer as before, so surviving children are kept and not rebuilt; handles to them stay
    // usable across Init.
    EXPECT_EQ(children->SearchObjectByTypID(5017, true), strings);
    // A child that lost its list gets an empty one from its getter.
    strings->FreeAndNilChildList();
    EXPECT_TRUE(planung.GetModulstraenge());
    EXPECT_TRUE(strings->ChildList());
}

TEST_F(PlanungTest, PropertiesAndMappedSetters)
{
    // Nothing has been stored yet, so this is the getter's default. A stored 0 must be told apart
    // from a missing value, which the next two lines check.
    EXPECT_EQ(planung.GetMindestlaengeKragarmStatik(), 100.0);
    planung.SetMindestlaengeKragarmStatik(0);
    EXPECT_EQ(planung.GetMindestlaengeKragarmStatik(), 0.0);
    // 2 is outside the known alignments and ends up as horizontal. The property is written all the
    // same, so the value does not merely come from a default.
    planung.SetSchienenausrichtung(static_cast<TSchienenAusrichtung>(2));
    EXPECT_EQ(planung.GetSchienenausrichtung(), sarHorizontal);
    // Property numbers and the type IDs of children are separate ranges: 5015 is also the type ID
    // of Rutschsicherungen, but here it names a property.
    EXPECT_TRUE(planung->FindShortProperty(5015));
    planung.SetSchienenausrichtung(sarVertikal);
    EXPECT_EQ(planung.GetSchienenausrichtung(), sarVertikal);
    planung.SetValidState(static_cast<TValidState>(3));
    EXPECT_EQ(planung.GetValidState(), vsInvalid);
    planung.SetValidState(vsAttention);
    EXPECT_EQ(planung.GetValidState(), vsAttention);
    planung.SetModulausrichtung(marHorizontal);
    EXPECT_EQ(planung.GetModulausrichtung(), marHorizontal);
    planung.SetVerlegeArt(vaDirekt);
    EXPECT_EQ(planung.GetVerlegeArt(), vaDirekt);
    // Negative values pass through unchanged; the setter does not clamp them to zero.
    planung.SetAbstandKreuzSchienen(-1);
    EXPECT_EQ(planung.GetAbstandKreuzSchienen(), -1);
    planung.SetUndoDescription(QStringLiteral("Modulfeld verschoben"));
    // The kind is checked along with the number because each setter decides how its value is
    // stored: text, double, long integer or boolean.
    EXPECT_EQ(planung->FindShortProperty(5028)->PropertyKind(), pkText);
    planung.SetBreitengrad(48.1);
    EXPECT_EQ(planung->FindShortProperty(5067)->PropertyKind(), pkDouble);
    planung.SetVerlegeZeilen(3);
    EXPECT_EQ(planung->FindShortProperty(5055)->PropertyKind(), pkLongInt);
    planung.SetShowXStones(true);
    EXPECT_EQ(planung->FindShortProperty(5023)->PropertyKind(), pkBoolean);
}

TEST_F(PlanungTest, RailTypeIsACopyUnderItsOwnTypeID)
{
    planung.Init();
    // The source lives in a separate record tree, so the planning has to hold a copy of its own
    // and cannot simply refer to the catalogue record.
    ModelRecords katalog;
    TUniversalObject* rail = katalog.NewRecord(20011, QStringLiteral("BaseRail"));
    rail->SetShortValue_Text(10039, QStringLiteral("Profil 40"));
    rail->SetShortValue_Double(10018, 11.5);
    // The child is there to show that the copy is deep: one made of properties alone would fail
    // the child list check below.
    rail->PrepareChildList()->NewItem(rail->ChildList(), 7, QStringLiteral("Bild"));
    planung.SetSchienenTyp(TUniObjectView(rail));
    TUniversalObject* copy = planung.GetSchienenTyp().Object();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, rail);
    // Type ID and name are replaced by those of the planning's slot, while the record ID and the
    // contents are taken over from the source.
    EXPECT_EQ(copy->GetTypID(), 2001);
    EXPECT_EQ(copy->GetName(), QStringLiteral("SchienenTyp"));
    EXPECT_EQ(copy->GetID(), rail->GetID());
    QString name;
    copy->GetShortValue_Text(10039, name);
    EXPECT_EQ(name, QStringLiteral("Profil 40"));
    ASSERT_TRUE(copy->ChildList());
    EXPECT_EQ(copy->ChildList()->Count(), 1);
    // Setting again replaces the copy in the same child.
    rail->SetShortValue_Text(10039, QStringLiteral("Profil 60"));
    planung.SetSchienenTyp(TUniObjectView(rail));
    // The pointer is unchanged although the text is new: the existing child is refilled in place.
    // The child count therefore stays at 12 from Init plus this one, 13.
    EXPECT_EQ(planung.GetSchienenTyp().Object(), copy);
    copy->GetShortValue_Text(10039, name);
    EXPECT_EQ(name, QStringLiteral("Profil 60"));
    EXPECT_EQ(planung->ChildList()->Count(), 13);
    planung.SetKreuzSchienenTyp(TUniObjectView(rail));
    EXPECT_EQ(planung.GetKreuzSchienenTyp()->GetName(), QStringLiteral("KreuzschienenTyp"));
    EXPECT_EQ(planung.GetKreuzSchienenTyp()->GetTypID(), 2002);
    // No record removes the copy.
    planung.SetSchienenTyp(TUniObjectView());
    EXPECT_FALSE(planung.GetSchienenTyp());
    EXPECT_TRUE(planung.GetKreuzSchienenTyp());
    // Setting a copy from itself keeps it.
    planung.SetKreuzSchienenTyp(planung.GetKreuzSchienenTyp());
    EXPECT_EQ(planung.GetKreuzSchienenTyp()->GetTypID(), 2002);
}

TEST_F(PlanungTest, ArticleCopiesStayFindableUnderTheirTypeID)
{
    const TModultyp modul = records.NewModul(1000, 1700);
    modul.SetHersteller(QStringLiteral("Sonnenwerk"));
    planung.SetModultyp(modul);
    EXPECT_EQ(planung.GetModultyp().GetHersteller(), QStringLiteral("Sonnenwerk"));
    EXPECT_EQ(planung.GetModultyp().GetBreiteMM(), 1000);
    // A record filed under another type ID would otherwise no longer be found.
    TUniversalObject* schraube = records.NewRecord(99);
    schraube->SetShortValue_Text(10000, QStringLiteral("WS-8"));
    planung.SetScrewTyp(TUniObjectView(schraube));
    planung.SetScrewTyp(TUniObjectView(schraube));
    ASSERT_TRUE(planung.GetScrewTyp());
    EXPECT_EQ(planung.GetScrewTyp()->GetTypID(), 20005);
    // No Init ran in this test, so the two children are the module type and the screw. A third
    // would mean that the second SetScrewTyp had missed the first copy and added another.
    EXPECT_EQ(planung->ChildList()->Count(), 2);
    // One source serves three slots; each copy receives the type ID of its own slot, so they do
    // not displace one another.
    planung.SetRoofHookTyp(TUniObjectView(schraube));
    planung.SetHangerboltTyp(TUniObjectView(schraube));
    EXPECT_EQ(planung.GetRoofHookTyp()->GetTypID(), 20008);
    EXPECT_EQ(planung.GetHangerboltTyp()->GetTypID(), 20006);
    planung.SetScrewTyp(TUniObjectView());
    EXPECT_FALSE(planung.GetScrewTyp());
}

TEST_F(PlanungTest, RailCollectionsAndZoneResultsAreDeepCopies)
{
    ModelRecords andere;
    const TPlanungsParameterList quelle = andere.NewPlanung();
    quelle.Init();
    const TSchiene schiene = quelle.GetSchienen().Insert({0, 0, 0}, {3000, 0, 0}, false);
    // The fastener sits two levels below the collection and shows later that the copy reaches the
    // grandchildren.
    schiene.GetBefestigerKoords().Insert({100, 0, 0});
    // Without the child the setter creates it; the copy stays under the cross rails' type ID.
    planung.SetKreuzSchienen(quelle.GetSchienen());
    ASSERT_TRUE(planung.GetKreuzSchienen());
    EXPECT_FALSE(planung.GetSchienen());
    EXPECT_EQ(planung.GetKreuzSchienen()->GetName(), QStringLiteral("KreuzSchienen"));
    EXPECT_EQ(planung.GetKreuzSchienen().Count(), 1);
    planung.Init();
    // Init recognises the cross rails created by the setter by their type ID, although their name
    // is spelled differently from the one Init gives, and so adds no second collection: the total
    // is 12, not 13.
    EXPECT_EQ(planung->ChildList()->Count(), 12);
    planung.SetSchienen(quelle.GetSchienen());
    ASSERT_EQ(planung.GetSchienen().Count(), 1);
    // Different records with equal content: later changes to the source rails must not show up in
    // this planning.
    EXPECT_NE(planung.GetSchienen().getSchiene(0).Object(), schiene.Object());
    EXPECT_EQ(planung.GetSchienen().getSchiene(0).GetBefestigerKoords().getHakenKoord(0).GetP1().x, 100);

    ModelRecords zonen;
    const TUDachLasten liste(&zonen.list);
    const TUBereich zone = liste.addBereich();
    zone.SetDescription(ddRandbereichTraufe);
    zone.getPunktListe().addPunkt(1, 2, 3);
    planung.SetBereiche(liste);
    // Set twice on purpose: the second call has to replace the zones of the first. Appending would
    // give a count of 2.
    planung.SetBereiche(liste);
    ASSERT_EQ(planung.GetBereiche().Count(), 1);
    const TKonfBereich kopie = planung.GetBereiche().getBereich(0);
    EXPECT_EQ(kopie.GetDescription(), ddRandbereichTraufe);
    ExpectPoint({1, 2, 3}, kopie.getPunktListe().getPunkt(0));
    EXPECT_EQ(planung->ChildList()->SearchObjectByTypID(1, true)->GetName(), QStringLiteral("Bereiche"));
    // The zone results given to themselves stay as they are.
    planung.SetBereiche(planung.GetBereiche());
    EXPECT_EQ(planung.GetBereiche().Count(), 1);
}

// --- Validate ---

struct ZonenFall
{
    // Whether the zone counts as used; passed to Zone, which stores it on the record.
    bool used;
    // When false, the test pushes the zone's cantilever utilisation above 1, so that the zone's
    // own validation clears a flag.
    bool flagsValid;
};

class ValidateTest : public PlanungTest
{
protected:
    // Replaces the bare planning of the base fixture: Validate looks at strings and rails, and
    // these tests fill them through the getters.
    void SetUp() override { planung.Init(); }

    void MitModul() { planung.SetModultyp(records.NewModul(1000, 1700)); }
    TKonfBereich Zone(bool Used)
    {
        // The first zone needs a collection to live in, so an empty one is set. The temporary
        // records may go away at the end of the block because the setter makes a deep copy.
        if (!planung.GetBereiche()) {
            ModelRecords leer;
            planung.SetBereiche(TUDachLasten(&leer.list));
        }
        // The new record is wrapped again as a TKonfBereich, the handle with the utilisations and
        // flags. It points into the planning, so later changes through the returned zone are seen
        // by Validate.
        const TKonfBereich zone(planung.GetBereiche().addBereich().Object());
        zone.SetIsBereichUsed(Used);
        // Brings the zone's flags up to date; the planning's Validate reads them and does not
        // stand in for this call.
        zone.Validate();
        return zone;
    }
    // Validate returns nothing but stores its verdict as a property, so the helper runs it and
    // reads the state back. Without the fresh run the getter would report the previous verdict.
    TValidState Validiert()
    {
        planung.Validate();
        return planung.GetValidState();
    }
};

TEST_F(ValidateTest, ModuleTypeAndLayout)
{
    EXPECT_EQ(Validiert(), vsInvalid);
    MitModul();
    // In a simple calculation the module type alone is enough. Once the flag is cleared, the still
    // empty layout makes the planning invalid.
    EXPECT_EQ(Validiert(), vsValid);
    planung.SetIsSimpleCalculation(false);
    EXPECT_EQ(Validiert(), vsInvalid);
    planung.GetModulstraenge().Add().Insert({0, 0, 0});
    planung.GetSchienen().Insert({0, 0, 0}, {1, 0, 0}, false);
    // One module and a single rail do not make a layout; the second rail below tips the verdict to
    // valid.
    EXPECT_EQ(Validiert(), vsInvalid);
    planung.GetSchienen().Insert({0, 5, 0}, {1, 5, 0}, false);
    EXPECT_EQ(Validiert(), vsValid);
    planung.SetModultyp(TUniObjectView());
    EXPECT_EQ(Validiert(), vsInvalid);
}

TEST_F(ValidateTest, WithoutChildrenTheLayoutCountsAsEmpty)
{
    const TPlanungsParameterList bloss = records.NewPlanung();
    bloss.SetModultyp(records.NewModul(1, 1));
    bloss.Validate();
    EXPECT_EQ(bloss.GetValidState(), vsInvalid);
    // Validating must not create children as a side effect: the only one is the copy of the module
    // type.
    EXPECT_EQ(bloss->ChildList()->Count(), 1);
}

TEST_F(ValidateTest, ScrewEdgeDistance)
{
    MitModul();
    // 1.0 is the last permitted utilisation and 1.01 already fails. The value counts only while
    // the edge distance is to be considered; with that switched off, the same 1.01 is ignored.
    planung.SetSchraubenRandAbstandAuslastung(1.0);
    planung.SetSchraubenRandAbstandBeruecksichtigen(true);
    EXPECT_EQ(Validiert(), vsValid);
    planung.SetSchraubenRandAbstandAuslastung(1.01);
    EXPECT_EQ(Validiert(), vsInvalid);
    planung.SetSchraubenRandAbstandBeruecksichtigen(false);
    EXPECT_EQ(Validiert(), vsValid);
}

// The rails the fasteners sit on are the module rails, or the cross rails with a cross-rail type; a
// calculated layout with one of them holding no fastener is not proved.
TEST_F(ValidateTest, RailsWithoutFastener)
{
    MitModul();
    planung.SetIsSimpleCalculation(false);
    planung.GetModulstraenge().Add().Insert({0, 0, 0});
    const TSchienen schienen = planung.GetSchienen();
    // Only the first of the two rails gets a fastener, so the count below is 1.
    schienen.Insert({0, 0, 0}, {1000, 0, 0}, false).GetBefestigerKoords().Insert({500, 0, 0});
    schienen.Insert({0, 500, 0}, {1000, 500, 0}, false);
    EXPECT_EQ(planung.BefestigteSchienen().Object(), schienen.Object());
    EXPECT_EQ(planung.ZaehleSchienenOhneBefestiger(), 1);
    EXPECT_EQ(Validiert(), vsValid) << "counted, not yet stored";
    // Validate relies on the stored number and does not count for itself. After changing rails or
    // fasteners the caller has to count and store again, or the verdict rests on old numbers.
    planung.SetSchienenOhneBefestiger(planung.ZaehleSchienenOhneBefestiger());
    EXPECT_EQ(Validiert(), vsInvalid);
    // The mere presence of a cross-rail type moves the fasteners to the cross rails. That
    // collection is still empty, so the count drops from 1 to 0 although the module rails are
    // unchanged.
    planung.SetKreuzSchienenTyp(TUniObjectView(records.NewRecord(10000, QStringLiteral("Kreuzschiene"))));
    EXPECT_EQ(planung.BefestigteSchienen().Object(), planung.GetKreuzSchienen().Object());
    EXPECT_EQ(planung.ZaehleSchienenOhneBefestiger(), 0) << "no cross rails laid";
}

TEST_F(ValidateTest, ZoneResultsInListOrder)
{
    MitModul();
    const struct
    {
        std::vector<ZonenFall> zonen;
        // A used zone that fails makes the planning invalid, whichever place it has in the list;
        // an unused one that fails only asks for attention. Zones in order, as in the last case,
        // do not lift an earlier attention.
        TValidState expected;
    } faelle[] = {
        {{}, vsValid},
        {{{true, true}}, vsValid},
        {{{false, false}, {true, true}}, vsAttention},
        {{{true, false}, {true, true}}, vsInvalid},
        {{{false, false}, {true, false}}, vsInvalid},
        {{{true, true}, {false, false}, {false, true}}, vsAttention},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(static_cast<int>(&fall - faelle));
        // Each case starts without zone results.
        if (TUniversalObject* bereiche = planung->ChildList()->SearchObjectByTypID(1, true))
            planung->ChildList()->Remove_Objekt(bereiche);
        for (const ZonenFall& z : fall.zonen) {
            const TKonfBereich zone = Zone(z.used);
            if (!z.flagsValid) {
                // 1.5 is above the full utilisation of 1. The zone has to be validated again,
                // because setting the value alone does not update the flag.
                zone.SetKreuzSchienenAuslastungKragArm(1.5);
                zone.Validate();
                EXPECT_FALSE(zone.GetKragarmXValid());
            }
        }
        EXPECT_EQ(Validiert(), fall.expected);
    }
}

// Cross rails, cross connectors and screws set no flag of their own; an over-utilisation of any of
// them still fails the zone.
TEST_F(ValidateTest, OverUtilisedCrossRailsConnectorsAndScrewsFailTheZone)
{
    MitModul();
    using Setter = void (TKonfBereich::*)(double) const;
    // Pointers to the setters, so that every utilisation runs through the same steps and a new one
    // needs only another entry here.
    const Setter setters[] = {&TKonfBereich::SetKreuzSchienenAuslastung,
                              &TKonfBereich::SetKreuzSchienenAuslastungDurchbiegung,
                              &TKonfBereich::SetXStoneAuslastung,
                              &TKonfBereich::SetScrewAuslastungAbscheren,
                              &TKonfBereich::SetScrewAuslastungHerausziehen,
                              &TKonfBereich::SetScrewAuslastungAbscherenundHerausziehen};
    for (Setter set : setters) {
        ModelRecords leer;
        // Starts each round with an empty zone list; otherwise the excess left by the previous
        // setter would decide the verdict.
        planung.SetBereiche(TUDachLasten(&leer.list));
        const TKonfBereich zone = Zone(true);
        (zone.*set)(1.0);
        EXPECT_EQ(Validiert(), vsValid);
        (zone.*set)(1.2);
        zone.Validate();
        // The flags stay valid at 1.2, so the failure that follows can only come from the planning
        // comparing the utilisation itself.
        EXPECT_TRUE(zone.FlagsValid());
        EXPECT_EQ(Validiert(), vsInvalid);
        zone.SetIsBereichUsed(false);
        // The same excess in an unused zone is reduced to a warning, in line with zones that fail
        // by their flags.
        EXPECT_EQ(Validiert(), vsAttention);
    }
}

} // namespace
