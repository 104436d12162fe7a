#pragma once

// The picture kind and the stream kind: properties whose value is an owned block of bytes. A picture
// keeps the file image of its graphic (BMP, metafile, JPEG, icon or any other format) as opaque
// bytes; only the display decodes them.

#include "PropertyObject.h"

#include <QByteArray>

#include <memory>

// The graphic class of a stored picture, as its record names it.
enum TGraphicTyp : std::uint8_t
{
    gtNone = 0,
    gtBitmap = 1,
    gtMetafile = 2,
    gtJPEG = 3,
    gtIcon = 4,
    gtOther = 10,
};

// A picture holding at most one graphic: its type and its file image.
class TPicture
{
public:
    TPicture() = default;
    TPicture(TGraphicTyp Typ, QByteArray FileImage);

    TGraphicTyp GraphicTyp() const { return FTyp; }
    const QByteArray& FileImage() const { return FFileImage; }
    bool HasGraphic() const { return FTyp != gtNone; }
    // No graphic, or a graphic without bytes: such a picture is stored as no picture.
    bool Empty() const { return FTyp == gtNone || FFileImage.isEmpty(); }
    void SetGraphic(TGraphicTyp Typ, QByteArray FileImage);
    // Takes the bytes of a graphic file and recognises its type by its signature.
    void LoadFromFileImage(const QByteArray& Bytes);
    void Clear();
    bool operator==(const TPicture&) const = default;

    // gtNone for no bytes, gtOther for formats outside the four named ones (PNG, GIF ...).
    static TGraphicTyp GraphicTypOf(const QByteArray& Bytes);

private:
    TGraphicTyp FTyp = gtNone;
    QByteArray FFileImage;
};

namespace UniObject {
// The picture record: int32 -1 for no (or an empty) picture, else the byte count, the bytes and the
// graphic type byte.
void WritePictureRecord(TMemoryStream& Stream, const TPicture* Picture);
// nullptr for no picture: a count of -1 or 0, or a stream without any bytes. A count below -1 or
// beyond the bytes that remain raises EStreamError before anything is allocated. A type byte
// outside the known types leaves no picture.
std::unique_ptr<TPicture> ReadPictureRecord(TMemoryStream& Stream);
} // namespace UniObject

// ---------------------------------------------------------------------------------------------
// Picture

// The picture both forms hold.
template <class Base> class TImageValueT : public Base
{
public:
    template <class... Args>
    explicit TImageValueT(Args&&... args)
        : Base(std::forward<Args>(args)...)
    {}

    // The held picture; nullptr when none.
    TPicture* GetValue_Image() const { return FValue_Image.get(); }
    // Holds a copy of the given picture (an empty picture for nullptr); marks the property changed.
    void SetValue_Image(const TPicture* Value);
    // Reads a picture record at the stream's position; on failure the property holds no picture
    // and the answer is false. Marks nothing.
    bool SetValue_ImageAsStream(TMemoryStream& NewValueAsStream);
    // Empties mStream and writes the picture record into it.
    void GetValue_ImageAsStream(TMemoryStream& mStream) const;

    QString GetValueAsString() const override
    {
        QString text = QStringLiteral("Image");
        this->DoGetValueAsString(text);
        return text;
    }

protected:
    void CopyImage(const TImageValueT& Source)
    {
        if (&Source != this)
            FValue_Image = Source.FValue_Image ? std::make_unique<TPicture>(*Source.FValue_Image) : nullptr;
    }

    std::unique_ptr<TPicture> FValue_Image;
};

class TPr_Image : public TImageValueT<TPropertyObject>
{
public:
    TPr_Image(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TImageValueT(ID_, Name_, ParentObject_, pkImage)
    {}

    std::int32_t GetFormatDef() const { return FFormatDef; }
    void SetFormatDef(std::int32_t Value);
    // The size the picture is meant to be shown in.
    std::uint16_t GetMaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(std::uint16_t Value);
    std::uint16_t GetMaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(std::uint16_t Value);

    void Assign(const TPropertyObject* Source) override;

protected:
    int ValueSaveSize() const override { return 12; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;

private:
    std::int32_t FFormatDef = 0;
    std::uint16_t FMaxWidth = 35;
    std::uint16_t FMaxHeight = 45;
};

class TPr_Image_Short : public TImageValueT<TPropertyObject_Short>
{
public:
    TPr_Image_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
        : TImageValueT(SourceProperty_, ParentObject_, pkImage)
    {}

    void SetStandardValue() override;
    void Assign(const TPropertyObject_Short* Source) override;

protected:
    int ValueSaveSize() const override { return 4; }
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    void LoadValue(TMemoryStream& Stream, int Version) override;
};

// ---------------------------------------------------------------------------------------------
// Stream

// The memory stream both forms hold.
template <class Base> class TStreamValueT : public Base
{
public:
    template <class... Args>
    explicit TStreamValueT(Args&&... args)
        : Base(std::forward<Args>(args)...)
    {}

    // The held stream; nullptr when none. Callers fill it in place.
    TMemoryStream* GetValue_Stream() const { return FValue_Stream.get(); }
    // Holds a copy of all bytes of the given stream (none for nullptr); marks the property changed.
    void SetValue_Stream(const TMemoryStream* Value);
    // The held stream, created empty when none is held; marks nothing.
    TMemoryStream* PrepareStream();

    QString GetValueAsString() const override
    {
        QString text = QStringLiteral("Stream");
        this->DoGetValueAsString(text);
        return text;
    }

protected:
    int ValueSaveSize() const override;
    void SaveValue(TMemoryStream& Stream, int Version) const override;
    // Takes the source's stream itself when the source's object list asks for it, else a copy.
    void CopyStream(const TStreamValueT& Source);
    // Reads the stored stream; KeepEmpty keeps a stream of 0 bytes.
    void ReadStream(TMemoryStream& Stream, bool KeepEmpty);

    std::unique_ptr<TMemoryStream> FValue_Stream;
};

class TPr_Stream : public TStreamValueT<TPropertyObject>
{
public:
    TPr_Stream(std::int32_t ID_, const QString& Name_, TUniversalObject* ParentObject_)
        : TStreamValueT(ID_, Name_, ParentObject_, pkStream)
    {}

    void Assign(const TPropertyObject* Source) override;
    // Takes the stream away from Source and copies everything else from it.
    void AssignEx(TPr_Stream* Source);

protected:
    void LoadValue(TMemoryStream& Stream, int Version) override;
};

class TPr_Stream_Short : public TStreamValueT<TPropertyObject_Short>
{
public:
    TPr_Stream_Short(TPropertyObject* SourceProperty_, TUniversalObject* ParentObject_)
        : TStreamValueT(SourceProperty_, ParentObject_, pkStream)
    {}

    void SetStandardValue() override;
    void Assign(const TPropertyObject_Short* Source) override;

protected:
    void LoadValue(TMemoryStream& Stream, int Version) override;
};
