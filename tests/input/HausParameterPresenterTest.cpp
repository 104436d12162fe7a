// The house page's decisions: roof type and covering resets, the concrete spacing memory, the
// fastening kinds with their question, the commit rules of the edits and the chain highlighting.
#include "HausParameterPresenter.h"
#include "InputTestSupport.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

namespace {

// Drives the house page's presenter without a window, on a gable-roofed house 8 m long, 6 m wide
// and 5 m high at 30 degrees. Open() builds a presenter on the shared house, stock, configurations
// and texts; a test then makes entries and compares the stored house with State(), the change
// count and the collected messages. What a test needs in the house at opening it stores before
// Open(). The scripted messages stand in for the user, so a test that expects a question sets the
// answer first.
class HausParameterPresenterTest : public ::testing::Test
{
protected:
    HausParameterPresenterTest()
    {
        // The setters are const members, so they write to the project's house even through a const
        // reference.
        const THausParameterList& h = p.haus;
        h.SetDachtyp(dtSatteldach);
        h.SetDachdeckung(ddPfanne);
        h.SetDachdicke(100);
        h.SetDachneigung(30);
        h.SetGebaeudebreite(6000);
        h.SetGebaeudehoehe(5000);
        h.SetGebaeudelaenge(8000);
        h.SetGiebelneigung(35);
        h.SetPfettenAbstand(1200);
        h.SetSparrenAbstand(800);
        h.SetUeberhangFirst(500);
        h.SetUeberhangOrt(500);
        h.SetUeberhangTraufe(500);
        h.SetSparrenbreite(80);
        h.SetSparrenhoehe(200);
        h.SetSickenAbstand(300);
        // The tests look for these texts in refusals and in the unit behind the count, so they are
        // entered here under the ids the page asks for.
        for (auto [id, text] : std::initializer_list<std::pair<int, const char*>>{
                 {100022, "Dachneigung"},
                 {100057, "Unzulässige Eingabe"},
                 {100058, "Bei dieser Eingabe würde die Traufhöhe unter Null sinken."},
                 {100073, "Sparren"},
                 {100074, "Pfetten"}})
            p.texts.addRes(id, QString::fromUtf8(text));
    }
    // Replaces the presenter, so a reference from an earlier call is dead and a callback set on
    // the old one is gone; loops must fetch the page again in each round. The change callback is
    // connected before Init() and the count cleared after it, which leaves Init()'s own
    // notifications out.
    THausParameterPresenter& Open()
    {
        presenter =
            std::make_unique<THausParameterPresenter>(p.haus, stock, p.konfigurationen, &p.texts, true);
        presenter->OnParameterChanged = [this] { ++changes; };
        presenter->Init();
        changes = 0;
        return *presenter;
    }

