#pragma once

// The pages the planner control is built with. Each page folder registers a factory for its tab
// sheet (the load pages one per country); the main window creates a page only when its factory is
// registered, so a page that is not built yet has no tab.

#include "GlobaleTypen.h"
#include "MainPages.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

class QWidget;
class TMainPage;

class TPageCatalogue
{
public:
    // Creates a page owned by the caller; Owner is the main window.
    using TFactory = std::function<std::unique_ptr<TMainPage>(QWidget* Owner)>;

    // Registers the factory of a page; Land tells the load pages of the countries apart and is
    // ignored for every other page. A second registration replaces the first.
    void Register(TMainPageIndex Index, TFactory Factory, TLand Land = D);
    bool Has(TMainPageIndex Index, TLand Land = D) const;
    // The new page, or none when no factory is registered.
    std::unique_ptr<TMainPage> Create(TMainPageIndex Index, QWidget* Owner, TLand Land = D) const;

private:
    static std::pair<int, int> Key(TMainPageIndex Index, TLand Land);
    std::map<std::pair<int, int>, TFactory> FFactories;
};
