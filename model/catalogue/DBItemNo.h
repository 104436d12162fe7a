#pragma once

// The planner's own numbers for the system's articles ("cItemNo.cdb" in the per-user folder): the
// bill of materials shows a customer's number next to each article number it knows.

#include "ModelViews.h"

// clang-format off
#define TALBRIX_FIELDS_TArtikelNrItem(F) \
    /* The system's article number. */ \
    F(Artikelnummer, 10000, Text) \
    /* The customer's own number for it. */ \
    F(KundenArtikelnummer, 10176, Text)
// clang-format on

class TArtikelNrItem : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TArtikelNrItem)
};

class TArtikelNrListe : public TUniversalList
{
public:
    TArtikelNrListe() = default;

    // Loads the user's file when it exists; false (and the list unchanged) when it does not.
    bool LoadFromFile();
    bool SaveToFile();
    // The customer number of the first item with exactly this article number (case-sensitive);
    // false and an empty text when there is none.
    bool searchItem(const QString& ItemNo, QString& Kundenartikelnummer) const;
    // None for an index out of range, without a message.
    TArtikelNrItem getItem(int Index) const;
    // A new item without values.
    TArtikelNrItem addItem();

    static QString FileName();
};
