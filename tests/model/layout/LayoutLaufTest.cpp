/*
 * Checks the steps of a layout run, first one at a time and then together. The first group of
 * tests builds module strings by hand and calls single steps that move coinciding fields apart,
 * cut strings at deleted or blocked modules, and drop duplicates. The second group adds
 * rectangular fields, runs the whole generator, changes the result and runs it again. The planning
 * object carries the state between runs: a transparent module is a deleted one, and the tests
 * follow whether that mark survives when the modules are laid anew. String order matters
 * throughout, because cut-off pieces go to the end of the list.
 */
#include "LayoutAusbauSupport.h"

namespace {

using ::testing::ElementsAre;

// Portrait modules on rafters are the starting point; tests that need another fastening or module
// direction set it themselves before the run.
class LaufTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        planung.SetModulausrichtung(marVertikal);
        haus.SetBefestigungsArt(baSparren);
    }

    // Gives a test single steps of the run, so that they can be checked on hand-made strings
    // without the modules being laid anew.
    TLaufZugang Lauf() const { return TLaufZugang(planung.Object()); }
    TModulStraenge Straenge() const { return planung.GetModulstraenge(); }

    // The returned handle refers to the field stored in the planning, so a test can move the
    // rectangle through it later, or read what a run has made of it.
    TModulFeld Feld(const TPoint3D& P1, const TPoint3D& P2) const
    {
        const TModulFeld feld = planung.GetModulFelder().Add();
        feld.GetPVFeldSize().SetP1(P1);
        feld.GetPVFeldSize().SetP2(P2);
        return feld;
    }

    // One row of three portrait modules (1000 wide, 20 apart) on the level roof, in the band of
    // plan height 1800 whose top is at Oben.
    TModulFeld Reihe(double Links, double Oben) const
    {
        // Three modules and two gaps take 3 * 1000 + 2 * 20 = 3040 of the 3100 mm, which leaves 30
        // mm on each side: the first module starts at Links + 30.
        return Feld({Links, Oben, 0}, {Links + 3100, Oben - 1800, 0});
    }

    int Transparente() const { return Straenge().TotalModulCount() - Straenge().TotalVisibleModulCount(); }
    // Lists the module count of each string in list order, so one comparison checks the number of
    // strings, their lengths and their order. Deleted modules are counted too.
    std::vector<int> Laengen() const
    {
        std::vector<int> result;
        for (int i = 0; i < Straenge().Count(); ++i)
            result.push_back(Straenge().getModulStrang(i).Count());
        return result;
    }
    // Setters on the returned handle change the module in the planning, which is how the tests
    // delete or shift one. The string index holds only until the next step that cuts or removes
    // strings.
    TKoord Modul(int Strang, int Index) const
    {
        return Straenge().getModulStrang(Strang).getModulKoord(Index);
    }
};

// --- Small operations and string maintenance ---

TEST_F(LaufTest, ShadingValuesAreReset)
{
    Strang({{0, 0, 0}, {1020, 0, 0}}).getModulKoord(1).SetVerschattung(0.4);
    Strang({{0, -2000, 0}}).getModulKoord(0).SetVerschattung(0.9);
    planung.ClearVerschattungswerte();
    EXPECT_DOUBLE_EQ(Modul(0, 1).GetVerschattung(), 0);
    EXPECT_DOUBLE_EQ(Modul(1, 0).GetVerschattung(), 0);
}

TEST_F(LaufTest, UpdateModulKoordsMovesTheModulesOfOneField)
{
    // The second argument is the field number. The string of field 0 must stay put, while both
    // modules of field 1 move.
    Strang({{0, 0, 0}}, 0);
    Strang({{100, 0, 0}, {200, 0, 0}}, 1);
    planung.UpdateModulKoords(10, 20, 30, 1, 2, 3, 1);
    ExpectPoint({0, 0, 0}, Modul(0, 0).GetP1());
    ExpectPoint({110, 20, 30}, Modul(1, 0).GetP1());
    ExpectPoint({210, 20, 30}, Modul(1, 1).GetP1());
    ExpectPoint({1, 2, 3}, Modul(1, 1).GetP2());
}

