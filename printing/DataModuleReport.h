#pragma once

// The module that produces the planner's printed report: the full report MS_Report laid out in code,
// the record arrays and the pipelines that feed its tables, the before-print preparation, and the
// text, field and picture handlers that fill it at print time.

#include "LangList.h"
#include "PdfJpegCache.h"
#include "ProjectData.h"
#include "Report.h"
#include "ReportDrawingView.h"
#include "ReportRecords.h"

#include <QDateTime>
#include <QImage>
#include <QPicture>

#include <array>
#include <functional>
#include <map>
#include <optional>

enum TReportDevice : uint8_t
{
    rdScreen,
    rdPrinter,
    rdPDF
};

class TDataModule_Report
{
public:
    explicit TDataModule_Report(const TLangList& texts);
    ~TDataModule_Report();
    TDataModule_Report(const TDataModule_Report&) = delete;
    TDataModule_Report& operator=(const TDataModule_Report&) = delete;

    // Set by the caller before a generation.
    QDateTime CurDate;
    TProjectData* CurProject = nullptr;
    std::optional<TPlanungsParameterList> CurKonfiguration; // the selected configuration, if any
    TLanguageselect Language = lsdeu;
    TReportDevice DeviceType = rdScreen;
    // The construction view whose document the drawings show; without one they stay empty.
    TReportDrawingView* KonstruktionsView = nullptr;
    // The progress of the preparation in percent (the splash dialog's bar); may stay empty.
    std::function<void(int percent)> OnProgress;
    // The printed name of a roof zone by its description; the results view's names unless replaced
    // (an empty function prints the zone's stored designation).
    std::function<QString(TDachBereichDescription description)> ZoneName;
    // The version text of the control file and the pictures of the header and the title page; the
    // planner's own unless replaced.
    QString VersionText;
    QImage AboutLogo;
    QImage TitleLogo;

    // The locale of the report's dates and numbers, from its language, whatever the process's is.
    QLocale ReportLocale() const;
    // The language the report prints in, its article names too: that of its texts (German for a
    // language without a text table of its own).
    TLanguageselect PrintedLanguage() const;
    Report& MS_Report() { return *FMSReport; }
    ReportDocument Generate() { return FMSReport->Generate(); }
    // The one-page plan of the roof layout, sized to the paper chosen for it.
    Report& reportA0() { return *FReportA0; }
    ReportDocument GenerateA0() { return FReportA0->Generate(); }
    // The PDF's drawings as JPEG data, for every PDF written from this module's reports.
    const TPdfJpegCache& PdfJpegs() const { return FPdfJpegs; }
    // A component of MS_Report by name (nullptr when there is none).
    ReportComponent* Component(const QString& name) const;
    template <class T> T* Find(const QString& name) const { return dynamic_cast<T*>(Component(name)); }

    void MS_ReportBeforePrint();
    void PrepareProjectInfos();
    void PrepareBuildingData();
    void PrepareLoadsAndZones();
    void PrepareRoofPlanDrawing();
    void PrepareArticlePictures();
    void PrepareStatics();
    void PrepareConstructionDrawings();
    void PrepareBillOfMaterials();
    void reportA0BeforePrint();
    // The bill's weight in grams: count × weight per piece over the configuration's rows.
    double GetStuecklisteGewicht() const;

    // Field handlers of the pipelines, for the pipeline's current record.
    QVariant ppJITPipeline_WindGetFieldValue(const QString& field) const;
    QVariant ppJITPipeline_DachbereicheGetFieldValue(const QString& field) const;
    QVariant ppJITPipeline_StuecklisteGetFieldValue(const QString& field) const;
    // The picture a drawing image shows on the device: the drawing as rendered (twice the image's
    // screen size) for the printer and the PDF, so both are as sharp as the print; for the screen
    // reduced to the image's screen size.
    static QImage DrawingPicture(const QImage& drawing, QSize screenPixels, TReportDevice device);
    // The picture a drawing image shows, converted once per drawing and device class for the life of
    // the module: the PDF and the print after the preview convert nothing again.
    QImage DrawingPictureOf(const ReportDBImage& image, const QVariant& drawing);
    // The pages of a screen report of this module as the printer or the PDF shows them: each drawing
    // as rendered in place of its reduction for the screen. Nothing else on the pages depends on the
    // device, so the PDF after the preview need not prepare and lay out the report again.
    ReportDocument ForDevice(ReportDocument screen, TReportDevice device) const;

