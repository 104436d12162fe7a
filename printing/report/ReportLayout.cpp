/*
 * Turns a report's bands into pages of positioned primitives, in millimetres. Layout comes first:
 * LayoutBand and the methods below it build a tree of blocks whose vertical positions are relative
 * to their parent, while horizontal ones are already those of the page. Flow then walks the tree
 * along an endless strip, starts pages where a block does not fit or a break was met, and Emit
 * copies the items to the current page. Headers and footers are added last, once the pages exist.
 * The current page number and the pipelines' record numbers are shared state that hooks, fields
 * and page variables read, so they must be set before each layout or emit.
 */
#include "ReportLayout.h"

#include "ReportText.h"

#include <QLocale>

#include <algorithm>
#include <map>

namespace {

// Tolerance in millimetres: a block that fills the page exactly is not pushed to the next one by
// rounding in summed doubles. Heights up to this count as empty.
constexpr double Epsilon = 1e-6;

ReportPrimitive TextPrimitive(const ReportComponent& owner, const QRectF& rect, const QString& text,
                              const QFont& font, const QColor& color, Qt::Alignment alignment)
{
    ReportPrimitive primitive;
    primitive.Kind = rpkText;
    primitive.Name = owner.Name;
    primitive.Rect = rect;
    primitive.Text = text;
    primitive.Font = font;
    primitive.Color = color;
    primitive.Alignment = alignment;
    return primitive;
}

// The box an image of the given size takes inside the component's box.
QRectF ImageRect(const ReportImage& image, const QRectF& box, QSizeF sourceMM)
{
    // Also keeps a source without an area from being scaled.
    if (sourceMM.isEmpty())
        return {};
    QSizeF size = sourceMM;
    if (image.Stretch)
        size = image.MaintainAspectRatio ? sourceMM.scaled(box.size(), Qt::KeepAspectRatio) : box.size();
    // A 40 × 20 mm source kept in proportion in a 100 × 100 mm box becomes 100 × 50 mm and,
    // centred, starts 25 mm below the top of the box. Unstretched it keeps its own size, which may
    // be larger than the box.
    QRectF rect(box.topLeft(), size);
    if (image.Center)
        rect.moveCenter(box.center());
    return rect;
}

QSizeF ImageSizeMM(const QImage& image)
{
    // Dots per metre divided by 1000 are dots per millimetre. An image without a resolution is
    // taken as 96 dpi, so 192 pixels measure 50.8 mm.
    const double x = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() / 1000.0 : 96.0 / 25.4;
    const double y = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() / 1000.0 : 96.0 / 25.4;
    return QSizeF(image.width() / x, image.height() / y);
}

QSizeF PictureSizeMM(const QPicture& picture)
{
    const QRect bounds = picture.boundingRect();
    // The picture's bounds are in its device's units, 72 to the inch when it names no resolution:
    // 144 units then measure 50.8 mm.
    const double dpi = picture.logicalDpiX() > 0 ? picture.logicalDpiX() : 72.0;
    return QSizeF(bounds.width() / dpi * 25.4, bounds.height() / dpi * 25.4);
}

} // namespace

ReportLayout::ReportLayout(Report& report)
    : FReport(report)
{}

std::vector<ReportPage> ReportLayout::Run()
{
    FPages.clear();
    FReport.FPageNo = 0;
    // The first page must exist before a band flows, because Flow emits to the last page of
    // FPages.
    StartPage(0.0);
    const double x0 = FReport.Setup.MarginsMM.left();
    // The strip is the report as if printed on one endless page. It grows by each band's laid-out
    // height and takes no notice of page ends; StartPage records which strip position a page
    // begins at.
    double strip = 0.0;
    auto flowBand = [&](ReportBand& band) {
        Block block = LayoutBand(band, x0, true);
        Flow(block, strip);
        strip += block.Height;
    };
    flowBand(FReport.Title);
    if (ReportPipeline* pipeline = FReport.DataPipeline) {
        const int count = pipeline->Count();
        for (int record = 0; record < count; ++record) {
            // Set before the band is laid out, since bound fields read the pipeline's current
            // record during layout.
            pipeline->RecNo = record;
            flowBand(FReport.Detail);
        }
        // With no current record, Field yields a null value for what is laid out from here on, the
        // summary and the page frame included.
        pipeline->RecNo = -1;
    } else {
        flowBand(FReport.Detail);
    }
    flowBand(FReport.Summary);
    AddPageFrame();
    // StartPage ends a page only when another one follows, so the last page gets its hook here,
    // after the headers and footers are in place.
    if (FReport.OnEndPage)
        FReport.OnEndPage(FReport.FPageNo);
    return std::move(FPages);
}

