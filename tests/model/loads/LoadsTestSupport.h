#pragma once

// Load, house and exposed-site records for the formula tests, each in a list of the test's own as
// the project container would hold them.

#include "ExponierteLage.h"
#include "HausParameterList.h"
#include "LastParameter.h"
#include "LastenAbleitung.h"

#include <gtest/gtest.h>

class LoadRecords
{
public:
    LoadRecords()
    {
        haus.SetDachtyp(dtSatteldach);
        haus.SetDachneigung(5);
        haus.SetGiebelneigung(35);
        haus.SetGebaeudehoehe(5000);
        // A record of this planner: loads are derived, nothing typed.
        Loads<TLastParameterBase>().SetGetippteWerteGetrennt(true);
    }

    template <typename View> View Loads() { return View(lastItem); }

    TUniversalList list;
    TUniversalObject* lastItem = NewRecord(80000, QStringLiteral("Lastparameter"));
    THausParameterList haus{NewRecord(90000, QStringLiteral("Hausparameter"))};
    TExponierteLage lage{NewRecord(70000, QStringLiteral("ExponierteLage"))};

private:
    TUniversalObject* NewRecord(std::int32_t TypID, const QString& Name)
    {
        TUniversalObject* o = list.NewItem(&list, TypID, Name);
        o->PreparePropertyListShort();
        return o;
    }
};

// A row of a formula table: the expected value with its tolerance (0 for exact results).
inline void ExpectValue(double actual, double expected, double tolerance, const char* row)
{
    if (tolerance == 0)
        EXPECT_DOUBLE_EQ(actual, expected) << row;
    else
        EXPECT_NEAR(actual, expected, tolerance) << row;
}
