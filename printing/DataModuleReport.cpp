/*
 * Feeds a printed report with data and fits its layout to the current project. The constructor
 * registers named pipelines whose callbacks refer to the record arrays, then builds the layout and
 * hands over the locale; the arrays may still be empty then. MS_ReportBeforePrint runs the
 * preparation steps, which refill arrays, set texts and images, and show or hide components by
 * name. A pipeline answers with its record count and with field values by name, so those names
 * have to match the ones the layout uses. Unknown names give empty values or are skipped without
 * an error.
 */
#include "DataModuleReport.h"

#include "AboutForm.h"
#include "BereichsNamen.h"
#include "MainFormPictures.h"

#include "ImageResample.h"
#include "LastenAbleitung.h"
#include "PlannerLocale.h"
#include "ProjectInfoPrint.h"
#include "ReportFormat.h"
#include "ReportLoadTexts.h"
#include "ZoneTables.h"
#include "metaexpr.h"

#include <QPainter>

using namespace Print_ReportModul;

namespace {

// The heading colour $CDB3B0 of the original's BGR encoding.
const QColor HeadingColour(176, 179, 205);

// The callback holds a reference and asks for the size at every call, so a pipeline made while the
// array is empty counts the rows filled in later. The array has to outlive the callback and stay
// the same object; clearing it or assigning to it is fine.
template <class Array> std::function<int()> CountOf(const Array& array)
{
    return [&array] { return int(array.size()); };
}

// The value of a field by its name, or an empty one for a field the row does not have.
template <class Value> Value FieldOf(const std::map<QString, Value>& values, const QString& field)
{
    const auto found = values.find(field);
    return found != values.end() ? found->second : Value();
}

// Serves both the roof zone table and the fastening table, whose rows share one type. The keys are
// the report's field names and are case-sensitive; some differ from the members, such as minCpe
// for mincpe. The map is built anew at every call, and an unknown field gives an empty string.
QString UtilisationField(const TDachbereichDataRecord& row, const QString& field)
{
    const std::map<QString, QString> values{
        {QStringLiteral("Bereich"), row.Bezeichnung},
        {QStringLiteral("minCpe"), row.mincpe},
        {QStringLiteral("maxCpe"), row.maxcpe},
        {QStringLiteral("Winddruck"), row.Winddruck},
        {QStringLiteral("WindSog"), row.windsog},
        {QStringLiteral("AuslastungSpannung"), row.AuslastungSpannung},
        {QStringLiteral("AuslastungDurchbiegung"), row.AuslastungDurchbiegung},
        {QStringLiteral("KragarmLaenge"), row.Kragarmlaenge},
        {QStringLiteral("KragarmDurchbiegung"), row.KragarmDurchbiegung},
        {QStringLiteral("AuslastungBefestiger"), row.AuslastungBefestiger},
        {QStringLiteral("AuslastungSchraubeAbscheren"), row.AuslastungSchraubeAbscheren},
        {QStringLiteral("AuslastungSchraubeHerausziehen"), row.AuslastungSchraubeHerausziehen},
        {QStringLiteral("AuslastungSchraubeAbscherenUndHerausziehen"),
         row.AuslastungSchraubeAbscherenUndHerausziehen},
        {QStringLiteral("AuslastungKreuzverbinder"), row.AuslastungKreuzverbinder}};
    return FieldOf(values, field);
}

} // namespace

TDataModule_Report::TDataModule_Report(const TLangList& texts)
    : CurDate(QDateTime::currentDateTime())
    , FTexts(texts)
    , FMSReport(std::make_unique<Report>())
{
    // The zone names, version and pictures the planner shows elsewhere.
    ZoneName = [this](TDachBereichDescription description) {
        // GetBereichsName returns the name through its second argument. The callback captures
        // this, so the module must stay at its address for as long as ZoneName is in use.
        QString name;
        BereichsNamen::GetBereichsName(description, name, &FTexts);
        return name;
    };
    VersionText = Version::GetFileVersionString(Version::GetControlFileName());
    // The same for every report: drawn at the first (the title page's takes a while).
    static const QImage aboutLogo = MainFormPictures::Logo(545, 164).toImage();
    static const QImage titleLogo = MainFormPictures::Logo(1246, 1148).toImage();
    // QImage shares its pixels until one copy is changed, so these assignments do not duplicate
    // the pictures.
    AboutLogo = aboutLogo;
    TitleLogo = titleLogo;
    CreatePipelines();
    BuildMSReport();
    // Both reports have to exist by now, since Locale is set through their pointers. ReportLocale
    // runs when the report asks for it, so a Language set after construction still counts.
    for (Report* report : {FMSReport.get(), FReportA0.get()})
        report->Locale = [this] { return ReportLocale(); };
}

