// The wind, utilisation and design-value rows of a configuration's used zones.
#include "ZoneTables.h"
#include "LastenList.h"
#include "PlanungsParameter.h"
#include "PrintingTestTexts.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Print_ReportModul;

namespace {

// Checks how a configuration's zones become the formatted text rows of the report's tables. SetUp
// builds a configuration with no zones in a local list; a test then adds zones, sets their raw
// values and the article types, and calls ZoneTables. The article types and the simple-calculation
// flag decide which tables and columns are filled, so each test sets them before the call.
// Expected numbers use the decimal comma.
class ZoneTablesTest : public GermanLocaleTest
{
protected:
    void SetUp() override
    {
        GermanLocaleTest::SetUp();
        TUniversalObject* item = list.NewItem(&list, 100000, QStringLiteral("Konfiguration"));
        // The property list is prepared before the wrapper is put on the item, because Init and
        // the setters below work on that item.
        item->PreparePropertyListShort();
        konfiguration = TPlanungsParameterList(item);
        konfiguration.Init();
        // This list ends with SetUp. The tests add their zones through the configuration's own
        // GetBereiche().
        TUniversalList empty;
        konfiguration.SetBereiche(TUDachLasten(&empty));
        // ZoneTables takes the heading row above the rails from this text, as the single-layer
        // test checks.
        texts.addRes(100247, QStringLiteral("Grundschienen"));
    }
    // Returns a wrapper on the zone stored in the configuration, so values a test sets on the
    // result afterwards are seen by ZoneTables.
    TKonfBereich Zone(const char* name, bool used)
    {
        const TKonfBereich zone(konfiguration.GetBereiche().addBereich().Object());
        zone.SetBezeichnung(QString::fromLatin1(name));
        zone.SetIsBereichUsed(used);
        return zone;
    }

    // Declared before the configuration that wraps one of its items, and therefore destroyed after
    // it.
    TUniversalList list;
    TPlanungsParameterList konfiguration{nullptr};
    TLangList texts = GermanReportTexts();
};

} // namespace

TEST_F(ZoneTablesTest, PercentAndCantilever)
{
    EXPECT_EQ(Percent(1.0), QStringLiteral("100,0 %"));
    // Ratios are scaled by 100 and keep one decimal, so a limit exceeded by a thousandth still
    // shows as more than 100 %.
    EXPECT_EQ(Percent(1.001), QStringLiteral("100,1 %"));
    // The first argument is the length, the second its limit. With a limit of 0 there is nothing
    // to divide by: no length gives 0 %, any length tried here the fixed 999 %. Otherwise it is
    // the quotient, 150 / 300 = 50,0 %.
    EXPECT_EQ(CantileverText(0.0, 0.0), QStringLiteral("0 %"));
    EXPECT_EQ(CantileverText(120.0, 0.0), QStringLiteral("999 %"));
    EXPECT_EQ(CantileverText(150.0, 300.0), QStringLiteral("50,0 %"));
}

