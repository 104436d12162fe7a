#pragma once

// Bases of the model's typed records and lists. A record view adds points (three doubles under
// consecutive property IDs), enumerations (the low byte of a stored 32-bit ordinal) and child access
// to the plain object view; a list view holds a plain universal list (usually the child list of some
// record) and adds the library's index check and appending of items. Neither keeps state of its own.

#include "CADTypes.h"
#include "RecordFields.h"
#include "RecordTypes.h"
#include "UniObjectView.h"

class TModelObject : public TUniObjectView
{
public:
    using TUniObjectView::TUniObjectView;

protected:
    // x, y and z under IDx, IDx + 1 and IDx + 2.
    TPoint3D Point(std::int32_t IDx) const { return {Double(IDx), Double(IDx + 1), Double(IDx + 2)}; }
    void SetPoint(std::int32_t IDx, const TPoint3D& Value) const
    {
        SetDouble(IDx, Value.x);
        SetDouble(IDx + 1, Value.y);
        SetDouble(IDx + 2, Value.z);
    }
    std::uint8_t LowByte(std::int32_t ID) const { return static_cast<std::uint8_t>(LongInt(ID) & 0xFF); }
    // Enumerations are stored as their ordinal (low seven bits) in a 32-bit value.
    void SetEnum(std::int32_t ID, std::uint8_t Value) const { SetLongInt(ID, Value & 0x7F); }

    // The first direct child of the type; nullptr when there is none.
    TUniversalObject* Child(std::int32_t TypID) const
    {
        TUniversalList* children = Object() ? Object()->ChildList() : nullptr;
        return children ? children->SearchObjectByTypID(TypID, true) : nullptr;
    }
    // The child list of that child; with Prepare an empty one is created on a child without one.
    TUniversalList* ChildListOf(std::int32_t TypID, bool Prepare) const
    {
        TUniversalObject* child = Child(TypID);
        if (!child)
            return nullptr;
        return Prepare ? child->PrepareChildList() : child->ChildList();
    }
};

class TModelList
{
public:
    explicit TModelList(TUniversalList* List = nullptr)
        : FList(List)
    {}

    TUniversalList* List() const { return FList; }
    explicit operator bool() const { return FList != nullptr; }
    bool operator==(const TModelList&) const = default;
    int Count() const { return FList ? FList->Count() : 0; }

protected:
    // The item at Index; a bad index is reported by the library and answers nullptr.
    TUniversalObject* ItemAt(int Index) const
    {
        if (!FList) {
            UniObject::CheckIndex(Index, -1);
            return nullptr;
        }
        return FList->GetItem(Index);
    }
    // Appends an item whose ID is the next free one of this list (and everything below it).
    TUniversalObject* Append(std::int32_t TypID, const QString& Name, bool WithShortProps,
                             bool WithChildList) const
    {
        return Prepared(FList->NewItem(FList, TypID, Name), WithShortProps, WithChildList);
    }
    // Appends an item whose ID is the next free one of the whole tree the list belongs to.
    TUniversalObject* AppendFromTop(std::int32_t TypID, const QString& Name, bool WithShortProps,
                                    bool WithChildList) const
    {
        return Prepared(FList->NewItem(nullptr, TypID, Name), WithShortProps, WithChildList);
    }

private:
    static TUniversalObject* Prepared(TUniversalObject* Item, bool WithShortProps, bool WithChildList)
    {
        if (WithShortProps)
            Item->PreparePropertyListShort();
        if (WithChildList)
            Item->PrepareChildList();
        return Item;
    }

    TUniversalList* FList;
};
