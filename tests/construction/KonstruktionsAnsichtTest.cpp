/*
 * Checks the scene TKonstruktionsAnsicht draws for a selected configuration, by reading the CAD
 * tree back. A test sets up the house and the configuration, builds a view, looks up a named group
 * below the document's Floors, and then examines its constructions and their entities: counts,
 * sort orders, colours, radii and dimension texts. Other tests use the view's queries for footer,
 * hints, picks and margins. Scene lengths are a hundredth of model millimetres, hence the factors
 * of 100 and 0.01. Expected lengths along a roof face are worked out again from the roof geometry,
 * so drawing and calculation must agree.
 */
#include "KonstruktionsAnsicht.h"
#include "CADBlocks.h"
#include "CADCircle.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADFang.h"
#include "CADInsert.h"
#include "CADLWPolyline.h"
#include "CADLimits.h"
#include "CADMText.h"
#include "CADMatrices.h"
#include "CADUtilities.h"
#include "DBRails.h"
#include "DachbereichClip.h"
#include "FruehereFeldEcken.h"
#include "ModelTestSupport.h"
#include "Modulflaeche.h"
#include "NumberLists.h"
#include "PVFeld.h"
#include "ProjectData.h"
#include "TestFiles.h"
#include "UniCADObject.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Shared setting of the tests: a mono-pitch roof of 30° and one selected configuration outside
// simple calculation, with upright modules of 1000 x 1640 mm. Rails, strings, zones and obstacles
// are added by the tests that need them.
class KonstruktionsAnsichtTest : public ::testing::Test
{
protected:
    KonstruktionsAnsichtTest()
    {
        // The start values come first because the setters below override some of them.
        SetStartwerte(haus);
        haus.SetDachtyp(dtPultdach);
        haus.SetDachneigung(30);
        konfiguration = konfigurationen.addItem();
        konfiguration.Init();
        konfiguration.SetIsSimpleCalculation(false);
        konfiguration.SetSelected(true);
        konfiguration.SetModulausrichtung(marVertikal);
        // The two sizes return in the expected margins: 1000 mm is added across the roof, 1640 mm
        // down the slope.
        const TModultyp modul = records.NewModul(1000, 1640);
        modul.SetHoeheMM(40);
        modul.SetHersteller(QStringLiteral("Sonnwerk"));
        modul.SetBezeichnung(QStringLiteral("SW 400"));
        konfiguration.SetModultyp(modul);
    }

    // Builds a new view on each call and draws it fully. The previous view is destroyed, so
    // references to it and pointers into its tree are invalid afterwards and must be fetched
    // again.
    TKonstruktionsAnsicht& Ansicht()
    {
        ansicht = std::make_unique<TKonstruktionsAnsicht>(haus, konfigurationen);
        ansicht->UpdateGrafik(-1);
        return *ansicht;
    }
    // Needs a view, so Ansicht() has to run first. The result is null when the scene has no such
    // group, which some tests check for.
    TUniversalCADObject* Group(const QString& Name) const
    {
        return ansicht->Document()->Floors->SearchObjectByName(Name, false, false);
    }
    // The constructions of a group without its standard construction and the chains' line parts.
    static std::vector<TUniversalCADObject*> Konstruktionen(const TUniversalCADObject* Group)
    {
        // A missing group and an empty one both give an empty vector. Tests that must tell them
        // apart ask Group() for null. The pointers belong to the scene.
        std::vector<TUniversalCADObject*> found;
        if (Group && Group->GetChildList())
            for (const auto& child : *Group->GetChildList())
                if (child->GetName() != CADLimits::DefaultConstructionName
                    && !child->GetName().endsWith(u'_'))
                    found.push_back(child.get());
        return found;
    }
    // Picks the entities of one type by dynamic_cast and keeps their drawing order, which the
    // index-based checks rely on. A null node or one without entities gives an empty vector.
    template <class Entity> static std::vector<Entity*> EntitiesOf(const TUniversalCADObject* Node)
    {
        std::vector<Entity*> found;
        if (Node && Node->GetEntities())
            for (const auto& entity : *Node->GetEntities())
                if (auto* e = dynamic_cast<Entity*>(entity.get()))
                    found.push_back(e);
        return found;
    }
    // A zone result with a rectangular outline.
    TKonfBereich Zone(const QString& Bezeichnung, double x0, double y0, double x1, double y1)
    {
        // The configuration starts without zones, so the first call creates the list they live in.
        // Later calls add to the same list.
        TKonfDachlasten zonen = konfiguration.GetBereiche();
        if (!zonen) {
            zonenQuelle = std::make_unique<TUniversalList>();
            konfiguration.SetBereiche(TUDachLasten(zonenQuelle.get()));
            // The handle is read again because the one fetched before SetBereiche was empty.
            zonen = konfiguration.GetBereiche();
        }
        const TKonfBereich zone(zonen.addBereich().Object());
        zone.SetBezeichnung(Bezeichnung);
        // The child list must exist before the outline's points are added below the zone.
        zone.Object()->PrepareChildList();
        const LastenList::TPunktList punkte = zone.getPunktListe();
        // The corners run around the rectangle, starting at (x0, y0) and first along x. Their
        // height is 0 whatever the roof's height at that place.
        for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
            punkte.addPunkt(x, y, 0);
        return zone;
    }
    // The rail carrying fasteners at those x.
    static TSchiene Schiene(const TSchienen& Liste, std::initializer_list<double> Befestiger)
    {
        // All rails made here share one line, 6000 mm long at y = -1000. They differ in their
        // fasteners and in what the caller sets on the returned handle.
        const TSchiene schiene = Liste.Insert({0, -1000, 0}, {6000, -1000, 0}, false);
        for (const double x : Befestiger)
            schiene.GetBefestigerKoords().Insert({x, -1000, 0});
        return schiene;
    }

    // records stands before haus, which is created from it, and konfigurationsListe before
    // konfigurationen. ansicht comes last, so it is destroyed first, while the data it was built
    // with still exists.
    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TUniversalList konfigurationsListe;
    TKonfigurationen konfigurationen{&konfigurationsListe};
    TPlanungsParameterList konfiguration;
    std::unique_ptr<TUniversalList> zonenQuelle;
    std::unique_ptr<TKonstruktionsAnsicht> ansicht;
};

TEST_F(KonstruktionsAnsichtTest, ReferenceSizeCapsEachBuildingDimension)
{
    haus.SetGebaeudebreite(30000);
    haus.SetGebaeudelaenge(12000);
    haus.SetGebaeudehoehe(8000);
    TKonstruktionsAnsicht view(haus, konfigurationen);
    // Only the width of 30000 exceeds the limit and counts as 25000. The reference size is a
    // hundredth of the diagonal: sqrt(25000² + 12000² + 8000²) / 100 = 288.6.
    EXPECT_EQ(view.GetDefaultDrawingLimit(), 25000);
    EXPECT_NEAR(view.GetBasisGroesse(), 288.6, 0.05);
    haus.SetGebaeudebreite(40000);
    haus.SetGebaeudelaenge(10000);
    TKonstruktionsAnsicht breit(haus, konfigurationen);
    // The width is capped again: sqrt(25000² + 10000² + 8000²) / 100 = 280.9, times 1.25 is 351.1.
    // The chain texts use this factor, and their test expects the same number.
    EXPECT_NEAR(1.25 * breit.GetBasisGroesse(), 351.1, 0.05);
    // With the limit above every dimension nothing is capped, and the full 40000 enters the
    // diagonal.
    breit.SetDefaultDrawingLimit(50000);
    EXPECT_NEAR(breit.GetBasisGroesse(), std::sqrt(40000.0 * 40000 + 1e8 + 64e6) / 100, 1e-9);
}