    GermanProject p;
    TStockSchraubenList stock = p.project.getStockschraubenParameter();
    ScriptedMessages messages;
    std::unique_ptr<THausParameterPresenter> presenter;
    int changes = 0;
};

// Choosing another type resets dimensions, so choosing the current one must stop before that: the
// pitch stays at 30 and nothing is reported.
TEST_F(HausParameterPresenterTest, TheStoredRoofTypeChosenAgainChangesNothing)
{
    auto& page = Open();
    page.ChooseDachtyp(dtSatteldach);
    EXPECT_EQ(p.haus.GetDachneigung(), 30);
    EXPECT_EQ(changes, 0);
}

TEST_F(HausParameterPresenterTest, AnotherRoofTypeResetsTheDimensions)
{
    auto& page = Open();
    // The height is moved away from 5000 first, so the 5000 found after the choice can come only
    // from the reset.
    p.haus.SetGebaeudehoehe(7000);
    page.ChooseDachtyp(dtPultdach);
    EXPECT_EQ(p.haus.GetDachtyp(), dtPultdach);
    EXPECT_EQ(p.haus.GetGebaeudehoehe(), 5000);
    EXPECT_EQ(p.haus.GetGebaeudelaenge(), 8000);
    EXPECT_EQ(p.haus.GetGebaeudebreite(), 6000);
    for (double overhang :
         {p.haus.GetUeberhangOrt(), p.haus.GetUeberhangFirst(), p.haus.GetUeberhangTraufe()})
        EXPECT_EQ(overhang, 500);
    EXPECT_EQ(p.haus.GetDachneigung(), 5);
    EXPECT_EQ(p.haus.GetGiebelneigung(), 35);
    EXPECT_TRUE(page.State().UEFirstVisible);
    // The reset writes several dimensions but is reported as one change.
    EXPECT_EQ(changes, 1);
    // On a hip roof the verge overhang follows the eaves; the hip pitch is shown.
    page.ChooseDachtyp(dtWalmdach_Laengsseite);
    EXPECT_EQ(p.haus.GetUeberhangTraufe(), 500);
    EXPECT_TRUE(page.State().GiebelneigungVisible);
    EXPECT_FALSE(page.State().UEFirstVisible);
    EXPECT_EQ(page.State().DachneigungLabel, 100062);
}

// Concrete sets both spacings to 100 and remembers 800 and 1200. If the second choice of concrete
// saved again, it would overwrite them with 100 and the next covering would restore the wrong
// values. Radio -1 means that no fastening kind is checked.
TEST_F(HausParameterPresenterTest, ConcreteSavesTheSpacingsAndAnotherCoveringRestoresThem)
{
    auto& page = Open();
    page.ChooseDeckung(ddBeton);
    EXPECT_EQ(p.haus.GetSparrenAbstand(), 100);
    EXPECT_EQ(p.haus.GetPfettenAbstand(), 100);
    EXPECT_EQ(p.haus.GetBefestigungsArt(), baBeton);
    EXPECT_FALSE(page.State().DachbefestigungVisible);
    EXPECT_EQ(page.State().Radio, -1);
    page.ChooseDeckung(ddBeton); // twice: the saved spacing stays
    page.ChooseDeckung(ddBiber);
    EXPECT_EQ(p.haus.GetSparrenAbstand(), 800);
    EXPECT_EQ(p.haus.GetPfettenAbstand(), 1200);
    EXPECT_EQ(p.haus.GetBefestigungsArt(), baSparren);
    EXPECT_EQ(p.haus.GetDachdeckung(), ddBiber);
}

// The sheet covering is valid on the gable roof the page opens with. The switch to a hip roof must
// correct the stored covering too, not just the one shown, or the house would keep a combination
// the page no longer offers.
TEST_F(HausParameterPresenterTest, HipRoofWithSheetCoveringSwitchesToPantilesOnTheNextRefresh)
{
    p.haus.SetDachdeckung(ddTrapez);
    p.haus.SetBefestigungsArt(baPfetten);
    auto& page = Open();
    page.ChooseDachtyp(dtWalmdach_Laengsseite);
    EXPECT_EQ(p.haus.GetDachdeckung(), ddPfanne);
    EXPECT_EQ(page.State().Dachdeckung, ddPfanne);
    EXPECT_FALSE(page.State().WellTrapezVisible);
}

// A new project's page is built before the texts arrive: the count takes its unit when they do,
// "12 Sparren" as on an opened project.
TEST_F(HausParameterPresenterTest, TheCountTakesItsUnitWhenTheTextsArrive)
{
    p.haus.SetBefestigungsArt(baSparren);
    // The presenter was given the address of p.texts, so the list is emptied and refilled in
    // place; the copy keeps the texts in between.
    const TLangList loaded = p.texts;
    p.texts.Clear();
    THausParameterPresenter& page = Open();
    EXPECT_EQ(page.State().AnzahlSuffix.trimmed(), QString());
    p.texts = loaded;
    page.LoadResourceStrings();
    EXPECT_EQ(page.State().AnzahlSuffix, QStringLiteral(" Sparren"));
    // The house counts the fields between the rafters, and the page shows the rafters themselves,
    // one more.
    EXPECT_EQ(page.State().Anzahl, p.haus.getSparrenAnzahl() + 1);
}

TEST_F(HausParameterPresenterTest, FasteningKindsSetTheirCrossSections)
{
    auto& page = Open();
    page.ChooseBefestigungsArt(baPfetten);
    EXPECT_EQ(p.haus.GetSparrenbreite(), 120);
    EXPECT_EQ(p.haus.GetSparrenhoehe(), 240);
    // The stock list's thickness follows the height of the cross-section, here 240, so the two
    // must be changed together.
    EXPECT_EQ(stock.GetDickeUK(), 240);
    EXPECT_TRUE(p.haus.GetHochsickenBeachten());
    EXPECT_EQ(page.State().AbstandLabel, 100069);
    EXPECT_EQ(page.State().AnzahlSuffix, QStringLiteral(" Pfetten"));

    // The pitch is set before the choice because the kind that follows brings up a message naming
    // 20°, and that message is expected exactly once.
    p.haus.SetDachneigung(25);
    page.ChooseBefestigungsArt(baSicken);
    EXPECT_EQ(p.haus.GetSparrenbreite(), 40);
    EXPECT_EQ(p.haus.GetSparrenhoehe(), 30);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages()[0].contains(QStringLiteral("20°")));
    EXPECT_EQ(page.State().AbstandSuffix, QStringLiteral(" mm"));