QLocale TDataModule_Report::ReportLocale() const
{
    // Dates and numbers in the language the texts print in: an English table that falls back to the
    // German texts prints a German report.
    return PlannerLocale::Of(FTexts, Language);
}

TLanguageselect TDataModule_Report::PrintedLanguage() const
{
    return PlannerLocale::TextLanguage(FTexts, Language);
}

TDataModule_Report::~TDataModule_Report() = default;

// An unknown name raises std::out_of_range. The reference stays valid while the entry exists,
// because the pipelines are held by pointer.
ReportPipeline& TDataModule_Report::Pipeline(const QString& name)
{
    return *FPipelines.at(name);
}

// The callbacks come in two kinds. Most read the row whose number they are given, which has to lie
// between 0 and the record count less one. Those for wind, roof zones and the bill of materials
// ignore that number and go by the pipeline's own RecNo. They capture this or references to
// members, so they depend on the module staying alive.
void TDataModule_Report::CreatePipelines()
{
    auto add = [this](const char* name, std::function<int()> count,
                      std::function<QVariant(int, const QString&)> field) {
        auto pipeline = std::make_unique<ReportPipeline>();
        pipeline->Name = QString::fromLatin1(name);
        pipeline->RecordCount = std::move(count);
        pipeline->FieldValue = std::move(field);
        // std::move is a mere cast here: the pointer is emptied inside the assignment, after the
        // key has been read through it.
        FPipelines[pipeline->Name] = std::move(pipeline);
    };
    add("ppJITPipeline_Dachmasse", CountOf(FDachMasseRecordArray), [this](int record, const QString& field) {
        const TProjektDataRecord2Col& row = FDachMasseRecordArray.at(size_t(record));
        if (field == QLatin1String("Bezeichner"))
            return QVariant(row.Bezeichnung);
        if (field == QLatin1String("Wert"))
            return QVariant(row.Value);
        if (field == QLatin1String("Bezeichner2"))
            return QVariant(row.Bezeichnung2);
        // A field the row does not know gives an invalid QVariant.
        return field == QLatin1String("Wert2") ? QVariant(row.Value2) : QVariant();
    });
    add("ppJITPipeline_Hausmasse", CountOf(FHausMasseRecordArray), [this](int record, const QString& field) {
        const TProjektDataRecord& row = FHausMasseRecordArray.at(size_t(record));
        if (field == QLatin1String("Bezeichner"))
            return QVariant(row.Bezeichnung);
        return field == QLatin1String("Wert") ? QVariant(row.Value) : QVariant();
    });
    add("ppJITPipeline_Wind", CountOf(FWindRecordArray),
        [this](int, const QString& field) { return ppJITPipeline_WindGetFieldValue(field); });
    add("ppJITPipeline_Dachbereiche", CountOf(FDachbereichRecordArray),
        [this](int, const QString& field) { return ppJITPipeline_DachbereicheGetFieldValue(field); });
    add("ppJITPipeline_Befestigung", CountOf(FBefestigungRecordArray),
        [this](int record, const QString& field) {
            return UtilisationField(FBefestigungRecordArray.at(size_t(record)), field);
        });
    // One reader for the design value tables of both layers. The inner callback captures the array
    // by reference, and since the parameter is itself a reference to the member, it stays valid
    // after safety has returned.
    auto safety = [](const TTragsicherheitsDataRecordArray& array) {
        return [&array](int record, const QString& field) -> QVariant {
            const TTragsicherheitsDataRecord& row = array.at(size_t(record));
            if (field == QLatin1String("Field1"))
                return row.Bereich;
            bool ok = false;
            // The number behind "Field" picks the value: Field2 gives Value[0] and Field9 gives
            // Value[7]. Field10 parses as 10 and is rejected, as is a name without a number.
            const int index = field.mid(5).toInt(&ok);
            return ok && field.startsWith(QLatin1String("Field")) && index >= 2 && index <= 9
                       ? QVariant(row.Value[index - 2])
                       : QVariant();
        };
    };
    add("ppJITPipeline_Tragsicherheit", CountOf(FTragsicherheitsRecordArray),
        safety(FTragsicherheitsRecordArray));
    add("ppJITPipeline_TragsicherheitLage2", CountOf(FTragsicherheitsLage2RecordArray),
        safety(FTragsicherheitsLage2RecordArray));
    // Every request of the notes returns the note, whatever the field.
    add("ppJITPipeline_Bemessungshinweise", CountOf(FHinweiseRecordArray),
        [this](int record, const QString&) {
            return QVariant(FHinweiseRecordArray.at(size_t(record)).Hinweis);
        });
    // This name has no pp prefix, and Pipeline finds it by exactly this spelling. As with the
    // notes above, the field name does not matter.
    add("JITPipeline_Hinweise", CountOf(FHinweise2RecordArray), [this](int record, const QString&) {
        return QVariant(FHinweise2RecordArray.at(size_t(record)).Hinweis);
    });
    add("ppJITPipeline_Stueckliste", CountOf(FBOMRecordArray),
        [this](int, const QString& field) { return ppJITPipeline_StuecklisteGetFieldValue(field); });
    // The names count from 1 and the arrays from 0: Konstruktionsansicht1 reads FMetafileArray[0].
    // The callback copies index, because the loop variable is gone by the time it runs. The name
    // is a local too, but add copies it into a QString.
    for (int index = 0; index < 4; ++index) {
        const QByteArray name = "ppJITPipelineKonstruktionsansicht" + QByteArray::number(index + 1);
        add(name.constData(), CountOf(FMetafileArray[index]), [this, index](int record, const QString&) {
            return QVariant::fromValue(FMetafileArray[index].at(size_t(record)));
        });
    }
    add("ppJITPipeline_StatikBefestiger", CountOf(FBefestigerStatikRecordArray),
        [this](int record, const QString& field) {
            const TBefestigerStatikDataRecord& r = FBefestigerStatikRecordArray.at(size_t(record));
            // In this table and the three after it, the values go into the map as QVariant, so
            // FieldOf answers an unknown field with an invalid QVariant, not with an empty string.
            const std::map<QString, QVariant> values{{"Bereich", r.Bereich},
                                                     {"L", r.L},
                                                     {"B", r.B},
                                                     {"Fpar", r.Fpar},
                                                     {"FsenkDruck", r.FsenkDruck},
                                                     {"FsenkSog", r.FsenkSog},
                                                     {"Zulaessig", r.Zulaessig}};
            return FieldOf(values, field);
        });
    add("ppJITPipeline_StatikSchienenspannung", CountOf(FSchienenspannungStatikRecordArray),
        [this](int record, const QString& field) {
            const TSchienenspannungStatikDataRecord& r =
                FSchienenspannungStatikRecordArray.at(size_t(record));
            // The keys keep the report's spelling, which differs from the members here: M1Senk
            // reads M1senk and SigVorh reads sigvorh.
            const std::map<QString, QVariant> values{
                {"Bereich", r.Bereich}, {"M1Senk", r.M1senk},   {"M1Par", r.M1par},
                {"MBSenk", r.MBsenk},   {"MBPar", r.MBpar},     {"MMaxSenk", r.MMaxsenk},
                {"MMaxPar", r.MMaxpar}, {"SigVorh", r.sigvorh}, {"Zulaessig", r.Zulaessig}};
            return FieldOf(values, field);
        });
    add("ppJITPipeline_StatikSchienendurchbiegung", CountOf(FSchienendurchbiegungStatikRecordArray),
        [this](int record, const QString& field) {
            const TSchienendurchbiegungStatikDataRecord& r =
                FSchienendurchbiegungStatikRecordArray.at(size_t(record));
            const std::map<QString, QVariant> values{{"Bereich", r.Bereich}, {"Fsenk", r.Fsenk},
                                                     {"Fpar", r.Fpar},       {"Fvorh", r.Fvorh},
                                                     {"Fzul", r.Fzul},       {"Zulaessig", r.Zulaessig}};
            return FieldOf(values, field);
        });
    add("ppJITPipeline_StatikKragarm", CountOf(FKragarmStatikRecordArray),
        [this](int record, const QString& field) {
            const TKragarmStatikDataRecord& r = FKragarmStatikRecordArray.at(size_t(record));
            const std::map<QString, QVariant> values{{"Bereich", r.Bereich},
                                                     {"Lky", r.Lky},
                                                     {"Lkx", r.Lkx},
                                                     {"Lk", r.Lk},
                                                     {"Fvorh", r.Fvorh},
                                                     {"Fzul", r.Fzul},
                                                     {"Zulaessig", r.Zulaessig}};
            return FieldOf(values, field);
        });
}

