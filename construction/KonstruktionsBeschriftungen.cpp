// The texts of the construction view: rafter numbers along the roof and the letters of the rail
// kinds at rails and cross rails; and the dimension chains of the rail ends.

#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADMText.h"
#include "CADMatrices.h"
#include "CADUtilities.h"
#include "DBRails.h"
#include "KonstruktionsAnsicht.h"
#include "Modulflaeche.h"
#include "NumberLists.h"
#include "UniCADObject.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {
// A coordinate as a chain position: single precision, truncated toward zero.
int Position(double Wert)
{
    return static_cast<int>(static_cast<float>(Wert));
}

// The shift in the text plane that takes Box clear of every box of Belegt: none when it is clear,
// else the nearest of the steps of a box's height or width up, down and to either side.
QPointF FreierPlatz(const QRectF& Box, const std::vector<QRectF>& Belegt)
{
    const auto frei = [&](const QPointF& Versatz) {
        const QRectF verschoben = Box.translated(Versatz);
        return std::none_of(Belegt.begin(), Belegt.end(),
                            [&](const QRectF& b) { return b.intersects(verschoben); });
    };
    if (frei({}))
        return {};
    const double dy = Box.height() * 1.1;
    const double dx = Box.width() * 1.1;
    std::vector<QPointF> versaetze;
    for (int i = -6; i <= 6; ++i)
        for (int j = -6; j <= 6; ++j)
            if (i != 0 || j != 0)
                versaetze.emplace_back(i * dx, j * dy);
    std::stable_sort(versaetze.begin(), versaetze.end(), [](const QPointF& a, const QPointF& b) {
        return QPointF::dotProduct(a, a) < QPointF::dotProduct(b, b);
    });
    for (const QPointF& versatz : versaetze)
        if (frei(versatz))
            return versatz;
    return {};
}
} // namespace

QRectF TKonstruktionsAnsicht::BeschriftungsKasten(TMText_& Text)
{
    Text.ForceRebuildExtents();
    if (Text.ExtentPoints.empty())
        return {};
    constexpr double Gross = 1.7e308;
    QPointF links{Gross, Gross};
    QPointF rechts{-Gross, -Gross};
    for (const TPoint3D& ecke : Text.ExtentPoints) {
        const TPoint3D p = CADUtilities::WcsToOcs(Text.GetExtrusion(), ecke);
        links = {std::min(links.x(), p.x), std::min(links.y(), p.y)};
        rechts = {std::max(rechts.x(), p.x), std::max(rechts.y(), p.y)};
    }
    return {links, rechts};
}

std::vector<TMText_*> TKonstruktionsAnsicht::Beschriftungen() const
{
    return Texte({"Befestigerbeschriftungen", "Beschriftungen", "BeschriftungenKreuzschienen"});
}

std::vector<TMText_*> TKonstruktionsAnsicht::Texte(std::initializer_list<const char*> Gruppen) const
{
    std::vector<TMText_*> texte;
    for (const char* name : Gruppen) {
        const TUniversalCADObject* gruppe =
            FDocument->Floors->SearchObjectByName(QLatin1String(name), false, false);
        if (!gruppe || !gruppe->GetChildList())
            continue;
        for (const auto& konstruktion : *gruppe->GetChildList())
            if (konstruktion->GetEntities())
                for (const auto& entity : *konstruktion->GetEntities())
                    if (auto* text = dynamic_cast<TMText_*>(entity.get()))
                        texte.push_back(text);
    }
    return texte;
}

void TKonstruktionsAnsicht::EntflechteBeschriftungen()
{
    // Rafter numbers first, then the rail and the cross-rail letters, which share their positions:
    // a text whose box meets one placed before moves to the nearest free place beside it.
    std::vector<QRectF> belegt;
    for (TMText_* text : Beschriftungen()) {
        QRectF kasten = BeschriftungsKasten(*text);
        const QPointF versatz = FreierPlatz(kasten, belegt);
        if (!versatz.isNull()) {
            text->Move_(CADUtilities::OcsToWcs(text->GetExtrusion(), {versatz.x(), versatz.y(), 0}));
            kasten.translate(versatz);
        }
        belegt.push_back(kasten);
    }
}

