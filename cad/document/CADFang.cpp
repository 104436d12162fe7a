#include "CADFang.h"

TCAD_Fang::TCAD_Fang(TCAD_Document* Document)
    : SelectedConstr(std::make_unique<TIntegerList>())
    , HighlightedConstr(std::make_unique<TIntegerList>())
    , FDocument(Document)
{}

TCAD_Fang::~TCAD_Fang() = default;

void TCAD_Fang::SetSearchType(TCADSearch_Type Value)
{
    if (Value == FSearchType)
        return;
    FSearchType = Value;
    if (Value == ftEntities)
        SelectedConstr->Clear();
}