// Looks through header, detail and footer of FMSReport in this order and returns the first match,
// or null. FReportA0 is not searched.
ReportComponent* TDataModule_Report::Component(const QString& name) const
{
    for (const ReportBand* band : {&FMSReport->Header, &FMSReport->Detail, &FMSReport->Footer})
        if (ReportComponent* found = band->FindComponent(name))
            return found;
    return nullptr;
}

// A name without a component is passed over in silence, so a misspelt one shows up only as a part
// of the report that does not react. The method can be const because it changes the component, not
// the module.
void TDataModule_Report::SetVisible(const QString& name, bool visible) const
{
    if (ReportComponent* component = Component(name))
        component->Visible = visible;
}

// Without a project this returns a TProjektInfos made from a null pointer. The result is a value
// of its own, so changes to it do not reach the project.
TProjektInfos TDataModule_Report::Header() const
{
    return CurProject ? CurProject->getProjectInfos() : TProjektInfos(nullptr);
}

void TDataModule_Report::Progress(int percent) const
{
    // OnProgress is optional, and calling an empty std::function would raise an exception.
    if (OnProgress)
        OnProgress(percent);
}

// Has to run before printing, because it fills what the pipelines and components show. The steps
// run without a project as well, so that rows and settings of an earlier run can be reset;
// PrepareLoadsAndZones, for one, empties its arrays then. Progress reports the share reached after
// a step, from 30 up to 100.
void TDataModule_Report::MS_ReportBeforePrint()
{
    if (CurProject) {
        // With a title page, page 1 carries neither header nor footer.
        const bool frameOnFirstPage = !Header().GetPrintTitelBlatt();
        FMSReport->Header.PrintOnFirstPage = frameOnFirstPage;
        FMSReport->Footer.PrintOnFirstPage = frameOnFirstPage;
    }
    PrepareProjectInfos();
    Progress(30);
    PrepareBuildingData();
    Progress(40);
    PrepareLoadsAndZones();
    Progress(50);
    PrepareRoofPlanDrawing();
    Progress(70);
    PrepareArticlePictures();
    Progress(80);
    PrepareStatics();
    Progress(85);
    PrepareConstructionDrawings();
    Progress(90);
    PrepareBillOfMaterials();
    Progress(100);
    for (ReportShape* shape : FHeadingShapes)
        shape->Brush = HeadingColour;
    if (auto* logo = Find<ReportImage>(QStringLiteral("ImageLogo")))
        logo->Image = AboutLogo;
}

