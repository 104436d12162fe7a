// The result sections of MS_Report laid out in code: PV planning with the roof plan, result,
// structural proof, utilisation, design basis, application with its drawings, bill of materials,
// notes; and the one-page plan reportA0.
#include "DataModuleReport.h"

#include "DBFastening.h"
#include "DBRails.h"
#include "ReportDrawings.h"
#include "ReportFormat.h"
#include "ReportResultTexts.h"
#include "ReportStatics.h"
#include "metaexpr.h"

#include <QLocale>

#include <algorithm>

using namespace Print_ReportModul;

namespace {

// Lays out component trees once and leaves their content open: the builders place regions, labels
// and sub-reports, and attach lambdas that read CurProject, CurKonfiguration and FTexts when the
// report prints, so one layout serves successive generations with other data. Table rows come from
// pipelines, fetched by name, whose current record the cells and handlers read. Those lambdas run
// long after the builder has returned, so they hold copies of table entries instead of references
// to loop variables. Drawings pass through DrawingPictureOf, which fills the caches ForDevice
// later uses to turn a screen document into one for the printer or the PDF.
constexpr double RowMM = 5.0;
// The colour of a utilisation above 100 %, for a statics row that is not admissible.
const QColor NotAdmissibleBackground(255, 0, 0);
const QString Mm = QStringLiteral(" mm");

// A value column of a table: a DB text bound to the sub-report's pipeline.
ReportDBText* Cell(ReportSubReport& table, const QString& name, const QRectF& rect, const QString& field,
                   Qt::Alignment alignment = Qt::AlignHCenter)
{
    // The pipeline pointer is copied from the sub-report at this moment, so the sub-report's
    // DataPipeline must be set before its cells are added; one assigned afterwards would not reach
    // them.
    auto* text = table.Detail.Add<ReportDBText>(name, rect);
    text->DataPipeline = table.DataPipeline;
    text->DataField = field;
    text->Alignment = alignment;
    return text;
}

// Draws a rule as a rectangle of zero width over the band's present height. Set HeightMM on the
// band before calling this; ParentHeight then ties the rule to the band, which matters for the
// bill, whose rows grow with wrapped descriptions.
ReportLine* VerticalRule(ReportBand& band, const QString& name, double x)
{
    auto* rule = band.Add<ReportLine>(name, QRectF(x, 0, 0, band.HeightMM));
    rule->Vertical = true;
    rule->ParentHeight = true;
    return rule;
}

// Forms the numbered names of the drawing components and pipelines:
// "ppDBImageKonstruktionsansicht" with 2 gives "ppDBImageKonstruktionsansicht2". The prefix has to
// be Latin-1, and a pipeline name formed here must match the registered one exactly, because it is
// looked up by that string.
QString PictureName(const char* prefix, int number)
{
    return QString::fromLatin1(prefix) + QString::number(number);
}

} // namespace

// Turns the image held by the current record into the one the component shows, in three steps:
// hand the rendering to the JPEG cache, look for an earlier conversion, else convert and remember.
// The variant must hold a QImage; an empty or foreign value yields a null image and leaves the
// caches untouched.
QImage TDataModule_Report::DrawingPictureOf(const ReportDBImage& image, const QVariant& drawing)
{
    const QImage rendered = drawing.value<QImage>();
    // A null image stops here, before its cache key could become a map key that stands for no
    // drawing.
    if (rendered.isNull())
        return {};
    // The PDF shows the drawing as rendered: its JPEG data is made in the background meanwhile.
    FPdfJpegs.Prepare(rendered);
    // The drawings of the picture cache come back as the same images report after report.
    const auto key = std::make_pair(rendered.cacheKey(), DeviceType == rdScreen);
    // The key pairs the rendering's cache key with a flag for the screen, so printer and PDF share
    // one entry while the screen has its own. The same drawing shown on screen and then printed
    // therefore occupies two entries. QImage copies that share their pixels also share the cache
    // key, which is what makes a second report hit.
    if (const auto found = FDrawingPictures.find(key); found != FDrawingPictures.end())
        return found->second;
    // The target size comes from the component's design rectangle, so changing an image's
    // millimetres in a builder changes the pixels of its screen picture too. The key does not
    // contain this size: within one device class a rendering is expected to be shown at one size.
    const QImage picture = DrawingPicture(rendered, ScreenPixels(image.DesignMM.size()), DeviceType);
    FDrawingPictures.emplace(key, picture);
    // Remembers the way back from the reduction to its rendering, for ForDevice. This is needed
    // for the screen alone, as the other devices are given the rendering itself. The entry is made
    // when the reduction is first converted; a later cache hit returns the same image with the
    // same key, so the entry still fits.
    if (DeviceType == rdScreen)
        FRenderedOfScreen.emplace(picture.cacheKey(), rendered);
    return picture;
}

// Works on its own copy of the document and swaps images by cache key, leaving the other
// properties of the page items as they were. It depends on DrawingPictureOf having run for the
// screen in this module, since that call recorded which rendering belongs to which reduction.
ReportDocument TDataModule_Report::ForDevice(ReportDocument screen, TReportDevice device) const
{
    // A document for the screen already holds the reductions, so it goes back unchanged.
    if (device == rdScreen)
        return screen;
    // Image items whose key is not recorded, such as a logo, keep their picture. The match holds
    // as long as the page shares the pixels of the picture it was given: editing or converting
    // that image on the way would give it a new cache key, and the small screen picture would then
    // remain on the page.
    for (ReportPage& page : screen.Pages)
        for (ReportPrimitive& item : page.Items)
            if (item.Kind == rpkImage)
                if (const auto found = FRenderedOfScreen.find(item.Image.cacheKey());
                    found != FRenderedOfScreen.end())
                    item.Image = found->second;
    return screen;
}

// There are two ways to have no configuration: the optional is empty, or it holds a handle that
// tests false. Both give nullptr, so callers need a single test. The pointer leads into
// CurKonfiguration and must not be kept across an assignment to it; the print-time lambdas
// therefore call K() afresh.
const TPlanungsParameterList* TDataModule_Report::K() const
{
    return CurKonfiguration.has_value() && bool(*CurKonfiguration) ? &*CurKonfiguration : nullptr;
}

// The dash belongs to the suffix and appears only with a failure text, so headings can append the
// result without a test and stay unchanged for a configuration that passed or when none is
// selected.
QString TDataModule_Report::FailureSuffix() const
{
    const QString failure = K() ? FailureText(*K(), FTexts) : QString();
    return failure.isEmpty() ? QString() : QStringLiteral(" – ") + failure;
}

bool TDataModule_Report::IsSimple() const
{
    return K() && K()->GetIsSimpleCalculation();
}

// The module is taken from the project's planning parameters and not from the selected
// configuration, so its data can print before a configuration exists. Without a project the result
// is a null handle, which callers must test before reading from it.
TModultyp TDataModule_Report::Modul() const
{
    return CurProject ? CurProject->getPlanungsparameter().GetModultyp() : TModultyp(nullptr);
}

