// The construction and planning pages of the planner's window, project after project, as an
// installer meets them: each round is a fresh window that opens the same roof several times one after
// another; each project is calculated, then the construction tab is clicked until its view has drawn
// a frame, then the planning tab until its roof view has. The window's first project is told apart
// from its later ones (whose pages are made anew where the last project's were given back): their
// medians over the rounds, the later ones as a ratio to the first (konstr_later_x, plan_later_x), and
// the first round's figures (_cold: the process's first project); with them the MiB of new GL buffer
// storage the two pages' drawings took (new_buffers_). The 462-module roof is also laid
// two and four times as long, its fields repeated (924 and 1848 modules). The heap and the GL
// contexts are set up as the planner's program does. Run under an X display (xvfb-run -a): the views
// are GL widgets. TALBRIX_BENCH_ROUNDS sets the rounds, TALBRIX_BENCH_PROJECTS the projects per
// window.
#include "CADDocument.h"
#include "CADView.h"
#include "DBRails.h"
#include "DachAnsicht.h"
#include "GLContextHandles.h"
#include "GLSceneViewer.h"
#include "KonstruktionsansichtForm.h"
#include "Median.h"
#include "ModulPlanungForm.h"
#include "PlannerBench.h"
#include "PlannerHeap.h"
#include "ProjectData.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {
int Messages = 0;

// Frames the view drew so far; -1 before there is one.
int Frames(const TCAD_View* View)
{
    return View ? View->ClientAreaGL()->FramesPainted() : -1;
}

int ConstructionFrames(TTalbrixSolarMainForm& form)
{
    auto* page = dynamic_cast<TKonstruktionsansichtForm*>(form.Page(piKonstruktion));
    return Frames(page && page->KonstruktionsAnsicht() ? page->KonstruktionsAnsicht()->View() : nullptr);
}

int PlanningFrames(TTalbrixSolarMainForm& form)
{
    auto* page = dynamic_cast<TModulPlanungForm*>(form.Page(piPVPlanung));
    return Frames(page && page->DachAnsicht() ? page->DachAnsicht()->Document()->CurrentView() : nullptr);
}

// Seconds from the click on the page's tab until its view has drawn a frame and the events the
// click left are handled.
double ClickUntilDrawn(TTalbrixSolarMainForm& form, TMainPageIndex page,
                       const std::function<int(TTalbrixSolarMainForm&)>& frames)
{
    const int before = std::max(0, frames(form));
    TMedian time;
    time.Start();
    form.pcMain->setCurrentIndex(form.TabOfPage(page));
    while (frames(form) <= before)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    time.Stop();
    return time.First();
}

// The roof opened in the window, made longer when asked, with a rail the calculation can start from
// (the samples leave the rail to the planning page: any rail record lets it start).
bool OpenRoof(TTalbrixSolarMainForm& form, const QString& file, int lengthen, TUniversalList& rails)
{
    if (!form.OpenFile(file))
        return false;
    if (lengthen > 1)
        PlannerBench::Lengthen(form.ProjectData(), lengthen, PlannerBench::lnRepeat);
    const TPlanungsParameterList planung = form.ProjectData().getPlanungsparameter();
    if (!planung.GetSchienenTyp()) {
        TBaseRail rail(rails.NewItem(&rails, 2001, QString()));
        rail->PreparePropertyListShort();
        planung.SetSchienenTyp(rail);
        planung.Validate();
    }
    return true;
}

// The times of one kind of page: of each window's first project and of its later ones.
struct TPageTimes
{
    std::vector<double> first, later;

    void Add(int project, double seconds) { (project == 0 ? first : later).push_back(seconds); }
    // Counters named Name_first_Unit, Name_later_Unit and so on; the ratio of the later to the first
    // (Name_later_x) where Ratio.
    void Report(benchmark::State& state, const std::string& name, const std::string& unit = "s",
                bool ratio = true) const
    {
        if (first.empty())
            return;
        state.counters[name + "_first_" + unit] = Median(first);
        state.counters[name + "_first_" + unit + "_cold"] = first.front();
        if (later.empty())
            return;
        state.counters[name + "_later_" + unit] = Median(later);
        state.counters[name + "_later_" + unit + "_cold"] = later.front();
        state.counters[name + "_later_max_" + unit] = *std::max_element(later.begin(), later.end());
        if (ratio)
            state.counters[name + "_later_x"] = Median(later) / Median(first);
    }
};

void BM_WindowProjects(benchmark::State& state, const QString& file, int lengthen, int projects)
{
    TPageTimes construction, planning, storage;
    double modules = 0;
    Messages = 0;
    for (auto _ : state) {
        const std::unique_ptr<TTalbrixSolarMainForm> form = PlannerBench::ShowPlannerWindow(Messages);
        TUniversalList rails;
        for (int project = 0; project < projects; ++project) {
            if (!OpenRoof(*form, file, lengthen, rails)) {
                state.SkipWithError("the roof does not open");
                return;
            }
            if (!PlannerBench::Calculate(*form)) {
                state.SkipWithError("no configuration came out");
                return;
            }
            const std::size_t storageBefore = TGLBufferHandle::NewStorageBytes();
            construction.Add(project, ClickUntilDrawn(*form, piKonstruktion, ConstructionFrames));
            planning.Add(project, ClickUntilDrawn(*form, piPVPlanung, PlanningFrames));
            storage.Add(project, double(TGLBufferHandle::NewStorageBytes() - storageBefore) / (1 << 20));
            form->pcMain->setCurrentIndex(form->TabOfPage(piErgebnis));
            QApplication::processEvents();
            modules = form->ProjectData().getPlanungsparameter().GetModulstraenge().TotalModulCount();
        }
    }
    state.counters["modules"] = modules;
    construction.Report(state, "konstr");
    planning.Report(state, "plan");
    // The GL buffer storage the pages' drawings made anew (MiB), where kept storage did not serve.
    storage.Report(state, "new_buffers", "MiB", false);
    state.counters["messages"] = Messages;
}

int FromEnvironment(const char* name, int otherwise)
{
    bool given = false;
    const int value = qEnvironmentVariableIntValue(name, &given);
    return given && value > 0 ? value : otherwise;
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
    if (!PlannerBench::SetUpFolders(dir))
        return 1;
    UniObject::MessageHook = [](const QString& message, TMsgDlgType, TMsgDlgButtons, int) {
        ++Messages;
        qWarning("%s", qPrintable(message));
        return int(mrOk);
    };

    const int rounds = FromEnvironment("TALBRIX_BENCH_ROUNDS", 5);
    const int projects = FromEnvironment("TALBRIX_BENCH_PROJECTS", 3);
    const QString large = QStringLiteral(TALBRIX_BENCH_DATA_DIR "/large-gable-462.tbs");
    const struct
    {
        const char* label;
        int lengthen;
    } roofs[] = {{"WindowProjects/LargeGable462", 1},
                 {"WindowProjects/LongGable924", 2},
                 {"WindowProjects/LongGable1848", 4}};
    for (const auto& roof : roofs)
        benchmark::RegisterBenchmark(roof.label,
                                     [&large, roof, projects](benchmark::State& state) {
                                         BM_WindowProjects(state, large, roof.lengthen, projects);
                                     })
            ->Iterations(rounds)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
