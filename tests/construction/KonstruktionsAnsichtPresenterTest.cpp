/*
 * Drives TKonstruktionsAnsichtPresenter against a recording implementation of its view port. The
 * fixture keeps one selected configuration in a list. The tests change it through handles, hand
 * the list to the presenter with Init, and after later changes to the data call NotifyChange.
 * Results are read in three places: the button states from Knoepfe, the switches and log lines the
 * view received, and the flags written back into the configuration. Further tests cover the static
 * footer text, the verdict and the hint shown in place of a drawing.
 */
#include "KonstruktionsAnsichtPresenter.h"
#include "LangList.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>

namespace {

// Records every call and the last value of every switch.
class RecordingView : public TKonstruktionsAnsichtPort
{
public:
    // The argument is logged as well, so a test can tell a rebuild with -1 from one for a single
    // item.
    void UpdateGrafik(int ChangedItem) override { log << QStringLiteral("UpdateGrafik %1").arg(ChangedItem); }
    void ShowModule(bool v) override { Set("Module", v); }
    void ShowRails(bool v) override { Set("Rails", v); }
    void ShowXRails(bool v) override { Set("XRails", v); }
    void ShowXStones(bool v) override { Set("XStones", v); }
    void ShowVerbinder(bool v) override { Set("Verbinder", v); }
    void ShowHaken(bool v) override { Set("Haken", v); }
    void ShowHalter(bool v) override { Set("Halter", v); }
    void ShowDachbereiche(bool v) override { Set("Dachbereiche", v); }
    void ShowHakenMarkierung(bool v) override { Set("HakenMarkierung", v); }
    void ShowXStoneMarkierung(bool v) override { Set("XStoneMarkierung", v); }
    void ShowHalterMarkierung(bool v) override { Set("HalterMarkierung", v); }
    void ShowRutschsicherungMarkierung(bool v) override { Set("RutschsicherungMarkierung", v); }
    void ShowVerbinderMarkierung(bool v) override { Set("VerbinderMarkierung", v); }
    void ShowBeschriftungen(bool v) override { Set("Beschriftungen", v); }
    void ShowBeschriftungenKreuzschienen(bool v) override { Set("BeschriftungenKreuzschienen", v); }
    // Leaves a log line but no entry in shown, since a zoom has no on or off state.
    void ZoomFirstGroupElement(const QString& GroupName) override
    {
        log << QStringLiteral("Zoom ") + GroupName;
    }
    void RotateXUp() override { log << QStringLiteral("RotateXUp"); }
    void RotateXDown() override { log << QStringLiteral("RotateXDown"); }

    // Keeps both views of a switch: shown holds its last value, log holds the order among all
    // calls. ShowRails(false), for example, gives shown["Rails"] == false and the line "Rails
    // off".
    void Set(const char* Name, bool Value)
    {
        shown[Name] = Value;
        log << QString::fromLatin1(Name) + (Value ? QStringLiteral(" on") : QStringLiteral(" off"));
    }

    // Reading a missing key with [] inserts it as false. An expected false therefore also holds
    // for a switch the presenter did not touch, and a check with empty() has to come before any
    // such read.
    std::map<std::string, bool> shown;
    QStringList log;
};

class KonstruktionsAnsichtPresenterTest : public ::testing::Test
{
protected:
    // Starts with modules, rails and brackets switched on, so that a test can see which of these
    // flags the presenter changes.
    KonstruktionsAnsichtPresenterTest()
    {
        konfiguration = konfigurationen.addItem();
        konfiguration.Init();
        konfiguration.SetSelected(true);
        konfiguration.SetShowModule(true);
        konfiguration.SetShowRails(true);
        konfiguration.SetShowBrackets(true);
        // Collects each report instead of keeping the last one, so the tests can check how often
        // the callback ran.
        presenter.OnTabVisible = [this](bool Visible) { tabs << Visible; };
    }

