#pragma once

// A planning on a house, for the tests of the later layout steps: rails, clamps, fasteners, strings
// and zone results are placed by hand, so each step is tested on exactly the lists it finds.

#include "DBRails.h"
#include "ModelTestSupport.h"

#include <gmock/gmock.h>

#include <vector>

// Opens the run's own steps to the tests.
class TLaufZugang : public TPlanungsParameterList
{
public:
    using TPlanungsParameterList::LoescheDoppelteModule;
    using TPlanungsParameterList::TPlanungsParameterList;
    using TPlanungsParameterList::TrenneModulStraenge;
    using TPlanungsParameterList::VersetzeDoppelteModulFelder;
};

class LayoutFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetStartwerte(haus);
        // A level roof keeps the arithmetic of the expected positions plain.
        haus.SetDachneigung(0);
        planung.Init();
        planung.SetModultyp(records.NewModul(1000, 1700));
        planung.SetAbstandKreuzSchienen(-1);
    }

    TModultyp Modul() const { return planung.GetModultyp(); }
    TSchienen Schienen() const { return planung.GetSchienen(); }
    TSchienen Kreuz() const { return planung.GetKreuzSchienen(); }

    TSchiene Rail(const TPoint3D& A, const TPoint3D& B, bool Dritte = false) const
    {
        return Schienen().Insert(A, B, Dritte);
    }
    TSchiene KreuzRail(const TPoint3D& A, const TPoint3D& B) const { return Kreuz().Insert(A, B, false); }

    // A string of modules at the given positions of one field.
    TModulKoords Strang(const std::vector<TPoint3D>& Positionen, std::int32_t Feld = 0) const
    {
        const TModulKoords strang = planung.GetModulstraenge().Add();
        for (const TPoint3D& p : Positionen)
            strang.Insert(p).SetModulfeldnummer(Feld);
        return strang;
    }

    // A zone result with a rectangular outline, its rail count and a load for the deflection check.
    TKonfBereich Zone(double Links, double Unten, double Rechts, double Oben, std::int32_t Schienen = 2,
                      double Last = 0.0)
    {
        if (!zonen)
            zonen = TUDachLasten(records.NewRecord(80000, QStringLiteral("Lasten"))->PrepareChildList());
        const TUBereich zone = zonen.addBereich();
        zone.getPunktListe().addPunkt(Links, Unten, 0);
        zone.getPunktListe().addPunkt(Rechts, Unten, 0);
        zone.getPunktListe().addPunkt(Rechts, Oben, 0);
        zone.getPunktListe().addPunkt(Links, Oben, 0);
        zone.SetMaxGebrauchstauglichkeitsWert_Druck_Lot(Last);
        TKonfBereich(zone.Object()).SetAnzahlModultrageschienen(Schienen);
        planung.SetBereiche(zonen);
        return planung.GetBereiche().getBereich(planung.GetBereiche().Count() - 1);
    }

    // A rail type for the proofs and the short pieces.
    void SetSchienenTyp(bool Stueck = false, bool Kreuzschiene = false)
    {
        const TBaseRail typ(records.NewRecord(20011, QStringLiteral("Schiene")));
        typ.SetStaticIy(10);
        typ.SetStaticWy(5);
        typ.SetStaticWz(5);
        typ.SetBlechRailStueck(Stueck);
        if (Kreuzschiene)
            planung.SetKreuzSchienenTyp(typ);
        else
            planung.SetSchienenTyp(typ);
    }

    static std::vector<double> Xs(const TSchienen& Liste)
    {
        std::vector<double> result;
        for (int i = 0; i < Liste.Count(); ++i)
            result.push_back(Liste.getSchiene(i).GetSchienenKoords().GetP1().x);
        return result;
    }

    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    TPlanungsParameterList planung = records.NewPlanung();
    TUDachLasten zonen;
};
