/*
 * Splits text with inline format codes into lines of runs, draws runs from glyph display lists and
 * measures whole texts. The parser holds a current description and a stack of saved ones; each
 * piece of text becomes a run with its own copy of the current description. Before a run with text
 * is built, Prepare must have fetched its font entry, because BuildList looks its glyphs up there.
 * Measuring parses the text again and takes its metrics from Qt fonts, not from the glyph lists.
 */
#include "GLTextFormat.h"

#include "ACADColors.h"
#include "GLRenderContextInfo.h"
#include "SystemErrors.h"

#include <QFont>
#include <QLocale>
#include <QRawFont>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// Line space, adjustment, description

void TGLTextLineSpace::SetSpaceValue(double Value)
{
    if (Value == FSpaceValue)
        return;
    FSpaceValue = Value;
    // The style follows the value by exact comparison, which works because 1.0, 1.5 and 2.0 have
    // exact binary forms: 1.5 gives lssOneAndAHalf, 1.2 gives lssAsDefinied.
    FSpaceStyle = Value == 1.0   ? lssOne
                  : Value == 1.5 ? lssOneAndAHalf
                  : Value == 2.0 ? lssTwo
                                 : lssAsDefinied;
    if (OnChange)
        OnChange(this);
}

void TGLTextLineSpace::SetSpaceStyle(TGLTextLineSpaceStyle Value)
{
    if (Value == FSpaceStyle)
        return;
    FSpaceStyle = Value;
    // lssAsDefinied has no value of its own, so the current one stays.
    if (Value == lssOne)
        FSpaceValue = 1.0;
    else if (Value == lssOneAndAHalf)
        FSpaceValue = 1.5;
    else if (Value == lssTwo)
        FSpaceValue = 2.0;
    if (OnChange)
        OnChange(this);
}

void TGLTextLineSpace::SetSpaceType(TGLTextLineSpaceType Value)
{
    if (Value == FSpaceType)
        return;
    FSpaceType = Value;
    if (OnChange)
        OnChange(this);
}

void TGLTextLineSpace::Assign(const TGLTextLineSpace& Source)
{
    FSpaceValue = Source.FSpaceValue;
    FSpaceStyle = Source.FSpaceStyle;
}

void TGLTextAdjust::SetHorz(TGLTextHorzAdjust Value)
{
    if (Value == FHorz)
        return;
    FHorz = Value;
    if (OnChange)
        OnChange(this);
}

void TGLTextAdjust::SetVert(TGLTextVertAdjust Value)
{
    if (Value == FVert)
        return;
    FVert = Value;
    if (OnChange)
        OnChange(this);
}

void TGLTextAdjust::Assign(const TGLTextAdjust& Source)
{
    FHorz = Source.FHorz;
    FVert = Source.FVert;
    // Unlike the setters, this notifies even when both values were already equal.
    if (OnChange)
        OnChange(this);
}

void TGLTextDescription::Changed()
{
    if (OnChanged)
        OnChanged(this);
}

void TGLTextDescription::SetFontname(const QString& Value)
{
    if (Value == FFontName)
        return;
    FFontName = Value;
    Changed();
}

void TGLTextDescription::SetTextStyle(TFontStyles Value)
{
    if (Value == FTextStyles)
        return;
    FTextStyles = Value;
    Changed();
}

void TGLTextDescription::SetTextHeight(double Value)
{
    if (Value == FTextHeight)
        return;
    FTextHeight = Value;
    Changed();
}

void TGLTextDescription::SetVertAdjust(TGLTextVertAdjust Value)
{
    if (Value == FVertAdjust)
        return;
    FVertAdjust = Value;
    Changed();
}

void TGLTextDescription::SetFontColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
}

void TGLTextDescription::Assign(const TGLTextDescription& Source)
{
    // The font colour is left out on purpose of this copy's contract: callers that need it, such
    // as AddRun and BeginAbschnitt, set it in a separate step.
    FFontName = Source.FFontName;
    FTextStyles = Source.FTextStyles;
    FTextHeight = Source.FTextHeight;
    FVertAdjust = Source.FVertAdjust;
    Changed();
}