// Without a project it returns at once and leaves the components as they were. Otherwise the free
// function of the same name works out the contents, and this method passes them on to the
// components.
void TDataModule_Report::PrepareProjectInfos()
{
    if (!CurProject)
        return;
    // The namespace is needed here: the plain name would find this member, which takes no
    // arguments.
    const TProjectInfoPrint print = Print_ReportModul::PrepareProjectInfos(Header(), FTexts);
    // The title page and the page break behind it switch together, as do the project data and
    // their break below. A break left visible alone would cost an empty page.
    SetVisible(QStringLiteral("ppSubReportDeckblatt"), print.TitlePage);
    SetVisible(QStringLiteral("ppPageBreakDeckblatt"), print.TitlePage);
    if (auto* title = Find<ReportImage>(QStringLiteral("ppImgImgTitle"))) {
        title->Center = true;
        title->Image = TitleLogo;
    }
    for (const TAddressBlock& block : print.Blocks) {
        SetVisible(QString::fromLatin1(block.Region), block.Visible);
        // The lines are set even when the region is hidden, so no text of an earlier project stays
        // in the memo.
        if (auto* memo = Find<ReportMemo>(QString::fromLatin1(block.Memo)))
            memo->Lines = block.Lines;
    }
    SetVisible(QStringLiteral("RegionBemerkungen"), print.RemarksVisible);
    if (auto* label = Find<ReportLabel>(QStringLiteral("lblBemerkungen")))
        label->Text = Res(100228);
    // The memo takes separate lines: "a", a line feed and "b" become two. Empty remarks become one
    // empty line.
    if (auto* memo = Find<ReportMemo>(QStringLiteral("edtBemerkungen")))
        memo->Lines = print.Remarks.split(QLatin1Char('\n'));
    SetVisible(QStringLiteral("SubReport_ProjektInfos"), print.ProjectData);
    SetVisible(QStringLiteral("PageBreakHausParameter"), print.ProjectData);
}

