/*
 * Builds a repeatable test tree from a record count and a seed. FillTree drives the work: it
 * creates the top records, has FillRecord set the plain fields and short values, and adds
 * definitions, references and children depending on the record's index. SetShortValue and
 * SetLongValue choose the value by property kind, and their casts are unchecked, so an item must
 * really be of the class its kind stands for. One random generator is passed by reference through
 * all levels; an added, dropped or moved draw therefore changes the random values that follow it.
 */
#pragma once

// A tree as a planning project holds it: roof records with child records two levels deep, short
// values of every storable kind, definitions (long properties) of every storable kind on every
// tenth record, references, an empty child list now and then, and names with umlauts. Shared by
// the image tests and the image benchmark.

#include "PropertyDateTime.h"
#include "PropertyNumeric.h"
#include "PropertyText.h"
#include "UniversalList.h"

#include <QRandomGenerator>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace ListImageTree {
// Every kind whose values can be stored so far.
constexpr std::array<TPropertyKind, 17> ShortKinds = {
    pkText, pkChar5, pkChar10,   pkChar20,  pkChar35, pkChar50, pkChar75, pkChar100, pkDate,
    pkTime, pkByte,  pkSmallInt, pkLongInt, pkSingle, pkDouble, pkMoney,  pkBoolean};
// Appended after ShortKinds wherever both are used, so with IDs counted from 1 ShortKinds takes 1
// to 17 and these take 18 to 22.
constexpr std::array<TPropertyKind, 5> MoreShortKinds = {pkLink, pkGraphicLink, pkDateTime, pkCondition,
                                                         pkCardinal};

// Takes one draw per call. The bound 12 is the number of entries in the array: a word added
// without raising it is never drawn, and a larger bound would read past the end.
inline QString Word(QRandomGenerator& rng)
{
    static const char* const words[] = {"Modulfeld",     "Schiene",   "Dachhaken", "Klemme",
                                        "Stockschraube", "Traufe",    "First",     "Sparren",
                                        "Ziegel",        "Überstand", "Höhe",      "Größe"};
    return QString::fromUtf8(words[rng.bounded(12)]);
}

// Only the text, char, single and double kinds draw from rng; the others depend on i alone. A kind
// without a case keeps the value it was created with.
inline void SetShortValue(TPropertyObject_Short* p, QRandomGenerator& rng, int i)
{
    switch (p->PropertyKind()) {
    case pkText:
        static_cast<TPr_Text_Short*>(p)->SetValue_Text(Word(rng) + QStringLiteral(" %1").arg(i));
        break;
    case pkChar5:
    case pkChar10:
    case pkChar20:
    case pkChar35:
    case pkChar50:
    case pkChar75:
    // Five characters fit even the shortest of these kinds, so one branch can serve them all;
    // "Modulfeld" becomes "Modul".
    case pkChar100: static_cast<TPr_CharN_Short*>(p)->SetValue_CharN(Word(rng).left(5)); break;
    case pkDate: static_cast<TPr_Date_Short*>(p)->SetValue_Date(44000 + i % 900); break;
    // The modulus keeps the fraction below 1: i = 48 gives 0.5 and i = 95 gives about 0.99.
    case pkTime: static_cast<TPr_Time_Short*>(p)->SetValue_Time((i % 96) / 96.0); break;
    case pkByte: static_cast<TPr_Byte_Short*>(p)->SetValue_Byte(static_cast<std::uint8_t>(i % 200)); break;
    case pkSmallInt:
        // Runs from -100 (i = 0) to 2899, so the first hundred indexes produce negative numbers.
        static_cast<TPr_SmallInt_Short*>(p)->SetValue_SmallInt(static_cast<std::int16_t>(i % 3000 - 100));
        break;
    case pkLongInt: static_cast<TPr_LongInt_Short*>(p)->SetValue_LongInt(1000 + i * 7); break;
    // Multiples of 0.25 up to 99.75 are exact in a float, so a stored value can be compared
    // without a tolerance.
    case pkSingle: static_cast<TPr_Single_Short*>(p)->SetValue_Single(float(rng.bounded(400)) * 0.25f); break;
    case pkDouble: static_cast<TPr_Double_Short*>(p)->SetValue_Double(rng.bounded(90.0)); break;
    case pkMoney: static_cast<TPr_Money_Short*>(p)->SetValue_Money(12345 + i); break;
    case pkBoolean: static_cast<TPr_Boolean_Short*>(p)->SetValue_Boolean(i % 3 == 0); break;
    case pkLink: {
        auto* link = static_cast<TPr_Link_Short*>(p);
        link->SetValue_Link(QStringLiteral("projekte/dach_%1.pdf").arg(i));
        link->SetLinkTyp(2);
        link->SetDocumentID(i);
        break;
    }
    case pkGraphicLink: {
        auto* link = static_cast<TPr_GraphicLink_Short*>(p);
        link->SetZeichnungsID(i);
        link->SetConstructionID(i * 2);
        // The list entry is odd and the construction ID above is even, so the two differ within a
        // record: i = 3 gives 7 and 6.
        link->ConstructionIDList()->NewItem(i * 2 + 1);
        link->SetPriority(3);
        break;
    }
    case pkDateTime: static_cast<TPr_DateTime_Short*>(p)->SetValue_DateTime(45000.5 + i / 24.0); break;
    case pkCondition: static_cast<TPr_Condition_Short*>(p)->SetValue_Condition(i % 2 == 1); break;
    case pkCardinal:
        // Lies above 2147483647, the largest signed 32-bit number, so a value handled as signed on
        // the way would show up.
        static_cast<TPr_Cardinal_Short*>(p)->SetValue_Cardinal(4000000000u - static_cast<unsigned>(i));
        break;
    default: break;
    }
}

