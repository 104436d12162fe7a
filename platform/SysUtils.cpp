/*
 * Converts text to 32-bit integers and floating-point values to text. Both float formats take the
 * decimal digits of the stored value from ExactDigits once, then round those characters with
 * RoundDigits, so ties go away from zero and no binary arithmetic adds an error. The sign is kept
 * apart and put back at the end. The overloads without a separator ask the default locale for it
 * on each call.
 */
#include "SysUtils.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// Out of line so the type information lives in this library alone.
EConvertError::~EConvertError() = default;
EVariantError::~EVariantError() = default;

namespace SysUtils {
std::int32_t StrToInt(const QString& text)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('-') || text.at(pos) == QLatin1Char('+'))) {
        negative = text.at(pos) == QLatin1Char('-');
        ++pos;
    }
    const auto fail = [&text]() {
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    };
    // Catches both an empty text and a lone sign.
    if (pos == text.size())
        fail();
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text.at(pos).unicode();
        if (c < u'0' || c > u'9')
            fail();
        value = value * 10 + (c - u'0');
        // The limit is one above the largest positive value so that "-2147483648" gets through.
        // Testing after each digit also keeps a very long text from overflowing the 64-bit sum.
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            fail();
    }
    if (negative)
        value = -value;
    // Stops "2147483648", which the loop lets pass for the sake of its negative twin.
    if (value > std::numeric_limits<std::int32_t>::max())
        fail();
    return static_cast<std::int32_t>(value);
}

namespace {
// The first 20 decimal digits of |value| (exact enough that a tie is a tie of the stored binary
// value) and the decimal exponent of the first.
void ExactDigits(double value, QByteArray& digits, int& exponent)
{
    char buffer[64];
    // One digit before the point and 19 after it make the 20: 2.5 prints as
    // 2.5000000000000000000e+00, giving the digits 25000... and the exponent 0.
    std::snprintf(buffer, sizeof buffer, "%.19e", std::abs(value));
    const QByteArray text(buffer);
    const qsizetype e = text.indexOf('e');
    digits = text.left(e);
    // The separator is removed by position, so a C locale that prints a comma works too.
    digits.remove(1, 1);
    exponent = std::atoi(text.constData() + e + 1);
}

// The digits rounded half away from zero to `count` digits (0 rounds against a leading zero); a
// carry out of the first digit raises the exponent.
QByteArray RoundDigits(const QByteArray& digits, int count, int& exponent)
{
    // The rounding place lies before the first digit. With 0.7 and no decimals count is 0, the 7
    // rounds up, and "1" with the exponent raised from -1 to 0 reads as 1. With a negative count
    // the value is too small to round up, so the result is "0".
    if (count <= 0) {
        ++exponent;
        return QByteArray(1, count == 0 && digits.at(0) >= '5' ? '1' : '0');
    }
    QByteArray rounded = digits.left(count);
    // Only the next digit decides. Callers ask for at most 15 of the 20 digits, so it exists.
    if (digits.at(count) < '5')
        return rounded;
    // Carries through trailing nines. 9.99 to two digits starts as "99", becomes "00", then "10"
    // with the exponent raised by one, which reads as 10.
    int i = count - 1;
    for (; i >= 0 && rounded[i] == '9'; --i)
        rounded[i] = '0';
    if (i >= 0) {
        ++rounded[i];
    } else {
        rounded.prepend('1');
        rounded.chop(1);
        ++exponent;
    }
    return rounded;
}
} // namespace

