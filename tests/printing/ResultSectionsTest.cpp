// The result sections of the full report with a configuration: planning, fastener, rails, screw edge
// distance, legends, bill of materials, structural proofs and drawings; the report without a
// configuration; and the one-page plan.
#include "DBFastening.h"
#include "DBRails.h"
#include "DataModuleReport.h"
#include "ImageResample.h"
#include "PrintingTestTexts.h"
#include "RecordingDrawingView.h"
#include "ReportPictureCache.h"

#include "DBCustom.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Lays out whole reports from a small project and checks what is printed where. SetUp builds
// project, house and one configuration, the helpers add a fastener, a rail or a zone to that
// configuration, and each test then calls Generate() and looks components up by name in the
// returned pages, or reads the record and picture arrays the module keeps. The accessors hand out
// handles by value, so setters on a temporary or const handle still change the shared project or
// configuration, and the next Generate() prints the change. Pages are counted from 1; PageOf gives
// 0 for a name that is not printed.
class ResultSectionsTest : public GermanLocaleTest
{
protected:
    // The order matters: the base class comes first, the texts and pointers next, and the
    // configuration is handed to the module last, once it is initialised. Later changes through
    // konfiguration still reach the module, since both handles stand for the same object.
    void SetUp() override
    {
        GermanLocaleTest::SetUp();
        // The assertions compare these texts literally, so a changed entry here changes what the
        // tests expect. They come on top of GermanReportTexts(); a test that needs a further text
        // adds it itself, as the substructure test does for "Holz".
        const std::pair<int, const char*> entries[] = {
            {100110, "Vertikal"},
            {100111, "Horizontal"},
            {100377, "2-lagig"},
            {100255, "max. Belastung senkrechter Druck"},
            {100256, "max. Belastung senkrechter Zug"},
            {100257, "max. Belastung parallel"},
            {100258, "kein System gewählt"},
            {100259, "System nicht nachgewiesen"},
            {100260, "System erfolgreich nachgewiesen"},
            {100316, "Kreuzschienen (obere Lage)"},
            {100317, "Grundschienen (untere Lage)"},
            {100037, "Schienen"},
            {100247, "Grundschienen"},
            {100413, "Widerstandsmoment"},
            {100138, "Anzahl"},
            {100406, "Stück"},
            {100155, "Ergebnis"},
            {100156, "Materialliste"},
            {100277, "Anwendung"},
            {100419, "Materialverwendung"},
        };
        // fromUtf8 is needed because several entries hold umlauts, which a Latin-1 conversion
        // would split into two characters each.
        for (const auto& [id, text] : entries)
            texts.addRes(id, QString::fromUtf8(text));
        // The module is given plain pointers to the fixture's project and view. Both are declared
        // before module and so are destroyed after it.
        module.CurProject = &project;
        module.KonstruktionsView = &view;
        // The printer takes the drawings as they are; halving them for the screen is tested alone.
        module.DeviceType = rdPrinter;
        header().SetPrintLangausdruck(true);
        header().SetBauBezeichnung(QStringLiteral("Halle 3"));
        // Lengths are in millimetres. A house of 8 m by 6 m keeps each drawing to a single
        // picture; tests that need a drawing split into tiles raise the length to 30000.
        house().SetGebaeudelaenge(8000);
        house().SetGebaeudebreite(6000);
        house().SetBefestigungsArt(baSparren);
        // The rafter spacing turns a zone's spacing counts into spans: 2 spacings of 800 mm give
        // the 1.6 m of the statics tests, and a count of 0 is proved at 0.8 m.
        house().SetSparrenAbstand(800);
        TUniversalObject* item = list.NewItem(&list, 100000, QStringLiteral("Konfiguration"));
        // The property list has to exist before the handle is wrapped around the item, because
        // Init() and the setters below write into it.
        item->PreparePropertyListShort();
        konfiguration = TPlanungsParameterList(item);
        konfiguration.Init();
        // A simple calculation prints no bill of materials, so the full calculation is the
        // starting point and the bill test switches over itself. The valid state gives the
        // headline "System erfolgreich nachgewiesen".
        konfiguration.SetIsSimpleCalculation(false);
        konfiguration.SetValidState(vsValid);
        TUniversalList empty;
        // The configuration starts without zones. Zone() adds them through GetBereiche() and not
        // through this local list, which ends with SetUp.
        konfiguration.SetBereiche(TUDachLasten(&empty));
        module.CurKonfiguration = konfiguration;
    }
    TProjektInfos header() const { return project.getProjectInfos(); }
    THausParameterList house() const { return project.getHausparameter(); }
    // Makes a bare article of the given type for a typed handle to wrap. Its items come from a
    // list of the fixture, so that they outlive the helper that fills them in.
    TUniversalObject* Article(std::int32_t typId)
    {
        TUniversalObject* article = articles.NewItem(&articles, typId, QStringLiteral("Artikel"));
        article->PreparePropertyListShort();
        return article;
    }
    // Returns the hook as read back from the configuration, not the local handle, so that a test
    // changing it afterwards changes what is printed; the language test adds its English and
    // Spanish names this way. The parallel load is fixed at 0.5, printed as "0,50 kN".
    TRoofHook RoofHook(double pressure, double suction)
    {
        const TRoofHook hook(Article(20008));
        hook.SetItemNo(QStringLiteral("MUSTER-DH"));
        hook.SetDescription_DEU(QStringLiteral("Dachhaken"));
        hook.SetStrainPressureVerticalKN(pressure);
        hook.SetStrainSuctionVerticalKN(suction);
        hook.SetStrainPressureSuctionParallelKN(0.5);
        konfiguration.SetRoofHookTyp(hook);
        return konfiguration.GetRoofHookTyp<TRoofHook>();
    }
    // Sets the rail as the module rail or, with cross, as the second rail that makes the system
    // two-layered. Both get the same section, so a test that must tell them apart reads the rail
    // back from the configuration and changes it there, as TwoLayerStaticsProveTheLowerRail does.
    TBaseRail Rail(const char* name, const char* picture, bool cross = false)
    {
        const TBaseRail rail(Article(10000));
        rail.SetRailName(QString::fromLatin1(name));
        rail.SetBildPfad(QString::fromLatin1(picture));
        rail.SetStaticIy(30);
        rail.SetStaticIz(12);
        rail.SetStaticWy(8);
        rail.SetStaticWz(4);
        if (cross)
            konfiguration.SetKreuzSchienenTyp(rail);
        else
            konfiguration.SetSchienenTyp(rail);
        return rail;
    }
    // Adds a used zone in which all three checks admit 2 spacings, that is 1.6 m at the rafter
    // spacing of SetUp. The design load of 1.0 and the service load of 0.5 both press
    // perpendicular to the roof; the statics tests work out their figures from these values.
    TKonfBereich Zone()
    {
        const TKonfBereich zone(konfiguration.GetBereiche().addBereich().Object());
        zone.SetIsBereichUsed(true);
        zone.SetBezeichnung(QStringLiteral("F"));
        zone.SetHakenAbstand_ltHaken(2);
        zone.SetHakenAbstand_ltSchiene(2);
        zone.SetHakenAbstand_ltDurchbiegung(2);
        zone.SetMaxTragsicherheitsWert_Druck_Lot(1.0);
        zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(0.5);
        return zone;
    }

