/*
 * Checks the side and front views of the house with their dimension chains: which are drawn for a
 * roof type, where they lie, what they say and how they are selected. Build replaces the fixture's
 * view and draws the scene with UpdateGrafik(-1); the helpers then find chains in the current
 * document. A chain's SortOrder is its fixed id, whereas GetID gives the id that the selection
 * list holds. Selection tests put ids into that list and call DoConstructionsSelected, which
 * rewrites it and reports to OnShowValEdit.
 */
#include "ViewsTestSupport.h"

#include "CADLine.h"
#include "CADMText.h"
#include "HausAnsicht.h"
#include "LangList.h"
#include "NumberLists.h"

#include <QLocale>

namespace {

class HausAnsichtTest : public ViewsTest
{
protected:
    // Sets the roof type before drawing, since the scene is built from haus. The returned
    // reference stays valid after the move because view then owns the same object, but the next
    // Build destroys it together with its document.
    template <class Ansicht> Ansicht& Build(TDachtyp Typ)
    {
        haus.SetDachtyp(Typ);
        auto ansicht = std::make_unique<Ansicht>(haus);
        Ansicht& result = *ansicht;
        view = std::move(ansicht);
        result.UpdateGrafik(-1);
        return result;
    }
    // The cast is unchecked, so it may be used only after Build has put a THausAnsicht into view.
    THausAnsicht& Ansicht() const { return static_cast<THausAnsicht&>(*view); }

