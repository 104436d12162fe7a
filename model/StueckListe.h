#pragma once

// The bill of materials of a configuration: one row per article with quantity, packaging unit,
// prices and weight, in the order the rows were inserted.

#include "ModelViews.h"

class TStueckListenItem : public TModelObject
{
public:
    using TModelObject::TModelObject;

    QString GetItemNo() const { return Text(11001); }
    void SetItemNo(const QString& Value) const { SetText(11001, Value); }
    QString GetDesc() const { return Text(11002); }
    void SetDesc(const QString& Value) const { SetText(11002, Value); }
    std::int32_t GetAnzahl() const { return LongInt(11003); }
    void SetAnzahl(std::int32_t Value) const { SetLongInt(11003, Value); }
    double GetPreis() const { return Double(11004); }
    void SetPreis(double Value) const { SetDouble(11004, Value); }
    // Weight per piece.
    double GetGewicht() const { return Double(11005); }
    void SetGewicht(double Value) const { SetDouble(11005, Value); }
    double GetEinzelPreis() const { return Double(11006); }
    void SetEinzelPreis(double Value) const { SetDouble(11006, Value); }
    // Pieces per package.
    std::int32_t GetVPE() const { return LongInt(11007); }
    void SetVPE(std::int32_t Value) const { SetLongInt(11007, Value); }
    std::int32_t GetBestellMenge() const { return LongInt(11008); }
    void SetBestellMenge(std::int32_t Value) const { SetLongInt(11008, Value); }
    std::int32_t GetPrioritaet() const { return LongInt(11009); }
    void SetPrioritaet(std::int32_t Value) const { SetLongInt(11009, Value); }
    QString GetVerwendung() const { return Text(11010); }
    void SetVerwendung(const QString& Value) const { SetText(11010, Value); }
    // The row names an article.
    bool GetIsValid() const { return Boolean(5020); }
    void SetIsValid(bool Value) const { SetBoolean(5020, Value); }
};

// The planning's child 11000; its child list holds the rows.
class TStueckListe : public TModelObject
{
public:
    using TModelObject::TModelObject;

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
    bool IsValid() const { return Boolean(5020); }
    bool GetIsValid() const { return IsValid(); }
    // Rows carry no language-dependent texts of their own.
    void UpdateLanguageStrings() const {}

private:
    TUniversalList* Rows() const { return Object() ? Object()->ChildList() : nullptr; }
};
