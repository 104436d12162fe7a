#pragma once

// The side and front previews of the house page. This is a stand-in drawn with QPainter from the
// house record (outline, roof and the labelled dimension chains) until the CAD building views
// replace it; its interface is the one the page uses of those views, so the swap touches no page
// code.

#include "HausParameterList.h"

#include <QWidget>

#include <vector>

class TGLMaterialLibrary;

class THausAnsicht : public QWidget
{
public:
    // The material library is the 3D scene's; the stand-in does not draw with it.
    THausAnsicht(THausParameterList Params, TGLMaterialLibrary* MaterialLib, QWidget* Parent);

    // Rebuilds the drawing from the record (Index -1: everything).
    void UpdateGrafik(int Index);
    void ShowDachflaeche(bool Value);
    void ShowDachkonstruktion(bool Value);
    // Highlights the dimension chain of that sort id; -1 clears.
    void SelectMasskette(int Id);
    // Fits the drawing into the panel.
    void ZoomAll();

    int SelectedMasskette() const { return FSelected; }
    int UpdateCount() const { return FUpdates; }

protected:
    // A dimension chain from A to B (mm, in the view's plane), drawn Abstand pixels off the outline
    // towards Richtung.
    struct TKette
    {
        int Id;
        QPointF A, B;
        QPointF Richtung;
        QString Text;
    };
    // The view's plane coordinates of a model point (mm).
    virtual QPointF Projekt(const TPoint3D& P) const = 0;
    virtual std::vector<TKette> Ketten() const = 0;

    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

    THausParameterList FParams;

private:
    std::vector<QPointF> FGebaeude;
    std::vector<QPointF> FDach;
    std::vector<TKette> FKetten;
    QRectF FBounds;
    bool FShowDachflaeche = true;
    bool FShowDachkonstruktion = true;
    int FSelected = -1;
    int FUpdates = 0;
};

// Seen from the eaves: x along the length, z up. Chains 10 (verge overhang), 30 (verge length),
// 40 (hip pitch) and 60 (roof face length).
class THausAnsichtSide : public THausAnsicht
{
public:
    using THausAnsicht::THausAnsicht;

protected:
    QPointF Projekt(const TPoint3D& P) const override { return {P.x, P.z}; }
    std::vector<TKette> Ketten() const override;
};

// Seen from the gable: y across the width, z up. Chains 5 (height), 11 (ridge overhang), 12 (eaves
// overhang) and 39 (roof pitch).
class THausAnsichtFront : public THausAnsicht
{
public:
    using THausAnsicht::THausAnsicht;

protected:
    QPointF Projekt(const TPoint3D& P) const override { return {P.y, P.z}; }
    std::vector<TKette> Ketten() const override;
};
