// Project header, the five country views of the load record, exposed site and hanger bolts.
#include "ExponierteLage.h"
#include "LastParameter.h"
#include "ProjektInfos.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Checks the records of a project one at a time, without the container around them. NewItem makes
// a bare item, a view such as TLastParameterFRA is laid over it, and Stored reads the raw number
// under an ID, so a test can compare what a setter wrote with what a getter makes of it. Several
// views can sit on one load item and use the same ID for different things; much of the code checks
// how one country's values look to the next, and that a reset removes them. The remaining tests
// cover the header, the exposed site and the input checks of the hanger bolts.
class ProjektRecordsTest : public ::testing::Test
{
protected:
    // The items stay in the fixture's list, so tests can hold plain pointers to them. Without
    // WithChildList the child list pointer stays null, a state that the reset of the loads has to
    // cope with.
    TUniversalObject* NewItem(std::int32_t TypID, bool WithChildList)
    {
        TUniversalObject* item = list.NewItem(&list, TypID, QString());
        item->PreparePropertyListShort();
        if (WithChildList)
            item->PrepareChildList();
        return item;
    }
    // Goes past the views to the stored number. The -1 stands for no number under this ID, which
    // keeps a removed value apart from a stored 0, where a getter may return the same for both.
    std::int32_t Stored(TUniversalObject* item, std::int32_t ID)
    {
        std::int32_t value = 0;
        return item->GetShortValue_LongInt(ID, value) ? value : -1;
    }

    TUniversalList list;
};
} // namespace

TEST_F(ProjektRecordsTest, HeaderCountryReadsGermanyUntilSet)
{
    const TProjektInfos infos(NewItem(60000, false));
    EXPECT_EQ(infos.GetLand(), D);
    EXPECT_TRUE(infos.GetBauOrt().isEmpty());
    EXPECT_FALSE(infos.GetPrintMitStatik());
    const TLand lands[] = {D, F, E, I, GB};
    for (int i = 0; i < 5; ++i) {
        infos.SetLand(lands[i]);
        // The index is the number kept in the record: D 0, F 1, E 2, I 3, GB 4. Reordering TLand
        // would turn the country of saved projects into another.
        EXPECT_EQ(Stored(infos.Object(), 6018), i);
        EXPECT_EQ(infos.GetLand(), lands[i]);
    }
    infos.SetHerrTermin(QStringLiteral("0711 123"));
    infos.SetPlFirma(QStringLiteral("Planbüro"));
    EXPECT_EQ(infos.GetHerrTermin(), QStringLiteral("0711 123"));
    EXPECT_EQ(infos.GetPlFirma(), QStringLiteral("Planbüro"));
    QString text;
    infos->GetShortValue_Text(6020, text);
    EXPECT_EQ(text, QStringLiteral("Planbüro"));
}

TEST_F(ProjektRecordsTest, GermanSettersStoreOnlyKnownZonesAndModes)
{
    const TLastParameter loads(NewItem(80000, true));
    loads.SetEingabeTyp(wtMapQuery);
    EXPECT_EQ(Stored(loads.Object(), 80016), 3);
    EXPECT_EQ(loads.GetEingabeTyp(), wtMapQuery);
    loads.SetEingabeTyp(static_cast<TLastEingabeTyp>(4));
    EXPECT_EQ(loads.GetEingabeTyp(), wtCustom);

    // Pairs of the value handed in and the number expected in the item. Snow zones are kept up to
    // 5 and wind zones up to 8; the next ones, 6 and 9, become 0, as do 200 and 255.
    const struct
    {
        int value;
        int stored;
    } slz[] = {{0, 0}, {1, 1}, {5, 5}, {6, 0}, {200, 0}}, wlz[] = {{1, 1}, {8, 8}, {9, 0}, {255, 0}};
    for (const auto& c : slz) {
        loads.SetSLZ(static_cast<TSLZ_D>(c.value));
        EXPECT_EQ(Stored(loads.Object(), 80004), c.stored) << c.value;
    }
    for (const auto& c : wlz) {
        loads.SetWLZ(static_cast<TWLZ_D>(c.value));
        EXPECT_EQ(Stored(loads.Object(), 80005), c.stored) << c.value;
    }
    // The other views store the low seven bits.
    TLastParameterESP(loads.Object()).SetSLZ(static_cast<TSLZ_E>(0x87));
    EXPECT_EQ(Stored(loads.Object(), 80004), 7);
    // Written past the setter, so that a number too large for a zone reaches the getter. The low
    // byte of 0x102 is 2, which reads as sz1a.
    loads->SetShortValue_LongInt(80004, 0x102);
    EXPECT_EQ(loads.GetSLZ(), sz1a);

    loads.SetEingabeTyp(wtCustom);
    loads.SetStartParameter(lseng);
    EXPECT_EQ(loads.GetEingabeTyp(), wtPLZ);
}

