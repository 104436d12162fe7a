/*
 * Turns the user's actions on a roof planning into changes of its data and keeps the state a page
 * displays in step with it. An action typically sets an undo point where it offers one, changes
 * FPlanung, and then either calls Regenerieren, which lays the materials anew, or goes straight to
 * NotifyChange. NotifyChange redraws the roof view, derives the dependent switches and rail
 * indices, checks for overlaps and ends with OnStateChanged. Init has to supply the house and
 * planning before the actions are used; the roof view is optional.
 */
#include "PlanningPresenter.h"

#include "InputMessages.h"
#include "LayoutHilfen.h"
#include "LibrarySettings.h"
#include "ModulAuswahl.h"
#include "ModulKopie.h"
#include "ModulListe.h"
#include "ModulUeberlappung.h"
#include "PlanungsTexte.h"
#include "UniversalObject.h"

#include <QLocale>

#include <cmath>

// A second rail layer depends on how the fixing, the module direction and the clamped side
// combine. For example, baSparren with upright modules allows it when they are not clamped on the
// short side, while baPfetten with upright modules needs exactly that. marDoppeltQuer is sorted
// out first, so every direction left that is not marVertikal counts as horizontal.
bool ZweilagigMoeglich(TBefestigungsArt Art, TModulAusrichtung Ausrichtung, bool KurzeSeite)
{
    if (Ausrichtung == marDoppeltQuer)
        return false;
    const bool vertikal = Ausrichtung == marVertikal;
    switch (Art) {
    case baSparren:
    case baSicken: return vertikal ? !KurzeSeite : KurzeSeite;
    case baPfetten: return vertikal ? KurzeSeite : !KurzeSeite;
    default: return false;
    }
}

namespace {
const QString DuennschichtText = QStringLiteral(
    "Das Verlegen von Dünnschichtzellen auf diese Dachdenkung ohne zweite Schienenlage ist nicht möglich. "
    "Verwenden Sie einen andere Zellentyp");

// Equal within the relative tolerance of a floating comparison.
bool SameValue(double A, double B)
{
    // The tolerance grows with the smaller value but never falls below 1e-12, so comparisons
    // around zero still work. At 50 it is 5e-11.
    const double epsilon = std::max(std::min(std::abs(A), std::abs(B)) * 1e-12, 1e-12);
    return std::abs(A - B) <= epsilon;
}

QString RailName(const TUniObjectView& Rail)
{
    return TBaseRail(Rail.Object()).GetRailName();
}
} // namespace

// The rails are loaded before Init, because NotifyChange looks up the selected rails in the name
// list.
TPlanningPresenter::TPlanningPresenter()
    : FSchienenListe(std::make_unique<TBaseRails>())
{
    FSchienenListe->LoadFromFile();
    FillSchienen();
}

TPlanningPresenter::~TPlanningPresenter() = default;

// Binds the presenter to another planning. The undo points are dropped because they hold states of
// the planning shown before. NotifyChange comes last, when the handles and the save switch are in
// place.
void TPlanningPresenter::Init(const THausParameterList& Haus, const TPlanungsParameterList& Planung,
                              const TLangList* Texts, TDachAnsichtPort* DachAnsicht)
{
    FHaus = Haus;
    FPlanung = Planung;
    FTexts = Texts;
    FDachAnsicht = DachAnsicht;
    // The planning's own calculation type survives the creation of its missing child lists.
    const bool einfach = Planung.GetIsSimpleCalculation();
    Planung.Init();
    Planung.SetIsSimpleCalculation(einfach);
    FUndoList.Clear();
    FSaveAsNewModulVisible = false;
    // Saving the module as a new one is offered just when no entry in the stored module list has
    // the same GUID text.
    if (const TModultyp modul = Planung.GetModultyp()) {
        TModulListe module;
        module.loadFromFile();
        const QString guid = ModulKopie::GuidText(modul);
        FSaveAsNewModulVisible = true;
        for (int i = 0; i < module.Count(); ++i)
            if (ModulKopie::GuidText(module.getModul(i)) == guid)
                FSaveAsNewModulVisible = false;
    }
    NotifyChange();
}