TEST_F(ZoneTablesTest, SingleLayerRowsOfTheUsedZones)
{
    konfiguration.SetIsSimpleCalculation(false);
    const TKonfBereich field = Zone("F", true);
    field.SetminCpe(-1.8);
    field.SetWinddruck(0.25);
    field.SetSchienenAuslastung(0.5);
    field.SetHakenAuslastung(1.0);
    // A limit of 0 with a current length of 10 leads to the 999 % expected in the cantilever
    // column.
    field.SetMaxKragArmRail(0.0);
    field.SetCurrentKragArmlaenge(10.0);
    field.SetMaxTragsicherheitsWert_Druck_Lot(1.234);
    // The unused zone must add no row, so the sizes below count F alone.
    Zone("G", false);
    // With an empty naming function the rows carry the zone's own name.
    const TZoneTables tables = ZoneTables(konfiguration, {}, texts);
    ASSERT_EQ(tables.Wind.size(), 1u);
    EXPECT_EQ(tables.Wind[0].Bezeichnung, QStringLiteral("F"));
    EXPECT_EQ(tables.Wind[0].mincpe, QStringLiteral("-1,800"));
    EXPECT_EQ(tables.Wind[0].Winddruck, QStringLiteral("0,250"));
    // One heading row for the rails, then one row for zone F.
    ASSERT_EQ(tables.Utilisation.size(), 2u);
    EXPECT_EQ(tables.Utilisation[0].Bezeichnung, QStringLiteral("Grundschienen"));
    EXPECT_EQ(tables.Utilisation[1].AuslastungSpannung, QStringLiteral("50,0 %"));
    EXPECT_EQ(tables.Utilisation[1].Kragarmlaenge, QStringLiteral("999 %"));
    EXPECT_EQ(tables.Utilisation[1].AuslastungBefestiger, QStringLiteral("100,0 %"));
    // Without a roof hook's wood screw or a cross connector there is no fastening table.
    EXPECT_FALSE(tables.WoodScrews);
    EXPECT_FALSE(tables.CrossConnectors);
    EXPECT_TRUE(tables.Fastening.empty());
    ASSERT_EQ(tables.DesignValues.size(), 1u);
    EXPECT_EQ(tables.DesignValues[0].Value[0], QStringLiteral("1,234"));
    EXPECT_FALSE(tables.TwoLayers);
    EXPECT_TRUE(tables.DesignValuesLage2.empty());

    // The results view names the zones.
    const TZoneTables named = ZoneTables(
        konfiguration, [](TDachBereichDescription) { return QStringLiteral("Feld"); }, texts);
    // The naming function's result takes the place of the stored name F.
    EXPECT_EQ(named.Wind[0].Bezeichnung, QStringLiteral("Feld"));
}

TEST_F(ZoneTablesTest, SimpleCalculationPrintsFastenersPerSquareMetre)
{
    konfiguration.SetIsSimpleCalculation(true);
    Zone("F", true).SetHakenAuslastung(2.25);
    const TZoneTables tables = ZoneTables(konfiguration, {}, texts);
    ASSERT_EQ(tables.Utilisation.size(), 1u);
    // In a simple calculation the fastener value is a number per square metre, not a ratio: 2.25
    // is not multiplied by 100 but rounded to one decimal, 2,3.
    EXPECT_EQ(tables.Utilisation[0].AuslastungBefestiger, QStringLiteral("2,3 pro m²"));
    EXPECT_EQ(tables.Utilisation[0].AuslastungSpannung, QString());
}

TEST_F(ZoneTablesTest, TwoLayersListUpperAndLowerRailsAndTheLowerDesignValues)
{
    konfiguration.SetIsSimpleCalculation(false);
    TUniversalObject* rail = list.NewItem(&list, 10000, QStringLiteral("Kreuzschiene"));
    rail->PreparePropertyListShort();
    // The cross rail type is what turns the tables to two layers.
    konfiguration.SetKreuzSchienenTyp(TUniObjectView(rail));
    const TKonfBereich zone = Zone("F", true);
    zone.SetSchienenAuslastung(0.5);
    zone.SetHakenAuslastung(0.25);
    zone.SetMaxTragsicherheitsWert_Sog_Par_Lage2(2.5);
    texts.addRes(100316, QStringLiteral("Kreuzschienen (obere Lage)"));
    texts.addRes(100317, QStringLiteral("Grundschienen (untere Lage)"));
    const TZoneTables tables = ZoneTables(konfiguration, {}, texts);
    ASSERT_TRUE(tables.TwoLayers);
    // Five rows: heading and zone F for the upper rails, an empty row between, then heading and
    // zone F for the lower rails.
    ASSERT_EQ(tables.Utilisation.size(), 5u);
    EXPECT_EQ(tables.Utilisation[0].Bezeichnung, QStringLiteral("Kreuzschienen (obere Lage)"));
    EXPECT_EQ(tables.Utilisation[1].AuslastungSpannung, QStringLiteral("50,0 %"));
    // The fastener's value belongs to the lower layer, so the upper row leaves that column empty
    // and row 4 shows the 25,0 %.
    EXPECT_EQ(tables.Utilisation[1].AuslastungBefestiger, QString());
    EXPECT_EQ(tables.Utilisation[2].Bezeichnung, QString());
    EXPECT_EQ(tables.Utilisation[3].Bezeichnung, QStringLiteral("Grundschienen (untere Lage)"));
    EXPECT_EQ(tables.Utilisation[4].AuslastungBefestiger, QStringLiteral("25,0 %"));
    ASSERT_EQ(tables.DesignValuesLage2.size(), 1u);
    EXPECT_EQ(tables.DesignValuesLage2[0].Value[3], QStringLiteral("2,500"));
    // The same column of the first layer stays at zero, which shows that the two layers' values
    // are not mixed.
    EXPECT_EQ(tables.DesignValues[0].Value[3], QStringLiteral("0,000"));
}

