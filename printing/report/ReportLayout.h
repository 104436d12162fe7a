#pragma once

// One layout pass of a report. Components are first laid out into blocks (their own coordinates,
// grown with their content, hidden ones taking no room); the blocks then flow onto pages, where a
// block that keeps together moves whole to the next page and a visible page break starts one.

#include "Report.h"

#include <optional>

class ReportLayout
{
public:
    explicit ReportLayout(Report& report);

    std::vector<ReportPage> Run();

private:
    struct Item
    {
        ReportPrimitive Primitive;
        const ReportSystemVariable* Variable = nullptr; // text known only on the page
    };
    struct Block
    {
        double Top = 0.0;
        double Height = 0.0;
        bool KeepTogether = true;
        // Starts a new page rather than end one without the first part of what follows it.
        bool KeepWithNext = false;
        bool PageBreak = false;
        std::vector<Item> Items;
        std::vector<Block> Children;
    };

    // From the block's top to the end of the first part of it that a page break cannot split.
    static double FirstPiece(const Block& block);
    Block LayoutComponent(ReportComponent& component, double x0, bool flowing);
    Block LayoutContainer(const ReportContainer& container, double x0, double designHeight, bool grow,
                          double bottomOffset, bool flowing);
    Block LayoutBand(ReportBand& band, double x0, bool flowing);
    Block LayoutSubReport(ReportSubReport& subReport, double x0, bool flowing);
    Block LayoutLabel(ReportLabel& label, double x0);
    Block LayoutMemo(ReportMemo& memo, double x0);
    Block LayoutRichText(ReportRichText& richText, double x0);
    Block LayoutImage(ReportImage& image, double x0);
    Block LayoutStretchedToParent(ReportComponent& component, double x0, double height);

    static void Merge(Block& into, Block&& child);
    static bool Breakable(const ReportContainer& container);

    void Flow(const Block& block, double stripTop);
    void Emit(const Block& block, double pageY, ReportPage& page);
    void StartPage(double stripTop);
    void AddPageFrame();
    QString VariableText(const ReportSystemVariable& variable) const;

    Report& FReport;
    std::vector<ReportPage> FPages;
    double FPageStart = 0.0; // strip position shown at the top of the current page's detail area
    double FPageTop = 0.0;
    double FPageBottom = 0.0;
    bool FPlacedOnPage = false;
    std::optional<double> FPendingBreak; // strip position of a page break still to act
};
