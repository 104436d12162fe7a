// The preparation of the result sections before MS_Report generates: the roof plan, the article
// pictures, the structural proofs, the drawings of the application section and the bill of
// materials; and the plan of reportA0.
#include "DataModuleReport.h"

#include "DBCustom.h"
#include "DBFastening.h"
#include "DBRails.h"
#include "Exception.h"
#include "ReportDrawings.h"
#include "ReportResultTexts.h"
#include "ReportStatics.h"
#include "ZResource.h"
#include "metaexpr.h"

#include <QFile>

#include <algorithm>

using namespace Print_ReportModul;

namespace {

// An empty path or an absent file gives a null image, so the report prints an empty picture
// instead of failing.
QImage PictureFile(const QString& bildPfad)
{
    const QString file = DBCustom::FileInFolder(DBCustom::ImageDir(), bildPfad);
    return !bildPfad.isEmpty() && QFile::exists(file) ? QImage(file) : QImage();
}

} // namespace

void TDataModule_Report::Formula(const char* image, const QString& markup, const QFont& font) const
{
    // A layout without an image of this name is passed over, so the caption lists may name more
    // than a layout holds.
    if (auto* target = Find<ReportImage>(QString::fromLatin1(image)))
        metaexpr::RenderFormelToImage(markup, *target, font, true);
}

void TDataModule_Report::PrepareRoofPlanDrawing()
{
    // Slot 3 belongs to the roof plan, while slots 0 to 2 are filled by
    // PrepareConstructionDrawings. Clearing comes before the test, so without a configuration no
    // earlier plan is printed.
    FMetafileArray[3].clear();
    if (K() && CurProject && KonstruktionsView) {
        const THausParameterList house = CurProject->getHausparameter();
        // The drawing is made for the size of the image frame in the layout, so resizing
        // ppDBImageDach changes the plan as well.
        DrawRoofPlan(*KonstruktionsView, FMetafileArray[3],
                     Find<ReportImage>(QStringLiteral("ppDBImageDach"))->DesignMM.size(),
                     house.GetGebaeudelaenge(), house.GetGebaeudebreite());
    }
    // The simple layout drops the module and total figures together with their labels; label and
    // edit must stay paired in this list.
    const bool full = !IsSimple();
    for (const char* name :
         {"labelModulAnzahl", "editModulanzahl", "labelModulausrichtung", "editModulAusrichtung",
          "labelSchienenAusrichtung", "editSchienenAusrichtung", "labelGesamtgewicht", "editGesamtgewicht",
          "labelGesamtleistung", "editGesamtleistung"})
        SetVisible(QString::fromLatin1(name), full);
    SetVisible(QStringLiteral("ppSubReportKonstruktionsanleitung4"), K() && full);
    // Depends on the long printout alone, not on the simple layout or a configuration.
    SetVisible(QStringLiteral("RegionModulPlanung"), Header().GetPrintLangausdruck());
}