void TGLTextDescription::SaveToStream(TMemoryStream& Stream) const
{
    // LoadFromStream expects this leading 1 and then the fields in exactly this order.
    Stream.WriteInt32(1);
    Stream.WriteByte(static_cast<std::uint8_t>(FTextStyles.Bits()));
    // The length counts bytes, two for each UTF-16 unit, so "Arial" is stored as 10.
    Stream.WriteInt32(static_cast<std::int32_t>(FFontName.size() * 2));
    Stream.Write(FFontName.utf16(), FFontName.size() * 2);
    Stream.WriteDouble(FTextHeight);
    Stream.WriteByte(FVertAdjust);
    Stream.WriteInt32(FColor);
}

void TGLTextDescription::LoadFromStream(TMemoryStream& Stream)
{
    // Any other leading number leaves the description as it was, with just these four bytes
    // consumed.
    if (Stream.ReadInt32() != 1)
        return;
    const std::uint8_t styles = Stream.ReadByte();
    const std::int32_t length = Stream.ReadInt32();
    // The length is checked before it sizes the string: a negative or odd count, or one beyond the
    // rest of the stream, is refused.
    if (length < 0 || length % 2 != 0 || length > Stream.Remaining())
        throw EStreamError(QStringLiteral("Stream read error"));
    QString name(length / 2, QChar());
    Stream.ReadBuffer(name.data(), length);
    const double height = Stream.ReadDouble();
    const std::uint8_t vert = Stream.ReadByte();
    const TColor color = Stream.ReadInt32();
    TFontStyles set;
    // Only the bits of these four styles are taken over; others in the byte are dropped.
    for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut}) {
        if (styles & (1u << s))
            set.Include(s);
    }
    // The fields are set after the last read, so an exception while reading leaves the description
    // whole. Changed is not called.
    FFontName = name;
    FTextStyles = set;
    FTextHeight = height;
    // A stored number above vaBaseLine becomes vaBaseLine.
    FVertAdjust = static_cast<TGLTextVertAdjust>(std::min<int>(vert, vaBaseLine));
    FColor = color;
}

// ---------------------------------------------------------------------------------------------
// Runs

TGLTextItem::TGLTextItem(TFontManager* Fontmanager)
    : FTextDescription(std::make_unique<TGLTextDescription>())
    , FFontManager(Fontmanager)
{}

TGLTextItem::~TGLTextItem()
{
    // Hands the entry back while this run still exists. The font manager must therefore outlive
    // each run that holds an entry.
    Release();
}

void TGLTextItem::SetText(const QString& Value)
{
    if (Value == FString)
        return;
    FString = Value;
    if (OnChange)
        OnChange(this);
}

void TGLTextItem::SetExtrusion(float Value)
{
    if (Value == FExtrusion)
        return;
    FExtrusion = Value;
    if (OnChange)
        OnChange(this);
}

void TGLTextItem::SetTextDescription(const TGLTextDescription& Value)
{
    // The run's own description may be passed in, since TextDescription() hands it out; there is
    // nothing to copy then.
    if (&Value == FTextDescription.get())
        return;
    FTextDescription->Assign(Value);
    if (OnChange)
        OnChange(this);
}

TGLTextCharRange TGLTextItem::CharRange() const
{
    // The range widens from the struct's default values, and an empty text returns just those.
    TGLTextCharRange range;
    for (const QChar c : FString) {
        range.FirstChar = std::min<std::int32_t>(range.FirstChar, c.unicode());
        range.LastChar = std::max<std::int32_t>(range.LastChar, c.unicode());
    }
    return range;
}

void TGLTextItem::Prepare()
{
    if (FString.isEmpty() || !FFontManager)
        return;
    if (FTextFontEntry && FTextFontEntry->IsValid()) {
        // Characters the run gained since it acquired its entry.
        FFontManager->UpdateText(*FTextFontEntry, FString);
        return;
    }
    // An entry that is no longer valid is given up before a new one is requested. The pointer to
    // this run, passed below, is the same one that Release later hands back.
    Release();
    FTextFontEntry = FFontManager->GetFontBase(FTextDescription->GetFontname(), FString,
                                               FTextDescription->GetTextStyle(), 0.0f, 0.0f, this);
}