// Calling an empty std::function throws, so an event without a listener is skipped here.
void TPlanningPresenter::Raise(const std::function<void()>& Event) const
{
    if (Event)
        Event();
}

void TPlanningPresenter::StateChanged() const
{
    Raise(OnStateChanged);
}

QString TPlanningPresenter::UndoHint() const
{
    // The planner's texts are German; the step undone names itself.
    if (FUndoList.Count() == 0)
        return QStringLiteral("Rückgängig");
    return QStringLiteral("Rückgängig: ") + FUndoList.getLastUndoPoint().GetUndoDescription();
}

// The order matters: the second layer is corrected before OnPlanungChanged, so its listeners see
// the corrected flag. Module texts, rail indices and the overlap state are refreshed after that
// event, so a listener that needs them has to wait for OnStateChanged.
void TPlanningPresenter::NotifyChange()
{
    if (!FPlanung)
        return;
    Raise(OnIsBusy);
    if (FDachAnsicht) {
        FDachAnsicht->UpdateGrafik();
        FDachAnsicht->ShowModule(FPlanung.GetShowModule());
        FDachAnsicht->ZoomAlles();
    }
    Raise(OnIsReady);
    FZweilagigEnabled = ZweilagigMoeglich(FHaus.GetBefestigungsArt(), FPlanung.GetModulausrichtung(),
                                          FPlanung.GetUseKlemmungKurzeSeite());
    if (!FZweilagigEnabled)
        FPlanung.SetZweilagig(false);
    Raise(OnPlanungChanged);
    SetModulValues();
    const TModulAusrichtung module = FPlanung.GetModulausrichtung();
    const TSchienenAusrichtung schienen = FPlanung.GetSchienenausrichtung();
    // Cross rails are needed when modules and rails run the same way, or with a second layer.
    // Upright modules on horizontal rails in one layer have none, and a cross rail type left in
    // the planning is then cleared.
    FKreuzschienenVisible = (module == marVertikal && schienen == sarVertikal)
                            || (module == marHorizontal && schienen == sarHorizontal)
                            || FPlanung.GetZweilagig();
    if (!FKreuzschienenVisible)
        FPlanung.SetKreuzSchienenTyp(TUniObjectView());
    const TUniObjectView schiene = FPlanung.GetSchienenTyp();
    const TUniObjectView kreuzSchiene = FPlanung.GetKreuzSchienenTyp();
    // The planning holds the rail itself, not its position, so the index is found by name. It is
    // -1 without a rail and also when the name is no longer in the list.
    FSchienenIndex = schiene ? FSchienenNamen.indexOf(RailName(schiene)) : -1;
    FKreuzschienenIndex =
        kreuzSchiene && FKreuzschienenVisible ? FSchienenNamen.indexOf(RailName(kreuzSchiene)) : -1;
    // Runs after the redraw, so the marks are set on the updated drawing.
    CheckModuleOverlap();
    StateChanged();
}

void TPlanningPresenter::SetModulValues()
{
    const TModultyp modul = FPlanung.GetModultyp();
    if (!modul) {
        FModulValues.fill(QString());
        FSaveAsNewModulVisible = false;
        return;
    }
    QLocale locale;
    // Without group separators a length reads 1650 mm; in a German locale it would otherwise read
    // 1.650 mm, which looks like a fraction.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    FModulValues = {modul.GetHersteller(),
                    modul.GetBezeichnung(),
                    locale.toString(modul.GetLaengeMM(), 'f', 0) + QStringLiteral(" mm"),
                    locale.toString(modul.GetBreiteMM(), 'f', 0) + QStringLiteral(" mm"),
                    locale.toString(modul.GetHoeheMM(), 'f', 1) + QStringLiteral(" mm"),
                    locale.toString(modul.GetGewichtG(), 'f', 1) + QStringLiteral(" kg"),
                    locale.toString(modul.GetLeistung(), 'f', 0) + QStringLiteral(" W"),
                    modul.GetAnDerKurzenSeiteBelastbar() ? PlanungsTexte::Res(FTexts, 100078, "Ja")
                                                         : PlanungsTexte::Res(FTexts, 100079, "Nein")};
}

