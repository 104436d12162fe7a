// Joining of rail pieces into continuous rails, across expansion joints for the statics, and the
// cutting of a joined rail back into its pieces.

#include "CallBudget.h"
#include "HausParameterList.h"
#include "LayoutAusbau.h"
#include "LayoutHilfen.h"
#include "Materialbestimmung.h"
#include "PlanungsParameter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <vector>

using namespace LayoutHilfen;

namespace {
enum TJoiner : std::uint8_t
{
    joModulschienen,
    joKreuzHorizontal,
    joKreuzVertikal,
};

std::int32_t SortWert(double Value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(Round(Value), INT32_MIN, INT32_MAX));
}

// Width of the gap that an expansion joint or maintenance corridor leaves in a rail.
double Fugenbreite(const TPlanungsParameterList& Planung)
{
    return Planung.GetUseWartungsgang() ? Planung.GetWartungsgangBreite() : Planung.GetDehnungsfugeBreite();
}

void KopiereLuecken(const TSchiene& Ziel, const TSchiene& Quelle)
{
    const TLueckenKoords quelle = Quelle.GetDehnungslueckenKoords();
    const TLueckenKoords ziel = Ziel.GetDehnungslueckenKoords();
    for (int i = 0; i < quelle.Count(); ++i) {
        const TKoord luecke = quelle.getLueckenKoord(i);
        ziel.Insert(luecke.GetP1(), luecke->GetSortOrder());
    }
}

// The end points of one rail, read once per scan: the rules compare these copies and write every
// change through to the rail, so a pair test costs a few comparisons instead of record look-ups.
struct TEnden
{
    TPoint3D P1;
    TPoint3D P2;

    bool IsHorizontal() const { return ModelMath::SameValue(P1.y, P2.y); }
    bool IsVertikal() const { return ModelMath::SameValue(P1.x, P2.x); }
};

TEnden LiesEnden(TUniversalObject* Schiene)
{
    const TKoord koords = TSchiene(Schiene).GetSchienenKoords();
    return {koords.GetP1(), koords.GetP2()};
}

// Which ends of a rail without a record the joining changed.
enum TGeschrieben : std::uint8_t
{
    geP1 = 1,
    geP2 = 2,
};

class TVerbinder
{
public:
    TVerbinder(const TPlanungsParameterList& Planung, const THausParameterList& Haus, const TSchienen& Liste,
               TJoiner Art)
        : FPlanung(Planung)
        , FHaus(Haus)
        , FListe(Liste)
        , FArt(Art)
    {}

    void Run(bool SchienenVerbindenFuerStatik)
    {
        if (!FListe)
            return;
        LiesListe();
        Scan([this](std::size_t A, std::size_t B) { return Beruehrend(A, B); }, false);
        RunFugen(SchienenVerbindenFuerStatik);
    }

    // The joint scan of Run alone.
    void RunFugen(bool SchienenVerbindenFuerStatik)
    {
        const bool fugen = FPlanung.GetUseDehnungsfuge() || FPlanung.GetUseWartungsgang();
        if (SchienenVerbindenFuerStatik && (FArt == joKreuzHorizontal || fugen)) {
            FWinkel = FPlanung.GetDachWinkel(FHaus);
            FFugenbreite = Fugenbreite(FPlanung);
            FCosWinkel = CosGrad(FWinkel);
            FSinWinkel = SinGrad(FWinkel);
            LiesListe();
            Scan([this](std::size_t A, std::size_t B) { return UeberFuge(A, B); }, true);
        }
    }

