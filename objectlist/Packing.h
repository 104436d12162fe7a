#pragma once

// Packing of whole object-list images. A packed image starts with a four-byte identifier and the
// unpacked length (int32), followed by LZRW1-KH blocks ("WRZL": each a uint16 length and one block
// of a 32768-byte chunk, ended by the first block of a shorter chunk) or by the LZHUF bit stream
// ("!HZL"). The reader recognises a packed image by the identifier, whatever PackMode says.

#include "LibrarySettings.h"
#include "MemoryStream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// Failures of the compressors themselves; Pack and Unpack report them as the library's errors.
class EPackerError : public Exception
{
public:
    using Exception::Exception;
};

namespace Packing {
inline constexpr QByteArrayView IdLzrw1kh = "WRZL";
inline constexpr QByteArrayView IdLzhuf = "!HZL";
constexpr int HeaderSize = 8;
constexpr int ChunkSize = 32768;
// Auto packs images up to this size with LZHUF without looking at them.
constexpr qsizetype AutoLzhufLimit = 98303;
// Auto takes LZRW1-KH when its samples shrink below this share (per cent).
constexpr int AutoThreshold = 40;

enum TPacker : std::uint8_t
{
    pkNone,
    pkLzrw1kh,
    pkLzhuf,
};

// The packer named by the identifier at the start of Image; pkNone for any other beginning.
TPacker PackedWith(QByteArrayView Image);
// The compressor Mode takes for Image (never pkNone).
TPacker ChoosePacker(QByteArrayView Image, TCompressMode Mode);

// The packed forms. They raise EPackerError for an image longer than an int32 can state.
QByteArray PackLzrw1kh(QByteArrayView Image);
QByteArray PackLzhuf(QByteArrayView Image);
QByteArray PackImage(QByteArrayView Image, TCompressMode Mode);

// The unpacked image; an image that does not start with an identifier comes back unchanged.
// Raises EPackerError for a damaged or cut-off image and for one whose stored length does not
// match its data.
QByteArray UnpackImage(QByteArrayView Image);

// The library's packing step for writers and readers. Every failure is raised (whatever
// ErrorsAsMessage says) with the packing failure text, a line break and the compressor's text:
// as ETravikWriteError by Pack, as ETravikReadError by Unpack.
// Pack packs with UniObject::PackMode when UsePacker is set; protected images are not written, so a
// non-empty password is refused. Unpack has no deciphering step: an image written with a password
// is refused afterwards by the header check.
QByteArray Pack(const QByteArray& Image, bool UsePacker, const QString& Passwort);
QByteArray Unpack(const QByteArray& Image, const QString& Passwort);
// The same on a memory stream, which is refilled in place and then stands at position 0; a stream
// that is not packed or unpacked stays as it is.
void Pack(TMemoryStream& Image, bool UsePacker, const QString& Passwort);
void Unpack(TMemoryStream& Image, const QString& Passwort);
} // namespace Packing