// Names and rails share one index: SchienenSelect takes an index into the list, NotifyChange finds
// one in the names. The names therefore have to be rebuilt after every reload.
void TPlanningPresenter::FillSchienen()
{
    FSchienenNamen.clear();
    for (int i = 0; i < FSchienenListe->Count(); ++i)
        FSchienenNamen << FSchienenListe->getItem(i).GetRailName();
}

void TPlanningPresenter::PlanungCleared()
{
    Raise(OnPlanungCleared);
}

// Lays the materials again after a change of the layout. Cleared tells whether OnPlanungCleared is
// raised as well, which happens after the refresh.
void TPlanningPresenter::Regenerieren(bool Cleared)
{
    bool entfernt = false;
    try {
        // A result of 1 means that modules were removed. If the generator throws, the flag stays
        // false and the steps below still run, so listeners are refreshed after a failure too.
        entfernt = FPlanung.CreateAllMaterials(FHaus) == 1;
    } catch (const LayoutHilfen::ELayoutError& e) {
        // A layout the generator cannot lay (a damaged file, impossible sizes) is reported, not laid.
        UniObject::ShowLibraryMessage(e.Message(), mtError, {mbOK}, 0);
    }
    // Shading values belong to the previous layout and are discarded together with the request for
    // them.
    FPlanung.SetVerschattungBerechnen(false);
    FPlanung.ClearVerschattungswerte();
    FPlanung.Validate();
    NotifyChange();
    if (Cleared)
        PlanungCleared();
    // Last, so that the status line keeps the hint over the refreshed module count.
    if (entfernt)
        Raise(OnModuleWurdenEntfernt);
}

void TPlanningPresenter::PVFeldChanged()
{
    Regenerieren(false);
}

void TPlanningPresenter::UndoPunkt(const QString& Text)
{
    UndoPunkt(Text, FPlanung);
}

// Call it before changing the planning, since the point has to hold the state to return to. The
// text is written onto Stand before it is inserted, which lets UndoHint read it from the stored
// point.
void TPlanningPresenter::UndoPunkt(const QString& Text, const TPlanungsParameterList& Stand)
{
    Stand.SetUndoDescription(Text);
    FUndoList.insertUndoPoint(Stand);
}

// False means either that there was nothing to delete or that the user cancelled. A caller that
// has to tell these apart tests the string count first, as MayClear does.
bool TPlanningPresenter::FrageNeuePlanung() const
{
    if (FPlanung.GetModulstraenge().Count() == 0)
        return false;
    return InputMessages::Show(PlanungsTexte::Res(FTexts, 100098, "Planung löschen"),
                               PlanungsTexte::Res(FTexts, 100099, "Die vorhandene Planung wird gelöscht."),
                               mtConfirmation, {mbOK, mbCancel})
           == mrOk;
}

// Neither asks nor sets an undo point; DeleteModule does both before calling it.
void TPlanningPresenter::LoeschePlanung()
{
    PlanungLoeschen::Alles(FPlanung);
    PlanungCleared();
    NotifyChange();
}

bool TPlanningPresenter::NeuePlanung()
{
    if (!FrageNeuePlanung())
        return false;
    // A new laying replaces the modules; the roof's windows and chimneys stay where they are.
    PlanungLoeschen::Module(FPlanung);
    PlanungCleared();
    NotifyChange();
    return true;
}

// An empty planning may be cleared without a question.
bool TPlanningPresenter::MayClear() const
{
    return FPlanung.GetModulstraenge().Count() == 0 || FrageNeuePlanung();
}

void TPlanningPresenter::Clear()
{
    if (FPlanung.GetModulstraenge().Count() > 0)
        LoeschePlanung();
}

