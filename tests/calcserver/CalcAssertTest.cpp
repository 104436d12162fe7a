/*
 * Pins both outcomes of CalcAssert::Assert: a true condition passes silently, a false one throws
 * EAssertionFailed with the text, the bare file name and the line of the call.
 */
#include "CalcAssert.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

TEST(CalcAssert, HoldingConditionRaisesNothing)
{
    EXPECT_NO_THROW(CalcAssert::Assert(true, "unerlaubter Bereich"));
}

TEST(CalcAssert, MessageCarriesTextFileAndLine)
{
    try {
        CalcAssert::Assert(false, "ungültiger Bereich");
        FAIL() << "no exception";
    } catch (const EAssertionFailed& e) {
        // The pattern is anchored at both ends, so a directory before the file name or text after
        // the bracket fails the match.
        const QRegularExpression format(
            QStringLiteral("^ungültiger Bereich \\(CalcAssertTest\\.cpp, Zeile \\d+\\)$"));
        EXPECT_TRUE(format.match(e.Message()).hasMatch()) << e.Message().toStdString();
    }
}

TEST(CalcAssert, CheckWithoutTextUsesTheDefault)
{
    try {
        CalcAssert::Assert(false);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // Callers that only know the base family still get the message.
        EXPECT_TRUE(
            e.Message().startsWith(QStringLiteral("Assertion fehlgeschlagen (CalcAssertTest.cpp, Zeile ")));
        EXPECT_NE(dynamic_cast<const EAssertionFailed*>(&e), nullptr);
    }
}