TEST_F(ProjektRecordsTest, ViewsShareTheItem)
{
    TUniversalObject* item = NewItem(80000, true);
    TLastParameterESP(item).SetEingabeTyp(wtZone);
    EXPECT_EQ(TLastParameterFRA(item).GetGelaendekategorie(), FgkI);
    EXPECT_EQ(TLastParameterITA(item).GetGelaendekategorie(), IgkA);
    TLastParameterITA(item).SetAbstandZurKueste(12500);
    // 12500 is 0x30D4. The Italian distance and the Spanish terrain lie under one ID, and the
    // Spanish getter takes the low byte, 0xD4 or 212.
    EXPECT_EQ(TLastParameterESP(item).GetGelaendekategorie(), static_cast<TGelaendeESP>(12500 & 0xFF));
    TLastParameterUK(item).SetVbMap(22.5);
    EXPECT_EQ(TLastParameterUK(item).GetVbMap(), 22.5);
    TLastParameter(item).SetPLZ(QStringLiteral("70173"));
    EXPECT_EQ(TLastParameterUK(item).GetPLZ(), QStringLiteral("70173"));
}

TEST_F(ProjektRecordsTest, AValueOfAnotherKindUnderASharedIdIsReplaced)
{
    TUniversalObject* item = NewItem(80000, true);
    const TLastParameter de(item);
    const TLastParameterUK uk(item);
    de.SetAdresse(QStringLiteral("Hauptstraße 1, Stuttgart"));
    // The address is text and the British terrain a number, both under 80017. The later write has
    // to replace the property together with its kind; otherwise the item would hold two entries
    // with one ID, and the one found would depend on their order.
    uk.SetGelaendekategorie(UKgkTown);
    EXPECT_EQ(uk.GetGelaendekategorie(), UKgkTown);
    EXPECT_TRUE(de.GetAdresse().isEmpty());
    de.SetAdresse(QStringLiteral("Marktplatz 2"));
    EXPECT_EQ(de.GetAdresse(), QStringLiteral("Marktplatz 2"));
    EXPECT_EQ(uk.GetGelaendekategorie(), UKgkNone);
    int stored = 0;
    for (const auto& property : *item->ShortProps())
        stored += property->GetID() == 80017 ? 1 : 0;
    EXPECT_EQ(stored, 1);
}

// France counts a snow load of 0 as valid once a region is chosen (a roof steeper than 60 degrees
// holds no snow); without a region nothing was computed, and nothing is valid.
TEST_F(ProjektRecordsTest, ValidateCountsZeroSnowAsValidInFranceOnlyWithARegion)
{
    TUniversalObject* item = NewItem(80000, true);
    const TLastParameterBase loads(item);
    loads.SetSchneeLast(0);
    loads.SetBoeengeschwindigkeitsdruck(0.65);
    const struct
    {
        const char* view;
        std::function<void()> validate;
        bool snowValid;
    } cases[] = {
        {"D", [&] { TLastParameter(item).Validate(); }, false},
        {"E", [&] { TLastParameterESP(item).Validate(); }, false},
        {"F", [&] { TLastParameterFRA(item).Validate(); }, true},
        {"I", [&] { TLastParameterITA(item).Validate(); }, false},
        {"GB", [&] { TLastParameterUK(item).Validate(); }, false},
    };
    item->SetShortValue_LongInt(80004, FszC1);
    for (const auto& c : cases) {
        // Starts each case from the opposite flag, so Validate has to write the result itself; a
        // flag left over from the view before would not pass.
        loads.SetIsSchneeLastValid(!c.snowValid);
        loads.SetIsWindLastValid(false);
        c.validate();
        EXPECT_EQ(loads.GetIsSchneeLastValid(), c.snowValid) << c.view;
        EXPECT_TRUE(loads.GetIsWindLastValid()) << c.view;
    }
    item->SetShortValue_LongInt(80004, FszNone);
    TLastParameterFRA(item).Validate();
    EXPECT_FALSE(loads.GetIsSchneeLastValid());
    loads.SetSchneeLast(-0.1);
    loads.SetBoeengeschwindigkeitsdruck(0);
    TLastParameterFRA(item).Validate();
    EXPECT_FALSE(loads.GetIsSchneeLastValid());
    EXPECT_FALSE(loads.GetIsWindLastValid());
}

