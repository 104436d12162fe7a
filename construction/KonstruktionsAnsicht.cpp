/*
 * Draws the selected configuration into the building view's document and answers hints and picks
 * in that drawing. UpdateGrafik chooses the configuration first, because the builders and the
 * pointer methods read it from FKonfiguration, then rebuilds everything or redraws some groups.
 * The way back from the drawing to the model starts with a construction's ID: Konstruktion finds
 * the node, its SortOrder tells the kind, and IndexInGruppe gives the index into the
 * configuration's list. The elements of a group must therefore be built in the order of that list.
 */
#include "KonstruktionsAnsicht.h"

#include "BlockArena.h"
#include "CADDocument.h"
#include "CADEntityList.h"
#include "CADFang.h"
#include "CADUtilities.h"
#include "ModulMassketten.h"
#include "Modulflaeche.h"
#include "NumberLists.h"
#include "PVFeld.h"
#include "PlanungsTexturen.h"
#include "UniCADObject.h"

#include <algorithm>
#include <cmath>

// FFormen takes FKonfiguration, which is still empty here but already constructed, because it is
// declared before FFormen. Keep that order of the members.
TKonstruktionsAnsicht::TKonstruktionsAnsicht(const THausParameterList& Haus,
                                             const TKonfigurationen& Konfigurationen)
    : TGebaeudeAnsicht(Haus, false)
    , FKonfigurationen(Konfigurationen)
    , FFormen(std::make_unique<TElementFormen>(*this, TElementFormen::vKonstruktionsansicht, FKonfiguration))
{
    PlanungsTexturen::Fuelle(FDocument->MaterialLibrary());
}

// With the default limit, a building 10000 wide, 40000 long and 8000 high counts as 25000 long:
// the root of 789 million is about 28090, which gives a size of about 281.
double TKonstruktionsAnsicht::GetBasisGroesse() const
{
    const double limit = FDefaultDrawingLimit;
    const double w = std::min(FParams.GetGebaeudebreite(), limit);
    const double l = std::min(FParams.GetGebaeudelaenge(), limit);
    const double h = std::min(FParams.GetGebaeudehoehe(), limit);
    return std::sqrt(w * w + l * l + h * h) / 100.0;
}

double TKonstruktionsAnsicht::Kippung() const
{
    const double neigung = Modulflaeche::Neigung(FParams);
    const TDachtyp typ = FParams.GetDachtyp();
    // The range test relies on the order of the TDachtyp values, so a roof type inserted between
    // these two would be tilted as well. A pitch of 30 degrees gives -60; types outside the range
    // give 0.
    return typ >= dtPultdach && typ <= dtWalmdach_Giebelseite ? -(90.0 - neigung) : 0.0;
}

double TKonstruktionsAnsicht::DachWinkel() const
{
    return FKonfiguration ? FKonfiguration.GetDachWinkel(FParams) : FParams.GetDachneigung();
}

void TKonstruktionsAnsicht::UpdateGrafik(int ChangedItem)
{
    // Emptied before the search: without a selected configuration it stays empty, although the old
    // drawing remains. Methods that look up the model must therefore test it first.
    FKonfiguration = TPlanungsParameterList();
    for (int i = 0; FKonfigurationen && i < FKonfigurationen.Count(); ++i) {
        const TPlanungsParameterList k = FKonfigurationen.getItem(i);
        if (k.GetSelected()) {
            FKonfiguration = k;
            break;
        }
    }
    // Nothing chosen: the drawing stays as it was (the print preview is gone without a choice).
    if (!FKonfiguration)
        return;
    FFormen = std::make_unique<TElementFormen>(*this, TElementFormen::vKonstruktionsansicht, FKonfiguration);
    // The entities of a rebuild are made and freed together: from pages, not one by one.
    const UniObject::TBlockArenaScope seiten;
    if (ChangedItem == -1) {
        RebuildGrafik();
        return;
    }
    AddLight();
    BuildGebaeude();
    BuildDachkonstruktion();
    // The zone and rail builders append: their old drawings go first.
    for (const QString& gruppe :
         {QStringLiteral("Dachbereiche"), QStringLiteral("Rails"), QStringLiteral("XRails")})
        PrepareGroup(gruppe, true);
    DrawDachbereiche();
    BuildPanels();
    BuildRails();
    KameraAufDach();
}