    page.ChooseBefestigungsArt(baSparren);
    EXPECT_EQ(p.haus.GetSparrenbreite(), 80);
    EXPECT_EQ(p.haus.GetSparrenhoehe(), 200);
    EXPECT_EQ(page.State().Radio, 0);
}

// With a configuration in the project the change of fastening is asked about first. The answer no
// must leave kind, cross-section and spacing as they were and also put the radio back, since the
// user's click has already moved it.
TEST_F(HausParameterPresenterTest, WithConfigurationsTheAnswerNoKeepsTheFastening)
{
    p.AddKonfiguration();
    auto& page = Open();
    messages.answers = {mrNo};
    page.ChooseBefestigungsArt(baPfetten);
    EXPECT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(p.haus.GetBefestigungsArt(), baSparren);
    EXPECT_EQ(p.haus.GetSparrenbreite(), 80);
    EXPECT_EQ(p.haus.GetSparrenAbstand(), 800);
    EXPECT_EQ(page.State().Radio, 0); // the stored kind's radio is checked again
    messages.answers = {mrYes};
    page.ChooseBefestigungsArt(baPfetten);
    EXPECT_EQ(p.haus.GetBefestigungsArt(), baPfetten);
}

TEST_F(HausParameterPresenterTest, AnEnteredPurlinSpacingIsEvenedOut)
{
    p.haus.SetBefestigungsArt(baPfetten);
    auto& page = Open();
    // The page takes the spacing in centimetres, so 110 means 1100 mm along the slope.
    page.SetAbstand(110);
    TPoint3DList punkte;
    p.haus.getGebaeudePunkte(punkte);
    const double lauf = punkte[2].y - punkte[1].y;
    // Repeats the rounding the page is expected to make: 1100 mm along a 30 degree slope covers
    // about 953 mm in plan, and the run divided by that is rounded to whole fields. The purlins
    // are one more than the fields, and the stored spacing is the one that fits them, so it
    // differs from the 110 typed.
    const int n = static_cast<int>(std::round(lauf / (1100 * std::cos(30 * M_PI / 180))));
    EXPECT_EQ(p.haus.getPfettenAnzahl() + 1, n + 1);
    EXPECT_DOUBLE_EQ(page.State().Abstand, p.haus.GetPfettenAbstand() / 10);
    EXPECT_NE(page.State().Abstand, 110);
}

TEST_F(HausParameterPresenterTest, HeightThatSinksTheEavesBelowZeroIsRefused)
{
    auto& page = Open();
    // Half the width of 3000 mm rises about 1732 mm at 30 degrees. A height of 500 mm would put
    // the eaves more than a metre below zero.
    page.SetHoehe(0.5);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages()[0].startsWith(QStringLiteral("Unzulässige Eingabe")));
    EXPECT_EQ(p.haus.GetGebaeudehoehe(), 5000);
    EXPECT_EQ(changes, 0);
}

