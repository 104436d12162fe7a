/*
 * Works out the text that bound and computed labels print, turns marked-up text into paragraphs,
 * and finds components by name through nested containers. The text methods read the pipeline's
 * current record or call their callback at the moment they are asked, so the record must be set
 * before.
 */
#include "ReportComponents.h"

#include <QLocale>

#include <cmath>

QString ReportDBText::SourceText() const
{
    if (!DataPipeline)
        return {};
    const QVariant value = DataPipeline->Field(DataField);
    // NaN and infinity are caught before DisplayFormat, which therefore need not handle them.
    if (value.typeId() == QMetaType::Double && !std::isfinite(value.toDouble()))
        return {};
    if (DisplayFormat)
        return DisplayFormat(value);
    if (value.typeId() == QMetaType::Double)
        return QLocale().toString(value.toDouble());
    return value.toString();
}

QString ReportCalcField::SourceText() const
{
    if (!OnCalc)
        return Text;
    const QVariant value = OnCalc();
    if (value.typeId() == QMetaType::Double)
        return QLocale().toString(value.toDouble());
    return value.toString();
}

std::vector<ReportParagraph> ReportRichText::FromMarkup(const QString& text)
{
    std::vector<ReportParagraph> paragraphs;
    if (text.isEmpty())
        return paragraphs;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        ReportParagraph paragraph;
        qsizetype tabs = 0;
        while (tabs < line.size() && line.at(tabs) == QLatin1Char('\t'))
            ++tabs;
        // "\t\t* Bolt" gives an indent of 10 mm, a bullet and the text "Bolt". The tabs are
        // removed first because the bullet is looked for only at the start of the line.
        paragraph.IndentMM = 5.0 * double(tabs);
        line.remove(0, tabs);
        if (line.startsWith(QStringLiteral("* "))) {
            paragraph.Bullet = true;
            line.remove(0, 2);
        }
        paragraph.Text = line;
        paragraphs.push_back(paragraph);
    }
    return paragraphs;
}

ReportComponent* ReportContainer::FindComponent(const QString& name) const
{
    // Depth first in design order: the first match wins, and a region is compared before its
    // contents.
    for (const auto& child : FChildren) {
        if (child->Name == name)
            return child.get();
        if (const auto* region = dynamic_cast<const ReportRegion*>(child.get()))
            if (ReportComponent* found = region->FindComponent(name))
                return found;
        // A sub-report's bands are members, not children, so they have to be searched by hand.
        if (const auto* sub = dynamic_cast<const ReportSubReport*>(child.get()))
            for (const ReportBand* band : {&sub->Title, &sub->Detail, &sub->Summary})
                if (ReportComponent* found = band->FindComponent(name))
                    return found;
    }
    return nullptr;
}
