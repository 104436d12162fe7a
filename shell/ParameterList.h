#pragma once

// The start parameters of the planner: named values in the order they were added. The main window
// creates the list empty at start, reads it when it applies start parameters and frees it at close.

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TParam
{
public:
    QString Name;
    QVariant Value;
};

class TParameterList
{
public:
    // Appends an item with a copy of the value; a name already present is added again.
    void addParam(const QString& Name, const QVariant& Value);
    // The item at Index, counted from 0 in the order of adding; an index outside 0 to Count - 1
    // raises EListError.
    TParam& getParam(int Index);
    const TParam& getParam(int Index) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};
