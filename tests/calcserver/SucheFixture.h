/*
 * Feeds the configuration search with a request unpacked from a sample project and with catalogues
 * the test fills itself, then reduces the answer to comparable article pairs. SetUp fills the
 * request list and creates empty rail lists; a test then adds rails, hooks or bolts, runs Suche
 * and passes its result to Artikel. Request, catalogues and results live in the fixture's members,
 * and the helpers hand out views onto them.
 */
#pragma once

// The configuration search on a sample project with catalogues built in the test.

#include "CalcTestSupport.h"
#include "Konfigurationssuche.h"
#include "ListImage.h"

#include <gtest/gtest.h>

#include <vector>

class SucheTest : public ::testing::Test
{
protected:
    // The sample project the request is made of.
    virtual QString Sample() const { return GableSample; }

    // Runs after construction, so a derived fixture's Sample() override takes effect here.
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test body; nothing
        // below runs on an unread list.
        ASSERT_EQ(anfrageListe.LoadFrom_OleVariant(SolarCalculation::RequestPackage(*LoadSample(Sample())),
                                                   QString()),
                  ListImage::lrRead);
        SolarCalculation::BerechneDachbereiche(Anfrage());
        // The tests' own rails: the planning chooses none, so the search tries each of them.
        Anfrage().Planung.SetSchienenTyp(TUniObjectView());
        Anfrage().Planung.SetKreuzSchienenTyp(TUniObjectView());
        // Schiene dereferences both lists, so they must exist before a test adds its first rail.
        kataloge.BaseRailsUnten = std::make_unique<TBaseRails>();
        kataloge.BaseRailsOben = std::make_unique<TBaseRails>();
    }

    // Built anew on each call from the items of anfrageListe. The rail types cleared in SetUp
    // reach the later search because the views share those items.
    TCalcAnfrage Anfrage()
    {
        // The indices follow the order of the items in the request package.
        return {THausParameterList(anfrageListe.GetItem(0)),     TLastParameterBase(anfrageListe.GetItem(1)),
                TPlanungsParameterList(anfrageListe.GetItem(2)), TExponierteLage(anfrageListe.GetItem(3)),
                TStockSchraubenList(anfrageListe.GetItem(4)),    CalcKataloge::TKatalogQuelle(1)};
    }

    // A base rail of the lower layer (or the upper one).
    TBaseRail Schiene(const QString& Name, double Wy = 4.98, double Iy = 10.52, bool Oben = false)
    {
        TBaseRails& liste = Oben ? *kataloge.BaseRailsOben : *kataloge.BaseRailsUnten;
        const TBaseRail r = liste.addItem();
        r.SetRailName(Name);
        // Counted over both layers after the rail is added, so IDs do not repeat between them: one
        // lower rail, then one upper rail, get 1 and 2.
        r.SetDBID(kataloge.BaseRailsUnten->Count() + kataloge.BaseRailsOben->Count());
        r.SetMontageSystem(msOmnu);
        r.SetStaticWy(Wy);
        r.SetStaticWz(3.07);
        r.SetStaticIy(Iy);
        r.SetStaticIz(6.14);
        return r;
    }
    TRoofHook Haken(const QString& ItemNo, TTypeOfArticle Art = toaEinzelartikel)
    {
        const TRoofHook h = kataloge.RoofHooks->addItem();
        h.SetItemNo(ItemNo);
        h.SetTypeOfArticle(Art);
        h.SetMontageSystem(msOmnu);
        h.SetStrainPressureSuctionParallelKN(1.5);
        h.SetStrainPressureVerticalKN(3.0);
        // Suction is entered as a negative force, pressure as a positive one.
        h.SetStrainSuctionVerticalKN(-2.5);
        h.SetWidthMM(30);
        return h;
    }
    THangerBolt Bolt(const QString& ItemNo)
    {
        const THangerBolt b = kataloge.HangerBolts->addItem();
        b.SetItemNo(ItemNo);
        b.SetMontageSystem(msOmnu);
        b.SetStrainPressureSuctionParallelKN(1.0);
        b.SetStrainPressureVerticalKN(2.0);
        b.SetStrainSuctionVerticalKN(-2.0);
        b.SetSizeOfThread(8);
        return b;
    }

    // The returned view points into ergebnis and must not outlive the fixture.
    TKonfigurationen Suche()
    {
        Konfigurationssuche::SucheKonfigurationen(Anfrage(), kataloge, TKonfigurationen(&ergebnis), 0);
        return TKonfigurationen(&ergebnis);
    }

    struct TArtikel
    {
        QString Schiene;
        QString Befestiger;
        bool operator==(const TArtikel&) const = default;
    };
    // Keeps the order of the list, so a comparison with expected pairs also checks the ranking.
    static std::vector<TArtikel> Artikel(const TKonfigurationen& Liste)
    {
        std::vector<TArtikel> artikel;
        for (int i = 0; i < Liste.Count(); ++i) {
            const TPlanungsParameterList k = Liste.getItem(i);
            // A configuration without a roof hook is read as fastened by a hanger bolt.
            const TCustomArtikel befestiger = k.GetRoofHookTyp<TCustomArtikel>()
                                                  ? k.GetRoofHookTyp<TCustomArtikel>()
                                                  : k.GetHangerboltTyp<TCustomArtikel>();
            artikel.push_back({k.GetSchienenTyp<TBaseRail>().GetRailName(), befestiger.GetItemNo()});
        }
        return artikel;
    }

    TCalcFolders folders;
    TUniversalList anfrageListe;
    TKatalogSatz kataloge;
    TUniversalList ergebnis;
};
