/*
 * Pins the number conversions of SysUtils to exact texts. The tests send tables of inputs and some
 * single calls through the integer parser and the two float formatters and compare the whole
 * result, so one changed digit, sign or exponent fails. Refused integer text must raise
 * EConvertError quoting that text, and the float functions take the decimal separator as an
 * argument.
 */
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <limits>

TEST(SysUtilsTest, StrToIntTakesDecimalIntegersOnly)
{
    EXPECT_EQ(SysUtils::StrToInt(QStringLiteral("100001")), 100001);
    EXPECT_EQ(SysUtils::StrToInt(QStringLiteral("-2147483648")), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(SysUtils::StrToInt(QStringLiteral("+2147483647")), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(SysUtils::StrToInt(QStringLiteral("007")), 7);
    // The first values past either end of the 32-bit range must fail rather than wrap, and blanks
    // are not trimmed. The last entry is a two-byte UTF-8 sequence, hence fromUtf8.
    for (const char* bad : {"", "-", "2147483648", "-2147483649", "99999999999999999999", "12a", " 1", "1 ",
                            "$FF", "0x10", "1.0", "\xd9\xa1"}) {
        try {
            SysUtils::StrToInt(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(bad)));
        }
    }
}

TEST(SysUtilsTest, FloatToStrFRoundsOnceToTheFewerDigits)
{
    struct Case
    {
        double value;
        int precision, digits;
        const char* text;
    };
    // Rounding to 4 significant digits turns 123.456 into 123.5, which is then padded to 123.50.
    // 9999.6 rounds up to a fifth integer digit and so switches to the exponent form; -0.001
    // rounds to zero and loses its sign.
    const Case cases[] = {
        {2.5, 4, 2, "2.50"},
        {123.456, 4, 2, "123.50"},
        {1.23456, 4, 2, "1.23"},
        {0.0, 4, 2, "0.00"},
        {-2.5, 4, 2, "-2.50"},
        {-0.001, 4, 2, "0.00"},
        {0.006, 4, 2, "0.01"},
        {0.004, 4, 2, "0.00"},
        {9.999, 4, 2, "10.00"},
        {12.5, 4, 0, "13"},
        {1234.4, 4, 1, "1234.0"},
        {12345.6, 4, 2, "1.235E+04"},
        {-12345.6, 4, 2, "-1.235E+04"},
        {9999.6, 4, 2, "1.000E+04"},
        {1e120, 3, 2, "1.00E+120"},
        {12345.6, 1, 2, "1E+04"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SysUtils::FloatToStrF(c.value, c.precision, c.digits, u'.'), QString::fromLatin1(c.text))
            << c.value << ' ' << c.precision << ' ' << c.digits;
}

TEST(SysUtilsTest, FloatToStrFWritesTheGivenSeparatorAndNonFiniteValues)
{
    EXPECT_EQ(SysUtils::FloatToStrF(2.5, 4, 2, u','), QStringLiteral("2,50"));
    EXPECT_EQ(SysUtils::FloatToStrF(12345.6, 4, 2, u','), QStringLiteral("1,235E+04"));
    EXPECT_EQ(SysUtils::FloatToStrF(std::nan(""), 4, 2, u'.'), QStringLiteral("NAN"));
    EXPECT_EQ(SysUtils::FloatToStrF(-INFINITY, 4, 2, u'.'), QStringLiteral("-INF"));
}

TEST(SysUtilsTest, FloatToStrWritesTheShortestGeneralText)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // Fifteen significant digits hide the binary noise of 37 * 0.01 but still show that of a float
    // widened to double. The exponent form starts between 0.0001 and 0.00001.
    const Case cases[] = {
        {0.37, "0.37"},
        {37 * 0.01, "0.37"},
        {0.0, "0"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.5e20, "1.5E20"},
        {123456789012345.0, "123456789012345"},
        {1.0 / 3.0, "0.333333333333333"},
        {float(0.37f), "0.370000004768372"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SysUtils::FloatToStr(c.value, u'.'), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(SysUtils::FloatToStr(0.37, u','), QStringLiteral("0,37"));
}
