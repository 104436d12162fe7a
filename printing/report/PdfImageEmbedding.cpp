/*
 * Puts finished JPEG files, byte for byte, into a PDF in place of its one-pixel images.
 * EmbedJpegPieces finds the cross-reference table from the end of the file, has Entries parse it,
 * then walks the objects in file order and swaps the k-th placeholder for the k-th JPEG, whose
 * size and colour space come from JpegInfo. Because the swapped objects change in length, it
 * rebuilds the table with new offsets. Input that doesn't have the expected form, or a count that
 * doesn't match, gives an empty result instead of a partial file.
 */
#include "PdfImageEmbedding.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace PdfImageEmbedding {
namespace {

struct TJpegInfo
{
    int Width = 0;
    int Height = 0;
    int Components = 0;
};

// The size and components of the JPEG's frame header; nothing for data that does not hold one.
std::optional<TJpegInfo> JpegInfo(const QByteArray& jpeg)
{
    // Without the cast to uchar, a signed char would turn 0xFF into -1 and the marker comparisons
    // would fail.
    const auto byte = [&jpeg](qsizetype i) { return int(uchar(jpeg[i])); };
    if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return std::nullopt;
    qsizetype i = 2;
    while (i + 4 <= jpeg.size()) {
        if (byte(i) != 0xFF)
            return std::nullopt;
        if (byte(i + 1) == 0xFF) { // fill byte
            ++i;
            continue;
        }
        const int marker = byte(i + 1);
        const int length = (byte(i + 2) << 8) | byte(i + 3);
        if (length < 2)
            return std::nullopt;
        // Start of frame: every SOFn but the Huffman table, the extension and the arithmetic tables.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The length counts its own two bytes, so 8 is the least that reaches the component
            // count at i + 9.
            if (length < 8 || i + 2 + length > jpeg.size())
                return std::nullopt;
            // Height comes before width: FF C0 00 11 08 01 E0 02 80 03 gives height 480, width 640
            // and 3 components.
            TJpegInfo info{(byte(i + 7) << 8) | byte(i + 8), (byte(i + 5) << 8) | byte(i + 6), byte(i + 9)};
            if (info.Width <= 0 || info.Height <= 0 || (info.Components != 1 && info.Components != 3))
                return std::nullopt;
            return info;
        }
        // The length leaves out the two marker bytes, hence the extra 2.
        i += 2 + length;
    }
    return std::nullopt;
}

// The image object's dictionary up to its data, and what follows the data.
QByteArray ImageObjectHead(int number, const QByteArray& jpeg, const TJpegInfo& info)
{
    // The length must be exactly that of the JPEG; the line breaks around the data are not part of
    // it.
    return QByteArray::number(number) + " 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n/Width "
           + QByteArray::number(info.Width) + "\n/Height " + QByteArray::number(info.Height)
           + "\n/BitsPerComponent 8\n/ColorSpace " + (info.Components == 1 ? "/DeviceGray" : "/DeviceRGB")
           + "\n/Length " + QByteArray::number(jpeg.size()) + "\n/Filter /DCTDecode\n>>\nstream\n";
}

const QByteArray ImageObjectTail = QByteArrayLiteral("\nendstream\nendobj\n");

struct TEntry
{
    // For a free entry this is not a position but the number of the next free object.
    qint64 Offset = 0;
    int Generation = 0;
    bool InUse = false;
};

// The engine's cross-reference table: one section from object 0, one entry of 20 bytes each.
std::optional<std::vector<TEntry>> Entries(const QByteArray& pdf, qsizetype xref, qsizetype& trailer)
{
    static const QRegularExpression head(QStringLiteral("^xref\\n0 (\\d+)\\s*\\n"));
    // Latin-1 gives one character per byte, so the matched length is also a length in the file.
    const QRegularExpressionMatch match = head.match(QString::fromLatin1(pdf.mid(xref, 32)));
    if (!match.hasMatch())
        return std::nullopt;
    const qsizetype count = match.captured(1).toLongLong();
    const qsizetype first = xref + match.capturedLength(0);
    if (count <= 0 || first + count * 20 > pdf.size())
        return std::nullopt;
    std::vector<TEntry> entries;
    entries.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray line = pdf.mid(first + i * 20, 20);
        bool offsetRead = false;
        bool generationRead = false;
        TEntry entry{line.left(10).toLongLong(&offsetRead), line.mid(11, 5).toInt(&generationRead),
                     line.at(17) == 'n'};
        if (!offsetRead || !generationRead || (!entry.InUse && line.at(17) != 'f'))
            return std::nullopt;
        // Objects must lie before the table, because the table's start serves as the end of the
        // last object.
        if (entry.InUse && (entry.Offset <= 0 || entry.Offset >= xref))
            return std::nullopt;
        entries.push_back(entry);
    }
    trailer = first + count * 20;
    return entries;
}

} // namespace

