// The print preview of a roof as an installer meets it in the planner's window, each step as a ratio
// to the calculation (CalcAllPosibilities) of the same roof in the same run: the click on the preview
// tab until the drawing-scale dialog shows, the preview's set-up after its OK, the PDF written after
// the preview, and the click back on the planning tab until its roof view is drawn (with the frames
// it drew). The 462-module roof is also laid four times as long, 276 m, its fields repeated (1848
// modules) or stretched along it (1869 modules): its drawings are far beyond the largest picture GL
// draws at once. Each roof is measured as its window's first project and, under "/second", as the
// project opened after the gable sample went through a round in the same window: the pages are
// made anew for it. Run under an X display (xvfb-run -a): the construction view is a GL widget.
// With TALBRIX_BENCH_PDF_DIR set, each roof's PDF and the scale dialog's picture are kept there;
// TALBRIX_BENCH_ROUNDS sets the rounds.
#include "CADDocument.h"
#include "CADView.h"
#include "ComServer.h"
#include "DBCustom.h"
#include "DBRails.h"
#include "DachAnsicht.h"
#include "GLSceneViewer.h"
#include "KonfigurationenForm.h"
#include "LibrarySettings.h"
#include "Median.h"
#include "ModulPlanungForm.h"
#include "PVFeld.h"
#include "PlannerBench.h"
#include "PrintPreviewForm.h"
#include "ProjectData.h"
#include "Registry.h"
#include "ScaleDialog.h"
#include "SolarCalculation.h"
#include "TalbrixSolarMainForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {
using PlannerBench::Lengthen;
using PlannerBench::lnRepeat;
using PlannerBench::lnStretch;
using PlannerBench::TLengthen;

QTemporaryDir* Folders = nullptr;
// Messages the planner showed (errors among them) since the last look.
int Messages = 0;

// Frames the planning page's roof view drew so far; -1 before it has one.
int RoofFrames(TTalbrixSolarMainForm& form)
{
    auto* planning = dynamic_cast<TModulPlanungForm*>(form.Page(piPVPlanung));
    TCAD_View* view =
        planning && planning->DachAnsicht() ? planning->DachAnsicht()->Document()->CurrentView() : nullptr;
    return view ? view->ClientAreaGL()->FramesPainted() : -1;
}

// Answers the scale dialog with OK as soon as it is on the screen, noting when it got there.
class TScaleDialogAnswer final : public QObject
{
public:
    TMedian* Dialog = nullptr;
    TMedian* SetUp = nullptr;
    // Where the dialog's picture is kept (TALBRIX_BENCH_PDF_DIR), or nothing.
    QString Picture;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = dynamic_cast<TfrmScaledialog*>(watched);
        if (dialog && event->type() == QEvent::Show && Dialog) {
            QTimer::singleShot(0, dialog, [this, dialog] {
                while (!dialog->windowHandle() || !dialog->windowHandle()->isExposed())
                    QApplication::processEvents();
                Dialog->Stop();
                if (!Picture.isEmpty())
                    dialog->imgBody->pixmap().save(Picture);
                SetUp->Start();
                dialog->accept();
            });
        }
        return false;
    }
};

// The planner's window with the pages the preview needs.
struct TPlanner
{
    TPlanner() { form = PlannerBench::ShowPlannerWindow(Messages); }

    bool Calculate() { return PlannerBench::Calculate(*form); }

    std::unique_ptr<TTalbrixSolarMainForm> form;
};

// With TALBRIX_BENCH_PDF_DIR set, the PDF is kept there under its name.
void Keep(const QString& pdf)
{
    const QString folder = qEnvironmentVariable("TALBRIX_BENCH_PDF_DIR");
    if (folder.isEmpty())
        return;
    const QString kept = folder + QLatin1Char('/') + QFileInfo(pdf).fileName();
    QFile::remove(kept);
    QFile::copy(pdf, kept);
}