// Without a module the answer is no, so the checks that use it let the action pass.
bool TPlanningPresenter::DuennschichtVerboten() const
{
    const TModultyp modul = FPlanung.GetModultyp();
    return modul && modul.IsLaminat() && FHaus.GetHochsickenBeachten();
}

void TPlanningPresenter::CalculationType(bool Simple)
{
    FPlanung.SetIsSimpleCalculation(Simple);
    PlanungCleared();
    NotifyChange();
}

// The early return comes before the undo point, so choosing the current direction again leaves no
// step without effect in the list.
void TPlanningPresenter::VerticalModuleAusrichtung()
{
    if (FPlanung.GetModulausrichtung() == marVertikal)
        return;
    UndoPunkt(QStringLiteral("Module vertikal ausrichten"));
    // Upright modules on vertical rails show cross rails even without the second layer, so the
    // flag is dropped. HorizontalModulausrichtung does the same for the mirrored case.
    if (FPlanung.GetSchienenausrichtung() == sarVertikal)
        FPlanung.SetZweilagig(false);
    FPlanung.SetModulausrichtung(marVertikal);
    // ZweilagigMoeglich reads this flag, so resetting it also affects whether a second layer is
    // offered.
    FPlanung.SetUseKlemmungKurzeSeite(false);
    // The strings hold modules placed for the old direction and have to be gone before the
    // materials are generated.
    FPlanung.GetModulstraenge().List()->Clear();
    Regenerieren(true);
}

void TPlanningPresenter::HorizontalModulausrichtung()
{
    if (DuennschichtVerboten() && FPlanung.GetModulausrichtung() == marVertikal && !FPlanung.GetZweilagig()) {
        InputMessages::Show(QStringLiteral("Fehlerhafte Ausrichtung"),
                            DuennschichtText
                                + QStringLiteral(" oder fügen Sie manuell eine zweite Schienenlage hinzu."),
                            mtError, {mbOK});
        // Nothing changed, but the event lets a control that has already switched itself return to
        // the presenter's state.
        StateChanged();
        return;
    }
    if (FPlanung.GetModulausrichtung() == marHorizontal)
        return;
    UndoPunkt(QStringLiteral("Module horizontal ausrichten"));
    if (FPlanung.GetSchienenausrichtung() != sarVertikal)
        FPlanung.SetZweilagig(false);
    FPlanung.SetModulausrichtung(marHorizontal);
    FPlanung.GetModulstraenge().List()->Clear();
    Regenerieren(true);
}

// Unlike a change of the module direction, this does not empty the module strings before the
// materials are generated again.
void TPlanningPresenter::VerticalSchienenausrichtung()
{
    if (FPlanung.GetSchienenausrichtung() == sarVertikal)
        return;
    FPlanung.SetSchienenausrichtung(sarVertikal);
    Regenerieren(true);
}

void TPlanningPresenter::HorizontalSchienenausrichtung()
{
    if (FPlanung.GetSchienenausrichtung() == sarHorizontal)
        return;
    FPlanung.SetSchienenausrichtung(sarHorizontal);
    Regenerieren(true);
}

void TPlanningPresenter::Zweilagig(bool Checked)
{
    // Removing the second layer is refused for the same combination that
    // HorizontalModulausrichtung refuses to create: such modules lying horizontally in a single
    // layer.
    if (!Checked && DuennschichtVerboten() && FPlanung.GetModulausrichtung() == marHorizontal) {
        InputMessages::Show(QStringLiteral("Fehlerhafte Zweilagigkeit"), DuennschichtText + QLatin1Char('.'),
                            mtError, {mbOK});
        StateChanged();
        return;
    }
    if (Checked == FPlanung.GetZweilagig())
        return;
    FPlanung.SetZweilagig(Checked);
    Regenerieren(true);
}

void TPlanningPresenter::ModulAuswahl()
{
    ModulAuswahl::Ausfuehren(*this, ZeigeWizard);
}

