#pragma once

// The bill of materials of a configuration: one row per article with quantity, packaging unit,
// prices and weight, in the order the rows were inserted.

#include "LangList.h"
#include "ModelViews.h"

// clang-format off
#define TALBRIX_FIELDS_TStueckListenItem(F) \
    F(ItemNo, 11001, Text) \
    F(Desc, 11002, Text) \
    F(Anzahl, 11003, LongInt) \
    F(Preis, 11004, Double) \
    /* Weight per piece. */ \
    F(Gewicht, 11005, Double) \
    F(EinzelPreis, 11006, Double) \
    /* Pieces per package. */ \
    F(VPE, 11007, LongInt) \
    F(BestellMenge, 11008, LongInt) \
    F(Prioritaet, 11009, LongInt) \
    F(Verwendung, 11010, Text) \
    /* The row names an article. */ \
    F(IsValid, 5020, Boolean) \
    /* The article's German and English descriptions, whatever language Desc is in: a report is \
       printed in the language of its texts. Absent in rows written before they were kept. */ \
    F(DescDEU, 11011, Text) \
    F(DescENG, 11012, Text)
// clang-format on

class TStueckListenItem : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TStueckListenItem)

    // The description in a language the planner's texts exist in (German, English); Desc where the
    // row keeps none in that language.
    QString DescIn(TLanguageselect Language) const;
};

// clang-format off
#define TALBRIX_FIELDS_TStueckListe(F) \
    F(IsValid, 5020, Own, Boolean)
// clang-format on

// The planning's child 11000; its child list holds the rows.
class TStueckListe : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TStueckListe)

    TStueckListenItem Insert(const QString& ItemNo, const QString& Desc, std::int32_t Anzahl,
                             std::int32_t VPE, double EinzelPreis, double Gewicht, std::int32_t Prioritaet,
                             const QString& Verwendung) const;
    TStueckListenItem getItem(int Index) const;
    // 0 when the list object or its child list is missing.
    int Count() const;
    void Clear() const;
    // The list is valid when every row is (an empty list is).
    void Validate() const;
    // False until validated.
    bool IsValid() const { return Boolean(idIsValid); }
    bool GetIsValid() const { return IsValid(); }
    // Rows carry no language-dependent texts of their own.
    void UpdateLanguageStrings() const {}

private:
    TUniversalList* Rows() const { return Object() ? Object()->ChildList() : nullptr; }
};