// Builds three parts from top to bottom: a two-column grid of module data with a warning line
// below it, the two optional gap regions, and the roof plan in the section's summary, where it
// follows the detail.
void TDataModule_Report::BuildPlanning(ReportBand& detail)
{
    auto* section = AddSection(detail, QStringLiteral("SubReport_Planung"),
                               QStringLiteral("labelPlanungHeadLine"), 100154);
    ReportBand& band = section->Detail;
    // Dereferences CurProject, so it needs a project. The orientation values and the warning line
    // below test CurProject first and print an empty text without one.
    auto planning = [this] { return CurProject->getPlanungsparameter(); };
    // The number of visible modules in the configuration's strings, read at print time. It falls
    // back to 0 without a configuration; the three values that use it test K() themselves, so an
    // empty text appears there instead of a zero.
    auto count = [this] { return K() ? K()->GetModulstraenge().TotalVisibleModulCount() : 0; };
    auto* modules = band.AddBelow<ReportRegion>(QStringLiteral("RegionModulPlanung"), 0, 0, 175, 46);
    struct Pair
    {
        // Names the caption component and, in the next field, supplies its text; the last two
        // fields do the same for the value beside it. The texts are functions so that language and
        // project are looked up at print time.
        const char* label;
        std::function<QString()> labelText;
        const char* edit;
        std::function<QString()> value;
    };
    auto res = [this](int id) { return [this, id] { return Res(id); }; };
    // Wraps a formatter that needs a module: the module is fetched when the value prints, and a
    // null one gives an empty text before the formatter runs. The formatters in the tables can
    // therefore read from their argument without a test.
    auto modulValue = [this](std::function<QString(const TModultyp&)> text) {
        return [this, text = std::move(text)] {
            const TModultyp modul = Modul();
            return modul ? text(modul) : QString();
        };
    };
    // The left column of the grid. It must keep exactly as many entries as the right one, because
    // the loop below runs over both with one fixed row count.
    const Pair left[] = {
        {"labelModulHersteller", res(100301), "editModulHersteller",
         modulValue([](const TModultyp& m) { return m.GetHersteller(); })},
        {"labelModulTyp", res(100283), "editModulTyp",
         modulValue([](const TModultyp& m) { return m.GetBezeichnung(); })},
        {"labelModulLeistung", res(100113), "editModulLeistung", modulValue([](const TModultyp& m) {
             return FormatFixed(m.GetLeistung(), 4, 0) + QStringLiteral(" Watt");
         })},
        {"labelModulAnzahl", res(100138), "editModulanzahl",
         [this, count] {
             // Shows the count followed by a unit text. A configuration without visible modules
             // prints 0, while a missing configuration prints nothing.
             return K() ? QString::number(count()) + QLatin1Char(' ') + Res(100406) : QString();
         }},
        {"labelModulausrichtung", [this] { return Res(100109) + QLatin1Char(' ') + Res(100100); },
         "editModulAusrichtung",
         [this, planning] {
             return CurProject ? ModulAusrichtungText(planning().GetModulausrichtung(), FTexts) : QString();
         }},
        {"labelSchienenAusrichtung", [this] { return Res(100109) + QLatin1Char(' ') + Res(100037); },
         "editSchienenAusrichtung",
         [this, planning] {
             // The rails' direction is worded from both orientations, the rails' and the modules',
             // so both are passed on.
             return CurProject ? SchienenAusrichtungText(planning().GetSchienenausrichtung(),
                                                         planning().GetModulausrichtung(), FTexts)
                               : QString();
         }},
    };
    const Pair right[] = {
        {"labeModullLaenge", res(100025), "editModulLaenge",
         modulValue([](const TModultyp& m) { return FormatFixed(m.GetLaengeMM(), 4, 0) + Mm; })},
        {"labeModullBreite", res(100026), "editModulBreite",
         modulValue([](const TModultyp& m) { return FormatFixed(m.GetBreiteMM(), 4, 0) + Mm; })},
        {"labeModullHoehe", res(100027), "editModulHoehe",
         modulValue([](const TModultyp& m) { return FormatFixed(m.GetHoeheMM(), 4, 1) + Mm; })},
        {"labelModulgewicht2", res(100282), "editModulgewicht2", modulValue([](const TModultyp& m) {
             return FormatFixed(m.GetGewichtG(), 4, 2) + QStringLiteral(" kg");
         })},
        {"labelGesamtgewicht", res(100409), "editGesamtgewicht",
         [this, count] {
             const TModultyp modul = Modul();
             // The weight of the visible modules together: it needs the configuration for the
             // count and the project's module for the single weight, and stays empty if either is
             // missing.
             return K() && modul ? Kilograms(count() * modul.GetGewichtG(), 2) : QString();
         }},
        {"labelGesamtleistung", res(100270), "editGesamtleistung",
         [this, count] {
             // Unlike the values above, the power is taken from the module of the configuration
             // itself, so that handle has its own test.
             if (!K() || !K()->GetModultyp())
                 return QString();
             // The number follows the default locale's decimal sign but without a thousands
             // separator. With 3000 modules of 400 W, 3000 * 400 / 1000.0 gives 1200, printed with
             // two decimals and no mark after the 1. Dividing by 1000.0 keeps the fraction: 25
             // modules of 410 W give 10.25 kW.
             QLocale locale;
             locale.setNumberOptions(QLocale::OmitGroupSeparator);
             return locale.toString(count() * K()->GetModultyp().GetLeistung() / 1000.0, 'f', 2)
                    + QStringLiteral(" kW");
         }},
    };
    // The bound is fixed at 6 because the arrays decay to pointers in the pairs below and lose
    // their length. A pair added to both tables needs a higher bound here and a taller region as
    // well: the sixth row starts at 3 + 6 * 5 = 33 mm, and the warning line follows at 39 mm.
    for (int row = 0; row < 6; ++row) {
        const double top = 3 + 6.0 * row;
        // Walks the two columns side by side with their left edges. A caption takes 38 mm from
        // that edge and its value 40 mm from 39 mm on, so the left column ends at 8 + 79 = 87 mm,
        // just before the right one begins at 89 mm.
        for (const auto& [pairs, x0] : {std::pair{left, 8.0}, std::pair{right, 89.0}}) {
            const Pair& pair = pairs[row];
            AddValue(*modules, QString::fromLatin1(pair.label), QRectF(x0, top, 38, RowMM), pair.labelText);
            AddValue(*modules, QString::fromLatin1(pair.edit), QRectF(x0 + 39, top, 40, RowMM), pair.value);
        }
    }
    AddValue(*modules, QStringLiteral("labelPlanungshinweis"), QRectF(8, 39, 159, RowMM), [this, planning] {
        return CurProject ? PlanningWarning(Modul(), planning().GetModulausrichtung(), FTexts) : QString();
    });

    // Expansion joints and maintenance paths print only when the planning uses them.
    const struct
    {
        const char* region;
        const char* heading;
        const char* headingText;
        // In order: caption of the distance, its value, caption of the width, its value. The two
        // texts in the next field belong to the first and third of these names.
        const char* names[4];
        const char* texts[2];
        // Pointers to member functions let one loop build both regions: each entry names the
        // getters, and they are called on the project's current planning parameters when the
        // region prints.
        bool (TPlanungsParameterList::*used)() const;
        double (TPlanungsParameterList::*distance)() const;
        double (TPlanungsParameterList::*width)() const;
    } gaps[] = {{"RegionDehnungsfugen",
                 "LabelDehnungsfugen",
                 "Dehnungsfugen",
                 {"LabelDehnungsfugenabstand", "EditDehnungsfugenabstand", "LabelDehnungsfugenbreite",
                  "EditDehnungsfugenbreite"},
                 {"Abstand zwischen Dehnungsfugen", "Dehnungsfugenbreite"},
                 &TPlanungsParameterList::GetUseDehnungsfuge,
                 &TPlanungsParameterList::GetDehnungsfugeAbstand,
                 &TPlanungsParameterList::GetDehnungsfugeBreite},
                {"RegionWartungsgaenge",
                 "LabelWartungsgaenge",
                 "Wartungsgänge",
                 {"LabelWartungsgangabstand", "EditWartungsgangabstand", "LabelWartungsgangbreite",
                  "EditWartungsgangbreite"},
                 {"Abstand zwischen Wartungsgängen", "Wartungsgangbreite"},
                 &TPlanungsParameterList::GetUseWartungsgang,
                 &TPlanungsParameterList::GetWartungsgangAbstand,
                 &TPlanungsParameterList::GetWartungsgangBreite}};
    for (const auto& gap : gaps) {
        auto* region = band.AddBelow<ReportRegion>(QString::fromLatin1(gap.region), 0, 0, 175, 15);
        // Copied out of the entry because the lambda runs at print time, when the gaps array no
        // longer exists. A capture of the loop variable by reference would dangle; the distance
        // and width getters below are copied for the same reason.
        const auto used = gap.used;
        // Sets the visibility on each printing, in both directions, so a region hidden for one
        // project appears again for the next that uses the gap. Without a project it is hidden
        // before planning() is reached.
        region->OnPrint = [this, region, planning, used] {
            region->Visible = CurProject && (planning().*used)();
        };
        auto* heading = region->Add<ReportLabel>(QString::fromLatin1(gap.heading), QRectF(0, 1, 175, 6));
        heading->Text = QString::fromUtf8(gap.headingText);
        heading->Font = ReportFont(11);
        region->Add<ReportLabel>(QString::fromLatin1(gap.names[0]), QRectF(8, 8, 58, RowMM))->Text =
            QString::fromUtf8(gap.texts[0]);
        const auto distance = gap.distance;
        AddValue(*region, QString::fromLatin1(gap.names[1]), QRectF(67, 8, 21, RowMM), [planning, distance] {
            // The planning holds the distance in millimetres and the report shows metres: 15000 /
            // 1000.0 is 15 m.
            return FormatFixed((planning().*distance)() / 1000.0, 5, 2) + QStringLiteral(" m");
        });
        region->Add<ReportLabel>(QString::fromLatin1(gap.names[2]), QRectF(89, 8, 38, RowMM))->Text =
            QString::fromUtf8(gap.texts[1]);
        const auto width = gap.width;
        AddValue(*region, QString::fromLatin1(gap.names[3]), QRectF(128, 8, 40, RowMM), [planning, width] {
            // The width is shown in centimetres instead, so it is divided by 10.0: 200 mm print as
            // 20 cm.
            return FormatFixed((planning().*width)() / 10.0, 5, 0) + QStringLiteral(" cm");
        });
    }

    // The roof plan, one record per picture.
    section->Summary.Visible = true;
    // The sub-report is created with a height of 0 and takes its size from its records, so the
    // summary around it has to be able to grow.
    section->Summary.Dynamic = true;
    auto* plan = section->Summary.Add<ReportSubReport>(QStringLiteral("ppSubReportKonstruktionsanleitung4"),
                                                       QRectF(0, 0, 175, 0));
    plan->DataPipeline = &Pipeline(QStringLiteral("ppJITPipelineKonstruktionsansicht4"));
    // The row is fixed at 219 mm for a region of 210 mm, so each roof picture takes the same
    // height whatever it shows.
    plan->Detail.Dynamic = false;
    plan->Detail.HeightMM = 219;
    auto* region = plan->Detail.Add<ReportRegion>(QStringLiteral("Region2"), QRectF(0, 0, 175, 210));
    auto* image = region->Add<ReportDBImage>(QStringLiteral("ppDBImageDach"),
                                             QRectF(QPointF(4.2, 3.9), RoofPlanImageMM));
    image->DataPipeline = plan->DataPipeline;
    image->DataField = QStringLiteral("Image");
    // Receives the image of the pipeline's current record and replaces it by the one for the
    // current device. The captured pointer is the component that holds this handler, so it lives
    // as long as the handler does.
    image->OnGetPicture = [this, image](QVariant& value) { value = DrawingPictureOf(*image, value); };
}

