#pragma once

// The header of a project (item 60000 "ProjectInfos"): the building project, the client (Herr...),
// the executing firm (Fi...) and the planner (Pl...) with their addresses and dates, the author,
// remarks, the country whose load standard applies, and the print options.

#include "GlobaleTypen.h"
#include "ModelViews.h"

// clang-format off
#define TALBRIX_FIELDS_TProjektInfos(F) \
    F(BauAuftrag, 6000, Text) \
    F(BauBezeichnung, 6001, Text) \
    F(BauOrt, 6002, Text) \
    F(BauPos, 6003, Text) \
    F(BauStr, 6004, Text) \
    F(BauTermin, 6005, Text) \
    F(Bemerkungen, 6006, Text) \
    F(Ersteller, 6007, Text) \
    F(FiAnsprech, 6008, Text) \
    F(FiFirma, 6009, Text) \
    F(FiOrt, 6010, Text) \
    F(FiStr, 6011, Text) \
    F(FiTermin, 6012, Text) \
    F(HerrAnsprech, 6013, Text) \
    F(HerrFirma, 6014, Text) \
    F(HerrOrt, 6015, Text) \
    F(HerrStr, 6016, Text) \
    F(HerrTermin, 6017, Text) \
    F(PlAnsprech, 6019, Text) \
    F(PlFirma, 6020, Text) \
    F(PlOrt, 6021, Text) \
    F(PlStr, 6022, Text) \
    F(PlTermin, 6023, Text) \
    /* Country of the load standard; selects the view of the load record. A header that never */ \
    /* stored it reads D. */ \
    F(Land, 6018, Enum, TLand) \
    F(PrintTitelBlatt, 6024, Boolean) \
    F(PrintLangausdruck, 6025, Boolean) \
    /* Print the structural calculation with the report. */ \
    F(PrintMitStatik, 6026, Boolean)
// clang-format on

class TProjektInfos : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TProjektInfos)
};
