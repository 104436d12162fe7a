#pragma once

// Date and time values of the library (TDateTime: days since 1899-12-30, the fraction the time of
// day), the clock the library asks for "now", and the texts of values in the user's locale.

#include <QDateTime>
#include <QString>

#include <functional>

namespace UniObject {
using TDateTime = double;
using TClock = std::function<TDateTime()>;

// 1 January 2000, the time stamp of everything not yet updated.
constexpr TDateTime DefaultLastUpdate = 36526.0;

// Replaces the clock; an empty function restores the system clock (local time).
void SetClock(TClock Clock);
TDateTime Now();
// Today at midnight.
TDateTime Date();
// The time of day of now.
TDateTime Time();

// Drops the milliseconds: the time of day is decoded into hours, minutes and seconds and encoded
// again. The whole days stay when KeepDays is true, else the result is the time of day alone.
TDateTime WholeSeconds(TDateTime Value, bool KeepDays);
// The whole days and the fraction, both truncated toward zero.
TDateTime DatePart(TDateTime Value);
TDateTime TimePart(TDateTime Value);

QDateTime ToQDateTime(TDateTime Value);
TDateTime FromQDateTime(const QDateTime& Value);

// Texts in the user's locale (the default QLocale).
QString DateToText(TDateTime Value);     // short date format
QString TimeToText(TDateTime Value);     // long time format, without a time zone
QString DateTimeToText(TDateTime Value); // both; the time is left out at midnight
QString IntegerToText(qint64 Value);
QString UnsignedToText(quint64 Value);
QString FloatToText(double Value);               // general format, up to 15 significant digits
QString FixedToText(double Value, int Decimals); // fixed decimals, locale decimal separator
} // namespace UniObject
