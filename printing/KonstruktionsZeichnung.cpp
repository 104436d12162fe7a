#include "KonstruktionsZeichnung.h"

#include "CADDocument.h"
#include "CADView.h"
#include "KonstruktionsAnsicht.h"

namespace {
// The groups the switches show, in the switches' order (the modules' chains follow them).
QString GroupName(TKonstruktionsSchalter group)
{
    static const char* const groups[] = {"Panels",
                                         "MasskettenHaken",
                                         "RailMassketten",
                                         "XRailMassketten",
                                         "XStoneList",
                                         "Dachbereiche",
                                         "HakenMarkierungen",
                                         "HalterList",
                                         "Schienenverbinder",
                                         "Rails",
                                         "XRails",
                                         "Beschriftungen",
                                         "BeschriftungenKreuzschienen"};
    return QString::fromLatin1(groups[group]);
}
} // namespace

void TKonstruktionsZeichnung::SetShow(TKonstruktionsSchalter group, bool visible)
{
    // A group the configuration has not (cross rails of a single layer) is not made for the
    // pictures: it would stay behind as an empty node of the page's drawing.
    if (!FAnsicht.HasGroup(GroupName(group)))
        return;
    TKonstruktionsAnsicht& a = FAnsicht;
    switch (group) {
    case ksModule: a.ShowModule(visible); break;
    case ksHakenMassketten: a.ShowHakenMassketten(visible); break;
    case ksRailMaszketten: a.ShowRailMaszketten(visible); break;
    case ksXRailMaszketten: a.ShowXRailMaszketten(visible); break;
    case ksXStones: a.ShowXStones(visible); break;
    case ksDachbereiche: a.ShowDachbereiche(visible); break;
    case ksHakenMarkierung: a.ShowHakenMarkierung(visible); break;
    case ksHalter: a.ShowHalter(visible); break;
    case ksVerbinder: a.ShowVerbinder(visible); break;
    case ksRails: a.ShowRails(visible); break;
    case ksXRails: a.ShowXRails(visible); break;
    case ksBeschriftungen: a.ShowBeschriftungen(visible); break;
    case ksBeschriftungenKreuzschienen: a.ShowBeschriftungenKreuzschienen(visible); break;
    }
}

bool TKonstruktionsZeichnung::IsShown(TKonstruktionsSchalter group) const
{
    return FAnsicht.IsGroupShown(GroupName(group));
}

std::vector<bool> TKonstruktionsZeichnung::DisplayState() const
{
    // The construction page sets groups of its own (the module chains apart from the modules, the
    // building, the back of the roof structure): every node of the drawing counts.
    return FAnsicht.ShownNodes();
}

void TKonstruktionsZeichnung::SetUpVector(const QVector3D& up)
{
    FAnsicht.AnsichtFuerBilder();
    if (TCAD_View* view = FAnsicht.View())
        view->ClientAreaCamera().SetUp({up.x(), up.y(), up.z(), 0.0f});
}

void TKonstruktionsZeichnung::Zoom_Alles()
{
    // The pictures are zoomed to the whole drawing anyway. A view never shown (the construction
    // page's tab stays hidden) has no screen to fit, and fitting it would spoil the camera its
    // pictures are seen through; it is laid anew when it shows.
    TCAD_View* view = FAnsicht.View();
    if (view && view->isVisible())
        FAnsicht.Zoom(TKonstruktionsAnsicht::zAlles);
}

void TKonstruktionsZeichnung::Draw()
{
    if (TCAD_View* view = FAnsicht.View())
        view->update();
}

QImage TKonstruktionsZeichnung::DrawPicture(QSize size)
{
    std::vector<QImage> picture = FAnsicht.DrawTiles(size, 1, 1);
    return picture.empty() ? QImage() : std::move(picture.front());
}

std::vector<QImage> TKonstruktionsZeichnung::DrawTiles(QSize tile, int cols, int rows)
{
    return FAnsicht.DrawTiles(tile, cols, rows);
}

QImage TKonstruktionsZeichnung::DrawPreview(QSize size)
{
    return FAnsicht.Skizze(size);
}

int TKonstruktionsZeichnung::DefaultDrawingLimit() const
{
    return FAnsicht.GetDefaultDrawingLimit();
}

void TKonstruktionsZeichnung::SetDefaultDrawingLimit(int limit)
{
    FAnsicht.SetDefaultDrawingLimit(limit);
}
