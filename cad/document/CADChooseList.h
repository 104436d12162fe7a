#pragma once

// The entities chosen by a window selection. The list does not own them; every listed entity
// carries its chosen flag, which it loses when it leaves the list.

#include "CADTypes.h"

#include <vector>

class TCAD_Entity;

class TCAD_ChooseList
{
public:
    TCAD_ChooseList() = default;
    ~TCAD_ChooseList();
    TCAD_ChooseList(const TCAD_ChooseList&) = delete;
    TCAD_ChooseList& operator=(const TCAD_ChooseList&) = delete;

    // Appends without a duplicate check and marks the entity chosen.
    int Add(TCAD_Entity* Entity);
    int Count() const { return static_cast<int>(FList.size()); }
    TCAD_Entity* GetItem(int Index) const { return FList.at(static_cast<std::size_t>(Index)); }
    int IndexOf(const TCAD_Entity* Entity) const;
    // Nothing for an index outside the list.
    void Delete(int Index);
    void Remove(const TCAD_Entity* Entity) { Delete(IndexOf(Entity)); }
    void Clear();
    void NotifyChangeAllEntities();
    void Move_AllEntities(const TPoint3D& Relativ);

private:
    std::vector<TCAD_Entity*> FList;
};