void ReportLayout::StartPage(double stripTop)
{
    if (!FPages.empty() && FReport.OnEndPage)
        FReport.OnEndPage(FReport.FPageNo);
    FPages.emplace_back();
    // Counted up before the hook runs, so OnStartPage already sees the new page's number. The
    // header and footer flags are read after it and follow what it sets.
    ++FReport.FPageNo;
    if (FReport.OnStartPage)
        FReport.OnStartPage(FReport.FPageNo);
    const ReportPageSetup& setup = FReport.Setup;
    const bool first = FReport.FPageNo == 1;
    const bool header = FReport.Header.Visible && (!first || FReport.Header.PrintOnFirstPage);
    const bool footer = FReport.Footer.Visible && (!first || FReport.Footer.PrintOnFirstPage);
    // A block at strip position s lands at FPageTop + (s - FPageStart): with the page starting at
    // strip 250 and FPageTop at 20, a block at 265 prints at 35.
    FPageStart = stripTop;
    FPageTop = setup.MarginsMM.top() + (header ? FReport.Header.HeightMM : 0.0);
    FPageBottom =
        setup.PaperMM.height() - setup.MarginsMM.bottom() - (footer ? FReport.Footer.HeightMM : 0.0);
    FPlacedOnPage = false;
    // Whatever caused this page also satisfies a break still waiting, which would otherwise start
    // a second page.
    FPendingBreak.reset();
}

// Header and footer are laid out per page once all pages exist, so their page texts are final.
void ReportLayout::AddPageFrame()
{
    const ReportPageSetup& setup = FReport.Setup;
    const int lastPageNo = FReport.FPageNo;
    for (size_t index = 0; index < FPages.size(); ++index) {
        // Page variables and hooks in the header and footer read this number, so it has to name
        // the page being framed.
        FReport.FPageNo = int(index) + 1;
        // The page's contents are taken out and put back after the header and footer, so they are
        // painted over the frame.
        std::vector<ReportPrimitive> detail = std::move(FPages[index].Items);
        FPages[index].Items.clear();
        const bool first = index == 0;
        if (FReport.Header.Visible && (!first || FReport.Header.PrintOnFirstPage)) {
            const Block header = LayoutBand(FReport.Header, setup.MarginsMM.left(), false);
            Emit(header, setup.MarginsMM.top(), FPages[index]);
        }
        if (FReport.Footer.Visible && (!first || FReport.Footer.PrintOnFirstPage)) {
            const Block footer = LayoutBand(FReport.Footer, setup.MarginsMM.left(), false);
            Emit(footer, setup.PaperMM.height() - setup.MarginsMM.bottom() - FReport.Footer.HeightMM,
                 FPages[index]);
        }
        for (ReportPrimitive& primitive : detail)
            FPages[index].Items.push_back(std::move(primitive));
    }
    // Run passes this number to the last OnEndPage.
    FReport.FPageNo = lastPageNo;
}

