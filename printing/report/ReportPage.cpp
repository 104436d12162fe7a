/*
 * Lets a caller query a laid-out page by scanning its primitives in stored order.
 */
#include "ReportPage.h"

QString ReportPage::Text() const
{
    QStringList lines;
    for (const ReportPrimitive& item : Items)
        if (item.Kind == rpkText && !item.Text.isEmpty())
            lines << item.Text;
    return lines.join(QLatin1Char('\n'));
}

std::vector<const ReportPrimitive*> ReportPage::Find(const QString& name) const
{
    // These pointers lead into Items, so they dangle once Items reallocates or the page is
    // destroyed.
    std::vector<const ReportPrimitive*> found;
    for (const ReportPrimitive& item : Items)
        if (item.Name == name)
            found.push_back(&item);
    return found;
}

bool ReportPage::HasText(const QString& text) const
{
    // Each item is searched alone, so a phrase split over two is missed.
    for (const ReportPrimitive& item : Items)
        if (item.Kind == rpkText && item.Text.contains(text))
            return true;
    return false;
}
