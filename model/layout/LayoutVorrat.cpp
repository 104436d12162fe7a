#include "LayoutVorrat.h"

#include "PropertyNumeric.h"
#include "Schienen.h"

#include <iterator>
#include <typeinfo>

namespace {

thread_local TLayoutVorrat* Aktiv = nullptr;

// A record and a point value as they are when made: the fields a kept one takes back.
const TUniversalObject& NeuesObjekt()
{
    static const TUniversalObject neu(0, 0, 0, 0, 0, QString(), nullptr);
    return neu;
}

const TPropertyObject_Short& NeuerWert()
{
    static const std::unique_ptr<TUniversalObject> objekt = [] {
        auto o = std::make_unique<TUniversalObject>(0, 0, 0, 0, 0, QString(), nullptr);
        o->SetShortValue_Double(1, 0);
        return o;
    }();
    return *objekt->ShortProps()->GetItem(0);
}

// Gives a kept record the identity and fields a record made in Liste gets; its values and child
// list are seen to apart.
void AlsNeu(TUniversalObject& O, std::int32_t ID, std::uint8_t ID2, std::int32_t TypID,
            const TUniversalList& Liste, const QString& Name)
{
    const TUniversalObject& neu = NeuesObjekt();
    O.SetName(Name);
    O.SetID(ID);
    O.SetID2(ID2);
    O.SetTypID(TypID);
    O.SetParentID(Liste.GetParentID());
    O.SetParentID2(Liste.GetParentID2());
    O.SetZuordnungNr(neu.GetZuordnungNr());
    O.SetSecurityValue(neu.GetSecurityValue());
    O.SetSortOrder(neu.GetSortOrder());
    O.SetServerInfo(neu.GetServerInfo());
    O.SetImageIndex(neu.GetImageIndex());
    O.SetSelectedIndex(neu.GetSelectedIndex());
    O.SetLastUpdate(neu.GetLastUpdate());
    O.SetUpdateNr(neu.GetUpdateNr());
    O.SetData(neu.GetData());
    O.SetObjectStatus_AsInteger(neu.GetObjectStatus_AsInteger());
    O.FreeAndNilPropertyList();
    O.FreeAndNilRefList();
    // Last: the setters above mark the record changed.
    O.SetStatusDef_AsInteger(neu.GetStatusDef_AsInteger());
}

// Whether a kept value can serve as the double under ID that the caller writes next: then it is
// made as a new one is before its first write.
bool WertAlsNeu(TPropertyObject_Short* Wert, std::int32_t ID)
{
    if (!Wert || typeid(*Wert) != typeid(TPr_Double_Short) || Wert->GetID() != ID || Wert->PropSourceList())
        return false;
    auto& d = static_cast<TPr_Double_Short&>(*Wert);
    const auto& neu = static_cast<const TPr_Double_Short&>(NeuerWert());
    d.SetSourceProperty(nullptr);
    d.SetValueTest_BySourceProperty(neu.GetValueTest_BySourceProperty());
    d.SetOnGetValueAsString({});
    d.SetLastUpdate(neu.GetLastUpdate());
    d.SetUpdateNr(neu.GetUpdateNr());
    d.SetPropStatus(neu.GetPropStatus());
    d.SetPropServerInfo(neu.GetPropServerInfo());
    d.SetStatus_Deleted(neu.GetStatus_Deleted());
    d.SetEmpty(neu.GetEmpty());
    d.SetStatus_New(neu.GetStatus_New());
    d.SetStatus_Changed(neu.GetStatus_Changed());
    return d.StatusDef() == neu.StatusDef();
}

// Gives a kept record the value list a new one has: none, or an empty one but for the first
// Anzahl doubles from ErsteID on, which the caller writes next.
void WerteAlsNeu(TUniversalObject& O, bool MitListe, std::int32_t ErsteID, int Anzahl)
{
    TPropertyList_Short* werte = O.ShortProps();
    if (werte && (!MitListe || typeid(*werte) != typeid(TPropertyList_Short))) {
        O.FreeAndNilShortPropertyList();
        werte = nullptr;
    }
    if (!MitListe)
        return;
    if (!werte)
        werte = O.PreparePropertyListShort();
    werte->SetSourcePropertyList(nullptr);
    int behalten = 0;
    while (behalten < Anzahl && behalten < werte->Count()
           && WertAlsNeu(werte->GetItem(behalten), ErsteID + behalten))
        ++behalten;
    for (int i = werte->Count() - 1; i >= behalten; --i)
        werte->Delete(i);
}

// A rail as TSchienen::Ausstatten lays it: its five children in their order.
bool IstSchiene(const TUniversalObject& O)
{
    const TUniversalList* kinder = O.ChildList();
    if (O.GetTypID() != PlanungsTyp::Schiene || !kinder
        || kinder->Count() != static_cast<int>(std::size(TSchienen::Kinder)))
        return false;
    for (int k = 0; k < kinder->Count(); ++k) {
        const TUniversalObject* kind = kinder->GetItem(k);
        const TSchienen::TKind& soll = TSchienen::Kinder[k];
        if (kind->GetTypID() != soll.TypID || kind->GetName() != QLatin1String(soll.Name))
            return false;
    }
    return true;
}

} // namespace

