#pragma once

// External pressure coefficients of the trough roof: the gable roof's rules and tables, but for
// two cells of zone J at 10 degrees in the wind-on-eaves table.

#include "AussendruckbeiwerteAllgemein.h"

#include <array>

class TADBWTrogdach final : public TAussendruckbeiwerteAllgemein
{
public:
    explicit TADBWTrogdach(const TParameter& Params);

    void init() override;
    void initFlaechen() override;
    double getFlaecheGrundriss(TDachBereich bereich) const override;
    double getFlaecheDin(std::int32_t index) const override;
    double getAbmessungTraufseite(TDachBereich bereich) const override;
    double getAbmessungOrtseite(TDachBereich bereich) const override;
    double getBreiteDachbereich(TDachBereich bereich) const override;
    double getLaengeDachbereich(TDachBereich bereich) const override;

protected:
    const TDachformDaten& Daten() const override;

private:
    std::array<double, 14> FarrFlaechen{};
};