void TDataModule_Report::PrepareArticlePictures()
{
    // Nothing of an earlier generation may stay in the pictures.
    for (const char* name : {"imageBefestiger", "imageSchiene", "imageKreuzSchiene", "imageStockschrauben"})
        Find<ReportImage>(QString::fromLatin1(name))->Image = QImage();
    const TPlanungsParameterList* konfiguration = K();
    if (konfiguration) {
        const bool simple = IsSimple();
        // The type objects convert to bool, false meaning that none is chosen, so they are tested
        // before their values are read.
        const auto hook = konfiguration->GetRoofHookTyp<TRoofHook>();
        const auto bolt = konfiguration->GetHangerboltTyp<THangerBolt>();
        // One picture serves both kinds of fastener; if both are set, the roof hook wins over the
        // hanger bolt.
        if (hook || bolt)
            Find<ReportImage>(QStringLiteral("imageBefestiger"))->Image =
                PictureFile(hook ? hook.GetBildPfad() : bolt.GetBildPfad());
        const auto rail = konfiguration->GetSchienenTyp<TBaseRail>();
        const auto cross = konfiguration->GetKreuzSchienenTyp<TBaseRail>();
        SetVisible(QStringLiteral("RegionSchiene"), rail && !simple);
        // The second argument tells RailPicture whether a cross rail lies in the system, so the
        // rail picture can depend on the second layer.
        if (rail && !simple)
            Find<ReportImage>(QStringLiteral("imageSchiene"))->Image =
                PictureFile(RailPicture(rail.GetBildPfad(), bool(cross)));
        SetVisible(QStringLiteral("RegionKreuzSchiene"), cross && !simple);
        if (cross && !simple)
            Find<ReportImage>(QStringLiteral("imageKreuzSchiene"))->Image = PictureFile(cross.GetBildPfad());
        // A hanger bolt whose GetFliessmoment is zero is treated like none: its region is hidden
        // and no substructure drawing is loaded.
        const bool bolts = bolt && bolt.GetFliessmoment() != 0.0;
        SetVisible(QStringLiteral("RegionStockschrauben"), bolts);
        // When the hanger bolt region is hidden, the fastener region takes over 2 mm of space at
        // its lower edge.
        Find<ReportRegion>(QStringLiteral("RegionBefestiger"))->BottomOffsetMM = bolts ? 0.0 : 2.0;
        if (bolts && CurProject) {
            const TUnterkonstruktionsmaterial material =
                CurProject->getStockschraubenParameter().GetMaterialUK();
            // The class and the screw-in depth are shown for a substructure of ukHolz only.
            const bool wood = material == ukHolz;
            for (const char* name : {"RegionUKKlasse", "labelUKEinschraubtiefe", "editUKEinschraubtiefe"})
                SetVisible(QString::fromLatin1(name), wood);
            // With uknone no drawing fits, so the picture stays empty as cleared above. Everything
            // other than ukHolz gets the steel drawing.
            if (material != uknone) {
                auto* image = Find<ReportImage>(QStringLiteral("imageStockschrauben"));
                QImage drawing;
                try {
                    LoadBitmapFromZResource(
                        wood ? QStringLiteral("materialholz") : QStringLiteral("materialstahl"), drawing);
                } catch (const Exception&) {
                    drawing = QImage(); // a damaged resource leaves the picture empty, the report prints
                }
                // The drawing is stretched to the pixel size of its frame without keeping its
                // proportions, so the frame in the layout must have the proportions of the
                // drawing.
                if (!drawing.isNull())
                    image->Image = drawing.scaled(ScreenPixels(image->DesignMM.size()), Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation);
            }
        }
    }
    // This part also runs without a configuration: the first two sections then disappear, while
    // the design basis still prints in the long printout.
    const bool longPrint = Header().GetPrintLangausdruck();
    SetVisible(QStringLiteral("SubReport_Konfiguration"), longPrint && konfiguration);
    SetVisible(QStringLiteral("SubReport_Auslastung"), longPrint && konfiguration);
    SetVisible(QStringLiteral("SubReport_Bemessungsgrundlagen"), longPrint);
}

