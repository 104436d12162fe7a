/*
 * Ties the chosen flag of an entity to its place in the list: Add sets it, and Delete, through
 * which Remove, Clear and the destructor all go, takes it away. Delete writes to the entity, so an
 * entity must not be destroyed while it is listed.
 */
#include "CADChooseList.h"

#include "CADEntity.h"

#include <algorithm>

TCAD_ChooseList::~TCAD_ChooseList()
{
    Clear();
}

int TCAD_ChooseList::Add(TCAD_Entity* Entity)
{
    FList.push_back(Entity);
    if (Entity)
        Entity->SetChoosed(true);
    return Count() - 1;
}

int TCAD_ChooseList::IndexOf(const TCAD_Entity* Entity) const
{
    const auto it = std::find(FList.begin(), FList.end(), Entity);
    return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

void TCAD_ChooseList::Delete(int Index)
{
    // Remove relies on this check, since IndexOf gives -1 for an unlisted entity.
    if (Index < 0 || Index >= Count())
        return;
    if (TCAD_Entity* entity = FList[static_cast<std::size_t>(Index)])
        entity->SetChoosed(false);
    FList.erase(FList.begin() + Index);
}

void TCAD_ChooseList::Clear()
{
    while (!FList.empty())
        Delete(Count() - 1);
}

void TCAD_ChooseList::NotifyChangeAllEntities()
{
    for (TCAD_Entity* entity : FList)
        if (entity)
            entity->NotifyChange(nullptr);
}

void TCAD_ChooseList::Move_AllEntities(const TPoint3D& Relativ)
{
    for (TCAD_Entity* entity : FList)
        if (entity)
            entity->Move_(Relativ);
}