    // The order of the members matters. module is constructed from texts before SetUp adds its
    // entries and prints those entries all the same, so it works on this very list, which has to
    // outlive it. The two lists likewise stand before the handles that refer to their items.
    TLangList texts = GermanReportTexts();
    TProjectData project;
    TRecordingDrawingView view;
    TUniversalList list;
    TUniversalList articles;
    TPlanungsParameterList konfiguration{nullptr};
    TDataModule_Report module{texts};
};

} // namespace

// Rails and modules running the same way need a second layer, so the rail row reads "2-lagig" in
// place of a direction; where they cross, it names the rails' own direction. marDoppeltQuer has no
// text for the module row, which prints empty while the rail row is still filled.
TEST_F(ResultSectionsTest, PlanningRowsFollowTheOrientations)
{
    const TPlanungsParameterList planning = project.getPlanungsparameter();
    const struct
    {
        TSchienenAusrichtung rails;
        TModulAusrichtung modules;
        const char* modulesText;
        const char* railsText;
    } cases[] = {{sarHorizontal, marHorizontal, "Horizontal", "2-lagig"},
                 {sarHorizontal, marVertikal, "Vertikal", "Horizontal"},
                 {sarVertikal, marVertikal, "Vertikal", "2-lagig"},
                 {sarVertikal, marDoppeltQuer, "", "Vertikal"}};
    for (const auto& c : cases) {
        planning.SetSchienenausrichtung(c.rails);
        planning.SetModulausrichtung(c.modules);
        const ReportDocument document = module.Generate();
        EXPECT_EQ(TextOf(document, "editModulAusrichtung"), QString::fromUtf8(c.modulesText));
        EXPECT_EQ(TextOf(document, "editSchienenAusrichtung"), QString::fromUtf8(c.railsText));
    }
    // The module count needs the configuration, the module values the module type.
    EXPECT_EQ(TextOf(module.Generate(), "editModulanzahl"), QStringLiteral("0 Stück"));
    // No module type was chosen, so the maker's row stays on the page with an empty value, whereas
    // the count above prints a 0 with its unit.
    EXPECT_EQ(TextOf(module.Generate(), "editModulHersteller"), QString());
}

// For a roof hook a load of 0 counts as not given: the suction label still prints, but its value
// is empty instead of "0,00 kN". The parallel load of 0.5 from the helper shows that the rows
// after it are not affected.
TEST_F(ResultSectionsTest, RoofHookPrintsOnlyTheLoadsItHas)
{
    RoofHook(2.4, 0.0);
    ReportDocument document = module.Generate();
    EXPECT_EQ(TextOf(document, "editArtikelnummer"), QStringLiteral("MUSTER-DH"));
    EXPECT_EQ(TextOf(document, "editBefestigerName"), QStringLiteral("Dachhaken"));
    EXPECT_EQ(TextOf(document, "editBefestigerMaxDruckSenk"), QStringLiteral("2,40 kN"));
    EXPECT_EQ(AllTextOf(document, "labelBefestigerMaxSogSenk"),
              QStringLiteral("max. Belastung senkrechter Zug"));
    EXPECT_EQ(TextOf(document, "editBefestigerMaxSogSenk"), QString());
    EXPECT_EQ(TextOf(document, "editBefestigerMaxDruckPar"), QStringLiteral("0,50 kN"));

    // A hanger bolt prints all three, zeros included.
    konfiguration.SetRoofHookTyp(TUniObjectView(nullptr));
    // The hook was taken out of the configuration first, so the bolt is the one fastener left.
    // Only its pressure is set; suction and parallel load keep their 0.
    const THangerBolt bolt(Article(20006));
    bolt.SetStrainPressureVerticalKN(1.2);
    konfiguration.SetHangerboltTyp(bolt);
    document = module.Generate();
    EXPECT_EQ(TextOf(document, "editBefestigerMaxSogSenk"), QStringLiteral("0,00 kN"));
    EXPECT_EQ(TextOf(document, "editBefestigerMaxDruckPar"), QStringLiteral("0,00 kN"));
    // Without a yield moment the bolt has no substructure block.
    EXPECT_EQ(PageOf(document, "editMaterialUK"), 0);
}

