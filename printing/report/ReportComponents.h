#pragma once

// The components a report is built of, as placed in code: bands hold components at positions in
// millimetres; regions group components, keep them on one page and stretch with them; sub-reports
// print their bands once or once per record of a pipeline. A component chained to an earlier sibling
// (ShiftRelativeTo) starts where that one ends, so a hidden or grown component moves its followers.

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// Bound images may hold a recorded picture.
Q_DECLARE_METATYPE(QPicture)

class ReportBand;

// A data source in the manner of a just-in-time pipeline: a record count and a field callback. The
// layout moves RecNo through the records while it prints a band bound to the pipeline.
struct ReportPipeline
{
    QString Name;
    std::function<int()> RecordCount;
    std::function<QVariant(int record, const QString& field)> FieldValue;
    int RecNo = -1;

    int Count() const { return RecordCount ? qMax(0, RecordCount()) : 0; }
    QVariant Field(const QString& field) const
    {
        return FieldValue && RecNo >= 0 ? FieldValue(RecNo, field) : QVariant();
    }
};

class ReportComponent
{
public:
    explicit ReportComponent(QString name)
        : Name(std::move(name))
    {}
    virtual ~ReportComponent() = default;
    ReportComponent(const ReportComponent&) = delete;
    ReportComponent& operator=(const ReportComponent&) = delete;

    QString Name;
    bool Visible = true;
    QRectF DesignMM; // left, top, width, height inside the band or region
    // An earlier sibling this one is placed below, keeping the design gap between them.
    ReportComponent* ShiftRelativeTo = nullptr;
    // Runs just before the component is laid out; it may set texts, pictures or Visible.
    std::function<void()> OnPrint;
};

// One line of text. OnGetText replaces the text at print time; WordWrap lets it grow downwards.
class ReportLabel : public ReportComponent
{
public:
    using ReportComponent::ReportComponent;

    QString Text;
    QFont Font{QStringLiteral("Arial"), 10};
    QColor Color{Qt::black};
    // Filled behind the text unless transparent.
    QColor Background{Qt::transparent};
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool AutoSize = false;
    bool WordWrap = false;
    std::function<void(QString& text)> OnGetText;

    // The text before OnGetText runs: the stored text, a field value or a page variable.
    virtual QString SourceText() const { return Text; }
};

// A label bound to a field of a pipeline.
class ReportDBText : public ReportLabel
{
public:
    using ReportLabel::ReportLabel;

    ReportPipeline* DataPipeline = nullptr;
    QString DataField;
    // Turns the field's value into its text; without one a number prints in the locale's default
    // notation. A value that is no finite number prints empty either way.
    std::function<QString(const QVariant& value)> DisplayFormat;

    QString SourceText() const override;
};

enum TReportVarType : uint8_t
{
    vtPageNo,
    vtPageCount,
    vtPageNoDesc, // "page of count" in the form of PageNoDescFormat
    vtDate,
    vtDateTime
};

// A page number, page count or date; the value is known only where the component lands on a page.
class ReportSystemVariable : public ReportLabel
{
public:
    using ReportLabel::ReportLabel;

    TReportVarType VarType = vtPageNo;
    QString PageNoDescFormat{QStringLiteral("%1 / %2")};
};

// A field computed at print time.
class ReportCalcField : public ReportLabel
{
public:
    using ReportLabel::ReportLabel;

    std::function<QVariant()> OnCalc;

    QString SourceText() const override;
};

// Lines of text that wrap at the width; a stretching memo grows with its lines. Tab stops are
// measured from the memo's left edge.
class ReportMemo : public ReportComponent
{
public:
    using ReportComponent::ReportComponent;

    QStringList Lines;
    QFont Font{QStringLiteral("Arial"), 10};
    QColor Color{Qt::black};
    bool Stretch = false;
    QList<double> TabStopsMM;
};

struct ReportParagraph
{
    QString Text;
    bool Bullet = false;
    double IndentMM = 0.0;
    bool Bold = false;
};

// Paragraphs with bullets and indents, wrapped at the width; a stretching one grows with them.
class ReportRichText : public ReportComponent
{
public:
    using ReportComponent::ReportComponent;

    std::vector<ReportParagraph> Paragraphs;
    QFont Font{QStringLiteral("Arial"), 10};
    QColor Color{Qt::black};
    bool Stretch = true;

    // A plain text with one paragraph a line: a line starting "* " gets a bullet, each leading tab
    // indents by 5 mm. Empty lines stay as empty paragraphs.
    static std::vector<ReportParagraph> FromMarkup(const QString& text);
};

// A rich text bound to a field holding that markup.
class ReportDBRichText : public ReportRichText
{
public:
    using ReportRichText::ReportRichText;

