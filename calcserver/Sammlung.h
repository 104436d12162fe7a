#pragma once

// Owning, ordered collection whose items know their place: the collection that holds them and the
// serial id it handed out. The zone outline and the zone collection are both such collections.
//
// Items are owned by value semantics: copying a collection copies every item (keeping their ids),
// moving one hands the items over; either way the items then name the new collection, so no copy
// ever shares or releases another's items.

#include "SystemErrors.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace BereichsTypen {

template <typename TItem, typename TOwner> class TSammlung;

// Place of an item in its collection. Copying an item copies its contents, never its place: a copy
// stands alone until a collection takes it, and an assigned item keeps its own place.
template <typename TItem, typename TOwner> struct TSammlungsPlatz
{
    TSammlung<TItem, TOwner>* FCollection = nullptr;
    std::int32_t FID = 0;

    TSammlungsPlatz() = default;
    TSammlungsPlatz(const TSammlungsPlatz&) {}
    TSammlungsPlatz& operator=(const TSammlungsPlatz&) { return *this; }

    // The owning collection as its own class; only ever a TOwner holds items.
    TOwner* Owner() const { return static_cast<TOwner*>(FCollection); }
};

// TItem holds a TSammlungsPlatz<TItem, TOwner> FPlatz and befriends this class; TOwner derives from
// it and adds no data.
template <typename TItem, typename TOwner> class TSammlung
{
public:
    TSammlung() = default;
    TSammlung(const TSammlung& other) { Uebernehmen(other); }
    TSammlung(TSammlung&& other) noexcept
        : FItems(std::move(other.FItems))
        , FNextID(other.FNextID)
    {
        other.FItems.clear();
        NeuZuordnen();
    }
    TSammlung& operator=(const TSammlung& other)
    {
        if (this != &other)
            Uebernehmen(other);
        return *this;
    }
    TSammlung& operator=(TSammlung&& other) noexcept
    {
        if (this != &other) {
            FItems = std::move(other.FItems);
            FNextID = other.FNextID;
            other.FItems.clear();
            NeuZuordnen();
        }
        return *this;
    }
    ~TSammlung() = default;

    // Appends a new item with every field at its default and returns it.
    TItem& Add()
    {
        auto item = std::make_unique<TItem>();
        item->FPlatz.FCollection = this;
        item->FPlatz.FID = FNextID++;
        FItems.push_back(std::move(item));
        return *FItems.back();
    }

    // The item at Index (0-based); EListError outside 0 .. Count - 1.
    TItem& GetItem(int Index) { return Element(Index); }
    const TItem& GetItem(int Index) const { return Element(Index); }
    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }

    int IndexOf(const TItem* item) const
    {
        for (std::size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == item)
                return static_cast<int>(i);
        return -1;
    }

private:
    TItem& Element(int Index) const
    {
        if (Index < 0 || static_cast<std::size_t>(Index) >= FItems.size())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
        return *FItems[static_cast<std::size_t>(Index)];
    }

    void Uebernehmen(const TSammlung& other)
    {
        std::vector<std::unique_ptr<TItem>> kopie;
        kopie.reserve(other.FItems.size());
        for (const auto& item : other.FItems) {
            kopie.push_back(std::make_unique<TItem>(*item));
            kopie.back()->FPlatz.FID = item->FPlatz.FID;
        }
        FItems = std::move(kopie);
        FNextID = other.FNextID;
        NeuZuordnen();
    }

    void NeuZuordnen()
    {
        for (auto& item : FItems)
            item->FPlatz.FCollection = this;
    }

    std::vector<std::unique_ptr<TItem>> FItems;
    std::int32_t FNextID = 0;
};

} // namespace BereichsTypen