void TGLTextItem::Release()
{
    if (FTextFontEntry && FFontManager)
        FFontManager->Release(FTextFontEntry, this);
    // Clearing the pointer makes a second Release do nothing.
    FTextFontEntry = nullptr;
}

// Only forgets the entry: calling the manager's Release from here would hand back an entry that is
// already gone.
void TGLTextItem::FontEntryReleased(TFontEntry* /*Entry*/)
{
    FTextFontEntry = nullptr;
}

void TGLTextItem::BuildList(TRenderContextInfo& /*rci*/)
{
    if (FString.isEmpty())
        return;
    // Keeps polygon state changed inside glyph lists from reaching later drawing. Each way out
    // below pops it again, also before a throw, so the attribute stack stays balanced.
    glPushAttrib(GL_POLYGON_BIT);
    for (const QChar c : FString) {
        // Without an entry no glyph is found, so a run with text that was not prepared ends in the
        // exception below.
        const TGlyphData* glyph =
            FTextFontEntry ? FTextFontEntry->glyphMetricsDict->Find(c.unicode()) : nullptr;
        if (!glyph) {
            glPopAttrib();
            throw EAssertionFailed(
                QStringLiteral("Dictionary item for \"%1\" not found (TGLTextItem.BuildList)").arg(c));
        }
        // A glyph can be in the dictionary while its list name is not valid in the current
        // context; glCallList would silently draw nothing then.
        if (!glIsList(glyph->Base)) {
            glPopAttrib();
            throw EAssertionFailed(
                QStringLiteral("Displaylist for \"%1\" not found (TGLTextItem.BuildList)").arg(c));
        }
        glCallList(glyph->Base);
    }
    glPopAttrib();
}

void TGLTextItem::Assign(const TGLTextItem& Source)
{
    FTextDescription->Assign(*Source.FTextDescription);
    // The colour a code gave stays with the run.
    FTextDescription->SetFontColor(Source.FTextDescription->GetFontColor());
    // The entry was fetched for the old font and text; the next Prepare asks for a matching one.
    Release();
    FString = Source.FString;
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// Lists

namespace {
// These overloads let the list template treat runs and lines alike. They must stand above the
// template bodies, because names in an unnamed namespace are found there only if already declared.
void ReleaseBeforeAdding(TGLTextItem& item)
{
    item.Release();
}
void ReleaseBeforeAdding(TGLTextItemList&) {}

void PrepareItem(TGLTextItem& item)
{
    item.Prepare();
}
void PrepareItem(TGLTextItemList& list)
{
    list.PrepareAll();
}
void ReleaseItem(TGLTextItem& item)
{
    item.Release();
}
void ReleaseItem(TGLTextItemList& list)
{
    list.ReleaseAll();
}
} // namespace

// Takes ownership and returns the new index, or -1 for null. A run gives up its font entry first
// and fetches one again in PrepareAll. OnChange of the item is not connected here; AddNew does
// that.
template <class Item> int TGLTextList<Item>::Add(std::unique_ptr<Item> AItem)
{
    if (!AItem)
        return -1;
    ReleaseBeforeAdding(*AItem);
    FItems.push_back(std::move(AItem));
    Changed();
    return Count() - 1;
}

template <class Item> Item* TGLTextList<Item>::AddNew()
{
    auto item = std::make_unique<Item>(FFontmanager);
    // The callback captures this list, so the list must stay at its address while the item can
    // still report changes. It reads OnChange at call time, so a listener set later is reached
    // too.
    item->OnChange = [this](TObject* Sender) {
        if (OnChange)
            OnChange(Sender);
    };
    Item* added = item.get();
    Add(std::move(item));
    // The pointer stays valid while the list grows, because the vector moves only the unique_ptrs;
    // it ends with the item's removal.
    return added;
}

template <class Item> void TGLTextList<Item>::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    FItems.erase(FItems.begin() + Index);
    Changed();
}

template <class Item> void TGLTextList<Item>::Assign(const TGLTextList& Source)
{
    // FreeAll would otherwise destroy the items before they are copied.
    if (&Source == this)
        return;
    FreeAll();
    // Each copy is made by AddNew, so it uses this list's font manager and reports to this list.
    // For a list of lines the inner Assign repeats this for the runs.
    for (const auto& item : Source.FItems)
        AddNew()->Assign(*item);
    Changed();
}

