#pragma once

// The decisions of the house views, free of any window: which construction under the pointer
// counts, the hint shown for it, what a click selects and whether it opens the in-place editor, and
// how that editor is set up.

#include "HausParameterList.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TLangList;

namespace HausAnsichtPresenter {

// A construction of the view as the decisions see it.
struct TKonstruktion
{
    std::int32_t ID = 0;
    QString Name;
    std::int32_t SortOrder = 0;
    // It lies in the group "Massketten": a dimension chain.
    bool InMassketten = false;
    // The ID of the chain's line construction (its name with "_" appended); none when missing.
    std::optional<std::int32_t> LinienID;
};

// Of the constructions under the pointer the first chain, else the first; -1 for none.
int Waehle(const std::vector<TKonstruktion>& UnterZeiger);

// The hint of a construction: its name outside the chains, for a chain its caption and value
// (lengths in metres with 2 decimals, angles with none); empty for an unknown chain.
QString Hinweis(const TKonstruktion& Konstruktion, const THausParameterList& Haus, const TLangList& Texte);

// What a click on constructions selects, and the chain whose value it opens for editing.
struct TKlick
{
    std::vector<std::int32_t> Auswahl;
    // The sort order of the chain to edit; none for the pitch chains and for other constructions.
    std::optional<int> Bearbeiten;
};
// Nothing is selected or edited while the view pans or rotates, or for an empty selection.
TKlick Klick(const std::vector<TKonstruktion>& Ausgewaehlt, bool PanOderRotation);

// The in-place editor of a chain: value and bounds in metres, 2 decimals.
struct TEditor
{
    double Wert = 0.0;
    double Minimum = 0.0;
    double Maximum = 0.0;
    int Dezimalen = 2;
};
// None for a chain that is not edited.
std::optional<TEditor> Editor(int SortOrder, const THausParameterList& Haus);

} // namespace HausAnsichtPresenter