// The roof opened in the planner's window (made longer when asked) with a rail the calculation can
// start from.
bool OpenRoof(TTalbrixSolarMainForm& form, const QString& file, int lengthen, TLengthen how)
{
    if (!form.OpenFile(file))
        return false;
    if (lengthen > 1)
        Lengthen(form.ProjectData(), lengthen, how);
    // The samples leave the rail to the planning page: any rail record lets the calculation start.
    TUniversalList rails;
    const TPlanungsParameterList planung = form.ProjectData().getPlanungsparameter();
    if (!planung.GetSchienenTyp()) {
        TBaseRail rail(rails.NewItem(&rails, 2001, QString()));
        rail->PreparePropertyListShort();
        planung.SetSchienenTyp(rail);
        planung.Validate();
    }
    return true;
}

// The times of the rounds on one roof.
struct TRounds
{
    TMedian calculation, window, dialog, setUp, pdf, planning;
    std::vector<double> planningFrames;
    bool pdfWritten = true;
    bool asked = false;
};

// One round: calculate, open the preview (dialog, set-up), write the PDF, leave; then the click on
// the planning tab. Answers an error, or nothing.
const char* Round(TPlanner& planner, TScaleDialogAnswer& answer, const QString& pdfFile, TRounds& r)
{
    TTalbrixSolarMainForm& form = *planner.form;
    answer.Dialog = &r.dialog;
    answer.SetUp = &r.setUp;
    // The calculation alone, as the calculation server runs it for the window.
    TNoProgress quiet;
    const QByteArray request = SolarCalculation::RequestPackage(form.ProjectData());
    r.calculation.Start();
    benchmark::DoNotOptimize(SolarCalculation::CalcAllPosibilities(request, 1, 0, quiet));
    r.calculation.Stop();
    // The window's calculation until its results page lists the configurations.
    r.window.Start();
    const bool calculated = planner.Calculate();
    r.window.Stop();
    if (!calculated)
        return "no configuration came out";
    r.asked = !form.ProjectData().getPlanungsparameter().GetIsSimpleCalculation();
    r.dialog.Start();
    r.setUp.Start(); // a simple calculation asks nothing: the set-up starts with the click
    form.pcMain->setCurrentIndex(form.TabOfPage(piDruckvorschau));
    r.setUp.Stop();
    auto* preview = dynamic_cast<TPrintPreviewForm*>(form.Page(piDruckvorschau));
    if (!preview)
        return "no preview";
    preview->AskPdfFileName = [pdfFile] { return pdfFile; };
    QFile::remove(pdfFile);
    r.pdf.Start();
    preview->spbPDF->click();
    r.pdf.Stop();
    r.pdfWritten = r.pdfWritten && QFileInfo(pdfFile).size() > 0;
    Keep(pdfFile);
    form.pcMain->setCurrentIndex(form.TabOfPage(piErgebnis));
    QApplication::processEvents();
    // The planning tab until its roof view stands on the screen: the frames of the click are
    // drawn by the time the events it left are handled.
    const int before = std::max(0, RoofFrames(form));
    r.planning.Start();
    form.pcMain->setCurrentIndex(form.TabOfPage(piPVPlanung));
    while (RoofFrames(form) <= before)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    r.planning.Stop();
    r.planningFrames.push_back(RoofFrames(form) - before);
    form.pcMain->setCurrentIndex(form.TabOfPage(piErgebnis));
    QApplication::processEvents();
    return nullptr;
}

// Which project of its window the roof measured is.
enum TWindowProject : std::uint8_t
{
    wpFirst,
    // Opened after the gable sample went through a round in the same window.
    wpSecond,
};

