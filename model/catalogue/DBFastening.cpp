/*
 * Creates new articles for the fastening catalogues, loads each catalogue from its shared file,
 * and finds pull-out values for a wood screw. That search takes two steps: GetBleche gives the
 * screw's grades and getItem(double) picks one by strength, then GetZugfaehigkeiten gives that
 * grade's rows and its getItem(double) picks one by thickness. Both searches depend on the order
 * of the stored rows. The addItem methods append first and then write start values through a const
 * view, whose setters change the item already in the list.
 */
#include "DBFastening.h"

// Nil-safe reads (F_Zug, F_Par of a failed lookup) come from the views: a view without object
// reads every value as 0.

TZugfaehigkeit TZugfaehigkeiten::getItem(double minBlechdicke) const
{
    // The argument type picks the overload: getItem(1) reads the row at index 1, getItem(1.0)
    // searches by thickness.
    TZugfaehigkeit found;
    for (int i = 0; i < Count(); ++i) {
        const TZugfaehigkeit row(List()->GetItem(i));
        // The loop does not stop at a match, so the rows must ascend in t for the thickest fitting
        // one to win. With rows 0.5, 0.75, 1.0 and a sheet of 0.8 the result is 0.75; stored as
        // 0.75, 0.5 it would be 0.5.
        if (row.Gett() <= minBlechdicke)
            found = row;
    }
    return found;
}

TZugfaehigkeiten TBlech::GetZugfaehigkeiten() const
{
    return TZugfaehigkeiten(Object()->PrepareChildList());
}

TBlech TBleche::addItem() const
{
    const TBlech item(Append(ArtikelTyp::Blech, QStringLiteral("Blech"), true, true));
    item.SetSorte(QString());
    // A grade left at 0 qualifies for every strength from 0 up, so as the last in the list it wins
    // over the grades before it.
    item.SetRm_min_N_mm2(0);
    return item;
}

TBlech TBleche::getItem(double minBlechzugfestigkeit) const
{
    TBlech found;
    for (int i = 0; i < Count(); ++i) {
        const TBlech grade(List()->GetItem(i));
        // With grades 360, 390, 420 in this order, a strength of 400 gives 390, and 350 gives a
        // view without object.
        if (grade.GetRm_min_N_mm2() <= minBlechzugfestigkeit)
            found = grade;
    }
    return found;
}

TBleche TWoodScrew::GetBleche() const
{
    return TBleche(Object()->PrepareChildList());
}

TRoofHook TRoofHooks::addItem()
{
    const TRoofHook item(AppendArticle(ArtikelTyp::RoofHook, QStringLiteral("RoofHook")));
    // The other article kinds in this file pass 0 here, so this call cannot be copied between them
    // unchanged.
    InitArtikel(item, 1);
    item.SetMaterial(QString());
    item.SetColor(QString());
    item.SetScrewItemNo(QString());
    item.SetBracketItemNo(QString());
    item.SetLengthMM(0);
    item.SetWidthMM(0);
    item.SetHeightMM(0);
    // Goes into ID 10014, the same one SetWeightPerPieceG writes for bolts: the unit is only in
    // the accessor's name, not in the stored number.
    item.SetWeightPerPieceKG(0);
    item.SetStrainPressureSuctionParallelKN(0);
    item.SetStrainPressureVerticalKN(0);
    item.SetStrainSuctionVerticalKN(0);
    item.SetNoOfScrewsForRafterRoofbeamFastening(0);
    item.SetSizeOfScrews(0);
    item.SetForPfanne(false);
    item.SetForSchiefer(false);
    item.SetForBiberschwanz(false);
    item.SetForWelleternit(false);
    item.SetForTrapez(false);
    item.SetForSandwich(false);
    item.SetForBlechfalz(false);
    return item;
}

bool TRoofHooks::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("croofhook.cdb"));
}

THangerBolt THangerBolts::addItem()
{
    const THangerBolt item(AppendArticle(ArtikelTyp::HangerBolt, QStringLiteral("HangerBolt")));
    InitArtikel(item, 0);
    item.SetWeightPerPieceG(0);
    item.SetLengthMM(0);
    item.SetLengthOfThreadMM(0);
    item.SetStrainPressureSuctionParallelKN(0);
    item.SetStrainPressureVerticalKN(0);
    item.SetStrainSuctionVerticalKN(0);
    item.SetMaterial(QString());
    item.SetColor(QString());
    item.SetBracketItemNo(QString());
    item.SetForPfanne(false);
    item.SetForSchiefer(false);
    item.SetForBiberschwanz(false);
    item.SetForWelleternit(false);
    item.SetForTrapez(false);
    item.SetForSandwich(false);
    item.SetForBlechfalz(false);
    return item;
}

bool THangerBolts::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("changerbolt.cdb"));
}

TWoodScrew TWoodScrews::addItem()
{
    const TWoodScrew item(AppendArticle(ArtikelTyp::WoodScrew, QStringLiteral("WoodScrew")));
    InitArtikel(item, 0);
    item.SetWeightPerPieceG(0);
    item.SetLengthOfScrewMM(0);
    item.SetSizeOfThreadMM(0);
    item.SetMaximumSuctionVerticalToRoofKNperM2(0);
    item.SetTypeOfApplication(0);
    item.SetMaterial(QString());
    item.SetQualityCharacteristics(QString());
    return item;
}

bool TWoodScrews::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("cwoodscrew.cdb"));
}

TBracket TBrackets::addItem()
{
    const TBracket item(AppendArticle(ArtikelTyp::Bracket, QStringLiteral("Bracket")));
    InitArtikel(item, 0);
    item.SetWeightPerPieceG(0);
    item.SetLengthOfScrewMM(0);
    item.SetSizeOfThreadMM(0);
    item.SetTypeOfApplication(0);
    item.SetMaterial(QString());
    // Screw and nut are linked by article number text, not by reference, so the bracket owns
    // neither.
    item.SetScrewItemNo(QString());
    item.SetNutItemNo(QString());
    return item;
}

bool TBrackets::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("cbracket.cdb"));
}

TXStone TXStones::addItem()
{
    const TXStone item(AppendArticle(ArtikelTyp::XStone, QStringLiteral("XStone")));
    InitArtikel(item, 0);
    // These share IDs 10031 to 10033 with the roof fasteners, but TXStone has no roof covering
    // flags to reset.
    item.SetStrainPressureSuctionParallelKN(0);
    item.SetStrainPressureVerticalKN(0);
    item.SetStrainSuctionVerticalKN(0);
    item.SetWeightPerPiece(0);
    return item;
}

bool TXStones::LoadFromFile()
{
    return LoadSharedFile(QStringLiteral("cxstone.cdb"));
}