QString FloatToStrF(double value, int precision, int digits, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Double precision carries 15 significant digits; beyond them the text would be noise.
    precision = std::clamp(precision, 1, 15);
    digits = std::clamp(digits, 0, 18);
    QByteArray exact;
    int exactExponent = 0;
    ExactDigits(value, exact, exactExponent);
    int exponent = exactExponent;
    const QByteArray significant = RoundDigits(exact, precision, exponent);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    // Tests the exponent after rounding: 9999.6 at precision 4 becomes 1000 with exponent 4, so it
    // has five integer digits and is written 1.000E+04.
    if (value != 0 && exponent + 1 > precision) {
        QString text = sign + QString::fromLatin1(significant.left(1));
        if (precision > 1)
            text += decimalSeparator + QString::fromLatin1(significant.mid(1));
        return text + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
               + QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QChar(u'0'));
    }
    // One rounding only, to the fewer of the significant digits and the decimals.
    exponent = exactExponent;
    // Starts again from the exact digits. 1.449 at precision 3 with one decimal gives 1.4;
    // rounding it to 1.45 first would have given 1.5.
    const QByteArray rounded =
        value == 0 ? QByteArray("0")
                   : RoundDigits(exact, std::min(precision, exactExponent + 1 + digits), exponent);
    // Exponent e puts e + 1 digits before the point.
    const int intDigits = std::max(exponent + 1, 0);
    // A small value needs zeros between the point and its first digit: 0.00123 with four decimals
    // has the digits "12" and exponent -3, so "0012" is placed and the text is 0.0012.
    QByteArray placed = exponent + 1 >= 0 ? rounded : QByteArray(-(exponent + 1), '0') + rounded;
    // Fills the decimals that the precision left without digits: 1234.5678 at precision 6 with
    // four decimals gives 1234.5700.
    placed.append(QByteArray(std::max(0, intDigits + digits - int(placed.size())), '0'));
    const QByteArray integral = intDigits > 0 ? placed.left(intDigits) : QByteArray("0");
    const QByteArray decimals = placed.mid(intDigits, digits);
    // A value that rounds to zero loses its sign, so -0.001 with two decimals is 0.00.
    const bool zero = (integral + decimals).count('0') == integral.size() + decimals.size();
    QString text = (zero ? QString() : sign) + QString::fromLatin1(integral);
    if (digits > 0)
        text += decimalSeparator + QString::fromLatin1(decimals);
    return text;
}

QString FloatToStr(double value, QChar decimalSeparator)
{
    if (std::isnan(value) || std::isinf(value) || value == 0)
        return FloatToStrF(value, 15, 0, decimalSeparator);
    QByteArray exact;
    int exponent = 0;
    ExactDigits(value, exact, exponent);
    // Fifteen digits hide the binary remainder: 0.1 + 0.2 comes out as 0.3 once the zeros are cut.
    QByteArray significant = RoundDigits(exact, 15, exponent);
    while (significant.size() > 1 && significant.endsWith('0'))
        significant.chop(1);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const auto withPoint = [decimalSeparator](const QByteArray& integral, const QByteArray& decimals) {
        QString text = QString::fromLatin1(integral);
        if (!decimals.isEmpty())
            text += decimalSeparator + QString::fromLatin1(decimals);
        return text;
    };
    // The rounded exponent decides here as well: 999999999999999.9 rounds up to exponent 15 and is
    // written 1E15.
    if (exponent >= 15 || exponent < -4)
        return sign + withPoint(significant.left(1), significant.mid(1)) + QStringLiteral("E")
               + QString::number(exponent);
    if (exponent < 0)
        return sign + withPoint("0", QByteArray(-exponent - 1, '0') + significant);
    // Puts back zeros that belong to the integer part: 1500 was cut to "15", and exponent 3 asks
    // for four digits before the point.
    const QByteArray padded =
        significant + QByteArray(std::max(0, exponent + 1 - int(significant.size())), '0');
    return sign + withPoint(padded.left(exponent + 1), padded.mid(exponent + 1));
}

QString FloatToStr(double value)
{
    return FloatToStr(value, QLocale().decimalPoint().at(0));
}

QString FloatToStrF(double value, int precision, int digits)
{
    return FloatToStrF(value, precision, digits, QLocale().decimalPoint().at(0));
}
} // namespace SysUtils
