// The load pages of Spain, Italy, France and the UK: opening in zone mode, the terrain choice, the
// distance in km, the Spanish question, what a wind formula's -1 leaves, and direct values.
#include "LastParameterLaender.h"
#include "InputTestSupport.h"
#include "LastPicker.h"

#include <gtest/gtest.h>

namespace {

// Checks the load presenters of four countries against one shared project record, without any
// widgets. Open binds a presenter to its country's view of that record, runs Init, which
// recomputes the loads from what is stored, and then zeroes the event counter. A test therefore
// writes zones, terrain and house values first, opens the page, acts on it, and reads results both
// from the record and from State(). Questions to the user are answered from a scripted list. The
// last two groups need no project: they check hint wrapping and the picker descriptions.
class LaenderTest : public ::testing::Test
{
protected:
    // The reference points into the fixture's unique_ptr. Opening the same country again destroys
    // the earlier presenter, so references from the first call must not be used afterwards.
    template <class Presenter, class View> Presenter& Open(std::unique_ptr<Presenter>& presenter)
    {
        presenter = std::make_unique<Presenter>(p.project.getLastparameter<View>(), p.haus, p.konfigurationen,
                                                &p.texts);
        presenter->OnParameterChanged = [this] { ++changes; };
        presenter->Init();
        // The handler is attached before Init, so events raised while opening would be counted.
        // Starting from zero here lets a test count just its own actions.
        changes = 0;
        return *presenter;
    }

    GermanProject p;
    ScriptedMessages messages;
    int changes = 0;
    // The presenters are declared after the project and the counter, so they are destroyed first,
    // while the records and the captured fixture still exist.
    std::unique_ptr<TLastParameterPresenterESP> esp;
    std::unique_ptr<TLastParameterPresenterITA> ita;
    std::unique_ptr<TLastParameterPresenterFRA> fra;
    std::unique_ptr<TLastParameterPresenterUK> uk;
};

TEST_F(LaenderTest, SpainOpensInZoneModeAndRecomputesFromTheStoredZones)
{
    const TLastParameterESP loads = p.project.getLastparameter<TLastParameterESP>();
    loads.SetSLZ(Esz1);
    loads.SetGelaendehoeheInM(200);
    loads.SetWLZ(EwzB);
    loads.SetGelaendekategorie(EgkIII);
    // The building height is stored in millimetres: 3500 is 3.5 m.
    p.haus.SetGebaeudehoehe(3500);
    const auto& page = Open<TLastParameterPresenterESP, TLastParameterESP>(esp);
    EXPECT_TRUE(page.State().Schnee.ZoneChecked);
    EXPECT_TRUE(page.State().Wind.ZoneChecked);
    EXPECT_DOUBLE_EQ(loads.GetSchneeLast(), 0.5);
    // The page shows the load per m² of roof surface, the record the one per m² of plan. The
    // expected figure equals 0.5 × cos 5° = 0.4981.
    EXPECT_NEAR(page.State().SchneeAufDachflaeche, 0.4981, 1e-4);
    EXPECT_DOUBLE_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0.9);
    EXPECT_EQ(page.State().GelaendeText, QStringLiteral("Kategorie III"));
    // List positions start at zero while the zone values start at one, so Esz1 is entry 0.
    EXPECT_EQ(page.State().Schnee.ListIndex, 0);
    EXPECT_FALSE(page.State().ExponiertVisible);
}

TEST_F(LaenderTest, TheStoredTerrainChangesNothingAnotherRecomputesAtOnce)
{
    const TLastParameterESP loads = p.project.getLastparameter<TLastParameterESP>();
    loads.SetWLZ(EwzB);
    loads.SetGelaendekategorie(EgkIII);
    p.haus.SetGebaeudehoehe(3500);
    auto& page = Open<TLastParameterPresenterESP, TLastParameterESP>(esp);
    // The value equals the stored one, so the call must raise no event.
    page.SetGelaendekategorie(EgkIII);
    EXPECT_EQ(changes, 0);
    page.SetGelaendekategorie(EgkI);
    EXPECT_EQ(loads.GetGelaendekategorie(), EgkI);
    // Zone and height are unchanged, so the terrain alone lifts the pressure from 0.9 (category
    // III, previous test) to 0.45 × 2.5 = 1.125.
    EXPECT_DOUBLE_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0.45 * 2.5);
    EXPECT_EQ(changes, 1);
}