TEST_F(KonstruktionsAnsichtTest, WithoutASelectedConfigurationTheDrawingStaysAsItWas)
{
    Ansicht();
    // Kept to compare addresses: the same pointer afterwards means that the group was not built
    // anew.
    const TUniversalCADObject* gebaeude = Group(QStringLiteral("Gebaeude"));
    ASSERT_NE(gebaeude, nullptr);
    const int rails = int(Konstruktionen(Group(QStringLiteral("Rails"))).size());
    konfiguration.SetSelected(false);
    // Both the full rebuild (-1) and the partial one (0) must leave the scene alone, while
    // Konfiguration() becomes empty.
    for (const int changed : {-1, 0}) {
        ansicht->UpdateGrafik(changed);
        EXPECT_FALSE(ansicht->Konfiguration());
        EXPECT_EQ(Group(QStringLiteral("Gebaeude")), gebaeude);
        EXPECT_EQ(int(Konstruktionen(Group(QStringLiteral("Rails"))).size()), rails);
    }
}

TEST_F(KonstruktionsAnsichtTest, TheFirstSelectedConfigurationIsShown)
{
    const TPlanungsParameterList zweite = konfigurationen.addItem();
    zweite.Init();
    zweite.SetSelected(true);
    konfiguration.SetSelected(false);
    // The second configuration is shown as long as it is the only one selected. Once the first is
    // selected again, the next UpdateGrafik returns to it, as list order decides and not the order
    // of selection.
    EXPECT_EQ(Ansicht().Konfiguration().Object(), zweite.Object());
    konfiguration.SetSelected(true);
    ansicht->UpdateGrafik(-1);
    EXPECT_EQ(ansicht->Konfiguration().Object(), konfiguration.Object());
}

TEST_F(KonstruktionsAnsichtTest, ThePickedRailShowsItsDecompositionInTheFooter)
{
    // Quotes are dropped and commas become slashes. A single length merely loses its blanks, and
    // an empty text stays empty.
    EXPECT_EQ(TKonstruktionsAnsicht::FooterAusZerlegung(QStringLiteral("\"3000\",\"3000\",\"1200\"")),
              QStringLiteral("3000/3000/1200"));
    EXPECT_EQ(TKonstruktionsAnsicht::FooterAusZerlegung(QStringLiteral(" 6000 ")), QStringLiteral("6000"));
    EXPECT_EQ(TKonstruktionsAnsicht::FooterAusZerlegung(QString()), QString());

    const TSchienen schienen = konfiguration.GetSchienen();
    // The first rail has no decomposition, so the footer below can only come from the second, the
    // one picked.
    Schiene(schienen, {});
    Schiene(schienen, {}).SetZerlegung(QStringLiteral("\"3000\",\"3000\",\"1200\""));
    TKonstruktionsAnsicht& view = Ansicht();
    int meldungen = 0;
    view.OnUpdateFooter = [&meldungen] { ++meldungen; };
    const auto rails = Konstruktionen(Group(QStringLiteral("Rails")));
    ASSERT_EQ(rails.size(), 2U);
    view.Picked(rails[1]->GetID());
    EXPECT_EQ(view.CurrentFooter(), QStringLiteral("3000/3000/1200"));
    // An ID of -1 means that nothing is picked. It empties the footer and is reported like a pick,
    // which makes two reports in all.
    view.Picked(-1);
    EXPECT_EQ(view.CurrentFooter(), QString());
    EXPECT_EQ(meldungen, 2);
}