    // The touching scan of Run over rails that have no records yet (their lists of gaps, clamps
    // and end clamps would be empty, so only their ends change). Answers which survive; Enden
    // comes back with the ends the joining left, and Geschrieben tells which of them it changed.
    std::vector<bool> VerbindeOhneObjekte(std::vector<TEnden>& Enden, std::vector<std::uint8_t>& Geschrieben)
    {
        FObjekte.assign(Enden.size(), nullptr);
        FEnden = std::move(Enden);
        FGeschrieben.assign(FEnden.size(), 0);
        Scan([this](std::size_t A, std::size_t B) { return Beruehrend(A, B); }, false);
        Enden = std::move(FEnden);
        Geschrieben = std::move(FGeschrieben);
        std::vector<bool> bleibt(FAbsorbiert.size());
        for (std::size_t i = 0; i < bleibt.size(); ++i)
            bleibt[i] = !FAbsorbiert[i];
        return bleibt;
    }

private:
    // Each rail A in turn absorbs every later or earlier rail B that a rule joins to it; A keeps
    // its new ends for the rest of its scan, and the scan goes on with the rail that followed B.
    // Rails are addressed by their place in the list at the start of the scan (LiesListe; a rail
    // without a record has no object to update or remove); FLebend holds the places of those not
    // absorbed yet, in list order. The absorbed rails leave the list together when the scan ends,
    // or is left by an exception: nothing in between reads the list, and one pass spares shifting
    // the list once per absorbed rail.
    // MitLuecken: every pair test of the joint rule prepares A's gap list, so A's turn does so
    // once as soon as it has a partner to test.
    template <class Regel> void Scan(const Regel& Verbinde, bool MitLuecken)
    {
        TUniversalList* rails = FListe ? FListe->ChildList() : nullptr;
        FAbsorbiert.assign(FObjekte.size(), false);
        TEntfernung entfernung(rails);
        // Vertical rails touch only rails whose upper end lies near theirs along x: the touching
        // scan of vertical cross rails looks among those alone, still in list order.
        const bool nachX = !MitLuecken && FArt == joKreuzVertikal;
        FLebend.clear();
        if (!nachX) {
            FLebend.resize(FObjekte.size());
            std::iota(FLebend.begin(), FLebend.end(), std::size_t{0});
        }
        TFaecher faecher;
        if (nachX)
            faecher.Fuelle(FEnden);
        for (std::size_t a = 0; a < FObjekte.size(); ++a) {
            CallBudget::Check();
            if (FAbsorbiert[a])
                continue;
            if (MitLuecken && FLebend.size() > 1)
                TSchiene(FObjekte[a]).GetDehnungslueckenKoords();
            const TSchiene A(FObjekte[a]);
            bool verbunden = false;
            const auto absorbiere = [&](std::size_t b) {
                if (b == a || !Verbinde(a, b))
                    return;
                if (FObjekte[b]) {
                    const TSchiene B(FObjekte[b]);
                    KopiereLuecken(A, B);
                    FPlanung.UebertrageClampKoords(A, B);
                    entfernung.Merke(FObjekte[b]);
                }
                FAbsorbiert[b] = true;
                verbunden = true;
            };
            if (nachX) {
                const double x = FEnden[a].P1.x;
                // A's ends change as it absorbs: each step looks near its end of that moment.
                for (std::size_t b = faecher.Naechster(x, 0, FAbsorbiert); b != TFaecher::Keiner;
                     b = faecher.Naechster(FEnden[a].P1.x, b + 1, FAbsorbiert))
                    absorbiere(b);
                faecher.Nachher(a, x, FEnden, FAbsorbiert);
                continue;
            }
            for (const std::size_t b : FLebend)
                absorbiere(b);
            if (verbunden)
                std::erase_if(FLebend, [this](std::size_t k) { return FAbsorbiert[k]; });
        }
        entfernung.Entferne();
    }

    // The places of the rails filed by the whole millimetre of their upper end's x, each
    // compartment in list order. Rails with an end that is not finite touch nothing.
    class TFaecher
    {
    public:
        static constexpr std::size_t Keiner = static_cast<std::size_t>(-1);

        void Fuelle(const std::vector<TEnden>& Enden)
        {
            for (std::size_t i = 0; i < Enden.size(); ++i)
                if (std::isfinite(Enden[i].P1.x))
                    FFaecher[Fach(Enden[i].P1.x)].push_back(i);
        }

        // The first place from Ab on, not absorbed, whose x may lie within the touching tolerance
        // of x (a margin wider than the tolerance spares reasoning about rounding).
        std::size_t Naechster(double x, std::size_t Ab, const std::vector<bool>& Absorbiert)
        {
            if (!std::isfinite(x))
                return Keiner;
            // A turn looks near one x until its rail's end moves: its compartments are found once.
            if (x != FLetztesX) {
                FLetztesX = x;
                const TFach unten = Fach(x - 2 * Toleranz);
                const TFach oben = Fach(x + 2 * Toleranz);
                FUnten = Suche(unten);
                FOben = oben != unten ? Suche(oben) : nullptr;
            }
            std::size_t beste = Erster(FUnten, Ab, Absorbiert, Keiner);
            if (FOben)
                beste = Erster(FOben, Ab, Absorbiert, beste);
            return beste;
        }