TEST_F(LaufTest, IdenticalFieldsAreMovedApartBy500)
{
    const TModulFeld a = Reihe(0, -500);
    const TModulFeld b = Reihe(0, -500);
    const TModulFeld c = Reihe(0, -500);
    const TModulFeld d = Reihe(0, -2500);
    // The third field has to give way twice: moved by 500 it would coincide with the second, which
    // already stands there, so it ends at 1000. The fourth differs in y alone and keeps its place.
    Lauf().VersetzeDoppelteModulFelder();
    EXPECT_DOUBLE_EQ(a.GetPVFeldSize().GetP1().x, 0);
    EXPECT_DOUBLE_EQ(b.GetPVFeldSize().GetP1().x, 500);
    EXPECT_DOUBLE_EQ(b.GetPVFeldSize().GetP2().x, 3600);
    EXPECT_DOUBLE_EQ(b.GetPVFeldSize().GetP1().y, -500);
    EXPECT_DOUBLE_EQ(c.GetPVFeldSize().GetP1().x, 1000);
    EXPECT_DOUBLE_EQ(d.GetPVFeldSize().GetP1().x, 0);
}

TEST_F(LaufTest, ADeletedModuleEndsItsString)
{
    const TModulKoords s = Strang({{0, 0, 0}, {1020, 0, 0}, {2040, 0, 0}, {3060, 0, 0}, {4080, 0, 0}});
    s.getModulKoord(1).SetTransparent(true);
    s.getModulKoord(3).SetTransparent(true);
    // A deleted module at the end stays where it is.
    Strang({{0, -2000, 0}, {1020, -2000, 0}}).getModulKoord(1).SetTransparent(true);
    Lauf().TrenneModulStraenge(haus);
    // A deleted module stays as the last one of its string, and the rest is appended to the list,
    // where it is cut again. The five modules become {0, 1020}, then {2040, 3060} and {4080}
    // behind the untouched second string: 2, 2, 2, 1.
    EXPECT_THAT(Laengen(), ElementsAre(2, 2, 2, 1));
    EXPECT_TRUE(Modul(0, 1).GetTransparent());
    EXPECT_TRUE(Modul(2, 1).GetTransparent());
    ExpectPoint({4080, 0, 0}, Modul(3, 0).GetP1());
    EXPECT_EQ(Modul(3, 0).GetModulfeldnummer(), 0);
}

TEST_F(LaufTest, AnObstacleRemovesItsModulesAndCutsTheString)
{
    Strang({{0, 0, 0}, {1020, 0, 0}, {2040, 0, 0}, {3060, 0, 0}}, 2);
    // A chimney over the second module.
    planung.GetToteBereiche().Insert({1200, -100, 0}, {1500, -300, 0}, tbSchornstein, 0);
    // One over the first module of a string: nothing before it is left.
    Strang({{0, -3000, 0}});
    planung.GetToteBereiche().Insert({100, -3100, 0}, {200, -3200, 0}, tbSchornstein, 0);
    Lauf().TrenneModulStraenge(haus);
    // Unlike a deleted module, one under an obstacle is dropped altogether. The first string keeps
    // one module, the second is left empty and disappears, and the appended rest holds the modules
    // at 2040 and 3060 with its field number 2.
    EXPECT_THAT(Laengen(), ElementsAre(1, 2));
    ExpectPoint({2040, 0, 0}, Modul(1, 0).GetP1());
    EXPECT_EQ(Modul(1, 0).GetModulfeldnummer(), 2);
}