namespace {
// Fills every value any view knows, with values that are not what Reset writes.
void FillAll(TUniversalObject* item)
{
    const TLastParameterBase loads(item);
    loads.SetGelaendehoeheInM(420);
    loads.SetPLZ(QStringLiteral("70173"));
    loads.SetSchneelastAufDemBoden(0.85);
    loads.SetBoeengeschwindigkeitsdruck(0.65);
    loads.SetSchneeFormbeiwert(0.8);
    loads.SetSchneeAbminderung(0.99);
    loads.SetSchneeLast(0.68);
    loads.SetIsExponiert(true);
    loads.SetIsSchneeLastValid(true);
    loads.SetIsWindLastValid(true);
    loads.SetNorddeutschesTiefland(true);
    loads.SetaussergewoehnlicheLast(1.9);
    // Written by ID and not through a view, because what these numbers mean depends on the
    // country. They are all nonzero, so that a value left behind by a reset can be told from a
    // cleared one.
    item->SetShortValue_LongInt(80004, 3);
    item->SetShortValue_LongInt(80005, 2);
    item->SetShortValue_LongInt(80016, 2);
    item->SetShortValue_LongInt(80017, 3);
    item->SetShortValue_LongInt(80018, 2);
    item->SetShortValue_Double(80019, 24);
    TUDachLasten(item->ChildList()).addBereich();
}

// Looks through the getters, which need not tell a removed property from a stored 0. Where that
// difference matters, the calling test checks the IDs with Stored.
void ExpectSharedReset(TUniversalObject* item)
{
    const TLastParameterBase loads(item);
    EXPECT_EQ(loads.GetGelaendehoeheInM(), 0);
    EXPECT_TRUE(loads.GetPLZ().isEmpty());
    EXPECT_EQ(loads.GetSchneelastAufDemBoden(), 0.0);
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0.0);
    EXPECT_EQ(loads.GetSchneeFormbeiwert(), 0.0);
    EXPECT_EQ(loads.GetSchneeAbminderung(), 0.0);
    EXPECT_EQ(loads.GetSchneeLast(), 0.0);
    EXPECT_EQ(loads.GetaussergewoehnlicheLast(), 0.0);
    EXPECT_FALSE(loads.GetIsExponiert());
    EXPECT_FALSE(loads.GetIsSchneeLastValid());
    EXPECT_FALSE(loads.GetIsWindLastValid());
    EXPECT_FALSE(loads.GetNorddeutschesTiefland());
    EXPECT_EQ(loads.GetDachbereiche().Count(), 0);
}
} // namespace

