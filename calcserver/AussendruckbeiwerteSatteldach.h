#pragma once

// External pressure coefficients of the gable roof, on one quarter of the roof plan. The trough
// roof derives from it and replaces only the wind-on-eaves table.

#include "AussendruckbeiwerteAllgemein.h"

#include <array>

class TADBWSatteldach : public TAussendruckbeiwerteAllgemein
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
    // The gable roof's tables, maps and groupings with the given wind-on-eaves table.
    static TDachformDaten DatenMitTraufTabelle(const TBeiwertTabelle& traufTabelle);

private:
    enum TAbmessung
    {
        amTraufseite,
        amOrtseite,
        amBreite,
        amLaenge,
    };
    double Abmessung(TDachBereich bereich, TAbmessung was) const;

    std::array<double, 14> FarrFlaechen{};
};
