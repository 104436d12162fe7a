#pragma once

// The records and lists below a planning: positions of modules, clamps, fasteners, slip protections,
// adapters, connectors and labels, the module strings and the module fields. Each is a view over a
// plain universal object or list; the layout generator rewrites them, the views draw them.

#include "GlobaleTypen.h"
#include "LangList.h"
#include "ModelViews.h"

class THausParameterList;
class TModultyp;

// The side of the module row that an end clamp closes.
enum TPosition : std::uint8_t
{
    poLeft,
    poRight,
    poTop,
    poBottom,
};

enum TAdapterTyp : std::uint8_t
{
    atQuerLang,
    atQuerKurzOben,
    atQuerKurzUnten,
    atHochkant,
};

// clang-format off
#define TALBRIX_FIELDS_TKoord(F) \
    F(P1, 5002, Point) \
    F(P2, 5005, Point) \
    F(Modulfeldnummer, 5061, LongInt) \
    /* A module removed by the planner: a gap in its string, left out of every extreme and count. */ \
    F(Transparent, 5062, Boolean) \
    F(Verschattung, 5065, Double)
// clang-format on

// The common coordinate record: a position, or the two ends or corners of an element.
class TKoord : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TKoord)
};

// clang-format off
#define TALBRIX_FIELDS_TModuleEndClampKoord(F) \
    F(Pos, 5012, Own, LongInt)
// clang-format on

class TModuleEndClampKoord : public TKoord
{
public:
    using TKoord::TKoord;

    TALBRIX_RECORD_FIELDS(TModuleEndClampKoord)

    TPosition GetPos() const { return static_cast<TPosition>(LowByte(idPos)); }
    // Values beyond the last side store poLeft.
    void SetPos(TPosition Value) const { SetLongInt(idPos, Value <= poBottom ? Value : poLeft); }
};

// Base of the position lists: items with a short-property list and P1.
class TKoordListe : public TModelList
{
public:
    using TModelList::TModelList;

protected:
    TUniversalObject* InsertKoord(std::int32_t TypID, const QString& Name, const TPoint3D& P1) const;
};

class THakenKoords : public TKoordListe
{
public:
    using TKoordListe::TKoordListe;
    TKoord Insert(const TPoint3D& P1) const;
    TKoord getHakenKoord(int Index) const { return TKoord(ItemAt(Index)); }
};

class TModuleClampKoords : public TKoordListe
{
public:
    using TKoordListe::TKoordListe;
    TKoord Insert(const TPoint3D& P1) const;
    TKoord getKoord(int Index) const { return TKoord(ItemAt(Index)); }
};

class TModuleEndClampKoords : public TKoordListe
{
public:
    using TKoordListe::TKoordListe;
    TModuleEndClampKoord Insert(const TPoint3D& P1, TPosition Position) const;
    TModuleEndClampKoord getKoord(int Index) const { return TModuleEndClampKoord(ItemAt(Index)); }
};

// Gaps of thermal expansion joints on a rail, ordered by their sort value.
class TLueckenKoords : public TKoordListe
{
public:
    using TKoordListe::TKoordListe;
    TKoord Insert(const TPoint3D& P1, std::int32_t SortValue) const;
    TKoord getLueckenKoord(int Index) const { return TKoord(ItemAt(Index)); }
};

class TRutschsicherungen : public TKoordListe
{
public:
    using TKoordListe::TKoordListe;
    TKoord Insert(const TPoint3D& P1) const;
    TKoord getKoord(int Index) const { return TKoord(ItemAt(Index)); }
};

// One module string (a row or column of modules). Extremes are taken over the visible modules;
// with none, minima answer +1.7e308 and maxima -1.7e308.
class TModulKoords : public TKoordListe
{
public:
    using TKoordListe::TKoordListe;
    TKoord Insert(const TPoint3D& P1) const;
    TKoord getModulKoord(int Index) const { return TKoord(ItemAt(Index)); }

    double Left() const;
    // The largest P1.x plus the module's extent along x in the owning planning's orientation.
    double Right() const;
    double Top() const;
    double Bottom() const;
    double High() const;
    double Low() const;
    int VisibleModuleCount() const;
    // The first module's field number, -1 for an empty string; the setter numbers every module.
    std::int32_t GetModulfeldnummer() const;
    void SetModulfeldnummer(std::int32_t Value) const;
    // Purlins resp. rafters lying under the string.
    int PfettenCount(const THausParameterList& Haus, const TModultyp& Modultyp) const;
    int SparrenCount(const THausParameterList& Haus) const;

private:
    template <class Pick> double Extreme(bool Maximum, const Pick& Value) const;
    double ModulBreiteInX() const;
};

// The module strings of a planning: items 5000 "Modulkoords" whose child lists are the strings.
class TModulStraenge : public TModelList
{
public:
    using TModelList::TModelList;
    TModulKoords Add() const;
    // The string at Index; none when Index lies outside the list.
    TModulKoords getModulStrang(int Index) const;
    int TotalModulCount() const;
    int TotalVisibleModulCount() const;
    double Left() const;
    double Right() const;
    double Top() const;
    double Bottom() const;
    double High() const;
    double Low() const;
    // The same over the strings with Left < X < Right only.
    double Top(double X) const;
    double Bottom(double X) const;
    double High(double X) const;
    double Low(double X) const;

private:
    template <class Pick> double Extreme(bool Maximum, const Pick& Value, bool OnlyOver, double X) const;
};