// The yield moment is what brings the substructure block onto the page; without one the bolt
// prints none, as the test before shows. The rows inside the block then depend on the material:
// class and screw-in depth for wood, thickness for steel.
TEST_F(ResultSectionsTest, HangerBoltSubstructureByMaterial)
{
    const THangerBolt bolt(Article(20006));
    bolt.SetFliessmoment(10.0);
    konfiguration.SetHangerboltTyp(bolt);
    const TStockSchraubenList parameters = project.getStockschraubenParameter();
    parameters.SetMaterialUK(ukHolz);
    parameters.SetHolzKlasse(hkC24);
    parameters.SetEinschraubtiefe(60);
    texts.addRes(100184, QStringLiteral("Holz"));
    ReportDocument document = module.Generate();
    EXPECT_EQ(TextOf(document, "labelMaterialUK"), QStringLiteral("Material"));
    EXPECT_EQ(TextOf(document, "editMaterialUK"), QStringLiteral("Holz"));
    EXPECT_EQ(TextOf(document, "editUKKlasse"), QStringLiteral("C24"));
    EXPECT_EQ(TextOf(document, "editUKEinschraubtiefe"), QStringLiteral("60,00 mm"));
    EXPECT_NE(PageOf(document, "imageStockschrauben"), 0);

    // Steel closes the gap of the wood class and the screw-in depth.
    parameters.SetMaterialUK(ukStahl);
    document = module.Generate();
    EXPECT_EQ(PageOf(document, "editUKKlasse"), 0);
    EXPECT_EQ(PageOf(document, "editUKEinschraubtiefe"), 0);
    // PageOf counts from 1, hence the minus one for the index. The lookup needs the component to
    // be printed, since a result of 0 has no page to index.
    const auto material =
        document.Pages[size_t(PageOf(document, "editMaterialUK") - 1)].Find(QStringLiteral("editMaterialUK"));
    const auto thickness =
        document.Pages[size_t(PageOf(document, "editUKDicke") - 1)].Find(QStringLiteral("editUKDicke"));
    // With the class and depth rows gone, the thickness stands 5.3 mm below the material. Had the
    // two rows only been hidden, their space would remain and the distance would be larger.
    EXPECT_NEAR(thickness.front()->Rect.top() - material.front()->Rect.top(), 5.3, 0.01);
}

// Adding a cross rail changes how the first rail is presented: its name gains " KV", its label
// becomes the upper layer, and its picture is taken from another file, although the stored picture
// path stays the same.
TEST_F(ResultSectionsTest, TwoLayerRailIsNamedAndPicturedAsSuch)
{
    QDir().mkpath(DBCustom::ImageDir());
    // The two names differ in the character at index 7, '4' or '5', which picks red or blue. The
    // colour read back from the report therefore tells which file was loaded. BMP stores the
    // pixels without loss, so the colours can be compared exactly.
    for (const char* name : {"0731 294 980.bmp", "0731 295 980.bmp"}) {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(name[7] == '4' ? Qt::red : Qt::blue);
        ASSERT_TRUE(picture.save(DBCustom::ImageDir() + QString::fromLatin1(name), "BMP"));
    }
    Rail("Profil 40", "0731 294 980.bmp");
    ReportDocument document = module.Generate();
    EXPECT_EQ(TextOf(document, "editSchienenName"), QStringLiteral("Profil 40"));
    EXPECT_EQ(TextOf(document, "labelSchiene"), QStringLiteral("Schienen"));
    EXPECT_EQ(PageOf(document, "labelKreuzSchiene"), 0);
    // Reads one pixel near the corner of the first rail picture. The files are filled with a
    // single colour, so the position does not matter as long as it lies inside the 40 by 20
    // pixels.
    auto pictureColour = [&](const ReportDocument& d) {
        const auto items =
            d.Pages[size_t(PageOf(d, "imageSchiene") - 1)].Find(QStringLiteral("imageSchiene"));
        return items.front()->Image.pixelColor(5, 5);
    };
    EXPECT_EQ(pictureColour(document), QColor(Qt::red));

    Rail("Kreuzprofil", "muster_k30.png", true);
    document = module.Generate();
    EXPECT_EQ(TextOf(document, "editSchienenName"), QStringLiteral("Profil 40 KV"));
    EXPECT_EQ(TextOf(document, "labelSchiene"), QStringLiteral("Kreuzschienen (obere Lage)"));
    EXPECT_EQ(TextOf(document, "editKreuzSchienenName"), QStringLiteral("Kreuzprofil"));
    EXPECT_EQ(TextOf(document, "editKreuzSchienenTraegheitsmomentIz"), QStringLiteral("12,00 cm⁴"));
    // The configuration still names the "294" file, which is red; blue shows that the report took
    // the "295" file for the two-layer system.
    EXPECT_EQ(pictureColour(document), QColor(Qt::blue));
    // A missing picture leaves the image empty.
    EXPECT_EQ(PageOf(document, "imageKreuzSchiene"), 0);
}

TEST_F(ResultSectionsTest, ScrewEdgeDistanceIsRedAboveTheLimit)
{
    for (const auto& [ratio, text, red] :
         {std::tuple{1.0, "100,0 %", false}, std::tuple{1.001, "100,1 %", true}}) {
        konfiguration.SetSchraubenRandAbstandAuslastung(ratio);
        const ReportDocument document = module.Generate();
        EXPECT_EQ(TextOf(document, "memoSchraubenrandabstaende"), QString::fromLatin1(text));
        // The text and its background are separate primitives under the same name, so the fill has
        // to be looked for among the rectangles; the text primitive says nothing about it.
        bool filled = false;
        for (const ReportPage& page : document.Pages)
            for (const ReportPrimitive* item : page.Find(QStringLiteral("memoSchraubenrandabstaende")))
                filled = filled || (item->Kind == rpkRectangle && item->Brush == QColor(Qt::red));
        EXPECT_EQ(filled, red) << ratio;
    }
}

