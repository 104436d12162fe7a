/*
 * Implements properties that own a block of bytes, either a picture or a raw stream, each in a
 * long form (the definition) and a short form (the value). Both are stored as an int32 count
 * followed by the bytes; a picture adds its type byte. Loading checks the count against the bytes
 * that remain before it allocates. The setters copy their input and mark the property changed,
 * while Assign and LoadValue write the fields directly.
 */
#include "PropertyPicture.h"

#include "StreamText.h"
#include "UniversalList.h"

#include <limits>

using namespace UniObject;

// ---------------------------------------------------------------------------------------------
// TPicture and its record

TPicture::TPicture(TGraphicTyp Typ, QByteArray FileImage)
    : FTyp(Typ)
    , FFileImage(std::move(FileImage))
{}

void TPicture::SetGraphic(TGraphicTyp Typ, QByteArray FileImage)
{
    FTyp = Typ;
    FFileImage = std::move(FileImage);
}

// Empty input gives gtNone, so the result counts as Empty() and is stored as no picture.
void TPicture::LoadFromFileImage(const QByteArray& Bytes)
{
    SetGraphic(GraphicTypOf(Bytes), Bytes);
}

void TPicture::Clear()
{
    FTyp = gtNone;
    FFileImage.clear();
}

TGraphicTyp TPicture::GraphicTypOf(const QByteArray& Bytes)
{
    if (Bytes.isEmpty())
        return gtNone;
    // The size is passed explicitly because several signatures contain zero bytes, at which a C
    // string would end. The length test comes first: " EMF" at offset 40 needs at least 44 bytes.
    const auto startsWith = [&](const char* Signature, qsizetype Size, qsizetype At = 0) {
        return Bytes.size() >= At + Size && Bytes.mid(At, Size) == QByteArray(Signature, Size);
    };
    if (startsWith("BM", 2))
        return gtBitmap;
    if (startsWith("\xFF\xD8\xFF", 3))
        return gtJPEG;
    if (startsWith("\x00\x00\x01\x00", 4))
        return gtIcon;
    // Enhanced metafiles carry " EMF" at byte 40; placeable and plain Windows metafiles have their
    // own headers.
    if ((startsWith("\x01\x00\x00\x00", 4) && startsWith(" EMF", 4, 40)) || startsWith("\xD7\xCD\xC6\x9A", 4)
        || startsWith("\x01\x00\x09\x00", 4) || startsWith("\x02\x00\x09\x00", 4))
        return gtMetafile;
    return gtOther;
}

namespace UniObject {
void WritePictureRecord(TMemoryStream& Stream, const TPicture* Picture)
{
    // A missing and an empty picture are written alike, so an empty TPicture comes back from
    // ReadPictureRecord as nullptr.
    if (!Picture || Picture->Empty()) {
        Stream.WriteInt32(-1);
        return;
    }
    const QByteArray& bytes = Picture->FileImage();
    // The limit is one below the int32 maximum, so that the byte count plus the type byte still
    // fits an int32.
    if (bytes.size() > std::numeric_limits<std::int32_t>::max() - 1)
        throw EStreamError(QStringLiteral("Stream write error"));
    Stream.WriteInt32(static_cast<std::int32_t>(bytes.size()));
    Stream.Write(bytes.constData(), bytes.size());
    // The type follows the bytes: a 5-byte graphic takes 4 + 5 + 1 = 10 bytes in the record.
    Stream.WriteByte(Picture->GraphicTyp());
}

std::unique_ptr<TPicture> ReadPictureRecord(TMemoryStream& Stream)
{
    // Tests the size of the whole stream, not what remains after the position.
    if (Stream.Size() == 0)
        return nullptr;
    const std::int32_t count = Stream.ReadInt32();
    if (count == -1 || count == 0)
        return nullptr;
    // The bytes and the type byte must still be there.
    if (count < -1 || count > Stream.Remaining() - 1)
        RaiseStreamFormatError();
    QByteArray bytes(count, Qt::Uninitialized);
    Stream.ReadBuffer(bytes.data(), count);
    // The type byte is read before it is judged. A record of unknown type is thus consumed
    // completely, and the fields that follow it are still read from the right position.
    const std::uint8_t typ = Stream.ReadByte();
    switch (typ) {
    case gtBitmap:
    case gtMetafile:
    case gtJPEG:
    case gtIcon:
    // A graphic of another class keeps its bytes, so that reading and writing lose nothing.
    case gtOther: return std::make_unique<TPicture>(static_cast<TGraphicTyp>(typ), std::move(bytes));
    default: return nullptr;
    }
}
} // namespace UniObject

// ---------------------------------------------------------------------------------------------
// Picture kind

