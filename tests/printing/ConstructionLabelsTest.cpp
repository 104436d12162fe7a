// The labels of the construction drawing of each sample, as the page and the report show it: no
// two label boxes (rafter numbers, rail and cross-rail letters, the values of the rail and
// cross-rail chains) intersect.
#include "CADMText.h"
#include "CalcTestSupport.h"
#include "KonstruktionsAnsicht.h"
#include "ListImage.h"

#include <gtest/gtest.h>

namespace {

class ConstructionLabelsTest : public ::testing::TestWithParam<QString>
{
protected:
    TCalcFolders folders;
};

} // namespace

TEST_P(ConstructionLabelsTest, NoTwoLabelBoxesIntersect)
{
    const std::unique_ptr<TProjectData> project = LoadSample(GetParam());
    TRecordedProgress progress;
    TUniversalList liste;
    // The project is packed into a request, calculated, and the answer is read back into the list.
    // Without a complete read there are no configurations to draw, so the test stops here.
    ASSERT_EQ(liste.LoadFrom_OleVariant(SolarCalculation::CalcAllPosibilities(
                                            SolarCalculation::RequestPackage(*project), 1, 0, progress),
                                        QString()),
              ListImage::lrRead);
    const TKonfigurationen konfigurationen(&liste);
    ASSERT_GT(konfigurationen.Count(), 0);
    int geprueft = 0;
    for (int k = 0; k < konfigurationen.Count(); ++k) {
        // Exactly one configuration is selected in each pass, so the labels collected below belong
        // to configuration k.
        for (int i = 0; i < konfigurationen.Count(); ++i)
            konfigurationen.getItem(i).SetSelected(i == k);
        TKonstruktionsAnsicht ansicht(project->getHausparameter(), konfigurationen);
        ansicht.UpdateGrafik(-1);
        const std::vector<TMText_*> texte =
            ansicht.Texte({"Befestigerbeschriftungen", "Beschriftungen", "BeschriftungenKreuzschienen",
                           "RailMassketten", "XRailMassketten"});
        std::vector<QRectF> kaesten;
        for (TMText_* text : texte)
            kaesten.push_back(TKonstruktionsAnsicht::BeschriftungsKasten(*text));
        for (std::size_t a = 0; a < kaesten.size(); ++a) {
            // QRectF never reports an intersection for an empty rectangle, so an empty box would
            // slip through the pair check unnoticed.
            EXPECT_FALSE(kaesten[a].isEmpty()) << texte[a]->GetTextStr().toStdString();
            // Starting at a + 1 compares each pair once and no box with itself. Boxes that merely
            // share an edge do not count as intersecting.
            for (std::size_t b = a + 1; b < kaesten.size(); ++b)
                EXPECT_FALSE(kaesten[a].intersects(kaesten[b]))
                    << "configuration " << k << ": " << texte[a]->GetTextStr().toStdString() << " and "
                    << texte[b]->GetTextStr().toStdString();
        }
        // Counts the labels over all configurations so that the test cannot pass on drawings
        // without any: with 3 configurations at least 4 labels are required.
        geprueft += int(texte.size());
    }
    // Rail letters at least, on every sample.
    EXPECT_GT(geprueft, konfigurationen.Count());
}

INSTANTIATE_TEST_SUITE_P(Samples, ConstructionLabelsTest,
                         ::testing::Values(GableSample, HipSample, MonoPitchSample),
                         [](const ::testing::TestParamInfo<QString>& Info) {
                             // gtest allows only letters, digits and underscores in the name, so
                             // the part from the first dot on is cut off and hyphens are dropped:
                             // a-b.x would become ab.
                             return Info.param.section(u'.', 0, 0).remove(u'-').toStdString();
                         });
