#pragma once

// The records of a layout kept for the next run. A run clears the whole previous layout (rails with
// their fasteners, clamps and gaps, tens of thousands of small records and their values) and lays
// one of nearly the same shape; freeing and allocating all of them again had the heap merge and
// split its free blocks on every run. While a run is active on a thread, a list the run clears
// keeps its records in the store, and the run's inserts into that list take them back in their
// order, made as new: the identity, fields and values a record made at that place would get, so
// no result can tell a kept record from a new one. A rail keeps its children, whose lists keep
// their records in turn. What no insert took is freed when the run ends.
//
// A record goes back only into the list it came from: it still names that list as its own, so
// taking it back changes no list's knowledge of its identities (a record from elsewhere would make
// the list and those above it search their whole tree for the next free identity).
//
// The records a run makes anew (and their value lists and values) are cut from pages in the order
// the run makes them, as the image reader cuts a read tree: the records of one rail or string lie
// together instead of wherever the heap had a gap, and a page goes back with its last record.

#include "BlockArena.h"
#include "UniversalList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TLayoutVorrat
{
public:
    // Becomes the store of this thread's run; inside a run the outer store stays the one.
    TLayoutVorrat();
    ~TLayoutVorrat();
    TLayoutVorrat(const TLayoutVorrat&) = delete;
    TLayoutVorrat& operator=(const TLayoutVorrat&) = delete;

    // Empties List: its records wait in the store of the run, or are freed outside a run.
    static void Leere(TUniversalList* List);
    // The same for a list of rails: each rail keeps its children, and their lists are emptied.
    static void LeereSchienen(TUniversalList* Rails);

    // Appends to List a record it had, as List->NewItem(List, TypID, Name) with an empty value
    // list would append a new one, its first values kept for the point under 5002 the caller
    // writes next; nullptr outside a run or when the store holds no record of List.
    static TUniversalObject* Koord(TUniversalList* List, std::int32_t TypID, const QString& Name);
    // Appends to Rails a rail it had, under ID, ID2 and with the five children TSchienen::Ausstatten
    // lays, made as new with their lists empty, the end points' values kept for the points under
    // 5002 and 5005 the caller writes next; nullptr outside a run or when the store holds no rail
    // of Rails.
    static TUniversalObject* Schiene(TUniversalList* Rails, std::int32_t ID, std::uint8_t ID2);

private:
    static void Behalte(TUniversalList* List, bool Schienen);

    struct TFolge
    {
        std::vector<std::unique_ptr<TUniversalObject>> Eintraege;
        std::size_t Naechster = 0;
    };

    // The next record the list had; nullptr when none is left.
    static std::unique_ptr<TUniversalObject> Naechster(const TUniversalList* Liste);

    bool FAktiv = false;
    std::optional<UniObject::TBlockArenaScope> FSeiten;
    // By the list they came from (which they still name as theirs), in their order there. The
    // records of a list that dies during the run (a rail joined into another) are taken back by
    // no list, or by a list made later in the same place, which they then name as theirs already.
    std::unordered_map<const TUniversalList*, TFolge> FListen;
};
