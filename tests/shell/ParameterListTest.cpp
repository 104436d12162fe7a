/*
 * Checks a list that addParam fills and getParam reads by position: entries keep their order,
 * equal names stay separate entries, values are detached from the caller's variable, and a
 * position outside 0 to Count() - 1 raises EListError.
 */
#include "ParameterList.h"

#include "SystemErrors.h"

#include <gtest/gtest.h>

TEST(ParameterList, KeepsTheOrderOfAddingAndRepeatsNames)
{
    TParameterList list;
    list.addParam(QStringLiteral("Projekt"), QStringLiteral("a.tsp"));
    list.addParam(QStringLiteral("Modus"), 2);
    list.addParam(QStringLiteral("Projekt"), QStringLiteral("b.tsp"));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.getParam(0).Name, QStringLiteral("Projekt"));
    EXPECT_EQ(list.getParam(0).Value.toString(), QStringLiteral("a.tsp"));
    EXPECT_EQ(list.getParam(1).Value.toInt(), 2);
    EXPECT_EQ(list.getParam(2).Name, QStringLiteral("Projekt"));
    EXPECT_EQ(list.getParam(2).Value.toString(), QStringLiteral("b.tsp"));
}

TEST(ParameterList, ValueIsACopy)
{
    TParameterList list;
    QVariant value = 5;
    list.addParam(QStringLiteral("x"), value);
    value = 6;
    EXPECT_EQ(list.getParam(0).Value.toInt(), 5);
}

TEST(ParameterList, BadIndexRaisesTheListIndexError)
{
    TParameterList list;
    EXPECT_THROW(list.getParam(0), EListError);
    list.addParam(QStringLiteral("x"), 1);
    // Count() is one past the last entry: with a single entry only position 0 is valid.
    EXPECT_THROW(list.getParam(list.Count()), EListError);
    EXPECT_THROW(list.getParam(-1), EListError);
    EXPECT_NO_THROW(list.getParam(0));
}