void TPlanningPresenter::DeleteModule()
{
    std::vector<int> leer;
    std::vector<int>& auswahl = FDachAnsicht ? FDachAnsicht->SelectedModule() : leer;
    if (auswahl.empty()) {
        if (FPlanung.GetModulstraenge().TotalModulCount() == 0 || !FrageNeuePlanung())
            return;
        UndoPunkt(QStringLiteral("Planung löschen"));
        LoeschePlanung();
        return;
    }
    UndoPunkt(QStringLiteral("Module löschen"));
    const TModulStraenge straenge = FPlanung.GetModulstraenge();
    while (!auswahl.empty()) {
        int nummer = auswahl.back();
        auswahl.pop_back();
        // Turns a number over all strings into a string and a position. With strings of 5 and 4
        // modules, number 7 passes the first string as 2 and hits the third module of the second.
        // The subtraction then makes it negative, which ends the loop.
        for (int s = 0; s < straenge.Count() && nummer >= 0; ++s) {
            const TModulKoords strang = straenge.getModulStrang(s);
            if (nummer < strang.Count())
                strang.getModulKoord(nummer).SetTransparent(true);
            nummer -= strang.Count();
        }
    }
    // The modules were only made transparent, not removed, so the numbers still waiting in the
    // selection stayed valid during the loop.
    Regenerieren(true);
}

void TPlanningPresenter::MarkModule()
{
    if (FPlanung.GetModulstraenge().TotalModulCount() == 0)
        return;
    // Stays set until EndMarkPanels is called.
    FMarkPanelsPressed = true;
    if (FDachAnsicht)
        FDachAnsicht->MarkiereModule();
    StateChanged();
}

void TPlanningPresenter::EndMarkPanels()
{
    FMarkPanelsPressed = false;
    StateChanged();
}

// Modules and roof areas exclude each other: switching one on switches the other off, while
// switching one off leaves the other as it is, so both can be hidden. ShowBereiche mirrors this.
void TPlanningPresenter::ShowModule()
{
    const bool an = !FPlanung.GetShowModule();
    FPlanung.SetShowModule(an);
    if (an)
        FPlanung.SetShowDachBereiche(false);
    if (FDachAnsicht) {
        FDachAnsicht->ShowDachbereiche(FPlanung.GetShowDachBereiche());
        FDachAnsicht->ShowModule(FPlanung.GetShowModule());
    }
    StateChanged();
}

void TPlanningPresenter::ShowBereiche()
{
    const bool an = !FPlanung.GetShowDachBereiche();
    FPlanung.SetShowDachBereiche(an);
    if (an)
        FPlanung.SetShowModule(false);
    if (FDachAnsicht) {
        FDachAnsicht->ShowDachbereiche(FPlanung.GetShowDachBereiche());
        FDachAnsicht->ShowModule(FPlanung.GetShowModule());
    }
    StateChanged();
}

// The flag is kept in the planning, so the choice also holds without a view. The four switches
// that follow work the same way.
void TPlanningPresenter::ShowBrackets()
{
    FPlanung.SetShowBrackets(!FPlanung.GetShowBrackets());
    if (FDachAnsicht)
        FDachAnsicht->ShowHaken(FPlanung.GetShowBrackets());
}

void TPlanningPresenter::ShowClamps()
{
    FPlanung.SetShowClamps(!FPlanung.GetShowClamps());
    if (FDachAnsicht)
        FDachAnsicht->ShowHalter(FPlanung.GetShowClamps());
}

void TPlanningPresenter::ShowRails()
{
    FPlanung.SetShowRails(!FPlanung.GetShowRails());
    if (FDachAnsicht)
        FDachAnsicht->ShowRails(FPlanung.GetShowRails());
}

void TPlanningPresenter::ShowXRails()
{
    FPlanung.SetShowXRails(!FPlanung.GetShowXRails());
    if (FDachAnsicht)
        FDachAnsicht->ShowXRails(FPlanung.GetShowXRails());
}