QImage Placeholder()
{
    // Not grey: the engine writes colour images through its JPEG path, as the data put in its place.
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    return image;
}

// The pieces, joined in order, are the new file. Those holding the engine's bytes point into pdf
// without copying, so pdf must stay alive and unchanged as long as they are used.
std::vector<QByteArray> EmbedJpegPieces(const QByteArray& pdf, const std::vector<QByteArray>& jpegs)
{
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return {};
    bool read = false;
    const qsizetype xref =
        pdf.mid(startxref + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&read);
    if (!read || xref <= 0 || xref >= startxref)
        return {};
    qsizetype trailer = 0;
    const std::optional<std::vector<TEntry>> entries = Entries(pdf, xref, trailer);
    if (!entries)
        return {};
    // The objects in file order; each ends where the next begins (the last where the table does).
    std::vector<int> order;
    for (int n = 0; n < int(entries->size()); ++n)
        if ((*entries)[size_t(n)].InUse)
            order.push_back(n);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return (*entries)[size_t(a)].Offset < (*entries)[size_t(b)].Offset; });
    if (order.empty())
        return {};
    std::vector<QByteArray> pieces;
    qint64 written = 0;
    const auto add = [&](QByteArray piece) {
        written += piece.size();
        pieces.push_back(std::move(piece));
    };
    // The engine's bytes from run on are taken as one view up to the next image put in.
    qsizetype run = 0;
    const auto endRun = [&](qsizetype end) {
        if (end > run)
            add(QByteArray::fromRawData(pdf.constData() + run, end - run));
    };
    const QByteArrayView file(pdf);
    std::vector<qint64> offsets(entries->size(), 0);
    size_t embedded = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        const int n = order[k];
        const qint64 begin = (*entries)[size_t(n)].Offset;
        const qint64 end = k + 1 < order.size() ? (*entries)[size_t(order[k + 1])].Offset : xref;
        const QByteArrayView object = file.sliced(begin, end - begin);
        if (!object.startsWith(QByteArray::number(n) + " 0 obj\n"))
            return {};
        // The bytes from run to begin are not added yet but will precede this object. With 1000
        // bytes written, run at 5000 and begin at 5200, the new offset is 1200, whether the object
        // is kept or replaced.
        offsets[size_t(n)] = written + (begin - run);
        // Searching only ahead of the stream keeps image data from matching by chance.
        const qsizetype stream = object.indexOf("stream\n");
        const QByteArrayView dictionary = stream < 0 ? object : object.first(stream);
        // The line break after each number matters: without it, a width of 10 would match too.
        const bool placeholder = dictionary.contains("/Subtype /Image\n") && dictionary.contains("/Width 1\n")
                                 && dictionary.contains("/Height 1\n");
        if (!placeholder)
            continue;
        if (embedded == jpegs.size())
            return {};
        const QByteArray& jpeg = jpegs[embedded];
        const std::optional<TJpegInfo> info = JpegInfo(jpeg);
        if (!info)
            return {};
        endRun(begin);
        add(ImageObjectHead(n, jpeg, *info));
        add(jpeg);
        add(ImageObjectTail);
        // Continuing after the old object leaves its bytes out of the next view.
        run = end;
        ++embedded;
    }
    if (embedded != jpegs.size())
        return {};
    endRun(xref);
    // Taken before the tail is added, as this is where the new table starts.
    const qint64 table = written;
    QByteArray tail = "xref\n0 " + QByteArray::number(qsizetype(entries->size())) + "\n";
    tail.reserve(tail.size() + qsizetype(entries->size()) * 20 + (startxref - trailer) + 64);
    for (size_t n = 0; n < entries->size(); ++n) {
        const TEntry& entry = (*entries)[n];
        // Each entry must stay 20 bytes long: 10 digits, a space, 5 digits and four closing
        // characters.
        tail += QByteArray::number(entry.InUse ? offsets[n] : entry.Offset).rightJustified(10, '0') + ' '
                + QByteArray::number(entry.Generation).rightJustified(5, '0')
                + (entry.InUse ? " n \n" : " f \n");
    }
    // The trailer can be copied as it is, since it refers to objects by number and the numbers
    // don't change.
    tail.append(file.sliced(trailer, startxref - trailer));
    tail += "startxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    add(std::move(tail));
    return pieces;
}

// The joined copy no longer depends on pdf; it is empty when embedding failed.
QByteArray EmbedJpegs(const QByteArray& pdf, const std::vector<QByteArray>& jpegs)
{
    const std::vector<QByteArray> pieces = EmbedJpegPieces(pdf, jpegs);
    qsizetype size = 0;
    for (const QByteArray& piece : pieces)
        size += piece.size();
    QByteArray out;
    out.reserve(size);
    for (const QByteArray& piece : pieces)
        out += piece;
    return out;
}

} // namespace PdfImageEmbedding