// Each label counts its corners, and the corner's flag decides which legend it goes to: 8 leads to
// RichTextExplosionsLegende2 and 6 to RichTextExplosionslegende3.
TEST_F(ResultSectionsTest, LegendsCountTheLabelCorners)
{
    konfiguration.SetModulausrichtung(marVertikal);
    const TBeschriftungsListe labels = konfiguration.GetBeschriftungen();
    for (int index = 0; index < 3; ++index) {
        const TBeschriftungstyp label = labels.addItem();
        label.SetBeschriftung(QStringLiteral("Schiene %1").arg(index + 1));
        label.GetKoords().addKoord().SetFlag71(index == 1 ? 8 : 6);
    }
    // A second corner for the label at index 1 raises its count to "2x", while the labels with one
    // corner stay at "1x".
    labels.getItem(1).GetKoords().addKoord().SetFlag71(8);
    const ReportDocument document = module.Generate();
    // The letter follows the label's place in the whole list, not its place in the legend. That is
    // why the first legend starts with B and the second goes from A to C.
    EXPECT_EQ(AllTextOf(document, "RichTextExplosionsLegende2"), QStringLiteral("• B = 2x Schiene 2"));
    EXPECT_EQ(AllTextOf(document, "RichTextExplosionslegende3"),
              QStringLiteral("• A = 1x Schiene 1 • C = 1x Schiene 3"));
    EXPECT_EQ(TextOf(document, "ppLabel11"), QStringLiteral("Materialverwendung Grundschienen"));
    // Without the fastener's article in the bill, the application line counts 0.
    RoofHook(2.0, -1.0);
    // The two blanks after "0x" are where the name would stand. Count and name both come from the
    // bill's row, so the hook's own description does not fill the gap; once the row is inserted
    // below, the line reads "24x Dachhaken".
    EXPECT_EQ(TextOf(module.Generate(), "RichTextKonstruktionsdetails1"),
              QStringLiteral("0x  [Art.-Nr. MUSTER-DH]"));
    konfiguration.GetStueckListe().Insert(QStringLiteral("MUSTER-DH"), QStringLiteral("Dachhaken"), 24, 1,
                                          4.85, 620, 1, QString());
    EXPECT_EQ(TextOf(module.Generate(), "RichTextKonstruktionsdetails1"),
              QStringLiteral("24x Dachhaken [Art.-Nr. MUSTER-DH]"));
}

// B has priority 1 and moves to the front; A and the screw share priority 2 and keep the order in
// which they were inserted. An unstable sort could swap those two.
TEST_F(ResultSectionsTest, BillIsSortedStablyByPriorityWithItsWeights)
{
    const TStueckListe bill = konfiguration.GetStueckListe();
    bill.Insert(QStringLiteral("A"), QStringLiteral("Schiene"), 4, 1, 20, 2500, 2, QStringLiteral("Lage 1"));
    bill.Insert(QStringLiteral("B"), QStringLiteral("Dachhaken"), 10, 1, 4, 620, 1, QString());
    bill.Insert(QStringLiteral("0472 8 350"), QStringLiteral("Schraube"), 20, 50, 0.1, 15, 2, QString());
    const ReportDocument document = module.Generate();
    ASSERT_EQ(module.FBOMRecordArray.size(), 3u);
    EXPECT_EQ(module.FBOMRecordArray[0].ItemNo, QStringLiteral("B"));
    EXPECT_EQ(module.FBOMRecordArray[1].ItemNo, QStringLiteral("A"));
    EXPECT_EQ(module.FBOMRecordArray[2].ItemNo, QStringLiteral("0472 8 350"));
    EXPECT_EQ(TextOf(document, "ppDBText20"), QStringLiteral("B"));
    // The row's weight is count times piece weight: 10 · 620 g = 6200 g, printed as "6,2 kg".
    EXPECT_EQ(TextOf(document, "ppDBText23"), QStringLiteral("6,2 kg"));
    // The sum is 10000 + 6200 + 300 = 16500 g, printed below as "16,5 kg". The 50 passed for the
    // screw does not enter it; the 20 counts single pieces.
    EXPECT_DOUBLE_EQ(module.GetStuecklisteGewicht(), 4 * 2500 + 10 * 620 + 20 * 15);
    EXPECT_EQ(TextOf(document, "ppDBCalc2"), QStringLiteral("16,5 kg"));
    // The screw's row prints its description with a star, and the label for the alternative number
    // appears along with it.
    EXPECT_NE(PageOf(document, "labelAlternativeKOVA30Nummer"), 0);
    EXPECT_TRUE(
        document.Pages[size_t(PageOf(document, "ppDBText21") - 1)].HasText(QStringLiteral("Schraube *")));
    EXPECT_TRUE(
        document.Pages[size_t(PageOf(document, "pdbmVerwendung1") - 1)].HasText(QStringLiteral("Lage 1")));

    // A simple calculation prints no bill.
    konfiguration.SetIsSimpleCalculation(true);
    const ReportDocument simple = module.Generate();
    EXPECT_EQ(PageOf(simple, "labelStueckliste"), 0);
    // The pipeline has to be empty as well, not just the section hidden: it held three rows after
    // the run before, and the module is the same one.
    EXPECT_EQ(module.Pipeline(QStringLiteral("ppJITPipeline_Stueckliste")).Count(), 0);
}

