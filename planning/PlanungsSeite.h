#pragma once

// What the module selection and the shading need of the planning page: its records and texts, and
// the page's steps that follow a change (redraw, results invalidated, new planning, regeneration).

#include "HausParameterList.h"
#include "PlanungsParameter.h"

class TLangList;

class TPlanungsSeite
{
public:
    virtual ~TPlanungsSeite() = default;

    virtual THausParameterList Hausparameter() const = 0;
    virtual TPlanungsParameterList Planungsparameter() const = 0;
    virtual const TLangList* Texts() const = 0;

    // Brings the page and the roof view in line with the planning.
    virtual void NotifyChange() = 0;
    // Earlier results no longer hold (raises OnPlanungCleared).
    virtual void PlanungCleared() = 0;
    // Asks "Planung löschen" and clears the modules and their layout on OK (the obstacles stay);
    // true when it was cleared. Without module strings nothing is asked or cleared (false).
    virtual bool NeuePlanung() = 0;
    // The layout changed: regenerate, drop the shading, validate and redraw.
    virtual void PVFeldChanged() = 0;
    // Keeps Stand, a copy of the planning before an edit that may remove modules, as the undo point
    // named Text.
    virtual void UndoPunkt(const QString& Text, const TPlanungsParameterList& Stand) = 0;
};

namespace PlanungLoeschen {
// Drops the generated layout: the PV field rectangle, the module type and the rails and cross rails;
// the view switches of modules, fasteners, rails and clamps are set; validates.
void Layout(const TPlanungsParameterList& Planung);
// Drops the whole planning: obstacles, module strings, module fields and the layout.
void Alles(const TPlanungsParameterList& Planung);
// Drops the modules: module strings, module fields and the layout; the obstacles stay.
void Module(const TPlanungsParameterList& Planung);
} // namespace PlanungLoeschen