TEST_F(LaufTest, OfTwoEqualVisibleModulesTheOneInTheEarlierStringGoes)
{
    Strang({{0, 0, 0}, {1020, 0, 0}});
    Strang({{1020, 0, 0}, {2040, 0, 0}});
    Lauf().LoescheDoppelteModule();
    // The reverse choice would give 2 and 1: the module at 1020 leaves the first string and stays
    // at the head of the second.
    EXPECT_THAT(Laengen(), ElementsAre(1, 2));
    ExpectPoint({0, 0, 0}, Modul(0, 0).GetP1());
}

TEST_F(LaufTest, ADeletedModuleOutlastsItsVisibleDuplicate)
{
    // The transparent one is in the earlier string: the visible one goes all the same.
    Strang({{0, 0, 0}, {1020, 0, 0}}).getModulKoord(1).SetTransparent(true);
    Strang({{1020, 0, 0}});
    Strang({{5000, 0, 0}});
    Lauf().LoescheDoppelteModule();
    // Being deleted outweighs the string order here; otherwise the deleted module would reappear
    // as a visible one. The second string loses its sole module and is removed, so the one at 5000
    // moves up to index 1.
    EXPECT_THAT(Laengen(), ElementsAre(2, 1));
    EXPECT_TRUE(Modul(0, 1).GetTransparent());
    ExpectPoint({5000, 0, 0}, Modul(1, 0).GetP1());
}

TEST_F(LaufTest, ThreeEqualModulesLeaveTheOneOfTheLastString)
{
    Strang({{0, 0, 0}});
    Strang({{0, 0, 0}, {7, 0, 0}});
    Strang({{0, 0, 0}});
    Lauf().LoescheDoppelteModule();
    // The first string becomes empty and is removed, the second keeps the module at 7, and the
    // last keeps its copy at 0.
    EXPECT_THAT(Laengen(), ElementsAre(1, 1));
    ExpectPoint({7, 0, 0}, Modul(0, 0).GetP1());
}

TEST_F(LaufTest, DuplicatesWithinTheToleranceAreFoundAcrossNearlyEqualXAndAlongAColumn)
{
    // A column of modules on one x, and their duplicates a hair beside them in x or y; a module
    // a little farther off is no duplicate.
    Strang({{0, 0, 0}, {0, -1700, 0}, {0, -3400, 0}, {0, -5100, 0}});
    // Differences up to 4e-11 count as equal, while the 1e-9 of the next string does not. The
    // module at x = -2e-11 sorts before the whole column at x = 0, so comparing direct neighbours
    // in x order would miss its partner.
    Strang({{3e-11, -1700, 0}, {0, -3400 + 4e-11, 0}, {-2e-11, -5100 - 3e-11, 0}, {0, -6800, 0}});
    Strang({{0, 1e-9, 0}});
    Lauf().LoescheDoppelteModule();
    EXPECT_THAT(Laengen(), ElementsAre(1, 4, 1));
    ExpectPoint({0, 0, 0}, Modul(0, 0).GetP1());
    ExpectPoint({0, 1e-9, 0}, Modul(2, 0).GetP1());
}

// --- The runs ---

TEST_F(LaufTest, TheRailDirectionFollowsTheFastening)
{
    struct TFall
    {
        TBefestigungsArt Art;
        TModulAusrichtung Module;
        TSchienenAusrichtung Vorher;
        TSchienenAusrichtung Nachher;
    };
    // Rafters and ribs give horizontal rails and purlins vertical ones; ballast leaves the
    // direction alone, and on concrete it depends on the module alignment. Apart from ballast and
    // the last row, each case starts from the opposite direction, so the run has to change it.
    const TFall faelle[] = {
        {baSparren, marVertikal, sarVertikal, sarHorizontal},
        {baPfetten, marVertikal, sarHorizontal, sarVertikal},
        {baSicken, marHorizontal, sarVertikal, sarHorizontal},
        {baBallast, marVertikal, sarVertikal, sarVertikal},
        {baBallast, marVertikal, sarHorizontal, sarHorizontal},
        {baBeton, marHorizontal, sarHorizontal, sarVertikal},
        {baBeton, marVertikal, sarVertikal, sarHorizontal},
        {baBeton, marDoppeltQuer, sarVertikal, sarVertikal},
    };
    for (const TFall& fall : faelle) {
        haus.SetBefestigungsArt(fall.Art);
        planung.SetModulausrichtung(fall.Module);
        planung.SetSchienenausrichtung(fall.Vorher);
        planung.CreateAllMaterials(haus);
        EXPECT_EQ(planung.GetSchienenausrichtung(), fall.Nachher) << int(fall.Art) << " " << int(fall.Module);
        // The first run has already turned the direction, so it is set back; otherwise the second
        // check would hold even if this call did nothing.
        planung.SetSchienenausrichtung(fall.Vorher);
        planung.CreateAllMaterialsButModule(haus, false);
        EXPECT_EQ(planung.GetSchienenausrichtung(), fall.Nachher);
    }
}

