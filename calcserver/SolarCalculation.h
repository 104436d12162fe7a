#pragma once

// One whole calculation, as the server's calcAllPosibilities runs it: the request package of five
// records in, the list of configurations out, with the progress of the completion reported through
// a small interface (nothing is shown unless the caller asks for it).

#include "CalcKataloge.h"
#include "ExponierteLage.h"
#include "HausParameterList.h"
#include "LastParameter.h"
#include "PlanungsParameter.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

class TProjectData;

// The progress of the completion. Start is called only for a local call (IsLocal 1); the object
// releases whatever it shows when it is destroyed, also after an exception.
class TCalcProgress
{
public:
    virtual ~TCalcProgress() = default;
    virtual void Start(const QString& Caption, int Maximum) = 0;
    virtual void SetLabel(const QString& Text) = 0;
    virtual void SetPosition(int Position) = 0;
    // The end of a local call: the last repaint before the window goes.
    virtual void Finish() = 0;
};

// Shows nothing.
class TNoProgress final : public TCalcProgress
{
public:
    void Start(const QString&, int) override {}
    void SetLabel(const QString&) override {}
    void SetPosition(int) override {}
    void Finish() override {}
};

// The five records of a request, viewed in place in the unpacked list.
struct TCalcAnfrage
{
    THausParameterList Haus;
    TLastParameterBase Lasten;
    TPlanungsParameterList Planung;
    TExponierteLage Exponiert;
    TStockSchraubenList Stockschrauben;
    CalcKataloge::TKatalogQuelle Quelle;
};

// Every catalogue a calculation reads, filtered for its request.
struct TKatalogSatz
{
    std::unique_ptr<TBaseRails> BaseRailsUnten;
    std::unique_ptr<TBaseRails> BaseRailsOben;
    // Rails of the lower-layer base rails, and of the upper-layer ones when the planning has cross
    // rails.
    CalcKataloge::TRailsByBaseRail Rails;
    CalcKataloge::TRailsByBaseRail RailsOben;
    CalcKataloge::TRailSplicesByBaseRail RailSplices;
    CalcKataloge::TTelescopeRailsByBaseRail TelescopeRails;
    std::unique_ptr<TRoofHooks> RoofHooks = std::make_unique<TRoofHooks>();
    std::unique_ptr<THangerBolts> HangerBolts = std::make_unique<THangerBolts>();
    std::unique_ptr<TWoodScrews> WoodScrews = std::make_unique<TWoodScrews>();
    std::unique_ptr<TBrackets> Brackets = std::make_unique<TBrackets>();
    std::unique_ptr<TNuts> Nuts = std::make_unique<TNuts>();
    std::unique_ptr<TSlippingProtections> SlippingProtections = std::make_unique<TSlippingProtections>();
    std::unique_ptr<TXStones> XStones = std::make_unique<TXStones>();
    std::unique_ptr<TModuleClamps> ModuleClamps = std::make_unique<TModuleClamps>();
    std::unique_ptr<TModuleEndClamps> ModuleEndClamps = std::make_unique<TModuleEndClamps>();
    std::unique_ptr<TClampScrews> ClampScrews = std::make_unique<TClampScrews>();
};

namespace SolarCalculation {

// Caption, lead text and separator of the progress window; all empty outside the languages 0-4.
struct TProgressTexts
{
    QString Caption;
    QString Lead;
    QString Separator;
};
TProgressTexts ProgressTexts(int Language);
// "Berechne Konfiguration 3 von 40"
QString ProgressLabel(const TProgressTexts& Texts, int Nummer, int Anzahl);

// The catalogues the search reads (base rails and what hangs on them, fasteners, screws, brackets,
// nuts, slipping protections, X-stones), and after the search the clamps for the module frame.
void LadeSuchKataloge(const TCalcAnfrage& Anfrage, TKatalogSatz& Kataloge);
void LadeKlemmenKataloge(const TCalcAnfrage& Anfrage, TKatalogSatz& Kataloge);

// Builds the roof zones of the request into the child list of its load record.
void BerechneDachbereiche(const TCalcAnfrage& Anfrage);

// The whole calculation. Raises (ECalcError or any other Exception) on a bad request or a failing
// step; the caller then returns no list. The request is checked first (AnfragePruefung); the call
// ends with an error once its time budget (the setting, or Budget) has run out.
QByteArray CalcAllPosibilities(const QByteArray& ParamList, int IsLocal, int Language,
                               TCalcProgress& Progress);
QByteArray CalcAllPosibilities(const QByteArray& ParamList, int IsLocal, int Language,
                               TCalcProgress& Progress, std::chrono::milliseconds Budget);

// The request package of a project, as the planner sends it: copies of its house, load, planning
// (without the modules removed by the planner), exposed-site and hanger-bolt records.
QByteArray RequestPackage(const TProjectData& Project);

} // namespace SolarCalculation
