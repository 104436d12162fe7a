// The full report MS_Report laid out in code: settings, page frame, the seventeen items of the detail
// band with their print rules, title page, project data, building and loads.
#include "DataModuleReport.h"

#include "ProjectInfoPrint.h"
#include "ReportFormat.h"
#include "ReportLoadTexts.h"
#include "UniDateTime.h"

using namespace Print_ReportModul;

namespace {

// The value grid of the loads: description, formula picture, value; rows 5.3 mm apart.
constexpr double DescriptionX = 8.0;
// Also serves as the value position of rows that have no picture: the zone, terrain category and
// site type rows pass it as valueX, so their longer texts start where the picture would stand.
constexpr double PictureX = 67.7;
// The pictures are 9.3 mm wide, so one starting at 67.7 ends at 77.0 and leaves 3.2 mm before the
// value.
constexpr double ValueX = 80.2;
// The texts of a row are 5 mm high, which leaves 0.3 mm of space between two rows.
constexpr double RowMM = 5.3;

} // namespace

// The label keeps the text id and not the text. Res is asked each time the report fetches the
// text, so a label built once follows whatever Res returns at print time. The handler holds this,
// so the module has to outlive the report's use of it.
ReportLabel* TDataModule_Report::AddLabel(ReportContainer& into, const QString& name, const QRectF& rect,
                                          int textId)
{
    auto* label = into.Add<ReportLabel>(name, rect);
    label->OnGetText = [this, textId](QString& text) { text = Res(textId); };
    return label;
}

// Counterpart of AddLabel for texts that depend on data. The callback is moved into the handler
// and runs when the label fetches its text, long after the building method has returned, so it
// must capture its locals by value and cope with the state it finds then.
ReportLabel* TDataModule_Report::AddValue(ReportContainer& into, const QString& name, const QRectF& rect,
                                          std::function<QString()> text)
{
    auto* label = into.Add<ReportLabel>(name, rect);
    label->OnGetText = [text = std::move(text)](QString& value) { value = text(); };
    return label;
}

// Stacks a full-width section below the previous item of the detail band. The heading argument is
// the component name of the heading label, while its text comes from textId. With an empty heading
// the section has no title band and textId is ignored.
ReportSubReport* TDataModule_Report::AddSection(ReportBand& detail, const QString& name,
                                                const QString& heading, int textId)
{
    // The width of 175 mm is what the page leaves: 210 mm of paper less margins of 20 and 15. The
    // height of 0 is only a start, since the section takes its height from what it prints.
    auto* section = detail.AddBelow<ReportSubReport>(name, 0, 0, 175, 0);
    if (heading.isEmpty())
        return section;
    section->Title.Visible = true;
    section->Title.HeightMM = 9.0;
    // Keeps the heading from standing alone at the foot of a page while its content starts on the
    // next one.
    section->Title.KeepWithNext = true;
    auto* shape = section->Title.Add<ReportShape>(name + QStringLiteral("_Shape"), QRectF(0, 0, 175, 9));
    shape->ShapeType = stRoundRect;
    shape->Pen = Qt::transparent;
    // Only the outline is set here. The shape is remembered so that all section headings can be
    // reached together, without looking each one up by name; the white heading text needs a dark
    // fill behind it to be readable.
    FHeadingShapes.push_back(shape);
    auto* label = AddLabel(section->Title, heading, QRectF(5, 1.5, 165, 6), textId);
    label->Font = ReportFont(14, true);
    label->Color = Qt::white;
    return section;
}

// Expects FMSReport to exist already. The order of the Build calls is the order on paper, because
// each section or page break is stacked below the one added before it. The handlers set on the way
// run only during printing and read the project and configuration current at that time.
void TDataModule_Report::BuildMSReport()
{
    Report& report = *FMSReport;
    report.Setup.PaperMM = QSizeF(210, 297);
    report.Setup.MarginsMM = QMarginsF(20, 15, 15, 10);
    report.Setup.DocumentName = QStringLiteral("Report");
    // The header prints the page number together with the page count, and the count is only known
    // once every page has been laid out. The second pass prints with that number.
    report.TwoPasses = true;
    // The report takes its time from CurDate and not from the system clock, so it agrees with the
    // date in the page header, which reads the same variable.
    report.Clock = [this] { return CurDate; };
    report.BeforePrint = [this] { MS_ReportBeforePrint(); };
    BuildPageFrame();

    ReportBand& detail = report.Detail;
    BuildTitlePage(detail);
    detail.AddBelow<ReportPageBreak>(QStringLiteral("ppPageBreakDeckblatt"), 0, 0, 175, 0);
    BuildProjectData(detail);
    detail.AddBelow<ReportPageBreak>(QStringLiteral("PageBreakHausParameter"), 0, 0, 175, 0);
    BuildBuilding(detail);
    BuildLoads(detail);
    BuildPlanning(detail);
    detail.AddBelow<ReportPageBreak>(QStringLiteral("PageBreakPlanung"), 0, 0, 175, 0);
    BuildResult(detail);
    detail.AddBelow<ReportPageBreak>(QStringLiteral("pgbrkStatik"), 0, 0, 175, 0);
    BuildStatics(detail);
    BuildUtilisation(detail);
    BuildDesignBasis(detail);
    BuildApplication(detail);
    detail.AddBelow<ReportPageBreak>(QStringLiteral("PageBreakKonstruktion"), 0, 0, 175, 0);
    BuildBill(detail);
    BuildNotes(detail);
    BuildReportA0();

    // The print rules of the items that no preparation step of these sections decides.
    auto rule = [this](const char* name, std::function<bool()> printed) {
        // The lookup goes by name, so the rules have to follow the Build calls that create the
        // components. A name that is not found is skipped without a message; after renaming a
        // component its rule has to be renamed too, or the item loses its condition.
        if (ReportComponent* component = Component(QString::fromLatin1(name)))
            component->OnPrint = [component, printed = std::move(printed)] {
                component->Visible = printed();
            };
    };
    // The project is tested first, so the header is not asked for its print option when no project
    // is set.
    auto longPrint = [this] { return CurProject && Header().GetPrintLangausdruck(); };
    // Two tests are needed: the optional may be empty, and the configuration it holds may itself
    // convert to false. Only when both succeed is it sensible to read from it.
    auto withKonfiguration = [this] { return CurKonfiguration.has_value() && bool(*CurKonfiguration); };
    rule("SubReport_HausParameter", longPrint);
    rule("SubReport_LastParameter", longPrint);
    rule("SubReport_Konfiguration", [=] { return longPrint() && withKonfiguration(); });
    // The page break has the same condition as the statics section after it. If the two differed,
    // the report would print either an empty page or statics that run on from the page before.
    rule("pgbrkStatik", [=, this] { return withKonfiguration() && Header().GetPrintMitStatik(); });
    rule("SubReport_Statik", [=, this] { return withKonfiguration() && Header().GetPrintMitStatik(); });
    rule("SubReport_Auslastung", [=] { return longPrint() && withKonfiguration(); });
    rule("SubReport_Bemessungsgrundlagen", longPrint);
    // Unlike the configuration and utilisation sections this one does not ask for the long print,
    // so it appears in the short one too. Its page break again shares the condition.
    rule("SubReport_Konstruktion", withKonfiguration);
    rule("PageBreakKonstruktion", withKonfiguration);
    // The configuration test has to come first, because the call after it dereferences the
    // optional. A simple calculation prints no bill of materials.
    rule("SubReport_Stueckliste", [this, withKonfiguration] {
        return withKonfiguration() && !CurKonfiguration->GetIsSimpleCalculation();
    });
}