// Empties its seven arrays first, so that without a project or configuration no rows of an earlier
// run print; their pipelines then count 0 records. With a project it sets the load regions, draws
// the formulas and fills the zone tables as far as there is a configuration. The notes come last
// and need the project only.
void TDataModule_Report::PrepareLoadsAndZones()
{
    FTragsicherheitsRecordArray.clear();
    FTragsicherheitsLage2RecordArray.clear();
    FDachbereichRecordArray.clear();
    FBefestigungRecordArray.clear();
    FWindRecordArray.clear();
    FHinweiseRecordArray.clear();
    FHinweise2RecordArray.clear();
    if (!CurProject)
        return;
    const TLastParameter loads = CurProject->getLastparameter();
    // Draws a formula into the named image in the font of the text it belongs to. It looks for a
    // memo of that name first, then for a label; Arial 10 remains if neither exists. A missing
    // image ends the call without an error.
    auto formula = [this](const char* image, const QString& text, const char* fontOf) {
        auto* target = Find<ReportImage>(QString::fromLatin1(image));
        if (!target)
            return;
        QFont font(QStringLiteral("Arial"), 10);
        if (auto* memo = Find<ReportMemo>(QString::fromLatin1(fontOf)))
            font = memo->Font;
        else if (auto* label = Find<ReportLabel>(QString::fromLatin1(fontOf)))
            font = label->Font;
        metaexpr::RenderFormelToImage(text, *target, font, true);
    };
    // Both loads have to be set. With a snow load of 0.85 and a gust pressure of 0, the snow
    // region is hidden as well, and so are the two regions for the exposed site and the
    // exceptional load.
    const bool loadsGiven = loads.GetSchneeLast() != 0.0 && loads.GetBoeengeschwindigkeitsdruck() != 0.0;
    SetVisible(QStringLiteral("RegionSchneelast"), loadsGiven);
    SetVisible(QStringLiteral("RegionWindLast"), loadsGiven);
    // This label does not depend on loadsGiven. The limit is exclusive: at exactly 1100 m it stays
    // hidden.
    SetVisible(QStringLiteral("labelWindStudie"),
               Header().GetLand() == D && loads.GetGelaendehoeheInM() > 1100);
    SetVisible(QStringLiteral("RegionExponierteLage"), loadsGiven && loads.GetIsExponiert());
    SetVisible(QStringLiteral("RegionAussergewoehnlicheLast"),
               loadsGiven && loads.GetNorddeutschesTiefland());
    // A typed load prints as typed, without the zone's figures that would give another.
    const LastenAbleitung::TLastwerte derived = LastenAbleitung::Ableiten(
        LastenAbleitung::LastLand(Header().GetLand()), loads, CurProject->getHausparameter());
    // Snow and wind are decided apart, so a typed snow load leaves the wind zone's figures
    // visible.
    for (const QString& name : SnowZoneComponents)
        SetVisible(name, !derived.SchneeGetippt);
    for (const QString& name : WindZoneComponents)
        SetVisible(name, !derived.WindGetippt);
    if (loadsGiven) {
        formula("imageQ", QStringLiteral("q ="), "labelBoeengeschwindigkeitsdruck");
        // The compiler halves the backslashes, so the renderer receives s\\{|k} = with two of
        // them.
        formula("imageSk", QStringLiteral("s\\\\{|k} ="), "labelSchneelastAufdemBoden");
        // A trough prints the valley's coefficient it took.
        formula("imageM1", SchneeFormbeiwertFormel(CurProject->getHausparameter().GetDachtyp()),
                "labelSchneeFormbeiwert");
        formula("imageSi", QStringLiteral("s\\\\{|i} ="), "labelSchneeLastSi");
        if (loads.GetIsExponiert()) {
            formula("imageH", QStringLiteral("H ="), "labelHoeheDesHuegels");
            formula("imageLu", QStringLiteral("L\\\\{|u} ="), "labelLaengeDerLuvSeite");
            formula("imageLe", QStringLiteral("L\\\\{|e} ="), "labelLaengeDerLeeSeite");
            formula("imageX", QStringLiteral("X ="), "labelHorizontalerAbstand");
            formula("imageC0", QStringLiteral("c\\\\{|0} ="), "labelTopographiebeiwert");
        }
        if (loads.GetNorddeutschesTiefland())
            formula("imageAd", QStringLiteral("A\\\\{|d} ="), "labelAussergewLast");
    }
    // The module's area, weight and load do not depend on the site, so their formulas are drawn
    // even without given loads.
    formula("imageAm", QStringLiteral("A\\\\{|M} ="), "labelModulFlaeche");
    formula("imageGm", QStringLiteral("G\\\\{|M} ="), "labelModulGewicht");
    formula("imageFm", QStringLiteral("F\\\\{|M} ="), "labelModulLast");
    // Both tests are needed: the optional can hold a configuration that is itself empty, and
    // ZoneTables is given the dereferenced value.
    const bool withKonfiguration = CurKonfiguration.has_value() && bool(*CurKonfiguration);
    bool twoLayers = false;
    bool woodScrews = false;
    bool crossConnectors = false;
    if (withKonfiguration) {
        // The tables are a local result, so their rows are moved into the members. The member
        // arrays remain the same objects, which the references in the pipelines rely on. Without a
        // configuration the three flags stay false and hide their parts below.
        TZoneTables tables = Print_ReportModul::ZoneTables(*CurKonfiguration, ZoneName, FTexts);
        FWindRecordArray = std::move(tables.Wind);
        FDachbereichRecordArray = std::move(tables.Utilisation);
        FBefestigungRecordArray = std::move(tables.Fastening);
        woodScrews = tables.WoodScrews;
        crossConnectors = tables.CrossConnectors;
        FTragsicherheitsRecordArray = std::move(tables.DesignValues);
        FTragsicherheitsLage2RecordArray = std::move(tables.DesignValuesLage2);
        twoLayers = tables.TwoLayers;
    }
    SetVisible(QStringLiteral("RegionTragsicherheitswerte"), withKonfiguration);
    SetVisible(QStringLiteral("labelDachbereiche"), withKonfiguration);
    SetVisible(QStringLiteral("SubReport_Dachbereiche"), withKonfiguration);
    SetVisible(QStringLiteral("RegionTragsicherheitswerteLage2"), twoLayers);
    SetVisible(QStringLiteral("RegionBefestigungAuslastungen"), woodScrews || crossConnectors);
    // A column of the fastening table: its two headings, its values and its rules.
    auto column = [this](const char* key, const char* upper, bool visible) {
        const QString k = QString::fromLatin1(key);
        for (const QString& name :
             {QString::fromLatin1(upper), QStringLiteral("lab") + k, QStringLiteral("ppDBText") + k,
              QStringLiteral("ppLine") + k + QStringLiteral("Kopf"), QStringLiteral("ppLine") + k})
            SetVisible(name, visible);
    };
    // The three wood screw columns share one flag and appear or vanish together; the cross
    // connector column has its own.
    column("Abscheren", "labHolzschraubeAbscheren", woodScrews);
    column("Herausziehen", "labHolzschraubeHerausziehen", woodScrews);
    column("Beides", "labHolzschraubeBeides", woodScrews);
    column("Kreuzverbinder", "labKreuzverbinderTragfaehigkeit", crossConnectors);
    for (const TFactorRow& row : FactorRows())
        formula(row.Image, QString::fromUtf8(row.Formula), row.Memo);
    const QStringList cases = LoadCaseFormulas(FTexts);
    // The component names count from 1, so the first formula goes to imageLK1 in the font of
    // labelLK1. A case for which the layout has no image is skipped by formula. The two byte
    // arrays are named variables because formula takes bare pointers into them.
    for (qsizetype index = 0; index < cases.size(); ++index) {
        const QByteArray image = "imageLK" + QByteArray::number(index + 1);
        const QByteArray memo = "labelLK" + QByteArray::number(index + 1);
        formula(image.constData(), cases.at(index), memo.constData());
    }
    FHinweiseRecordArray = DesignBasisNotes(Header().GetLand(), FTexts);
    FHinweise2RecordArray = ClosingNotes(FTexts);
}

