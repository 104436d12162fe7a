/*
 * Loads and saves the postal-code zone rows and converts load-zone texts to zone values and back.
 * Load and Save choose by IsLocal between the catalogue file and the server, with which the whole
 * list is exchanged as one byte-array package. Failed server calls raise through OleCheck, whereas
 * a list that cannot be read or packed gives false.
 */
#include "PLZListe.h"

#include "ComDBConnTalbrix_TLB.h"
#include "DBCustom.h"
#include "ListImage.h"

#include <array>

namespace DBWlzSlz {
namespace {
// The index is the numeric zone value, so the order has to follow TWLZ_D: "2a" stands at 3 and
// "4b" at 8.
const std::array<QString, 9> WLZTexte{
    QString(),           QStringLiteral("1"),  QStringLiteral("2"), QStringLiteral("2a"),
    QStringLiteral("3"), QStringLiteral("3a"), QStringLiteral("4"), QStringLiteral("4a"),
    QStringLiteral("4b")};
const std::array<QString, 6> SLZTexte{QString(),           QStringLiteral("1"),  QStringLiteral("1a"),
                                      QStringLiteral("2"), QStringLiteral("2a"), QStringLiteral("3")};
} // namespace

TWLZ_D TextToWLZ(const QString& Text)
{
    // Index 0 belongs to no zone and is skipped; "3a" matches at 5 and becomes the zone of value
    // 5.
    for (std::size_t i = 1; i < WLZTexte.size(); ++i)
        if (WLZTexte[i] == Text)
            return static_cast<TWLZ_D>(i);
    return wzNone;
}

TSLZ_D TextToSLZ(const QString& Text)
{
    for (std::size_t i = 1; i < SLZTexte.size(); ++i)
        if (SLZTexte[i] == Text)
            return static_cast<TSLZ_D>(i);
    return szNone;
}

QString WLZToText(TWLZ_D Zone)
{
    // A value beyond the table gives an empty text instead of reading past the array.
    return Zone < WLZTexte.size() ? WLZTexte[Zone] : QString();
}

QString SLZToText(TSLZ_D Zone)
{
    return Zone < SLZTexte.size() ? SLZTexte[Zone] : QString();
}
} // namespace DBWlzSlz

QString TPLZList::FileName()
{
    return DBCustom::FileInFolder(DBCustom::SharedDataDir(), QStringLiteral("cplz.cdb"));
}

TPLZBereich TPLZList::addItem()
{
    TUniversalObject* row = NewItem(this, ArtikelTyp::PLZ, QStringLiteral("PLZ"));
    row->PreparePropertyListShort();
    return TPLZBereich(row);
}

bool TPLZList::Load(bool IsLocal)
{
    if (IsLocal)
        return LoadFrom_File(FileName(), QString(), false);
    return LoadFromPackage(ServerPackage());
}

QByteArray TPLZList::ServerPackage()
{
    QVariant package;
    const ComPtr<IDBConnTalbrix> server = CoDBConnTalbrix::Create();
    OleCheck(server->getPLZListe(package));
    return package.toByteArray();
}

bool TPLZList::LoadFromPackage(const QByteArray& Package)
{
    return LoadFrom_OleVariant(Package, QString()) == ListImage::lrRead;
}

bool TPLZList::Save(bool IsLocal)
{
    if (IsLocal)
        return ExportToFile();
    QByteArray package;
    // Packed before the server is created, so a list that cannot be packed never reaches it.
    if (!SaveTo_OleVariantEx(package, true, QString(), 0))
        return false;
    const ComPtr<IDBConnTalbrix> server = CoDBConnTalbrix::Create();
    OleCheck(server->setPLZListe(QVariant(package)));
    return true;
}

bool TPLZList::ExportToFile()
{
    return SaveTo_File(FileName(), true, QString(), false, 0);
}