TLayoutVorrat::TLayoutVorrat()
{
    if (!Aktiv) {
        Aktiv = this;
        FAktiv = true;
    }
    // The records a kept one is compared with live as long as the program: made on the run's
    // pages, they would hold one of them for good.
    NeuesObjekt();
    NeuerWert();
    FSeiten.emplace();
}

TLayoutVorrat::~TLayoutVorrat()
{
    if (FAktiv)
        Aktiv = nullptr;
}

void TLayoutVorrat::Leere(TUniversalList* List)
{
    Behalte(List, false);
}

void TLayoutVorrat::LeereSchienen(TUniversalList* Rails)
{
    Behalte(Rails, true);
}

void TLayoutVorrat::Behalte(TUniversalList* List, bool Schienen)
{
    if (!List)
        return;
    if (!Aktiv) {
        List->Clear();
        return;
    }
    TFolge& folge = Aktiv->FListen[List];
    // Plain records are not looked at here: each is read once, when it is taken back.
    for (std::unique_ptr<TUniversalObject>& item : List->ClearListOnly()) {
        // A rail keeps its children; what they list waits for the rail's next use.
        if (Schienen && IstSchiene(*item))
            for (TUniversalObject* kind : *item->ChildList())
                Behalte(kind->ChildList(), false);
        folge.Eintraege.push_back(std::move(item));
    }
}

std::unique_ptr<TUniversalObject> TLayoutVorrat::Naechster(const TUniversalList* Liste)
{
    if (!Aktiv)
        return nullptr;
    const auto it = Aktiv->FListen.find(Liste);
    if (it == Aktiv->FListen.end())
        return nullptr;
    TFolge& folge = it->second;
    if (folge.Naechster == folge.Eintraege.size()) {
        Aktiv->FListen.erase(it);
        return nullptr;
    }
    std::unique_ptr<TUniversalObject> item = std::move(folge.Eintraege[folge.Naechster++]);
    if (folge.Naechster == folge.Eintraege.size())
        Aktiv->FListen.erase(it);
    return item;
}

TUniversalObject* TLayoutVorrat::Koord(TUniversalList* List, std::int32_t TypID, const QString& Name)
{
    std::unique_ptr<TUniversalObject> item = Naechster(List);
    if (!item)
        return nullptr;
    std::int32_t id = 0;
    std::uint8_t id2 = 0;
    List->FindNextFreeID(id, id2);
    // Asked first: letting go of a list makes the lists above search their tree again.
    if (item->ChildList())
        item->FreeAndNilChildList();
    AlsNeu(*item, id, id2, TypID, *List, Name);
    WerteAlsNeu(*item, true, TKoord::idP1, 3);
    return List->Add(std::move(item), true);
}

TUniversalObject* TLayoutVorrat::Schiene(TUniversalList* Rails, std::int32_t ID, std::uint8_t ID2)
{
    std::unique_ptr<TUniversalObject> rail = Naechster(Rails);
    // Anything else the list held is not taken back.
    while (rail && !IstSchiene(*rail))
        rail = Naechster(Rails);
    if (!rail)
        return nullptr;
    AlsNeu(*rail, ID, ID2, PlanungsTyp::Schiene, *Rails, rail->GetName());
    WerteAlsNeu(*rail, false, 0, 0);
    // The children take their identities anew in their order, as Ausstatten gives them.
    TUniversalList* kinder = rail->ChildList();
    std::vector<std::unique_ptr<TUniversalObject>> alte = kinder->ClearListOnly();
    for (std::size_t k = 0; k < alte.size(); ++k) {
        TUniversalObject& kind = *alte[k];
        std::int32_t id = 0;
        std::uint8_t id2 = 0;
        kinder->FindNextFreeID(id, id2);
        AlsNeu(kind, id, id2, kind.GetTypID(), *kinder, kind.GetName());
        const bool endpunkte = k == 0;
        WerteAlsNeu(kind, endpunkte, TKoord::idP1, 6);
        if (!endpunkte)
            kind.PrepareChildList();
        else if (kind.ChildList())
            kind.FreeAndNilChildList();
        kinder->Add(std::move(alte[k]), true);
    }
    return Rails->Add(std::move(rail), true);
}