    // The declaration order matters: presenter is constructed with view and konfigurationen with
    // the address of liste, so each must stand below what it uses.
    RecordingView view;
    TKonstruktionsAnsichtPresenter presenter{view};
    TUniversalList liste;
    TKonfigurationen konfigurationen{&liste};
    TPlanungsParameterList konfiguration;
    QList<bool> tabs;
};

TEST_F(KonstruktionsAnsichtPresenterTest, NotifyChangeShowsTheFirstSelectedConfigurationWithoutModules)
{
    // A second selected configuration, later in the list, proves that the first one wins.
    const TPlanungsParameterList zweite = konfigurationen.addItem();
    zweite.Init();
    zweite.SetSelected(true);
    // Both callbacks write into one list, which fixes their order: busy before ready, once each.
    // They have to be set before Init because Init already triggers them.
    QStringList ereignisse;
    presenter.OnIsBusy = [&] { ereignisse << QStringLiteral("busy"); };
    presenter.OnIsReady = [&] { ereignisse << QStringLiteral("ready"); };
    presenter.Init(konfigurationen, nullptr);
    // Compares the underlying records, not the handles, as both handles must refer to the same
    // configuration.
    EXPECT_EQ(presenter.Konfiguration().Object(), konfiguration.Object());
    // One report of false, although a configuration is shown; the test without a selection expects
    // the same list.
    EXPECT_EQ(tabs, QList<bool>{false});
    EXPECT_EQ(ereignisse, (QStringList{QStringLiteral("busy"), QStringLiteral("ready")}));
    // The fixture set this flag to true. Init thus writes to the configuration itself and does
    // more than switch the view.
    EXPECT_FALSE(konfiguration.GetShowModule());
    EXPECT_FALSE(presenter.Knoepfe().Module);
    EXPECT_TRUE(presenter.Knoepfe().Rails);
    EXPECT_TRUE(view.shown["Haken"]);
    EXPECT_FALSE(view.shown["Beschriftungen"]);
    EXPECT_FALSE(view.shown["BeschriftungenKreuzschienen"]);
    EXPECT_FALSE(view.shown["HakenMarkierung"]);
    // The drawing is rebuilt before the first switch is sent.
    EXPECT_EQ(view.log.first(), QStringLiteral("UpdateGrafik -1"));
    EXPECT_FALSE(presenter.Knoepfe().BereicheSichtbar);
}

TEST_F(KonstruktionsAnsichtPresenterTest, WithoutSelectionTheTabIsHiddenAndTheViewEmptied)
{
    konfiguration.SetSelected(false);
    presenter.Init(konfigurationen, nullptr);
    EXPECT_FALSE(presenter.Konfiguration());
    EXPECT_EQ(tabs, QList<bool>{false});
    // The whole log is compared: one rebuild and nothing else. Any switch sent without a
    // configuration would add a line.
    EXPECT_EQ(view.log, QStringList{QStringLiteral("UpdateGrafik -1")});
    EXPECT_TRUE(view.shown.empty());
}

TEST_F(KonstruktionsAnsichtPresenterTest, CrossRailButtonsShowFromTwoCrossRails)
{
    // The handle refers to the configuration's own list, so rails inserted through it later are
    // seen by the presenter at its next NotifyChange.
    const TSchienen kreuz = konfiguration.GetKreuzSchienen();
    kreuz.Insert({0, 0, 0}, {0, -3000, 0}, false);
    presenter.Init(konfigurationen, nullptr);
    // One cross rail is below the threshold; the second one, inserted next, reaches it.
    EXPECT_FALSE(presenter.Knoepfe().XRailsSichtbar);
    kreuz.Insert({1000, 0, 0}, {1000, -3000, 0}, false);
    presenter.NotifyChange();
    EXPECT_TRUE(presenter.Knoepfe().XRailsSichtbar);
}

TEST_F(KonstruktionsAnsichtPresenterTest, TheZoneButtonShowsWhenTheParametersHaveChildren)
{
    TUniversalObject* planung = liste.NewItem(&liste, 100000, QStringLiteral("Planungsparameter"));
    presenter.Init(konfigurationen, planung);
    EXPECT_FALSE(presenter.Knoepfe().BereicheSichtbar);
    // The object expression of a call is evaluated before its arguments (since C++17), so
    // PrepareChildList has run by the time ChildList is read.
    planung->PrepareChildList()->NewItem(planung->ChildList(), 1, QStringLiteral("Kind"));
    presenter.NotifyChange();
    EXPECT_TRUE(presenter.Knoepfe().BereicheSichtbar);
}

// Traces the pair (modules, zones): off/off after Init, on/off, off/on, on/off, and finally
// off/off. The last step shows that switching the modules off does not bring the zones back.
TEST_F(KonstruktionsAnsichtPresenterTest, ZonesAndModulesExcludeEachOther)
{
    presenter.Init(konfigurationen, nullptr);
    presenter.ShowModule();
    EXPECT_TRUE(presenter.Knoepfe().Module);
    presenter.ShowBereiche();
    EXPECT_TRUE(presenter.Knoepfe().Bereiche);
    EXPECT_FALSE(presenter.Knoepfe().Module);
    EXPECT_FALSE(view.shown["Module"]);
    EXPECT_TRUE(konfiguration.GetShowDachBereiche());
    presenter.ShowModule();
    EXPECT_TRUE(presenter.Knoepfe().Module);
    EXPECT_FALSE(presenter.Knoepfe().Bereiche);
    EXPECT_FALSE(view.shown["Dachbereiche"]);
    presenter.ShowModule();
    EXPECT_FALSE(presenter.Knoepfe().Module);
    EXPECT_FALSE(presenter.Knoepfe().Bereiche);
}

// The rails start on through the fixture and go off with one call. The clamps were not set there,
// so one call turns them on; the view knows them as Halter.
TEST_F(KonstruktionsAnsichtPresenterTest, SwitchesToggleTheConfigurationsOwnFlags)
{
    presenter.Init(konfigurationen, nullptr);
    presenter.ShowRails();
    EXPECT_FALSE(konfiguration.GetShowRails());
    EXPECT_FALSE(view.shown["Rails"]);
    presenter.ShowClamps();
    EXPECT_TRUE(konfiguration.GetShowClamps());
    EXPECT_TRUE(view.shown["Halter"]);
    presenter.ShowVerbinder();
    EXPECT_TRUE(view.shown["Verbinder"]);
}

TEST_F(KonstruktionsAnsichtPresenterTest, MarkersClearOthersButConnectorsStayWithOneKind)
{
    presenter.Init(konfigurationen, nullptr);
    presenter.MarkAllVerbinder();
    presenter.MarkAllBefestiger();
    EXPECT_TRUE(view.shown["VerbinderMarkierung"]);
    EXPECT_TRUE(view.shown["HakenMarkierung"]);
    EXPECT_FALSE(view.shown["Module"]);
    // Marking the clamps clears the hooks' markers but leaves the connectors' marker on, which is
    // why the next MarkAllVerbinder switches it off and a further one switches it on again.
    presenter.MarkAllHalter();
    EXPECT_FALSE(view.shown["HakenMarkierung"]);
    EXPECT_TRUE(view.shown["HalterMarkierung"]);
    presenter.MarkAllVerbinder();
    EXPECT_FALSE(view.shown["VerbinderMarkierung"]);
    presenter.MarkAllVerbinder();
    EXPECT_TRUE(view.shown["VerbinderMarkierung"]);
    EXPECT_FALSE(view.shown["HalterMarkierung"]);
    EXPECT_FALSE(presenter.HalterMarkierung());
}

TEST_F(KonstruktionsAnsichtPresenterTest, MarkerFlagsSurviveAnotherSelection)
{
    presenter.Init(konfigurationen, nullptr);
    presenter.MarkAllXStones();
    konfiguration.SetSelected(false);
    const TPlanungsParameterList zweite = konfigurationen.addItem();
    zweite.Init();
    zweite.SetSelected(true);
    // Forgets the values sent for the first configuration, so the marker found below must have
    // been sent again by NotifyChange.
    view.shown.clear();
    presenter.NotifyChange();
    EXPECT_TRUE(view.shown["XStoneMarkierung"]);
    EXPECT_TRUE(presenter.XStoneMarkierung());
}

TEST_F(KonstruktionsAnsichtPresenterTest, ZoomAndRotateReachTheView)
{
    presenter.Init(konfigurationen, nullptr);
    // Drops the lines written by Init, because the log is compared as a whole below.
    view.log.clear();
    presenter.ZoomHalter();
    presenter.RotateTick(true, true);
    presenter.RotateTick(false, false);
    // ZoomHalter hides the modules before it zooms, and sends that switch although the modules are
    // already off after Init.
    EXPECT_EQ(view.log, (QStringList{QStringLiteral("Module off"), QStringLiteral("Zoom HalterMarkierungen"),
                                     QStringLiteral("RotateXUp"), QStringLiteral("RotateXDown")}));
}

TEST(KonstruktionsAnsichtKoords, FooterShowsMetresFromTheLeftVerge)
{
    ModelRecords records;
    const THausParameterList haus = records.NewHaus();
    SetStartwerte(haus);
    // The left verge of this house lies 4500 mm left of x = 0, so x = 0 reads 4.50 and x = -1000
    // reads 3.50. A y of -2500 reads as a positive 2.50.
    EXPECT_EQ(TKonstruktionsAnsichtPresenter::KoordsText(haus, 0, 0), QStringLiteral("X: 4.50 / Y: 0.00"));
    EXPECT_EQ(TKonstruktionsAnsichtPresenter::KoordsText(haus, -1000, -2500),
              QStringLiteral("X: 3.50 / Y: 2.50"));
}

} // namespace