void TPlanningPresenter::ShowXStones()
{
    FPlanung.SetShowXStones(!FPlanung.GetShowXStones());
    if (FDachAnsicht)
        FDachAnsicht->ShowXStones(FPlanung.GetShowXStones());
}

void TPlanningPresenter::InsertSchornstein()
{
    // The point is set before the view takes over, so it holds the planning without the new
    // object.
    UndoPunkt(QStringLiteral("Schornstein einfügen"));
    if (FDachAnsicht) {
        // Hides the modules in the view alone. The planning's own flag is untouched, and the next
        // NotifyChange restores the display from it.
        FDachAnsicht->ShowModule(false);
        FDachAnsicht->insertSchornstein();
    }
    StateChanged();
}

void TPlanningPresenter::InsertDachfenster()
{
    UndoPunkt(QStringLiteral("Dachfenster einfügen"));
    if (FDachAnsicht) {
        FDachAnsicht->ShowModule(false);
        FDachAnsicht->insertDachfenster();
    }
    StateChanged();
}

void TPlanningPresenter::InsertGaube()
{
    UndoPunkt(QStringLiteral("Gaube einfügen"));
    if (FDachAnsicht) {
        FDachAnsicht->ShowModule(false);
        FDachAnsicht->insertGaube();
    }
    StateChanged();
}

void TPlanningPresenter::DeleteToterBereich()
{
    if (FDachAnsicht)
        FDachAnsicht->deleteToterBereich();
}

void TPlanningPresenter::EditToterBereich()
{
    if (FDachAnsicht)
        FDachAnsicht->editToterBereich();
}

void TPlanningPresenter::Undo()
{
    if (FUndoList.Count() == 0)
        return;
    // The stored state is copied into the existing planning object, so handles to it stay valid.
    // This has to happen before the point is deleted; once it is gone, the next call goes one step
    // further back.
    FPlanung->Assign(*FUndoList.getLastUndoPoint().Object(), true, true, 0);
    FUndoList.Delete(FUndoList.Count() - 1);
    PlanungCleared();
    NotifyChange();
}

void TPlanningPresenter::SchienenTabelleOk(int SelectedIndex)
{
    FSchienenListe->Clear();
    FSchienenListe->LoadFromFile();
    FillSchienen();
    const TUniObjectView kreuzSchiene = FPlanung ? FPlanung.GetKreuzSchienenTyp() : TUniObjectView();
    // The cross rail's position is looked up before SchienenSelect, because that call can end in
    // NotifyChange, which may clear the cross rail. If its name is missing from the reloaded list,
    // the result is -1 and the cross rail is deselected.
    const int kreuz = kreuzSchiene ? FSchienenNamen.indexOf(RailName(kreuzSchiene)) : -1;
    SchienenSelect(SelectedIndex);
    if (FKreuzschienenVisible)
        KreuzschienenSelect(kreuz);
    StateChanged();
}

// An index outside the list, such as -1, gives an empty rail and so clears the selection. The rail
// is set in every case, but the materials are laid again only if its name changed or a rail was
// added or removed.
void TPlanningPresenter::SchienenSelect(int Index)
{
    if (!FPlanung)
        return;
    const TBaseRail neu =
        Index >= 0 && Index < FSchienenListe->Count() ? FSchienenListe->getItem(Index) : TBaseRail();
    const TUniObjectView alt = FPlanung.GetSchienenTyp();
    // Compared before the new rail is set, while alt still describes the old choice. If only one
    // side is empty, the first test decides and no name is read.
    const bool anders =
        static_cast<bool>(alt) != static_cast<bool>(neu) || (alt && RailName(alt) != neu.GetRailName());
    FPlanung.SetSchienenTyp(neu);
    FSchienenIndex = neu ? Index : -1;
    if (anders)
        Regenerieren(true);
}