    ReportPipeline* DataPipeline = nullptr;
    QString DataField;
};

// A bitmap or a recorded picture drawn into the component's box: stretched (aspect kept or not) or at
// its own size, centred or from the top left.
class ReportImage : public ReportComponent
{
public:
    using ReportComponent::ReportComponent;

    QImage Image;
    QPicture Picture;
    bool Center = true;
    bool Stretch = true;
    bool MaintainAspectRatio = true;
};

// An image bound to a field whose value is a QImage or a QPicture; OnGetPicture may replace it.
class ReportDBImage : public ReportImage
{
public:
    using ReportImage::ReportImage;

    ReportPipeline* DataPipeline = nullptr;
    QString DataField;
    std::function<void(QVariant& value)> OnGetPicture;
};

enum TReportShapeType : uint8_t
{
    stRectangle,
    stRoundRect
};

// A rectangle; with ParentHeight it reaches to the bottom of the region or band it stands in.
class ReportShape : public ReportComponent
{
public:
    using ReportComponent::ReportComponent;

    TReportShapeType ShapeType = stRectangle;
    QColor Brush{Qt::transparent};
    QColor Pen{Qt::black};
    double PenWidthMM = 0.2;
    double RadiusMM = 2.0;
    bool ParentHeight = false;
};

// A rule: horizontal along the top of its box, or vertical along its left edge.
class ReportLine : public ReportComponent
{
public:
    using ReportComponent::ReportComponent;

    bool Vertical = false;
    QColor Color{Qt::black};
    double PenWidthMM = 0.2;
    bool ParentHeight = false;
};

// Starts a new page, but only while visible (and not on a page still empty).
class ReportPageBreak : public ReportComponent
{
public:
    using ReportComponent::ReportComponent;
};

// Owns components in design order; a component may be chained only to an earlier one.
class ReportContainer
{
public:
    ReportContainer() = default;
    ReportContainer(const ReportContainer&) = delete;
    ReportContainer& operator=(const ReportContainer&) = delete;

    template <class T> T* Add(const QString& name, const QRectF& designMM = {})
    {
        auto component = std::make_unique<T>(name);
        component->DesignMM = designMM;
        T* added = component.get();
        FChildren.push_back(std::move(component));
        return added;
    }
    // Adds a component placed below the last one added (or below the given one), keeping gapMM.
    template <class T>
    T* AddBelow(const QString& name, double leftMM, double gapMM, double widthMM, double heightMM,
                ReportComponent* anchor = nullptr)
    {
        if (!anchor && !FChildren.empty())
            anchor = FChildren.back().get();
        const double top = anchor ? anchor->DesignMM.bottom() + gapMM : gapMM;
        T* added = Add<T>(name, QRectF(leftMM, top, widthMM, heightMM));
        added->ShiftRelativeTo = anchor;
        return added;
    }
    const std::vector<std::unique_ptr<ReportComponent>>& Children() const { return FChildren; }
    ReportComponent* FindComponent(const QString& name) const;

private:
    std::vector<std::unique_ptr<ReportComponent>> FChildren;
};

// A group of components: kept together on one page, stretching with them, with room below.
class ReportRegion : public ReportComponent, public ReportContainer
{
public:
    using ReportComponent::ReportComponent;

    bool KeepTogether = true;
    bool Stretch = true;
    double BottomOffsetMM = 0.0;
};

// A horizontal strip of a report. A dynamic band takes the height of what it prints; a fixed one
// keeps HeightMM. PrintOnFirstPage serves page headers and footers.
class ReportBand : public ReportContainer
{
public:
    explicit ReportBand(QString name = {})
        : Name(std::move(name))
    {}

    QString Name;
    double HeightMM = 0.0;
    bool Dynamic = false;
    bool Visible = true;
    bool PrintOnFirstPage = true;
    // A heading: never printed alone at the foot of a page, without the start of what follows.
    bool KeepWithNext = false;
    std::function<void()> BeforePrint;
};

// A child report printed in the parent's job: its title band, then its detail band once per record
// of the pipeline (once when it has none), then its summary band.
class ReportSubReport : public ReportComponent
{
public:
    explicit ReportSubReport(QString name)
        : ReportComponent(std::move(name))
        , Title(Name + QStringLiteral(".Title"))
        , Detail(Name + QStringLiteral(".Detail"))
        , Summary(Name + QStringLiteral(".Summary"))
    {
        Title.Visible = false;
        Summary.Visible = false;
        Detail.Dynamic = true;
    }

    ReportBand Title;
    ReportBand Detail;
    ReportBand Summary;
    ReportPipeline* DataPipeline = nullptr;
};
