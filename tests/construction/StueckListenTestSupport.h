/*
 * Builds the data a bill-of-materials test runs on. A test first saves its article numbers and
 * adds configurations, each filled from plain rows, then asks for a presenter, which works on the
 * configurations of the fixture's one project. Numbers saved after that point come too late for a
 * presenter that already exists.
 */
#pragma once

// A project with configurations and bills for the bill-of-materials page's tests, in temporary
// catalogue and user folders.

#include "CatalogueTestSupport.h"
#include "ProjectData.h"
#include "StueckListenPresenter.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct TBillRow
{
    const char* ItemNo;
    const char* Desc;
    int Anzahl;
    double Gewicht; // grams per piece
    int Prioritaet;
    // Being last and defaulted, it can be left out of a braced row, which then counts as valid.
    bool Valid = true;
};

class StueckListenTest : public ::testing::Test
{
protected:
    // Fixes the decimal point whatever the machine's locale: 99.5 is formatted as "99.5", not
    // "99,5".
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Appends a configuration with the rows as its bill.
    TPlanungsParameterList AddKonfiguration(bool Selected, const std::vector<TBillRow>& Rows,
                                            bool Simple = false) const
    {
        const TPlanungsParameterList konfiguration = FProject.getKonfigurationen().addItem();
        konfiguration.Init();
        konfiguration.SetSelected(Selected);
        konfiguration.SetIsSimpleCalculation(Simple);
        konfiguration.SetPreis(99.5);
        konfiguration.SetValidState(vsValid);
        const TStueckListe liste = konfiguration.GetStueckListe();
        for (const TBillRow& row : Rows) {
            // The literal arguments are the same for each row, so rows differ only in what
            // TBillRow holds.
            const TStueckListenItem item =
                liste.Insert(QString::fromUtf8(row.ItemNo), QString::fromUtf8(row.Desc), row.Anzahl, 10, 1.5,
                             row.Gewicht, row.Prioritaet, QString());
            item.SetIsValid(row.Valid);
        }
        return konfiguration;
    }

    // A presenter created after the folders are set up (it loads the planner's numbers).
    std::unique_ptr<TStueckListenPresenter> NewPresenter() const
    {
        auto presenter = std::make_unique<TStueckListenPresenter>();
        presenter->Init(FProject.getKonfigurationen(), nullptr);
        return presenter;
    }

    static void SaveArtikelNummern(const std::vector<std::pair<const char*, const char*>>& Pairs)
    {
        TArtikelNrListe liste;
        for (const auto& [nummer, kunde] : Pairs) {
            const TArtikelNrItem item = liste.addItem();
            item.SetArtikelnummer(QString::fromUtf8(nummer));
            item.SetKundenArtikelnummer(QString::fromUtf8(kunde));
        }
        QDir().mkpath(DBCustom::UserDir());
        // A failed assertion leaves only this helper; the calling test runs on unless it checks
        // for fatal failures.
        ASSERT_TRUE(liste.SaveToFile());
    }

    // Declared before the project, so the folders are set up first and outlive it.
    TCatalogueFolders FFolders;
    TProjectData FProject;
};
