#pragma once

// External pressure coefficients of the trough roof: the gable roof's rules and tables, but for
// two cells of zone J at 10 degrees in the wind-on-eaves table.

#include "AussendruckbeiwerteSatteldach.h"

class TADBWTrogdach final : public TADBWSatteldach
{
public:
    using TADBWSatteldach::TADBWSatteldach;

protected:
    const TDachformDaten& Daten() const override;
};