// The statics need both the print option and a configuration. The test takes away first the option
// and then, with the option on again, the configuration.
TEST_F(ResultSectionsTest, StaticsPrintOnlyWithTheOptionAndAConfiguration)
{
    Rail("Profil 40", "");
    Zone();
    header().SetPrintMitStatik(true);
    ReportDocument document = module.Generate();
    const int statics = PageOf(document, "plblStatikHeader");
    ASSERT_NE(statics, 0);
    // The zone's figures by hand: L = 2 · 0.8 = 1.6 m, the pressure on the fastener 1.0 · 1.6 ·
    // 1.14 = 1.824, and the support moment 0.117 · 1.0 · 1.6² = 0.2995, rounded to "0,300".
    EXPECT_EQ(TextOf(document, "pdbtxtVerwendungL"), QStringLiteral("1,6"));
    EXPECT_EQ(TextOf(document, "pdbtxtVerwendungB"), QStringLiteral("1,14"));
    EXPECT_EQ(TextOf(document, "pdbtxtStatikBefestigerFsenkDruck"), QStringLiteral("1,824"));
    EXPECT_EQ(TextOf(document, "pdbtxtSpannungMMaxSenk"), QStringLiteral("0,300"));
    EXPECT_NE(PageOf(document, "pimgStatikKragarmFvorhRechts"), 0);
    EXPECT_NE(PageOf(document, "pimgKragarmLk"), 0);
    EXPECT_EQ(PageOf(document, "plblStatikNichtZulaessig"), 0);
    const size_t withStatics = document.Pages.size();

    header().SetPrintMitStatik(false);
    document = module.Generate();
    EXPECT_EQ(PageOf(document, "plblStatikHeader"), 0);
    // Neither the section nor its page break: the report is shorter, and no page is left empty.
    EXPECT_LT(document.Pages.size(), withStatics);
    // Components of the header and footer bands repeat on the pages whatever else is there. Their
    // names are collected so that the loop below counts real content only; a page with nothing but
    // its frame would count 0.
    QStringList frame;
    for (const ReportBand* band : {&module.MS_Report().Header, &module.MS_Report().Footer})
        for (const auto& component : band->Children())
            frame << component->Name;
    for (size_t index = 0; index < document.Pages.size(); ++index) {
        int content = 0;
        for (const ReportPrimitive& item : document.Pages[index].Items)
            content += frame.contains(item.Name) ? 0 : 1;
        EXPECT_GT(content, 0) << "page " << index + 1;
    }

    header().SetPrintMitStatik(true);
    // The option stays on, so it is the missing configuration alone that removes the section. The
    // records of the first run have to be emptied too.
    module.CurKonfiguration.reset();
    document = module.Generate();
    EXPECT_EQ(PageOf(document, "plblStatikHeader"), 0);
    EXPECT_TRUE(module.FKragarmStatikRecordArray.empty());
}

// A zone where no span is admissible prints its proofs at the span laid (one rafter spacing of
// 0,8 m), in red and with its zone starred, and a note says they are not admissible.
TEST_F(ResultSectionsTest, StaticsOfAZoneWithoutAdmissibleSpanAreMarked)
{
    Rail("Profil 40", "");
    const TKonfBereich zone = Zone();
    zone.SetHakenAbstand_ltHaken(0);
    zone.SetHakenAbstand_ltSchiene(0);
    zone.SetHakenAbstand_ltDurchbiegung(0);
    zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(0.5);
    header().SetPrintMitStatik(true);
    const ReportDocument document = module.Generate();
    // A count of 0 is proved as one spacing: L = 0.8 m, the fastener force 1.0 · 0.8 · 1.14 =
    // 0.912, and the admissible deflection 80 cm / 300 = 0.267 cm.
    EXPECT_EQ(TextOf(document, "pdbtxtVerwendungL"), QStringLiteral("0,8"));
    EXPECT_EQ(TextOf(document, "pdbtxtStatikBefestigerFsenkDruck"), QStringLiteral("0,912"));
    // A span of 0 would give a deflection of "0,000". At 0.8 m with the service load of 0.5 and Iy
    // = 30 it is about 0.010 cm, just enough to show in three decimals.
    EXPECT_NE(TextOf(document, "pdbtxtDurchbiegungFvorh"), QStringLiteral("0,000"));
    EXPECT_EQ(TextOf(document, "pdbtxtDurchbiegungFzul"), QStringLiteral("0,267"));
    EXPECT_TRUE(
        TextOf(document, "SubReport_StatikSchienendurchbiegung_BereichText").endsWith(QStringLiteral(" *")));
    // One zone gives one stress row, so exactly one red rectangle is expected. The text primitive
    // of the same name is left out by the check of its kind.
    int red = 0;
    for (const ReportPage& page : document.Pages)
        for (const ReportPrimitive* item : page.Find(QStringLiteral("pdbtxtSpannungSigVorh")))
            red += item->Kind == rpkRectangle && item->Brush == QColor(255, 0, 0);
    EXPECT_EQ(red, 1);
    EXPECT_NE(PageOf(document, "plblStatikNichtZulaessig"), 0);
}

// In a two-layer system the fastener spacings are the lower rail's checks: its section gives the
// stresses, and where no span is admissible the note names that rail, not the module rail above.
TEST_F(ResultSectionsTest, TwoLayerStaticsProveTheLowerRail)
{
    Rail("Profil 40", "");
    Rail("Kurzschiene B20", "", true);
    // Both rails come from the helper with Wy = 8 and Wz = 4. The lower one is given 2 and 1, so a
    // stress computed with the wrong rail would come out at a quarter of the expected value.
    const TBaseRail unten = konfiguration.GetKreuzSchienenTyp<TBaseRail>();
    unten.SetStaticWy(2);
    unten.SetStaticWz(1);
    const TKonfBereich zone = Zone();
    // Only the rail stress loses its admissible span; the fastener and the deflection keep their 2
    // spacings. One failing check is enough for the note.
    zone.SetHakenAbstand_ltSchiene(0);
    header().SetPrintMitStatik(true);
    const ReportDocument document = module.Generate();
    ASSERT_EQ(module.FSchienenspannungStatikRecordArray.size(), 1u);
    const auto& spannung = module.FSchienenspannungStatikRecordArray[0];
    EXPECT_DOUBLE_EQ(spannung.sigvorh, spannung.MMaxsenk / 2 + spannung.MMaxpar / 1);
    EXPECT_TRUE(AllTextOf(document, "plblStatikNichtZulaessig").contains(QStringLiteral("Kurzschiene B20")))
        << AllTextOf(document, "plblStatikNichtZulaessig").toStdString();
    EXPECT_FALSE(AllTextOf(document, "plblStatikNichtZulaessig").contains(QStringLiteral("Profil 40")));
}

