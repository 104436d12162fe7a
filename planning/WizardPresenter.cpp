/*
 * Keeps the wizard's one module and its laying rule and works out what the pages display.
 * FillHerstellerList, HerstellerSelect and ModelSelect narrow the database down to an entry and
 * copy it into the module, while typed values arrive through setters that end in ModulChanged. For
 * page 2 the rule is run through the layout preview, and a search over smaller margins finds where
 * another row or column would fit.
 */
#include "WizardPresenter.h"

#include "InputMessages.h"
#include "ModulAuswahl.h"
#include "ModulKopie.h"
#include "PlanungsTexte.h"
#include "UniversalObject.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

// The property list is prepared before the module is used through its handle. With an OldModul the
// new identifier gives way to the copied one, which FillHerstellerList then looks for in the
// database. ModelSelect finds no callback set yet, so nothing is displayed from here.
TWizardPresenter::TWizardPresenter(const TModultyp& OldModul, bool IsSimpleCalculation,
                                   const TLangList* Texts)
    : FTexts(Texts)
    , FIsSimpleCalculation(IsSimpleCalculation)
    , FSelectedModul(
          std::make_unique<TUniversalObject>(-1, 0, 2000, 0, 0, QStringLiteral("Modultyp"), nullptr))
{
    FSelectedModul->PreparePropertyListShort();
    const TModultyp modul = SelectedModul();
    ModulKopie::NeueGuid(modul);
    if (OldModul)
        ModulKopie::Kopiere(modul, OldModul);
    else
        modul.InitValues();
    FillHerstellerList();
    ModelSelect(FModelIndex);
}

// Defined where UniversalObject.h is included, because the unique_ptr needs the full type to
// delete the module.
TWizardPresenter::~TWizardPresenter() = default;

QString TWizardPresenter::Res(std::int32_t Id, const char* German) const
{
    return PlanungsTexte::Res(FTexts, Id, German);
}

void TWizardPresenter::FillHerstellerList()
{
    try {
        FModule.Clear();
        FModule.loadFromFile();
    } catch (const Exception& e) {
        InputMessages::Show(QString(), e.Message(), mtError, {mbOK});
    }
    FHerstellerItems.clear();
    FHerstellerIndex = -1;
    const QString guid = ModulKopie::GuidText(SelectedModul());
    for (int i = 0; i < FModule.Count(); ++i) {
        const TModultyp modul = FModule.getModul(i);
        const QString hersteller = modul.GetHersteller();
        int index = FHerstellerItems.indexOf(hersteller);
        if (index < 0) {
            FHerstellerItems << hersteller;
            index = FHerstellerItems.size() - 1;
        }
        // When the identifier is found, the database's values replace those the wizard was opened
        // with.
        if (ModulKopie::GuidText(modul) == guid) {
            ModulKopie::Kopiere(SelectedModul(), modul);
            FHerstellerIndex = index;
        }
    }
    HerstellerSelect(FHerstellerIndex);
}

// With the entries A/x, B/y and A/z, index 0 lists the models x and z. The module itself is left
// alone, and a model is preselected only when the module's identifier is among the listed entries.
void TWizardPresenter::HerstellerSelect(int Index)
{
    FHerstellerIndex = Index >= 0 && Index < FHerstellerItems.size() ? Index : -1;
    const QString hersteller = FHerstellerIndex >= 0 ? FHerstellerItems.at(FHerstellerIndex) : QString();
    const QString guid = ModulKopie::GuidText(SelectedModul());
    FModelItems.clear();
    FModelIndex = -1;
    for (int i = 0; i < FModule.Count(); ++i) {
        const TModultyp modul = FModule.getModul(i);
        if (modul.GetHersteller() != hersteller)
            continue;
        FModelItems << modul.GetBezeichnung();
        if (ModulKopie::GuidText(modul) == guid)
            FModelIndex = FModelItems.indexOf(SelectedModul().GetBezeichnung());
    }
}

// Without a valid index the module keeps its values, but it is still shown and saving is switched
// off.
void TWizardPresenter::ModelSelect(int Index)
{
    FModelIndex = Index >= 0 && Index < FModelItems.size() ? Index : -1;
    if (FModelIndex >= 0 && FHerstellerIndex >= 0) {
        const TModultyp modul =
            FModule.searchItem(FHerstellerItems.at(FHerstellerIndex), FModelItems.at(FModelIndex));
        if (modul)
            ModulKopie::Kopiere(SelectedModul(), modul);
    }
    ShowModul();
}

void TWizardPresenter::ShowModul()
{
    // Cleared before the callback, because the form reads this flag while handling it.
    FSaveToDBEnabled = false;
    if (OnModulShown)
        OnModulShown();
}

// A typed value makes this a different module from the database entry it came from. The new
// identifier keeps a later FillHerstellerList from finding that entry and overwriting what was
// typed.
void TWizardPresenter::ModulChanged()
{
    ModulKopie::NeueGuid(SelectedModul());
    FSaveToDBEnabled = true;
}

