/*
 * Adds, reads and checks the article rows of a bill of materials. Insert derives each row's own
 * flag from its article number, and Validate folds those flags into the list's flag. That flag is
 * stored, not computed on reading, so Validate has to run again after rows are added or cleared.
 */
#include "StueckListe.h"

TStueckListenItem TStueckListe::Insert(const QString& ItemNo, const QString& Desc, std::int32_t Anzahl,
                                       std::int32_t VPE, double EinzelPreis, double Gewicht,
                                       std::int32_t Prioritaet, const QString& Verwendung) const
{
    TUniversalList* rows = Object()->PrepareChildList();
    TUniversalObject* row =
        rows->NewItem(rows, PlanungsTyp::StueckListItem, QStringLiteral("StueckListItem"));
    row->PreparePropertyListShort();
    const TStueckListenItem item(row);
    item.SetItemNo(ItemNo);
    item.SetDesc(Desc);
    item.SetAnzahl(Anzahl);
    item.SetVPE(VPE);
    item.SetEinzelPreis(EinzelPreis);
    item.SetGewicht(Gewicht);
    item.SetPrioritaet(Prioritaet);
    item.SetVerwendung(Verwendung);
    item.SetIsValid(!ItemNo.isEmpty());
    return item;
}

QString TStueckListenItem::DescIn(TLanguageselect Language) const
{
    // A language other than English or German leaves the text empty and so falls back to Desc, as
    // does a row lacking that translation.
    const QString text = Language == lseng ? GetDescENG() : Language == lsdeu ? GetDescDEU() : QString();
    return text.isEmpty() ? GetDesc() : text;
}

TStueckListenItem TStueckListe::getItem(int Index) const
{
    if (!Rows()) {
        UniObject::CheckIndex(Index, -1);
        return TStueckListenItem();
    }
    return TStueckListenItem(Rows()->GetItem(Index));
}

int TStueckListe::Count() const
{
    return Rows() ? Rows()->Count() : 0;
}

void TStueckListe::Clear() const
{
    if (Rows())
        Rows()->Clear();
}

void TStueckListe::Validate() const
{
    bool valid = true;
    // Stops at the first invalid row.
    for (int i = 0; i < Count() && valid; ++i)
        valid = TStueckListenItem(Rows()->GetItem(i)).GetIsValid();
    SetBoolean(idIsValid, valid);
}
