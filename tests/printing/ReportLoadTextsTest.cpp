// Zone, terrain, factor and load-case texts of the loads section.
#include "ReportLoadTexts.h"
#include "PrintingTestTexts.h"
#include "ReportFormat.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Print_ReportModul;

using ReportLoadTexts = GermanLocaleTest;

// Checks the texts of the loads section: zone and terrain names by country, the factor table, the
// load-case formulas and the symbol of the snow shape coefficient. The fixture makes German the
// default locale, which the number formatting picks up; the zone test switches it midway to see
// both decimal signs. Terrain names and the words in the formulas are compared with the German
// table.
TEST_F(ReportLoadTexts, ZoneTextsByCountry)
{
    const TLangList texts = GermanReportTexts();
    const struct
    {
        TLand land;
        int zone;
        const char* snow;
        const char* wind;
    } cases[] = {{D, 3, "2", "2"}, {D, 6, "", "4"},  {D, 5, "3", "3"},
                 {D, 9, "", ""},   {D, 0, "", ""},   {F, 8, "E", "Reunion"},
                 {E, 3, "3", "C"}, {I, 4, "3", "4"}, {GB, 6, "6", "22.5 m/s"}};
    // The table expects a decimal point in the wind speed, so the fixture's German locale is set
    // aside for the loop.
    QLocale::setDefault(QLocale::c());
    for (const auto& c : cases) {
        EXPECT_EQ(SchneelastZoneText(c.land, c.zone), QString::fromUtf8(c.snow))
            << int(c.land) << " " << c.zone;
        EXPECT_EQ(WindlastZoneText(c.land, c.zone, 22.5), QString::fromUtf8(c.wind))
            << int(c.land) << " " << c.zone;
    }
    QLocale::setDefault(QLocale(QLocale::German));
    // GB prints the speed passed in, whatever the zone number, here even for 0.
    EXPECT_EQ(WindlastZoneText(GB, 0, 22.5), QStringLiteral("22,5 m/s"));
    EXPECT_EQ(GelaendeText(D, 3, texts), QStringLiteral("Küste und Inseln der Ostsee"));
    EXPECT_EQ(GelaendeText(D, 6, texts), QStringLiteral("Binnenland"));
    EXPECT_EQ(GelaendeText(D, 8, texts), QStringLiteral("Inseln der Nordsee"));
    EXPECT_EQ(GelaendeText(D, 9, texts), QString());
    // This name is not in the German table, unlike those for D above.
    EXPECT_EQ(GelaendeText(GB, 2, texts), QStringLiteral("ländliches Gebiet"));
    EXPECT_EQ(GelaendeText(E, 6, texts), QString());
}

TEST_F(ReportLoadTexts, FactorRowsInACommaLocale)
{
    QStringList values;
    for (const TFactorRow& row : FactorRows())
        values << FormatFixed(row.Value, 4, 2);
    // Trailing zeros are kept, so 1.5 prints as 1,50.
    EXPECT_EQ(values.join(QLatin1Char(' ')), QStringLiteral("1,35 1,50 1,35 1,00 0,60 0,50 0,70"));
    // The combination factors are psi, the partial safety factors gamma.
    EXPECT_TRUE(QString::fromUtf8(FactorRows()[4].Formula).startsWith(QStringLiteral("\\#y")));
    EXPECT_TRUE(QString::fromUtf8(FactorRows()[0].Formula).startsWith(QStringLiteral("\\#g")));
    const QStringList formulas = LoadCaseFormulas(GermanReportTexts());
    ASSERT_EQ(formulas.size(), 6);
    EXPECT_EQ(formulas[1], QStringLiteral("E\\\\{|d} = 1,35 * G\\\\{|k} + 1,50 * W\\\\{|k,Druck}"));
    // The permanent load stands without a factor here, against 1,35 in the pressure case above,
    // which leaves two blanks after the equals sign.
    EXPECT_EQ(formulas[5], QStringLiteral("E\\\\{|d} =  G\\\\{|k} + 1,50 * W\\\\{|k,Sog}"));
}

// The report names the shape coefficient it took: the valley's of a trough, the roof's otherwise.
TEST_F(ReportLoadTexts, TheShapeCoefficientsSymbolNamesTheValleyOfATrough)
{
    EXPECT_EQ(SchneeFormbeiwertFormel(dtTrogdach), QStringLiteral("\\#m\\\\{|2} ="));
    // Each of these other roof types must keep the general index i.
    for (const TDachtyp typ :
         {dtPultdach, dtSatteldach, dtWalmdach_Laengsseite, dtWalmdach_Giebelseite, dtFlachdach})
        EXPECT_EQ(SchneeFormbeiwertFormel(typ), QStringLiteral("\\#m\\\\{|i} =")) << int(typ);
}
