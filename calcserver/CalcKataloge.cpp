/*
 * Reads the packed article catalogues of a calculation and cuts each one down to the articles the
 * request can use. The loaders share one path: LoadArticleList fills a list from an unpacked image
 * kept in a mutex-guarded cache, or from the file itself when there is no image, and a predicate
 * then deletes the unsuitable records. The predicates depend only on the article and the values
 * passed in. Rails take a longer way, with a generated rail added before the filter and a sort
 * after it.
 */
#include "CalcKataloge.h"

#include "ComServer.h"
#include "ComSolarCalc_TLB.h"
#include "FileStamp.h"
#include "Registry.h"
#include "RemoteCaller.h"

#include "Packing.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace CalcKataloge {
namespace {
bool Gleich(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// Removes the items the predicate names, viewing each item as the record class T.
template <class T, class Pred> void Filtere(TUniversalList& List, Pred Entfernen)
{
    // DeleteIf hands out const items but the record classes wrap a mutable pointer, hence the
    // const_cast; a predicate must therefore only read.
    List.DeleteIf(
        [&](const TUniversalObject* item) { return Entfernen(T(const_cast<TUniversalObject*>(item))); });
}
} // namespace

QString GetServerDataPath()
{
    const QString library = ComRegistry::InprocServerPath(CLASS_SolarCalc);
    // Without this return the result would hold at least the slash, and the emptiness test in
    // KatalogOrdner would no longer notice a missing registration.
    if (library.isEmpty())
        return {};
    return QFileInfo(library).absolutePath() + QLatin1Char('/');
}

QString KatalogOrdner(int IsLocal)
{
    // Any value other than 0 means local. For the server, a library at D:/Calc/Server.dll leads to
    // D:/Calc/Solar/Data/.
    if (IsLocal != 0)
        return DBCustom::SharedDataDir();
    const QString server = GetServerDataPath();
    // TKatalogQuelle calls this while it is constructed, so the exception ends the call before a
    // catalogue is opened.
    if (server.isEmpty())
        throw ECalcError(QStringLiteral("Der Datenordner des Berechnungsservers ist unbekannt: der Server %1 "
                                        "ist nicht registriert, der Ordner \"Solar/Data/\" neben ihm kann "
                                        "nicht gelesen werden.")
                             .arg(CLASS_SolarCalc.ToString()));
    return server + QStringLiteral("Solar/Data/");
}

bool GetSupervisor()
{
    // The second argument of OpenKey decides whether a missing key is created; a remote call does
    // not create it and answers false instead.
    TRegistry reg(HKEY_CURRENT_USER);
    // A call through the gateway leaves the gateway's own registry as it is.
    if (!reg.OpenKey(QStringLiteral("Software\\Brenvik Bemessung"), !RemoteCaller::Remote()))
        return false;
    // The existence test comes first so that a missing value is not read; a stored 0 or 2 gives
    // false as well.
    return reg.ValueExists(QStringLiteral("Supervisor"))
           && reg.ReadInteger(QStringLiteral("Supervisor")) == 1;
}

// The first reason found decides. Katalogfilter in the configuration search repeats these tests in
// the same order to name the reason, so a change here has to be made there too.
bool BaseRailEntfernen(const TBaseRail& Rail, bool UseDirektschiene, double SickenAbstand, bool UntereLage,
                       bool ObereLage)
{
    if (!Rail.GetActive())
        return true;
    if (Rail.GetBallastRail() && !UseDirektschiene)
        return true;
    // The limit itself still passes: 395 keeps the rail, 396 removes it.
    if (Rail.GetBlechRailStueck() && SickenAbstand > 395)
        return true;
    if (!Rail.GetForSchraegdach())
        return true;
    // Both flags must match exactly. A request for the lower layer only (true, false) drops a rail
    // that is marked for both layers.
    return Rail.GetUntereLageSchraegdach() != UntereLage || Rail.GetObereLageSchraegdach() != ObereLage;
}

bool RoofHookEntfernen(const TRoofHook& Hook, TDachdeckung Deckung, double DickePT, bool UseTrapezSchuh,
                       bool UseDirektschiene, bool Supervisor)
{
    // Checked before the covering, so a supervisor hook is removed for other users even where it
    // would fit the roof.
    if (Hook.GetIsSupervisor() && !Supervisor)
        return true;
    switch (Deckung) {
    case ddPfanne: return !Hook.GetForPfanne();
    case ddBiber: return !Hook.GetForBiberschwanz();
    case ddSchiefer: return !Hook.GetForSchiefer();
    case ddWelleternit: return !Hook.GetForWelleternit();
    case ddBitumenschindel: return !Hook.GetForBitumschindeln();
    case ddSandwich: return !Hook.GetForSandwich();
    case ddTrapez:
        // The two options only remove hooks that depend on them; other hooks ignore them. The
        // sheet thickness range includes both ends, so a hook for 0.5 to 0.75 still accepts 0.75.
        return !Hook.GetForTrapez() || (Hook.GetIsTrapezhalter() && !UseTrapezSchuh)
               || (Hook.GetUseWithBlechschiene() && !UseDirektschiene) || DickePT < Hook.GetMinPTDicke()
               || DickePT > Hook.GetMaxPTDicke();
    default: return false;
    }
}

// A bolt has to pass four stages: covering, substructure, kind of bolt and, for bolts with a yield
// moment, thread length.
bool HangerBoltEntfernen(const THangerBolt& Bolt, TDachdeckung Deckung, const TStockSchraubenList& Parameter)
{
    switch (Deckung) {
    case ddPfanne:
        if (!Bolt.GetForPfanne())
            return true;
        break;
    case ddBiber:
        if (!Bolt.GetForBiberschwanz())
            return true;
        break;
    case ddSchiefer:
        if (!Bolt.GetForSchiefer())
            return true;
        break;
    case ddWelleternit:
        if (!Bolt.GetForWelleternit())
            return true;
        break;
    case ddTrapez:
        if (!Bolt.GetForTrapez())
            return true;
        break;
    case ddBitumenschindel:
        if (!Bolt.GetForBitumschindeln())
            return true;
        break;
    // Coverings without a case, ddSandwich among them, go straight on to the checks below.
    default: break;
    }
    const TUnterkonstruktionsmaterial uk = Parameter.GetMaterialUK();
    // The substructure only filters when the request names steel or wood; with another value bolts
    // of every substructure stay.
    if ((uk == ukStahl && Bolt.GetUnterkonstruktion() != ukStahl)
        || (uk == ukHolz && Bolt.GetUnterkonstruktion() != ukHolz))
        return true;
    // The yield moment tells the two kinds apart: 0 belongs to the UseStockschrauben option, any
    // other value to UseFassadenbauschrauben.
    const double fliessmoment = Bolt.GetFliessmoment();
    if ((!Parameter.GetUseStockschrauben() && fliessmoment == 0)
        || (!Parameter.GetUseFassadenbauschrauben() && fliessmoment != 0))
        return true;
    // The thread length is required only of bolts with a yield moment.
    if (fliessmoment == 0)
        return false;
    // With L1 = 40 and a screw-in depth of 60, a bolt for steel needs 40 + 60 + 20 = 120 mm of
    // thread and other bolts need 100 mm. Exactly 120 is enough, 119 is not.
    const double minGewinde = Parameter.GetL1() + Parameter.GetEinschraubtiefe()
                              + (Bolt.GetUnterkonstruktion() == ukStahl ? 20.0 : 0.0);
    return Bolt.GetLengthOfThreadMM() < minGewinde;
}

bool ModuleClampPasst(const TModuleClamp& Clamp, double Rahmenhoehe)
{
    // Both ends belong to the range: a clamp for 30 to 50 fits frames of 30 and of 50.
    return Clamp.GetMinHeightOfModulFrame() <= Rahmenhoehe && Rahmenhoehe <= Clamp.GetMaxHeightOfModulFrame();
}

bool ModuleEndClampPasst(const TModuleEndClamp& Clamp, double Rahmenhoehe)
{
    // A maximum of 0 marks a clamp for one single height, compared exactly. Treated as a range it
    // would fit no frame of positive height.
    if (Clamp.GetMaxHeightOfModulFrame() == 0)
        return Clamp.GetHeightOfModulFrame() == Rahmenhoehe;
    return Clamp.GetHeightOfModulFrame() <= Rahmenhoehe && Rahmenhoehe <= Clamp.GetMaxHeightOfModulFrame();
}

bool RailLaengeAusgeschlossen(const TRail& Rail, const TPlanungsParameterList& Planung)
{
    if (Rail.GetMontageSystem() != msPomilo)
        return false;
    const double laenge = Rail.GetLengthMM();
    const std::pair<double, bool> optionen[] = {
        {6000, Planung.GetUse6000()}, {3000, Planung.GetUse3000()}, {2400, Planung.GetUse2400()},
        {1800, Planung.GetUse1800()}, {1200, Planung.GetUse1200()}, {600, Planung.GetUse600()},
    };
    // A length outside the table, such as 4150, matches no entry and is therefore kept whatever
    // the options say.
    for (const auto& [stock, erlaubt] : optionen)
        if (Gleich(laenge, stock) && !erlaubt)
            return true;
    return false;
}

namespace {
// The images of the catalogue files read so far, unpacked, each with the stamp of the file it
// came from. A calculation reads the same files for every base rail and every call; a file is read
// again only when its stamp changed, or when it had changed too shortly before the last read for
// its stamp to tell.
struct TGelesenesBild
{
    // Without a value the entry counts as unread: an empty optional does not equal a current
    // stamp, so the next call reads the file again.
    std::optional<TFileStamp> Stand;
    QByteArray Bild;
};

// Guards Bilder and is held during reading and unpacking, so two calls that need the same file do
// not both read it.
std::mutex BilderSperre;
// The key is the full path, which keeps the images of the local and the server folder apart.
std::unordered_map<QString, TGelesenesBild> Bilder;

// The unpacked image of the file, or nothing when it cannot be read (the caller then reads the file
// itself, which reports why).
std::optional<QByteArray> KatalogBild(const QString& Pfad)
{
    const std::optional<TFileStamp> stand = TFileStamp::OfPath(Pfad);
    if (!stand || !stand->IsRegularFile())
        return std::nullopt;
    const std::lock_guard sperre(BilderSperre);
    TGelesenesBild& bild = Bilder[Pfad];
    if (bild.Stand == *stand)
        return bild.Bild;
    // Cleared before reading, so that each failure return below leaves an entry without stamp or
    // image and the next call tries again.
    bild = {};
    // Taken before the file is opened, because AfterRead needs the moment the read began to judge
    // the stamp.
    const std::int64_t lesebeginn = TFileStamp::ReadStart();
    QFile file(Pfad);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got and reports a failure only through error(); a partial image
    // must not enter the cache.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // The stamp comes from the open handle, so it belongs to the file that was read even if the
    // path has been given another file meanwhile.
    const std::optional<TFileStamp> gelesen = TFileStamp::AfterRead(file.handle(), lesebeginn);
    TMemoryStream stream(std::move(bytes));
    try {
        Packing::Unpack(stream, QString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    bild = {gelesen, std::move(stream.Bytes())};
    // QByteArray shares its data, so returning the image by value does not copy its bytes.
    return bild.Bild;
}
} // namespace

void LoadArticleList(TArtikelListBase& List, const TKatalogQuelle& Quelle, const QString& FileName)
{
    const QString pfad = DBCustom::FileInFolder(Quelle.Ordner, FileName);
    if (const std::optional<QByteArray> bild = KatalogBild(pfad))
        List.LoadFrom_OleVariant(*bild, QString());
    else
        List.LoadFrom_File(pfad, QString(), false);
}

std::unique_ptr<TBaseRails> LoadBaseRails(const TKatalogQuelle& Quelle, bool UseDirektschiene,
                                          double SickenAbstand, bool UntereLage, bool ObereLage)
{
    auto rails = std::make_unique<TBaseRails>();
    // The planner's own base-rail catalogue is the user's copy of the shared file.
    if (Quelle.IsLocal != 0)
        rails->LoadFromFile();
    else
        LoadArticleList(*rails, Quelle, QStringLiteral("cbaserail.cdb"));
    Filtere<TBaseRail>(*rails, [&](const TBaseRail& r) {
        return BaseRailEntfernen(r, UseDirektschiene, SickenAbstand, UntereLage, ObereLage);
    });
    return rails;
}

// A base rail with DBID 7 and a length of 4150 mm gives item number R7_4150 and a text ending in
// "4,15 m". The returned view refers to the item inside Rails.
TRail AddGeneratedRail(TRails& Rails, const TBaseRail& BaseRail)
{
    const double laenge = BaseRail.GetLength();
    // German notation, as the catalogue's texts, whatever locale the server runs in: the planner's
    // own calculation and the gateway's give the same texts.
    QLocale zahlen(QLocale::German, QLocale::Germany);
    zahlen.setNumberOptions(QLocale::OmitGroupSeparator);
    const TRail rail = Rails.addItem();
    rail.SetGrundSchiene(BaseRail.GetDBID());
    rail.SetLengthMM(laenge);
    rail.SetItemNo(QStringLiteral("R%1_%2").arg(BaseRail.GetDBID()).arg(laenge, 0, 'f', 0));
    const QString text = BaseRail.GetRailName() + QLatin1Char(' ') + zahlen.toString(laenge / 1000.0, 'f', 2)
                         + QStringLiteral(" m");
    rail.SetDescription_DEU(text);
    rail.SetDescription_ENG(text);
    rail.SetDescription_FRA(text);
    rail.SetDescription_ESP(text);
    rail.SetDescription_ITA(text);
    return rail;
}

void SortRailsByLength(TRails& Rails)
{
    // ClearListOnly hands the items over without deleting them, so the sort moves pointers only
    // and the loop below gives ownership back to the list.
    std::vector<std::unique_ptr<TUniversalObject>> items = Rails.ClearListOnly();
    // The comparison has to stay strict, as std::stable_sort requires; lengths 3000, 6000, 3000
    // become 6000, 3000, 3000.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return TRail(a.get()).GetLengthMM() > TRail(b.get()).GetLengthMM();
    });
    for (auto& item : items)
        Rails.Add(std::move(item));
}

std::unique_ptr<TRails> LoadRails(const TKatalogQuelle& Quelle, const TBaseRail& BaseRail,
                                  const TPlanungsParameterList& Planung)
{
    auto rails = std::make_unique<TRails>();
    LoadArticleList(*rails, Quelle, QStringLiteral("crail.cdb"));
    // Added before the filter, so the generated rail is tested like the catalogue's. Being last,
    // it also ends up behind catalogue rails of equal length.
    AddGeneratedRail(*rails, BaseRail);
    const std::int32_t id = BaseRail.GetDBID();
    // The rail file holds the rail fasteners too; they are no stock rails.
    Filtere<TRail>(*rails, [&](const TRail& r) {
        return r->GetTypID() != ArtikelTyp::Rail || r.GetGrundSchiene() != id
               || RailLaengeAusgeschlossen(r, Planung);
    });
    SortRailsByLength(*rails);
    return rails;
}

std::unique_ptr<TRailSplices> LoadRailSplices(const TKatalogQuelle& Quelle, std::int32_t BaseRailID)
{
    auto splices = std::make_unique<TRailSplices>();
    LoadArticleList(*splices, Quelle, QStringLiteral("crailsplice.cdb"));
    Filtere<TRailSplice>(*splices, [&](const TRailSplice& s) { return s.GetGrundSchiene() != BaseRailID; });
    return splices;
}

std::unique_ptr<TTelescopeRails> LoadTelescopeRails(const TKatalogQuelle& Quelle, std::int32_t BaseRailID,
                                                    bool UseTeleskop)
{
    auto rails = std::make_unique<TTelescopeRails>();
    LoadArticleList(*rails, Quelle, QStringLiteral("ctelescope.cdb"));
    // The option concerns the msPomilo system only; telescopic rails of other systems stay without
    // it.
    Filtere<TTelescopeRail>(*rails, [&](const TTelescopeRail& t) {
        return t.GetGrundSchiene() != BaseRailID || (t.GetMontageSystem() == msPomilo && !UseTeleskop);
    });
    return rails;
}

std::unique_ptr<TRoofHooks> LoadRoofHooks(const TKatalogQuelle& Quelle, TDachdeckung Deckung,
                                          const TStockSchraubenList& Parameter)
{
    auto hooks = std::make_unique<TRoofHooks>();
    LoadArticleList(*hooks, Quelle, QStringLiteral("croofhook.cdb"));
    // Read once for the whole catalogue, since each query opens the registry.
    const bool supervisor = GetSupervisor();
    Filtere<TRoofHook>(*hooks, [&](const TRoofHook& h) {
        return RoofHookEntfernen(h, Deckung, Parameter.GetDickePT(), Parameter.GetUseTrapezSchuh(),
                                 Parameter.GetUseDirektschiene(), supervisor);
    });
    return hooks;
}

std::unique_ptr<THangerBolts> LoadHangerBolts(const TKatalogQuelle& Quelle, TDachdeckung Deckung,
                                              const TStockSchraubenList& Parameter)
{
    auto bolts = std::make_unique<THangerBolts>();
    LoadArticleList(*bolts, Quelle, QStringLiteral("changerbolt.cdb"));
    Filtere<THangerBolt>(*bolts,
                         [&](const THangerBolt& b) { return HangerBoltEntfernen(b, Deckung, Parameter); });
    return bolts;
}

std::unique_ptr<TModuleClamps> LoadModuleClamps(const TKatalogQuelle& Quelle, double Rahmenhoehe)
{
    auto clamps = std::make_unique<TModuleClamps>();
    LoadArticleList(*clamps, Quelle, QStringLiteral("cmoduleclamp.cdb"));
    // The predicate answers whether a clamp fits while Filtere deletes on true, hence the
    // negation.
    Filtere<TModuleClamp>(*clamps, [&](const TModuleClamp& c) { return !ModuleClampPasst(c, Rahmenhoehe); });
    return clamps;
}

std::unique_ptr<TModuleEndClamps> LoadModuleEndClamps(const TKatalogQuelle& Quelle, double Rahmenhoehe)
{
    auto clamps = std::make_unique<TModuleEndClamps>();
    LoadArticleList(*clamps, Quelle, QStringLiteral("cmoduleendclamp.cdb"));
    Filtere<TModuleEndClamp>(*clamps,
                             [&](const TModuleEndClamp& c) { return !ModuleEndClampPasst(c, Rahmenhoehe); });
    return clamps;
}

} // namespace CalcKataloge