// One round per iteration on the roof, the window's first or second project.
void BM_Preview(benchmark::State& state, const QString& file, int lengthen, TLengthen how,
                TWindowProject project)
{
    TPlanner planner;
    TTalbrixSolarMainForm& form = *planner.form;
    Messages = 0;
    TScaleDialogAnswer answer;
    qApp->installEventFilter(&answer);
    const auto removeFilter = qScopeGuard([&answer] { qApp->removeEventFilter(&answer); });
    if (project == wpSecond) {
        TRounds before;
        const char* error =
            OpenRoof(form, QStringLiteral(TALBRIX_PROJECTS_DIR "/Satteldach-Sparren.tbs"), 1, lnRepeat)
                ? Round(planner, answer, Folders->filePath(QStringLiteral("first.pdf")), before)
                : "the first project does not open";
        if (error) {
            state.SkipWithError(error);
            return;
        }
    }
    if (!OpenRoof(form, file, lengthen, how)) {
        state.SkipWithError("the roof does not open");
        return;
    }
    const QString name =
        QFileInfo(file).completeBaseName()
        + (lengthen > 1 ? QStringLiteral("-x%1%2").arg(lengthen).arg(how == lnStretch ? "s" : "") : QString())
        + (project == wpSecond ? QStringLiteral("-second") : QString());
    const QString pdfFile = Folders->filePath(name + QStringLiteral(".pdf"));
    if (const QString kept = qEnvironmentVariable("TALBRIX_BENCH_PDF_DIR"); !kept.isEmpty())
        answer.Picture = kept + QLatin1Char('/') + name + QStringLiteral("-scale.png");
    TRounds r;
    for (auto _ : state) {
        if (const char* error = Round(planner, answer, pdfFile, r)) {
            state.SkipWithError(error);
            break;
        }
    }
    const double base = r.calculation.Median();
    state.counters["modules"] =
        form.ProjectData().getPlanungsparameter().GetModulstraenge().TotalModulCount();
    state.counters["calc_s"] = base;
    state.counters["window_calc_s"] = r.window.Median();
    if (r.asked)
        state.counters["dialog_x"] = r.dialog.Median() / base;
    state.counters["setup_x"] = r.setUp.Median() / base;
    state.counters["pdf_x"] = r.pdf.Median() / base;
    state.counters["setup_s"] = r.setUp.Median();
    state.counters["pdf_s"] = r.pdf.Median();
    state.counters["plan_x"] = r.planning.Median() / base;
    state.counters["plan_frames"] = Median(r.planningFrames);
    // The first click on the planning tab of a project shows the page its pages were made anew with.
    state.counters["plan_x_cold"] = r.planning.First() / base;
    state.counters["plan_frames_cold"] = r.planningFrames.empty() ? 0 : r.planningFrames.front();
    state.counters["length_m"] = form.ProjectData().getHausparameter().GetGebaeudelaenge() / 1000.0;
    state.counters["messages"] = Messages;
    state.counters["pdf_ok"] = r.pdfWritten;
}

// Rounds per roof: TALBRIX_BENCH_ROUNDS, else the given number.
void Register(const std::string& label, const QString& file, int iterations, int lengthen = 1,
              TLengthen how = lnRepeat)
{
    bool given = false;
    const int rounds = qEnvironmentVariableIntValue("TALBRIX_BENCH_ROUNDS", &given);
    if (given && rounds > 0)
        iterations = rounds;
    for (const TWindowProject project : {wpFirst, wpSecond})
        benchmark::RegisterBenchmark((label + (project == wpSecond ? "/second" : "")).c_str(),
                                     [file, lengthen, how, project](benchmark::State& state) {
                                         BM_Preview(state, file, lengthen, how, project);
                                     })
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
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

    const QString large = QStringLiteral(TALBRIX_BENCH_DATA_DIR "/large-gable-462.tbs");
    Register("LargeGable462", large, 3);
    Register("LongGable1848", large, 3, 4);
    Register("LongGableOneField", large, 3, 4, lnStretch);
    for (const char* sample : {"Satteldach-Sparren", "Walmdach-Sparren", "Pultdach-Zweilagig"})
        Register(sample,
                 QStringLiteral(TALBRIX_PROJECTS_DIR "/") + QLatin1String(sample) + QStringLiteral(".tbs"),
                 3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
