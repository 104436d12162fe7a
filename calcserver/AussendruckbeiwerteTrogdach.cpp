#include "AussendruckbeiwerteTrogdach.h"

namespace {
// The tables have a namespace of the roof form: a unity build puts the forms into one unit.
namespace Trogdach {
// Wind on the eaves (wr0, wr180), pitches -45 .. 75; per row F, G, H, I, J each as cpe,10, cpe,1.
// At 10 degrees zone J reads cpe,10 -0.8 and cpe,1 +0.2 in both rows.
constexpr std::array kTrogTrauf{
    // clang-format off
    -0.6, -0.6, -0.6, -0.6, -0.8, -0.8, -0.7, -0.7, -1.0, -1.5, // -45 Sog
    -0.6, -0.6, -0.6, -0.6, -0.8, -0.8, -0.7, -0.7, -1.0, -1.5, // -45 Druck
    -1.1, -2.0, -0.8, -1.5, -0.8, -0.8, -0.6, -0.6, -0.8, -1.4, // -30 Sog
    -1.1, -2.0, -0.8, -1.5, -0.8, -0.8, -0.6, -0.6, -0.8, -1.4, // -30 Druck
    -2.5, -2.8, -1.3, -2.0, -0.9, -1.2, -0.5, -0.5, -0.7, -1.2, // -15 Sog
    -2.5, -2.8, -1.3, -2.0, -0.9, -1.2, -0.5, -0.5, -0.7, -1.2, // -15 Druck
    -2.3, -2.5, -1.2, -2.0, -0.8, -1.2, -0.6, -0.6, -0.6, -0.6, // -5 Sog
    -2.3, -2.5, -1.2, -2.0, -0.8, -1.2,  0.2,  0.2,  0.2,  0.2, // -5 Druck
    -1.7, -2.5, -1.2, -2.0, -0.6, -1.2, -0.6, -0.6, -0.6, -0.6, // 5 Sog
    -1.7, -2.5, -1.2, -2.0, -0.6, -1.2,  0.2,  0.2,  0.2,  0.2, // 5 Druck
    -1.3, -2.2, -1.0, -1.7, -0.4, -0.4, -0.5, -0.5, -0.8,  0.2, // 10 Sog (J cpe,1 differs from the gable roof)
    -1.3, -2.2, -1.0, -1.7, -0.4, -0.4,  0.2,  0.2, -0.8,  0.2, // 10 Druck (J cpe,10 differs from the gable roof)
    -0.9, -2.0, -0.8, -1.5, -0.3, -0.3, -0.4, -0.4, -1.0, -1.5, // 15 Sog
     0.2,  0.2,  0.2,  0.2,  0.2,  0.2, -0.4, -0.4, -1.0, -1.5, // 15 Druck
    -0.5, -1.5, -0.5, -1.5, -0.2, -0.2, -0.4, -0.4, -0.5, -0.5, // 30 Sog
     0.7,  0.7,  0.7,  0.7,  0.4,  0.4, -0.4, -0.4, -0.5, -0.5, // 30 Druck
     0.7,  0.7,  0.7,  0.7,  0.6,  0.6, -0.4, -0.4, -0.5, -0.5, // 45 Sog
     0.7,  0.7,  0.7,  0.7,  0.6,  0.6, -0.4, -0.4, -0.5, -0.5, // 45 Druck
     0.7,  0.7,  0.7,  0.7,  0.7,  0.7, -0.4, -0.4, -0.5, -0.5, // 60 Sog
     0.7,  0.7,  0.7,  0.7,  0.7,  0.7, -0.4, -0.4, -0.5, -0.5, // 60 Druck
     0.8,  0.8,  0.8,  0.8,  0.8,  0.8, -0.4, -0.4, -0.5, -0.5, // 75 Sog
     0.8,  0.8,  0.8,  0.8,  0.8,  0.8, -0.4, -0.4, -0.5, -0.5, // 75 Druck
    // clang-format on
};

constexpr TBeiwertTabelle kTrauf{kTrogTrauf, 10, {0, 2, 4, 6, 8, -1, -1, -1, -1, -1, -1}};
} // namespace Trogdach
} // namespace

const TDachformDaten& TADBWTrogdach::Daten() const
{
    static const TDachformDaten daten = DatenMitTraufTabelle(Trogdach::kTrauf);
    return daten;
}
