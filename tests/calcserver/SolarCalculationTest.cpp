#include "CalcTestSupport.h"
#include "ListImage.h"

#include <gtest/gtest.h>

namespace {

TEST(SolarCalculation, ProgressTextsByLanguage)
{
    using namespace SolarCalculation;
    EXPECT_EQ(ProgressLabel(ProgressTexts(0), 3, 40), QStringLiteral("Berechne Konfiguration 3 von 40"));
    EXPECT_EQ(ProgressTexts(0).Caption, QStringLiteral("Fortschritt"));
    EXPECT_EQ(ProgressLabel(ProgressTexts(1), 3, 40), QStringLiteral("Calculate Configuration 3 of 40"));
    EXPECT_EQ(ProgressLabel(ProgressTexts(2), 3, 40), QStringLiteral("Calculate Configuration 3 de 40"));
    EXPECT_EQ(ProgressLabel(ProgressTexts(3), 3, 40), QStringLiteral("Calcular configuración 3 de 40"));
    EXPECT_EQ(ProgressLabel(ProgressTexts(4), 3, 40), QStringLiteral("Calcolare Configurazione 3 di 40"));
    EXPECT_EQ(ProgressTexts(4).Caption, QStringLiteral("Progressi"));
    for (const int sprache : {5, -1}) {
        EXPECT_EQ(ProgressLabel(ProgressTexts(sprache), 3, 40), QStringLiteral("340"));
        EXPECT_TRUE(ProgressTexts(sprache).Caption.isEmpty());
    }
}

class SolarCalculationTest : public ::testing::Test
{
protected:
    QByteArray Request(const QString& Sample)
    {
        return SolarCalculation::RequestPackage(*LoadSample(Sample));
    }

    TCalcFolders folders;
    TNoProgress noProgress;
};

TEST_F(SolarCalculationTest, ARequestOfFewerThanFiveItemsFails)
{
    TUniversalList vier;
    for (int i = 0; i < 4; ++i)
        vier.NewItem(&vier, i + 1, QString())->PreparePropertyListShort();
    const QByteArray paket = vier.SaveTo_OleVariant(false, QString(), 0);
    try {
        SolarCalculation::CalcAllPosibilities(paket, 1, 0, noProgress);
        ADD_FAILURE() << "no error";
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Das Berechnungspaket enthält 4 statt 5 Objekte."));
    }
    MessageCollector messages;
    EXPECT_THROW(SolarCalculation::CalcAllPosibilities(QByteArray("kein Paket"), 1, 0, noProgress),
                 ECalcError);
}

TEST_F(SolarCalculationTest, TheRequestCarriesTheFiveRecordsWithoutRemovedModules)
{
    auto projekt = LoadSample(GableSample);
    const TModulKoords strang = projekt->getPlanungsparameter().GetModulstraenge().getModulStrang(0);
    const int vorher = projekt->getPlanungsparameter().GetModulstraenge().TotalModulCount();
    for (int i = 0; i < strang.Count(); ++i)
        strang.getModulKoord(i).SetTransparent(true);
    TUniversalList paket;
    ASSERT_EQ(paket.LoadFrom_OleVariant(SolarCalculation::RequestPackage(*projekt), QString()),
              ListImage::lrRead);
    ASSERT_EQ(paket.Count(), 5);
    const std::int32_t typen[] = {90000, 80000, 100000, 70000, 130000};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(paket.GetItem(i)->GetTypID(), typen[i]);
    const TModulStraenge straenge = TPlanungsParameterList(paket.GetItem(2)).GetModulstraenge();
    EXPECT_EQ(straenge.TotalModulCount(), vorher - strang.Count());
    EXPECT_EQ(straenge.Count(), projekt->getPlanungsparameter().GetModulstraenge().Count() - 1);
}

TEST_F(SolarCalculationTest, EverySampleProjectCalculates)
{
    for (const QString& sample : {GableSample, HipSample, MonoPitchSample}) {
        TRecordedProgress progress;
        const QByteArray ergebnis = SolarCalculation::CalcAllPosibilities(Request(sample), 1, 0, progress);
        TUniversalList liste;
        ASSERT_EQ(liste.LoadFrom_OleVariant(ergebnis, QString()), ListImage::lrRead) << sample.toStdString();
        EXPECT_TRUE(progress.started);
        EXPECT_TRUE(progress.finished);
        EXPECT_EQ(progress.caption, QStringLiteral("Fortschritt"));
        EXPECT_EQ(progress.maximum, liste.Count());
    }
}

// The zones land in the child list of the request's load record, replacing what it held.
TEST_F(SolarCalculationTest, ZonesOfTheSampleRoofs)
{
    for (const QString& sample : {GableSample, HipSample, MonoPitchSample}) {
        TUniversalList anfrage;
        anfrage.LoadFrom_OleVariant(Request(sample), QString());
        TCalcAnfrage a{THausParameterList(anfrage.GetItem(0)),     TLastParameterBase(anfrage.GetItem(1)),
                       TPlanungsParameterList(anfrage.GetItem(2)), TExponierteLage(anfrage.GetItem(3)),
                       TStockSchraubenList(anfrage.GetItem(4)),    CalcKataloge::TKatalogQuelle(1)};
        SolarCalculation::BerechneDachbereiche(a);
        const TUDachLasten zonen(anfrage.GetItem(1)->ChildList());
        EXPECT_GE(zonen.Count(), 3) << sample.toStdString();
        const int einmal = zonen.Count();
        SolarCalculation::BerechneDachbereiche(a);
        EXPECT_EQ(zonen.Count(), einmal);
    }
}

TEST_F(SolarCalculationTest, ALocalCallWithoutLocalOneShowsNoProgress)
{
    TRecordedProgress progress;
    SolarCalculation::CalcAllPosibilities(Request(GableSample), 2, 0, progress);
    EXPECT_FALSE(progress.started);
    EXPECT_TRUE(progress.labels.isEmpty());
}

TEST(SolarCalculationCatalogue, AMissingCatalogueFileIsReportedAndTheCallGoesOn)
{
    TCalcFolders folders(QStringLiteral("croofhook.cdb"));
    MessageCollector messages;
    TNoProgress progress;
    const QByteArray ergebnis = SolarCalculation::CalcAllPosibilities(
        SolarCalculation::RequestPackage(*LoadSample(GableSample)), 1, 0, progress);
    TUniversalList liste;
    EXPECT_EQ(liste.LoadFrom_OleVariant(ergebnis, QString()), ListImage::lrRead);
    ASSERT_EQ(messages.messages.size(), 1) << messages.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages.messages[0].startsWith(QStringLiteral("Die Datei >")));
    EXPECT_TRUE(messages.messages[0].contains(QStringLiteral("croofhook.cdb< wurde nicht gefunden!")));
}

} // namespace
