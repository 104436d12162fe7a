/*
 * Builds one report in memory that the layout, PDF, spreadsheet and viewer tests share. Lambdas
 * stand in for a data source and feed a sub-report in the detail band; the other elements are
 * stacked below it with AddBelow. The constructor generates nothing: a test first changes flags or
 * hooks through the public members and then calls Generate. The sub-report and its fields point to
 * table, and the page text's hook points to report, so the object must stay where it was built and
 * not be copied.
 */
#pragma once

// A report of a table of 60 records that spans pages, followed by a hidden region, a label, a region
// kept together, a hidden page break and a closing label; the header prints "Seite n von m".

#include "Report.h"

#include <QDateTime>

struct TableReport
{
    Report report;
    ReportPipeline table;
    ReportRegion* hidden = nullptr;
    ReportRegion* kept = nullptr;
    ReportPageBreak* pageBreak = nullptr;

    explicit TableReport(int rows = 60)
    {
        // A fixed clock keeps the printed date the same on every run; the spreadsheet test looks
        // for it as 14.12.26.
        report.Clock = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30)); };
        table.Name = QStringLiteral("Table");
        table.RecordCount = [rows] { return rows; };
        table.FieldValue = [](int record, const QString& field) -> QVariant {
            if (field == QLatin1String("Name"))
                return QStringLiteral("Zeile %1").arg(record + 1);
            // Any field other than Name gives a number, so the column Value reaches the workbook
            // as numbers 0, 10, 20 and so on.
            return record * 10;
        };

        report.Header.HeightMM = 20.0;
        auto* pages = report.Header.Add<ReportLabel>(QStringLiteral("Seiten"), QRectF(100, 5, 75, 5));
        pages->Alignment = Qt::AlignRight;
        Report* owner = &report;
        // Asked anew for each page. The total is right only in the second pass, when the number of
        // pages is known.
        pages->OnGetText = [owner](QString& text) {
            text = QStringLiteral("Seite %1 von %2").arg(owner->PageNo()).arg(owner->PageCount());
        };
        auto* date = report.Header.Add<ReportSystemVariable>(QStringLiteral("Datum"), QRectF(0, 5, 50, 5));
        date->VarType = vtDate;
        report.Footer.HeightMM = 10.0;
        report.Footer.Add<ReportLine>(QStringLiteral("FooterLine"), QRectF(0, 0, 175, 0));
        report.Footer.Add<ReportLabel>(QStringLiteral("Firma"), QRectF(0, 2, 175, 5))->Text =
            QStringLiteral("Musterfirma");

        ReportBand& detail = report.Detail;
        auto* sub = detail.Add<ReportSubReport>(QStringLiteral("TableSub"), QRectF(0, 0, 175, 20));
        sub->DataPipeline = &table;
        sub->Title.Visible = true;
        sub->Title.HeightMM = 9.0;
        auto* heading = sub->Title.Add<ReportShape>(QStringLiteral("HeadingShape"), QRectF(0, 0, 175, 9));
        heading->ShapeType = stRoundRect;
        heading->Brush = QColor(0xB0, 0xB3, 0xCD);
        auto* title = sub->Title.Add<ReportLabel>(QStringLiteral("HeadingLabel"), QRectF(5, 1.5, 100, 6));
        title->Text = QStringLiteral("Tabelle");
        title->Font = QFont(QStringLiteral("Arial"), 14, QFont::Bold);
        sub->Detail.Dynamic = false;
        // A fixed row height is what makes the page breaks predictable: 46 rows on the first page,
        // 14 on the second.
        sub->Detail.HeightMM = 5.0;
        auto* name = sub->Detail.Add<ReportDBText>(QStringLiteral("RowName"), QRectF(8, 0, 60, 5));
        name->DataPipeline = &table;
        name->DataField = QStringLiteral("Name");
        auto* value = sub->Detail.Add<ReportDBText>(QStringLiteral("RowValue"), QRectF(80, 0, 30, 5));
        value->DataPipeline = &table;
        value->DataField = QStringLiteral("Value");

        hidden = detail.AddBelow<ReportRegion>(QStringLiteral("HiddenRegion"), 0, 0, 175, 30);
        hidden->Add<ReportLabel>(QStringLiteral("HiddenText"), QRectF(0, 0, 100, 5))->Text =
            QStringLiteral("Unsichtbar");
        hidden->Visible = false;
        // The second number is the gap to the element above and not a position on the page: the
        // label stands 1 mm below whatever ended last.
        detail.AddBelow<ReportLabel>(QStringLiteral("After"), 0, 1, 100, 5)->Text =
            QStringLiteral("Nach der Tabelle");
        kept = detail.AddBelow<ReportRegion>(QStringLiteral("Kept"), 0, 2, 175, 180);
        kept->Add<ReportLabel>(QStringLiteral("KeptTop"), QRectF(0, 0, 100, 5))->Text =
            QStringLiteral("Block oben");
        kept->Add<ReportLabel>(QStringLiteral("KeptBottom"), QRectF(0, 170, 100, 5))->Text =
            QStringLiteral("Block unten");
        pageBreak = detail.AddBelow<ReportPageBreak>(QStringLiteral("Break"), 0, 0, 175, 0);
        pageBreak->Visible = false;
        detail.AddBelow<ReportLabel>(QStringLiteral("End"), 0, 1, 100, 5)->Text = QStringLiteral("Ende");
    }
};
