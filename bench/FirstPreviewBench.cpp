// The first print preview of a project, as a user meets it: each round reads the roof afresh into a
// fresh planner window, calculates it and opens its preview once (nothing of the drawing compiled
// before). Each step is a ratio to a warm calculation (CalcAllPosibilities, its second run) of the
// same roof in the same process: the preview's set-up after the scale dialog's OK, the PDF written
// after it, and the share of the set-up spent drawing the pictures' tiles (replay_s). The medians of
// the rounds come with the first round's figures (_cold). The 462-module roof is also laid four
// times as long, its fields repeated (1848 modules) or stretched along it (1869 modules).
// BM_PreviewMemory opens the roof ten times one after another in one window, each time calculated
// and previewed, and gives the process's peak memory after the first and after the tenth.
// The heap and the GL contexts are set up as the planner's program does. Run under an X display
// (xvfb-run -a): the construction view is a GL widget. TALBRIX_BENCH_ROUNDS sets the rounds.
#include "CADPicture.h"
#include "ComServer.h"
#include "DBCustom.h"
#include "DBRails.h"
#include "KonfigurationenForm.h"
#include "Median.h"
#include "PVFeld.h"
#include "PlannerBench.h"
#include "PlannerHeap.h"
#include "PrintPreviewForm.h"
#include "ProcessMemory.h"
#include "ProjectData.h"
#include "Registry.h"
#include "ScaleDialog.h"
#include "SolarCalculation.h"
#include "TalbrixSolarMainForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {
using PlannerBench::Lengthen;

QTemporaryDir* Folders = nullptr;
int Messages = 0;

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point from, TClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Answers the scale dialog with OK as soon as it is on the screen; the set-up starts there.
class TScaleDialogAnswer final : public QObject
{
public:
    TClock::time_point SetUpStart;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = dynamic_cast<TfrmScaledialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            QTimer::singleShot(0, dialog, [this, dialog] {
                while (!dialog->windowHandle() || !dialog->windowHandle()->isExposed())
                    QApplication::processEvents();
                SetUpStart = TClock::now();
                dialog->accept();
            });
        }
        return false;
    }
};

// A planner window with the pages the preview needs and a project read from the file.
struct TPlanner
{
    bool Open(const QString& file, int lengthen, bool stretch)
    {
        if (!form) {
            form = PlannerBench::ShowPlannerWindow(Messages);
        }
        if (!form->OpenFile(file))
            return false;
        if (lengthen > 1)
            Lengthen(form->ProjectData(), lengthen,
                     stretch ? PlannerBench::lnStretch : PlannerBench::lnRepeat);
        // The samples leave the rail to the planning page: any rail record lets the calculation start.
        const TPlanungsParameterList planung = form->ProjectData().getPlanungsparameter();
        if (!planung.GetSchienenTyp()) {
            TBaseRail rail(rails.NewItem(&rails, 2001, QString()));
            rail->PreparePropertyListShort();
            planung.SetSchienenTyp(rail);
            planung.Validate();
        }
        return true;
    }

    bool Calculate() { return PlannerBench::Calculate(*form); }

    // The preview tab until the preview stands (the scale dialog answered), then the PDF, then back
    // to the results; false when no PDF came out. PdfStart and PdfEnd tell when the PDF was written.
    bool Preview(const QString& pdfFile)
    {
        form->pcMain->setCurrentIndex(form->TabOfPage(piDruckvorschau));
        auto* preview = dynamic_cast<TPrintPreviewForm*>(form->Page(piDruckvorschau));
        if (!preview)
            return false;
        preview->AskPdfFileName = [&] { return pdfFile; };
        QFile::remove(pdfFile);
        PdfStart = TClock::now();
        preview->spbPDF->click();
        PdfEnd = TClock::now();
        form->pcMain->setCurrentIndex(form->TabOfPage(piErgebnis));
        QApplication::processEvents();
        return QFileInfo(pdfFile).size() > 0;
    }

    TClock::time_point PdfStart, PdfEnd;
    TUniversalList rails;
    std::unique_ptr<TTalbrixSolarMainForm> form;
};

// The warm calculation of the window's roof: the second of two runs.
double WarmCalculation(TTalbrixSolarMainForm& form)
{
    TNoProgress quiet;
    const QByteArray request = SolarCalculation::RequestPackage(form.ProjectData());
    double seconds = 0;
    for (int i = 0; i < 2; ++i) {
        const TClock::time_point start = TClock::now();
        benchmark::DoNotOptimize(SolarCalculation::CalcAllPosibilities(request, 1, 0, quiet));
        seconds = Seconds(start, TClock::now());
    }
    return seconds;
}

