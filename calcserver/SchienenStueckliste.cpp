#include "SchienenStueckliste.h"

#include "CallBudget.h"
#include "ModelMath.h"
#include "StuecklistenZeilen.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Materialbestimmung {
namespace {
// What a labelled rail piece is: a whole stock length, the offcut of the rail before, or cut to length.
enum TStueckArt : std::uint8_t
{
    skGanz,
    skVerschnitt,
    skZugeschnitten,
};
using ModelMath::GradZuRad;

// The first single article of a list (only the first is used, so no rail or splice is entered
// once per article); none when the list has none.
TUniversalObject* ErstesEinzelartikel(const TUniversalList* Liste)
{
    if (!Liste)
        return nullptr;
    for (TUniversalObject* artikel : *Liste)
        if (TCustomArtikel(artikel).GetTypeOfArticle() == toaEinzelartikel)
            return artikel;
    return nullptr;
}

// One rail family of a configuration (module rails or cross rails) with the geometry of its pieces.
struct TFamilie
{
    const TPlanungsParameterList& K;
    TSchienen Schienen;
    bool Kreuz = false;
    double Alpha = 0.0;
    int Language = 0;

    bool EntlangHang() const
    {
        if (!Kreuz) {
            const bool kurzeSeite =
                K.GetUseKlemmungKurzeSeite() && K.GetModultyp().GetAnDerKurzenSeiteBelastbar();
            const TModulAusrichtung a = K.GetModulausrichtung();
            return (a == marHorizontal && !kurzeSeite) || (a == marVertikal && kurzeSeite);
        }
        const bool vertikal = K.GetSchienenausrichtung() == sarVertikal;
        return K.GetZweilagig() ? !vertikal : vertikal;
    }
    bool HatLaenge() const
    {
        if (Kreuz)
            return true;
        const TModulAusrichtung a = K.GetModulausrichtung();
        return a == marVertikal || a == marHorizontal;
    }
    double Laenge(const TSchiene& S) const
    {
        if (!HatLaenge())
            return 0.0;
        const TPoint3D P1 = S.GetSchienenKoords().GetP1();
        const TPoint3D P2 = S.GetSchienenKoords().GetP2();
        return EntlangHang() ? std::fabs(P2.y - P1.y) / std::cos(Alpha) : std::fabs(P2.x - P1.x);
    }
    // Labels run along x (8) or down the slope (6) by the module orientation, exchanged for cross rails.
    bool LabelEntlangX() const
    {
        const TModulAusrichtung a = K.GetModulausrichtung();
        return Kreuz ? a == marHorizontal : a == marVertikal;
    }
    bool LabelMoeglich() const
    {
        const TModulAusrichtung a = K.GetModulausrichtung();
        return a == marVertikal || a == marHorizontal;
    }
    TPoint3D Weiter(const TPoint3D& P, double d, bool EntlangX) const
    {
        if (EntlangX)
            return {P.x + d, P.y, P.z};
        return {P.x, P.y - d * std::cos(Alpha), P.z - d * std::sin(Alpha)};
    }
    // A label for a piece of article A of length d at the middle of it, with a note on what the
    // piece is (an offcut, a piece cut to length); the cursor moves past the piece. The label keeps
    // its text in the calculation's language and in German and English.
    void Label(const TCustomArtikel& A, TStueckArt Art, const QString& Blank, TPoint3D& Cursor, double d,
               int Positionen = 1) const
    {
        if (!LabelMoeglich())
            return;
        const auto text = [&](TLanguageselect In, const char* Verschnitt, const char* Zugeschnitten) {
            const QString name = A.Description(In);
            switch (Art) {
            case skVerschnitt: return name + Blank + QString::fromUtf8(Verschnitt);
            case skZugeschnitten: return name + Blank + QString::fromUtf8(Zugeschnitten);
            default: return name;
            }
        };
        const QString Text = text(Sprache(Language), "(Verschnitt)", "(zugeschnitten)");
        const bool x = LabelEntlangX();
        Cursor = Weiter(Cursor, d / 2, x);
        const TBeschriftungsListe liste = K.GetBeschriftungen();
        TBeschriftungstyp typ = liste.search(Text);
        if (!typ) {
            typ = liste.addItem();
            typ.SetBeschriftung(Text);
            typ.SetBeschriftungDEU(text(lsdeu, "(Verschnitt)", "(zugeschnitten)"));
            typ.SetBeschriftungENG(text(lseng, "(offcut)", "(cut to length)"));
        }
        for (int i = 0; i < Positionen; ++i) {
            const TBeschriftungsKoord k = typ.GetKoords().addKoord();
            k.SetP1(Cursor);
            k.SetFlag71(x ? 8 : 6);
        }
        Cursor = Weiter(Cursor, d / 2, x);
    }
    void Verbinder(const TPoint3D& P, TVerbinderausrichtung Ausrichtung) const
    {
        const TSchienenverbinderstueck v = K.GetSchienenverbinder().Add();
        v.SetP1(P);
        v.SetAusrichtung(Ausrichtung);
    }
    TVerbinderausrichtung Ausrichtung() const { return EntlangHang() ? varVertikal : varHorizontal; }
    void Zeile(const TCustomArtikel& A, std::int32_t Anzahl, std::int32_t Prio) const
    {
        ArtikelZeile(K, A, Anzahl, Prio, QString(), Language);
    }
};

QString Eintrag(const QString& Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

// Splice rows of a family: the splice, and with brackets their bracket and its nut, twice each.
void SpliceZeilen(const TFamilie& F, const TRailSplices* Splices, std::int32_t Anzahl,
                  const TBrackets* Brackets, const TNuts* Nuts)
{
    const TRailSplice splice(ErstesEinzelartikel(Splices));
    if (Anzahl <= 0 || !splice)
        return;
    F.Zeile(splice, Anzahl, prVerbinder);
    if (!Brackets)
        return;
    const TBracket bracket(ArtikelMitNummer(*Brackets, splice.GetBracketItemNo()));
    if (!bracket)
        return;
    F.Zeile(bracket, 2 * Anzahl, prZubehoer);
    if (TUniversalObject* mutter = ArtikelMitNummer(*Nuts, bracket.GetNutItemNo()))
        F.Zeile(TNut(mutter), 2 * Anzahl, prZubehoer);
}

void EineLaenge(const TFamilie& F, const TRails* Liste, const TRailSplices* Splices,
                const TBrackets& Brackets, const TNuts& Nuts)
{
    const TRail artikel(ErstesEinzelartikel(Liste));
    if (!artikel || !F.Schienen)
        return;
    const QString blank = F.Kreuz ? QString() : QStringLiteral(" ");
    const double stock = artikel.GetLengthMM();
    const std::int64_t stockGanz = static_cast<std::int64_t>(std::trunc(stock));
    double verschnitt = 0.0;
    std::int32_t splices = 0;
    for (int r = 0; r < F.Schienen.Count(); ++r) {
        CallBudget::Check();
        const TSchiene schiene = F.Schienen.getSchiene(r);
        QString text = schiene.GetZerlegung();
        TPoint3D cursor = schiene.GetSchienenKoords().GetP1();
        TPoint3D fuge = cursor;
        const bool x = !F.EntlangHang();
        double bedarf = F.Laenge(schiene);
        if (verschnitt < MindestVerschnitt * (1.0 - 1e-12))
            verschnitt = 0.0;
        if (verschnitt > 0.0) {
            text += Eintrag(QStringLiteral("1x ") + Meter(stock, 4) + QStringLiteral("m (Vorgängerrest mit ")
                            + Meter(verschnitt, 3) + QStringLiteral("m)"))
                    + QLatin1Char(',');
            const double genutzt = std::min(verschnitt, bedarf);
            F.Label(artikel, skVerschnitt, blank, cursor, genutzt);
            fuge = F.Weiter(fuge, genutzt, x);
            if (bedarf > verschnitt) {
                ++splices;
                F.Verbinder(fuge, F.Ausrichtung());
            }
            const double vorher = bedarf;
            bedarf -= verschnitt;
            verschnitt -= vorher;
        }
        const std::int64_t n = stockGanz > 0 ? static_cast<std::int64_t>(std::trunc(bedarf)) / stockGanz : 0;
        if (n > 0) {
            F.Zeile(artikel, static_cast<std::int32_t>(n), prSchiene);
            bedarf -= n * stock;
            text += Eintrag(QString::number(n) + QStringLiteral("x ") + Meter(stock, 4) + QStringLiteral("m"))
                    + QLatin1Char(',');
            for (std::int64_t i = 0; i < n; ++i) {
                F.Label(artikel, skGanz, blank, cursor, stock);
                fuge = F.Weiter(fuge, stock, x);
                ++splices;
                F.Verbinder(fuge, F.Ausrichtung());
            }
        }
        if (bedarf > 0.0 && stockGanz > 0) {
            F.Zeile(artikel, 1, prSchiene);
            text += Eintrag(QStringLiteral("1x ") + Meter(stock, 4) + QStringLiteral("m (Zuschnitt auf ")
                            + Meter(bedarf, 3) + QStringLiteral("m)"))
                    + QLatin1Char(',');
            F.Label(artikel, skZugeschnitten, blank, cursor, bedarf);
            verschnitt = stock - bedarf;
        }
        schiene.SetZerlegung(text);
    }
    SpliceZeilen(F, Splices, splices, &Brackets, &Nuts);
}

// Stock pieces of one article for a rail; Zuschnitt > 0 is the length the last of them is cut to.
struct TStueckGruppe
{
    TRail Artikel;
    std::int64_t Anzahl = 0;
    double Zuschnitt = 0.0;
};

// The stock pieces of least total length that cover Bedarf (mm), the last one cut; of equal totals
// the one with fewer pieces (fewer splices). Pieces are listed in the list's order (longest first).
std::vector<TStueckGruppe> KuerzesteDeckung(const std::vector<TRail>& Artikel, double Bedarf)
{
    std::vector<std::int64_t> laengen;
    for (const TRail& a : Artikel)
        laengen.push_back(static_cast<std::int64_t>(std::trunc(a.GetLengthMM())));
    if (laengen.empty() || !(Bedarf > 0.0))
        return {};
    const std::size_t laengste =
        static_cast<std::size_t>(std::max_element(laengen.begin(), laengen.end()) - laengen.begin());
    const std::int64_t L = laengen[laengste];
    std::vector<std::int64_t> anzahl(laengen.size(), 0);
    // Beyond 100 m the longest pieces come first, so the search below stays small.
    std::int64_t N = static_cast<std::int64_t>(std::ceil(Bedarf));
    if (N > 100000) {
        anzahl[laengste] = (N - 100000) / L + 1;
        N -= anzahl[laengste] * L;
    }
    // Fewest pieces for every exact total up to N + L; the first reachable total from N on wins.
    constexpr int Keine = std::numeric_limits<int>::max();
    const std::size_t grenze = static_cast<std::size_t>(std::max<std::int64_t>(N, 0) + L);
    std::vector<int> stuecke(grenze + 1, Keine);
    std::vector<int> letztes(grenze + 1, -1);
    stuecke[0] = 0;
    for (std::size_t t = 1; t <= grenze; ++t)
        for (std::size_t i = 0; i < laengen.size(); ++i) {
            const std::size_t l = static_cast<std::size_t>(laengen[i]);
            if (l <= t && stuecke[t - l] != Keine && stuecke[t - l] + 1 < stuecke[t]) {
                stuecke[t] = stuecke[t - l] + 1;
                letztes[t] = static_cast<int>(i);
            }
        }
    std::size_t t = static_cast<std::size_t>(std::max<std::int64_t>(N, 0));
    while (t < grenze && stuecke[t] == Keine)
        ++t;
    for (std::size_t r = t; r > 0 && letztes[r] >= 0; r -= static_cast<std::size_t>(laengen[letztes[r]]))
        ++anzahl[static_cast<std::size_t>(letztes[r])];
    std::vector<TStueckGruppe> gruppen;
    for (std::size_t i = 0; i < Artikel.size(); ++i)
        if (anzahl[i] > 0)
            gruppen.push_back({Artikel[i], anzahl[i]});
    if (gruppen.empty())
        return {};
    // The last piece is cut to what the others leave of the rail.
    double gesamt = 0.0;
    for (const TStueckGruppe& g : gruppen)
        gesamt += g.Anzahl * g.Artikel.GetLengthMM();
    TStueckGruppe& letzte = gruppen.back();
    const double zuschnitt = letzte.Artikel.GetLengthMM() - (gesamt - Bedarf);
    if (zuschnitt < letzte.Artikel.GetLengthMM()) {
        if (--letzte.Anzahl == 0)
            gruppen.pop_back();
        gruppen.push_back({letzte.Artikel, 1, zuschnitt});
    }
    return gruppen;
}

// The single rail articles of a list that have a length, in the list's order (longest first).
std::vector<TRail> Einzelschienen(const TRails* Liste)
{
    std::vector<TRail> einzel;
    for (int i = 0; Liste && i < Liste->Count(); ++i) {
        const TRail artikel = Liste->getItem(i);
        if (artikel.GetTypeOfArticle() == toaEinzelartikel && std::trunc(artikel.GetLengthMM()) > 0)
            einzel.push_back(artikel);
    }
    return einzel;
}

// Each rail is bought as the stock pieces of least total length that cover it, the last one cut,
// module rails and cross rails alike (a 3,28 m cross rail takes a 4,20 m bar, not a 6,00 m one).
void MehrereLaengen(const TFamilie& F, const TRails* Liste, const TRailSplices* Splices,
                    const TBrackets& Brackets, const TNuts& Nuts)
{
    if (!Liste || !F.Schienen)
        return;
    const std::vector<TRail> einzel = Einzelschienen(Liste);
    std::int32_t splices = 0;
    const int schritt = F.Kreuz ? 1 : 2;
    for (int r = 0; r < F.Schienen.Count(); r += schritt) {
        CallBudget::Check();
        const TSchiene schiene = F.Schienen.getSchiene(r);
        // Module rails come in pairs; the last of an odd number counts alone.
        std::vector<TSchiene> paar{schiene};
        if (!F.Kreuz && r + 1 < F.Schienen.Count())
            paar.push_back(F.Schienen.getSchiene(r + 1));
        const std::int32_t faktor = static_cast<std::int32_t>(paar.size());
        schiene.SetZerlegung(QString());
        const TPoint3D P1 = schiene.GetSchienenKoords().GetP1();
        TPoint3D cursor = P1;
        const bool x = !F.EntlangHang();
        double s = 0.0;
        bool erstes = true;
        for (const TStueckGruppe& g : KuerzesteDeckung(einzel, F.Laenge(schiene))) {
            F.Zeile(g.Artikel, faktor * static_cast<std::int32_t>(g.Anzahl), prSchiene);
            const double laenge = g.Zuschnitt > 0.0 ? g.Zuschnitt : g.Artikel.GetLengthMM();
            for (std::int64_t i = 0; i < g.Anzahl; ++i) {
                if (!erstes) {
                    splices += faktor;
                    for (const TSchiene& teil : paar) {
                        const TPoint3D eigen = teil.GetSchienenKoords().GetP1();
                        const TPoint3D fuge = F.Weiter(P1, s, x);
                        F.Verbinder(x ? TPoint3D{fuge.x, eigen.y, eigen.z}
                                      : TPoint3D{eigen.x, fuge.y, fuge.z},
                                    x ? varHorizontal : varVertikal);
                    }
                }
                erstes = false;
                F.Label(g.Artikel, skGanz, QString(), cursor, laenge, faktor);
                s += laenge;
            }
        }
    }
    SpliceZeilen(F, Splices, splices, F.Kreuz ? nullptr : &Brackets, &Nuts);
}

void Teleskop(const TFamilie& F, const TRails* Liste, const TRailSplices& Splices,
              const TTelescopeRails& Teleskope)
{
    if (!F.Schienen)
        return;
    const std::vector<TRail> einzel = Einzelschienen(Liste);
    for (int r = 0; r < F.Schienen.Count(); ++r) {
        CallBudget::Check();
        const TSchiene schiene = F.Schienen.getSchiene(r);
        QString text;
        const TPoint3D P1 = schiene.GetSchienenKoords().GetP1();
        TPoint3D cursor = P1;
        TPoint3D fuge = P1;
        const bool x = !F.EntlangHang();
        bool erstes = true;
        std::int32_t splices = -1;
        const double laenge = F.Laenge(schiene);
        // Whole stock pieces, longest first, then a telescopic rail for what is left.
        std::vector<TStueckGruppe> gruppen;
        double bedarf = laenge;
        for (const TRail& artikel : einzel) {
            const std::int64_t n = static_cast<std::int64_t>(std::trunc(bedarf))
                                   / static_cast<std::int64_t>(std::trunc(artikel.GetLengthMM()));
            if (n <= 0)
                continue;
            bedarf -= n * artikel.GetLengthMM();
            gruppen.push_back({artikel, n});
        }
        TTelescopeRail teleskop;
        for (int i = 0; bedarf > 0.0 && i < Teleskope.Count() && !teleskop; ++i) {
            const TTelescopeRail t = Teleskope.getItem(i);
            if (t.GetTypeOfArticle() == toaEinzelartikel && t.GetMinLengthMM() < bedarf
                && bedarf < t.GetMaxLengthMM())
                teleskop = t;
        }
        // No telescopic rail covers the rest: the whole rail is bought as the stock pieces of least
        // total length, one of them cut, rather than leaving the rest bare or adding a stub piece.
        if (bedarf > 0.0 && !teleskop && !einzel.empty()) {
            gruppen = KuerzesteDeckung(einzel, laenge);
            bedarf = 0.0;
        }
        for (const TStueckGruppe& g : gruppen) {
            F.Zeile(g.Artikel, static_cast<std::int32_t>(g.Anzahl), prSchiene);
            QString eintrag = QString::number(g.Anzahl) + QStringLiteral("x ")
                              + Meter(g.Artikel.GetLengthMM(), 4) + QStringLiteral("m");
            if (g.Zuschnitt > 0.0)
                eintrag += QStringLiteral(" (Zuschnitt auf ") + Meter(g.Zuschnitt, 3) + QStringLiteral("m)");
            text += Eintrag(eintrag) + QLatin1Char(',');
            const double stueck = g.Zuschnitt > 0.0 ? g.Zuschnitt : g.Artikel.GetLengthMM();
            for (std::int64_t i = 0; i < g.Anzahl; ++i) {
                F.Label(g.Artikel, skGanz, QString(), cursor, stueck);
                if (!erstes && !F.Kreuz)
                    F.Verbinder(fuge, x ? varHorizontal : varVertikal);
                fuge = F.Weiter(fuge, stueck, x);
                erstes = false;
            }
            splices += static_cast<std::int32_t>(g.Anzahl);
        }
        SpliceZeilen(F, &Splices, std::max(splices, 0), nullptr, nullptr);
        if (teleskop) {
            F.Zeile(teleskop, 1, prSchiene);
            text += Eintrag(teleskop.Description(Sprache(F.Language)) + QLatin1Char(' ') + Meter(bedarf, 3)
                            + QStringLiteral("m"));
            F.Label(teleskop, skGanz, QString(), cursor, bedarf);
        }
        if (!F.Kreuz)
            schiene.SetZerlegung(text);
    }
}
} // namespace

QString Meter(double MM, int Stellen)
{
    const double m = MM / 1000.0;
    double gerundet = m;
    if (m != 0.0 && std::isfinite(m)) {
        const double stellen = Stellen - 1 - std::floor(std::log10(std::fabs(m)));
        const double faktor = std::pow(10.0, stellen);
        gerundet = std::round(m * faktor) / faktor;
    }
    // German notation, as the catalogue's texts, whatever locale the server runs in: the planner's
    // own calculation and the gateway's give the same texts.
    QLocale zahlen(QLocale::German, QLocale::Germany);
    zahlen.setNumberOptions(QLocale::OmitGroupSeparator);
    return zahlen.toString(gerundet, 'f', 2);
}

void AddRailsOneLength(const TPlanungsParameterList& Konfiguration, const TRails& Rails,
                       const TRails* KreuzRails, const TRailSplices& Splices,
                       const TRailSplices* KreuzSplices, const TBrackets& Brackets, const TNuts& Nuts,
                       double Dachneigung, int Language)
{
    const double alpha = Dachneigung * GradZuRad;
    EineLaenge({Konfiguration, Konfiguration.GetSchienen(), false, alpha, Language}, &Rails, &Splices,
               Brackets, Nuts);
    if (KreuzRails)
        EineLaenge({Konfiguration, Konfiguration.GetKreuzSchienen(), true, alpha, Language}, KreuzRails,
                   KreuzSplices, Brackets, Nuts);
    MergeStueckListe(Konfiguration);
}

void AddRailsMixedLengths(const TPlanungsParameterList& Konfiguration, const TRails& Rails,
                          const TRails* KreuzRails, const TRailSplices& Splices,
                          const TRailSplices* KreuzSplices, const TBrackets& Brackets, const TNuts& Nuts,
                          double Dachneigung, int Language)
{
    const double alpha = Dachneigung * GradZuRad;
    MehrereLaengen({Konfiguration, Konfiguration.GetSchienen(), false, alpha, Language}, &Rails, &Splices,
                   Brackets, Nuts);
    if (KreuzRails)
        MehrereLaengen({Konfiguration, Konfiguration.GetKreuzSchienen(), true, alpha, Language}, KreuzRails,
                       KreuzSplices, Brackets, Nuts);
    MergeStueckListe(Konfiguration);
}

void AddTelescopeRails(const TPlanungsParameterList& Konfiguration, const TRails& Rails,
                       const TRails* KreuzRails, const TRailSplices& Splices,
                       const TTelescopeRails& Telescopes, double Dachneigung, int Language)
{
    const double alpha = Dachneigung * GradZuRad;
    Teleskop({Konfiguration, Konfiguration.GetSchienen(), false, alpha, Language}, &Rails, Splices,
             Telescopes);
    if (KreuzRails)
        Teleskop({Konfiguration, Konfiguration.GetKreuzSchienen(), true, alpha, Language}, KreuzRails,
                 Splices, Telescopes);
    MergeStueckListe(Konfiguration);
    SpliceSaetze(Konfiguration, Splices, Language);
}

void SpliceSaetze(const TPlanungsParameterList& Konfiguration, const TRailSplices& Splices, int Language)
{
    const TRailSplice einzel(ErstesEinzelartikel(&Splices));
    if (!einzel)
        return;
    const TStueckListe liste = Konfiguration.GetStueckListe();
    for (int z = 0; z < liste.Count();) {
        const TStueckListenItem zeile = liste.getItem(z);
        if (zeile.GetItemNo() != einzel.GetItemNo()) {
            ++z;
            continue;
        }
        std::int32_t m = zeile.GetAnzahl();
        for (int i = Splices.Count() - 1; i >= 0; --i) {
            const TRailSplice satz = Splices.getItem(i);
            const std::int32_t stueck = satz.GetNumberOfPiecesInPackage();
            if (satz.GetTypeOfArticle() != toaSet || satz.GetBaseArticle() != einzel.GetItemNo()
                || stueck <= 0)
                continue;
            const std::int32_t k = m / stueck;
            if (k > 0) {
                ArtikelZeile(Konfiguration, satz, k, prVerbinder, QString(), Language);
                m -= k * stueck;
            }
        }
        if (m < 1) {
            liste->ChildList()->Delete(z);
            continue;
        }
        zeile.SetAnzahl(m);
        ++z;
    }
}

} // namespace Materialbestimmung