TEST_F(LaufTest, WithoutAModuleTypeNothingButTheRailDirectionChanges)
{
    planung.SetModultyp(TUniObjectView());
    planung.SetSchienenausrichtung(sarVertikal);
    Reihe(0, -500);
    Strang({{0, 0, 0}});
    Rail({0, 0, 0}, {100, 0, 0});
    EXPECT_EQ(planung.CreateAllMaterials(haus), 0);
    EXPECT_EQ(planung.GetSchienenausrichtung(), sarHorizontal);
    // The run ends before it clears anything: the old string and rail are still there, whereas a
    // run with a module type but no fields empties the layout.
    EXPECT_EQ(Straenge().Count(), 1);
    EXPECT_EQ(Schienen().Count(), 1);
    EXPECT_FALSE(planung.GetShowModule());
    planung.CreateAllMaterialsButModule(haus, false);
    EXPECT_EQ(Schienen().Count(), 1);
}

TEST_F(LaufTest, WithoutFieldsTheLayoutIsEmpty)
{
    // One leftover of each kind is placed first, so that the zero counts below show that the run
    // cleared them.
    Strang({{0, 0, 0}});
    Rail({0, 0, 0}, {100, 0, 0});
    KreuzRail({0, 0, 0}, {0, -100, 0});
    planung.GetRutschsicherungen().Insert({1, 1, 1});
    planung.GetAdapterList().Add();
    EXPECT_EQ(planung.CreateAllMaterials(haus), 0);
    EXPECT_EQ(Straenge().Count(), 0);
    EXPECT_EQ(Schienen().Count(), 0);
    EXPECT_EQ(Kreuz().Count(), 0);
    EXPECT_EQ(planung.GetRutschsicherungen().Count(), 0);
    EXPECT_EQ(planung.GetAdapterList().Count(), 0);
    for (bool an : {planung.GetShowModule(), planung.GetShowBrackets(), planung.GetShowRails(),
                    planung.GetShowXRails(), planung.GetShowClamps(), planung.GetShowXStones()})
        EXPECT_TRUE(an);
}

TEST_F(LaufTest, ModulesOnASingleRafterMakeTheRunAnswerOne)
{
    // A single module from -350 to 650 holds only the rafter at 400 (-400 lies 10 mm too far out).
    Feld({-400, -500, 0}, {700, -2300, 0});
    EXPECT_EQ(planung.CreateAllMaterials(haus), 1);
    // This row reaches from -1470 to 1570, over the rafters at -400 and 400, so it does not cause
    // the failure itself; a good last field must not hide the earlier one.
    Reihe(-1500, -2400);
    // The last field's call tests every string: the first still fails.
    EXPECT_EQ(planung.CreateAllMaterials(haus), 1);
}