        // After A's turn: the rails absorbed so far leave A's compartments, and A moves to the
        // compartment of its new end.
        void Nachher(std::size_t A, double Vorher, const std::vector<TEnden>& Enden,
                     const std::vector<bool>& Absorbiert)
        {
            FLetztesX = std::numeric_limits<double>::quiet_NaN();
            const double jetzt = Enden[A].P1.x;
            for (const double x : {Vorher, jetzt}) {
                if (!std::isfinite(x))
                    continue;
                for (const TFach fach : {Fach(x - 2 * Toleranz), Fach(x + 2 * Toleranz)}) {
                    const auto it = FFaecher.find(fach);
                    if (it != FFaecher.end())
                        std::erase_if(it->second, [&](std::size_t k) { return Absorbiert[k]; });
                }
            }
            if (std::isfinite(Vorher) && std::isfinite(jetzt) && Fach(Vorher) == Fach(jetzt))
                return;
            if (std::isfinite(Vorher))
                std::erase(FFaecher[Fach(Vorher)], A);
            if (std::isfinite(jetzt)) {
                std::vector<std::size_t>& plaetze = FFaecher[Fach(jetzt)];
                plaetze.insert(std::lower_bound(plaetze.begin(), plaetze.end(), A), A);
            }
        }

    private:
        static constexpr double Toleranz = 0.1;
        // A compartment is the whole millimetre as an integer: a double key would cost a byte-wise
        // hash on every look-up. Ends far beyond any roof share the outermost compartments.
        using TFach = std::int64_t;
        static TFach Fach(double x)
        {
            constexpr double Grenze = 1e15;
            // The floor by truncation, exact for every value within the bound.
            const double v = std::clamp(x, -Grenze, Grenze);
            const auto t = static_cast<TFach>(v);
            return static_cast<double>(t) > v ? t - 1 : t;
        }

        const std::vector<std::size_t>* Suche(TFach Fach_) const
        {
            const auto it = FFaecher.find(Fach_);
            return it == FFaecher.end() ? nullptr : &it->second;
        }

        // The first place from Ab on in one compartment that is not absorbed, if before Bisher.
        static std::size_t Erster(const std::vector<std::size_t>* Plaetze, std::size_t Ab,
                                  const std::vector<bool>& Absorbiert, std::size_t Bisher)
        {
            if (!Plaetze)
                return Bisher;
            for (auto p = std::lower_bound(Plaetze->begin(), Plaetze->end(), Ab);
                 p != Plaetze->end() && *p < Bisher; ++p)
                if (!Absorbiert[*p])
                    return *p;
            return Bisher;
        }
        std::unordered_map<TFach, std::vector<std::size_t>> FFaecher;
        // The compartments of the last x looked near (none found: nullptr).
        double FLetztesX = std::numeric_limits<double>::quiet_NaN();
        const std::vector<std::size_t>* FUnten = nullptr;
        const std::vector<std::size_t>* FOben = nullptr;
    };

    // The rails of the list and their ends, for a scan.
    void LiesListe()
    {
        TUniversalList* rails = FListe->ChildList();
        const int anzahl = rails ? rails->Count() : 0;
        FObjekte.assign(static_cast<std::size_t>(anzahl), nullptr);
        FEnden.assign(static_cast<std::size_t>(anzahl), TEnden());
        for (int k = 0; k < anzahl; ++k) {
            const auto i = static_cast<std::size_t>(k);
            FObjekte[i] = rails->GetItem(k);
            FEnden[i] = LiesEnden(FObjekte[i]);
        }
    }

    // The rails absorbed during a scan, removed from their list in one pass.
    class TEntfernung
    {
    public:
        explicit TEntfernung(TUniversalList* Liste)
            : FListe(Liste)
        {}
        TEntfernung(const TEntfernung&) = delete;
        TEntfernung& operator=(const TEntfernung&) = delete;
        // Left by an exception, the list loses the rails absorbed so far, as it did when each one
        // was deleted at once; a failure here must not replace the exception on its way.
        ~TEntfernung()
        {
            try {
                Entferne();
            } catch (...) {
            }
        }