// Reads the row at the pipeline's RecNo, which must therefore stand on the wanted row before the
// call. Without a configuration, or with RecNo outside the rows, the answer is an empty string.
QVariant TDataModule_Report::ppJITPipeline_WindGetFieldValue(const QString& field) const
{
    const ReportPipeline& pipeline = *FPipelines.at(QStringLiteral("ppJITPipeline_Wind"));
    if (!CurKonfiguration || pipeline.RecNo < 0 || size_t(pipeline.RecNo) >= FWindRecordArray.size())
        return QString();
    const TWindRecord& row = FWindRecordArray[size_t(pipeline.RecNo)];
    const QStringList fields{row.Bezeichnung, row.mincpe, row.maxcpe, row.Winddruck, row.windsog};
    bool ok = false;
    // The last character gives the column: JITPipeline_WindppField3 becomes position 2 and returns
    // maxcpe. A final 0 gives -1 and a final 6 gives 5, both outside the five columns, so they
    // return an empty string.
    const int position = field.right(1).toInt(&ok) - 1;
    return ok && field.startsWith(QLatin1String("JITPipeline_WindppField")) && position >= 0 && position < 5
               ? fields.at(position)
               : QString();
}

// Guards the row like the wind table, then leaves the field to UtilisationField, as the fastening
// table does.
QVariant TDataModule_Report::ppJITPipeline_DachbereicheGetFieldValue(const QString& field) const
{
    const ReportPipeline& pipeline = *FPipelines.at(QStringLiteral("ppJITPipeline_Dachbereiche"));
    if (!CurKonfiguration || pipeline.RecNo < 0 || size_t(pipeline.RecNo) >= FDachbereichRecordArray.size())
        return QString();
    return UtilisationField(FDachbereichRecordArray[size_t(pipeline.RecNo)], field);
}