// A hip pitch whose hip faces would run past the middle of the house is refused on both hip roofs,
// with the same message; one that fits is taken on both. The house is 12 x 16 m at 40 degrees.
TEST_F(HausParameterPresenterTest, BothHipRoofsRefuseAHipPitchWhoseFaceCannotExist)
{
    // clang-format off
    const struct { double Grad; bool Passt; } faelle[] = {
        {25, false}, {30, false}, {33, true}, {35, true}, {60, true}};
    // clang-format on
    for (TDachtyp typ : {dtWalmdach_Laengsseite, dtWalmdach_Giebelseite})
        for (const auto& fall : faelle) {
            SCOPED_TRACE(testing::Message() << int(typ) << " at " << fall.Grad);
            // The whole house is set again in each round, with a hip pitch of 45 that is not among
            // the cases, so a refused entry is recognised by the 45 still stored.
            p.haus.SetDachtyp(typ);
            p.haus.SetGebaeudelaenge(16000);
            p.haus.SetGebaeudebreite(12000);
            p.haus.SetGebaeudehoehe(12000);
            p.haus.SetDachneigung(40);
            p.haus.SetGiebelneigung(45);
            auto& page = Open();
            // The messages add up over the rounds, so they are emptied before the entry that is to
            // be counted.
            messages.collector.messages.clear();
            // Overhangs aside, the main roof rises about 5035 mm over its 6000 mm half width at 40
            // degrees. A hip at 30 degrees needs about 8720 mm to reach that height, more than the
            // 8000 mm to the middle; at 33 degrees it needs about 7753 mm and fits.
            page.SetGiebelneigung(fall.Grad);
            EXPECT_EQ(p.haus.GetGiebelneigung(), fall.Passt ? fall.Grad : 45);
            EXPECT_EQ(page.State().Giebelneigung, p.haus.GetGiebelneigung());
            if (fall.Passt) {
                EXPECT_TRUE(messages.messages().isEmpty());
                continue;
            }
            ASSERT_EQ(messages.messages().size(), 1);
            EXPECT_TRUE(messages.messages()[0].startsWith(QStringLiteral("Unzulässige Eingabe")));
            EXPECT_TRUE(messages.messages()[0].contains(QStringLiteral("Traufhöhe unter Null")));
            EXPECT_EQ(changes, 0);
        }
}

TEST_F(HausParameterPresenterTest, EditsStoreMillimetres)
{
    p.haus.SetDachtyp(dtPultdach);
    auto& page = Open();
    page.SetUEFirst(0.35);
    EXPECT_EQ(p.haus.GetUeberhangFirst(), 350);
    // Cutting off the decimals would store 6004, so the conversion to millimetres has to round.
    page.SetHoehe(6.005); // 6004.999999999999 as a product
    EXPECT_EQ(p.haus.GetGebaeudehoehe(), 6005);
    EXPECT_TRUE(page.State().UEFirstVisible);
    const int before = changes;
    // A verge length within a relative 1e-12 of the stored one is no change.
    page.SetBreite(p.haus.GetOrtganglaenge() / 1000 * (1 + 1e-13));
    EXPECT_EQ(changes, before);
    page.SetSparrenHoehe(220);
    EXPECT_EQ(stock.GetDickeUK(), 220);
}

// The rows follow one another without EditLeft(), so entering an edit must also clear what the
// previous one highlighted in the other view: going from the hip pitch to the height takes the
// side view from 40 to -1.
TEST_F(HausParameterPresenterTest, EditFocusHighlightsItsChain)
{
    auto& page = Open();
    const struct
    {
        THausParameterPresenter::TEdit edit;
        int side, front;
    } rows[] = {
        {THausParameterPresenter::edLaenge, 60, -1},   {THausParameterPresenter::edBreite, 30, -1},
        {THausParameterPresenter::edUEOrt, 10, -1},    {THausParameterPresenter::edGiebelneigung, 40, -1},
        {THausParameterPresenter::edHoehe, -1, 5},     {THausParameterPresenter::edUEFirst, -1, 11},
        {THausParameterPresenter::edUETraufe, -1, 12}, {THausParameterPresenter::edDachneigung, -1, 39},
    };
    for (const auto& r : rows) {
        page.EditEntered(r.edit);
        EXPECT_EQ(page.State().KetteSeite, r.side) << r.edit;
        EXPECT_EQ(page.State().KetteFront, r.front) << r.edit;
    }
    page.EditLeft();
    EXPECT_EQ(page.State().KetteSeite, -1);
    EXPECT_EQ(page.State().KetteFront, -1);
}

