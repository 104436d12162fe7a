// The numbers of every page read as the planner's texts do, whatever locale the planner's process
// runs in: the gable sample, calculated, shows the same texts on every page under LANG=C.UTF-8 as
// under de_DE.UTF-8, with decimal commas beside the German texts, as its report prints them.
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADMText.h"
#include "DachAnsicht.h"
#include "GebaeudeAnsicht.h"
#include "HausAnsicht.h"
#include "HausParameterForm.h"
#include "KonstruktionsAnsicht.h"
#include "KonstruktionsansichtForm.h"
#include "LocaleChild.h"
#include "PlannerWindowTest.h"
#include "TestHelpers.h"
#include "UniCADObject.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

namespace {

// Where the child run writes the pages' texts; the child test does nothing without it.
const char* const TextFileVariable = "TALBRIX_PAGE_TEXT_FILE";

void CollectCells(const QAbstractItemModel& Model, const QModelIndex& Parent, QStringList& Texts)
{
    for (int row = 0; row < Model.rowCount(Parent); ++row)
        for (int column = 0; column < Model.columnCount(Parent); ++column) {
            const QModelIndex cell = Model.index(row, column, Parent);
            Texts << cell.data(Qt::DisplayRole).toString();
            if (column == 0)
                CollectCells(Model, cell, Texts);
        }
}

void CollectDrawingTexts(const TUniversalCADObject& Object, QStringList& Texts)
{
    if (Object.GetEntities())
        for (const auto& entity : *Object.GetEntities())
            if (const auto* text = dynamic_cast<const TMText_*>(entity.get()))
                Texts << text->GetTextStr();
    if (Object.GetChildList())
        for (const auto& child : *Object.GetChildList())
            CollectDrawingTexts(*child, Texts);
}

// What a page shows as text: its labels, edits, table and tree cells and the texts of its drawings.
QStringList PageTexts(const QWidget& Page, const std::vector<const TGebaeudeAnsicht*>& Views)
{
    QStringList texts;
    for (const QLabel* label : Page.findChildren<QLabel*>())
        texts << label->text();
    for (const QLineEdit* edit : Page.findChildren<QLineEdit*>())
        texts << edit->text();
    for (const QAbstractItemView* view : Page.findChildren<QAbstractItemView*>())
        if (view->model())
            CollectCells(*view->model(), QModelIndex(), texts);
    for (const TGebaeudeAnsicht* view : Views)
        if (view && view->Document())
            for (const auto& floor : *view->Document()->Floors)
                CollectDrawingTexts(*floor, texts);
    texts.removeAll(QString());
    return texts;
}

QStringList LinesOf(const QString& Text, const QString& Page)
{
    return Text.split(QLatin1Char('\n'))
        .filter(QRegularExpression(QLatin1Char('^') + Page + QLatin1Char('\t')));
}

class PageNumbersTest : public TPlannerWindowTest
{};

} // namespace

// The child of the test below: every page of the calculated gable sample, in the locale this
// process got (the fixture's German default is taken back first), one "page<TAB>text" per line.
TEST_F(PageNumbersTest, WritesThePagesInTheProcessLocale)
{
    if (qEnvironmentVariableIsEmpty(TextFileVariable))
        GTEST_SKIP() << "runs as the child of EveryPageReadsTheSameUnderEveryProcessLocale";
    ASSERT_TRUE(GotTheLocaleAskedFor());
    QLocale::setDefault(QLocale::system());
    const auto form = OpenSample(true);
    ASSERT_FALSE(HasFatalFailure());
    const auto* haus = dynamic_cast<THausParameterForm*>(form->Page(piHausdaten));
    const auto* planung = dynamic_cast<TModulPlanungForm*>(form->Page(piPVPlanung));
    const auto* konstruktion = dynamic_cast<TKonstruktionsansichtForm*>(form->Page(piKonstruktion));
    ASSERT_TRUE(haus && planung && konstruktion);
    const std::pair<TMainPageIndex, std::vector<const TGebaeudeAnsicht*>> pages[] = {
        {piProjektdaten, {}},
        {piHausdaten, {haus->HausAnsichtSeite(), haus->HausAnsichtFront()}},
        {piLastdaten, {}},
        {piPVPlanung, {planung->DachAnsicht()}},
        {piErgebnis, {}},
        {piMaterialliste, {}},
        {piKonstruktion, {konstruktion->KonstruktionsAnsicht()}},
    };
    QString lines;
    for (const auto& [page, views] : pages) {
        form->pcMain->setCurrentIndex(form->TabOfPage(page));
        QTest::qWait(500);
        const QString name = form->pcMain->tabText(form->TabOfPage(page));
        const QStringList texts = PageTexts(*form->Page(page), views) << form->reStatus->text();
        for (const QString& text : texts)
            lines += name + QLatin1Char('\t') + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))
                     + QLatin1Char('\n');
    }
    ASSERT_TRUE(WriteForParent(TextFileVariable, lines));
}

TEST_F(PageNumbersTest, EveryPageReadsTheSameUnderEveryProcessLocale)
{
    const auto [plain, german] =
        RunChildUnderBothLocales(QStringLiteral("PageNumbersTest.WritesThePagesInTheProcessLocale"),
                                 TextFileVariable, QStringLiteral("pages"));
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_FALSE(german.isEmpty());
    EXPECT_EQ(plain, german);
    // German texts, German numbers: the building's width in the house drawings, a utilisation on
    // the results page, a weight in the bill of materials.
    const QRegularExpression metres(QStringLiteral("\\d,\\d\\d m$"));
    const QRegularExpression percent(QStringLiteral("\\d,\\d\\d %"));
    const QRegularExpression kilograms(QStringLiteral("\\d,\\d+ kg"));
    EXPECT_FALSE(LinesOf(plain, QStringLiteral("Hausparameter")).filter(metres).isEmpty());
    EXPECT_FALSE(LinesOf(plain, QStringLiteral("Ergebnis")).filter(percent).isEmpty());
    EXPECT_FALSE(LinesOf(plain, QStringLiteral("Materialliste")).filter(kilograms).isEmpty());
    // No number anywhere in English notation.
    const QStringList english =
        plain.split(QLatin1Char('\n'))
            .filter(QRegularExpression(QStringLiteral("\\d\\.\\d+ ?(m|%|kN|kg|kW)\\b")));
    EXPECT_TRUE(english.isEmpty()) << english.join(QLatin1Char('\n')).toStdString();
}