void TDataModule_Report::PrepareStatics()
{
    // The four arrays are filled in step, one row per used zone, so the same index means the same
    // zone in each. They are emptied even when no proofs are printed.
    FBefestigerStatikRecordArray.clear();
    FSchienenspannungStatikRecordArray.clear();
    FSchienendurchbiegungStatikRecordArray.clear();
    FKragarmStatikRecordArray.clear();
    // The proofs need a configuration, a project and the user's print option; section and page
    // break follow the same flag so that no blank page remains.
    const bool printed = K() && CurProject && Header().GetPrintMitStatik();
    SetVisible(QStringLiteral("SubReport_Statik"), printed);
    SetVisible(QStringLiteral("pgbrkStatik"), printed);
    if (printed) {
        const THausParameterList house = CurProject->getHausparameter();
        // The Pfetten spacing is the default, which rafters (baSparren) or baSicken replace with
        // their own.
        double spacing = house.GetPfettenAbstand();
        if (house.GetBefestigungsArt() == baSparren)
            spacing = house.GetSparrenAbstand();
        else if (house.GetBefestigungsArt() == baSicken)
            spacing = house.GetSickenAbstand();
        // Millimetres to metres, as the table functions expect: 900 becomes 0.9.
        const double a = spacing / 1000.0;
        // The fastener spacings are the checks of the rail the fasteners hold: in a two-layer system
        // the lower one.
        const TBaseRail rail = K()->BefestigterSchienenTyp();
        // Without a rail all section values are zero. Stress, deflection and cantilever then come
        // out as NaN and print empty, while the fastener forces are still calculated.
        const TRailSection section = rail ? TRailSection{rail.GetStaticIy(), rail.GetStaticIz(),
                                                         rail.GetStaticWy(), rail.GetStaticWz()}
                                          : TRailSection{};
        const TKonfDachlasten zones = K()->GetBereiche();
        for (int index = 0; index < zones.Count(); ++index) {
            const TKonfBereich zone = zones.getBereich(index);
            // Unused zones get no row, so a row's index need not equal the zone's index.
            if (!zone.GetIsBereichUsed())
                continue;
            // ZoneName is an optional callback for the printed name; without it the zone's own
            // designation is used.
            const TStatikZone values =
                StatikZone(zone, ZoneName ? ZoneName(zone.GetDescription()) : zone.GetBezeichnung());
            // The cross rail of a two-layer system was proved over a spacing and under loads of its
            // own (a configuration calculated before they were kept on the zone: the house spacing);
            // its overhang under the zone's design values beside that spacing.
            const bool crossRail = K()->GetKreuzSchienenTyp() && zone.GetNachweisAbstandXRail() > 0.0;
            // The loads are scaled on a copy, because the cantilever below still needs the
            // unscaled values.
            const TStatikZone proved = crossRail ? CrossRailProof(values, zone.GetNachweisLastfaktorXRail(),
                                                                  zone.GetNachweisNurLotXRail())
                                                 : values;
            // Hides the outer variable of the same name, which is in millimetres; this one is in
            // metres like a.
            const double spacing = crossRail ? zone.GetNachweisAbstandXRail() / 1000.0 : a;
            FBefestigerStatikRecordArray.push_back(FastenerForces(proved, spacing));
            FSchienenspannungStatikRecordArray.push_back(RailStress(proved, spacing, section));
            FSchienendurchbiegungStatikRecordArray.push_back(RailDeflection(proved, spacing, section));
            // Takes values where the three rows above take proved. Passing proved here would
            // multiply the cross rail's load factor into the overhang.
            FKragarmStatikRecordArray.push_back(Cantilever(values, spacing, section));
        }
        // Works for all four record types because each has a Zulaessig member. An empty array
        // gives false, so no used zone means no notice.
        const auto notAdmissible = [](const auto& records) {
            return std::any_of(records.begin(), records.end(), [](const auto& r) { return !r.Zulaessig; });
        };
        // One row beyond its admissible span, in whichever table, is enough to show the notice.
        SetVisible(QStringLiteral("plblStatikNichtZulaessig"),
                   notAdmissible(FBefestigerStatikRecordArray)
                       || notAdmissible(FSchienenspannungStatikRecordArray)
                       || notAdmissible(FSchienendurchbiegungStatikRecordArray)
                       || notAdmissible(FKragarmStatikRecordArray));
        // The formulas take the font of an ordinary label, so a font change in the layout carries
        // over to them.
        const QFont font = Find<ReportLabel>(QStringLiteral("labelSchienenName"))->Font;
        for (const TFormulaPicture& formula : StatikFormulas())
            Formula(formula.Image, QString::fromUtf8(formula.Markup), font);
    }
    // Without a configuration the full layout is assumed: the heading says that none is chosen.
    Find<ReportSubReport>(QStringLiteral("SubReport_Bemessungsgrundlagen"))->Title.Visible = !IsSimple();
}

