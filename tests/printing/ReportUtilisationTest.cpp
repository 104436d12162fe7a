// The report's utilisation section prints every utilisation the results page shows for an
// admissible configuration of the samples, so what governs on the page governs in the report too.
#include "CalcTestSupport.h"
#include "DataModuleReport.h"
#include "KonfigurationenPresenter.h"
#include "ListImage.h"
#include "PrintingTestTexts.h"

#include <cmath>
#include <set>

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