TEST_F(HausParameterPresenterTest, EnterFollowsThePagesChainPastHiddenEdits)
{
    using P = THausParameterPresenter;
    // Each row gives the roof and covering, the edit in which Enter is pressed, the edit expected
    // next and whether the page consumes the key. With swallow false the key is passed on, even
    // where a next edit is named.
    const struct
    {
        TDachtyp typ;
        TDachdeckung deckung;
        P::TEdit from, next;
        bool swallow;
    } rows[] = {
        {dtSatteldach, ddPfanne, P::edLaenge, P::edBreite, true},
        {dtSatteldach, ddPfanne, P::edBreite, P::edHoehe, true},
        {dtSatteldach, ddPfanne, P::edHoehe, P::edDachneigung, true},
        {dtSatteldach, ddPfanne, P::edDachneigung, P::edUEOrt, true},
        {dtSatteldach, ddPfanne, P::edUEOrt, P::edUETraufe, true},
        // The ridge overhang only on mono-pitch roofs, the hip pitch only on hip roofs.
        {dtSatteldach, ddPfanne, P::edUETraufe, P::edAbstand, true},
        {dtPultdach, ddPfanne, P::edUETraufe, P::edUEFirst, true},
        {dtPultdach, ddPfanne, P::edUEFirst, P::edAbstand, true},
        {dtWalmdach_Laengsseite, ddPfanne, P::edUETraufe, P::edGiebelneigung, true},
        {dtWalmdach_Laengsseite, ddPfanne, P::edGiebelneigung, P::edAbstand, true},
        // The fastening edits pass the key on.
        {dtSatteldach, ddPfanne, P::edAbstand, P::edAnzahl, false},
        {dtSatteldach, ddPfanne, P::edAnzahl, P::edLaenge, false},
        {dtSatteldach, ddPfanne, P::edQuerschnittBreite, P::edQuerschnittHoehe, false},
        {dtSatteldach, ddPfanne, P::edQuerschnittHoehe, P::edNone, false},
        // Concrete hides the fastening section: the chain goes round to the length.
        {dtSatteldach, ddBeton, P::edUETraufe, P::edLaenge, true},
        {dtSatteldach, ddPfanne, P::edOther, P::edNone, false},
    };
    for (const auto& r : rows) {
        // The rows share one house, so type and covering are written for every row before the page
        // is built on them.
        p.haus.SetDachtyp(r.typ);
        p.haus.SetDachdeckung(r.deckung);
        auto& page = Open();
        page.ChooseDeckung(r.deckung);
        const P::TEnterMove move = page.EnterMove(r.from);
        EXPECT_EQ(move.Next, r.next) << r.typ << ' ' << r.deckung << ' ' << r.from;
        EXPECT_EQ(move.Swallow, r.swallow) << r.from;
    }
}

// A registry value decides whether the gable-side hip can be chosen: 1 enables it, while a missing
// value or 2 does not. The page is opened again after each write so that it meets the new value.
TEST_F(HausParameterPresenterTest, GableSideHipNeedsTheSupervisorSetting)
{
    EXPECT_FALSE(Open().State().WalmGiebelEnabled);
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Brenvik Bemessung"), false));
    reg.WriteInteger(QStringLiteral("Supervisor"), 1);
    EXPECT_TRUE(Open().State().WalmGiebelEnabled);
    reg.WriteInteger(QStringLiteral("Supervisor"), 2);
    EXPECT_FALSE(Open().State().WalmGiebelEnabled);
    // The registry outlives this test, so the value is removed to leave the choice disabled for
    // tests that run later.
    reg.DeleteValue(QStringLiteral("Supervisor"));
}

} // namespace