void TDataModule_Report::BuildPageFrame()
{
    Report& report = *FMSReport;
    report.Header.HeightMM = 22.225;
    auto* header = report.Header.Add<ReportRegion>(QStringLiteral("Header"), QRectF(0, 0, 175, 20));
    // The logo stands in the middle: the project name wraps left of it and pushes the date down.
    auto* name = AddValue(*header, QStringLiteral("editProjektbezeichnung"), QRectF(2.1, 5, 59.4, 5),
                          [this] { return Res(100252) + QLatin1Char(' ') + Header().GetBauBezeichnung(); });
    name->WordWrap = true;
    auto* date = header->Add<ReportSystemVariable>(QStringLiteral("editDatum"), QRectF(2.1, 10.8, 59.4, 5));
    date->ShiftRelativeTo = name;
    date->VarType = vtDate;
    // The handler replaces the whole text of the variable, so that the date carries its caption
    // and the format of ReportDate.
    date->OnGetText = [this](QString& text) {
        text = Res(100028) + QStringLiteral(": ") + ReportDate(CurDate.date());
    };
    auto* logo = header->Add<ReportImage>(QStringLiteral("ImageLogo"), QRectF(63.5, 1.8, 54.5, 16.4));
    logo->Center = true;
    auto* pages = AddValue(*header, QStringLiteral("Seiten"), QRectF(120, 5, 52.5, 5), [this] {
        return Res(100293) + QLatin1Char(' ') + QString::number(FMSReport->PageNo()) + QLatin1Char(' ')
               + Res(100294) + QLatin1Char(' ') + QString::number(FMSReport->PageCount());
    });
    // The right edge is shared with the author below: 120 + 52.5 and 131 + 41.5 both give 172.5
    // mm. A change to one rectangle needs the same end in the other.
    pages->Alignment = Qt::AlignRight;
    auto* author = AddValue(*header, QStringLiteral("editErsteller"), QRectF(131, 10.8, 41.5, 5),
                            [this] { return Res(100212) + QStringLiteral(": ") + Header().GetErsteller(); });
    author->Alignment = Qt::AlignRight;
    for (const char* name : {"ppSystemVariable3", "ppSystemVariable4"}) {
        auto* variable = header->Add<ReportSystemVariable>(QString::fromLatin1(name), QRectF(0, 0, 10, 5));
        variable->VarType = name[17] == '3' ? vtPageNo : vtPageCount;
        variable->Visible = false;
    }

    report.Footer.HeightMM = 17.198;
    auto* footer = report.Footer.Add<ReportRegion>(QStringLiteral("Footer"), QRectF(0, 0, 175, 17));
    footer->Add<ReportLine>(QStringLiteral("FooterLine"), QRectF(0, 0, 175, 0));
    auto* firm = AddLabel(*footer, QStringLiteral("labelFirmenname"), QRectF(0, 1, 175, 5), 100195);
    firm->Font = ReportFont(10, true);
    firm->Alignment = Qt::AlignHCenter;
    // The address lines are split around the middle of the page at 87.5 mm: the left half is
    // aligned right and ends at 86.5, the right half starts at 88.5. The telephone and fax numbers
    // below keep the same two edges, as 40 + 46.5 is 86.5.
    AddLabel(*footer, QStringLiteral("labelFirmenadresse1"), QRectF(0, 6, 86.5, 5), 100196)->Alignment =
        Qt::AlignRight;
    AddLabel(*footer, QStringLiteral("labelFirmenadresse2"), QRectF(88.5, 6, 86.5, 5), 100197);
    AddValue(*footer, QStringLiteral("labelVersion"), QRectF(0, 11, 40, 5), [this] { return VersionText; });
    AddValue(*footer, QStringLiteral("labelFirmenTel"), QRectF(40, 11, 46.5, 5), [this] {
        return QStringLiteral("Tel.: ") + Res(100209);
    })->Alignment = Qt::AlignRight;
    AddValue(*footer, QStringLiteral("labelFirmenFax"), QRectF(88.5, 11, 86.5, 5),
             [this] { return QStringLiteral("Fax: ") + Res(100210); });
}

