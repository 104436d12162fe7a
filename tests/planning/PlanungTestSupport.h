#pragma once

// A planning page without windows for the tests of its steps, and answers to the questions those
// steps ask, given one by one.

#include "CatalogueTestSupport.h"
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
        PlanungLoeschen::Alles(planung);
        log << QStringLiteral("NeuePlanung");
        return true;
    }
    void PVFeldChanged() override
    {
        log << QStringLiteral("PVFeldChanged");
        planung.CreateAllMaterials(haus);
        planung.Validate();
    }

    ModelRecords records;
    THausParameterList haus;
    TPlanungsParameterList planung;
    QStringList log;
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