namespace {

// Every entry of the page, with a value that changes the house of the fixture.
struct TEintrag
{
    const char* Name;
    // A plain function pointer is enough because the entries capture nothing and get the page as
    // their argument.
    void (*Eingabe)(THausParameterPresenter&);
};
// The confirmed run makes these entries one after another on the same house. A value must
// therefore differ from what the rows before it left behind, not just from the fixture, or that
// entry would change nothing.
const TEintrag Eintraege[] = {
    {"length", [](THausParameterPresenter& P) { P.SetLaenge(12.5); }},
    {"verge", [](THausParameterPresenter& P) { P.SetBreite(4.25); }},
    {"height", [](THausParameterPresenter& P) { P.SetHoehe(7.25); }},
    {"verge overhang", [](THausParameterPresenter& P) { P.SetUEOrt(0.35); }},
    {"eaves overhang", [](THausParameterPresenter& P) { P.SetUETraufe(0.35); }},
    {"pitch", [](THausParameterPresenter& P) { P.SetDachneigung(35); }},
    {"spacing", [](THausParameterPresenter& P) { P.SetAbstand(65); }},
    {"count", [](THausParameterPresenter& P) { P.SetAnzahl(15); }},
    {"cross-section width", [](THausParameterPresenter& P) { P.SetSparrenBreite(100); }},
    {"cross-section height", [](THausParameterPresenter& P) { P.SetSparrenHoehe(220); }},
    {"roof type", [](THausParameterPresenter& P) { P.ChooseDachtyp(dtPultdach); }},
    {"covering", [](THausParameterPresenter& P) { P.ChooseDeckung(ddBiber); }},
};

} // namespace

TEST_F(HausParameterPresenterTest, AnEntryNotConfirmedKeepsTheHouseAsItWas)
{
    for (const TEintrag& e : Eintraege) {
        THausParameterPresenter& page = Open();
        // The whole project is saved and compared as bytes, which catches a side effect in any
        // saved field and not only in the one entered. The copy is taken after Open(), so anything
        // stored while opening is in both.
        const QByteArray vorher = p.project.SaveTo_OleVariant(false, QString(), 0);
        int asked = 0;
        // The question is connected after Open(), because that call makes a new presenter without
        // it.
        page.OnConfirmChange = [&] {
            ++asked;
            return false;
        };
        e.Eingabe(page);
        EXPECT_EQ(asked, 1) << e.Name;
        EXPECT_EQ(changes, 0) << e.Name;
        EXPECT_EQ(p.project.SaveTo_OleVariant(false, QString(), 0), vorher) << e.Name;
        // The page must return to the stored values, or it would go on showing the rejected entry.
        EXPECT_DOUBLE_EQ(page.State().Laenge, p.haus.GetDachflaechenlaenge() / 1000) << e.Name;
        EXPECT_EQ(page.State().Dachtyp, p.haus.GetDachtyp()) << e.Name;
    }
}

// An entry such as the roof type writes several fields, yet the user is asked once for all of
// them. The number of change reports is left open; at least one has to come.
TEST_F(HausParameterPresenterTest, AConfirmedEntryIsStoredAndAskedOnce)
{
    for (const TEintrag& e : Eintraege) {
        THausParameterPresenter& page = Open();
        const QByteArray vorher = p.project.SaveTo_OleVariant(false, QString(), 0);
        int asked = 0;
        page.OnConfirmChange = [&] {
            ++asked;
            return true;
        };
        e.Eingabe(page);
        EXPECT_EQ(asked, 1) << e.Name;
        EXPECT_GT(changes, 0) << e.Name;
        EXPECT_NE(p.project.SaveTo_OleVariant(false, QString(), 0), vorher) << e.Name;
    }
}