void TDataModule_Report::BuildTitlePage(ReportBand& detail)
{
    // As the first item it has nothing above it and is placed with Add at the top of the band; the
    // later items are stacked with AddBelow.
    auto* title = detail.Add<ReportSubReport>(QStringLiteral("ppSubReportDeckblatt"), QRectF(0, 0, 175, 0));
    // The title page has a set layout: its parts stand at absolute positions, so the band gets a
    // fixed height instead of one derived from its content.
    title->Detail.Dynamic = false;
    title->Detail.HeightMM = 239.7;
    auto* image =
        title->Detail.Add<ReportImage>(QStringLiteral("ppImgImgTitle"), QRectF(25.4, 41, 124.6, 114.8));
    image->Center = true;
    auto* name =
        AddLabel(title->Detail, QStringLiteral("ppLabelProgrammname"), QRectF(0, 162.7, 175, 9), 100151);
    name->Font = ReportFont(20, true);
    name->Alignment = Qt::AlignHCenter;
    auto* version = AddValue(title->Detail, QStringLiteral("labelVersionDeckblatt"), QRectF(0, 176.7, 175, 8),
                             [this] { return Res(100206) + QLatin1Char(' ') + VersionText; });
    version->Font = ReportFont(16, true);
    version->Alignment = Qt::AlignHCenter;
}

void TDataModule_Report::BuildProjectData(ReportBand& detail)
{
    auto* section = AddSection(detail, QStringLiteral("SubReport_ProjektInfos"),
                               QStringLiteral("labelProjektInfoHeadLine"), 100123);
    // One entry for each block of the section, all built by the loop below with the same geometry.
    // A text id of 0 marks a block whose caption gets no handler here, as with the remarks.
    const struct
    {
        const char* region;
        const char* caption;
        int textId;
        const char* memo;
    } blocks[] = {{"ppRegion_BV", "ppLabel_Bauvorhaben", 100224, "ppMemo_BV1"},
                  {"ppRegion_HE", "ppLabel_Bauherr", 100226, "ppMemo_HE1"},
                  {"ppRegion_Pl", "ppLabel_Planer", 100227, "ppMemo_PL1"},
                  {"ppRegion_Fi", "ppLabel_Firma", 100220, "ppMemo_FI1"},
                  {"RegionBemerkungen", "lblBemerkungen", 0, "edtBemerkungen"}};
    for (const auto& block : blocks) {
        // Each block is a region of its own, placed 2 mm below the one before it, so that it can
        // move down when a memo above it grows.
        auto* region =
            section->Detail.AddBelow<ReportRegion>(QString::fromLatin1(block.region), 0, 2, 175, 17);
        auto* caption = region->Add<ReportLabel>(QString::fromLatin1(block.caption), QRectF(0, 2, 100, 6));
        caption->Font = ReportFont(11, true);
        if (block.textId != 0) {
            // The id is copied because the handler runs after the loop and its table are gone;
            // capturing block by reference would leave it dangling.
            const int id = block.textId;
            caption->OnGetText = [this, id](QString& text) { text = Res(id); };
        }
        auto* memo = region->Add<ReportMemo>(QString::fromLatin1(block.memo), QRectF(4.2, 10.6, 158.8, 5));
        // The memo starts one line high and grows with its lines. The tab stop aligns the parts
        // that the lines separate by tabs, at the same position in all blocks.
        memo->Stretch = true;
        memo->TabStopsMM = {AddressTabStopMM};
    }
}

// Builds the site region by hand and the two dimension tables with one helper. The tables hold no
// values themselves but read pipelines, while PrepareBuildingData fills the record arrays and
// decides whether the postal code row shows.
void TDataModule_Report::BuildBuilding(ReportBand& detail)
{
    auto* section = AddSection(detail, QStringLiteral("SubReport_HausParameter"),
                               QStringLiteral("labelHausParameterHeadLine"), 100273);
    ReportBand& band = section->Detail;
    auto heading = [this](ReportRegion& region, const char* name, int id) {
        AddLabel(region, QString::fromLatin1(name), QRectF(0, 2, 100, 6), id)->Font = ReportFont(11);
    };
    auto* site = band.AddBelow<ReportRegion>(QStringLiteral("RegionStandort"), 0, 0, 175, 20);
    heading(*site, "labelStandOrt", 100287);
    AddValue(*site, QStringLiteral("labelGelaendehoehe2"), QRectF(DescriptionX, 8.5, 58, 5),
             [this] { return Res(100080) + QStringLiteral(" (") + Res(100085) + QLatin1Char(')'); });
    // Without a project the value is an empty text, so the handler can be called at any time.
    AddValue(*site, QStringLiteral("editGelaendehoehe2"), QRectF(67.7, 8.5, 60, 5), [this] {
        return CurProject ? QString::number(CurProject->getLastparameter().GetGelaendehoeheInM())
                                + QStringLiteral(" m")
                          : QString();
    });
    AddLabel(*site, QStringLiteral("labelPLZ"), QRectF(DescriptionX, 13.8, 58, 5), 100094);
    auto* postcode = site->Add<ReportMemo>(QStringLiteral("editPLZ"), QRectF(67.7, 13.8, 100, 5));
    postcode->Stretch = true;
    // A memo is filled through its Lines just before it prints, where a label would use OnGetText.
    // Being a memo it can stretch when the text does not fit on one line.
    postcode->OnPrint = [this, postcode] {
        postcode->Lines = QStringList{CurProject ? CurProject->getLastparameter().GetPLZ() : QString()};
    };

    // Adds a region with a heading and, inside it, a sub report that prints one 5 mm row per
    // record of the named pipeline. The fields are matched by position: the first entry reads
    // Bezeichner, the second Wert, and so on, so their order must follow the names below.
    auto table = [&](const char* regionName, const char* headingName, int headingId, const char* subName,
                     const char* pipelineName, std::vector<std::pair<const char*, QRectF>> fields) {
        auto* region = band.AddBelow<ReportRegion>(QString::fromLatin1(regionName), 0, 0, 175, 15);
        heading(*region, headingName, headingId);
        auto* sub = region->Add<ReportSubReport>(QString::fromLatin1(subName), QRectF(0, 8.5, 175, 5));
        sub->DataPipeline = &Pipeline(QString::fromLatin1(pipelineName));
        sub->Detail.Dynamic = false;
        sub->Detail.HeightMM = 5.0;
        // The conversion to QByteArray makes this a comparison of contents; two plain char
        // pointers would be compared by address. This pipeline has one pair of fields, the other
        // has two, so its table may list at most two texts.
        const QStringList names = pipelineName == QByteArray("ppJITPipeline_Hausmasse")
                                      ? QStringList{QStringLiteral("Bezeichner"), QStringLiteral("Wert")}
                                      : QStringList{QStringLiteral("Bezeichner"), QStringLiteral("Wert"),
                                                    QStringLiteral("Bezeichner2"), QStringLiteral("Wert2")};
        for (size_t index = 0; index < fields.size(); ++index) {
            auto* text =
                sub->Detail.Add<ReportDBText>(QString::fromLatin1(fields[index].first), fields[index].second);
            text->DataPipeline = sub->DataPipeline;
            text->DataField = names.at(qsizetype(index));
        }
    };
    // The component and pipeline names cross over: the settings region reads the Hausmasse
    // pipeline, and the region named after the house dimensions reads the Dachmasse pipeline. Go
    // by the pipeline name when changing either table.
    table("RegionHausEinstellungen", "labelHausEinstellungen", 100271, "SubReport_Haus",
          "ppJITPipeline_Hausmasse",
          {{"ppDBText26", QRectF(DescriptionX, 0, 58, 5)}, {"ppDBText27", QRectF(67.7, 0, 60, 5)}});
    // The four columns use the full width: the left pair runs from 8 to 87 mm, the right pair from
    // 89 to 175.
    table("RegionHausMasse", "labelHausMasse", 100272, "SubReport_HausMasse", "ppJITPipeline_Dachmasse",
          {{"ppDBText7", QRectF(DescriptionX, 0, 45, 5)},
           {"ppDBText8", QRectF(53, 0, 34, 5)},
           {"ppDBText28", QRectF(89, 0, 45, 5)},
           {"ppDBText29", QRectF(134, 0, 41, 5)}});
}