void TKonstruktionsAnsicht::LabelRahmen(TPoint3D& u, TPoint3D& n) const
{
    const TDachtyp typ = FParams.GetDachtyp();
    u = {};
    n = {};
    if (typ < dtPultdach || typ > dtWalmdach_Giebelseite) {
        // Without a pitched face the texts lie flat.
        n = {0, 0, 1};
        return;
    }
    const double beta =
        (typ == dtWalmdach_Giebelseite ? FParams.GetGiebelneigung() : FParams.GetDachneigung())
        * CADUtilities::DegToRad;
    u = {0, std::cos(beta), std::sin(beta)};
    n = {0, -std::sin(beta), std::cos(beta)};
}

void TKonstruktionsAnsicht::BuildBefestigerbeschriftungen()
{
    PrepareGroup(QStringLiteral("Befestigerbeschriftungen"), false);
    if (TUniversalCADObject* k = NewConstruction(QStringLiteral("Befestigerbeschriftung"), 29))
        k->ShellFang = true;
    const std::int32_t anzahl = FParams.getSparrenAnzahl();
    if (FParams.GetBefestigungsArt() != baSparren || anzahl < 0)
        return;
    TPoint3D u;
    TPoint3D n;
    LabelRahmen(u, n);
    const double L = 1.25 * GetBasisGroesse();
    const TDachtyp typ = FParams.GetDachtyp();
    const std::array<TPoint3D, 10> R = FParams.DachPunkte();
    const TPoint3D& r = typ == dtWalmdach_Laengsseite ? R[0] : typ == dtWalmdach_Giebelseite ? R[4] : R[3];
    const bool walm = typ == dtWalmdach_Laengsseite || typ == dtWalmdach_Giebelseite;
    for (std::int32_t i = 0; i <= anzahl; ++i) {
        TPoint3D p{FParams.getSparrenBeginn() + r.x + i * FParams.GetSparrenAbstand()
                       - FParams.GetSparrenbreite() / 2,
                   r.y, r.z};
        p += u * (walm ? -L : L);
        AddMText(7, CADUtilities::WcsToOcs(n, p), QString::number(i + 1), L, 0, 8, n);
    }
}

void TKonstruktionsAnsicht::BuildSchienenBeschriftungen(bool Kreuzschienen)
{
    PrepareGroup(Kreuzschienen ? QStringLiteral("BeschriftungenKreuzschienen")
                               : QStringLiteral("Beschriftungen"),
                 false);
    if (TUniversalCADObject* k = NewConstruction(
            Kreuzschienen ? QStringLiteral("BeschriftungKreuzschiene") : QStringLiteral("Beschriftung"), 0))
        k->ShellFang = false;
    // Rails and cross rails share the positions: the attachment tells them apart.
    int anhang = 0;
    switch (FKonfiguration.GetModulausrichtung()) {
    case marVertikal: anhang = Kreuzschienen ? 6 : 8; break;
    case marHorizontal: anhang = Kreuzschienen ? 8 : 6; break;
    default: return;
    }
    TPoint3D u;
    TPoint3D n;
    LabelRahmen(u, n);
    const double L = 1.25 * GetBasisGroesse();
    const TBeschriftungsListe liste = FKonfiguration.GetBeschriftungen();
    for (int t = 0; liste && t < liste.Count(); ++t) {
        const TBeschriftungsKoords koords = liste.getItem(t).GetKoords();
        for (int j = 0; koords && j < koords.Count(); ++j) {
            const TBeschriftungsKoord koord = koords.getKoord(j);
            if (koord.GetFlag71() != anhang)
                continue;
            AddMText(7, CADUtilities::WcsToOcs(n, koord.GetP1()), QString(QChar(65 + t)), L, 0, anhang, n);
        }
    }
}