TEST_F(HausParameterPresenterTest, ZeroOrNegativeBuildingDimensionsAreRefused)
{
    THausParameterPresenter& page = Open();
    // The length entered includes both verge overhangs of 500 mm: 0.8 m would leave a building of
    // 800 - 1000 = -200 mm, so a positive entry can be refused too.
    const std::pair<const char*, void (*)(THausParameterPresenter&)> eingaben[] = {
        {"length 0", [](THausParameterPresenter& P) { P.SetLaenge(0); }},
        {"length below both overhangs", [](THausParameterPresenter& P) { P.SetLaenge(0.8); }},
        {"verge 0", [](THausParameterPresenter& P) { P.SetBreite(0); }},
        {"height 0", [](THausParameterPresenter& P) { P.SetHoehe(0); }},
        {"count 0", [](THausParameterPresenter& P) { P.SetAnzahl(0); }},
    };
    for (const auto& [name, eingabe] : eingaben) {
        messages.collector.messages.clear();
        eingabe(page);
        EXPECT_EQ(p.haus.GetGebaeudelaenge(), 8000) << name;
        EXPECT_EQ(p.haus.GetGebaeudebreite(), 6000) << name;
        EXPECT_EQ(p.haus.GetGebaeudehoehe(), 5000) << name;
        // A count of 0 has no spacing that would fit it, so the refusal must come before the
        // spacing is worked out and stored.
        EXPECT_EQ(p.haus.GetSparrenAbstand(), 800) << name;
        EXPECT_EQ(changes, 0) << name;
        ASSERT_EQ(messages.messages().size(), 1) << name;
        EXPECT_TRUE(messages.messages().front().startsWith(QStringLiteral("Unzulässige Eingabe"))) << name;
        // The page shows the stored length again: 8000 mm and two overhangs of 500 mm make 9.0 m.
        EXPECT_DOUBLE_EQ(page.State().Laenge, 9.0) << name;
    }
}

namespace {

// The building width the front view took as typed follows a new pitch (the verge length stays), and
// the page says so: the old width and the new, the pitch and the verge length kept. The next entry
// takes the notice away.
TEST_F(HausParameterPresenterTest, AWidthDerivedFromThePitchIsTold)
{
    // A default-constructed QLocale is a copy of the current default. It is kept because the
    // default applies to the whole process, and the expected sentence needs German decimal commas.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto& page = Open();
    // The width is written straight to the house and the page is just told of a change. It was not
    // derived from another entry, so no notice may appear.
    p.haus.SetGebaeudebreite(7000);
    page.NotifyChange();
    EXPECT_TRUE(page.State().Abgeleitet.isEmpty());
    const double ortgang = p.haus.GetOrtganglaenge();
    // Overhangs aside, half of 7000 mm at 30 degrees is about 4041 mm along the slope. The same
    // length at 45 degrees covers about 2858 mm in plan, so the width falls to roughly 5.7 m.
    page.SetDachneigung(45);
    const double breite = p.haus.GetGebaeudebreite();
    EXPECT_NEAR(p.haus.GetOrtganglaenge(), ortgang, 1e-6) << "the geometry stays as it is";
    EXPECT_LT(breite, 6000);
    const QLocale de;
    EXPECT_EQ(page.State().Abgeleitet,
              QStringLiteral("Gebäudebreite von 7,00 m auf %1 m geändert: bei 45,00 ° Dachneigung bleibt die "
                             "Ortganglänge %2 m.")
                  .arg(de.toString(breite / 1000, 'f', 2), de.toString(ortgang / 1000, 'f', 2)));
    page.SetHoehe(6);
    EXPECT_TRUE(page.State().Abgeleitet.isEmpty());

    // The verge length typed: the width computed from it is told as well.
    page.SetBreite(5);
    EXPECT_TRUE(page.State().Abgeleitet.startsWith(
        QStringLiteral("Gebäudebreite von %1 m auf ").arg(de.toString(breite / 1000, 'f', 2))))
        << page.State().Abgeleitet.toStdString();
    // The start of the sentence is checked for the old width and the end for the typed verge
    // length; the new width between them is left open. The old width is still the one read above,
    // as the height entry did not touch it.
    EXPECT_TRUE(page.State().Abgeleitet.endsWith(QStringLiteral(", aus der Ortganglänge 5,00 m.")))
        << page.State().Abgeleitet.toStdString();
    // The checks above are all EXPECT, which lets the test run on after a failure, so the former
    // default is put back in that case too.
    QLocale::setDefault(vorher);
}

} // namespace