// The first run fills the module's record and picture arrays, and the second uses the same module
// without a configuration. What Generate() did not clear would turn up again in the second report.
TEST_F(ResultSectionsTest, WithoutConfigurationNothingOfAnEarlierRunPrints)
{
    RoofHook(2.0, -1.0);
    Zone();
    konfiguration.GetStueckListe().Insert(QStringLiteral("B"), QStringLiteral("Dachhaken"), 10, 1, 4, 620, 1,
                                          QString());
    ReportDocument document = module.Generate();
    EXPECT_EQ(module.FMetafileArray[0].size(), 1u);
    EXPECT_NE(PageOf(document, "ppDBImageKonstruktionsansicht1"), 0);
    EXPECT_NE(PageOf(document, "ppDBImageDach"), 0);
    EXPECT_EQ(TextOf(document, "labelBemessungsgrundlagen"),
              QStringLiteral("System erfolgreich nachgewiesen"));

    module.CurKonfiguration.reset();
    document = module.Generate();
    for (const char* name : {"labelKonfigurationHeadLine", "ppDBImageDach", "ppDBImageKonstruktionsansicht1",
                             "labelStueckliste", "labelKonstruktion", "ppDBText34"})
        EXPECT_EQ(PageOf(document, name), 0) << name;
    // The drawings are kept in four arrays; each of them has to be emptied, also those the first
    // run may have left unused.
    for (int index = 0; index < 4; ++index)
        EXPECT_TRUE(module.FMetafileArray[index].empty());
    EXPECT_TRUE(module.FBOMRecordArray.empty());
    // The planning rows print, empty where they need the configuration.
    EXPECT_EQ(TextOf(document, "editModulanzahl"), QString());
    EXPECT_EQ(TextOf(document, "editGesamtleistung"), QString());
    EXPECT_EQ(TextOf(document, "labelBemessungsgrundlagen"), QStringLiteral("kein System gewählt"));
    EXPECT_NE(PageOf(document, "labelHinweise"), 0);
}

// A configuration that failed its proofs says so in the headline, above its drawings and its bill.
TEST_F(ResultSectionsTest, AFailingConfigurationsDrawingsAndBillSaySo)
{
    RoofHook(2.0, -1.0);
    const TKonfBereich zone = Zone();
    konfiguration.GetStueckListe().Insert(QStringLiteral("B"), QStringLiteral("Dachhaken"), 10, 1, 4, 620, 1,
                                          QString());
    ReportDocument document = module.Generate();
    EXPECT_EQ(TextOf(document, "labelStueckliste"), QStringLiteral("Materialliste"));
    EXPECT_FALSE(TextOf(document, "ppLabel30").contains(QStringLiteral("nachgewiesen")));

    // The state alone decides here: no utilisation is above 100 %, so the headline has no figure
    // to name and ends without brackets.
    konfiguration.SetValidState(vsInvalid);
    document = module.Generate();
    EXPECT_EQ(TextOf(document, "labelBemessungsgrundlagen"), QStringLiteral("System nicht nachgewiesen"));
    EXPECT_EQ(TextOf(document, "labelStueckliste"),
              QStringLiteral("Materialliste – System nicht nachgewiesen"));
    EXPECT_TRUE(TextOf(document, "ppLabel30").endsWith(QStringLiteral(" – System nicht nachgewiesen")))
        << TextOf(document, "ppLabel30").toStdString();

    // A used zone above 100 % decides it: the headlines name that figure.
    zone.SetIsBereichUsed(true);
    // 1.042 is a ratio; the headlines print it as a percentage with two decimals, "104,20 %".
    zone.SetHakenAuslastung(1.042);
    document = module.Generate();
    EXPECT_EQ(TextOf(document, "labelBemessungsgrundlagen"),
              QStringLiteral("System nicht nachgewiesen (104,20 %)"));
    EXPECT_EQ(TextOf(document, "labelStueckliste"),
              QStringLiteral("Materialliste – System nicht nachgewiesen (104,20 %)"));
}