void TDataModule_Report::BuildLoads(ReportBand& detail)
{
    auto* section = AddSection(detail, QStringLiteral("SubReport_LastParameter"),
                               QStringLiteral("labelLastParameterHeadLine"), 100280);
    ReportBand& band = section->Detail;
    // Fetches the parameters anew on each call, so the handlers see the values current at print
    // time. It dereferences CurProject without a test and relies on the print rule of
    // SubReport_LastParameter, which demands a project.
    auto loads = [this] { return CurProject->getLastparameter(); };
    auto land = [this] { return Header().GetLand(); };
    auto region = [&band](const char* name, double height) {
        return band.AddBelow<ReportRegion>(QString::fromLatin1(name), 0, 0, 175, height);
    };
    auto heading = [this](ReportRegion& into, const char* name, int id) {
        AddLabel(into, QString::fromLatin1(name), QRectF(0, 2, 120, 6), id)->Font = ReportFont(11);
    };
    // A grid row: description (a label, or a memo for long texts), formula picture, value.
    auto row = [this](ReportRegion& into, int index, const char* label, int id, const char* image,
                      const char* edit, std::function<QString()> value, bool memo = false,
                      double valueX = ValueX) {
        // Row 0 starts at 8.5 mm, just under the heading that ends at 8. Row 2, for example,
        // starts at 8.5 + 2 * 5.3 = 19.1 mm.
        const double top = 8.5 + RowMM * index;
        if (memo) {
            auto* description =
                into.Add<ReportMemo>(QString::fromLatin1(label), QRectF(DescriptionX, top, 58, 5));
            description->OnPrint = [this, description, id] { description->Lines = QStringList{Res(id)}; };
        } else if (label) {
            AddLabel(into, QString::fromLatin1(label), QRectF(DescriptionX, top, 58, 5), id);
        }
        // A null picture name leaves the place empty; the caller may then move the value into it
        // through valueX.
        if (image)
            into.Add<ReportImage>(QString::fromLatin1(image), QRectF(PictureX, top, 9.3, 5.0));
        AddValue(into, QString::fromLatin1(edit), QRectF(valueX, top, 90, 5), std::move(value));
    };
    // The small helpers from here on, and the unit text, are copied into the handlers by [=]. They
    // have to be, because the handlers run after this method has returned and a reference to a
    // local would be dangling.
    auto fixed = [](double value, int p, int d) { return FormatFixed(value, p, d); };
    const QString kNm2 = QStringLiteral(" kN/m²");

    // A load prints as the load page shows it, never cut to fewer significant digits ("11,088", not
    // "11,090"): three decimals, but the direct-entry edits of the other countries' pages show two.
    auto load = [=](double value) { return fixed(value, 15, 3) + kNm2; };
    auto entered = [=](double value) { return fixed(value, 15, land() == D ? 3 : 2) + kNm2; };
    // A value that could not be computed is stored as -1 (or 0): it prints as nothing.
    auto known = [=](double value) { return value > 0 ? load(value) : QString(); };

    // Each row of a region follows the one above it, so that the rows below a hidden one close up.
    auto chainRows = [](ReportRegion& into, const char* above, std::vector<std::vector<const char*>> rows) {
        ReportComponent* anchor = into.FindComponent(QString::fromLatin1(above));
        for (const std::vector<const char*>& components : rows) {
            // All parts of a row get the same anchor, so description, picture and value move
            // together by the same distance.
            for (const char* name : components)
                into.FindComponent(QString::fromLatin1(name))->ShiftRelativeTo = anchor;
            anchor = into.FindComponent(QString::fromLatin1(components.front()));
        }
    };

    // The snow region is as high as its heading and grows with the rows it prints, to 35.3 mm with
    // all five.
    auto* snow = region("RegionSchneelast", 8.5);
    // The last row starts at 8.5 + 4 * 5.3 = 29.7 mm and ends at 34.7; this offset brings the
    // region to 35.3.
    snow->BottomOffsetMM = 0.6;
    heading(*snow, "labelSchneelast", 100081);
    row(
        *snow, 0, "labelSchneelastZone", 100076, nullptr, "editSchneelastZone",
        [=] { return SchneelastZoneText(land(), loads()); }, false, PictureX);
    row(*snow, 1, "labelSchneelastAufdemBoden", 100286, "imageSk", "editSchneelastAufdemBoden",
        [=] { return known(loads().GetSchneelastAufDemBoden()); });
    // Tested with >= 0 and not through known, because zero is a valid coefficient here and prints
    // with three decimals; only a negative value prints as nothing.
    row(*snow, 2, "labelSchneeFormbeiwert", 100285, "imageM1", "editSchneeFormbeiwert", [=] {
        return loads().GetSchneeFormbeiwert() >= 0 ? fixed(loads().GetSchneeFormbeiwert(), 4, 3) : QString();
    });
    // The roof snow load per m² of plan, and what the calculation takes of it per m² of slope.
    row(
        *snow, 3, "labelSchneeLastSi", 100571, "imageSi", "editSchneelast",
        [=] { return entered(loads().GetSchneeLast()); }, true);
    row(
        *snow, 4, "labelSchneeLastDachflaeche", 100570, nullptr, "editSchneeLastDachflaeche",
        [=] { return load(loads().SchneeLastAufDachflaeche()); }, true);
    chainRows(*snow, "labelSchneelast",
              {{"labelSchneelastZone", "editSchneelastZone"},
               {"labelSchneelastAufdemBoden", "imageSk", "editSchneelastAufdemBoden"},
               {"labelSchneeFormbeiwert", "imageM1", "editSchneeFormbeiwert"},
               {"labelSchneeLastSi", "imageSi", "editSchneelast"},
               {"labelSchneeLastDachflaeche", "editSchneeLastDachflaeche"}});

    auto* wind = region("RegionWindLast", 32);
    heading(*wind, "labelWindlast", 100082);
    row(
        *wind, 0, "labelWindlastZone", 100077, nullptr, "editWindlastZone",
        [=] { return WindlastZoneText(land(), loads()); }, false, PictureX);
    row(
        *wind, 1, "labelGelaendekategorie", 100269, nullptr, "editGelaendekategorie",
        [=, this] { return GelaendeText(land(), loads(), FTexts); }, false, PictureX);
    row(
        *wind, 2, "labelBoeengeschwindigkeitsdruck", 100261, "imageQ", "editQ",
        [=] { return entered(loads().GetBoeengeschwindigkeitsdruck()); }, true);
    // Takes grid row 3, at 24.4 mm, as a caption without a value for the zone table that follows
    // it.
    AddLabel(*wind, QStringLiteral("labelDachbereiche"), QRectF(DescriptionX, 8.5 + 3 * RowMM, 100, 5),
             100262);
    chainRows(*wind, "labelWindlast",
              {{"labelWindlastZone", "editWindlastZone"},
               {"labelGelaendekategorie", "editGelaendekategorie"},
               {"labelBoeengeschwindigkeitsdruck", "imageQ", "editQ"},
               {"labelDachbereiche"}});
    auto* zones = wind->AddBelow<ReportSubReport>(QStringLiteral("SubReport_Dachbereiche"), 0, 0, 175, 5);
    zones->DataPipeline = &Pipeline(QStringLiteral("ppJITPipeline_Wind"));
    zones->Title.Visible = true;
    zones->Title.HeightMM = 5.0;
    // Decided at print time: a simple calculation gives loads per area, any other case, including
    // no configuration, loads per length. DesignValueTable makes the same choice for its headings,
    // so change both together.
    auto unit = [this] {
        return CurKonfiguration && *CurKonfiguration && CurKonfiguration->GetIsSimpleCalculation()
                   ? QStringLiteral(" [kN/m²]")
                   : QStringLiteral(" [kN/m]");
    };
    const double columns[] = {7.9, 47.4, 69.9, 92.6, 129.6};
    AddLabel(zones->Title, QStringLiteral("ppLabel1"), QRectF(columns[0], 0, 39, 5), 100422);
    zones->Title.Add<ReportLabel>(QStringLiteral("ppLabel2"), QRectF(columns[1], 0, 22, 5))->Text =
        QStringLiteral("minCpe");
    zones->Title.Add<ReportLabel>(QStringLiteral("ppLabel3"), QRectF(columns[2], 0, 22, 5))->Text =
        QStringLiteral("maxCpe");
    AddValue(zones->Title, QStringLiteral("ppLabel4"), QRectF(columns[3], 0, 36, 5),
             [=, this] { return Res(100425) + unit(); });
    AddValue(zones->Title, QStringLiteral("ppLabel5"), QRectF(columns[4], 0, 40, 5),
             [=, this] { return Res(100426) + unit(); });
    zones->Detail.Dynamic = false;
    zones->Detail.HeightMM = 5.0;
    // The texts are ppDBText9 to ppDBText13 and read fields 1 to 5 of the pipeline. The first
    // column holds the zone, wider and aligned left; the four numeric ones are centred.
    for (int index = 0; index < 5; ++index) {
        auto* text = zones->Detail.Add<ReportDBText>(QStringLiteral("ppDBText%1").arg(9 + index),
                                                     QRectF(columns[index], 0, index == 0 ? 39 : 22, 5));
        text->DataPipeline = zones->DataPipeline;
        text->DataField = QStringLiteral("JITPipeline_WindppField%1").arg(index + 1);
        if (index > 0)
            text->Alignment = Qt::AlignHCenter;
    }
    // Below the zones, shown for a German site above 1100 m, which needs a study of its wind.
    auto* studie =
        wind->AddBelow<ReportMemo>(QStringLiteral("labelWindStudie"), DescriptionX, 1, 165, 5, zones);
    studie->Stretch = true;
    studie->OnPrint = [this, studie] { studie->Lines = QStringList{Res(100572)}; };

    auto* exposed = region("RegionExponierteLage", 42);
    heading(*exposed, "labelExponierteLage", 100083);
    // Only elKlippe selects text 100050; every other type of site prints 100049.
    row(
        *exposed, 0, "labelArtDerExponiertenLage", 100083, nullptr, "editArtDerExponiertenLage",
        [this] { return Res(CurProject->getExponierteLage().GetLageTyp() == elKlippe ? 100050 : 100049); },
        false, PictureX);
    // The captions are not part of this table but come from ExposedSiteLabelIds by the same index,
    // so the two lists must keep the same order.
    const struct
    {
        const char* label;
        const char* image;
        const char* edit;
        int32_t (TExponierteLage::*value)() const;
    } lengths[] = {
        {"labelHoeheDesHuegels", "imageH", "editHoeheDesHuegels", &TExponierteLage::GetEffektiveHoehe},
        {"labelLaengeDerLuvSeite", "imageLu", "editLaengeDerLuvSeite", &TExponierteLage::GetLaengeLuv},
        {"labelLaengeDerLeeSeite", "imageLe", "editLaengeDerLeeSeite", &TExponierteLage::GetLaengeLee},
        {"labelHorizontalerAbstand", "imageX", "editHorizontalerAbstand",
         &TExponierteLage::GetHorizontalerAbstand}};
    for (int index = 0; index < 4; ++index) {
        // The member pointer is copied into the handler, since the table is a local that no longer
        // exists when the report prints.
        const auto getter = lengths[index].value;
        // The index is raised by one because row 0 already holds the type of the site.
        row(*exposed, index + 1, lengths[index].label, ExposedSiteLabelIds[size_t(index)],
            lengths[index].image, lengths[index].edit, [this, getter] {
                return UniObject::FixedToText((CurProject->getExponierteLage().*getter)(), 0)
                       + QStringLiteral(" m");
            });
    }
    row(
        *exposed, 5, "labelTopographiebeiwert", 100292, "imageC0", "editTopographiebeiwert",
        [this] { return FormatFixed(CurProject->getExponierteLage().GetTopographieBeiwert(), 4, 3); }, true);

    auto* dead = region("RegionEigenlast", 25);
    auto modul = [this] { return CurProject->getPlanungsparameter().GetModultyp(); };
    // Without a module the heading changes to text 100266 in red and the values below stay empty,
    // so the reader sees that the data is lacking.
    auto* deadHeading = AddValue(*dead, QStringLiteral("labelEigenlast"), QRectF(0, 2, 120, 6),
                                 [=, this] { return Res(modul() ? 100267 : 100266); });
    deadHeading->Font = ReportFont(11);
    // Black is set explicitly as well: the label is reused for later prints and would otherwise
    // stay red after one without a module.
    deadHeading->OnPrint = [=] { deadHeading->Color = modul() ? QColor(Qt::black) : QColor(Qt::red); };
    row(
        *dead, 0, "labelModulFlaeche", 100281, "imageAm", "editModulFlaeche",
        [=] { return modul() ? fixed(modul().FlaecheM2(), 4, 2) + QStringLiteral(" m²") : QString(); }, true);
    row(
        *dead, 1, "labelModulGewicht", 100282, "imageGm", "editModulGewicht",
        [=] { return modul() ? fixed(modul().GetGewichtG(), 4, 2) + QStringLiteral(" kg") : QString(); },
        true);
    // The weight in kilograms divided by 100 is taken as kilonewtons, as the report always printed it.
    row(
        *dead, 2, "labelModulLast", 100267, "imageFm", "editModulLast",
        [=] {
            // The area is tested before it is used as a divisor. A module of 20 kg and 1.6 m², for
            // example, gives 20 / 100 / 1.6 = 0.125 kN/m².
            return modul() && modul().FlaecheM2() != 0.0
                       ? fixed(modul().GetGewichtG() / 100 / modul().FlaecheM2(), 4, 3) + kNm2
                       : QString();
        },
        true);

    auto* accidental = region("RegionAussergewoehnlicheLast", 15);
    heading(*accidental, "labelAussergewoehnlicheLast", 100254);
    row(
        *accidental, 0, "labelAussergewLast", 100254, "imageAd", "editAussergewLast",
        [=] { return fixed(loads().GetaussergewoehnlicheLast(), 15, 2) + kNm2; }, true);

    // The height of 77.4 mm counts thirteen grid rows: seven factors and the six combinations LFK1
    // to LFK6. The last one starts at 72.1 mm and ends at 77.1.
    auto* factors = region("RegionLastfallkombinationen", 8.5 + 13 * RowMM);
    heading(*factors, "labelLastfallkombinationen", 100279);
    for (size_t index = 0; index < FactorRows().size(); ++index) {
        const TFactorRow& factor = FactorRows()[index];
        const double top = 8.5 + RowMM * double(index);
        auto* memo = factors->Add<ReportMemo>(QString::fromLatin1(factor.Memo), QRectF(7.4, top, 107.7, 5));
        // The id, and the value further down, are copied from the table while building, so the
        // handlers do not depend on the table entry later.
        const int id = factor.TextId;
        memo->OnPrint = [this, memo, id] { memo->Lines = QStringList{Res(id)}; };
        factors->Add<ReportImage>(QString::fromLatin1(factor.Image), QRectF(125.1, top, 9.3, 5.0));
        const double value = factor.Value;
        AddValue(*factors, QString::fromLatin1(factor.Edit), QRectF(135.5, top, 30, 5),
                 [value] { return FormatFixed(value, 4, 2); });
    }
    for (int index = 0; index < 6; ++index) {
        // The combinations start at the fixed grid row 7, at 45.6 mm. An eighth entry in
        // FactorRows would print over LFK1, so a longer table needs a new offset here and a
        // greater region height.
        const double top = 8.5 + RowMM * (7 + index);
        auto* memo =
            factors->Add<ReportMemo>(QStringLiteral("labelLK%1").arg(index + 1), QRectF(7.4, top, 25, 5));
        // Set once while building, unlike the memos above, because the text does not come from
        // Res.
        memo->Lines = QStringList{QStringLiteral("LFK%1:").arg(index + 1)};
        factors->Add<ReportImage>(QStringLiteral("imageLK%1").arg(index + 1), QRectF(34.7, top, 54.2, 5.0));
    }

    auto* design = region("RegionTragsicherheitswerte", 25);
    heading(*design, "labelTragsicherheitswerte", 100416);
    DesignValueTable(*design, QStringLiteral("SubReportTragsicherheitswerte"),
                     QStringLiteral("ppJITPipeline_Tragsicherheit"),
                     {"ppDBText1", "ppDBText3", "ppDBText5", "ppDBText14", "ppDBText15", "ppDBText16",
                      "ppDBText17", "ppDBText18", "ppDBText19"});
    auto* lower = region("RegionTragsicherheitswerteLage2", 25);
    // Built as a value and not as a label because the heading joins a text from Res with a fixed
    // suffix. Otherwise the region repeats the table above for the pipeline of the second layer,
    // with component names of its own.
    AddValue(*lower, QStringLiteral("plbl1TragsicherheitswerteLage2"), QRectF(0, 2, 120, 6), [this] {
        return Res(100416) + QStringLiteral(" untere Lage");
    })->Font = ReportFont(11);
    DesignValueTable(*lower, QStringLiteral("SubReport_1"),
                     QStringLiteral("ppJITPipeline_TragsicherheitLage2"),
                     {"pdbtxtVerwendung1", "pdbtxtVerwendung2", "pdbtxtVerwendung3", "pdbtxtVerwendung4",
                      "pdbtxtVerwendung5", "pdbtxtVerwendung6", "pdbtxtVerwendung7", "pdbtxtVerwendung8",
                      "pdbtxtVerwendung9"});
}