TEST_F(LaufTest, ADeletedModuleStaysDeletedAndCutsItsString)
{
    Reihe(-1500, -500);
    Reihe(-1500, -2400);
    ASSERT_EQ(planung.CreateAllMaterials(haus), 0);
    ASSERT_THAT(Laengen(), ElementsAre(3, 3));
    Modul(0, 1).SetTransparent(true);
    planung.CreateAllMaterials(haus);
    // The first row is cut behind its deleted middle module, and the module after it forms a
    // string of its own behind the second row's: 2, 3, 1.
    EXPECT_THAT(Laengen(), ElementsAre(2, 3, 1));
    EXPECT_TRUE(Modul(0, 1).GetTransparent());
    EXPECT_EQ(Transparente(), 1);
    // The deleted module's place gets no rails: 2 under the first, 2 under each other run.
    EXPECT_EQ(Schienen().Count(), 6);
    // And again: nothing changes.
    planung.CreateAllMaterials(haus);
    EXPECT_THAT(Laengen(), ElementsAre(2, 3, 1));
}

TEST_F(LaufTest, FieldsEmptiedAtTheEndAreRemovedAndAnEmptiedMiddleFieldStays)
{
    Reihe(-1500, -200);
    Reihe(-1500, -1200);
    Reihe(-1500, -2200);
    ASSERT_EQ(planung.CreateAllMaterials(haus), 0);
    ASSERT_EQ(Straenge().Count(), 3);
    for (int k = 0; k < 3; ++k)
        Modul(1, k).SetTransparent(true);
    planung.CreateAllMaterials(haus);
    EXPECT_EQ(planung.GetModulFelder().Count(), 3);
    EXPECT_EQ(Transparente(), 3);

    // Deleted modules end their strings, so after the second run a string's index no longer tells
    // its field. The modules of the last field are therefore found by their field number.
    for (int i = 0; i < Straenge().Count(); ++i)
        for (int k = 0; k < Straenge().getModulStrang(i).Count(); ++k)
            if (Modul(i, k).GetModulfeldnummer() == 2)
                Modul(i, k).SetTransparent(true);
    planung.CreateAllMaterials(haus);
    // Once the last field goes, the emptied middle one is at the end and goes too. Its three
    // deleted modules vanish with it, which leaves the three visible ones of the first field.
    EXPECT_EQ(planung.GetModulFelder().Count(), 1);
    EXPECT_EQ(Straenge().TotalModulCount(), 3);
    EXPECT_EQ(Transparente(), 0);
}

TEST_F(LaufTest, AFieldAddedAfterDeletionsKeepsThemAndAddsItsModules)
{
    Reihe(-1500, -500);
    planung.CreateAllMaterials(haus);
    // The last module is chosen so that nothing is cut off behind it, and the new field's string
    // gets index 1.
    Modul(0, 2).SetTransparent(true);
    planung.CreateAllMaterials(haus);
    Reihe(-1500, -2400);
    planung.CreateAllMaterials(haus);
    EXPECT_EQ(Straenge().TotalModulCount(), 6);
    EXPECT_EQ(Transparente(), 1);
    EXPECT_TRUE(Modul(0, 2).GetTransparent());
    EXPECT_EQ(Straenge().getModulStrang(1).GetModulfeldnummer(), 1);
}

TEST_F(LaufTest, AFieldMovedByTheMarginEditKeepsItsDeletionsAtTheNewPlace)
{
    const TModulFeld feld = Reihe(-1500, -500);
    planung.CreateAllMaterials(haus);
    Modul(0, 0).SetTransparent(true);
    const TKoord rechteck = feld.GetPVFeldSize();
    rechteck.SetP1(rechteck.GetP1() + TPoint3D{300, 0, 0});
    rechteck.SetP2(rechteck.GetP2() + TPoint3D{300, 0, 0});
    // The old modules are shifted by the same 300 as the rectangle. The next run then finds the
    // deleted module where the field now places its first one, at -1500 + 30 + 300.
    planung.UpdateModulKoords(300, 0, 0, 0, 0, 0, 0);
    planung.CreateAllMaterials(haus);
    EXPECT_EQ(Transparente(), 1);
    EXPECT_TRUE(Modul(0, 0).GetTransparent());
    EXPECT_NEAR(Modul(0, 0).GetP1().x, -1500 + 30 + 300, 1e-9);
}