template <class Item> void TGLTextList<Item>::PrepareAll()
{
    for (const auto& item : FItems)
        PrepareItem(*item);
}

template <class Item> void TGLTextList<Item>::ReleaseAll()
{
    for (const auto& item : FItems)
        ReleaseItem(*item);
}

// The template bodies are in this source file, so other units can link only to the item types
// instantiated here.
template class TGLTextList<TGLTextItem>;
template class TGLTextList<TGLTextItemList>;

// ---------------------------------------------------------------------------------------------
// Parse state

TGLTextCurrentParseResult::TGLTextCurrentParseResult()
    : FTextDescription(std::make_unique<TGLTextDescription>())
{}

TGLTextCurrentParseResult::~TGLTextCurrentParseResult()
{
    while (!FList.empty())
        FList.pop_back();
}

// Opens a section: the present description is saved on the stack and an equal copy becomes
// current, so changes inside the section end with it. The colour needs its own line because Assign
// skips it.
void TGLTextCurrentParseResult::BeginAbschnitt()
{
    auto next = std::make_unique<TGLTextDescription>();
    next->Assign(*FTextDescription);
    next->SetFontColor(FTextDescription->GetFontColor());
    FList.push_back(std::exchange(FTextDescription, std::move(next)));
}

void TGLTextCurrentParseResult::EndAbschnitt()
{
    // A closing brace without an opening one changes nothing.
    if (FList.empty())
        return;
    FTextDescription = std::move(FList.back());
    FList.pop_back();
}

void TGLTextCurrentParseResult::SetTextHeightAbsolute(double AAbsTextHeight)
{
    FTextDescription->SetTextHeight(AAbsTextHeight);
}

void TGLTextCurrentParseResult::SetTextHeightRelativ(double ARelTextHeight)
{
    // Adds to the height: 2.5 and 0.5 give 3.0. SetTextHeightRelativEx multiplies instead, so 2.5
    // and 2.0 give 5.0.
    FTextDescription->SetTextHeight(FTextDescription->GetTextHeight() + ARelTextHeight);
}

void TGLTextCurrentParseResult::SetTextHeightRelativEx(double ARelativ)
{
    FTextDescription->SetTextHeight(FTextDescription->GetTextHeight() * ARelativ);
}

void TGLTextCurrentParseResult::SetTextAttribsAbsolute(TFontStyles AAbsTextAttribs)
{
    FTextDescription->SetTextStyle(AAbsTextAttribs);
}

void TGLTextCurrentParseResult::SetTextAttribsRelativ(TFontStyle ARelTextAttribs, bool AInclude)
{
    TFontStyles styles = FTextDescription->GetTextStyle();
    if (AInclude)
        styles.Include(ARelTextAttribs);
    else
        styles.Exclude(ARelTextAttribs);
    FTextDescription->SetTextStyle(styles);
}

// ---------------------------------------------------------------------------------------------
// Parser

// Reads the text code unit by code unit.
class TGLTextACTextParser::TReader
{
public:
    // Keeps a reference only, so the text must outlive the reader. Peek and Next require that
    // AtEnd is false.
    explicit TReader(const QString& Text)
        : FText(Text)
    {}
    bool AtEnd() const { return FPos >= FText.size(); }
    QChar Peek() const { return FText.at(FPos); }
    QChar Next() { return FText.at(FPos++); }
    // Up to ";" (consumed, not included) or the end of the text.
    QString Parameter()
    {
        // For "Arial|b1;Text" at position 0 this returns "Arial|b1" and moves to position 9, the
        // "T". Without a semicolon the whole rest of the text is the parameter.
        const qsizetype end = FText.indexOf(QLatin1Char(';'), FPos);
        const QString parameter = FText.mid(FPos, end < 0 ? -1 : end - FPos);
        FPos = end < 0 ? FText.size() : end + 1;
        return parameter;
    }

private:
    const QString& FText;
    qsizetype FPos = 0;
};

TGLTextACTextParser::TGLTextACTextParser(TFontManager* Fontmanager)
    : FTextLines(std::make_unique<TGLTextLines>(Fontmanager))
    , FFontmanager(Fontmanager)
{
    // A first line exists from the start, so runs have a place to go before any line break code.
    FTextItemList = FTextLines->AddNew();
}