// The design values per zone: three heading rows over nine columns, then one 5 mm row per zone.
void TDataModule_Report::DesignValueTable(ReportRegion& region, const QString& name, const QString& pipeline,
                                          const std::array<const char*, 9>& textNames)
{
    auto* table = region.Add<ReportSubReport>(name, QRectF(0, 8.5, 175, 20));
    table->DataPipeline = &Pipeline(pipeline);
    table->Title.Visible = true;
    table->Title.HeightMM = 15.0;
    // The left edges of the eight value columns, in two groups of four under the headings added
    // below: the first group starts at 42.6 mm, the second at 108.7. The zone column stands apart
    // at 7.9.
    const double columns[] = {42.6, 58.7, 74.9, 91.0, 108.7, 124.9, 141.0, 157.2};
    auto unit = [this] {
        return CurKonfiguration && *CurKonfiguration && CurKonfiguration->GetIsSimpleCalculation()
                   ? QStringLiteral(" [kN/m²]")
                   : QStringLiteral(" [kN/m]");
    };
    ReportBand& title = table->Title;
    AddLabel(title, name + QStringLiteral("_Bereich"), QRectF(7.9, 0, 33.3, 5), 100422);
    AddValue(title, name + QStringLiteral("_Trag"), QRectF(42.6, 0, 64.6, 5), [=, this] {
        return Res(100038) + QLatin1Char(' ') + Res(100417) + unit();
    })->Alignment = Qt::AlignHCenter;
    AddValue(title, name + QStringLiteral("_Gebrauch"), QRectF(108.7, 0, 64.1, 5), [=, this] {
        return Res(100038) + QLatin1Char(' ') + Res(100410) + unit();
    })->Alignment = Qt::AlignHCenter;
    for (int index = 0; index < 8; ++index) {
        // Within each group of four the first two columns get text 100004 and the last two 100005,
        // while the direction alternates. Column 5, for example, has 5 % 4 = 1 and is odd, so it
        // gets 100004 and 100421.
        const bool suction = (index % 4) >= 2;
        AddLabel(title, name + QStringLiteral("_Last%1").arg(index), QRectF(columns[index], 5, 15.6, 5),
                 suction ? 100005 : 100004)
            ->Alignment = Qt::AlignHCenter;
        AddLabel(title, name + QStringLiteral("_Richtung%1").arg(index), QRectF(columns[index], 10, 15.6, 5),
                 index % 2 == 0 ? 100420 : 100421)
            ->Alignment = Qt::AlignHCenter;
    }
    // Each rule stands half a millimetre left of the first column of its group, at 42.6 and 108.7.
    for (const double x : {42.1, 108.2}) {
        auto* rule = title.Add<ReportLine>(name + QStringLiteral("_Trenner"), QRectF(x, 0, 0, 15));
        rule->Vertical = true;
        rule->ParentHeight = true;
    }
    title.Add<ReportLine>(name + QStringLiteral("_Linie"), QRectF(7.9, 14.8, 165, 0));
    table->Detail.Dynamic = false;
    table->Detail.HeightMM = 5.0;
    // Nine texts face eight column edges: index 0 is the zone with a rectangle of its own, and
    // index n above it uses columns[n - 1] and reads Field n + 1. The pipeline therefore has to
    // deliver its fields in the order of the headings.
    for (int index = 0; index < 9; ++index) {
        const QRectF rect = index == 0 ? QRectF(7.9, 0, 33.3, 5) : QRectF(columns[index - 1], 0, 15.6, 5);
        auto* text = table->Detail.Add<ReportDBText>(QString::fromLatin1(textNames[size_t(index)]), rect);
        text->DataPipeline = table->DataPipeline;
        text->DataField = QStringLiteral("Field%1").arg(index + 1);
        if (index > 0)
            text->Alignment = Qt::AlignHCenter;
    }
}