void ReportLayout::Flow(const Block& block, double stripTop)
{
    // A break prints nothing itself. It only notes its strip position, and only if the page
    // already holds something, so a break at the top of a page has no effect.
    if (block.PageBreak) {
        // The new page starts with the next thing printed, so a break at the end adds no empty page.
        if (FPlacedOnPage)
            FPendingBreak = stripTop;
        return;
    }
    if (block.KeepTogether || block.Children.empty()) {
        // Blocks without height and items leave the break waiting. The new page starts at the
        // position of the break, not of the block, so a gap between them is kept: a break at 100
        // and a block at 105 leave 5 mm at the top.
        if (FPendingBreak && (block.Height > Epsilon || !block.Items.empty())) {
            StartPage(*FPendingBreak);
        }
        // A block that lies higher on the strip than the start of the page, such as one beside a
        // neighbour already moved on, goes to the top of the page.
        double offset = std::max(0.0, stripTop - FPageStart);
        // With FPageTop at 20 and FPageBottom at 277, a block of 15 mm at offset 250 would end at
        // 285 and opens a new page at its own strip position. On a page still empty it is placed
        // even if too high, since another page would give it no more room and leave a blank one
        // behind.
        if (FPlacedOnPage && FPageTop + offset + block.Height > FPageBottom + Epsilon) {
            StartPage(stripTop);
            offset = 0.0;
        }
        Emit(block, FPageTop + offset, FPages.back());
        if (block.Height > Epsilon || !block.Items.empty())
            FPlacedOnPage = true;
        return;
    }
    // In a container that flows, the items of its own are the frames and rules stretched to its
    // height. They are sent ahead as a leaf block, so they lie behind the children and stand on
    // the page where the container starts.
    if (!block.Items.empty()) {
        Block own;
        own.Items = block.Items;
        Flow(own, stripTop);
    }
    std::vector<const Block*> children;
    for (const Block& child : block.Children)
        children.push_back(&child);
    // Chained components can end up in another vertical order than the design order, and pages
    // must fill from top to bottom. The stable sort leaves children at the same height in design
    // order.
    std::stable_sort(children.begin(), children.end(),
                     [](const Block* a, const Block* b) { return a->Top < b->Top; });
    for (size_t index = 0; index < children.size(); ++index) {
        const Block& child = *children[index];
        // LayoutBand sets the flag, so the siblings compared here are the bands of a sub-report. A
        // heading of 8 mm followed at once by a first piece of 30 mm needs 38 mm; with only 25 mm
        // left the page starts at the heading. A waiting break makes the check needless, as it
        // opens a page anyway.
        if (child.KeepWithNext && index + 1 < children.size() && FPlacedOnPage && !FPendingBreak) {
            const Block& next = *children[index + 1];
            const double needed = next.Top - child.Top + FirstPiece(next);
            const double offset = std::max(0.0, stripTop + child.Top - FPageStart);
            // Moved only where the page after can take both.
            if (FPageTop + offset + needed > FPageBottom + Epsilon && needed <= FPageBottom - FPageTop)
                StartPage(stripTop + child.Top);
        }
        Flow(child, stripTop + child.Top);
    }
}

// The height from the block's top to the end of the first part that cannot be split. If the
// topmost child that prints something is a kept region of 20 mm starting at 3 mm, the result is 23
// mm. Children that print nothing are passed over, and a block without printing children counts
// with its full height.
double ReportLayout::FirstPiece(const Block& block)
{
    if (block.KeepTogether || block.PageBreak)
        return block.Height;
    const Block* first = nullptr;
    for (const Block& child : block.Children)
        if ((child.Height > Epsilon || !child.Items.empty()) && (!first || child.Top < first->Top))
            first = &child;
    return first ? first->Top + FirstPiece(*first) : block.Height;
}

void ReportLayout::Emit(const Block& block, double pageY, ReportPage& page)
{
    for (const Item& item : block.Items) {
        // Copied because the block stays unchanged; only the copy is moved from the block's
        // coordinates to the page's.
        ReportPrimitive primitive = item.Primitive;
        primitive.Rect.translate(0.0, pageY);
        // The page number is certain only here, so the text is made now and OnGetText runs on it
        // now; LayoutLabel leaves both to this step.
        if (item.Variable) {
            primitive.Text = VariableText(*item.Variable);
            if (item.Variable->OnGetText)
                item.Variable->OnGetText(primitive.Text);
        }
        page.Items.push_back(std::move(primitive));
    }
    // Children go to the same page whatever their height: deciding on pages is Flow's task and is
    // over by now.
    for (const Block& child : block.Children)
        Emit(child, pageY + child.Top, page);
}

QString ReportLayout::VariableText(const ReportSystemVariable& variable) const
{
    switch (variable.VarType) {
    case vtPageNo: return QString::number(FReport.FPageNo);
    case vtPageCount: return QString::number(FReport.FPageCount);
    // On page 3 of 12 the format "%1 / %2" gives "3 / 12". In a first pass the count is still 0.
    case vtPageNoDesc: return variable.PageNoDescFormat.arg(FReport.FPageNo).arg(FReport.FPageCount);
    // A default QLocale is the process's default, which Generate replaces with the report's locale
    // while it runs.
    case vtDate: return QLocale().toString(FReport.Now().date(), QLocale::ShortFormat);
    case vtDateTime: return QLocale().toString(FReport.Now(), QLocale::ShortFormat);
    }
    return {};
}