TGLTextACTextParser::~TGLTextACTextParser() = default;

void TGLTextACTextParser::AddRun(const QString& Text)
{
    TGLTextItem* run = FTextItemList->AddNew();
    run->SetText(Text);
    // The run gets its own copy, so later format codes do not alter text already added.
    run->TextDescription().Assign(FCurrentRes->TextDescription());
    run->TextDescription().SetFontColor(FCurrentRes->TextDescription().GetFontColor());
}

void TGLTextACTextParser::Parse(const QString& AText, double AStartHeight, TGLTextLines* TextLines)
{
    FCurrentRes = std::make_unique<TGLTextCurrentParseResult>();
    FTextItemList->Clear();
    // A start height of 0 keeps the description's default height.
    if (AStartHeight != 0.0)
        FCurrentRes->SetTextHeightAbsolute(AStartHeight);
    TReader reader(AText);
    while (!reader.AtEnd()) {
        // Each pass collects text up to one delimiter. For "a {\H3;b}" the passes are: "a "
        // becomes a run; "{" saves the format; the backslash leads to ReadCode, which sets height
        // 3; "b" becomes a run of height 3, and "}" brings the old height back.
        QString pending;
        QChar delimiter;
        while (!reader.AtEnd()) {
            const QChar c = reader.Next();
            if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('\\')
                || c == QLatin1Char(' ')) {
                delimiter = c;
                break;
            }
            pending += c;
        }
        bool codeFollows = false;
        if (delimiter == QLatin1Char('\\')) {
            // An escaped backslash or brace is plain text and closes the piece: "a\{b" gives the
            // runs "a{" and "b".
            if (!reader.AtEnd()
                && (reader.Peek() == QLatin1Char('\\') || reader.Peek() == QLatin1Char('{')
                    || reader.Peek() == QLatin1Char('}')))
                pending += reader.Next();
            else
                codeFollows = true;
        } else if (delimiter == QLatin1Char(' ')) {
            // The space stays with the word before it, so "ab cd" gives the runs "ab " and "cd".
            pending += QLatin1Char(' ');
        } else if (delimiter == QLatin1Char('{')) {
            // Text before the brace is added after this step, but the new description is an equal
            // copy, so its format is the same.
            FCurrentRes->BeginAbschnitt();
        }
        if (!pending.isEmpty())
            AddRun(pending);
        // Restoring comes after AddRun, because the collected text still belongs to the section
        // being closed.
        if (delimiter == QLatin1Char('}'))
            FCurrentRes->EndAbschnitt();
        // The code is read after the text before it was added, so it affects only what follows. A
        // lone backslash at the end is dropped.
        if (codeFollows && !reader.AtEnd())
            ReadCode(reader);
    }
    FCurrentRes.reset();
    // The caller receives copies made with its own list's font manager; null skips the copy.
    if (TextLines)
        TextLines->Assign(*FTextLines);
}

