#include "WizardPresenter.h"

#include "InputMessages.h"
#include "ModulKopie.h"
#include "PVFeld.h"
#include "PlanungsTexte.h"
#include "UniversalObject.h"

#include <QLocale>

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
        if (ModulKopie::GuidText(modul) == guid) {
            ModulKopie::Kopiere(SelectedModul(), modul);
            FHerstellerIndex = index;
        }
    }
    HerstellerSelect(FHerstellerIndex);
}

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
    FSaveToDBEnabled = false;
    if (OnModulShown)
        OnModulShown();
}

void TWizardPresenter::ModulChanged()
{
    ModulKopie::NeueGuid(SelectedModul());
    FSaveToDBEnabled = true;
}

void TWizardPresenter::HerstellerChange(const QString& Text)
{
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
    if (ErstesModul)
        ModulKopie::Kopiere(SelectedModul(), ErstesModul);
    FillHerstellerList();
    ModelSelect(FModelIndex);
}

bool TWizardPresenter::HinweiseEnabled() const
{
    return Verlegung.FullSize && !Verlegung.Wartungsgang && !Verlegung.Dehnungsfuge;
}

void TWizardPresenter::EnterPage2()
{
    FKurzeSeiteVisible = SelectedModul().GetAnDerKurzenSeiteBelastbar() && Planungsparameter
                         && Planungsparameter.GetModulausrichtung() == marHorizontal;
    if (!FKurzeSeiteVisible)
        Verlegung.KurzeSeite = false;
    UpdateRandHinweise();
}

namespace {
// The most modules of Groesse with Luecke between them in Frei; none for a module without size.
std::int32_t Anzahl(double Frei, double Groesse, double Luecke)
{
    if (Groesse <= 0 || Frei <= 0)
        return 0;
    std::int32_t n = PVFeld::TruncSingle(Frei / Groesse);
    while (n > 0 && n * Groesse + (n - 1) * Luecke > Frei)
        --n;
    return n;
}
} // namespace

void TWizardPresenter::UpdateRandHinweise()
{
    if (!Verlegung.FullSize || !Hausparameter) {
        FHinweisZeilen = QStringLiteral("Zeilen:");
        FHinweisSpalten = QStringLiteral("Spalten:");
        return;
    }
    const TWizardVerlegung& v = Verlegung;
    const double randS = 1000 * (v.RandFirst + v.RandTraufe);
    const double randE = 1000 * (v.RandLinks + v.RandRechts);
    const double S = Hausparameter.GetOrtganglaenge() - randS;
    const double E = Hausparameter.GetDachflaechenlaenge() - randE;
    const TModultyp modul = SelectedModul();
    const bool hochkant = Planungsparameter && Planungsparameter.GetModulausrichtung() == marVertikal;
    const double a = hochkant ? modul.GetLaengeMM() : modul.GetBreiteMM();
    const double b = hochkant ? modul.GetBreiteMM() : modul.GetLaengeMM();
    const double zeilenLuecke = hochkant ? 0 : 20;
    const double spaltenLuecke = hochkant ? 20 : 0;
    const std::int32_t c = Anzahl(E, b, spaltenLuecke);
    const std::int32_t r = Anzahl(S, a, zeilenLuecke);
    const double mr = (r + 1) * a + r * zeilenLuecke - S;
    const double mc = (c + 1) * b + c * spaltenLuecke - E;
    const QLocale locale;
    FHinweisZeilen = QStringLiteral("Zeilen:   \t%1").arg(r);
    FHinweisSpalten = QStringLiteral("Spalten:\t%1").arg(c);
    if (mr < randS)
        FHinweisZeilen += QStringLiteral("\t(bei %1 m weniger Rand %2 Zeilen möglich)")
                              .arg(locale.toString(mr / 1000, 'f', 2))
                              .arg(r + 1);
    if (mc < randE)
        FHinweisSpalten += QStringLiteral("\t(bei %1 m weniger Rand %2 Spalten möglich)")
                               .arg(locale.toString(mc / 1000, 'f', 2))
                               .arg(c + 1);
}