// The wood screws of a roof hook and the cross connectors of a two-layer system get a row per used
// zone: they can fail a configuration as the rails and the fastener can.
TEST_F(ZoneTablesTest, WoodScrewsAndCrossConnectorsGetARowPerUsedZone)
{
    konfiguration.SetIsSimpleCalculation(false);
    // Each article is a new item in the fixture's list, wrapped so that it can be set as a type of
    // the configuration.
    auto article = [this](const char* name) {
        TUniversalObject* item = list.NewItem(&list, 10000, QString::fromLatin1(name));
        item->PreparePropertyListShort();
        return TUniObjectView(item);
    };
    konfiguration.SetRoofHookTyp(article("Dachhaken"));
    konfiguration.SetScrewTyp(article("Holzschraube"));
    const TKonfBereich field = Zone("F", true);
    field.SetScrewAuslastungAbscheren(0.25);
    field.SetScrewAuslastungHerausziehen(0.7802);
    field.SetScrewAuslastungAbscherenundHerausziehen(0.5);
    // Set from the start, yet the column stays empty until a cross rail type is chosen further
    // down.
    field.SetXStoneAuslastung(0.4);
    // A value far above the limit in an unused zone must still bring no row.
    Zone("G", false).SetScrewAuslastungHerausziehen(2.0);
    TZoneTables tables = ZoneTables(konfiguration, {}, texts);
    EXPECT_TRUE(tables.WoodScrews);
    EXPECT_FALSE(tables.CrossConnectors);
    ASSERT_EQ(tables.Fastening.size(), 1u);
    EXPECT_EQ(tables.Fastening[0].Bezeichnung, QStringLiteral("F"));
    EXPECT_EQ(tables.Fastening[0].AuslastungSchraubeAbscheren, QStringLiteral("25,0 %"));
    EXPECT_EQ(tables.Fastening[0].AuslastungSchraubeHerausziehen, QStringLiteral("78,0 %"));
    EXPECT_EQ(tables.Fastening[0].AuslastungSchraubeAbscherenUndHerausziehen, QStringLiteral("50,0 %"));
    EXPECT_EQ(tables.Fastening[0].AuslastungKreuzverbinder, QString());

    // Adding the second layer fills the connector column of the existing row, 0.4 as 40,0 %, and
    // adds no further row.
    konfiguration.SetKreuzSchienenTyp(article("Kreuzschiene"));
    tables = ZoneTables(konfiguration, {}, texts);
    EXPECT_TRUE(tables.CrossConnectors);
    ASSERT_EQ(tables.Fastening.size(), 1u);
    EXPECT_EQ(tables.Fastening[0].AuslastungKreuzverbinder, QStringLiteral("40,0 %"));

    // A simple calculation proves neither.
    konfiguration.SetIsSimpleCalculation(true);
    tables = ZoneTables(konfiguration, {}, texts);
    EXPECT_FALSE(tables.WoodScrews || tables.CrossConnectors);
    EXPECT_TRUE(tables.Fastening.empty());
}
