#pragma once

// A house record and a building view on it, and look-ups into the view's object tree.

#include "CADDocument.h"
#include "CADEntityList.h"
#include "GebaeudeAnsicht.h"
#include "ModelTestSupport.h"
#include "PointMatchers.h"
#include "UniCADObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ViewsTest : public ::testing::Test
{
protected:
    // The values a new project starts with (a gable roof of 8 m x 6 m x 5 m), pitched at 30 degrees.
    ViewsTest()
    {
        SetStartwerte(haus);
        haus.SetDachneigung(30);
    }

    TGebaeudeAnsicht& View(bool ShowDachLatten = true)
    {
        view = std::make_unique<TGebaeudeAnsicht>(haus, ShowDachLatten);
        return *view;
    }
    TCAD_Document& Doc() const { return *view->Document(); }

    TUniversalCADObject* Group(const QString& Name) const
    {
        return Doc().Floors->SearchObjectByName(Name, false, false);
    }
    // The direct children of the node with that name.
    static std::vector<TUniversalCADObject*> Children(const TUniversalCADObject* Node, const QString& Name)
    {
        std::vector<TUniversalCADObject*> found;
        if (Node && Node->GetChildList())
            for (const auto& child : *Node->GetChildList())
                if (child->GetName() == Name)
                    found.push_back(child.get());
        return found;
    }
    static int ChildCount(const TUniversalCADObject* Node)
    {
        return Node && Node->GetChildList() ? Node->GetChildList()->Count() : 0;
    }
    template <class Entity> static std::vector<Entity*> EntitiesOf(const TUniversalCADObject* Node)
    {
        std::vector<Entity*> found;
        if (Node && Node->GetEntities())
            for (const auto& entity : *Node->GetEntities())
                if (auto* e = dynamic_cast<Entity*>(entity.get()))
                    found.push_back(e);
        return found;
    }
    static int EntityCount(const TUniversalCADObject* Node)
    {
        return Node && Node->GetEntities() ? Node->GetEntities()->Count() : 0;
    }

    ModelRecords records;
    THausParameterList haus = records.NewHaus();
    std::unique_ptr<TGebaeudeAnsicht> view;
};