// The view states its configuration's verdict in the words of the results page, report and bill.
TEST_F(KonstruktionsAnsichtPresenterTest, TheVerdictFollowsTheConfiguration)
{
    TLangList texts;
    texts.addRes(100259, QStringLiteral("System nicht nachgewiesen"));
    texts.addRes(100260, QStringLiteral("System erfolgreich nachgewiesen"));
    konfiguration.SetValidState(vsValid);
    presenter.Init(konfigurationen, nullptr);
    EXPECT_EQ(presenter.Urteil(&texts), QStringLiteral("System erfolgreich nachgewiesen"));
    EXPECT_FALSE(presenter.NichtNachgewiesen());
    // The state changes behind the presenter's back, so NotifyChange has to follow before the
    // verdict is read.
    konfiguration.SetValidState(vsInvalid);
    presenter.NotifyChange();
    EXPECT_EQ(presenter.Urteil(&texts), QStringLiteral("System nicht nachgewiesen"));
    EXPECT_TRUE(presenter.NichtNachgewiesen());
    // The record still says vsInvalid, but with nothing shown the text is empty and the warning
    // flag is off.
    konfiguration.SetSelected(false);
    presenter.NotifyChange();
    EXPECT_TRUE(presenter.Urteil(&texts).isEmpty());
    EXPECT_FALSE(presenter.NichtNachgewiesen());
}

