#pragma once

// What the planning page asks of its roof view. The roof view implements it; a page without a roof
// view (tests, a build without one) passes none and draws nothing.

#include <vector>

class TDachAnsichtPort
{
public:
    virtual ~TDachAnsichtPort() = default;

    // Rebuilds the drawing of the planning.
    virtual void UpdateGrafik() = 0;
    // Zooms to the whole drawing twice: the second zoom runs once pending input is handled.
    virtual void ZoomAlles() = 0;

    virtual void ShowModule(bool Value) = 0;
    virtual void ShowDachbereiche(bool Value) = 0;
    virtual void ShowHaken(bool Value) = 0;
    virtual void ShowHalter(bool Value) = 0;
    virtual void ShowRails(bool Value) = 0;
    virtual void ShowXRails(bool Value) = 0;
    virtual void ShowXStones(bool Value) = 0;

    // The selected modules, numbered over all module strings in order.
    virtual std::vector<int>& SelectedModule() = 0;
    // Starts the window selection of modules only.
    virtual void MarkiereModule() = 0;
    // Draws the module (numbered as the selection) as overlapping another.
    virtual void MarkiereUeberlappung(int ModulNummer) = 0;

    virtual void insertSchornstein() = 0;
    virtual void insertDachfenster() = 0;
    virtual void insertGaube() = 0;
    virtual void deleteToterBereich() = 0;
    virtual void editToterBereich() = 0;
};