// Builds the regions for fastener, hanger-bolt substructure, rail and cross rail, one under the
// other. Each has a picture at the right and, at the left, a chain of caption and value rows built
// with the local Rows helper. Texts for missing articles come out empty instead of the rows being
// left out here.
void TDataModule_Report::BuildResult(ReportBand& detail)
{
    auto* section = AddSection(detail, QStringLiteral("SubReport_Konfiguration"),
                               QStringLiteral("labelKonfigurationHeadLine"), 100155);
    ReportBand& band = section->Detail;
    // A column of description/value rows, each below the one before, so a wrapped text pushes the rest.
    struct Rows
    {
        ReportRegion& region;
        // The bottom of the chain so far, to which the next row is attached. Each chain in this
        // method begins with Heading, which sets it, so Row has a component to stand below.
        ReportComponent* last = nullptr;
        // The row is a region of its own: it grows with the taller of its two texts, so a value
        // wrapped onto a second line pushes the next row down instead of printing over it.
        void Row(const char* label, std::function<QString()> labelText, const char* edit,
                 std::function<QString()> value)
        {
            // The wrapping region gets the caption's name with "Zeile" appended, which leaves the
            // plain name to the caption itself, so that a lookup by name finds the label and not
            // its row.
            auto* row = region.AddBelow<ReportRegion>(QString::fromLatin1(label) + QStringLiteral("Zeile"), 0,
                                                      0.3, 100, RowMM, last);
            auto* description = row->Add<ReportLabel>(QString::fromLatin1(label), QRectF(8, 0, 45, RowMM));
            description->OnGetText = [labelText = std::move(labelText)](QString& text) {
                text = labelText();
            };
            description->WordWrap = true;
            auto* edited = row->Add<ReportLabel>(QString::fromLatin1(edit), QRectF(54, 0, 46, RowMM));
            edited->OnGetText = [value = std::move(value)](QString& text) { text = value(); };
            edited->WordWrap = true;
            last = row;
        }
        void Heading(const char* name, std::function<QString()> text)
        {
            // The first heading stands at the region's top, beside the picture added before it,
            // not below it (which left an empty band under the section's heading).
            auto* heading = last ? region.AddBelow<ReportLabel>(QString::fromLatin1(name), 0, 1, 100, 6, last)
                                 : region.Add<ReportLabel>(QString::fromLatin1(name), QRectF(0, 1, 100, 6));
            heading->OnGetText = [text = std::move(text)](QString& value) { value = text(); };
            heading->Font = ReportFont(11);
            last = heading;
        }
    };
    auto res = [this](int id) { return std::function<QString()>([this, id] { return Res(id); }); };
    // Keeps the bare pointer and decodes it at print time, so it may be given string literals
    // only; the buffer of a temporary string would be gone by then.
    auto fixedText = [](const char* text) {
        return std::function<QString()>([text] { return QString::fromUtf8(text); });
    };

    // The fastener: the roof hook, else the hanger bolt.
    auto fastener = [this] {
        // A null article stands for "no configuration", and also for a configuration with neither
        // hook nor hanger bolt. The rows below test the handle and print nothing in both cases.
        if (!K())
            return TDachBefestigerArtikel(nullptr);
        // A hook takes precedence, so the hanger bolt is asked for only if the configuration has
        // none. Both come back under the common fastener type, which lets the rows read either in
        // the same way.
        if (const auto hook = K()->GetRoofHookTyp<TDachBefestigerArtikel>())
            return hook;
        return K()->GetHangerboltTyp<TDachBefestigerArtikel>();
    };
    // Tells the load rows which kind of fastener they describe, as zero capacities are treated
    // differently for hooks and hanger bolts.
    auto isHook = [this] { return K() && bool(K()->GetRoofHookTyp()); };
    auto* fastening = band.AddBelow<ReportRegion>(QStringLiteral("RegionBefestiger"), 0, 0, 175, 50);
    fastening->Add<ReportImage>(QStringLiteral("imageBefestiger"), QRectF(101, 7, 63.8, 42));
    Rows rows{*fastening};
    rows.Heading("labelBefestiger", res(100036));
    // The counterpart of modulValue for the fastener: it fetches the article at print time and
    // calls the formatter only with one that exists.
    auto article = [fastener](std::function<QString(const TDachBefestigerArtikel&)> text) {
        return [fastener, text = std::move(text)] {
            const TDachBefestigerArtikel f = fastener();
            return f ? text(f) : QString();
        };
    };
    rows.Row("lblArtikelnummer", res(100135), "editArtikelnummer",
             article([](const TDachBefestigerArtikel& f) { return f.GetItemNo(); }));
    rows.Row("labelBefestigerName", res(100136), "editBefestigerName",
             article([this](const TDachBefestigerArtikel& f) { return f.Description(PrintedLanguage()); }));
    rows.Row("labelZubehoer", fixedText("Zubehör"), "editZubehoer", fixedText("Kalotte oder Schirmdichtung"));
    // A roof hook without a pressure capacity prints no loads; a hook prints only the loads it has.
    using Getter = double (TDachBefestigerArtikel::*)() const;
    const struct
    {
        const char* label;
        int id;
        const char* edit;
        Getter value;
    } loads[] = {{"labelBefestigerMaxDruckSenk", 100255, "editBefestigerMaxDruckSenk",
                  &TDachBefestigerArtikel::GetStrainPressureVerticalKN},
                 {"labelBefestigerMaxSogSenk", 100256, "editBefestigerMaxSogSenk",
                  &TDachBefestigerArtikel::GetStrainSuctionVerticalKN},
                 {"labelBefestigerMaxDruckPar", 100257, "editBefestigerMaxDruckPar",
                  &TDachBefestigerArtikel::GetStrainPressureSuctionParallelKN}};
    for (const auto& load : loads) {
        // The getter and the text id are copied into locals because the row's lambdas outlive this
        // loop and its table.
        const Getter getter = load.value;
        const int id = load.id;
        rows.Row(
            load.label,
            [this, fastener, isHook, id] {
                const TDachBefestigerArtikel f = fastener();
                return f && (!isHook() || f.GetStrainPressureVerticalKN() != 0.0) ? Res(id) : QString();
            },
            load.edit,
            [fastener, isHook, getter] {
                const TDachBefestigerArtikel f = fastener();
                // A capacity of 0.0 leaves the value empty for a hook. A hanger bolt passes this
                // test with any value, so its zero is printed with the unit.
                if (!f || (isHook() && (f.*getter)() == 0.0))
                    return QString();
                return FormatFixed((f.*getter)(), 4, 2) + QStringLiteral(" kN");
            });
    }

    // The hanger-bolt substructure.
    auto* bolts = band.AddBelow<ReportRegion>(QStringLiteral("RegionStockschrauben"), 0, 0, 175, 60);
    bolts->Add<ReportImage>(QStringLiteral("imageStockschrauben"), QRectF(101, 7, 64.0, 48.9));
    // Dereferences the project without a test. Its uses in this method sit inside withBolts, which
    // calls them only when a project and a configuration are present; a new row should go the same
    // way.
    auto parameters = [this] { return CurProject->getStockschraubenParameter(); };
    // Guards a text by both the configuration and the project and yields an empty string if one is
    // missing. The test runs at print time, so the rows follow a later change of either.
    auto withBolts = [this](std::function<QString()> text) {
        return [this, text = std::move(text)] { return K() && CurProject ? text() : QString(); };
    };
    Rows boltRows{*bolts};
    boltRows.Heading("memoUnterkonstruktion", res(100418));
    // Both material rows say what they are; the text id the layout named reads "Widerstandsmoment".
    boltRows.Row("labelMaterialUK", fixedText("Material"), "editMaterialUK", withBolts([this, parameters] {
                     switch (parameters().GetMaterialUK()) {
                     case ukStahl: return Res(100185);
                     case ukHolz: return Res(100184);
                     default: return QString();
                     }
                 }));
    // Built by hand instead of with Row, but anchored to the chain's last element in the same way
    // and with the same column positions, 8 mm for the caption and 54 mm for the value.
    auto* woodClass =
        bolts->AddBelow<ReportRegion>(QStringLiteral("RegionUKKlasse"), 0, 0.3, 100, RowMM, boltRows.last);
    woodClass->Add<ReportLabel>(QStringLiteral("memoMaterialUK"), QRectF(8, 0, 45, RowMM))->OnGetText =
        [this](QString& text) { text = Res(100187); };
    AddValue(*woodClass, QStringLiteral("editUKKlasse"), QRectF(54, 0, 46, RowMM), withBolts([parameters] {
        static const char* const classes[] = {"C14", "C16", "C18", "C20", "C22", "C24",
                                              "C27", "C30", "C35", "C40", "C45", "C50"};
        // Converts the wood class to an index into the names, which needs the enum to run without
        // gaps in the order of the table: five steps above hkC14 is index 5, "C24". A value
        // outside 0 to 11 gives an empty text instead of reading beyond the table, and so does a
        // material other than wood.
        const int index = int(parameters().GetHolzKlasse()) - int(hkC14);
        return parameters().GetMaterialUK() == ukHolz && index >= 0 && index < 12
                   ? QString::fromLatin1(classes[index])
                   : QString();
    }));
    // Puts the hand-built row into the chain. Without this the thickness row would be attached to
    // the material row and land on top of the wood class.
    boltRows.last = woodClass;
    boltRows.Row("labelUKDicke", res(100189), "editUKDicke",
                 withBolts([parameters] { return FormatFixed(parameters().GetDickeUK(), 3, 2) + Mm; }));
    // The screw-in depth applies to wood; with another material the caption stays and the value is
    // empty.
    boltRows.Row("labelUKEinschraubtiefe", res(100188), "editUKEinschraubtiefe", withBolts([parameters] {
                     return parameters().GetMaterialUK() == ukHolz
                                ? FormatFixed(parameters().GetEinschraubtiefe(), 3, 2) + Mm
                                : QString();
                 }));
    boltRows.Heading("memoProfiltafel", res(100190));
    boltRows.Row("labelMaterialPT", fixedText("Material"), "editMaterialPT", withBolts([this, parameters] {
                     switch (parameters().GetMaterialPT()) {
                     case ptStahl: return Res(100185);
                     case ptAluminium: return Res(100191);
                     default: return QString();
                     }
                 }));
    boltRows.Row("labelDickePT", res(100189), "editDickePT",
                 withBolts([parameters] { return FormatFixed(parameters().GetDickePT(), 3, 2) + Mm; }));
    boltRows.Row("labelL1", fixedText("L1"), "editL1",
                 withBolts([parameters] { return FormatFixed(parameters().GetL1(), 3, 1) + Mm; }));
    boltRows.Row("labelL2", fixedText("L2"), "editL2",
                 withBolts([parameters] { return FormatFixed(parameters().GetL2(), 3, 1) + Mm; }));

    // Rails and cross rails: the cross rail lies across the rails, so its axes print one letter lower.
    const struct
    {
        // One entry per rail region. The flag at its end picks the rail type, texts and component
        // names, so both regions come from one loop.
        const char* region;
        const char* prefix;
        const char* image;
        const char* axes[4];
        bool cross;
    } railRegions[] = {
        {"RegionSchiene", "Schienen", "imageSchiene", {"Iz", "Iy", "Wz", "Wy"}, false},
        {"RegionKreuzSchiene", "KreuzSchienen", "imageKreuzSchiene", {"Iy", "Ix", "Wy", "Wx"}, true}};
    for (const auto& railRegion : railRegions) {
        auto* region = band.AddBelow<ReportRegion>(QString::fromLatin1(railRegion.region), 0, 0, 175, 50);
        region->Add<ReportImage>(QString::fromLatin1(railRegion.image), QRectF(101, 7, 63.8, 42));
        // A copy for the lambdas below, which are called when the loop's entry no longer exists.
        const bool cross = railRegion.cross;
        // Fetches the rail this region describes, at print time. It returns a null rail without a
        // configuration, and the value rows test for that before they read.
        auto rail = [this, cross] {
            if (!K())
                return TBaseRail(nullptr);
            return cross ? K()->GetKreuzSchienenTyp<TBaseRail>() : K()->GetSchienenTyp<TBaseRail>();
        };
        // A cross rail in the configuration is what makes a system two-layered here. The first
        // region's heading and rail name depend on it, although they describe the other rail.
        auto twoLayers = [this] { return K() && bool(K()->GetKreuzSchienenTyp()); };
        Rows railRows{*region};
        const QByteArray prefix(railRegion.prefix);
        // The cross rail has one fixed heading. The other region has two, because the rail is
        // called differently when it is one of two layers than when it is the sole layer.
        railRows.Heading(cross ? "labelKreuzSchiene" : "labelSchiene", [this, cross, twoLayers] {
            return Res(cross ? 100317 : (twoLayers() ? 100316 : 100037));
        });
        railRows.Row(cross ? "labelKreuzSchienenName" : "labelSchienenName", res(100136),
                     cross ? "editKreuzSchienenName" : "editSchienenName", [rail, cross, twoLayers] {
                         const TBaseRail r = rail();
                         if (!r)
                             return QString();
                         // The cross rail prints its plain name. The other rail's name is worded
                         // by RailName, which is also given the rail's picture path and the number
                         // of layers as a flag.
                         return cross ? r.GetRailName()
                                      : RailName(r.GetRailName(), r.GetBildPfad(), twoLayers());
                     });
        using RailGetter = double (TBaseRail::*)() const;
        // The getters are the same for both regions; only the printed axis letters differ. For the
        // cross rail, index 0 calls GetStaticIz and is captioned "Iy", and index 3 calls
        // GetStaticWy and is captioned "Wx". The order here must therefore match the axes arrays
        // above.
        const RailGetter values[] = {&TBaseRail::GetStaticIz, &TBaseRail::GetStaticIy,
                                     &TBaseRail::GetStaticWz, &TBaseRail::GetStaticWy};
        // The first row belongs to the rail and the second to the cross rail; the bool cross
        // serves as the index, false giving 0 and true 1. The names are written out because they
        // do not follow one pattern: some captions have "Widerstandmoment" where their values have
        // "Widerstandsmoment". A lookup by name needs that exact spelling.
        static const char* const labels[2][4] = {
            {"labelSchienenTraegheitsmomentIz", "labelSchienenTraegheitsmomentIy",
             "labelSchienenWiderstandsmomentWz", "labelSchienenWiderstandmomentWy"},
            {"labelKreuzSchienenTraegheitsmomentIz", "labelKreuzSchienenTraegheitsmomentIy",
             "labelKreuzSchienenWiderstandsmomentWz", "labelKreuzSchienenWiderstandmomentWy"}};
        static const char* const edits[2][4] = {
            {"editSchienenTraegheitsmomentIz", "editSchienenTraegheitsmomentIy",
             "editSchienenWiderstandsmomentWz", "editSchienenWiderstandsmomentWy"},
            {"editKreuzSchienenTraegheitsmomentIz", "editKreuzSchienenTraegheitsmomentIy",
             "editKreuzSchienenWiderstandsmomentWz", "editKreuzSchienenWiderstandsmomentWy"}};
        for (int index = 0; index < 4; ++index) {
            // The first two getters are moments of inertia in cm⁴, the last two section moduli in
            // cm³. The flag selects both the caption's text and the unit.
            const bool inertia = index < 2;
            const QString axis = QString::fromLatin1(railRegion.axes[index]);
            const RailGetter getter = values[index];
            railRows.Row(
                labels[cross][index],
                [this, inertia, axis] { return Res(inertia ? 100284 : 100412) + QLatin1Char(' ') + axis; },
                edits[cross][index],
                [rail, getter, inertia] {
                    const TBaseRail r = rail();
                    return r ? FormatFixed((r.*getter)(), 4, 2)
                                   + (inertia ? QStringLiteral(" cm⁴") : QStringLiteral(" cm³"))
                             : QString();
                });
        }
    }
}

