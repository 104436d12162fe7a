#pragma once

// External pressure coefficients of the hip roof, on one quarter of the roof plan. Lookups for wind
// on the long eaves read Dachneigung, those for wind on the hip end Giebelneigung.

#include "AussendruckbeiwerteAllgemein.h"

#include <array>

class TADBWWalmdach final : public TAussendruckbeiwerteAllgemein
{
public:
    explicit TADBWWalmdach(const TParameter& Params);

    void init() override;
    void initFlaechen() override;
    double getFlaecheGrundriss(TDachBereich bereich) const override;
    double getFlaecheReal(TDachBereich bereich) const override;
    double getFlaecheDin(std::int32_t index) const override;
    double getAbmessungTraufseite(TDachBereich bereich) const override;
    double getAbmessungOrtseite(TDachBereich bereich) const override;
    double getBreiteDachbereich(TDachBereich bereich) const override;
    double getLaengeDachbereich(TDachBereich bereich) const override;

protected:
    const TDachformDaten& Daten() const override;

private:
    // Lengths of the plan derived from the two pitches and b, e.
    struct TMasse
    {
        double b1, b2, e1, e2;
        double t;  // hip depth in plan
        double s;  // slope of the hip line in plan (x per y)
        double p3; // depth of the ridge and hip strips
        double p4; // x where the long face's end zones stop
        double C;  // length of the corner zone along the hip-end eaves
        double F0; // y at which the hip line reaches x = e2/10
    };
    // The dimensions compute the hip depth as a tangent ratio, the plan areas through the ridge
    // height; both are kept as they are.
    TMasse Masse(bool fuerAbmessungen) const;

    std::array<double, 18> FarrFlaechen{};
};