// Flattens the child and its descendants into one list of items, adding up the tops on the way: in
// a child at 10 mm, an item at 2 mm moves to 12 and a grandchild at 5 mm to 15. The height of the
// receiving block is not touched, so the caller has to set it.
void ReportLayout::Merge(Block& into, Block&& child)
{
    for (Item& item : child.Items) {
        item.Primitive.Rect.translate(0.0, child.Top);
        into.Items.push_back(std::move(item));
    }
    for (Block& grandChild : child.Children) {
        grandChild.Top += child.Top;
        Merge(into, std::move(grandChild));
    }
}

// A band flows only if a direct child gives it a place to split. One holding just texts, images
// and lines stays whole and moves to the next page as a unit.
bool ReportLayout::Breakable(const ReportContainer& container)
{
    for (const auto& child : container.Children()) {
        const ReportComponent* component = child.get();
        if (dynamic_cast<const ReportSubReport*>(component) || dynamic_cast<const ReportPageBreak*>(component)
            || dynamic_cast<const ReportRegion*>(component))
            return true;
    }
    return false;
}

ReportLayout::Block ReportLayout::LayoutBand(ReportBand& band, double x0, bool flowing)
{
    // Runs before Visible is read, so the hook can show or hide the band for this record.
    if (band.BeforePrint)
        band.BeforePrint();
    if (!band.Visible)
        return {};
    Block block = LayoutContainer(band, x0, band.HeightMM, band.Dynamic, 0.0, flowing && Breakable(band));
    if (!band.Dynamic)
        block.Height = band.HeightMM;
    block.KeepWithNext = band.KeepWithNext;
    return block;
}

ReportLayout::Block ReportLayout::LayoutContainer(const ReportContainer& container, double x0,
                                                  double designHeight, bool grow, double bottomOffset,
                                                  bool flowing)
{
    Block block;
    block.KeepTogether = !flowing;
    std::map<const ReportComponent*, double> ends;
    auto endOf = [&](const ReportComponent* anchor) {
        const auto found = ends.find(anchor);
        // The design bottom stands in for an anchor that has not been laid out in this container.
        return found != ends.end() ? found->second : anchor->DesignMM.bottom();
    };
    std::vector<std::pair<ReportComponent*, double>> toParentHeight;
    double contentEnd = 0.0;
    for (const auto& owned : container.Children()) {
        ReportComponent* child = owned.get();
        // Comes before everything else is read from the child, so the hook may still change its
        // text, its picture or Visible.
        if (child->OnPrint)
            child->OnPrint();
        const ReportComponent* anchor = child->ShiftRelativeTo;
        // The design gap is kept below the anchor's real end: an anchor designed from 0 to 5 mm
        // with a follower at 7 leaves 2 mm, so if the anchor grows to 12 the follower starts at
        // 14. Boxes that overlap in the design count as a gap of 0.
        const double gap = anchor ? std::max(0.0, child->DesignMM.top() - anchor->DesignMM.bottom()) : 0.0;
        const double top = anchor ? endOf(anchor) + gap : child->DesignMM.top();
        if (!child->Visible) {
            // Hidden: takes no room, not even its gap, so followers close up to its anchor.
            ends[child] = anchor ? endOf(anchor) : child->DesignMM.top();
            continue;
        }
        const auto* shape = dynamic_cast<const ReportShape*>(child);
        const auto* line = dynamic_cast<const ReportLine*>(child);
        // Their height depends on the container's, which is known only after the other children,
        // so they wait. They add nothing to the content height, and a component chained to one
        // starts from its top.
        if ((shape && shape->ParentHeight) || (line && line->ParentHeight)) {
            toParentHeight.emplace_back(child, top);
            ends[child] = top;
            continue;
        }
        Block laid = LayoutComponent(*child, x0, flowing);
        laid.Top = top;
        ends[child] = top + laid.Height;
        contentEnd = std::max(contentEnd, top + laid.Height);
        // A flowing container keeps its children apart so that Flow can split between them; a kept
        // one becomes a single flat list of items.
        if (flowing)
            block.Children.push_back(std::move(laid));
        else
            Merge(block, std::move(laid));
    }
    // The design height is the minimum for a growing container: designed at 20 mm, with contents
    // ending at 28 and 2 mm of room below, it becomes 30.
    block.Height = grow ? std::max(designHeight, contentEnd + bottomOffset) : designHeight;
    // Without contents the room below does not count: a region of 5 mm with a bottom offset of 8
    // stays at 5.
    if (grow && designHeight > 0.0 && contentEnd <= Epsilon)
        block.Height = designHeight;
    // Frames and rules reaching the bottom go first, so they lie behind what they frame.
    std::vector<Item> behind;
    for (auto& [component, top] : toParentHeight) {
        // Each one gets what is left from its own top down to the container's bottom, and no
        // height if it starts below that.
        Block laid = LayoutStretchedToParent(*component, x0, std::max(0.0, block.Height - top));
        laid.Top = top;
        Block merged;
        Merge(merged, std::move(laid));
        for (Item& item : merged.Items)
            behind.push_back(std::move(item));
    }
    block.Items.insert(block.Items.begin(), behind.begin(), behind.end());
    return block;
}

