#pragma once

// External pressure coefficients of the mono-pitch roof, on one half of the roof plan (low eaves
// to high edge). It checks far less than the other forms: members outside its sets give the
// formulas' marker values instead of failing.

#include "AussendruckbeiwerteAllgemein.h"

#include <array>

class TADBWPultdach final : public TAussendruckbeiwerteAllgemein
{
public:
    explicit TADBWPultdach(const TParameter& Params);

    void init() override;
    void initFlaechen() override;
    double getFlaecheGrundriss(TDachBereich bereich) const override;
    double getFlaecheDin(std::int32_t index) const override;
    double getAbmessungTraufseite(TDachBereich bereich) const override;
    double getAbmessungOrtseite(TDachBereich bereich) const override;
    double getBreiteDachbereich(TDachBereich bereich) const override;
    double getLaengeDachbereich(TDachBereich bereich) const override;
    double getB2() const override;

protected:
    const TDachformDaten& Daten() const override;

private:
    enum TAbmessung
    {
        amTraufseite,
        amOrtseite,
        amBreite,
        amLaenge,
    };
    double Abmessung(TDachBereich bereich, TAbmessung was) const;

    std::array<double, 11> FarrFlaechen{};
};
