#pragma once

// A planning page without windows for the tests of its steps, and answers to the questions those
// steps ask, given one by one.

#include "CatalogueTestSupport.h"
#include "DBRails.h"
#include "DachAnsichtPort.h"
#include "InputMessages.h"
#include "ModelTestSupport.h"
#include "ModulListe.h"
#include "PlanungsSeite.h"

#include <QList>
#include <QStringList>

// Answers the library's message dialogs from a script (then with Rest) and records every message.
class ScriptedAnswers
{
public:
    explicit ScriptedAnswers(QList<int> Answers = {}, int Rest = mrOk)
        : FSaved(UniObject::MessageHook)
        , FAnswers(std::move(Answers))
        , FRest(Rest)
    {
        UniObject::MessageHook = [this](const QString& Msg, TMsgDlgType, TMsgDlgButtons, int) {
            messages << Msg;
            return FAnswers.isEmpty() ? FRest : FAnswers.takeFirst();
        };
    }
    ~ScriptedAnswers() { UniObject::MessageHook = FSaved; }
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

    QStringList messages;

private:
    TMessageHook FSaved;
    QList<int> FAnswers;
    int FRest;
};

// The planning page's steps, recorded; the regeneration runs the real layout generator.
class TestSeite : public TPlanungsSeite
{
public:
    TestSeite()
        : haus(records.NewHaus())
        , planung(records.NewPlanung())
    {
        SetStartwerte(haus);
        haus.SetDachneigung(30);
        planung.Init();
        planung.SetIsSimpleCalculation(false);
    }
    // The page of a project's house and planning, as they stand.
    TestSeite(const THausParameterList& Haus, const TPlanungsParameterList& Planung)
        : haus(Haus)
        , planung(Planung)
    {}

    THausParameterList Hausparameter() const override { return haus; }
    TPlanungsParameterList Planungsparameter() const override { return planung; }
    const TLangList* Texts() const override { return nullptr; }
    void NotifyChange() override { log << QStringLiteral("NotifyChange"); }
    void PlanungCleared() override { log << QStringLiteral("PlanungCleared"); }
    bool NeuePlanung() override
    {
        if (planung.GetModulstraenge().Count() == 0)
            return false;
        if (InputMessages::Show(QStringLiteral("Planung löschen"),
                                QStringLiteral("Die vorhandene Planung wird gelöscht."), mtConfirmation,
                                {mbOK})
            != mrOk)
            return false;
        PlanungLoeschen::Module(planung);
        log << QStringLiteral("NeuePlanung");
        return true;
    }
    void PVFeldChanged() override
    {
        log << QStringLiteral("PVFeldChanged");
        planung.CreateAllMaterials(haus);
        planung.Validate();
    }
    void UndoPunkt(const QString& Text, const TPlanungsParameterList& Stand) override
    {
        undo << Text;
        stand = Stand->DuplicateObject(false, true, true);
    }

    ModelRecords records;
    THausParameterList haus;
    TPlanungsParameterList planung;
    QStringList log;
    // The undo points' texts, and the planning the last one keeps.
    QStringList undo;
    std::unique_ptr<TUniversalObject> stand;
};

// A module database with the given module types (maker, model, width, length, short-side flag).
struct TestModul
{
    QString Hersteller;
    QString Bezeichnung;
    double Breite;
    double Laenge;
    bool KurzeSeite = false;
};

inline void SchreibeModulDB(const QList<TestModul>& Module)
{
    TModulListe liste;
    for (const TestModul& m : Module) {
        const TModultyp modul = liste.addItem();
        modul.SetHersteller(m.Hersteller);
        modul.SetBezeichnung(m.Bezeichnung);
        modul.SetBreiteMM(m.Breite);
        modul.SetLaengeMM(m.Laenge);
        modul.SetHoeheMM(35);
        modul.SetGewichtG(18.5);
        modul.SetAnDerKurzenSeiteBelastbar(m.KurzeSeite);
    }
    ASSERT_TRUE(liste.saveToFile());
}

// A base rail catalogue of the user with rails of the given names.
inline void SchreibeBaseRails(const QStringList& Namen)
{
    TBaseRails liste;
    for (const QString& name : Namen) {
        const TBaseRail rail = liste.addItem();
        rail.SetRailName(name);
        rail.SetLength(6000);
        rail.SetStaticIz(10);
    }
    ASSERT_TRUE(liste.SaveToFile());
}

// A roof view that records what the page asks of it.
class TestDachAnsicht : public TDachAnsichtPort
{
public:
    void UpdateGrafik() override { log << QStringLiteral("UpdateGrafik"); }
    void ZoomAlles() override { log << QStringLiteral("ZoomAlles"); }
    void ShowModule(bool Value) override { log << QStringLiteral("ShowModule %1").arg(Value); }
    void ShowDachbereiche(bool Value) override { log << QStringLiteral("ShowDachbereiche %1").arg(Value); }
    void ShowHaken(bool Value) override { log << QStringLiteral("ShowHaken %1").arg(Value); }
    void ShowHalter(bool Value) override { log << QStringLiteral("ShowHalter %1").arg(Value); }
    void ShowRails(bool Value) override { log << QStringLiteral("ShowRails %1").arg(Value); }
    void ShowXRails(bool Value) override { log << QStringLiteral("ShowXRails %1").arg(Value); }
    void ShowXStones(bool Value) override { log << QStringLiteral("ShowXStones %1").arg(Value); }
    std::vector<int>& SelectedModule() override { return selected; }
    void MarkiereModule() override { log << QStringLiteral("MarkiereModule"); }
    void MarkiereUeberlappung(int ModulNummer) override { marked.push_back(ModulNummer); }
    void insertSchornstein() override { log << QStringLiteral("insertSchornstein"); }
    void insertDachfenster() override { log << QStringLiteral("insertDachfenster"); }
    void insertGaube() override { log << QStringLiteral("insertGaube"); }
    void deleteToterBereich() override { log << QStringLiteral("deleteToterBereich"); }
    void editToterBereich() override { log << QStringLiteral("editToterBereich"); }

    QStringList log;
    std::vector<int> selected;
    std::vector<int> marked;
};