template <class Base> void TImageValueT<Base>::SetValue_Image(const TPicture* Value)
{
    // After a nullptr the property holds an empty TPicture, so GetValue_Image answers non-null
    // although nothing would be stored.
    FValue_Image = Value ? std::make_unique<TPicture>(*Value) : std::make_unique<TPicture>();
    this->Changed();
}

template <class Base> bool TImageValueT<Base>::SetValue_ImageAsStream(TMemoryStream& NewValueAsStream)
{
    FValue_Image.reset();
    try {
        // A record that says "no picture" is a success too: the answer is true and nothing is
        // held.
        FValue_Image = ReadPictureRecord(NewValueAsStream);
        return true;
    } catch (const std::exception&) {
        FValue_Image.reset();
        return false;
    }
}

template <class Base> void TImageValueT<Base>::GetValue_ImageAsStream(TMemoryStream& mStream) const
{
    mStream.Clear();
    try {
        WritePictureRecord(mStream, FValue_Image.get());
    } catch (const std::exception&) {
        // mStream keeps what was written.
    }
}

// The template bodies are in this .cpp, so both forms must be instantiated here for other units to
// link.
template class TImageValueT<TPropertyObject>;
template class TImageValueT<TPropertyObject_Short>;

void TPr_Image::SetFormatDef(std::int32_t Value)
{
    FFormatDef = Value;
    Changed();
}

void TPr_Image::SetMaxWidth(std::uint16_t Value)
{
    FMaxWidth = Value;
    Changed();
}

void TPr_Image::SetMaxHeight(std::uint16_t Value)
{
    FMaxHeight = Value;
    Changed();
}

void TPr_Image::Assign(const TPropertyObject* Source)
{
    const auto* source = CheckedCast<const TPr_Image>(Source);
    if (!source)
        return;
    // The fields are copied directly instead of through the setters, so no Changed() runs for them
    // here.
    CopyImage(*source);
    FFormatDef = source->FFormatDef;
    FMaxWidth = source->FMaxWidth;
    FMaxHeight = source->FMaxHeight;
    TPropertyObject::Assign(source);
}

// LoadValue must read in this same order. Without a picture the value takes 4 + 4 + 2 + 2 = 12
// bytes, the number ValueSaveSize reports; the bytes of a held picture are not part of that
// number.
void TPr_Image::SaveValue(TMemoryStream& Stream, int /*Version*/) const
{
    WritePictureRecord(Stream, FValue_Image.get());
    Stream.WriteInt32(FFormatDef);
    Stream.WriteUInt16(FMaxWidth);
    Stream.WriteUInt16(FMaxHeight);
}

void TPr_Image::LoadValue(TMemoryStream& Stream, int Version)
{
    FValue_Image.reset();
    FValue_Image = ReadPictureRecord(Stream);
    FFormatDef = Stream.ReadInt32();
    // Data up to version 10 carries no size fields. Reading them would eat into what follows, so
    // the defaults of the class, 35 by 45, are set instead.
    if (Version <= 10) {
        FMaxWidth = 35;
        FMaxHeight = 45;
        return;
    }
    FMaxWidth = Stream.ReadUInt16();
    FMaxHeight = Stream.ReadUInt16();
}

void TPr_Image_Short::SetStandardValue()
{
    // Goes through the setter, so the property is marked changed, and a definition without a
    // picture leaves an empty TPicture here rather than none.
    if (const auto* definition = CheckedCast<const TPr_Image>(GetSourceProperty()))
        SetValue_Image(definition->GetValue_Image());
}

void TPr_Image_Short::Assign(const TPropertyObject_Short* Source)
{
    const auto* source = CheckedCast<const TPr_Image_Short>(Source);
    if (!source)
        return;
    CopyImage(*source);
    AssignBase(source);
}

void TPr_Image_Short::SaveValue(TMemoryStream& Stream, int /*Version*/) const
{
    WritePictureRecord(Stream, FValue_Image.get());
}

void TPr_Image_Short::LoadValue(TMemoryStream& Stream, int /*Version*/)
{
    FValue_Image.reset();
    FValue_Image = ReadPictureRecord(Stream);
}

// ---------------------------------------------------------------------------------------------
// Stream kind

namespace {
std::unique_ptr<TMemoryStream> CopyOfStream(const TMemoryStream* Source)
{
    if (!Source)
        return nullptr;
    // Only the bytes are handed over; the read position of the source is not.
    return std::make_unique<TMemoryStream>(Source->Bytes());
}
} // namespace

template <class Base> void TStreamValueT<Base>::SetValue_Stream(const TMemoryStream* Value)
{
    // The copy is complete before the old stream is released, so passing the stream this property
    // already holds works.
    FValue_Stream = CopyOfStream(Value);
    this->Changed();
}