        void Merke(const TUniversalObject* Schiene) { FSchienen.push_back(Schiene); }
        void Entferne()
        {
            if (FSchienen.empty())
                return;
            std::sort(FSchienen.begin(), FSchienen.end());
            FListe->DeleteIf([this](const TUniversalObject* o) {
                return std::binary_search(FSchienen.begin(), FSchienen.end(), o);
            });
            FSchienen.clear();
        }

    private:
        TUniversalList* FListe;
        std::vector<const TUniversalObject*> FSchienen;
    };

    bool Horizontal(const TEnden& A) const
    {
        return FArt == joKreuzHorizontal || (FArt == joModulschienen && A.IsHorizontal());
    }

    // Writes A's new ends to the rail and reads them back into the copy.
    void SetzeEnden(std::size_t A, const TPoint3D* P1, const TPoint3D* P2)
    {
        if (!FObjekte[A]) {
            if (P1)
                FEnden[A].P1 = *P1;
            if (P2)
                FEnden[A].P2 = *P2;
            FGeschrieben[A] |= (P1 ? geP1 : 0) | (P2 ? geP2 : 0);
            return;
        }
        const TKoord koords = TSchiene(FObjekte[A]).GetSchienenKoords();
        if (P1)
            koords.SetP1(*P1);
        if (P2)
            koords.SetP2(*P2);
        FEnden[A] = LiesEnden(FObjekte[A]);
    }

    // Rails on one line that touch or overlap. A rail that lies wholly within the other leaves the
    // joined rail covering both.
    bool Beruehrend(std::size_t A, std::size_t B)
    {
        const TPoint3D a1 = FEnden[A].P1;
        const TPoint3D a2 = FEnden[A].P2;
        const TPoint3D b1 = FEnden[B].P1;
        const TPoint3D b2 = FEnden[B].P2;
        bool neuP1 = false;
        bool neuP2 = false;
        if (Horizontal(FEnden[A])) {
            if (!Gleich(a1.y, b1.y) || !Gleich(a1.z, b1.z))
                return false;
            if (Gleich(a2.x, b1.x)) {
                neuP2 = true;
            } else if (Gleich(a1.x, b2.x)) {
                neuP1 = true;
            } else if (a1.x < b1.x && b1.x < a2.x) {
                neuP2 = b2.x > a2.x;
            } else if (b1.x < a1.x && a1.x < b2.x) {
                neuP1 = true;
                neuP2 = b2.x > a2.x;
            } else {
                return false;
            }
        } else {
            if (!Gleich(a1.x, b1.x))
                return false;
            if (Gleich(a2.y, b1.y) && Gleich(a2.z, b1.z)) {
                neuP2 = true;
            } else if (Gleich(a1.y, b2.y) && Gleich(a1.z, b2.z)) {
                neuP1 = true;
            } else if (a2.y < b1.y && b1.y < a1.y) {
                neuP2 = b2.y < a2.y;
            } else if (b2.y < a1.y && a1.y < b1.y) {
                neuP1 = true;
                neuP2 = b2.y < a2.y;
            } else {
                return false;
            }
        }
        if (neuP1 || neuP2)
            SetzeEnden(A, neuP1 ? &b1 : nullptr, neuP2 ? &b2 : nullptr);
        return true;
    }

    enum TFuge : std::uint8_t
    {
        fgKeine,
        fgJ1,
        fgJ2,
        fgJ3,
        fgJ4,
    };

    // Whether B can continue A across a joint at all: the adjacency test along x needs both on one
    // line, the one down the slope needs an end of one above the start of the other (the same
    // tolerances as Materialbestimmung::IsAdjacent, so no pair it accepts is passed over).
    static bool KannAnschliessen(const TEnden& A, const TEnden& B, bool Gedreht)
    {
        constexpr double toleranz = 0.1;
        if (!Gedreht)
            return std::fabs(A.P1.y - B.P1.y) <= toleranz && std::fabs(A.P1.z - B.P1.z) <= toleranz;
        return std::fabs(A.P2.x - B.P1.x) <= toleranz || std::fabs(B.P2.x - A.P1.x) <= toleranz;
    }

