#pragma once

// The picker dialogs of the load pages of Spain, Italy, France and the United Kingdom as data:
// caption, the buttons in the order of their values (1, 2, ...) and whether all buttons share one
// height. Captions are the system's own German texts, kept as they stand.

#include "LangList.h"

#include <QStringList>

namespace LastPicker {

struct TPicker
{
    QString Caption;
    QStringList Buttons; // button i chooses value i + 1
    bool CommonHeight = false;
};

TPicker GKatESP(const TLangList* Texts);
TPicker GKatITA(const TLangList* Texts);
TPicker WindZoneITA(const TLangList* Texts);
TPicker UmgebungITA(const TLangList* Texts);
TPicker GKatFRA(const TLangList* Texts);
TPicker GKatUK(const TLangList* Texts);

// The common button height: for each caption wrapped at 40 characters, its number of lines times
// PickerButtonHeight; the largest of these.
int CommonButtonHeight(const QStringList& Captions, int PickerButtonHeight);
// A caption wrapped at Width characters (at blanks where there are any), lines joined by "\n".
QString Wrap(const QString& Caption, int Width);
int WrappedLines(const QString& Caption, int Width);

// A text wrapped for balloon hints: lines of at least 50 characters broken at the next blank,
// each ended by a line break, and one empty line at the end.
QString MakeHintLines(const QString& strText);

} // namespace LastPicker