// Follows the same rules as SchienenSelect. A regeneration ends in NotifyChange, which drops the
// type again where cross rails are not shown.
void TPlanningPresenter::KreuzschienenSelect(int Index)
{
    if (!FPlanung)
        return;
    const TBaseRail neu =
        Index >= 0 && Index < FSchienenListe->Count() ? FSchienenListe->getItem(Index) : TBaseRail();
    const TUniObjectView alt = FPlanung.GetKreuzSchienenTyp();
    const bool anders =
        static_cast<bool>(alt) != static_cast<bool>(neu) || (alt && RailName(alt) != neu.GetRailName());
    FPlanung.SetKreuzSchienenTyp(neu);
    FKreuzschienenIndex = neu ? Index : -1;
    if (anders)
        Regenerieren(true);
}

void TPlanningPresenter::SaveAsNewModul()
{
    const TModultyp modul = FPlanung.GetModultyp();
    if (!modul)
        return;
    TModulListe module;
    // The list is read again so that entries stored since Init are kept when it is written back.
    module.loadFromFile();
    const QString guid = ModulKopie::GuidText(modul);
    bool vorhanden = false;
    for (int i = 0; i < module.Count(); ++i)
        vorhanden = vorhanden || ModulKopie::GuidText(module.getModul(i)) == guid;
    // The GUID test keeps a module that is already stored from being added twice.
    if (!vorhanden)
        ModulKopie::Kopiere(module.addItem(), modul);
    module.saveToFile();
    FSaveAsNewModulVisible = false;
    StateChanged();
}

double TPlanningPresenter::Standort(TStandort Wert) const
{
    switch (Wert) {
    case soSuedabweichung: return FPlanung.GetSuedabweichung();
    case soLaengengrad: return FPlanung.GetLaengengrad();
    default: return FPlanung.GetBreitengrad();
    }
}

void TPlanningPresenter::StandortChanged(TStandort Wert, double Value)
{
    // A value that a control merely reports back must not discard the shading results.
    if (!FPlanung || SameValue(Standort(Wert), Value))
        return;
    switch (Wert) {
    case soSuedabweichung: FPlanung.SetSuedabweichung(Value); break;
    case soLaengengrad: FPlanung.SetLaengengrad(Value); break;
    default: FPlanung.SetBreitengrad(Value); break;
    }
    // The location affects the shading but not the layout, so the values are dropped and no
    // materials are generated.
    FPlanung.SetVerschattungBerechnen(false);
    FPlanung.ClearVerschattungswerte();
    NotifyChange();
}

void TPlanningPresenter::VerschattungClick(bool Checked)
{
    FPlanung.SetVerschattungBerechnen(Checked);
    if (Checked) {
        const Verschattung::TAufgabe aufgabe = Verschattung::Aufgabe(FHaus, FPlanung, Heute().year());
        // An injected BerechneVerschattung takes precedence over the direct computation. The
        // result needs one row per module string: with 3 strings, an empty result fails the test
        // and the request is withdrawn.
        const std::vector<std::vector<double>> werte =
            BerechneVerschattung ? BerechneVerschattung(aufgabe) : Verschattung::Berechne(aufgabe);
        // A cancelled computation leaves no values and the box cleared.
        if (static_cast<int>(werte.size()) != FPlanung.GetModulstraenge().Count())
            FPlanung.SetVerschattungBerechnen(false);
        Verschattung::Uebernehmen(FPlanung, werte);
    } else {
        FPlanung.ClearVerschattungswerte();
    }
    NotifyChange();
}

// Called on every NotifyChange. The callback marks each module found, possibly more than once.
bool TPlanningPresenter::CheckModuleOverlap()
{
    const bool gefunden = ModulUeberlappung::Pruefe(FHaus, FPlanung, [this](int Nummer) {
        if (FDachAnsicht)
            FDachAnsicht->MarkiereUeberlappung(Nummer);
    });
    // Without an overlap the planning is validated again, so an invalid state from an earlier
    // overlap does not simply remain.
    if (gefunden)
        FPlanung.SetValidState(vsInvalid);
    else
        FPlanung.Validate();
    return gefunden;
}