// The preview, the PDF and the print show the same drawings: the PDF and the printer print the very
// pictures rendered, at twice the screen's resolution, the screen shows them halved; each is
// converted once for the screen however often the report runs.
TEST_F(ResultSectionsTest, PreviewPdfAndPrintShowTheSameDrawings)
{
    RoofHook(2.0, -1.0);
    Rail("Profil 40", "");
    house().SetGebaeudelaenge(30000); // a grid of tiles besides single pictures
    // The module draws through the cache, which asks the view only when it holds no matching
    // picture. One cache serves all four reports below, so pictures can carry over from one to the
    // next.
    TReportPictureCache cache(view);
    module.KonstruktionsView = &cache;
    struct TShown
    {
        QImage Image;
        QRectF Rect;
    };
    // Runs one report for the device and collects its drawings. The switches are restored after
    // each run, because a drawing asked for under different switches is rendered anew and the next
    // report has to start as this one did. Images and rectangles are copied out since the document
    // ends with the call; a copied QImage keeps its cache key.
    const auto drawings = [this, &cache](TReportDevice device) {
        module.DeviceType = device;
        const ReportDocument document = module.Generate();
        cache.RestoreSwitches();
        std::vector<TShown> shown;
        for (const ReportPage& page : document.Pages)
            for (const ReportPrimitive& item : page.Items)
                if (item.Kind == rpkImage && item.Name.startsWith(QStringLiteral("ppDBImage")))
                    shown.push_back({item.Image, item.Rect});
        return shown;
    };
    const std::vector<TShown> screen = drawings(rdScreen);
    const std::vector<TShown> pdf = drawings(rdPDF);
    const std::vector<TShown> printer = drawings(rdPrinter);
    // The second run for the screen, after the PDF and the printer, shows whether the halved
    // pictures survive the change of device.
    const std::vector<TShown> again = drawings(rdScreen);
    ASSERT_GE(screen.size(), 4u);
    ASSERT_EQ(pdf.size(), screen.size());
    ASSERT_EQ(printer.size(), screen.size());
    ASSERT_EQ(again.size(), screen.size());
    // The roof, fastener and rail plans are rendered once each over four reports. There are still
    // at least four pictures per report, because a drawing split into tiles counts as one
    // rendering.
    EXPECT_EQ(cache.Rendered(), 3);
    for (size_t i = 0; i < screen.size(); ++i) {
        SCOPED_TRACE(i);
        // Equal cache keys mean the same image data, not merely equal pixels: neither device made
        // a converted copy of its own.
        EXPECT_EQ(pdf[i].Image.cacheKey(), printer[i].Image.cacheKey());
        EXPECT_EQ(pdf[i].Rect, printer[i].Rect);
        EXPECT_EQ(screen[i].Rect, printer[i].Rect);
        // Not coarser than the print: 192 pixels per inch of the page.
        EXPECT_GE(pdf[i].Image.width() / (pdf[i].Rect.width() / 25.4), 190.0);
        // Both sides are brought to one format first, because QImage compares the format along
        // with the pixels and would report a difference for equal pictures.
        EXPECT_EQ(screen[i].Image.convertToFormat(QImage::Format_ARGB32),
                  Print_ReportModul::HalveImage(printer[i].Image).convertToFormat(QImage::Format_ARGB32));
        // Halving again would give equal pixels under a new key, so the same key shows that the
        // halved picture itself was kept.
        EXPECT_EQ(again[i].Image.cacheKey(), screen[i].Image.cacheKey());
    }
}

// The PDF after the preview takes the preview's pages with each drawing as rendered: the pages the
// PDF's own report lays out, item by item.
TEST_F(ResultSectionsTest, ThePreviewsPagesForThePdfAreThePdfsOwn)
{
    RoofHook(2.0, -1.0);
    Rail("Profil 40", "");
    house().SetGebaeudelaenge(30000);
    TReportPictureCache cache(view);
    module.KonstruktionsView = &cache;
    const auto generate = [this, &cache](TReportDevice device) {
        module.DeviceType = device;
        const ReportDocument document = module.Generate();
        cache.RestoreSwitches();
        return document;
    };
    // The screen's report comes first, so its pages hold the halved pictures. ForDevice has to put
    // the rendered ones back in their place for the comparison with the PDF's own pages to hold.
    const ReportDocument screen = generate(rdScreen);
    const ReportDocument pdf = generate(rdPDF);
    const ReportDocument derived = module.ForDevice(screen, rdPDF);
    ASSERT_EQ(derived.Pages.size(), pdf.Pages.size());
    int drawings = 0;
    for (size_t p = 0; p < pdf.Pages.size(); ++p) {
        const std::vector<ReportPrimitive>& items = pdf.Pages[p].Items;
        // The loop indexes both lists in step, so a differing count has to stop the test here.
        // Equal counts also mean that items are matched by position, which checks their order.
        ASSERT_EQ(derived.Pages[p].Items.size(), items.size()) << p;
        for (size_t i = 0; i < items.size(); ++i) {
            const ReportPrimitive& own = items[i];
            const ReportPrimitive& taken = derived.Pages[p].Items[i];
            SCOPED_TRACE(own.Name.toStdString());
            EXPECT_EQ(taken.Kind, own.Kind);
            EXPECT_EQ(taken.Rect, own.Rect);
            EXPECT_EQ(taken.Text, own.Text);
            // A null QImage has the key 0, so items without a picture compare equal here as well.
            EXPECT_EQ(taken.Image.cacheKey(), own.Image.cacheKey());
            // Counting the drawings guards against a comparison that passes because no drawing was
            // on the pages.
            drawings += own.Kind == rpkImage && own.Name.startsWith(QStringLiteral("ppDBImage"));
        }
    }
    EXPECT_GE(drawings, 4);
    // The screen's pages stay the screen's.
    EXPECT_EQ(module.ForDevice(screen, rdScreen).Pages.front().Items.size(),
              screen.Pages.front().Items.size());
}

// With one layer the arrays 1 and 3 are filled and 2 stays empty; the cross rail brings in the
// drawing of the lower layer in array 2.
TEST_F(ResultSectionsTest, DrawingsFollowTheLayers)
{
    RoofHook(2.0, -1.0);
    Rail("Profil 40", "");
    module.Generate();
    EXPECT_EQ(module.FMetafileArray[3].size(), 1u);
    EXPECT_EQ(module.FMetafileArray[1].size(), 1u);
    EXPECT_TRUE(module.FMetafileArray[2].empty());
    // The view is left with the modules hidden and the normal up-vector.
    EXPECT_FALSE(view.IsShown(ksModule));
    EXPECT_EQ(view.Up, QVector3D(0, 1, 0));

    Rail("Kreuzprofil", "", true);
    house().SetGebaeudelaenge(30000);
    house().SetGebaeudebreite(12000);
    const ReportDocument document = module.Generate();
    // The 30 m by 12 m house splits the lower layer's drawing into two tiles. The first picture
    // has to be tile 1, and array, pipeline and printed pages have to agree on two, so that no
    // tile is lost or printed twice.
    EXPECT_EQ(module.FMetafileArray[2].size(), 2u);
    EXPECT_EQ(view.TileOf(module.FMetafileArray[2][0]), 1);
    EXPECT_EQ(module.Pipeline(QStringLiteral("ppJITPipelineKonstruktionsansicht3")).Count(), 2);
    EXPECT_EQ(TextOf(document, "ppLabel32"), QStringLiteral("Grundschienen (untere Lage)"));
    int pictures = 0;
    for (const ReportPage& page : document.Pages)
        pictures += int(page.Find(QStringLiteral("ppDBImageKonstruktionsansicht3")).size());
    EXPECT_EQ(pictures, 2);
}

