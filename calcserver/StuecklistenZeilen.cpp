/*
 * Writes, merges and prices the rows of a configuration's bill of materials. ArtikelZeile and
 * Platzhalter insert rows, MergeStueckListe folds rows of one article together, and
 * CompleteStueckListe derives order quantities and prices. They share the row list held by the
 * configuration itself. Completion belongs last, because a row inserted or merged afterwards would
 * leave its figures and the total out of date.
 */
#include "StuecklistenZeilen.h"

#include "CallBudget.h"
#include "RecordTypes.h"

#include <cmath>

namespace Materialbestimmung {
namespace {
// Every article kind keeps its piece weight under the ID of the roof hook's (10014), in grams, but
// the roof hooks (and their sets) keep kilograms there: the bill's rows carry grams.
class TGewichtsArtikel : public TCustomArtikel
{
public:
    using TCustomArtikel::TCustomArtikel;
    // The record's own type ID decides, so a hook passed as a plain TCustomArtikel is still
    // recognised: 0.35 on a hook gives 350 grams, while 350 on another article stays 350.
    double Gramm() const
    {
        const double gewicht = Double(TRoofHook::idWeightPerPieceKG);
        return Object()->GetTypID() == ArtikelTyp::RoofHook ? gewicht * 1000.0 : gewicht;
    }
};
} // namespace

TLanguageselect Sprache(int Language)
{
    switch (Language) {
    case 1: return lseng;
    case 2: return lsfra;
    case 3: return lsesp;
    case 4: return lsita;
    default: return lsdeu;
    }
}

TStueckListenItem ArtikelZeile(const TPlanungsParameterList& Konfiguration, const TCustomArtikel& Artikel,
                               std::int32_t Anzahl, std::int32_t Prioritaet, const QString& Verwendung,
                               int Language)
{
    const TStueckListenItem zeile = Konfiguration.GetStueckListe().Insert(
        Artikel.GetItemNo(), Artikel.Description(Sprache(Language)), Anzahl,
        Artikel.GetNumberOfPiecesInPackage(), Artikel.GetPreis(), TGewichtsArtikel(Artikel.Object()).Gramm(),
        Prioritaet, Verwendung);
    // German and English texts are stored whatever Language is, beside the description in the
    // requested language.
    zeile.SetDescDEU(Artikel.Description(lsdeu));
    zeile.SetDescENG(Artikel.Description(lseng));
    return zeile;
}

// The empty number keeps the row out of every merge, the price 0 adds nothing to the total, and a
// VPE of 0 makes the order quantity equal to Anzahl.
TStueckListenItem Platzhalter(const TPlanungsParameterList& Konfiguration, const QString& Desc,
                              std::int32_t Anzahl, std::int32_t Prioritaet, std::int32_t VPE)
{
    return Konfiguration.GetStueckListe().Insert(QString(), Desc, Anzahl, VPE, 0.0, 0.0, Prioritaet,
                                                 QString());
}

TUniversalObject* ArtikelMitNummer(const TUniversalList& Liste, const QString& Nummer)
{
    // Without this, an empty number would match the first article that has none.
    if (Nummer.isEmpty())
        return nullptr;
    for (TUniversalObject* artikel : Liste)
        if (TCustomArtikel(artikel).GetItemNo() == Nummer)
            return artikel;
    return nullptr;
}

// Compares each row with all later ones and deletes only behind the current row, so index a stays
// valid. Rows X 4, Y 2, X 6 become X 10, Y 2.
void MergeStueckListe(const TPlanungsParameterList& Konfiguration)
{
    const TStueckListe liste = Konfiguration.GetStueckListe();
    for (int a = 0; a < liste.Count(); ++a) {
        CallBudget::Check();
        const TStueckListenItem A = liste.getItem(a);
        if (A.GetItemNo().isEmpty())
            continue;
        for (int b = a + 1; b < liste.Count();) {
            CallBudget::Check();
            const TStueckListenItem B = liste.getItem(b);
            // b moves on only when the numbers differ; after a deletion the next row has slid into
            // position b and must be compared too.
            if (B.GetItemNo() != A.GetItemNo()) {
                ++b;
                continue;
            }
            // Price, package size, weight and priority stay those of the first row.
            A.SetAnzahl(A.GetAnzahl() + B.GetAnzahl());
            if (A.GetVerwendung() != B.GetVerwendung())
                A.SetVerwendung(QString());
            liste->ChildList()->Delete(b);
        }
    }
}

void AddSlippingProtections(const TPlanungsParameterList& Konfiguration, const TSlippingProtections& Liste,
                            const TNuts& Nuts, double /*Dachneigung*/, int Language)
{
    if (Konfiguration.GetModulausrichtung() != marVertikal)
        return;
    const std::int32_t n = Konfiguration.GetRutschsicherungen().Count();
    // Leaves before the merge as well, so the bill is then unchanged.
    if (Liste.Count() == 0 || n <= 0)
        return;
    const QString verwendung = QStringLiteral("zur Verwendung als Abrutschsicherung");
    // Only the first entry of the catalogue list is used.
    const TSlippingProtection schutz = Liste.getItem(0);
    ArtikelZeile(Konfiguration, schutz, n, prRutschsicherung, verwendung, Language);
    // If the nut is not in the catalogue, the protection stands on the bill without a nut row.
    if (TUniversalObject* mutter = ArtikelMitNummer(Nuts, schutz.GetNutItemNo()))
        ArtikelZeile(Konfiguration, TNut(mutter), n, prRutschsicherung, verwendung, Language);
    // The nut of a slip protection is often the one of the clamps: one article, one row to order.
    MergeStueckListe(Konfiguration);
}

void CompleteStueckListe(const TPlanungsParameterList& Konfiguration)
{
    const TStueckListe liste = Konfiguration.GetStueckListe();
    double summe = 0.0;
    for (int i = 0; i < liste.Count(); ++i) {
        const TStueckListenItem zeile = liste.getItem(i);
        const std::int32_t anzahl = zeile.GetAnzahl();
        // Rounds up to whole packages: 25 pieces at 10 per package give ceil(2.5) = 3, so 30.
        // Without the cast to double, integer division would yield 2 and order too few.
        const std::int32_t vpe = zeile.GetVPE();
        // Without a package size the quantity itself is ordered.
        zeile.SetBestellMenge(
            vpe > 0 ? static_cast<std::int32_t>(std::ceil(static_cast<double>(anzahl) / vpe)) * vpe : anzahl);
        // The price counts the pieces needed, not the order quantity: 25 pieces at 1.20 cost 30.00
        // even when 30 are ordered.
        zeile.SetPreis(anzahl * zeile.GetEinzelPreis());
        summe += zeile.GetPreis();
    }
    // Replaces the earlier total rather than adding to it, so a repeated call gives the same
    // result; an empty bill gives 0.
    Konfiguration.SetPreis(summe);
}

} // namespace Materialbestimmung