    // Rails that continue each other across a joint: joined, with the gap recorded on A.
    bool UeberFuge(std::size_t A, std::size_t B)
    {
        const TEnden& ea = FEnden[A];
        const TEnden& eb = FEnden[B];
        bool gedreht = false;
        switch (FArt) {
        case joModulschienen: gedreht = !ea.IsHorizontal(); break;
        case joKreuzHorizontal:
        case joKreuzVertikal: gedreht = ea.IsVertikal(); break;
        }
        if (!KannAnschliessen(ea, eb, gedreht))
            return false;
        const TPoint3D a1 = ea.P1;
        const TPoint3D a2 = ea.P2;
        const TPoint3D b1 = eb.P1;
        const TPoint3D b2 = eb.P2;
        const bool bVorA = Materialbestimmung::IsAdjacent(b1, b2, a1, a2, gedreht, FWinkel);
        const auto aVorB = [&] { return Materialbestimmung::IsAdjacent(a1, a2, b1, b2, gedreht, FWinkel); };
        TFuge fuge = fgKeine;
        switch (FArt) {
        case joModulschienen:
            if (!gedreht)
                fuge = bVorA ? fgJ1 : (aVorB() ? fgJ2 : fgKeine);
            else
                fuge = aVorB() ? fgJ3 : (bVorA ? fgJ4 : fgKeine);
            break;
        case joKreuzHorizontal: fuge = aVorB() ? fgJ2 : (bVorA ? fgJ1 : fgKeine); break;
        case joKreuzVertikal: fuge = aVorB() ? fgJ3 : (bVorA ? fgJ4 : fgKeine); break;
        }
        if (fuge == fgKeine)
            return false;
        const double E = FFugenbreite;
        const TLueckenKoords luecken = TSchiene(FObjekte[A]).GetDehnungslueckenKoords();
        switch (fuge) {
        case fgKeine: break;
        case fgJ1:
            SetzeEnden(A, &b1, nullptr);
            luecken.Insert({b2.x + E, b2.y, b2.z}, SortWert(b2.x + E));
            break;
        case fgJ2:
            SetzeEnden(A, nullptr, &b2);
            luecken.Insert(b1, SortWert(b1.x));
            break;
        case fgJ3:
            SetzeEnden(A, nullptr, &b2);
            luecken.Insert(b1, SortWert(b1.y));
            break;
        case fgJ4: {
            SetzeEnden(A, &b1, nullptr);
            const TPoint3D p{b2.x, b2.y - E * FCosWinkel, b2.z - E * FSinWinkel};
            luecken.Insert(p, SortWert(p.y));
            break;
        }
        }
        return true;
    }

    const TPlanungsParameterList& FPlanung;
    const THausParameterList& FHaus;
    TSchienen FListe;
    TJoiner FArt;
    // Rails of the running scan by their place at its start, their ends, the places of those not
    // absorbed yet, and which are absorbed.
    std::vector<TUniversalObject*> FObjekte;
    std::vector<TEnden> FEnden;
    std::vector<std::size_t> FLebend;
    std::vector<bool> FAbsorbiert;
    std::vector<std::uint8_t> FGeschrieben;
    // Roof angle, slope and gap width of the joint rule; constant during a run.
    double FWinkel = 0.0;
    double FFugenbreite = 0.0;
    double FCosWinkel = 1.0;
    double FSinWinkel = 0.0;
};
} // namespace

bool LayoutAusbau::LegeKreuzSchienenVertikal(const TPlanungsParameterList& Planung,
                                             const THausParameterList& Haus,
                                             const std::vector<std::pair<TPoint3D, TPoint3D>>& Stuecke,
                                             bool Statik)
{
    const TSchienen kreuz = Planung.GetKreuzSchienen();
    if (!kreuz || kreuz.Count() > 0)
        return false;
    TSchienenFolge folge(kreuz);
    TSchienenFolge probe = folge;
    for (std::size_t k = 0; k < Stuecke.size(); ++k)
        if (!probe.Ueberspringe())
            return false;

    // The pieces would join with no gaps, clamps or end clamps of their own to hand on: only
    // their ends change, so the joining runs on the ends alone.
    std::vector<TEnden> enden;
    enden.reserve(Stuecke.size());
    for (const auto& [p1, p2] : Stuecke) {
        const auto [a, b] = TSchienen::Geordnet(p1, p2);
        enden.push_back({a, b});
    }
    TVerbinder verbinder(Planung, Haus, kreuz, joKreuzVertikal);
    std::vector<std::uint8_t> geschrieben;
    const std::vector<bool> bleibt = verbinder.VerbindeOhneObjekte(enden, geschrieben);

    // The survivors are laid in their order, the identities of the others passed over, and the
    // survivors take the ends the joining changed.
    for (std::size_t k = 0; k < Stuecke.size(); ++k) {
        if (!bleibt[k]) {
            folge.Ueberspringe();
            continue;
        }
        const TSchiene schiene = folge.Insert(Stuecke[k].first, Stuecke[k].second, false);
        if (geschrieben[k] == 0)
            continue;
        const TKoord koords = schiene.GetSchienenKoords();
        if ((geschrieben[k] & geP1) != 0)
            koords.SetP1(enden[k].P1);
        if ((geschrieben[k] & geP2) != 0)
            koords.SetP2(enden[k].P2);
    }
    verbinder.RunFugen(Statik);
    return true;
}

