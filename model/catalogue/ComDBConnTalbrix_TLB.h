#pragma once

// Interface of the article-database server ComDBTalbrix, shared by the server and its clients.
// The planner creates it only to load the postal-code zone list when it does not run locally; the
// other methods serve maintenance tools.

#include "ComServer.h"

inline constexpr TGUID LIBID_ComDBConnTalbrix{
    0x57C0235E, 0xB2E9, 0x44DC, {0xAD, 0x93, 0x34, 0x76, 0x04, 0x53, 0x22, 0x88}};
inline constexpr TGUID CLASS_DBConnTalbrix{
    0x82CA1C99, 0x804E, 0x40D4, {0x95, 0xE8, 0x21, 0x21, 0x4B, 0x99, 0xD6, 0xF5}};

// Failures of the server's calls that a client tells in its own words, beside the codes of the
// safecall convention: the table is not in the database (the code database clients know for it),
// and the database cannot be opened (its server not reached, the database unknown, the login refused).
inline constexpr HRESULT DB_E_NOTABLE = MakeHResult(0x80040E37u);
inline constexpr HRESULT DBCONN_E_CANNOTOPEN = MakeHResult(0x80048001u);

// The article database server: a get method per table answers the whole table as an object-list
// package (a QByteArray in the variant) of the table's article list; a set method replaces the table
// with the items of such a package. Methods in interface order, with their dispatch ids.
class IDBConnTalbrix : public IAppServer
{
public:
    static constexpr TGUID IID{0xEAB61611, 0x44AA, 0x4137, {0xA1, 0x07, 0xCA, 0x99, 0x0B, 0x29, 0x48, 0x87}};
    static constexpr std::int32_t DISPID_getBrackets = 301;
    static constexpr std::int32_t DISPID_getWoodscrews = 302;
    static constexpr std::int32_t DISPID_getHangerbolts = 303;
    static constexpr std::int32_t DISPID_getLaminateClamps = 305;
    static constexpr std::int32_t DISPID_getLaminateEndClamps = 306;
    static constexpr std::int32_t DISPID_getModuleClamps = 307;
    static constexpr std::int32_t DISPID_getModuleEndClamps = 308;
    static constexpr std::int32_t DISPID_getRails = 309;
    static constexpr std::int32_t DISPID_getRailFasteners = 310;
    static constexpr std::int32_t DISPID_getRailSplices = 311;
    static constexpr std::int32_t DISPID_getRoofHooks = 312;
    static constexpr std::int32_t DISPID_getSlippingProtections = 313;
    static constexpr std::int32_t DISPID_getTelescopeRails = 314;
    static constexpr std::int32_t DISPID_createAllTables = 315;
    static constexpr std::int32_t DISPID_droppAllTables = 316;
    static constexpr std::int32_t DISPID_getBaseRails = 304;
    static constexpr std::int32_t DISPID_setBaseRails = 331;
    static constexpr std::int32_t DISPID_setBrackets = 332;
    static constexpr std::int32_t DISPID_setWoodscrews = 333;
    static constexpr std::int32_t DISPID_setHangerbolts = 334;
    static constexpr std::int32_t DISPID_setLaminateClamps = 335;
    static constexpr std::int32_t DISPID_setLaminateEndClamps = 336;
    static constexpr std::int32_t DISPID_setModuleClamps = 337;
    static constexpr std::int32_t DISPID_setModuleEndClamps = 338;
    static constexpr std::int32_t DISPID_setRails = 339;
    static constexpr std::int32_t DISPID_setRailFasteners = 340;
    static constexpr std::int32_t DISPID_setRailSplices = 341;
    static constexpr std::int32_t DISPID_setRoofhooks = 342;
    static constexpr std::int32_t DISPID_setSlippingProtections = 343;
    static constexpr std::int32_t DISPID_setTelescopeRails = 344;
    static constexpr std::int32_t DISPID_getPLZListe = 345;
    static constexpr std::int32_t DISPID_setPLZListe = 346;
    static constexpr std::int32_t DISPID_getXStones = 347;
    static constexpr std::int32_t DISPID_setXStones = 348;

    virtual HRESULT getBrackets(QVariant& Result) = 0;
    virtual HRESULT getWoodscrews(QVariant& Result) = 0;
    virtual HRESULT getHangerbolts(QVariant& Result) = 0;
    virtual HRESULT getLaminateClamps(QVariant& Result) = 0;
    virtual HRESULT getLaminateEndClamps(QVariant& Result) = 0;
    virtual HRESULT getModuleClamps(QVariant& Result) = 0;
    virtual HRESULT getModuleEndClamps(QVariant& Result) = 0;
    virtual HRESULT getRails(QVariant& Result) = 0;
    virtual HRESULT getRailFasteners(QVariant& Result) = 0;
    virtual HRESULT getRailSplices(QVariant& Result) = 0;
    virtual HRESULT getRoofHooks(QVariant& Result) = 0;
    virtual HRESULT getSlippingProtections(QVariant& Result) = 0;
    virtual HRESULT getTelescopeRails(QVariant& Result) = 0;
    virtual HRESULT createAllTables() = 0;
    virtual HRESULT droppAllTables() = 0;
    virtual HRESULT getBaseRails(QVariant& Result) = 0;
    virtual HRESULT setBaseRails(const QVariant& List) = 0;
    virtual HRESULT setBrackets(const QVariant& List) = 0;
    virtual HRESULT setWoodscrews(const QVariant& List) = 0;
    virtual HRESULT setHangerbolts(const QVariant& List) = 0;
    virtual HRESULT setLaminateClamps(const QVariant& List) = 0;
    virtual HRESULT setLaminateEndClamps(const QVariant& List) = 0;
    virtual HRESULT setModuleClamps(const QVariant& List) = 0;
    virtual HRESULT setModuleEndClamps(const QVariant& List) = 0;
    virtual HRESULT setRails(const QVariant& List) = 0;
    virtual HRESULT setRailFasteners(const QVariant& List) = 0;
    virtual HRESULT setRailSplices(const QVariant& List) = 0;
    virtual HRESULT setRoofhooks(const QVariant& List) = 0;
    virtual HRESULT setSlippingProtections(const QVariant& List) = 0;
    virtual HRESULT setTelescopeRails(const QVariant& List) = 0;
    virtual HRESULT getPLZListe(QVariant& Result) = 0;
    virtual HRESULT setPLZListe(const QVariant& PLZListe) = 0;
    virtual HRESULT getXStones(QVariant& Result) = 0;
    virtual HRESULT setXStones(const QVariant& List) = 0;

protected:
    ~IDBConnTalbrix() = default;
};

// Creator of the server's class.
namespace CoDBConnTalbrix {
// In process, by class id. A class that cannot be created raises EOleSysError with the system's
// message followed by ", ClassID: " and the class id.
ComPtr<IDBConnTalbrix> Create();
// The server on another machine is not reachable this way (it is served only in process): an
// empty machine name, "localhost" or this host's name create in process, any other name raises
// EOleSysError (E_NOTIMPL).
ComPtr<IDBConnTalbrix> CreateRemote(const QString& MachineName);
} // namespace CoDBConnTalbrix
