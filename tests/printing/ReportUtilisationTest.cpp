// The report's utilisation section prints every utilisation the results page shows for an
// admissible configuration of the samples, so what governs on the page governs in the report too;
// and the statics print the figure the page shows.
#include "CalcTestSupport.h"
#include "DataModuleReport.h"
#include "KonfigurationenPresenter.h"
#include "ListImage.h"
#include "NachweisDEU.h"
#include "PrintingTestTexts.h"
#include "ReportStatics.h"
#include "ZoneTables.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

class ReportUtilisationTest : public GermanLocaleTest, public ::testing::WithParamInterface<QString>
{
protected:
    TCalcFolders folders;
    TLangList texts = GermanReportTexts();
};

// The proof rows whose cells are utilisations (percentages) that can fail a configuration.
bool IsUtilisation(int Type)
{
    static const std::set<int> types{4, 5, 6, 7, 8, 12, 17, 18, 19, 31, 40, 41, 42, 43};
    return types.count(Type) > 0;
}

// Every percentage the proof table shows in a used zone: "12,34 %", or "12,34 % / 5,60 %" for both
// layers.
void PagePercents(const TKonfigurationenPresenter& Page, const TProofRow& Row, std::vector<double>& Out)
{
    for (const TProofRow& child : Row.Children) {
        if (IsUtilisation(child.Type))
            for (int zone = 0; zone < Page.ZoneCount(); ++zone)
                if (Page.ZoneUsed(zone))
                    for (const QString& part : Page.Cell(child.Type, zone).split(QStringLiteral(" / ")))
                        Out.push_back(QLocale().toDouble(part.chopped(2)));
        PagePercents(Page, child, Out);
    }
}

// Every percentage printed in the report's utilisation section ("78,0 %").
std::vector<double> ReportPercents(const ReportDocument& Document)
{
    std::vector<double> out;
    for (const char* name :
         {"ppDBText30", "ppDBText31", "ppDBText33", "ppDBText32", "ppDBText35", "ppDBTextAbscheren",
          "ppDBTextHerausziehen", "ppDBTextBeides", "ppDBTextKreuzverbinder", "memoSchraubenrandabstaende"})
        for (const ReportPage& page : Document.Pages)
            for (const ReportPrimitive* item : page.Find(QString::fromLatin1(name)))
                if (item->Kind == rpkText && item->Text.endsWith(QLatin1Char('%')))
                    out.push_back(QLocale().toDouble(item->Text.chopped(2)));
    return out;
}

} // namespace