// Computes the record arrays for the building tables from the current project. It has to run
// before they print, and again after the project changes, since the records hold finished texts
// and not references to the data.
void TDataModule_Report::PrepareBuildingData()
{
    // Cleared before the project test, so that without a project no rows of an earlier one remain.
    FDachMasseRecordArray.clear();
    FHausMasseRecordArray.clear();
    if (!CurProject)
        return;
    // A site given by its postal code prints it; a site chosen otherwise (the Italian and other
    // load pages choose zones) prints no empty row for it.
    const bool postcode = CurProject->getLastparameter().GetEingabeTyp() == wtPLZ
                          && !CurProject->getLastparameter().GetPLZ().trimmed().isEmpty();
    SetVisible(QStringLiteral("labelPLZ"), postcode);
    SetVisible(QStringLiteral("editPLZ"), postcode);
    const THausParameterList house = CurProject->getHausparameter();
    // The house dimensions are stored in millimetres; 12500, for example, prints as 12.50 m.
    auto metres = [](double millimetres) {
        return FormatFixed(millimetres / 1000.0, 4, 2) + QStringLiteral(" m");
    };
    const int roofTypes[] = {100015, 100016, 100017, 100018, 100019};
    const int type = house.GetDachtyp();
    // The type counts from 1 while the array counts from 0. A value outside 1 to 5 gives an empty
    // text instead of reading past the array; the covering below is guarded in the same way.
    const QString roofType = type >= 1 && type <= 5 ? Res(roofTypes[type - 1]) : QString();
    FHausMasseRecordArray = {{Res(100264), roofType},
                             {Res(100399), metres(house.GetGebaeudelaenge())},
                             {Res(100427), metres(house.GetDachflaechenlaenge())},
                             {Res(100400), metres(house.GetGebaeudebreite())},
                             {Res(100365), metres(house.GetOrtganglaenge())},
                             {Res(100401), metres(house.GetGebaeudehoehe())}};
    // The second column pair describes the substructure the fasteners go into.
    const QString mm = QStringLiteral(" mm");
    // The same two stored measures are used for all three kinds of substructure; only the captions
    // they are printed under differ.
    const QString width = FormatFixed(house.GetSparrenbreite(), 4, 0) + mm;
    const QString height = FormatFixed(house.GetSparrenhoehe(), 4, 0) + mm;
    // These stay empty when the kind of fastening matches none of the cases below, and the right
    // half of the table then prints blank.
    TProjektDataRecord spacing, widthLine, heightLine, count;
    auto substructure = [&](int spacingId, double spacingMM, int widthId, int heightId, int countId,
                            int stored) {
        spacing = {Res(spacingId), metres(spacingMM)};
        widthLine = {Res(widthId), width};
        heightLine = {Res(heightId), height};
        // The printed count is one more than the stored number: a stored 9 prints as 10.
        count = {Res(countId), QString::number(stored + 1)};
    };
    switch (house.GetBefestigungsArt()) {
    case baSparren:
        substructure(100067, house.GetSparrenAbstand(), 100021, 100428, 100068, house.getSparrenAnzahl());
        break;
    case baPfetten:
        substructure(100069, house.GetPfettenAbstand(), 100429, 100430, 100070, house.getPfettenAnzahl());
        break;
    case baSicken:
        substructure(100431, house.GetSickenAbstand(), 100433, 100434, 100432, house.getSickenAnzahl());
        break;
    default: break;
    }
    const TDachdeckung coveringType = house.GetDachdeckung();
    // Filled only for the three coverings tested below. It uses the same caption and measure as
    // the spacing of the baSicken case, but prints millimetres without decimals where that one
    // prints metres.
    TProjektDataRecord corrugation;
    if (coveringType == ddWelleternit || coveringType == ddTrapez || coveringType == ddSandwich)
        corrugation = {Res(100431), FormatFixed(house.GetSickenAbstand(), 4, 0) + mm};

    // Each call fills one table row: a roof entry on the left and a substructure entry on the
    // right. The right entries go out in the order spacing, width, height, count, corrugation,
    // whatever stands on the left.
    auto row = [this](const QString& label, const QString& value, const TProjektDataRecord& second) {
        FDachMasseRecordArray.push_back({label, value, second.Bezeichnung, second.Value});
    };
    const int coverings[] = {100011, 100012, 100013, 100014, 100060};
    const int covering = coveringType;
    row(Res(100020), covering >= 1 && covering <= 5 ? Res(coverings[covering - 1]) : QString(), spacing);
    auto degrees = [](double pitch) { return FormatFixed(pitch, 4, 0) + QStringLiteral(" °"); };
    const QString pitch = degrees(house.GetDachneigung());
    const QString hipPitch = degrees(house.GetGiebelneigung());
    // With an unknown roof type only the covering row above is printed; the remaining substructure
    // entries are left out along with the roof ones.
    if (type >= 1 && type <= 5) {
        // On the gable side of a hip roof the modules lie on the face with the hip pitch, so
        // caption and value change together.
        const bool gable = type == dtWalmdach_Giebelseite;
        row(Res(gable ? 100063 : 100022), gable ? hipPitch : pitch, widthLine);
        const QString overhang = Res(100023) + QLatin1Char(' ');
        row(overhang + Res(100029), metres(house.GetUeberhangOrt()), heightLine);
        // Only type 1 prints an overhang at the ridge. The other types move the count up to the
        // eaves row and use the freed row for the second pitch, or leave its left half empty, so
        // that the corrugation entry still has a place and the table keeps five rows.
        if (type == 1) {
            row(overhang + Res(100031), metres(house.GetUeberhangFirst()), count);
            row(overhang + Res(100030), metres(house.GetUeberhangTraufe()), corrugation);
        } else {
            row(overhang + Res(100030), metres(house.GetUeberhangTraufe()), count);
            // A hip roof has two pitches: the face the modules lie on is printed above, the other here.
            if (type == dtWalmdach_Laengsseite)
                row(Res(100063), hipPitch, corrugation);
            else if (type == dtWalmdach_Giebelseite)
                row(Res(100022), pitch, corrugation);
            else
                row(QString(), QString(), corrugation);
        }
    }
    // An extra row for the shoe, printed only when the fastening is baSicken and the shoe is in
    // use. The empty braces leave the right half of the row blank.
    if (house.GetBefestigungsArt() == baSicken
        && CurProject->getStockschraubenParameter().GetUseTrapezSchuh())
        row(Res(100520), FormatFixed(CurProject->getStockschraubenParameter().GetDickePT(), 2, 2), {});
}