void TKonstruktionsAnsicht::RebuildGrafik()
{
    // The destructor empties the picking list when RebuildGrafik ends, after the camera is laid
    // and also on an exception, so no IDs picked in the old drawing remain. It holds a reference,
    // so FDocument must stay the same object until then.
    struct TAuswahlGeleert
    {
        TCAD_Document& Document;
        ~TAuswahlGeleert() { Document.Fang->SelectedConstr->Clear(); }
    } leeren{*FDocument};
    FDocument->New(true);
    CreatePfetteBlock();
    BuildGebaeude();
    BuildDachkonstruktion();
    BuildBefestigerbeschriftungen();
    DrawDachbereiche();
    // A simple calculation gets only the building, roof structure, rafter numbers, zones and
    // obstacles from the calls here; chains, rails, modules and hardware are left out.
    const bool einfach = FKonfiguration.GetIsSimpleCalculation();
    if (!einfach)
        BuildModulMassketten();
    BuildToteBereiche();
    if (!einfach) {
        BuildRails();
        BuildPanels();
        BuildBefestiger();
        BuildHalter();
        BuildRutschsicherungen();
        BuildSchienenverbinder();
        BuildAdapter();
        BuildBeschriftungen();
        BuildBeschriftungenKreuzschienen();
        // Runs after all the label builders, since a label can only be moved clear of labels that
        // already exist.
        EntflechteBeschriftungen();
    }
    // Comes last because the camera is reset onto the drawing, which has to be complete by then.
    KameraAufDach();
}

void TKonstruktionsAnsicht::BuildModulMassketten()
{
    // Prepared before the test below, so that the old chains go even when the configuration has no
    // module strings left.
    if (TUniversalCADObject* gruppe = PrepareGroup(QStringLiteral("ModulMassketten"), true))
        gruppe->ShellFang = true;
    if (!FKonfiguration || FKonfiguration.GetModulstraenge().Count() < 1)
        return;
    const TModulStraenge straenge = FKonfiguration.GetModulstraenge();
    const double textHoehe = 1.25 * GetBasisGroesse();
    const TModultyp modul = FKonfiguration.GetModultyp();
    // The module's length for marVertikal, its width for marHorizontal, and 0 for other
    // orientations or without a module type. ShowMainValEdit picks its E by the same rule; change
    // both together, or the editor's margins and the chains may differ.
    double tiefe = 0;
    if (FKonfiguration.GetModulausrichtung() == marVertikal)
        tiefe = modul ? modul.GetLaengeMM() : 0;
    else if (FKonfiguration.GetModulausrichtung() == marHorizontal)
        tiefe = modul ? modul.GetBreiteMM() : 0;
    const TModulAusdehnung ausdehnung{straenge.Left(), straenge.Right(), straenge.Top(), straenge.Bottom()};
    TPoint3D normale;
    for (const TMasskette& k : ModulMassketten::Modulketten(FParams, ausdehnung, tiefe, normale,
                                                            ModulMassketten::TAnsicht::Konstruktion)) {
        // The sort order set here is what Picked later compares with riLinks to riUnten to
        // recognise a margin chain.
        NewConstruction(k.Name, k.SortOrder);
        AddMasskette(k.P1, k.P2, k.WertMM / 1000.0, k.Versatz, k.Richtung, normale, k.Attachment,
                     ModulMassketten::Ueberstand, textHoehe, QStringLiteral(" m"), ModulMassketten::Abstand);
    }
}

void TKonstruktionsAnsicht::Show(const QString& Gruppe, bool Value)
{
    ShowGroup(Gruppe, Value);
}

