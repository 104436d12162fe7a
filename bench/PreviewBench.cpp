// The print preview of a roof as an installer meets it in the planner's window, each step as a ratio
// to the calculation (CalcAllPosibilities) of the same roof in the same run: the click on the preview
// tab until the drawing-scale dialog shows, the preview's set-up after its OK, the PDF written after
// the preview, and the click back on the planning tab until its roof view is drawn (with the frames
// it drew). The 462-module roof is also laid four times as long, 276 m, its fields repeated (1848
// modules) or stretched along it (1869 modules): its drawings are far beyond the largest picture GL
// draws at once. Run under an X display (xvfb-run -a): the
// construction view is a GL widget. With TALBRIX_BENCH_PDF_DIR set, each roof's PDF and the scale
// dialog's picture are kept there; TALBRIX_BENCH_ROUNDS sets the rounds.
#include "CADDocument.h"
#include "CADView.h"
#include "ComServer.h"
#include "ConstructionPages.h"
#include "DBCustom.h"
#include "DBRails.h"
#include "DachAnsicht.h"
#include "GLSceneViewer.h"
#include "KonfigurationenForm.h"
#include "LibrarySettings.h"
#include "Median.h"
#include "ModulPlanungForm.h"
#include "PVFeld.h"
#include "PageCatalogue.h"
#include "PlannerBench.h"
#include "PlanningPages.h"
#include "PrintPreviewForm.h"
#include "PrintingPages.h"
#include "ProjectData.h"
#include "Registry.h"
#include "ScaleDialog.h"
#include "SolarCalculation.h"
#include "TalbrixSolarMainForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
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
    TPlanner() { form = PlannerBench::ShowPlannerWindow(catalogue, Messages); }

    // "=" until the results page lists the configurations; the first fastener and rail are chosen.
    bool Calculate()
    {
        form->actCalcExecute();
        while (form->Calculating())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        QApplication::processEvents();
        auto* results = dynamic_cast<TKonfigurationenForm*>(form->Page(piErgebnis));
        if (!results || form->ProjectData().getKonfigurationen().Count() == 0)
            return false;
        results->VSTHaken->setCurrentIndex(results->VSTHaken->model()->index(0, 0));
        results->VSTSchienen->setCurrentIndex(results->VSTSchienen->model()->index(0, 0));
        if (results->VSTXSchienen->model()->rowCount() > 0)
            results->VSTXSchienen->setCurrentIndex(results->VSTXSchienen->model()->index(0, 0));
        return results->Presenter().ProofKonfiguration().Object() != nullptr;
    }

    TPageCatalogue catalogue;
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

// One round per iteration: calculate, open the preview (dialog, set-up), write the PDF, leave; then
// the click on the planning tab.
void BM_Preview(benchmark::State& state, const QString& file, int lengthen, TLengthen how)
{
    TPlanner planner;
    TTalbrixSolarMainForm& form = *planner.form;
    if (!form.OpenFile(file)) {
        state.SkipWithError("the roof does not open");
        return;
    }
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
    TMedian calculation, dialog, setUp, pdf, planning;
    std::vector<double> planningFrames;
    Messages = 0;
    bool pdfWritten = true;
    TScaleDialogAnswer answer;
    answer.Dialog = &dialog;
    answer.SetUp = &setUp;
    qApp->installEventFilter(&answer);
    const QString name =
        QFileInfo(file).completeBaseName()
        + (lengthen > 1 ? QStringLiteral("-x%1%2").arg(lengthen).arg(how == lnStretch ? "s" : "")
                        : QString());
    const QString pdfFile = Folders->filePath(name + QStringLiteral(".pdf"));
    if (const QString kept = qEnvironmentVariable("TALBRIX_BENCH_PDF_DIR"); !kept.isEmpty())
        answer.Picture = kept + QLatin1Char('/') + name + QStringLiteral("-scale.png");
    bool asked = false;
    TMedian window;
    for (auto _ : state) {
        // The calculation alone, as the calculation server runs it for the window.
        TNoProgress quiet;
        const QByteArray request = SolarCalculation::RequestPackage(form.ProjectData());
        calculation.Start();
        benchmark::DoNotOptimize(SolarCalculation::CalcAllPosibilities(request, 1, 0, quiet));
        calculation.Stop();
        // The window's calculation until its results page lists the configurations.
        window.Start();
        const bool calculated = planner.Calculate();
        window.Stop();
        if (!calculated) {
            state.SkipWithError("no configuration came out");
            break;
        }
        asked = !form.ProjectData().getPlanungsparameter().GetIsSimpleCalculation();
        dialog.Start();
        setUp.Start(); // a simple calculation asks nothing: the set-up starts with the click
        form.pcMain->setCurrentIndex(form.TabOfPage(piDruckvorschau));
        setUp.Stop();
        auto* preview = dynamic_cast<TPrintPreviewForm*>(form.Page(piDruckvorschau));
        if (!preview) {
            state.SkipWithError("no preview");
            break;
        }
        preview->AskPdfFileName = [&] { return pdfFile; };
        QFile::remove(pdfFile);
        pdf.Start();
        preview->spbPDF->click();
        pdf.Stop();
        pdfWritten = pdfWritten && QFileInfo(pdfFile).size() > 0;
        Keep(pdfFile);
        form.pcMain->setCurrentIndex(form.TabOfPage(piErgebnis));
        QApplication::processEvents();
        // The planning tab until its roof view stands on the screen: the frames of the click are
        // drawn by the time the events it left are handled.
        const int before = std::max(0, RoofFrames(form));
        planning.Start();
        form.pcMain->setCurrentIndex(form.TabOfPage(piPVPlanung));
        while (RoofFrames(form) <= before)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        QApplication::processEvents();
        planning.Stop();
        planningFrames.push_back(RoofFrames(form) - before);
        form.pcMain->setCurrentIndex(form.TabOfPage(piErgebnis));
        QApplication::processEvents();
    }
    qApp->removeEventFilter(&answer);
    const double base = calculation.Median();
    state.counters["modules"] =
        form.ProjectData().getPlanungsparameter().GetModulstraenge().TotalModulCount();
    state.counters["calc_s"] = base;
    state.counters["window_calc_s"] = window.Median();
    if (asked)
        state.counters["dialog_x"] = dialog.Median() / base;
    state.counters["setup_x"] = setUp.Median() / base;
    state.counters["pdf_x"] = pdf.Median() / base;
    state.counters["setup_s"] = setUp.Median();
    state.counters["pdf_s"] = pdf.Median();
    state.counters["plan_x"] = planning.Median() / base;
    state.counters["plan_frames"] = Median(planningFrames);
    state.counters["length_m"] = form.ProjectData().getHausparameter().GetGebaeudelaenge() / 1000.0;
    state.counters["messages"] = Messages;
    state.counters["pdf_ok"] = pdfWritten;
}

// Rounds per roof: TALBRIX_BENCH_ROUNDS, else the given number.
void Register(const char* label, const QString& file, int iterations, int lengthen = 1,
              TLengthen how = lnRepeat)
{
    bool given = false;
    const int rounds = qEnvironmentVariableIntValue("TALBRIX_BENCH_ROUNDS", &given);
    if (given && rounds > 0)
        iterations = rounds;
    benchmark::RegisterBenchmark(
        label, [file, lengthen, how](benchmark::State& state) { BM_Preview(state, file, lengthen, how); })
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