void TWizardPresenter::HerstellerChange(const QString& Text)
{
    // SelectedModul returns a handle onto the owned object, so setting through the temporary
    // changes the wizard's module.
    SelectedModul().SetHersteller(Text);
    ModulChanged();
}

void TWizardPresenter::ModelChange(const QString& Text)
{
    SelectedModul().SetBezeichnung(Text);
    ModulChanged();
}

void TWizardPresenter::SetLaenge(double Value)
{
    SelectedModul().SetLaengeMM(Value);
    ModulChanged();
}

void TWizardPresenter::SetBreite(double Value)
{
    SelectedModul().SetBreiteMM(Value);
    ModulChanged();
}

void TWizardPresenter::SetHoehe(double Value)
{
    SelectedModul().SetHoeheMM(Value);
    ModulChanged();
}

void TWizardPresenter::SetLeistung(double Value)
{
    SelectedModul().SetLeistung(Value);
    ModulChanged();
}

double TWizardPresenter::SetGewicht(double Value)
{
    // Exactly 30 passes; 30.5 brings the message and is stored as 30.
    if (Value > 30) {
        InputMessages::Show(QStringLiteral("Modulgewicht"),
                            QStringLiteral("Das Modulgewicht überschreitet den maximal zulässigen Wert und "
                                           "wird auf 30kg zurückgesetzt."),
                            mtError, {mbOK});
        Value = 30;
    }
    SelectedModul().SetGewichtG(Value);
    ModulChanged();
    return Value;
}

void TWizardPresenter::SetKurzeSeite(bool Value)
{
    SelectedModul().SetAnDerKurzenSeiteBelastbar(Value);
    ModulChanged();
}

QString TWizardPresenter::KurzeSeiteCaption() const
{
    const bool ja = SelectedModul().GetAnDerKurzenSeiteBelastbar();
    return QLatin1Char('(') + (ja ? Res(100078, "Ja") : Res(100079, "Nein")) + QLatin1Char(')');
}

void TWizardPresenter::SaveToDB()
{
    const TModultyp neu = FModule.addItem();
    // The entry takes over the module's identifier too, so the next FillHerstellerList recognises
    // it as the wizard's module.
    ModulKopie::Kopiere(neu, SelectedModul());
    try {
        FModule.saveToFile();
    } catch (const Exception& e) {
        InputMessages::Show(QString(), e.Message(), mtError, {mbOK});
    }
    FSaveToDBEnabled = false;
}

void TWizardPresenter::EditorClosed(int ModalResult, const TModultyp& ErstesModul)
{
    if (ModalResult != mrClose)
        return;
    // Copied before the lists are refilled, since the refill selects by the module's identifier.
    if (ErstesModul)
        ModulKopie::Kopiere(SelectedModul(), ErstesModul);
    FillHerstellerList();
    ModelSelect(FModelIndex);
}

// Decides only whether the hints are enabled; UpdateRandHinweise computes the counts with
// corridors or joints as well.
bool TWizardPresenter::HinweiseEnabled() const
{
    return Verlegung.FullSize && !Verlegung.Wartungsgang && !Verlegung.Dehnungsfuge;
}

void TWizardPresenter::EnterPage2()
{
    FKurzeSeiteVisible = SelectedModul().GetAnDerKurzenSeiteBelastbar() && Planungsparameter
                         && Planungsparameter.GetModulausrichtung() == marHorizontal;
    // A hidden check box must not leave a setting in force that the planner cannot see.
    if (!FKurzeSeiteVisible)
        Verlegung.KurzeSeite = false;
    // The direct block is offered for the module of the first page (a new project has none before),
    // until the planner lays directly.
    if (Verlegung.FullSize)
        std::tie(Verlegung.Spalten, Verlegung.Zeilen) =
            ModulAuswahl::DirekterBlock(Hausparameter, Planungsparameter, SelectedModul(), Verlegung);
    UpdateRandHinweise();
}

