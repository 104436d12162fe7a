#pragma once

// Steps of the planner's window the printing tests take as a user would.

#include "KonfigurationenForm.h"
#include "TalbrixSolarMainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTreeView>

#include <gtest/gtest.h>

// Calculates the open project and chooses the first fastener and rail of the results; Asked
// holds the questions the window put, shown when no configuration came out.
inline void CalculateAndChooseFirst(TTalbrixSolarMainForm& form, const QStringList& Asked)
{
    form.actCalcExecute();
    QElapsedTimer clock;
    clock.start();
    while (form.Calculating() && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GT(form.ProjectData().getKonfigurationen().Count(), 0)
        << Asked.join(QLatin1Char('|')).toStdString();
    auto* results = dynamic_cast<TKonfigurationenForm*>(form.Page(piErgebnis));
    ASSERT_NE(results, nullptr);
    results->VSTHaken->setCurrentIndex(results->VSTHaken->model()->index(0, 0));
    results->VSTSchienen->setCurrentIndex(results->VSTSchienen->model()->index(0, 0));
    // Two layers: the rail of the lower layer too.
    if (results->VSTXSchienen->model()->rowCount() > 0)
        results->VSTXSchienen->setCurrentIndex(results->VSTXSchienen->model()->index(0, 0));
    ASSERT_TRUE(results->Presenter().ProofKonfiguration())
        << results->Presenter().NichtAngeboten().join(QLatin1Char('|')).toStdString();
}