TEST_F(LaenderTest, SpainAsksBeforeAnotherSnowZoneWithConfigurations)
{
    // The question depends on existing configurations; without one the zone change would not be
    // held back for an answer.
    p.AddKonfiguration();
    const TLastParameterESP loads = p.project.getLastparameter<TLastParameterESP>();
    loads.SetSLZ(Esz1);
    auto& page = Open<TLastParameterPresenterESP, TLastParameterESP>(esp);
    messages.answers = {mrNo};
    // Entry 3 stands for Esz4. After "no" both the record and the shown list entry must be back at
    // Esz1, or the page would display a zone that the loads were not computed with.
    page.SelectSchneeZone(3);
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(loads.GetSLZ(), Esz1);
    EXPECT_EQ(page.State().Schnee.ListIndex, 0);
    messages.answers = {mrYes};
    page.SelectSchneeZone(3);
    EXPECT_EQ(loads.GetSLZ(), Esz4);
}

TEST_F(LaenderTest, ItalyKeepsTheDistanceInWholeMetres)
{
    auto& page = Open<TLastParameterPresenterITA, TLastParameterITA>(ita);
    const TLastParameterITA loads = p.project.getLastparameter<TLastParameterITA>();
    // 32.3 × 1000 is slightly below 32300 in binary floating point, so truncating would store
    // 32299; the conversion has to round. 0.001 km is the smallest step that survives, and a
    // negative distance is kept rather than clamped.
    const struct
    {
        double km;
        int metres;
    } rows[] = {{12.5, 12500}, {32.3, 32300}, {0.001, 1}, {-0.5, -500}};
    for (const auto& r : rows) {
        page.SetAbstandKm(r.km);
        EXPECT_EQ(loads.GetAbstandZurKueste(), r.metres) << r.km;
        // The page shows the kilometres derived from the stored whole metres, so the display and
        // the record cannot drift apart.
        EXPECT_DOUBLE_EQ(page.State().AbstandKm, r.metres / 1000.0) << r.km;
    }
}

TEST_F(LaenderTest, WindFormulaWithoutResultStoresZeroInEveryCountry)
{
    p.haus.SetGebaeudehoehe(10000);
    // A view of the base type reads the pressure that every country's page writes, since all the
    // views wrap the same object.
    const TLastParameterBase loads = p.project.getLastparameter<TLastParameterESP>();
    // Spain: no wind zone.
    TLastParameterESP(loads.Object()).SetWLZ(EwzA);
    TLastParameterESP(loads.Object()).SetGelaendekategorie(EgkII);
    auto& spain = Open<TLastParameterPresenterESP, TLastParameterESP>(esp);
    // A positive pressure at 10 m proves that the later zero is written by the recomputation and
    // is not just an untouched default.
    EXPECT_GT(loads.GetBoeengeschwindigkeitsdruck(), 0);
    // At 31 m the Spanish formula gives no result. The house record is changed directly, so
    // UpdateLasten has to be called to bring the loads up to date.
    p.haus.SetGebaeudehoehe(31000);
    spain.UpdateLasten();
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0);

    // Italy: altitude past 1500 m.
    loads.SetBoeengeschwindigkeitsdruck(0.5);
    TLastParameterITA(loads.Object()).SetWLZ(Iwz1);
    TLastParameterITA(loads.Object()).SetGelaendekategorie(IgkA);
    loads.SetGelaendehoeheInM(1600);
    // Opening is enough to recompute. The 0.5 stored beforehand makes the zero meaningful: a page
    // that skipped the write would leave 0.5 behind.
    Open<TLastParameterPresenterITA, TLastParameterITA>(ita);
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0);

    // UK: no terrain.
    loads.SetBoeengeschwindigkeitsdruck(0.5);
    // A map velocity is needed here, because without one the British page opens in direct mode and
    // would keep the stored value instead of computing.
    TLastParameterUK(loads.Object()).SetVbMap(22);
    TLastParameterUK(loads.Object()).SetGelaendekategorie(UKgkNone);
    Open<TLastParameterPresenterUK, TLastParameterUK>(uk);
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0);

    // France: no pressure either, whatever was stored.
    loads.SetBoeengeschwindigkeitsdruck(0.5);
    TLastParameterFRA(loads.Object()).SetWLZ(Fwz1);
    TLastParameterFRA(loads.Object()).SetGelaendekategorie(FgkNone);
    const auto& france = Open<TLastParameterPresenterFRA, TLastParameterFRA>(fra);
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0);
    EXPECT_TRUE(france.State().ExponiertVisible);
}