// Builds four proof tables from one description: heading, pairs of formula pictures, and a
// sub-report with one row per record of its pipeline. Rows whose record is not admissible are
// coloured, and a note at the end explains the mark.
void TDataModule_Report::BuildStatics(ReportBand& detail)
{
    auto* section =
        AddSection(detail, QStringLiteral("SubReport_Statik"), QStringLiteral("plblStatikHeader"), 0);
    // AddSection was given no text id, so the heading gets its text here. Find returns nullptr for
    // an unknown name and the result is used directly, so this name has to be the one passed to
    // AddSection just above.
    Find<ReportLabel>(QStringLiteral("plblStatikHeader"))->OnGetText = [](QString& text) {
        text = QStringLiteral("Statik");
    };
    ReportBand& band = section->Detail;
    // Each table: a heading, formula rows (left side, right side), then one row per used zone under
    // column headings that are formula pictures as well.
    struct Column
    {
        // Exactly one of heading and caption is set. The heading doubles as the name of the
        // picture component and as the key for finding its markup; it also decides whether the
        // cells use the number format of the results.
        const char* heading; // a formula picture, or a plain caption
        const char* caption;
        const char* text;
        const char* field;
    };
    struct Table
    {
        const char* region;
        const char* heading;
        const char* headingText;
        // Start and length of the table's slice of StatikFormulas(). The slices follow each other
        // without gaps: 0 to 9, 10 to 19, 20 to 27 and 28 to 37. A formula inserted into one table
        // shifts the start of those after it.
        int firstFormula;
        int formulaCount;
        const char* subReport;
        const char* pipeline;
        std::vector<Column> columns;
    };
    const Table tables[] = {
        {"RegionBefestigerstatik",
         "plblBefestigerStatikHeader",
         "Befestiger",
         0,
         10,
         "SubReport_StatikBefestiger",
         "ppJITPipeline_StatikBefestiger",
         {{nullptr, "l [m]", "pdbtxtVerwendungL", "L"},
          {nullptr, "B", "pdbtxtVerwendungB", "B"},
          {"pimgStatikBefestigerFpar", nullptr, "pdbtxtStatikBefestigerFpar", "Fpar"},
          {"pimgStatikBefestigerFsenkDruck", nullptr, "pdbtxtStatikBefestigerFsenkDruck", "FsenkDruck"},
          {"pimgStatikBefestigerFsenkSog", nullptr, "pdbtxtStatikBefestigerFsenkSog", "FsenkSog"}}},
        {"RegionSchienenStatik",
         "plbl1SchienenStatikHeader",
         "Schienenspannung",
         10,
         10,
         "SubReport_StatikSchienenspannung",
         "ppJITPipeline_StatikSchienenspannung",
         {{"pimgSpannungM1senk", nullptr, "pdbtxtSpannungM1senk", "M1Senk"},
          {"pimgSpannungM1par", nullptr, "pdbtxtSpannungM1par", "M1Par"},
          {"pimgSpannungMBsenk", nullptr, "pdbtxtSpannungMBsenk", "MBSenk"},
          {"pimgSpannungMBpar", nullptr, "pdbtxtSpannungMBpar", "MBPar"},
          {"pimgSpannungMmaxSenk", nullptr, "pdbtxtSpannungMMaxSenk", "MMaxSenk"},
          {"pimgSpannungMMaxPar", nullptr, "pdbtxtSpannungMMaxPar", "MMaxPar"},
          {"pimgSpannungSigVorh", nullptr, "pdbtxtSpannungSigVorh", "SigVorh"}}},
        {"RegionSchienenStatikDurchbiegung",
         "plbl1SchienenStatikDurchbiegung",
         "Schienendurchbiegung",
         20,
         8,
         "SubReport_StatikSchienendurchbiegung",
         "ppJITPipeline_StatikSchienendurchbiegung",
         {{"pimgStatikDurchbiegungFsenk", nullptr, "pdbtxtDurchbiegungFsenk", "Fsenk"},
          {"pimgStatikdurchbiegungFpar", nullptr, "pdbtxtDurchbiegungFpar", "Fpar"},
          {"pimgStatikDurchbiegungFvorh", nullptr, "pdbtxtDurchbiegungFvorh", "Fvorh"},
          {"pimgStatikDurchbiegungFzul", nullptr, "pdbtxtDurchbiegungFzul", "Fzul"}}},
        {"RegionKragarmStatik",
         "plbl1KragarmStatik",
         "Kragarm",
         28,
         10,
         "SubReport_StatikKragarm",
         "ppJITPipeline_StatikKragarm",
         {{"pimgKragarmLky", nullptr, "pdbtxtKragarmLky", "Lky"},
          {"pimgKragarmLkx", nullptr, "pdbtxtKragarmLkx", "Lkx"},
          {"pimgKragarmLk", nullptr, "pdbtxtKragarmLk", "Lk"},
          {"pimgKragarmFvorh", nullptr, "pdbtxtKragarmFvorh", "Fvorh"},
          {"pimgKragarmFzul", nullptr, "pdbtxtKragarmFzul", "Fzul"}}},
    };
    for (const Table& table : tables) {
        auto* region = band.AddBelow<ReportRegion>(QString::fromLatin1(table.region), 0, 2, 175, 20);
        auto* heading = region->Add<ReportLabel>(QString::fromLatin1(table.heading), QRectF(0, 1, 120, 6));
        heading->Text = QString::fromLatin1(table.headingText);
        heading->Font = ReportFont(11);
        // The formulas come in pairs of left and right side, so the count has to be even; an odd
        // one would drop the last formula.
        const int rows = table.formulaCount / 2;
        for (int row = 0; row < rows; ++row) {
            const double top = 8 + 7.0 * row;
            // Even offsets are left sides and odd ones right sides. In the deflection table, which
            // starts at 20, row 2 uses entries 24 and 25. The pictures are placed and named here,
            // but this method puts no image into them.
            const TFormulaPicture& leftSide = StatikFormulas()[size_t(table.firstFormula + 2 * row)];
            const TFormulaPicture& rightSide = StatikFormulas()[size_t(table.firstFormula + 2 * row + 1)];
            region->Add<ReportImage>(QString::fromLatin1(leftSide.Image), QRectF(8, top, 30, 6))->Center =
                false;
            region->Add<ReportImage>(QString::fromLatin1(rightSide.Image), QRectF(40, top, 130, 6))->Center =
                false;
        }
        // Starts below the last formula row: with 5 rows at 9 + 7 * 5 = 44 mm, where the last
        // formula ends at 42 mm; with the 4 rows of the deflection table at 37 mm.
        auto* sub = region->Add<ReportSubReport>(QString::fromLatin1(table.subReport),
                                                 QRectF(0, 9 + 7.0 * rows, 175, 10));
        sub->DataPipeline = &Pipeline(QString::fromLatin1(table.pipeline));
        sub->Title.Visible = true;
        sub->Title.HeightMM = 7;
        // The name is derived from the sub-report's, because the four tables have this caption
        // alike and would otherwise share one component name.
        sub->Title
            .Add<ReportLabel>(QString::fromLatin1(table.subReport) + QStringLiteral("_Bereich"),
                              QRectF(8, 1, 30, RowMM))
            ->Text = QStringLiteral("Bereich");
        sub->Title.Add<ReportLine>(QString::fromLatin1(table.subReport) + QStringLiteral("_Linie"),
                                   QRectF(8, 6.8, 162, 0));
        sub->Detail.Dynamic = false;
        sub->Detail.HeightMM = RowMM;
        // A row proved at the span laid because none is admissible is marked red, its zone with "*".
        ReportPipeline* records = sub->DataPipeline;
        auto admissible = [records] { return records->Field(QStringLiteral("Zulaessig")).toBool(); };
        // Uses the text event to colour the cell and leaves the text itself alone. The same
        // component prints row after row, so the background is set in both cases; if it were set
        // just for failing rows, the red would stay for the admissible ones after them.
        auto mark = [admissible](ReportLabel& cell) {
            cell.OnGetText = [&cell, admissible](QString&) {
                cell.Background = admissible() ? QColor(Qt::transparent) : NotAdmissibleBackground;
            };
        };
        auto* zone = Cell(*sub, QString::fromLatin1(table.subReport) + QStringLiteral("_BereichText"),
                          QRectF(8, 0, 30, RowMM), QStringLiteral("Bereich"), Qt::AlignLeft);
        // The zone cell needs a handler of its own, as it changes the text as well as the
        // background. Passing this cell to mark as well would replace this handler and lose the
        // asterisk.
        zone->OnGetText = [zone, admissible](QString& text) {
            zone->Background = admissible() ? QColor(Qt::transparent) : NotAdmissibleBackground;
            if (!admissible())
                text += QStringLiteral(" *");
        };
        // Shares the 132 mm right of the zone column equally: five columns get 26.4 mm each, four
        // get 33 mm. The last one thus ends at 38 + 132 = 170 mm, where the title's line ends too.
        const double width = 132.0 / double(table.columns.size());
        for (size_t index = 0; index < table.columns.size(); ++index) {
            const Column& column = table.columns[index];
            const double x = 38 + width * double(index);
            if (column.heading) {
                auto* picture = sub->Title.Add<ReportImage>(QString::fromLatin1(column.heading),
                                                            QRectF(x, 0.5, width, 6));
                // Finds the markup by the picture's name and uses the hit without comparing it to
                // the end, so each heading named in the tables above must have an entry in
                // StatikColumnHeadings(). The markup is decoded into a string of its own, which
                // the print handler then keeps.
                const QString markup = QString::fromUtf8(
                    std::find_if(
                        StatikColumnHeadings().begin(), StatikColumnHeadings().end(),
                        [&](const TFormulaPicture& p) { return qstrcmp(p.Image, column.heading) == 0; })
                        ->Markup);
                // Rendered each time the heading prints, with the font of the table's captions.
                picture->OnPrint = [picture, markup] {
                    metaexpr::RenderFormelToImage(markup, *picture, ReportFont(10), true);
                };
            } else {
                // There are two plain captions, "l [m]" and "B", and the first letter tells which
                // name the label gets. A further plain caption would need this choice extended, or
                // it would receive the name plbl1B a second time.
                auto* caption = sub->Title.Add<ReportLabel>(
                    QString::fromLatin1(column.caption[0] == 'l' ? "plbl1L" : "plbl1B"),
                    QRectF(x, 1, width, RowMM));
                caption->Text = QString::fromLatin1(column.caption);
                caption->Alignment = Qt::AlignHCenter;
            }
            auto* cell = Cell(*sub, QString::fromLatin1(column.text), QRectF(x, 0, width, RowMM),
                              QString::fromLatin1(column.field));
            // Length and factor print in the default notation, the results with three decimals.
            if (column.heading)
                cell->DisplayFormat = [](const QVariant& value) { return StatikNumber(value.toDouble()); };
            mark(*cell);
        }
    }
    auto* note = band.AddBelow<ReportLabel>(QStringLiteral("plblStatikNichtZulaessig"), 0, 2, 175, RowMM);
    note->WordWrap = true;
    note->Text =
        QStringLiteral("* Nicht zulässig: kein Befestigerabstand ist nachweisbar; die Werte gelten für den "
                       "verlegten Abstand von einem Unterkonstruktionsabstand.");
    // Which rail failed: in a two-layer system the lower one, not the module rail named above.
    note->OnGetText = [this](QString& text) {
        // The rail is named only if there is a configuration and it has a fastened rail; otherwise
        // the note keeps its plain text.
        if (const TBaseRail rail = K() ? K()->BefestigterSchienenTyp() : TBaseRail())
            text += QStringLiteral(" Nachgewiesene Schiene: ") + rail.GetRailName() + QLatin1Char('.');
    };
}

