#pragma once

// Interface of the article-database server ComDBTalbrix, shared by the server and its clients.
// The planner creates it only to load the postal-code zone list when it does not run locally.

#include "ComServer.h"

inline constexpr TGUID CLASS_DBConnTalbrix{
    0x82CA1C99, 0x804E, 0x40D4, {0x95, 0xE8, 0x21, 0x21, 0x4B, 0x99, 0xD6, 0xF5}};

// Both methods carry the postal-code list as an object-list package (a QByteArray in the variant).
class IDBConnTalbrix : public IAppServer
{
public:
    static constexpr TGUID IID{0xEAB61611, 0x44AA, 0x4137, {0xA1, 0x07, 0xCA, 0x99, 0x0B, 0x29, 0x48, 0x87}};
    static constexpr std::int32_t DISPID_getPLZListe = 1;
    static constexpr std::int32_t DISPID_setPLZListe = 2;

    // Every row of the table SlzWlz as items of type 10000 "PLZ".
    virtual HRESULT getPLZListe(QVariant& Result) = 0;
    // Replaces the table SlzWlz with the rows of the package.
    virtual HRESULT setPLZListe(const QVariant& PLZListe) = 0;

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