TEST_F(LaenderTest, ADirectWindValueSurvives)
{
    const TLastParameterUK loads = p.project.getLastparameter<TLastParameterUK>();
    loads.SetGelaendekategorie(UKgkCountry);
    loads.SetVbMap(22);
    auto& page = Open<TLastParameterPresenterUK, TLastParameterUK>(uk);
    page.WindRadioCustom();
    page.SetWindlastCustom(0.77);
    // A recomputation must leave the typed pressure alone while the direct radio is checked, and
    // the map velocity stays stored beside it.
    page.UpdateLasten();
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0.77);
    EXPECT_EQ(page.State().VbMap, 22);
    // Reopened without a map velocity the stored value opens in direct mode.
    loads.SetVbMap(0);
    // This replaces the presenter behind page, which must not be touched from here on.
    const auto& reopened = Open<TLastParameterPresenterUK, TLastParameterUK>(uk);
    EXPECT_FALSE(reopened.State().Wind.ZoneChecked);
    EXPECT_EQ(loads.GetBoeengeschwindigkeitsdruck(), 0.77);
}

TEST_F(LaenderTest, ItalianExposureDecidesWhetherTheSnowLoadIsWritten)
{
    const TLastParameterITA loads = p.project.getLastparameter<TLastParameterITA>();
    loads.SetSLZ(Isz3);
    auto& page = Open<TLastParameterPresenterITA, TLastParameterITA>(ita);
    // A snow zone alone is not enough in Italy: until an exposure is chosen the roof load stays 0.
    EXPECT_EQ(loads.GetSchneeLast(), 0);
    page.SetUmgebung(Isu2);
    EXPECT_GT(loads.GetSchneeLast(), 0);
    EXPECT_EQ(page.State().UmgebungText, QStringLiteral("Normal"));
    // The argument is the zone's own number, not a zero-based list position as in
    // SelectSchneeZone.
    page.SetWindZone(9);
    EXPECT_EQ(page.State().WindZoneText, QStringLiteral("Zone 9"));
}