// In place of a drawing the page says why there is none: nothing calculated yet, or nothing chosen
// on the results page; nothing while a configuration is shown. In the language shown.
TEST_F(KonstruktionsAnsichtPresenterTest, TheHintSaysWhyNoConfigurationIsShown)
{
    konfiguration.SetSelected(false);
    presenter.Init(konfigurationen, nullptr);
    // Without a language list the hint falls back to the German wording. Only its beginning and
    // the quoted page name are checked.
    EXPECT_TRUE(presenter.Hinweis(nullptr).startsWith(QStringLiteral("Keine Konfiguration gewählt: ")))
        << presenter.Hinweis(nullptr).toStdString();
    EXPECT_TRUE(presenter.Hinweis(nullptr).contains(QStringLiteral("„Ergebnis“")));

    konfiguration.SetSelected(true);
    presenter.NotifyChange();
    EXPECT_TRUE(presenter.Hinweis(nullptr).isEmpty());

    // An empty list must read differently from a list in which nothing is selected. From here on
    // the test works with a new record instead of the fixture's handle.
    liste.Clear();
    presenter.NotifyChange();
    EXPECT_TRUE(presenter.Hinweis(nullptr).startsWith(QStringLiteral("Noch nicht berechnet: ")))
        << presenter.Hinweis(nullptr).toStdString();

    TLangList english;
    english.addRes(100641, QStringLiteral("Not calculated yet"));
    english.addRes(100642, QStringLiteral("No configuration chosen"));
    // No NotifyChange lies between this and the German hint above, so the language is applied when
    // the hint is asked for.
    EXPECT_EQ(presenter.Hinweis(&english), QStringLiteral("Not calculated yet"));
    // Init leaves the new record unselected, which moves the hint from "not calculated" to "not
    // chosen".
    const TPlanungsParameterList neu = konfigurationen.addItem();
    neu.Init();
    presenter.NotifyChange();
    EXPECT_EQ(presenter.Hinweis(&english), QStringLiteral("No configuration chosen"));
}