// A column of a utilisation table: two heading rows (a text id, else the fixed text), the value and
// the rules left of it; the first column holds the zone names.
struct TDataModule_Report::TUtilisationColumn
{
    // Position and width in millimetres within the table. They are given per column, because the
    // widths follow the headings and are not an equal share as in the statics tables.
    double x, width;
    const char* upper;
    // An id of 0 means that the fixed text in the next field is used; the lower heading works in
    // the same way with its own pair of fields.
    int upperId;
    const char* upperText;
    const char* lower;
    int lowerId;
    const char* lowerText;
    const char* text;
    const char* field;
    // A null here also marks the zone column: UtilisationTable then aligns it left, leaves out
    // both rules and does not highlight its cells, since it holds names and not utilisations.
    const char* titleRule;
    const char* rowRule;
};

// Turns the column descriptions into a framed sub-report with a two-line title and fixed-height
// rows, and returns it so that the caller can add to it. Both utilisation tables are built here,
// which keeps their look and their highlighting alike.
ReportSubReport* TDataModule_Report::UtilisationTable(ReportRegion& region, const QString& frameName,
                                                      const QString& name, const QString& pipeline,
                                                      const std::vector<TUtilisationColumn>& columns)
{
    auto* frame = region.Add<ReportShape>(frameName, QRectF(0, 0, 175, 16));
    // The number of zones is not known while the layout is built, so the frame is tied to the
    // height of its region instead of keeping its 16 mm.
    frame->ParentHeight = true;
    auto* items = region.Add<ReportSubReport>(name, QRectF(0, 1, 175, 15));
    items->DataPipeline = &Pipeline(pipeline);
    items->Title.Visible = true;
    // Room for two heading lines of 4.5 mm each, plus half a millimetre in which the callers draw
    // the line below the title at 9.4 mm.
    items->Title.HeightMM = 9.5;
    items->Detail.Dynamic = false;
    items->Detail.HeightMM = RowMM;
    for (const TUtilisationColumn& column : columns) {
        // The headings with these two ids are left empty for a simple calculation; other headings
        // print in both cases. The decision is made at print time, as it depends on the selected
        // configuration.
        const bool fullOnly = column.upperId == 100307 || column.upperId == 100308;
        // The id and the text are copied for the lambda, because the columns vector is a temporary
        // of the caller's and is gone when the heading prints.
        const int upperId = column.upperId;
        const QString upperText = QString::fromUtf8(column.upperText ? column.upperText : "");
        auto* upper = AddValue(items->Title, QString::fromLatin1(column.upper),
                               QRectF(column.x, 0, column.width, 4.5), [this, upperId, upperText, fullOnly] {
                                   if (!upperId)
                                       return upperText;
                                   return fullOnly && IsSimple() ? QString() : Res(upperId);
                               });
        // With a text id the label is made from the report's texts; without one it starts empty
        // and gets its fixed text just below.
        auto* lower = column.lowerId
                          ? AddLabel(items->Title, QString::fromLatin1(column.lower),
                                     QRectF(column.x, 4.5, column.width, 4.5), column.lowerId)
                          : items->Title.Add<ReportLabel>(QString::fromLatin1(column.lower),
                                                          QRectF(column.x, 4.5, column.width, 4.5));
        if (!column.lowerId)
            lower->Text = QString::fromUtf8(column.lowerText);
        const bool zone = column.titleRule == nullptr;
        auto* cell = Cell(*items, QString::fromLatin1(column.text), QRectF(column.x, 0, column.width, RowMM),
                          QString::fromLatin1(column.field), zone ? Qt::AlignLeft : Qt::AlignHCenter);
        if (!zone) {
            upper->Alignment = Qt::AlignHCenter;
            lower->Alignment = Qt::AlignHCenter;
            HighlightUtilisation(*cell);
            // Two rules half a millimetre left of the column, one in the title and one in the
            // rows, at the same x so that they meet in one line: the column at 48.4 mm has them at
            // 47.9 mm. Both bands already have their heights, which VerticalRule needs.
            VerticalRule(items->Title, QString::fromLatin1(column.titleRule), column.x - 0.5);
            VerticalRule(items->Detail, QString::fromLatin1(column.rowRule), column.x - 0.5);
        }
    }
    return items;
}