void TKonstruktionsAnsicht::BuildRailMassketten()
{
    const TDachtyp typ = FParams.GetDachtyp();
    const Modulflaeche::TGefaelle gefaelle = Modulflaeche::Gefaelle(FParams);
    const double c = gefaelle.Cos;
    const double s = gefaelle.Sin;
    const TPoint3D n{0, -s, c};
    const double L = 1.25 * GetBasisGroesse();
    // The chains run from the face's top at its left end, and from its eaves: the face the modules
    // lie on (a trough's face falls to its valley).
    const bool mitBezug = typ >= dtPultdach && typ <= dtWalmdach_Giebelseite;
    TPoint3D bezug;
    TPoint3D traufe;
    double rechts = 0;
    if (mitBezug) {
        const std::vector<TPoint3D> umriss = Modulflaeche::Umriss(FParams);
        bezug = {umriss.front().x, umriss.back().y, umriss.back().z};
        traufe = umriss[0];
        rechts = umriss[1].x;
    }
    bezug += TPoint3D{0, -50 * s, 50 * c};
    const TBaseRail schienenTyp = FKonfiguration.GetSchienenTyp<TBaseRail>();
    const bool blech = schienenTyp && schienenTyp.GetBlechRailStueck();

    constexpr double Gross = 1.7e308;
    TPoint3D minimum{Gross, Gross, Gross};
    TPoint3D maximum{-Gross, -Gross, -Gross};
    const auto ketten = [&](const TSchienen& Liste, bool Kreuz) {
        // The cross rails' chains run one row further out than the rails': at the same distance
        // their texts would lie on one another.
        const double abstand = Kreuz ? 500 + 3 * L : 500;
        std::set<int> X;
        std::set<int> Y;
        std::vector<int> Z;
        const auto neu = [&](const TPoint3D& p) {
            X.insert(Position(p.x));
            if (Y.insert(Position(p.y)).second)
                Z.push_back(Position(p.z));
        };
        if (mitBezug)
            neu(bezug);
        for (int i = 0; Liste && i < Liste.Count(); ++i) {
            const TKoord enden = Liste.getSchiene(i).GetSchienenKoords();
            for (const TPoint3D& p : {enden.GetP1(), enden.GetP2()}) {
                minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z)};
                maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z)};
            }
            neu(enden.GetP1());
            neu(enden.GetP2());
        }
        // Z sorted on its own: the i-th y and the i-th z make the i-th height position.
        std::sort(Z.begin(), Z.end());
        double D = 0;
        double E = 0;
        if (mitBezug) {
            D = CADUtilities::Distance({0, minimum.y, minimum.z}, {0, traufe.y, traufe.z});
            E = rechts - maximum.x;
        }
        TUniversalCADObject* group =
            PrepareGroup(Kreuz ? QStringLiteral("XRailMassketten") : QStringLiteral("RailMassketten"), true);
        if (group)
            group->ShellFang = false;
        TUniversalCADObject* untenK = NewConstruction(Kreuz ? QStringLiteral("XRailMasskettenUnten")
                                                            : QStringLiteral("RailMasskettenUnten"),
                                                      Kreuz ? 57 : 59);
        const std::vector<int> x(X.begin(), X.end());
        for (std::size_t i = 0; i + 1 < x.size(); ++i) {
            // Short sheet-metal pieces stand 395 mm apart: that gap is not measured on the rails.
            if (!Kreuz && blech && x[i + 1] - x[i] == 395)
                continue;
            AddMasskette({double(x[i]), minimum.y, minimum.z}, {double(x[i + 1]), minimum.y, minimum.z},
                         (x[i + 1] - x[i]) / 1000.0, TPoint3D{0, -c, -s}, TPoint3D{-1, 0, 0}, n, 2, D, L,
                         QString(), abstand);
            FDocument->SetCurrentConstruction(untenK);
        }
        TUniversalCADObject* rechtsK = NewConstruction(Kreuz ? QStringLiteral("XRailMasskettenRechts")
                                                             : QStringLiteral("RailMasskettenRechts"),
                                                       Kreuz ? 56 : 58);
        const std::vector<int> y(Y.begin(), Y.end());
        for (std::size_t i = 0; i + 1 < y.size() && i + 1 < Z.size(); ++i) {
            const double dy = y[i + 1] - y[i];
            const double dz = Z[i + 1] - Z[i];
            AddMasskette({maximum.x + 300, double(y[i]), double(Z[i])},
                         {maximum.x + 300, double(y[i + 1]), double(Z[i + 1])},
                         std::sqrt(dy * dy + dz * dz) / 1000.0, TPoint3D{1, 0, 0}, TPoint3D{0, c, s}, n, 4, E,
                         L, QString(), abstand);
            FDocument->SetCurrentConstruction(rechtsK);
        }
    };
    ketten(FKonfiguration.GetSchienen(), false);
    ketten(FKonfiguration.GetKreuzSchienen(), true);
}
