// Snow and wind through the load pages of all five countries: the snow the calculation takes is
// counted once on the slope, the wind follows the altitude where the standard says so, a country
// switch carries nothing over and a load without its zone is not valid.
#include "InputTestSupport.h"
#include "LastParameterLaender.h"
#include "LastParameterPresenter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class LastenFuenfLaenderTest : public ::testing::Test
{
protected:
    template <class Presenter, class View> Presenter& Open(std::unique_ptr<Presenter>& presenter)
    {
        presenter = std::make_unique<Presenter>(p.project.getLastparameter<View>(), p.haus, p.konfigurationen,
                                                &p.texts);
        presenter->Init();
        return *presenter;
    }
    TLastParameterPresenter& OpenGerman()
    {
        german = std::make_unique<TLastParameterPresenter>(p.loads, p.haus, p.konfigurationen, &p.plzListe,
                                                           &p.texts);
        german->Init();
        return *german;
    }
    // The load record as the calculation reads it.
    TLastParameterBase Loads() const { return p.project.getLastparameter<TLastParameterBase>(); }

    GermanProject p;
    ScriptedMessages messages;
    std::unique_ptr<TLastParameterPresenter> german;
    std::unique_ptr<TLastParameterPresenterESP> esp;
    std::unique_ptr<TLastParameterPresenterITA> ita;
    std::unique_ptr<TLastParameterPresenterFRA> fra;
    std::unique_ptr<TLastParameterPresenterUK> uk;
};

// What the calculation takes of the snow: the stored load times the stored cosine.
double SchneeDerBerechnung(const TLastParameterBase& L)
{
    return L.GetSchneeLast() * L.GetSchneeAbminderung();
}
double AussergewoehnlichDerBerechnung(const TLastParameterBase& L)
{
    return L.GetaussergewoehnlicheLast() * L.GetSchneeAbminderung();
}

TEST_F(LastenFuenfLaenderTest, SnowEntersTheCalculationOnceOnTheSlopeInEveryCountry)
{
    // Italy's page multiplies by the snow exposure (normal: 1.0); the UK's exceptional load takes
    // no lowlands factor.
    const struct
    {
        const char* land;
        std::function<void()> open;
        double lowlandsFactor;
    } countries[] = {
        {"D",
         [&] {
             p.loads.SetEingabeTyp(wtZone);
             p.loads.SetSLZ(sz2);
             OpenGerman();
         },
         2.3},
        {"E",
         [&] {
             p.project.getLastparameter<TLastParameterESP>().SetSLZ(Esz1);
             Open<TLastParameterPresenterESP, TLastParameterESP>(esp);
         },
         2.3},
        {"I",
         [&] {
             const TLastParameterITA it = p.project.getLastparameter<TLastParameterITA>();
             it.SetSLZ(Isz2);
             it.SetUmgebung(Isu2);
             Open<TLastParameterPresenterITA, TLastParameterITA>(ita);
         },
         2.3},
        {"F",
         [&] {
             p.project.getLastparameter<TLastParameterFRA>().SetSLZ(FszC1);
             Open<TLastParameterPresenterFRA, TLastParameterFRA>(fra);
         },
         2.3},
        {"GB",
         [&] {
             p.project.getLastparameter<TLastParameterUK>().SetSLZ(UKsz3);
             Open<TLastParameterPresenterUK, TLastParameterUK>(uk);
         },
         1.0},
    };
    for (const auto& c : countries) {
        for (const double pitch : {0.0, 30.0, 45.0}) {
            SCOPED_TRACE(testing::Message() << c.land << " at " << pitch << " degrees");
            p.loads.Reset();
            p.loads.SetGelaendehoeheInM(300);
            p.loads.SetNorddeutschesTiefland(true);
            p.haus.SetDachneigung(pitch);
            c.open();
            const TLastParameterBase L = Loads();
            const double sk = L.GetSchneelastAufDemBoden();
            const double mu = L.GetSchneeFormbeiwert();
            ASSERT_GT(sk, 0);
            ASSERT_GT(mu, 0);
            const double cosinus = std::cos(pitch * M_PI / 180);
            EXPECT_NEAR(L.GetSchneeAbminderung(), cosinus, 1e-12);
            EXPECT_NEAR(SchneeDerBerechnung(L), mu * sk * cosinus, 1e-12);
            EXPECT_NEAR(AussergewoehnlichDerBerechnung(L), c.lowlandsFactor * mu * sk * cosinus, 1e-12);
            EXPECT_NEAR(L.SchneeLastAufDachflaeche(), mu * sk * cosinus, 1e-12);
        }
    }
    // Spain, zone 1 at 300 m, 30 degrees: 0.520 kN/m² on the slope, where 0.450 was taken.
    p.loads.Reset();
    p.loads.SetGelaendehoeheInM(300);
    p.haus.SetDachneigung(30);
    p.project.getLastparameter<TLastParameterESP>().SetSLZ(Esz1);
    Open<TLastParameterPresenterESP, TLastParameterESP>(esp);
    EXPECT_NEAR(SchneeDerBerechnung(Loads()), 0.520, 5e-4);
    EXPECT_NEAR(esp->State().SchneeAufDachflaeche, 0.520, 5e-4);
}