// Places three blocks below each other: the utilisations per roof zone, those of the screws and
// cross connectors from a pipeline of their own, and the edge distance of the screws, which is a
// single figure of the configuration and so needs no table.
void TDataModule_Report::BuildUtilisation(ReportBand& detail)
{
    auto* section = AddSection(detail, QStringLiteral("SubReport_Auslastung"), QString(), 0);
    auto* region =
        section->Detail.AddBelow<ReportRegion>(QStringLiteral("RegionAuslastungen"), 0, 2, 175, 16);
    region->BottomOffsetMM = 2;
    auto* items =
        UtilisationTable(*region, QStringLiteral("ppShape18"), QStringLiteral("SubReport_AuslastungsItems"),
                         QStringLiteral("ppJITPipeline_Dachbereiche"),
                         {{2.6, 45, "labNachweise", 100307, nullptr, "ppLabel28", 0, "Bereich", "ppDBText34",
                           "Bereich", nullptr, nullptr},
                          {48.4, 19.6, "labSpannung", 100043, nullptr, "ppLabel25", 100040, nullptr,
                           "ppDBText30", "AuslastungSpannung", "ppLine24", "ppLine29"},
                          {68.8, 27.0, "labDurchbiegung", 100044, nullptr, "labSchienewerte", 100040, nullptr,
                           "ppDBText31", "AuslastungDurchbiegung", "ppLine25", "ppLine30"},
                          {96.8, 28.6, "labKragarmDurchbiegung", 100044, nullptr, "labKragarm", 100045,
                           nullptr, "ppDBText33", "KragarmDurchbiegung", "ppLine26", "ppLine31"},
                          {126.5, 19.6, "labKragarmLaenge", 100025, nullptr, "ppLabel24", 100045, nullptr,
                           "ppDBText32", "KragarmLaenge", "ppLine27", "ppLine32"},
                          {146.8, 27.0, "labTragfaehigkeit", 100308, nullptr, "labHaken", 100036, nullptr,
                           "ppDBText35", "AuslastungBefestiger", "ppLine28", "ppLine33"}});
    items->Title.Add<ReportLine>(QStringLiteral("ppLineAuslastungKopf"), QRectF(1, 9.4, 173, 0));

    // The wood screws of the roof hook and the cross connectors: checks that can fail a
    // configuration as well, so the report shows them as the results page does.
    auto* fastening = section->Detail.AddBelow<ReportRegion>(QStringLiteral("RegionBefestigungAuslastungen"),
                                                             0, 0, 175, 16);
    fastening->BottomOffsetMM = 2;
    auto* fasteningItems = UtilisationTable(
        *fastening, QStringLiteral("ppShapeBefestigung"), QStringLiteral("SubReport_BefestigungItems"),
        QStringLiteral("ppJITPipeline_Befestigung"),
        {{2.6, 45, "labBefestigungNachweise", 100307, nullptr, "labBefestigungBereich", 0, "Bereich",
          "ppDBTextBefestigungBereich", "Bereich", nullptr, nullptr},
         {48.4, 25.0, "labHolzschraubeAbscheren", 0, "Holzschraube", "labAbscheren", 0, "Abscheren",
          "ppDBTextAbscheren", "AuslastungSchraubeAbscheren", "ppLineAbscherenKopf", "ppLineAbscheren"},
         {73.9, 25.0, "labHolzschraubeHerausziehen", 0, "Holzschraube", "labHerausziehen", 0, "Herausziehen",
          "ppDBTextHerausziehen", "AuslastungSchraubeHerausziehen", "ppLineHerausziehenKopf",
          "ppLineHerausziehen"},
         {99.4, 46.9, "labHolzschraubeBeides", 0, "Holzschraube", "labBeides", 0,
          "Abscheren und Herausziehen", "ppDBTextBeides", "AuslastungSchraubeAbscherenUndHerausziehen",
          "ppLineBeidesKopf", "ppLineBeides"},
         {146.8, 27.0, "labKreuzverbinderTragfaehigkeit", 100308, nullptr, "labKreuzverbinder", 100248,
          nullptr, "ppDBTextKreuzverbinder", "AuslastungKreuzverbinder", "ppLineKreuzverbinderKopf",
          "ppLineKreuzverbinder"}});
    fasteningItems->Title.Add<ReportLine>(QStringLiteral("ppLineBefestigungKopf"), QRectF(1, 9.4, 173, 0));

    auto* screws =
        section->Detail.AddBelow<ReportRegion>(QStringLiteral("RegionSchraubenRandabstaende"), 0, 0, 175, 18);
    auto* shape = screws->Add<ReportShape>(QStringLiteral("Shape10"), QRectF(0, 0, 175, 18));
    shape->ParentHeight = true;
    screws->Add<ReportLabel>(QStringLiteral("lblSchraubenrandabstaende"), QRectF(2.6, 1.5, 45, RowMM))->Text =
        QStringLiteral("Schraubenrandabstand");
    auto* ratio = AddValue(
        *screws, QStringLiteral("memoSchraubenrandabstaende"), QRectF(48.7, 1.5, 19.6, RowMM),
        [this] { return K() ? ScrewEdgeText(K()->GetSchraubenRandAbstandAuslastung()) : QString(); });
    ratio->Alignment = Qt::AlignHCenter;
    // Colours the figure above 1.0 and clears the colour otherwise, so nothing remains from an
    // earlier generation: 1.2 gets a background and exactly 1.0 does not. Without a configuration
    // the value counts as 0.0 and stays uncoloured.
    ratio->OnPrint = [this, ratio] {
        const double value = K() ? K()->GetSchraubenRandAbstandAuslastung() : 0.0;
        ratio->Background = value > 1.0 ? ScrewEdgeBackground(value) : QColor(Qt::transparent);
    };
    auto* note = screws->Add<ReportMemo>(QStringLiteral("memoSchraubenrandabstandErklaerung"),
                                         QRectF(2.6, 8, 170, RowMM));
    note->ShiftRelativeTo = ratio;
    note->Stretch = true;
    note->Lines =
        QStringList{QStringLiteral("Der Schraubenrandabstand ist angegeben als Verhältnis von vorhandener "
                                   "und der für die Schraube nötigen Sparren- oder Pfettenbreite.")};
}