// Goes by RecNo like the two methods above, but asks for no configuration and answers with an
// invalid QVariant when the row or field is unknown.
QVariant TDataModule_Report::ppJITPipeline_StuecklisteGetFieldValue(const QString& field) const
{
    const ReportPipeline& pipeline = *FPipelines.at(QStringLiteral("ppJITPipeline_Stueckliste"));
    if (pipeline.RecNo < 0 || size_t(pipeline.RecNo) >= FBOMRecordArray.size())
        return {};
    const TBOMRecord& row = FBOMRecordArray[size_t(pipeline.RecNo)];
    if (field == QLatin1String("ItemNo"))
        return row.ItemNo;
    // The description is worked out from the article number and the stored text, so it may differ
    // from row.Desc.
    if (field == QLatin1String("Desc"))
        return BillDescription(row.ItemNo, row.Desc);
    if (field == QLatin1String("ItemPrice"))
        return row.EinzelPreis;
    // The weight depends on the quantity too, so it goes through BillRowWeight and is not printed
    // as stored.
    if (field == QLatin1String("Weight"))
        return BillRowWeight(row.Gewicht, row.Anzahl);
    if (field == QLatin1String("Anzahl"))
        return row.Anzahl;
    if (field == QLatin1String("Price"))
        return row.Preis;
    if (field == QLatin1String("VPE"))
        return row.VPE;
    if (field == QLatin1String("BestellMenge"))
        return row.BestellMenge;
    if (field == QLatin1String("Prio"))
        return row.Prioritaet;
    if (field == QLatin1String("Verwendung"))
        return row.Verwendung;
    return {};
}

// Picks the picture that suits the output. Devices other than the screen get the drawing
// unchanged, and screenPixels plays no part for them; the screen gets the result of ScreenPicture.
// A null drawing gives a null image on either path.
QImage TDataModule_Report::DrawingPicture(const QImage& drawing, QSize screenPixels, TReportDevice device)
{
    if (drawing.isNull())
        return {};
    if (device != rdScreen)
        return drawing;
    return ScreenPicture(drawing, screenPixels);
}