TEST_F(LastenFuenfLaenderTest, GermanWindAbove800MetresFollowsTheAltitude)
{
    p.haus.SetGebaeudehoehe(10000);
    p.loads.SetEingabeTyp(wtZone);
    p.loads.SetWLZ(wz2);
    auto& page = OpenGerman();
    page.SetGelaendehoehe(600);
    EXPECT_DOUBLE_EQ(p.loads.GetBoeengeschwindigkeitsdruck(), 0.65);
    page.SetGelaendehoehe(1000);
    EXPECT_NEAR(p.loads.GetBoeengeschwindigkeitsdruck(), 0.78, 1e-12);
    EXPECT_FALSE(page.State().WindStudie);
    page.SetGelaendehoehe(1200);
    EXPECT_NEAR(p.loads.GetBoeengeschwindigkeitsdruck(), 0.65 * 1.4, 1e-12);
    EXPECT_TRUE(page.State().WindStudie);
    page.SetGelaendehoehe(800);
    EXPECT_DOUBLE_EQ(p.loads.GetBoeengeschwindigkeitsdruck(), 0.65);
    EXPECT_FALSE(page.State().WindStudie);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(LastenFuenfLaenderTest, ItalianAndUkAltitudeRecomputesTheWind)
{
    p.haus.SetGebaeudehoehe(10000);
    {
        const TLastParameterUK L = p.project.getLastparameter<TLastParameterUK>();
        L.SetGelaendekategorie(UKgkCountry);
        L.SetAbstandZurKueste(5000);
        L.SetVbMap(22);
        auto& page = Open<TLastParameterPresenterUK, TLastParameterUK>(uk);
        EXPECT_NEAR(L.GetBoeengeschwindigkeitsdruck(), 0.949, 5e-4);
        page.SetGelaendehoehe(400);
        EXPECT_NEAR(L.GetBoeengeschwindigkeitsdruck(), 1.861, 5e-4);
    }
    p.loads.Reset();
    {
        const TLastParameterITA L = p.project.getLastparameter<TLastParameterITA>();
        L.SetWLZ(Iwz3);
        L.SetGelaendekategorie(IgkA);
        L.SetAbstandZurKueste(5000);
        auto& page = Open<TLastParameterPresenterITA, TLastParameterITA>(ita);
        const double unten = L.GetBoeengeschwindigkeitsdruck();
        ASSERT_GT(unten, 0);
        // Zone 3 above a0 = 500 m: vb = 27 + 0.02 * 300 = 33 m/s at 800 m, the same category.
        page.SetGelaendehoehe(800);
        EXPECT_NEAR(L.GetBoeengeschwindigkeitsdruck(), unten * (33.0 * 33.0) / (27.0 * 27.0), 1e-12);
    }
}

TEST_F(LastenFuenfLaenderTest, ASwitchFromTheUkLeavesItalyNoNegativeSnow)
{
    const TLastParameterUK gb = p.project.getLastparameter<TLastParameterUK>();
    gb.SetSLZ(UKsz2);
    gb.SetAbstandZurKueste(5000);
    // The shell resets the loads through the view of the country being left.
    gb.Reset();
    const TLastParameterITA it = p.project.getLastparameter<TLastParameterITA>();
    it.SetSLZ(Isz1a);
    auto& page = Open<TLastParameterPresenterITA, TLastParameterITA>(ita);
    EXPECT_EQ(it.GetUmgebung(), IsuNone);
    EXPECT_GE(it.GetSchneeLast(), 0);
    EXPECT_FALSE(page.State().Schnee.Valid);
    // An exposure class no page writes (a stored distance read as one) writes no roof load either.
    p.project.getLastparameter<TLastParameterUK>().SetAbstandZurKueste(5000);
    page.UpdateLasten();
    EXPECT_GE(it.GetSchneeLast(), 0);
    EXPECT_GE(it.GetaussergewoehnlicheLast(), 0);
    page.SetUmgebung(Isu2);
    EXPECT_GT(it.GetSchneeLast(), 0);
    EXPECT_TRUE(page.State().Schnee.Valid);
}

TEST_F(LastenFuenfLaenderTest, FranceWithoutASnowRegionHasNoValidSnow)
{
    auto& page = Open<TLastParameterPresenterFRA, TLastParameterFRA>(fra);
    const TLastParameterFRA L = p.project.getLastparameter<TLastParameterFRA>();
    EXPECT_EQ(L.GetSchneeLast(), 0);
    EXPECT_GE(L.GetSchneelastAufDemBoden(), 0);
    EXPECT_FALSE(page.State().Schnee.Valid);
    EXPECT_FALSE(L.GetIsSchneeLastValid());
    // A roof too steep for snow in a chosen region holds 0, and that is valid.
    p.haus.SetDachneigung(65);
    page.SelectSchneeZone(FszA1 - 1);
    EXPECT_EQ(L.GetSchneeLast(), 0);
    EXPECT_TRUE(page.State().Schnee.Valid);
}

} // namespace