TEST_F(LaufTest, AFieldMovedOrReshapedOtherwiseLosesItsOldDeletions)
{
    const TModulFeld feld = Reihe(-1500, -500);
    Reihe(-1500, -2400);
    planung.CreateAllMaterials(haus);
    Modul(0, 0).SetTransparent(true);
    Modul(1, 0).SetTransparent(true);
    // The first field moves without its modules; the second grows by a column.
    const TKoord rechteck = feld.GetPVFeldSize();
    rechteck.SetP1(rechteck.GetP1() + TPoint3D{300, 0, 0});
    rechteck.SetP2(rechteck.GetP2() + TPoint3D{300, 0, 0});
    const TKoord zweites = planung.GetModulFelder().getItem(1).GetPVFeldSize();
    // One module and one gap more keep the 30 mm margins, so the first three modules would lie
    // exactly where they were. The deletion is lost all the same, because the field's shape has
    // changed; 3 + 4 = 7 modules result.
    zweites.SetP2(zweites.GetP2() + TPoint3D{1020, 0, 0});
    planung.CreateAllMaterials(haus);
    EXPECT_EQ(Transparente(), 0);
    EXPECT_EQ(Straenge().TotalModulCount(), 7);
    EXPECT_NEAR(Modul(0, 0).GetP1().x, -1500 + 30 + 300, 1e-9);
}

TEST_F(LaufTest, AnUnchangedFieldKeepsItsDeletionsBesideAChangedOne)
{
    Reihe(-1500, -500);
    const TModulFeld zweites = Reihe(-1500, -2400);
    planung.CreateAllMaterials(haus);
    Modul(0, 1).SetTransparent(true);
    Modul(1, 1).SetTransparent(true);
    // Moving the second rectangle without its modules costs that field its deletion, while the
    // first field's must survive.
    zweites.GetPVFeldSize().SetP1(zweites.GetPVFeldSize().GetP1() + TPoint3D{-200, 0, 0});
    zweites.GetPVFeldSize().SetP2(zweites.GetPVFeldSize().GetP2() + TPoint3D{-200, 0, 0});
    planung.CreateAllMaterials(haus);
    EXPECT_EQ(Transparente(), 1);
    EXPECT_TRUE(Modul(0, 1).GetTransparent());
    EXPECT_EQ(Modul(0, 1).GetModulfeldnummer(), 0);
}

TEST_F(LaufTest, TwoIdenticalFieldsAreLaidSideBySide)
{
    Reihe(-2500, -500);
    Reihe(-2500, -500);
    planung.CreateAllMaterials(haus);
    EXPECT_EQ(Straenge().TotalModulCount(), 6);
    // The second field is shifted before its modules are laid, and the shift is kept in its
    // rectangle. As 500 is no multiple of the 1020 pitch, no two modules coincide and all six
    // remain.
    EXPECT_NEAR(Modul(1, 0).GetP1().x - Modul(0, 0).GetP1().x, 500, 1e-9);
    EXPECT_DOUBLE_EQ(planung.GetModulFelder().getItem(1).GetPVFeldSize().GetP1().x, -2000);
}

TEST_F(LaufTest, TheRunWithoutModulesLeavesTheStringsAndAddsNoThirdRailWithoutZones)
{
    Reihe(-1500, -500);
    planung.CreateAllMaterials(haus);
    // The odd 7 mm proves that the rails follow the modules as they stand: a fresh layout would
    // put the module back at -1470. The rail starts 25 mm before it, at -1502.
    Modul(0, 0).SetP1(Modul(0, 0).GetP1() + TPoint3D{-7, 0, 0});
    planung.CreateAllMaterialsButModule(haus, true);
    EXPECT_EQ(Straenge().TotalModulCount(), 3);
    EXPECT_NEAR(Schienen().getSchiene(0).GetSchienenKoords().GetP1().x, -1500 + 30 - 7 - 25, 1e-9);
    EXPECT_EQ(Schienen().Count(), 2);
}

} // namespace