ReportLayout::Block ReportLayout::LayoutComponent(ReportComponent& component, double x0, bool flowing)
{
    if (auto* subReport = dynamic_cast<ReportSubReport*>(&component))
        return LayoutSubReport(*subReport, x0 + component.DesignMM.left(), flowing);
    // The left edges add up on the way down, so leaf components need only x0 and their own left. A
    // region can be split only if its parent flows too.
    if (auto* region = dynamic_cast<ReportRegion*>(&component))
        return LayoutContainer(*region, x0 + region->DesignMM.left(), region->DesignMM.height(),
                               region->Stretch, region->BottomOffsetMM, flowing && !region->KeepTogether);
    if (dynamic_cast<ReportPageBreak*>(&component)) {
        Block block;
        // Inside a block kept on one page a break has no effect.
        block.PageBreak = flowing;
        return block;
    }
    // The base class stands for its derived ones here: bound texts, page variables and calculated
    // fields take this path, as bound rich texts and images take theirs below.
    if (auto* label = dynamic_cast<ReportLabel*>(&component))
        return LayoutLabel(*label, x0);
    if (auto* memo = dynamic_cast<ReportMemo*>(&component))
        return LayoutMemo(*memo, x0);
    if (auto* richText = dynamic_cast<ReportRichText*>(&component))
        return LayoutRichText(*richText, x0);
    if (auto* image = dynamic_cast<ReportImage*>(&component))
        return LayoutImage(*image, x0);
    return LayoutStretchedToParent(component, x0, component.DesignMM.height());
}

ReportLayout::Block ReportLayout::LayoutSubReport(ReportSubReport& subReport, double x0, bool flowing)
{
    Block block;
    block.KeepTogether = !flowing;
    auto add = [&](ReportBand& band) {
        Block laid = LayoutBand(band, x0, flowing);
        // The height so far is the bottom of the previous band, so the bands stack without gaps.
        laid.Top = block.Height;
        block.Height += laid.Height;
        if (flowing)
            block.Children.push_back(std::move(laid));
        else
            Merge(block, std::move(laid));
    };
    add(subReport.Title);
    if (ReportPipeline* pipeline = subReport.DataPipeline) {
        // An outer band may be printing from the same pipeline, and its later components must find
        // their own record again. With a count of 0 the detail band is left out, but title and
        // summary still print.
        const int saved = pipeline->RecNo;
        const int count = pipeline->Count();
        for (int record = 0; record < count; ++record) {
            pipeline->RecNo = record;
            add(subReport.Detail);
        }
        pipeline->RecNo = saved;
    } else {
        add(subReport.Detail);
    }
    add(subReport.Summary);
    return block;
}

