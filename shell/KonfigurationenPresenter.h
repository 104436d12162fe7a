#pragma once

// The decisions of the results page: the fasteners, rails and lower-layer rails the configurations
// offer, the choice that marks a configuration Selected, the proof table of the chosen
// configuration, and the options that recalculate and choose the same triple again.

#include "DBCustom.h"
#include "DBRails.h"
#include "LangList.h"
#include "ProjectData.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TLangList;

struct TArticleRow
{
    // The fastener (roof hook or hanger bolt) or the rail the row stands for.
    TCustomArtikel Artikel;
    TBaseRail Rail;
    // What the rows are told apart by: the fastener's ItemNo or the rail's RailName.
    QString Key;
    QString Caption;
    QString System;
    // The verdict of the row's configuration (the best one when the row stands for several): its
    // largest utilisation, and whether it is proved.
    QString Verdict;
    bool Proved = true;
};

struct TProofRow
{
    int Type = 0;
    bool Valid = true;
    std::vector<TProofRow> Children;
    const TProofRow* Parent = nullptr;
};

class TKonfigurationenPresenter
{
public:
    void Init(const TKonfigurationen& Konfigurationen, TLanguageselect Language,
              const TPlanungsParameterList& Planung, const THausParameterList& Haus, const TLangList* Texts);
    // Rebuilds the lists from the configurations and shows the selected configuration again: the
    // one marked Selected, or after a recalculation the one with the same fastener, rail and
    // lower-layer rail as before (none when it no longer exists).
    void Refresh();

    const std::vector<TArticleRow>& Fasteners() const { return FFasteners; }
    const std::vector<TArticleRow>& Rails() const { return FRails; }
    const std::vector<TArticleRow>& XRails() const { return FXRails; }
    int SelectedFastener() const { return FFastener; }
    int SelectedRail() const { return FRail; }
    int SelectedXRail() const { return FXRail; }
    void ChooseFastener(int Row);
    void ChooseRail(int Row);
    void ChooseXRail(int Row);

    bool HasKonfigurationen() const { return FKonfigurationen.Count() > 0; }
    // One line per rail the calculation refused because its laid rails (pieces) do not all reach a
    // fastener: the rail, how many hold none, and the spacing of the members they are fastened to;
    // and the rail the planning chose when it forms no configuration, with the reason. Only the
    // refusals of what the lists offer for the planner's choice: before any choice every one, after
    // a fastener those of its rails, after a rail those of its lower-layer rails.
    QStringList NichtAngeboten() const;
    bool SimpleCalculation() const;
    bool TwoLayers() const;
    // The heading of the rail list: on two layers it holds the upper rails and is named as the
    // planning page names them, "Kreuzschienen (obere Lage)"; else "Grundschienen".
    QString RailsHeader() const;
    bool ShowFastenerSystem() const;
    bool ShowRailSystem() const;
    bool ShowLaengen() const;

    // The proof table: the configuration it shows (none when empty) and its rows.
    TPlanungsParameterList ProofKonfiguration() const { return FProof; }
    const TProofRow& ProofRoot() const { return FProofRoot; }
    int ZoneCount() const;
    bool ZoneUsed(int Zone) const;
    QString ZoneCaption(int Zone) const;
    QString Label(int Type) const;
    // The text of a zone cell and whether its value fails (painted red).
    QString Cell(int Type, int Zone) const;
    bool Fails(int Type, int Zone) const;
    // The largest utilisation of a zone over every check the table shows.
    double ZoneMaximum(int Zone) const;
    // Grey rows: groups with children, the maximum utilisation and the count per square metre.
    static bool Grey(const TProofRow& Row);

    // The verdict text of a configuration: its largest utilisation, with "nicht nachgewiesen" when
    // its ValidState is vsInvalid.
    static QString VerdictText(const TPlanungsParameterList& K);

    // Overhang ratio of a zone: current over largest admissible overhang; with no admissible one 0
    // while the overhang is shorter than the structural minimum, 9.99 from it on.
    static double KragarmRatio(double Current, double Max, double Mindestlaenge, bool HasRail);

    // Options: they write the planning and recalculate, then choose the same triple again.
    void SetLaenge(int Index, bool Checked);
    bool Laenge(int Index) const;
    void SetTeleskop(bool Checked);
    bool Teleskop() const { return FPlanung && FPlanung.GetUseTeleskop(); }
    void SetKragArmeVerlaengern(bool Checked);
    bool KragArmeVerlaengern() const { return FPlanung && FPlanung.GetKragArmeVerlaengern(); }

    std::function<void()> OnKonfigurationChanged;
    std::function<void()> OnReCalculate;
    // The files behind the document buttons, below the shared folder; empty without a selection.
    QString SteckbriefFile() const;
    // The picture of a row's article or rail below the shared folder; empty without one.
    static QString PictureFile(const TArticleRow& Row);
    QString ZulassungFile() const;
    // A configuration is chosen: its drawing can be exported.
    bool HasSelection() const { return bool(LastSelected()); }

private:
    TPlanungsParameterList Konfiguration(int Index) const { return FKonfigurationen.getItem(Index); }
    TCustomArtikel Fastener(const TPlanungsParameterList& K) const;
    QString FastenerKey(const TPlanungsParameterList& K) const { return Fastener(K).GetItemNo(); }
    // Whether K is offered or refused for the fastener and rail chosen so far.
    bool BetrifftDieWahl(const TPlanungsParameterList& K) const;
    static QString RailKey(const TBaseRail& Rail) { return Rail ? Rail.GetRailName() : QString(); }
    QString SystemText(TMontageSystem System) const;
    // "Sparrenabstand 395 mm": the spacing of the members the fasteners sit on.
    QString AbstandText() const;
    // The laid member of K beyond its zone's proof: the zone, the laid and the proved length.
    QString UeberNachweisText(const TPlanungsParameterList& K) const;
    // Why the rail the planning chose forms no configuration.
    QString AblehnungsText(const TPlanungsParameterList& K) const;
    // The configuration as the page lists it: its module rail, the cross rail beneath where there is
    // one, and its fastener.
    QString KonfigurationsName(const TPlanungsParameterList& K) const;
    void FillRails();
    void FillXRails();
    void FillProof(const TPlanungsParameterList& K);
    void ClearSelected() const;
    TPlanungsParameterList LastSelected() const;
    void Reselect(const QString& Fastener, const QString& Rail, const QString& XRail);
    void Recalculate();
    QString Text(std::int32_t Id) const { return FTexts ? FTexts->getRes(Id) : QString(); }
    // A text the tables have had only lately, in its German wording where the list lacks it (the
    // tables of an older language server).
    QString Text(std::int32_t Id, const char* German) const;
    void Changed() const;

    TKonfigurationen FKonfigurationen;
    TLanguageselect FLanguage = lsdeu;
    TPlanungsParameterList FPlanung;
    THausParameterList FHaus;
    const TLangList* FTexts = nullptr;
    std::vector<TArticleRow> FFasteners;
    std::vector<TArticleRow> FRails;
    std::vector<TArticleRow> FXRails;
    int FFastener = -1;
    int FRail = -1;
    int FXRail = -1;
    TPlanungsParameterList FProof;
    TProofRow FProofRoot;
    bool FReselect = false;
    QString FReselectKeys[3];
};
