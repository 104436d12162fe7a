/*
 * Converts between day-count doubles and Qt dates, answers the current time and renders values as
 * locale text. Now asks the function set through SetClock, or the system clock if none is set, and
 * Date and Time build on it. Texts of dates go through ToQDateTime first. For negative values the
 * fraction still counts forward from midnight, so -1.25 is 06:00 on day -1.
 */
#include "UniDateTime.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace UniObject {
namespace {
TClock& ClockFunction()
{
    static TClock clock;
    return clock;
}

const QDate BaseDate(1899, 12, 30);
constexpr double MSecsPerDay = 86400000.0;

QLocale NumberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// The locale's long time format carries a time-zone field that dates of this library do not have.
QString LongTimeFormat()
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Takes the blanks before the zone letters along, so "HH:mm:ss tttt" becomes "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    format.remove(zone);
    return format.trimmed();
}
} // namespace

void SetClock(TClock Clock)
{
    ClockFunction() = std::move(Clock);
}

TDateTime Now()
{
    if (ClockFunction())
        return ClockFunction()();
    return FromQDateTime(QDateTime::currentDateTime());
}

TDateTime Date()
{
    return std::floor(Now());
}

TDateTime Time()
{
    const TDateTime now = Now();
    return now - std::floor(now);
}

TDateTime DatePart(TDateTime Value)
{
    return std::trunc(Value);
}

TDateTime TimePart(TDateTime Value)
{
    return Value - std::trunc(Value);
}

TDateTime WholeSeconds(TDateTime Value, bool KeepDays)
{
    const double days = std::trunc(Value);
    // Rounded to milliseconds before the cut to seconds, so a time stored a hair below a whole
    // second does not lose that second.
    const double ms = std::round(std::fabs(Value - days) * MSecsPerDay);
    double seconds = std::floor(ms / 1000.0);
    // A fraction within half a millisecond of the next day rounds to 86400 seconds; the cap holds
    // it at 23:59:59, so the day does not change.
    if (seconds >= 86400.0)
        seconds = 86399.0;
    const double time = seconds / 86400.0;
    if (!KeepDays)
        return time;
    return days < 0 ? days - time : days + time;
}

QDateTime ToQDateTime(TDateTime Value)
{
    const double days = std::trunc(Value);
    const qint64 ms = static_cast<qint64>(std::round(std::fabs(Value - days) * MSecsPerDay));
    return QDateTime(BaseDate.addDays(static_cast<qint64>(days)), QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

TDateTime FromQDateTime(const QDateTime& Value)
{
    const double days = static_cast<double>(BaseDate.daysTo(Value.date()));
    const double time = Value.time().msecsSinceStartOfDay() / MSecsPerDay;
    // Mirrors ToQDateTime: 06:00 on 1899-12-29 is day -1 with 0.25, stored as -1.25.
    return days < 0 ? days - time : days + time;
}

QString DateToText(TDateTime Value)
{
    return QLocale().toString(ToQDateTime(Value).date(), QLocale::ShortFormat);
}

QString TimeToText(TDateTime Value)
{
    return QLocale().toString(ToQDateTime(Value).time(), LongTimeFormat());
}

QString DateTimeToText(TDateTime Value)
{
    const QDateTime dt = ToQDateTime(Value);
    QString text = QLocale().toString(dt.date(), QLocale::ShortFormat);
    if (dt.time() != QTime(0, 0))
        text += QLatin1Char(' ') + QLocale().toString(dt.time(), LongTimeFormat());
    return text;
}

QString IntegerToText(qint64 Value)
{
    return QString::number(Value);
}

QString UnsignedToText(quint64 Value)
{
    return QString::number(Value);
}

QString FloatToText(double Value)
{
    return NumberLocale().toString(Value, 'g', 15);
}

QString FixedToText(double Value, int Decimals)
{
    return NumberLocale().toString(Value, 'f', Decimals);
}
} // namespace UniObject
