#pragma once

// Enumerations shared by the house, the planning, the catalogues and the calculation. Their ordinals
// are stored in project files and packages (as 32-bit short properties, of which the getters read
// the low byte), so the order of every member is fixed.

#include <cstdint>

enum TDachtyp : std::uint8_t
{
    dtNone,
    dtPultdach,
    dtTrogdach,
    dtSatteldach,
    dtWalmdach_Laengsseite,
    dtWalmdach_Giebelseite,
    dtFlachdach,
};

enum TDachdeckung : std::uint8_t
{
    ddNone,
    ddPfanne,
    ddBiber,
    ddSchiefer,
    ddWelleternit,
    ddTrapez,
    ddBallast,
    ddBitumenschindel,
    ddKalzipBlechfalz,
    ddBeton,
    ddSandwich,
};

enum TBefestigungsArt : std::uint8_t
{
    baSparren,
    baPfetten,
    baSicken,
    baBallast,
    baBeton,
};

// "Links" is the end of the roof face at negative plan x, "Rechts" the end at positive x.
enum TDachBereichDescription : std::uint8_t
{
    ddnoneBereich,
    ddFeldbereich,
    ddFeldbereichLinks,
    ddFeldbereichRechts,
    ddRandbereichOrtLinks,
    ddRandbereichOrtRechts,
    ddRandbereichTraufe,
    ddEckbereichTraufeLinks,
    ddEckbereichTraufeRechts,
    ddRandbereichFirst,
    ddEckbereichFirstLinks,
    ddEckbereichFirstRechts,
    ddRandbereichWalmLinks,
    ddRandbereichWalmRechts,
};

enum TModulAusrichtung : std::uint8_t
{
    marVertikal,
    marHorizontal,
    marDoppeltQuer,
};

enum TSchienenAusrichtung : std::uint8_t
{
    sarHorizontal,
    sarVertikal,
};

enum TVerbinderausrichtung : std::uint8_t
{
    varHorizontal,
    varVertikal,
};

// Result of the planning's validation.
enum TValidState : std::uint8_t
{
    vsInvalid,
    vsAttention,
    vsValid,
};

// The laid member that exceeds what its zone's proof admitted.
enum TUeberNachweis : std::uint8_t
{
    unKeins,
    unBefestigerAbstand,     // fasteners along the rail that carries them
    unKreuzverbinderAbstand, // cross connectors along the module rail
    unKragarm,               // the module rail's overhang
    unKragarmX,              // the cross rail's overhang
    unLastbreite,            // the width of module rail a cross rail carries
    unKlemmeAmSchienenende,  // a module clamp with less rail beyond it than its end distance
    unModulkanteOhneKlemme,  // a module edge that no clamp holds
};

// Why the rail the planning chose forms no configuration.
enum TSchienenAblehnung : std::uint8_t
{
    saKeine,
    saNichtAktiv,          // the catalogue has it switched off
    saNurMitDirektschiene, // a sheet rail, used only with the direct rail
    saSickenAbstand,       // a rail piece, for rib spacings up to 395 mm only
    saNichtSchraegdach,    // not for pitched roofs
    saNichtUntereLage,     // not a rail of the lower layer
    saNichtObereLage,      // not a rail of the upper layer
    saNichtImKatalog,      // the calculation's catalogue does not hold it
    saKeinePartnerschiene, // no rail of the other layer has its mounting system
    saKeinBefestiger,      // no fastener of its mounting system fits the roof covering
};

enum TMontageSystem : std::uint8_t
{
    msNone,
    msOmnu,
    msPomilo,
};

enum TTypeOfArticle : std::uint8_t
{
    toaEinzelartikel,
    toaSet,
};

enum TAnbindungObereSchiene : std::uint8_t
{
    aoNone,
    aoSeitlicherNutenstein,
    aoSeitlichesMontageplaettchen,
};

enum TUnterkonstruktionsmaterial : std::uint8_t
{
    uknone,
    ukStahl,
    ukHolz,
};

enum TProfiltafelmaterial : std::uint8_t
{
    ptnone,
    ptStahl,
    ptAluminium,
};

enum THolzKlasse : std::uint8_t
{
    hkNone,
    hkC14,
    hkC16,
    hkC18,
    hkC20,
    hkC22,
    hkC24,
    hkC27,
    hkC30,
    hkC35,
    hkC40,
    hkC45,
    hkC50,
};

enum TStockSchraubenInvalidElement : std::uint8_t
{
    iseNone,
    iseUKMaterial,
    iseUKDicke,
    iseUKKlasse,
    iseUKEinschraubtiefe,
    isePTMaterial,
    isePTDicke,
    iseL1,
    iseL2,
};

enum TLand : std::uint8_t
{
    D,
    F,
    E,
    I,
    GB,
};

enum TLastEingabeTyp : std::uint8_t
{
    wtCustom,
    wtZone,
    wtPLZ,
    wtMapQuery, // the address found by the map query
};

// Laying mode of the automatic module layout.
enum TVerlegeArt : std::uint8_t
{
    vaGesamt,
    vaDirekt,
};