void TPlanungsParameterList::VerbindeSchienen(const THausParameterList& HausParameter,
                                              bool SchienenVerbindenFuerStatik) const
{
    TVerbinder(*this, HausParameter, GetSchienen(), joModulschienen).Run(SchienenVerbindenFuerStatik);
}

void TPlanungsParameterList::VerbindeKreuzSchienenHorizontal(const THausParameterList& HausParameter,
                                                             bool SchienenVerbindenFuerStatik) const
{
    TVerbinder(*this, HausParameter, GetKreuzSchienen(), joKreuzHorizontal).Run(SchienenVerbindenFuerStatik);
}

void TPlanungsParameterList::VerbindeKreuzSchienenVertikal(const THausParameterList& HausParameter,
                                                           bool SchienenVerbindenFuerStatik) const
{
    TVerbinder(*this, HausParameter, GetKreuzSchienen(), joKreuzVertikal).Run(SchienenVerbindenFuerStatik);
}

std::unique_ptr<TUniversalObject>
TPlanungsParameterList::ZerlegeSchieneMitLaengenausdehnungsluecken(const TSchiene& Schiene,
                                                                   double Dachneigung) const
{
    const TSchienen schienen = GetSchienen();
    std::unique_ptr<TUniversalObject> stuecke =
        schienen ? schienen->DuplicateObject(false, true, false)
                 : std::make_unique<TUniversalObject>(0, 0, PlanungsTyp::Schienen, 0, 0,
                                                      QStringLiteral("Schienen"), nullptr);
    const TSchienen ergebnis(stuecke.get());
    const TKoord koords = Schiene.GetSchienenKoords();
    const TPoint3D P1 = koords.GetP1();
    const TPoint3D P2 = koords.GetP2();
    const TLueckenKoords luecken = Schiene.GetDehnungslueckenKoords();
    if (luecken.Count() == 0) {
        ergebnis.Insert(P1, P2, false);
        return stuecke;
    }
    // A vertical rail is cut from the top down, any other from left to right.
    const bool vertikal = Schiene.IsVertikal();
    luecken.List()->CustomSort(
        [vertikal](const TUniversalObject* a, const TUniversalObject* b, int) {
            return vertikal ? a->GetSortOrder() < b->GetSortOrder() : a->GetSortOrder() > b->GetSortOrder();
        },
        true, 0);
    const double E = Fugenbreite(*this);
    const double c = CosGrad(Dachneigung);
    const double s = SinGrad(Dachneigung);
    TPoint3D anfang = P1;
    for (int i = 0; i < luecken.Count(); ++i) {
        const TPoint3D g = luecken.getLueckenKoord(i).GetP1();
        const TPoint3D ende =
            vertikal ? TPoint3D{g.x, g.y + E * c, g.z + E * s} : TPoint3D{g.x - E, g.y, g.z};
        ergebnis.Insert(anfang, ende, false);
        anfang = g;
    }
    ergebnis.Insert(anfang, P2, false);
    return stuecke;
}

bool TPlanungsParameterList::HasDehnungsfuge() const
{
    // Read without creating the gap lists of rails that have none.
    for (const TSchienen& liste : {GetSchienen(), GetKreuzSchienen()}) {
        for (int i = 0; i < liste.Count(); ++i) {
            TUniversalList* children = liste.getSchiene(i)->ChildList();
            TUniversalObject* luecken =
                children ? children->SearchObjectByTypID(PlanungsTyp::LueckenKoords, true) : nullptr;
            if (luecken && luecken->ChildList() && luecken->ChildList()->Count() > 0)
                return true;
        }
    }
    return false;
}
