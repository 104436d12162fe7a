/*
 * Checks records that are read and written through wrappers: zones with their utilisation flags,
 * the points and IDs of zones inside a package, and the rows of a bill of materials. The values
 * live in the record, so two wrapper classes on one object see the same data. Validity is worked
 * out by Validate and read back afterwards, so the tests change values, validate and then look at
 * the flags.
 */
#include "ModelTestSupport.h"

#include "TestHelpers.h"

#include <set>

namespace {

TEST(ZoneTest, DescriptionReadsOnlyKnownKinds)
{
    ModelRecords records;
    const TUBereich bereich(records.NewRecord(10000));
    EXPECT_EQ(bereich.GetDescription(), ddnoneBereich);
    bereich.SetDescription(ddEckbereichFirstRechts);
    EXPECT_EQ(bereich.GetDescription(), ddEckbereichFirstRechts);
    // 14 is not a known kind, so the setter ignores it and the value written before stays.
    bereich.SetDescription(static_cast<TDachBereichDescription>(14));
    EXPECT_EQ(bereich.GetDescription(), ddEckbereichFirstRechts);
    // The whole number counts here: 0x101 reads as none although its low byte is 1. The house
    // record's enumerations cut to the low byte instead.
    for (std::int32_t stored : {14, -1, 0x101, 0}) {
        bereich->SetShortValue_LongInt(10015, stored);
        EXPECT_EQ(bereich.GetDescription(), ddnoneBereich) << stored;
    }
    bereich.SetCenterPoint({1, 2, 3});
    EXPECT_EQ(bereich->FindShortProperty(10026)->PropertyKind(), pkDouble);
    bereich.SetMaxTragsicherheitsWert_Sog_Par_Lage2(-2.5);
    EXPECT_EQ(TKonfBereich(bereich.Object()).GetMaxTragsicherheitsWert_Sog_Par_Lage2(), -2.5);
    EXPECT_EQ(bereich->FindShortProperty(10023)->PropertyKind(), pkDouble);
}

TEST(ZoneTest, ZoneResultsValidateFromTheirUtilisations)
{
    ModelRecords records;
    const TKonfBereich bereich(records.NewRecord(10000));
    EXPECT_EQ(bereich.GetAnzahlModultrageschienen(), 2);
    bereich.SetAnzahlModultrageschienen(3);
    EXPECT_EQ(bereich.GetAnzahlModultrageschienen(), 3);
    // The limit belongs to the valid range: 1.0 passes and 1.0001 fails.
    bereich.SetHakenAuslastung(1.0);
    bereich.SetSchienenAuslastungKragArm(1.0001);
    // A value of 5 turns none of the single flags, as the second Validate shows: GetKragarmValid
    // is true again while this is still 5.
    bereich.SetXStoneAuslastung(5);
    bereich.Validate();
    EXPECT_TRUE(bereich.GetBefestigerValid());
    EXPECT_TRUE(bereich.GetSchieneValid());
    EXPECT_TRUE(bereich.GetDurchbiegungValid());
    EXPECT_FALSE(bereich.GetKragarmValid());
    EXPECT_TRUE(bereich.GetKragarmXValid());
    EXPECT_FALSE(bereich.FlagsValid());
    EXPECT_FALSE(bereich.WeitereAuslastungenZulaessig());
    bereich.SetSchienenAuslastungKragArm(0.5);
    bereich.SetKreuzSchienenAuslastungKragArm(1.2);
    bereich.Validate();
    EXPECT_TRUE(bereich.GetKragarmValid());
    EXPECT_FALSE(bereich.GetKragarmXValid());
}

TEST(ZoneTest, ZoneAndPointIDsAreUniqueInTheWholePackage)
{
    ModelRecords paket;
    paket.NewRecord(90000);
    const TPlanungsParameterList konfiguration(paket.NewRecord(20013, QStringLiteral("Konfiguration")));
    konfiguration.Init();
    ModelRecords zonen;
    TUDachLasten quelle(&zonen.list);
    quelle.addBereich();
    // The zone built in the separate list now shows up in the configuration, so the zones added
    // next join one from another list.
    konfiguration.SetBereiche(quelle);
    const TKonfDachlasten bereiche = konfiguration.GetBereiche();
    ASSERT_EQ(bereiche.Count(), 1);
    const TUBereich a = bereiche.addBereich();
    const TUBereich b = bereiche.addBereich();
    EXPECT_EQ(a->GetTypID(), 10000);
    EXPECT_EQ(a->GetName(), QStringLiteral("Bereich"));
    ASSERT_TRUE(a->ChildList());
    ASSERT_TRUE(a->ShortProps());
    a.getPunktListe().addPunkt(1, 2, 3);
    a.getPunktListe().addPunkt(4, 5, 6);
    ExpectPoint({4, 5, 6}, a.getPunktListe().getPunkt(1));
    EXPECT_EQ(a.getPunktListe().List()->GetItem(0)->GetTypID(), 20000);
    // The new zones and points take IDs that no other object of the package uses.
    const std::vector<const TUniversalObject*> neu = {
        a.Object(), b.Object(), a.getPunktListe().List()->GetItem(0), a.getPunktListe().List()->GetItem(1)};
    std::multiset<std::int32_t> ids;
    paket.list.SearchObjectBy(
        [&](const TUniversalObject* o) {
            // Returning false keeps the search going, so that it visits the whole package instead
            // of stopping at a hit.
            ids.insert(o->GetID());
            return false;
        },
        false);
    // Exactly 1 is needed: 0 would mean that the object is not in the package, 2 that its ID was
    // given out twice.
    for (const TUniversalObject* o : neu)
        EXPECT_EQ(ids.count(o->GetID()), 1u) << o->GetID();
    EXPECT_NE(a->GetID(), b->GetID());
    MessageCollector messages;
    ExpectPoint({}, a.getPunktListe().getPunkt(2));
    // Two points have the indices 0 and 1, so asking for 2 gives the origin and one message.
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_FALSE(TUBereich(zonen.NewRecord(10000)).getPunktListe());
}

TEST(BillTest, RowsKeepTheirOrderAndValidity)
{
    ModelRecords records;
    const TPlanungsParameterList planung = records.NewPlanung();
    EXPECT_EQ(planung.GetStueckListe().Count(), 0);
    // Until Init has run the wrapper is empty, yet Count answers 0 on it.
    EXPECT_FALSE(planung.GetStueckListe());
    planung.Init();
    const TStueckListe liste = planung.GetStueckListe();
    // A new list is not valid until Validate has run; with no rows it then passes.
    EXPECT_FALSE(liste.IsValid());
    liste.Validate();
    EXPECT_TRUE(liste.IsValid());
    const TStueckListenItem row = liste.Insert(QStringLiteral("S-100"), QStringLiteral("Schiene 3000"), 12, 4,
                                               19.5, 2300, 2, QStringLiteral("Modultragschiene"));
    liste.Insert(QStringLiteral("K-7"), QStringLiteral("Klemme"), 40, 50, 1.2, 80, 3, QString());
    EXPECT_EQ(row->GetTypID(), 11001);
    EXPECT_EQ(row->GetName(), QStringLiteral("StueckListItem"));
    EXPECT_EQ(liste.Count(), 2);
    const TStueckListenItem erste = liste.getItem(0);
    EXPECT_EQ(erste.GetItemNo(), QStringLiteral("S-100"));
    EXPECT_EQ(erste.GetDesc(), QStringLiteral("Schiene 3000"));
    EXPECT_EQ(erste.GetAnzahl(), 12);
    EXPECT_EQ(erste.GetVPE(), 4);
    EXPECT_EQ(erste.GetEinzelPreis(), 19.5);
    EXPECT_EQ(erste.GetGewicht(), 2300);
    EXPECT_EQ(erste.GetPrioritaet(), 2);
    EXPECT_EQ(erste.GetVerwendung(), QStringLiteral("Modultragschiene"));
    EXPECT_TRUE(erste.GetIsValid());
    EXPECT_FALSE(erste->FindShortProperty(11004));
    EXPECT_FALSE(erste->FindShortProperty(11008));
    EXPECT_EQ(liste.getItem(1).GetItemNo(), QStringLiteral("K-7"));
    liste.Validate();
    EXPECT_TRUE(liste.IsValid());
    liste.Insert(QString(), QStringLiteral("Ohne Artikel"), 1, 1, 0, 0, 9, QString());
    EXPECT_FALSE(liste.getItem(2).GetIsValid());
    // A single invalid row fails the whole list, whatever the two rows before it are.
    liste.Validate();
    EXPECT_FALSE(liste.IsValid());
    liste.Clear();
    EXPECT_EQ(liste.Count(), 0);
    liste.Validate();
    EXPECT_TRUE(liste.IsValid());
}

} // namespace