void BM_FirstPreview(benchmark::State& state, const QString& file, int lengthen, bool stretch)
{
    std::vector<double> calculation, setUp, setUpX, pdfX, replay;
    TScaleDialogAnswer answer;
    qApp->installEventFilter(&answer);
    const QString pdfFile = Folders->filePath(QStringLiteral("first-preview.pdf"));
    double modules = 0;
    bool pdfWritten = true;
    Messages = 0;
    for (auto _ : state) {
        TPlanner planner;
        if (!planner.Open(file, lengthen, stretch)) {
            state.SkipWithError("the roof does not open");
            break;
        }
        const double base = WarmCalculation(*planner.form);
        if (!planner.Calculate()) {
            state.SkipWithError("no configuration came out");
            break;
        }
        const double drawnBefore = CADPicture::PictureSeconds();
        pdfWritten = planner.Preview(pdfFile) && pdfWritten;
        replay.push_back(CADPicture::PictureSeconds() - drawnBefore);
        // The set-up ends where the PDF starts: the preview stands by then.
        calculation.push_back(base);
        setUp.push_back(Seconds(answer.SetUpStart, planner.PdfStart));
        setUpX.push_back(setUp.back() / base);
        pdfX.push_back(Seconds(planner.PdfStart, planner.PdfEnd) / base);
        modules = planner.form->ProjectData().getPlanungsparameter().GetModulstraenge().TotalModulCount();
    }
    qApp->removeEventFilter(&answer);
    if (setUp.empty())
        return;
    state.counters["modules"] = modules;
    state.counters["calc_s"] = Median(calculation);
    state.counters["setup_x"] = Median(setUpX);
    state.counters["setup_x_cold"] = setUpX.front();
    state.counters["setup_s"] = Median(setUp);
    state.counters["pdf_x"] = Median(pdfX);
    state.counters["pdf_x_cold"] = pdfX.front();
    state.counters["replay_s"] = Median(replay);
    state.counters["replay_s_cold"] = replay.front();
    state.counters["messages"] = Messages;
    state.counters["pdf_ok"] = pdfWritten;
}

void BM_PreviewMemory(benchmark::State& state, const QString& file)
{
    constexpr int Projects = 10;
    TScaleDialogAnswer answer;
    qApp->installEventFilter(&answer);
    const QString pdfFile = Folders->filePath(QStringLiteral("memory.pdf"));
    for (auto _ : state) {
        TPlanner planner;
        std::vector<std::pair<double, double>> memory;
        for (int i = 0; i < Projects; ++i) {
            if (!planner.Open(file, 1, false) || !planner.Calculate() || !planner.Preview(pdfFile)) {
                state.SkipWithError("the roof does not preview");
                break;
            }
            memory.push_back(PeakAndResident());
        }
        if (memory.size() != Projects)
            break;
        state.counters["peak_first_MiB"] = memory.front().first;
        state.counters["peak_last_MiB"] = memory.back().first;
        state.counters["peak_growth"] = memory.back().first / memory.front().first;
        state.counters["rss_first_MiB"] = memory.front().second;
        state.counters["rss_last_MiB"] = memory.back().second;
    }
    qApp->removeEventFilter(&answer);
}

} // namespace

int main(int argc, char** argv)
{
    // The heap and the GL contexts as the planner sets them up.
    SetUpHeapAsPlanner();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A registry of our own whose shared data folder holds the sample catalogue, and the servers.
    QTemporaryDir dir;
    Folders = &dir;
    if (!PlannerBench::SetUpFolders(dir))
        return 1;
    UniObject::MessageHook = [](const QString& message, TMsgDlgType, TMsgDlgButtons, int) {
        ++Messages;
        qWarning("%s", qPrintable(message));
        return int(mrOk);
    };

    bool given = false;
    int rounds = qEnvironmentVariableIntValue("TALBRIX_BENCH_ROUNDS", &given);
    if (!given || rounds <= 0)
        rounds = 5;
    const QString large = QStringLiteral(TALBRIX_BENCH_DATA_DIR "/large-gable-462.tbs");
    const struct
    {
        const char* label;
        int lengthen;
        bool stretch;
    } roofs[] = {{"FirstPreview/LargeGable462", 1, false},
                 {"FirstPreview/LongGable1848", 4, false},
                 {"FirstPreview/LongGableOneField", 4, true}};
    for (const auto& roof : roofs)
        benchmark::RegisterBenchmark(roof.label,
                                     [&large, roof](benchmark::State& state) {
                                         BM_FirstPreview(state, large, roof.lengthen, roof.stretch);
                                     })
            ->Iterations(rounds)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PreviewMemory/LargeGable462",
                                 [&large](benchmark::State& state) { BM_PreviewMemory(state, large); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
