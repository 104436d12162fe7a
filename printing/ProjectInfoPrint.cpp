/*
 * Turns a project header into the texts and flags for the title page and the project-data section,
 * and gathers the notes of the report. Labels and notes come from the language list by number, and
 * Block and AddNote leave out what is empty. PrepareProjectInfos fills the four blocks first,
 * because the flag for the whole section is worked out from their Visible flags and the remarks.
 */
#include "ProjectInfoPrint.h"

#include "LangList.h"
#include "ProjektInfos.h"

namespace Print_ReportModul {

namespace {

// One line of an address block; a value with CountsAsFilled false is added to the lines but cannot
// make the block visible.
struct Field
{
    int LabelId;
    QString Value;
    bool CountsAsFilled = true;
};

TAddressBlock Block(const char* region, const char* caption, const char* memo, int captionId,
                    const std::vector<Field>& fields, const TLangList& texts)
{
    TAddressBlock block{region, caption, memo, captionId, false, {}};
    for (const Field& field : fields) {
        // Skipping leaves no label without a value; a text of blanks is not empty and is kept.
        if (field.Value.isEmpty())
            continue;
        block.Lines << texts.getRes(field.LabelId) + QLatin1Char('\t') + field.Value;
        block.Visible = block.Visible || field.CountsAsFilled;
    }
    return block;
}

void AddNote(THinweisRecordArray& notes, const QString& text, const QString& style = {})
{
    if (!text.isEmpty())
        notes.push_back({text, style});
}

} // namespace

TProjectInfoPrint PrepareProjectInfos(const TProjektInfos& header, const TLangList& texts)
{
    TProjectInfoPrint print;
    print.TitlePage = header.GetPrintTitelBlatt();
    // The date alone does not make a building-project block.
    print.Blocks[0] = Block("ppRegion_BV", "ppLabel_Bauvorhaben", "ppMemo_BV1", 100224,
                            {{100214, header.GetBauBezeichnung()},
                             {100215, header.GetBauAuftrag()},
                             {100216, header.GetBauPos()},
                             {100217, header.GetBauStr()},
                             {100218, header.GetBauOrt()},
                             {100219, header.GetBauTermin(), false}},
                            texts);
    // From this block on the date counts like the other fields, so a block with only a date
    // becomes visible.
    print.Blocks[1] = Block("ppRegion_HE", "ppLabel_Bauherr", "ppMemo_HE1", 100226,
                            {{100220, header.GetHerrFirma()},
                             {100221, header.GetHerrAnsprech()},
                             {100217, header.GetHerrStr()},
                             {100218, header.GetHerrOrt()},
                             {100222, header.GetHerrTermin()}},
                            texts);
    print.Blocks[2] = Block("ppRegion_Pl", "ppLabel_Planer", "ppMemo_PL1", 100227,
                            {{100220, header.GetPlFirma()},
                             {100221, header.GetPlAnsprech()},
                             {100217, header.GetPlStr()},
                             {100218, header.GetPlOrt()},
                             {100222, header.GetPlTermin()}},
                            texts);
    print.Blocks[3] = Block("ppRegion_Fi", "ppLabel_Firma", "ppMemo_FI1", 100220,
                            {{100220, header.GetFiFirma()},
                             {100221, header.GetFiAnsprech()},
                             {100217, header.GetFiStr()},
                             {100218, header.GetFiOrt()},
                             {100222, header.GetFiTermin()}},
                            texts);
    print.Remarks = header.GetBemerkungen();
    print.RemarksVisible = !print.Remarks.isEmpty();
    bool anyBlock = print.RemarksVisible;
    for (const TAddressBlock& block : print.Blocks)
        anyBlock = anyBlock || block.Visible;
    // The header's switch alone is not enough: with four hidden blocks and no remarks the section
    // is left out, whereas TitlePage does not depend on the content.
    print.ProjectData = header.GetPrintLangausdruck() && anyBlock;
    return print;
}

THinweisRecordArray DesignBasisNotes(TLand land, const TLangList& texts)
{
    THinweisRecordArray notes;
    AddNote(notes, texts.getRes(100006));
    // Land D gets three more notes, placed between the two that do not depend on the land: up to
    // five notes instead of two.
    if (land == D)
        for (const int id : {100007, 100008, 100009})
            AddNote(notes, texts.getRes(id));
    AddNote(notes, texts.getRes(100010));
    return notes;
}

THinweisRecordArray ClosingNotes(const TLangList& texts)
{
    // The print order is the order of these calls, not that of the numbers: 100397 and 100398 come
    // after 100550.
    THinweisRecordArray notes;
    const QString bold = QStringLiteral("Bold");
    AddNote(notes, texts.getRes(100546));
    AddNote(notes, texts.getRes(100547), bold);
    AddNote(notes, texts.getRes(100549), bold);
    AddNote(notes, texts.getRes(100550));
    AddNote(notes, texts.getRes(100397));
    AddNote(notes, texts.getRes(100398));
    return notes;
}

} // namespace Print_ReportModul