// The plan takes its layout from the paper size, which therefore has to be set before
// GenerateA0(). The frame and the picture are resized in the report itself, so their design sizes
// are read after the run.
TEST_F(ResultSectionsTest, PlanOnA0)
{
    Report& plan = module.reportA0();
    plan.Setup.PaperMM = QSizeF(841, 1189);
    house().SetGebaeudelaenge(30000);
    house().SetGebaeudebreite(12000);
    const ReportDocument document = module.GenerateA0();
    ASSERT_EQ(document.Pages.size(), 1u);
    const ReportComponent* region = plan.Detail.FindComponent(QStringLiteral("Region1"));
    const ReportComponent* image = plan.Detail.FindComponent(QStringLiteral("pimg1"));
    // The region leaves 45 mm of the paper's width and 35 mm of its height: 841 - 45 = 796 and
    // 1189 - 35 = 1154. The picture is 11 mm smaller than the region both ways, 785 by 1143.
    EXPECT_EQ(region->DesignMM.size(), QSizeF(796, 1154));
    EXPECT_EQ(image->DesignMM.size(), QSizeF(785, 1143));
    ASSERT_EQ(view.UpWhileDrawing.size(), 1u);
    // The house is wider than high and the sheet higher than wide, so the drawing is made with the
    // up-vector turned to x. Afterwards the view must have its normal one back, or the next
    // drawing would be turned too.
    EXPECT_EQ(view.UpWhileDrawing[0], QVector3D(1, 0, 0));
    EXPECT_EQ(view.Up, QVector3D(0, 1, 0));
    EXPECT_FALSE(document.Pages[0].Find(QStringLiteral("pimg1")).empty());
    EXPECT_TRUE(document.Pages[0].Find(QStringLiteral("Seiten")).empty());
}

// The bill and the fastener print in the language of the report's texts, whatever language the
// calculation wrote the bill in: Spanish rows under German texts print their German names, under
// English texts of their own their English ones. A row that keeps no name in that language (an
// older file, a row typed on the bill page) prints the name it has.
TEST_F(ResultSectionsTest, BillAndFastenerPrintInTheLanguageOfTheTexts)
{
    const TRoofHook hook = RoofHook(2.0, -1.0);
    hook.SetDescription_ENG(QStringLiteral("Roof hook"));
    hook.SetDescription_ESP(QStringLiteral("Gancho para teja"));
    Zone();
    // The row's main name is Spanish, as a calculation in Spanish would write it; the German and
    // English names are kept beside it. The row X below has only its main name.
    const TStueckListenItem row = konfiguration.GetStueckListe().Insert(
        QStringLiteral("MUSTER-DH"), QStringLiteral("Gancho para teja"), 10, 1, 4, 620, 1, QString());
    row.SetDescDEU(QStringLiteral("Dachhaken"));
    row.SetDescENG(QStringLiteral("Roof hook"));
    konfiguration.GetStueckListe().Insert(QStringLiteral("X"), QStringLiteral("Zubehör"), 1, 1, 0, 0, 2,
                                          QString());
    // The language alone does not decide. Spanish gives the German name with either list, not the
    // Spanish one the row holds, while English together with the English list gives the English
    // name.
    const struct
    {
        TLanguageselect Language;
        bool EnglishTexts;
        const char* Name;
    } cases[] = {{lsesp, false, "Dachhaken"},
                 {lsdeu, false, "Dachhaken"},
                 {lseng, true, "Roof hook"},
                 {lsesp, true, "Dachhaken"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Language));
        TLangList english;
        english.addRes(100156, QStringLiteral("Bill of materials"));
        // Each case needs a module of its own, since the texts are fixed on construction. The
        // english list is declared before it and so outlives it.
        TDataModule_Report printed(c.EnglishTexts ? english : texts);
        printed.CurProject = &project;
        printed.KonstruktionsView = &view;
        printed.DeviceType = rdPrinter;
        printed.CurKonfiguration = konfiguration;
        printed.Language = c.Language;
        const ReportDocument document = printed.Generate();
        ASSERT_EQ(printed.FBOMRecordArray.size(), 2u);
        EXPECT_EQ(printed.FBOMRecordArray[0].Desc, QString::fromUtf8(c.Name));
        EXPECT_EQ(printed.FBOMRecordArray[1].Desc, QStringLiteral("Zubehör"));
        EXPECT_EQ(TextOf(document, "editBefestigerName"), QString::fromUtf8(c.Name));
    }
}

// The result section starts under its heading: the fastener's heading once stood below the space
// of its picture, an empty band of 50 mm under "Ergebnis".
TEST_F(ResultSectionsTest, TheFastenerFollowsTheSectionHeadingAtOnce)
{
    RoofHook(2.0, -1.0);
    Zone();
    const ReportDocument document = module.Generate();
    const int page = PageOf(document, "labelBefestiger");
    ASSERT_NE(page, 0);
    // Rectangles are measured on their own page, so the distance below has a meaning only if both
    // headings stand on the same one.
    ASSERT_EQ(PageOf(document, "labelKonfigurationHeadLine"), page);
    const ReportPage& shown = document.Pages[size_t(page - 1)];
    const double heading = shown.Find(QStringLiteral("labelKonfigurationHeadLine")).front()->Rect.bottom();
    const double fastener = shown.Find(QStringLiteral("labelBefestiger")).front()->Rect.top();
    // Less than 5 mm rules out the space of a picture between the two, and more than 0 rules out
    // an overlap.
    EXPECT_LT(fastener - heading, 5.0);
    EXPECT_GT(fastener - heading, 0.0);
}