// Uses no random numbers, so adding definitions to a record leaves the draws of the following
// records as they were.
inline void SetLongValue(TPropertyObject* p, int i)
{
    // Reads the ID, so the item must already have it; FillTree passes it to NewItem.
    p->SetPropSortOrder(static_cast<std::int16_t>(p->GetID()));
    switch (p->PropertyKind()) {
    case pkText: static_cast<TPr_Text*>(p)->SetValue_Text(QStringLiteral("Vorgabe %1").arg(i)); break;
    case pkChar5:
    case pkChar10:
    case pkChar20:
    case pkChar35:
    case pkChar50:
    case pkChar75:
    case pkChar100: static_cast<TPr_CharN*>(p)->SetValue_CharN(QStringLiteral("abc")); break;
    // In this and the other calls with three numbers the first lies between the other two. The
    // integer kinds, for example, get 10 to 59 within 0 to 100.
    case pkDate: static_cast<TPr_Date*>(p)->SetAllValues(44500, 40000, 50000); break;
    case pkTime: static_cast<TPr_Time*>(p)->SetAllValues(0.5, 0, 0.99); break;
    case pkDateTime: static_cast<TPr_DateTime*>(p)->SetAllValues(44500.25, 40000, 50000); break;
    case pkByte:
    case pkSmallInt:
    case pkLongInt:
        static_cast<TPr_CustomNumInteger*>(p)->SetAllValuesWithInteger(10 + i % 50, 0, 100);
        break;
    case pkSingle:
    case pkDouble:
    case pkMoney: static_cast<TPr_CustomNumReal*>(p)->SetAllValuesWithDouble(12.5, -90, 90); break;
    case pkCardinal: static_cast<TPr_Cardinal*>(p)->SetAllValues(7, 1, 4000000000u); break;
    case pkBoolean: static_cast<TPr_Boolean*>(p)->SetValue_Boolean(true); break;
    case pkLink:
        // The top-level domain "invalid" is reserved and never resolves, so the link cannot lead
        // to a real host.
        static_cast<TPr_Link*>(p)->SetValue_Link(QStringLiteral("https://example.invalid/%1").arg(i));
        break;
    case pkCondition: static_cast<TPr_Condition*>(p)->SetValue_Condition(true); break;
    case pkGraphicLink: static_cast<TPr_GraphicLink*>(p)->SetZeichnungsID(i); break;
    case pkError: {
        auto* error = static_cast<TPr_Error*>(p);
        error->FehlerNummer = 4711;
        error->Schweregrad = 2;
        error->Sender = QStringLiteral("Statik");
        error->FehlermeldungEinfach = QStringLiteral("Schneelast überschritten");
        error->FehlermeldungErweitert = QStringLiteral("Feld %1: Schneelastzone 3").arg(i);
        break;
    }
    default: break;
    }
}

