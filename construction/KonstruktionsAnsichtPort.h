#pragma once

// What the construction view page asks of its view: rebuild, show or hide element groups, zoom to
// a group's first element and turn the camera. The page's presenter talks to the view through this
// only, so its decisions are tested without a drawing.

#include <QString>

class TKonstruktionsAnsichtPort
{
public:
    virtual ~TKonstruktionsAnsichtPort() = default;

    // -1 rebuilds the whole drawing of the selected configuration.
    virtual void UpdateGrafik(int ChangedItem) = 0;
    virtual void ShowModule(bool Value) = 0;
    virtual void ShowRails(bool Value) = 0;
    virtual void ShowXRails(bool Value) = 0;
    virtual void ShowXStones(bool Value) = 0;
    virtual void ShowVerbinder(bool Value) = 0;
    virtual void ShowHaken(bool Value) = 0;
    virtual void ShowHalter(bool Value) = 0;
    virtual void ShowDachbereiche(bool Value) = 0;
    virtual void ShowHakenMarkierung(bool Value) = 0;
    virtual void ShowXStoneMarkierung(bool Value) = 0;
    virtual void ShowHalterMarkierung(bool Value) = 0;
    virtual void ShowRutschsicherungMarkierung(bool Value) = 0;
    virtual void ShowVerbinderMarkierung(bool Value) = 0;
    virtual void ShowBeschriftungen(bool Value) = 0;
    virtual void ShowBeschriftungenKreuzschienen(bool Value) = 0;
    virtual void ZoomFirstGroupElement(const QString& GroupName) = 0;
    virtual void RotateXUp() = 0;
    virtual void RotateXDown() = 0;
};