void TKonstruktionsAnsicht::ShowModule(bool Value)
{
    if (TUniversalCADObject* group = ShowGroup(QStringLiteral("Panels"), Value))
        group->ShellFang = Value;
    ShowModulMassketten(Value);
}

// An unknown ID gives nullptr, as does a node of another type. Picked relies on this when it is
// called with -1 for an empty selection.
TUniversalCADObject* TKonstruktionsAnsicht::Konstruktion(std::int32_t ID) const
{
    TUniversalCADObject* node = FDocument->Floors->SearchObjectByID(ID, false);
    return node && node->GetTypID() == CADTypConstruction ? node : nullptr;
}

int TKonstruktionsAnsicht::IndexInGruppe(const TUniversalCADObject* Konstruktion) const
{
    const TUniversalCADObject* group = Konstruktion->ParentNode();
    if (!group || !group->GetChildList())
        return -1;
    // Counted over the element's own kind: a group emptied and refilled has no standard
    // construction in front.
    int index = 0;
    // Among children named X, A, A_ and A, the last one gets index 1: only the earlier A shares
    // its name.
    for (const auto& child : *group->GetChildList()) {
        if (child.get() == Konstruktion)
            return index;
        if (child->GetName() == Konstruktion->GetName())
            ++index;
    }
    return -1;
}

namespace {
QString GruppenName(const TUniversalCADObject* Konstruktion)
{
    const TUniversalCADObject* group = Konstruktion->ParentNode();
    return group ? group->GetName() : QString();
}
} // namespace

QString TKonstruktionsAnsicht::ZonenHinweis(const QString& Bezeichnung)
{
    if (Bezeichnung == QStringLiteral("V1"))
        return QStringLiteral("Feldbereich");
    if (Bezeichnung == QStringLiteral("V2"))
        return QStringLiteral("Randbereich (Traufe)");
    if (Bezeichnung == QStringLiteral("V3"))
        return QStringLiteral("Eckbereich");
    if (Bezeichnung == QStringLiteral("V4"))
        return QStringLiteral("Randbereich (Ort)");
    return {};
}

QString TKonstruktionsAnsicht::HintFuer(std::int32_t KonstruktionsID) const
{
    const TUniversalCADObject* konstruktion = Konstruktion(KonstruktionsID);
    if (!konstruktion)
        return {};
    const int index = IndexInGruppe(konstruktion);
    switch (konstruktion->SortOrder) {
    case 14: {
        const TModultyp modul = FKonfiguration ? FKonfiguration.GetModultyp() : TModultyp();
        return modul ? modul.GetHersteller() + QStringLiteral(", ") + modul.GetBezeichnung() : QString();
    }
    case 18: {
        QString text = QStringLiteral("Hinderniss: ");
        const TToteBereiche bereiche = FKonfiguration ? FKonfiguration.GetToteBereiche() : TToteBereiche();
        // The drawing can outlast its configuration, so the list may be missing or shorter than
        // the drawn group; the hint then keeps only its general part.
        if (!bereiche || index < 0 || index >= bereiche.Count())
            return text;
        switch (bereiche.getTotenBereich(index).GetTyp()) {
        case tbGaube: return text + QStringLiteral("Gaube");
        case tbFenster: return text + QStringLiteral("Dachfenster");
        case tbSchornstein: return text + QStringLiteral("Schornstein");
        default: return text;
        }
    }
    case 9: {
        const TKonfDachlasten zonen = FKonfiguration ? FKonfiguration.GetBereiche() : TKonfDachlasten();
        if (!zonen || index < 0 || index >= zonen.Count())
            return {};
        return ZonenHinweis(zonen.getBereich(index).GetBezeichnung());
    }
    default: return konstruktion->GetName();
    }
}