TEST_P(ReportUtilisationTest, EveryUtilisationOfThePageIsPrinted)
{
    const std::unique_ptr<TProjectData> project = LoadSample(GetParam());
    project->getProjectInfos().SetPrintLangausdruck(true);
    TNoProgress progress;
    ASSERT_EQ(project->getKonfigurationen().LoadFromPackage(SolarCalculation::CalcAllPosibilities(
                  SolarCalculation::RequestPackage(*project), 1, 0, progress)),
              ListImage::lrRead);
    TKonfigurationenPresenter page;
    page.Init(project->getKonfigurationen(), lsdeu, project->getPlanungsparameter(),
              project->getHausparameter(), &texts);
    TDataModule_Report module(texts);
    module.CurProject = project.get();
    int admissible = 0;
    std::set<const void*> seen;
    const auto check = [&] {
        const TPlanungsParameterList k = page.ProofKonfiguration();
        if (!k || k.GetValidState() == vsInvalid || !seen.insert(k.Object()).second)
            return;
        ++admissible;
        std::vector<double> shown;
        PagePercents(page, page.ProofRoot(), shown);
        ASSERT_FALSE(shown.empty());
        module.CurKonfiguration = k;
        const std::vector<double> printed = ReportPercents(module.Generate());
        for (const double percent : shown)
            EXPECT_TRUE(std::any_of(printed.begin(), printed.end(),
                                    [&](double p) { return std::fabs(p - percent) <= 0.05 + 1e-9; }))
                << percent << " % of the results page is not in the report";
        EXPECT_NEAR(*std::max_element(printed.begin(), printed.end()),
                    *std::max_element(shown.begin(), shown.end()), 0.05 + 1e-9);
    };
    for (int f = 0; f < int(page.Fasteners().size()); ++f) {
        page.ChooseFastener(f);
        for (int r = 0; r < int(page.Rails().size()); ++r) {
            page.ChooseRail(r);
            if (page.XRails().empty())
                check();
            for (int x = 0; x < int(page.XRails().size()); ++x) {
                page.ChooseXRail(x);
                check();
            }
        }
    }
    EXPECT_GT(admissible, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, ReportUtilisationTest,
                         ::testing::Values(GableSample, HipSample, MonoPitchSample));

namespace {
class ProofFigureTest : public GermanLocaleTest
{
protected:
    TCalcFolders folders;
    TLangList texts = GermanReportTexts();
};
} // namespace

// The gable sample's eaves zone with the pantile hook on the S40 rail: the rail's bending over the
// span laid (one rafter spacing) is one figure on the results page, in the configuration's stored
// maximum and in the report's utilisation table, the support moment's 17.57 %; the report's statics
// prove the span the rail admits with the same moment and print the calculation's figure for it.
TEST_F(ProofFigureTest, TheRailBendingIsOneFigureOnThePageTheReportAndTheStatics)
{
    const std::unique_ptr<TProjectData> project = LoadSample(GableSample);
    project->getProjectInfos().SetPrintLangausdruck(true);
    project->getProjectInfos().SetPrintMitStatik(true);
    TNoProgress progress;
    ASSERT_EQ(project->getKonfigurationen().LoadFromPackage(SolarCalculation::CalcAllPosibilities(
                  SolarCalculation::RequestPackage(*project), 1, 0, progress)),
              ListImage::lrRead);
    TKonfigurationenPresenter page;
    page.Init(project->getKonfigurationen(), lsdeu, project->getPlanungsparameter(),
              project->getHausparameter(), &texts);
    const auto hook =
        std::find_if(page.Fasteners().begin(), page.Fasteners().end(),
                     [](const TArticleRow& R) { return R.Key == QLatin1String("MUSTER-DH-PF-01"); });
    ASSERT_NE(hook, page.Fasteners().end());
    page.ChooseFastener(static_cast<int>(hook - page.Fasteners().begin()));
    const auto rail = std::find_if(page.Rails().begin(), page.Rails().end(),
                                   [](const TArticleRow& R) { return R.Key == QLatin1String("Profil S40"); });
    ASSERT_NE(rail, page.Rails().end());
    page.ChooseRail(static_cast<int>(rail - page.Rails().begin()));
    const TPlanungsParameterList k = page.ProofKonfiguration();
    ASSERT_TRUE(k);
    const TKonfBereich zone = k.GetBereiche().getBereich(0);
    ASSERT_TRUE(zone.GetIsBereichUsed());
    ASSERT_TRUE(page.ZoneUsed(0));

    EXPECT_NEAR(zone.GetSchienenAuslastung(), 0.1757, 5e-5);
    EXPECT_EQ(page.Cell(4, 0), QStringLiteral("17,57 %"));
    double largest = 0.0;
    for (int z = 0; z < k.GetBereiche().Count(); ++z)
        largest = std::max(largest, k.GetBereiche().getBereich(z).GetSchienenAuslastung());
    EXPECT_DOUBLE_EQ(k.GetMaxSchienenAuslastung(), largest);

    TDataModule_Report module(texts);
    module.CurProject = project.get();
    module.CurKonfiguration = k;
    module.Generate();
    // The table's first zone row is the first used zone, zone 0.
    const auto row =
        std::find_if(module.FDachbereichRecordArray.begin(), module.FDachbereichRecordArray.end(),
                     [](const TDachbereichDataRecord& R) { return !R.AuslastungSpannung.isEmpty(); });
    ASSERT_NE(row, module.FDachbereichRecordArray.end());
    EXPECT_EQ(row->AuslastungSpannung, QStringLiteral("17,6 %"));
    ASSERT_FALSE(module.FSchienenspannungStatikRecordArray.empty());
    const TSchienenspannungStatikDataRecord& statics = module.FSchienenspannungStatikRecordArray.front();
    // The statics prove the span the rail admits, 2 spacings (1.6 m), with the support moment
    // M_B = -0.117 · 1.6² · 1.0252 = -0.3071 kN·m: 4 · 17.57 % = 70.27 %, the calculation's figure
    // for that span.
    ASSERT_EQ(zone.GetHakenAbstand_ltSchiene(), 2);
    EXPECT_NEAR(statics.MBsenk, -0.117 * 1.6 * 1.6 * zone.GetMaxTragsicherheitsWert_Druck_Lot(), 1e-12);
    EXPECT_NEAR(statics.MBsenk, -0.3071, 5e-5);
    EXPECT_DOUBLE_EQ(statics.MMaxsenk, -statics.MBsenk);
    const TBaseRail s40 = k.GetSchienenTyp<TBaseRail>();
    double proved = 0.0;
    NachweisDEU::NachweisSchiene(zone, false, proved, 800, 15.455, s40.GetStaticWy(), s40.GetStaticWz(), 3, 2,
                                 1.0);
    EXPECT_NEAR(statics.sigvorh * 100.0 / 15.455, proved, 1e-9);
    EXPECT_NEAR(proved, 4 * zone.GetSchienenAuslastung(), 1e-9);
    EXPECT_NEAR(proved, 0.7027, 5e-5);
}

// The two-layer sample's table "Maximale Einwirkungen untere Lage" prints, for the hook's and the
// bolt's configuration alike, the loads under which the statics below it prove the lower layer: the
// zone's design values times the cross rail's load factor (0,000 nowhere under load).
TEST_F(ProofFigureTest, TheLowerLayersTableShowsTheLoadsOfItsStatics)
{
    const std::unique_ptr<TProjectData> project = LoadSample(MonoPitchSample);
    TNoProgress progress;
    ASSERT_EQ(project->getKonfigurationen().LoadFromPackage(SolarCalculation::CalcAllPosibilities(
                  SolarCalculation::RequestPackage(*project), 1, 0, progress)),
              ListImage::lrRead);
    const TKonfigurationen konfigurationen = project->getKonfigurationen();
    int bolts = 0;
    for (int i = 0; i < konfigurationen.Count(); ++i) {
        const TPlanungsParameterList k = konfigurationen.getItem(i);
        SCOPED_TRACE(i);
        ASSERT_TRUE(k.GetKreuzSchienenTyp());
        if (k.GetHangerboltTyp())
            ++bolts;
        const TZoneTables tables = Print_ReportModul::ZoneTables(k, {}, texts);
        std::vector<TKonfBereich> used;
        for (int z = 0; z < k.GetBereiche().Count(); ++z)
            if (k.GetBereiche().getBereich(z).GetIsBereichUsed())
                used.push_back(k.GetBereiche().getBereich(z));
        ASSERT_EQ(tables.DesignValuesLage2.size(), used.size());
        for (std::size_t z = 0; z < used.size(); ++z) {
            const Print_ReportModul::TStatikZone statik = Print_ReportModul::CrossRailProof(
                Print_ReportModul::StatikZone(used[z], QString()), used[z].GetNachweisLastfaktorXRail(),
                used[z].GetNachweisNurLotXRail());
            const double loads[8] = {statik.qT.DruckLot, statik.qT.DruckPar, statik.qT.SogLot,
                                     statik.qT.SogPar,   statik.qG.DruckLot, statik.qG.DruckPar,
                                     statik.qG.SogLot,   statik.qG.SogPar};
            ASSERT_GT(std::fabs(loads[0]), 0.01);
            for (int j = 0; j < 8; ++j)
                EXPECT_NEAR(QLocale().toDouble(tables.DesignValuesLage2[z].Value[j]), loads[j], 5e-4)
                    << "zone " << z << " value " << j;
        }
    }
    EXPECT_GT(bolts, 0);
}