    // The ids of the chains in the order drawn (their line constructions left out).
    std::vector<int> Ketten() const
    {
        std::vector<int> ids;
        const TUniversalCADObject* group = Group(QStringLiteral("Massketten"));
        for (const auto& child : *group->GetChildList())
            if (!child->GetName().endsWith(u'_'))
                ids.push_back(child->SortOrder);
        return ids;
    }
    TUniversalCADObject* Kette(int Id) const { return Doc().Floors->SearchObjectBySortOrder(Id, false); }
    // The lines are a sibling of the chain with the same name plus an underscore. The chain must
    // have been drawn, as its parent and name are read without a check.
    TUniversalCADObject* Linien(int Id) const
    {
        const TUniversalCADObject* chain = Kette(Id);
        return Children(chain->ParentNode(), chain->GetName() + u'_').at(0);
    }
    // Copies the selected ids in list order, so that tests can also check that a chain comes
    // before its lines.
    std::vector<std::int32_t> Auswahl() const
    {
        std::vector<std::int32_t> ids;
        const TIntegerList& selection = *Doc().Fang->SelectedConstr;
        for (int i = 0; i < selection.Count(); ++i)
            ids.push_back(selection[i]);
        return ids;
    }
};

TEST_F(HausAnsichtTest, ChainsOfTheSideViewByRoofType)
{
    // The lists are in drawing order. With the hips on the gable side the view shows the eaves
    // overhang 12 and the width 3 where the other types show 10 and the length 4.
    const std::vector<std::pair<TDachtyp, std::vector<int>>> cases = {
        {dtPultdach, {10, 60, 30, 4}},
        {dtTrogdach, {10, 30, 4}},
        {dtSatteldach, {10, 60, 30, 4}},
        {dtWalmdach_Laengsseite, {10, 60, 30, 4, 40}},
        {dtWalmdach_Giebelseite, {12, 30, 3}},
        {dtFlachdach, {}},
        {dtNone, {}},
    };
    for (const auto& [typ, ids] : cases) {
        Build<THausAnsichtSide>(typ);
        EXPECT_EQ(Ketten(), ids) << int(typ);
    }
}

TEST_F(HausAnsichtTest, ChainsOfTheFrontViewByRoofType)
{
    // The counterpart of the side view: here dtWalmdach_Giebelseite has the length 4 and the
    // others the width 3. Only the mono-pitch roof adds the ridge overhang 11.
    const std::vector<std::pair<TDachtyp, std::vector<int>>> cases = {
        {dtPultdach, {12, 11, 3, 39, 5}},     {dtTrogdach, {12, 3, 5}},
        {dtSatteldach, {12, 3, 5}},           {dtWalmdach_Laengsseite, {12, 3, 39, 5}},
        {dtWalmdach_Giebelseite, {10, 4, 5}}, {dtFlachdach, {}},
    };
    for (const auto& [typ, ids] : cases) {
        Build<THausAnsichtFront>(typ);
        EXPECT_EQ(Ketten(), ids) << int(typ);
    }
}

TEST_F(HausAnsichtTest, EveryChainHasItsLinesBesideItAndIsPickable)
{
    Build<THausAnsichtSide>(dtWalmdach_Laengsseite);
    const TUniversalCADObject* group = Group(QStringLiteral("Massketten"));
    EXPECT_TRUE(group->ShellFang);
    for (int id : Ketten()) {
        // Only the chain itself can be picked; its lines are left out of picking and are selected
        // through the chain.
        EXPECT_TRUE(Kette(id)->ShellFang);
        EXPECT_FALSE(Linien(id)->ShellFang);
        EXPECT_EQ(EntitiesOf<TMText_>(Kette(id)).size(), 1u);
    }
    EXPECT_EQ(Kette(40)->GetName(), QStringLiteral("MassketteGiebelneigung"));
    EXPECT_EQ(EntitiesOf<TLine_>(Linien(4)).size(), 7u);
}

TEST_F(HausAnsichtTest, GableHeightChainRunsFromTheGroundCornerToTheRidgeAtTheOuterY)
{
    Build<THausAnsichtFront>(dtSatteldach);
    const auto G = haus.GebaeudePunkte();
    const auto lines = EntitiesOf<TLine_>(Linien(5));
    ASSERT_EQ(lines.size(), 7u);
    // The chain stands 1000 mm outside the wall: with a width of 6000 that is (3000 + 1000) * 0.01
    // = 40 scene units. Both ends share this y, and only x and z come from the building points.
    const double y = (haus.GetGebaeudebreite() / 2 + 1000) * 0.01;
    ExpectPoint({G[9].x * 0.01, y, G[9].z * 0.01}, lines[0]->GetP1());
    ExpectPoint({G[3].x * 0.01, y, G[3].z * 0.01}, lines[0]->GetP2());
    // Text height of the front view: the diagonal of height and width over 20.
    const double H = haus.GetGebaeudehoehe(), B = haus.GetGebaeudebreite();
    // With a height of 5000 and a width of 6000 the diagonal is about 7810; divided by 20 and
    // scaled by 0.01 the text is about 3.905 units high.
    EXPECT_DOUBLE_EQ(EntitiesOf<TMText_>(Kette(5))[0]->GetTextHeight(), std::sqrt(H * H + B * B) / 20 * 0.01);
}

TEST_F(HausAnsichtTest, TroughRoofLengthAndWidthChainsLieInTheGroundPlane)
{
    Build<THausAnsichtSide>(dtTrogdach);
    // An extrusion along z means that the text lies flat on the ground, in the same plane as its
    // lines.
    ExpectPoint({0, 0, 1}, EntitiesOf<TMText_>(Kette(4))[0]->GetExtrusion());
    for (TLine_* line : EntitiesOf<TLine_>(Linien(4))) {
        EXPECT_DOUBLE_EQ(line->GetP1().z, 0.0);
        EXPECT_DOUBLE_EQ(line->GetP2().z, 0.0);
    }
    Build<THausAnsichtFront>(dtTrogdach);
    ExpectPoint({0, 0, 1}, EntitiesOf<TMText_>(Kette(3))[0]->GetExtrusion());
    for (TLine_* line : EntitiesOf<TLine_>(Linien(3)))
        EXPECT_DOUBLE_EQ(line->GetP1().z, 0.0);
}

TEST_F(HausAnsichtTest, ChainValuesAreShownInMetres)
{
    haus.SetUeberhangTraufe(300);
    Build<THausAnsichtFront>(dtSatteldach);
    EXPECT_TRUE(EntitiesOf<TMText_>(Kette(12))[0]->GetTextStr().endsWith(QStringLiteral("0.30 m")))
        << qPrintable(EntitiesOf<TMText_>(Kette(12))[0]->GetTextStr());
    Build<THausAnsichtFront>(dtPultdach);
    EXPECT_TRUE(EntitiesOf<TMText_>(Kette(39))[0]->GetTextStr().endsWith(QStringLiteral("30 °")));
}

TEST_F(HausAnsichtTest, SelectingAChainTakesItsLinesAndKeepsTheSelection)
{
    // The mono-pitch roof is used because its front view draws both chains that are selected here,
    // 39 and 5.
    Build<THausAnsichtFront>(dtPultdach);
    Ansicht().SelectMasskette(39);
    EXPECT_EQ(Auswahl(), (std::vector<std::int32_t>{Kette(39)->GetID(), Linien(39)->GetID()}));
    Ansicht().SelectMasskette(5);
    // The second chain is added to the first, so two chains with their lines make four ids. The
    // unknown id 7 then changes nothing, and -1 empties the selection.
    EXPECT_EQ(Auswahl().size(), 4u);
    Ansicht().SelectMasskette(7);
    EXPECT_EQ(Auswahl().size(), 4u);
    Ansicht().SelectMasskette(-1);
    EXPECT_TRUE(Auswahl().empty());
}

TEST_F(HausAnsichtTest, SelectingAChainTheRoofTypeDoesNotDrawSelectsNothing)
{
    Build<THausAnsichtFront>(dtSatteldach);
    // The front view of a gable roof has no chain 39, so the call has to cope with a chain that is
    // not there.
    Ansicht().SelectMasskette(39);
    EXPECT_TRUE(Auswahl().empty());
}

TEST_F(HausAnsichtTest, RebuildClearsTheSelectionAndOtherUpdatesKeepTheScene)
{
    Build<THausAnsichtSide>(dtSatteldach);
    Ansicht().SelectMasskette(10);
    ASSERT_FALSE(Auswahl().empty());
    TUniversalCADObject* chain = Kette(10);
    Ansicht().UpdateGrafik(4);
    // The same pointer shows that UpdateGrafik(4) has not rebuilt the chains. After the call with
    // -1 the pointer must no longer be used.
    EXPECT_EQ(Kette(10), chain);
    EXPECT_FALSE(Auswahl().empty());
    Ansicht().UpdateGrafik(-1);
    EXPECT_TRUE(Auswahl().empty());
}

TEST_F(HausAnsichtTest, RoofSlabsOnlyForRaftersAndPurlins)
{
    struct Case
    {
        TBefestigungsArt art;
        int slabs;
    };
    for (const Case& c : {Case{baSparren, 2}, Case{baPfetten, 2}, Case{baSicken, 0}, Case{baBeton, 0}}) {
        haus.SetBefestigungsArt(c.art);
        Build<THausAnsichtSide>(dtSatteldach);
        const TUniversalCADObject* dach = Group(QStringLiteral("Dach"));
        // The group Dach may be missing when no slabs are built; that counts as zero.
        EXPECT_EQ(dach ? ChildCount(dach) : 0, c.slabs) << int(c.art);
    }
}

TEST_F(HausAnsichtTest, ShowingAndHidingTheRoofAndItsStructure)
{
    Build<THausAnsichtSide>(dtSatteldach);
    Ansicht().ShowDachkonstruktion(false);
    // The roof structure lies in two groups, front and back, which one call switches together.
    // Hiding keeps them in the document, so they can be shown again without a rebuild.
    EXPECT_FALSE(Group(QStringLiteral("DachkonstruktionVorn"))->GetVisible());
    EXPECT_FALSE(Group(QStringLiteral("DachkonstruktionHinten"))->GetVisible());
    EXPECT_EQ(Group(QStringLiteral("Dachkonstruktion")), nullptr);
    Ansicht().ShowDachkonstruktion(true);
    EXPECT_TRUE(Group(QStringLiteral("DachkonstruktionVorn"))->GetVisible());
    Ansicht().ShowDachflaeche(false);
    EXPECT_FALSE(Group(QStringLiteral("Dach"))->GetVisible());
}

TEST_F(HausAnsichtTest, ClickOnAPitchChainSelectsItWithItsLinesAndOpensNoEditor)
{
    Build<THausAnsichtFront>(dtPultdach);
    std::vector<int> editors;
    Ansicht().OnShowValEdit = [&editors](int index) { editors.push_back(index); };
    // Does what a pick does: the id is put into the selection list first, then the handler works
    // on that list.
    Doc().Fang->SelectedConstr->NewItem(Kette(39)->GetID());
    Ansicht().DoConstructionsSelected();
    EXPECT_EQ(Auswahl(), (std::vector<std::int32_t>{Kette(39)->GetID(), Linien(39)->GetID()}));
    // The handler reports -1 and no chain id after it, because a pitch has no editor.
    EXPECT_EQ(editors, std::vector<int>{-1});
}

TEST_F(HausAnsichtTest, AmongSeveralConstructionsTheChainWinsForSelectionAndHint)
{
    haus.SetUeberhangTraufe(300);
    Build<THausAnsichtFront>(dtSatteldach);
    std::vector<int> editors;
    Ansicht().OnShowValEdit = [&editors](int index) { editors.push_back(index); };
    const std::int32_t body =
        Children(Group(QStringLiteral("Gebaeude")), QStringLiteral("Hauskoerper")).at(0)->GetID();
    // The body is put in before the chain, so the chain has to win by its kind and not by its
    // place. The body drops out of the selection.
    Doc().Fang->SelectedConstr->NewItem(body);
    Doc().Fang->SelectedConstr->NewItem(Kette(5)->GetID());
    Ansicht().DoConstructionsSelected();
    EXPECT_EQ(Auswahl(), (std::vector<std::int32_t>{Kette(5)->GetID(), Linien(5)->GetID()}));
    // For a chain with an editor the -1 comes first and its id second.
    EXPECT_EQ(editors, (std::vector<int>{-1, 5}));

    // The hint is formatted with the default locale, which is set for the whole process and
    // restored at the end. The checks in between are EXPECTs, so a failed one does not skip the
    // restoring.
    QLocale::setDefault(QLocale::c());
    TLangList texte;
    texte.addRes(100023, QString::fromUtf8("Überhang"));
    texte.addRes(100030, QStringLiteral("Traufe"));
    EXPECT_EQ(Ansicht().Hinweis({body, Kette(12)->GetID()}, texte),
              QString::fromUtf8("Überhang Traufe: 0.30 m"));
    EXPECT_EQ(Ansicht().Hinweis({body}, texte), QStringLiteral("Hauskoerper"));
    // With nothing under the pointer there is no hint at all, which differs from an empty text.
    EXPECT_FALSE(Ansicht().Hinweis({}, texte));
    QLocale::setDefault(QLocale::system());
}

TEST_F(HausAnsichtTest, NoSelectionWhilePanning)
{
    Build<THausAnsichtFront>(dtSatteldach);
    Ansicht().PanModeOn = true;
    Doc().Fang->SelectedConstr->NewItem(Kette(5)->GetID());
    Ansicht().DoConstructionsSelected();
    // In pan mode the handler leaves the list as it was: the chain's lines are not added, though a
    // normal click would add them.
    EXPECT_EQ(Auswahl(), std::vector<std::int32_t>{Kette(5)->GetID()});
}

} // namespace