// Builds a heading whose wording depends on the configuration and below it one paragraph for each
// record of the notes pipeline.
void TDataModule_Report::BuildDesignBasis(ReportBand& detail)
{
    auto* section = AddSection(detail, QStringLiteral("SubReport_Bemessungsgrundlagen"),
                               QStringLiteral("labelBemessungsgrundlagen"), 0);
    // The heading has no text id, as its wording is chosen at print time. K() is passed on as it
    // is, so DesignBasisHeading also receives nullptr when no configuration is selected.
    Find<ReportLabel>(QStringLiteral("labelBemessungsgrundlagen"))->OnGetText = [this](QString& text) {
        text = DesignBasisHeading(K(), FTexts);
    };
    auto* notes = section->Detail.Add<ReportSubReport>(QStringLiteral("SubReport_Bemessungshinweise"),
                                                       QRectF(0, 1, 175, 0));
    notes->DataPipeline = &Pipeline(QStringLiteral("ppJITPipeline_Bemessungshinweise"));
    auto* note = notes->Detail.Add<ReportRichText>(QStringLiteral("ppDBRichText1"), QRectF(0, 0, 174.9, 0));
    ReportPipeline* source = notes->DataPipeline;
    // The paragraph list is replaced and not extended: one component prints all records in turn,
    // and appending would repeat the earlier notes in each later row.
    note->OnPrint = [note, source] {
        note->Paragraphs = {{source->Field(QStringLiteral("Hinweis")).toString(), true, 0.0, false}};
    };
}

// Builds the three text regions first, then the three drawing sub-reports. The numbers 1 to 3 link
// the parts: 1 is the application as a whole, 2 and 3 are the explosion drawings of the rail
// layers.
void TDataModule_Report::BuildApplication(ReportBand& detail)
{
    auto* section = AddSection(detail, QStringLiteral("SubReport_Konstruktion"),
                               QStringLiteral("labelKonstruktion"), 100277);
    ReportBand& band = section->Detail;
    auto crossRails = [this] { return K() && bool(K()->GetKreuzSchienenTyp()); };
    const struct
    {
        const char* region;
        const char* heading;
        const char* richText;
        int legend;
    } legends[] = {
        {"RegionKonstruktionsanleitung1", "labelKonstruktionsanleitung1", "RichTextKonstruktionsdetails1", 1},
        {"RegionKonstruktionsanleitung2", "ppLabel11", "RichTextExplosionsLegende2", 2},
        {"RegionKonstruktionsanleitung3", "ppLabelKonstruktionsanleitung3", "RichTextExplosionslegende3", 3}};
    for (const auto& legend : legends) {
        auto* region = band.AddBelow<ReportRegion>(QString::fromLatin1(legend.region), 0, 1, 175, 14);
        // Copied for the lambdas, which use it to tell the three regions apart after the legends
        // array has gone.
        const int number = legend.legend;
        auto* heading = AddValue(
            *region, QString::fromLatin1(legend.heading), QRectF(0, 1, 170, 6), [this, number, crossRails] {
                if (number == 1)
                    return Res(100278);
                // With cross rails, legend 2 and legend 3 are headed by different layer texts.
                // Without them there is a single layer, and its text applies whichever number is
                // asked.
                const int layer = crossRails() ? (number == 2 ? 100316 : 100317) : 100247;
                return Res(100419) + QLatin1Char(' ') + Res(layer);
            });
        heading->Font = ReportFont(11);
        auto* text =
            region->Add<ReportRichText>(QString::fromLatin1(legend.richText), QRectF(0, 8, 164.3, RowMM));
        // Cleared and refilled each time it prints; nothing without a configuration.
        text->OnPrint = [this, text, number] {
            text->Paragraphs.clear();
            if (!K())
                return;
            if (number == 1) {
                // The application is one line without a bullet, while the legends below it print a
                // bulleted paragraph per line.
                text->Paragraphs.push_back({ApplicationLine(*K(), PrintedLanguage()), false, 0.0, false});
                return;
            }
            // The flag selects the layer: true for legend 2 and false for legend 3, matching the
            // order of the headings.
            for (const QString& line : LegendLines(*K(), number == 2, PrintedLanguage()))
                text->Paragraphs.push_back({line, true, 0.0, false});
        };
    }
    const struct
    {
        const char* subReport;
        const char* caption;
        int number;
    } drawings[] = {{"ppSubReportKonstruktionsanleitung1", "ppLabel30", 1},
                    {"ppSubReportKonstruktionsanleitung2", "ppLabel31", 2},
                    {"ppSubReportKonstruktionsanleitung3", "ppLabel32", 3}};
    for (const auto& drawing : drawings) {
        auto* sub = band.AddBelow<ReportSubReport>(QString::fromLatin1(drawing.subReport), 0, 0, 175, 0);
        // Drawings 1 to 3 read the pipelines with the same numbers; number 4 belongs to the roof
        // plan in the planning section.
        sub->DataPipeline = &Pipeline(PictureName("ppJITPipelineKonstruktionsansicht", drawing.number));
        sub->Detail.Dynamic = true;
        auto* region = sub->Detail.Add<ReportRegion>(
            PictureName("RegionKonstruktionsansicht", drawing.number), QRectF(0, 0, 175, 210));
        const int number = drawing.number;
        // A drawing of a failing configuration says so, as the headline and the bill do.
        auto* caption = AddValue(
            *region, QString::fromLatin1(drawing.caption), QRectF(0, 1, 170, 6), [this, number, crossRails] {
                if (number == 1)
                    return Res(100423) + FailureSuffix();
                // The layer is chosen as in the legend headings above, so that a drawing and its
                // legend carry the same layer text. The two places have to be changed together.
                return Res(crossRails() ? (number == 2 ? 100316 : 100317) : 100247) + FailureSuffix();
            });
        caption->Font = ReportFont(12);
        auto* image = region->Add<ReportDBImage>(PictureName("ppDBImageKonstruktionsansicht", number),
                                                 QRectF(QPointF(5.35, 8.5), ApplicationImageMM));
        image->DataPipeline = sub->DataPipeline;
        image->DataField = QStringLiteral("Image");
        image->OnGetPicture = [this, image, number](QVariant& value) {
            value = DrawingPictureOf(*image, value);
        };
    }
}