void TGLTextACTextParser::ReadCode(TReader& Reader)
{
    // Parse has checked that a character is left. Codes are case-sensitive: for L and O the
    // capital switches the style on and the small letter off, and neither reads a parameter.
    const QChar code = Reader.Next();
    switch (code.unicode()) {
    // Only the target line changes; the current format carries over to the new line.
    case 'P': FTextItemList = FTextLines->AddNew(); break;
    case '~': AddRun(QStringLiteral(" ")); break;
    case 'C': {
        bool ok = false;
        const int number = Reader.Parameter().toInt(&ok);
        // A parameter that is no number, or lies outside 0 to 255, selects entry 255: both "300"
        // and "x" do.
        FCurrentRes->TextDescription().SetFontColor(
            GLTbxObjects::TextColor(ok && number >= 0 && number <= 255 ? number : 255));
        break;
    }
    case 'F':
    case 'f': ReadFont(Reader.Parameter()); break;
    case 'H': ReadHeight(Reader.Parameter()); break;
    case 'L': FCurrentRes->SetTextAttribsRelativ(fsUnderline, true); break;
    case 'l': FCurrentRes->SetTextAttribsRelativ(fsUnderline, false); break;
    case 'O': FCurrentRes->SetTextAttribsRelativ(fsStrikeOut, true); break;
    case 'o': FCurrentRes->SetTextAttribsRelativ(fsStrikeOut, false); break;
    case '%': {
        if (Reader.AtEnd())
            break;
        // One more character picks the meaning: a literal percent sign, the O with stroke, the
        // degree or plus-minus sign, or a style to toggle. Others add nothing.
        const QChar special = Reader.Next();
        const TFontStyles styles = FCurrentRes->TextDescription().GetTextStyle();
        switch (special.unicode()) {
        case '%': AddRun(QStringLiteral("%")); break;
        case 'c': AddRun(QString(QChar(0x00D8))); break;
        case 'd': AddRun(QString(QChar(0x00B0))); break;
        case 'p': AddRun(QString(QChar(0x00B1))); break;
        case 'o': FCurrentRes->SetTextAttribsRelativ(fsStrikeOut, !styles.Contains(fsStrikeOut)); break;
        case 'u': FCurrentRes->SetTextAttribsRelativ(fsUnderline, !styles.Contains(fsUnderline)); break;
        default: break;
        }
        break;
    }
    // Alignment, tracking, width factor and unknown codes: their parameter is skipped.
    default: Reader.Parameter(); break;
    }
}

void TGLTextACTextParser::ReadFont(const QString& Parameter)
{
    // "Arial|b1|i0" selects Arial, switches bold on and italic off. An empty name keeps the
    // current font.
    const QString name = Parameter.section(QLatin1Char('|'), 0, 0);
    if (!name.isEmpty())
        FCurrentRes->TextDescription().SetFontname(name);
    const auto option = [&](QChar letter, TFontStyle style) {
        const qsizetype at = Parameter.indexOf(QStringLiteral("|") + letter);
        // A missing option leaves the style as it was; one that is present without a "1" right
        // after its letter switches it off.
        if (at < 0)
            return;
        const bool on = at + 2 < Parameter.size() && Parameter.at(at + 2) == QLatin1Char('1');
        FCurrentRes->SetTextAttribsRelativ(style, on);
    };
    option(QLatin1Char('b'), fsBold);
    option(QLatin1Char('i'), fsItalic);
}

void TGLTextACTextParser::ReadHeight(const QString& Parameter)
{
    const QLocale locale;
    const QString separator = locale.decimalPoint();
    const auto toNumber = [&](QString text, bool& ok) {
        // QLocale reads only its own decimal separator, so other characters are replaced by it:
        // with a comma locale "2.5" becomes "2,5". Text that already contains the separator is
        // left alone.
        if (!text.contains(separator)) {
            for (QChar& c : text) {
                // isDigit also accepts digits of other scripts; the comparison with '9' excludes
                // those.
                if (!c.isDigit() || c.unicode() > '9')
                    c = separator.at(0);
            }
        }
        return locale.toDouble(text, &ok);
    };
    bool ok = false;
    if (Parameter.endsWith(QLatin1Char('x'))) {
        const double factor = toNumber(Parameter.chopped(1), ok);
        // A trailing x scales the current height: "1.5x" turns 2.0 into 3.0. An unreadable factor
        // counts as 1.0, so the height stays.
        FCurrentRes->SetTextHeightRelativEx(ok ? factor : 1.0);
    } else {
        const double height = toNumber(Parameter, ok);
        FCurrentRes->SetTextHeightAbsolute(ok ? height : 8.0);
    }
}

// ---------------------------------------------------------------------------------------------
// Colours and measurement

TColor GLTbxObjects::TextColor(int Number)
{
    return ACADColorTable[static_cast<std::size_t>(std::clamp(Number, 0, 255))];
}

