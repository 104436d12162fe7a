// The full report of the gable sample to the Screen device: preparation, both layout passes and the
// drawing pictures halved for the screen; the same for the printer, whose pictures keep their
// full size; and the print preview's print button until its dialog shows. The sample is calculated
// once on the sample catalogue.
#include "DBCustom.h"
#include "DataModuleReport.h"
#include "ListImage.h"
#include "PrintDialog.h"
#include "PrintPreviewForm.h"
#include "Registry.h"
#include "SolarCalculation.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

// Stands in for the construction view: fills each picture with a grid the size of a roof plan.
class GridView final : public TReportDrawingView
{
public:
    void SetShow(TKonstruktionsSchalter, bool) override {}
    bool IsShown(TKonstruktionsSchalter) const override { return true; }
    std::vector<bool> DisplayState() const override { return {}; }
    void SetUpVector(const QVector3D&) override {}
    void Zoom_Alles() override {}
    void Draw() override {}
    QImage DrawPicture(QSize size) override { return Grid(size); }
    std::vector<QImage> DrawTiles(QSize tile, int cols, int rows) override
    {
        return std::vector<QImage>(size_t(cols * rows), Grid(tile));
    }
    int DefaultDrawingLimit() const override { return 25000; }
    void SetDefaultDrawingLimit(int) override {}

private:
    static QImage Grid(QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        for (int x = 0; x < size.width(); x += 40)
            painter.drawLine(x, 0, x, size.height());
        for (int y = 0; y < size.height(); y += 40)
            painter.drawLine(0, y, size.width(), y);
        return picture;
    }
};

struct TSample
{
    TProjectData project;
    TUniversalList konfigurationen;
};

TSample* Gable = nullptr;

// The long report with statics of the gable sample's first configuration on a device.
void BM_GableReport(benchmark::State& state, TReportDevice device)
{
    const TLangList texts;
    GridView view;
    TDataModule_Report module(texts);
    module.CurProject = &Gable->project;
    module.CurKonfiguration = TPlanungsParameterList(Gable->konfigurationen.GetItem(0));
    module.KonstruktionsView = &view;
    module.DeviceType = device;
    TProjektInfos header = Gable->project.getProjectInfos();
    header.SetPrintLangausdruck(true);
    header.SetPrintMitStatik(true);
    std::size_t pages = 0;
    for (auto _ : state) {
        const ReportDocument document = module.Generate();
        pages = document.Pages.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK_CAPTURE(BM_GableReport, ToScreen, rdScreen)->Unit(benchmark::kMillisecond);
// The printer's pictures keep their full size; the print button rendered this before its dialog
// came, until the dialog was made to come first.
BENCHMARK_CAPTURE(BM_GableReport, ToPrinter, rdPrinter)->Unit(benchmark::kMillisecond);

// The preview page's print button until its print dialog (with the system's printers) is on the
// screen; the dialog is then cancelled.
void BM_PrintButtonUntilTheDialogShows(benchmark::State& state)
{
    const TLangList texts;
    GridView view;
    QWidget sheet;
    TPrintPreviewForm page;
    page.SetKonstruktionsansicht(&view);
    TPageContext context;
    context.Project = &Gable->project;
    context.Texts = &texts;
    page.Init(&sheet, context);
    QElapsedTimer clock;
    page.RunPrintDialog = [&](TPrintRequest& request) {
        TppPrintDialog2009 dialog(texts, request, &sheet);
        dialog.show();
        while (!dialog.windowHandle()->isExposed())
            QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        return false;
    };
    for (auto _ : state) {
        clock.start();
        page.spbPreviewPrintClick();
    }
}
BENCHMARK(BM_PrintButtonUntilTheDialogShows)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A registry of our own whose shared data folder holds the sample catalogue.
    QTemporaryDir dir;
    qputenv("TALBRIX_REGISTRY_DIR", (dir.path() + QStringLiteral("/registry")).toUtf8());
    TRegistry machine(HKEY_LOCAL_MACHINE);
    machine.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), true);
    machine.WriteString(QStringLiteral("CommonFilesDir"), dir.path() + QStringLiteral("/common"));
    QDir().mkpath(DBCustom::SharedDataDir());
    const QDir catalogue(QStringLiteral(TALBRIX_CATALOGUE_DIR));
    for (const QString& name : catalogue.entryList(QDir::Files))
        QFile::copy(catalogue.filePath(name), DBCustom::SharedDataDir() + name);

    TSample sample;
    if (!sample.project.LoadFromFile(QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs")))
        return 1;
    TNoProgress quiet;
    const QByteArray package =
        SolarCalculation::CalcAllPosibilities(SolarCalculation::RequestPackage(sample.project), 1, 0, quiet);
    sample.konfigurationen.LoadFrom_OleVariant(package, QString());
    if (sample.konfigurationen.Count() == 0)
        return 1;
    // The preview shows the first configuration as chosen, drawn whole without asking for a scale.
    sample.project.getKonfigurationen().LoadFromPackage(package);
    sample.project.getKonfigurationen().getItem(0).SetSelected(true);
    sample.project.getPlanungsparameter().SetIsSimpleCalculation(true);
    Gable = &sample;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
