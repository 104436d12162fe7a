#pragma once

// The article catalogues of one calculation: where the files are read from, the filters for the
// request (roof covering, hanger-bolt parameters, frame height, rail-length options, base rail),
// the rail generated from every base rail, and the rails, splices and telescopic rails kept per
// base rail. The files' images are kept once read and read again when a file's size or time
// changes; a missing file is reported by the object-list library and leaves that catalogue empty.

#include "DBFastening.h"
#include "DBRails.h"
#include "DBTelescopeRail.h"
#include "Exception.h"
#include "ExponierteLage.h"
#include "PlanungsParameter.h"

#include <memory>
#include <utility>
#include <vector>

// A calculation that cannot go on; its message is the call's error.
class ECalcError : public Exception
{
public:
    using Exception::Exception;
};

namespace CalcKataloge {

// The folder of the registered calculation server library, with a trailing separator; empty when
// the server is not registered.
QString GetServerDataPath();
// The folder the catalogues are read from: the shared data folder when IsLocal is not 0, else
// "Solar/Data/" next to the server library. Raises ECalcError when the server is not registered,
// instead of reading from a bare root path.
QString KatalogOrdner(int IsLocal);

// Where one call reads its catalogues, resolved once per call (every registry read takes a lock).
struct TKatalogQuelle
{
    explicit TKatalogQuelle(int IsLocal_)
        : IsLocal(IsLocal_)
        , Ordner(KatalogOrdner(IsLocal_))
    {}
    int IsLocal;
    QString Ordner;
};
// The current user's "Supervisor" value of "Software\Brenvik Bemessung" is 1 (the key is created
// when missing).
bool GetSupervisor();

// The filters, one predicate per catalogue: true removes the article.
bool BaseRailEntfernen(const TBaseRail& Rail, bool UseDirektschiene, double SickenAbstand, bool UntereLage,
                       bool ObereLage);
bool RoofHookEntfernen(const TRoofHook& Hook, TDachdeckung Deckung, double DickePT, bool UseTrapezSchuh,
                       bool UseDirektschiene, bool Supervisor);
bool HangerBoltEntfernen(const THangerBolt& Bolt, TDachdeckung Deckung, const TStockSchraubenList& Parameter);
bool ModuleClampPasst(const TModuleClamp& Clamp, double Rahmenhoehe);
bool ModuleEndClampPasst(const TModuleEndClamp& Clamp, double Rahmenhoehe);
// Rails of mounting system msPomilo whose stock length the planning's options exclude.
bool RailLaengeAusgeschlossen(const TRail& Rail, const TPlanungsParameterList& Planung);

// Loads one catalogue file of the folder rule into List (unfiltered).
void LoadArticleList(TArtikelListBase& List, const TKatalogQuelle& Quelle, const QString& FileName);

std::unique_ptr<TBaseRails> LoadBaseRails(const TKatalogQuelle& Quelle, bool UseDirektschiene,
                                          double SickenAbstand, bool UntereLage, bool ObereLage);
// The catalogue rails of the base rail plus one generated rail of the base rail's own length,
// longest first (equal lengths keep their order).
std::unique_ptr<TRails> LoadRails(const TKatalogQuelle& Quelle, const TBaseRail& BaseRail,
                                  const TPlanungsParameterList& Planung);
std::unique_ptr<TRailSplices> LoadRailSplices(const TKatalogQuelle& Quelle, std::int32_t BaseRailID);
std::unique_ptr<TTelescopeRails> LoadTelescopeRails(const TKatalogQuelle& Quelle, std::int32_t BaseRailID,
                                                    bool UseTeleskop);
std::unique_ptr<TRoofHooks> LoadRoofHooks(const TKatalogQuelle& Quelle, TDachdeckung Deckung,
                                          const TStockSchraubenList& Parameter);
std::unique_ptr<THangerBolts> LoadHangerBolts(const TKatalogQuelle& Quelle, TDachdeckung Deckung,
                                              const TStockSchraubenList& Parameter);
std::unique_ptr<TModuleClamps> LoadModuleClamps(const TKatalogQuelle& Quelle, double Rahmenhoehe);
std::unique_ptr<TModuleEndClamps> LoadModuleEndClamps(const TKatalogQuelle& Quelle, double Rahmenhoehe);

// The generated rail of a base rail, appended to Rails.
TRail AddGeneratedRail(TRails& Rails, const TBaseRail& BaseRail);
// Longest first; equal lengths keep their order.
void SortRailsByLength(TRails& Rails);

// Articles kept per base rail (by its DBID). The first list inserted for a DBID wins on lookup; an
// unknown DBID answers an empty list.
template <class TListe> class TByBaseRail
{
public:
    // Keeps a copy of every article of Liste for the base rail.
    void Insert(const TListe& Liste, std::int32_t RailID)
    {
        auto copy = std::make_unique<TListe>();
        for (const TUniversalObject* item : Liste)
            copy->CopyItem(item, true, true, 0);
        FLists.emplace_back(RailID, std::move(copy));
    }
    const TListe& Get(std::int32_t RailID) const
    {
        for (const auto& [id, list] : FLists)
            if (id == RailID)
                return *list;
        return FEmpty;
    }
    int Count() const { return static_cast<int>(FLists.size()); }

private:
    std::vector<std::pair<std::int32_t, std::unique_ptr<TListe>>> FLists;
    TListe FEmpty;
};

class TRailsByBaseRail : public TByBaseRail<TRails>
{
public:
    const TRails& getRailsByBaseRail(std::int32_t RailID) const { return Get(RailID); }
};

class TRailSplicesByBaseRail : public TByBaseRail<TRailSplices>
{
public:
    const TRailSplices& getRailSplicesByBaseRail(std::int32_t RailID) const { return Get(RailID); }
};

class TTelescopeRailsByBaseRail : public TByBaseRail<TTelescopeRails>
{
public:
    const TTelescopeRails& getRailsByBaseRail(std::int32_t RailID) const { return Get(RailID); }
};

} // namespace CalcKataloge
