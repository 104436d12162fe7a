#pragma once

// External pressure coefficients of the gable roof, on one quarter of the roof plan. The trough
// roof shares everything but its wind-on-eaves table; the shared pieces live in the namespace.

#include "AussendruckbeiwerteAllgemein.h"

#include <array>

class TADBWSatteldach final : public TAussendruckbeiwerteAllgemein
{
public:
    explicit TADBWSatteldach(const TParameter& Params);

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

namespace AussendruckbeiwerteSatteldach {
// Tables, maps and groupings with the given wind-on-eaves table.
TDachformDaten Daten(const TBeiwertTabelle& traufTabelle);

TDachBereichSet BereicheKomplex();
TDachBereichSet BereicheEinfach();
void initFlaechen(const TAussendruckbeiwerteAllgemein& o, std::array<double, 14>& flaechen);
double FlaecheGrundriss(const TAussendruckbeiwerteAllgemein& o, TDachBereich bereich);

enum TAbmessung
{
    amTraufseite,
    amOrtseite,
    amBreite,
    amLaenge,
};
double Abmessung(const TAussendruckbeiwerteAllgemein& o, TDachBereich bereich, TAbmessung was);
} // namespace AussendruckbeiwerteSatteldach
