// What the planner chose is what the window calculates and shows: the rail chosen on the planning
// page, the language of the article names, the whole name of a fastener in the results list.
#include "KonfigurationenForm.h"
#include "KonstruktionsansichtForm.h"
#include "PlannerWindowTest.h"
#include "PythonCheck.h"
#include "StueckListenForm.h"
#include "Workbook.h"

#include <QAbstractItemDelegate>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

class PlannerChoicesTest : public TPlannerWindowTest
{
protected:
    // Chooses the rail of that name on the planning page as a user does.
    static void ChooseRail(TTalbrixSolarMainForm& Form, const QString& Name)
    {
        auto* planning = dynamic_cast<TModulPlanungForm*>(Form.Page(piPVPlanung));
        ASSERT_NE(planning, nullptr);
        const int index = planning->cbSchienen->findText(Name);
        ASSERT_GE(index, 0) << Name.toStdString();
        planning->cbSchienen->setCurrentIndex(index);
        emit planning->cbSchienen->activated(index);
    }

    // "=" and the wait until the window answers again.
    void Calculate(TTalbrixSolarMainForm& Form)
    {
        asked.clear();
        Form.actCalcExecute();
        ASSERT_TRUE(WaitFor([&] { return !Form.Calculating(); }, 120000));
        // The end of the calculation reaches the results page through the event loop.
        ASSERT_TRUE(WaitFor([&] { return Form.pcMain->currentWidget() == Form.TabSheet(piErgebnis); }, 20000))
            << asked.join(QLatin1Char('|')).toStdString();
    }

    static TKonfigurationenForm* Results(TTalbrixSolarMainForm& Form)
    {
        return dynamic_cast<TKonfigurationenForm*>(Form.Page(piErgebnis));
    }
};

TEST_F(PlannerChoicesTest, TheRailChosenOnThePlanningPageIsTheOneCalculated)
{
    std::unique_ptr<TTalbrixSolarMainForm> form =
        OpenSample(false, QStringLiteral(TALBRIX_PROJECTS_DIR "/") + HipSample);
    ASSERT_FALSE(HasFatalFailure());
    const QString s50 = QStringLiteral("Profil S50 Hochlast");
    ChooseRail(*form, s50);
    ASSERT_NO_FATAL_FAILURE(Calculate(*form));
    TKonfigurationenForm* results = Results(*form);
    ASSERT_NE(results, nullptr);
    // Every configuration is one of S50; the sample catalogue has no fastener of its mounting
    // system, so the page offers none and says why, naming it.
    const TKonfigurationen konfigurationen = form->ProjectData().getKonfigurationen();
    ASSERT_GT(konfigurationen.Count(), 0);
    for (int i = 0; i < konfigurationen.Count(); ++i)
        EXPECT_EQ(konfigurationen.getItem(i).GetSchienenTyp<TBaseRail>().GetRailName(), s50);
    EXPECT_EQ(results->VSTHaken->model()->rowCount(), 0);
    EXPECT_TRUE(results->lblNichtAngeboten->isVisible());
    EXPECT_TRUE(
        results->lblNichtAngeboten->text().startsWith(s50 + QStringLiteral(" wird nicht angeboten: ")))
        << results->lblNichtAngeboten->text().toStdString();
    EXPECT_TRUE(results->lblNichtAngeboten->text().contains(QStringLiteral("Pomilo")))
        << results->lblNichtAngeboten->text().toStdString();
    // Nothing is chosen, so there is no bill to show, and the construction page says why it shows
    // no drawing.
    EXPECT_FALSE(form->Presenter().TabVisible(piMaterialliste));
    auto* konstruktion = dynamic_cast<TKonstruktionsansichtForm*>(form->Page(piKonstruktion));
    ASSERT_NE(konstruktion, nullptr);
    EXPECT_FALSE(konstruktion->labelHinweis->isHidden());
    EXPECT_TRUE(
        konstruktion->labelHinweis->text().startsWith(QStringLiteral("Keine Konfiguration gewählt: ")))
        << konstruktion->labelHinweis->text().toStdString();
    auto* planning = dynamic_cast<TModulPlanungForm*>(form->Page(piPVPlanung));
    EXPECT_EQ(planning->cbSchienen->currentText(), s50);

    // S40 chosen again: the results offer its configurations, and only its.
    const QString s40 = QStringLiteral("Profil S40");
    ChooseRail(*form, s40);
    ASSERT_NO_FATAL_FAILURE(Calculate(*form));
    ASSERT_GT(results->VSTHaken->model()->rowCount(), 0);
    results->VSTHaken->setCurrentIndex(results->VSTHaken->model()->index(0, 0));
    ASSERT_EQ(results->VSTSchienen->model()->rowCount(), 1);
    EXPECT_EQ(results->Presenter().Rails().front().Key, s40);
    // Its rail chosen too: the construction page draws the configuration, without the hint.
    results->VSTSchienen->setCurrentIndex(results->VSTSchienen->model()->index(0, 0));
    ASSERT_TRUE(results->Presenter().HasSelection());
    EXPECT_TRUE(konstruktion->labelHinweis->isHidden()) << konstruktion->labelHinweis->text().toStdString();
    EXPECT_FALSE(results->lblNichtAngeboten->text().contains(s50));
}