template <class Base> TMemoryStream* TStreamValueT<Base>::PrepareStream()
{
    if (!FValue_Stream)
        FValue_Stream = std::make_unique<TMemoryStream>();
    // The property stays the owner; the pointer is valid only until the held stream is replaced or
    // given away.
    return FValue_Stream.get();
}

template <class Base> int TStreamValueT<Base>::ValueSaveSize() const
{
    if (!FValue_Stream)
        return 0;
    // The stream size is capped 1024 below the int maximum, so it fits the return type and leaves
    // a caller some room to add to it.
    return static_cast<int>(std::min<qint64>(FValue_Stream->Size(), std::numeric_limits<int>::max() - 1024));
}

template <class Base> void TStreamValueT<Base>::SaveValue(TMemoryStream& Stream, int /*Version*/) const
{
    // -1 stands for no stream, while 0 stands for a stream without bytes; ReadStream relies on the
    // difference.
    if (!FValue_Stream) {
        Stream.WriteInt32(-1);
        return;
    }
    const QByteArray& bytes = FValue_Stream->Bytes();
    if (bytes.size() > std::numeric_limits<std::int32_t>::max())
        throw EStreamError(QStringLiteral("Stream write error"));
    Stream.WriteInt32(static_cast<std::int32_t>(bytes.size()));
    Stream.Write(bytes.constData(), bytes.size());
}

template <class Base> void TStreamValueT<Base>::ReadStream(TMemoryStream& Stream, bool KeepEmpty)
{
    FValue_Stream.reset();
    if (Stream.Size() == 0)
        return;
    const std::int32_t count = Stream.ReadInt32();
    if (count == -1)
        return;
    // Unlike a picture record there is no type byte behind the bytes, so the count may use up
    // everything that remains.
    if (count < -1 || count > Stream.Remaining())
        RaiseStreamFormatError();
    if (count == 0 && !KeepEmpty)
        return;
    QByteArray bytes(count, Qt::Uninitialized);
    Stream.ReadBuffer(bytes.data(), count);
    FValue_Stream = std::make_unique<TMemoryStream>(std::move(bytes));
}

template <class Base> void TStreamValueT<Base>::CopyStream(const TStreamValueT& Source)
{
    // Without this test the reset below would destroy the stream that is about to be copied.
    if (&Source == this)
        return;
    FValue_Stream.reset();
    if (!Source.FValue_Stream)
        return;
    const TUniversalObject* owner = Source.GetParentObject();
    const TUniversalList* list = owner ? owner->GetParentList() : nullptr;
    // The mode is read from the list that owns the source's object, not from the target's. A
    // source without an owner or list is copied.
    if (list && list->GetExtendedStreamAssignMode()) {
        // The list asks for the stream itself to change hands (large blocks are not copied); the
        // source is a property of that list and gives its stream up.
        FValue_Stream = std::move(const_cast<TStreamValueT&>(Source).FValue_Stream);
        return;
    }
    FValue_Stream = CopyOfStream(Source.FValue_Stream.get());
}

template class TStreamValueT<TPropertyObject>;
template class TStreamValueT<TPropertyObject_Short>;

void TPr_Stream::Assign(const TPropertyObject* Source)
{
    const auto* source = CheckedCast<const TPr_Stream>(Source);
    if (!source)
        return;
    CopyStream(*source);
    TPropertyObject::Assign(source);
}

void TPr_Stream::AssignEx(TPr_Stream* Source)
{
    if (!Source || Source == this)
        return;
    // With its stream taken out first, Source has none when Assign runs, so CopyStream copies
    // nothing and just drops the old stream of this property. The taken stream is then put in,
    // whatever assign mode the list has.
    std::unique_ptr<TMemoryStream> taken = std::move(Source->FValue_Stream);
    Assign(Source);
    FValue_Stream = std::move(taken);
}

void TPr_Stream::LoadValue(TMemoryStream& Stream, int /*Version*/)
{
    ReadStream(Stream, true);
}

void TPr_Stream_Short::SetStandardValue()
{
    if (const auto* definition = CheckedCast<const TPr_Stream>(GetSourceProperty()))
        SetValue_Stream(definition->GetValue_Stream());
}

void TPr_Stream_Short::Assign(const TPropertyObject_Short* Source)
{
    const auto* source = CheckedCast<const TPr_Stream_Short>(Source);
    if (!source)
        return;
    CopyStream(*source);
    AssignBase(source);
}

void TPr_Stream_Short::LoadValue(TMemoryStream& Stream, int /*Version*/)
{
    // The short form keeps only a stream that holds bytes.
    ReadStream(Stream, false);
}