QString TKonstruktionsAnsicht::FooterAusZerlegung(const QString& Zerlegung)
{
    QStringList teile;
    QString teil;
    bool inQuotes = false;
    for (const QChar c : Zerlegung) {
        // Quotes are dropped and only switch the state, so a comma between them stays in the
        // piece: "3000,5","1200" becomes 3000,5/1200.
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (c == u',' && !inQuotes) {
            teile << teil.trimmed();
            teil.clear();
        } else
            teil += c;
    }
    // The last piece has no comma behind it and is added here. Blank input yields an empty text,
    // while a trailing comma adds an empty piece: 3000, becomes 3000/.
    if (!teil.trimmed().isEmpty() || !teile.isEmpty())
        teile << teil.trimmed();
    return teile.join(u'/').trimmed();
}

void TKonstruktionsAnsicht::Picked(std::int32_t KonstruktionsID)
{
    const TUniversalCADObject* konstruktion = Konstruktion(KonstruktionsID);
    if (!konstruktion) {
        FCurrentFooter.clear();
        if (OnUpdateFooter)
            OnUpdateFooter();
        return;
    }
    const std::int32_t sort = konstruktion->SortOrder;
    if (sort == 9) {
        FDocument->Fang->SetFangStyle(fsFangBold);
    } else if (sort == 15 && GruppenName(konstruktion) == QStringLiteral("Rails")) {
        // The group is tested because the index is looked up in GetSchienen. A construction of
        // sort order 15 in another group fails the margin test below too, so its pick leaves the
        // footer as it was.
        const TSchienen schienen = FKonfiguration ? FKonfiguration.GetSchienen() : TSchienen();
        const int index = IndexInGruppe(konstruktion);
        if (!schienen || index < 0 || index >= schienen.Count())
            return;
        FCurrentFooter = FooterAusZerlegung(schienen.getSchiene(index).GetZerlegung());
        if (OnUpdateFooter)
            OnUpdateFooter();
    } else if (sort >= riLinks && sort <= riUnten && OnShowValEdit) {
        // The sort order serves directly as the index that ShowMainValEdit accepts.
        OnShowValEdit(sort);
    }
}

void TKonstruktionsAnsicht::SetCurrentPoint(double X, double Y)
{
    // Both coordinates are stored before the callback, so a listener reading CurrentX and CurrentY
    // gets the new point.
    FCurrentX = X;
    FCurrentY = Y;
    if (OnUpdateKoords)
        OnUpdateKoords();
}

TKonstruktionsAnsicht::TRandWert TKonstruktionsAnsicht::ShowMainValEdit(int Index) const
{
    // Any index outside 25 to 28, such as the -1 sent before each pick is handled, returns the
    // default value with Sichtbar false.
    if (Index < riLinks || Index > riUnten || !FKonfiguration)
        return {};
    const TModulStraenge straenge = FKonfiguration.GetModulstraenge();
    const TModultyp modul = FKonfiguration.GetModultyp();
    double E = 0;
    switch (FKonfiguration.GetModulausrichtung()) {
    case marVertikal: E = modul ? modul.GetLaengeMM() : 0; break;
    case marHorizontal: E = modul ? modul.GetBreiteMM() : 0; break;
    default: break;
    }
    // The margins to the edges of the face the modules lie on, as the editor's commit measures them.
    const Modulflaeche::TRaender r = Modulflaeche::Raender(
        FParams, {straenge.Left(), straenge.Right(), straenge.Top(), straenge.Bottom()}, E);
    switch (Index) {
    // Raender's millimetres become metres: 1250 gives 1.25. The third value is the maximum, also
    // in metres.
    case riLinks: return {true, r.Links / 1000.0, 100};
    case riRechts: return {true, r.Rechts / 1000.0, 100};
    case riOben: return {true, r.Oben / 1000.0, 25};
    default: break;
    }
    // Only riUnten gets this far. For marDoppeltQuer the lower margin is reported as 0, whatever
    // Raender returned.
    if (FKonfiguration.GetModulausrichtung() == marDoppeltQuer)
        return {true, 0, 1};
    return {true, r.Unten / 1000.0, 1};
}