namespace {
// Rows that get a module and the longest row.
struct TAnzahlen
{
    std::int32_t Zeilen = 0;
    std::int32_t Spalten = 0;
    std::int32_t Kuerzeste = 0;
    std::int32_t Module = 0;
};

// Row lengths 0, 3, 5, 4 give 3 rows, 5 columns, shortest row 3 and 12 modules. An empty list
// gives zeros throughout.
TAnzahlen Zaehle(const std::vector<std::int32_t>& Zeilen)
{
    TAnzahlen a;
    for (const std::int32_t n : Zeilen) {
        if (n <= 0)
            continue;
        // Zeilen still being 0 marks the first counted row; without that test the initial 0 would
        // remain the minimum.
        a.Kuerzeste = a.Zeilen == 0 ? n : std::min(a.Kuerzeste, n);
        ++a.Zeilen;
        a.Spalten = std::max(a.Spalten, n);
        a.Module += n;
    }
    return a;
}

// The least reduction of the margins Erste + Zweite (whole centimetres, taken evenly from both, the
// rest from the one that has it) for which Anzahl exceeds Jetzt, with that count; none when even
// both at zero give no more.
std::optional<std::pair<double, std::int32_t>>
WenigerRand(double Erste, double Zweite, std::int32_t Jetzt,
            const std::function<std::int32_t(double, double)>& Anzahl)
{
    const std::int64_t gesamt = std::llround((Erste + Zweite) * 100);
    // Counts with the margins cut by the given centimetres. For margins 0.10 and 0.50 and a cut of
    // 40, each should lose 0.20; the first can give only 0.10, so the second gives the missing
    // 0.10 too and the result is 0 and 0.20.
    const auto mit = [&](std::int64_t Zentimeter) {
        const double halb = Zentimeter / 200.0;
        double erste = Erste - halb;
        double zweite = Zweite - halb;
        if (erste < 0) {
            zweite += erste;
            erste = 0;
        } else if (zweite < 0) {
            erste += zweite;
            zweite = 0;
        }
        // Rounding the sum to whole centimetres can cut slightly more than there is, so both are
        // held at zero or above.
        return Anzahl(std::max(erste, 0.0), std::max(zweite, 0.0));
    };
    if (gesamt <= 0 || mit(gesamt) <= Jetzt)
        return std::nullopt;
    // Halving search: von is a cut that is not enough, bis one that is. With 100 cm in total and
    // 30 needed it tries 50, 25, 37, 31, 28, 29 and 30 and ends at bis = 30, returned as 0.30 m.
    // It relies on the count not falling as the margins shrink.
    std::int64_t von = 0;
    std::int64_t bis = gesamt;
    while (bis - von > 1) {
        const std::int64_t mitte = (von + bis) / 2;
        (mit(mitte) > Jetzt ? bis : von) = mitte;
    }
    return std::pair{bis / 100.0, mit(bis)};
}
} // namespace

void TWizardPresenter::UpdateRandHinweise()
{
    // In the direct variant, or before both parameter lists are set, there is nothing to count and
    // the labels stay without numbers.
    if (!Verlegung.FullSize || !Hausparameter || !Planungsparameter) {
        FHinweisZeilen = QStringLiteral("Zeilen:");
        FHinweisSpalten = QStringLiteral("Spalten:");
        return;
    }
    // Counted as the layout lays them on the face as it is: on a hip face's trapezoid the rows
    // differ in length, and a row the hips leave no room for is no row.
    const auto zaehle = [this](const TWizardVerlegung& V) {
        return Zaehle(ModulAuswahl::Vorschau(Hausparameter, Planungsparameter, SelectedModul(), V));
    };
    const TWizardVerlegung& v = Verlegung;
    const TAnzahlen jetzt = zaehle(v);
    const QLocale locale;
    FHinweisZeilen = QStringLiteral("Zeilen:   \t%1").arg(jetzt.Zeilen);
    // Rows of equal length need one number; rows of 3, 5 and 4 read as 3 to 5 per row with 12
    // modules.
    FHinweisSpalten = jetzt.Kuerzeste == jetzt.Spalten
                          ? QStringLiteral("Spalten:\t%1").arg(jetzt.Spalten)
                          : QStringLiteral("Spalten:\t%1 bis %2 je Zeile, %3 Module")
                                .arg(jetzt.Kuerzeste)
                                .arg(jetzt.Spalten)
                                .arg(jetzt.Module);
    // One more row or column is offered only where the layout would lay it.
    const auto zeile = WenigerRand(v.RandFirst, v.RandTraufe, jetzt.Zeilen, [&](double First, double Traufe) {
        // Works on a copy in which only these two margins differ, so corridors, joints and the
        // side margins count as they are set.
        TWizardVerlegung w = v;
        w.RandFirst = First;
        w.RandTraufe = Traufe;
        return zaehle(w).Zeilen;
    });
    const auto spalte =
        WenigerRand(v.RandLinks, v.RandRechts, jetzt.Spalten, [&](double Links, double Rechts) {
            TWizardVerlegung w = v;
            w.RandLinks = Links;
            w.RandRechts = Rechts;
            return zaehle(w).Spalten;
        });
    // The reduction is in whole centimetres, so two decimals show it exactly.
    if (zeile)
        FHinweisZeilen += QStringLiteral("\t(bei %1 m weniger Rand %2 Zeilen möglich)")
                              .arg(locale.toString(zeile->first, 'f', 2))
                              .arg(zeile->second);
    if (spalte)
        FHinweisSpalten += QStringLiteral("\t(bei %1 m weniger Rand %2 Spalten möglich)")
                               .arg(locale.toString(spalte->first, 'f', 2))
                               .arg(spalte->second);
}