TEST_F(LaenderTest, EnterMovesFollowTheSnowInputAndTheExposedSite)
{
    using P = TLastParameterLandPresenter;
    // Three presenters work on one project at the same time, yet each keeps its own radio state,
    // so the snow mode must be switched on each of them below.
    auto& spain = Open<TLastParameterPresenterESP, TLastParameterESP>(esp);
    auto& france = Open<TLastParameterPresenterFRA, TLastParameterFRA>(fra);
    auto& britain = Open<TLastParameterPresenterUK, TLastParameterUK>(uk);
    // Zone mode: wind and distance lead to the snow list, the altitude too (France: to "no").
    EXPECT_EQ(spain.EnterZiel(P::eqGelaendehoehe), P::ezSchneeListe);
    EXPECT_EQ(france.EnterZiel(P::eqGelaendehoehe), P::ezNo);
    EXPECT_EQ(spain.EnterZiel(P::eqWindlastCustom), P::ezSchneeListe);
    EXPECT_EQ(britain.EnterZiel(P::eqAbstand), P::ezSchneeListe);
    EXPECT_EQ(britain.EnterZiel(P::eqVelocity), P::ezGelaende);
    // Direct snow: to the direct snow edit, and from there to the checked exposed-site radio.
    for (P* page : {static_cast<P*>(&spain), static_cast<P*>(&france), static_cast<P*>(&britain)})
        page->SchneeRadioCustom();
    EXPECT_EQ(britain.EnterZiel(P::eqWindlastCustom), P::ezSchneelastCustom);
    EXPECT_EQ(britain.EnterZiel(P::eqAbstand), P::ezSchneelastCustom);
    EXPECT_EQ(france.EnterZiel(P::eqSchneelastCustom), P::ezNo);
    // The Enter target follows the checked answer: "no" is the target before this call, "yes"
    // after it. The British page has no such section and goes on to its direct snow radio.
    france.SetExponiert(true);
    EXPECT_EQ(france.EnterZiel(P::eqSchneelastCustom), P::ezYes);
    EXPECT_EQ(britain.EnterZiel(P::eqSchneelastCustom), P::ezSchneeRadioCustom);
    // Spain has no exposed-site section to go to.
    EXPECT_EQ(spain.EnterZiel(P::eqSchneelastCustom), P::ezSchneeRadioCustom);
}

TEST(MakeHintLinesTest, BreaksAtTheFirstBlankFromTheFiftiethCharacter)
{
    // Holds 49 characters, so a blank appended to it is the fiftieth and is the earliest place
    // where a break is allowed.
    const QString fifty(49, QLatin1Char('a'));
    const struct
    {
        QString text, expected;
    } rows[] = {
        {QStringLiteral("kurz"), QStringLiteral("kurz\n\n")},
        {fifty + QStringLiteral(" bbb ccc"), fifty + QStringLiteral(" \nbbb ccc\n\n")},
        {fifty + QStringLiteral("bb ccc"), fifty + QStringLiteral("bb \nccc\n\n")},
        {QString(60, QLatin1Char('x')), QString(60, QLatin1Char('x')) + QStringLiteral("\n\n")},
    };
    // The blank stays at the end of its line and the newline follows it. With two more letters the
    // break waits for the blank at position 52, and 60 letters without a blank are not split. Two
    // newlines close each text.
    for (const auto& r : rows)
        EXPECT_EQ(LastPicker::MakeHintLines(r.text), r.expected) << qPrintable(r.text);
}

TEST(LastPickerTest, ButtonsInValueOrderAndCommonHeights)
{
    const LastPicker::TPicker uk = LastPicker::GKatUK(nullptr);
    // The order matters because a click yields a value by position: the first button gives 1, the
    // second 2.
    EXPECT_EQ(uk.Buttons, (QStringList{"Meer oder Seeufer", "ländliches Gebiet", "städtisches Gebiet"}));
    EXPECT_TRUE(uk.CommonHeight);
    EXPECT_TRUE(LastPicker::GKatITA(nullptr).CommonHeight);
    EXPECT_FALSE(LastPicker::GKatESP(nullptr).CommonHeight);
    EXPECT_EQ(LastPicker::WindZoneITA(nullptr).Buttons.size(), 9);
    EXPECT_TRUE(LastPicker::GKatITA(nullptr).Buttons[0].contains(QStringLiteral("Gebiete,  mindestens")));
    EXPECT_TRUE(LastPicker::GKatFRA(nullptr).Buttons[1].contains(QStringLiteral("einigenvereinzelten")));
    EXPECT_EQ(LastPicker::CommonButtonHeight(uk.Buttons, 25), 25);
    // With a common height the button needing the most lines sets the size for the whole picker.
    // For Italy that is the fourth text; the short British texts stay at the single-line height of
    // 25.
    EXPECT_EQ(LastPicker::CommonButtonHeight(LastPicker::GKatITA(nullptr).Buttons, 25),
              25 * LastPicker::WrappedLines(LastPicker::GKatITA(nullptr).Buttons[3], 40));
    EXPECT_EQ(LastPicker::WrappedLines(QStringLiteral("a b"), 40), 1);
}

} // namespace