// Derives the plain fields from i and keeps most of them in a small range by a modulus; i = 20
// gives sort order 3, status 0 and image index 20. AllKinds selects one value of every kind in the
// two arrays instead of the short mix.
inline void FillRecord(TUniversalObject* o, QRandomGenerator& rng, int i, bool AllKinds)
{
    o->SetSortOrder(i % 17);
    o->SetObjectStatus_AsInteger(i % 5);
    o->SetImageIndex(static_cast<std::uint16_t>(i % 40));
    o->SetSelectedIndex(static_cast<std::uint16_t>(i % 7));
    // Each index adds 1/1440, the share of one minute in a day; i = 720 gives 45000.5.
    o->SetLastUpdate(45000.0 + i / 1440.0);
    o->SetUpdateNr(static_cast<std::int16_t>(i % 300));
    o->SetSecurityValue(i % 4);
    o->SetZuordnungNr(i / 3);
    o->SetServerInfo(static_cast<TServerInfo>(i % 4));
    TPropertyList_Short* values = o->PreparePropertyListShort();
    std::int32_t id = 1;
    // Numbers the values from 1 in the order they are added. id is captured by reference, so the
    // count goes on from the first loop to the second.
    const auto add = [&](TPropertyKind kind) {
        TPropertyObject_Short* p = values->NewItem(nullptr, kind);
        p->SetID(id++);
        SetShortValue(p, rng, i);
    };
    if (AllKinds) {
        for (TPropertyKind kind : ShortKinds)
            add(kind);
        for (TPropertyKind kind : MoreShortKinds)
            add(kind);
    } else {
        // The common mix of a record: a few measures, a count, a flag and a text.
        for (TPropertyKind kind : {pkDouble, pkDouble, pkDouble, pkLongInt, pkBoolean, pkText, pkSmallInt})
            add(kind);
    }
    o->SetStatusDef_AsInteger(i % 1024);
}

// Appends Count top records (each with about nine descendants) to List.
inline void FillTree(TUniversalList& List, int Count, std::uint32_t Seed = 4711)
{
    // A fixed seed makes the generator repeat its sequence, so the same Count and Seed give the
    // same values again.
    QRandomGenerator rng(Seed);
    // Counts across all levels, parents before children: the first roof gets 1, its first field 2,
    // that field's parts 3 and 4, the next field 5. A roof with fields uses up ten IDs. Each call
    // starts again at 1.
    std::int32_t nextId = 1;
    for (int i = 0; i < Count; ++i) {
        TUniversalObject* roof = List.NewItem(nextId++, static_cast<std::uint8_t>(i % 3), 100 + i % 5,
                                              Word(rng) + QString::number(i));
        FillRecord(roof, rng, i, true);
        if (i % 10 == 0) {
            TPropertyList* defs = roof->PreparePropertyList();
            std::int32_t id = 1;
            const auto define = [&](TPropertyKind kind) {
                // id is read twice in this call, so it is raised only in a statement of its own
                // afterwards.
                SetLongValue(defs->NewItem(id, QStringLiteral("Eigenschaft %1").arg(id), kind), i);
                ++id;
            };
            for (TPropertyKind kind : ShortKinds)
                define(kind);
            for (TPropertyKind kind : MoreShortKinds)
                define(kind);
            // The error kind is in neither array and occurs only as a definition; it follows the
            // 22 others with ID 23 and an empty name.
            SetLongValue(defs->NewItem(id, QString(), pkError), i);
        }
        if (i % 5 == 0) {
            auto refs = std::make_unique<TPropertyList_Short>(roof);
            for (int r = 0; r < 2; ++r) {
                auto* ref = static_cast<TPr_LongInt_Short*>(refs->NewItem(nullptr, pkLongInt));
                ref->SetID(r + 1);
                ref->SetValue_LongInt(i + r);
            }
            // Hands the list over to the roof; refs is empty from here on.
            roof->SetRefs(std::move(refs));
        }
        // Hits indexes 7, 57, 107 and so on, which have neither definitions nor references, as
        // they are not multiples of 5. The roof keeps a child list without entries and uses up a
        // single ID.
        if (i % 50 == 7) {
            roof->PrepareChildList();
            continue;
        }
        TUniversalList* fields = roof->PrepareChildList();
        fields->SetZuordnungNr(i);
        for (int f = 0; f < 3; ++f) {
            TUniversalObject* field =
                fields->NewItem(nextId++, 0, 200, QStringLiteral("Modulfeld %1").arg(f + 1));
            // Gives each field an index of its own across all roofs: roof 2 passes 6, 7 and 8.
            FillRecord(field, rng, i * 3 + f, false);
            TUniversalList* parts = field->PrepareChildList();
            for (int p = 0; p < 2; ++p) {
                TUniversalObject* part = parts->NewItem(nextId++, 0, 300 + p, Word(rng));
                FillRecord(part, rng, i * 6 + p, false);
            }
        }
    }
}
} // namespace ListImageTree