// Builds the parts list with its growing rows, a summary of three weights, and the block for the
// alternative article. The rows come from the bill's pipeline, whereas the sums are computed by
// handlers at print time.
void TDataModule_Report::BuildBill(ReportBand& detail)
{
    auto* section = AddSection(detail, QStringLiteral("SubReport_Stueckliste"),
                               QStringLiteral("labelStueckliste"), 100156);
    // A failing configuration's bill says so in its own heading, where it is printed on its own.
    Find<ReportLabel>(QStringLiteral("labelStueckliste"))->OnGetText = [this](QString& text) {
        text = Res(100156) + FailureSuffix();
    };
    auto* region = section->Detail.AddBelow<ReportRegion>(QStringLiteral("RegionStueckliste"), 0, 1, 175, 40);
    // The list may be longer than a page, so the region must be free to break.
    region->KeepTogether = false;
    auto* items =
        region->Add<ReportSubReport>(QStringLiteral("SubReport_StuecklistenItems"), QRectF(0, 0, 175, 40));
    items->DataPipeline = &Pipeline(QStringLiteral("ppJITPipeline_Stueckliste"));
    items->Title.Visible = true;
    items->Title.HeightMM = 6;
    // Rows can grow here, in contrast to the statics tables, because the description wraps and the
    // usage text under it stretches.
    items->Detail.Dynamic = true;
    items->Detail.HeightMM = 10.8;
    const struct
    {
        double x, width;
        const char* heading;
        int id;
        const char* text;
        const char* field;
    } columns[] = {{1.6, 33.4, "labelArtikelnummer", 100135, "ppDBText20", "ItemNo"},
                   {36.3, 68.4, "labelArtikelDesc", 100136, "ppDBText21", "Desc"},
                   {106.1, 16.1, "labelAnzahl", 100138, "ppDBText24", "Anzahl"},
                   {124.1, 17.5, "labelGewicht", 100112, "ppDBText23", "Weight"},
                   {143.1, 13.0, "ppLabel26", 0, "ppDBText2", "VPE"},
                   {157.7, 16.4, "ppLabel27", 100394, "ppDBText4", "BestellMenge"}};
    for (const auto& column : columns) {
        const QRectF head(column.x, 0.5, column.width, RowMM);
        ReportLabel* heading =
            column.id ? AddLabel(items->Title, QString::fromLatin1(column.heading), head, column.id)
                      : items->Title.Add<ReportLabel>(QString::fromLatin1(column.heading), head);
        if (!column.id)
            heading->Text = QStringLiteral("VPE");
        // The position tells the kinds of column apart: those starting left of 100 mm hold text
        // and are left-aligned, the others hold figures, right-aligned under a centred heading. A
        // moved column may thus change its alignment.
        const bool text = column.x < 100;
        if (!text)
            heading->Alignment = Qt::AlignHCenter;
        auto* cell =
            Cell(*items, QString::fromLatin1(column.text), QRectF(column.x, 0.5, column.width, RowMM),
                 QString::fromLatin1(column.field), text ? Qt::AlignLeft : Qt::AlignRight);
        // The description wraps; an article number stays whole on its line.
        cell->WordWrap = text && column.x > 20;
        // The first column, at 1.6 mm, gets no rule, as nothing lies to its left. The rules' names
        // come from the heading and from the cell, so the one in the title and the one in the rows
        // differ.
        if (column.x > 2) {
            VerticalRule(items->Title, QString::fromLatin1(column.heading) + QStringLiteral("_Linie"),
                         column.x - 0.5);
            VerticalRule(items->Detail, QString::fromLatin1(column.text) + QStringLiteral("_Linie"),
                         column.x - 0.5);
        }
    }
    items->Title.Add<ReportLine>(QStringLiteral("ppLineStuecklisteKopf"), QRectF(0, 5.9, 175, 0));
    // Stands under the description, at the same x and width, in smaller type.
    auto* usage =
        items->Detail.Add<ReportMemo>(QStringLiteral("pdbmVerwendung1"), QRectF(36.3, 5.5, 68.4, 4.5));
    usage->Font = ReportFont(8);
    usage->Stretch = true;
    ReportPipeline* bill = items->DataPipeline;
    usage->OnPrint = [usage, bill] {
        const QString text = bill->Field(QStringLiteral("Verwendung")).toString();
        // Splitting an empty string would give a list with one empty line, so a record without a
        // usage text gets an empty list instead. Otherwise each line of the text becomes a line of
        // the memo.
        usage->Lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    };
    items->Detail.Add<ReportLine>(QStringLiteral("ppLineStuecklisteZeile"), QRectF(0, 10.7, 175, 0));

    items->Summary.Visible = true;
    items->Summary.HeightMM = 20.4;
    const struct
    {
        const char* label;
        int id;
        const char* value;
    } sums[] = {{"labelSum", 100415, "ppDBCalc2"},
                {"ppLabelModulgewicht", 100424, "ppLabel29"},
                {"ppLabelGesamtgewicht", 100409, "LabelGesamtgewicht1"}};
    for (int row = 0; row < 3; ++row) {
        // Gives 0.8, 7.6 and 14.4 mm. The value fields below repeat these numbers as literals, so
        // a changed row spacing must be carried over there. The last rule lies at 14.4 + 6 = 20.4
        // mm, the height of the summary.
        const double top = 0.8 + 6.8 * row;
        AddLabel(items->Summary, QString::fromLatin1(sums[row].label), QRectF(28.8, top, 75.9, RowMM),
                 sums[row].id);
        items->Summary.Add<ReportLine>(QString::fromLatin1(sums[row].label) + QStringLiteral("_Linie"),
                                       QRectF(0, top + 6, 175, 0));
    }
    // The weight of the visible modules, computed with the module weight as kilograms, as the
    // planning section prints it. It is 0.0 without a configuration or a module, so it can be
    // added without a test.
    auto moduleKilograms = [this] {
        const TModultyp modul = Modul();
        return K() && modul ? K()->GetModulstraenge().TotalVisibleModulCount() * modul.GetGewichtG() : 0.0;
    };
    auto* sum =
        items->Summary.Add<ReportCalcField>(QStringLiteral("ppDBCalc2"), QRectF(124.1, 0.8, 17.5, RowMM));
    sum->Alignment = Qt::AlignRight;
    // The figure is not summed up by the field from the printed rows but taken from the module's
    // own weight function, in grams: 125000 / 1000.0 gives 125 kg.
    sum->OnGetText = [this](QString& text) {
        text = FormatFixed(GetStuecklisteGewicht() / 1000.0, 4, 1) + QStringLiteral(" kg");
    };
    AddValue(items->Summary, QStringLiteral("ppLabel29"), QRectF(124.1, 7.6, 17.5, RowMM),
             [this, moduleKilograms] { return Modul() ? Kilograms(moduleKilograms()) : QString(); })
        ->Alignment = Qt::AlignRight;
    AddValue(items->Summary, QStringLiteral("LabelGesamtgewicht1"), QRectF(124.1, 14.4, 17.5, RowMM),
             [this, moduleKilograms] {
                 // The bill's weight is in grams and the modules' already in kilograms, so just
                 // the former is scaled: modules of 370 kg and a bill of 125000 g make 370 + 125 =
                 // 495 kg. The text stays empty if the project has no module.
                 return Modul() ? Kilograms(moduleKilograms() + GetStuecklisteGewicht() * 0.001) : QString();
             })
        ->Alignment = Qt::AlignRight;

    // Holds one fixed article written as literal text, so no pipeline is attached here; the
    // heading and the remark are the parts that come from the report's texts.
    auto* alternative = section->Detail.AddBelow<ReportSubReport>(
        QStringLiteral("SubReport_AlternativeArtikel"), 0, 0, 175, 0);
    alternative->Title.Visible = true;
    alternative->Title.HeightMM = 6.35;
    AddLabel(alternative->Title, QStringLiteral("labelAlternativeArtikel"), QRectF(0, 0.5, 170, 5.5), 100407)
        ->Font = ReportFont(11);
    alternative->Detail.Dynamic = false;
    alternative->Detail.HeightMM = 16.4;
    auto* kova = alternative->Detail.Add<ReportRegion>(QStringLiteral("RegionAlternativeKOVA30"),
                                                       QRectF(0, 1.5, 166.4, 12.7));
    kova->Add<ReportLabel>(QStringLiteral("labelAlternativeKOVA30Zeichen"), QRectF(1.6, 0, 3, RowMM))->Text =
        QStringLiteral("*");
    kova->Add<ReportLabel>(QStringLiteral("labelAlternativeKOVA30Nummer"), QRectF(5, 0, 25, RowMM))->Text =
        QStringLiteral("0526 318 270");
    kova->Add<ReportLabel>(QStringLiteral("labelAlternativeKOVA30Text"), QRectF(32, 0, 130, RowMM))->Text =
        QStringLiteral("KOVA 3.0 Pan Head 6x100");
    AddLabel(*kova, QStringLiteral("labelAlternativeKOVA30Bemerkung"), QRectF(5, 6, 160, RowMM), 100408);
}

// One heading and one sub-report over the notes pipeline; the number of records decides how long
// the section gets.
void TDataModule_Report::BuildNotes(ReportBand& detail)
{
    auto* notes =
        AddSection(detail, QStringLiteral("SubReport_Hinweise"), QStringLiteral("labelHinweise"), 100411);
    auto* items =
        notes->Detail.Add<ReportSubReport>(QStringLiteral("SubReport_HinweisItems"), QRectF(0, 0, 175, 0));
    // This pipeline's name has no "pp" in front, unlike the others used here, and must be written
    // just so to be found.
    items->DataPipeline = &Pipeline(QStringLiteral("JITPipeline_Hinweise"));
    auto* note = items->Detail.Add<ReportRichText>(QStringLiteral("ppDBRichText2"), QRectF(0, 0, 174.9, 0));
    // Every note prints as a bulleted paragraph.
    ReportPipeline* source = items->DataPipeline;
    // Assigns a fresh list for each record, so a note does not carry the previous ones with it.
    note->OnPrint = [note, source] {
        note->Paragraphs = {{source->Field(QStringLiteral("Hinweis")).toString(), true, 0.0, false}};
    };
}

// Builds the second report as a frame with one large picture. The picture is left empty here, and
// preparing it is the task of the handler set as BeforePrint.
void TDataModule_Report::BuildReportA0()
{
    FReportA0 = std::make_unique<Report>();
    Report& report = *FReportA0;
    // Takes over the setup MS_Report has at this moment, so FMSReport must exist and be set up
    // before this method runs; later changes to the other report's setup are not followed up here.
    report.Setup = FMSReport->Setup;
    report.TwoPasses = true;
    // The lambda captures this module, which owns the report, so the pointer is valid whenever the
    // report is generated through the module.
    report.BeforePrint = [this] { reportA0BeforePrint(); };
    report.Detail.Dynamic = true;
    report.Detail.HeightMM = 220;
    auto* region = report.Detail.Add<ReportRegion>(QStringLiteral("Region1"), QRectF(0, 0, 175, 220));
    auto* image = region->Add<ReportImage>(QStringLiteral("pimg1"), QRectF(5, 5, 163.5, 207.7));
    image->Center = true;
}
