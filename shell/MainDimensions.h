#pragma once

// The dimensions the main window's in-place editor takes over: the building and roof dimensions of
// the house views and the margins of the module fields on the roof view. A view picks the
// dimension by the sort order of the chosen dimension chain; the window commits the value through
// the dimension's own handler.

#include "HausParameterList.h"

#include <cstdint>
#include <functional>
#include <vector>

enum TMainDimension : std::uint8_t
{
    mdNone,
    mdBreite,
    mdLaenge,
    mdHoehe,
    mdUeberhangOrt,
    mdUeberhangFirst,
    mdUeberhangTraufe,
    mdOrtganglaenge,
    mdDachflaechenlaenge,
    mdModuleLinks,
    mdModuleRechts,
    mdModuleOben,
    mdModuleUnten,
};

// The edits of the house page that a commit refreshes (lengths in metres, the purlin spacing in
// centimetres, the count as the number of rafters, purlins or corrugations). The page writes them
// without taking the write for an entry of the user.
enum THausEdit : std::uint8_t
{
    heLaenge,
    heBreite,
    heHoehe,
    heUEOrt,
    heUEFirst,
    heUETraufe,
    heSparrenanzahl,
    heSparrenabstand,
};

namespace MainDimensions {
// Two lengths within this many millimetres are the same length.
constexpr double Toleranz = 1e-6;

// The dimension of a chain's sort order; mdNone for a chain that opens no editor.
TMainDimension OfSortOrder(int SortOrder);
bool IsMargin(TMainDimension Dimension);

struct TRefresh
{
    THausEdit Edit;
    double Value;
    friend bool operator==(const TRefresh&, const TRefresh&) = default;
};

enum TResult : std::uint8_t
{
    // The model already holds the value: nothing written, nobody notified.
    crUnchanged,
    // Written; the house page shows Refresh and is notified.
    crWritten,
    // The roof would not fit the building any more: nothing written (the error dialog follows).
    crRefused,
};

// Commits a building or roof dimension entered in metres into the house (millimetres). Refresh
// receives what the house page is to show afterwards.
// Confirm, when set, is asked before anything is written; false leaves the house unchanged. A
// building length, width or height of zero or less is refused.
TResult CommitHaus(TMainDimension Dimension, double ValueM, const THausParameterList& Haus,
                   std::vector<TRefresh>& Refresh, const std::function<bool()>& Confirm = {});
} // namespace MainDimensions
