/*
 * Maps the system's article numbers to the customer's own, with loading and saving going through
 * the one path that FileName builds. Lookup is a linear scan, so of duplicate article numbers the
 * first in the list counts.
 */
#include "DBItemNo.h"

#include "DBCustom.h"

#include <QFileInfo>

QString TArtikelNrListe::FileName()
{
    return DBCustom::FileInFolder(DBCustom::UserDir(), QStringLiteral("cItemNo.cdb"));
}

bool TArtikelNrListe::LoadFromFile()
{
    if (!QFileInfo(FileName()).isFile())
        return false;
    return LoadFrom_File(FileName(), QString(), false);
}

bool TArtikelNrListe::SaveToFile()
{
    return SaveTo_File(FileName(), true, QString(), false, 0);
}

bool TArtikelNrListe::searchItem(const QString& ItemNo, QString& Kundenartikelnummer) const
{
    // ItemNo and Kundenartikelnummer must be different strings: clearing the output first would
    // also empty the number being searched for.
    Kundenartikelnummer.clear();
    for (TUniversalObject* object : *this) {
        const TArtikelNrItem item(object);
        if (item.GetArtikelnummer() == ItemNo) {
            Kundenartikelnummer = item.GetKundenArtikelnummer();
            return true;
        }
    }
    return false;
}

TArtikelNrItem TArtikelNrListe::getItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        return TArtikelNrItem();
    return TArtikelNrItem(GetItem(Index));
}

TArtikelNrItem TArtikelNrListe::addItem()
{
    return TArtikelNrItem(NewItem(this, ArtikelTyp::KundenItemNo, QStringLiteral("KundenItemNo")));
}