TEST_F(PlannerChoicesTest, TheBillAndItsWorkbookNameTheArticlesInTheLanguageShown)
{
    std::unique_ptr<TTalbrixSolarMainForm> form = OpenSample(false);
    ASSERT_FALSE(HasFatalFailure());
    // Calculated while Spanish was chosen: the server names the articles in Spanish.
    form->ExecuteLanguage(lsesp);
    CalculateAndChooseFirst(*form, asked);
    ASSERT_FALSE(HasFatalFailure());
    form->ExecuteLanguage(lsdeu);
    auto* bill = dynamic_cast<TStueckListenForm*>(form->Page(piMaterialliste));
    ASSERT_NE(bill, nullptr);
    const TStueckListenPresenter& rows = bill->Presenter();
    ASSERT_GT(rows.Rows().size(), 1u);
    int spanisch = 0;
    for (int r = 0; r < static_cast<int>(rows.Rows().size()); ++r) {
        const TStueckListenRow& row = rows.Rows()[static_cast<std::size_t>(r)];
        if (row.Kind != rkArtikel || row.Item.GetDescDEU().isEmpty())
            continue;
        spanisch += row.Item.GetDesc() != row.Item.GetDescDEU();
        EXPECT_EQ(rows.Text(r, 1), row.Item.GetDescDEU()) << r;
        // The page's own list shows what the presenter says.
        EXPECT_EQ(bill->VSTStueckListe->model()->index(r, 1).data().toString(), row.Item.GetDescDEU()) << r;
    }
    ASSERT_GT(spanisch, 0) << "the calculation named some articles in Spanish";

    // The workbook, read by openpyxl: the German names.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Stückliste.xlsx"));
    bill->Presenter().AskSaveFileName = [&] { return file; };
    bill->actExportStueckliste->trigger();
    const TPythonRun run =
        RunPython(QStringLiteral("import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "for r in ws.iter_rows(min_row=2): print(r[1].value or '')\n"),
                  {file});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QStringList descriptions = run.Out.split(QLatin1Char('\n'));
    for (int r = 0; r < static_cast<int>(rows.Rows().size()); ++r) {
        const TStueckListenRow& row = rows.Rows()[static_cast<std::size_t>(r)];
        if (row.Kind != rkArtikel || row.Item.GetDescDEU().isEmpty())
            continue;
        ASSERT_LT(r, descriptions.size());
        EXPECT_EQ(descriptions[r], row.Item.GetDescDEU()) << r;
    }
}

// A heavy snow load fails the fasteners: their verdicts are long ("nicht nachgewiesen"), and beside
// them the names take two lines. Whole on the first list of the window, and on the list that
// follows one with short verdicts, where the verdicts' column grows and the names' column narrows
// without a click.
TEST_F(PlannerChoicesTest, TheFastenerNamesAreWholeOnEveryResultsListWithoutAClick)
{
    const struct
    {
        const char* Case;
        bool ShortVerdictsFirst;
    } cases[] = {{"first list", false}, {"after a list of short verdicts", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // A larger font than the fixture's, as a plain desktop may have: the names need two lines.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        std::unique_ptr<TTalbrixSolarMainForm> form = OpenSample(false);
        ASSERT_FALSE(HasFatalFailure());
        QTreeView* list = Results(*form)->VSTHaken;
        if (c.ShortVerdictsFirst) {
            ASSERT_NO_FATAL_FAILURE(Calculate(*form));
            ASSERT_GT(list->model()->rowCount(), 0);
            ASSERT_TRUE(WaitFor([&] { return list->isVisible(); }, 5000));
        }
        // Typed on the load page: the results go, and their page with them, until "=".
        form->ProjectData().getLastparameter().SetSchneeLastGetippt(6.0);
        form->Presenter().LastParameterChanged();
        ASSERT_FALSE(form->Presenter().TabVisible(piErgebnis));
        ASSERT_NO_FATAL_FAILURE(Calculate(*form));
        ASSERT_GT(list->model()->rowCount(), 0);
        QAbstractItemDelegate* names = list->itemDelegateForColumn(0);
        ASSERT_NE(names, nullptr);
        // Every row is as high as its name needs at the width the column has now, the view's texts
        // wrapping.
        const auto whole = [&] {
            for (int r = 0; r < list->model()->rowCount(); ++r) {
                const QModelIndex index = list->model()->index(r, 0);
                QStyleOptionViewItem option;
                option.initFrom(list);
                option.features |= QStyleOptionViewItem::WrapText;
                option.rect = list->visualRect(index);
                if (option.rect.height() < names->sizeHint(option, index).height())
                    return false;
            }
            return true;
        };
        // Beside the long verdicts some name takes two lines once the page is laid out.
        const auto wraps = [&] {
            for (int r = 0; r < list->model()->rowCount(); ++r)
                if (list->visualRect(list->model()->index(r, 0)).height() > 2 * list->fontMetrics().height())
                    return true;
            return false;
        };
        EXPECT_TRUE(WaitFor([&] { return list->isVisible() && whole() && wraps(); }, 5000))
            << list->model()->index(0, 0).data().toString().toStdString() << " in " << list->columnWidth(0)
            << " px, whole " << whole() << ", a name on two lines " << wraps();
    }
}

// A click in the empty part of a results list below its rows keeps the choice: the configuration
// stays chosen, with its bill and its drawing.
TEST_F(PlannerChoicesTest, AClickBelowTheRowsKeepsTheChoice)
{
    std::unique_ptr<TTalbrixSolarMainForm> form = OpenSample(true);
    ASSERT_FALSE(HasFatalFailure());
    TKonfigurationenForm* results = Results(*form);
    form->pcMain->setCurrentIndex(form->TabOfPage(piErgebnis));
    ASSERT_TRUE(WaitFor([&] { return results->VSTHaken->isVisible(); }, 5000));
    const TPlanungsParameterList gewaehlt = results->Presenter().ProofKonfiguration();
    ASSERT_TRUE(gewaehlt);
    ASSERT_TRUE(form->Presenter().TabVisible(piMaterialliste));
    for (QTreeView* list : {results->VSTHaken, results->VSTSchienen}) {
        SCOPED_TRACE(list->objectName().toStdString());
        const int rows = list->model()->rowCount();
        const QRect last = list->visualRect(list->model()->index(rows - 1, 0));
        const QPoint leer(last.center().x(), last.bottom() + 10);
        ASSERT_LT(leer.y(), list->viewport()->height()) << "room below the rows";
        ASSERT_FALSE(list->indexAt(leer).isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, leer);
        QApplication::processEvents();
        EXPECT_EQ(results->Presenter().ProofKonfiguration().Object(), gewaehlt.Object());
        EXPECT_TRUE(results->Presenter().HasSelection());
        EXPECT_TRUE(form->Presenter().TabVisible(piMaterialliste));
        EXPECT_TRUE(list->selectionModel()->hasSelection());
        // The construction page keeps its drawing: no hint in its place.
        auto* konstruktion = dynamic_cast<TKonstruktionsansichtForm*>(form->Page(piKonstruktion));
        ASSERT_NE(konstruktion, nullptr);
        EXPECT_TRUE(konstruktion->Presenter()->Konfiguration());
        EXPECT_TRUE(konstruktion->labelHinweis->isHidden());
    }
}

} // namespace
