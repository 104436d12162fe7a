/*
 * Keeps one page factory per key and calls it on request; registering, asking and creating all go
 * through Key(), so they agree on when the country counts.
 */
#include "PageCatalogue.h"

#include "MainPage.h"

std::pair<int, int> TPageCatalogue::Key(TMainPageIndex Index, TLand Land)
{
    return {Index, Index == piLastdaten ? int(Land) : 0};
}

void TPageCatalogue::Register(TMainPageIndex Index, TFactory Factory, TLand Land)
{
    FFactories[Key(Index, Land)] = std::move(Factory);
}

bool TPageCatalogue::Has(TMainPageIndex Index, TLand Land) const
{
    return FFactories.count(Key(Index, Land)) > 0;
}

std::unique_ptr<TMainPage> TPageCatalogue::Create(TMainPageIndex Index, QWidget* Owner, TLand Land) const
{
    const auto it = FFactories.find(Key(Index, Land));
    // Calling an empty std::function would throw, so one gives no page.
    if (it == FFactories.end() || !it->second)
        return nullptr;
    return it->second(Owner);
}