// Every view's reset clears the zones and removes the IDs each country reads with a meaning of its
// own, so that the next country's page finds none of them.
TEST_F(ProjektRecordsTest, ResetLeavesNoCountrysValueForTheNext)
{
    // Values of 80004, 80005, 80016 ... 80019 after the reset of each view; -1 stands for absent.
    const struct
    {
        const char* view;
        std::function<void(TUniversalObject*)> reset;
        // The two zone IDs stay in the item with a stored 0, while 80016 to 80018 have to be gone
        // altogether, hence 0 for the first and -1 for the others.
        std::int32_t slz, wlz, id16, id17, id18;
        double vbMap;
    } cases[] = {
        {"D", [](TUniversalObject* o) { TLastParameter(o).Reset(); }, 0, 0, -1, -1, -1, 0},
        {"E", [](TUniversalObject* o) { TLastParameterESP(o).Reset(); }, 0, 0, -1, -1, -1, 0},
        {"F", [](TUniversalObject* o) { TLastParameterFRA(o).Reset(); }, 0, 0, -1, -1, -1, 0},
        {"I", [](TUniversalObject* o) { TLastParameterITA(o).Reset(); }, 0, 0, -1, -1, -1, 0},
        {"GB", [](TUniversalObject* o) { TLastParameterUK(o).Reset(); }, 0, 0, -1, -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        TUniversalObject* item = NewItem(80000, true);
        FillAll(item);
        c.reset(item);
        ExpectSharedReset(item);
        EXPECT_EQ(Stored(item, 80004), c.slz);
        EXPECT_EQ(Stored(item, 80005), c.wlz);
        EXPECT_EQ(Stored(item, 80016), c.id16);
        EXPECT_EQ(Stored(item, 80017), c.id17);
        EXPECT_EQ(Stored(item, 80018), c.id18);
        EXPECT_EQ(TLastParameterUK(item).GetVbMap(), c.vbMap);
    }
}

TEST_F(ProjektRecordsTest, GermanResetLeavesNoInputModeForTheNextCountry)
{
    TUniversalObject* item = NewItem(80000, true);
    const TLastParameter de(item);
    // The mode lies under the ID that the French and Italian views read as terrain, so if it
    // stayed behind, those countries would start with a category nobody chose. The British terrain
    // shares its ID with the address instead.
    de.SetEingabeTyp(wtPLZ);
    de.SetAdresse(QStringLiteral("Hauptstraße 1"));
    de.Reset();
    EXPECT_EQ(TLastParameterFRA(item).GetGelaendekategorie(), FgkNone);
    EXPECT_EQ(TLastParameterITA(item).GetGelaendekategorie(), IgkNone);
    EXPECT_EQ(TLastParameterUK(item).GetGelaendekategorie(), UKgkNone);
    EXPECT_EQ(de.GetEingabeTyp(), wtCustom);
    EXPECT_TRUE(de.GetAdresse().isEmpty());
}

// The UK's distance to the shore (80018) is Italy's snow exposure: 5000 m read as the class with
// the low byte 136, whose factor is none.
TEST_F(ProjektRecordsTest, UkDistanceToTheShoreIsNoItalianSnowExposure)
{
    TUniversalObject* item = NewItem(80000, true);
    TLastParameterUK(item).SetAbstandZurKueste(5000);
    TLastParameterUK(item).Reset();
    EXPECT_EQ(TLastParameterITA(item).GetUmgebung(), IsuNone);
    EXPECT_EQ(TLastParameterITA(item).GetAbstandZurKueste(), 0);
}

TEST_F(ProjektRecordsTest, ResetOfAnItemWithoutChildList)
{
    TUniversalObject* item = NewItem(80000, false);
    const TLastParameter de(item);
    EXPECT_FALSE(de.GetDachbereiche());
    // A reset clears the roof zones, which live in the child list. With no list there it has to
    // skip that step, and the check at the end shows that it does not create one either.
    EXPECT_NO_THROW(de.Reset());
    EXPECT_NO_THROW(TLastParameterUK(item).Reset());
    EXPECT_EQ(item->ChildList(), nullptr);
}

TEST_F(ProjektRecordsTest, ExposedSiteTypeReadsCliffOnlyForOne)
{
    const TExponierteLage site(NewItem(70000, false));
    EXPECT_EQ(site.GetLageTyp(), elKuppe);
    site.SetLageTyp(elKlippe);
    EXPECT_EQ(Stored(site.Object(), 70005), 1);
    EXPECT_EQ(site.GetLageTyp(), elKlippe);
    site.SetLageTyp(static_cast<TExponierteLageTyp>(5));
    EXPECT_EQ(Stored(site.Object(), 70005), 0);
    // Written raw to test the reading side alone: 1 means cliff, and 2 falls back to elKuppe just
    // as an absent value does.
    site->SetShortValue_LongInt(70005, 2);
    EXPECT_EQ(site.GetLageTyp(), elKuppe);
    site.SetTopographieBeiwert(1.12);
    EXPECT_EQ(site.GetTopographieBeiwert(), 1.12);
    EXPECT_EQ(site->FindShortProperty(70002), nullptr);
}

TEST_F(ProjektRecordsTest, HangerBoltsNameTheFirstMissingInput)
{
    const struct
    {
        const char* name;
        std::function<void(const TStockSchraubenList&)> set;
        // The first gap in the order of checking: material comes first, thickness and, for timber,
        // class and then depth come before the sheet, and L1 before L2. Cases leave later inputs
        // open as well, so a changed order changes the result.
        TStockSchraubenInvalidElement expected;
    } cases[] = {
        {"bolts without material", [](const TStockSchraubenList& p) { p.SetUseStockschrauben(true); },
         iseUKMaterial},
        {"nothing used", [](const TStockSchraubenList&) {}, iseNone},
        {"bolts on steel, nothing else checked",
         [](const TStockSchraubenList& p) {
             p.SetUseStockschrauben(true);
             // Ordinary bolts ask for the material and nothing more: thickness, sheet and lengths
             // are all unset here, and the record still counts as complete.
             p.SetMaterialUK(ukStahl);
         },
         iseNone},
        {"facade screws without material",
         [](const TStockSchraubenList& p) { p.SetUseFassadenbauschrauben(true); }, iseUKMaterial},
        {"steel without thickness",
         [](const TStockSchraubenList& p) {
             p.SetUseFassadenbauschrauben(true);
             p.SetMaterialUK(ukStahl);
             // Tiny, yet not equal to 0: the check has to work with a tolerance, or a remainder
             // from rounding would pass as a thickness that was entered.
             p.SetDickeUK(1e-13);
         },
         iseUKDicke},
        {"timber without class before sheet",
         [](const TStockSchraubenList& p) {
             p.SetUseFassadenbauschrauben(true);
             p.SetMaterialUK(ukHolz);
             p.SetDickeUK(60);
         },
         iseUKKlasse},
        {"timber without depth",
         [](const TStockSchraubenList& p) {
             p.SetUseFassadenbauschrauben(true);
             p.SetMaterialUK(ukHolz);
             p.SetDickeUK(60);
             p.SetHolzKlasse(hkC24);
         },
         iseUKEinschraubtiefe},
        {"steel without sheet",
         [](const TStockSchraubenList& p) {
             p.SetUseFassadenbauschrauben(true);
             p.SetMaterialUK(ukStahl);
             p.SetDickeUK(3);
         },
         isePTMaterial},
        {"sheet without thickness",
         [](const TStockSchraubenList& p) {
             p.SetUseFassadenbauschrauben(true);
             p.SetMaterialUK(ukStahl);
             p.SetDickeUK(3);
             p.SetMaterialPT(ptAluminium);
         },
         isePTDicke},
        {"no L1",
         [](const TStockSchraubenList& p) {
             p.SetUseFassadenbauschrauben(true);
             p.SetMaterialUK(ukStahl);
             p.SetDickeUK(3);
             p.SetMaterialPT(ptStahl);
             p.SetDickePT(0.75);
         },
         iseL1},
        {"L1 50, L2 0",
         [](const TStockSchraubenList& p) {
             p.SetUseFassadenbauschrauben(true);
             p.SetMaterialUK(ukStahl);
             p.SetDickeUK(3);
             p.SetMaterialPT(ptStahl);
             p.SetDickePT(0.75);
             p.SetL1(50);
         },
         iseL2},
        {"complete",
         [](const TStockSchraubenList& p) {
             p.SetUseFassadenbauschrauben(true);
             p.SetMaterialUK(ukStahl);
             p.SetDickeUK(3);
             p.SetMaterialPT(ptStahl);
             p.SetDickePT(0.75);
             p.SetL1(50);
             // A negative L2 is accepted. The case before, with L2 left at 0, shows that 0 is what
             // stands for not entered.
             p.SetL2(-20);
         },
         iseNone},
    };
    for (const auto& c : cases) {
        const TStockSchraubenList p(NewItem(130000, false));
        c.set(p);
        EXPECT_EQ(p.InvalidElement(), c.expected) << c.name;
    }
}

TEST_F(ProjektRecordsTest, HangerBoltStartValues)
{
    const TStockSchraubenList p(NewItem(130000, false));
    // Switched on first so that the start values have something to undo: they choose hanger bolts
    // and turn the facade screws off.
    p.SetUseFassadenbauschrauben(true);
    p.SetStartParameter(lsfra);
    EXPECT_TRUE(p.GetUseStockschrauben());
    EXPECT_FALSE(p.GetUseFassadenbauschrauben());
    EXPECT_EQ(p.GetMaterialUK(), ukHolz);
    EXPECT_EQ(p.GetEinschraubtiefe(), 34.0);
    EXPECT_EQ(p.InvalidElement(), iseNone);
    p.SetHolzKlasse(hkC50);
    // This number is what the record keeps, so inserting a class before hkC50 in the enum would
    // change the meaning of stored values.
    EXPECT_EQ(Stored(p.Object(), 1003), 12);
}
