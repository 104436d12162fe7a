#include "SysUtils.h"

#include <gtest/gtest.h>

TEST(SysUtilsTest, StrToIntTakesDecimalIntegersOnly)
{
    EXPECT_EQ(SysUtils::StrToInt(QStringLiteral("100001")), 100001);
    EXPECT_EQ(SysUtils::StrToInt(QStringLiteral("-2147483648")), -2147483647 - 1);
    EXPECT_EQ(SysUtils::StrToInt(QStringLiteral("+2147483647")), 2147483647);
    EXPECT_EQ(SysUtils::StrToInt(QStringLiteral("007")), 7);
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
