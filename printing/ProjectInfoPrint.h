#pragma once

// What the title page and the project-data section print for a project header: the four address
// blocks ("label" tab "value" lines of the filled fields), the remarks, and which parts print.

#include "ReportRecords.h"

#include <QStringList>

#include <array>

class TLangList;
class TProjektInfos;
enum TLand : std::uint8_t;

struct TAddressBlock
{
    const char* Region;
    const char* Caption;
    const char* Memo;
    int CaptionId = 0;
    bool Visible = false;
    QStringList Lines;
};

struct TProjectInfoPrint
{
    bool TitlePage = false;
    std::array<TAddressBlock, 4> Blocks;
    bool RemarksVisible = false;
    QString Remarks;
    // The project-data section and the page break after it.
    bool ProjectData = false;
};

namespace Print_ReportModul {

constexpr double AddressTabStopMM = 60.0;

TProjectInfoPrint PrepareProjectInfos(const TProjektInfos& header, const TLangList& texts);

// The design-basis notes; a note whose text is empty is left out rather than printed as a lone bullet.
THinweisRecordArray DesignBasisNotes(TLand land, const TLangList& texts);
// The notes that close every report, in print order, empty texts left out.
THinweisRecordArray ClosingNotes(const TLangList& texts);

} // namespace Print_ReportModul