TEST_F(KonstruktionsAnsichtTest, APickPrefersAChainAndKeepsOnlyTheChosenConstruction)
{
    // One zone, one module, one rail and the four module chains give the scene a candidate of
    // every kind the cases below need.
    Zone(QStringLiteral("V3"), 0, 0, 1000, -1000);
    konfiguration.GetModulstraenge().Add().Insert({0, -2500, 0});
    Schiene(konfiguration.GetSchienen(), {}).SetZerlegung(QStringLiteral("\"3000\",\"1200\""));
    TKonstruktionsAnsicht& view = Ansicht();
    std::vector<int> editoren;
    view.OnShowValEdit = [&editoren](int Index) { editoren.push_back(Index); };
    const auto panels = Konstruktionen(Group(QStringLiteral("Panels")));
    const auto ketten = Konstruktionen(Group(QStringLiteral("ModulMassketten")));
    const auto rails = Konstruktionen(Group(QStringLiteral("Rails")));
    const auto zonen = Konstruktionen(Group(QStringLiteral("Dachbereiche")));
    ASSERT_EQ(panels.size(), 1U);
    ASSERT_EQ(ketten.size(), 4U);
    ASSERT_EQ(rails.size(), 1U);
    ASSERT_FALSE(zonen.empty());
    // The third chain is the one for the top margin; its sort order doubles as the number of the
    // margin editor.
    const TUniversalCADObject* oben = ketten[2];
    ASSERT_EQ(oben->SortOrder, TKonstruktionsAnsicht::riOben);
    // A chain's lines sit in a sibling construction of the same name plus an underscore.
    // Konstruktionen() leaves these out, so the ID is looked up through the parent list.
    const std::int32_t obenLinien =
        oben->GetParentList()->GetItem(oben->GetParentList()->IndexOfName(oben->GetName() + u'_'))->GetID();
    // An ID that no construction has, to show that such entries are passed over.
    const std::int32_t unbekannt = -987654;

    const auto liste = [](std::initializer_list<std::int32_t> IDs) {
        auto l = std::make_unique<TIntegerList>();
        for (const std::int32_t id : IDs)
            l->NewItem(id);
        return l;
    };
    // Picked IDs and the construction expected from them: none for an empty or unknown list, the
    // chain even when the module is listed first, the rail listed before a module, and the module
    // behind an unknown ID.
    const struct
    {
        std::initializer_list<std::int32_t> Gefunden;
        const TUniversalCADObject* Gewaehlt;
    } faelle[] = {
        {{}, nullptr},
        {{unbekannt}, nullptr},
        {{panels[0]->GetID(), oben->GetID()}, oben},
        {{rails[0]->GetID(), panels[0]->GetID()}, rails[0]},
        {{unbekannt, panels[0]->GetID()}, panels[0]},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(view.WaehleKonstruktion(*liste(fall.Gefunden)), fall.Gewaehlt);

    // This is the document's own selection list. The handler reads the picked IDs from it and
    // writes its choice back, so the tests fill it first and read it again afterwards.
    TIntegerList& picked = *view.Document()->Fang->SelectedConstr;
    const auto pick = [&](std::initializer_list<std::int32_t> IDs) {
        picked.Assign(liste(IDs).get());
        view.DoKonstruktionConstructionsSelected();
    };
    const auto gewaehlt = [&picked] {
        std::vector<std::int32_t> ids;
        for (int i = 0; i < picked.Count(); ++i)
            ids.push_back(picked[i]);
        return ids;
    };
    // The chain over a module wins, is shown with its lines and asks for its margin.
    pick({panels[0]->GetID(), oben->GetID()});
    // The module is gone from the selection, and the line part was added although it was not
    // picked, so that the chain is highlighted as a whole.
    EXPECT_EQ(gewaehlt(), (std::vector<std::int32_t>{oben->GetID(), obenLinien}));
    // First -1 to hide an editor that may be open, then the number of the top margin to open its
    // own.
    EXPECT_EQ(editoren, (std::vector<int>{-1, TKonstruktionsAnsicht::riOben}));
    // A rail over a zone: the rail alone, its pieces in the footer.
    pick({rails[0]->GetID(), zonen[0]->GetID()});
    EXPECT_EQ(gewaehlt(), std::vector<std::int32_t>{rails[0]->GetID()});
    EXPECT_EQ(view.CurrentFooter(), QStringLiteral("3000/1200"));
    // A zone is drawn bold; the footer stays.
    pick({zonen[0]->GetID()});
    EXPECT_EQ(view.Document()->Fang->GetFangStyle(), fsFangBold);
    // The pieces are still those of the rail from the pick before, as a zone has no footer text of
    // its own.
    EXPECT_EQ(view.CurrentFooter(), QStringLiteral("3000/1200"));
    // Nothing picked empties the footer; while panning a pick only hides the editor.
    pick({});
    EXPECT_EQ(view.CurrentFooter(), QString());
    view.PanModeOn = true;
    // Drops the calls from the earlier picks, so the list below holds what the pick while panning
    // caused.
    editoren.clear();
    pick({rails[0]->GetID(), zonen[0]->GetID()});
    EXPECT_EQ(editoren, std::vector<int>{-1});
    // Both IDs remain in the list: no choice is made while panning. The footer stays empty too,
    // although a rail is among them.
    EXPECT_EQ(picked.Count(), 2);
    EXPECT_EQ(view.CurrentFooter(), QString());
}

TEST_F(KonstruktionsAnsichtTest, HintsNameZonesModulesAndOtherConstructions)
{
    // Zone labels and their hints. An unknown label gives an empty hint, and so does "v3", because
    // upper and lower case are told apart.
    const struct
    {
        const char* Zone;
        const char* Hinweis;
    } faelle[] = {{"V1", "Feldbereich"},
                  {"V2", "Randbereich (Traufe)"},
                  {"V3", "Eckbereich"},
                  {"V4", "Randbereich (Ort)"},
                  {"V7", ""},
                  {"v3", ""}};
    for (const auto& fall : faelle)
        EXPECT_EQ(TKonstruktionsAnsicht::ZonenHinweis(QLatin1String(fall.Zone)), QLatin1String(fall.Hinweis));

    Zone(QStringLiteral("V3"), 0, 0, 1000, -1000);
    // A zone with an unknown label is still drawn as a construction; it just has no hint.
    Zone(QStringLiteral("V7"), 1000, 0, 2000, -1000);
    konfiguration.GetModulstraenge().Add().Insert({0, -500, 0});
    TKonstruktionsAnsicht& view = Ansicht();
    const auto zonen = Konstruktionen(Group(QStringLiteral("Dachbereiche")));
    ASSERT_EQ(zonen.size(), 2U);
    EXPECT_EQ(view.HintFuer(zonen[0]->GetID()), QStringLiteral("Eckbereich"));
    EXPECT_EQ(view.HintFuer(zonen[1]->GetID()), QString());
    const auto panels = Konstruktionen(Group(QStringLiteral("Panels")));
    ASSERT_EQ(panels.size(), 1U);
    // A module's hint joins manufacturer and type with a comma, both set in the fixture.
    EXPECT_EQ(view.HintFuer(panels[0]->GetID()), QStringLiteral("Sonnwerk, SW 400"));
    // The ID of a group, not of a construction, gives no hint.
    EXPECT_EQ(view.HintFuer(Group(QStringLiteral("Gebaeude"))->GetID()), QString());

    // A partial rebuild draws the zones anew, neither twice nor shifted.
    view.UpdateGrafik(0);
    // Fetched again because the partial rebuild replaces the zones; the pointers in zonen must not
    // be used after it.
    const auto neu = Konstruktionen(Group(QStringLiteral("Dachbereiche")));
    ASSERT_EQ(neu.size(), 2U);
    EXPECT_EQ(view.HintFuer(neu[0]->GetID()), QStringLiteral("Eckbereich"));
    EXPECT_EQ(Konstruktionen(Group(QStringLiteral("Panels"))).size(), 1U);
}

// The top and bottom margins read along the slope, as the chains of the view and the planning page do
// and as the editor's commit measures them: on the face, from the feet of the modules' edges 50 mm
// above it (on a mono-pitch roof the top margin runs to its top edge, from modules on its lower half
// too).
TEST_F(KonstruktionsAnsichtTest, MarginsAreShownInMetresAlongTheSlope)
{
    // Two modules side by side. A module's point is its upper left corner, so the field covers x
    // from 1000 to 3000 and starts at y = -2500.
    const TModulKoords strang = konfiguration.GetModulstraenge().Add();
    strang.Insert({1000, -2500, 0});
    strang.Insert({2000, -2500, 0});
    TKonstruktionsAnsicht& view = Ansicht();
    const std::array<TPoint3D, 10> R = haus.DachPunkte();
    const auto oben = view.ShowMainValEdit(TKonstruktionsAnsicht::riOben);
    EXPECT_TRUE(oben.Sichtbar);
    // How far the foot lies from the edge in plan. The edge is 50 mm off the face along its
    // normal, which leans down the slope, so the foot is 50 · sin 30° = 25 mm further up: y =
    // -2475 instead of -2500.
    const double fuss = 50 * std::sin(30 * kGrad);
    // Dividing the distance in plan by the cosine of the pitch turns it into the length along the
    // slope.
    EXPECT_NEAR(oben.Wert, (R[3].y - (-2500 + fuss)) / std::cos(30 * kGrad) / 1000, 1e-9);
    EXPECT_EQ(oben.Maximum, 25);
    const auto links = view.ShowMainValEdit(TKonstruktionsAnsicht::riLinks);
    // Across the roof nothing is inclined, so the side margins need neither cosine nor foot.
    EXPECT_NEAR(links.Wert, (1000 - R[3].x) / 1000, 1e-9);
    EXPECT_EQ(links.Maximum, 100);
    EXPECT_NEAR(view.ShowMainValEdit(TKonstruktionsAnsicht::riRechts).Wert, (R[2].x - 3000) / 1000, 1e-9);
    const auto unten = view.ShowMainValEdit(TKonstruktionsAnsicht::riUnten);
    // The lower edge lies 1640 · cos 30° = 1420 mm below the upper one in plan. With the foot's 25
    // mm that gives y = -3895, measured to the eaves corner R[0].
    EXPECT_NEAR(unten.Wert,
                std::abs(-2500 - 1640 * std::cos(30 * kGrad) + fuss - R[0].y) / std::cos(30 * kGrad) / 1000,
                1e-9);
    EXPECT_EQ(unten.Maximum, 1);
    // A number that belongs to none of the four margins shows no editor.
    EXPECT_FALSE(view.ShowMainValEdit(14).Sichtbar);
    konfiguration.SetModulausrichtung(marDoppeltQuer);
    // For this module orientation the bottom margin reads 0, whatever the modules' position.
    EXPECT_EQ(view.ShowMainValEdit(TKonstruktionsAnsicht::riUnten).Wert, 0);
}

// On a hip face planned on the gable side the margins run to that face: to its eaves corners, and
// along its own 45° slope to its apex (3 m · tan 30° / tan 45° = 1.732 m in from the gable end) and
// to its eaves (500 mm · tan 30° / tan 45° beyond the wall).
TEST_F(KonstruktionsAnsichtTest, MarginsOnAHipFaceAreThoseOfTheHipFace)
{
    haus.SetDachtyp(dtWalmdach_Giebelseite);
    haus.SetGiebelneigung(45);
    const TModulKoords strang = konfiguration.GetModulstraenge().Add();
    strang.Insert({1000, -2500, 0});
    strang.Insert({2000, -2500, 0});
    TKonstruktionsAnsicht& view = Ansicht();
    const double c = std::cos(45 * kGrad);
    const double tan30 = std::tan(30 * kGrad);
    // The hip face's eaves corners lie at x = -3500 and 3500. The modules cover 1000 to 3000,
    // which leaves 4.50 m on the left and 0.50 m on the right.
    EXPECT_NEAR(view.ShowMainValEdit(TKonstruktionsAnsicht::riLinks).Wert, (1000 + 3500) / 1000.0, 1e-9);
    EXPECT_NEAR(view.ShowMainValEdit(TKonstruktionsAnsicht::riRechts).Wert, (3500 - 3000) / 1000.0, 1e-9);
    // The hip's own pitch of 45° counts here, not the main 30°: the foot lies 35.4 mm further up
    // in plan.
    const double fuss = 50 * std::sin(45 * kGrad);
    // The apex is at y = -4000 + 1732 = -2268 and the foot at -2464.6. The 196.7 mm between them,
    // divided by cos 45°, make 0.278 m.
    EXPECT_NEAR(view.ShowMainValEdit(TKonstruktionsAnsicht::riOben).Wert,
                ((-4000 + 3000 * tan30) - (-2500 + fuss)) / c / 1000, 1e-9);
    // The same way down: the lower edge's foot is at y = -3624.3 and the eaves at -4288.7, so
    // 664.4 mm in plan become 0.940 m.
    EXPECT_NEAR(view.ShowMainValEdit(TKonstruktionsAnsicht::riUnten).Wert,
                (-2500 - 1640 * c + fuss + 4000 + 500 * tan30) / c / 1000, 1e-9);
}

// Two rows of six modules on the 45° hip face of a 30° roof 12 m wide: the editor opens with the
// margins to that face, 3.47 m to its eaves corners on either side, along its 45° slope (from the
// feet of the modules' edges on it) 1.32 m to its apex and 0.71 m to its eaves, not with those to
// the main face's corners at the main pitch.
TEST_F(KonstruktionsAnsichtTest, TheMarginEditorOpensWithTheHipFacesMargins)
{
    haus.SetDachtyp(dtWalmdach_Giebelseite);
    haus.SetGebaeudebreite(12000);
    haus.SetDachneigung(30);
    haus.SetGiebelneigung(45);
    // Only the first and last module of each row are laid, as the margins depend on the outermost
    // edges. These are at x = -3030 and 2030 + 1000 = 3030, each 3470 mm from an eaves corner at
    // 6500.
    for (const double reihe : {-1505.0, -2665.0}) {
        const TModulKoords strang = konfiguration.GetModulstraenge().Add();
        strang.Insert({-3030, reihe, 0});
        strang.Insert({2030, reihe, 0});
    }
    // Top margin: the apex is at y = -4000 + 6000 · tan 30° = -535.9 and the upper foot at
    // -1469.6, so 933.7 mm / cos 45° = 1.32 m. Bottom margin: 499.4 mm / cos 45° = 0.71 m.
    TKonstruktionsAnsicht& view = Ansicht();
    // clang-format off
    const struct { int Rand; const char* Text; } faelle[] = {
        {TKonstruktionsAnsicht::riLinks, "3.47"}, {TKonstruktionsAnsicht::riRechts, "3.47"},
        {TKonstruktionsAnsicht::riOben, "1.32"}, {TKonstruktionsAnsicht::riUnten, "0.71"}};
    // clang-format on
    for (const auto& fall : faelle)
        EXPECT_EQ(QString::number(view.ShowMainValEdit(fall.Rand).Wert, 'f', 2), QLatin1String(fall.Text))
            << fall.Rand;
}

// A field laid through the margins on 30° hip faces of 45°, 60° and 70° 12 m wide and on the rear
// half of a 30° trough lies on that face: its modules and rails 50 mm off it, as on every face. The
// last rail chain, from the highest rail to the face's top, is the rail's distance along the face,
// and the margin editor beside it measures the same way: from the feet of the modules' edges on the
// face to its edges, so that the top margin and the highest rail's offset below the modules' upper
// edge add up to the chain.
TEST_F(KonstruktionsAnsichtTest, ChainsAndMarginsMeasureAlongTheFaceTheFieldIsLaidOn)
{
    // clang-format off
    const struct { TDachtyp Typ; double Walm; const char* Name; } faelle[] = {
        {dtWalmdach_Giebelseite, 45, "hip face 45"}, {dtWalmdach_Giebelseite, 60, "hip face 60"},
        {dtWalmdach_Giebelseite, 70, "hip face 70"}, {dtTrogdach, 45, "trough"}};
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        haus.SetDachtyp(fall.Typ);
        haus.SetGebaeudebreite(12000);
        haus.SetDachneigung(30);
        haus.SetGiebelneigung(fall.Walm);
        konfiguration.SetIsSimpleCalculation(false);
        // Works out the field's corners from the margins in metres and leaves them in the
        // configuration's PVFeldSize, which is copied into the field below.
        ASSERT_TRUE(PVFeld::CalcPVFeldSize(haus, konfiguration, 0.8, 0.3, 0.5, 0.5));
        const TModulFelder felder = konfiguration.GetModulFelder();
        // Later passes reuse the first field instead of adding another one, so a single field is
        // laid out for each roof.
        const TKoord feld = (felder.Count() > 0 ? felder.getItem(0) : felder.Add()).GetPVFeldSize();
        feld.SetP1(konfiguration.GetPVFeldSize().GetP1());
        feld.SetP2(konfiguration.GetPVFeldSize().GetP2());
        // Lays modules and rails from the field's corners, so the corners must be set before it
        // runs.
        konfiguration.CreateAllMaterials(haus);
        const TModulStraenge straenge = konfiguration.GetModulstraenge();
        ASSERT_GT(straenge.TotalModulCount(), 0);
        const std::vector<TPoint3D> umriss = Modulflaeche::Umriss(haus);
        const Modulflaeche::TGefaelle g = Modulflaeche::Gefaelle(haus);
        // Unit vectors of the face: hang points up the slope, normale away from it. With them,
        // slope lengths and distances from the face are plain dot products, at any pitch.
        const TPoint3D hang{0, g.Cos, g.Sin};
        const TPoint3D normale{0, -g.Sin, g.Cos};
        // Signed distance from the face, measured from the first eaves corner; positive is above
        // the face.
        const auto abstand = [&](const TPoint3D& p) {
            return CADUtilities::DotProduct(p - umriss[0], normale);
        };
        const auto fuss = [&](const TPoint3D& p) { return p - normale * abstand(p); };
        // Up the face from the point's foot on it to the top line, and from the eaves to the foot.
        const auto bisOben = [&](const TPoint3D& p) {
            return CADUtilities::DotProduct(umriss.back() - fuss(p), hang);
        };
        const auto vonUnten = [&](const TPoint3D& p) {
            return CADUtilities::DotProduct(fuss(p) - umriss[0], hang);
        };
        // The start values lie far outside any roof, so the first module replaces both.
        TPoint3D oberste{0, -1e30, 0};
        TPoint3D unterste{0, 1e30, 0};
        for (int i = 0; i < straenge.Count(); ++i)
            for (int j = 0; j < straenge.getModulStrang(i).Count(); ++j) {
                const TPoint3D p = straenge.getModulStrang(i).getModulKoord(j).GetP1();
                EXPECT_NEAR(abstand(p), 50, 1e-6) << "module";
                if (p.y > oberste.y)
                    oberste = p;
                if (p.y < unterste.y)
                    unterste = p;
            }
        const double oben = bisOben(oberste);
        // unterste is the upper edge of the lowest module. The margin counts from its lower edge,
        // one module length of 1640 mm down the slope.
        const double unten = vonUnten(unterste - hang * 1640);
        const TSchienen schienen = konfiguration.GetSchienen();
        ASSERT_GT(schienen.Count(), 0);
        TPoint3D hoechste{0, -1e30, 0};
        // Both ends of each rail are looked at, as the highest point may be either end when rails
        // run up the slope.
        for (int i = 0; i < schienen.Count(); ++i)
            for (const TPoint3D& p : {schienen.getSchiene(i).GetSchienenKoords().GetP1(),
                                      schienen.getSchiene(i).GetSchienenKoords().GetP2()}) {
                EXPECT_NEAR(abstand(p), 50, 1e-6) << "rail";
                if (p.y > hoechste.y)
                    hoechste = p;
            }
        TKonstruktionsAnsicht& view = Ansicht();
        const TUniversalCADObject* kette =
            view.Document()->Floors->SearchObjectByName(QStringLiteral("RailMasskettenRechts"), false, false);
        ASSERT_NE(kette, nullptr);
        // Each pass overwrites the last, so the chain's last text remains: the link from the
        // highest rail to the top of the face.
        QString text;
        for (TMText_* t : EntitiesOf<TMText_>(kette))
            text = t->GetTextStr();
        // The text carries formatting in front of its value, so the part after the last semicolon
        // is the number.
        const double gedruckt = text.mid(text.lastIndexOf(u';') + 1).toDouble();
        EXPECT_EQ(text.mid(text.lastIndexOf(u';') + 1), QString::number(bisOben(hoechste) / 1000, 'f', 2));
        const double rand = view.ShowMainValEdit(TKonstruktionsAnsicht::riOben).Wert;
        EXPECT_NEAR(rand, oben / 1000, 1e-9);
        EXPECT_NEAR(view.ShowMainValEdit(TKonstruktionsAnsicht::riUnten).Wert, unten / 1000, 1e-9);
        // The margin and the rail's offset below the modules' upper edge, along the face, make the
        // chain (as printed, to the centimetre).
        const double versatz = (oberste.y - hoechste.y) / g.Cos;
        // The printed value is rounded to centimetres and may be off by 5 mm, which sets the
        // tolerance.
        EXPECT_NEAR(gedruckt, rand + versatz / 1000, 0.005 + 1e-9);
    }
}