ReportLayout::Block ReportLayout::LayoutLabel(ReportLabel& label, double x0)
{
    Block block;
    const auto* variable = dynamic_cast<const ReportSystemVariable*>(&label);
    QString text = label.SourceText();
    if (!variable && label.OnGetText)
        label.OnGetText(text);
    const QRectF design = label.DesignMM.translated(x0, 0.0);
    const double lineHeight = ReportText::LineHeightMM(label.Font);
    QRectF box(design.left(), 0.0, design.width(), design.height() > 0.0 ? design.height() : lineHeight);
    // The box takes the text's width and keeps the edge it is aligned to: in a box from 100 to 150
    // mm a right-aligned text of 20 mm gets 130 to 150. A page variable's text is not known yet,
    // so it keeps its design width.
    if (label.AutoSize && !variable) {
        box.setWidth(ReportText::WidthMM(label.Font, text));
        if (label.Alignment & Qt::AlignRight)
            box.moveRight(design.right());
        else if (label.Alignment & Qt::AlignHCenter)
            box.moveLeft(design.center().x() - box.width() / 2.0);
    }
    const QStringList lines =
        label.WordWrap ? ReportText::Wrap(label.Font, text, box.width()) : QStringList{text};
    // A single line gets the full box height and is centred in it vertically; several lines are
    // stacked from the top at the font's line height.
    const double rowHeight = lines.size() > 1 ? lineHeight : box.height();
    // Added before the text so that it is painted below it, and high enough for the wrapped lines.
    if (label.Background.alpha() != 0) {
        ReportPrimitive background;
        background.Kind = rpkRectangle;
        background.Name = label.Name;
        background.Rect =
            QRectF(box.left(), 0.0, box.width(), std::max(box.height(), double(lines.size()) * rowHeight));
        background.Brush = label.Background;
        background.Pen = Qt::transparent;
        block.Items.push_back({background});
    }
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QRectF rect(box.left(), double(row) * rowHeight, box.width(), rowHeight);
        block.Items.push_back({TextPrimitive(label, rect, lines.at(row), label.Font, label.Color,
                                             label.Alignment | Qt::AlignVCenter),
                               variable});
    }
    block.Height = std::max(box.height(), double(lines.size()) * rowHeight);
    return block;
}

ReportLayout::Block ReportLayout::LayoutMemo(ReportMemo& memo, double x0)
{
    Block block;
    const QRectF design = memo.DesignMM.translated(x0, 0.0);
    const double lineHeight = ReportText::LineHeightMM(memo.Font);
    double y = 0.0;
    for (const QString& line : memo.Lines) {
        // A memo that does not stretch drops the lines that no longer fit whole: a box of 10 mm
        // takes two lines of 5 mm, the tolerance allowing the exact fit.
        if (!memo.Stretch && y + lineHeight > design.height() + Epsilon)
            break;
        // A line with tabs is not wrapped and takes up one row.
        if (line.contains(QLatin1Char('\t'))) {
            // Tab stops: each part starts at its stop, past the last stop every 12.5 mm.
            const QStringList parts = line.split(QLatin1Char('\t'));
            double x = 0.0;
            for (qsizetype index = 0; index < parts.size(); ++index) {
                if (index > 0) {
                    const qsizetype stop = index - 1;
                    // With stops at 20 and 40 mm the third tab leads to 40 + 12.5 = 52.5 mm;
                    // without stops the first one leads to 12.5 mm.
                    x = stop < memo.TabStopsMM.size()
                            ? memo.TabStopsMM.at(stop)
                            : (memo.TabStopsMM.isEmpty() ? 0.0 : memo.TabStopsMM.last())
                                  + 12.5 * double(stop - memo.TabStopsMM.size() + 1);
                }
                const QRectF rect(design.left() + x, y, std::max(0.0, design.width() - x), lineHeight);
                block.Items.push_back({TextPrimitive(memo, rect, parts.at(index), memo.Font, memo.Color,
                                                     Qt::AlignLeft | Qt::AlignVCenter)});
            }
            y += lineHeight;
            continue;
        }
        for (const QString& wrapped : ReportText::Wrap(memo.Font, line, design.width())) {
            // Leaves only the wrapped lines of this entry; as y stays where it is, the same check
            // above then ends the memo.
            if (!memo.Stretch && y + lineHeight > design.height() + Epsilon)
                break;
            block.Items.push_back(
                {TextPrimitive(memo, QRectF(design.left(), y, design.width(), lineHeight), wrapped, memo.Font,
                               memo.Color, Qt::AlignLeft | Qt::AlignVCenter)});
            y += lineHeight;
        }
    }
    block.Height = memo.Stretch ? std::max(design.height(), y) : design.height();
    return block;
}

