#pragma once

// One whole project: header, exposed site, loads, house, planning, the configurations the
// calculation returned and the hanger-bolt parameters, as seven items of one list. The project file
// (".tbs") is the list's byte image. Beside it: the configurations list and the undo copies of the
// planning page.

#include "ExponierteLage.h"
#include "HausParameterList.h"
#include "LastParameter.h"
#include "LastenAbleitung.h"
#include "PlanungsParameter.h"
#include "ProjektInfos.h"

// The configurations: the child list of item 120000, each item a complete planning.
class TKonfigurationen : public TModelList
{
public:
    using TModelList::TModelList;

    // Appends a configuration (type 20013 "Konfiguration", no lists prepared).
    TPlanungsParameterList addItem() const;
    TPlanungsParameterList getItem(int Index) const { return TPlanungsParameterList(ItemAt(Index)); }
    // Replaces the configurations with those of a package the calculation returned; answers the
    // reader's result (ListImage::lrRead when the package was read, lrNoListRecord without a list).
    int LoadFromPackage(const QByteArray& Package) const;
};

class TProjectData : public TUniversalList
{
public:
    static constexpr std::int32_t TypProjectInfos = 60000;
    static constexpr std::int32_t TypExponierteLage = 70000;
    static constexpr std::int32_t TypLastparameter = 80000;
    static constexpr std::int32_t TypHausparameter = 90000;
    static constexpr std::int32_t TypPlanungsparameter = 100000;
    static constexpr std::int32_t TypKonfigurationen = 120000;
    static constexpr std::int32_t TypStockschraubenParameter = 130000;

    // The seven items, without values.
    TProjectData();

    // The item of the type on the top level, as its record; none when the container lacks it.
    TProjektInfos getProjectInfos() const { return TProjektInfos(Item(TypProjectInfos)); }
    TExponierteLage getExponierteLage() const { return TExponierteLage(Item(TypExponierteLage)); }
    // The load record through the view of the caller's country (the German view by default).
    template <class View = TLastParameter> View getLastparameter() const
    {
        return View(Item(TypLastparameter));
    }
    THausParameterList getHausparameter() const { return THausParameterList(Item(TypHausparameter)); }
    TPlanungsParameterList getPlanungsparameter() const
    {
        return TPlanungsParameterList(Item(TypPlanungsparameter));
    }
    TStockSchraubenList getStockschraubenParameter() const
    {
        return TStockSchraubenList(Item(TypStockschraubenParameter));
    }
    // The child list of item 120000; none when the item is missing.
    TKonfigurationen getKonfigurationen() const;

    // Writes the project file: packed, current format version, no file name kept, no password. The
    // load record is marked as holding its snow loads per m² of plan.
    bool SaveToFile(const QString& FileName);
    // Reads a project file into the container, replacing its items. A missing or damaged file, or
    // one that lacks any of the seven items, is reported in the library's error mode and leaves the
    // container as it was. Snow loads a file of an earlier version stored with the cosine of the
    // pitch in them are converted to loads per m² of plan.
    bool LoadFromFile(const QString& FileName);
    // The loads of the file last read that it could not show as typed or derived (the higher was
    // taken), for the planner to be told once when the project opens.
    const std::vector<LastenAbleitung::TUnklareLast>& UnklareLasten() const { return FUnklareLasten; }
    // The module fields (indices, ascending) of the file last read that did not lie on their roof
    // face and were put on it, in the planning or in a configuration, for the planner to be told once.
    const std::vector<int>& VerschobeneFelder() const { return FVerschobeneFelder; }

private:
    std::vector<LastenAbleitung::TUnklareLast> FUnklareLasten;
    std::vector<int> FVerschobeneFelder;

    TUniversalObject* Item(std::int32_t TypID) const { return SearchObjectByTypID(TypID, true); }
};

// Undo copies of the planning, newest last; not saved with the project.
class TUndoList : public TUniversalList
{
public:
    TUndoList() = default;

    // Appends an undo point (type 0, no name) holding a deep copy of the planning: name, IDs,
    // status, properties, references and every level of children.
    void insertUndoPoint(const TPlanungsParameterList& newUndo);
    // The newest undo point; none when the list is empty.
    TPlanungsParameterList getLastUndoPoint() const { return TPlanungsParameterList(LastItem()); }
};