void TDataModule_Report::PrepareConstructionDrawings()
{
    // Slots 0 to 2 are emptied first, so a single-layer system does not keep the cross rail plan
    // of an earlier generation.
    for (int index = 0; index < 3; ++index)
        FMetafileArray[index].clear();
    const TPlanungsParameterList* konfiguration = K();
    SetVisible(QStringLiteral("SubReport_Konstruktion"), konfiguration != nullptr);
    SetVisible(QStringLiteral("PageBreakKonstruktion"), konfiguration != nullptr);
    const bool twoLayers = konfiguration && bool(konfiguration->GetKreuzSchienenTyp());
    if (konfiguration && CurProject && KonstruktionsView) {
        const THausParameterList house = CurProject->getHausparameter();
        const double L = house.GetGebaeudelaenge();
        const double B = house.GetGebaeudebreite();
        // The image components count from 1 and the array from 0, so drawing n goes into slot n -
        // 1.
        auto size = [this](int number) {
            return Find<ReportImage>(QStringLiteral("ppDBImageKonstruktionsansicht%1").arg(number))
                ->DesignMM.size();
        };
        // The drawings are most of the report's work: the progress moves on after each.
        DrawFastenerPlan(*KonstruktionsView, FMetafileArray[0], size(1), L, B);
        // With two layers the steps are 86 and 88; with one layer the single step is 87, because
        // no third drawing follows.
        Progress(twoLayers ? 86 : 87);
        DrawRailPlan(*KonstruktionsView, FMetafileArray[1], size(2), L, B);
        // Slot 2 stays empty in a single-layer system.
        if (twoLayers) {
            Progress(88);
            DrawCrossRailPlan(*KonstruktionsView, FMetafileArray[2], size(3), L, B);
        }
    }
    const bool full = !IsSimple();
    // The legends need both the long printout and the full layout; the drawings' own subreports
    // below need just the full layout.
    const bool legends = Header().GetPrintLangausdruck() && full;
    for (const char* name :
         {"RegionKonstruktionsanleitung1", "RegionKonstruktionsanleitung2", "RegionKonstruktionsanleitung3"})
        SetVisible(QString::fromLatin1(name), legends);
    SetVisible(QStringLiteral("ppSubReportKonstruktionsanleitung2"), full);
    SetVisible(QStringLiteral("ppSubReportKonstruktionsanleitung3"), full);
    Find<ReportSubReport>(QStringLiteral("SubReport_Konstruktion"))->Title.Visible = full;
}

void TDataModule_Report::PrepareBillOfMaterials()
{
    FBOMRecordArray.clear();
    // Reset before the test, so the section on alternative articles is hidden when no bill is
    // built.
    FHasAlternativeArticle = false;
    if (K() && !IsSimple()) {
        FBOMRecordArray = BillRecords(K()->GetStueckListe(), PrintedLanguage(), FHasAlternativeArticle);
        // Sorted once after building, so the table prints in order of priority rather than in the
        // order of the parts list.
        SortByPriority(FBOMRecordArray);
    }
    SetVisible(QStringLiteral("SubReport_AlternativeArtikel"), FHasAlternativeArticle);
}

double TDataModule_Report::GetStuecklisteGewicht() const
{
    // The namespace must be written out: inside this method the plain name would find the method
    // itself. Without a configuration the weight is 0.
    return K() ? Print_ReportModul::GetStuecklisteGewicht(K()->GetStueckListe()) : 0.0;
}

void TDataModule_Report::reportA0BeforePrint()
{
    const ReportPageSetup& setup = FReportA0->Setup;
    auto* region = dynamic_cast<ReportRegion*>(FReportA0->Detail.FindComponent(QStringLiteral("Region1")));
    auto* image = dynamic_cast<ReportImage*>(FReportA0->Detail.FindComponent(QStringLiteral("pimg1")));
    const QMarginsF& margins = setup.MarginsMM;
    // The region fills the paper inside the margins less 10 mm, and the image is 11 mm smaller
    // again. Paper 1189 mm wide with margins of 10 mm gives 1159 mm and 1148 mm.
    region->DesignMM.setWidth(setup.PaperMM.width() - margins.left() - margins.right() - 10);
    region->DesignMM.setHeight(setup.PaperMM.height() - margins.top() - margins.bottom() - 10);
    image->DesignMM.setWidth(region->DesignMM.width() - 11);
    image->DesignMM.setHeight(region->DesignMM.height() - 11);
    // Cleared first, so without a view or a project the page stays empty. The frame sizes above
    // must be set before drawing, because DrawA0Plan works to the image's size.
    image->Image = QImage();
    if (KonstruktionsView && CurProject) {
        const THausParameterList house = CurProject->getHausparameter();
        image->Image = DrawA0Plan(*KonstruktionsView, image->DesignMM.size(), house.GetGebaeudelaenge(),
                                  house.GetGebaeudebreite());
    }
}