ReportLayout::Block ReportLayout::LayoutRichText(ReportRichText& richText, double x0)
{
    // The paragraphs are read anew for each record and replace those stored before; without a
    // pipeline there are none.
    if (auto* bound = dynamic_cast<ReportDBRichText*>(&richText))
        bound->Paragraphs = ReportRichText::FromMarkup(
            bound->DataPipeline ? bound->DataPipeline->Field(bound->DataField).toString() : QString());
    Block block;
    const QRectF design = richText.DesignMM.translated(x0, 0.0);
    constexpr double BulletHangMM = 4.0;
    double y = 0.0;
    for (const ReportParagraph& paragraph : richText.Paragraphs) {
        QFont font = richText.Font;
        font.setBold(paragraph.Bold || font.bold());
        const double lineHeight = ReportText::LineHeightMM(font);
        const double textLeft = paragraph.IndentMM + (paragraph.Bullet ? BulletHangMM : 0.0);
        // At least 1 mm, so that a deep indent still leaves Wrap a positive width.
        const double width = std::max(1.0, design.width() - textLeft);
        // The bullet stands in the 4 mm before the text, on the first line only: at an indent of 5
        // mm it is at 5, and the text's lines, wrapped ones too, start at 9.
        if (paragraph.Bullet)
            block.Items.push_back({TextPrimitive(
                richText, QRectF(design.left() + paragraph.IndentMM, y, BulletHangMM, lineHeight),
                QStringLiteral("\u2022"), font, richText.Color, Qt::AlignLeft | Qt::AlignVCenter)});
        for (const QString& line : ReportText::Wrap(font, paragraph.Text, width)) {
            block.Items.push_back(
                {TextPrimitive(richText, QRectF(design.left() + textLeft, y, width, lineHeight), line, font,
                               richText.Color, Qt::AlignLeft | Qt::AlignVCenter)});
            y += lineHeight;
        }
    }
    block.Height = richText.Stretch ? std::max(design.height(), y) : design.height();
    return block;
}

ReportLayout::Block ReportLayout::LayoutImage(ReportImage& image, double x0)
{
    // The hook also gets a null value, so it can supply a picture where the field has none. Image
    // and Picture are both set again, so nothing of the previous record remains.
    if (auto* bound = dynamic_cast<ReportDBImage*>(&image)) {
        QVariant value = bound->DataPipeline ? bound->DataPipeline->Field(bound->DataField) : QVariant();
        if (bound->OnGetPicture)
            bound->OnGetPicture(value);
        bound->Image = value.canConvert<QImage>() ? value.value<QImage>() : QImage();
        bound->Picture = value.canConvert<QPicture>() ? value.value<QPicture>() : QPicture();
    }
    Block block;
    const QRectF box(x0 + image.DesignMM.left(), 0.0, image.DesignMM.width(), image.DesignMM.height());
    // The design height is taken up even when there is nothing to draw, so followers do not move.
    block.Height = box.height();
    ReportPrimitive primitive;
    primitive.Name = image.Name;
    // An image takes precedence over a recorded picture when both are set.
    if (!image.Image.isNull()) {
        primitive.Kind = rpkImage;
        primitive.Image = image.Image;
        primitive.Rect = ImageRect(image, box, ImageSizeMM(image.Image));
    } else if (!image.Picture.isNull()) {
        primitive.Kind = rpkPicture;
        primitive.Picture = image.Picture;
        primitive.Rect = ImageRect(image, box, PictureSizeMM(image.Picture));
    } else {
        return block;
    }
    block.Items.push_back({primitive});
    return block;
}

// Serves shapes and lines in both cases: with the height left in the container when they reach its
// bottom, and with their design height when called from LayoutComponent.
ReportLayout::Block ReportLayout::LayoutStretchedToParent(ReportComponent& component, double x0,
                                                          double height)
{
    Block block;
    const QRectF box(x0 + component.DesignMM.left(), 0.0, component.DesignMM.width(), height);
    block.Height = height;
    ReportPrimitive primitive;
    primitive.Name = component.Name;
    primitive.Rect = box;
    if (const auto* shape = dynamic_cast<const ReportShape*>(&component)) {
        primitive.Kind = rpkRectangle;
        primitive.Brush = shape->Brush;
        primitive.Pen = shape->Pen;
        primitive.PenWidthMM = shape->PenWidthMM;
        primitive.RadiusMM = shape->ShapeType == stRoundRect ? shape->RadiusMM : 0.0;
    } else if (const auto* line = dynamic_cast<const ReportLine*>(&component)) {
        primitive.Kind = rpkLine;
        primitive.Pen = line->Color;
        primitive.PenWidthMM = line->PenWidthMM;
        // The rule is a rectangle without width or without height, but the block keeps the height
        // of the box, so a follower starts below the box and not right below the rule.
        primitive.Rect =
            line->Vertical ? QRectF(box.left(), 0.0, 0.0, height) : QRectF(box.left(), 0.0, box.width(), 0.0);
    } else {
        // A component of another kind draws nothing and only takes up its height.
        return block;
    }
    block.Items.push_back({primitive});
    return block;
}
