#pragma once

// The one-line status text below the pages: module count and power on the planning page, a note
// on laminate modules on the result pages.

#include <QLocale>
#include <QString>

class TLangList;
class TProjectData;

namespace MainStatus {
// A module of about 7 mm frame height is a laminate (frameless) module.
bool IsLaminatHoehe(double HoeheMM);
// The status text for the page at PageIndex. Texts may be null (no language loaded yet); the power
// is written with the given locale's decimal separator.
QString ModulInfos(int PageIndex, const TProjectData& Project, const TLangList* Texts,
                   const QLocale& Locale = QLocale());
} // namespace MainStatus