// A file an earlier planner wrote of a field on a gable-side hip face 12 m wide (its corner off the
// face, its modules, rails and configuration laid from it) opens with the field on the face: the
// chain from the highest rail to the face's top is the rail's distance along the face, to the
// centimetre (before: 1.76 m where 2.13 m at 45/45).
TEST(KonstruktionsAnsichtFruehereDatei, ChainsOfAnOlderHipFaceFileMeasureAlongTheFace)
{
    QTemporaryDir dir(TestTempRoot() + QStringLiteral("/konstruktion-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    // Main pitch and hip pitch. Three of the four pairs differ, so a mix-up of the two angles
    // would change the expected length.
    for (const auto& [dach, walm] : {std::pair{30.0, 45.0}, {45.0, 45.0}, {20.0, 35.0}, {30.0, 60.0}}) {
        SCOPED_TRACE(testing::Message() << dach << "/" << walm);
        TProjectData projekt;
        ModelRecords records;
        const THausParameterList haus = projekt.getHausparameter();
        SetStartwerte(haus);
        haus.SetDachtyp(dtWalmdach_Giebelseite);
        haus.SetGebaeudebreite(12000);
        haus.SetGebaeudelaenge(16000);
        haus.SetGebaeudehoehe(9000);
        haus.SetDachneigung(dach);
        haus.SetGiebelneigung(walm);
        const TPlanungsParameterList planung = projekt.getPlanungsparameter();
        planung.Init();
        planung.SetIsSimpleCalculation(false);
        planung.SetModulausrichtung(marVertikal);
        planung.SetModultyp(records.NewModul(1000, 1640));
        planung.SetAbstandKreuzSchienen(-1);
        TPoint3D p1;
        TPoint3D p2;
        // Yields the corners as the earlier planner laid them, off the hip face. Modules and rails
        // are then created from these corners, as in such a file.
        FruehereFeldEcken(haus, 0.8, 0.3, p1, p2);
        const TKoord feld = planung.GetModulFelder().Add().GetPVFeldSize();
        feld.SetP1(p1);
        feld.SetP2(p2);
        planung.CreateAllMaterials(haus);
        const TPlanungsParameterList gewaehlt = projekt.getKonfigurationen().addItem();
        // The configuration receives a copy of the planning's contents, with the same displaced
        // field, and must be selected for the view to show it after loading.
        gewaehlt->Assign(*planung.Object(), true, true, 0);
        gewaehlt.SetSelected(true);
        const QString datei = dir.filePath(QStringLiteral("walm.tbs"));
        ASSERT_TRUE(projekt.SaveToFile(datei));

        TProjectData geladen;
        ASSERT_TRUE(geladen.LoadFromFile(datei));
        // Loading reports the index of the field it moved onto the face, here the only one.
        EXPECT_EQ(geladen.VerschobeneFelder(), std::vector<int>{0});
        const THausParameterList h = geladen.getHausparameter();
        const TPlanungsParameterList konfiguration = geladen.getKonfigurationen().getItem(0);
        TKonstruktionsAnsicht view(h, geladen.getKonfigurationen());
        view.UpdateGrafik(-1);
        // The highest rail, in plan where the earlier planner laid it; its foot on the face up to the
        // apex, along the face.
        const TSchienen schienen = konfiguration.GetSchienen();
        ASSERT_GT(schienen.Count(), 0);
        // The first point of each rail is compared, starting from a value below any roof.
        double hoechste = -1e30;
        for (int i = 0; i < schienen.Count(); ++i)
            hoechste = std::max(hoechste, schienen.getSchiene(i).GetSchienenKoords().GetP1().y);
        const Modulflaeche::TGefaelle g = Modulflaeche::Gefaelle(h);
        const double spitze = Modulflaeche::Umriss(h).back().y;
        // From the rail's foot, 50 · sin of the hip pitch further up in plan, to the apex, divided
        // by the cosine for the length on the slope. At 45° the foot's shift is 35.4 mm.
        const double entlang = (spitze - hoechste - 50 * g.Sin) / g.Cos;
        const TUniversalCADObject* kette =
            view.Document()->Floors->SearchObjectByName(QStringLiteral("RailMasskettenRechts"), false, false);
        ASSERT_NE(kette, nullptr);
        QString text;
        // The last text of the chain is again the link to the top of the face.
        if (kette->GetEntities())
            for (const auto& entity : *kette->GetEntities())
                if (auto* t = dynamic_cast<TMText_*>(entity.get()))
                    text = t->GetTextStr();
        EXPECT_NEAR(text.mid(text.lastIndexOf(u';') + 1).toDouble(), entlang / 1000, 0.01);
    }
}

TEST_F(KonstruktionsAnsichtTest, TogglesSwitchTheirGroups)
{
    TKonstruktionsAnsicht& view = Ansicht();
    // Hiding the modules hides their dimension chains too and clears ShellFang on the group.
    view.ShowModule(false);
    EXPECT_FALSE(Group(QStringLiteral("Panels"))->GetVisible());
    EXPECT_FALSE(Group(QStringLiteral("Panels"))->ShellFang);
    EXPECT_FALSE(Group(QStringLiteral("ModulMassketten"))->GetVisible());
    view.ShowHakenMarkierung(false);
    // The marker group is first switched off and then on, so both directions are seen whatever its
    // state after drawing.
    EXPECT_FALSE(Group(QStringLiteral("HakenMarkierungen"))->GetVisible());
    view.ShowHakenMarkierung(true);
    EXPECT_TRUE(Group(QStringLiteral("HakenMarkierungen"))->GetVisible());
    view.ShowBeschriftungenKreuzschienen(false);
    EXPECT_FALSE(Group(QStringLiteral("BeschriftungenKreuzschienen"))->GetVisible());
}

// The plane offset of a zone face from its outline, along the roof normal.
double Abstand(const TLWPolyline_& Face, const TPoint3D& n, const TPoint3D& AufDach)
{
    // A lightweight polyline stores flat vertices and one common elevation, group code 38. Both
    // are needed to turn a vertex from the entity's own coordinate system into world coordinates.
    TPoint3D p = Face.VertexList().Items(0).GetP();
    p.z = Face.GetFlag38();
    // The factor 100 brings the scene back to model millimetres before it is compared with the
    // roof.
    const TPoint3D w = CADUtilities::OcsToWcs(Face.GetExtrusion(), p) * 100.0;
    return CADUtilities::DotProduct(w - AufDach, n);
}

// A zone lies on the face the modules lie on, whatever height its corners were given (here 0), and
// is drawn off it along its normal by fastening kind and mode.
TEST_F(KonstruktionsAnsichtTest, ZoneFacesLieByFasteningKindAndMode)
{
    Zone(QStringLiteral("V1"), 0, 0, 1000, -1000);
    // The roof normal at 30°. The distance is taken along it, so a shift within the face would not
    // show.
    const TPoint3D n{0, -std::sin(30 * kGrad), std::cos(30 * kGrad)};
    const TPoint3D aufDach{0, 0, Modulflaeche::Hoehe(haus, 0)};
    const struct
    {
        TBefestigungsArt Art;
        bool Einfach;
        double Abstand;
    } faelle[] = {{baSicken, false, -20}, {baSparren, false, -100}, {baSicken, true, 250}};
    // Negative offsets lie below the face and positive ones above it. In simple calculation the
    // zone is 250 mm above the face, and the fastening kind of the first case no longer gives -20.
    for (const auto& fall : faelle) {
        haus.SetBefestigungsArt(fall.Art);
        konfiguration.SetIsSimpleCalculation(fall.Einfach);
        Ansicht();
        const auto zonen = Konstruktionen(Group(QStringLiteral("Dachbereiche")));
        // Simple calculation adds the zones' dimension chain as a second construction after the
        // zone.
        ASSERT_EQ(zonen.size(), fall.Einfach ? 2U : 1U);
        const auto faces = EntitiesOf<TLWPolyline_>(zonen[0]);
        ASSERT_FALSE(faces.empty());
        // The scene keeps its coordinates in single precision: at the face's height, to 1 µm.
        EXPECT_NEAR(Abstand(*faces[0], n, aufDach), fall.Abstand, 1e-3);
        EXPECT_EQ(faces[0]->GetColIndex(), 60);
    }
}

TEST_F(KonstruktionsAnsichtTest, ZoneColoursDependOnLabelAndRoofType)
{
    // The label V6 gets 50 on a gable roof and 42 on a mono-pitch roof, while V1 stays 60 on both.
    const struct
    {
        TDachtyp Typ;
        const char* Zone;
        int Farbe;
    } faelle[] = {{dtSatteldach, "V6", 50}, {dtPultdach, "V6", 42},   {dtSatteldach, "V1", 60},
                  {dtPultdach, "V1", 60},   {dtSatteldach, "V5", 40}, {dtPultdach, "V4", 30}};
    for (const auto& fall : faelle) {
        haus.SetDachtyp(fall.Typ);
        // The configuration has to let go of the old zones before their list is destroyed. With
        // its handle empty, Zone() then creates a new list and each case draws a single zone.
        konfiguration.SetBereiche(TUDachLasten());
        zonenQuelle.reset();
        Zone(QLatin1String(fall.Zone), 0, 0, 1000, -1000);
        Ansicht();
        const auto zonen = Konstruktionen(Group(QStringLiteral("Dachbereiche")));
        ASSERT_EQ(zonen.size(), 1U);
        EXPECT_EQ(EntitiesOf<TLWPolyline_>(zonen[0]).at(0)->GetColIndex(), fall.Farbe) << fall.Zone;
    }
}

TEST_F(KonstruktionsAnsichtTest, SimpleCalculationLabelsZonesAndMeasuresTheirBorders)
{
    konfiguration.SetIsSimpleCalculation(true);
    // One zone is wider than high (2000 x 1000), the other higher than wide (1000 x 4000), so both
    // shapes have to carry a label.
    Zone(QStringLiteral("V4"), 0, 0, 2000, -1000).SetHakenAuslastung(1.5);
    Zone(QStringLiteral("V1"), 2000, 0, 3000, -4000).SetHakenAuslastung(2.25);
    Ansicht();
    const auto zonen = Konstruktionen(Group(QStringLiteral("Dachbereiche")));
    ASSERT_EQ(zonen.size(), 3U);
    const auto breit = EntitiesOf<TMText_>(zonen[0]);
    ASSERT_EQ(breit.size(), 1U);
    // The value set on the zone appears with two decimals at the end of the label: 1.5 becomes
    // 1.50.
    EXPECT_TRUE(breit[0]->GetTextStr().endsWith(QStringLiteral("1.50Stk / m²")));
    const auto hoch = EntitiesOf<TMText_>(zonen[1]);
    ASSERT_EQ(hoch.size(), 1U);
    EXPECT_TRUE(hoch[0]->GetTextStr().endsWith(QStringLiteral("2.25Stk / m²")));
    // The dimension chain follows the two zones as one common construction.
    EXPECT_EQ(zonen[2]->GetName(), QStringLiteral("DachbereichMasskette"));
    EXPECT_EQ(zonen[2]->SortOrder, 70);
    // Both zones add their x borders to the ridge line: 0, 2000, 3000 give two chains.
    EXPECT_GE(EntitiesOf<TMText_>(zonen[2]).size(), 2U);
}

TEST_F(KonstruktionsAnsichtTest, NormalModeDrawsFacesOnly)
{
    Zone(QStringLiteral("V1"), 0, 0, 1000, -1000);
    Ansicht();
    const auto zonen = Konstruktionen(Group(QStringLiteral("Dachbereiche")));
    ASSERT_EQ(zonen.size(), 1U);
    EXPECT_TRUE(EntitiesOf<TMText_>(zonen[0]).empty());
}

TEST(DachbereichClipTest, HipEndClipReplacesAnOutsidePointOnTheAxisByTheApex)
{
    // The hip triangle has its base from x = -5000 to 5000 and its apex at (0, 3000).
    const TPoint3D R0{5000, 0, 0};
    const TPoint3D R3{0, 3000, 2000};
    const TPoint3D R4{-5000, 0, 0};
    // The top corner at x = 0 lies above the apex, its segments run parallel to no hip line but
    // meet neither within reach: the apex takes its place.
    const TPointList N{{-1000, 0, 0}, {1000, 0, 0}, {0, 5000, 0}};
    // The third point, at y = 5000, is 2000 above the apex and must not survive as the top of the
    // outline.
    const TPointList c = DachbereichClip::Dreieck(N, R0, R3, R4);
    ASSERT_FALSE(c.empty());
    EXPECT_NE(std::find_if(c.begin(), c.end(), [&](const TPoint3D& p) { return p == R3; }), c.end());
    // A segment parallel to the hip line adds no crossing and does not divide by zero.
    const TPointList parallel{{-5000, 0, 0}, {-4000, 600, 0}, {-3000, 5000, 0}};
    for (const TPoint3D& p : DachbereichClip::Dreieck(parallel, R0, R3, R4))
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(KonstruktionsAnsichtTest, SingleLayerGetsHooksWithRingsOnTheRails)
{
    // Three fasteners on a single rail: one construction holds the hooks, another the rings, with
    // one ring per fastener.
    Schiene(konfiguration.GetSchienen(), {500, 1500, 2500});
    Ansicht();
    const auto haken = Konstruktionen(Group(QStringLiteral("HakenList")));
    ASSERT_EQ(haken.size(), 1U);
    EXPECT_EQ(haken[0]->SortOrder, 16);
    const auto ringe = Konstruktionen(Group(QStringLiteral("HakenMarkierungen")));
    ASSERT_EQ(ringe.size(), 1U);
    const auto kreise = EntitiesOf<TCircle_>(ringe[0]);
    ASSERT_EQ(kreise.size(), 3U);
    // A radius of 100 mm in the model, against 75 mm for slip protections.
    EXPECT_DOUBLE_EQ(kreise[0]->GetRadius() * 100, 100);
    // Without cross rails these two groups are not even created, which is why the check is for
    // null and not for an empty group.
    EXPECT_EQ(Group(QStringLiteral("XStoneList")), nullptr);
    EXPECT_EQ(Group(QStringLiteral("MasskettenHaken")), nullptr);
}

TEST_F(KonstruktionsAnsichtTest, TwoLayersChainTheHooksOfEveryCrossRailOnlyWhenMarkedTwoLayer)
{
    Schiene(konfiguration.GetSchienen(), {500, 1500});
    TSchienen kreuz(konfiguration.GetKreuzSchienen());
    // The first cross rail has one fastener and so no distance to measure; the second has four,
    // 1000 mm apart.
    Schiene(kreuz, {1000});
    Schiene(kreuz, {1000, 2000, 3000, 4000});
    konfiguration.SetSchienenausrichtung(sarHorizontal);
    Ansicht();
    EXPECT_EQ(Konstruktionen(Group(QStringLiteral("XStoneList"))).size(), 1U);
    // Five rings are the 1 + 4 fasteners of the cross rails. The two on the main rail get none
    // here.
    EXPECT_EQ(EntitiesOf<TCircle_>(Konstruktionen(Group(QStringLiteral("HakenMarkierungen")))[0]).size(), 5U);
    EXPECT_EQ(Group(QStringLiteral("MasskettenHaken")), nullptr);

    // Cross rails alone do not bring the hook chains; this flag does.
    konfiguration.SetZweilagig(true);
    Ansicht();
    const auto ketten = Konstruktionen(Group(QStringLiteral("MasskettenHaken")));
    ASSERT_EQ(ketten.size(), 1U);
    EXPECT_EQ(ketten[0]->SortOrder, 61);
    const auto texte = EntitiesOf<TMText_>(ketten[0]);
    // Four hooks leave three gaps of 1.00 m, and the rail with a single hook adds no text.
    ASSERT_EQ(texte.size(), 3U);
    EXPECT_TRUE(texte[0]->GetTextStr().endsWith(QStringLiteral("1.00 m")));
    EXPECT_NEAR(texte[0]->GetTextHeight() * 100, 1.25 * ansicht->GetBasisGroesse(), 1e-6);
}

TEST_F(KonstruktionsAnsichtTest, FourAdaptersAreInsertsOfOneBlock)
{
    const TAdapterList adapter = konfiguration.GetAdapterList();
    // Four types at the same point, so the inserts differ by type alone. Their order here is the
    // order of the inserts below.
    for (const TAdapterTyp typ : {atQuerLang, atQuerKurzOben, atQuerKurzUnten, atHochkant}) {
        const TAdapter a = adapter.Add();
        a.SetP1({1000, -1000, 0});
        a.SetTyp(typ);
    }
    Ansicht();
    int bloecke = 0;
    const TCAD_BlockList& liste = *ansicht->Document()->Blockliste;
    // Counts the blocks by name: four adapters must share one definition instead of each bringing
    // its own.
    for (int i = 0; i < liste.Count(); ++i)
        if (liste.GetItem(i)->GetBlockName() == QStringLiteral("Queradapter")) {
            ++bloecke;
            const auto profil = dynamic_cast<TLWPolyline_*>(liste.GetItem(i)->EntityList().GetEntity(0));
            ASSERT_NE(profil, nullptr);
            EXPECT_EQ(profil->VertexList().Count(), 45);
            // The block's thickness stays in model millimetres; the factor 0.01 sits in the scale
            // of the inserts.
            EXPECT_DOUBLE_EQ(profil->GetThickness(), 300);
        }
    EXPECT_EQ(bloecke, 1);
    const auto konstruktionen = Konstruktionen(Group(QStringLiteral("AdapterList")));
    ASSERT_EQ(konstruktionen.size(), 1U);
    const auto inserts = EntitiesOf<TInsert_>(konstruktionen[0]);
    ASSERT_EQ(inserts.size(), 4U);
    // The two short types are half as long, 0.5 · 300 = 150 mm, and the first of them points the
    // other way through its negative scale.
    EXPECT_DOUBLE_EQ(inserts[1]->GetScale().z, -0.5 * 0.01);
    EXPECT_DOUBLE_EQ(inserts[2]->GetScale().z, 0.5 * 0.01);
}

TEST_F(KonstruktionsAnsichtTest, SlipProtectionsAndConnectorsGetSmallRings)
{
    konfiguration.GetRutschsicherungen().Insert({100, -100, 0});
    konfiguration.GetSchienenverbinder().Add().SetP1({200, -200, 0});
    // Two connectors end up as two rings within one construction.
    konfiguration.GetSchienenverbinder().Add().SetP1({300, -200, 0});
    Ansicht();
    const auto rutsch = Konstruktionen(Group(QStringLiteral("RutschsicherungMarkierungen")));
    ASSERT_EQ(rutsch.size(), 1U);
    EXPECT_EQ(rutsch[0]->SortOrder, 31);
    ASSERT_EQ(EntitiesOf<TCircle_>(rutsch[0]).size(), 1U);
    EXPECT_DOUBLE_EQ(EntitiesOf<TCircle_>(rutsch[0])[0]->GetRadius() * 100, 75);
    const auto verbinder = Konstruktionen(Group(QStringLiteral("SchienenverbinderMarkierungen")));
    ASSERT_EQ(verbinder.size(), 1U);
    EXPECT_EQ(EntitiesOf<TCircle_>(verbinder[0]).size(), 2U);
}

TEST_F(KonstruktionsAnsichtTest, TheModuleChainsRunOutsideSimpleCalculationOnly)
{
    konfiguration.GetModulstraenge().Add().Insert({0, 1000, 0});
    // The view is kept for the whole test, so the second UpdateGrafik must remove the chains drawn
    // by the first.
    ansicht = std::make_unique<TKonstruktionsAnsicht>(haus, konfigurationen);
    ansicht->UpdateGrafik(-1);
    EXPECT_EQ(Konstruktionen(Group(QStringLiteral("ModulMassketten"))).size(), 4U);
    konfiguration.SetIsSimpleCalculation(true);
    ansicht->UpdateGrafik(-1);
    EXPECT_TRUE(Konstruktionen(Group(QStringLiteral("ModulMassketten"))).empty());
    // In simple calculation the rails' group does not exist at all.
    EXPECT_EQ(Group(QStringLiteral("Rails")), nullptr);
}

// The module chains read along the slope, as the rail chains beside them and the planning page do:
// on the face, from the foot of the modules' upper edge 50 mm above it.
TEST_F(KonstruktionsAnsichtTest, ModuleChainsMeasureAlongTheSlopeAtAnyPitch)
{
    haus.SetGebaeudebreite(10000);
    haus.SetUeberhangFirst(0);
    // Half of the width of 10000, with no overhang at the ridge. The module's upper edge at y =
    // 2000 therefore leaves 3000 mm in plan.
    ASSERT_DOUBLE_EQ(haus.DachPunkte()[3].y, 5000);
    konfiguration.GetModulstraenge().Add().Insert({0, 2000, 0});
    for (const double neigung : {15.0, 45.0}) {
        haus.SetDachneigung(neigung);
        Ansicht();
        const TUniversalCADObject* gruppe = Group(QStringLiteral("ModulMassketten"));
        ASSERT_NE(gruppe, nullptr);
        EXPECT_TRUE(gruppe->ShellFang);
        const auto ketten = Konstruktionen(gruppe);
        ASSERT_EQ(ketten.size(), 4U);
        EXPECT_EQ(ketten[2]->GetName(), QStringLiteral("MassketteModulabstandOben"));
        EXPECT_EQ(ketten[2]->SortOrder, 27);
        const auto texte = EntitiesOf<TMText_>(ketten[2]);
        ASSERT_EQ(texte.size(), 1U);
        // Along the slope this is (3.0 - 0.05 · sin) / cos: 3.09 m at 15° and 4.19 m at 45°. In
        // plan both pitches would read the same 3.00.
        const QString laenge =
            QString::number((3.0 - 0.05 * std::sin(neigung * kGrad)) / std::cos(neigung * kGrad), 'f', 2);
        EXPECT_TRUE(texte[0]->GetTextStr().endsWith(laenge + QStringLiteral(" m")))
            << neigung << ": " << texte[0]->GetTextStr().toStdString();
    }
}

TEST_F(KonstruktionsAnsichtTest, ModuleChainTextsAreAQuarterLargerThanTheReferenceSize)
{
    // The dimensions of the second case in the reference size test: the width counts as 25000, the
    // size is 280.9, and a quarter more is 351.1.
    haus.SetGebaeudebreite(40000);
    haus.SetGebaeudelaenge(10000);
    haus.SetGebaeudehoehe(8000);
    konfiguration.GetModulstraenge().Add().Insert({0, 1000, 0});
    Ansicht();
    const auto ketten = Konstruktionen(Group(QStringLiteral("ModulMassketten")));
    ASSERT_EQ(ketten.size(), 4U);
    for (const TUniversalCADObject* kette : ketten) {
        const auto texte = EntitiesOf<TMText_>(kette);
        ASSERT_EQ(texte.size(), 1U);
        // The drawing holds model millimetres at a hundredth.
        EXPECT_NEAR(texte[0]->GetTextHeight() * 100, 351.1, 0.05) << kette->GetName().toStdString();
    }
}

TEST_F(KonstruktionsAnsichtTest, WithoutModuleStringsTheChainGroupStaysEmpty)
{
    Ansicht();
    const TUniversalCADObject* gruppe = Group(QStringLiteral("ModulMassketten"));
    // The group is there even without modules; only its constructions are missing.
    ASSERT_NE(gruppe, nullptr);
    EXPECT_TRUE(Konstruktionen(gruppe).empty());
}

TEST_F(KonstruktionsAnsichtTest, ObstaclesAreDrawnInEveryModeOneConstructionEach)
{
    // An obstacle is given by two opposite corners, its kind and its height. The hint names the
    // kind.
    const TToteBereiche hindernisse = konfiguration.GetToteBereiche();
    hindernisse.Insert({-1000, -1000, 0}, {0, -2000, 0}, tbGaube, 1500);
    hindernisse.Insert({1000, -1000, 0}, {1500, -1500, 0}, tbSchornstein, 2000);
    // Obstacles must not depend on the calculation mode, unlike the rails and the module chains.
    for (const bool einfach : {false, true}) {
        konfiguration.SetIsSimpleCalculation(einfach);
        TKonstruktionsAnsicht& view = Ansicht();
        const auto k = Konstruktionen(Group(QStringLiteral("ToteBereiche")));
        ASSERT_EQ(k.size(), 2U);
        EXPECT_EQ(k[0]->SortOrder, 18);
        EXPECT_FALSE(EntitiesOf<TLWPolyline_>(k[1]).empty());
        EXPECT_EQ(view.HintFuer(k[0]->GetID()), QStringLiteral("Hinderniss: Gaube"));
        EXPECT_EQ(view.HintFuer(k[1]->GetID()), QStringLiteral("Hinderniss: Schornstein"));
    }
}

} // namespace

namespace {

TEST_F(KonstruktionsAnsichtTest, RaftersAreNumberedFromOneToOneMoreThanTheirCount)
{
    haus.SetBefestigungsArt(baSparren);
    Ansicht();
    const int anzahl = haus.getSparrenAnzahl();
    ASSERT_GE(anzahl, 0);
    const auto k = Konstruktionen(Group(QStringLiteral("Befestigerbeschriftungen")));
    ASSERT_EQ(k.size(), 1U);
    EXPECT_EQ(k[0]->SortOrder, 29);
    const auto texte = EntitiesOf<TMText_>(k[0]);
    // n fields between rafters need n + 1 numbers, so the last text is one above the count.
    ASSERT_EQ(static_cast<int>(texte.size()), anzahl + 1);
    EXPECT_TRUE(texte.front()->GetTextStr().endsWith(QStringLiteral(";1")));
    EXPECT_TRUE(texte.back()->GetTextStr().endsWith(QStringLiteral(";") + QString::number(anzahl + 1)));

    // With this fastening kind the construction is still there, hence the index 0 below, but it
    // holds no numbers.
    haus.SetBefestigungsArt(baSicken);
    Ansicht();
    EXPECT_TRUE(
        EntitiesOf<TMText_>(Konstruktionen(Group(QStringLiteral("Befestigerbeschriftungen")))[0]).empty());
}

TEST_F(KonstruktionsAnsichtTest, RailLettersSplitThePositionsByAttachment)
{
    // The letter follows the entry's place in this list, A for the first and B for the second, and
    // all positions of one entry share it.
    const TBeschriftungsListe liste = konfiguration.GetBeschriftungen();
    const TBeschriftungsKoords a = liste.addItem().GetKoords();
    const TBeschriftungsKoords b = liste.addItem().GetKoords();
    // Positions with the value 8 go to the rails' labels and the one with 6 to the cross rails'.
    // The first entry has both, so its letter A shows up in both groups.
    for (const auto& [koords, anhang] : {std::pair{a, 8}, {a, 6}, {b, 8}}) {
        const TBeschriftungsKoord k = koords.addKoord();
        k.SetP1({1000, -1000, 0});
        k.SetFlag71(static_cast<std::uint8_t>(anhang));
    }
    Ansicht();
    const auto schienen = EntitiesOf<TMText_>(Konstruktionen(Group(QStringLiteral("Beschriftungen")))[0]);
    ASSERT_EQ(schienen.size(), 2U);
    EXPECT_TRUE(schienen[0]->GetTextStr().endsWith(QStringLiteral(";A")));
    EXPECT_TRUE(schienen[1]->GetTextStr().endsWith(QStringLiteral(";B")));
    const auto kreuz =
        EntitiesOf<TMText_>(Konstruktionen(Group(QStringLiteral("BeschriftungenKreuzschienen")))[0]);
    ASSERT_EQ(kreuz.size(), 1U);
    EXPECT_TRUE(kreuz[0]->GetTextStr().endsWith(QStringLiteral(";A")));
}

// The values of a chain construction's texts.
QStringList Werte(const std::vector<TMText_*>& Texte)
{
    // Takes what follows the last semicolon, the end of the formatting. A text without a semicolon
    // is returned whole.
    QStringList werte;
    for (const TMText_* t : Texte)
        werte << t->GetTextStr().mid(t->GetTextStr().lastIndexOf(u';') + 1);
    return werte;
}

TEST_F(KonstruktionsAnsichtTest, RailChainsMeasureTruncatedEndsAndSkipSheetMetalGaps)
{
    haus.SetDachtyp(dtFlachdach);
    const TSchienen schienen = konfiguration.GetSchienen();
    // Two rails in one line with a gap of 395 mm between them. The chain measures rail, gap and
    // rail, which print as 0.77, 0.40 and 0.60.
    schienen.Insert({1234.9, -1000, 0}, {2000, -1000, 0}, false);
    schienen.Insert({2395, -1000, 0}, {3000, -1000, 0}, false);
    Ansicht();
    const TUniversalCADObject* unten = Konstruktionen(Group(QStringLiteral("RailMassketten")))[0];
    EXPECT_EQ(unten->GetName(), QStringLiteral("RailMasskettenUnten"));
    EXPECT_EQ(Werte(EntitiesOf<TMText_>(unten)),
              (QStringList{QStringLiteral("0.77"), QStringLiteral("0.40"), QStringLiteral("0.60")}));
    // The chains of the cross rails are created as constructions even though there are no cross
    // rails.
    EXPECT_EQ(Konstruktionen(Group(QStringLiteral("XRailMassketten"))).size(), 2U);

    const TBaseRail blech(records.NewRecord(2001, QStringLiteral("SchienenTyp")));
    // With rail pieces of sheet metal the gaps between them are not dimensioned, so 0.40 drops out
    // and the two rail lengths remain.
    blech.SetBlechRailStueck(true);
    konfiguration.SetSchienenTyp(blech);
    Ansicht();
    // Has to be fetched anew, as the view that owned the earlier chain was destroyed by Ansicht().
    unten = Konstruktionen(Group(QStringLiteral("RailMassketten")))[0];
    EXPECT_EQ(Werte(EntitiesOf<TMText_>(unten)),
              (QStringList{QStringLiteral("0.77"), QStringLiteral("0.60")}));
}

} // namespace