    // The record arrays and the metafiles of the drawings.
    TProjektDataRecord2ColArray FDachMasseRecordArray;
    TProjektDataRecordArray FHausMasseRecordArray;
    TWindRecordArray FWindRecordArray;
    TDachbereichDataRecordArray FDachbereichRecordArray;
    TDachbereichDataRecordArray FBefestigungRecordArray;
    TTragsicherheitsDataRecordArray FTragsicherheitsRecordArray;
    TTragsicherheitsDataRecordArray FTragsicherheitsLage2RecordArray;
    THinweisRecordArray FHinweiseRecordArray;
    THinweisRecordArray FHinweise2RecordArray;
    TBOMRecordArray FBOMRecordArray;
    std::vector<QImage> FMetafileArray[4];
    TBefestigerStatikDataRecordArray FBefestigerStatikRecordArray;
    TSchienenspannungStatikDataRecordArray FSchienenspannungStatikRecordArray;
    TSchienendurchbiegungStatikDataRecordArray FSchienendurchbiegungStatikRecordArray;
    TKragarmStatikDataRecordArray FKragarmStatikRecordArray;

    // The pipelines by name; each counts its array.
    ReportPipeline& Pipeline(const QString& name);

private:
    void CreatePipelines();
    void BuildMSReport();
    void BuildPageFrame();
    void BuildTitlePage(ReportBand& detail);
    void BuildProjectData(ReportBand& detail);
    void BuildBuilding(ReportBand& detail);
    void BuildLoads(ReportBand& detail);
    void BuildPlanning(ReportBand& detail);
    void BuildResult(ReportBand& detail);
    void BuildStatics(ReportBand& detail);
    void BuildUtilisation(ReportBand& detail);
    struct TUtilisationColumn;
    ReportSubReport* UtilisationTable(ReportRegion& region, const QString& frameName, const QString& name,
                                      const QString& pipeline,
                                      const std::vector<TUtilisationColumn>& columns);
    void BuildDesignBasis(ReportBand& detail);
    void BuildApplication(ReportBand& detail);
    void BuildBill(ReportBand& detail);
    void BuildNotes(ReportBand& detail);
    void BuildReportA0();
    void DesignValueTable(ReportRegion& region, const QString& name, const QString& pipeline,
                          const std::array<const char*, 9>& textNames);
    ReportSubReport* AddSection(ReportBand& detail, const QString& name, const QString& heading, int textId);
    ReportLabel* AddLabel(ReportContainer& into, const QString& name, const QRectF& rect, int textId);
    ReportLabel* AddValue(ReportContainer& into, const QString& name, const QRectF& rect,
                          std::function<QString()> text);
    void Progress(int percent) const;
    void SetVisible(const QString& name, bool visible) const;
    QString Res(int id) const { return FTexts.getRes(id); }
    TProjektInfos Header() const;
    // The selected configuration, nullptr when there is none.
    const TPlanungsParameterList* K() const;
    // " – System nicht nachgewiesen" for a configuration that failed its proofs, else empty: the
    // headings of its drawings and bill carry it.
    QString FailureSuffix() const;
    // Only a configuration makes a simple calculation; without one the full layout is assumed.
    bool IsSimple() const;
    TModultyp Modul() const;
    void Formula(const char* image, const QString& markup, const QFont& font) const;

    const TLangList& FTexts;
    std::unique_ptr<Report> FMSReport;
    std::unique_ptr<Report> FReportA0;
    bool FHasAlternativeArticle = false;
    // Converted drawings by the rendered image's cache key and whether they are the screen's.
    std::map<std::pair<qint64, bool>, QImage> FDrawingPictures;
    // The PDF's drawings (the rendered images) as JPEG data, encoded once as each drawing comes.
    TPdfJpegCache FPdfJpegs;
    // The rendered drawings by the cache key of their reductions for the screen.
    std::map<qint64, QImage> FRenderedOfScreen;
    std::map<QString, std::unique_ptr<ReportPipeline>> FPipelines;
    std::vector<ReportShape*> FHeadingShapes;
};