namespace {
// Extents of one line in text units: Height is measured up from the baseline and is never
// negative, Descent goes down from it and is never positive. An empty line keeps all three at
// zero.
struct TLineMeasure
{
    double Width = 0.0;
    double Height = 0.0;
    double Descent = 0.0;
};

TLineMeasure MeasureLine(const TGLTextItemList& line)
{
    constexpr int MetricSize = 50;
    TLineMeasure measure;
    for (int r = 0; r < line.Count(); ++r) {
        const TGLTextItem& run = *line.GetItem(r);
        const TGLTextDescription& description = run.TextDescription();
        QFont font(description.GetFontname());
        font.setBold(description.GetTextStyle().Contains(fsBold));
        font.setItalic(description.GetTextStyle().Contains(fsItalic));
        font.setPixelSize(MetricSize);
        const QRawFont raw = QRawFont::fromFont(font);
        // Every run is measured at 50 pixels and scaled to its own height: height 2.5 gives 0.05,
        // so an advance of 30 pixels adds 1.5 to the width.
        const double toRun = description.GetTextHeight() / MetricSize;
        const QList<quint32> glyphs = raw.glyphIndexesForString(run.GetText());
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        double runHeight = 0.0;
        for (int i = 0; i < glyphs.size(); ++i) {
            const QRectF box = raw.boundingRect(glyphs[i]);
            measure.Width += advances.value(i).x() * toRun;
            // Qt's y axis points down, hence the signs: at a scale of 0.05 a box from -35 to 10
            // gives height 1.75 and descent -0.5.
            runHeight = std::max(runHeight, -box.top() * toRun);
            measure.Descent = std::min(measure.Descent, -box.bottom() * toRun);
        }
        measure.Height = std::max(measure.Height, runHeight);
    }
    return measure;
}
} // namespace

// Widens the given corners to include the text, so the caller must start them with suitable
// values. The line space arguments have no effect; the distance between lines is fixed below.
// Without Adjust the corners stay as they are.
void MeasureMTextExtents(TAffineVector& MaxCorner, TAffineVector& MinCorner, const TGLTextAdjust* Adjust,
                         TFontManager* FontManager, const QString& Text, double /*SpaceValue*/,
                         TGLTextLineSpaceType /*SpaceType*/, TGLTextLineSpaceStyle /*SpaceStyle*/,
                         double XScale, double Rotation, double StartHeight)
{
    if (!Adjust)
        return;
    TGLTextLines lines(FontManager);
    TGLTextACTextParser parser(FontManager);
    parser.Parse(Text, StartHeight, &lines);
    double width = 0.0, firstHeight = 0.0, lastDescent = 0.0;
    for (int l = 0; l < lines.Count(); ++l) {
        const TLineMeasure measure = MeasureLine(*lines.GetItem(l));
        width = std::max(width, measure.Width);
        if (l == 0)
            firstHeight = measure.Height;
        lastDescent = measure.Descent;
    }
    // Lines are 5/3 of the first line's height apart, and the last descent, zero or negative, is
    // added at the bottom. Three lines with first height 3 and last descent -1 give 3 + 10 + 1 =
    // 14.
    const double height = firstHeight + (lines.Count() - 1) * firstHeight * 5.0 / 3.0 - lastDescent;
    // The offsets move the box, which starts at 0, to its insertion point: a width of 10 with
    // haCenter spans -5 to 5, a height of 14 with vaTop spans -14 to 0. Other adjustments keep 0.
    double dx = 0.0, dy = 0.0;
    if (Adjust->GetVert() == vaCenter)
        dy = -height / 2.0;
    else if (Adjust->GetVert() == vaTop)
        dy = -height;
    if (Adjust->GetHorz() == haRight)
        dx = -width;
    else if (Adjust->GetHorz() == haCenter)
        dx = -width / 2.0;
    // The rotation turns clockwise by Rotation: the multi-line text passes its angle negated.
    const double c = std::cos(Rotation), s = std::sin(Rotation);
    // All four corners are needed, since after a turn any of them can be the outermost. XScale
    // stretches along the text and so comes before the rotation; with Rotation pi/2 the point (10,
    // 0) goes to (0, -10).
    for (double x : {0.0, width}) {
        for (double y : {0.0, height}) {
            const double ax = (x + dx) * XScale;
            const double ay = y + dy;
            const float px = static_cast<float>(ax * c + ay * s);
            const float py = static_cast<float>(-ax * s + ay * c);
            MaxCorner = {std::max(MaxCorner[0], px), std::max(MaxCorner[1], py),
                         std::max(MaxCorner[2], 0.0f)};
            MinCorner = {std::min(MinCorner[0], px), std::min(MinCorner[1], py),
                         std::min(MinCorner[2], 0.0f)};
        }
    }
}
