#pragma once

// Puts encoded JPEG data into a PDF that Qt's PDF engine wrote with a placeholder image of 1 × 1
// pixels in its place: the engine embeds an image only after encoding it itself, and has no way to
// take data already encoded. The file's objects are found through its cross-reference table, and
// the table is written anew with the objects' new places.

#include <QByteArray>
#include <QImage>

#include <vector>

namespace PdfImageEmbedding {

// A placeholder image: each one a distinct image to the PDF engine (which writes an image once per
// cache key).
QImage Placeholder();

// The pdf with its k-th image object of 1 × 1 pixels in file order (the order the engine met the
// placeholders) replaced by an image of the k-th JPEG data. Empty when the file does not hold
// exactly that many placeholders, a JPEG cannot be read, or the file is not laid out as the engine
// lays it out: the caller then writes the file the engine's way.
QByteArray EmbedJpegs(const QByteArray& pdf, const std::vector<QByteArray>& jpegs);
// The same file as pieces in file order, to be written one after another: the JPEG data as given and
// the runs of the engine's objects as views of pdf's bytes (keep pdf while they are used), so that
// the file's megabytes are not copied into one more buffer before they are written. Empty when
// EmbedJpegs would be.
std::vector<QByteArray> EmbedJpegPieces(const QByteArray& pdf, const std::vector<QByteArray>& jpegs);

} // namespace PdfImageEmbedding
