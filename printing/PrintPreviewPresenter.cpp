/*
 * Turns the keys, wheel steps and typed text of the preview page into calls on the viewer
 * interface. Page and zoom are read from the viewer's state each time and scroll positions from
 * the viewer, so there is no second copy to keep in step; the one state kept here is the zoom
 * button shown as down. The edit handlers change the viewer first and then return its text, so a
 * rejected entry is replaced by the value in force.
 */
#include "PrintPreviewPresenter.h"

#include "LangList.h"
#include "ProjectData.h"

#include <cmath>

TPrintPreviewPresenter::TPrintPreviewPresenter(TPreviewViewer& viewer, const TLangList& texts)
    : FViewer(viewer)
    , FTexts(texts)
{}

int TPrintPreviewPresenter::DrawingLimitFor(double length, double width)
{
    // Rounding up keeps the limit at least as long as both sides, which RenderDocumentToMetafiles
    // needs for a single picture: 12000.2 by 8000 gives 12001.
    return int(std::ceil(std::max(length, width)));
}

std::optional<TPlanungsParameterList>
TPrintPreviewPresenter::SelectedKonfiguration(const TProjectData& project)
{
    const TKonfigurationen konfigurationen = project.getKonfigurationen();
    for (int index = 0; index < konfigurationen.Count(); ++index)
        if (konfigurationen.getItem(index).GetSelected())
            return konfigurationen.getItem(index);
    return std::nullopt;
}

bool TPrintPreviewPresenter::WheelDown()
{
    if (State().ZoomSetting() == zsWholePage) {
        State().NextPage();
    } else if (FViewer.ScrollY() < FViewer.ScrollRange() - FViewer.ClientHeight()) {
        // With a range of 1200 and a client height of 500 the page scrolls while the position is
        // below 700; from 680 this asks for 730.
        FViewer.SetScrollY(FViewer.ScrollY() + VerticalStep);
    } else if (State().PageNo() < State().PageCount()) {
        State().NextPage();
        FViewer.SetScrollY(0);
    }
    return true;
}

bool TPrintPreviewPresenter::WheelUp()
{
    if (State().ZoomSetting() == zsWholePage) {
        State().PriorPage();
    } else if (FViewer.ScrollY() > 0) {
        FViewer.SetScrollY(FViewer.ScrollY() - VerticalStep);
    } else if (State().PageNo() > 1) {
        State().PriorPage();
        // Asks for the full content height, beyond range minus client height, so that the earlier
        // page is entered at its end; the viewer has to limit the value.
        FViewer.SetScrollY(FViewer.ScrollRange());
    }
    return true;
}

bool TPrintPreviewPresenter::KeyDown(int key)
{
    switch (key) {
    case pkPageUp: State().PriorPage(); return true;
    case pkPageDown: State().NextPage(); return true;
    case pkEnd: State().LastPage(); return true;
    case pkHome: State().FirstPage(); return true;
    case pkLeft: FViewer.SetScrollX(FViewer.ScrollX() - FViewer.HorizontalStep()); return true;
    case pkUp: FViewer.SetScrollY(FViewer.ScrollY() - VerticalStep); return true;
    case pkRight: FViewer.SetScrollX(FViewer.ScrollX() + FViewer.HorizontalStep()); return true;
    case pkDown: FViewer.SetScrollY(FViewer.ScrollY() + VerticalStep); return true;
    default: return false;
    }
}

QString TPrintPreviewPresenter::PageEntered(const QString& text)
{
    // A page that is no whole number or not in the report leaves the viewer where it is.
    bool ok = false;
    const int page = text.trimmed().toInt(&ok);
    if (ok && page >= 1 && page <= State().PageCount())
        State().GotoPage(page);
    return PageText();
}

QString TPrintPreviewPresenter::ZoomEntered(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('%'));
    bool ok = false;
    const int percent = digits.trimmed().toInt(&ok);
    // "75 %" gives 75; text that is no number, 0 and negative values give 100.
    State().SetZoomPercentage(ok && percent > 0 ? percent : 100);
    FPressed.reset();
    return ZoomText();
}

QString TPrintPreviewPresenter::ZoomButton(TReportZoomSetting setting)
{
    // The setting zsPercentage carries no number of its own, so its button stands for 100 %.
    if (setting == zsPercentage)
        State().SetZoomPercentage(100);
    else
        State().SetZoomSetting(setting);
    FPressed = setting;
    return ZoomText();
}

QString TPrintPreviewPresenter::StatusText() const
{
    const ReportViewerState& state = FViewer.State();
    return FTexts.getRes(100293) + QLatin1Char(' ') + QString::number(state.PageNo()) + QLatin1Char(' ')
           + FTexts.getRes(100294) + QLatin1Char(' ') + QString::number(state.PageCount());
}

QString TPrintPreviewPresenter::PageText() const
{
    return QString::number(FViewer.State().PageNo());
}

QString TPrintPreviewPresenter::ZoomText() const
{
    return QString::number(FViewer.State().CalculatedZoom()) + QStringLiteral(" %");
}