class TModulFeld : public TModelObject
{
public:
    using TModelObject::TModelObject;
    // The field's rectangle (P1, P2).
    TKoord GetPVFeldSize() const { return TKoord(Child(PlanungsTyp::PVFeldSize)); }
};

class TModulFelder : public TModelList
{
public:
    using TModelList::TModelList;
    TModulFeld Add() const;
    TModulFeld getItem(int Index) const { return TModulFeld(ItemAt(Index)); }
    // Over both corners of every field.
    double Left() const;
    double Right() const;
    double BottomY() const;
    double TopY() const;

private:
    template <class Pick> double Extreme(bool Maximum, const Pick& Value) const;
};

// clang-format off
#define TALBRIX_FIELDS_TAdapter(F) \
    F(Typ, 5029, Enum, TAdapterTyp) \
    F(P1, 5002, Point)
// clang-format on

class TAdapter : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TAdapter)
};

class TAdapterList : public TModelList
{
public:
    using TModelList::TModelList;
    TAdapter Add() const
    {
        return TAdapter(Append(PlanungsTyp::Adapter, QStringLiteral("Adapter"), true, false));
    }
    TAdapter getAdapter(int Index) const { return TAdapter(ItemAt(Index)); }
};

// clang-format off
#define TALBRIX_FIELDS_TSchienenverbinderstueck(F) \
    F(P1, 5002, Point) \
    F(Ausrichtung, 5030, Enum, TVerbinderausrichtung)
// clang-format on

class TSchienenverbinderstueck : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TSchienenverbinderstueck)
};

class TSchienenverbinder : public TModelList
{
public:
    using TModelList::TModelList;
    TSchienenverbinderstueck Add() const
    {
        return TSchienenverbinderstueck(Append(PlanungsTyp::Schienenverbinderstueck,
                                               QStringLiteral("Schienenverbinderstueck"), true, false));
    }
    TSchienenverbinderstueck getItem(int Index) const { return TSchienenverbinderstueck(ItemAt(Index)); }
};

// clang-format off
#define TALBRIX_FIELDS_TBeschriftungsKoord(F) \
    F(P1, 5002, Point) \
    /* Attachment point of the text, numbered as group code 71 of a DXF multi-line text (1 top left */ \
    /* ... 9 bottom right). */ \
    F(Flag71, 5037, Byte)
// clang-format on

class TBeschriftungsKoord : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TBeschriftungsKoord)
};

class TBeschriftungsKoords : public TModelList
{
public:
    using TModelList::TModelList;
    TBeschriftungsKoord addKoord() const
    {
        return TBeschriftungsKoord(
            Append(PlanungsTyp::Beschriftungskoord, QStringLiteral("Beschriftungskoord"), true, false));
    }
    TBeschriftungsKoord getKoord(int Index) const { return TBeschriftungsKoord(ItemAt(Index)); }
};

// clang-format off
#define TALBRIX_FIELDS_TBeschriftungstyp(F) \
    F(Beschriftung, 5034, Text) \
    /* The label in German and in English, whatever language Beschriftung is in: a drawing's \
       legend is printed in the language of its texts. Absent in labels written before. */ \
    F(BeschriftungDEU, 10230, Text) \
    F(BeschriftungENG, 10231, Text)
// clang-format on

class TBeschriftungstyp : public TModelObject
{
public:
    using TModelObject::TModelObject;

    TALBRIX_RECORD_FIELDS(TBeschriftungstyp)
    // The label in a language the planner's texts exist in (German, English); Beschriftung where
    // the label keeps none in that language.
    QString BeschriftungIn(TLanguageselect Language) const
    {
        const QString text = Language == lseng   ? GetBeschriftungENG()
                             : Language == lsdeu ? GetBeschriftungDEU()
                                                 : QString();
        return text.isEmpty() ? GetBeschriftung() : text;
    }
    // The label's positions: its own child list, created on first use.
    TBeschriftungsKoords GetKoords() const
    {
        return TBeschriftungsKoords(Object() ? Object()->PrepareChildList() : nullptr);
    }
};

class TBeschriftungsListe : public TModelList
{
public:
    using TModelList::TModelList;
    TBeschriftungstyp addItem() const
    {
        return TBeschriftungstyp(
            Append(PlanungsTyp::Beschriftung, QStringLiteral("Beschriftung"), false, false));
    }
    TBeschriftungstyp getItem(int Index) const { return TBeschriftungstyp(ItemAt(Index)); }
    // The first label with exactly this text (case-sensitive); none when there is none.
    TBeschriftungstyp search(const QString& Beschriftung) const;
    // Labels carry no language-dependent texts of their own.
    void UpdateLanguageStrings() const {}
};

// The largest k * Step (k >= 1) below Limit; 0 when Step >= Limit, and also for a step that is not
// positive or a limit that is no real bound (infinite or the "none" value 1.7e308).
double LargestMultipleBelow(double Step, double Limit);
